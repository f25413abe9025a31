// The breaking fetches (Ⅱ breaking-odds, Ⅲ breaking-payouts) over a data service that serves
// nothing, on a tiny week whose breaking news a good run has already fetched and merged: each run
// tells it (exit 1, ERRORLOG.txt, an end text that is not plain and says that no data came), keeps
// every file byte for byte, and leaves only its mark, saying that it ended with failures; Ⅳ then
// builds the same tables from the breaking odds of the good run.

#include <filesystem>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/temp_folder.h"
#include "support/week_snapshot.h"

namespace {

namespace fs = std::filesystem;

using namespace testsupport;

const std::string kBreakingOddsTables = "--odds-source 1 odds-tables";

class ServesNothing : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        week = new TempAppFolder;
        ASSERT_TRUE(MakeTinyWeek(DEMOWEEK_PROGRAM, *week));
        // Race day after the good runs: the breaking odds fetched and built into tables, the
        // breaking results merged.
        for (const std::string& step : {std::string("fetch structures cancel compute batch breaking-odds breaking-payouts"),
                                        kBreakingOddsTables}) {
            std::string err;
            ASSERT_EQ(Run(*week, "", step, err), 0) << err;
        }
        ASSERT_FALSE(week->Exists("ERRORLOG.txt")) << week->Read("ERRORLOG.txt");
    }
    static void TearDownTestSuite() {
        delete week;
        week = nullptr;
    }

    // Runs weekrun's `steps` on the week, with `settings` (a settings file) when given. Returns the
    // exit status; what it printed, standard error after standard output, is in `out`.
    static int Run(const TempAppFolder& app, const std::string& settings, const std::string& steps, std::string& out) {
        const TempAppFolder scratch;
        const int status =
            RunCommand(std::string(WEEKRUN_PROGRAM) + " --app " + app.Path().string() +
                       (settings.empty() ? std::string() : " --settings " + settings) + " --quiet " + steps + " >" +
                       (scratch / "out").string() + " 2>" + (scratch / "err").string());
        out = scratch.Read("out") + scratch.Read("err");
        return status;
    }

    static TempAppFolder* week;
};

TempAppFolder* ServesNothing::week = nullptr;

TEST_F(ServesNothing, BreakingFetchesTellItAndKeepEveryFile) {
    const TempAppFolder elsewhere;
    fs::create_directories(elsewhere / "empty");
    elsewhere.Write("mistyped.txt", "pace=1000\nroot=" + (week->Path() / "servise").string() + "\n");
    elsewhere.Write("empty.txt", "pace=1000\nroot=" + (elsewhere / "empty").string() + "\n");
    struct Service {
        const char* name;
        std::string settings;
    };
    const std::vector<Service> services = {
        {"settings naming a folder that is not there", (elsewhere / "mistyped.txt").string()},
        {"settings naming an empty folder", (elsewhere / "empty.txt").string()},
        {"no settings file: the defaults, whose folder is not there", (elsewhere / "none.txt").string()},
    };
    struct Step {
        std::string step;
        std::string mark;
    };
    const std::vector<Step> steps = {{"breaking-odds", "BREAKINGODDS.mark"}, {"breaking-payouts", "BREAKINGPAYOUTS.mark"}};
    const Snapshot before = week->Files();
    ASSERT_TRUE(before.contains("O2RIALTIME.dat") && !before.at("O2RIALTIME.dat").empty());
    ASSERT_TRUE(before.contains("O1RIALTIME.dat") && !before.at("O1RIALTIME.dat").empty());
    ASSERT_TRUE(before.contains("SERIALTIME.dat") && !before.at("SERIALTIME.dat").empty());

    for (const Service& service : services) {
        for (const Step& s : steps) {
            SCOPED_TRACE(std::string(service.name) + ": " + s.step);
            Restore(*week, before);
            std::string out;
            const int status = Run(*week, service.settings, s.step, out);
            const Snapshot after = week->Files();

            EXPECT_EQ(status, 1) << out;
            EXPECT_TRUE(EndedNotPlain(out)) << out;
            EXPECT_THAT(out, ::testing::HasSubstr("該当するデータがありません")) << "the end text says that no data came";
            EXPECT_TRUE(LoggedFailure(before, after, out)) << out;
            // Every file as it was (the breaking files, the runner files, the tables), the run's
            // own mark aside, which says that the run ended with failures.
            EXPECT_THAT(Differences(before, after), ::testing::ElementsAre("+ " + s.mark));
            EXPECT_EQ(MarkAndEndDisagree(s.step, before, after, out), "");
            if (s.step != "breaking-odds") continue;

            // Ⅳ builds from the breaking odds of the good run: the same tables, and it names the
            // failed fetch.
            std::string tablesOut;
            EXPECT_EQ(Run(*week, "", kBreakingOddsTables, tablesOut), 1) << tablesOut;
            EXPECT_THAT(tablesOut, ::testing::HasSubstr("速報オッズ処理終了（Ⅱ速報オッズ情報でエラーがありました"));
            EXPECT_THAT(Differences(before, week->Files()),
                        ::testing::UnorderedElementsAre("+ " + s.mark, "+ BREAKINGODDSTABLES.mark"));
        }
    }
}

}  // namespace
