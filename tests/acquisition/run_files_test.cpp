/*
 * Tests the run-file side of acquisition. ReadKeyList reads a list of quoted keys with CR LF line
 * ends, or throws. HorseRuns places runner records by run identity and version date. JoinAdjacent
 * merges views that follow one another in memory. RebuildHorseRunFiles writes one file under
 * UMAGOTOTHISWEEKN for each listed horse, from KETTONUMTHISWEEKN.dat and SETHISWEEKNNEW.dat. Two
 * hand-written procedures, PlacedByStringKeys and RecordByRecord, are run on random records and
 * must give the same bytes as the real code. Each test writes its inputs into a fresh
 * TempAppFolder, and RecordingHost keeps the host calls so the tests can check them.
 */
#include "acquisition/run_files.h"

#include <cstdint>
#include <random>
#include <stdexcept>
#include <string_view>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "acquisition/structure_fixtures.h"
#include "common/record_file.h"
#include "records/keys.h"
#include "records/record.h"
#include "support/recording_host.h"
#include "support/temp_folder.h"

namespace {

using namespace structuretest;
using Strings = std::vector<std::string>;

// One placement: the run (race number, horse number, racecourse) and the record's version date.
struct Placement {
    const char* raceNum;
    const char* umaban;
    const char* makeDate;
    // Defaults to "05", so only the racecourse case sets a different course.
    const char* jyo = "05";
};

struct PlaceCase {
    const char* what;
    std::vector<Placement> placements;  // tagged p1, p2, ... in this order
    // The tags expected in the placed bytes, in slot order.
    Strings after;
};

// A key list is read whole or not at all: one found damaged throws, naming the file and the line.
TEST(KeyList, ADamagedListIsNotUsed) {
    struct Case {
        const char* name;
        std::string content;
        std::string thrown;  // "" for a list read
    };
    const Case cases[] = {
        {"sound", "\"2016100001\"\r\n\"2016100002\"\r\n", ""},
        {"cut inside a line", "\"2016100001\"\r\n\"20161", "KETTONUMTHISWEEKN.dat line 2: the file ends inside this line"},
        {"the last line without its CR LF", "\"2016100001\"\r\n\"2016100002\"",
         "KETTONUMTHISWEEKN.dat line 2: the file ends inside this line"},
        {"cut between the CR and the LF of its last line", "\"2016100001\"\r\n\"2016100002\"\r",
         "KETTONUMTHISWEEKN.dat line 2: the file ends inside this line"},
        {"a line whose end was blanked", "\"2016100001\"  \"2016100002\"\r\n",
         "KETTONUMTHISWEEKN.dat line 1: its first value cannot be read"},
        {"two keys on a line", "\"2016100001\",\"2016100002\"\r\n", "KETTONUMTHISWEEKN.dat line 1: a \"key\" line holds 2 values"},
        // Each key stands once, wherever the second one would stand.
        {"written twice over", "\"2016100001\"\r\n\"2016100002\"\r\n\"2016100001\"\r\n\"2016100002\"\r\n",
         "KETTONUMTHISWEEKN.dat line 3: the same key as line 1 stands a second time (and 1 lines more): the list is not used"},
        {"a key again in other bytes", "\"2016100001\"\r\n\"2016100002\"\r\n2016100001\r\n",
         "KETTONUMTHISWEEKN.dat line 3: the same key as line 1 stands a second time: the list is not used"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh folder per case, so no file from an earlier case is read.
        testsupport::TempAppFolder dir;
        dir.Write("KETTONUMTHISWEEKN.dat", c.content);
        if (c.thrown.empty()) {
            EXPECT_EQ(acquisition::ReadKeyList(dir / "KETTONUMTHISWEEKN.dat"), (Strings{"2016100001", "2016100002"}));
            continue;
        }
        try {
            acquisition::ReadKeyList(dir / "KETTONUMTHISWEEKN.dat");
            ADD_FAILURE() << "read as a sound list";
        } catch (const std::runtime_error& e) {
            // Only a substring is matched, so the message may carry the full path before the file
            // name.
            EXPECT_NE(std::string(e.what()).find(c.thrown), std::string::npos) << e.what();
        }
    }
}

TEST(HorseRuns, PlacesEachVersionByTheRunFileRule) {
    // A newer or equal version goes into the first stored slot of the same run whose date is not
    // later. Trace of the fifth case: p1 (10) is stored, p2 (08) is appended because 10 is later,
    // then p3 (09) skips p1 (10 > 09) and replaces p2 (08 <= 09), giving p1, p3.
    const std::vector<PlaceCase> cases = {
        {"a newer version takes the place of the stored one",
         {{"01", "03", "20241008"}, {"05", "07", "20241008"}, {"01", "03", "20241010"}}, {"p3", "p2"}},
        {"a version of the same date replaces too", {{"01", "03", "20241010"}, {"01", "03", "20241010"}}, {"p2"}},
        {"an older version is added at the end", {{"01", "03", "20241010"}, {"01", "03", "20241008"}}, {"p1", "p2"}},
        {"held twice, both not later: the first is replaced",
         {{"01", "03", "20241010"}, {"01", "03", "20241008"}, {"01", "03", "20241012"}}, {"p3", "p2"}},
        {"held twice, only the second not later: the second is replaced",
         {{"01", "03", "20241010"}, {"01", "03", "20241008"}, {"01", "03", "20241009"}}, {"p1", "p3"}},
        {"another horse number is another run", {{"01", "03", "20241010"}, {"01", "04", "20241010"}}, {"p1", "p2"}},
        {"another race number is another run", {{"01", "03", "20241010"}, {"02", "03", "20241010"}}, {"p1", "p2"}},
        {"the racecourse does not tell runs apart",
         {{"01", "03", "20241010", "05"}, {"01", "03", "20241010", "06"}}, {"p2"}},
    };
    for (const PlaceCase& c : cases) {
        std::vector<std::string> records;
        for (std::size_t k = 0; k < c.placements.size(); ++k) {
            const Placement& p = c.placements[k];
            // Each record is tagged with its 1-based place in the input, so SeTags can show which
            // record holds each slot.
            records.push_back(Se('2', "20241012", p.jyo, p.raceNum, p.umaban, "2019100001",
                                 "p" + std::to_string(k + 1), p.makeDate));
        }
        acquisition::HorseRuns runs;
        for (const std::string& r : records) runs.Place(r);
        EXPECT_EQ(SeTags(runs.Bytes()), c.after) << c.what;
        // Count is the number of slots, not the number of records placed.
        EXPECT_EQ(runs.Count(), c.after.size()) << c.what;
    }
}

// The rule as it was first written: each record's run key made as a string and compared whole.
std::string PlacedByStringKeys(const std::vector<std::string>& records) {
    // The identity is copied into a string because the key it views dies at the end of each
    // iteration. The record view points into the caller's vector, which outlives this function.
    struct Run {
        std::string identity;
        std::int64_t version;
        std::string_view record;
    };
    std::vector<Run> runs;
    for (const std::string& record : records) {
        std::string buffer;
        // RunKey gets the record as RecordAsRead gives it, with buffer as its storage, and the key
        // is made before the buffer goes out of scope.
        const std::string key =
            records::RunKey(records::RecordView<records::LayoutSE>(acquisition::RecordAsRead(record, buffer)));
        const std::string_view identity = records::RunIdentity(key);
        const std::int64_t version = records::RunVersion(key);
        bool placed = false;
        // Only the first stored run with the same identity and a version not later is replaced;
        // the break keeps a second match from also changing.
        for (Run& run : runs) {
            if (run.identity == identity && run.version <= version) {
                run.version = version;
                run.record = record;
                placed = true;
                break;
            }
        }
        // With no match the record opens a new slot, so slots keep the order in which each run
        // first appears.
        if (!placed) runs.push_back(Run{std::string(identity), version, record});
    }
    std::string bytes;
    for (const Run& run : runs) bytes.append(run.record);
    return bytes;
}

// Runs held in place must tell runs apart exactly as whole string keys did: zero bytes in a key
// field (read as blanks), blank fields, and short records whose keys stop early.
TEST(HorseRuns, PlacesAsWholeStringKeysDo) {
    const std::string zeros(2, '\0');
    const std::vector<std::string> umabans = {"01", "02", "  ", zeros};
    const std::vector<std::string> makeDates = {"20241008", "20241010", "2024101 ", "        ", std::string(8, '\0')};
    // The length 555 appears four times so that most records are whole. Shorter cuts end inside
    // key fields, using the positions given above RecordByRecord: 3 stops before MakeDate, 8
    // inside it, 12 after the first date byte, 29 inside Umaban, 30 right after it, 31 one byte
    // into KettoNum, and 40 at its end.
    const std::vector<std::size_t> cuts = {555, 555, 555, 555, 40, 31, 30, 29, 12, 8, 3};
    // A fixed seed, so a failing trial number can be rerun exactly.
    std::mt19937 random(36);
    for (int trial = 0; trial < 300; ++trial) {
        std::vector<std::string> records;
        const int count = 1 + static_cast<int>(random() % 12);
        for (int k = 0; k < count; ++k) {
            // Three records in four belong to horse 2019100001, so records often share a run.
            std::string record = Se('2', random() % 2 ? "20241012" : "20241013", "05", random() % 2 ? "01" : "02",
                                    umabans[random() % umabans.size()], random() % 4 ? "2019100001" : "2019100002",
                                    "p" + std::to_string(k + 1), makeDates[random() % makeDates.size()]);
            records.push_back(record.substr(0, cuts[random() % cuts.size()]));
        }
        acquisition::HorseRuns runs;
        for (const std::string& r : records) runs.Place(r);
        // ASSERT stops at the first mismatching trial instead of reporting 300.
        ASSERT_EQ(runs.Bytes(), PlacedByStringKeys(records)) << "trial " << trial;
    }
}

TEST(JoinAdjacent, JoinsViewsThatFollowOneAnotherInMemoryOnly) {
    // All views come from one buffer, so whether two views are adjacent depends only on their
    // addresses.
    const std::string_view bytes = "aaabbbcccddd";
    const std::string_view a = bytes.substr(0, 3), b = bytes.substr(3, 3), c = bytes.substr(6, 3),
                           d = bytes.substr(9, 3);
    // Trace of the last case: a ends at 3, where b begins, so they join into bytes 0 to 6; d
    // starts at 9, not 6, so it starts a new piece; c starts at 6, not at d's end of 12, so it
    // stands alone.
    const struct {
        std::vector<std::string_view> records;
        std::vector<std::string_view> pieces;
    } cases[] = {
        {{}, {}},
        {{a}, {a}},
        {{a, b, c, d}, {bytes}},
        {{a, c, d}, {a, bytes.substr(6)}},
        {{b, a}, {b, a}},                      // in memory order only
        {{a, a}, {a, a}},                      // the same record twice is not joined
        {{a, b, d, c}, {bytes.substr(0, 6), d, c}},
    };
    for (const auto& c : cases) {
        const std::vector<std::string_view> pieces = acquisition::JoinAdjacent(c.records);
        ASSERT_EQ(pieces.size(), c.pieces.size());
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            // Both the pointer and the size are compared, so each piece must point into the
            // original bytes rather than into a copy.
            EXPECT_EQ(pieces[i].data(), c.pieces[i].data());
            EXPECT_EQ(pieces[i].size(), c.pieces[i].size());
        }
    }
}

struct RunFileWeek {
    testsupport::TempAppFolder folder;
    testsupport::RecordingHost host;
    std::vector<std::string> se;

