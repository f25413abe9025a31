/*
 * Runs four acquisition steps against a scripted data service, twice each: once with every JVInit
 * returning 0 and once with -101. Each Step pairs a preparation of the temp folder and the script
 * with a run that returns the step's end text. Steps() builds that table once, and the test walks
 * it. Every run counts the JVInit calls the link saw and uses that count as the number of host
 * messages and ERRORLOG.txt lines it expects. The order is fixed: prepare, then set the JVInit
 * results, then run.
 */
#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "acquisition/breaking_odds.h"
#include "acquisition/download_starter.h"
#include "acquisition/race_cancellation.h"
#include "acquisition/weekly_fetch.h"
#include "batch_fixtures.h"
#include "common/text_file.h"
#include "dataservice/scripted_jvlink.h"
#include "support/record_bytes.h"
#include "support/recording_host.h"
#include "support/temp_folder.h"
#include "workbench/breaking_payouts.h"

// A JVInit error is shown and the connection goes on, as the data service's users know it; the
// failure is logged as well, so that no step that met one ends with its plain text.
namespace {

constexpr std::string_view kRaceId = "2025060705030211";

// name only labels the trace; logStep is the tag expected in brackets in each log line; plain is
// the end text that a run with no error must return.
struct Step {
    const char* name;
    std::string_view logStep;
    std::string_view plain;
    std::function<void(const testsupport::TempAppFolder&, dataservice::ScriptedJVLink&)> prepare;
    // run returns the step's end text as the caller would show it, so the test can compare it with
    // plain.
    std::function<std::string(dataservice::ScriptedJVLink&, testsupport::RecordingHost&)> run;  // the end text
};

// The week's race file as structure building leaves it, and its full copy.
void WriteSortedRaces(const testsupport::TempAppFolder& folder) {
    // The race record is written to the NEW file and to its "d" copy, with both runner files
    // empty, so each step finds one race and no runners.
    const std::string race = batchtest::RaRecord(batchtest::RaceOf(std::string(kRaceId)));
    folder.Write("RATHISWEEKNNEW.dat", race);
    folder.Write("RATHISWEEKNNEWd.dat", race);
    folder.Write("SETHISWEEKNNEW.dat", "");
    folder.Write("SETHISWEEKNNEWd.dat", "");
}

const std::vector<Step>& Steps() {
    // A function-local static, built on the first call and reused by every iteration; its lambdas
    // capture nothing, so each call works only on the folder and link it is given.
    static const std::vector<Step> steps = {
        {"① weekly fetch", "FetchThisWeek", acquisition::kFetchEndText,
         [](const testsupport::TempAppFolder& folder, dataservice::ScriptedJVLink& link) {
             folder.Write("OPTION1N/STALLION.dat", "weights");
             link.QueueOpen(0, 1, 0).QueueNextFile().QueueEnd();
         },
         [](dataservice::ScriptedJVLink& link, testsupport::RecordingHost& host) {
             std::int32_t downloadCount = 0;
             std::int16_t dialogResult = 0;
             // The starter holds references to the two counters and the host; the callback passed
             // to FetchThisWeek does nothing, so no dialog result is ever set.
             acquisition::DownloadStarter starter{link, downloadCount, dialogResult, host};
             acquisition::FetchThisWeek(starter, [](acquisition::DownloadStarter&) {});
             return host.Status(common::StatusBox::Text1);
         }},
        {"② race cancellation", acquisition::kCancellationStep, acquisition::kCancellationEndText,
         [](const testsupport::TempAppFolder& folder, dataservice::ScriptedJVLink&) { WriteSortedRaces(folder); },
         [](dataservice::ScriptedJVLink& link, testsupport::RecordingHost& host) {
             return acquisition::CancellationEndText(acquisition::ApplyRaceCancellations(link, host, [](std::string_view) {}));
         }},
        // The race brings its odds: a fetch that got none would not end plain.
        {"Ⅱ breaking odds", "FetchBreakingOdds", acquisition::kBreakingOddsDone,
         [](const testsupport::TempAppFolder& folder, dataservice::ScriptedJVLink& link) {
             WriteSortedRaces(folder);
             // A single odds line: "O2", twenty filler bytes and CRLF, then the end of the file,
             // so the fetch gets odds for the race.
             link.QueueRecord("O2" + std::string(20, 'x') + "\r\n").QueueNextFile();
         },
         [](dataservice::ScriptedJVLink& link, testsupport::RecordingHost& host) {
             return acquisition::BreakingOddsEndText(acquisition::FetchBreakingOdds(link, host, [](std::string_view) {}));
         }},
        // Two connections: the race's win odds (a line that names no runner), then the results of
        // its date.
        {"Ⅲ breaking payouts", workbench::kBreakingPayoutsStep, acquisition::kBreakingPayoutsDone,
         [](const testsupport::TempAppFolder& folder, dataservice::ScriptedJVLink& link) {
             WriteSortedRaces(folder);
             // The payouts step also reads RATHISWEEKN.dat, so it gets a copy of the sorted race
             // file.
             folder.Write("RATHISWEEKN.dat", folder.Read("RATHISWEEKNNEW.dat"));
             std::string o1(962, ' ');
             testsupport::Put(o1, 1, "O11");
             testsupport::Put(o1, 12, kRaceId);
             testsupport::Put(o1, 961, "\r\n");
             // The O1 line has only its kind and RaceId set; its win entries stay blank, so it
             // names no runner.
             link.QueueRecord(o1).QueueNextFile();
         },
         [](dataservice::ScriptedJVLink& link, testsupport::RecordingHost& host) {
             return workbench::BreakingPayoutsEndText(workbench::MergeBreakingResults(link, host));
         }},
    };
    return steps;
}

TEST(JVInitError, IsShownLoggedUnderTheStepAndTheRunIsNotPlain) {
    for (const Step& step : Steps()) {
        // rc 0 is the baseline that must end plain; -101 is the error run checked against it.
        for (const int rc : {0, -101}) {
            SCOPED_TRACE(std::string(step.name) + ", JVInit " + std::to_string(rc));
            testsupport::TempAppFolder folder;
            testsupport::RecordingHost host;
            dataservice::ScriptedJVLink link;
            step.prepare(folder, link);
            // Every queued JVInit result becomes rc; this is set after prepare, so every
            // connection made by run meets the same result.
            link.initResults.assign(10, rc);
            const std::string text = step.run(link, host);

            // The number of connections the step opened sets how many messages and log lines are
            // expected.
            const std::size_t connections = link.Count("JVInit");
            ASSERT_GE(connections, 1u);
            std::vector<std::string> logged;
            // Whatever stands before the first '[' in each log line is dropped, so lines are
            // compared from the step tag on.
            if (folder.Exists("ERRORLOG.txt"))
                for (const std::string& line : common::SplitLines(folder.Read("ERRORLOG.txt")))
                    logged.push_back(line.substr(line.find('[')));
            if (rc == 0) {
                // The run is clean but for the error: it ends plain.
                EXPECT_EQ(text, step.plain);
                EXPECT_THAT(logged, ::testing::IsEmpty());
                EXPECT_THAT(host.Messages(), ::testing::IsEmpty());
                continue;
            }
            // Exactly one message per connection, each with the same text, and nothing else.
            EXPECT_EQ(host.Messages(), std::vector<std::string>(connections, "JVInitエラー。RC=-101"));
            // A matching log line starts with the step's bracketed tag followed by "JVInit " and
            // ends with the return code.
            const std::string prefix = "[" + std::string(step.logStep) + "] JVInit ";
            EXPECT_EQ(static_cast<std::size_t>(std::count_if(logged.begin(), logged.end(),
                                                             [&](const std::string& l) {
                                                                 return l.starts_with(prefix) && l.ends_with("RC=-101");
                                                             })),
                      connections)
                << ::testing::PrintToString(logged);
            // Once a JVInit error has been met, the end text must differ from the plain one and
            // must point the user to ERRORLOG.txt.
            EXPECT_NE(text, step.plain);
            EXPECT_THAT(text, ::testing::HasSubstr("ERRORLOG.txtを確認して下さい"));
        }
    }
}

}  // namespace
