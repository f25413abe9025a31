#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "common/error_log.h"

// A step that rewrites many files leaves a mark in the application folder while it works. A mark
// that stands when no step works was left by a run that did not end (the program was ended, or a
// failure escaped the step): that step's files are then partly new and partly old. A run that
// ended with a failure keeps its mark too, saying so, until a run of the step ends clean: what it
// wrote is not all this week's. The start-up names every such step, and a step that reads what one
// of them writes says so in its end text.
namespace common {

enum class MarkedStep {
    WeeklyFetch,         // ①, while it puts the new week files in place of the old
    Structures,          // structure building (②)
    Cancellation,        // race cancellation (② with the cancellation option)
    DayBeforeFix,        // ④
    Computation,         // ⑤
    WeeklyBatch,         // ⑥
    OddsFetch,           // "今週のオッズ", while it puts the new odds files in place of the old
    TrifectaFetch,       // "今週の3連単", likewise
    WeekOddsTables,      // "オッズ処理"
    BreakingOdds,        // Ⅱ, the breaking odds fetch
    BreakingOddsTables,  // Ⅳ
    BreakingPayouts,     // Ⅲ
    DayScan,             // the stored days and the day-key list, found by "過去予想成績"
    IndexRebuild,        // the external index, rebuilt by "過去予想成績"
    AtariList,           // "万馬券リスト"
};

struct StepMark {
    MarkedStep step;
    std::string_view markFile;  // under AppFolder
    std::string_view name;      // the user's name of the step, as its button says it
    std::string_view markText;  // the mark's content, before the time the run started
    std::string_view runName;   // the start-up's name of a run of it: "前回の<runName>が終了していません"
    std::string_view button;    // the button that runs it, as the run-first texts name it (RunFirstPart)
    std::string_view rerun = {};  // how the start-up says to run it again, when not by its name
};

/// Every marked step, in the order of the week.
inline constexpr std::array<StepMark, 15> kStepMarks{{
    // A fetch reads into scratch files and marks only its renames: a fetch cut short before them
    // leaves last week's files whole.
    {MarkedStep::WeeklyFetch, "WEEKLYFETCH.mark", "①今週開催取得", "weekly fetch", "今週開催取得", "①"},
    {MarkedStep::Structures, "STRUCTURES.mark", "②構造・中止処理", "structure building", "構造体処理", "②"},
    // Its sorted race file comes from structure building in the same click: missing, ① has not run.
    {MarkedStep::Cancellation, "CANCELLATION.mark", "②中止処理", "race cancellation", "中止処理", "②", "中止処理を選択して②構造・中止処理"},
    {MarkedStep::DayBeforeFix, "DAYBEFOREFIX.mark", "④前日固定", "day-before fix", "前日固定", "④"},
    // The computation's mark kept its name and its texts from before the other steps had marks.
    {MarkedStep::Computation, "COMPUTING.mark", "⑤計算", "computation", "計算", "⑤"},
    {MarkedStep::WeeklyBatch, "WEEKLYBATCH.mark", "⑥予想・結果", "weekly batch", "予想・結果", "⑥"},
    // Both buttons of the odds window, which the main menu's "今週オッズ取得" opens.
    {MarkedStep::OddsFetch, "ODDSFETCH.mark", "今週のオッズ", "odds fetch", "オッズ取得", "今週オッズ取得", "今週オッズ取得の今週のオッズ"},
    {MarkedStep::TrifectaFetch, "TRIFECTAFETCH.mark", "今週の3連単", "trifecta odds fetch", "3連単オッズ取得", "今週オッズ取得", "今週オッズ取得の今週の3連単"},
    {MarkedStep::WeekOddsTables, "ODDSTABLES.mark", "オッズ処理", "odds tables", "オッズ処理", "オッズ処理"},
    {MarkedStep::BreakingOdds, "BREAKINGODDS.mark", "Ⅱ速報オッズ情報", "breaking odds fetch", "速報オッズ取得", "Ⅱ"},
    {MarkedStep::BreakingOddsTables, "BREAKINGODDSTABLES.mark", "Ⅳ速報処理", "breaking odds tables", "速報オッズ処理", "Ⅳ", "Ⅳ速報処理(一括）"},
    {MarkedStep::BreakingPayouts, "BREAKINGPAYOUTS.mark", "Ⅲ速報着順等情報", "breaking payouts", "速報払戻等取得", "Ⅲ"},
    // It writes one file whole; its mark stands for its readers while the day-key list is not the
    // whole list of a scan that ended clean.
    {MarkedStep::DayScan, "DAYSCAN.mark", "過去予想成績の検索", "meeting-day scan", "過去予想成績の検索", "過去予想成績"},
    {MarkedStep::IndexRebuild, "INDEXREBUILD.mark", "過去予想成績", "external index", "TGFの外部指数作成", "過去予想成績"},
    {MarkedStep::AtariList, "ATARILIST.mark", "万馬券リスト", "hit list", "過去の的中リスト", "万馬券リスト"},
}};

constexpr const StepMark& MarkOf(MarkedStep step) {
    for (const StepMark& mark : kStepMarks)
        if (mark.step == step) return mark;
    throw std::invalid_argument("not a marked step");
}

/// Sets the step's mark ("<markText> started yyyy/mm/dd hh:mm:ss", CR LF), through a scratch file
/// and a rename. Throws when it cannot be written: the step then runs nothing (MarkedRun).
void SetStepMark(MarkedStep step);
/// Removes the step's mark once its run has ended cleanly. Throws when it cannot.
void ClearStepMark(MarkedStep step);
/// Ends the step's run: a clean run removes its mark; a run that ended with a failure leaves it,
/// rewritten to say so ("<markText> ended with failures yyyy/mm/dd hh:mm:ss"), until a run of the
/// step ends clean. Throws when the mark cannot be removed or rewritten.
void EndStepMark(MarkedStep step, bool clean);

/// What a step's mark says of its last run.
enum class MarkState {
    None,      ///< no mark: its last run ended clean
    Unfinished,///< the run did not end (the program ended, or a failure escaped the step)
    Failed,    ///< the run ended with failures, told in ERRORLOG.txt
};
MarkState StepMarkState(MarkedStep step);

/// True when the step's mark is in the application folder.
bool StepMarkStands(MarkedStep step);
/// The steps whose marks stand, in table order.
std::vector<MarkedStep> StandingStepMarks();
/// What the start-up says while the step's mark stands from a run that did not end:
/// "前回の<runName>が終了していません。<rerun>をもう一度実行して下さい。"
std::string UnfinishedText(MarkedStep step);
/// What the start-up says while the step's mark says its run ended with failures:
/// "前回の<runName>でエラーがありました。ERRORLOG.txtを確認して、<rerun>をもう一度実行して下さい。"
std::string FailedText(MarkedStep step);
/// What the start-up says of a standing mark: its UnfinishedText or its FailedText.
std::string StandingMarkText(MarkedStep step);

/// How a step's run ended, as its end text tells it. Only a run makes one that reads clean
/// (MarkedRun::Finish), by the verdict it took at its start: a verdict taken at the end of a run
/// would find nothing logged. One made any other way reads as a run that did
/// not end clean, so that a forgotten verdict never ends plain. The parts only say what went wrong.
class StepEnd {
public:
    StepEnd() = default;

