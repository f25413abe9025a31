#include "acquisition/breaking_odds.h"

#include <algorithm>
#include <string>
#include <vector>

#include "acquisition/odds_line_file.h"
#include "acquisition/recent_races.h"
#include "acquisition/fetch_messages.h"
#include "common/error_log.h"
#include "common/missing_input.h"
#include "common/paths.h"
#include "records/record_check.h"
#include "records/week_record_file.h"

namespace acquisition {

namespace {

constexpr std::string_view kStep = "FetchBreakingOdds";

// One race: a breaking connection and its few reads.
void FetchRace(dataservice::JVLink& link, common::Host& host, const std::string& raceId,
               OddsLineWriter& writer) {
    const int rc = link.JVInit(kBreakingOddsSid);
    if (rc != dataservice::kRcOk) TellJVInitError(host, kStep, rc, "the odds of " + raceId);
    link.JVRTOpen(kBreakingOddsDataSpec, raceId);
    std::string buff(static_cast<std::size_t>(kReadBufferSize), '\0');
    int size = kReadBufferSize;
    std::string fileName;
    for (int read = 0; read < kMaxBreakingReadsPerRace; ++read) {
        const int code = link.JVRead(buff, size, fileName);
        // -1 means no more records of this race; 0 and the error codes leave nothing new in the
        // buffer, so the reads of this race end there too. An error is told: the race's odds
        // may be missing.
        if (code < dataservice::kRcNextFile) throw std::runtime_error("odds of " + raceId + ": RC=" + std::to_string(code));
        if (code <= 0) break;
        writer.Append(std::string_view(buff).substr(0, std::min<std::size_t>(code, buff.size())));
    }
    link.JVClose();
}

}  // namespace

std::string BreakingOddsEndText(const BreakingOddsSummary& summary) {
    std::vector<std::string> parts;
    if (summary.noInput) parts.emplace_back(common::kNoInputPart);
    if (summary.recordsPassedOver > 0) parts.push_back(records::DamagedRecordsPart(summary.recordsPassedOver));
    if (summary.failures > 0) parts.push_back("処理できなかった手順 " + std::to_string(summary.failures) + " 件");
    return summary.end.Text(kBreakingOddsDone, parts);
}

BreakingOddsSummary FetchBreakingOdds(dataservice::JVLink& link, common::Host& host,
                                      const std::function<void(std::string_view)>& setText1) {
    const auto text = [&](std::string_view t) {
        common::PassOver(kStep, [&] {
            if (setText1) setText1(t);
        });
    };
    text(kBreakingOddsStart);
    host.pumpEvents();

    BreakingOddsSummary summary;
    // The four files are emptied and filled under the mark: a run cut short between them, or one
    // that could not write one, leaves them partly of the last fetch, and the odds tables say so.
    common::MarkedRun run(common::MarkedStep::BreakingOdds, kStep);
    if (!run.Marked()) {
        summary.end = run.Finish();
        text(BreakingOddsEndText(summary));
        return summary;
    }
    const dataservice::ServicePassedOver servicePassedOver(link);
    {
        OddsLineWriter writer(OddsStem::Realtime, {OddsKind::O6, OddsKind::O5, OddsKind::O4, OddsKind::O2},
                              std::string(kStep));
        std::vector<std::string> races;
        const bool read = common::PassOver(kStep, [&] {
            races = RecentRaceWindow(common::AppPath(records::kRaThisWeekNew), kStep, &summary.recordsPassedOver);
        });
        if (!read) ++summary.failures;
        for (const std::string& raceId : races)
            if (!common::PassOver(kStep, [&] { FetchRace(link, host, raceId, writer); })) ++summary.failures;
        writer.Close();
        summary.failures += writer.Failures();
        // Without a race (structure building has not run) nothing was asked for: the end text says so.
        if (read && races.empty()) {
            common::InputCheck inputs(kStep, common::InputCheck::Need::Every);
            inputs.Note(common::AppPath(records::kRaThisWeekNew), false);
            summary.noInput = inputs.Report() == common::kNoInputPart;
        }
    }
    if (const std::int64_t served = servicePassedOver.Count(); served > 0) {
        common::LogError(kStep, std::to_string(served) +
                                    " damaged records passed over by the data service (see above): the odds of their races are not whole");
        summary.recordsPassedOver += served;
    }
    summary.end = run.Finish();
    text(BreakingOddsEndText(summary));
    return summary;
}

}  // namespace acquisition
