#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "acquisition/breaking_results.h"
#include "common/host.h"
#include "common/step_marks.h"
#include "dataservice/jvlink.h"

// The breaking payouts of race day: the breaking win odds of the newest races and the breaking
// results of the newest race dates are fetched, then merged. The merge: the arrival order, popularity, odds and times of the day's breaking
// runner records (SERIALTIME.dat), then the popularity and odds of the breaking win odds
// (O1RIALTIME.dat), written into element 0 of the runner records the weekly batch wrote.
namespace workbench {

/// The step's name in ERRORLOG.txt.
inline constexpr std::string_view kBreakingPayoutsStep = "MergeBreakingResults";

struct BreakingMergeSummary {
    std::int64_t runnersMerged = 0;   // breaking runner records written into a runner record
    std::int64_t runnersSkipped = 0;  // no race file, a bad key, a horse number outside the file
    std::int64_t oddsMerged = 0;      // win entries written
    std::int64_t oddsSkipped = 0;     // the same for win entries (blank entries are not counted)
    std::int64_t racesWritten = 0;    // race files rewritten
    std::int64_t failures = 0;        // files that could not be read or written (logged)
    std::int64_t recordsPassedOver = 0;  // damaged records of SERIALTIME.dat, O1RIALTIME.dat and the race files (logged)
    std::int64_t racesWithoutRunnerFile = 0;  // races whose runner file is missing or empty, or whose key names none (logged)
};

/// The runner merge, then the odds merge. Only existing records of existing race files change
/// (no file is created or extended); within each merge the last record in file order decides,
/// and every race file is read and written once. A race file with a damaged record (the record
/// check) is left as it was. A race without a runner file (missing, empty, or a key that cannot
/// name one) is logged and counted. Without `mergeOdds` O1RIALTIME.dat is not read.
BreakingMergeSummary MergeBreakingIntoRaceFiles(bool mergeOdds = true);

/// Reads made for one race of the odds fetch at most.
inline constexpr int kMaxWinOddsReadsPerRace = 6;

struct WinOddsFetchSummary {
    std::int64_t connections = 0;  // races asked for
    std::int64_t linesKept = 0;    // O1 lines appended to O1RIALTIME.dat
    std::int64_t failures = 0;     // logged
    std::int64_t recordsPassedOver = 0;  // damaged records of RATHISWEEKN.dat (logged)
    bool written = false;          // O1RIALTIME.dat replaced with this fetch's lines
    bool nothingServed = false;    // races were asked for and no O1 line came: O1RIALTIME.dat kept (logged)
};

/// For each race of the RecentRaceWindow of RATHISWEEKN.dat (the
/// order of arrival), newest first: JVInit (a result other than 0: "JVInitエラー。RC=" and the
/// result, once per connection; goes on), JVRTOpen "0B30" with the RaceId, at most six reads,
/// JVClose. A race the service holds no news for has no reads, nor has one whose open failed
/// (logged, acquisition::OpenBreaking). -1 ends a race's reads; 0 and other codes count toward the
/// six. An O1 record is kept only from a read that returned a positive length, and only the bytes
/// that read delivered (with CR LF added when it lacks one). O1RIALTIME.dat is then replaced with
/// the lines kept, through a scratch file; when none came it stays as the last fetch left it, and
/// that is logged when races were asked for. A failure (a file that cannot be read or written) is
/// logged and the rest of the fetch is abandoned.
WinOddsFetchSummary FetchBreakingWinOdds(dataservice::JVLink& link, common::Host& host);

struct ResultsFetchSummary {
    std::vector<std::string> dates;  // RecentRaceDates of RATHISWEEKNNEW.dat, newest first
    acquisition::BreakingResultCounts counts;
};

/// FetchBreakingResultDates of the RecentRaceDates of RATHISWEEKNNEW.dat, under this step's name.
ResultsFetchSummary FetchBreakingResults(dataservice::JVLink& link, common::Host& host);

struct BreakingPayoutsSummary {
    WinOddsFetchSummary odds;
    ResultsFetchSummary results;
    BreakingMergeSummary merge;
    /// 1 when this week's race files were missing or empty (each named in the log).
    std::int64_t inputsMissing = 0;
    /// 1 when O1RIALTIME.dat was kept, as RATHISWEEKN.dat held no race to fetch the odds of.
    std::int64_t outputsKept = 0;
    /// Records the data service found damaged and did not serve during the run (it logs each).
    std::int64_t servicePassedOver = 0;
    /// The run's verdict, and the marks its end text names.
    common::StepEnd end;
    /// Damaged records passed over by the fetches, the merge and the data service (each logged).
    std::int64_t DamagedRecords() const {
        return odds.recordsPassedOver + results.counts.passedOver + merge.recordsPassedOver + servicePassedOver;
    }
};

/// Ⅲ's end text: done after a clean run; after a run that logged a failure, done with failures
/// passed over, followed by a note in brackets that names the marks of the steps whose files it
/// read, the outputs kept and the damaged records.
std::string BreakingPayoutsEndText(const BreakingPayoutsSummary& summary);

/// The breaking-payouts window's load: FetchBreakingWinOdds, FetchBreakingResults, then the
/// runner merge and the odds merge. Each step goes on after the failures of the one before.
/// When RATHISWEEKN.dat holds no race the win odds are not fetched, and O1RIALTIME.dat stays as
/// it was. A run that fetched no record at all merges nothing (logged): the breaking files and the
/// runner files stay as they were. Odds lines kept from an earlier run are merged only when
/// RATHISWEEKN.dat held no race. BREAKINGPAYOUTS.mark stands from the start of the run to its end, and stays, saying so,
/// when the run logged a failure.
BreakingPayoutsSummary MergeBreakingResults(dataservice::JVLink& link, common::Host& host);

}  // namespace workbench
