#include "acquisition/breaking_odds.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "acquisition/breaking_results.h"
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

// The kinds kept, in the order their files are started.
const std::vector<OddsKind> kBreakingKinds = {OddsKind::O6, OddsKind::O5, OddsKind::O4, OddsKind::O2};

// The four files of one fetch, started at the first record of a kind they keep: a fetch the data
// service serves nothing leaves the last fetch's files as they were.
class BreakingOddsFiles {
public:
    void Append(std::string_view record) {
        const auto kind = OddsKindOf(record);
        if (!kind || std::ranges::find(kBreakingKinds, *kind) == kBreakingKinds.end()) return;
        if (!writer_) writer_.emplace(OddsStem::Realtime, kBreakingKinds, std::string(kStep));
        writer_->Append(record);
    }
    bool AnyRecord() const { return writer_.has_value(); }
    /// Puts the files in place; returns the files that could not be (each logged).
    int Close() {
        if (!writer_) return 0;
        writer_->Close();
        return writer_->Failures();
    }

private:
    std::optional<OddsLineWriter> writer_;
};

// One race: a breaking connection and its few reads. False when its open failed (logged).
bool FetchRace(dataservice::JVLink& link, common::Host& host, const std::string& raceId, BreakingOddsFiles& files) {
    const int rc = link.JVInit(kBreakingOddsSid);
    if (rc != dataservice::kRcOk) TellJVInitError(host, kStep, rc, "the odds of " + raceId);
    CloseOnExit close(link);
    const BreakingOpen open = OpenBreaking(link, kBreakingOddsDataSpec, raceId, kStep);
    if (open != BreakingOpen::Reads) return open == BreakingOpen::NothingStored;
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
        files.Append(std::string_view(buff).substr(0, std::min<std::size_t>(code, buff.size())));
    }
    return true;
}

}  // namespace

std::string BreakingOddsEndText(const BreakingOddsSummary& summary) {
    std::vector<std::string> parts;
    if (summary.noInput) parts.emplace_back(common::kNoInputPart);
    if (summary.nothingServed) parts.emplace_back(kNothingServedPart);
    if (summary.outputsKept > 0) parts.push_back(common::KeptOutputsPart(summary.outputsKept));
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
    std::vector<std::string> races;
    const bool read = common::PassOver(kStep, [&] {
        races = RecentRaceWindow(common::AppPath(records::kRaThisWeekNew), kStep, &summary.recordsPassedOver);
    });
    if (!read) ++summary.failures;
    BreakingOddsFiles files;
    for (const std::string& raceId : races) {
        bool opened = false;
        if (!common::PassOver(kStep, [&] { opened = FetchRace(link, host, raceId, files); }) || !opened) ++summary.failures;
    }
    summary.failures += files.Close();
    if (read && races.empty()) {
        // Without a race (structure building has not run) nothing was asked for: the end text says
        // so, and the last fetch's files stay.
        common::InputCheck inputs(kStep, common::InputCheck::Need::Every);
        inputs.Note(common::AppPath(records::kRaThisWeekNew), false);
        summary.noInput = inputs.Report() == common::kNoInputPart;
        for (OddsKind kind : kBreakingKinds)
            if (common::KeepOutput(kStep, OddsLineFilePath(kind, OddsStem::Realtime), common::AppPath(records::kRaThisWeekNew)))
                ++summary.outputsKept;
    } else if (!races.empty() && !files.AnyRecord()) {
        // The service served no odds of any race (its data folder mistyped, or nothing published
        // yet): the last fetch's odds are still the newest there are.
        summary.nothingServed = true;
        common::LogError(kStep, "no breaking odds came for any of the " + std::to_string(races.size()) +
                                    " races asked for: the breaking odds files were left as they were");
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
