/*
 * Checks WeekFileRA, a file of 1272-byte RA records addressed by 1-based number. Count counts only
 * whole records, Read by number fails outside 1 to Count, and Append writes after the last whole
 * record, over any torn tail, and returns the new number. ForEach hands each sound record to a
 * callback and returns how many it passed over, logging a torn tail. Write places a record at a
 * number and leaves blank-reading gaps before it, RewriteAll replaces the whole content, and
 * Remove deletes the file.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "record_bytes.h"
#include "records/fields.h"
#include "records/week_record_file.h"
#include "support/temp_folder.h"

namespace {

using namespace records;
using recordtest::Blanks;
using recordtest::Put;
using recordtest::RaceRecord;

// Builds an RA record with the given data kind and a race identifier ending in raceNum.
std::string RaBytes(char kubun, std::string_view raceNum) {
    return RaceRecord(1272, "RA", kubun, "20250829", std::string("20250831050203") + std::string(raceNum));
}

// Loads raw bytes into a StoredRA so the tests can append or write them.
StoredRA Stored(const std::string& bytes) {
    StoredRA r;
    r.Assign(bytes);
    return r;
}

TEST(WeekRecordFile, CountsWholeRecordsAndAppendsAfterThem) {
    testsupport::TempAppFolder folder;
    const std::string one = RaBytes('2', "01"), two = RaBytes('2', "02"), three = RaBytes('7', "03");
    folder.Write("RATHISWEEKN.dat", one + two);  // 2544 bytes
    const WeekFileRA file(folder / "RATHISWEEKN.dat");
    EXPECT_EQ(file.Count(), 2);
    // The new record's number is Count + 1.
    EXPECT_EQ(file.Append(Stored(three)), 3);
    const std::string content = folder.Read("RATHISWEEKN.dat");
    // 3 x 1272 = 3816 bytes.
    ASSERT_EQ(content.size(), 3816u);
    EXPECT_EQ(content.substr(2544), three);  // bytes 2545 to 3816

    StoredRA read;
    ASSERT_TRUE(file.Read(2, read));
    EXPECT_EQ(read.Bytes(), two);
    // Record 4 is past Count and record 0 is below 1, so both reads fail.
    EXPECT_FALSE(file.Read(4, read));
    EXPECT_FALSE(file.Read(0, read));
    EXPECT_EQ(read.Bytes(), two);  // a failed read leaves the record alone
}

TEST(WeekRecordFile, TornLastRecordIsNotARecord) {
    testsupport::TempAppFolder folder;
    const std::string one = RaBytes('2', "01"), two = RaBytes('2', "02");
    // 1272 + 700 bytes: the last 700 fall short of a record, so Count is 1.
    folder.Write("RATHISWEEKN.dat", one + two.substr(0, 700));
    const WeekFileRA file(folder / "RATHISWEEKN.dat");
    EXPECT_EQ(file.Count(), 1);
    StoredRA read;
    EXPECT_FALSE(file.Read(2, read));
    int seen = 0;
    // Read, the torn record is told as one passed over, not taken for a record.
    EXPECT_EQ(file.ForEach("test", [&](std::int64_t, RecordView<LayoutRA>) { ++seen; }), 1);
    EXPECT_EQ(seen, 1);
    // The tail is logged in ERRORLOG.txt with its size and the number of the record before it.
    EXPECT_NE(folder.Read("ERRORLOG.txt").find("700 bytes after record 1 are not a whole record"), std::string::npos);
    // The next append takes the torn record's place.
    EXPECT_EQ(file.Append(Stored(two)), 2);
    // Append starts at byte 1272, so the 700 torn bytes are overwritten rather than kept.
    EXPECT_EQ(folder.Read("RATHISWEEKN.dat"), one + two);
}

TEST(WeekRecordFile, MissingFileHasNoRecordsAndIsNotCreatedByReading) {
    testsupport::TempAppFolder folder;
    const WeekFileRA file(folder / "RARIALTIME.dat");
    EXPECT_EQ(file.Count(), 0);
    StoredRA read;
    EXPECT_FALSE(file.Read(1, read));
    // A missing file makes no callback calls, so FAIL is never reached.
    file.ForEach("test", [](std::int64_t, RecordView<LayoutRA>) { FAIL(); });
    // Neither reading nor counting creates the file; the Append below does.
    EXPECT_FALSE(folder.Exists("RARIALTIME.dat"));
    EXPECT_EQ(file.Append(Stored(RaBytes('9', "05"))), 1);
    EXPECT_EQ(file.Count(), 1);
}

// A gap a later write left reads as blanks by number; a reading pass takes it for no record.
TEST(WeekRecordFile, GapRecordsReadAsBlanksAndArePassedOverByAPass) {
    testsupport::TempAppFolder folder;
    const WeekFileRA file(folder / "RACE.dat");
    // Writing record 3 into a missing file leaves records 1 and 2 as gaps, giving a Count of 3.
    file.Write(3, Stored(RaBytes('2', "03")));
    EXPECT_EQ(file.Count(), 3);
    StoredRA read;
    ASSERT_TRUE(file.Read(1, read));
    // Read by number returns a gap as 1272 blanks rather than failing.
    EXPECT_EQ(read.Bytes(), Blanks(1272));
    std::vector<std::int64_t> numbers;
    std::vector<std::string> dataKubun;
    // The return value 2 counts the two gap records passed over; only record 3 reaches the
    // callback.
    EXPECT_EQ(file.ForEach("test",
                           [&](std::int64_t n, RecordView<LayoutRA> r) {
                               numbers.push_back(n);
                               dataKubun.emplace_back(r.Get(kDataKubun<LayoutRA>));
                           }),
              2);
    EXPECT_EQ(numbers, (std::vector<std::int64_t>{3}));
    EXPECT_EQ(dataKubun, (std::vector<std::string>{"2"}));
}

TEST(WeekRecordFile, FullRewriteReplacesTheContent) {
    testsupport::TempAppFolder folder;
    folder.Write("RATHISWEEKNNEW.dat", RaBytes('2', "01") + RaBytes('2', "02") + RaBytes('2', "03"));
    const WeekFileRA file(folder / "RATHISWEEKNNEW.dat");
    // Three records become one, so the file is 1272 bytes long.
    file.RewriteAll({Stored(RaBytes('4', "11"))});
    EXPECT_EQ(folder.Read("RATHISWEEKNNEW.dat"), RaBytes('4', "11"));
    file.Remove();
    EXPECT_FALSE(folder.Exists("RATHISWEEKNNEW.dat"));
}

}  // namespace
