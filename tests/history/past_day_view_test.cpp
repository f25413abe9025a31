/*
 * Tests ShowPastDay, which takes a list line such as kSelected and fills four grids from that
 * day's files. KakoSeiFG comes from tekichu.txt, TekiKaiFG from kaiteki.txt, TanFukuFG from
 * tekichuPC.txt and TFTekiKaiFG from kaitekiPC.txt. Helpers build each file from title and table
 * lines, so a case sets only the values it checks. Beyond cell text, the tests check the
 * background and text colours derived from places, payouts and rates, the column widths, and the
 * twelve-race row limit. A bad value or line clears only its own cells, is counted in unreadable
 * and is logged with its file and line, while an absent file just leaves its grid empty.
 */
#include "history/past_day_view.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "history/stored_days.h"
#include "support/temp_folder.h"

namespace {

using historytest::Line;
using historytest::Q;
using historytest::TitleLine;
namespace qb = common::qb;

constexpr const char* kKey = "20250308060205";
// Built in the same form PastDayLine gives: the title, eighteen blanks, then the key.
const std::string kSelected = std::string("2025年03月08日2回中山5日目                  ") + kKey;

// Path of one of the selected day's files; File("kaiteki.txt") is
// TEKICHU/20250308060205kaiteki.txt.
std::string File(const char* suffix) { return std::string("TEKICHU/") + kKey + suffix; }

// tekichu.txt of `races` races; race n's "予人" row holds `places[n-1]` in the bet columns.
std::string Tekichu(int races, const std::vector<std::vector<std::string>>& places = {}) {
    // Grid rows are file lines less one: the title is row 0 and the header row 1. Race n then
    // takes four rows from 2 + 4(n-1): its hit line, 当目, 配当 and 予人. Race 3 is rows 10 to 13 and
    // race 12 rows 46 to 49.
    std::string text = TitleLine("2025", "03", "08", "2", "中山", "5") +
                       Line({"R番号", "馬連", "馬単", "3連複", "3連単", "ワイド1", "ワイド2", "ワイド3"});
    for (int n = 1; n <= races; ++n) {
        const std::string r = (n < 10 ? "0" : "") + std::to_string(n);
        text += Line({r + "R 的中", "本線1点目", "          ", "", "", "", "", ""});
        text += Line({"当目", " 1- 2", "", "", "", "", "", ""});
        text += Line({"配当", "1230", "", "", "", "", "", ""});
        // Races past the end of places get seven empty values.
        std::vector<std::string> p(7);
        if (n <= static_cast<int>(places.size())) p = places[static_cast<std::size_t>(n - 1)];
        text += Q("予人") + "," + Q(p[0]) + "," + Q(p[1]) + "," + Q(p[2]) + "," + Q(p[3]) + "," + Q(p[4]) + "," +
                Q(p[5]) + "," + Q(p[6]) + "\r\n";
    }
    return text;
}

// The first number of a 予人 cell, before a blank, colours that column in the race's hit row. Column
// 1 bands at 1-6 yellow, 7-12 cyan and 13-18 red; column 2 at 1-12, 13-24 and 25-36; column 3 at
// 1-7, 8-14 and 15-21; column 4 at 1-42, 43-84 and 85-126. Columns 5 to 7 are checked at column
// 1's edges. Zero, an empty cell or a number past the last band stays white.
TEST(ShowPastDay, TierBandsOfEveryBetColumn) {
    struct Case {
        int col;
        const char* place;
        std::int8_t colour;
    };
    const std::vector<Case> cases = {
        {1, "1 4", qb::kLightYellow}, {1, "6 1", qb::kLightYellow}, {1, "7 3", qb::kLightCyan},
        {1, "12 2", qb::kLightCyan},  {1, "13 9", qb::kLightRed},   {1, "18 5", qb::kLightRed},
        {1, "19 4", qb::kWhite},      {1, "", qb::kWhite},          {1, "0 1", qb::kWhite},
        {2, "12 1", qb::kLightYellow}, {2, "13 1", qb::kLightCyan}, {2, "24 2", qb::kLightCyan},
        {2, "25 3", qb::kLightRed},   {2, "36 9", qb::kLightRed},   {2, "37 1", qb::kWhite},
        {3, "7 1", qb::kLightYellow}, {3, "8 1", qb::kLightCyan},   {3, "15 2", qb::kLightRed},
        {3, "21 3", qb::kLightRed},   {3, "22 1", qb::kWhite},
        {4, "42 1", qb::kLightYellow}, {4, "43 1", qb::kLightCyan}, {4, "84 2", qb::kLightCyan},
        {4, "85 3", qb::kLightRed},   {4, "126 4", qb::kLightRed},  {4, "127 1", qb::kWhite},
        {5, "6 1", qb::kLightYellow}, {6, "7 3", qb::kLightCyan},   {7, "18 2", qb::kLightRed},
        {7, "19 2", qb::kWhite},
        // no blank among the first ten characters, or no whole number before it: no mark
        {1, "7", qb::kWhite},         {1, "7.5 3", qb::kWhite},     {1, "x 3", qb::kWhite},
        {4, "1234567890 1", qb::kWhite}, {1, " 7 3", qb::kWhite},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.col) + " [" + c.place + "]");
        testsupport::TempAppFolder dir;
        std::vector<std::string> row(7);
        row[static_cast<std::size_t>(c.col - 1)] = c.place;
        // Each case gets its own folder, so no file from an earlier case is read.
        dir.Write(File("tekichu.txt"), Tekichu(12, {{}, {}, row}));  // race 3: rows 10 to 13
        const auto day = history::ShowPastDay(kSelected);
        EXPECT_EQ(day.KakoSeiFG.Text(13, c.col), c.place);
        // The place text shows unchanged in row 13, while its colour goes on row 10, the hit row
        // three rows above. Every other bet column of that row must stay white.
        EXPECT_EQ(day.KakoSeiFG.Colour(10, c.col), c.colour);
        for (int col = 1; col <= 7; ++col) {
            if (col == c.col) continue;
            EXPECT_EQ(day.KakoSeiFG.Colour(10, col), qb::kWhite);
        }
    }
}

