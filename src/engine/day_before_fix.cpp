#include "engine/day_before_fix.h"

#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <unordered_set>
#include <vector>

#include "acquisition/run_files.h"
#include "common/encoding.h"
#include "common/error_log.h"
#include "common/missing_input.h"
#include "common/numbers.h"
#include "common/paths.h"
#include "common/record_file.h"
#include "common/step_marks.h"
#include "common/text_file.h"
#include "engine/ex_record.h"
#include "records/fields.h"
#include "records/keys.h"
#include "records/record_check.h"
#include "records/repeated_keys.h"
#include "records/week_record_file.h"

namespace engine {

namespace {

namespace fs = std::filesystem;
using records::LayoutRA;
using records::LayoutSE;

template <class L>
consteval records::Ref<L> At(std::string_view path) { return records::Locate<L>(path); }

constexpr auto kBaTaijyu = At<LayoutSE>("BaTaijyu");
constexpr auto kTimeDiff = At<LayoutSE>("TimeDiff");
constexpr auto kFutan = At<LayoutSE>("Futan");
constexpr auto kFutanBefore = At<LayoutSE>("FutanBefore");
constexpr auto kKisyuCode = At<LayoutSE>("KisyuCode");
constexpr auto kKisyuCodeBefore = At<LayoutSE>("KisyuCodeBefore");
constexpr auto kKisyuRyakusyo = At<LayoutSE>("KisyuRyakusyo");
constexpr auto kKisyuRyakusyoBefore = At<LayoutSE>("KisyuRyakusyoBefore");
static_assert(kKisyuCode.width == kKisyuCodeBefore.width && kFutan.width == kFutanBefore.width &&
              kKisyuRyakusyo.width == kKisyuRyakusyoBefore.width);

constexpr std::size_t kRunLength = static_cast<std::size_t>(records::kLength<LayoutSE>);
constexpr std::size_t kRaceLength = static_cast<std::size_t>(records::kLength<LayoutRA>);

template <class L>
std::string_view FieldOf(std::string_view record, records::Ref<L> ref) {
    return record.substr(static_cast<std::size_t>(ref.offset), static_cast<std::size_t>(ref.width));
}

template <class L>
void Put(std::string& record, records::Ref<L> ref, std::string_view bytes) {
    std::memcpy(record.data() + ref.offset, bytes.data(), static_cast<std::size_t>(ref.width));
}

template <class L>
void CopyField(std::string& record, records::Ref<L> to, records::Ref<L> from) {
    std::memmove(record.data() + to.offset, record.data() + from.offset, static_cast<std::size_t>(to.width));
}

// A field read as a number, zero bytes as blanks.
template <class L>
double NumberOf(std::string_view record, records::Ref<L> ref) {
    return common::Val(common::BlankZeros(FieldOf(record, ref)));
}

// What the fix assumes of every race it treats.
constexpr std::string_view kFineWeather = "1";
constexpr std::string_view kGoodGoing = "1";
static_assert(records::ra::TenkoBaba.width == 3 && records::ra::TenkoCD.offset == records::ra::TenkoBaba.offset);

// A sub-step whose failure is logged and counted, and the fix goes on.
template <class F>
void Part(DayBeforeFixSummary& summary, F&& part) {
    if (!common::PassOver(kDayBeforeFixStep, std::forward<F>(part))) ++summary.failures;
}

}  // namespace

void FixLastRun(std::string& last, std::string_view before) {
    if (last.size() < kRunLength) throw std::invalid_argument("a runner record has 555 bytes");
    if (before.empty()) {
        Put(last, kBaTaijyu, kDebutBodyWeight);
    } else {
        if (before.size() < kRunLength) throw std::invalid_argument("a runner record has 555 bytes");
        Put(last, kBaTaijyu, FieldOf(before, kBaTaijyu));
    }
    Put(last, kTimeDiff, "0000");
    if (NumberOf(last, kKisyuCodeBefore) != 0) {
        CopyField(last, kKisyuCode, kKisyuCodeBefore);
        CopyField(last, kKisyuRyakusyo, kKisyuRyakusyoBefore);
    }
    if (NumberOf(last, kFutanBefore) != 0) CopyField(last, kFutan, kFutanBefore);
}

bool SetFineWeatherAndGoodGoing(std::string& race) {
    if (race.size() < kRaceLength) throw std::invalid_argument("a race record has 1272 bytes");
    const std::string before(FieldOf(race, records::ra::TenkoBaba));
    Put(race, records::ra::TenkoCD, kFineWeather);
    Put(race, records::ra::SibaBabaCD, kGoodGoing);
    Put(race, records::ra::DirtBabaCD, kGoodGoing);
    return FieldOf(race, records::ra::TenkoBaba) != before;
}

void SetFineWeatherAndGoodGoing(ExRecord& run) {
    run.Set(ex::TenkoCD, kFineWeather);
    run.Set(ex::SibaBabaCD, kGoodGoing);
    run.Set(ex::DirtBabaCD, kGoodGoing);
}

void FixLastEntry(DayBeforeFixSummary& summary) {
    const fs::path listPath = common::AppPath(acquisition::kHorseList);
    std::vector<std::string> horses;
    // A missing list reads as no horse: FixPreviousDay names it as an input that held nothing.
    Part(summary, [&] { horses = acquisition::ReadKeyList(listPath); });
    summary.horses = static_cast<std::int64_t>(horses.size());

    // One buffer for every horse's runs: a fresh one per horse would cost more than the reading.
    std::string buffer;
    for (const std::string& kettoNum : horses) {
        Part(summary, [&] {
            if (!acquisition::IsValidKettoNum(kettoNum))
                throw std::invalid_argument("KettoNum \"" + kettoNum + "\" of " + std::string(acquisition::kHorseList) +
                                            " cannot name a file");
            // Reading never creates the file. A listed horse without one is an input missing; one
            // whose file is empty (its runs all called off) has nothing to fix.
            const common::RecordFile file(acquisition::HorseRunFilePath(kettoNum), kRunLength);
            std::error_code ec;
            if (!fs::exists(file.Path(), ec)) {
                common::LogError(kDayBeforeFixStep, file.Path().string() + " is missing: the horse's last run not fixed");
                ++summary.lastEntriesNotFixed;
                return;
            }
            // The last run and the one before it. A run file with a damaged, shifted or repeated
            // run, or bytes after its last run, is left as it was: the fix could go into an older,
            // finished run, and writing into the file would keep the damage.
            const std::string_view runs = common::ReadFileBytes(file.Path(), buffer);
            std::string_view before;
            std::string_view newest;
            std::int64_t n = 0;
            records::RecordRepeats repeats(kDayBeforeFixStep, file.Path(), "run", runs.size() / kRunLength);
            const std::int64_t passedOver = records::ForEachSoundRecord<LayoutSE>(
                kDayBeforeFixStep, file.Path(), runs, [&](std::int64_t k, std::string_view record) {
                    repeats.Repeated(k, record);
                    before = newest;
                    newest = record;
                    n = k;
                });
            repeats.Finish();
            const std::int64_t damaged = passedOver + repeats.Count();
            summary.recordsPassedOver += damaged;
            if (runs.empty()) return;
            if (damaged > 0) {
                common::LogError(kDayBeforeFixStep, file.Path().string() + ": damaged: its last run not fixed, the file left as it was");
                ++summary.lastEntriesNotFixed;
                return;
            }
            std::string last(newest);
            FixLastRun(last, before);
            if (last != newest) file.Write(n, last);
            ++summary.lastEntriesFixed;
        });
    }
}

void FixRaceConditions(DayBeforeFixSummary& summary, const std::function<void(int)>& progress) {
    const common::RecordFile raceFile(common::AppPath(records::kRaThisWeekNew), kRaceLength);
    std::vector<std::string> races = raceFile.ReadAll();
    // The whole records are fixed; a damaged one is passed over (logged), and after a shifted one
    // nothing is looked at. A file found damaged is not written back: rewritten from what was read,
    // it would lose its torn tail or keep shifted bytes as records, and the next reader would no
    // longer see the damage.
    std::vector<std::string*> whole;
    bool damaged = false;
    {
        records::RecordFileCheck check(kDayBeforeFixStep, raceFile.Path(), LayoutRA::kName, kRaceLength,
                                       raceFile.Size());
        // Structure building writes each race once: a race that stands again was copied into the
        // file, and the file is left as found, as one with any other damage.
        records::RecordRepeats repeats(kDayBeforeFixStep, raceFile.Path(), "race", races.size());
        records::SortedKeyBuffer key;
        for (std::size_t i = 0; i < races.size() && !check.Stopped(); ++i) {
            const auto n = static_cast<std::int64_t>(i) + 1;
            if (!check.Sound(n, races[i])) continue;
            if (repeats.RepeatedMade(n, records::SortedKeyIn<LayoutRA>(races[i], key))) continue;
            whole.push_back(&races[i]);
        }
        repeats.Finish();
        summary.recordsPassedOver += check.PassedOver() + repeats.Count();
        damaged = check.PassedOver() + repeats.Count() > 0;
    }
    summary.raceRecords = static_cast<std::int64_t>(whole.size());
    // No race: nothing to fix (FixPreviousDay names the file as an input that held nothing).
    if (whole.empty()) return;
    summary.resultMode = (*whole.back())[static_cast<std::size_t>(records::kDataKubun<LayoutRA>.offset)] == '7';

    std::unordered_set<std::string> payoutKeys;
    if (summary.resultMode) {
        // The race list becomes the races that have a payout record, in the payout file's order.
        std::string list;
        const records::WeekFileHR payouts(common::AppPath(records::kHrThisWeek));
        summary.recordsPassedOver += payouts.ForEach(kDayBeforeFixStep, [&](std::int64_t n, records::RecordView<records::LayoutHR> hr) {
            const std::string key = records::RaceKey12Of(hr);
            // The list's keys name the races' files: a key with a byte flipped names no race, and
            // is counted with the damaged records.
            if (key.size() != 12 || !common::IsDigits(key)) {
                common::LogError(kDayBeforeFixStep, payouts.Path().string() + " record " + std::to_string(n) +
                                                        ": race key \"" + key +
                                                        "\" is not twelve digits: passed over");
                ++summary.recordsPassedOver;
                return;
            }
            // The fetch keeps every payout record delivered, a repeated one too: each race is
            // listed once.
            if (!payoutKeys.insert(key).second) return;
            list += common::WrittenFields({key});
            list += "\r\n";
            ++summary.payoutKeys;
        });
        // Without a payout the list would be emptied: the list of the last run stays.
        if (summary.payoutKeys == 0) {
            if (common::KeepOutput(kDayBeforeFixStep, common::AppPath(kRaceWeekListFile), common::AppPath(records::kHrThisWeek)))
                ++summary.outputsKept;
        } else {
            common::WriteFileAtomically(common::AppPath(kRaceWeekListFile), list);
        }
    }

    bool changed = false;
    const auto count = static_cast<std::int64_t>(whole.size());
    for (std::int64_t r = 1; r <= count; ++r) {
        std::string& race = *whole[static_cast<std::size_t>(r - 1)];
        const bool fix = summary.resultMode
                             ? payoutKeys.contains(records::RaceKey12(common::BlankZeros(
                                   FieldOf(race, records::kRaceId<LayoutRA>))))
                             : race[static_cast<std::size_t>(records::kDataKubun<LayoutRA>.offset)] == '1';
        if (fix) {
            changed = SetFineWeatherAndGoodGoing(race) || changed;
            ++summary.racesFixed;
        }
        if (progress) progress(static_cast<int>(r * 100 / count));
    }
    if (changed && damaged) {
        summary.racesFixed = 0;
        throw std::runtime_error(raceFile.Path().string() +
                                 ": damaged: the weather and going not fixed, the file left as it was");
    }
    if (changed) raceFile.RewriteAll(races);
}

namespace {

// Text1 at the end of a run: the plain text after a clean run, else its note.
std::string DayBeforeFixEndText(const DayBeforeFixSummary& summary) {
    std::vector<std::string> parts;
    if (!summary.inputNote.empty()) parts.push_back(summary.inputNote);
    if (summary.outputsKept > 0) parts.push_back(common::KeptOutputsPart(summary.outputsKept));
    if (summary.lastEntriesNotFixed > 0)
        parts.push_back("前日固定できなかった馬 " + std::to_string(summary.lastEntriesNotFixed) + " 頭");
    if (summary.recordsPassedOver > 0) parts.push_back(records::DamagedRecordsPart(summary.recordsPassedOver));
    if (summary.failures > 0) parts.push_back("処理できなかった手順 " + std::to_string(summary.failures) + " 件");
    const std::string runFirst = summary.inputNote.empty() ? "" : common::RunFirstPart(common::MarkedStep::DayBeforeFix);
    return summary.end.Text(kDayBeforeFixDone, parts, runFirst);
}

}  // namespace

DayBeforeFixSummary FixPreviousDay(common::Host& host, const DayBeforeFixControls& controls) {
    DayBeforeFixSummary summary;
    // The mark stands until the run has ended: a run cut short leaves it for the next start, one
    // that ended with a failure keeps it until a run ends clean.
    common::MarkedRun run(common::MarkedStep::DayBeforeFix, kDayBeforeFixStep);
    if (!run.Marked()) {
        summary.end = run.Finish();
        if (controls.setText1) controls.setText1(DayBeforeFixEndText(summary));
        host.messageBox(kDayBeforeFixIncomplete);
        return summary;
    }
    if (controls.setProgressBar1) controls.setProgressBar1(0);
    FixLastEntry(summary);
    Part(summary, [&] { FixRaceConditions(summary, controls.setProgressBar1); });

    // The fix works on the structures of the week; without them it had nothing to fix.
    common::InputCheck inputs(kDayBeforeFixStep, common::InputCheck::Need::Every);
    inputs.Note(common::AppPath(acquisition::kHorseList), summary.horses > 0);
    inputs.Note(common::AppPath(records::kRaThisWeekNew), summary.raceRecords > 0);
    if (summary.resultMode) inputs.Note(common::AppPath(records::kHrThisWeek), summary.payoutKeys > 0);
    summary.inputNote = inputs.Report();
    summary.end = run.Finish();

    if (controls.setText1) controls.setText1(DayBeforeFixEndText(summary));
    if (!summary.end.Clean()) host.messageBox(kDayBeforeFixIncomplete);
    return summary;
}

}  // namespace engine
