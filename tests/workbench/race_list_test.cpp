/*
 * Tests how the week's race list is built from the race file's RA records and the payout HR
 * records. DecideResultMode chooses prediction mode (0) or results mode (1). ListRaces then keeps
 * one entry per race, with its title row, list line, record place and newest payout, and logs keys
 * that cannot name files. RaceIdListContent and RaceWeekListContent turn the list into text. The
 * last test filters records through ListCanUse and RaceFileRecords::Take, as the batch does, and
 * checks that the list comes out unchanged.
 */
#include "workbench/race_list.h"

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "batch_fixtures.h"
#include "common/paths.h"
#include "records/keys.h"
#include "support/temp_folder.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using batchtest::Race;
using batchtest::RaRecord;

// Wraps raw fixture bytes in a stored race record through Assign.
records::StoredRA Stored(const std::string& bytes) {
    records::StoredRA r;
    r.Assign(bytes);
    return r;
}

records::StoredHR StoredHr(const std::string& bytes) {
    records::StoredHR r;
    r.Assign(bytes);
    return r;
}

// Builds a race record of the given kind character. Without an id, every such record describes the
// same race.
records::StoredRA RaceOfKind(char kind, std::string raceId = "2025060705030101") {
    return Stored(RaRecord(batchtest::RaceOf(std::move(raceId), kind)));
}

// Reads the code table from the fixture CSV, which is stored in CP932.
common::CodeTable Codes() { return common::CodeTable::FromCp932(batchtest::TestData("workbench/CodeTable.csv")); }

// Returns the 12-character race keys in list order, which most tests compare.
std::vector<std::string> Keys(const workbench::RaceList& list) {
    std::vector<std::string> keys;
    for (const auto& race : list.Races) keys.push_back(race.RaceKey12);
    return keys;
}

// Only the last record that is not a cancelled race decides.
TEST(RaceList, ResultModeFromTheLastRaceRecordThatIsNotCancelled) {
    struct Case {
        std::string kinds;
        int mode;
    };
    // For example, "7999" skips the three 9s and ends on 7, giving 1. "76" ends on 6, giving 0.
    // All-9 and empty files give 0.
    const std::vector<Case> cases = {
        {"7", 1},   {"2227", 1}, {"76", 0},  {"2767", 1}, {"79", 1}, {"7999", 1},
        {"29", 0},  {"9", 0},    {"", 0},    {"77772", 0}, {"1", 0},
    };
    for (const Case& c : cases) {
        std::vector<records::StoredRA> file;
        for (char kind : c.kinds) file.push_back(RaceOfKind(kind));
        EXPECT_EQ(workbench::DecideResultMode(file), c.mode) << c.kinds;
    }
}

TEST(RaceList, ListLineInBothForms) {
    const std::string id = "2025083105020811";
    // The two modes differ only by one more blank before the key. An empty course name is simply
    // left out of the line.
    EXPECT_EQ(workbench::RaceListLine(id, "東京", 0), "2025年08月31日05東京02回08日11R         202508310511");
    EXPECT_EQ(workbench::RaceListLine(id, "東京", 1), "2025年08月31日05東京02回08日11R          202508310511");
    EXPECT_EQ(workbench::RaceListLine(id, "", 0), "2025年08月31日0502回08日11R         202508310511");
}

TEST(RaceList, PredictionModeListsKindsTwoToSix) {
    testsupport::TempAppFolder folder;
    // Record i + 1 becomes race i + 1, so only kinds '2' to '6', at places 2 to 6, are listed.
    // '1', '7', '0', blank and '9' are not.
    const std::string kinds = "1234567 09";
    std::vector<records::StoredRA> file;
    for (std::size_t i = 0; i < kinds.size(); ++i)
        file.push_back(RaceOfKind(kinds[i], "20250607050301" + batchtest::Digits(static_cast<long>(i) + 1, 2)));
    workbench::BatchLog log;
    const auto list = workbench::ListRaces(0, file, {}, Codes(), log);
    EXPECT_THAT(Keys(list), ElementsAre("202506070502", "202506070503", "202506070504", "202506070505", "202506070506"));
    EXPECT_THAT(list.TitleOrder, ElementsAre(1, 2, 3, 4, 5));
    EXPECT_TRUE(list.NothingListed.empty());
}

