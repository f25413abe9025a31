/*
 * Checks the runner card report. Whole-file tests drive ShutsubahyoRaceWriter over fixture races
 * and compare each day's file with hand-written golden files. Block tests call the functions that
 * compose HS, K, S, CM and AT lines and the speed text, on races built by the reportweek helpers.
 * File names join the race's fourteen-digit day key with "mmk" in mode 0 and "mmkRCM" in mode 1.
 * Most cases run both modes, and the file tests run each mode twice with a fresh writer, so the
 * second pass must leave the same text as the first. Each composing call gets a LineNotes, which
 * the tests expect to stay empty.
 */
#include "reports/shutsubahyo_race.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/numbers.h"
#include "common/text_file.h"
#include "report_fixtures.h"
#include "support/report_week.h"
#include "support/temp_folder.h"

namespace {

using reportweek::Entry;
using reportweek::PayoutBuilder;
using workbench::RaceState;

using reportfixtures::Cp;
using reportfixtures::FixtureWeek;
using reportfixtures::FourRunnerDay;
using reportfixtures::Golden;

// Binds the shared fixture runner to the card writer, passing "WriteShutsubahyoRace" as its name;
// each loop pass builds a new one, so no writer state carries from one run to the next.
struct CardRun : reportfixtures::WriterRun<reports::ShutsubahyoRaceWriter> {
    CardRun() : WriterRun("WriteShutsubahyoRace") {}
};

class ShutsubahyoFiles : public ::testing::Test {
protected:
    testsupport::TempAppFolder dir;
    // Creates the SHUTSUBAHYO folder under the temporary app folder before each test; the tests
    // read the written day files from there.
    void SetUp() override { std::filesystem::create_directories(dir / "SHUTSUBAHYO"); }
};

TEST_F(ShutsubahyoFiles, BothModesMatchTheHandWrittenCardsAndASecondRunRewritesThem) {
    // Mode picks both the file name and the golden. The second run writes over the file the first
    // run left behind, so a match on that run shows the file is rewritten rather than appended to.
    for (std::int16_t mode : {0, 1})
        for (int run = 0; run < 2; ++run) {
            CardRun r;
            for (const RaceState& race : FourRunnerDay(mode)) r.Write(race);
            EXPECT_EQ(dir.Read(mode ? "SHUTSUBAHYO/20251101050302mmkRCM.txt" : "SHUTSUBAHYO/20251101050302mmk.txt"),
                      Golden(mode ? "mmkRCM.txt" : "mmk.txt"))
                << "mode " << mode << " run " << run;
            // No logged step may fail, in either mode or run.
            EXPECT_EQ(r.log.StepsFailed(), 0);
        }
}

TEST_F(ShutsubahyoFiles, EachDayOfTheWeekIsWrittenWholeThoughAnotherDayCameInBetween) {
    for (std::int16_t mode : {0, 1})
        for (int run = 0; run < 2; ++run) {
            CardRun r;
            // FixtureWeek holds races of two days, with a race of the other day coming between
            // those of one day; both day files must still equal their whole goldens rather than a
            // part cut off where the day changed.
            for (const RaceState& race : FixtureWeek(mode)) r.Write(race);
            const std::string suffix = mode ? "mmkRCM" : "mmk";
            EXPECT_EQ(dir.Read("SHUTSUBAHYO/20251101050302" + suffix + ".txt"), Golden(suffix + ".txt"))
                << "mode " << mode << " run " << run;
            EXPECT_EQ(dir.Read("SHUTSUBAHYO/20251102060301" + suffix + ".txt"), Golden(suffix + "_dayB.txt"))
                << "mode " << mode << " run " << run;
            EXPECT_EQ(r.log.StepsFailed(), 0);
        }
    // Checked once, after all four passes: none of them may have written an error log file.
    EXPECT_FALSE(std::filesystem::exists(dir / "ERRORLOG.txt"));
}

TEST(ShutsubahyoBlock, AGapInTheRunnerFileAndADeadHeatForFirst) {
    RaceState race = reportweek::GapDeadHeatRace(1);
    // The race built with argument 1 gets the payout record in CurHr before composing; its block
    // must match the golden mmkRCM_gap.txt and add no notes.
    race.CurHr = reportweek::GapDeadHeatPayout().Record();
    reports::LineNotes notes;
    EXPECT_EQ(reports::ComposeShutsubahyoRace(race, reportweek::Codes(), false, notes), Golden("mmkRCM_gap.txt"));
    EXPECT_TRUE(notes.empty());

    // Before the results horse 7 keeps its rank and speed; its texts are empty, its age two blanks.
    const std::vector<std::string> hs = common::SplitLines(reports::CardHsLines(reportweek::GapDeadHeatRace(0)));
    // GapDeadHeatRace(0) must give sixteen HS lines; index 6 is the seventh line, horse 7's.
    ASSERT_EQ(hs.size(), 16u);
    EXPECT_EQ(hs[6], "\"HS\",\"7\",\"\",\" 7\",\"16\",\"\",\"  \",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\" 16\"");
}

/// A race of `pairs` pair and `trios` trio tickets: pair place k is horses k and k + 1 (mod 18),
/// trio place k horses k, k + 1, k + 2, so each place's text is known.
RaceState TicketRace(std::string_view torokuTosu, int pairs, int trios, std::int16_t mode) {
    RaceState race = reportweek::Race("2025110105030207", mode, torokuTosu, "10");
    // Wraps numbers above 18 back to 1: horse(19) is 1, so pair place 18 is "1801" and trio place
    // 17 is "171801".
    auto horse = [](int h) { return (h - 1) % 18 + 1; };
    std::vector<std::string> p, t;
    for (int k = 1; k <= pairs; ++k) p.push_back(common::TwoDigits(horse(k)) + common::TwoDigits(horse(k + 1)));
    for (int k = 1; k <= trios; ++k)
        t.push_back(common::TwoDigits(horse(k)) + common::TwoDigits(horse(k + 1)) + common::TwoDigits(horse(k + 2)));
    // Each list is passed twice, as both lists of its kind, so the K and S lines come out the same
    // in both modes.
    reportweek::SetTickets(race, p, p, t, t);
    return race;
}

// Same wrap as TicketRace, right-aligned in two characters: Two(3) is " 3" and Two(19) is " 1", as
// the K and S lines show a place's horses.
std::string Two(int h) { return common::RightAlignedTwo((h - 1) % 18 + 1); }

TEST(ShutsubahyoTickets, KAndSFieldsFollowTheRegisteredCountAndTheListsLength) {
    struct Case {
        const char* toroku;
        int pairs, trios;        // places of the lists
        int pairShown, trioShown;  // places written, the rest placeholders
    };
    // Registered counts "04" and "00" show 6 pairs and 4 trios, "05" shows 6 and 7, and "06" shows
    // 12 and 14. "16", a blank count and "5 " show all 18 and 21. Short lists show only as many
    // places as they hold.
    for (const Case c : {Case{"04", 18, 21, 6, 4}, Case{"00", 18, 21, 6, 4}, Case{"05", 18, 21, 6, 7},
                         Case{"06", 18, 21, 12, 14}, Case{"16", 18, 21, 18, 21}, Case{"  ", 18, 21, 18, 21},
                         Case{"5 ", 18, 21, 18, 21}, Case{"16", 3, 1, 3, 1}, Case{"16", 10, 9, 10, 9}}) {
        std::string expectK, expectS;
        // Three K lines of six places and three S lines of seven cover 18 pairs and 21 trios; with
        // pairShown 6, K2 covers places 7 to 12 and holds only "  -  " placeholders.
        for (int line = 1; line <= 3; ++line) {
            expectK += "\"K" + std::to_string(line) + "\",\"1\"";
            for (int k = 6 * line - 5; k <= 6 * line; ++k)
                expectK += ",\"" + (k <= c.pairShown ? Two(k) + "-" + Two(k + 1) : std::string("  -  ")) + "\"";
            expectK += "\r\n";
            expectS += "\"S" + std::to_string(line) + "\",\"1\"";
            for (int k = 7 * line - 6; k <= 7 * line; ++k)
                expectS += ",\"" + (k <= c.trioShown ? Two(k) + "-" + Two(k + 1) + "-" + Two(k + 2) : std::string("  -  -  ")) +
                           "\"";
            expectS += "\r\n";
        }
        // Both modes expect the same text, because TicketRace passes each list twice.
        for (std::int16_t mode : {0, 1}) {
            const RaceState race = TicketRace(c.toroku, c.pairs, c.trios, mode);
            reports::LineNotes notes;
            EXPECT_EQ(reports::KLines(race, notes), expectK) << "'" << c.toroku << "' " << c.pairs;
            EXPECT_EQ(reports::SLines(race, notes), expectS) << "'" << c.toroku << "' " << c.trios;
            EXPECT_TRUE(notes.empty());
        }
    }
}

TEST(ShutsubahyoTickets, SLinesTakeTheValueOrderBeforeTheResultsAndTheNumberOrderAfter) {
    for (std::int16_t mode : {0, 1}) {
        RaceState race = reportweek::Race("2025110105030207", mode, "04", "10");
        // K takes the first pair list in both modes ("1203" shown as "12- 3"); S takes the first
        // trio list "031205" in mode 0 and the second, "030512", in mode 1.
        reportweek::SetTickets(race, {"1203"}, {"0312"}, {"031205"}, {"030512"});
        reports::LineNotes notes;
        EXPECT_EQ(reports::KLines(race, notes).substr(0, 20), "\"K1\",\"1\",\"12- 3\",\"  ");
        EXPECT_EQ(reports::SLines(race, notes).substr(0, 19), mode ? "\"S1\",\"1\",\" 3- 5-12\"" : "\"S1\",\"1\",\" 3-12- 5\"");
    }
}

TEST(ShutsubahyoRunners, SpeedIsTheIntegerPartOfValueTimes16666InFourCharacters) {
    struct Case {
        float value;
        const char* text;
    };
    // 60.5 gives 1008 and 58 gives 966. Short results get one leading blank (" 83", " 0"). 600
    // still fits as "9999", while 601 gives 10016, of which only the last four digits "0016" are
    // kept.
    for (const Case c : {Case{60.5f, "1008"}, Case{58.0f, " 966"}, Case{5.0f, " 83"}, Case{0.0f, " 0"},
                         Case{600.0f, "9999"}, Case{601.0f, "0016"}})
        EXPECT_EQ(reports::CardSpeedText(c.value), c.text) << c.value;
}

/// Prefix "CM","1"," and the line's end around a composed text given in UTF-8.
std::string CmLine(std::string_view utf8) { return "\"CM\",\"1\",\"" + Cp(utf8) + "\"\r\n"; }

/// A trio list of `places` places; place `at` is A B C = 12 5 7, the others trios of 1 to 4
/// (never 12, 5, 7 in any order).
RaceState TrioRace(int places, std::vector<std::pair<int, std::string>> keys) {
    // Mode 1 with registered count "16". Each place not named in keys holds "010203", and keys use
    // 1-based places. RunnerCount 12 lets a case put horse 13 above the count.
    RaceState race = reportweek::Race("2025110105030207", 1, "16", "10");
    std::vector<std::string> t(static_cast<std::size_t>(places), "010203");
    for (auto& [at, key] : keys) t[static_cast<std::size_t>(at - 1)] = key;
    // Only the trio lists are set, each list twice; both pair lists stay empty.
    reportweek::SetTickets(race, {}, {}, t, t);
    race.RunnerCount = 12;
    return race;
}

TEST(SantanTekichuCM, OrderTextsByTierAndOrder) {
    struct Case {
        int place;
        int order;
        const char* result;  // 3連単 Kumi: the order of 12 05 07
        const char* line;
    };
    // Trio places 1 to 7 are 本線, 8 to 14 準本線 and 15 to 21 伏兵, numbered within their tier, so place
    // 9 is 準本線2 and place 21 is 伏兵7. With A B C = 12 5 7 the orders are ABC 1, ACB 2, BAC 3, BCA
    // 4, CAB 5 and CBA 6. The blank before or after 的中 differs by case and is taken as written.
    const Case cases[] = {
        {3, 1, "120507", "本線3第1順的中12- 5- 7 45670円"},
        {3, 2, "120705", "本線3第2順的中12- 7- 5 45670円"},
        {3, 3, "051207", "本線3第3順的中 5-12- 7 45670円"},
        {3, 4, "050712", "本線3第4順的中 5- 7-12 45670円"},
        {3, 5, "071205", "本線3第5順的中 7-12- 5 45670円"},
        {3, 6, "070512", "本線3第6順的中 7- 5-12 45670円"},
        {9, 1, "120507", "準本線2第1順的中 12- 5- 7 45670円"},
        {9, 2, "120705", "準本線2第2順的中12- 7- 5 45670円"},
        {9, 3, "051207", "準本線2第3順 的中 5-12- 7 45670円"},
        {14, 6, "070512", "準本線7第6順 的中 7- 5-12 45670円"},
        {15, 1, "120507", "伏兵1第1順的中 12- 5- 7 45670円"},
        {16, 4, "050712", "伏兵2第4順 的中 5- 7-12 45670円"},
        {21, 5, "071205", "伏兵7第5順 的中 7-12- 5 45670円"},
    };
    for (const Case& c : cases) {
        const RaceState race = TrioRace(30, {{c.place, "120507"}});
        // A single 3連単 entry; its payout "000045670" is shown as 45670円, without the leading
        // zeros.
        const records::StoredHR hr = PayoutBuilder(race.RaceId).Sanrentan({{c.result, "000045670", "0001"}}).Record();
        reports::LineNotes notes;
        EXPECT_EQ(reports::WriteSantanTekichuCM(race, hr, notes), CmLine(c.line)) << c.place << " " << c.order;
    }
}

TEST(SantanTekichuCM, EntriesInUseDeadHeatsAndResultsBeyondTheTiers) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, std::string>> keys;
        std::vector<Entry> entries;
        std::string lines;  // UTF-8 composed texts, one CM line each
    };
    // A first all-zero entry ends the list before the matching second entry, and no entries give
    // no line. A trio at place 30 lies beyond the tiers and gives nothing. In the dead heat,
    // "091008" is order 4 of A B C = 8 9 10 at place 20 (伏兵6), and the place-2 line still comes
    // first. A third all-zero entry stops before "080910". Horse 13, above RunnerCount 12, gives a
    // line of only the combination and payout.
    const std::vector<Case> cases = {
        {"entry 1 zeros", {{3, "120507"}}, {{"000000", "000000000", "0000"}, {"120507", "000045670", "0001"}}, ""},
        {"entry 1 blank", {{3, "120507"}}, {}, ""},
        {"found only at place 30", {{30, "120507"}}, {{"120507", "000045670", "0001"}}, ""},
        {"dead heat, places 20 and 2 in entry order",
         {{2, "120507"}, {20, "080910"}},
         {{"091008", "000001000", "0002"}, {"120507", "000045670", "0001"}},
         "本線2第1順的中12- 5- 7 45670円\n伏兵6第4順 的中 9-10- 8 1000円\n"},
        {"entry 3 zeros ends the entries",
         {{2, "120507"}, {4, "080910"}},
         {{"120507", "000045670", "0001"}, {"120705", "000045000", "0001"}, {"000000", "000000000", "0000"},
          {"080910", "000000500", "0003"}},
         "本線2第1順的中12- 5- 7 45670円\n本線2第2順的中12- 7- 5 45000円\n"},
        {"a horse above the runner count", {{3, "120507"}}, {{"130507", "000123450", "0099"}}, "13- 5- 7 123450円\n"},
    };
    for (const Case& c : cases) {
        const RaceState race = TrioRace(30, c.keys);
        const records::StoredHR hr = PayoutBuilder(race.RaceId).Sanrentan(c.entries).Record();
        std::string expected;
        // Cuts lines at each '\n' into one CM line per text; an empty lines string gives an empty
        // expectation.
        for (std::size_t at = 0, end; (end = c.lines.find('\n', at)) != std::string::npos; at = end + 1)
            expected += CmLine(c.lines.substr(at, end - at));
        reports::LineNotes notes;
        EXPECT_EQ(reports::WriteSantanTekichuCM(race, hr, notes), expected) << c.what;
    }
}

