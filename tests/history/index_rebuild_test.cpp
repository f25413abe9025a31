#include "history/index_rebuild.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/file_faults.h"
#include "common/paths.h"
#include "common/record_file.h"
#include "common/text_file.h"
#include "history/atari_list.h"
#include "history/meeting_scan.h"
#include "history/past_results.h"
#include "history/stored_days.h"
#include "support/recording_host.h"
#include "support/temp_folder.h"

namespace {

using ::testing::HasSubstr;
using historytest::Hs;
using historytest::Line;
using historytest::Q1;
using historytest::RaceHead;
using historytest::TitleLine;

struct Rebuild : testing::Test {
    testsupport::TempAppFolder dir;
    testsupport::RecordingHost host;

    void SetUp() override { std::filesystem::create_directories(dir / "SOKUDO"); }

    // A stored day: its tekichu.txt (title from the key) and its result report.
    void Day(const std::string& key, const std::string& report, bool titled = true) {
        dir.Write("TEKICHU/" + key + "tekichu.txt",
                  titled ? TitleLine(key.substr(0, 4), key.substr(4, 2), key.substr(6, 2), "2", "中山", "5")
                         : "\"\",\"03月\"\r\n");
        dir.Write("TEKICHU/" + key + "lupRCM.txt", report);
    }
    std::vector<std::string> Statuses() const {
        std::vector<std::string> texts;
        for (const auto& c : host.calls)
            if (c.what == "setStatus" && c.box == 6) texts.push_back(c.text);
        return texts;
    }
    std::vector<std::string> SokudoFiles() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir / "SOKUDO")) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(Rebuild, GoldenFilesOfAHandMadeFolder) {
    const std::string dayHead = Line({"DY", "1", "20250309"}) + Line({"PL", "1", "2", "中山", "6", "11"});
    // Two days on 9 March, one on 1 March.
    Day("20250309060206",
        dayHead +
            // horses 1 to 3, horse 3 without a predicted time (no runner under that number)
            RaceHead("01", "一", "1600") + Hs("1", "2", " 2", " 1", " 1", " 1", "1.34.56") +
            Hs("2", "1", " 1", " 2", " 3", " 2", "1.35.00") + Hs("3", "3", " 3", " 3", "", "", "") + Q1() +
            Line({"AT", "1", "1", "本線1点目的中", " 1- 2", "560"}) + Line({"KK", "1", "2", "150"}) +
            // a gap at horse 4 ends the line; an empty time is speed 0
            RaceHead("02", "二", "1200") + Hs("1", "2", " 2", " 1", " 1", " 1", "1.11.50") +
            Hs("2", "3", " 3", " 2", " 2", " 2", "") + Hs("3", "1", " 1", " 3", " 3", " 3", "1.10.00") +
            Hs("4", "5", " 5", " 4", " 4", " 4", "1.12.00") + Q1() +
            // no horse 1: a race id, no speed line
            RaceHead("03", "三", "1400") + Hs("1", "3", " 3", " 1", " 1", " 1", "1.22.00") +
            Hs("2", "2", " 2", " 2", " 2", " 2", "1.23.00") + Q1());
    Day("20250309090105", dayHead + RaceHead("01", "", "2000") + Hs("1", "1", " 1", " 1", " 1", " 1", "2.01.30") + Q1());
    Day("20250301060203", dayHead + RaceHead("11", "", "1000") + Hs("1", "2", " 2", " 1", " 1", " 1", "0.00.00") +
                              Hs("2", "1", " 1", " 2", " 2", " 2", "1.16.80") + Q1());
    // Never listed, so never in the index.
    const std::string other = RaceHead("01", "", "1600") + Hs("1", "1", " 1", " 1", " 1", " 1", "1.35.00") + Q1();
    for (const char* key : {"20231230060101", "20250308110101", "20250308060801", "20250308060113"}) Day(key, other);
    Day("20250302060101", other, false);
    // Files from before: the dates of this pass are replaced, another date's file stays.
    dir.Write("SOKUDO/RACEID.txt", "2025060706010101\r\n");
    dir.Write("SOKUDO/HR20250309.csv", "2025030906020601,1,01\r\n");
    dir.Write("SOKUDO/HR20250607.csv", "2025060706010101,1,01\r\n");

    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        host.calls.clear();
        const auto days = history::ScanTekichuDays(host);
        const auto result = history::RebuildSokudoFiles(host);
        EXPECT_EQ(dir.Read("TEKICHU/RACEIDYMDLKN.txt"), "20250309060206\r\n20250309090105\r\n20250301060203\r\n");
        EXPECT_EQ(dir.Read("SOKUDO/RACEID.txt"),
                  "2025030906020601\r\n2025030906020602\r\n2025030906020603\r\n2025030909010501\r\n2025030106020311\r\n");
        // 1600 m in 95.00 s and 94.56 s; 1200 m in 71.50 s and 70.00 s; 2000 m in 121.30 s; 1000 m in
        // 76.80 s taken in single precision (46874, where the exact quotient is 46875.0).
        EXPECT_EQ(dir.Read("SOKUDO/HR20250309.csv"),
                  "2025030906020601,60631,02,60913,01,0,03\r\n"
                  "2025030906020602,61714,03,60419,01,0,02\r\n"
                  "2025030909010501,59356,01\r\n");
        EXPECT_EQ(dir.Read("SOKUDO/HR20250301.csv"), "2025030106020311,46874,02,0,01\r\n");
        EXPECT_EQ(dir.Read("SOKUDO/HR20250607.csv"), "2025060706010101,1,01\r\n");
        EXPECT_EQ(SokudoFiles(), (std::vector<std::string>{"HR20250301.csv", "HR20250309.csv", "HR20250607.csv", "RACEID.txt"}));
        EXPECT_EQ(result.races, 5);
        EXPECT_EQ(result.speedLines, 4);
        EXPECT_EQ(result.failures, 0);
        EXPECT_EQ(days.failures, 0);
        const auto statuses = Statuses();
        ASSERT_EQ(statuses.size(), 3u + 6u);
        EXPECT_EQ(statuses[2], "2025年03月01日検索中");
        EXPECT_EQ(statuses[3], "TGFの外部指数作成開始");
        EXPECT_EQ(statuses[4], "2025030906020601TGFの外部指数作成中");
        EXPECT_EQ(statuses[8], "2025030106020311TGFの外部指数作成中");
    }
    EXPECT_FALSE(dir.Exists("ERRORLOG.txt"));
}

