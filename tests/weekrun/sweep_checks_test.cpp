// The sweeps' judgement of how a run ended, on hand-made folders: a check that calls a clean run
// wrong would fail every sweep, and one that cannot fail would let every fault through.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/step_marks.h"
#include "support/week_snapshot.h"

namespace {

using testsupport::Snapshot;

// weekrun's error output for a step that ended with `text` ("" for its plain text).
std::string ErrFor(const std::string& step, const std::string& text) {
    // A plain end leaves no failure line, so the empty string stands for it; any other text
    // becomes the one line weekrun prints for a step that reported failures. For example,
    // ErrFor("cancel", "x") gives "weekrun: cancel reported failures: x (see ERRORLOG.txt)\n",
    // which EndedNotPlain accepts at the end of this file.
    return text.empty() ? std::string() : "weekrun: " + step + " reported failures: " + text + " (see ERRORLOG.txt)\n";
}

// The folder every case starts from unless it names its own: the cancel cases rewrite
// RATHISWEEKNNEW.dat, and the odds cases rewrite O2THISWEEKN.dat (the first button's) or
// O6THISWEEKN.dat (the trifecta's).
const Snapshot kBefore = {{"RATHISWEEKNNEW.dat", "RA1\r\n"}, {"O2THISWEEKN.dat", "old\r\n"}, {"O6THISWEEKN.dat", "old\r\n"}};

// One hand-made end of a run: the step, the end text it printed, the files it left, and whether
// MarkAndEndDisagree is expected to return a non-empty text. Only one case sets `before`, to a log
// that already holds an entry.
struct Case {
    const char* what;
    std::string step;
    std::string endText;  // "" plain
    Snapshot after;
    bool disagree;
    Snapshot before = kBefore;  // where the run started
};

// Copies `from`, then sets each named file to its bytes, adding the files it lacks; later changes
// to the same name win. It never removes a file, so a case where a file is gone spells its
// Snapshot out whole.
Snapshot With(std::vector<std::pair<std::string, std::string>> changes, const Snapshot& from = kBefore) {
    Snapshot s = from;
    for (auto& [name, bytes] : changes) s[name] = bytes;
    return s;
}

// A step's mark as a run leaves it: one that ended with failures, or one that did not end.
std::pair<std::string, std::string> Failed(common::MarkedStep step) {
    // The mark file and its text come from common::MarkOf, so the cases follow the program's own
    // names. Only the tail and a fixed time are added here: "ended with failures" for a run that
    // finished with failures, and "started" (below) for a run that stopped before its end.
    const common::StepMark& mark = common::MarkOf(step);
    return {std::string(mark.markFile), std::string(mark.markText) + " ended with failures 2025/11/01 10:00:00\r\n"};
}
std::pair<std::string, std::string> Started(common::MarkedStep step) {
    const common::StepMark& mark = common::MarkOf(step);
    return {std::string(mark.markFile), std::string(mark.markText) + " started 2025/11/01 10:00:00\r\n"};
}

TEST(SweepChecks, MarksStandExactlyWhenTheEndTextIsNotPlain) {
    using common::MarkedStep;
    // `noted` is a cancel end text that is not plain. `notMarked` is the text of a cancel that
    // could not create its mark and ran nothing. `markNotRemoved` is a log entry saying that the
    // mark could not be deleted.
    const std::string noted = "中止処理終了（1件。ERRORLOG.txtを確認して下さい。）";
    const std::string notMarked = "中止処理終了（CANCELLATION.markを作成できないため処理していません。ERRORLOG.txtを確認して下さい。）";
    const std::pair<std::string, std::string> cancelFailed = Failed(MarkedStep::Cancellation);
    const std::pair<std::string, std::string> cancelStarted = Started(MarkedStep::Cancellation);
    const std::string markNotRemoved = "2025/11/01 10:00:00 [ApplyRaceCancellations] cannot delete /app/CANCELLATION.mark: Input/output error\r\n";
    // Traced: a cancel whose mark still says "started" disagrees. With markNotRemoved newly in the
    // log, it agrees, because the run logged why the mark stands. It disagrees again when that
    // entry was already in the log before the run. For odds, a mark covers only its own button:
    // the first button's mark beside a not-plain trifecta text disagrees, while the trifecta's own
    // mark agrees.
    const std::vector<Case> cases = {
        {"plain, no mark", "cancel", "", With({{"RATHISWEEKNNEW.dat", "RA2\r\n"}}), false},
        {"plain, its mark stands", "cancel", "", With({cancelFailed}), true},
        {"plain, another step's mark stands", "cancel", "", With({Failed(MarkedStep::Structures)}), false},
        {"not plain, its mark says the run ended with failures", "cancel", noted,
         With({cancelFailed, {"RATHISWEEKNNEW.dat", "RA2\r\n"}}), false},
        {"not plain, its mark says the run ended with failures, nothing written", "cancel", noted, With({cancelFailed}), false},
        {"not plain, its mark still says the run started", "cancel", noted, With({cancelStarted}), true},
        {"not plain, its mark still says the run started, which it could not remove", "cancel", noted,
         With({cancelStarted, {"ERRORLOG.txt", markNotRemoved}}), false},
        {"not plain, its mark still says the run started, the log naming it from an earlier run", "cancel", noted,
         With({cancelStarted, {"ERRORLOG.txt", markNotRemoved}}), true, With({{"ERRORLOG.txt", markNotRemoved}})},
        {"not plain, no mark, wrote nothing", "cancel", noted, kBefore, true},
        {"not plain, no mark, wrote", "cancel", noted, With({{"RATHISWEEKNNEW.dat", "RA2\r\n"}}), true},
        {"not plain, no mark, removed a file", "cancel", noted, Snapshot{{"O2THISWEEKN.dat", "old\r\n"}}, true},
        {"its mark could not be set, wrote nothing", "cancel", notMarked, kBefore, false},
        {"its mark could not be set, only the log and the service's files changed", "cancel", notMarked,
         With({{"ERRORLOG.txt", "e"}, {"service/realtime/0B12/20251101", "x"}}), false},
        {"its mark could not be set, and it wrote", "cancel", notMarked, With({{"RATHISWEEKNNEW.dat", "RA2\r\n"}}), true},
        {"another step's mark could not be set", "cancel",
         "中止処理終了（STRUCTURES.markを作成できないため処理していません。）", kBefore, true},
        {"the scan: not plain, no mark, wrote", "past-scan", noted, With({{"TEKICHU/RACEIDYMDLKN.txt", "x\r\n"}}), true},
        {"the scan: not plain, its mark says it ended with failures", "past-scan", noted,
         With({Failed(MarkedStep::DayScan)}), false},
        {"Ⅳ by its options", "--odds-source 1 odds-tables", "", With({Failed(MarkedStep::BreakingOddsTables)}), true},
        {"Ⅳ is not the week's odds tables", "--odds-source 1 odds-tables", "", With({Failed(MarkedStep::WeekOddsTables)}),
         false},
        // The odds step: its first button's texts, then the trifecta's ("3連単...").
        {"odds plain, the trifecta's mark stands", "odds", "", With({Failed(MarkedStep::TrifectaFetch)}), true},
        {"odds: the first button failed, its mark says so, the trifecta wrote", "odds", "オッズ取得に失敗しました。",
         With({Failed(MarkedStep::OddsFetch), {"O6THISWEEKN.dat", "new\r\n"}}), false},
        {"odds: the first button failed with no mark", "odds", "オッズ取得に失敗しました。", kBefore, true},
        {"odds: the first button's mark could not be set, the trifecta wrote", "odds",
         "オッズ取得完了（ODDSFETCH.markを作成できないため処理していません。）", With({{"O6THISWEEKN.dat", "new\r\n"}}), false},
        {"odds: the first button's mark could not be set, and its files changed", "odds",
         "オッズ取得完了（ODDSFETCH.markを作成できないため処理していません。）", With({{"O2THISWEEKN.dat", "new\r\n"}}), true},
        {"odds: the first button not plain and wrote, no mark", "odds", "オッズ取得完了（x）",
         With({{"O2THISWEEKN.dat", "new\r\n"}}), true},
        {"odds: the first button not plain, its mark stands", "odds", "オッズ取得完了（x）",
         With({Failed(MarkedStep::OddsFetch), {"O2THISWEEKN.dat", "new\r\n"}}), false},
        {"odds: the trifecta not plain, the first button's mark stands", "odds", "3連単オッズ取得完了（x）",
         With({Failed(MarkedStep::OddsFetch), Failed(MarkedStep::TrifectaFetch)}), true},
        {"odds: the trifecta not plain, its mark stands", "odds", "3連単オッズ取得完了（x）",
         With({Failed(MarkedStep::TrifectaFetch), {"O2THISWEEKN.dat", "new\r\n"}}), false},
        {"odds: the trifecta not plain, no mark, wrote its file", "odds", "3連単オッズ取得に失敗しました。ERRORLOG.txtを確認して下さい。",
         With({{"O6THISWEEKN.dat", "new\r\n"}}), true},
    };
    // Only whether the returned text is empty is checked; its wording shows only in the failure
    // message.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string said = testsupport::MarkAndEndDisagree(c.step, c.before, c.after, ErrFor(c.step, c.endText));
        EXPECT_EQ(!said.empty(), c.disagree) << said;
    }
}

