/*
 * Each input a step notes is kept, with the ones holding nothing in a second list. Note logs those
 * at once under Need::Every, while Report logs them under Need::Any only when every input held
 * nothing, and picks the part for the end text. KeepOutput keeps an output that holds something
 * and logs that. WithFailureNote wraps the parts in full-width parentheses and says the log
 * sentence once.
 */
#include "common/missing_input.h"

#include <system_error>

#include "common/error_log.h"

namespace common {

namespace fs = std::filesystem;

void InputCheck::Note(const fs::path& file, bool holdsSomething) {
    files_.push_back(file);
    if (holdsSomething) return;
    empty_.push_back(file);
    if (need_ == Need::Every) Log(file);
}

std::string_view InputCheck::Report() {
    if (empty_.empty()) return {};
    if (NothingToWorkOn()) {
        // reported_ stops a second Report from logging the same files again.
        if (need_ == Need::Any && !reported_)
            for (const fs::path& file : empty_) Log(file);
        reported_ = true;
        return kNoInputPart;
    }
    // Under Need::Any, inputs that held something mean the step had its work, so no part.
    return need_ == Need::Every ? kSomeInputsMissingPart : std::string_view{};
}

void InputCheck::Log(const fs::path& file) const {
    std::error_code ec;
    const bool there = fs::exists(file, ec);
    LogError(step_, file.filename().string() + (there ? " holds nothing to work on" : " is missing: nothing to work on"));
}

bool KeepOutput(std::string_view step, const fs::path& output, const fs::path& input) {
    std::error_code ec;
    // On any filesystem error ec is set and the output is not kept.
    const bool holds = fs::is_directory(output, ec) ? !fs::is_empty(output, ec) : fs::file_size(output, ec) > 0;
    if (ec || !holds) return false;
    LogError(step, output.filename().string() + " left as it was: " + input.filename().string() +
                       " holds nothing to build it from");
    return true;
}

std::string KeptOutputsPart(std::int64_t outputs) {
    return "前回のまま残した出力 " + std::to_string(outputs) + " 件";
}

std::string FailureNote(const std::vector<std::string>& parts, std::string_view runFirst) {
    return WithFailureNote({}, parts, runFirst);
}

std::string WithFailureNote(std::string_view text, const std::vector<std::string>& parts, std::string_view runFirst) {
    std::string whole(text);
    // With nothing to add, the text comes back without parentheses.
    if (parts.empty() && runFirst.empty()) return whole;
    whole += "（";
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i) whole += "、";
        whole += parts[i];
    }
    if (!runFirst.empty()) {
        if (!parts.empty()) whole += "。";
        whole += runFirst;
    }
    // A part that sends the user to the log already ends its sentence.
    if (!whole.ends_with("。")) whole += "。";
    // Parts {"a"} give "（a。ERRORLOG.txtを確認して下さい。）".
    if (whole.find(kSeeLogSentence) == std::string::npos) whole += kSeeLogSentence;
    return whole + "）";
}

}  // namespace common
