#include "history/index_rebuild.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/error_log.h"
#include "common/numbers.h"
#include "common/paths.h"
#include "common/record_file.h"
#include "common/step_marks.h"
#include "common/text_file.h"
#include "history/meeting_scan.h"
#include "history/stored_day_file.h"
#include "records/repeated_keys.h"
#include "supplementary/speed_file.h"

namespace history {

namespace {

constexpr std::string_view kStep = "TGFの外部指数作成";
constexpr std::string_view kReport = "lupRCM.txt";
constexpr int kSlots = 19;
constexpr int kHorseLineReads = 1000;
// Values of a result report's race line and horse line, the tag included.
constexpr std::size_t kRaceLineValues = 12;
constexpr std::size_t kHorseLineValues = 17;

bool Digit(char c) { return c >= '0' && c <= '9'; }

// Seconds of a predicted time of the form M.SS.hh, as the stored speed files were computed: the
// minutes times 60 and the sum each in single precision. Nothing for any other form.
std::optional<float> PredictedSeconds(std::string_view time) {
    if (time.size() != 7 || !Digit(time[0]) || time[1] != '.' || !Digit(time[2]) || !Digit(time[3]) ||
        time[4] != '.' || !Digit(time[5]) || !Digit(time[6]))
        return std::nullopt;
    const float minutes = static_cast<float>((time[0] - '0') * 60.0);
    // Hundredths over 100 is the double nearest SS.hh, as reading the text gives it.
    const int hundredths = (time[2] - '0') * 1000 + (time[3] - '0') * 100 + (time[5] - '0') * 10 + (time[6] - '0');
    return static_cast<float>(static_cast<double>(minutes) + hundredths / 100.0);
}

// One race's speed slots by horse number 1 to 19.
struct Slots {
    std::optional<supplementary::SpeedEntry> slot[kSlots + 1];

    void Fill(double horse, double rank, std::string_view time, std::int32_t distance) {
        if (horse < 1 || horse > kSlots || horse != std::floor(horse)) return;
        supplementary::SpeedEntry entry;
        entry.Rank = common::CInt(rank);
        // A time that is not M.SS.hh (an empty time of a horse number without a runner, a garbled
        // one) or that gives no seconds is speed 0, as the weekly writer writes such a number.
        const auto seconds = PredictedSeconds(time);
        if (seconds && *seconds > 0.0f) {
            const double speed = std::floor(static_cast<double>(distance) * 3600.0 / static_cast<double>(*seconds));
            entry.Speed = speed > 0 ? static_cast<std::uint64_t>(speed) : 0;
        }
        slot[static_cast<int>(horse)] = entry;
    }

    // Horse numbers from 1 up to the first without a horse line.
    std::vector<supplementary::SpeedEntry> Line() const {
        std::vector<supplementary::SpeedEntry> entries;
        for (int h = 1; h <= kSlots && slot[h]; ++h) entries.push_back(*slot[h]);
        return entries;
    }
};

// True when TEKICHU holds a day that the past results list (an empty day-key list is then no list
// of those days). A folder that cannot be listed is taken as holding some.
bool HoldsStoredDays() {
    bool some = true;
    common::PassOver(kStep, [&] { some = !StoredDayKeys(common::AppPath("TEKICHU").string(), "tekichu.txt").empty(); });
    return some;
}

class Rebuild {
public:
    explicit Rebuild(common::Host& host) : host_(host) {}

    // The day's races into the files, each logged and shown as it is read. A report missing,
    // unreadable or found damaged gives none: the index and its date's file stay as they were.
    void Day(const std::string& key, common::WrittenLines& in, const std::exception_ptr& failure) {
        dayRaces_ = 0;
        day_ = DayRead();
        currentKey_ = key;
        records::RepeatedKeys raceNumbers;
        std::optional<RaceRead> race;
        while (in.Next()) {
            const std::string_view tag = in.Value(0);
            if (race && HorseLine(in, *race)) continue;
            if (race) {
                Race(key, *race);
                race.reset();
            }
            if (tag == "RC" && in.Holds("RC", kRaceLineValues, kRaceLineValues) && !RaceStandsAgain(in, raceNumbers) &&
                !RaceLineUnread(in))
                race = StartRace(in);
        }
        if (race) Race(key, *race);
        result.failures += in.UnreadableFields() + in.Told();
        const std::string date = key.substr(0, 8);
        const std::string speedFile = supplementary::SokudoHrCsv(date);
        const DayUnread unread =
            DayNotRead(kStep, key, kReport, failure, in, "SOKUDO/RACEID.txt and " + speedFile + " are kept as they were");
        if (unread != DayUnread::No) {
            // A damaged one's told lines are counted above.
            if (unread != DayUnread::Damaged) ++result.failures;
            keptDates_.insert(date);
            keepRaceIds_ = true;
            return;
        }
        raceIds_ += day_.raceIds;
        result.races += day_.races;
        if (currentFile_) *currentFile_ += day_.speedLines;
        result.speedLines += day_.speedCount;
        if (dayRaces_ > 0) return;
        // The weekly batch wrote this day's races into its date's file: rewriting the file without
        // them would lose them.
        keptDates_.insert(date);
        LogFailure("TEKICHU/" + key + std::string(kReport) +
                 " holds no race: the day's races are not in SOKUDO/RACEID.txt, and " + speedFile + " is kept as it was");
    }