// An eleven-race day: race 11 ends at row 45, and the twelfth race's rows 46 to 49 hold no text.
// Its hit row 46 still gets white backgrounds, while row 47 keeps no background.
TEST(ShowPastDay, HitTableRowsAndAnElevenRaceDay) {
    testsupport::TempAppFolder dir;
    dir.Write(File("tekichu.txt"), Tekichu(11));
    const auto day = history::ShowPastDay(kSelected);
    const auto& g = day.KakoSeiFG;
    EXPECT_EQ(g.Text(0, 0), "2025年");
    EXPECT_EQ(g.Text(0, 4), "中山");
    EXPECT_EQ(g.Text(0, 5), "5日目");
    EXPECT_EQ(g.Text(0, 6), "");
    EXPECT_EQ(g.Text(1, 7), "ワイド3");
    EXPECT_EQ(g.Text(2, 0), "01R 的中");
    EXPECT_EQ(g.Text(2, 2), "          ");
    EXPECT_EQ(g.Text(42, 0), "11R 的中");
    EXPECT_EQ(g.Text(44, 1), "1230");
    // Among the columns checked, 2 and 4 carry widths, 1100 and 1200; column 3 is left at -1.
    EXPECT_EQ(g.ColWidth(2), 1100);
    EXPECT_EQ(g.ColWidth(4), 1200);
    EXPECT_EQ(g.ColWidth(3), -1);
    for (int r = 46; r <= 49; ++r)
        for (int c = 0; c < 8; ++c) EXPECT_EQ(g.Text(r, c), "") << r << "," << c;
    for (int c = 1; c <= 7; ++c) {
        EXPECT_EQ(g.Colour(46, c), qb::kWhite);
        EXPECT_EQ(g.Colour(47, c), qb::kNone);
    }
    EXPECT_EQ(day.unreadable, 0);
}

// A thirteenth race is ignored without counting as unreadable. Reading stops after race 12's 予人
// row, which is row 49.
TEST(ShowPastDay, LinesAfterTheTwelfthRaceAreNotRead) {
    testsupport::TempAppFolder dir;
    dir.Write(File("tekichu.txt"), Tekichu(13));
    const auto day = history::ShowPastDay(kSelected);
    EXPECT_EQ(day.KakoSeiFG.Text(46, 0), "12R 的中");
    EXPECT_EQ(day.KakoSeiFG.Text(49, 0), "予人");
    EXPECT_EQ(day.unreadable, 0);
}