TEST_F(Rebuild, FailuresArePassedOverAndLogged) {
    // A race number that is not two digits and a distance that is no number (a day not read
    // whole), a report that is a folder, a line of the day-key list that is no key, a listed day
    // without its report: each keeps the race list as it was.
    dir.Write("SOKUDO/RACEID.txt", "2025060706010101\r\n");
    Day("20250309060206", RaceHead("1", "", "1600") + Hs("1", "1", " 1", " 1", " 1", " 1", "1.35.00") + Q1() +
                              RaceHead("02", "", "abc") + Hs("1", "1", " 1", " 1", " 1", " 1", "1.35.00") + Q1() +
                              RaceHead("03", "", "1600") + Hs("1", "1", " 1", " 1", " 1", " 1", "1.35.00") + Q1());
    std::filesystem::create_directories(dir / "TEKICHU/20250308060205lupRCM.txt");
    dir.Write("TEKICHU/RACEIDYMDLKN.txt", "20250309060206\r\n20250308060205\r\n../../x\r\n20250307060201\r\n");
    const auto result = history::RebuildSokudoFiles(host);
    EXPECT_EQ(dir.Read("SOKUDO/RACEID.txt"), "2025060706010101\r\n");
    EXPECT_FALSE(dir.Exists("SOKUDO/HR20250309.csv"));
    EXPECT_EQ(result.failures, 5);
    const std::string log = dir.Read("ERRORLOG.txt");
    EXPECT_NE(log.find("TEKICHU/20250309060206lupRCM.txt line 1: its race number is not two digits: \"1\""), std::string::npos);
    EXPECT_NE(log.find("TEKICHU/20250309060206lupRCM.txt line 5: its distance is no number: \"abc\""), std::string::npos);
    EXPECT_NE(log.find("20250308060205lupRCM.txt"), std::string::npos);
    EXPECT_NE(log.find("../../x"), std::string::npos);
    EXPECT_NE(log.find("TEKICHU/20250307060201lupRCM.txt is missing: SOKUDO/RACEID.txt and SOKUDO/HR20250307.csv are kept"),
              std::string::npos)
        << log;
    EXPECT_FALSE(dir.Exists("HR20250308.csv"));
}

