#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "support/temp_folder.h"

// What the sweeps over a tiny week share: every file of the folder held in memory, put back
// between runs, and compared with what a clean run leaves.
namespace testsupport {

using Snapshot = std::map<std::string, std::string>;  // relative path -> bytes

/// The folder the tiny week's data service serves from, named in its settings file: not the
/// default one, so that settings read as defaults find no data instead of passing for a good run.
inline constexpr std::string_view kTinyWeekServiceFolder = "service";

/// Writes the tiny week the sweeps run on into `folder` with the demo-week program `demoweek`: one
/// day after the results, one course, two races of 4 to 6 runners, four past runs a horse, one
/// past week; the data service's records in kTinyWeekServiceFolder, served at a pace of its own.
/// True when it was written.
bool MakeTinyWeek(const std::string& demoweek, const TempAppFolder& folder);

/// Writes the tiny week into `folder` as a Monday finds it: the folder holds what `steps` of
/// weekrun (the program `weekrun`) wrote over the week before, whose records the data service
/// served then, and the data service now serves the tiny week's. True when it was all written
/// and every step ran; ERRORLOG.txt is then gone.
bool MakeTinyWeekOverLastWeek(const std::string& demoweek, const std::string& weekrun, const TempAppFolder& folder,
                              const std::vector<std::string>& steps);

/// Empties the folder and writes the snapshot's files back into it.
void Restore(const TempAppFolder& folder, const Snapshot& snapshot);

/// Runs a shell command; its exit status, or -1 when it did not exit.
int RunCommand(const std::string& command);

/// The file calls weekrun reports for a step (--count-file-calls) in its error output; -1 when
/// it reports none.
long FileCallsOf(const std::string& weekrunErr);

/// True when a sweep covers `step`: every step, or those listed in SWEEP_STEPS="a b" (the steps
/// before them still run, unswept).
bool InSweep(const std::string& step);

/// Files whose content is not a step's output: the log, the lock file a killed run leaves, and
/// what the data service's stand-in keeps for itself.
bool Volatile(const std::string& name);

/// The breaking-news files, to which cancellation and breaking payouts append what they fetch on
/// every run.
bool AppendedEveryRun(const std::string& name);

/// What differs between two snapshots, outside the volatile files (and, with `appendsToo` false,
/// the files appended to on every run): one line per file.
std::vector<std::string> Differences(const Snapshot& a, const Snapshot& b, bool appendsToo = true);

/// What a step's run left damaged, compared with the folder before it (`before`) and with a clean
/// run's (`clean`): a file that held something is gone (the clean run keeps it), emptied or cut,
/// one line each ("emptied: <name>").
std::vector<std::string> LostFiles(const Snapshot& before, const Snapshot& clean, const Snapshot& after);

/// The records of a file as they end in CR LF (in LF where it has no CR LF at all); what follows
/// the last line end, if anything, last.
std::vector<std::string_view> Records(std::string_view bytes);

/// The files a run of `step` that did not end plain created (in `after`, not in `before`; the
/// volatile and scratch files aside) that are neither what the clean run left (`clean`) nor under
/// a mark standing after it of the step's button that writes them: a file only a mark can tell
/// from a whole one. One line each ("created, not a clean run's, no mark: <name>").
std::vector<std::string> CreatedUntold(const std::string& step, const Snapshot& before, const Snapshot& clean,
                                       const Snapshot& after);

/// The files the run changed (from `before` to `after`, the volatile ones aside) that hold a record
/// more than once where the clean run (`clean`) writes each of the file's records once: a record
/// read twice and written back. One line each ("a record twice: <name>").
std::vector<std::string> RepeatedRecordsWritten(const Snapshot& before, const Snapshot& clean, const Snapshot& after);

/// The snapshot without the scratch files a rewrite writes before its rename ("<name>.partial",
/// TEMPORARY), which a killed run leaves behind and no step reads.
Snapshot WithoutScratchFiles(Snapshot snapshot);

/// The snapshot with the time stamps of ERRORLOG.txt and of the step marks ("yyyy/mm/dd hh:mm:ss")
/// put as "stamp", for runs made at different times to compare.
Snapshot WithoutTimeStamps(Snapshot snapshot);

/// The step marks (common::kStepMarks) that stand in a snapshot, by file name.
std::vector<std::string> StandingMarks(const Snapshot& snapshot);

/// True when weekrun's error output says a step's end text was not its plain one (weekrun prints
/// that text after " reported failures: "; for the odds step, the first of its two buttons' texts
/// that is not plain).
bool EndedNotPlain(const std::string& weekrunErr);

/// True when a run logged a failure: ERRORLOG.txt grew from `before` to `after`, or weekrun says
/// an entry could not be written to it.
bool LoggedFailure(const Snapshot& before, const Snapshot& after, const std::string& weekrunErr);

/// The mark files (common::kStepMarks) of a weekrun step as the sweeps name it, options included
/// ("--odds-source 1 odds-tables" is Ⅳ): two for the odds step, whose two buttons each have one;
/// none for a step without a mark.
std::vector<std::string> MarksOfStep(const std::string& step);

/// Where a run of `step` that ended (from `before` to `after`, weekrun's error output `err`) has
/// its end text and its marks disagree: it ended plain while a mark of the step stands; or not
/// plain, and its mark does not stand saying that the run ended with failures. A mark that still
/// says the run started agrees only where the run logged that the mark itself could not be
/// rewritten or removed; no mark standing only where the end text says that the mark could not be
/// set, and the run then wrote nothing. For the odds step, each of its two buttons as far as
/// weekrun's report tells: the first end text that is not plain names its button, and those
/// before it ended plain. "" when they agree, or the step has no mark.
std::string MarkAndEndDisagree(const std::string& step, const Snapshot& before, const Snapshot& after,
                               const std::string& err);

/// The lists a past-results step rewrites whole (past-scan the day-key list, index-rebuild the index
/// and the date files, hit-list ATARILIST.txt) that its run left neither as they were (`before`) nor
/// as the clean run writes them (`clean`): one line each ("neither as before nor as clean: <name>").
/// None for another step.
std::vector<std::string> ListsNeitherBeforeNorClean(const std::string& step, const Snapshot& before,
                                                    const Snapshot& clean, const Snapshot& after);

/// After a run of past-scan that did not end plain (its error output `scanErr`): the steps that
/// read its day-key list, index-rebuild then hit-list, each run by `runStep` on `folder`, neither end
/// plain nor change their lists. What is wrong, one line each. Nothing is asked of them after a scan
/// whose mark could not be set: it wrote nothing, and the list stands as the last scan that ended
/// clean wrote it.
std::vector<std::string> ReadersOfAToldScan(const TempAppFolder& folder, const std::string& scanErr,
                                            const std::function<int(const std::string& step, std::string& err)>& runStep);

/// The first `most` lines, each on a line of its own, and how many more there are.
std::string Joined(const std::vector<std::string>& lines, std::size_t most = 8);

}  // namespace testsupport
