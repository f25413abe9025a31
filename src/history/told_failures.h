#pragma once

#include <string>
#include <string_view>

#include "common/step_marks.h"

// How the windows of past performance tell the user about what they passed over: the details are
// in ERRORLOG.txt, the user learns that there are some.
namespace history {

/// Told when a window met a file that is there but could not be read whole.
inline constexpr std::string_view kUnreadableFileMessage = "読めないファイルがありました。ERRORLOG.txtを見て下さい。";

/// A step's end text in Text6: `endText` alone after a clean run. After a run that logged a
/// failure, followed by "　エラー" n "件（ERRORLOG.txt）" when it counted n failures, and by the note
/// (common::StepEnd::Text) that names the marks of the steps whose files it read, or says that
/// it logged a failure it counted nowhere.
inline std::string EndTextWithFailures(std::string_view endText, int failures, const common::StepEnd& end) {
    if (failures == 0) return end.Text(endText);
    // The count tells the failures: a note is only wanted for the marks.
    return end.Text(endText, std::string(endText) + "　エラー" + std::to_string(failures) + "件（ERRORLOG.txt）", {});
}

}  // namespace history
