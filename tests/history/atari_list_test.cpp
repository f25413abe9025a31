#include "history/atari_list.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/encoding.h"
#include "common/text_file.h"
#include "history/stored_days.h"
#include "support/recording_host.h"
#include "support/temp_folder.h"
#include "support/clean_end.h"

namespace {

namespace fs = std::filesystem;
using historytest::Line;

// The "RC" line of a race: race number, start time, two-digit race number, an empty value, the
// name, kind and condition, grade, surface, distance, spread, weather and going.
std::string Rc(std::string_view raceNum, std::string_view name, std::string_view distance) {
    return Line({"RC", std::string(1, raceNum.back()), "1010", raceNum, "", name, "３歳未勝利", "", "芝", distance, "35", "晴良"});
}

// The lines of a race that the list passes over: the caption, a horse and the ticket lines.
std::string RaceBody() {
    return Line({"RR", "n", "w", "馬"}) + Line({"HS", "1", "2", " 3", " 1", " 2", " 1", "牡", "3", "テストホース"}) +
           Line({"Q1", "x"}) + Line({"ATQ1", "y"});
}

struct AtariListTest : testing::Test {
    testsupport::TempAppFolder dir;
    testsupport::RecordingHost host;

    history::AtariList Collect() { return history::CollectAtariList(host, [this] { host.pumpEvents(); }); }
    std::vector<std::string> Text6AndPumps() const {
        std::vector<std::string> seen;
        for (const auto& c : host.calls) {
            if (c.what == "setStatus" && c.box == 6) seen.push_back(c.text);
            if (c.what == "pumpEvents") seen.push_back("(events)");
        }
        return seen;
    }
};

TEST_F(AtariListTest, GoldenListOfAHandMadeFolder) {
    dir.Write("JRACODE/CodeTable.csv", common::ToCp932("2001,06,,,中山,,,\r\n2001,05,,,東京,,,\r\n"));
    // 9 March, Nakayama: a race whose only hit is a 3連複, a 馬連 hit over 10000 with a ワイド hit
    // under it, then a race line without its first value (the race stays the one before) and a hit
    // of exactly 10000.
    dir.Write("TEKICHU/20250309060205lupRCM.txt",
              Line({"DY", "1", "20250309"}) + Line({"PL", "1", "2", "中山", "5"}) +  //
                  Rc("01", "春風賞", "1600") + RaceBody() +
                  Line({"AT", "1", "6", "本線3点目 的中", " 1- 2- 3", "2340"}) + Line({"KK", "1", "01", "230", "", ""}) +
                  Line({"KK", "2", "01", "120", "02", "150"}) + Line({"KK", "3", "1-2", "560"}) +
                  Line({"KS", "x"}) +  //
                  Rc("02", "弥生特別", "2000") + RaceBody() +
                  Line({"AT", "1", "1", "本線1点目 的中", " 3- 7", "12340"}) +
                  Line({"AT", "2", "2", "準本線2点目 的中", " 3- 7", "980"}) + Line({"KK", "1", "03", "450", "", ""}) +
                  Line({"KK", "2", "03", "180", "07", "290"}) + Line({"KK", "3", "2-5", "1230"}) +
                  Line({"KK", "4", " 3- 7", "12340"}) + Line({"KK", "5", " 3- 7", "980", " 3- 9", "1500"}) +
                  Line({"RC", "", "1030", "03", "", "名無し", "４歳以上", "G3", "ダ", "1200", "40", "雨重"}) + RaceBody() +
                  Line({"AT", "1", "5", "伏兵13点目 的中", " 7→ 3", "10000"}));
    // 8 March, a course the code table does not name: a 3連単 over 10000, then a 馬連 hit whose
    // payout is not a whole number (in the file, not in the grid).
    dir.Write("TEKICHU/20250308090104lupRCM.txt",
              Rc("11", "", "1800") + RaceBody() + Line({"AT", "1", "7", "本線2点目 的中", " 3→ 1→ 2", "123456"}) +
                  Rc("12", "", "1400") + RaceBody() + Line({"AT", "1", "1", "本線1点目 的中", " 1- 2", "15000.5"}) +
                  Line({"KK", "1", "01", "300"}) + Line({"KK", "2", "01", "130"}) + Line({"KK", "3", "1-1", "1620"}));
    // Days that are not read: tekichu.txt without lupRCM.txt, a prediction report, keys out of range.
    dir.Write("TEKICHU/20250307060101tekichu.txt", Line({"2025年"}));
    dir.Write("TEKICHU/20250307060101lup.txt", Rc("01", "x", "1600") + Line({"AT", "1", "1", "x", "1-2", "50000"}));
    dir.Write("TEKICHU/20231230060101lupRCM.txt", Rc("01", "x", "1600") + Line({"AT", "1", "1", "x", "1-2", "50000"}));
    dir.Write("TEKICHU/20250307110101lupRCM.txt", Rc("01", "x", "1600") + Line({"AT", "1", "1", "x", "1-2", "50000"}));

    const std::vector<std::vector<std::string_view>> lines = {
        {"2025年", "03月", "09日", "中山", "02回", "05日", "01R", "春風賞", "春風賞", "３歳未勝利", "", "芝", "1600", "35",
         "晴良", "３連複", "本線3点目 的中", " 1- 2- 3", "2340"},
        {"2025年", "03月", "09日", "中山", "02回", "05日", "02R", "弥生特別", "弥生特別", "３歳未勝利", "", "芝", "2000",
         "35", "晴良", "馬連", "本線1点目 的中", " 3- 7", "12340"},
        {"2025年", "03月", "09日", "中山", "02回", "05日", "02R", "弥生特別", "弥生特別", "３歳未勝利", "", "芝", "2000",
         "35", "晴良", "ワイド1", "準本線2点目 的中", " 3- 7", "980"},
        {"2025年", "03月", "09日", "中山", "02回", "05日", "02R", "弥生特別", "弥生特別", "３歳未勝利", "", "芝", "2000",
         "35", "晴良", "ワイド1", "準本線2点目 的中", " 3- 7", "980", "単勝", "03", "450"},
        {"2025年", "03月", "09日", "中山", "02回", "05日", "02R", "弥生特別", "弥生特別", "３歳未勝利", "", "芝", "2000",
         "35", "晴良", "ワイド1", "準本線2点目 的中", " 3- 7", "980", "複勝", "03", "180"},
        {"2025年", "03月", "09日", "中山", "02回", "05日", "02R", "弥生特別", "弥生特別", "３歳未勝利", "", "芝", "2000",
         "35", "晴良", "ワイド1", "準本線2点目 的中", " 3- 7", "980", "枠連", "2-5", "1230"},
        {"2025年", "03月", "09日", "中山", "02回", "05日", "02R", "弥生特別", "弥生特別", "３歳未勝利", "", "芝", "2000",
         "35", "晴良", "馬単", "伏兵13点目 的中", " 7→ 3", "10000"},
        {"2025年", "03月", "08日", "", "01回", "04日", "11R", "", "", "３歳未勝利", "", "芝", "1800", "35", "晴良",
         "３連単", "本線2点目 的中", " 3→ 1→ 2", "123456"},
        {"2025年", "03月", "08日", "", "01回", "04日", "12R", "", "", "３歳未勝利", "", "芝", "1400", "35", "晴良", "馬連",
         "本線1点目 的中", " 1- 2", "15000.5"},
        {"2025年", "03月", "08日", "", "01回", "04日", "12R", "", "", "３歳未勝利", "", "芝", "1400", "35", "晴良", "馬連",
         "本線1点目 的中", " 1- 2", "15000.5", "単勝", "01", "300"},
        {"2025年", "03月", "08日", "", "01回", "04日", "12R", "", "", "３歳未勝利", "", "芝", "1400", "35", "晴良", "馬連",
         "本線1点目 的中", " 1- 2", "15000.5", "複勝", "01", "130"},
        {"2025年", "03月", "08日", "", "01回", "04日", "12R", "", "", "３歳未勝利", "", "芝", "1400", "35", "晴良", "馬連",
         "本線1点目 的中", " 1- 2", "15000.5", "枠連", "1-1", "1620"},
    };
    std::string golden;
    for (const auto& values : lines) {
        std::string line;
        for (std::size_t i = 0; i < values.size(); ++i) line += (i ? ",\"" : "\"") + std::string(values[i]) + "\"";
        golden += common::ToCp932(line) + "\r\n";
    }
    const std::vector<std::vector<std::string>> rows = {
        {" 2025年 1", "03月", "09日", "中山", "02回", "05日", "02R", "弥生特別", "馬連", "12340", "本線1点目 的中",
         "  3- 7", "弥生特別", "３歳未勝利", "", "芝", "2000", "35", "晴良", "1"},
        {" 2025年 2", "03月", "08日", "", "01回", "04日", "11R", "", "３連単", "123456", "本線2点目 的中", "  3→ 1→ 2",
         "", "３歳未勝利", "", "芝", "1800", "35", "晴良", "2"},
    };

    // Opening twice gives the same file and grid, rows from 1 again.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        host.calls.clear();
        const history::AtariList list = Collect();
        EXPECT_EQ(dir.Read("TEKICHU/ATARILIST.txt"), golden);
        EXPECT_EQ(list.hitLines, 6);
        EXPECT_EQ(list.payoutLines, 6);
        EXPECT_EQ(list.bigPayouts, 2);
        EXPECT_EQ(list.days, 2);
        EXPECT_EQ(list.failures, 0);
        const common::GridCells& grid = list.tekichuFG;
        ASSERT_EQ(grid.Rows(), 5000);
        ASSERT_EQ(grid.Cols(), 20);
        for (std::size_t r = 0; r < rows.size(); ++r)
            for (int c = 0; c < 20; ++c)
                EXPECT_EQ(grid.Text(static_cast<int>(r) + 1, c), rows[r][static_cast<std::size_t>(c)]) << r + 1 << "," << c;
        for (int c = 0; c < 20; ++c) EXPECT_EQ(grid.Text(3, c), "") << c;
        EXPECT_EQ(Text6AndPumps(), (std::vector<std::string>{"2025年03月09日検索中", "(events)", "2025年03月08日検索中", "(events)"}));
        EXPECT_FALSE(dir.Exists("ERRORLOG.txt"));
    }
}