// A hit table written twice over, or with a race copied into it: the second copy's races would
// fill the rows of races the day did not have. Nothing from the race met again on is shown, and
// the damage is told.
TEST(ShowPastDay, ARaceMetAgainInTheHitTableFillsNoFurtherRow) {
    testsupport::TempAppFolder dir;
    const std::string six = Tekichu(6);
    const std::string copied = Tekichu(2);
    struct Case {
        std::string content;
        std::string told;
    };
    const std::vector<Case> cases = {
        {six + six, "line 27: the title line stands a second time"},
        {six + copied.substr(copied.find("01R") - 1), "line 27: the same race as line 3 stands a second time"},
        // Found by its race, whatever its other values.
        {six + Line({"01R 的中", "準本線1点目", "          ", "", "", "", "", ""}) + Line({"当目", " 3- 4", "", "", "", "", "", ""}) +
             Line({"配当", "4560", "", "", "", "", "", ""}),
         "line 27: the same race as line 3 stands a second time"},
    };
    for (const Case& c : cases) {
        const std::string& content = c.content;
        dir.Write(File("tekichu.txt"), content);
        std::filesystem::remove(dir / "ERRORLOG.txt");
        const auto day = history::ShowPastDay(kSelected);
        const auto& g = day.KakoSeiFG;
        EXPECT_EQ(g.Text(22, 0), "06R 的中");
        EXPECT_EQ(g.Text(25, 0), "予人");
        // From row 26 to the grid's end, nothing from the repeated content appears.
        for (int r = 26; r < g.Rows(); ++r)
            for (int c = 0; c < 8; ++c) EXPECT_EQ(g.Text(r, c), "") << r << "," << c;
        EXPECT_GE(day.unreadable, 1);
        EXPECT_NE(dir.Read("ERRORLOG.txt").find(c.told), std::string::npos) << dir.Read("ERRORLOG.txt");
    }
}

// kaiteki.txt holds a title and two header lines, then one line per bet kind on grid rows 3 to 8.
// Columns 1 to 3 hold the three return rates and columns 4 to 6 the three hit rates, the same
// values on every kind.
std::string Kaiteki(const std::vector<std::string>& returnRates, const std::vector<std::string>& hitRates) {
    std::string text = TitleLine("2025", "03", "08", "2", "中山", "5") +
                       Line({"　　", "回収率", "％", "　　", "的中率", "％", "　　"}) +
                       Line({"券種", "本線", "準本線", "伏兵", "本線", "準本線", "伏兵"});
    for (const char* kind : {"馬連", "馬単表", "馬単裏", "３連複", "３連単", "ワイド"})
        text += Line({kind, returnRates[0], returnRates[1], returnRates[2], hitRates[0], hitRates[1], hitRates[2]});
    return text;
}

TEST(ShowPastDay, RateColours) {
    testsupport::TempAppFolder dir;
    dir.Write(File("kaiteki.txt"), Kaiteki({"100.0", "100.1", "30.1"}, {"30.0", "30.1", "100.1"}));
    const auto day = history::ShowPastDay(kSelected);
    const auto& g = day.TekiKaiFG;
    EXPECT_EQ(g.Text(0, 4), "中山");
    EXPECT_EQ(g.Text(1, 1), "回収率");
    EXPECT_EQ(g.Text(3, 0), "馬連");
    EXPECT_EQ(g.Text(8, 0), "ワイド");
    for (int r = 3; r <= 8; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(g.TextColour(r, 1), qb::kNone);  // 100.0
        EXPECT_EQ(g.TextColour(r, 2), qb::kLightRed);
        EXPECT_EQ(g.TextColour(r, 3), qb::kNone);  // 30.1 is a return rate
        EXPECT_EQ(g.TextColour(r, 4), qb::kNone);  // 30.0
        EXPECT_EQ(g.TextColour(r, 5), qb::kNavy);
        EXPECT_EQ(g.TextColour(r, 6), qb::kNavy);
    }
    EXPECT_EQ(g.TextColour(1, 1), qb::kNone);
}

