#include "workbench/weekly_batch.h"

#include <algorithm>
#include <deque>
#include <optional>

#include "common/code_table.h"
#include "common/error_log.h"
#include "common/cores.h"
#include "common/missing_input.h"
#include "common/other_cores.h"
#include "common/paths.h"
#include "common/step_marks.h"
#include "common/working_folders.h"
#include "engine/ex_record.h"
#include "records/record_check.h"
#include "records/repeated_keys.h"
#include "records/week_record_file.h"
#include "workbench/batch_log.h"
#include "workbench/race_list.h"
#include "workbench/race_state.h"
#include "workbench/race_steps.h"
#include "workbench/race_writing.h"
#include "workbench/runner_records.h"

namespace workbench {

namespace {

// The whole records of a week file; damaged ones are passed over, logged and counted.
template <class L>
std::vector<records::StoredRecord<L>> ReadWeekFileRecords(std::string_view name, BatchLog& log) {
    std::vector<records::StoredRecord<L>> out;
    log.CountDamagedRecords(records::WeekRecordFile<L>(common::AppPath(name)).ForEach(kBatchStep, [&](std::int64_t, records::RecordView<L> view) {
        out.emplace_back();
        out.back().Assign(view.Bytes());
    }));
    return out;
}

}  // namespace

WeekBatch WeeklyYosoBatch(common::Host& host, RaceWriterTable writers) {
    WeekBatch batch;
    BatchLog log;
    // The mark stands until the run has ended: a run cut short leaves it for the next start, one
    // that ended with a failure keeps it until a run ends clean. Unmarked, nothing is written.
    common::MarkedRun marked(common::MarkedStep::WeeklyBatch, kBatchStep);
    if (!marked.Marked()) {
        batch.End = marked.Finish();
        return batch;
    }
    // The folders the batch writes into, as the start-up makes them; one that cannot be made fails
    // this run, whose files go there.
    for (int failed = common::CreateWorkingFolders(kBatchStep); failed > 0; --failed) log.CountStep();

    // The code table logs a missing file and what it could not read itself; without a file the
    // names are empty.
    const common::CodeTable codes = common::CodeTable::Load();
    if (!codes.FileFound() || codes.RowsDropped() > 0 || codes.Damaged()) log.CountStep();
    if (codes.Damaged()) {
        // The course names go into file names: a table there but not read whole would have the
        // races' files written under other names beside the right ones. Nothing is written; the
        // next run does it all.
        batch.StepsFailed = log.StepsFailed();
        batch.End = marked.Finish();
        return batch;
    }

    // The mode, and the payout and race records, each file read once; they are let go once the
    // races are listed. Of the race file, which holds past weeks' races too, only the records the
    // list can use are kept.
    RaceList list;
    {
        std::vector<records::StoredHR> payoutFile;
        RaceFileRecords raceFile;
        log.Step(records::kHrThisWeek, [&] { payoutFile = ReadWeekFileRecords<records::LayoutHR>(records::kHrThisWeek, log); });
        log.Step(records::kRaThisWeekNew, [&] {
            const auto payoutRaces = PayoutRaces(payoutFile);
            std::int64_t read = 0;
            const records::WeekFileRA file(common::AppPath(records::kRaThisWeekNew));
            // Structure building writes each race once: one met again was copied into the file.
            records::RecordRepeats repeats(kBatchStep, file.Path(), "race", static_cast<std::size_t>(file.Count()));
            records::SortedKeyBuffer key;
            log.CountDamagedRecords(file.ForEach(kBatchStep, [&](std::int64_t n, records::RecordView<records::LayoutRA> ra) {
                ++read;
                if (!repeats.RepeatedMade(n, records::SortedKeyIn<records::LayoutRA>(ra.Bytes(), key)))
                    raceFile.Take(read, ra, ListCanUse(ra, payoutRaces));
            }));
            repeats.Finish();
            log.CountDamagedRecords(repeats.Count());
        });
        batch.ResultMode = DecideResultMode(raceFile);

        // The race list and the three week files, each written whole once.
        log.Step("race list", [&] { list = ListRaces(batch.ResultMode, raceFile, payoutFile, codes, log); });
    }
    // Without a race to list the week files stay as the last run left them.
    if (list.Races.empty()) {
        batch.NothingToWorkOn = true;
        if (!list.NothingListed.empty()) common::LogError(kBatchStep, list.NothingListed);
    } else {
        WriteWeekFiles(list, log);
    }
    const int races = static_cast<int>(list.Races.size());
    batch.WeekRaceCount = races;
    batch.RaceInfoTable = workbench::RaceInfoTable(races);
    for (int r = 1; r <= races; ++r) {
        const ListedRace& race = list.Races[static_cast<std::size_t>(r - 1)];
        batch.RaceKeyList.push_back(race.RaceKey12);
        batch.RaceListLines.push_back(race.ListLine);
        batch.RaceInfoTable.SetRow(r, race.Title);
    }

    // The runners of every race, from this week's runner records.
    std::vector<RaceEntries> entries;
    const bool runnersRead = log.Step(records::kSeThisWeekNew, [&] {
        entries = ReadRaceEntries(std::vector<std::string>(batch.RaceKeyList.begin() + 1, batch.RaceKeyList.end()), log);
    });
    entries.resize(static_cast<std::size_t>(races));
    // No runner of a listed race (the runner records missing, empty or of another week), or no run
    // of any runner (the computation has not run), leaves no race to work on: the races' files
    // then stay as the last run left them rather than being written empty.
    common::InputCheck inputs(kBatchStep, common::InputCheck::Need::Every);
    int workRaces = runnersRead ? races : 0;
    if (workRaces > 0) {
        const bool anyRunner = std::ranges::any_of(entries, [](const RaceEntries& race) { return !race.empty(); });
        inputs.Note(common::AppPath(records::kSeThisWeekNew), anyRunner);
        if (!anyRunner) workRaces = 0;
    }

    // Race by race: the runner records with their expanded runs (the join), the race's runner
    // file and a fresh state; then its steps computed; then their files and the writers. Races
    // joined before any runner had a run wait: a week without a single run writes nothing. While
    // another core computes a race's steps, the calling thread writes the race before it and reads
    // the race after it, so that every file call and log line stays in one order.
    RaceWriting writing(writers, codes, log);
    RaceRun run{host, codes, log, writing};
    int joined = 0;
    int runnersWithRuns = 0;
    std::string runsBuffer;  // every runner's runs in turn, in one buffer for the whole run
    const auto join = [&] {
        const int r = ++joined;
        const std::string& key = batch.RaceKeyList[static_cast<std::size_t>(r)];
        RaceRunners runners = FirstFieldRecords(entries[static_cast<std::size_t>(r - 1)]);
        log.Race(r, key, "join", [&] {
            const RaceJoin join = JoinExpandedRuns(r, key, runners, codes, log, runsBuffer);
            runnersWithRuns += join.runnersWithRuns;
            if (join.weatherGoingSet) batch.RaceInfoTable.Set(r, info::kWeatherGoing, join.weatherGoing);
        });
        return runners;
    };
    std::deque<RaceRunners> waiting;
    while (joined < workRaces && runnersWithRuns == 0) waiting.push_back(join());
    const int firstRace = runnersWithRuns > 0 ? 1 : workRaces + 1;
    // A race between its reading and its files; its state is only there once it could be built.
    struct RaceInWork {
        std::optional<RaceState> race;
        RaceComputed computed;
        std::optional<std::string> failure;  // its steps could not be computed
    };
    const auto read = [&](int r) {
        RaceInWork work;
        RaceRunners runners;
        if (waiting.empty()) {
            runners = join();
        } else {
            runners = std::move(waiting.front());
            waiting.pop_front();
        }
        const std::string& key = batch.RaceKeyList[static_cast<std::size_t>(r)];
        log.Race(r, key, "runner file", [&] { WriteRaceHorseFile(key, runners); });
        log.Race(r, key, "race state", [&] {
            work.race = BuildRaceState(r, batch.ResultMode, list.Races[static_cast<std::size_t>(r - 1)],
                                       batch.RaceInfoTable.Row(r), std::move(runners));
        });
        return work;
    };
    const auto raceOf = [&](std::size_t k) { return firstRace + static_cast<int>(k); };
    common::ReadAheadWriteBehind(
        std::min(2, common::UsableCores()), static_cast<std::size_t>(std::max(0, workRaces - firstRace + 1)),
        [&](std::size_t k) { return read(raceOf(k)); },
        [&codes](RaceInWork& work) {
            if (!work.race) return;
            work.failure = BatchLog::Attempt([&] { work.computed = ComputeRaceSteps(codes, *work.race); });
        },
        [&](std::size_t k, RaceInWork& work) {
            const int r = raceOf(k);
            if (work.failure) log.RaceFailed(r, batch.RaceKeyList[static_cast<std::size_t>(r)], "race state", *work.failure);
            // The window's events are let through here, while nothing computes.
            if (work.race && !work.failure) WriteRaceUntilStatus(run, *work.race, work.computed);
        },
        [&](std::size_t k, RaceInWork& work) {
            if (!work.race || work.failure) return;
            const int r = raceOf(k);
            log.Race(r, batch.RaceKeyList[static_cast<std::size_t>(r)], "race state", [&] {
                WriteRaceAfterStatus(run, *work.race, work.computed);
                batch.RaceInfoTable.SetRow(r, work.race->RaceInfo);
            });
        });
    if (workRaces > 0) inputs.Note(common::AppPath(engine::kExFolder), runnersWithRuns > 0);
    batch.InputsMissing = !inputs.Report().empty();

    batch.RacesFailed = log.RacesFailed();
    batch.RunnersWithoutRuns = log.RunnersWithoutRuns();
    batch.StepsFailed = log.StepsFailed();
    batch.DamagedRecords = log.DamagedRecords();
    // A failure logged without a count of its own (webexport.ini that cannot be read, a value of
    // it that fails its check) ends the run as unclean all the same: the verdict is the log's.
    batch.End = marked.Finish();
    return batch;
}

std::string BatchEndText(const WeekBatch& b) {
    std::vector<std::string> parts;
    if (b.NothingToWorkOn) parts.emplace_back("対象のレースがありません");
    if (b.InputsMissing) parts.emplace_back(common::kSomeInputsMissingPart);
    if (b.RacesFailed) parts.push_back("一部を処理できなかったレース " + std::to_string(b.RacesFailed) + " 件");
    if (b.RunnersWithoutRuns) parts.push_back("展開データのない出走馬 " + std::to_string(b.RunnersWithoutRuns) + " 頭");
    if (b.StepsFailed) parts.push_back("処理できなかった手順 " + std::to_string(b.StepsFailed) + " 件");
    if (b.DamagedRecords) parts.push_back(records::DamagedRecordsPart(b.DamagedRecords));
    const bool inputMissing = b.NothingToWorkOn || b.InputsMissing;
    const std::string runFirst = inputMissing ? common::RunFirstPart(common::MarkedStep::WeeklyBatch) : "";
    return b.End.Text(kBatchDoneText, parts, runFirst);
}

std::string RaceStatusText(std::string_view raceKey12, std::string_view courseName) {
    std::string text(raceKey12.substr(0, 8));
    text += courseName;
    text += raceKey12.substr(10, 2);
    text += "R予想中";
    return text;
}

}  // namespace workbench
