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
    end.Join(days.end);
    return end;
}

std::string PastResultsEndText(int failures, const common::StepEnd& end) {
    return EndTextWithFailures(kPastResultsEndText, failures, end);
}

}  // namespace history
