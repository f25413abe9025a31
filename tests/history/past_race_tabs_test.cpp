/*
 * Checks history::FillPastRaceTabs, which reads the report TEKICHU/<key>lupRCM.txt inside a
 * temporary app folder and fills the race tabs, each with a title Text2, a race card grid RACEFG
 * and a hit grid TKFG. Each test writes report text built from the historytest line helpers, calls
 * the fill once or twice, and compares cells, colours and column widths. Later tests feed damaged
 * or repeated reports. They check that only a damaged line's own values go missing, that tabs past
 * the races read stay as PreparedRaceTab builds them, and that damage is counted in unreadable and
 * written to ERRORLOG.txt.
 */
#include "history/past_race_tabs.h"

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "history/stored_days.h"
#include "support/temp_folder.h"

namespace {

using historytest::Hs;
using historytest::Line;
using historytest::Q1;
using historytest::RaceHead;
namespace qb = common::qb;

// Key that names the report every test writes, as TEKICHU/<key>lupRCM.txt, and that also ends the
// selected list text.
constexpr const char* kKey = "20250308060205";
// List text as the fill receives it: a heading, a run of blanks, then the key.
const std::string kSelected = std::string("2025年03月08日2回中山5日目                  ") + kKey;
// Every tab title starts with this head of kSelected, and a tab for which no race line was read
// shows it alone.
const std::string kTitle20 = "2025年03月08日2回中山5日目  ";  // 18 characters and two blanks

// Replaces only the first match, so in a report of several races only race 1's copy of a repeated
// line changes. A missing match fails the calling test and returns the text unchanged.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// Builds a report with a day line and a place line, then for each race a RaceHead, two runner
// lines, Q1 and one bet-code-1 hit paying 1230. Race numbers are padded to two digits: n = 3 gives
// "03" and n = 10 gives "10", so the names run レース01, レース02 and on. Each race's first runner lands
// in card row 1 as "3  05".
std::string Day(int races) {
    std::string text = Line({"DY", "1", "20250308"}) + Line({"PL", "1", "2", "中山", "5", "11"});
    for (int n = 1; n <= races; ++n) {
        const std::string r = (n < 10 ? "0" : "") + std::to_string(n);
        text += RaceHead(r, "レース" + r, "1600") + Hs("1", "3", " 5", " 1", " 2", "12", "1.34.56") +
                Hs("2", "1", " 1", " 2", " 1", " 1", "1.35.00") + Q1() +
                Line({"AT", "1", "1", "本線1点目的中", " 1- 5", "1230"});
    }
    return text;
}

TEST(FillPastRaceTabs, Titles) {
    testsupport::TempAppFolder dir;
    std::string text = Day(2);
    // race 3 without a race name: the kind and age condition stand in its place
    text += historytest::Line({"RC", "3", "1050", "03", "", "３歳未勝利", "３歳未勝利", "G3", "ダ", "1600", "35", "曇稍"}) +
            Line({"RR", "n"}) + Line({"RC", "4", "1120", "", "", "x", "y", "", "芝", "1200", "40", ""}) + Line({"RR", "n"});
    // The race lines for races 3 and 4 follow Day(2)'s two races, so tabs 2 and 3 take them.
    dir.Write(std::string("TEKICHU/") + kKey + "lupRCM.txt", text);
    const auto tabs = history::FillPastRaceTabs(kKey, kSelected);
    // Race 1's title joins the two-digit race number with R, the race name and the remaining
    // race-line values after kTitle20.
    EXPECT_EQ(tabs.tabs[0].Text2, kTitle20 + "01R レース01３歳未勝利芝1600m  SD=35 晴良");
    EXPECT_EQ(tabs.tabs[2].Text2, kTitle20 + "03R ３歳未勝利３歳未勝利G3ダ1600m  SD=35 曇稍");
    EXPECT_EQ(tabs.tabs[3].Text2, kTitle20);  // an empty race number ends the title
    // Tabs 4 to 11 have no race line at all and keep only the head.
    for (int t = 4; t < 12; ++t) EXPECT_EQ(tabs.tabs[static_cast<std::size_t>(t)].Text2, kTitle20);
    EXPECT_EQ(history::RaceTabCaption(0), "1　R");
    EXPECT_EQ(history::RaceTabCaption(11), "12　R");
}

TEST(FillPastRaceTabs, RaceCardValuesAndRankColours) {
    testsupport::TempAppFolder dir;
    std::string text = RaceHead("01", "名", "1600") +
                       Hs("1", "3", " 5", " 1", " 2", "12", "1.34.56") +   // 01 yellow, 02 cyan, 12 white
                       Hs("2", "4", " 7", " 3", " 4", " 5", "1.35.00") +   // 03 green, 04 blue, 05 magenta
                       Hs("3", "5", "", " 2", "", "**", "") +              // no horse number, popularity, finish
                       Hs("", "6", "10", " 9", " 9", " 9", "") +           // no row: not shown
                       Hs("19", "8", "18", " 9", " 9", " 9", "") +         // outside the card
                       Q1();
    dir.Write(std::string("TEKICHU/") + kKey + "lupRCM.txt", text);
    const auto tabs = history::FillPastRaceTabs(kKey, kSelected);
    // A runner line's first value picks the card row. Column 0 joins the frame, two blanks and the
    // two-digit horse number, and columns 1 to 3 show the next three values as two digits.
    const auto& card = tabs.tabs[0].RACEFG;
    struct Case {
        int row, col;
        const char* text;
        std::int8_t colour;
    };
    // Values 1 to 5 in columns 1 to 3 each get their own colour, e.g. 01 light yellow and 05 light
    // magenta, while 12 stays white. An empty horse number leaves column 0 as the frame alone, and
    // "**" shows as empty. Neither the line with no row nor the one for row 19 writes anything, so
    // rows 4 and 18 stay empty. Row 0 holds captions and takes no colour.
    const std::vector<Case> cases = {
        {1, 0, "3  05", qb::kWhite}, {1, 1, "01", qb::kLightYellow}, {1, 2, "02", qb::kLightCyan},
        {1, 3, "12", qb::kWhite},    {1, 4, "牡", qb::kWhite},        {1, 6, "テストホース", qb::kWhite},
        {1, 10, "1.34.56", qb::kWhite}, {1, 13, "35.0", qb::kWhite},
        {2, 0, "4  07", qb::kWhite}, {2, 1, "03", qb::kLightGreen},  {2, 2, "04", qb::kLightBlue},
        {2, 3, "05", qb::kLightMagenta},
        {3, 0, "5", qb::kWhite},     {3, 1, "02", qb::kLightCyan},   {3, 2, "", qb::kWhite},
        {3, 3, "", qb::kWhite},      {3, 10, "", qb::kWhite},
        {4, 0, "", qb::kWhite},      {18, 0, "", qb::kWhite},
        {0, 0, "枠・馬番", qb::kNone}, {0, 13, "実上3F", qb::kNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.row) + "," + std::to_string(c.col));
        EXPECT_EQ(card.Text(c.row, c.col), c.text);
        EXPECT_EQ(card.Colour(c.row, c.col), c.colour);
    }
    // Column widths are set by the fill whatever the report holds.
    EXPECT_EQ(card.ColWidth(5), 500);
    EXPECT_EQ(card.ColWidth(6), 1700);
    EXPECT_EQ(card.ColWidth(7), 500);
    EXPECT_EQ(card.ColWidth(8), 1000);
    EXPECT_EQ(card.ColWidth(13), 1000);
}