// The file keeps one record per race and kind: kinds "2" and "4" of one race make one race, at
// the place of the first with the fields of the last.
TEST(RaceList, ARaceUnderTwoKindsIsListedOnce) {
    Race a = batchtest::RaceOf("2025060705030101");
    a.hasso = "1000";
    Race b = batchtest::RaceOf("2025060705030102");
    Race aLater = a;
    aLater.kind = '4';
    aLater.hasso = "1010";
    aLater.raceId = "2025060705030201";  // a later day of the meeting (Nichiji changed)
    // aLater's id differs only in the day, so its key (the first 10 characters plus the race
    // number) is still 202506070501.
    const std::vector<records::StoredRA> file = {Stored(RaRecord(a)), Stored(RaRecord(b)), Stored(RaRecord(aLater))};
    workbench::BatchLog log;
    const auto list = workbench::ListRaces(0, file, {}, Codes(), log);
    ASSERT_THAT(Keys(list), ElementsAre("202506070501", "202506070502"));
    EXPECT_EQ(list.Races[0].RaceId, "2025060705030201");
    EXPECT_EQ(list.Races[0].Title[workbench::info::kHassoTime], "1010");
    // RaRecordNo is the 1-based place of the record that supplied the fields: the third one.
    EXPECT_EQ(list.Races[0].RaRecordNo, 3);
    EXPECT_THAT(list.Races[0].ListLine, HasSubstr("03回02日01R"));
    // Each race id ends with CR LF, in list order, and the merged race carries the later record's
    // id.
    EXPECT_EQ(workbench::RaceIdListContent(list), "2025060705030201\r\n2025060705030102\r\n");
}

TEST(RaceList, AKeyThatCannotNameFilesIsPassedOver) {
    testsupport::TempAppFolder folder;
    // The first two ids cannot name files. Both are passed over and counted, and the log names
    // each race by its 12-character key.
    const std::vector<records::StoredRA> file = {RaceOfKind('2', "2025/60705030101"), RaceOfKind('2', "202506070503010A"),
                                                 RaceOfKind('2', "2025060705030102")};
    workbench::BatchLog log;
    const auto list = workbench::ListRaces(0, file, {}, Codes(), log);
    EXPECT_THAT(Keys(list), ElementsAre("202506070502"));
    EXPECT_EQ(log.RacesFailed(), 2);
    EXPECT_THAT(folder.Read("ERRORLOG.txt"), HasSubstr("race 2025/6070501, race list"));
}

// Payouts decide the list; a payout record delivered twice lists the race once, at the place of
// its first record, with its newest payout record (the later one of two on the same date).
TEST(RaceList, ResultModeTakesEachRaceOnceWithItsNewestPayout) {
    // Race 02 has payouts dated 0609, 0610 and 0608, so the 0610 one ("000000300") is newest. Race
    // 01 has two dated 0609, and the later of them ("000000500") wins.
    const std::vector<records::StoredRA> races = {RaceOfKind('7', "2025060705030101"), RaceOfKind('7', "2025060705030102")};
    const std::vector<records::StoredHR> payouts = {
        StoredHr(batchtest::HrRecord("2025060705030102", "20250609", "000000100")),
        StoredHr(batchtest::HrRecord("2025060705030101", "20250609", "000000200")),
        StoredHr(batchtest::HrRecord("2025060705030102", "20250610", "000000300")),
        StoredHr(batchtest::HrRecord("2025060705030102", "20250608", "000000400")),
        StoredHr(batchtest::HrRecord("2025060705030101", "20250609", "000000500")),
    };
    workbench::BatchLog log;
    const auto list = workbench::ListRaces(1, races, payouts, Codes(), log);
    // The order follows the first payout record of each race: 02 before 01.
    ASSERT_THAT(Keys(list), ElementsAre("202506070502", "202506070501"));
    ASSERT_TRUE(list.Races[0].Hr && list.Races[1].Hr);
    EXPECT_EQ(batchtest::At(list.Races[0].Hr->Bytes(), 105, 9), "000000300");
    EXPECT_EQ(batchtest::At(list.Races[1].Hr->Bytes(), 105, 9), "000000500");
    EXPECT_THAT(list.TitleOrder, ElementsAre(2, 1)) << "title lines in the race file's order";
    // Each key is quoted and ends with CR LF.
    EXPECT_EQ(workbench::RaceWeekListContent(list), "\"202506070502\"\r\n\"202506070501\"\r\n");
}

// Prediction mode too keeps each race's own newest payout record, or none.
TEST(RaceList, PredictionRacesCarryTheirOwnPayoutOrNone) {
    const std::vector<records::StoredRA> races = {RaceOfKind('2', "2025060705030101"), RaceOfKind('2', "2025060705030102")};
    // Only race 02 has a payout record.
    const std::vector<records::StoredHR> payouts = {StoredHr(batchtest::HrRecord("2025060705030102", "20250609", "000000100"))};
    workbench::BatchLog log;
    const auto list = workbench::ListRaces(0, races, payouts, Codes(), log);
    ASSERT_EQ(list.Races.size(), 2u);
    EXPECT_FALSE(list.Races[0].Hr.has_value());
    ASSERT_TRUE(list.Races[1].Hr.has_value());
    EXPECT_EQ(records::RaceKey12Of(*list.Races[1].Hr), "202506070502");
}

