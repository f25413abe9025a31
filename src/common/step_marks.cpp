#include "common/step_marks.h"

#include <array>
#include <ctime>
#include <exception>
#include <string>
#include <filesystem>
#include <system_error>
#include <vector>

#include "common/error_log.h"
#include "common/missing_input.h"
#include "common/paths.h"
#include "common/record_file.h"

namespace common {

namespace {

namespace fs = std::filesystem;
using S = MarkedStep;

// The week's steps as they feed each other, the one place that says it: `reader` reads what
// `writer` writes. A needed input is one the reader cannot do without, so that its writer runs
// first; race cancellation and ④ may be left out, and past weeks' result reports are not this
// week's to make. In table order of the readers, then of the writers.
struct Edge {
    S reader;
    S writer;
    bool needed;
};
constexpr Edge kEdges[] = {
    {S::Structures, S::WeeklyFetch, true},  // the week files of races, runners and horses
    {S::Cancellation, S::Structures, true},  // the sorted files, the horse list
    {S::DayBeforeFix, S::WeeklyFetch, true},  // the payouts
    {S::DayBeforeFix, S::Structures, true},  // the run files, the race file
    {S::DayBeforeFix, S::Cancellation, false},
    {S::Computation, S::WeeklyFetch, true},  // the jockeys
    {S::Computation, S::Structures, true},  // the lists, the run files, the races
    {S::Computation, S::Cancellation, false},
    {S::Computation, S::DayBeforeFix, false},
    {S::WeeklyBatch, S::WeeklyFetch, true},  // the payouts
    {S::WeeklyBatch, S::Structures, true},
    {S::WeeklyBatch, S::Cancellation, false},
    {S::WeeklyBatch, S::DayBeforeFix, false},
    {S::WeeklyBatch, S::Computation, true},
    {S::WeekOddsTables, S::OddsFetch, true},
    {S::WeekOddsTables, S::TrifectaFetch, true},
    // Ⅱ: the race file of the newest races.
    {S::BreakingOdds, S::Structures, true},
    {S::BreakingOdds, S::Cancellation, false},
    {S::BreakingOdds, S::DayBeforeFix, false},
    {S::BreakingOddsTables, S::BreakingOdds, true},
    // Ⅲ: the race files of ① and ②, and the runner files of ⑥ it writes the results into.
    {S::BreakingPayouts, S::WeeklyFetch, true},
    {S::BreakingPayouts, S::Structures, true},
    {S::BreakingPayouts, S::Cancellation, false},
    {S::BreakingPayouts, S::DayBeforeFix, false},
    {S::BreakingPayouts, S::WeeklyBatch, true},
    {S::DayScan, S::WeeklyBatch, false},  // the day hit tables in TEKICHU
    {S::IndexRebuild, S::WeeklyBatch, false},  // the result reports in TEKICHU
    {S::IndexRebuild, S::DayScan, false},  // the day-key list
    {S::AtariList, S::WeeklyBatch, false},
    {S::AtariList, S::DayScan, false},
};

// The table holds the steps in the order of their names, so that a step's number is its row.
constexpr bool RowsInStepOrder() {
    for (std::size_t i = 0; i < kStepMarks.size(); ++i)
        if (static_cast<std::size_t>(kStepMarks[i].step) != i) return false;
    return true;
}
static_assert(RowsInStepOrder());

// Adds to `needed` what `step` cannot do without, and what that cannot do without.
void AddNeeded(MarkedStep step, std::vector<bool>& needed) {
    for (const Edge& edge : kEdges) {
        const auto writer = static_cast<std::size_t>(edge.writer);
        if (edge.reader != step || !edge.needed || needed[writer]) continue;
        needed[writer] = true;
        AddNeeded(edge.writer, needed);
    }
}

// The part of an end text's note that names a standing mark; "" for none.
std::string StandingMarkPart(MarkedStep step, MarkState state) {
    const StepMark& mark = MarkOf(step);
    switch (state) {
        case MarkState::None: return {};
        case MarkState::Failed: return std::string(mark.name) + "でエラーがありました";
        case MarkState::Unfinished: return std::string(mark.name) + "が途中で終了しています";
    }
    return {};
}

fs::path MarkPath(MarkedStep step) { return AppPath(MarkOf(step).markFile); }

// The words that open the mark of a run that ended with failures.
std::string FailedMarkText(MarkedStep step) { return std::string(MarkOf(step).markText) + " ended with failures"; }

// The mark holds when its run started or ended, for whoever looks at a mark left behind.
std::string Stamped(std::string_view text, const char* format) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[48];
    std::strftime(stamp, sizeof stamp, format, &local);
    return std::string(text) + stamp;
}

}  // namespace

