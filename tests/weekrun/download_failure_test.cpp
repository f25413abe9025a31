// The fetches that follow a download, run by weekrun on a tiny week over last week's files while
// the data service reports every download failed (its settings' downloadfail): each is told (the
// message, ERRORLOG.txt under its step, an end text that is not plain, exit 1), keeps last week's
// files byte for byte, and leaves its mark saying that it ended with failures, so that the step
// reading its files does not end plain on them. With the failure gone, the same step runs clean.

#include <filesystem>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/temp_folder.h"
#include "support/week_snapshot.h"

namespace {

using namespace testsupport;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

const std::string kSettings = "pace=1000\nroot=" + std::string(kTinyWeekServiceFolder) + "\n";

// Runs weekrun's `steps` on the folder; the exit status, with what it listed in `out` and its status
// texts and messages in `err`.
int Weekrun(const TempAppFolder& week, const TempAppFolder& scratch, const std::string& steps, std::string& out,
            std::string& err) {
    const int status = RunCommand("timeout 120 " + std::string(WEEKRUN_PROGRAM) + " --app " + week.Path().string() +
                                  " --quiet " + steps + " >" + (scratch / "out").string() + " 2>" +
                                  (scratch / "err").string());
    out = scratch.Read("out");
    err = scratch.Read("err");
    return status;
}

struct Fetch {
    std::string step;
    std::string reader;                  // the step that reads what it fetches
    std::vector<std::string> logSteps;   // the fetches it runs, as ERRORLOG.txt names them
    std::vector<std::string> marks;      // the marks they leave: "+ <mark>" as Differences says it
};

TEST(DownloadFailure, EveryFetchThatFollowsADownloadIsToldAndKeepsLastWeeksFiles) {
    const TempAppFolder scratch;
    const TempAppFolder week;
    ASSERT_TRUE(MakeTinyWeekOverLastWeek(DEMOWEEK_PROGRAM, WEEKRUN_PROGRAM, week, {"fetch", "odds"}));
    const std::vector<Fetch> fetches = {
        {"fetch", "structures", {"FetchThisWeek"}, {"+ WEEKLYFETCH.mark"}},
        {"odds", "odds-tables", {"FetchWeekOdds", "FetchWeekTrifectaOdds"}, {"+ ODDSFETCH.mark", "+ TRIFECTAFETCH.mark"}},
    };
    for (const Fetch& f : fetches) {
        SCOPED_TRACE(f.step);
        week.Write("JVLINKSETTINGS.txt", kSettings + "downloadfail=-502\n");
        std::filesystem::remove(week / "ERRORLOG.txt");
        const Snapshot before = week.Files();
        std::string out, err;

        EXPECT_EQ(Weekrun(week, scratch, f.step, out, err), 1) << out << err;
        const Snapshot after = week.Files();

        // Told: the message, the log under each fetch, an end text that is not plain.
        EXPECT_THAT(err, HasSubstr("[MsgBox] ダウンロード失敗。RC=-502"));
        const std::string log = week.Read("ERRORLOG.txt");
        for (const std::string& step : f.logSteps)
            EXPECT_THAT(log, HasSubstr("[" + step + "] the fetch ended with \"ダウンロード失敗。RC=-502\""));
        EXPECT_TRUE(EndedNotPlain(err)) << err;
        EXPECT_TRUE(LoggedFailure(before, after, err));
        // Last week's files byte for byte: only the marks are new, and nothing is left behind.
        EXPECT_THAT(Differences(before, after), ElementsAreArray(f.marks));
        // Each mark says that its run ended with failures, as the end text does.
        EXPECT_EQ(MarkAndEndDisagree(f.step, before, after, err), "");
        for (const std::string& mark : MarksOfStep(f.step))
            EXPECT_THAT(after.at(mark), HasSubstr(" ended with failures ")) << mark;
        // The step reading the fetched files says that the fetch ended with failures.
        std::string readerOut, readerErr;
        Weekrun(week, scratch, f.reader, readerOut, readerErr);
        EXPECT_THAT(readerErr, HasSubstr("でエラーがありました")) << readerOut;

        // The download comes down again: the fetch runs clean and its marks go.
        week.Write("JVLINKSETTINGS.txt", kSettings);
        EXPECT_EQ(Weekrun(week, scratch, f.step, out, err), 0) << out << err;
        for (const std::string& mark : MarksOfStep(f.step)) EXPECT_FALSE(week.Exists(mark)) << mark;
    }
}

}  // namespace
