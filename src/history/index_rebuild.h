#pragma once

#include "common/host.h"
#include "common/step_marks.h"

// The external index of the outside race-analysis program, rebuilt for every stored day at once
// from the result reports that earlier runs left in TEKICHU.
namespace history {

struct IndexRebuild {
    int races = 0;       // lines written to SOKUDO/RACEID.txt
    int speedLines = 0;  // lines written to the SOKUDO/HR<date>.csv files
    int dates = 0;       // speed files written
    int failures = 0;    // failures written to ERRORLOG.txt
    common::StepEnd end;  // the rebuild's verdict, and the marks its end text names
};

/// Rewrites SOKUDO/RACEID.txt with the races of the days in TEKICHU/RACEIDYMDLKN.txt, in its
/// order, and the SOKUDO/HR<yyyymmdd>.csv of every date that has a race there, each from the
/// day's lupRCM.txt; other dates' files stay untouched. Each file is built whole and written once.
/// A listed day whose report is there but holds no race is logged and counted, and its date's
/// file stays as it was; one not read whole (DayNotRead: its report missing, emptied, unreadable
/// or found damaged, a race or horse standing twice in it, a race number, distance or predicted
/// time that cannot be read included) adds nothing and keeps RACEID.txt as well. A
/// day-key list that cannot be read, is found damaged (a day key standing twice in it included),
/// or is missing or holds no key while TEKICHU holds stored days, is logged and counted, and
/// RACEID.txt stays as it was. While the scan's list is not whole (`scanListWhole` false for a
/// scan just run that did not make it whole, or DayKeyListWhole false) nothing is read, and
/// RACEID.txt and every date's file stay as they were, logged. Text6 shows the start and every race.
/// INDEXREBUILD.mark stands from the start of the rebuild to its end, and stays, saying so, when
/// the rebuild logged a failure.
IndexRebuild RebuildSokudoFiles(common::Host& host, bool scanListWhole = true);

}  // namespace history