/// "AT" line from UTF-8 fields.
std::string AtLine(std::string_view number, std::string_view code, std::string_view text, std::string_view kumi,
                   std::string_view pay) {
    // Only the text field goes through Cp; number, code, combination and payout are written as
    // given.
    return "\"AT\",\"" + std::string(number) + "\",\"" + std::string(code) + "\",\"" + Cp(text) + "\",\"" +
           std::string(kumi) + "\",\"" + std::string(pay) + "\"\r\n";
}

TEST(ShutsubahyoHits, DeadHeatsFourthWideAndMatchesBeyondTheTiers) {
    // 25 pairs; the number-ordered list and the value-ordered list hold the same pairs.
    RaceState race = reportweek::Race("2025110105030207", 1, "16", "10");
    // "1718" fills every place not set below, in both lists.
    std::vector<std::string> list(25, "1718"), str(25, "1718");
    list[7] = "1203", str[7] = "0312";    // place 8: 馬単 0312 is its reverse
    list[1] = "0104", str[1] = "0104";    // place 2
    list[2] = "0506", str[2] = "0506";    // place 3
    list[3] = "0708", str[3] = "0708";    // place 4
    list[4] = "0910", str[4] = "0910";    // place 5
    list[24] = "1516", str[24] = "1516";  // place 25, beyond the tiers
    reportweek::SetTickets(race, list, str, {}, {});
    // Hit numbers follow the payout entries. 馬連 1516 is hit 1, at place 25 beyond the tiers, so it
    // writes no line and the first AT line is number 2. The four ワイド are hits 2 to 5, and the two
    // 馬単 are hits 6 and 7.
    const records::StoredHR hr =
        PayoutBuilder(race.RaceId)
            .Umaren({{"1516", "000009990", "050"}})
            .Wide({{"0104", "000000200", "001"},
                   {"0506", "000000300", "002"},
                   {"0708", "000000400", "003"},
                   {"0910", "000000500", "004"}})
            .Umatan({{"0312", "000001200", "010"}, {"0104", "000001300", "011"}})
            .Record();
    reports::LineNotes notes;
    // 馬単 0104 matches place 2 as listed (正順). 0312 is the reverse of place 8's "1203" in the
    // number-ordered list (逆順), and its line shows " 3-12" with a hyphen.
    EXPECT_EQ(reports::CardHitLines(race, hr, notes),
              AtLine("2", "2", "本線2 的中", " 1- 4", "200") + AtLine("3", "3", "本線3 的中", " 5- 6", "300") +
                  AtLine("4", "4", "本線4 的中", " 7- 8", "400") +
                  // hit 5, the fourth ワイド, has no line; 馬単 with a hyphen.
                  AtLine("6", "5", "本線正順的中", " 1- 4", "1300") + AtLine("7", "5", "準本逆順的中", " 3-12", "1200"));
    EXPECT_TRUE(notes.empty());
}

}  // namespace