    RunFileWeek() {
        // Of the five keys, "../ESCAPE1" and "12345" are not registration numbers.
        folder.Write("KETTONUMTHISWEEKN.dat",
                     "\"2019100001\"\r\n\"2019100002\"\r\n\"../ESCAPE1\"\r\n\"12345\"\r\n\"2019100003\"\r\n");
        // se[0] and se[2] are one run (same date, race 01, horse 03) made on 20241008 and
        // 20241010, so the later se[2] takes the earlier one's slot. se[4] carries a bad number
        // and se[6] a horse that is not listed.
        se = {
            Se('2', "20241012", "05", "01", "03", "2019100001", "x-kind2", "20241008"),
            Se('7', "20240915", "06", "04", "08", "2019100001", "older-run", "20240916"),
            Se('4', "20241012", "05", "01", "03", "2019100001", "x-kind4", "20241010"),
            Se('9', "20241013", "05", "02", "05", "2019100001", "cancelled", "20241011"),
            Se('2', "20241012", "05", "03", "01", "../ESCAPE1", "escape"),
            Se('2', "20241012", "05", "03", "02", "2019100003", "h3"),
            Se('2', "20241012", "05", "03", "04", "2019999999", "not-listed"),
        };
        folder.Write("SETHISWEEKNNEW.dat", Join(se));
        // Existing run files: the listed horse's file is rebuilt, and the unlisted one must
        // survive untouched.
        folder.Write("UMAGOTOTHISWEEKN/2019100001.dat", "last week's runs of a listed horse");
        folder.Write("UMAGOTOTHISWEEKN/2018000009.dat", "last week's runs of an unlisted horse");
    }
};

TEST(RebuildHorseRunFiles, EveryListedHorseGetsItsRunsAndNothingElseChanges) {
    RunFileWeek week;
    const acquisition::RunFileSummary summary = acquisition::RebuildHorseRunFiles(week.host, "test step");

    // The kind 4 version took the kind 2 one's place; the cancelled run is written like any other.
    EXPECT_EQ(week.folder.Read("UMAGOTOTHISWEEKN/2019100001.dat"), week.se[2] + week.se[1] + week.se[3]);
    EXPECT_EQ(week.folder.Read("UMAGOTOTHISWEEKN/2019100003.dat"), week.se[5]);
    EXPECT_TRUE(week.folder.Exists("UMAGOTOTHISWEEKN/2019100002.dat"));  // listed, no runs: empty
    EXPECT_EQ(week.folder.Read("UMAGOTOTHISWEEKN/2019100002.dat"), "");
    EXPECT_EQ(week.folder.Read("UMAGOTOTHISWEEKN/2018000009.dat"), "last week's runs of an unlisted horse");
    EXPECT_FALSE(week.folder.Exists("UMAGOTOTHISWEEKN/2019999999.dat"));

    // All five lines of the list count as listed horses, including the two bad ones that are
    // passed over.
    EXPECT_EQ(summary.listedHorses, 5);
    EXPECT_EQ(summary.filesWritten, 3);
    EXPECT_EQ(summary.horsesPassedOver, 2);
    EXPECT_EQ(summary.runnerRecords, 7);
    // Four placements for horse 1 plus one for horse 3; se[4] and se[6] are not placed.
    EXPECT_EQ(summary.recordsPlaced, 5);
    EXPECT_EQ(summary.filesUnchanged, 0);
    bool pumped = false;
    for (const auto& call : week.host.calls) pumped = pumped || call.what == "pumpEvents";
    EXPECT_TRUE(pumped);
}

TEST(RebuildHorseRunFiles, AFileThatHoldsItsRunsAlreadyIsLeftAlone) {
    RunFileWeek week;
    acquisition::RebuildHorseRunFiles(week.host, "test step");
    // A file rewritten by replacing it gets a new inode, while a file that is left alone keeps its
    // old one.
    const auto inode = [&](const char* name) {
        struct stat st {};
        ::stat((week.folder / name).c_str(), &st);
        return st.st_ino;
    };
    const auto before1 = inode("UMAGOTOTHISWEEKN/2019100001.dat");
    const auto before3 = inode("UMAGOTOTHISWEEKN/2019100003.dat");

    // Horse 3's run gets a newer version; horse 1's runs stay as they were.
    week.se[5] = Se('4', "20241012", "05", "03", "02", "2019100003", "h3-new", "20241011");
    week.folder.Write("SETHISWEEKNNEW.dat", Join(week.se));
    const acquisition::RunFileSummary again = acquisition::RebuildHorseRunFiles(week.host, "test step");

    // The count stays at 3 for the three valid horses, two of them found already holding their
    // runs.
    EXPECT_EQ(again.filesWritten, 3);
    EXPECT_EQ(again.filesUnchanged, 2);  // horses 1 and 2
    EXPECT_EQ(inode("UMAGOTOTHISWEEKN/2019100001.dat"), before1);
    // Only horse 3's file is written anew, because its runner record changed.
    EXPECT_NE(inode("UMAGOTOTHISWEEKN/2019100003.dat"), before3);
    EXPECT_EQ(week.folder.Read("UMAGOTOTHISWEEKN/2019100003.dat"), week.se[5]);
    EXPECT_EQ(week.folder.Read("UMAGOTOTHISWEEKN/2019100001.dat"), week.se[2] + week.se[1] + week.se[3]);
}

TEST(RebuildHorseRunFiles, BadRegistrationNumbersNeverBecomePaths) {
    RunFileWeek week;
    acquisition::RebuildHorseRunFiles(week.host, "test step");

    EXPECT_FALSE(week.folder.Exists("ESCAPE1.dat"));
    // The path ".." would lead to the folder's parent; no file is made there either.
    EXPECT_FALSE(std::filesystem::exists(week.folder.Path().parent_path() / "ESCAPE1.dat"));
    EXPECT_FALSE(week.folder.Exists("UMAGOTOTHISWEEKN/12345.dat"));
    const std::string log = week.folder.Read("ERRORLOG.txt");
    EXPECT_NE(log.find("[test step]"), std::string::npos) << log;
    EXPECT_NE(log.find("../ESCAPE1"), std::string::npos) << log;
    // A bad list entry is logged with the file it came from.
    EXPECT_NE(log.find("\"12345\" of KETTONUMTHISWEEKN.dat"), std::string::npos) << log;
}

// A runner record whose registration number is not ten digits belongs to no listed horse: it is
// logged with the file, its record number and the number (a control byte escaped), and counted
// among the records passed over; the records around it are placed.
TEST(RebuildHorseRunFiles, ARunnerRecordWithABadRegistrationNumberIsToldAndCounted) {
    struct Case {
        const char* name;
        std::string kettoNum;  // as put at KettoNum (blank-padded to ten)
        std::string logged;
    };
    // The last column is the number as it appears in the log: padded with a blank, with a control
    // byte escaped as \r, and with a zero byte shown as a blank.
    const Case cases[] = {
        {"nine digits", "201910000", "\"201910000 \""},
        {"letters", "20191000AB", "\"20191000AB\""},
        {"a control byte", std::string("2019\r00001"), "\"2019\\r00001\""},
        {"a zero byte, read as a blank", std::string("201910000\0", 10), "\"201910000 \""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempAppFolder folder;
        testsupport::RecordingHost host;
        folder.Write("KETTONUMTHISWEEKN.dat", "\"2019100001\"\r\n");
        const std::string before = Se('2', "20241012", "05", "01", "03", "2019100001", "r1");
        const std::string bad = Se('2', "20241012", "05", "02", "03", c.kettoNum, "bad");
        const std::string after = Se('2', "20241012", "05", "03", "03", "2019100001", "r3");
        folder.Write("SETHISWEEKNNEW.dat", before + bad + after);

        const acquisition::RunFileSummary summary = acquisition::RebuildHorseRunFiles(host, "test step");

        // The bad record sits between the two good ones, and both of those are still placed.
        EXPECT_EQ(folder.Read("UMAGOTOTHISWEEKN/2019100001.dat"), before + after);
        EXPECT_EQ(summary.recordsPassedOver, 1);
        EXPECT_EQ(summary.recordsPlaced, 2);
        const std::string log = folder.Exists("ERRORLOG.txt") ? folder.Read("ERRORLOG.txt") : std::string();
        // Records are numbered from 1, so the middle record is record 2.
        EXPECT_NE(log.find("[test step] " + (folder / "SETHISWEEKNNEW.dat").string() + " record 2: registration number " +
                           c.logged + " is not ten digits"),
                  std::string::npos)
            << log;
    }
}

// A sorted runner file cut inside a record, or with bytes added: the whole records before are
// placed, and the bytes after them are logged and counted as passed over, not lost on the way.
TEST(RebuildHorseRunFiles, BytesAfterTheLastWholeRecordAreTold) {
    // A tail of 300 bytes cuts inside the second record; a tail of 1 leaves a single stray byte.
    // Both cases must report the exact count.
    for (const std::size_t tail : {std::size_t{300}, std::size_t{1}}) {
        SCOPED_TRACE(tail);
        testsupport::TempAppFolder folder;
        testsupport::RecordingHost host;
        folder.Write("KETTONUMTHISWEEKN.dat", "\"2019100001\"\r\n");
        const std::string first = Se('2', "20241012", "05", "01", "03", "2019100001", "r1");
        const std::string second = Se('2', "20241012", "05", "02", "03", "2019100001", "r2");
        folder.Write("SETHISWEEKNNEW.dat", first + second.substr(0, tail));

        const acquisition::RunFileSummary summary = acquisition::RebuildHorseRunFiles(host, "test step");

        // Only the one whole record reaches the run file.
        EXPECT_EQ(folder.Read("UMAGOTOTHISWEEKN/2019100001.dat"), first);
        EXPECT_EQ(summary.recordsPassedOver, 1);
        EXPECT_NE(folder.Read("ERRORLOG.txt").find("[test step] " + (folder / "SETHISWEEKNNEW.dat").string() + ": " +
                                                   std::to_string(tail) + " bytes after record 1 are not a whole record"),
                  std::string::npos)
            << folder.Read("ERRORLOG.txt");
    }
}

// UMAGOTOTHISWEEKN is never made by the test, so RebuildHorseRunFiles has to create it.
TEST(RebuildHorseRunFiles, MakesTheRunFolderWhenItIsMissing) {
    testsupport::TempAppFolder folder;
    testsupport::RecordingHost host;
    folder.Write("KETTONUMTHISWEEKN.dat", "\"2019100001\"\r\n");
    const std::string record = Se('2', "20241012", "05", "01", "03", "2019100001", "r");
    folder.Write("SETHISWEEKNNEW.dat", record);
    acquisition::RebuildHorseRunFiles(host, "test step");
    EXPECT_EQ(folder.Read("UMAGOTOTHISWEEKN/2019100001.dat"), record);
}

// The run files as the record-by-record procedure makes them: for every runner record, for every
// listed horse it belongs to, open the horse's file, read its stored records, write the record
// over the first one of the same run whose version date is not later, else append it. Run keys
// are cut at the documented positions: MakeDate 4-11, Year and MonthDay 12-19, RaceNum 26-27,
// Umaban 29-30, KettoNum 31-40.
void RecordByRecord(const std::filesystem::path& folder, const Strings& list, const std::string& runners) {
    // substr offsets are 0-based, so MakeDate at positions 4-11 starts at 3. The first 8
    // characters are the version, and the rest is the run identity.
    auto runKey = [](std::string_view r) {
        return std::string(r.substr(3, 8)) + std::string(r.substr(11, 8)) + std::string(r.substr(25, 2)) +
               std::string(r.substr(28, 2)) + std::string(r.substr(30, 10));
    };
    // Every listed horse gets a file that exists and is empty before any record is written,
    // matching the empty file RebuildHorseRunFiles makes for a horse with no runs.
    for (const std::string& horse : list) {
        common::RecordFile file(folder / (horse + ".dat"), kSeLength);
        file.Remove();
        file.RewriteAll({});
    }
    // Only whole records are read; a partial tail is ignored.
    for (std::size_t at = 0; at + kSeLength <= runners.size(); at += kSeLength) {
        const std::string r = runners.substr(at, kSeLength);
        const std::string key = runKey(r);
        for (const std::string& horse : list) {
            if (r.substr(30, 10) != horse) continue;
            common::RecordFile file(folder / (horse + ".dat"), kSeLength);
            const std::int64_t m = file.Count();
            // Record numbers start at 1, so m + 1 means append.
            std::int64_t target = m + 1;
            for (std::int64_t k = 1; k <= m; ++k) {
                const std::string stored = runKey(file.Read(k));
                // Dates are compared as numbers; this works because every MakeDate this test makes
                // is eight digits.
                if (stored.substr(8) == key.substr(8) && std::stoll(stored.substr(0, 8)) <= std::stoll(key.substr(0, 8))) {
                    target = k;
                    break;
                }
            }
            file.Write(target, r);
        }
    }
}

TEST(RebuildHorseRunFiles, SameBytesAsTheRecordByRecordProcedure) {
    testsupport::TempAppFolder folder;
    testsupport::RecordingHost host;
    std::mt19937 random(81224);
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    auto two = [](int n) { return std::string(1, static_cast<char>('0' + n / 10)) + static_cast<char>('0' + n % 10); };

    Strings list;
    // The list runs from h = 0, "2019110000", to h = 29, "2019110029", which gives 30 ten-digit
    // numbers.
    for (int h = 0; h < 30; ++h) list.push_back("20191" + std::to_string(10000 + h).substr(0, 5));
    std::string listFile;
    for (const std::string& h : list) listFile += "\"" + h + "\"\r\n";
    folder.Write("KETTONUMTHISWEEKN.dat", listFile);

    // Few runs per horse and few version dates, so that versions meet often, older ones included.
    std::string runners;
    for (int k = 0; k < 2000; ++k) {
        // Draws 30 and 31 both become 2019299999, a horse that is not in the list.
        const int horse = pick(32);  // 30 and 31 are not listed
        const std::string ketto = horse < 30 ? list[static_cast<std::size_t>(horse)] : "2019299999";
        const std::string date = "202410" + two(1 + pick(4));
        // Nine make dates against four race dates, so a run often receives a version older than
        // the one it holds.
        const std::string made = "202410" + two(1 + pick(9));
        runners += Se(static_cast<char>('1' + pick(7)), date, two(1 + pick(10)), two(1 + pick(3)),
                      two(1 + pick(2)), ketto, "r" + std::to_string(k), made);
    }
    folder.Write("SETHISWEEKNNEW.dat", runners);

    // The reference files go to their own folder, so the two outputs never overwrite each other.
    std::filesystem::create_directories(folder / "REFERENCE");
    RecordByRecord(folder / "REFERENCE", list, runners);
    acquisition::RebuildHorseRunFiles(host, "test step");

    std::size_t compared = 0;
    for (const std::string& h : list) {
        const std::string expected = folder.Read("REFERENCE/" + h + ".dat");
        EXPECT_EQ(folder.Read("UMAGOTOTHISWEEKN/" + h + ".dat"), expected) << h;
        // Counts the whole records across all reference files.
        compared += expected.size() / kSeLength;
    }
    // More than 1000 records must have been compared, so the check cannot pass merely because the
    // files were nearly empty.
    EXPECT_GT(compared, 1000u);  // the fixture really holds runs
}

}  // namespace
