/*
 * Defines the named steps of the weekly run as lambdas that each call a core routine with a
 * ConsoleHost and then report a StepOutcome. The outcome comes from the last text of the step's
 * status box compared with that step's success text. Fetching steps build a Fetcher, which owns a
 * local data-service link and a DownloadStarter wired to it, and pass FollowDownload in place of a
 * progress window. Options() holds run-wide settings read by Fetcher and by the odds-tables step;
 * Steps() is built once, and FindStep looks a step up by name.
 */
#include "steps.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <thread>

#include "acquisition/breaking_odds.h"
#include "acquisition/download_starter.h"
#include "acquisition/fetch_messages.h"
#include "acquisition/odds_tables.h"
#include "acquisition/race_cancellation.h"
#include "acquisition/structure_building.h"
#include "acquisition/week_odds_fetch.h"
#include "acquisition/weekly_fetch.h"
#include "common/error_log.h"
#include "dataservice/local_jvlink.h"
#include "engine/computation.h"
#include "engine/day_before_fix.h"
#include "history/atari_list.h"
#include "history/index_rebuild.h"
#include "history/meeting_scan.h"
#include "history/past_results.h"
#include "workbench/batch_log.h"
#include "workbench/breaking_payouts.h"
#include "workbench/weekly_batch.h"
#include "writers/race_writers.h"