// A listed day whose report holds no race is logged and counted in the end text; its date's speed
// file stays byte for byte as it was, and the other days come out as they do without it.
TEST_F(Rebuild, AListedDayWhoseReportHoldsNoRaceKeepsItsDatesFile) {
    const std::string head = Line({"DY", "1", "20250309"}) + Line({"PL", "1", "2", "中山", "6", "11"});
    Day("20250309060206", head + RaceHead("01", "", "1600") + Hs("1", "1", " 1", " 1", " 1", " 1", "1.35.00") + Q1());
    Day("20250301060203", head + RaceHead("11", "", "1000") + Hs("1", "1", " 1", " 1", " 1", " 1", "1.00.00") + Q1());
    history::ScanTekichuDays(host);
    const auto alone = history::RebuildSokudoFiles(host);
    ASSERT_EQ(alone.failures, 0);
    const std::string raceIds = dir.Read("SOKUDO/RACEID.txt");
    const std::string firstOfMarch = dir.Read("SOKUDO/HR20250301.csv");
    ASSERT_EQ(raceIds, "2025030906020601\r\n2025030106020311\r\n");

    // The weekly batch's file of 9 March, with the races of the day whose report is now empty.
    const std::string weekly = "2025030906020601,60631,01\r\n2025030909010501,59356,01,0,02\r\n";
    for (const std::string& empty : {std::string(), head}) {
        SCOPED_TRACE(empty.size());
        std::filesystem::remove(dir / "ERRORLOG.txt");
        dir.Write("SOKUDO/HR20250309.csv", weekly);
        Day("20250309090105", empty);
        const auto load = history::LoadPastResults(host);
        EXPECT_EQ(load.days.keys.size(), 3u);
        EXPECT_EQ(dir.Read("SOKUDO/RACEID.txt"), raceIds);
        EXPECT_EQ(dir.Read("SOKUDO/HR20250301.csv"), firstOfMarch);
        EXPECT_EQ(dir.Read("SOKUDO/HR20250309.csv"), weekly);
        EXPECT_EQ(load.rebuild.races, 2);
        EXPECT_EQ(load.rebuild.speedLines, 1);
        EXPECT_EQ(load.rebuild.dates, 1);
        EXPECT_EQ(load.rebuild.failures, 1);
        const std::string log = dir.Read("ERRORLOG.txt");
        // An emptied report is a day not read whole (DayNotRead); one with lines but no race is not.
        EXPECT_NE(log.find(empty.empty() ? "TEKICHU/20250309090105lupRCM.txt holds nothing: SOKUDO/RACEID.txt and "
                                           "SOKUDO/HR20250309.csv are kept as they were"
                                         : "TEKICHU/20250309090105lupRCM.txt holds no race: the day's races are not in "
                                           "SOKUDO/RACEID.txt, and SOKUDO/HR20250309.csv is kept as it was"),
                  std::string::npos)
            << log;
        EXPECT_FALSE(load.End().Clean());
        EXPECT_EQ(history::PastResultsEndText(load.Failures(), load.End()), "過去の予想成績終了　エラー1件（ERRORLOG.txt）");
    }
}

// What a rebuild logs and shows, one after the other: "log: <reason>" for each ERRORLOG line, and
// "status: <text>" for each Text6 text, placed after the log lines written before it.
class LogOrderHost : public testsupport::RecordingHost {
public:
    void setStatus(common::StatusBox box, std::string_view text) override {
        TakeLog();
        events.push_back("status: " + std::string(text));
        RecordingHost::setStatus(box, text);
    }
    void TakeLog() {
        const std::vector<std::string> lines = common::SplitLines(common::ReadFileBytes(common::AppPath("ERRORLOG.txt")));
        for (; logged < lines.size(); ++logged) events.push_back("log: " + lines[logged].substr(lines[logged].find("] ") + 2));
    }
    std::vector<std::string> events;
    std::size_t logged = 0;
};

// Every day's log lines and race statuses, and the day-key list's lines that are no key, come
// out in list order, one day after the other.
TEST_F(Rebuild, LogLinesAndStatusesComeOutInListOrder) {
    std::vector<std::string> expected = {"status: TGFの外部指数作成開始"};
    std::string list;
    for (int d = 1; d <= 7; ++d) {
        const std::string key = "2025030906020" + std::to_string(d);
        // A value that cannot be read, a race number that is not two digits, a distance that is no
        // number and a good race: a day not read whole; the last day holds no race.
        const std::string report = "\"DY\",\"1\"x\r\n" + RaceHead("1", "", "1600") + Q1() +
                                   RaceHead("02", "", "abc") + Q1() + RaceHead("03", "", "1600") + Q1();
        Day(key, d < 7 ? report : Line({"DY", "1", "20250309"}));
        list += key + "\r\n";
        if (d < 7) {
            const std::string file = "TEKICHU/" + key + "lupRCM.txt";
            expected.push_back("log: " + common::UnreadableFieldReason(file, 1));
            expected.push_back("log: " + file + " line 2: its race number is not two digits: \"1\"");
            expected.push_back("log: " + file + " line 5: its distance is no number: \"abc\"");
            expected.push_back("status: " + key + "03TGFの外部指数作成中");
            expected.push_back("log: " + file + " is damaged: SOKUDO/RACEID.txt and SOKUDO/HR20250309.csv are kept as they were");
        } else {
            expected.push_back("log: TEKICHU/" + key +
                               "lupRCM.txt holds no race: the day's races are not in SOKUDO/RACEID.txt, and "
                               "SOKUDO/HR20250309.csv is kept as it was");
        }
        if (d % 3 == 0) {
            list += "no key " + std::to_string(d) + "\r\n";
            const std::size_t number = static_cast<std::size_t>(std::count(list.begin(), list.end(), '\n'));
            expected.push_back("log: TEKICHU/RACEIDYMDLKN.txt line " + std::to_string(number) +
                               " holds no day key: no key " + std::to_string(d));
        }
    }
    dir.Write("TEKICHU/RACEIDYMDLKN.txt", list);
    LogOrderHost order;
    const auto result = history::RebuildSokudoFiles(order);
    order.TakeLog();
    EXPECT_EQ(order.events, expected);
    EXPECT_EQ(result.races, 0);
    EXPECT_EQ(result.failures, 6 * 3 + 1 + 2);
}

