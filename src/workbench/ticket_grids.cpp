/*
 * Builds the four ticket grids of a race's detail view (quinella, exacta, trio and trifecta) from
 * the files under KAIME/. For each kind, FillTicketGrids lays out a fixed frame with Frame. It
 * reads the sorted ticket keys and a flat odds table through DetailFileLines. It writes one row
 * per ticket with its odds, and then colours the rows whose combination is among the payouts of
 * the race's HR record. Every read problem adds to the result's Unreadable count rather than
 * stopping the fill.
 */
#include "workbench/ticket_grids.h"

#include <array>
#include <string>
#include <vector>

#include "common/error_log.h"
#include "common/numbers.h"
#include "common/paths.h"
#include "common/record_file.h"
#include "common/text_file.h"
#include "records/fields.h"
#include "records/keys.h"

namespace workbench {

namespace {

using records::LayoutHR;

constexpr int kSide = 19;  // horse numbers 0 to 18 index the odds tables
constexpr std::size_t kPairCells = kSide * kSide;
constexpr std::size_t kTripleCells = kPairCells * kSide;

constexpr auto kUmatanKumi = records::hr::PayUmatanKumi;
constexpr auto kUmarenKumi = records::hr::PayUmarenKumi;
constexpr auto kWideKumi = records::hr::PayWideKumi;
constexpr auto kSanrenpukuKumi = records::hr::PaySanrenpukuKumi;
constexpr auto kSanrentanKumi = records::hr::PaySanrentanKumi;

constexpr std::string_view kStep = "race detail";

// For example, the key 202401010511 with "UMARENSORT.dat" gives KAIME/202401010511UMARENSORT.dat,
// a path relative to AppPath.
std::string KaimeFile(std::string_view raceKey12, std::string_view suffix) {
    std::string name = "KAIME/";
    name += raceKey12;
    name += suffix;
    return name;
}

// The ticket keys of a sorted ticket file: line n's third value is key n - 1, at most `capacity`
// lines; a damaged line, or one that lost its values, gives an empty key.
std::vector<std::string> ReadTicketKeys(std::string_view raceKey12, std::string_view suffix, std::size_t capacity,
                                        int& unreadable) {
    std::vector<std::string> keys;
    // Zero capacity reads no file at all, so a list of fewer than two runners opens no pair file.
    if (capacity == 0) return keys;
    keys.reserve(capacity);
    common::WrittenLines lines = DetailFileLines(KaimeFile(raceKey12, suffix), unreadable);
    lines.TellLinesOfNothing();
    while (keys.size() < capacity && lines.Next()) {
        const auto line = static_cast<std::size_t>(lines.Line());
        // A line past the capacity ends the read, so a longer file never grows the list beyond the
        // ticket count of the runner count.
        if (line > capacity) break;
        // Resizing to the line number leaves an empty key for any line the reader skipped, so row
        // numbers stay tied to line numbers.
        keys.resize(line);
        // "<race key>","<tag>","<ticket>",<value>
        if (lines.Holds("ticket", 4, 4)) keys.back() = lines.Value(2);
    }
    // Both fields that could not be read and lines the reader told about count as unreadable for
    // the grid.
    unreadable += lines.UnreadableFields() + lines.Told();
    return keys;
}

// An odds table: one number per line, line n is cell n - 1; 0 past the file's last line, and for
// a damaged line.
template <std::size_t Cells>
std::vector<float> ReadOddsTable(std::string_view raceKey12, std::string_view suffix, int& unreadable) {
    // Cells left unset read as 0, which the grid shows as the odds of a missing line.
    std::vector<float> table(Cells, 0.0f);
    common::WrittenLines lines = DetailFileLines(KaimeFile(raceKey12, suffix), unreadable);
    lines.TellLinesOfNothing();
    while (lines.Next()) {
        // Line n fills cell n - 1, and the first line past the table's size stops the read.
        const auto cell = static_cast<std::size_t>(lines.Line()) - 1;
        if (cell >= Cells) break;
        if (!lines.Holds("odds", 1, 1)) continue;
        if (const auto odds = lines.Number(0, "odds")) table[cell] = static_cast<float>(*odds);
    }
    unreadable += lines.UnreadableFields() + lines.Told();
    return table;
}

// A horse of a key: characters 2k+1 and 2k+2 as text, and their number when it is 01 to 18.
struct Horse {
    std::string text;
    int number = 0;  // 0: not a horse number
};

Horse HorseAt(std::string_view key, std::size_t k) {
    Horse h;
    if (2 * k < key.size()) h.text = std::string(key.substr(2 * k, 2));
    // Only a two-character number from 1 to 18 becomes a horse number; "00", "19" or a single
    // digit keep their text but number 0.
    if (const auto n = common::DigitsValue(h.text); n && h.text.size() == 2 && *n >= 1 && *n <= 18)
        h.number = static_cast<int>(*n);
    return h;
}

// Three horses of a key, usable for odds and hits only when the key is exactly theirs.
struct Ticket {
    std::array<Horse, 3> horse;
    bool valid = false;
};

// A ticket is valid only when the key has exactly two characters per horse and each horse is 1 to
// 18; for example "030712" with three horses is valid, and "0307" with three horses is not.
Ticket ReadTicket(std::string_view key, std::size_t horses) {
    Ticket t;
    t.valid = key.size() == 2 * horses;
    for (std::size_t k = 0; k < horses; ++k) {
        t.horse[k] = HorseAt(key, k);
        if (t.horse[k].number == 0) t.valid = false;
    }
    return t;
}

std::string Joined(const std::string& a, std::string_view sep, const std::string& b) { return a + std::string(sep) + b; }
std::string Joined(const std::string& a, std::string_view sep, const std::string& b, const std::string& c) {
    return a + std::string(sep) + b + std::string(sep) + c;
}

// The grid's fixed parts: captions, widths, tier captions and the note; its ticket area white and empty.
common::GridCells Frame(int rows, int cols, std::initializer_list<std::string_view> captions, bool widerTicketColumn,
                        int perTier, int ticketRows, std::string_view noteThird) {
    // Row 0 holds the captions. Rows 1 to 3 * perTier hold the three tiers, and the four note rows
    // follow them. For pairs (perTier 6) the tiers take rows 1 to 18 and the note takes rows 19 to
    // 22.
    common::GridCells grid(rows, cols);
    int c = 0;
    for (std::string_view caption : captions) grid.SetText(0, c++, std::string(caption));
    grid.SetColWidth(0, 1200);
    if (widerTicketColumn) grid.SetColWidth(1, 1500);
    static constexpr std::array<std::string_view, 3> kTiers = {"本線　", "準本線 ", "伏兵　"};
    for (int tier = 0; tier < 3; ++tier)
        for (int k = 1; k <= perTier; ++k)
            grid.SetText(tier * perTier + k, 0, std::string(kTiers[static_cast<std::size_t>(tier)]) + std::to_string(k) + " 点目");
    const std::array<std::string_view, 4> note = {"買い目として", "強く推奨でき", noteThird, "みです。"};
    for (int i = 0; i < 4; ++i) grid.SetText(3 * perTier + 1 + i, 0, std::string(note[static_cast<std::size_t>(i)]));
    // Only the ticket rows below row 0 are whitened, and only past column 0; Paint later recolours
    // winning cells over this white.
    for (int r = 1; r <= ticketRows; ++r)
        for (int col = 1; col < cols; ++col) grid.SetColour(r, col, common::qb::kWhite);
    return grid;
}

common::GridCells PairFrame(int rows, int cols, std::initializer_list<std::string_view> captions, bool wider) {
    return Frame(rows, cols, captions, wider, 6, kPairTicketRows, "るには本線の");
}
common::GridCells TrioFrame(int rows, int cols, std::initializer_list<std::string_view> captions, bool wider) {
    return Frame(rows, cols, captions, wider, 7, kTrioTicketRows, "るのは本線の");
}

// Column 1 (the ticket) and column `oddsColumn` of a row take a colour.
void Paint(common::GridCells& grid, int row, int oddsColumn, std::int8_t colour) {
    // The ticket cell and the odds cell of a row are coloured together, so a winning ticket reads
    // as a winner in both places.
    grid.SetColour(row, 1, colour);
    grid.SetColour(row, oddsColumn, colour);
}

// The payout combinations of one bet kind, when the record belongs to the race (none otherwise).
template <class Ref>
std::vector<std::string_view> Winners(records::RecordView<LayoutHR> curHr, bool belongs, Ref kumi, int entries) {
    // Without a matching payout record the list is empty, so no row of that kind is painted.
    std::vector<std::string_view> out;
    if (!belongs) return out;
    for (int k = 0; k < entries; ++k) out.push_back(curHr.Get(kumi, k));
    return out;
}

}  // namespace

common::WrittenLines DetailFileLines(const std::string& relative, int& unreadable) {
    std::string content;
    // A failed read counts once as unreadable and leaves the content empty, so the reader is still
    // built and the grid still gets its frame.
    if (!common::PassOver(kStep, [&] { content = common::ReadFileBytes(common::AppPath(relative)); })) ++unreadable;
    common::WrittenFieldReader values(std::move(content));
    values.LogUnreadableFields(kStep, relative);
    return common::WrittenLines(std::move(values), kStep, relative);
}

// Any count outside 1 to 18, 0 included, is taken as a full list of 18.
int TicketListRunners(int ticketRunnerCount) { return ticketRunnerCount >= 1 && ticketRunnerCount <= 18 ? ticketRunnerCount : 18; }

TicketGrids FillTicketGrids(std::string_view raceKey12, int ticketRunnerCount, records::RecordView<LayoutHR> curHr) {
    TicketGrids g{PairFrame(kUmarenRows, kUmarenCols, {"馬連", "買い目", "実オッズ"}, false),
                  PairFrame(kUmatanRows, kUmatanCols, {"馬単", "買い目", "正順オッズ", "逆順オッズ"}, true),
                  TrioFrame(kSanrenRows, kSanrenCols, {"３連複", "買い目", "実オッズ"}, false),
                  TrioFrame(kSantanRows, kSantanCols,
                            {"３連単", "買い目", "第1順Odds", "第2順Odds", "第3順Odds", "第4順Odds", "第5順Odds", "第6順Odds"}, true)};
    // A key that is not twelve digits names no file of the race.
    if (raceKey12.size() != 12 || !common::IsDigits(raceKey12)) return g;

    // With 18 runners there are 153 pair tickets (18 * 17 / 2) and 816 trio tickets (18 * 17 * 16
    // / 6); with fewer than 3 runners there are no trio tickets.
    const auto n = static_cast<std::size_t>(TicketListRunners(ticketRunnerCount));
    const std::size_t pairCapacity = n * (n - 1) / 2;
    const std::size_t trioCapacity = n >= 3 ? n * (n - 1) * (n - 2) / 6 : 0;

    // The payout record may belong to another race. Its RaceKey12 must match before any of its
    // combinations are used for colours.
    const std::string payoutKey = records::RaceKey12(curHr.Get(records::kRaceId<LayoutHR>));
    const bool belongs = payoutKey == raceKey12;
    const auto wide = Winners(curHr, belongs, kWideKumi, 7);
    const auto umaren = Winners(curHr, belongs, kUmarenKumi, 3);
    const auto umatan = Winners(curHr, belongs, kUmatanKumi, 6);
    const auto sanrenpuku = Winners(curHr, belongs, kSanrenpukuKumi, 3);
    const auto sanrentan = Winners(curHr, belongs, kSanrentanKumi, 6);
    // An invalid ticket still shows its odds cell, as 0, so each row keeps the same columns.
    const auto odds = [](const std::vector<float>& table, bool valid, std::size_t line) {
        return common::SingleText(valid ? table[line] : 0.0f);
    };

    {  // 馬連: a wide winner light yellow, a quinella winner light green.
        const auto keys = ReadTicketKeys(raceKey12, "UMARENSORT.dat", pairCapacity, g.Unreadable);
        const auto table = ReadOddsTable<kPairCells>(raceKey12, "UMARENODDS.dat", g.Unreadable);
        common::GridCells& grid = g.UMARENGrid1;
        // Row i + 1 is the ticket on line i + 1 of the sorted file, so blank rows stay where lines
        // could not be read.
        for (std::size_t i = 0; i < keys.size(); ++i) {
            if (keys[i].empty()) continue;  // a line that could not be read shows nothing
            const int row = static_cast<int>(i) + 1;
            const Ticket t = ReadTicket(keys[i], 2);
            const auto& [a, b, unused] = t.horse;
            grid.SetText(row, 1, Joined(a.text, "-", b.text));
            grid.SetText(row, 2, odds(table, t.valid, static_cast<std::size_t>(a.number * kSide + b.number)));
            if (!t.valid) continue;
            for (std::string_view kumi : wide)
                if (kumi == keys[i]) Paint(grid, row, 2, common::qb::kLightYellow);
            for (std::string_view kumi : umaren)
                if (kumi == keys[i]) Paint(grid, row, 2, common::qb::kLightGreen);
        }
    }
    {  // 馬単: the predicted order light green, the reverse light magenta.
        const auto keys = ReadTicketKeys(raceKey12, "UMATANSORT.dat", pairCapacity, g.Unreadable);
        const auto table = ReadOddsTable<kPairCells>(raceKey12, "UMATANODDS.dat", g.Unreadable);
        common::GridCells& grid = g.UMATANGrid2;
        for (std::size_t i = 0; i < keys.size(); ++i) {
            if (keys[i].empty()) continue;  // a line that could not be read shows nothing
            const int row = static_cast<int>(i) + 1;
            const Ticket t = ReadTicket(keys[i], 2);
            const auto& [a, b, unused] = t.horse;
            grid.SetText(row, 1, Joined(a.text, "→", b.text));
            grid.SetText(row, 2, odds(table, t.valid, static_cast<std::size_t>(a.number * kSide + b.number)));
            // The reverse-order odds come from the transposed cell; for 3→7 that is cell 7 * 19 +
            // 3 = 136 rather than 64.
            grid.SetText(row, 3, odds(table, t.valid, static_cast<std::size_t>(b.number * kSide + a.number)));
            if (!t.valid) continue;
            // The payout combinations are compared as the bare concatenated texts; for example
            // "0307" for the ticket 03→07 and "0703" for its reverse.
            const std::string straight = a.text + b.text, reverse = b.text + a.text;
            for (std::string_view kumi : umatan) {
                if (kumi == straight) {
                    Paint(grid, row, 2, common::qb::kLightGreen);
                    grid.SetText(row, 1, "　　正順　　" + Joined(a.text, "→", b.text));
                }
                // If both orders were among the payouts, the reverse check runs second and its
                // caption replaces the straight one in column 1.
                if (kumi == reverse) {
                    Paint(grid, row, 3, common::qb::kLightMagenta);
                    grid.SetText(row, 1, "　　逆順　　" + Joined(a.text, "→", b.text));
                }
            }
        }
    }
    {  // ３連複: a winner light green.
        const auto table = ReadOddsTable<kTripleCells>(raceKey12, "SANRENODDS.dat", g.Unreadable);
        const auto keys = ReadTicketKeys(raceKey12, "SANRENSORT.dat", trioCapacity, g.Unreadable);
        common::GridCells& grid = g.SANRENGrid3;
        for (std::size_t i = 0; i < keys.size(); ++i) {
            if (keys[i].empty()) continue;  // a line that could not be read shows nothing
            const int row = static_cast<int>(i) + 1;
            const Ticket t = ReadTicket(keys[i], 3);
            const auto& [a, b, c] = t.horse;
            grid.SetText(row, 1, Joined(a.text, "-", b.text, c.text));
            grid.SetText(row, 2, odds(table, t.valid, static_cast<std::size_t>((a.number * kSide + b.number) * kSide + c.number)));
            if (!t.valid) continue;
            for (std::string_view kumi : sanrenpuku)
                if (kumi == keys[i]) Paint(grid, row, 2, common::qb::kLightGreen);
        }
    }
    {  // ３連単: the six orders of the trio; the first light green, the others light magenta.
        const auto table = ReadOddsTable<kTripleCells>(raceKey12, "SANRENTANODDS.dat", g.Unreadable);
        const auto keys = ReadTicketKeys(raceKey12, "SANRENTANSORT.dat", trioCapacity, g.Unreadable);
        common::GridCells& grid = g.SANTANGrid4;
        // Each order lists which of the three horses goes first, second and third; order 0 is the
        // ticket's own order, and its odds fill column 2.
        static constexpr std::array<std::array<int, 3>, 6> kOrders = {{{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}}};
        static constexpr std::array<std::string_view, 6> kPrefix = {" 第1順", " 第2順", " 第3順", " 第4順", " 第5順", " 第6順"};
        for (std::size_t i = 0; i < keys.size(); ++i) {
            if (keys[i].empty()) continue;  // a line that could not be read shows nothing
            const int row = static_cast<int>(i) + 1;
            const Ticket t = ReadTicket(keys[i], 3);
            const auto& h = t.horse;
            const std::string own = Joined(h[0].text, "→", h[1].text, h[2].text);
            grid.SetText(row, 1, own);
            for (std::size_t k = 0; k < 6; ++k) {
                const auto& o = kOrders[k];
                const std::size_t line = static_cast<std::size_t>((h[o[0]].number * kSide + h[o[1]].number) * kSide + h[o[2]].number);
                grid.SetText(row, static_cast<int>(k) + 2, odds(table, t.valid, line));
            }
            if (!t.valid) continue;
            for (std::size_t k = 0; k < 6; ++k) {
                const auto& o = kOrders[k];
                const std::string order = h[o[0]].text + h[o[1]].text + h[o[2]].text;
                // Only the ticket's own order counts as a straight hit; any of the other five
                // orders that paid is marked in magenta in its own column.
                const std::int8_t colour = k == 0 ? common::qb::kLightGreen : common::qb::kLightMagenta;
                for (std::string_view kumi : sanrentan) {
                    if (kumi != order) continue;
                    Paint(grid, row, static_cast<int>(k) + 2, colour);
                    // The caption names the order that matched; if several orders paid, the last
                    // one checked sets the caption.
                    grid.SetText(row, 1, std::string(kPrefix[k]) + own);
                }
            }
        }
    }
    return g;
}

}  // namespace workbench
