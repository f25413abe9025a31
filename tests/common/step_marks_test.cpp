#include "common/step_marks.h"

#include <algorithm>
#include <set>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/error_log.h"
#include "common/file_faults.h"
#include "common/missing_input.h"
#include "support/temp_folder.h"
#include "support/clean_end.h"

namespace {

using common::MarkedStep;
using ::testing::HasSubstr;

// Every step has a mark of its own, and the computation's kept the name and texts it had.
TEST(StepMarks, EachStepHasItsOwnMarkAndTheComputationKeepsItsOwn) {
    std::set<std::string_view> files, names;
    for (const common::StepMark& mark : common::kStepMarks) {
        EXPECT_TRUE(files.insert(mark.markFile).second) << mark.markFile;
        EXPECT_TRUE(names.insert(mark.name).second) << mark.name;
        EXPECT_TRUE(std::string_view(mark.markFile).ends_with(".mark")) << mark.markFile;
    }
    const common::StepMark& computation = common::MarkOf(MarkedStep::Computation);
    EXPECT_EQ(computation.markFile, "COMPUTING.mark");
}

// The start-up's sentences of a standing mark are made from the run's name and how to run it
// again: by its button's name, or where one button runs several steps, by what to choose there.
TEST(StepMarks, TheStartUpSaysHowToRunAStepAgain) {
    struct Case {
        MarkedStep step;
        std::string unfinished;
        std::string failed;
    };
    const std::vector<Case> cases = {
        {MarkedStep::Computation, "前回の計算が終了していません。⑤計算をもう一度実行して下さい。",
         "前回の計算でエラーがありました。ERRORLOG.txtを確認して、⑤計算をもう一度実行して下さい。"},
        {MarkedStep::Cancellation, "前回の中止処理が終了していません。中止処理を選択して②構造・中止処理をもう一度実行して下さい。",
         "前回の中止処理でエラーがありました。ERRORLOG.txtを確認して、中止処理を選択して②構造・中止処理をもう一度実行して下さい。"},
        {MarkedStep::TrifectaFetch, "前回の3連単オッズ取得が終了していません。今週オッズ取得の今週の3連単をもう一度実行して下さい。",
         "前回の3連単オッズ取得でエラーがありました。ERRORLOG.txtを確認して、今週オッズ取得の今週の3連単をもう一度実行して下さい。"},
        {MarkedStep::BreakingOddsTables, "前回の速報オッズ処理が終了していません。Ⅳ速報処理(一括）をもう一度実行して下さい。",
         "前回の速報オッズ処理でエラーがありました。ERRORLOG.txtを確認して、Ⅳ速報処理(一括）をもう一度実行して下さい。"},
        {MarkedStep::IndexRebuild, "前回のTGFの外部指数作成が終了していません。過去予想成績をもう一度実行して下さい。",
         "前回のTGFの外部指数作成でエラーがありました。ERRORLOG.txtを確認して、過去予想成績をもう一度実行して下さい。"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(common::UnfinishedText(c.step), c.unfinished);
        EXPECT_EQ(common::FailedText(c.step), c.failed);
    }
}

// A step whose input an earlier step writes names, when it finds it missing, the steps to run
// first, in the order of the week; the note gives it a sentence of its own after what was missing.
TEST(StepMarks, AStepMissingItsInputNamesTheStepsToRunFirst) {
    struct Case {
        MarkedStep reader;
        std::string part;
    };
    const std::vector<Case> cases = {
        {MarkedStep::WeeklyFetch, ""},
        {MarkedStep::Structures, "先に①を実行して下さい"},
        {MarkedStep::Cancellation, "先に①を実行して下さい"},
        {MarkedStep::DayBeforeFix, "先に①②を実行して下さい"},
        {MarkedStep::Computation, "先に①②を実行して下さい"},
        {MarkedStep::WeeklyBatch, "先に①②⑤を実行して下さい"},
        {MarkedStep::OddsFetch, ""},
        {MarkedStep::TrifectaFetch, ""},
        {MarkedStep::WeekOddsTables, "先に今週オッズ取得を実行して下さい"},
        {MarkedStep::BreakingOdds, "先に①②を実行して下さい"},
        {MarkedStep::BreakingOddsTables, "先に①②Ⅱを実行して下さい"},
        {MarkedStep::BreakingPayouts, "先に①②⑤⑥を実行して下さい"},
        {MarkedStep::DayScan, ""},
        {MarkedStep::IndexRebuild, ""},
        {MarkedStep::AtariList, ""},
    };
    ASSERT_EQ(cases.size(), common::kStepMarks.size());
    for (const Case& c : cases) EXPECT_EQ(common::RunFirstPart(c.reader), c.part) << common::MarkOf(c.reader).name;

    const std::string runFirst = common::RunFirstPart(MarkedStep::WeeklyBatch);
    EXPECT_EQ(common::FailureNote({"対象のレースがありません"}, runFirst),
              "（対象のレースがありません。先に①②⑤を実行して下さい。ERRORLOG.txtを確認して下さい。）");
    EXPECT_EQ(common::FailureNote({"入力ファイルの一部がありません", "処理できなかった手順 1 件"}, runFirst),
              "（入力ファイルの一部がありません、処理できなかった手順 1 件。先に①②⑤を実行して下さい。ERRORLOG.txtを確認して下さい。）");
    EXPECT_EQ(common::FailureNote({}, runFirst), "（先に①②⑤を実行して下さい。ERRORLOG.txtを確認して下さい。）");
    EXPECT_EQ(common::FailureNote({"処理できなかった手順 1 件"}), "（処理できなかった手順 1 件。ERRORLOG.txtを確認して下さい。）");
    EXPECT_EQ(common::FailureNote({}), "");
}

TEST(StepMarks, SetStandsUntilClearedAndAMarkThatCannotBeWrittenThrows) {
    testsupport::TempAppFolder folder;
    for (const common::StepMark& mark : common::kStepMarks) {
        SCOPED_TRACE(mark.markFile);
        common::SetStepMark(mark.step);
        EXPECT_TRUE(common::StepMarkStands(mark.step));
        EXPECT_THAT(folder.Read(mark.markFile), ::testing::StartsWith(std::string(mark.markText) + " started "));
        EXPECT_THAT(common::StandingStepMarks(), ::testing::ElementsAre(mark.step));
        common::ClearStepMark(mark.step);
        EXPECT_FALSE(common::StepMarkStands(mark.step));

        common::FailNthFileCall(1);
        EXPECT_THROW(common::SetStepMark(mark.step), std::exception);
        common::FailNthFileCall(0);
        EXPECT_FALSE(common::StepMarkStands(mark.step));
        EXPECT_FALSE(folder.Exists(std::string(mark.markFile) + ".partial"));
    }
}

// A reader names the marked steps whose files it reads, in the order of the week, each once in
// its end text and once in the log; marks of steps it does not read are no business of its own.
TEST(StepMarks, ReadersNameTheStandingMarksOfWhatTheyRead) {
    struct Case {
        MarkedStep reader;
        std::vector<std::string> parts;
    };
    const std::string fetch = "①今週開催取得が途中で終了しています";
    const std::vector<Case> cases = {
        {MarkedStep::WeeklyFetch, {}},
        {MarkedStep::Structures, {fetch}},
        {MarkedStep::Cancellation, {"②構造・中止処理が途中で終了しています"}},
        {MarkedStep::DayBeforeFix, {fetch, "②構造・中止処理が途中で終了しています", "②中止処理が途中で終了しています"}},
        {MarkedStep::Computation,
         {fetch, "②構造・中止処理が途中で終了しています", "②中止処理が途中で終了しています",
          "④前日固定が途中で終了しています"}},
        {MarkedStep::WeeklyBatch,
         {fetch, "②構造・中止処理が途中で終了しています", "②中止処理が途中で終了しています",
          "④前日固定が途中で終了しています", "⑤計算が途中で終了しています"}},
        {MarkedStep::OddsFetch, {}},
        {MarkedStep::TrifectaFetch, {}},
        {MarkedStep::WeekOddsTables, {"今週のオッズが途中で終了しています", "今週の3連単が途中で終了しています"}},
        {MarkedStep::BreakingOdds,
         {"②構造・中止処理が途中で終了しています", "②中止処理が途中で終了しています", "④前日固定が途中で終了しています"}},
        {MarkedStep::BreakingOddsTables, {"Ⅱ速報オッズ情報が途中で終了しています"}},
        {MarkedStep::BreakingPayouts,
         {fetch, "②構造・中止処理が途中で終了しています", "②中止処理が途中で終了しています",
          "④前日固定が途中で終了しています", "⑥予想・結果が途中で終了しています"}},
        {MarkedStep::DayScan, {"⑥予想・結果が途中で終了しています"}},
        {MarkedStep::IndexRebuild, {"⑥予想・結果が途中で終了しています", "過去予想成績の検索が途中で終了しています"}},
        {MarkedStep::AtariList, {"⑥予想・結果が途中で終了しています", "過去予想成績の検索が途中で終了しています"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(common::MarkOf(c.reader).markFile);
        testsupport::TempAppFolder folder;
        EXPECT_THAT(common::InputMarkParts(c.reader, "Reader"), ::testing::IsEmpty());
        for (const common::StepMark& mark : common::kStepMarks) common::SetStepMark(mark.step);

        EXPECT_EQ(common::InputMarkParts(c.reader, "Reader"), c.parts);
        const std::string log = folder.Exists("ERRORLOG.txt") ? folder.Read("ERRORLOG.txt") : "";
        EXPECT_EQ(static_cast<std::size_t>(std::count(log.begin(), log.end(), '\n')), c.parts.size()) << log;
        for (MarkedStep input : common::MarkedInputsOf(c.reader))
            EXPECT_THAT(log, HasSubstr("[Reader] " + std::string(common::MarkOf(input).markFile) + " stands"));
    }
}

// One verdict per run: it ended clean exactly when it logged no failure. The same fact clears or
// keeps the mark and picks the plain or the noted end text, whatever the step counted; the start-up
// and every reader tell a failed run apart from one that did not end. A later clean run takes the
// mark away, and a mark that cannot be ended makes the run not clean.
TEST(StepMarks, OneVerdictEndsTheMarkAndPicksTheEndText) {
    testsupport::TempAppFolder folder;
    const MarkedStep step = MarkedStep::Computation;
    const common::StepMark& mark = common::MarkOf(step);
    struct Case {
        const char* what;
        bool logs;
        bool failEnd;  // the mark's end cannot be written
        std::vector<std::string> parts;
        common::MarkState after;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"clean", false, false, {}, common::MarkState::None, "完了"},
        {"a failure logged, counted", true, false, {"処理できなかった手順 1 件"}, common::MarkState::Failed,
         "完了（処理できなかった手順 1 件。ERRORLOG.txtを確認して下さい。）"},
        {"a failure logged, counted nowhere", true, false, {}, common::MarkState::Failed,
         "完了（エラーがありました。ERRORLOG.txtを確認して下さい。）"},
        // Counts with nothing logged are no verdict of their own.
        {"counts, nothing logged", false, false, {"処理できなかった手順 1 件"}, common::MarkState::None, "完了"},
        {"clean again", false, false, {}, common::MarkState::None, "完了"},
        {"the mark cannot be removed", false, true, {}, common::MarkState::Unfinished,
         "完了（エラーがありました。ERRORLOG.txtを確認して下さい。）"},
        {"the failed mark cannot be written", true, true, {}, common::MarkState::Unfinished,
         "完了（エラーがありました。ERRORLOG.txtを確認して下さい。）"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        common::StepEnd end;
        {
            common::MarkedRun run(step, "Step");
            ASSERT_TRUE(run.Marked());
            EXPECT_EQ(common::StepMarkState(step), common::MarkState::Unfinished);
            EXPECT_EQ(common::StandingMarkText(step), common::UnfinishedText(step));
            if (c.logs) common::LogError("Step", "something went wrong");
            if (c.failEnd) common::FailNthFileCall(1);
            end = run.Finish();
            common::FailNthFileCall(0);
        }
        EXPECT_EQ(end.Clean(), c.after == common::MarkState::None);
        EXPECT_EQ(common::StepMarkState(step), c.after);
        EXPECT_EQ(end.Text("完了", c.parts), c.text);
    }

    // A failed run is named as such by the start-up's text and by the steps that read its files.
    common::MarkedRun failed(step, "Step");
    common::LogError("Step", "something went wrong");
    EXPECT_FALSE(failed.Finish().Clean());
    EXPECT_THAT(folder.Read(mark.markFile), ::testing::StartsWith(std::string(mark.markText) + " ended with failures "));
    EXPECT_EQ(common::StandingMarkText(step), common::FailedText(step));
    EXPECT_THAT(common::InputMarkParts(MarkedStep::WeeklyBatch, "Reader"), ::testing::ElementsAre("⑤計算でエラーがありました"));
    EXPECT_THAT(folder.Read("ERRORLOG.txt"), HasSubstr("[Reader] COMPUTING.mark stands: the computation ended with failures"));
    // A new run of it stands as a run that has not ended, whatever its last run left.
    common::MarkedRun again(step, "Step");
    EXPECT_EQ(common::StepMarkState(step), common::MarkState::Unfinished);
}

// An end text names, before the step's own parts, a mark it could not set and the standing marks
// of what it read; the sentence of what to run first comes last.
TEST(StepMarks, AnEndTextNamesItsMarksBeforeItsOwnParts) {
    testsupport::TempAppFolder folder;
    common::StepEnd end;
    end.inputMarks = {"⑤計算でエラーがありました"};
    EXPECT_EQ(end.Text("完了", {"処理できなかった手順 2 件"}, "先に①を実行して下さい"),
              "完了（⑤計算でエラーがありました、処理できなかった手順 2 件。先に①を実行して下さい。ERRORLOG.txtを確認して下さい。）");
    EXPECT_EQ(end.Text("完了", {}, "先に①を実行して下さい"),
              "完了（⑤計算でエラーがありました。先に①を実行して下さい。ERRORLOG.txtを確認して下さい。）");
    end.inputMarks.clear();
    EXPECT_EQ(end.Text("完了", {}, "先に①を実行して下さい"), "完了（先に①を実行して下さい。ERRORLOG.txtを確認して下さい。）");

    // A failure text of its own: alone when there is nothing to note, never the plain text.
    EXPECT_EQ(end.Text("完了", "一部失敗。", {}), "一部失敗。");
    EXPECT_EQ(end.Text("完了", "一部失敗。", {"処理できなかった手順 1 件"}),
              "一部失敗。（処理できなかった手順 1 件。ERRORLOG.txtを確認して下さい。）");
    end = testsupport::CleanRunEnd();
    EXPECT_EQ(end.Text("完了", "一部失敗。", {"処理できなかった手順 1 件"}), "完了");
}

// An end text sends the user to the log once, however its parts come together: a failure text of
// its own that already says so, a part that says so, or neither (the note says it).
TEST(StepMarks, TheLogSentenceStandsOnceInAnEndText) {
    const std::string see(common::kSeeLogSentence);
    const std::string failed = "一部失敗。" + see;
    struct Case {
        const char* name;
        std::string notMarked;
        std::vector<std::string> inputMarks;
        std::string doneText;
        const std::string* failedText;  // nullptr: the overload without a failure text
        std::vector<std::string> parts;
        std::string runFirst;
        std::string expected;
    };
    const Case cases[] = {
        {"a failure text alone", "", {}, "完了", &failed, {}, "", failed},
        {"a failure text and a part", "", {}, "完了", &failed, {"処理できなかった手順 1 件"}, "",
         failed + "（処理できなかった手順 1 件。）"},
        {"a failure text and an input's mark", "", {"⑤計算でエラーがありました"}, "完了", &failed, {}, "",
         failed + "（⑤計算でエラーがありました。）"},
        {"a failure text and a mark not set", "X.markを作成できないため処理していません", {}, "完了", &failed, {}, "",
         failed + "（X.markを作成できないため処理していません。）"},
        {"a failure text and what to run first", "", {}, "完了", &failed, {}, "先に①を実行して下さい",
         failed + "（先に①を実行して下さい。）"},
        {"a failure text, a part and what to run first", "", {"⑤計算でエラーがありました"}, "完了", &failed,
         {"処理できなかった手順 1 件"}, "先に①を実行して下さい",
         failed + "（⑤計算でエラーがありました、処理できなかった手順 1 件。先に①を実行して下さい。）"},
        {"a lead text that says it, and a part", "", {}, failed, nullptr, {"読み飛ばした壊れたレコード 1 件"}, "",
         failed + "（読み飛ばした壊れたレコード 1 件。）"},
        {"a lead text that says it, and nothing counted", "", {}, failed, nullptr, {}, "",
         failed + "（エラーがありました。）"},
        {"a part that says it", "", {}, "完了", nullptr, {"壊れています。" + see}, "",
         "完了（壊れています。" + see + "）"},
        {"a plain lead text: the note says it", "", {"⑤計算でエラーがありました"}, "完了", nullptr,
         {"処理できなかった手順 1 件"}, "", "完了（⑤計算でエラーがありました、処理できなかった手順 1 件。" + see + "）"},
        {"nothing counted: the note says it", "", {}, "完了", nullptr, {}, "", "完了（エラーがありました。" + see + "）"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        common::StepEnd end;  // made by no run's verdict: not clean
        end.notMarked = c.notMarked;
        end.inputMarks = c.inputMarks;
        const std::string text = c.failedText ? end.Text(c.doneText, *c.failedText, c.parts, c.runFirst)
                                              : end.Text(c.doneText, c.parts, c.runFirst);
        EXPECT_EQ(text, c.expected);
        const std::size_t first = text.find(see);
        ASSERT_NE(first, std::string::npos);
        EXPECT_EQ(text.find(see, first + 1), std::string::npos);
    }
    EXPECT_EQ(common::WithFailureNote(failed, {"処理できなかった手順 1 件"}), failed + "（処理できなかった手順 1 件。）");
    EXPECT_EQ(common::WithFailureNote(failed, {}), failed);
}

// An end that no run's verdict made never reads as clean: a step that forgets to take its run's
// end ends with a failure text, not with its plain one.
TEST(StepMarks, AnEndNoVerdictMadeIsNotPlain) {
    testsupport::TempAppFolder folder;
    const common::StepEnd forgotten;
    EXPECT_FALSE(forgotten.Clean());
    EXPECT_EQ(forgotten.Text("完了"), "完了（エラーがありました。ERRORLOG.txtを確認して下さい。）");

    // One step of two runs is clean only when both were.
    common::MarkedRun first(MarkedStep::AtariList, "Step");
    const common::StepEnd clean = testsupport::CleanRunEnd();
    common::StepEnd both = testsupport::CleanRunEnd();
    both.Join(clean);
    EXPECT_TRUE(both.Clean());
    common::LogError("Step", "something went wrong");
    common::StepEnd later = testsupport::CleanRunEnd();
    later.Join(first.Finish());
    EXPECT_FALSE(later.Clean());

    // Only a run makes an end from its verdict: one taken at the end of a run finds nothing logged
    // and would read clean.
    static_assert(!std::is_constructible_v<common::StepEnd, const common::RunVerdict&>);
    static_assert(!std::is_convertible_v<const common::RunVerdict&, common::StepEnd>);
}

// Both kinds of marked run end their mark by one rule: a run that logged a failure leaves the mark
// saying so, a clean run removes the mark it set, and a run that set none leaves the mark as it
// stood. A fetch marks only while it replaces: cancelled before that, it changed nothing.
TEST(StepMarks, OneRuleEndsTheMarkOfEveryKindOfRun) {
    testsupport::TempAppFolder folder;
    const MarkedStep step = MarkedStep::WeeklyFetch;
    using Marking = common::MarkedRun::Marking;
    struct Case {
        const char* what;
        Marking marking;
        bool standsBefore;  // a failed run's mark from before
        bool replaces;      // a fetch reaches its renames
        bool logs;
        common::MarkState after;
    };
    const std::vector<Case> cases = {
        {"whole run, clean", Marking::WholeRun, true, false, false, common::MarkState::None},
        {"whole run, failed", Marking::WholeRun, false, false, true, common::MarkState::Failed},
        {"fetch replaced, clean", Marking::WhileReplacing, true, true, false, common::MarkState::None},
        {"fetch replaced, failed after", Marking::WhileReplacing, false, true, true, common::MarkState::Failed},
        {"fetch cancelled, clean, no mark before", Marking::WhileReplacing, false, false, false, common::MarkState::None},
        {"fetch cancelled, clean, failed mark before", Marking::WhileReplacing, true, false, false, common::MarkState::Failed},
        {"fetch failed before replacing", Marking::WhileReplacing, false, false, true, common::MarkState::Failed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        common::ClearStepMark(step);
        if (c.standsBefore) common::EndStepMark(step, false);
        common::MarkedRun run(step, "Step", c.marking);
        bool replacedUnderMark = false;
        if (c.replaces) {
            EXPECT_TRUE(run.Replace(
                "week",
                [&] {
                    replacedUnderMark = common::StepMarkState(step) == common::MarkState::Unfinished;
                    return true;
                },
                [] {}));
        }
        EXPECT_EQ(replacedUnderMark, c.replaces);
        if (c.logs) common::LogError("Step", "something went wrong");
        const common::StepEnd end = run.Finish();
        EXPECT_EQ(end.Clean(), !c.logs);
        EXPECT_EQ(common::StepMarkState(step), c.after);
    }

    // A fetch whose mark cannot be set keeps the old files and says it did nothing.
    common::ClearStepMark(step);
    common::MarkedRun unmarked(step, "Step", Marking::WhileReplacing);
    bool discarded = false;
    bool replaced = false;
    common::FailNthFileCall(1);
    EXPECT_FALSE(unmarked.Replace(
        "week",
        [&] {
            replaced = true;
            return true;
        },
        [&] { discarded = true; }));
    common::FailNthFileCall(0);
    EXPECT_TRUE(discarded);
    EXPECT_FALSE(replaced);
    const common::StepEnd end = unmarked.Finish();
    EXPECT_FALSE(end.Clean());
    EXPECT_EQ(end.notMarked, "WEEKLYFETCH.markを作成できないため処理していません");
    EXPECT_FALSE(common::StepMarkStands(step));
}

// A mark that cannot be set leaves the run unmarked, logged with the mark's file; the step then
// does nothing, and its end text names the mark's file.
TEST(StepMarks, AMarkThatCannotBeSetIsLoggedAndNamed) {
    testsupport::TempAppFolder folder;
    common::FailNthFileCall(1);
    common::MarkedRun run(MarkedStep::WeeklyBatch, "Step");
    common::FailNthFileCall(0);
    EXPECT_FALSE(run.Marked());
    EXPECT_FALSE(common::StepMarkStands(MarkedStep::WeeklyBatch));
    const common::StepEnd end = run.Finish();
    EXPECT_FALSE(common::StepMarkStands(MarkedStep::WeeklyBatch)) << "no mark is made by ending the run";
    EXPECT_FALSE(end.Clean());
    EXPECT_EQ(end.Text("完了"), "完了（WEEKLYBATCH.markを作成できないため処理していません。ERRORLOG.txtを確認して下さい。）");
    EXPECT_THAT(folder.Read("ERRORLOG.txt"), HasSubstr("[Step] WEEKLYBATCH.mark could not be set"));
}

}  // namespace