// A day's hits before its first race line are listed under the race the days before it left
// (in scan order), in the file and in the grid, however far ahead the days are read.
TEST_F(AtariListTest, HitsBeforeADaysFirstRaceTakeTheRaceOfTheDaysBefore) {
    const auto hit = [](std::string_view payout) { return Line({"AT", "1", "6", "x", " 1- 2- 3", payout}); };
    const std::string noNumber = Line({"RC", "", "1030", "", "", "名無し", "x", "", "ダ", "1200", "40", "雨重"});
    // Newest date first: the days as the list meets them.
    const std::vector<std::pair<std::string, std::string>> days = {
        {"20250309060201", Rc("05", "前走", "1800") + RaceBody() + hit("3000")},
        {"20250308060201", hit("4000") + Rc("06", "次走", "1600") + hit("5000")},
        {"20250307060201", hit("6000")},  // no race line
        {"20250306060201", noNumber + hit("7000")},
        {"20250305060201", Rc("07", "七", "1200") + hit("8000")},
        {"20250304060201", hit("20000")},
        {"20250303060201", hit("9000") + Rc("08", "八", "1400")},
    };
    for (const auto& [key, report] : days) dir.Write("TEKICHU/" + key + "lupRCM.txt", report);
    const history::AtariList list = Collect();

    // Day, race and name, and payout of each line.
    std::vector<std::string> shown;
    for (const std::string& line : common::SplitLines(common::FromCp932(dir.Read("TEKICHU/ATARILIST.txt")))) {
        const std::string inner = line.substr(1, line.size() - 2);  // the values between `"` and `","`
        std::vector<std::string> f;
        for (std::size_t at = 0;;) {
            const std::size_t end = inner.find("\",\"", at);
            f.push_back(inner.substr(at, end - at));
            if (end == std::string::npos) break;
            at = end + 3;
        }
        shown.push_back(f[2] + " " + f[6] + " " + f[7] + " " + f[18]);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"09日 05R 前走 3000", "08日 05R 前走 4000", "08日 06R 次走 5000",
                                               "07日 06R 次走 6000", "06日 06R 次走 7000", "05日 07R 七 8000",
                                               "04日 07R 七 20000", "03日 07R 七 9000"}));
    EXPECT_EQ(list.tekichuFG.Text(1, 6), "07R");
    EXPECT_EQ(list.tekichuFG.Text(1, 7), "七");
    EXPECT_EQ(list.tekichuFG.Text(1, 0), " 2025年 1");
    EXPECT_EQ(list.tekichuFG.Text(1, 2), "04日");
    EXPECT_EQ(list.days, 7);
    EXPECT_EQ(list.failures, 2 + 1);  // the days without a race line, and no code table
    const std::string log = dir.Read("ERRORLOG.txt");
    EXPECT_NE(log.find("TEKICHU/20250307060201lupRCM.txt holds no race"), std::string::npos) << log;
    EXPECT_NE(log.find("TEKICHU/20250304060201lupRCM.txt holds no race"), std::string::npos) << log;
}

