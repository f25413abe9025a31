#include "history/atari_list.h"

#include <array>
#include <exception>
#include <optional>
#include <set>
#include <span>

#include "common/code_table.h"
#include "common/encoding.h"
#include "common/error_log.h"
#include "common/numbers.h"
#include "common/paths.h"
#include "common/record_file.h"
#include "common/step_marks.h"
#include "common/text_file.h"
#include "history/meeting_scan.h"
#include "history/stored_day_file.h"
#include "history/told_failures.h"
#include "records/repeated_keys.h"

namespace history {

namespace {

constexpr std::string_view kReport = "lupRCM.txt";
constexpr std::string_view kListFile = "TEKICHU/ATARILIST.txt";
constexpr std::int64_t kBigPayout = 10000;  // yen; a big payout pays more
constexpr std::size_t kHitFields = 19;
constexpr std::size_t kPayoutFields = 22;
// Values of the report lines read, the tag included: a race, a hit, and a payout (read after a
// 馬連 hit only; at least its kind and one combination with its payout).
constexpr std::size_t kRaceLineValues = 12;
constexpr std::size_t kHitLineValues = 6;
constexpr std::size_t kPayoutLineValues = 4;

// Fields of the list's lines, numbered from 1 as the file's readers count them (index 0 unused).
// Values from the reports stay Shift-JIS bytes; the program's own words are encoded once.
using Fields = std::array<std::string, kPayoutFields + 1>;

struct Words {
    std::string year = common::ToCp932("年"), month = common::ToCp932("月"), day = common::ToCp932("日");
    std::string meeting = common::ToCp932("回");
    // By bet code 1 to 7 (index 0 unused).
    std::array<std::string, 8> bets = {"",
                                       common::ToCp932("馬連"),
                                       common::ToCp932("ワイド1"),
                                       common::ToCp932("ワイド2"),
                                       common::ToCp932("ワイド3"),
                                       common::ToCp932("馬単"),
                                       common::ToCp932("３連複"),
                                       common::ToCp932("３連単")};
    // By "KK" kind 1 to 3 (index 0 unused).
    std::array<std::string, 4> payouts = {"", common::ToCp932("単勝"), common::ToCp932("複勝"), common::ToCp932("枠連")};
};

const Words& Cp932Words() {
    static const Words words;
    return words;
}

struct Column {
    std::string_view caption;
    int twips;  // -1: the grid's own width
};

constexpr std::array<Column, kAtariGridCols> kColumns = {{
    {"年  本数", 1700}, {"月", 600},        {"日", 600},       {"場所", 600},     {"回次", 600},
    {"日次", 600},      {"R", 600},         {"レース名", 2200}, {"券種", -1},      {"配当(円)", -1},
    {"的中状況", 1700}, {"当たり目", 1700}, {"馬齢条件", 1700}, {"収得条件", 1700}, {"G", 600},
    {"芝ダ", 600},      {"距離(m)", -1},    {"SD", 600},       {"天場", 600},     {"本数", -1},
}};

// The list's line of the first `count` fields: each in double quotes, joined by commas, CR LF.
void AppendLine(std::string& out, const Fields& f, std::size_t count) {
    for (std::size_t i = 1; i <= count; ++i) {
        if (i > 1) out += ',';
        out += '"';
        out += f[i];
        out += '"';
    }
    out += "\r\n";
}

// The payout of a hit as a whole number of yen; none for any other text.
std::optional<std::int64_t> IntegerPayout(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return common::DigitsValue(text);
}

// One pass over the stored reports, the days taken up in scan order. Race, hit and payout fields
// carry over from line to line; of those a day's lines show, only the race can come from the days
// before (a hit or payout before the day's first race line).
class Collector {
public:
    explicit Collector(const common::CodeTable& codes) : codes_(codes), grid_(AtariGridCaptions()) {}

    // The day's lines into the list, its big payouts into the grid, each failure logged in its turn.
    // The day is read on its own and taken up only when its report was read whole: a report
    // missing, unreadable or found damaged gives nothing, and the list stays as it was.
    void Day(const std::string& key, common::WrittenLines& lines, const std::exception_ptr& failure) {
        day_ = DayRead();
        day_.f = f_;
        const Words& w = Cp932Words();
        day_.f[1] = key.substr(0, 4) + w.year;
        day_.f[2] = key.substr(4, 2) + w.month;
        day_.f[3] = key.substr(6, 2) + w.day;
        day_.f[4] = common::ToCp932(codes_.LookupCode("2001", key.substr(8, 2), 4));
        day_.f[5] = key.substr(10, 2) + w.meeting;
        day_.f[6] = key.substr(12, 2) + w.day;
        int races = 0;  // "RC" lines
        records::RepeatedKeys raceNumbers;
        records::RepeatedKeys hits;  // the race line and running number of each hit line
        int raceLine = 0;             // the line of the last race line, 0 before the first
        while (lines.Next()) {
            const std::string_view tag = lines.Value(0);
            if (tag == "RC") {
                ++races;
                raceLine = lines.Line();
                ReadRace(lines, raceNumbers);
            } else if (tag == "AT") {
                ReadHit(lines, hits, raceLine);
            } else if (tag == "KK" && day_.umarenHit) {
                ReadPayout(lines);
            }
        }
        failures_ += lines.UnreadableFields() + lines.Told();
        const DayUnread unread =
            DayNotRead(kAtariListStep, key, kReport, failure, lines, std::string(kListFile) + " is kept as it was");
        // A damaged one's told lines are counted above.
        if (unread != DayUnread::No && unread != DayUnread::Damaged) ++failures_;
        else ++days_;
        if (unread != DayUnread::No) {
            keepList_ = true;
            return;
        }
        TakeUpDay();
        if (races == 0) LogFailure("TEKICHU/" + key + std::string(kReport) + " holds no race: the day's hits are not in ATARILIST.txt");
    }

