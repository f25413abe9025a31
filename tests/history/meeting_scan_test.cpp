/*
 * Tests the scan of the TEKICHU folder for stored days. It checks which 14-digit day keys fall in
 * the scanned ranges, and how a key becomes a list line and back. It also checks how
 * ScanTekichuDays and ScanMeetingKeys order days, report progress, and write or keep
 * TEKICHU/RACEIDYMDLKN.txt. The Folder fixture writes day files into a temporary app folder and
 * records the calls the scan makes on a RecordingHost. The damage cases check that a day file that
 * cannot be read whole is logged to ERRORLOG.txt, counted in failures and left off the list, and
 * that the earlier day-key list is kept as it was.
 */
#include "history/meeting_scan.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "history/stored_days.h"
#include "support/recording_host.h"
#include "support/temp_folder.h"

namespace {

using historytest::Q;
using historytest::TitleLine;

// A key is read as year(4) month(2) day(2) course(2) meeting(2) day of meeting(2), and the cases
// bound each part: years 2024 to 2028, months 01 to 12, days 01 to 31 with no calendar check,
// courses 01 to 10, meetings 01 to 07, meeting days 01 to 12, and exactly 14 digits. For example,
// 20250101110101 fails only on course 11.
TEST(InScanRange, KeysOutsideTheRangesAreNeverFound) {
    struct Case {
        const char* key;
        bool in;
    };
    const std::vector<Case> cases = {
        {"20241231010112", true},  {"20280101100701", true},  {"20250231050305", true},  // 31 Feb is probed too
        {"20231231050101", false}, {"20290101050101", false},                            // years
        {"20250001050101", false}, {"20251301050101", false},                            // months
        {"20250100050101", false}, {"20250132050101", false},                            // days
        {"20250101000101", false}, {"20250101110101", false},                            // courses
        {"20250101050001", false}, {"20250101050801", false},                            // meetings
        {"20250101050100", false}, {"20250101050113", false},                            // days of the meeting
        {"2025010105011", false},  {"202501010501011", false}, {"2025010105010a", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(history::InScanRange(c.key), c.in);
    }
}

// The list line is the six title values run together, then eighteen blanks, then the key.
// KeyOfPastDayLine takes the key back, and it yields nothing when the text after the blanks is not
// a 14-digit key (a path, say) or when the line is only a few digits.
TEST(PastDayLine, TitleEighteenBlanksAndKey) {
    const std::string line = history::PastDayLine({"2025年", "03月", "08日", "2回", "中山", "5日目"}, "20250308060205");
    EXPECT_EQ(line, "2025年03月08日2回中山5日目                  20250308060205");
    EXPECT_EQ(history::KeyOfPastDayLine(line).value_or(""), "20250308060205");
    EXPECT_FALSE(history::KeyOfPastDayLine("2025年03月08日2回中山5日目   ../../etc/passwd").has_value());
    EXPECT_FALSE(history::KeyOfPastDayLine("0123").has_value());
}

// Each test gets a fresh temporary folder and a host that records every call the scan makes on it.
struct Folder : testing::Test {
    testsupport::TempAppFolder dir;
    testsupport::RecordingHost host;

    // Writes a day file whose title comes from the key itself, with the leading zeros of meeting
    // and day dropped. Key 20250308060205 with 中山 lists as 2025年03月08日2回中山5日目, and the title is
    // followed by one header line.
    void Day(const std::string& key, const std::string& course) {
        dir.Write("TEKICHU/" + key + "tekichu.txt",
                  TitleLine(key.substr(0, 4), key.substr(4, 2), key.substr(6, 2), std::to_string(std::stoi(key.substr(10, 2))),
                            course, std::to_string(std::stoi(key.substr(12, 2)))) +
                      Q("R番号") + "," + Q("馬連") + "\r\n");
    }
    // Only setStatus calls on box 6 count, so other host calls and other boxes do not disturb the
    // expected progress texts.
    std::vector<std::string> Statuses() const {
        std::vector<std::string> texts;
        for (const auto& c : host.calls)
            if (c.what == "setStatus" && c.box == 6) texts.push_back(c.text);
        return texts;
    }
};

// Dates run newest first, and within a date keys run in ascending order, so 函館 (course 02) comes
// before 中山 (06) and 阪神 (09). RACEIDYMDLKN.txt gets the same keys in the same order, each followed
// by CR LF.
TEST_F(Folder, DaysNewestDateFirstCoursesAscendingAndTheDayKeyList) {
    Day("20250309060206", "中山");
    Day("20250308090105", "阪神");
    Day("20250308060205", "中山");
    Day("20250308020112", "函館");
    Day("20250301060203", "中山");
    // Never found: out of the ranges, an empty first value, other day files, a stray name.
    Day("20231230060101", "中山");
    Day("20250308110101", "外国");
    Day("20250308060801", "中山");
    Day("20250308060113", "中山");
    // This day's year value is empty, so the day is not listed, yet its date still gets a progress
    // status below.
    dir.Write("TEKICHU/20250307060101tekichu.txt", "\"\",\"03月\",\"07日\",\"1回\",\"x\",\"1日目\"\r\n");
    dir.Write("TEKICHU/20250302060101lupRCM.txt", "\"RC\"\r\n");
    dir.Write("TEKICHU/20250302060101tekichuPC.txt", TitleLine("2025", "03", "02", "1", "中山", "1"));
    dir.Write("TEKICHU/x20250302060101tekichu.txt", TitleLine("2025", "03", "02", "1", "中山", "1"));

    // The second run finds the RACEIDYMDLKN.txt the first run wrote and must give the same result,
    // so that file is not taken for a day. Clearing the recorded calls makes each run's statuses
    // count alone.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        host.calls.clear();
        const auto days = history::ScanTekichuDays(host);
        const std::vector<std::string> lines = {
            "2025年03月09日2回中山6日目                  20250309060206",
            "2025年03月08日1回函館12日目                  20250308020112",
            "2025年03月08日2回中山5日目                  20250308060205",
            "2025年03月08日1回阪神5日目                  20250308090105",
            "2025年03月01日2回中山3日目                  20250301060203",
        };
        EXPECT_EQ(days.lines, lines);
        EXPECT_EQ(days.failures, 0);
        EXPECT_EQ(dir.Read("TEKICHU/RACEIDYMDLKN.txt"),
                  "20250309060206\r\n20250308020112\r\n20250308060205\r\n20250308090105\r\n20250301060203\r\n");
        // One status per date that has a stored day in the folder, the empty-titled one included.
        const std::vector<std::string> statuses = {"2025年03月09日検索中", "2025年03月08日検索中", "2025年03月07日検索中",
                                                   "2025年03月01日検索中"};
        EXPECT_EQ(Statuses(), statuses);
        // ScanTekichuDays asks the host to run no events between dates.
        for (const auto& c : host.calls) EXPECT_NE(c.what, "pumpEvents");
    }
}

// A MeetingScan built by the caller sets the file suffix, a probe called once per found key, and a
// hook run after each date's status.
TEST_F(Folder, ProbeAndEventsRunAsTheCallerAsks) {
    Day("20250309060206", "中山");
    Day("20250309060106", "中山");
    Day("20250301060203", "中山");
    std::vector<std::string> met;
    history::MeetingScan scan;
    scan.step = "test";
    scan.suffix = "tekichu.txt";
    // Each key is tagged with the number of host calls made when the probe ran, which shows where
    // it falls among the status and event calls.
    scan.probe = [&](const std::string& key) { met.push_back(key + "@" + std::to_string(host.calls.size())); };
    scan.letEventsRun = [&] { host.pumpEvents(); };
    // Trace: call 0 is the 03月09日 status and call 1 its events, so both 09 days probe at 2,
    // meeting 1 before meeting 2. Call 2 is the 03月01日 status and call 3 its events, so that day
    // probes at 4.
    EXPECT_EQ(history::ScanMeetingKeys(host, scan), history::TekichuFolder::Listed);
    // status, events, then the date's days
    EXPECT_EQ(met, (std::vector<std::string>{"20250309060106@2", "20250309060206@2", "20250301060203@4"}));
    ASSERT_EQ(host.calls.size(), 4u);
    EXPECT_EQ(host.calls[1].what, "pumpEvents");
    EXPECT_EQ(host.calls[3].what, "pumpEvents");
}

// With no TEKICHU folder the scan creates neither the folder nor a log. Once the folder holds only
// an old list, that list is rewritten empty and no date status is sent.
TEST_F(Folder, NoStoredDay) {
    auto days = history::ScanTekichuDays(host);
    EXPECT_TRUE(days.lines.empty());
    EXPECT_FALSE(dir.Exists("TEKICHU"));  // reading creates nothing
    EXPECT_FALSE(dir.Exists("ERRORLOG.txt"));

    // An earlier list is replaced by an empty one.
    dir.Write("TEKICHU/RACEIDYMDLKN.txt", "20250309060206\r\n");
    days = history::ScanTekichuDays(host);
    EXPECT_TRUE(days.lines.empty());
    EXPECT_TRUE(dir.Exists("TEKICHU/RACEIDYMDLKN.txt"));
    EXPECT_EQ(dir.Read("TEKICHU/RACEIDYMDLKN.txt"), "");
    EXPECT_TRUE(Statuses().empty());
}

// A day file that cannot be read is passed over and told, and the day-key list stays as it was:
// written without the day, it would drop the day's races from the index as well.
TEST_F(Folder, ADayFileThatCannotBeReadIsLoggedAndKeepsTheDayKeyList) {
    Day("20250309060206", "中山");
    // A folder under the day file's name makes the read fail while the name still matches a day.
    std::filesystem::create_directories(dir / "TEKICHU/20250308060205tekichu.txt");
    dir.Write("TEKICHU/RACEIDYMDLKN.txt", "20250309060206\r\n20250308060205\r\n");
    const auto days = history::ScanTekichuDays(host);
    EXPECT_EQ(days.lines.size(), 1u);
    EXPECT_EQ(days.failures, 1);
    EXPECT_FALSE(days.end.Clean());
    EXPECT_EQ(dir.Read("TEKICHU/RACEIDYMDLKN.txt"), "20250309060206\r\n20250308060205\r\n");
    EXPECT_NE(dir.Read("ERRORLOG.txt")
                  .find("TEKICHU/20250308060205tekichu.txt cannot be read: the day is not listed, and "
                        "TEKICHU/RACEIDYMDLKN.txt is kept as it was"),
              std::string::npos)
        << dir.Read("ERRORLOG.txt");
}

// Text after the course name's closing quote is a value that cannot be read: the day is not read
// whole, so it is not listed, the value is logged with its file and line, and the day-key list
// stays as it was.
TEST_F(Folder, ATitleValueThatCannotBeReadKeepsTheDayKeyList) {
    dir.Write("TEKICHU/20250309060206tekichu.txt",
              Q("2025年") + "," + Q("03月") + "," + Q("09日") + "," + Q("2回") + "," + Q("中山") + "x," + Q("6日目") +
                  "\r\n" + Q("R番号") + "\r\n");
    dir.Write("TEKICHU/RACEIDYMDLKN.txt", "20250302060101\r\n");
    const auto days = history::ScanTekichuDays(host);
    EXPECT_TRUE(days.lines.empty());
    // listWhole is false here and the old list stays, unlike the empty-folder case where the list
    // is rewritten.
    EXPECT_FALSE(days.listWhole);
    EXPECT_EQ(days.failures, 1);
    EXPECT_EQ(dir.Read("TEKICHU/RACEIDYMDLKN.txt"), "20250302060101\r\n");
    const std::string log = dir.Read("ERRORLOG.txt");
    EXPECT_NE(log.find("TEKICHU/20250309060206tekichu.txt line 1:"), std::string::npos);
    EXPECT_NE(log.find("TEKICHU/20250309060206tekichu.txt is damaged: the day is not listed"), std::string::npos);
}

// A day file found damaged is not listed with a title cut short or run on: it is told with its
// file and line, and the day-key list stays as it was.
TEST_F(Folder, ADamagedDayFileIsToldAndKeepsTheDayKeyList) {
    const std::string title = TitleLine("2025", "03", "01", "2", "中山", "3");
    const std::string body = Q("R番号") + "," + Q("馬連") + "\r\n";
    const std::string races = Q("01R 的中") + "," + Q("本線1点目") + "\r\n" + Q("    当目") + "," + Q(" 1- 2") + "\r\n" +
                              Q("02R 的中") + "," + Q("          ") + "\r\n" + Q("    当目") + "," + Q("") + "\r\n";
    struct Case {
        const char* name;
        std::string file;
        std::string logged;
    };
    const Case cases[] = {
        {"cut inside its title", title.substr(0, title.size() / 2), "line 1: the file ends inside this line"},
        {"its last line without its CR LF", title + body.substr(0, body.size() - 2), "line 2: the file ends inside this line"},
        {"a title of fewer values", title.substr(0, title.find(",")) + "\r\n" + body, "line 1: a \"title\" line holds 1 value"},
        {"a title that runs into the next line", title.substr(0, title.size() - 2) + "  " + body,
         "line 1: a \"title\" line holds 7 values"},
        // Each race's hit line stands once.
        {"written twice over", title + body + races + title + body + races,
         "line 9: the same race as line 3 stands a second time"},
        {"a race again with other values",
         title + body + races + Q("01R 的中") + "," + Q("準本線1点目") + "\r\n" + Q("    当目") + "," + Q(" 3- 4") + "\r\n",
         "line 7: the same race as line 3 stands a second time"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(dir / "ERRORLOG.txt");
        // Each case rewrites the sound 03月09日 day, the damaged 03月01日 day and an old list holding
        // old, and removes the log so that only this case's message is searched.
        Day("20250309060206", "中山");
        dir.Write("TEKICHU/20250301060203tekichu.txt", c.file);
        dir.Write("TEKICHU/RACEIDYMDLKN.txt", "old\r\n");
        const auto days = history::ScanTekichuDays(host);
        // Only the sound day is listed. The damaged one is left out, not listed with a title cut
        // short or run on.
        EXPECT_EQ(days.keys, (std::vector<std::string>{"20250309060206"}));
        EXPECT_GE(days.failures, 1);
        EXPECT_EQ(dir.Read("TEKICHU/RACEIDYMDLKN.txt"), "old\r\n");
        EXPECT_NE(dir.Read("ERRORLOG.txt").find("TEKICHU/20250301060203tekichu.txt " + c.logged), std::string::npos)
            << dir.Read("ERRORLOG.txt");
    }
}

TEST_F(Folder, ATekichuThatIsNoFolderIsLoggedAndListsNothing) {
    // A plain file named TEKICHU is logged as a failure and is left unchanged.
    dir.Write("TEKICHU", "not a folder");
    const auto days = history::ScanTekichuDays(host);
    EXPECT_TRUE(days.lines.empty());
    EXPECT_GE(days.failures, 1);
    EXPECT_TRUE(dir.Exists("ERRORLOG.txt"));
    EXPECT_EQ(dir.Read("TEKICHU"), "not a folder");
}

}  // namespace