TEST(FillPastRaceTabs, HitsByBetCode) {
    testsupport::TempAppFolder dir;
    // This hit line comes before any race line, so it belongs to no race and fills nothing.
    std::string text = Line({"AT", "1", "1", "before any race", "x", "1"}) + RaceHead("01", "名", "1600") +
                       Hs("1", "3", " 5", " 1", " 2", "12", "1.34.56") + Q1() +
                       Line({"AT", "1", "2", "準本線2点目的中", " 3- 5", "450"}) +
                       Line({"AT", "2", "6", "本線4点目的中", " 3- 5- 7", "2890"}) +
                       Line({"AT", "3", "8", "bet code 8", "x", "1"}) + Line({"AT", "", "1", "no number", "x", "1"});
    // Races 2 to 13 each add a code-7 hit whose combination is the race number, so tab 11 must
    // show "12" and race 13 has no tab to fill.
    for (int n = 2; n <= 13; ++n) {
        const std::string r = (n < 10 ? "0" : "") + std::to_string(n);
        text += RaceHead(r, "名", "1600") + Q1() + Line({"AT", "1", "7", "伏兵", r, "99"});
    }
    dir.Write(std::string("TEKICHU/") + kKey + "lupRCM.txt", text);
    const auto tabs = history::FillPastRaceTabs(kKey, kSelected);
    // A hit line's second value picks the row of race 1's grid: code 2 writes row 2 and code 6
    // writes row 6. The lines with code 8 and with an empty first value add nothing, so rows 1, 3,
    // 4, 5 and 7 stay empty.
    const auto& hits = tabs.tabs[0].TKFG;
    // Column 0 carries the bet-type label whatever was read, and columns 1 to 3 copy the line's
    // text, combination and payout.
    EXPECT_EQ(hits.Text(2, 0), "ワイド1");
    EXPECT_EQ(hits.Text(2, 1), "準本線2点目的中");
    EXPECT_EQ(hits.Text(2, 2), " 3- 5");
    EXPECT_EQ(hits.Text(2, 3), "450");
    EXPECT_EQ(hits.Text(6, 0), "３連複");
    EXPECT_EQ(hits.Text(6, 3), "2890");
    for (int r : {1, 3, 4, 5, 7})
        for (int c = 1; c <= 3; ++c) EXPECT_EQ(hits.Text(r, c), "") << r;
    EXPECT_EQ(tabs.tabs[11].TKFG.Text(7, 2), "12");  // the thirteenth race is not shown
    EXPECT_EQ(hits.Text(0, 3), "配当（円）");
    EXPECT_EQ(hits.ColWidth(1), 1700);
    EXPECT_EQ(hits.ColWidth(3), -1);
}