    // A day's report was not read whole: the list would lose its hits.
    bool KeepList() const { return keepList_; }

    void CountFailure() { ++failures_; }

    AtariList Finish(std::string& content) {
        content = std::move(out_);
        AtariList list;
        list.tekichuFG = std::move(grid_);
        list.hitLines = hitLines_;
        list.payoutLines = payoutLines_;
        list.bigPayouts = bigPayouts_;
        list.days = days_;
        list.failures = failures_;
        return list;
    }

private:
    void LogFailure(const std::string& reason) {
        common::LogError(kAtariListStep, reason);
        ++failures_;
    }

    // What one day's lines give, before the list takes it up.
    struct DayRead {
        Fields f;  // the fields as the day's lines leave them (a race may carry over from the days before)
        bool umarenHit = false;
        std::string out;
        int hitLines = 0, payoutLines = 0;
        std::vector<Fields> bigPayouts;  // the fields of each big payout, in order
    };

    void TakeUpDay() {
        f_ = day_.f;
        out_ += day_.out;
        hitLines_ += day_.hitLines;
        payoutLines_ += day_.payoutLines;
        for (const Fields& f : day_.bigPayouts) BigPayout(f);
    }

    void ReadRace(common::WrittenLines& lines, records::RepeatedKeys& raceNumbers) {
        if (!lines.Holds("RC", kRaceLineValues, kRaceLineValues) || RaceStandsAgain(lines, raceNumbers)) return;
        // A race line without a race number leaves the race as it was.
        if (lines.Value(1).empty() || RaceLineUnread(lines)) return;
        Fields& f = day_.f;
        f[7] = std::string(lines.Value(3)) + "R";
        f[8] = lines.Value(4).empty() ? lines.Value(5) : lines.Value(4);
        for (std::size_t i = 9; i <= 15; ++i) f[i] = lines.Value(i - 4);
    }

    void ReadHit(common::WrittenLines& lines, records::RepeatedKeys& hits, int raceLine) {
        if (!lines.Holds("AT", kHitLineValues, kHitLineValues)) return;
        Fields& f = day_.f;
        // Each hit after a race line has a running number of its own: a line written twice would
        // count its payout twice.
        const std::string hit = std::to_string(raceLine) + "," + std::string(lines.Value(1));
        if (const std::int64_t earlier = hits.EarlierMade(lines.Line(), hit)) {
            lines.Tell(records::RepeatReason("hit", "line", earlier));
            return;
        }
        const auto code = common::DigitsValue(lines.Value(2)).value_or(0);
        f[16] = code >= 1 && code <= 7 ? Cp932Words().bets[static_cast<std::size_t>(code)] : std::string();
        if (code == 1) day_.umarenHit = true;
        f[17] = lines.Value(3);
        f[18] = lines.Value(4);
        f[19] = lines.Value(5);
        AppendLine(day_.out, f, kHitFields);
        ++day_.hitLines;
        const auto payout = IntegerPayout(f[19]);
        if (payout && *payout > kBigPayout) day_.bigPayouts.push_back(f);
    }

    void ReadPayout(common::WrittenLines& lines) {
        if (!lines.Holds("KK", kPayoutLineValues)) return;
        const auto kind = common::DigitsValue(lines.Value(1)).value_or(0);
        if (kind < 1 || kind > 3) return;
        if (kind == 3) day_.umarenHit = false;
        Fields& f = day_.f;
        f[20] = Cp932Words().payouts[static_cast<std::size_t>(kind)];
        f[21] = lines.Value(2);
        f[22] = lines.Value(3);
        AppendLine(day_.out, f, kPayoutFields);
        ++day_.payoutLines;
    }

    // The grid has rows for 4,999 big payouts; later ones are counted and in the file only.
    void BigPayout(const Fields& f) {
        const int row = ++bigPayouts_;
        if (row >= kAtariGridRows) return;
        const auto cell = [&](int col, std::string text) { grid_.SetText(row, col, std::move(text)); };
        const std::string number = std::to_string(row);
        cell(0, " " + Shown(f[1]) + " " + number);
        for (int col = 1; col <= 7; ++col) cell(col, Shown(f[static_cast<std::size_t>(col + 1)]));
        cell(8, Shown(f[16]));
        cell(9, Shown(f[19]));
        cell(10, Shown(f[17]));
        cell(11, " " + Shown(f[18]));
        for (int col = 12; col <= 18; ++col) cell(col, Shown(f[static_cast<std::size_t>(col - 3)]));
        cell(19, number);
    }

