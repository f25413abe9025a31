#include "acquisition/breaking_odds.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "acquisition/odds_tables.h"
#include "acquisition/recent_races.h"
#include "common/file_faults.h"
#include "common/paths.h"
#include "common/step_marks.h"
#include "dataservice/local_jvlink.h"
#include "dataservice/scripted_jvlink.h"
#include "odds_fixtures.h"
#include "support/recording_host.h"
#include "support/temp_folder.h"

namespace {

using namespace oddstest;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using common::MarkState;
using common::MarkedStep;

const std::string kInitLine = "JVInit SA583920/SD271539/TALMOR7/ver.2020.3.2";
const std::vector<std::string> kBreakingFiles = {"O2RIALTIME.dat", "O4RIALTIME.dat", "O5RIALTIME.dat",
                                                 "O6RIALTIME.dat"};

// Race n of the sorted race file (1-based): distinct days and race numbers.
std::string NthRace(int n) {
    const std::string monthDay = "12" + Digits(1 + n / 12, 2);
    return RaceId(monthDay, "05", 1 + n % 12);
}

// A sorted race file of `count` stored records, race n at record n.
std::string SortedRaceFile(int count) {
    std::string file;
    for (int n = 1; n <= count; ++n) file += StoredRaceRecord(NthRace(n));
    return file;
}

// Full-length records of race `raceId` (the O1 and O3 only as long as theirs are).
std::string Full(const Shape& shape, const std::string& raceId) {
    if (shape.entries == 0 || shape.tag == "O3") return OddsRecord(shape, raceId, '5');
    return FullOddsRecord(shape, raceId);
}

class BreakingOdds : public ::testing::Test {
protected:
    void Fetch() {
        acquisition::FetchBreakingOdds(link, host, [this](std::string_view t) {
            text1.emplace_back(t);
            pumpsBefore.push_back(Pumps());
        });
    }
    int Pumps() const {
        int n = 0;
        for (const auto& call : host.calls) n += call.what == "pumpEvents";
        return n;
    }
    std::vector<std::string> RTOpenKeys() const {
        std::vector<std::string> keys;
        for (const std::string& line : link.log)
            if (line.starts_with("JVRTOpen 0B30 ")) keys.push_back(line.substr(14));
        return keys;
    }