// tekichuPC.txt with `races` races; race 1's payouts are `payouts` (11 kinds).
std::string TekichuPc(int races, const std::vector<std::string>& payouts) {
    // tekichuPC.txt holds a title and a 12-column header, then three lines per race: 点数, 的中目 and
    // 配当. Race n fills rows 2 + 3(n-1) to 4 + 3(n-1), so race 12 fills rows 35 to 37.
    std::string text = TitleLine("2025", "03", "08", "2", "中山", "5") +
                       Line({" R番号", "単勝1", "複勝1", "単勝2", "複勝2", "馬連F", "馬連B", "馬単F", "  3連複B",
                             "  3連単12", "  3連単23", "  3連単13"});
    for (int n = 1; n <= races; ++n) {
        const std::string r = (n < 10 ? "0" : "") + std::to_string(n);
        text += Line({r + "R点数  ", "1", "1", "1", "1", "6", "6", "12", "7", "6", "6", "6"});
        // Only race 1 gets the given payouts; every other race has eleven empty ones.
        std::vector<std::string> p = n == 1 ? payouts : std::vector<std::string>(11);
        std::string hits = Q("  的中目"), pays = Q("  配当");
        for (const auto& v : p) {
            // A hit value is written exactly where a payout is, so an empty payout leaves its hit
            // cell empty too.
            hits += "," + Q(v.empty() ? "" : " 3");
            pays += "," + Q(v);
        }
        text += hits + "\r\n" + pays + "\r\n";
    }
    return text;
}

// A column whose payout is neither empty nor 0 gets a yellow background on all three of the race's
// rows. A payout above 10000 also turns the payout text red, as 10010 and 99999 do and 10000 does
// not. Payout 0 in column 5 marks nothing, although its hit cell holds a value.
TEST(ShowPastDay, PcHitMarks) {
    testsupport::TempAppFolder dir;
    dir.Write(File("tekichuPC.txt"),
              TekichuPc(11, {"10000", "10010", "", "150", "0", "", "", "", "", "", "99999"}));
    const auto day = history::ShowPastDay(kSelected);
    const auto& g = day.TanFukuFG;
    EXPECT_EQ(g.Text(1, 8), "  3連複B");
    EXPECT_EQ(g.Text(2, 0), "01R点数  ");
    EXPECT_EQ(g.Text(4, 1), "10000");
    struct Case {
        int col;
        std::int8_t back;
        std::int8_t text;
    };
    const std::vector<Case> cases = {{1, qb::kLightYellow, qb::kNone}, {2, qb::kLightYellow, qb::kLightRed},
                                     {3, qb::kNone, qb::kNone},        {4, qb::kLightYellow, qb::kNone},
                                     {5, qb::kNone, qb::kNone},        {11, qb::kLightYellow, qb::kLightRed}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.col);
        for (int r = 2; r <= 4; ++r) EXPECT_EQ(g.Colour(r, c.col), c.back);
        EXPECT_EQ(g.TextColour(4, c.col), c.text);
        EXPECT_EQ(g.TextColour(2, c.col), qb::kNone);
    }
    // Columns 1 to 7 are 600 wide and 9 to 11 are 950, while column 8 is left at -1.
    for (int c = 1; c <= 7; ++c) EXPECT_EQ(g.ColWidth(c), 600);
    EXPECT_EQ(g.ColWidth(8), -1);
    for (int c = 9; c <= 11; ++c) EXPECT_EQ(g.ColWidth(c), 950);
    // The twelfth race's rows stay empty with default backgrounds.
    for (int r = 35; r <= 37; ++r)
        for (int c = 0; c < 12; ++c) {
            EXPECT_EQ(g.Text(r, c), "");
            EXPECT_EQ(g.Colour(r, c), qb::kNone);
        }
}

// kaitekiPC.txt holds a title and a header, then six caption lines. The 的中率 and 回収率 lines take the
// given values in all eleven columns, and the other lines hold 12.
std::string KaitekiPc(const std::string& hitRate, const std::string& returnRate) {
    std::string text = TitleLine("2025", "03", "08", "2", "中山", "5") +
                       Line({"券種", "単勝1", "複勝1", "単勝2", "複勝2", "馬連F", "馬連B", "馬単F", "  3連複B",
                             "  3連単12", "  3連単23", "  3連単13"});
    for (const char* caption : {"予想R数", "的中R数", "的中率", "購入点数", "回収金額", "回収率"}) {
        const std::string v = std::string(caption) == "的中率" ? hitRate : std::string(caption) == "回収率" ? returnRate : "12";
        text += Line({caption, v, v, v, v, v, v, v, v, v, v, v});
    }
    return text;
}