// A file a run that did not end plain created is the clean run's, or stands under the mark of the
// button that writes it.
TEST(SweepChecks, AFileCreatedByARunThatDidNotEndPlainIsTheCleanRunsOrUnderItsMark) {
    using common::MarkedStep;
    // The clean run adds a file in a subfolder and the trifecta's file; `before` holds one file,
    // so anything else in a case's `after` counts as created.
    const Snapshot clean = With({{"UMAGOTOTHISWEEKN/1.dat", "R1\r\nR2\r\n"}, {"O6THISWEEKN.dat", "new\r\n"}});
    const Snapshot before = Snapshot{{"RATHISWEEKNNEW.dat", "RA1\r\n"}};
    struct Created {
        std::string what;
        std::string step;
        Snapshot after;
        std::vector<std::string> untold;
    };
    // A created file is told only by the clean run's bytes or by the mark of the button that
    // writes it. Another step's mark does not cover it, and the first odds button's mark does not
    // cover the trifecta's O6THISWEEKN.dat. A file that `before` holds is never counted as
    // created, whatever its bytes.
    const std::vector<Created> cases = {
        {"the clean run's file", "cancel", With({{"UMAGOTOTHISWEEKN/1.dat", "R1\r\nR2\r\n"}}, before), {}},
        {"cut, no mark", "cancel", With({{"UMAGOTOTHISWEEKN/1.dat", "R1\r\n"}}, before),
         {"created, not a clean run's, no mark: UMAGOTOTHISWEEKN/1.dat"}},
        {"cut, under its mark", "cancel", With({{"UMAGOTOTHISWEEKN/1.dat", "R1\r\n"}, Failed(MarkedStep::Cancellation)}, before),
         {}},
        {"cut, under another step's mark", "cancel",
         With({{"UMAGOTOTHISWEEKN/1.dat", "R1\r\n"}, Failed(MarkedStep::Structures)}, before),
         {"created, not a clean run's, no mark: UMAGOTOTHISWEEKN/1.dat"}},
        {"a file the clean run does not write", "cancel", With({{"X.dat", "x\r\n"}}, before),
         {"created, not a clean run's, no mark: X.dat"}},
        {"a file that was there before is no created one", "cancel", With({{"RATHISWEEKNNEW.dat", "R"}}, before), {}},
        {"scratch files, the log and the service's files", "cancel",
         With({{"X.dat.partial", "x"}, {"ERRORLOG.txt", "e\r\n"}, {"service/realtime/0B12/1", "x"}}, before), {}},
        {"the trifecta's file under the first button's mark", "odds",
         With({{"O6THISWEEKN.dat", "ne"}, Failed(MarkedStep::OddsFetch)}, before),
         {"created, not a clean run's, no mark: O6THISWEEKN.dat"}},
        {"the trifecta's file under its mark", "odds", With({{"O6THISWEEKN.dat", "ne"}, Failed(MarkedStep::TrifectaFetch)}, before),
         {}},
        {"the scan's list without its mark", "past-scan", With({{"TEKICHU/RACEIDYMDLKN.txt", "x\r\n"}}, before),
         {"created, not a clean run's, no mark: TEKICHU/RACEIDYMDLKN.txt"}},
        {"the scan's list under its mark", "past-scan",
         With({{"TEKICHU/RACEIDYMDLKN.txt", "x\r\n"}, Failed(MarkedStep::DayScan)}, before), {}},
    };
    // The whole vector is compared, so both the messages and their order must match.
    for (const Created& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(testsupport::CreatedUntold(c.step, before, clean, c.after), c.untold);
    }
}

