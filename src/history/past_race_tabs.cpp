#include "history/past_race_tabs.h"

#include <optional>

#include "common/encoding.h"
#include "common/numbers.h"
#include "history/stored_day_file.h"

namespace history {

namespace {

constexpr std::string_view kStep = "過去予想成績";
namespace qb = common::qb;

constexpr const char* kCardCaptions[kRaceCardCols] = {"枠・馬番", "予想順位", "単勝人気", "入線順位", "性別",
                                                      "馬齢",     "馬名",     "ハンデKg", "騎手名",   "調教師名",
                                                      "推定タイム", "実タイム", "推定上3F", "実上3F"};
constexpr const char* kBetCaptions[kHitGridRows - 1] = {"馬連", "ワイド1", "ワイド2", "ワイド3", "馬単", "３連複", "３連単"};

// A value as two digits: the last two characters of its number + 100 ("5" gives "05"); nothing
// when the value is no number.
std::optional<std::string> TwoDigitValue(std::string_view value) {
    const auto n = common::StrictNumber(value);
    if (!n) return std::nullopt;
    return common::RightChars(common::NumberText(*n + 100), 2);
}

// A whole number from 1 to `high` (a row, a race, a bet code); nothing otherwise.
std::optional<int> Index(std::string_view value, int high) {
    const auto n = common::StrictNumber(value);
    if (!n || *n < 1 || *n > high || *n != static_cast<double>(static_cast<int>(*n))) return std::nullopt;
    return static_cast<int>(*n);
}

std::int8_t PlaceColour(const std::string& twoDigits) {
    if (twoDigits == "01") return qb::kLightYellow;
    if (twoDigits == "02") return qb::kLightCyan;
    if (twoDigits == "03") return qb::kLightGreen;
    if (twoDigits == "04") return qb::kLightBlue;
    if (twoDigits == "05") return qb::kLightMagenta;
    return qb::kWhite;
}

// Values of the report lines read, the tag included: a race, a runner and a hit.
constexpr std::size_t kRaceLineValues = 12;
constexpr std::size_t kHorseLineValues = 17;
constexpr std::size_t kHitLineValues = 6;

// An "RC" line: the tab's title after the day title.
void FillTitle(common::WrittenLines& lines, PastRaceTab& tab) {
    if (!lines.Holds("RC", kRaceLineValues, kRaceLineValues)) return;
    // Values 1 and 2 are the race number without its leading zero and the start time.
    for (std::size_t v = 3; v <= 11; ++v) {
        const std::string shown = Shown(lines.Value(v));
        if (v == 3) {
            if (shown.empty()) return;
            tab.Text2 += shown + "R ";
        } else if (v == 9) {
            tab.Text2 += shown + "m ";
        } else if (v == 10) {
            tab.Text2 += " SD=" + shown + " ";
        } else {
            tab.Text2 += shown;
        }
    }
}

// An "HS" line of race `race` (the "RR" lines so far): a row of the race card.
void FillCardRow(common::WrittenLines& lines, int race, PastRaceTabs& out) {
    if (!lines.Holds("HS", kHorseLineValues, kHorseLineValues) || lines.Value(1).empty()) return;
    const auto row = Index(lines.Value(1), kRaceCardRows - 1);
    if (race < 1 || race > kPastRaceTabs || !row) return;
    auto& card = out.tabs[static_cast<std::size_t>(race - 1)].RACEFG;
    std::string horse = Shown(lines.Value(2));
    if (const auto two = TwoDigitValue(lines.Value(3))) horse += "  " + *two;
    card.SetText(*row, 0, horse);
    for (std::size_t i = 4; i <= 6; ++i) {
        const auto two = TwoDigitValue(lines.Value(i));
        if (!two) continue;
        const int col = static_cast<int>(i) - 3;
        card.SetText(*row, col, *two);
        card.SetColour(*row, col, PlaceColour(*two));
    }
    for (std::size_t i = 7; i <= 16; ++i) card.SetText(*row, static_cast<int>(i) - 3, Shown(lines.Value(i)));
}

// An "AT" line of race `race`: the row of its bet in the race's hits.
void FillHitRow(common::WrittenLines& lines, int race, PastRaceTabs& out) {
    if (!lines.Holds("AT", kHitLineValues, kHitLineValues) || lines.Value(1).empty()) return;
    const auto bet = Index(lines.Value(2), kHitGridRows - 1);
    if (race < 1 || race > kPastRaceTabs || !bet) return;
    auto& hits = out.tabs[static_cast<std::size_t>(race - 1)].TKFG;
    for (int c = 1; c <= 3; ++c) hits.SetText(*bet, c, Shown(lines.Value(static_cast<std::size_t>(c) + 2)));
}

}  // namespace

PastRaceTab PreparedRaceTab() {
    PastRaceTab tab;
    auto& card = tab.RACEFG;
    for (int c = 0; c < kRaceCardCols; ++c) card.SetText(0, c, kCardCaptions[c]);
    for (int c = 0; c < kRaceCardCols; ++c) card.SetColWidth(c, c == 6 ? 1700 : c <= 7 ? 500 : 1000);
    for (int r = 1; r < kRaceCardRows; ++r)
        for (int c = 0; c < kRaceCardCols; ++c) card.SetColour(r, c, qb::kWhite);
    auto& hits = tab.TKFG;
    hits.SetText(0, 0, "券種");
    for (int r = 1; r < kHitGridRows; ++r) hits.SetText(r, 0, kBetCaptions[r - 1]);
    hits.SetText(0, 1, "的中順位");
    hits.SetText(0, 2, "当たり目");
    hits.SetText(0, 3, "配当（円）");
    hits.SetColWidth(1, 1700);
    hits.SetColWidth(2, 1700);
    return tab;
}

std::string RaceTabCaption(int tab) { return std::to_string(tab + 1) + "　R"; }

common::WrittenLines PastDayLines(std::string_view key, std::string_view suffix, int& unreadable) {
    return common::WrittenLines(StoredDayFile(key, suffix, kStep, unreadable), kStep,
                                "TEKICHU/" + std::string(key) + std::string(suffix));
}

PastRaceTabs FillPastRaceTabs(std::string_view key, std::string_view selectedLine) {
    PastRaceTabs out;
    PastRaceTab prepared = PreparedRaceTab();
    prepared.Text2 = common::LeftChars(selectedLine, 20);
    for (auto& tab : out.tabs) tab = prepared;
    if (key.empty()) return out;

    // Line by line, each line's values its own: the n-th "RC" line titles tab n, and the "HS"
    // and "AT" lines belong to the race of the "RR" lines before them. A race met again is where
    // the file was written twice over or had a race copied into it: nothing from there on is shown.
    common::WrittenLines lines = PastDayLines(key, "lupRCM.txt", out.unreadable);
    records::RepeatedKeys races;
    std::size_t titled = 0;
    int race = 0;
    while (lines.Next()) {
        const std::string_view tag = lines.Value(0);
        if (tag == "RC") {
            if (lines.Holds("RC", kRaceLineValues, kRaceLineValues) && RaceStandsAgain(lines, races)) break;
            if (titled < out.tabs.size()) FillTitle(lines, out.tabs[titled]);
            ++titled;
        } else if (tag == "RR") {
            ++race;
        } else if (tag == "HS") {
            FillCardRow(lines, race, out);
        } else if (tag == "AT") {
            FillHitRow(lines, race, out);
        }
    }
    out.unreadable += lines.UnreadableFields() + lines.Told();
    return out;
}

}  // namespace history