    /// True when the run logged no failure.
    bool Clean() const { return clean_; }
    /// Makes this the end of one step of two runs, `earlier` then this one: clean only when both
    /// were; the parts stay this run's.
    void Join(const StepEnd& earlier) { clean_ = clean_ && earlier.clean_; }

    std::string notMarked;                ///< its mark could not be set, so it did nothing (MarkedRun)
    std::vector<std::string> inputMarks;  ///< the standing marks of what it read (InputMarkParts)

    /// `doneText` alone after a clean run. Otherwise `doneText` and the note (FailureNote) of
    /// notMarked, inputMarks and `parts`, in that order, then `runFirst`; a run that logged a
    /// failure it counted nowhere gets kFailureLoggedPart, so that it never reads as plain.
    std::string Text(std::string_view doneText, const std::vector<std::string>& parts = {},
                     std::string_view runFirst = {}) const;

    /// For a step whose failure text is a sentence of its own that sends the user to the log:
    /// `doneText` after a clean run; otherwise `failedText`, with the note only when there is
    /// something to note besides that.
    std::string Text(std::string_view doneText, std::string_view failedText, const std::vector<std::string>& parts,
                     std::string_view runFirst = {}) const;

private:
    friend class MarkedRun;
    /// The end of a run by its verdict so far: clean when it logged no failure.
    explicit StepEnd(const RunVerdict& verdict) : clean_(verdict.Clean()) {}

