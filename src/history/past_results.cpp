#include "history/past_results.h"

#include "history/told_failures.h"

namespace history {

PastResultsLoad LoadPastResults(common::Host& host) {
    PastResultsLoad load;
    load.days = ScanTekichuDays(host);
    load.rebuild = RebuildSokudoFiles(host, load.days.listWhole);
    return load;
}

common::StepEnd PastResultsLoad::End() const {
    common::StepEnd end = rebuild.end;
    end.Join(days.end);
    // A scan that could not set its mark did nothing, and says so.
    if (end.notMarked.empty()) end.notMarked = days.end.notMarked;
    return end;
}

std::string PastResultsEndText(int failures, const common::StepEnd& end) {
    return EndTextWithFailures(kPastResultsEndText, failures, end);
}

}  // namespace history