TEST_F(Rebuild, HorseLinesThatFillNoSlot) {
    // Race 01: no horse line for horse 1, so the line would start at a gap: none. Race 02: horse
    // numbers 0 and 20 and a fractional one are no horse numbers; horse 19 without 1 to 18 is cut.
    Day("20250309060206", RaceHead("01", "", "1600") + Hs("2", "2", " 2", " 1", " 2", " 2", "1.35.00") + Q1() +
                              RaceHead("02", "", "1600") +
                              Hs("1", "1", " 1", " 2", " 1", " 1", "1.35.00") + Hs("2", "1", " 0", " 1", " 1", " 1", "1.35.00") +
                              Hs("3", "1", "20", " 3", " 1", " 1", "1.35.00") + Hs("4", "1", "2.5", " 4", " 1", " 1", "1.35.00") +
                              Hs("5", "1", "19", " 5", " 1", " 1", "1.35.00") + Q1());
    history::ScanTekichuDays(host);
    const auto result = history::RebuildSokudoFiles(host);
    EXPECT_EQ(dir.Read("SOKUDO/RACEID.txt"), "2025030906020601\r\n2025030906020602\r\n");
    EXPECT_EQ(dir.Read("SOKUDO/HR20250309.csv"), "2025030906020602,60631,02\r\n");
    EXPECT_EQ(result.failures, 0);
}