    testsupport::TempAppFolder folder;  // first: it sets AppFolder
    testsupport::RecordingHost host;
    dataservice::ScriptedJVLink link;
    std::vector<std::string> text1;
    std::vector<int> pumpsBefore;
};

TEST(RecentRaceWindow, NewestNinetySevenNeverBelowTheFirst) {
    testsupport::TempAppFolder folder;
    for (int count : {0, 1, 40, 97, 98, 130}) {
        SCOPED_TRACE(count);
        folder.Write("RATHISWEEKNNEW.dat", SortedRaceFile(count) + "RA torn last record");
        std::vector<std::string> expected;
        for (int n = count; n >= 1 && n > count - 97; --n) expected.push_back(NthRace(n));
        EXPECT_EQ(acquisition::RecentRaceWindow(common::AppPath("RATHISWEEKNNEW.dat"), "test"), expected);
    }
    EXPECT_THAT(acquisition::RecentRaceWindow(common::AppPath("MISSING.dat"), "test"), IsEmpty());
    EXPECT_FALSE(folder.Exists("MISSING.dat"));
}

TEST_F(BreakingOdds, FortyRacesNewestFirstEachOnItsOwnConnection) {
    folder.Write("RATHISWEEKNNEW.dat", SortedRaceFile(40));
    // The newest race brings its odds; every other race has none (-1 at once).
    link.QueueRecord(Full(kO2, NthRace(40))).QueueRecord(Full(kO6, NthRace(40))).QueueNextFile();
    for (int i = 0; i < 39; ++i) link.QueueNextFile();
    Fetch();

    std::vector<std::string> expected;
    for (int n = 40; n >= 1; --n) expected.push_back(NthRace(n));
    EXPECT_EQ(RTOpenKeys(), expected);
    EXPECT_EQ(link.Count("JVInit"), 40u);
    EXPECT_EQ(link.Count("JVClose"), 40u);
    EXPECT_EQ(link.Count("JVRead"), 42u);  // three for the newest, one for each other
    EXPECT_THAT(std::vector<std::string>(link.log.begin(), link.log.begin() + 7),
                ElementsAre(kInitLine, "JVRTOpen 0B30 " + NthRace(40), "JVRead", "JVRead", "JVRead", "JVClose",
                            kInitLine));
    EXPECT_EQ(folder.Read("O2RIALTIME.dat"), Full(kO2, NthRace(40)));
    EXPECT_EQ(folder.Read("O6RIALTIME.dat"), Full(kO6, NthRace(40)));
    EXPECT_THAT(text1, ElementsAre("速報オッズ取得を開始します。。。。。。", "速報オッズ取得完了"));
    EXPECT_THAT(pumpsBefore, ElementsAre(0, 1));  // events run once, right after the start text
    EXPECT_EQ(Pumps(), 1);
}

TEST_F(BreakingOdds, EmptyOrMissingRaceFileFetchesNothingAndKeepsTheFiles) {
    for (bool present : {false, true}) {
        SCOPED_TRACE(present);
        link.log.clear();
        text1.clear();
        std::filesystem::remove(folder / "ERRORLOG.txt");
        if (present) folder.Write("RATHISWEEKNNEW.dat", "");
        for (const std::string& name : kBreakingFiles) folder.Write(name, "odds of an earlier fetch\r\n");
        Fetch();
        EXPECT_THAT(link.log, IsEmpty());
        for (const std::string& name : kBreakingFiles) EXPECT_EQ(folder.Read(name), "odds of an earlier fetch\r\n") << name;
        EXPECT_EQ(folder.Exists("RATHISWEEKNNEW.dat"), present);
        // No race was asked for: the end text and the error log say why, and what was kept.
        EXPECT_THAT(text1, ElementsAre("速報オッズ取得を開始します。。。。。。",
                                       "速報オッズ取得完了（入力ファイルがありません、前回のまま残した出力 4 件。ERRORLOG.txtを確認して下さい。）"));
        const std::string log = folder.Read("ERRORLOG.txt");
        EXPECT_THAT(log, HasSubstr(present ? "RATHISWEEKNNEW.dat holds nothing to work on" : "RATHISWEEKNNEW.dat is missing"));
        EXPECT_THAT(log, HasSubstr("O6RIALTIME.dat left as it was: RATHISWEEKNNEW.dat holds nothing"));
        EXPECT_EQ(common::StepMarkState(MarkedStep::BreakingOdds), MarkState::Failed);
    }
}

// Races asked for, and no odds record of the four kinds came (nothing stored for them, reads that
// end at once, only win and wide odds, opens the service failed): the files of the last fetch stay
// byte for byte, and the run says so in its end text, in the log and in its mark. A failed open is
// logged with its result, and its race is not read.
TEST_F(BreakingOdds, AFetchThatGetsNoOddsKeepsTheLastFetchAndSaysSo) {
    folder.Write("RATHISWEEKNNEW.dat", SortedRaceFile(3));
    const std::string noData = "速報オッズ取得完了（該当するデータがありません。ERRORLOG.txtを確認して下さい。）";
    struct Case {
        const char* name;
        std::vector<int> opens;
        std::vector<dataservice::ScriptedJVLink::ReadStep> reads;
        std::size_t readsMade;
        std::string endText;
        std::string logged;
    };
    const std::string o2 = Full(kO2, NthRace(3));
    const dataservice::ScriptedJVLink::ReadStep record{static_cast<int>(o2.size()), o2, ""}, minusOne{-1, "", ""};
    const std::string o1 = Full(kO1, NthRace(3)), o3 = Full(kO3, NthRace(3));
    const std::vector<Case> cases = {
        {"nothing stored for any race", {-1, -1, -1}, {record}, 0, noData, ""},
        {"every race's reads end at once", {}, {minusOne, minusOne, minusOne}, 3, noData, ""},
        {"only win and wide odds",
         {},
         {{static_cast<int>(o1.size()), o1, ""}, {static_cast<int>(o3.size()), o3, ""}, minusOne, minusOne, minusOne},
         5,
         noData,
         ""},
        {"every open fails",
         {-202, -201, -202},
         {record},
         0,
         "速報オッズ取得完了（該当するデータがありません、処理できなかった手順 3 件。ERRORLOG.txtを確認して下さい。）",
         "[FetchBreakingOdds] JVRTOpen 0B30 " + NthRace(2) + " RC=-201"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        link = dataservice::ScriptedJVLink();
        text1.clear();
        std::filesystem::remove(folder / "ERRORLOG.txt");
        for (const std::string& name : kBreakingFiles) folder.Write(name, "odds of an earlier fetch into " + name + "\r\n");
        link.rtOpenResults.assign(c.opens.begin(), c.opens.end());
        link.reads.assign(c.reads.begin(), c.reads.end());

        Fetch();

        for (const std::string& name : kBreakingFiles) {
            EXPECT_EQ(folder.Read(name), "odds of an earlier fetch into " + name + "\r\n") << name;
            EXPECT_FALSE(folder.Exists(name + ".partial")) << name;
        }
        EXPECT_EQ(RTOpenKeys().size(), 3u);
        EXPECT_EQ(link.Count("JVRead"), c.readsMade);
        EXPECT_EQ(link.Count("JVClose"), 3u);
        EXPECT_EQ(text1.back(), c.endText);
        const std::string log = folder.Read("ERRORLOG.txt");
        EXPECT_THAT(log, HasSubstr("[FetchBreakingOdds] no breaking odds came for any of the 3 races asked for"));
        EXPECT_THAT(log, HasSubstr(c.logged));
        EXPECT_EQ(common::StepMarkState(MarkedStep::BreakingOdds), MarkState::Failed);
    }
}

// One race whose open fails, or whose reads end in an error, among races that bring odds: the
// failure is told, its race is closed (the next race's open finds nothing still open) and the
// odds that came replace the last fetch's, as any fetch that got odds does.
TEST_F(BreakingOdds, AFailedOpenAmongRacesWithOddsIsToldAndTheOddsThatCameStand) {
    folder.Write("RATHISWEEKNNEW.dat", SortedRaceFile(3));
    for (const std::string& name : kBreakingFiles) folder.Write(name, "odds of an earlier fetch\r\n");
    const std::string r3 = NthRace(3), r2 = NthRace(2), r1 = NthRace(1);
    link.rtOpenResults = {-114, 0, 0};
    link.reads.push_back({-502, "", ""});  // race 2: a read error
    link.QueueRecord(Full(kO2, r1)).QueueNextFile();
    Fetch();

    EXPECT_THAT(link.Operations(), ElementsAre("JVInit", "JVRTOpen", "JVClose", "JVInit", "JVRTOpen", "JVRead", "JVClose",
                                               "JVInit", "JVRTOpen", "JVRead", "JVRead", "JVClose"));
    EXPECT_EQ(folder.Read("O2RIALTIME.dat"), Full(kO2, r1));
    EXPECT_EQ(folder.Read("O6RIALTIME.dat"), "");
    EXPECT_EQ(text1.back(), "速報オッズ取得完了（処理できなかった手順 2 件。ERRORLOG.txtを確認して下さい。）");
    const std::string log = folder.Read("ERRORLOG.txt");
    EXPECT_THAT(log, HasSubstr("JVRTOpen 0B30 " + r3 + " RC=-114"));
    EXPECT_THAT(log, HasSubstr("odds of " + r2 + ": RC=-502"));
    EXPECT_THAT(log, Not(HasSubstr("no breaking odds came")));
}

// Each file is replaced only once its lines are in: a file that cannot be written anew stays as
// the earlier fetch left it, never emptied in place, and the end text says so.
TEST_F(BreakingOdds, AFileThatCannotBeWrittenAnewKeepsTheEarlierFetch) {
    folder.Write("RATHISWEEKNNEW.dat", SortedRaceFile(1));
    for (const std::string& name : kBreakingFiles) folder.Write(name, "odds of an earlier fetch\r\n");
    std::filesystem::create_directories(folder / "O6RIALTIME.dat.partial");  // no scratch file can be made
    link.QueueRecord(Full(kO2, NthRace(1))).QueueRecord(Full(kO6, NthRace(1))).QueueNextFile();
    Fetch();

    EXPECT_EQ(folder.Read("O6RIALTIME.dat"), "odds of an earlier fetch\r\n");
    EXPECT_EQ(folder.Read("O2RIALTIME.dat"), Full(kO2, NthRace(1)));
    EXPECT_EQ(folder.Read("O4RIALTIME.dat"), "");
    EXPECT_FALSE(folder.Exists("O2RIALTIME.dat.partial"));
    EXPECT_THAT(folder.Read("ERRORLOG.txt"), HasSubstr("O6RIALTIME.dat.partial"));
    EXPECT_THAT(text1, ElementsAre("速報オッズ取得を開始します。。。。。。",
                                   "速報オッズ取得完了（処理できなかった手順 1 件。ERRORLOG.txtを確認して下さい。）"));
}

// What ends a race's reads: -1 at once, 0 and error codes too (whatever the buffer still holds),
// and six reads at most. The next race starts on a connection of its own.
TEST_F(BreakingOdds, ReadsOfARaceEndAtMinusOneZeroErrorsAndSix) {
    folder.Write("RATHISWEEKNNEW.dat", SortedRaceFile(4));
    const std::string r4 = NthRace(4), r3 = NthRace(3), r2 = NthRace(2), r1 = NthRace(1);
    // Race 4: three records, then -1; the record queued after it belongs to race 3.
    link.QueueRecord(Full(kO2, r4)).QueueRecord(Full(kO4, r4)).QueueRecord(Full(kO5, r4)).QueueNextFile();
    // Race 3: one record, then 0 with race 3's trifecta still in the buffer.
    link.QueueRecord(Full(kO6, r3));
    link.reads.push_back({0, Full(kO6, r3), ""});
    // Race 2: an error code that leaves bytes behind.
    link.reads.push_back({-502, Full(kO2, r2), ""});
    // Race 1: eight records; only six are read.
    for (int i = 0; i < 8; ++i) link.QueueRecord(Full(i % 2 ? kO4 : kO2, r1));
    Fetch();

    std::vector<int> readsPerRace;
    for (const std::string& line : link.log) {
        if (line.starts_with("JVRTOpen")) readsPerRace.push_back(0);
        if (line == "JVRead") ++readsPerRace.back();
    }
    EXPECT_THAT(readsPerRace, ElementsAre(4, 2, 1, 6));
    EXPECT_EQ(link.reads.size(), 2u);  // the last two records of race 1 were never read

    EXPECT_EQ(folder.Read("O2RIALTIME.dat"), Full(kO2, r4) + Full(kO2, r1) + Full(kO2, r1) + Full(kO2, r1));
    EXPECT_EQ(folder.Read("O4RIALTIME.dat"), Full(kO4, r4) + Full(kO4, r1) + Full(kO4, r1) + Full(kO4, r1));
    EXPECT_EQ(folder.Read("O5RIALTIME.dat"), Full(kO5, r4));
    EXPECT_EQ(folder.Read("O6RIALTIME.dat"), Full(kO6, r3));
}

TEST_F(BreakingOdds, SkipsWinPlaceAndWideOddsAndReportsInitFailuresPerRace) {
    folder.Write("RATHISWEEKNNEW.dat", SortedRaceFile(2));
    link.initResults = {-301, 0};
    link.QueueRecord(Full(kO1, NthRace(2))).QueueRecord(Full(kO3, NthRace(2))).QueueRecord(Full(kO5, NthRace(2)));
    link.QueueNextFile();
    Fetch();
    EXPECT_THAT(host.Messages(), ElementsAre("JVInitエラー。RC=-301"));
    EXPECT_EQ(RTOpenKeys().size(), 2u);  // the fetch goes on after the message
    EXPECT_EQ(folder.Read("O5RIALTIME.dat"), Full(kO5, NthRace(2)));
    EXPECT_FALSE(folder.Exists("O1RIALTIME.dat"));
    EXPECT_FALSE(folder.Exists("O3RIALTIME.dat"));
    for (std::string_view name : {"O2RIALTIME.dat", "O4RIALTIME.dat", "O6RIALTIME.dat"})
        EXPECT_EQ(folder.Read(name), "") << name;
}

// Fetches through the folder-backed stand-in, its settings in the folder's jvlink.settings; the
// end texts in `texts`.
struct StandInFetch {
    explicit StandInFetch(const testsupport::TempAppFolder& folder) : link(SettingsIn(folder)) {}
    static dataservice::LocalJVLink::Config SettingsIn(const testsupport::TempAppFolder& folder) {
        dataservice::LocalJVLink::Config config;
        config.settingsFile = folder / "jvlink.settings";
        return config;
    }
    acquisition::BreakingOddsSummary operator()() {
        return acquisition::FetchBreakingOdds(link, host, [&](std::string_view t) { texts.emplace_back(t); });
    }
    dataservice::LocalJVLink link;
    testsupport::RecordingHost host;
    std::vector<std::string> texts;
};

// Through the folder-backed stand-in: one file of breaking odds per race; a race without one
// brings nothing; the last fetch's odds only.
TEST(BreakingOddsThroughTheStandIn, FetchesEachRacesOdds) {
    testsupport::TempAppFolder folder;
    folder.Write("jvlink.settings", "pace=0\n");
    folder.Write("RATHISWEEKNNEW.dat", SortedRaceFile(3));
    const std::string r3 = NthRace(3), r1 = NthRace(1);
    folder.Write("jvdata/realtime/0B30/" + r3, Full(kO1, r3) + Full(kO2, r3) + Full(kO4, r3) + Full(kO5, r3) + Full(kO6, r3));
    folder.Write("jvdata/realtime/0B30/" + r1, Full(kO6, r1) + Full(kO2, r1));
    folder.Write("O4RIALTIME.dat", "an earlier fetch\r\n");

    dataservice::LocalJVLink::Config config;
    config.settingsFile = folder / "jvlink.settings";
    dataservice::LocalJVLink link(std::move(config));
    testsupport::RecordingHost host;
    acquisition::FetchBreakingOdds(link, host, nullptr);

    EXPECT_THAT(host.Messages(), IsEmpty());
    EXPECT_EQ(folder.Read("O2RIALTIME.dat"), Full(kO2, r3) + Full(kO2, r1));
    EXPECT_EQ(folder.Read("O4RIALTIME.dat"), Full(kO4, r3));
    EXPECT_EQ(folder.Read("O5RIALTIME.dat"), Full(kO5, r3));
    EXPECT_EQ(folder.Read("O6RIALTIME.dat"), Full(kO6, r3) + Full(kO6, r1));
    EXPECT_FALSE(folder.Exists("O1RIALTIME.dat"));
}

// The data folder mistyped in the settings after a good fetch: the stand-in has nothing stored
// for any race. The fetch keeps the good fetch's files byte for byte, is not plain and keeps its
// mark saying so; Ⅳ then builds the same tables from them, naming the failed fetch.
TEST(BreakingOddsThroughTheStandIn, OverAMistypedDataFolderTheLastFetchStands) {
    testsupport::TempAppFolder folder;
    folder.Write("RATHISWEEKNNEW.dat", SortedRaceFile(2));
    const std::string r2 = NthRace(2), r1 = NthRace(1);
    folder.Write("jvdata/realtime/0B30/" + r2, Full(kO2, r2) + Full(kO4, r2) + Full(kO5, r2) + Full(kO6, r2));
    folder.Write("jvdata/realtime/0B30/" + r1, Full(kO2, r1) + Full(kO6, r1));

    StandInFetch fetch(folder);
    const std::vector<std::string>& texts = fetch.texts;
    const auto files = [&] {
        std::vector<std::string> bytes;
        for (const std::string& name : kBreakingFiles) bytes.push_back(folder.Read(name));
        return bytes;
    };
    folder.Write("jvlink.settings", "root=" + (folder / "jvdata").string() + "\npace=0\n");
    ASSERT_TRUE(fetch().end.Clean()) << folder.Read("ERRORLOG.txt");
    const std::vector<std::string> good = files();
    ASSERT_EQ(good[0], Full(kO2, r2) + Full(kO2, r1));
    ASSERT_EQ(acquisition::OddsTablesEndText(acquisition::kOddsSourceBreaking,
                                             acquisition::BuildOddsTables(acquisition::kOddsSourceBreaking)),
              "速報オッズ処理終了");
    const auto kaime = [&] {
        std::map<std::string, std::string> all;
        for (const auto& entry : std::filesystem::directory_iterator(folder / "KAIME"))
            all[entry.path().filename().string()] = folder.Read("KAIME/" + entry.path().filename().string());
        return all;
    };
    const std::map<std::string, std::string> tables = kaime();
    ASSERT_FALSE(tables.empty());

    folder.Write("jvlink.settings", "root=" + (folder / "jvdta").string() + "\npace=0\n");
    const acquisition::BreakingOddsSummary mistyped = fetch();
    EXPECT_FALSE(mistyped.end.Clean());
    EXPECT_TRUE(mistyped.nothingServed);
    EXPECT_EQ(texts.back(), "速報オッズ取得完了（該当するデータがありません。ERRORLOG.txtを確認して下さい。）");
    EXPECT_EQ(files(), good);
    EXPECT_EQ(common::StepMarkState(MarkedStep::BreakingOdds), MarkState::Failed);
    EXPECT_THAT(folder.Read("ERRORLOG.txt"), HasSubstr("no breaking odds came for any of the 2 races asked for"));

    const acquisition::OddsTablesResult rebuilt = acquisition::BuildOddsTables(acquisition::kOddsSourceBreaking);
    EXPECT_EQ(acquisition::OddsTablesEndText(acquisition::kOddsSourceBreaking, rebuilt),
              "速報オッズ処理終了（Ⅱ速報オッズ情報でエラーがありました。ERRORLOG.txtを確認して下さい。）");
    EXPECT_EQ(kaime(), tables);
    EXPECT_GT(rebuilt.written, 0);
}

// Records the stand-in passes over (a file cut short: its last record has no CR LF) are failures
// of the fetch: counted in the end text, and the mark says that the run ended with failures until
// a run ends clean.
TEST(BreakingOddsThroughTheStandIn, RecordsTheServicePassesOverAreFailuresOfTheFetch) {
    testsupport::TempAppFolder folder;
    folder.Write("jvlink.settings", "pace=0\n");
    folder.Write("RATHISWEEKNNEW.dat", SortedRaceFile(2));
    const std::string r2 = NthRace(2), r1 = NthRace(1);
    folder.Write("jvdata/realtime/0B30/" + r1, Full(kO2, r1));
    const std::string whole = Full(kO2, r2) + Full(kO6, r2);
    folder.Write("jvdata/realtime/0B30/" + r2, whole.substr(0, whole.size() - 100));

    StandInFetch fetch(folder);
    const std::vector<std::string>& texts = fetch.texts;
    const acquisition::BreakingOddsSummary cut = fetch();
    EXPECT_FALSE(cut.end.Clean());
    EXPECT_EQ(cut.recordsPassedOver, 1);
    EXPECT_EQ(texts.back(), "速報オッズ取得完了（読み飛ばした壊れたレコード 1 件。ERRORLOG.txtを確認して下さい。）");
    EXPECT_EQ(common::StepMarkState(MarkedStep::BreakingOdds), MarkState::Failed);
    EXPECT_THAT(folder.Read("ERRORLOG.txt"),
                HasSubstr("[FetchBreakingOdds] 1 damaged records passed over by the data service"));
    EXPECT_EQ(folder.Read("O2RIALTIME.dat"), Full(kO2, r2) + Full(kO2, r1));
    EXPECT_EQ(folder.Read("O6RIALTIME.dat"), "");

    folder.Write("jvdata/realtime/0B30/" + r2, whole);
    const acquisition::BreakingOddsSummary again = fetch();
    EXPECT_TRUE(again.end.Clean());
    EXPECT_EQ(texts.back(), "速報オッズ取得完了");
    EXPECT_EQ(common::StepMarkState(MarkedStep::BreakingOdds), MarkState::None);
    EXPECT_EQ(folder.Read("O6RIALTIME.dat"), Full(kO6, r2));
}

// Ⅱ reads the race file of ②: a standing mark of ② (a run that ended with failures, one that
// did not end) or of ④ is named in its end text, and the run is not plain.
TEST_F(BreakingOdds, NamesTheStandingMarksOfWhatItReads) {
    struct Case {
        MarkedStep step;
        bool failed;
        std::string part;
    };
    const std::vector<Case> cases = {
        {MarkedStep::Structures, true, "②構造・中止処理でエラーがありました"},
        {MarkedStep::Cancellation, true, "②中止処理でエラーがありました"},
        {MarkedStep::Structures, false, "②構造・中止処理が途中で終了しています"},
        {MarkedStep::DayBeforeFix, true, "④前日固定でエラーがありました"},
    };
    folder.Write("RATHISWEEKNNEW.dat", SortedRaceFile(1));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.part);
        text1.clear();
        common::SetStepMark(c.step);
        if (c.failed) common::EndStepMark(c.step, false);
        link.QueueRecord(Full(kO2, NthRace(1))).QueueNextFile();
        Fetch();
        EXPECT_EQ(text1.back(), "速報オッズ取得完了（" + c.part + "。ERRORLOG.txtを確認して下さい。）");
        EXPECT_EQ(folder.Read("O2RIALTIME.dat"), Full(kO2, NthRace(1)));
        EXPECT_EQ(common::StepMarkState(MarkedStep::BreakingOdds), MarkState::Failed);
        common::ClearStepMark(c.step);
    }
    // With no mark standing the next run is clean, and clears its own.
    link.QueueRecord(Full(kO2, NthRace(1))).QueueNextFile();
    Fetch();
    EXPECT_EQ(text1.back(), "速報オッズ取得完了");
    EXPECT_EQ(common::StepMarkState(MarkedStep::BreakingOdds), MarkState::None);
}