// The grid starts at the header and gives the title no row, so row 0 is 券種, row 3 the hit rate and
// row 6 the return rate. The thresholds match kaiteki.txt: above 30 is navy, above 100 is red, and
// empty stays plain.
TEST(ShowPastDay, PcRatesWithoutTheirTitle) {
    struct Case {
        const char* hit;
        const char* ret;
        std::int8_t hitColour, retColour;
    };
    const std::vector<Case> cases = {{"30.0", "100.0", qb::kNone, qb::kNone},
                                     {"30.1", "100.1", qb::kNavy, qb::kLightRed},
                                     {"", "", qb::kNone, qb::kNone}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hit);
        testsupport::TempAppFolder dir;
        dir.Write(File("kaitekiPC.txt"), KaitekiPc(c.hit, c.ret));
        const auto day = history::ShowPastDay(kSelected);
        const auto& g = day.TFTekiKaiFG;
        EXPECT_EQ(g.Text(0, 0), "券種");
        EXPECT_EQ(g.Text(0, 11), "  3連単13");
        EXPECT_EQ(g.Text(6, 0), "回収率");
        for (int k = 1; k <= 11; ++k) {
            EXPECT_EQ(g.TextColour(3, k), c.hitColour);
            EXPECT_EQ(g.TextColour(6, k), c.retColour);
            EXPECT_EQ(g.TextColour(1, k), qb::kNone);
        }
        EXPECT_EQ(g.ColWidth(1), 600);
        EXPECT_EQ(g.ColWidth(9), 950);
    }
}

// First every file except kaitekiPC.txt is written, and the absent one just leaves its grid empty,
// with no log and no count. Then kaiteki.txt becomes a folder and tekichu.txt is removed. Only the
// folder counts as unreadable, and the removed file just empties its grid.
TEST(ShowPastDay, MissingAndUnreadableFiles) {
    testsupport::TempAppFolder dir;
    dir.Write(File("tekichu.txt"), Tekichu(12));
    dir.Write(File("kaiteki.txt"), Kaiteki({"1", "2", "3"}, {"4", "5", "6"}));
    dir.Write(File("tekichuPC.txt"), TekichuPc(12, std::vector<std::string>(11, "120")));
    auto day = history::ShowPastDay(kSelected);
    // kaitekiPC.txt is missing: its grid stays empty, the others are filled, nothing is told.
    for (int r = 0; r < 7; ++r)
        for (int c = 0; c < 12; ++c) EXPECT_EQ(day.TFTekiKaiFG.Text(r, c), "");
    EXPECT_EQ(day.KakoSeiFG.Text(0, 4), "中山");
    EXPECT_EQ(day.TekiKaiFG.Text(8, 6), "6");
    EXPECT_EQ(day.TanFukuFG.Colour(4, 11), qb::kLightYellow);
    EXPECT_FALSE(day.Text1.empty());
    EXPECT_EQ(day.unreadable, 0);
    EXPECT_FALSE(dir.Exists("ERRORLOG.txt"));

    std::filesystem::remove(dir / File("kaiteki.txt"));
    std::filesystem::create_directories(dir / File("kaiteki.txt"));  // a folder where a file should be
    std::filesystem::remove(dir / File("tekichu.txt"));
    day = history::ShowPastDay(kSelected);
    EXPECT_EQ(day.unreadable, 1);
    EXPECT_NE(dir.Read("ERRORLOG.txt").find("kaiteki.txt"), std::string::npos);
    EXPECT_EQ(day.TekiKaiFG.Text(8, 6), "");
    EXPECT_EQ(day.KakoSeiFG.Text(0, 4), "");
    // With tekichu.txt gone, the hit row still gets its white background, as on a day with fewer
    // races.
    EXPECT_EQ(day.KakoSeiFG.Colour(2, 1), qb::kWhite);
    EXPECT_EQ(day.TanFukuFG.Colour(4, 11), qb::kLightYellow);
}