void SetStepMark(MarkedStep step) {
    WriteFileAtomically(MarkPath(step), Stamped(MarkOf(step).markText, " started %Y/%m/%d %H:%M:%S\r\n"));
}

void ClearStepMark(MarkedStep step) { RemoveFile(MarkPath(step)); }

void EndStepMark(MarkedStep step, bool clean) {
    if (clean) {
        ClearStepMark(step);
        return;
    }
    WriteFileAtomically(MarkPath(step), Stamped(FailedMarkText(step), " %Y/%m/%d %H:%M:%S\r\n"));
}

MarkState StepMarkState(MarkedStep step) {
    std::error_code ec;
    if (!fs::exists(MarkPath(step), ec)) return MarkState::None;
    // A mark that cannot be read stands all the same: its run is taken as not ended.
    std::string content;
    try {
        content = ReadFileBytes(MarkPath(step));
    } catch (const std::exception&) {
        return MarkState::Unfinished;
    }
    return content.starts_with(FailedMarkText(step)) ? MarkState::Failed : MarkState::Unfinished;
}

bool StepMarkStands(MarkedStep step) {
    std::error_code ec;
    return fs::exists(MarkPath(step), ec);
}

std::vector<MarkedStep> StandingStepMarks() {
    std::vector<MarkedStep> standing;
    for (const StepMark& mark : kStepMarks)
        if (StepMarkStands(mark.step)) standing.push_back(mark.step);
    return standing;
}

namespace {
std::string_view Rerun(const StepMark& mark) { return mark.rerun.empty() ? mark.name : mark.rerun; }
}  // namespace

std::string UnfinishedText(MarkedStep step) {
    const StepMark& mark = MarkOf(step);
    return "前回の" + std::string(mark.runName) + "が終了していません。" + std::string(Rerun(mark)) + "をもう一度実行して下さい。";
}

std::string FailedText(MarkedStep step) {
    const StepMark& mark = MarkOf(step);
    return "前回の" + std::string(mark.runName) + "でエラーがありました。ERRORLOG.txtを確認して、" + std::string(Rerun(mark)) +
           "をもう一度実行して下さい。";
}

std::string StandingMarkText(MarkedStep step) {
    return StepMarkState(step) == MarkState::Failed ? FailedText(step) : UnfinishedText(step);
}

MarkedRun::MarkedRun(MarkedStep step, std::string_view logStep, Marking marking) : step_(step), logStep_(logStep) {
    if (marking != Marking::WholeRun) return;
    if (SetMark()) inputMarks_ = InputMarkParts(step_, logStep_);
    else LogError(logStep_, std::string(MarkOf(step_).markFile) + " could not be set (see above): nothing was done");
}

bool MarkedRun::SetMark() {
    marked_ = PassOver(logStep_, [&] { SetStepMark(step_); });
    notMarked_ = !marked_;
    return marked_;
}

bool MarkedRun::Replace(std::string_view files, const std::function<bool()>& replaceAll,
                        const std::function<void()>& discardAll) {
    const std::string markFile(MarkOf(step_).markFile);
    if (!SetMark()) {
        LogError(logStep_, markFile + " could not be set (see above): the " + std::string(files) + " files were kept");
        discardAll();
        return false;
    }
    bool whole = false;
    PassOver(logStep_, [&] { whole = replaceAll(); });
    if (!whole)
        LogError(logStep_, "not every " + std::string(files) + " file could be replaced (see above): " + markFile +
                               " stands until the fetch has run again");
    return whole;
}

