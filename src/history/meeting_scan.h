#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/host.h"
#include "common/step_marks.h"

// Stored meeting days: the day files that earlier result-mode runs left in TEKICHU, found by
// listing the folder once and keeping the names whose key lies in the range the program looks at.
namespace history {

/// True when `key` is 14 digits whose parts lie in the scan's ranges: year 2024 to 2028, month
/// 01 to 12, day 01 to 31 (impossible dates included), course 01 to 10, meeting 01 to 07, day
/// of the meeting 01 to 12.
bool InScanRange(std::string_view key);

/// The 14-digit keys of the entries of `folder` named key + `suffix` that lie in the scan's
/// range, in scan order: newest date first, on one date course, meeting and day ascending.
/// A missing folder gives none; a folder that cannot be listed throws.
std::vector<std::string> StoredDayKeys(const std::string& folder, std::string_view suffix);

/// What one window's scan does with the days it meets.
struct MeetingScan {
    std::string_view step;      // step name for ERRORLOG.txt
    std::string_view suffix;    // the day file that marks a stored day ("tekichu.txt", "lupRCM.txt")
    std::function<void(const std::string& key)> probe;  // run once per stored day, in scan order
    std::function<void()> letEventsRun;                 // after each date's status; empty: none run
};

/// How the TEKICHU folder was met.
enum class TekichuFolder { Missing, Unlisted, Listed };

/// The stored days the scan meets: their keys, in scan order, into `keys`. A folder that cannot
/// be listed is logged under the scan's step and gives none.
TekichuFolder ListMeetingKeys(const MeetingScan& scan, std::vector<std::string>& keys);

/// The scan's turn of keys[day] before its probe: at the first day of a date, Text6's
/// "yyyy年mm月dd日検索中", then window events when asked.
void MeetDay(common::Host& host, const MeetingScan& scan, const std::vector<std::string>& keys, std::size_t day);

/// The meeting-day scan over AppFolder/TEKICHU: lists the folder once, then for each date that
/// has a stored day sets Text6 to "yyyy年mm月dd日検索中", lets window events run when asked, and
/// runs the probe for each of that date's days. A folder that cannot be listed is logged under
/// the scan's step and probes nothing.
TekichuFolder ScanMeetingKeys(common::Host& host, const MeetingScan& scan);

/// The past-results window's day list: `List1` lines (UTF-8) and their keys, newest first.
struct PastDayList {
    std::vector<std::string> lines;
    std::vector<std::string> keys;
    int failures = 0;  // failures written to ERRORLOG.txt
    bool listWhole = false;  // the day-key list holds every day of this scan (or TEKICHU is missing)
    common::StepEnd end;  // the scan's verdict, its mark, and the marks its end text names
};

/// The `List1` line of a day: the six title values joined, 18 half-width blanks, the key.
std::string PastDayLine(const std::vector<std::string>& titleUtf8, std::string_view key);

/// The key of a `List1` line: its last 14 characters, when they are 14 digits.
std::optional<std::string> KeyOfPastDayLine(std::string_view line);

/// The day-key list the scan writes and the index rebuild reads.
inline constexpr std::string_view kDayKeyList = "TEKICHU/RACEIDYMDLKN.txt";

/// The lines of the day-key list that hold one value, each with its line number, in file order
/// (a missing list has none). Lines found damaged, a day key that stands a second time among them,
/// are told under `step` and counted in `told`: a list with any is damaged. A list that is there
/// but cannot be read throws.
std::vector<std::pair<int, std::string>> ReadDayKeyList(std::string_view step, int& told);

/// The past-results window's scan: every stored day whose tekichu.txt starts with a title, and
/// TEKICHU/RACEIDYMDLKN.txt rewritten with their keys (not written when TEKICHU is missing,
/// written empty when it cannot be listed). A stored day not read whole (DayNotRead: its
/// tekichu.txt holds nothing, cannot be read or is found damaged, a race standing twice in it
/// included) is logged and counted, and the list then stays as it was. Names the standing marks
/// of the steps whose files it reads (logged). It ends clean when it logged no failure.
/// DAYSCAN.mark stands from the start of the scan to its end, and stays, saying so, when the scan
/// logged a failure: the readers of the list then keep what they would write from it
/// (DayKeyListWhole). Window events do not run.
PastDayList ScanTekichuDays(common::Host& host);

/// False while the scan's mark stands: the day-key list is then not the whole list of a scan that
/// ended clean (one was cut short, kept the list as it was, or could not write it).
bool DayKeyListWhole();

/// What the readers of the day-key list log when they keep their files (DayKeyListWhole false),
/// before ": <what is kept> as it was".
inline constexpr std::string_view kDayKeyListNotWhole =
    "TEKICHU/RACEIDYMDLKN.txt is not the whole list of a scan that ended clean";

}  // namespace history
