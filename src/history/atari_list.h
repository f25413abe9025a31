#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/grid_cells.h"
#include "common/host.h"
#include "common/step_marks.h"

// The list of every past hit: the hit lines of the stored result reports (TEKICHU/<key>lupRCM.txt)
// copied with their race into TEKICHU/ATARILIST.txt, and the big payouts among them in a grid.
namespace history {

/// The step's name in ERRORLOG.txt.
inline constexpr std::string_view kAtariListStep = "万馬券リスト";

/// The main menu's Text6 before the list is made, and the end text's first words.
inline constexpr std::string_view kAtariListStartText =
    "過去の的中リストを開始しました。しばらくお待ちください。。。。。。。";
inline constexpr std::string_view kAtariListEndText = "過去の的中リスト終了";
/// A click while the window is open: nothing is read again (common::WindowOpenText).
inline constexpr std::string_view kAtariListWindowOpen =
    "万馬券リストの画面が開いているため、読み直していません。画面を閉じてから、もう一度実行して下さい。";

/// The big-payout grid tekichuFG: one caption row and column.
inline constexpr int kAtariGridRows = 5000;
inline constexpr int kAtariGridCols = 20;

/// What one pass made.
struct AtariList {
    /// Captions, widths in twips and a row for each of the first 4,999 big payouts.
    common::GridCells tekichuFG;
    int hitLines = 0;     // "AT" lines copied
    int payoutLines = 0;  // lines of the win, place and bracket payouts of races with a 馬連 hit
    int bigPayouts = 0;   // hits paying over 10000 yen, listed in the grid or not
    int days = 0;         // stored days whose report was read
    int failures = 0;     // failures written to ERRORLOG.txt
    common::StepEnd end;  // the pass's verdict, and the marks its end text names
};

/// The grid as the window designs it: captions and column widths, no big payout yet.
common::GridCells AtariGridCaptions();

/// Reads the stored result reports of every stored day in scan order (the date status in Text6,
/// then `letEventsRun` when it is set) and rewrites TEKICHU/ATARILIST.txt whole. Course names come
/// from the code table, read once. A report that holds no race is logged and counted. A day not
/// read whole (DayNotRead: its report missing, listed in the day-key list, emptied, unreadable or
/// found damaged, a race or hit standing twice in its race, a race number, distance or payout
/// that cannot be read included) adds nothing, and the list stays as it was; so does a day-key
/// list found damaged (a day key standing twice in it included), or one the scan did not make
/// whole (DayKeyListWhole). Nothing is written when TEKICHU does not exist. ATARILIST.mark stands
/// from the start of the pass to its end, and stays, saying so, when the pass logged a failure.
AtariList CollectAtariList(common::Host& host, const std::function<void()>& letEventsRun);

/// The main menu's end text: "過去の的中リスト終了" after a clean pass (`end`); after one that logged a
/// failure, followed by the count of `failures` and the note (EndTextWithFailures).
std::string AtariListEndText(int failures, const common::StepEnd& end);

}  // namespace history