// Each file call of a fetch made to fail in turn: the run is never plain; its mark says that it
// ended with failures (or, when the mark's removal failed, that it did not end), and Ⅳ, which
// builds the tables from the four files, names it and is not plain either. A mark that cannot be
// set leaves everything as it was and says so.
TEST(BreakingOddsFileFaults, EachFailedFileCallIsToldByTheFetchAndByTheTables) {
    struct SwitchOff {
        ~SwitchOff() { common::FailNthFileCall(0); }
    } off;
    struct Run {
        std::vector<std::string> texts;
        MarkState mark = MarkState::None;
        std::string tablesText;
        std::string o6;
    };
    const std::string r2 = NthRace(2), r1 = NthRace(1);
    const auto fetch = [&](std::int64_t n, std::int64_t* calls) {
        testsupport::TempAppFolder folder;
        folder.Write("RATHISWEEKNNEW.dat", SortedRaceFile(2));
        folder.Write("O6RIALTIME.dat", "last fetch\r\n");
        dataservice::ScriptedJVLink link;
        testsupport::RecordingHost host;
        link.QueueRecord(Full(kO2, r2)).QueueRecord(Full(kO6, r2)).QueueNextFile();
        link.QueueRecord(Full(kO5, r1)).QueueRecord(Full(kO4, r1)).QueueNextFile();
        Run run;
        common::FailNthFileCall(n);
        acquisition::FetchBreakingOdds(link, host, [&](std::string_view t) { run.texts.emplace_back(t); });
        if (calls) *calls = common::FileCallCount();
        common::FailNthFileCall(0);
        run.mark = common::StepMarkState(MarkedStep::BreakingOdds);
        run.o6 = folder.Read("O6RIALTIME.dat");
        run.tablesText = acquisition::OddsTablesEndText(acquisition::kOddsSourceBreaking,
                                                        acquisition::BuildOddsTables(acquisition::kOddsSourceBreaking));
        return run;
    };
    // The calls that set a mark come first.
    std::int64_t markCalls = 0;
    {
        testsupport::TempAppFolder folder;
        common::FailNthFileCall(0);
        common::SetStepMark(MarkedStep::BreakingOdds);
        markCalls = common::FileCallCount();
    }
    std::int64_t calls = 0;
    const Run clean = fetch(0, &calls);
    ASSERT_THAT(clean.texts, ElementsAre("速報オッズ取得を開始します。。。。。。", "速報オッズ取得完了"));
    ASSERT_EQ(clean.mark, MarkState::None);
    ASSERT_EQ(clean.o6, Full(kO6, r2));
    ASSERT_EQ(clean.tablesText, "速報オッズ処理終了");
    ASSERT_GT(calls, 10);

    for (std::int64_t n = 1; n <= calls; ++n) {
        SCOPED_TRACE(n);
        const Run run = fetch(n, nullptr);
        ASSERT_EQ(run.texts.size(), 2u);
        EXPECT_NE(run.texts.back(), "速報オッズ取得完了");
        EXPECT_THAT(run.tablesText, Not("速報オッズ処理終了"));
        if (n <= markCalls) {  // the mark: nothing is done
            EXPECT_EQ(run.texts.back(),
                      "速報オッズ取得完了（BREAKINGODDS.markを作成できないため処理していません。ERRORLOG.txtを確認して下さい。）");
            EXPECT_EQ(run.mark, MarkState::None);
            EXPECT_EQ(run.o6, "last fetch\r\n");
            continue;
        }
        if (n == calls) {  // the mark's removal
            EXPECT_EQ(run.mark, MarkState::Unfinished);
            EXPECT_THAT(run.tablesText, HasSubstr("Ⅱ速報オッズ情報が途中で終了しています"));
            continue;
        }
        EXPECT_EQ(run.mark, MarkState::Failed);
        EXPECT_THAT(run.tablesText, HasSubstr("Ⅱ速報オッズ情報でエラーがありました"));
    }
}

}  // namespace