StepEnd MarkedRun::Finish() {
    if (notMarked_) {
        StepEnd end(verdict_);
        end.notMarked = std::string(MarkOf(step_).markFile) + "を作成できないため処理していません";
        return end;
    }
    if (marked_ || !verdict_.Clean()) {
        const bool clean = verdict_.Clean();
        PassOver(logStep_, [&] { EndStepMark(step_, clean); });
    }
    StepEnd end(verdict_);
    end.inputMarks = std::move(inputMarks_);
    return end;
}

std::string StepEnd::Text(std::string_view doneText, const std::vector<std::string>& parts, std::string_view runFirst) const {
    if (clean_) return std::string(doneText);
    std::vector<std::string> all;
    if (!notMarked.empty()) all.push_back(notMarked);
    all.insert(all.end(), inputMarks.begin(), inputMarks.end());
    all.insert(all.end(), parts.begin(), parts.end());
    if (all.empty() && runFirst.empty()) all.emplace_back(kFailureLoggedPart);
    return WithFailureNote(doneText, all, runFirst);
}

std::string StepEnd::Text(std::string_view doneText, std::string_view failedText, const std::vector<std::string>& parts,
                          std::string_view runFirst) const {
    if (clean_) return std::string(doneText);
    if (notMarked.empty() && inputMarks.empty() && parts.empty() && runFirst.empty()) return std::string(failedText);
    return Text(failedText, parts, runFirst);
}

std::vector<MarkedStep> MarkedInputsOf(MarkedStep reader) {
    std::vector<MarkedStep> inputs;
    for (const Edge& edge : kEdges)
        if (edge.reader == reader) inputs.push_back(edge.writer);
    return inputs;
}

std::string RunFirstPart(MarkedStep reader) {
    std::vector<bool> needed(kStepMarks.size(), false);
    AddNeeded(reader, needed);
    // Steps run by one button (② with its cancellation, both odds fetches) are named once, and a
    // step run by the reader's own button is no step to run first.
    std::string steps;
    const std::string_view own = MarkOf(reader).button;
    std::string_view last;
    for (const StepMark& mark : kStepMarks) {
        if (!needed[static_cast<std::size_t>(mark.step)] || mark.button == own || mark.button == last) continue;
        steps += mark.button;
        last = mark.button;
    }
    if (steps.empty()) return {};
    return "先に" + steps + "を実行して下さい";
}

std::vector<std::string> InputMarkParts(MarkedStep reader, std::string_view logStep) {
    std::vector<std::string> parts;
    for (MarkedStep input : MarkedInputsOf(reader)) {
        const MarkState state = StepMarkState(input);
        if (state == MarkState::None) continue;
        const StepMark& mark = MarkOf(input);
        if (state == MarkState::Failed)
            LogError(logStep, std::string(mark.markFile) + " stands: the " + std::string(mark.markText) +
                                  " ended with failures, and what it writes is read here as it left it");
        else
            LogError(logStep, std::string(mark.markFile) + " stands: the " + std::string(mark.markText) +
                                  " did not end, and what it writes is read here partly old");
        parts.push_back(StandingMarkPart(input, state));
    }
    return parts;
}

std::string WindowOpenText(MarkedStep step, std::string_view notRunText) {
    std::vector<std::string> parts;
    if (const MarkState own = StepMarkState(step); own != MarkState::None) parts.push_back(StandingMarkPart(step, own));
    for (MarkedStep input : MarkedInputsOf(step))
        if (const MarkState state = StepMarkState(input); state != MarkState::None) parts.push_back(StandingMarkPart(input, state));
    if (parts.empty()) return std::string(notRunText);
    return WithFailureNote(notRunText, parts);
}

}  // namespace common