TEST(RaceList, TitlePartsThroughTheCodeTable) {
    struct Case {
        std::string what;
        std::string hondai, track, baba, raceNum;
        std::string name;     // column 4
        std::string trackName;  // column 8
        std::string weather;  // column 11
        std::string number;   // column 1
    };
    // Thirteen double-byte letters cut at twelve make the 24-byte name of the second case.
    std::string fullBlanks, thirteen(batchtest::kThirteenLetters);
    for (int i = 0; i < 12; ++i) fullBlanks += batchtest::kFullWidthBlank;
    const std::string ha = "\x90\xb0";   // 晴
    const std::string ryo = "\x97\xc7";  // 良
    const std::string ju = "\x8f\x64";   // 重
    const std::string blank12(12, ' ');  // a name of half-width blanks is no name of full-width ones
    // Twelve leading full-width blanks leave no name. An empty hondai gives twelve half-width
    // blanks. Track 24 takes the dirt going and 51 the turf going, while 30 gives no track name.
    // The race number loses its leading zero: "01" becomes "1".
    const std::vector<Case> cases = {
        {"twelve full-width blanks", fullBlanks + "ABC", "11", "113", "01", "", "\x8e\xc5", ha + ryo, "1"},
        {"thirteen letters cut at twelve", thirteen, "11", "113", "11", thirteen.substr(0, 24), "\x8e\xc5", ha + ryo, "11"},
        {"half-width and kanji", std::string("AB") + std::string(batchtest::kDerby), "11", "113", "12",
         std::string("AB") + std::string(batchtest::kDerby) + "    ", "\x8e\xc5", ha + ryo, "12"},
        {"dirt 24 takes the dirt going", "", "24", "113", "01", blank12, "\x83\x5f", ha + ju, "1"},
        {"hurdle 51 takes the turf going", "", "51", "113", "01", blank12, "\x8f\xe1", ha + ryo, "1"},
        {"30 is no dirt track in a title", "", "30", "113", "01", blank12, "", ha + ryo, "1"},
    };
    const common::CodeTable codes = Codes();
    for (const Case& c : cases) {
        Race race = batchtest::RaceOf("20250607050301" + c.raceNum);
        race.hondai = c.hondai;
        race.track = c.track;
        race.baba = c.baba;
        const workbench::RaceInfoRow row = workbench::RaceTitle(Stored(RaRecord(race)).View(), codes);
        EXPECT_EQ(row[workbench::info::kRaceName], c.name) << c.what;
        EXPECT_EQ(row[workbench::info::kTrack], c.trackName) << c.what;
        EXPECT_EQ(row[workbench::info::kWeatherGoing], c.weather) << c.what;
        EXPECT_EQ(row[workbench::info::kRaceNumber], c.number) << c.what;
        EXPECT_EQ(row[workbench::info::kRaceKey], "2025060705" + c.raceNum) << c.what;
        EXPECT_EQ(row[workbench::info::kSpread], "SD") << c.what;
        // Column 12 is always empty, and the spread column always reads "SD".
        EXPECT_EQ(row[12], "") << c.what;
    }
}

// A week of three race days has more than 96 races: every one is listed and titled.
TEST(RaceList, AWeekOfNinetySevenRaces) {
    std::vector<records::StoredRA> file;
    for (int day = 0; day < 3; ++day)
        for (int course = 1; course <= 3; ++course)
            for (int race = 1; race <= 12; ++race) {
                // The break leaves only the race loop. The check at its top keeps every later pass
                // from adding, so exactly 97 records are built.
                if (file.size() == 97) break;
                Race r = batchtest::RaceOf("202506" + batchtest::Digits(7 + day, 2) + batchtest::Digits(course, 2) +
                                           "0301" + batchtest::Digits(race, 2));
                // Start times count up from 900, so the 97th race (index 96) gets 900 + 96 = 996,
                // written as "0996".
                r.hasso = batchtest::Digits(900 + static_cast<long>(file.size()), 4);
                file.push_back(Stored(RaRecord(r)));
            }
    workbench::BatchLog log;
    const auto list = workbench::ListRaces(0, file, {}, Codes(), log);
    ASSERT_EQ(list.Races.size(), 97u);
    // Races 1 to 72 fill days 07 and 08, and courses 1 and 2 of day 09 bring the count to 96. The
    // 97th race is therefore day 09, course 03, race 01.
    EXPECT_EQ(list.Races[96].RaceKey12, "202506090301");
    EXPECT_EQ(list.Races[96].Title[workbench::info::kHassoTime], "0996");
    // Rows are 1-based, so row 97 is the table's last. Row 98 reads empty, but writing to it is
    // refused.
    workbench::RaceInfoTable table(97);
    table.SetRow(97, list.Races[96].Title);
    EXPECT_EQ(table.Cell(97, 2), "0996");
    EXPECT_EQ(table.Cell(98, 2), "");
    EXPECT_THROW(table.Set(98, 10, "x"), std::out_of_range);
}

}  // namespace