TEST(FillPastRaceTabs, TwelveRacesThenTenLeavesTabsElevenAndTwelveAsPrepared) {
    testsupport::TempAppFolder dir;
    const std::string file = std::string("TEKICHU/") + kKey + "lupRCM.txt";
    dir.Write(file, Day(12));
    // The first load fills tabs 10 and 11 from races 11 and 12.
    auto tabs = history::FillPastRaceTabs(kKey, kSelected);
    EXPECT_EQ(tabs.tabs[11].RACEFG.Text(1, 0), "3  05");
    EXPECT_EQ(tabs.tabs[11].TKFG.Text(1, 3), "1230");
    // A second load, now of ten races, must not leave races 11 and 12 behind: those tabs must
    // equal PreparedRaceTab with the title head.
    dir.Write(file, Day(10));
    tabs = history::FillPastRaceTabs(kKey, kSelected);
    history::PastRaceTab prepared = history::PreparedRaceTab();
    prepared.Text2 = kTitle20;
    for (std::size_t t : {10u, 11u}) {
        const auto& tab = tabs.tabs[t];
        EXPECT_EQ(tab.Text2, prepared.Text2);
        for (int r = 0; r < history::kRaceCardRows; ++r)
            for (int c = 0; c < history::kRaceCardCols; ++c) {
                EXPECT_EQ(tab.RACEFG.Text(r, c), prepared.RACEFG.Text(r, c));
                EXPECT_EQ(tab.RACEFG.Colour(r, c), prepared.RACEFG.Colour(r, c));
            }
        for (int r = 0; r < history::kHitGridRows; ++r)
            for (int c = 0; c < history::kHitGridCols; ++c) EXPECT_EQ(tab.TKFG.Text(r, c), prepared.TKFG.Text(r, c));
    }
    // The prepared tab itself has white cells down to the last card cell and labelled bet rows, so
    // the comparison above checks real content.
    EXPECT_EQ(prepared.RACEFG.Colour(18, 13), qb::kWhite);
    EXPECT_EQ(prepared.TKFG.Text(7, 0), "３連単");
    // Tab 9, which is race 10, is still filled on the second load.
    EXPECT_EQ(tabs.tabs[9].TKFG.Text(1, 3), "1230");
}

