/*
 * Puts a fetch's scratch file in its target's place or drops it, and counts records lost: only the
 * first failed write is logged, and LogLost reports the total at close.
 */
#include "acquisition/scratch_file.h"

#include <system_error>

#include "common/error_log.h"
#include "common/missing_input.h"
#include "common/record_file.h"
#include "records/record_check.h"

namespace acquisition {

namespace fs = std::filesystem;

ScratchFileBase::ScratchFileBase(std::string_view step, fs::path target)
    : step_(step), target_(std::move(target)), scratch_(common::ScratchPathFor(target_)) {}

void ScratchFileBase::Replace() const {
    try {
        common::RenameFile(scratch_, target_);
    } catch (...) {
        // On a failed rename the scratch file is removed, ignoring any error from that removal,
        // and the rename's exception is rethrown.
        std::error_code ignored;
        fs::remove(scratch_, ignored);
        throw;
    }
}

void ScratchFileBase::Discard() const { common::RemoveFile(scratch_); }

void ScratchFileBase::Lost(std::string_view reason, std::int64_t records) {
    // Each failure still adds to lost_: three failed blocks of 10 give 30.
    if (!failed_) common::LogError(step_, reason);
    failed_ = true;
    lost_ += records;
}

void ScratchFileBase::LogLost() const {
    if (lost_ > 0)
        common::LogError(step_, std::to_string(lost_) + " records not written to " + target_.filename().string());
}

std::string FetchFailedText(std::string_view failedText, const common::StepEnd& end, std::int64_t damaged) {
    std::vector<std::string> parts;
    // The unset-mark note comes before the damaged count.
    if (!end.notMarked.empty()) parts.push_back(end.notMarked);
    if (damaged > 0) parts.push_back(records::DamagedRecordsPart(damaged));
    return common::WithFailureNote(failedText, parts);
}

}  // namespace acquisition