namespace weekrun {

namespace {

// Follows a download the way the progress window does, without a window: polls the status until
// it reaches the download count; a negative status is reported and ends the fetch as a failure.
void FollowDownload(acquisition::DownloadStarter& starter) {
    using namespace std::chrono;
    auto lastProgress = steady_clock::now();
    // Starting at -1 means the first status read always counts as progress and starts the
    // one-minute clock.
    int last = -1;
    for (;;) {
        const int status = starter.JVLink1.JVStatus();
        if (status < 0) {
            starter.host.messageBox(std::string(acquisition::kDownloadFailed) + std::to_string(status));
            starter.DialogResult = acquisition::kDownloadFailedResult;
            return;
        }
        // With a DownloadCount of 0, the first non-negative status already ends the fetch as done.
        if (status >= starter.DownloadCount) {
            starter.DialogResult = acquisition::kDownloadDone;
            return;
        }
        // Any change of status restarts the clock, so only a status held unchanged for over a
        // minute cancels: 3 of 5 repeated for 61 seconds does.
        if (status != last) {
            last = status;
            lastProgress = steady_clock::now();
        } else if (steady_clock::now() - lastProgress > minutes(1)) {
            // Nothing moved for a minute: give up like a user pressing cancel. Unlike a user's
            // cancel this is a failure of the run.
            common::LogError("FollowDownload", "the download did not move for a minute: cancelled");
            starter.JVLink1.JVCancel();
            starter.DialogResult = acquisition::kDownloadCancelled;
            starter.host.messageBox("download stalled: cancelled");
            return;
        }
        std::this_thread::sleep_for(milliseconds(10));
    }
}

// What a window that fetches owns: its own control, download count and result flag.
struct Fetcher {
    // Members are built in declaration order, so link, downloadCount and dialogResult exist before
    // starter receives them. The settings file is read from Options() when the Fetcher is built;
    // keptBytes is 0 except in the odds step.
    explicit Fetcher(ConsoleHost& host, std::size_t keptBytes = 0)
        : link(dataservice::LocalJVLink::Config{Options().settingsFile, {}, {}, keptBytes}),
          starter{link, downloadCount, dialogResult, host} {}
    dataservice::LocalJVLink link;
    std::int32_t downloadCount = 0;
    std::int16_t dialogResult = 0;
    acquisition::DownloadStarter starter;
};

// The status box of a step's own window, which the step's core call writes through a callback.
auto Printer(ConsoleHost& host, std::string_view box) {
    // Captures host by reference and keeps the box view without copying it; every box passed here
    // is a string literal, and the callable must not outlive host.
    return [&host, box](std::string_view text) { host.ShowInWindow(box, text); };
}

// How the step ended: the last text of `box`, compared with the step's plain success text.
StepOutcome EndedWith(const ConsoleHost& host, std::string_view box, std::string_view plainText) {
    // plain is true only on an exact match; a box never written gives an empty text, which is
    // plain only if plainText is empty too.
    std::string text = host.LastText(box);
    const bool plain = text == plainText;
    return {std::move(text), plain};
}

}  // namespace

RunOptions& Options() {
    // One instance for the whole run, read by Fetcher and by the odds-tables step.
    static RunOptions options;
    return options;
}

const std::vector<Step>& Steps() {
    using common::StatusBox;
    // Built on the first call; FindStep returns pointers into this vector, which stay valid for
    // the program's life.
    static const std::vector<Step> steps = {
        {"fetch", "this week's records from the data service (button ①)",
         [](ConsoleHost& host) {
             Fetcher f(host);
             acquisition::FetchThisWeek(f.starter, FollowDownload);
             return EndedWith(host, BoxName(StatusBox::Text1), acquisition::kFetchEndText);
         }},
        {"structures", "sorted race and runner files, horse lists, per-horse run files (button ②)",
         [](ConsoleHost& host) {
             const acquisition::StructureSummary built = acquisition::BuildWeekStructures(host);
             // The success text depends on the count of horse records, so the outcome is plain
             // only when Text4 ends with exactly that count's text.
             return EndedWith(host, BoxName(StatusBox::Text4), acquisition::StructureDoneText(built.horseRecords));
         }},
        {"cancel", "race cancellation from the breaking news of the newest dates (② with its option)",
         [](ConsoleHost& host) {
             Fetcher f(host);
             acquisition::ApplyRaceCancellations(f.link, host, Printer(host, "Cancel Text1"));
             return EndedWith(host, "Cancel Text1", acquisition::kCancellationEndText);
         }},
        {"dayfix", "day-before fix: weather, going, body weight and jockey not yet known (button ④)",
         [](ConsoleHost& host) {
             engine::FixPreviousDay(host, {Printer(host, "Expansion Text1"), {}});
             return EndedWith(host, "Expansion Text1", engine::kDayBeforeFixDone);
         }},
        {"compute", "expanded past runs and predicted speeds of every runner (button ⑤)",
         [](ConsoleHost& host) {
             engine::RunComputation(host, {Printer(host, "Expansion Text3"), {}, {}});
             return EndedWith(host, "Expansion Text3", engine::kComputationDone);
         }},
        {"batch", "the weekly prediction batch; prints the race list (button ⑥)",
         [](ConsoleHost& host) {
             host.setStatus(StatusBox::Text5, workbench::kBatchStartText);
             host.pumpEvents();
             const workbench::WeekBatch batch = workbench::WeeklyYosoBatch(host, writers::kRaceWriters);
             host.setStatus(StatusBox::Text5, workbench::BatchEndText(batch));
             // Race list lines go to the data stream, kept apart from the status texts on the
             // output stream.
             for (const std::string& line : batch.RaceListLines) host.Data() << line << '\n';
             return EndedWith(host, BoxName(StatusBox::Text5), workbench::kBatchDoneText);
         }},
        {"past-scan", "stored days in TEKICHU and the day-key list; prints the day list (past-results window)",
         [](ConsoleHost& host) {
             // The main menu's texts around the past-results window, whose load is this and the next step.
             host.setStatus(StatusBox::Text6, history::kPastResultsStartText);
             const history::PastDayList days = history::ScanTekichuDays(host);
             for (const std::string& line : days.lines) host.Data() << line << '\n';
             // The end text is written only after the day list is printed, and that text decides
             // the outcome.
             host.setStatus(StatusBox::Text6, history::PastResultsEndText(days.failures, days.end));
             return EndedWith(host, BoxName(StatusBox::Text6), history::kPastResultsEndText);
         }},
        {"index-rebuild", "the outside program's index in SOKUDO from the listed days' result reports (past-results window)",
         [](ConsoleHost& host) {
             host.setStatus(StatusBox::Text6, history::kPastResultsStartText);
             const history::IndexRebuild rebuild = history::RebuildSokudoFiles(host);
             host.setStatus(StatusBox::Text6, history::PastResultsEndText(rebuild.failures, rebuild.end));
             return EndedWith(host, BoxName(StatusBox::Text6), history::kPastResultsEndText);
         }},
        {"hit-list", "every past hit into TEKICHU/ATARILIST.txt; prints the big-payout rows, cells by tabs (big-payout window)",
         [](ConsoleHost& host) {
             host.setStatus(StatusBox::Text6, history::kAtariListStartText);
             host.pumpEvents();
             const history::AtariList list = history::CollectAtariList(host, [&host] { host.pumpEvents(); });
             const common::GridCells& grid = list.tekichuFG;
             // Starts at row 1, leaving row 0 out, and stops at bigPayouts or the grid's last row,
             // whichever comes first: bigPayouts 3 in a 10-row grid prints rows 1 to 3.
             for (int row = 1; row <= list.bigPayouts && row < grid.Rows(); ++row) {
                 // Cells are joined by tabs, with none before the first cell.
                 for (int col = 0; col < grid.Cols(); ++col) host.Data() << (col > 0 ? "\t" : "") << grid.Text(row, col);
                 host.Data() << '\n';
             }
             host.setStatus(StatusBox::Text6, history::AtariListEndText(list.failures, list.end));
             return EndedWith(host, BoxName(StatusBox::Text6), history::kAtariListEndText);
         }},
        {"odds", "this week's quinella, exacta, trio and trifecta odds (odds window)",
         [](ConsoleHost& host) {
             // Both odds fetches share this Fetcher, its kept-bytes setting and its link.
             Fetcher f(host, acquisition::kWeekOddsKeptBytes);
             acquisition::FetchWeekOdds(f.starter, FollowDownload, Printer(host, "Odds Text1"));
             // The first outcome is read before the second fetch, which writes to the same Odds
             // Text1 and would replace its end text.
             const StepOutcome odds = EndedWith(host, "Odds Text1", acquisition::kWeekOddsDone);
             acquisition::FetchWeekTrifectaOdds(f.starter, FollowDownload, Printer(host, "Odds Text1"));
             // Two fetches, each with its own end text: the first one that is not plain tells.
             if (!odds.plain) return odds;
             // When the first fetch ended plainly, the trifecta fetch's outcome is the step's.
             return EndedWith(host, "Odds Text1", acquisition::kWeekTrifectaDone);
         }},
        {"breaking-odds", "breaking odds of the newest races (breaking-news window)",
         [](ConsoleHost& host) {
             Fetcher f(host);
             acquisition::FetchBreakingOdds(f.link, host, Printer(host, "Breaking Text1"));
             return EndedWith(host, "Breaking Text1", acquisition::kBreakingOddsDone);
         }},
        {"breaking-payouts", "breaking win odds and results merged into the runner files (Ⅲ of the breaking-news window)",
         [](ConsoleHost& host) {
             // What Ⅲ does around the breaking-payouts window's load.
             Fetcher f(host);
             const auto text1 = Printer(host, "Breaking Text1");
             text1(acquisition::kBreakingPayoutsStart);
             host.pumpEvents();
             // The merge takes the Fetcher's link directly rather than its starter.
             const workbench::BreakingPayoutsSummary s = workbench::MergeBreakingResults(f.link, host);
             text1(workbench::BreakingPayoutsEndText(s));
             return EndedWith(host, "Breaking Text1", acquisition::kBreakingPayoutsDone);
         }},
        {"odds-tables", "odds tables in KAIME from the odds source (--odds-source 0 or 1)",
         [](ConsoleHost& host) {
             // The main menu's "オッズ処理" (source 0, Text2) or Ⅳ (source 1, Text3).
             const bool breaking = Options().oddsSource == acquisition::kOddsSourceBreaking;
             // The breaking source reports in Text3 and every other value in Text2, each with its
             // own start and end texts.
             const StatusBox box = breaking ? StatusBox::Text3 : StatusBox::Text2;
             host.setStatus(box, breaking ? acquisition::kBreakingOddsTablesStart : acquisition::kWeekOddsTablesStart);
             // The shared acquisition::OddsSource is set before BuildOddsTables, which also
             // receives the source as an argument.
             acquisition::OddsSource = Options().oddsSource;
             const auto built = acquisition::BuildOddsTables(Options().oddsSource);
             host.setStatus(box, acquisition::OddsTablesEndText(Options().oddsSource, built));
             return EndedWith(host, BoxName(box),
                              breaking ? acquisition::kBreakingOddsTablesEnd : acquisition::kWeekOddsTablesEnd);
         }},
    };
    return steps;
}

// Linear search by exact name; returns nullptr for an unknown name.
const Step* FindStep(std::string_view name) {
    for (const auto& s : Steps())
        if (s.name == name) return &s;
    return nullptr;
}

}  // namespace weekrun
