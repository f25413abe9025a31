#include "history/past_results.h"

#include "history/told_failures.h"

namespace history {

PastResultsLoad LoadPastResults(common::Host& host) {
    PastResultsLoad load;
    load.days = ScanTekichuDays(host);
    load.rebuild = RebuildSokudoFiles(host);
    return load;
}

common::StepEnd PastResultsLoad::End() const {
    common::StepEnd end = rebuild.end;
    end.clean = days.end.clean && rebuild.end.clean;
    return end;
}

std::string PastResultsEndText(int failures, const common::StepEnd& end) {
    return EndTextWithFailures("過去の予想成績終了", failures, end);
}

}  // namespace history