// A record that a run wrote twice into a file of keys is found wherever the second stands; a file
// the clean run writes with a record twice repeats lines by its form.
TEST(SweepChecks, ARecordWrittenTwiceIsFoundAnywhereInAFileOfKeys) {
    // C.dat holds r1 twice before the run, and the clean B.html holds "<tr>" twice by its form.
    // Both show that a repeated line alone is not a record written twice.
    const Snapshot before = {{"A.dat", "r1\r\nr2\r\n"}, {"C.dat", "r1\r\nr1\r\n"}};
    const Snapshot clean = {
        {"A.dat", "r1\r\nr3\r\n"}, {"B.html", "<tr>\r\nx\r\n<tr>\r\n"}, {"C.dat", "r1\r\n"}, {"ERRORLOG.txt", "e\r\n"}};
    struct Twice {
        std::string what;
        Snapshot after;
        std::vector<std::string> found;
    };
    // Traced: A.dat as "r1, r1, r3" repeats r1, which the clean A.dat holds once, so it is found,
    // whether or not the lines end in CR LF. B.html's extra "x" stays unreported because the clean
    // page already repeats lines. The cases also expect nothing for C.dat's repeat as it stood
    // before the run, for D.dat, which the clean run does not write, and for the log.
    const std::vector<Twice> cases = {
        {"the clean run's files", clean, {}},
        {"next to itself", With({{"A.dat", "r1\r\nr1\r\nr3\r\n"}}, clean), {"a record twice: A.dat"}},
        {"the whole file twice", With({{"A.dat", "r1\r\nr3\r\nr1\r\nr3\r\n"}}, clean), {"a record twice: A.dat"}},
        {"lines ending in LF", With({{"A.dat", "r1\nr3\nr1\n"}}, clean), {"a record twice: A.dat"}},
        {"a page that repeats lines by its form", With({{"B.html", "<tr>\r\nx\r\nx\r\n<tr>\r\n"}}, clean), {}},
        {"the file as it was before the run", With({{"C.dat", "r1\r\nr1\r\n"}}, clean), {}},
        {"a file the clean run does not write", With({{"D.dat", "d\r\nd\r\n"}}, clean), {}},
        {"the log", With({{"ERRORLOG.txt", "e\r\ne\r\n"}}, clean), {}},
    };
    // Each case's `after` is judged against the same `before` and `clean`; only the files each
    // case lists are expected to be reported.
    for (const Twice& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(testsupport::RepeatedRecordsWritten(before, clean, c.after), c.found);
    }
}