TEST_F(AtariListTest, CaptionsAndWidthsOfTheGrid) {
    const common::GridCells grid = history::AtariGridCaptions();
    const std::vector<std::pair<std::string, int>> columns = {
        {"年  本数", 1700}, {"月", 600},        {"日", 600},        {"場所", 600},      {"回次", 600},
        {"日次", 600},      {"R", 600},         {"レース名", 2200}, {"券種", -1},       {"配当(円)", -1},
        {"的中状況", 1700}, {"当たり目", 1700}, {"馬齢条件", 1700}, {"収得条件", 1700}, {"G", 600},
        {"芝ダ", 600},      {"距離(m)", -1},    {"SD", 600},        {"天場", 600},      {"本数", -1},
    };
    ASSERT_EQ(grid.Cols(), 20);
    EXPECT_EQ(grid.Rows(), 5000);
    for (std::size_t c = 0; c < columns.size(); ++c) {
        EXPECT_EQ(grid.Text(0, static_cast<int>(c)), columns[c].first) << c;
        EXPECT_EQ(grid.ColWidth(static_cast<int>(c)), columns[c].second) << c;
    }
}

// Without any result report the list exists and is empty, and the grid has its captions only;
// without TEKICHU there is nothing to write into.
TEST_F(AtariListTest, NoReportsGiveAnEmptyList) {
    dir.Write("JRACODE/CodeTable.csv", "2001,06,,,x,,,\r\n");
    history::AtariList list = Collect();
    EXPECT_FALSE(dir.Exists("TEKICHU"));
    EXPECT_EQ(list.failures, 0);

    fs::create_directories(dir / "TEKICHU");
    dir.Write("TEKICHU/ATARILIST.txt", "old");
    list = Collect();
    EXPECT_TRUE(dir.Exists("TEKICHU/ATARILIST.txt"));
    EXPECT_EQ(dir.Read("TEKICHU/ATARILIST.txt"), "");
    EXPECT_EQ(list.tekichuFG.Text(0, 7), "レース名");
    EXPECT_EQ(list.tekichuFG.Text(1, 0), "");
    EXPECT_EQ(list.failures, 0);
    EXPECT_TRUE(Text6AndPumps().empty());
}