// The cells of two grids that differ in text, background or text colour.
std::vector<std::string> Differences(const common::GridCells& a, const common::GridCells& b) {
    std::vector<std::string> out;
    for (int r = 0; r < a.Rows(); ++r)
        for (int c = 0; c < a.Cols(); ++c) {
            const std::string at = std::to_string(r) + "," + std::to_string(c);
            if (a.Text(r, c) != b.Text(r, c)) out.push_back("text " + at);
            if (a.Colour(r, c) != b.Colour(r, c)) out.push_back("colour " + at);
            if (a.TextColour(r, c) != b.TextColour(r, c)) out.push_back("text colour " + at);
        }
    return out;
}

// Replaces the first match only. When from is absent, the expectation fails and the text comes
// back unchanged, so the case does not quietly run on the clean file.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// Text after a closing quote loses that one value; a line ending in an empty value keeps it. No
// other cell of the day changes.
TEST(ShowPastDay, AFieldThatCannotBeReadMovesNoOtherCell) {
    // The clean run comes first: race 1 pays 150 in column 1, 10010 in column 2 and 480 in column
    // 11, and every kaiteki row ends in 0.
    testsupport::TempAppFolder dir;
    const std::string pc = TekichuPc(12, {"150", "10010", "", "", "", "", "", "", "", "", "480"});
    std::string rates = TitleLine("2025", "03", "08", "2", "中山", "5") +
                        Line({"　　", "回収率", "％", "　　", "的中率", "％", "　　"}) +
                        Line({"券種", "本線", "準本線", "伏兵", "本線", "準本線", "伏兵"});
    for (const char* kind : {"馬連", "馬単表", "馬単裏", "３連複", "３連単", "ワイド"})
        rates += Q(kind) + ",110.5,80,0,40,20,0\r\n";
    dir.Write(File("tekichuPC.txt"), pc);
    dir.Write(File("kaiteki.txt"), rates);
    const auto clean = history::ShowPastDay(kSelected);
    ASSERT_EQ(clean.TanFukuFG.Text(4, 2), "10010");
    ASSERT_EQ(clean.TekiKaiFG.Text(3, 6), "0");

    // Race 1: a stray character after the first hit combination and after the 10010 payout.
    const std::string hitLine = Q("  的中目") + "," + Q(" 3");
    dir.Write(File("tekichuPC.txt"), Replaced(Replaced(pc, hitLine, hitLine + "x"), Q("10010"), Q("10010") + "?"));
    // The 馬連 line ends in an empty hit rate.
    dir.Write(File("kaiteki.txt"), Replaced(rates, ",110.5,80,0,40,20,0\r\n", ",110.5,80,0,40,20,\r\n"));
    const auto day = history::ShowPastDay(kSelected);
    EXPECT_EQ(Differences(day.TanFukuFG, clean.TanFukuFG),
              (std::vector<std::string>{"colour 2,2", "text 3,1", "colour 3,2", "text 4,2", "colour 4,2",
                                        "text colour 4,2"}));
    EXPECT_EQ(day.TanFukuFG.Text(4, 2), "");
    EXPECT_EQ(day.TanFukuFG.Colour(4, 2), qb::kNone);
    EXPECT_EQ(day.TanFukuFG.TextColour(4, 2), qb::kNone);
    // An empty last value is read as empty, not as damage: only row 3, column 6 changes,
    // kaiteki.txt is not logged and unreadable does not grow.
    EXPECT_EQ(Differences(day.TekiKaiFG, clean.TekiKaiFG), (std::vector<std::string>{"text 3,6"}));
    EXPECT_EQ(day.TekiKaiFG.Text(4, 0), "馬単表");
    EXPECT_EQ(Differences(day.TFTekiKaiFG, clean.TFTekiKaiFG), std::vector<std::string>{});

    // Both lost values are logged with their file and line, and the window is told.
    EXPECT_EQ(day.unreadable, 2);
    const std::string log = dir.Read("ERRORLOG.txt");
    EXPECT_NE(log.find(File("tekichuPC.txt") + " line 4:"), std::string::npos) << log;
    EXPECT_NE(log.find(File("tekichuPC.txt") + " line 5:"), std::string::npos) << log;
    EXPECT_EQ(log.find("kaiteki.txt"), std::string::npos) << log;
}