    // A line of the day-key list (numbered from 1) that is no key.
    void BadLine(std::size_t number, const std::string& line) {
        LogFailure(std::string(kDayKeyList) + " line " + std::to_string(number) + " holds no day key: " + line);
    }

    // The scan's list is not whole: the index and every date's file stay as they were.
    void KeepAll() { LogFailure(std::string(kDayKeyListNotWhole) + ": SOKUDO/RACEID.txt and SOKUDO/HR*.csv are kept as they were"); }

    // The day-key list could not be read, or holds no day while TEKICHU holds stored days: an
    // index written from it would lose every day.
    void KeepRaceIds(const std::string& reason) {
        keepRaceIds_ = true;
        LogFailure(reason + ": SOKUDO/RACEID.txt is kept as it was");
    }

    void Write() {
        if (!keepRaceIds_ &&
            !common::PassOver(kStep, [&] { common::WriteFileAtomically(common::AppPath("SOKUDO/RACEID.txt"), raceIds_); }))
            ++result.failures;
        for (const auto& [date, content] : speedFiles_) {
            if (keptDates_.contains(date)) {
                result.speedLines -= static_cast<int>(std::count(content.begin(), content.end(), '\n'));
                continue;
            }
            if (common::PassOver(kStep, [&] {
                    common::WriteFileAtomically(common::AppPath(supplementary::SokudoHrCsv(date)), content);
                }))
                ++result.dates;
            else
                ++result.failures;
        }
    }

    IndexRebuild result;

private:
    void LogFailure(const std::string& reason) {
        common::LogError(kStep, reason);
        ++result.failures;
    }

    // What a race's lines hold, from its "RC" line to the end of its horse lines.
    struct RaceRead {
        std::string raceNum;
        std::string distanceText;
        Slots slots;
        records::RepeatedKeys horses;  // the horse numbers of its horse lines
        int reads = kHorseLineReads;
    };

    // A race's day takes up its lines only when the whole report is read sound.
    struct DayRead {
        std::string raceIds;
        std::string speedLines;
        int races = 0;
        int speedCount = 0;
    };

    RaceRead StartRace(common::WrittenLines& in) {
        if (dayRaces_++ == 0) {
            // Days of one date share its file, started afresh at the date's first race in the pass.
            const std::string date = currentKey_.substr(0, 8);
            if (date != currentDate_) {
                currentDate_ = date;
                currentFile_ = &speedFiles_[date];
                currentFile_->clear();
            }
        }
        RaceRead race;
        race.raceNum = in.Value(3);
        race.distanceText = in.Value(9);
        // The values after the 9th count toward the horse lines' reads.
        race.reads -= static_cast<int>(in.Values().size()) - 10;
        return race;
    }

    // The line, read as one of the race's horse lines; false when the horse lines have ended
    // before it ("Q1", or the reads used up), and it is a line of its own.
    bool HorseLine(common::WrittenLines& in, RaceRead& race) {
        const std::string_view tag = in.Value(0);
        const int values = static_cast<int>(in.Values().size());
        if (race.reads <= 0 || tag == "Q1") return false;
        if (tag != "HS") {
            race.reads -= values;
            return true;
        }
        // A horse line's 3rd and 4th values are the horse number and the rank, its 13th the
        // predicted time; the values after the 13th count toward the reads.
        race.reads -= 1 + std::max(0, values - 14);
        if (!in.Holds("HS", kHorseLineValues, kHorseLineValues)) return true;
        const auto horse = in.Number(3, "horse number");
        const auto rank = horse ? in.Number(4, "rank") : std::nullopt;
        if (!horse || !rank || PredictedTimeUnread(in)) return true;
        // A horse stands once in its race: a line written twice would fill its slot again.
        if (const std::int64_t earlier = race.horses.Earlier(in.Line(), in.Value(3))) {
            in.Tell(records::RepeatReason("horse", "line", earlier));
            return true;
        }
        const auto distance = common::StrictNumber(race.distanceText);
        race.slots.Fill(*horse, *rank, in.Value(13), distance ? common::CInt(*distance) : 0);
        return true;
    }