// A report or day-key list found damaged is not read: the index and the damaged day's date file
// stay byte for byte as they were, the damage is logged with its file and line and counted, and the
// other days' files are rebuilt.
TEST_F(Rebuild, ADamagedReportOrDayKeyListKeepsTheIndex) {
    const std::string key = "20250309060206";
    // Lines 1 and 2 the race head, 3 to 7 horses 1 to 5, 8 "Q1"; race 02 on lines 9 to 16.
    const auto race = [](const char* raceNum, const std::string& fourth) {
        std::string text = RaceHead(raceNum, "", "1600");
        for (int h = 1; h <= 5; ++h) {
            const std::string n = " " + std::to_string(h);
            text += h == 4 ? fourth : Hs(std::to_string(h), "1", n, n, n, n, "1.35.00");
        }
        return text + Q1();
    };
    const std::string horse4 = Hs("4", "1", " 4", " 4", " 4", " 4", "1.35.00");
    const std::string sound = race("01", horse4) + race("02", horse4);
    const std::size_t line12 = sound.find(Hs("2", "1", " 2", " 2", " 2", " 2", "1.35.00"), sound.find("\"02\""));
    std::string commasBlanked = horse4;
    std::replace(commasBlanked.begin(), commasBlanked.end(), ',', ' ');
    std::string lineEndBlanked = horse4;
    lineEndBlanked.replace(lineEndBlanked.size() - 2, 2, "  ");
    std::string shortLine = horse4;
    shortLine.replace(shortLine.find(",\"" + common::ToCp932("牡")), std::string::npos, "\r\n");

    struct Case {
        const char* name;
        std::string report;
        std::string list;
        std::string logged;
    };
    const std::string days = key + "\r\n20250301060203\r\n";
    const std::string at = "TEKICHU/" + key + "lupRCM.txt line ";
    const Case cases[] = {
        {"a report cut inside a line", sound.substr(0, line12 + 20), days, at + "12: the file ends inside this line"},
        {"a report whose last line lost its CR LF", sound.substr(0, sound.size() - 2), days, at + "16: the file ends inside"},
        {"a horse line whose commas were blanked", race("01", horse4) + race("02", commasBlanked), days,
         at + "14: its first value cannot be read"},
        {"a horse line that runs into the next", race("01", lineEndBlanked) + race("02", horse4), days,
         at + "6: a \"HS\" line holds 33 values where it is written with 17: it runs into the next line"},
        {"a horse line of fewer values", race("01", shortLine) + race("02", horse4), days,
         at + "6: a \"HS\" line holds 7 values where it is written with 17: values are lost"},
        {"a horse number that is not a number", race("01", Hs("4", "1", " X", " 4", " 4", " 4", "1.35.00")) + race("02", horse4),
         days, at + "6: its horse number \" X\" is not a number"},
        {"a rank that is not a number", race("01", Hs("4", "1", " 4", " X", " 4", " 4", "1.35.00")) + race("02", horse4), days,
         at + "6: its rank \" X\" is not a number"},
        {"a race line of fewer values", sound.substr(0, sound.find(",\"1600\"")) + "\r\n" + sound.substr(sound.find("\r\n") + 2),
         days, at + "1: a \"RC\" line holds 9 values"},
        {"a day-key list whose last line lost its CR LF", sound, key + "\r\n20250301060203",
         "TEKICHU/RACEIDYMDLKN.txt line 2: the file ends inside this line"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(dir / "ERRORLOG.txt");
        Day(key, c.report);
        Day("20250301060203", RaceHead("11", "", "1000") + Hs("1", "1", " 1", " 1", " 1", " 1", "1.00.00") + Q1());
        dir.Write("TEKICHU/RACEIDYMDLKN.txt", c.list);
        dir.Write("SOKUDO/RACEID.txt", "2025060706010101\r\n");
        dir.Write("SOKUDO/HR20250309.csv", "2025030906020601,1,01\r\n");
        std::filesystem::remove(dir / "SOKUDO/HR20250301.csv");

        const auto result = history::RebuildSokudoFiles(host);

        EXPECT_EQ(dir.Read("SOKUDO/RACEID.txt"), "2025060706010101\r\n");
        EXPECT_EQ(dir.Read("SOKUDO/HR20250309.csv"), "2025030906020601,1,01\r\n");
        const bool listDamaged = c.list.ends_with("3");
        EXPECT_EQ(dir.Exists("SOKUDO/HR20250301.csv"), !listDamaged);
        EXPECT_GE(result.failures, 1);
        EXPECT_NE(history::PastResultsEndText(result.failures, result.end), "過去の予想成績終了");
        EXPECT_NE(dir.Read("ERRORLOG.txt").find(c.logged), std::string::npos) << dir.Read("ERRORLOG.txt");
    }
    // The sound report gives both races.
    Day(key, sound);
    dir.Write("TEKICHU/RACEIDYMDLKN.txt", days);
    EXPECT_EQ(history::RebuildSokudoFiles(host).failures, 0);
    EXPECT_EQ(dir.Read("SOKUDO/RACEID.txt"), "2025030906020601\r\n2025030906020602\r\n2025030106020311\r\n");
}

// One rule for a listed day not read whole: its report missing, unreadable (here a folder stands
// in its place), emptied, or found damaged (written twice over, each race a second time; a race
// number, distance, predicted time or any value that cannot be read; a horse standing twice in its
// race): the day adds nothing,
// the index and the date's speed file, which the day's races would change, stay as they were, and
// that is told. The other day's date file is written.
TEST_F(Rebuild, ADayWhoseReportIsNotReadWholeKeepsTheIndex) {
    const std::string key = "20250309060206";
    const std::string report = RaceHead("01", "", "1600") + Hs("1", "1", " 1", " 1", " 1", " 1", "1.35.00") + Q1() +
                               RaceHead("02", "", "1200") + Hs("1", "1", " 1", " 1", " 1", " 1", "1.12.00") + Q1();
    const std::string relative = "TEKICHU/" + key + "lupRCM.txt";
    const struct {
        const char* name;
        std::function<void()> make;
        std::string logged;
    } cases[] = {
        {"missing", [&] { std::filesystem::remove(dir / relative); }, relative + " is missing: "},
        {"unreadable",
         [&] {
             std::filesystem::remove(dir / relative);
             std::filesystem::create_directories(dir / relative);
         },
         relative + " cannot be read: "},
        {"written twice over", [&] { dir.Write(relative, report + report); },
         relative + " line 9: the same race as line 1 stands a second time"},
        {"emptied", [&] { dir.Write(relative, ""); }, relative + " holds nothing: "},
        // A value that cannot be read, each in the day's second race.
        {"a race number that cannot be read",
         [&] { dir.Write(relative, RaceHead("01", "", "1600") + Hs("1", "1", " 1", " 1", " 1", " 1", "1.35.00") + Q1() +
                                       RaceHead("0X", "", "1200") + Hs("1", "1", " 1", " 1", " 1", " 1", "1.12.00") + Q1()); },
         relative + " line 5: its race number is not two digits: \"0X\""},
        {"a distance that cannot be read",
         [&] { dir.Write(relative, RaceHead("01", "", "1600") + Hs("1", "1", " 1", " 1", " 1", " 1", "1.35.00") + Q1() +
                                       RaceHead("02", "", "12O0") + Hs("1", "1", " 1", " 1", " 1", " 1", "1.12.00") + Q1()); },
         relative + " line 5: its distance is no number: \"12O0\""},
        {"a predicted time that cannot be read",
         [&] { dir.Write(relative, RaceHead("01", "", "1600") + Hs("1", "1", " 1", " 1", " 1", " 1", "1.35.00") + Q1() +
                                       RaceHead("02", "", "1200") + Hs("1", "1", " 1", " 1", " 1", " 1", "1.1x.00") + Q1()); },
         relative + " line 7: its predicted time is no time: \"1.1x.00\""},
        {"a value that cannot be read",
         [&] { dir.Write(relative, report + "\"KS\",\"1\"x\r\n"); }, relative + " line 9: a value that cannot be read"},
        {"a horse line twice in its race",
         [&] { dir.Write(relative, RaceHead("01", "", "1600") + Hs("1", "1", " 1", " 1", " 1", " 1", "1.35.00") +
                                       Hs("1", "1", " 1", " 1", " 1", " 1", "1.35.00") + Q1()); },
         relative + " line 4: the same horse as line 3 stands a second time"},
        // A race met again is found by its number, whatever its other values.
        {"a race again with other values",
         [&] {
             dir.Write(relative, report + RaceHead("01", "", "2000") +
                                     Hs("1", "1", " 2", " 2", " 2", " 2", "2.05.00") + Q1());
         },
         relative + " line 9: the same race as line 1 stands a second time"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(dir / relative);
        std::filesystem::remove(dir / "ERRORLOG.txt");
        Day(key, report);
        Day("20250301060203", RaceHead("11", "", "1000") + Hs("1", "1", " 1", " 1", " 1", " 1", "1.00.00") + Q1());
        dir.Write("TEKICHU/RACEIDYMDLKN.txt", key + "\r\n20250301060203\r\n");
        dir.Write("SOKUDO/RACEID.txt", "2025060706010101\r\n");
        dir.Write("SOKUDO/HR20250309.csv", "2025030906020601,1,01\r\n");
        std::filesystem::remove(dir / "SOKUDO/HR20250301.csv");
        c.make();

        const auto result = history::RebuildSokudoFiles(host);

        EXPECT_EQ(dir.Read("SOKUDO/RACEID.txt"), "2025060706010101\r\n");
        EXPECT_EQ(dir.Read("SOKUDO/HR20250309.csv"), "2025030906020601,1,01\r\n");
        EXPECT_TRUE(dir.Exists("SOKUDO/HR20250301.csv"));
        EXPECT_GE(result.failures, 1);
        EXPECT_FALSE(result.end.Clean());
        const std::string log = dir.Read("ERRORLOG.txt");
        EXPECT_NE(log.find(c.logged), std::string::npos) << log;
        EXPECT_NE(log.find(relative + (std::string(c.name) == "missing"      ? " is missing"
                                       : std::string(c.name) == "unreadable" ? " cannot be read"
                                       : std::string(c.name) == "emptied"    ? " holds nothing"
                                                                             : " is damaged") +
                           ": SOKUDO/RACEID.txt and SOKUDO/HR20250309.csv are kept as they were"),
                  std::string::npos)
            << log;
    }
}

TEST_F(Rebuild, WithoutADayKeyListTheRaceListIsEmptied) {
    dir.Write("SOKUDO/RACEID.txt", "2025060706010101\r\n");
    const auto result = history::RebuildSokudoFiles(host);
    EXPECT_EQ(dir.Read("SOKUDO/RACEID.txt"), "");
    EXPECT_EQ(result.failures, 0);
    EXPECT_FALSE(dir.Exists("TEKICHU"));
}

// The files the rebuild cannot do without: a day-key list that is missing or empty while TEKICHU
// holds stored days, a listed day's report missing. Each is logged and counted, and the race list
// and the day's date file stay byte for byte as they were.
// A day key that stands twice in the list (the list written twice over, or a line copied) is
// damage: told with the file and both lines, no day of the list is read, and the index and the
// days' speed files stay as they were.
TEST_F(Rebuild, ADayKeyListedTwiceKeepsTheIndex) {
    Day("20250309060206", RaceHead("01", "", "1600") + Hs("1", "1", " 1", " 1", " 1", " 1", "1.35.00") + Q1());
    Day("20250301060203", RaceHead("11", "", "1000") + Hs("1", "1", " 1", " 1", " 1", " 1", "1.00.00") + Q1());
    const struct {
        std::string list;
        int repeats;  // lines told
        int firstRepeat;
    } cases[] = {
        {"20250309060206\r\n20250309060206\r\n20250301060203\r\n", 1, 2},
        {"20250309060206\r\n20250301060203\r\n20250309060206\r\n20250301060203\r\n", 2, 3},  // written twice over
        {"20250309060206\r\n20250301060203\r\n\"20250309060206\"\r\n", 1, 3},  // the same key in other bytes
    };
    for (const auto& [list, repeats, firstRepeat] : cases) {
        SCOPED_TRACE(list);
        std::filesystem::remove(dir / "ERRORLOG.txt");
        dir.Write("TEKICHU/RACEIDYMDLKN.txt", list);
        dir.Write("SOKUDO/RACEID.txt", "2025030106020311\r\n");
        dir.Write("SOKUDO/HR20250309.csv", "old\r\n");
        const auto result = history::RebuildSokudoFiles(host);
        EXPECT_EQ(result.failures, repeats + 1);
        EXPECT_EQ(result.races, 0);
        EXPECT_EQ(dir.Read("SOKUDO/RACEID.txt"), "2025030106020311\r\n");
        EXPECT_EQ(dir.Read("SOKUDO/HR20250309.csv"), "old\r\n");
        EXPECT_FALSE(dir.Exists("SOKUDO/HR20250301.csv"));
        const std::string log = dir.Read("ERRORLOG.txt");
        EXPECT_NE(log.find("TEKICHU/RACEIDYMDLKN.txt line " + std::to_string(firstRepeat) +
                           ": the same day key as line 1 stands a second time"),
                  std::string::npos)
            << log;
        EXPECT_NE(log.find("TEKICHU/RACEIDYMDLKN.txt is damaged: no day of it is read: SOKUDO/RACEID.txt is kept as it was"),
                  std::string::npos)
            << log;
        EXPECT_FALSE(result.end.Clean());
    }
}

TEST_F(Rebuild, AMissingOrEmptyInputKeepsTheIndex) {
    const std::string report = RaceHead("01", "", "1600") + Hs("1", "1", " 1", " 1", " 1", " 1", "1.35.00") + Q1();
    struct Case {
        const char* name;
        std::string list;  // "-" for none
        bool reportThere;
        const char* logged;
    };
    const Case cases[] = {
        {"no day-key list", "-", true, "TEKICHU/RACEIDYMDLKN.txt is missing while TEKICHU holds stored days"},
        {"an empty day-key list", "", true, "TEKICHU/RACEIDYMDLKN.txt holds no day key while TEKICHU holds stored days"},
        {"a listed day without its report", "20250309060206\r\n", false, "TEKICHU/20250309060206lupRCM.txt is missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(dir / "ERRORLOG.txt");
        Day("20250309060206", report);
        if (!c.reportThere) std::filesystem::remove(dir / "TEKICHU/20250309060206lupRCM.txt");
        std::filesystem::remove(dir / "TEKICHU/RACEIDYMDLKN.txt");
        if (std::string_view(c.list) != "-") dir.Write("TEKICHU/RACEIDYMDLKN.txt", c.list);
        dir.Write("SOKUDO/RACEID.txt", "2025060706010101\r\n");
        dir.Write("SOKUDO/HR20250309.csv", "2025030906020601,1,01\r\n");

        const auto result = history::RebuildSokudoFiles(host);

        EXPECT_EQ(dir.Read("SOKUDO/RACEID.txt"), "2025060706010101\r\n");
        EXPECT_EQ(dir.Read("SOKUDO/HR20250309.csv"), "2025030906020601,1,01\r\n");
        EXPECT_EQ(result.failures, 1);
        EXPECT_NE(dir.Read("ERRORLOG.txt").find(c.logged), std::string::npos) << dir.Read("ERRORLOG.txt");
    }
}

// A stored day whose tekichu.txt holds nothing cannot be listed: the scan says so, and the day-key
// list it would write without the day stays as it was.
TEST_F(Rebuild, AnEmptyDayTitleKeepsTheDayKeyList) {
    const std::string report = RaceHead("01", "", "1600") + Hs("1", "1", " 1", " 1", " 1", " 1", "1.35.00") + Q1();
    Day("20250309060206", report);
    Day("20250301060203", report);
    dir.Write("TEKICHU/20250301060203tekichu.txt", "");
    dir.Write("TEKICHU/RACEIDYMDLKN.txt", "20250309060206\r\n20250301060203\r\n");

    const auto days = history::ScanTekichuDays(host);

    EXPECT_EQ(dir.Read("TEKICHU/RACEIDYMDLKN.txt"), "20250309060206\r\n20250301060203\r\n");
    EXPECT_EQ(days.keys, (std::vector<std::string>{"20250309060206"}));
    EXPECT_EQ(days.failures, 1);
    EXPECT_NE(dir.Read("ERRORLOG.txt").find("TEKICHU/20250301060203tekichu.txt holds nothing"), std::string::npos);
    EXPECT_EQ(history::PastResultsEndText(days.failures, days.end), "過去の予想成績終了　エラー1件（ERRORLOG.txt）");
}

// With the weekly batch's mark standing, the scan and the rebuild each say so in the log and in
// their end texts, as they read what the batch wrote. The scan that read them ended with a
// failure: the rebuild keeps the index as it was and names the scan's mark too.
TEST_F(Rebuild, AStandingBatchMarkIsToldByTheScanAndTheRebuild) {
    Day("20250309060206", RaceHead("01", "", "1600") + Hs("1", "1", " 1", " 1", " 1", " 1", "1.35.00") + Q1());
    dir.Write("WEEKLYBATCH.mark", "");
    dir.Write("SOKUDO/RACEID.txt", "2025030106020311\r\n");
    const auto days = history::ScanTekichuDays(host);
    const auto rebuild = history::RebuildSokudoFiles(host);
    EXPECT_FALSE(days.end.Clean());
    EXPECT_EQ(history::PastResultsEndText(0, days.end),
              "過去の予想成績終了（⑥予想・結果が途中で終了しています。ERRORLOG.txtを確認して下さい。）");
    EXPECT_FALSE(rebuild.end.Clean());
    EXPECT_THAT(history::PastResultsEndText(0, rebuild.end),
                HasSubstr("⑥予想・結果が途中で終了しています、過去予想成績の検索でエラーがありました。"));
    EXPECT_EQ(dir.Read("SOKUDO/RACEID.txt"), "2025030106020311\r\n");
}

// A scan that could not make the day-key list whole (a stored day it could not read, or emptied)
// keeps it as it was: last week's. The rebuild and the hit list then keep the index, the date's
// speed file and ATARILIST.txt byte for byte as they were and tell it, in the window's load and
// run on their own after it, until a scan ends clean. In the load the rebuild keeps them too when
// the scan could not even set its mark.
TEST_F(Rebuild, AfterAScanThatKeptTheDayKeyListNothingIsRewrittenFromIt) {
    const std::string lastWeek = "20250301060203";
    const std::string thisWeek = "20250309060206";
    const std::string thisReport = RaceHead("01", "", "1600") + Hs("1", "1", " 1", " 1", " 1", " 1", "1.35.00") + Q1() +
                                   Line({"AT", "1", "1", "x", " 1- 2", "20000"});
    Day(lastWeek, RaceHead("11", "", "1000") + Hs("1", "1", " 1", " 1", " 1", " 1", "1.00.00") + Q1());
    // As a clean load writes them.
    Day(thisWeek, thisReport);
    ASSERT_TRUE(history::LoadPastResults(host).End().Clean());
    const std::string raceIds = dir.Read("SOKUDO/RACEID.txt");
    const std::string speeds = dir.Read("SOKUDO/HR20250309.csv");
    ASSERT_EQ(raceIds, "2025030906020601\r\n2025030106020311\r\n");
    dir.Write("JRACODE/CodeTable.csv", "2001,06,,,x,,,\r\n");
    ASSERT_TRUE(history::CollectAtariList(host, {}).end.Clean());
    ASSERT_NE(dir.Read("TEKICHU/ATARILIST.txt"), "");
    // The list as the last pass left it: any pass that writes it writes another.
    const std::string hits = "\"2025年\"\r\n";

    const std::string tekichu = "TEKICHU/" + thisWeek + "tekichu.txt";
    const struct {
        const char* name;
        std::function<void()> make;
        int failingCall;  // of the scan; 0 none
        bool inLoadOnly;
    } cases[] = {
        {"a day file that cannot be read", [&] { std::filesystem::remove(dir / tekichu); std::filesystem::create_directories(dir / tekichu); }, 0, false},
        {"a day file emptied", [&] { dir.Write(tekichu, ""); }, 0, false},
        {"the scan's mark cannot be set", [] {}, 1, true},
    };
    for (const auto& c : cases) {
        for (const bool load : {true, false}) {
            if (c.inLoadOnly && !load) continue;
            SCOPED_TRACE(std::string(c.name) + (load ? ", the window's load" : ", each on its own"));
            std::filesystem::remove_all(dir / tekichu);
            Day(thisWeek, thisReport);
            // Last week's list, and the files as the batch and the last load left them.
            dir.Write("TEKICHU/RACEIDYMDLKN.txt", lastWeek + "\r\n");
            dir.Write("TEKICHU/ATARILIST.txt", hits);
            for (const char* mark : {"DAYSCAN.mark", "INDEXREBUILD.mark", "ATARILIST.mark", "ERRORLOG.txt"})
                std::filesystem::remove(dir / mark);
            c.make();

            common::FailNthFileCall(c.failingCall);
            history::PastResultsLoad run;
            if (load) {
                run = history::LoadPastResults(host);
            } else {
                run.days = history::ScanTekichuDays(host);
                common::FailNthFileCall(0);
                run.rebuild = history::RebuildSokudoFiles(host);
            }
            common::FailNthFileCall(0);
            const history::AtariList list = history::CollectAtariList(host, {});

            EXPECT_EQ(dir.Read("TEKICHU/RACEIDYMDLKN.txt"), lastWeek + "\r\n");
            EXPECT_EQ(dir.Read("SOKUDO/RACEID.txt"), raceIds);
            EXPECT_EQ(dir.Read("SOKUDO/HR20250309.csv"), speeds);
            EXPECT_FALSE(run.End().Clean());
            EXPECT_FALSE(run.rebuild.end.Clean());
            EXPECT_GE(run.rebuild.failures, 1);
            const std::string log = dir.Read("ERRORLOG.txt");
            EXPECT_THAT(log, HasSubstr("[TGFの外部指数作成] TEKICHU/RACEIDYMDLKN.txt is not the whole list of a scan that "
                                       "ended clean: SOKUDO/RACEID.txt and SOKUDO/HR*.csv are kept as they were"));
            if (c.failingCall != 0) continue;  // no mark stands for the hit list to see
            EXPECT_EQ(dir.Read("TEKICHU/ATARILIST.txt"), hits);
            EXPECT_FALSE(list.end.Clean());
            EXPECT_THAT(history::AtariListEndText(list.failures, list.end), HasSubstr("過去予想成績の検索でエラーがありました"));
            EXPECT_THAT(history::PastResultsEndText(run.rebuild.failures, run.rebuild.end),
                        HasSubstr("過去予想成績の検索でエラーがありました"));
            EXPECT_THAT(log, HasSubstr("[万馬券リスト] TEKICHU/RACEIDYMDLKN.txt is not the whole list of a scan that "
                                       "ended clean: TEKICHU/ATARILIST.txt is kept as it was"));
        }
    }
    // Mended, a clean scan takes its mark away and the index is written from its list again.
    std::filesystem::remove_all(dir / tekichu);
    Day(thisWeek, thisReport);
    dir.Write("SOKUDO/RACEID.txt", "");
    EXPECT_TRUE(history::LoadPastResults(host).End().Clean());
    EXPECT_FALSE(dir.Exists("DAYSCAN.mark"));
    EXPECT_EQ(dir.Read("SOKUDO/RACEID.txt"), raceIds);
}

TEST_F(Rebuild, AMissingSokudoFolderIsLoggedAndNothingIsWritten) {
    std::filesystem::remove_all(dir / "SOKUDO");
    Day("20250309060206", RaceHead("01", "", "1600") + Hs("1", "1", " 1", " 1", " 1", " 1", "1.35.00") + Q1());
    history::ScanTekichuDays(host);
    const auto result = history::RebuildSokudoFiles(host);
    EXPECT_EQ(result.failures, 2);  // RACEID.txt and the date's csv
    EXPECT_FALSE(dir.Exists("SOKUDO"));
}

}  // namespace