    const common::CodeTable& codes_;
    common::GridCells grid_;
    Fields f_;     // as the days taken up left them
    DayRead day_;  // the day being read
    std::string out_;
    int hitLines_ = 0, payoutLines_ = 0, bigPayouts_ = 0, days_ = 0, failures_ = 0;
    bool keepList_ = false;
};

// Days of the day-key list whose report is gone, each logged: the list written without them
// would lose their hits, as the index rebuild would lose their races. `found`: the reports listed.
bool ListedReportsMissing(const std::vector<std::string>& found, Collector& collector) {
    std::vector<std::pair<int, std::string>> listed;
    int told = 0;
    if (!common::PassOver(kAtariListStep, [&] { listed = ReadDayKeyList(kAtariListStep, told); })) {
        collector.CountFailure();
        return false;
    }
    if (told > 0) {
        // Days the list may have lost cannot be looked for.
        common::LogError(kAtariListStep, std::string(kDayKeyList) + " is damaged: " + std::string(kListFile) + " is kept as it was");
        for (int i = 0; i < told; ++i) collector.CountFailure();
        return true;
    }
    const std::set<std::string> seen(found.begin(), found.end());
    bool missing = false;
    for (const auto& [line, key] : listed) {
        if (!InScanRange(key) || seen.contains(key)) continue;
        LogDayNotRead(kAtariListStep, key, kReport, DayUnread::Missing, std::string(kListFile) + " is kept as it was");
        collector.CountFailure();
        missing = true;
    }
    return missing;
}

}  // namespace

common::GridCells AtariGridCaptions() {
    common::GridCells grid(kAtariGridRows, kAtariGridCols);
    for (std::size_t c = 0; c < kColumns.size(); ++c) {
        const int col = static_cast<int>(c);
        grid.SetText(0, col, std::string(kColumns[c].caption));
        if (kColumns[c].twips >= 0) grid.SetColWidth(col, kColumns[c].twips);
    }
    return grid;
}

AtariList CollectAtariList(common::Host& host, const std::function<void()>& letEventsRun) {
    // The mark stands until the pass has ended: one cut short leaves it for the next start, one
    // that ended with a failure keeps it until a pass ends clean. Unmarked, the list is not made.
    common::MarkedRun run(common::MarkedStep::AtariList, kAtariListStep);
    if (!run.Marked()) {
        AtariList list;
        list.tekichuFG = AtariGridCaptions();
        list.end = run.Finish();
        return list;
    }
    const common::CodeTable codes = common::CodeTable::Load();
    Collector collector(codes);
    MeetingScan scan;
    scan.step = kAtariListStep;
    scan.suffix = kReport;
    scan.letEventsRun = letEventsRun;
    std::vector<std::string> keys;
    // The course names go into the list: from a code table there but not read whole they would
    // be blank. No day is read, and the list stays as the last pass left it.
    const TekichuFolder folder = codes.Damaged() ? TekichuFolder::Missing : ListMeetingKeys(scan, keys);
    if (codes.Damaged())
        common::LogError(kAtariListStep, std::string(kListFile) + " kept as it was: the code table cannot be read whole");
    // Each day is taken up after its date's status.
    std::string buffer;  // each day's report in turn
    for (std::size_t day = 0; day < keys.size(); ++day) {
        std::exception_ptr failure;
        common::WrittenLines lines(ReadStoredDay(keys[day], kReport, kAtariListStep, buffer, failure), kAtariListStep,
                                   "TEKICHU/" + keys[day] + std::string(kReport));
        MeetDay(host, scan, keys, day);
        if (!common::PassOver(kAtariListStep, [&] { collector.Day(keys[day], lines, failure); })) collector.CountFailure();
        buffer = std::move(lines).Release();
    }

    // Days the list lacks cannot be looked for: a report gone since would lose its hits.
    const bool listWhole = DayKeyListWhole();
    if (!listWhole) {
        common::LogError(kAtariListStep, std::string(kDayKeyListNotWhole) + ": " + std::string(kListFile) + " is kept as it was");
        collector.CountFailure();
    }
    const bool missing = listWhole && folder == TekichuFolder::Listed && ListedReportsMissing(keys, collector);
    const bool keepList = !listWhole || missing || collector.KeepList();
    std::string content;
    AtariList list = collector.Finish(content);
    if (!codes.FileFound() || codes.RowsDropped() > 0 || codes.Damaged()) ++list.failures;
    if (folder == TekichuFolder::Unlisted) ++list.failures;
    // The list always holds this pass's hits, written whole; without TEKICHU there is no list.
    if (folder != TekichuFolder::Missing && !keepList &&
        !common::PassOver(kAtariListStep, [&] { common::WriteFileAtomically(common::AppPath(kListFile), content); }))
        ++list.failures;
    list.end = run.Finish();
    return list;
}

std::string AtariListEndText(int failures, const common::StepEnd& end) {
    return EndTextWithFailures(kAtariListEndText, failures, end);
}

}  // namespace history