    // The race number and distance were read sound with its race line (RaceLineUnread).
    void Race(const std::string& key, const RaceRead& race) {
        const std::string raceId = key + race.raceNum;
        day_.raceIds += raceId + "\r\n";
        ++day_.races;
        host_.setStatus(common::StatusBox::Text6, raceId + "TGFの外部指数作成中");
        const auto entries = race.slots.Line();
        if (entries.empty()) return;
        day_.speedLines += supplementary::SokudoLine(raceId, entries);
        ++day_.speedCount;
    }

    common::Host& host_;
    std::string raceIds_;
    std::map<std::string, std::string> speedFiles_;
    std::set<std::string> keptDates_;  // dates with a day whose report was not read whole or holds no race
    bool keepRaceIds_ = false;
    std::string currentDate_;          // the date of the last day that had a race
    std::string* currentFile_ = nullptr;
    int dayRaces_ = 0;                 // "RC" lines of the day, written or passed over
    DayRead day_;                      // the day's races, taken up when its report is sound
    std::string currentKey_;           // the day being read
};

}  // namespace

IndexRebuild RebuildSokudoFiles(common::Host& host, bool scanListWhole) {
    Rebuild rebuild(host);
    // The mark stands until the rebuild has ended: one cut short leaves it for the next start, one
    // that ended with a failure keeps it until a rebuild ends clean. Unmarked, nothing is rebuilt.
    common::MarkedRun run(common::MarkedStep::IndexRebuild, kStep);
    if (!run.Marked()) {
        rebuild.result.end = run.Finish();
        return rebuild.result;
    }
    host.setStatus(common::StatusBox::Text6, "TGFの外部指数作成開始");
    // A list the scan did not make whole is last week's, or lacks days: written from it, the index
    // would lose this week's races.
    if (!scanListWhole || !DayKeyListWhole()) {
        rebuild.KeepAll();
        rebuild.result.end = run.Finish();
        return rebuild.result;
    }
    const std::filesystem::path listFile = common::AppPath(kDayKeyList);
    // The list's lines, each with its line number; a list found damaged is not used.
    std::vector<std::pair<int, std::string>> lines;
    int told = 0;
    const bool listRead = common::PassOver(kStep, [&] { lines = ReadDayKeyList(kStep, told); });
    if (!listRead) rebuild.KeepRaceIds(std::string(kDayKeyList) + " cannot be read");
    if (told > 0) {
        rebuild.result.failures += told;
        rebuild.KeepRaceIds(std::string(kDayKeyList) + " is damaged: no day of it is read");
        lines.clear();
    }
    std::vector<std::string> keys;
    std::vector<std::size_t> keyLines;  // where each key stands in `lines`
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& text = lines[i].second;
        if (text.size() != 14 || !common::IsDigits(text)) continue;
        keys.push_back(text);
        keyLines.push_back(i);
    }
    const auto badLine = [&](std::size_t i) { rebuild.BadLine(static_cast<std::size_t>(lines[i].first), lines[i].second); };
    if (keys.empty() && listRead && told == 0 && HoldsStoredDays()) {
        std::error_code ec;
        rebuild.KeepRaceIds(std::string(kDayKeyList) +
                            (std::filesystem::exists(listFile, ec) ? " holds no day key" : " is missing") +
                            " while TEKICHU holds stored days");
    }
    // A line that is no key, or a key again, is logged in its turn, before the day that follows it.
    std::size_t line = 0;
    std::string buffer;  // each day's report in turn
    for (std::size_t day = 0; day < keys.size(); ++day) {
        std::exception_ptr failure;
        common::WrittenLines in(ReadStoredDay(keys[day], kReport, kStep, buffer, failure), kStep,
                                "TEKICHU/" + keys[day] + std::string(kReport));
        for (; line < keyLines[day]; ++line) badLine(line);
        ++line;
        rebuild.Day(keys[day], in, failure);
        buffer = std::move(in).Release();
    }
    for (; line < lines.size(); ++line) badLine(line);
    rebuild.Write();
    rebuild.result.end = run.Finish();
    return rebuild.result;
}

}  // namespace history