// The grid has rows for 4,999 big payouts; the file gets every hit.
TEST_F(AtariListTest, TheGridHoldsAtMost4999BigPayouts) {
    dir.Write("JRACODE/CodeTable.csv", "2001,06,,,x,,,\r\n");
    std::string report = Rc("01", "a", "1600");
    for (int i = 1; i <= 5001; ++i) report += Line({"AT", std::to_string(i), "6", "x", "1-2-3", std::to_string(10000 + i)});
    dir.Write("TEKICHU/20250309060205lupRCM.txt", report);
    const history::AtariList list = Collect();
    EXPECT_EQ(list.bigPayouts, 5001);
    EXPECT_EQ(list.hitLines, 5001);
    EXPECT_EQ(list.tekichuFG.Text(4999, 19), "4999");
    EXPECT_EQ(list.tekichuFG.Text(4999, 9), "14999");
    const std::string file = dir.Read("TEKICHU/ATARILIST.txt");
    EXPECT_EQ(std::count(file.begin(), file.end(), '\n'), 5001);
    EXPECT_NE(file.find("\"15001\"\r\n"), std::string::npos);
}

// A report that cannot be read, or ends inside a line, and a missing code table are passed over,
// logged and counted; the other days are still listed.
TEST_F(AtariListTest, FailuresArePassedOverAndCounted) {
    fs::create_directories(dir / "TEKICHU/20250309060205lupRCM.txt");  // a folder: cannot be read
    dir.Write("TEKICHU/20250308060205lupRCM.txt", Rc("01", "a", "1600") + Line({"AT", "1", "6", "x", "1-2-3", "20000"}) +
                                                      "\"AT\",\"1\",\"1\"");
    const history::AtariList list = Collect();
    EXPECT_EQ(list.failures, 3);
    // The report cut short gives no hit.
    EXPECT_EQ(list.hitLines, 0);
    EXPECT_EQ(list.bigPayouts, 0);
    EXPECT_EQ(list.tekichuFG.Text(1, 0), "");
    const std::string log = dir.Read("ERRORLOG.txt");
    EXPECT_NE(log.find("20250309060205lupRCM.txt"), std::string::npos);
    EXPECT_NE(log.find("TEKICHU/20250308060205lupRCM.txt line 3: the file ends inside this line"), std::string::npos) << log;
    EXPECT_NE(log.find("CodeTable"), std::string::npos);
    EXPECT_FALSE(list.end.Clean());
    EXPECT_EQ(history::AtariListEndText(list.failures, list.end), "過去の的中リスト終了　エラー3件（ERRORLOG.txt）");
    EXPECT_EQ(history::AtariListEndText(0, testsupport::CleanRunEnd()), "過去の的中リスト終了");
}

