/*
 * Builds the race detail view for one line of the race list, driven by ShowRaceDetail in a fixed
 * order. SelectRace takes the race key from the line. DetailTitle writes the title.
 * FindRacePayouts scans this week's race file, rewrites the race week list, then fills the payout
 * grid and ticket grids from the payout file. ReadPredictedRanks loads the race's SORT file into
 * the state. ShowRunnerGrids then fills the runner grids from those ranks. RaceDetailState carries
 * CurHr, the ticket runner count, the sort table and the grids from one selection to the next.
 */
#include "workbench/race_detail.h"

#include <vector>

#include "common/encoding.h"
#include "common/error_log.h"
#include "common/numbers.h"
#include "common/paths.h"
#include "common/record_file.h"
#include "common/text_file.h"
#include "engine/day_before_fix.h"
#include "records/fields.h"
#include "records/keys.h"
#include "records/repeated_keys.h"
#include "records/week_record_file.h"
#include "workbench/payout_grid.h"

namespace workbench {

namespace {

constexpr std::string_view kStep = "race detail";
// Values of a sort file line: the runner's fields, its grades, jockey, time and speed.
constexpr std::size_t kSortLineValues = 15;

// The number a TorokuTosu field holds ("00" and blanks give 0).
std::int32_t RunnerCountOf(std::string_view torokuTosu) { return common::CInt(common::Val(torokuTosu)); }

}  // namespace

std::optional<RaceSelection> SelectRace(int listIndex, std::string_view lineText) {
    // A negative index, as the list reports with no line selected, gives no view at all.
    if (listIndex < 0) return std::nullopt;
    RaceSelection s;
    s.Row = listIndex + 1;
    s.Line = std::string(lineText);
    // The key is the line's last 12 characters; a shorter line or one with a non-digit leaves
    // KeyUsable false, and every later step then skips its file reads.
    s.RaceKey12 = common::RightChars(lineText, 12);
    s.KeyUsable = s.RaceKey12.size() == 12 && common::IsDigits(s.RaceKey12);
    return s;
}

RaceTitleView DetailTitle(const RaceSelection& selection, const RaceInfoTable& titles) {
    RaceTitleView title;
    title.Text = selection.Line;
    const auto cell = [&](int column) { return common::FromCp932(titles.Cell(selection.Row, column)); };
    // The columns from the race name through the distance are appended in order, so the "m" added
    // next follows the distance.
    for (int column = info::kRaceName; column <= info::kKyori; ++column) title.Text += cell(column);
    title.Text += "m SD=" + cell(info::kSpread) + " " + cell(info::kWeatherGoing);
    // Light green marks a race without breaking payouts; ShowRaceDetail turns it yellow when the
    // payouts came from the breaking file.
    title.BackColour = common::qb::kLightGreen;
    return title;
}

RacePayouts FindRacePayouts(const RaceSelection& selection, RaceDetailState& state, common::GridCells& haito) {
    RacePayouts found;
    if (!selection.KeyUsable) return found;
    const std::string& key = selection.RaceKey12;

    // One pass over the race file: the race week list and the race's runner count.
    std::string weekList;
    // Counts records whose data kind is "2"; any such record makes the breaking payout file the
    // one read below.
    std::int64_t kindTwo = 0;
    std::optional<std::int32_t> raceRunners;
    common::PassOver(kStep, [&] {
        const records::WeekFileRA file(common::AppPath(records::kRaThisWeekNew));
        // Structure building writes each race once: one met again was copied into the file.
        records::RecordRepeats repeats(kStep, file.Path(), "race", static_cast<std::size_t>(file.Count()));
        records::SortedKeyBuffer sortedKey;
        file.ForEach(kStep, [&](std::int64_t n, records::RecordView<records::LayoutRA> ra) {
            // A record seen again is skipped, so it is neither listed twice nor counted twice.
            if (repeats.RepeatedMade(n, records::SortedKeyIn<records::LayoutRA>(ra.Bytes(), sortedKey))) return;
            const std::string raceKey = records::RaceKey12Of(ra);
            if (ra.Get(records::kDataKubun<records::LayoutRA>) == "2") {
                ++kindTwo;
                weekList += "\"" + raceKey + "\"\r\n";
            }
            // When several records carry the key, the last in file order sets the runner count.
            if (raceKey == key) raceRunners = RunnerCountOf(ra.Get(records::ra::TorokuTosu));
        });
    });
    // The list is rewritten on every selection, empty when no record has data kind "2".
    common::PassOver(kStep, [&] { common::WriteFileAtomically(common::AppPath(engine::kRaceWeekListFile), weekList); });

    // The ticket grids are filled once, from what the last of their calls would have had: each
    // call repaints all four, so only the last one shows.
    std::optional<std::pair<std::int32_t, records::StoredHR>> lastTicketCall;
    // This call uses CurHr as the previous selection's payout pass left it, because the pass below
    // has not run yet.
    if (kindTwo != 0 && raceRunners) {
        state.TicketRunnerCount = *raceRunners;
        lastTicketCall.emplace(*raceRunners, state.CurHr);
    }

    const std::string_view payoutFile = kindTwo != 0 ? records::kHrRealtime : records::kHrThisWeek;
    std::optional<records::StoredHR> matched;
    common::PassOver(kStep, [&] {
        std::string last;
        records::WeekFileHR(common::AppPath(payoutFile)).ForEach(kStep, [&](std::int64_t, records::RecordView<records::LayoutHR> hr) {
            // The file's last record becomes CurHr whatever race it belongs to, so the next
            // selection sees it.
            last.assign(hr.Bytes());
            if (records::RaceKey12Of(hr) != key) return;
            if (!matched) matched.emplace();
            matched->Assign(hr.Bytes());
        });
        if (!last.empty()) state.CurHr.Assign(last);
    });
    if (matched) {
        found.Breaking = kindTwo != 0;
        FillPayoutGrid(matched->View(), haito);
        state.TicketRunnerCount = RunnerCountOf(matched->Get(records::hr::TorokuTosu));
        // A matching payout record replaces the earlier call, so the ticket grids are filled from
        // the match.
        lastTicketCall.emplace(state.TicketRunnerCount, *matched);
    }
    if (lastTicketCall) found.Tickets = FillTicketGrids(key, lastTicketCall->first, lastTicketCall->second.View());
    return found;
}

int ReadPredictedRanks(const RaceSelection& selection, RaceDetailState& state) {
    // Rows 1 to 18 are cleared first, so a short or missing file leaves no ranks from the race
    // shown before.
    for (int h = 1; h <= 18; ++h) {
        state.SortTable[static_cast<std::size_t>(h)].fill({});
        state.YosoRank[static_cast<std::size_t>(h)].clear();
    }
    state.HorseIdx = 0;
    if (!selection.KeyUsable) return 0;
    int unreadable = 0;
    common::WrittenLines lines = DetailFileLines("KAIME/" + selection.RaceKey12 + "SORT.dat", unreadable);
    lines.TellLinesOfNothing();
    // Line h is horse h's row, from its own fifteen values only.
    while (state.HorseIdx < 18 && lines.Next()) {
        // Lines past the eighteenth are ignored; the loop also ends once row 18 is reached.
        if (lines.Line() > 18) break;
        state.HorseIdx = lines.Line();
        // A line without exactly fifteen values keeps its cleared row, but still moves HorseIdx
        // on.
        if (!lines.Holds("runner", kSortLineValues, kSortLineValues)) continue;
        auto& row = state.SortTable[static_cast<std::size_t>(state.HorseIdx)];
        for (std::size_t c = 0; c < kSortLineValues; ++c) row[c] = lines.Value(c);
        // Value 3 of the line is the predicted rank the runner grids show.
        state.YosoRank[static_cast<std::size_t>(state.HorseIdx)] = row[3];
    }
    return unreadable + lines.UnreadableFields() + lines.Told();
}

int ShowRunnerGrids(const RaceSelection& selection, RaceDetailState& state) {
    std::vector<RaceHorseRecord> runners;
    std::int64_t unreadable = 0;
    // The view shows what it can: a file it cannot read shows as a race without runners.
    if (selection.KeyUsable &&
        !common::PassOver(kStep, [&] { runners = ReadRaceHorseFile(selection.RaceKey12, kStep, &unreadable); })) {
        // A failed read counts as one unreadable file and shows a race without runners.
        runners.clear();
        ++unreadable;
    }
    FillRunnerGrids(selection.RaceKey12, runners, state.YosoRank, state.Runners);
    return static_cast<int>(unreadable);
}

std::optional<RaceDetailView> ShowRaceDetail(int listIndex, std::string_view lineText, const RaceInfoTable& titles,
                                             RaceDetailState& state) {
    const std::optional<RaceSelection> selection = SelectRace(listIndex, lineText);
    if (!selection) return std::nullopt;
    RaceDetailView view;
    view.Title = DetailTitle(*selection, titles);
    view.HAITOGrid1 = PayoutGridFrame();
    RacePayouts payouts = FindRacePayouts(*selection, state, view.HAITOGrid1);
    if (payouts.Breaking) view.Title.BackColour = common::qb::kLightYellow;
    view.Tickets = std::move(payouts.Tickets);
    if (view.Tickets) view.Unreadable += view.Tickets->Unreadable;
    // The predicted ranks must be read before the runner grids are filled, because ShowRunnerGrids
    // reads state.YosoRank.
    view.Unreadable += ReadPredictedRanks(*selection, state);
    view.Unreadable += ShowRunnerGrids(*selection, state);
    return view;
}

}  // namespace workbench