// A list a past-results step rewrites whole is left by a told run as it was or as the clean run
// writes it: a third thing (a list partly rewritten, one removed or made where neither run has it so)
// is found; another step's files, or another step's lists, are no business of the step.
TEST(SweepChecks, AToldRunsListIsAsBeforeOrAsClean) {
    // The index is rewritten (old to new), one date's file stays the same, and a second date's
    // file and the hit list are new.
    const Snapshot before = {{"SOKUDO/RACEID.txt", "old\r\n"}, {"SOKUDO/HR20250301.csv", "a\r\n"}};
    const Snapshot clean = {{"SOKUDO/RACEID.txt", "new\r\n"}, {"SOKUDO/HR20250301.csv", "a\r\n"},
                            {"SOKUDO/HR20250309.csv", "b\r\n"}, {"TEKICHU/ATARILIST.txt", "h\r\n"}};
    struct Case {
        std::string what;
        std::string step;
        Snapshot after;
        std::vector<std::string> found;
    };
    // Each list is judged alone, so the index as before beside a date's file as clean is fine.
    // Under hit-list only TEKICHU/ATARILIST.txt counts, so a changed SOKUDO/RACEID.txt is not
    // reported, and a step with no lists, such as cancel, reports nothing. A removed index and a
    // date's file emptied are both third states.
    const std::vector<Case> cases = {
        {"as before", "index-rebuild", before, {}},
        {"as clean", "index-rebuild", clean, {}},
        {"the index as before, a date's file as clean", "index-rebuild", With({{"SOKUDO/HR20250309.csv", "b\r\n"}}, before), {}},
        {"the index partly rewritten", "index-rebuild", With({{"SOKUDO/RACEID.txt", "new\r\nold\r\n"}}, before),
         {"neither as before nor as clean: SOKUDO/RACEID.txt"}},
        {"a date's file emptied", "index-rebuild", With({{"SOKUDO/HR20250301.csv", ""}}, clean),
         {"neither as before nor as clean: SOKUDO/HR20250301.csv"}},
        {"the index removed", "index-rebuild", Snapshot{{"SOKUDO/HR20250301.csv", "a\r\n"}},
         {"neither as before nor as clean: SOKUDO/RACEID.txt"}},
        {"the hit list of a third kind", "hit-list", With({{"TEKICHU/ATARILIST.txt", "x\r\n"}}, before),
         {"neither as before nor as clean: TEKICHU/ATARILIST.txt"}},
        {"another step's list", "hit-list", With({{"SOKUDO/RACEID.txt", "x\r\n"}}, before), {}},
        {"a step without lists", "cancel", With({{"SOKUDO/RACEID.txt", "x\r\n"}}, before), {}},
    };
    // The returned list names each file in neither state; an empty list means every list the step
    // owns matches one of the two snapshots.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(testsupport::ListsNeitherBeforeNorClean(c.step, before, clean, c.after), c.found);
    }
}