// A code table that is there but cannot be read whole (empty, a line cut short) would put blank
// course names into the list: no day is read, the list stays as it was, and that is told.
TEST_F(AtariListTest, ACodeTableNotReadWholeKeepsTheList) {
    for (const std::string& table : {std::string(), common::ToCp932("2001,06,,,中山,,,\r\n2001,05,,\r\n")}) {
        SCOPED_TRACE(table.size());
        std::filesystem::remove(dir / "ERRORLOG.txt");
        dir.Write("JRACODE/CodeTable.csv", table);
        dir.Write("TEKICHU/20250308060205lupRCM.txt", Rc("01", "a", "1600") + Line({"AT", "1", "6", "x", "1-2-3", "20000"}));
        dir.Write("TEKICHU/ATARILIST.txt", "old");
        const history::AtariList list = Collect();
        EXPECT_EQ(dir.Read("TEKICHU/ATARILIST.txt"), "old");
        EXPECT_EQ(list.hitLines, 0);
        EXPECT_EQ(list.failures, 1);
        EXPECT_NE(dir.Read("ERRORLOG.txt").find("TEKICHU/ATARILIST.txt kept as it was"), std::string::npos);
    }
}

// A stored day whose report holds no race is logged and counted; the other days' hits are listed
// as they are without it.
TEST_F(AtariListTest, AReportWithoutARaceIsLoggedAndCounted) {
    dir.Write("JRACODE/CodeTable.csv", common::ToCp932("2001,06,,,中山,,,\r\n"));
    const std::string good = Rc("01", "a", "1600") + RaceBody() + Line({"AT", "1", "1", "x", " 1- 2", "20000"}) +
                             Line({"KK", "1", "01", "230"});
    dir.Write("TEKICHU/20250309060205lupRCM.txt", good);
    const history::AtariList alone = Collect();
    const std::string aloneList = dir.Read("TEKICHU/ATARILIST.txt");
    ASSERT_EQ(alone.hitLines, 1);
    ASSERT_EQ(alone.failures, 0);

    for (const std::string& empty : {std::string(), Line({"DY", "1", "20250308"}) + Line({"PL", "1", "2", "中山", "5"})}) {
        SCOPED_TRACE(empty.size());
        fs::remove(dir / "ERRORLOG.txt");
        dir.Write("TEKICHU/20250308060205lupRCM.txt", empty);
        host.calls.clear();
        const history::AtariList list = Collect();
        EXPECT_EQ(dir.Read("TEKICHU/ATARILIST.txt"), aloneList);
        EXPECT_EQ(list.hitLines, 1);
        EXPECT_EQ(list.payoutLines, alone.payoutLines);
        EXPECT_EQ(list.tekichuFG.Text(1, 9), "20000");
        EXPECT_EQ(list.failures, 1);
        const std::string log = dir.Read("ERRORLOG.txt");
        // An emptied report is a day not read whole (DayNotRead); one with lines but no race is not.
        EXPECT_NE(log.find(empty.empty() ? "TEKICHU/20250308060205lupRCM.txt holds nothing: TEKICHU/ATARILIST.txt is kept as it was"
                                         : "TEKICHU/20250308060205lupRCM.txt holds no race"),
                  std::string::npos)
            << log;
        EXPECT_EQ(history::AtariListEndText(list.failures, list.end), "過去の的中リスト終了　エラー1件（ERRORLOG.txt）");
    }
}

