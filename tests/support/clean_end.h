#pragma once

#include "common/step_marks.h"

namespace testsupport {

/// The end of a run that logged nothing, as a step's end-text functions get it from their run.
/// Needs an AppFolder (TempAppFolder): the run sets its mark there and removes it. Its step reads
/// no other step's files, so no mark standing there makes it unclean.
inline common::StepEnd CleanRunEnd() {
    return common::MarkedRun(common::MarkedStep::WeeklyFetch, "CleanRunEnd").Finish();
}

}  // namespace testsupport