// Each line of a day table fills its own row only. A line that lost a value (or gained one, or
// lost them all, or the file's last line cut at its CR) fills nothing, every other cell stays
// where it was, and the window is told, with the file and line in ERRORLOG.txt.
TEST(ShowPastDay, ADamagedLineOfTheHitTableMovesNoOtherCell) {
    // Race 1's 予人 row gives places 7, 13 and 8 in columns 1 to 3, all in cyan bands. Race 2's
    // gives 1 2 in column 1 at row 9, a cell that must not move.
    const std::string clean = Tekichu(12, {{"7 3", "13 1", "8 1", "", "", "", ""}, {"1 2", "", "", "", "", "", ""}});
    // Line 6 is race 1's "予人" row (row 5), which marks race 1's tiers in row 2.
    const std::string line6 = historytest::Q("予人") + "," + historytest::Q("7 3") + "," + historytest::Q("13 1") + "," +
                              historytest::Q("8 1") + ",\"\",\"\",\"\",\"\"\r\n";
    const std::string lastLine = historytest::Q("予人") + ",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n";
    struct Case {
        const char* name;
        std::string file;
        std::vector<std::string> differences;  // from the clean day's grid
        std::string told;
    };
    // Losing race 1's 予人 line clears the four texts it held in row 5 and the three cyan marks it
    // set on row 2. Its empty cells show no change.
    const std::vector<std::string> row5 = {"colour 2,1", "colour 2,2", "colour 2,3", "text 5,0", "text 5,1",
                                           "text 5,2",   "text 5,3"};
    const Case cases[] = {
        {"a value taken off", Replaced(clean, line6, Replaced(line6, ",\"\"\r\n", "\r\n")), row5,
         "line 6: a \"table row\" line holds 7 values where it is written with 8: values are lost"},
        {"a value added", Replaced(clean, line6, Replaced(line6, "\r\n", ",\"x\"\r\n")), row5,
         "line 6: a \"table row\" line holds 9 values where it is written with 8: it runs into the next line"},
        {"every value taken off", Replaced(clean, line6, "\r\n"), row5, "line 7: the line before it holds nothing"},
        {"a value taken off the title", Replaced(clean, historytest::Q("2回") + ",", ""),
         {"text 0,0", "text 0,1", "text 0,2", "text 0,3", "text 0,4", "text 0,5"},
         "line 1: a \"title\" line holds 5 values where it is written with 6: values are lost"},
        {"cut between the CR and the LF of the last line", clean.substr(0, clean.size() - 1), {"text 49,0"},
         "line 50: the file ends inside this line (no CR LF after it)"},
    };
    // The last case relies on the clean file ending in race 12's all-empty 予人 line.
    ASSERT_EQ(clean.substr(clean.size() - lastLine.size()), lastLine);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempAppFolder dir;
        dir.Write(File("tekichu.txt"), clean);
        // Each case first reads the clean file in the same folder, so differences are measured
        // against a sound day with no errors.
        const auto sound = history::ShowPastDay(kSelected);
        ASSERT_EQ(sound.unreadable, 0);
        ASSERT_EQ(sound.KakoSeiFG.Text(6, 0), "02R 的中");
        ASSERT_EQ(sound.KakoSeiFG.Colour(2, 2), qb::kLightCyan);

        dir.Write(File("tekichu.txt"), c.file);
        const auto day = history::ShowPastDay(kSelected);
        EXPECT_EQ(Differences(day.KakoSeiFG, sound.KakoSeiFG), c.differences);
        EXPECT_EQ(day.KakoSeiFG.Text(6, 0), "02R 的中");
        EXPECT_EQ(day.KakoSeiFG.Text(9, 1), "1 2");
        EXPECT_GT(day.unreadable, 0);
        const std::string log = dir.Read("ERRORLOG.txt");
        EXPECT_NE(log.find(File("tekichu.txt") + " " + c.told), std::string::npos) << log;
    }
}

// Sizes count UTF-8 bytes: 回収率 is three characters of three bytes each, 9 bytes, and あります。 is
// five, 15 bytes. This checks the note's start and end exactly.
TEST(ShowPastDay, TheNoteKeepsItsBlanksAndWidths) {
    const std::string note(history::kRatesNote);
    EXPECT_NE(note.find("馬連・ 馬単表（正順）"), std::string::npos);
    EXPECT_NE(note.find("的中率は 33.3％"), std::string::npos);
    EXPECT_NE(note.find("42点(7点ｘ6順）"), std::string::npos);
    EXPECT_EQ(note.substr(0, 9), "回収率");
    EXPECT_EQ(note.substr(note.size() - 15), "あります。");
}

}  // namespace