// A report found damaged gives no hit: the list stays as it was and the grid holds the other days'
// big payouts only; the damage is logged with its file and line, and counted.
TEST_F(AtariListTest, ADamagedReportKeepsTheList) {
    dir.Write("JRACODE/CodeTable.csv", common::ToCp932("2001,06,,,中山,,,\r\n"));
    dir.Write("TEKICHU/20250309060205lupRCM.txt", Rc("01", "a", "1600") + Line({"AT", "1", "1", "x", " 1- 2", "20000"}));
    // Lines 1 to 5 race 01, 6 its hit, 7 and 8 its payouts; race 02 from line 9, its hit on line 14.
    const std::string hit = Line({"AT", "1", "1", "x", " 3- 4", "30000"});
    const auto report = [&](const std::string& secondHit) {
        return Rc("01", "b", "1200") + RaceBody() + hit + Line({"KK", "1", "01", "230"}) + Line({"KK", "3", "1-2", "560"}) +
               Rc("02", "c", "1400") + RaceBody() + secondHit + Line({"KK", "1", "02", "150"});
    };
    const std::string sound = report(hit);
    std::string commasBlanked = hit;
    std::replace(commasBlanked.begin(), commasBlanked.end(), ',', ' ');
    std::string lineEndBlanked = hit;
    lineEndBlanked.replace(lineEndBlanked.size() - 2, 2, "  ");
    struct Case {
        const char* name;
        std::string report;
        std::string logged;
    };
    const std::string at = "TEKICHU/20250308060205lupRCM.txt line ";
    const Case cases[] = {
        {"cut inside a line", sound.substr(0, sound.size() - 8), at + "15: the file ends inside this line"},
        {"its last line lost its CR LF", sound.substr(0, sound.size() - 2), at + "15: the file ends inside this line"},
        {"a hit line whose commas were blanked", report(commasBlanked), at + "14: its first value cannot be read"},
        {"a hit line that runs into the next", report(lineEndBlanked), at + "14: a \"AT\" line holds 9 values"},
        {"a race line of fewer values", report(hit).replace(sound.find(",\"1400\""), 0, "\r\n"),
         at + "9: a \"RC\" line holds 9 values"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(dir / "ERRORLOG.txt");
        dir.Write("TEKICHU/20250308060205lupRCM.txt", c.report);
        dir.Write("TEKICHU/ATARILIST.txt", "old");
        const history::AtariList list = Collect();
        EXPECT_EQ(dir.Read("TEKICHU/ATARILIST.txt"), "old");
        EXPECT_EQ(list.hitLines, 1);
        EXPECT_EQ(list.payoutLines, 0);
        EXPECT_EQ(list.bigPayouts, 1);
        EXPECT_EQ(list.tekichuFG.Text(1, 9), "20000");
        EXPECT_EQ(list.tekichuFG.Text(2, 9), "");
        EXPECT_GE(list.failures, 1);
        EXPECT_NE(history::AtariListEndText(list.failures, list.end), "過去の的中リスト終了");
        EXPECT_NE(dir.Read("ERRORLOG.txt").find(c.logged), std::string::npos) << dir.Read("ERRORLOG.txt");
    }
    dir.Write("TEKICHU/20250308060205lupRCM.txt", sound);
    const history::AtariList whole = Collect();
    EXPECT_EQ(whole.failures, 0);
    EXPECT_EQ(whole.hitLines, 3);
    EXPECT_EQ(whole.bigPayouts, 3);
}

// One rule for a day not read whole: its report missing (listed in the day-key list), unreadable
// (here a folder stands in its place), emptied, or found damaged (written twice over, each race
// and its hits a second time; a race number or payout that cannot be read; a hit standing twice in
// its race): the day adds nothing, the list and the grid gain none of its hits, and that is told.
TEST_F(AtariListTest, ADayWhoseReportIsNotReadWholeKeepsTheList) {
    dir.Write("JRACODE/CodeTable.csv", common::ToCp932("2001,06,,,中山,,,\r\n"));
    dir.Write("TEKICHU/20250309060205lupRCM.txt", Rc("01", "a", "1600") + Line({"AT", "1", "1", "x", " 1- 2", "20000"}));
    const std::string relative = "TEKICHU/20250308060205lupRCM.txt";
    const std::string report = Rc("01", "b", "1200") + RaceBody() + Line({"AT", "1", "1", "x", " 3- 4", "30000"}) +
                               Rc("02", "c", "1400") + RaceBody() + Line({"AT", "1", "6", "y", " 1- 2- 3", "40000"});
    const struct {
        const char* name;
        std::function<void()> make;
        std::string logged;
    } cases[] = {
        {"missing", [&] { fs::remove(dir / relative); }, relative + " is missing: TEKICHU/ATARILIST.txt is kept as it was"},
        {"unreadable", [&] { fs::create_directories(dir / relative); },
         relative + " cannot be read: TEKICHU/ATARILIST.txt is kept as it was"},
        {"written twice over", [&] { dir.Write(relative, report + report); },
         relative + " line 13: the same race as line 1 stands a second time"},
        {"emptied", [&] { dir.Write(relative, ""); }, relative + " holds nothing: TEKICHU/ATARILIST.txt is kept as it was"},
        // A value that cannot be read, each on a report otherwise whole.
        {"a race number that cannot be read",
         [&] {
             dir.Write(relative, Rc("01", "b", "1200") + RaceBody() + Line({"AT", "1", "1", "x", " 3- 4", "30000"}) +
                                     Line({"RC", "2", "1010", "0X", "", "c", "３歳未勝利", "", "芝", "1400", "35", "晴良"}) +
                                     Line({"AT", "1", "6", "y", " 1- 2- 3", "40000"}));
         },
         relative + " line 7: its race number is not two digits: \"0X\""},
        {"a payout that cannot be read",
         [&] {
             dir.Write(relative, Rc("01", "b", "1200") + RaceBody() +
                                     common::ToCp932("\"AT\",\"1\",\"1\",\"x\",\" 3- 4\",\"30000\"0\r\n"));
         },
         relative + " line 6: a value that cannot be read"},
        // The same hit twice in its race: its payout would be listed twice.
        {"a hit line twice in its race",
         [&] {
             dir.Write(relative, Rc("01", "b", "1200") + RaceBody() + Line({"AT", "1", "1", "x", " 3- 4", "30000"}) +
                                     Line({"AT", "1", "1", "x", " 3- 4", "30000"}));
         },
         relative + " line 7: the same hit as line 6 stands a second time"},
        // A race met again is found by its number, whatever its other values.
        {"a race again with other values",
         [&] {
             dir.Write(relative, report + Rc("01", "d", "2000") + RaceBody() +
                                     Line({"AT", "1", "1", "z", " 5- 6", "50000"}));
         },
         relative + " line 13: the same race as line 1 stands a second time"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir / relative);
        fs::remove(dir / "ERRORLOG.txt");
        dir.Write("TEKICHU/RACEIDYMDLKN.txt", "20250309060205\r\n20250308060205\r\n");
        dir.Write("TEKICHU/ATARILIST.txt", "old");
        c.make();

        const history::AtariList list = Collect();

        EXPECT_EQ(dir.Read("TEKICHU/ATARILIST.txt"), "old");
        EXPECT_EQ(list.bigPayouts, 1);
        EXPECT_GE(list.failures, 1);
        EXPECT_FALSE(list.end.Clean());
        EXPECT_NE(dir.Read("ERRORLOG.txt").find(c.logged), std::string::npos) << dir.Read("ERRORLOG.txt");
    }
}

// A day of the day-key list whose report is gone is told, and the list that would lose its hits
// stays as it was; so does a day-key list in which a day stands twice, since the days it may have
// lost cannot be looked for. A listed day with its report, or a line that is no day, tells nothing.
TEST_F(AtariListTest, AListedDayWithoutItsReportKeepsTheList) {
    dir.Write("JRACODE/CodeTable.csv", common::ToCp932("2001,06,,,中山,,,\r\n"));
    dir.Write("TEKICHU/20250309060205lupRCM.txt", Rc("01", "a", "1600") + Line({"AT", "1", "1", "x", " 1- 2", "20000"}));
    dir.Write("TEKICHU/RACEIDYMDLKN.txt", "20250309060205\r\nno day\r\n");
    ASSERT_EQ(Collect().failures, 0);
    ASSERT_FALSE(dir.Exists("ERRORLOG.txt"));

    const struct {
        const char* name;
        std::string list;
        std::string logged;
        int failures;
    } cases[] = {
        {"a listed day without its report", "20250309060205\r\n20250308060205\r\n",
         "TEKICHU/20250308060205lupRCM.txt is missing: TEKICHU/ATARILIST.txt is kept as it was", 1},
        // Each line standing again is told.
        {"the list written twice over", "20250309060205\r\nno day\r\n20250309060205\r\nno day\r\n",
         "TEKICHU/RACEIDYMDLKN.txt line 3: the same day key as line 1 stands a second time", 2},
        // A day key met again is found by its value, whatever the line's other bytes.
        {"a day key again in quotes", "20250309060205\r\nno day\r\n\"20250309060205\"\r\n",
         "TEKICHU/RACEIDYMDLKN.txt line 3: the same day key as line 1 stands a second time", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(dir / "ERRORLOG.txt");
        dir.Write("TEKICHU/ATARILIST.txt", "old");
        dir.Write("TEKICHU/RACEIDYMDLKN.txt", c.list);

        const history::AtariList list = Collect();
        EXPECT_EQ(dir.Read("TEKICHU/ATARILIST.txt"), "old");
        EXPECT_EQ(list.failures, c.failures);
        EXPECT_FALSE(list.end.Clean());
        EXPECT_NE(dir.Read("ERRORLOG.txt").find(c.logged), std::string::npos) << dir.Read("ERRORLOG.txt");
    }
}

}  // namespace