    bool clean_ = false;
};

/// The part of an end text's note for a run that logged a failure no count of the step holds.
inline constexpr std::string_view kFailureLoggedPart = "エラーがありました";

/// One run of a marked step, its mark and its one verdict (RunVerdict) from its start. One rule
/// ends the mark (Finish): a run that logged a failure leaves it saying so; a clean run removes
/// the mark it set; a run that set no mark leaves it as it stood.
/// A step that rewrites its files marks its whole run (Marking::WholeRun), and reads the marks of
/// its inputs at once (InputMarkParts). A fetch reads into scratch files and marks only while it
/// puts them in place (Marking::WhileReplacing, Replace): one cut short before that leaves the old
/// files whole, and one the user cancelled changed nothing a mark speaks of.
/// A run whose mark cannot be set does nothing: unmarked, a run cut short would leave its files
/// partly new without a word.
class MarkedRun {
public:
    enum class Marking { WholeRun, WhileReplacing };

    /// Failures are logged under `logStep`. A whole run's mark is set here, and one that cannot be
    /// set is logged: Marked() is then false and the step does nothing.
    MarkedRun(MarkedStep step, std::string_view logStep, Marking marking = Marking::WholeRun);

    bool Marked() const { return marked_; }

    /// For a run marked while it replaces: sets the mark and runs `replaceAll` (false when a rename
    /// failed) under it. True when every file was replaced. A mark that cannot be set replaces
    /// nothing: `discardAll` removes the scratch files. Failures are logged; `files` names what
    /// is replaced ("week", "odds").
    bool Replace(std::string_view files, const std::function<bool()>& replaceAll,
                 const std::function<void()>& discardAll);

    /// Ends the run and its mark by the verdict (a mark that cannot be ended is logged, so the run
    /// is not clean) and returns how it ended, with the standing marks of its inputs, or that it did
    /// nothing as its mark could not be set.
    StepEnd Finish();

private:
    bool SetMark();

    MarkedStep step_;
    std::string logStep_;
    RunVerdict verdict_;
    bool marked_ = false;
    bool notMarked_ = false;  // setting the mark failed: the run did nothing
    std::vector<std::string> inputMarks_;
};

/// The marked steps whose outputs `reader` reads, in table order.
std::vector<MarkedStep> MarkedInputsOf(MarkedStep reader);

/// What an end text's note says when `reader` found the input another step writes missing or
/// empty: the buttons of the steps it cannot do without, and of those they cannot do without, in
/// the order of the week, "先に①②⑤を実行して下さい" ("" for a step no step of the week feeds).
/// Its place is after the note's other parts (common::FailureNote).
std::string RunFirstPart(MarkedStep reader);

/// For each marked step whose outputs `reader` reads and whose mark stands: the part of the end
/// text's note that names it, logged under `logStep`: "<name>が途中で終了しています" for a run
/// that did not end, "<name>でエラーがありました" for one that ended with failures.
std::vector<std::string> InputMarkParts(MarkedStep reader, std::string_view logStep);

/// The end text of a click that ran nothing because the step's single window is open:
/// `notRunText` (what was not done, and how to have it done), then in brackets the standing marks
/// of the step and of what it reads, as InputMarkParts words them: the open window shows what
/// those runs left. Nothing is logged, as nothing ran.
std::string WindowOpenText(MarkedStep step, std::string_view notRunText);

}  // namespace common
