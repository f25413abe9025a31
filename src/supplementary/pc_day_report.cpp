/*
 * Builds the PC day reports. Each race gets a lup block: race line, caption line, one line per
 * horse in rank order, then the formations. In result mode it also gets tekichu lines giving, per
 * ticket kind, tickets, hit combinations and payouts. ComposeLupPcRace produces both blocks in
 * memory and judges hits into the DayTallies it is given. LupPcRaceWriter::WriteRace passes it a
 * copy of the day's tallies and adopts that copy only after the tekichu block has been appended.
 */
#include "supplementary/pc_day_report.h"

#include <exception>
#include <stdexcept>
#include <vector>

#include "common/numbers.h"
#include "common/paths.h"
#include "reports/lup_lines.h"
#include "reports/tekichu.h"
#include "supplementary/pc_formations.h"
#include "supplementary/pc_hit_check.h"

namespace supplementary {

using common::Field;
using reports::Cp932;
using reports::ReportLine;
using workbench::RaceState;

std::string LupPcFile(std::string_view meetingKey, bool resultMode) {
    return "TEKICHU/" + std::string(meetingKey) + (resultMode ? "lupRCMPC.txt" : "lupPC.txt");
}

std::string TekichuPcFile(std::string_view meetingKey) { return "TEKICHU/" + std::string(meetingKey) + "tekichuPC.txt"; }

namespace {

std::string RcLine(const RaceState& race) {
    // Eleven fields, RaceInfo elements 1 through 11, are copied and element 0 is left out, so
    // RaceInfo must hold at least twelve elements; result mode adds an empty twelfth field.
    std::vector<Field> fields(race.RaceInfo.begin() + 1, race.RaceInfo.begin() + 12);
    if (race.ResultMode == 1) fields.emplace_back(std::string());
    return ReportLine("RC", fields);
}

std::string RrLine(const RaceState& race) {
    const bool result = race.ResultMode == 1;
    std::vector<Field> fields;
    auto add = [&](std::string_view caption) { fields.emplace_back(Cp932(caption)); };
    // The captions must stay in step with the fields of HsLines: result mode inserts popularity
    // and arrival after the first four and real time at the end.
    for (auto c : {"n", "w", "馬", "予"}) add(c);
    if (result) add("人"), add("入");
    for (auto c : {"性", "齢", "馬名　　　　　　　", "負担", "騎手名　", "推定タイム"}) add(c);
    if (result) add("実タイム");
    return ReportLine("RR", fields);
}

std::string HsLines(const RaceState& race) {
    const bool result = race.ResultMode == 1;
    std::string out;
    for (const reports::RankedHorse& r : reports::HorsesByRank(race)) {
        const int h = r.Horse;
        // Field order mirrors the RrLine captions; below, the horse name is cut to its first 9
        // characters and the jockey name to 4.
        std::vector<Field> f{common::NumberText(r.Rank), race.WakuStr(h), reports::HorseText(h), race.YosoRank(h)};
        if (result) f.emplace_back(race.NinkiStr(h)), f.emplace_back(race.NyusenStr(h));
        f.emplace_back(race.SexStr(h));
        f.emplace_back(reports::AgeText(race.BareiStr(h)));
        f.emplace_back(reports::FirstChars(race.BameiStr(h), 9));
        f.emplace_back(race.FutanStr(h));
        f.emplace_back(reports::FirstChars(race.KisyuStr(h), 4));
        f.emplace_back(race.YosoTimeStr(h));
        if (result) f.emplace_back(race.JitsuTimeStr(h));
        out += ReportLine("HS", f);
    }
    return out;
}

std::string TekichuPcHeader() {
    std::vector<Field> header;
    for (auto c : {"単勝1", "複勝1", "単勝2", "複勝2", "馬連F", "馬連B", "馬単F", "  3連複B", "  3連単12", "  3連単23",
                   "  3連単13"})
        header.emplace_back(Cp932(c));
    return ReportLine(Cp932(" R番号"), header);
}

std::string TekichuPcRaceLines(std::string_view raceNum, const workbench::DayTallies& t) {
    // The four leading "1" entries stand for the kinds IsSingleTicketKind accepts, which add no
    // count of their own below, while kumi and pay get an entry for every kind; columns line up
    // with TekichuPcHeader only while that holds.
    std::vector<Field> counts{std::string("1"), std::string("1"), std::string("1"), std::string("1")};
    std::vector<Field> kumi, pay;
    for (int k = 0; k < workbench::kPcTicketKinds; ++k) {
        const workbench::PcKindTally& tally = t.PcKinds[static_cast<std::size_t>(k)];
        if (!workbench::IsSingleTicketKind(static_cast<workbench::PcTicketKind>(k))) counts.emplace_back(tally.RaceTickets);
        kumi.emplace_back(tally.HitKumi);
        pay.emplace_back(tally.HitPay);
    }
    // Three lines per race: race number "11" gives a first line headed "11R点数  ", followed by the
    // hit-combination and payout lines.
    return ReportLine(std::string(raceNum) + "R" + Cp932("点数  "), counts) + ReportLine(Cp932("  的中目"), kumi) +
           ReportLine(Cp932("  配当"), pay);
}

}  // namespace

LupPcRaceBlock ComposeLupPcRace(const RaceState& race, const common::CodeTable& codes, bool newLupPc,
                                bool newTekichuPc, workbench::DayTallies& tallies, reports::LineNotes& notes) {
    LupPcRaceBlock block;
    std::string& out = block.LupPc;
    if (newLupPc) out += reports::DayHeadLines(race.RaceId, codes, notes);
    out += RcLine(race);
    out += RrLine(race);
    out += HsLines(race);
    out += WriteLupPcKaime(race);
    // Outside result mode only the lup block is filled and TekichuPc stays empty.
    if (race.ResultMode != 1) return block;

    // The title and header go only into a fresh tekichu file; the writer passes false for it
    // outside result mode.
    if (newTekichuPc) block.TekichuPc += reports::TekichuTitleLine(race.RaceId, codes, notes) + TekichuPcHeader();
    // A race whose payout record is another race's is neither judged nor shown.
    if (race.CurHr && reports::IsRacePayout(race, *race.CurHr)) {
        // HanteiTekichuPc must run first, because TekichuPcRaceLines reads the tallies it has just
        // updated.
        HanteiTekichuPc(race, *race.CurHr, tallies);
        block.TekichuPc += TekichuPcRaceLines(race.RaceNum, tallies);
    }
    return block;
}

void LupPcRaceWriter::WriteRace(workbench::RaceContext& context) {
    const RaceState& race = context.race;
    if (race.MeetingKey.size() != 14 || !common::IsDigits(race.MeetingKey))
        throw std::runtime_error("the race's meeting key cannot name its day files");
    const bool result = race.ResultMode == 1;
    const auto lupPc = common::AppPath(LupPcFile(race.MeetingKey, result));
    const auto tekichuPc = common::AppPath(TekichuPcFile(race.MeetingKey));

    // The race is judged on a copy, which becomes the day's only when the hit table takes the race.
    workbench::DayTallies judged = context.tallies;
    reports::LineNotes notes;
    const LupPcRaceBlock block = ComposeLupPcRace(race, context.codes, context.dayFiles.IsNew(lupPc),
                                                  result && context.dayFiles.IsNew(tekichuPc), judged, notes);
    std::string failed;
    // Each append runs in its own try, so a failed lup write does not stop the tekichu write;
    // messages are joined with "; ".
    auto write = [&](const std::filesystem::path& path, const std::string& bytes) {
        try {
            context.dayFiles.Append(path, bytes);
            return true;
        } catch (const std::exception& e) {
            failed += (failed.empty() ? "" : "; ") + std::string(e.what());
            return false;
        }
    };
    write(lupPc, block.LupPc);
    // Short-circuit: the judged tallies replace the day's only in result mode and only when the
    // tekichu append succeeded.
    if (result && write(tekichuPc, block.TekichuPc)) context.tallies = judged;
    for (const std::string& note : notes) context.Failed(note);
    // Notes are reported before the collected failures are thrown, so neither is lost.
    if (!failed.empty()) throw std::runtime_error(failed);
}

}  // namespace supplementary
