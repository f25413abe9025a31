#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "record_bytes.h"
#include "records/layouts.h"
#include "records/repeated_keys.h"
#include "support/temp_folder.h"

namespace {

using recordtest::Put;
using recordtest::RaceRecord;
using ::testing::HasSubstr;

// A runner record: race identifier at 12, Umaban at 29, KettoNum at 31.
std::string Se(char kubun, std::string_view raceId, std::string_view umaban, std::string_view kettoNum,
               std::string_view makeDate = "20250829") {
    std::string se = RaceRecord(555, "SE", kubun, makeDate, raceId);
    Put(se, 29, umaban);
    Put(se, 31, kettoNum);
    return se;
}

// A key stands a second time wherever it stands, not only right after itself; a key made apart
// from the file's bytes is kept as a copy, so the buffer it was made in can be reused.
TEST(RepeatedKeys, AKeyMetAgainAnywhereGivesWhereItStoodFirst) {
    records::RepeatedKeys keys;
    const std::vector<std::string> file = {"a", "b", "c", "a", "c", "d"};
    std::vector<std::int64_t> earlier;
    for (std::size_t i = 0; i < file.size(); ++i) earlier.push_back(keys.Earlier(static_cast<std::int64_t>(i) + 1, file[i]));
    EXPECT_EQ(earlier, (std::vector<std::int64_t>{0, 0, 0, 1, 3, 0}));

    records::RepeatedKeys made;
    std::string buffer = "key one";
    EXPECT_EQ(made.EarlierMade(1, buffer), 0);
    buffer = "key two";
    EXPECT_EQ(made.EarlierMade(2, buffer), 0);
    buffer = "key one";
    EXPECT_EQ(made.EarlierMade(3, buffer), 1);

    // Many made keys, and one larger than the blocks the copies are kept in, stay whole.
    records::RepeatedKeys many;
    const auto keyOf = [](int i) { return "runner key " + std::to_string(1000000 + i) + " of the week"; };
    const std::string large(100000, 'k');
    for (int i = 1; i <= 20000; ++i) ASSERT_EQ(many.EarlierMade(i, i == 5000 ? large : keyOf(i)), 0) << i;
    for (int i = 1; i <= 20000; ++i) ASSERT_EQ(many.EarlierMade(20000 + i, i == 5000 ? large : keyOf(i)), i) << i;
}

// Whole records as their keys: records that share their first 40 bytes but differ after them are
// different records.
TEST(RepeatedKeys, RecordsAlikeInTheirHeadAreComparedWhole) {
    const std::string a = Se('2', "2025083105020301", "01", "2020100001");
    std::string b = a;
    b[300] = 'x';
    records::RepeatedKeys keys;
    EXPECT_EQ(keys.Earlier(1, a), 0);
    EXPECT_EQ(keys.Earlier(2, b), 0);
    EXPECT_EQ(keys.Earlier(3, a), 1);
}

// Each repeat of a file is told with both record numbers; after twenty, the rest are counted in
// one line. An empty key (a record that has none) is never a repeat.
TEST(RecordRepeats, EachRepeatIsLoggedAndTheManyCounted) {
    testsupport::TempAppFolder dir;
    {
        std::vector<std::string> keys;  // the bytes of the keys kept as views
        for (int n = 1; n <= 25; ++n) keys.push_back(std::to_string(n));
        records::RecordRepeats repeats("test", dir / "F.dat", "race", 0);
        for (int n = 1; n <= 25; ++n) EXPECT_FALSE(repeats.Repeated(n, keys[static_cast<std::size_t>(n - 1)]));
        for (int n = 26; n <= 50; ++n) EXPECT_TRUE(repeats.RepeatedMade(n, std::to_string(n - 25)));
        EXPECT_FALSE(repeats.Repeated(51, ""));
        EXPECT_FALSE(repeats.Repeated(52, ""));
        EXPECT_EQ(repeats.Count(), 25);
    }
    const std::string log = dir.Read("ERRORLOG.txt");
    EXPECT_THAT(log, HasSubstr("F.dat record 26: the same race as record 1 stands a second time: passed over"));
    EXPECT_THAT(log, HasSubstr("F.dat record 45: the same race as record 20 stands a second time: passed over"));
    EXPECT_EQ(log.find("record 46:"), std::string::npos);
    EXPECT_THAT(log, HasSubstr("F.dat: 5 more records standing a second time passed over"));

    // Into a caller's list instead, once it finishes.
    std::vector<std::string> entries;
    records::RecordRepeats toList("test", "G.dat", "run", 2, &entries);
    EXPECT_FALSE(toList.Repeated(1, "x"));
    EXPECT_TRUE(toList.Repeated(2, "x"));
    toList.Finish();
    EXPECT_EQ(entries, (std::vector<std::string>{"G.dat record 2: the same run as record 1 stands a second time: passed over"}));
}

// The key of the sorted files: the sort key of structure building (no Kaiji, no Nichiji, no date
// made), zero bytes as blanks; none for a record of kind "9"; the KettoNum of a horse record.
TEST(SortedKeyIn, TheSortKeyOfEachFile) {
    records::SortedKeyBuffer buffer;
    const auto key = [&buffer]<class L>(const std::string& record) {
        return std::string(records::SortedKeyIn<L>(record, buffer));
    };
    const std::string ra = RaceRecord(1272, "RA", '2', "20250829", "2025083105020311");
    EXPECT_EQ(key.operator()<records::LayoutRA>(ra), "20250831" "2" "05" "11");
    // Another meeting day and date made: the same key.
    EXPECT_EQ(key.operator()<records::LayoutRA>(RaceRecord(1272, "RA", '2', "20250830", "2025083105030411")),
              key.operator()<records::LayoutRA>(ra));
    EXPECT_EQ(key.operator()<records::LayoutRA>(RaceRecord(1272, "RA", '9', "20250829", "2025083105020311")), "");

    std::string se = Se('4', "2025083105020311", "07", "2020100001");
    se[29] = '\0';
    EXPECT_EQ(key.operator()<records::LayoutSE>(se), "20250831" "4" "05" "11" "0 " "2020100001");
    EXPECT_EQ(key.operator()<records::LayoutSE>(Se('9', "2025083105020311", "07", "2020100001")), "");

    std::string um = RaceRecord(1609, "UM", '1', "20250829", "");
    Put(um, 12, "2020100009");
    EXPECT_EQ(key.operator()<records::LayoutUM>(um), "2020100009");
}

}  // namespace