// A report written twice over: the second copy's races would fill the tabs of races the day did
// not have. Nothing from the race met again on is shown, and the damage is told. A race met again
// is found by its number, whatever its other values.
TEST(FillPastRaceTabs, ARaceMetAgainFillsNoFurtherTab) {
    // Same six races with every 1230 payout changed to 4560 and every レース changed to コピー, searched
    // for in their CP932 form. No replacement contains the searched text, so each find moves on
    // past the last change.
    std::string otherValues = Day(6);
    for (const auto& [from, to] : {std::pair<std::string, std::string>{"1230", "4560"}, {common::ToCp932("レース"), common::ToCp932("コピー")}})
        for (std::size_t at = otherValues.find(from); at != std::string::npos; at = otherValues.find(from, at))
            otherValues.replace(at, from.size(), to);
    // Each pass appends a second copy to Day(6): once identical, once with other values.
    for (const std::string& copy : {Day(6), otherValues}) {
        SCOPED_TRACE(copy == Day(6) ? "copied byte for byte" : "the copy with other values");
        testsupport::TempAppFolder dir;
        dir.Write(std::string("TEKICHU/") + kKey + "lupRCM.txt", Day(6) + copy);
        const auto tabs = history::FillPastRaceTabs(kKey, kSelected);
        EXPECT_EQ(tabs.tabs[0].Text2, kTitle20 + "01R レース01３歳未勝利芝1600m  SD=35 晴良");
        // Payouts of 1230 in tabs 0 and 5 show that races 1 to 6 came from the first copy only.
        EXPECT_EQ(tabs.tabs[0].TKFG.Text(1, 3), "1230");
        EXPECT_EQ(tabs.tabs[5].TKFG.Text(1, 3), "1230");
        history::PastRaceTab prepared = history::PreparedRaceTab();
        prepared.Text2 = kTitle20;
        // Tabs 6 and on would have taken the copy's races, so each of them must still equal the
        // prepared tab.
        for (std::size_t t = 6; t < tabs.tabs.size(); ++t) {
            EXPECT_EQ(tabs.tabs[t].Text2, prepared.Text2) << t;
            for (int r = 0; r < history::kRaceCardRows; ++r)
                for (int c = 0; c < history::kRaceCardCols; ++c)
                    EXPECT_EQ(tabs.tabs[t].RACEFG.Text(r, c), prepared.RACEFG.Text(r, c));
            for (int r = 0; r < history::kHitGridRows; ++r)
                for (int c = 0; c < history::kHitGridCols; ++c) EXPECT_EQ(tabs.tabs[t].TKFG.Text(r, c), prepared.TKFG.Text(r, c));
        }
        EXPECT_GE(tabs.unreadable, 1);
        EXPECT_NE(dir.Read("ERRORLOG.txt").find("stands a second time"), std::string::npos);
    }
}