namespace {

// Everything the batch takes from a list, as text, to compare two lists.
std::vector<std::string> ListFacts(const workbench::RaceList& list) {
    // The mode and the NothingListed text come first, then one line per race joining key, id,
    // record place, record bytes (or "-") and list line. Each title cell and the title order
    // follow.
    std::vector<std::string> facts = {std::to_string(list.ResultMode), list.NothingListed};
    for (const auto& race : list.Races) {
        facts.push_back(race.RaceKey12 + "|" + race.RaceId + "|" + std::to_string(race.RaRecordNo) + "|" +
                        (race.Ra ? std::string(race.Ra->Bytes()) : "-") + "|" + (race.Hr ? std::string(race.Hr->Bytes()) : "-") +
                        "|" + race.ListLine);
        for (const std::string& cell : race.Title) facts.push_back(cell);
    }
    for (int r : list.TitleOrder) facts.push_back(std::to_string(r));
    return facts;
}

}  // namespace

// The batch keeps of the race file only the records the list can use; the mode and the list,
// record places included, come out as from the whole file.
TEST(RaceList, TheRecordsKeptListAsTheWholeFileDoes) {
    // The made date is settable so that one race can appear under several dates; it defaults to
    // 20250605.
    const auto race = [](std::string id, char kind, std::string made = "20250605") {
        Race r = batchtest::RaceOf(std::move(id), kind);
        r.made = std::move(made);
        return RaRecord(r);
    };
    const auto payout = [](std::string id) { return StoredHr(batchtest::HrRecord(id, "20250609", "000000100")); };
    // Past weeks' races of every kind, this week's races under several kinds and dates, a key
    // that cannot name files, and cancelled races last.
    const std::vector<std::string> pastAndNow = {
        race("2025053105020101", '7'), race("2025060705030101", '1'), race("2025060105020102", '7'),
        race("2025060705030101", '2'), race("2025060705030102", '4'), race("2025/60705030103", '5'),
        race("2025060705030101", '7', "20250607"), race("2025060705030102", '7', "20250606"),
        race("2025060105020103", '2'), race("2025060705030102", '7', "20250608"), race("2025060705030104", '9')};
    struct Case {
        std::string what;
        std::vector<std::string> raceFile;
        std::vector<records::StoredHR> payouts;
    };
    const std::vector<Case> cases = {
        {"a results week", pastAndNow,
         {payout("2025060705030102"), payout("2025060705030101"), payout("2025/60705030103"), payout("2025060705030109")}},
        {"a prediction week", {pastAndNow.begin(), pastAndNow.begin() + 6}, {payout("2025060705030102")}},
        {"past races only", {race("2025053105020101", '7'), race("2025060105020102", '7')}, {}},
        {"cancelled races only", {race("2025060705030101", '9')}, {}},
        {"an empty race file", {}, {payout("2025060705030101")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<records::StoredRA> whole;
        for (const std::string& bytes : c.raceFile) whole.push_back(Stored(bytes));
        const workbench::RaceFileRecords all(whole);
        workbench::RaceFileRecords kept;
        const auto payoutRaces = workbench::PayoutRaces(c.payouts);
        // Take receives the 1-based place of each record in the whole file, so a kept record keeps
        // its RaRecordNo even when earlier records are dropped.
        for (std::size_t n = 0; n < whole.size(); ++n)
            kept.Take(static_cast<std::int64_t>(n) + 1, whole[n].View(), workbench::ListCanUse(whole[n].View(), payoutRaces));

        // The mode is decided once from the whole file, and both lists are built with it, so only
        // the record filter differs between them.
        const std::int16_t mode = workbench::DecideResultMode(all);
        EXPECT_EQ(workbench::DecideResultMode(kept), mode);
        testsupport::TempAppFolder folder;
        workbench::BatchLog logAll, logKept;
        const auto fromAll = workbench::ListRaces(mode, all, c.payouts, Codes(), logAll);
        const auto fromKept = workbench::ListRaces(mode, kept, c.payouts, Codes(), logKept);
        EXPECT_EQ(ListFacts(fromKept), ListFacts(fromAll));
        EXPECT_EQ(logKept.RacesFailed(), logAll.RacesFailed());
        // Keeping must never add records; it may drop some or none.
        EXPECT_LE(kept.Records.size(), all.Records.size());
    }
}