// A failure counts as logged when ERRORLOG.txt appears or grows, or when the error output says
// that an entry was not written to it. A "reported failures" line with an unchanged log is not
// enough.
TEST(SweepChecks, AFailureIsLoggedWhenTheLogGrewOrCouldNotTakeIt) {
    const Snapshot none;
    const Snapshot one = {{"ERRORLOG.txt", "a\r\n"}};
    const Snapshot two = {{"ERRORLOG.txt", "a\r\nb\r\n"}};
    EXPECT_FALSE(testsupport::LoggedFailure(none, none, ""));
    EXPECT_TRUE(testsupport::LoggedFailure(none, one, ""));
    EXPECT_TRUE(testsupport::LoggedFailure(one, two, ""));
    EXPECT_FALSE(testsupport::LoggedFailure(one, one, "weekrun: cancel reported failures: x (see ERRORLOG.txt)\n"));
    EXPECT_TRUE(testsupport::LoggedFailure(none, none, "weekrun: not written to ERRORLOG.txt: cancel: disk full\n"));
    // EndedNotPlain needs the colon and a text after "reported failures"; the bare form below,
    // with no text, does not count.
    EXPECT_TRUE(testsupport::EndedNotPlain(ErrFor("cancel", "x")));
    // A step that threw or logged without a noted text is not told as a noted end.
    EXPECT_FALSE(testsupport::EndedNotPlain("weekrun: cancel reported failures (see ERRORLOG.txt)\n"));
}

}  // namespace