// Each report line fills from its own values only: a runner or hit line that lost a value fills
// nothing, the lines after it fill their own rows and races, and the damage is counted and logged.
TEST(FillPastRaceTabs, ADamagedLineFillsNothingAndMovesNoOtherLine) {
    const std::string report = std::string("TEKICHU/") + kKey + "lupRCM.txt";
    const std::string hs = Hs("1", "3", " 5", " 1", " 2", "12", "1.34.56");
    const std::string at = Line({"AT", "1", "1", "本線1点目的中", " 1- 5", "1230"});
    const std::string sound = Day(3);
    struct Case {
        const char* name;
        std::string file;
        std::string told;
    };
    // Each damaged file drops one value from the first match of a line, which belongs to race 1.
    // The runner line loses its frame value, the hit line loses one of its two leading 1 values,
    // and the race line loses the value after "3".
    const Case cases[] = {
        {"a runner line that lost a value", Replaced(sound, hs, Replaced(hs, ",\"3\",", ",")),
         "line 5: a \"HS\" line holds 16 values where it is written with 17: values are lost"},
        {"a hit line that lost a value", Replaced(sound, at, Replaced(at, "\"1\",\"1\",", "\"1\",")),
         "line 8: a \"AT\" line holds 5 values where it is written with 6: values are lost"},
        {"a race line that lost a value", Replaced(sound, "\"3\",\"1010\",", "\"3\","),
         "line 3: a \"RC\" line holds 11 values where it is written with 12: values are lost"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempAppFolder dir;
        dir.Write(report, sound);
        // The sound report is loaded first, so each case compares against its own clean result and
        // proves the sound file counts no damage.
        const auto clean = history::FillPastRaceTabs(kKey, kSelected);
        ASSERT_EQ(clean.unreadable, 0);
        dir.Write(report, c.file);
        const auto tabs = history::FillPastRaceTabs(kKey, kSelected);
        // Exactly one damaged line is counted. The log names the report path, the report line and
        // both value counts.
        EXPECT_EQ(tabs.unreadable, 1);
        EXPECT_NE(dir.Read("ERRORLOG.txt").find(report + " " + c.told), std::string::npos) << dir.Read("ERRORLOG.txt");
        // Race 1 lost what its damaged line held, and nothing else; races 2 and 3 are as they were.
        const auto& race1 = tabs.tabs[0];
        const auto& clean1 = clean.tabs[0];
        const bool rc = c.told.find("\"RC\"") != std::string::npos;
        const bool hsLost = c.told.find("\"HS\"") != std::string::npos;
        const bool atLost = c.told.find("\"AT\"") != std::string::npos;
        // Only the kind of line named in the logged text loses its values in race 1. A damaged
        // race line leaves just the title head, a damaged runner line empties row 1, and a damaged
        // hit line empties row 1's payout. Row 2 is kept in every case.
        EXPECT_EQ(race1.Text2, rc ? kTitle20 : clean1.Text2);
        EXPECT_EQ(race1.RACEFG.Text(1, 0), hsLost ? "" : "3  05");
        EXPECT_EQ(race1.RACEFG.Text(2, 0), "1  01");
        EXPECT_EQ(race1.TKFG.Text(1, 3), atLost ? "" : "1230");
        for (std::size_t t : {1u, 2u}) {
            EXPECT_EQ(tabs.tabs[t].Text2, clean.tabs[t].Text2);
            for (int r = 0; r < history::kRaceCardRows; ++r)
                for (int col = 0; col < history::kRaceCardCols; ++col)
                    EXPECT_EQ(tabs.tabs[t].RACEFG.Text(r, col), clean.tabs[t].RACEFG.Text(r, col)) << t << ":" << r << "," << col;
            for (int r = 0; r < history::kHitGridRows; ++r)
                for (int col = 0; col < history::kHitGridCols; ++col)
                    EXPECT_EQ(tabs.tabs[t].TKFG.Text(r, col), clean.tabs[t].TKFG.Text(r, col)) << t << ":" << r << "," << col;
        }
    }
}

TEST(FillPastRaceTabs, MissingReport) {
    testsupport::TempAppFolder dir;
    // With no report file nothing counts as unreadable, and every tab keeps the title head with an
    // empty white card.
    const auto tabs = history::FillPastRaceTabs(kKey, kSelected);
    EXPECT_EQ(tabs.unreadable, 0);
    for (const auto& tab : tabs.tabs) {
        EXPECT_EQ(tab.Text2, kTitle20);
        EXPECT_EQ(tab.RACEFG.Text(1, 0), "");
        EXPECT_EQ(tab.RACEFG.Colour(1, 0), qb::kWhite);
    }
}

}  // namespace
