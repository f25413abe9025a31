#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/host.h"
#include "common/step_marks.h"
#include "history/index_rebuild.h"
#include "history/meeting_scan.h"

// What the past-results window does while it loads, and what the main menu says around it.
namespace history {

inline constexpr std::string_view kPastResultsStartText =
    "過去の予想成績を開始しました。しばらくお待ちください。。。。。。。";

/// The main menu's end text after a clean load.
inline constexpr std::string_view kPastResultsEndText = "過去の予想成績終了";
/// A click while the window is open: nothing is read again (common::WindowOpenText).
inline constexpr std::string_view kPastResultsWindowOpen =
    "過去予想成績の画面が開いているため、読み直していません。画面を閉じてから、もう一度実行して下さい。";

struct PastResultsLoad {
    PastDayList days;
    IndexRebuild rebuild;
    int Failures() const { return days.failures + rebuild.failures; }
    /// The load's verdict, clean when both its runs were, and the marks the rebuild names (the
    /// scan reads the same steps' files).
    common::StepEnd End() const;
};

/// The load of the past-results window: the stored-day scan, then the rebuild of the external
/// index over the days it found. No window events run.
PastResultsLoad LoadPastResults(common::Host& host);

/// The main menu's end text: "過去の予想成績終了" after a clean load (`end`); after one that logged a
/// failure, followed by the count of `failures` and the note (EndTextWithFailures).
std::string PastResultsEndText(int failures, const common::StepEnd& end);

}  // namespace history
