// The sweeps' judgement of how a run ended, on hand-made folders: a check that calls a clean run
// wrong would fail every sweep, and one that cannot fail would let every fault through.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/week_snapshot.h"

namespace {

using testsupport::Snapshot;

// weekrun's error output for a step that ended with `text` ("" for its plain text).
std::string ErrFor(const std::string& step, const std::string& text) {
    return text.empty() ? std::string() : "weekrun: " + step + " reported failures: " + text + " (see ERRORLOG.txt)\n";
}

struct Case {
    const char* what;
    std::string step;
    std::string endText;  // "" plain
    Snapshot after;       // the run started from kBefore
    bool disagree;
};

const Snapshot kBefore = {{"RATHISWEEKNNEW.dat", "RA1\r\n"}, {"O2THISWEEKN.dat", "old\r\n"}, {"O6THISWEEKN.dat", "old\r\n"}};

Snapshot With(std::vector<std::pair<std::string, std::string>> changes) {
    Snapshot s = kBefore;
    for (auto& [name, bytes] : changes) s[name] = bytes;
    return s;
}

TEST(SweepChecks, MarksStandExactlyWhenTheEndTextIsNotPlain) {
    const std::string noted = "中止処理終了（1件。ERRORLOG.txtを確認して下さい。）";
    const std::vector<Case> cases = {
        {"plain, no mark", "cancel", "", With({{"RATHISWEEKNNEW.dat", "RA2\r\n"}}), false},
        {"plain, its mark stands", "cancel", "", With({{"CANCELLATION.mark", "x"}}), true},
        {"plain, another step's mark stands", "cancel", "", With({{"STRUCTURES.mark", "x"}}), false},
        {"not plain, its mark stands", "cancel", noted, With({{"CANCELLATION.mark", "x"}, {"RATHISWEEKNNEW.dat", "RA2\r\n"}}), false},
        {"not plain, no mark, wrote nothing", "cancel", noted, kBefore, false},
        {"not plain, no mark, only the log and the service's files changed", "cancel", noted,
         With({{"ERRORLOG.txt", "e"}, {"service/realtime/0B12/20251101", "x"}}), false},
        {"not plain, no mark, wrote", "cancel", noted, With({{"RATHISWEEKNNEW.dat", "RA2\r\n"}}), true},
        {"not plain, no mark, removed a file", "cancel", noted, Snapshot{{"O2THISWEEKN.dat", "old\r\n"}}, true},
        {"a step without a mark", "past-scan", noted, With({{"RATHISWEEKNNEW.dat", "RA2\r\n"}}), false},
        {"Ⅳ by its options", "--odds-source 1 odds-tables", "", With({{"BREAKINGODDSTABLES.mark", "x"}}), true},
        {"Ⅳ is not the week's odds tables", "--odds-source 1 odds-tables", "", With({{"ODDSTABLES.mark", "x"}}), false},
        // The odds step: its first button's texts, then the trifecta's ("3連単...").
        {"odds plain, the trifecta's mark stands", "odds", "", With({{"TRIFECTAFETCH.mark", "x"}}), true},
        {"odds: the first button failed without writing, the trifecta wrote", "odds", "オッズ取得に失敗しました。",
         With({{"O6THISWEEKN.dat", "new\r\n"}}), false},
        {"odds: the first button not plain and wrote, no mark", "odds", "オッズ取得完了（x）",
         With({{"O2THISWEEKN.dat", "new\r\n"}}), true},
        {"odds: the first button not plain, its mark stands", "odds", "オッズ取得完了（x）",
         With({{"ODDSFETCH.mark", "x"}, {"O2THISWEEKN.dat", "new\r\n"}}), false},
        {"odds: the trifecta not plain, the first button's mark stands", "odds", "3連単オッズ取得完了（x）",
         With({{"ODDSFETCH.mark", "x"}, {"TRIFECTAFETCH.mark", "x"}}), true},
        {"odds: the trifecta not plain, its mark stands", "odds", "3連単オッズ取得完了（x）",
         With({{"TRIFECTAFETCH.mark", "x"}, {"O2THISWEEKN.dat", "new\r\n"}}), false},
        {"odds: the trifecta not plain, no mark, wrote its file", "odds", "3連単オッズ取得に失敗しました。ERRORLOG.txtを確認して下さい。",
         With({{"O6THISWEEKN.dat", "new\r\n"}}), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string said = testsupport::MarkAndEndDisagree(c.step, kBefore, c.after, ErrFor(c.step, c.endText));
        EXPECT_EQ(!said.empty(), c.disagree) << said;
    }
}

TEST(SweepChecks, AFailureIsLoggedWhenTheLogGrewOrCouldNotTakeIt) {
    const Snapshot none;
    const Snapshot one = {{"ERRORLOG.txt", "a\r\n"}};
    const Snapshot two = {{"ERRORLOG.txt", "a\r\nb\r\n"}};
    EXPECT_FALSE(testsupport::LoggedFailure(none, none, ""));
    EXPECT_TRUE(testsupport::LoggedFailure(none, one, ""));
    EXPECT_TRUE(testsupport::LoggedFailure(one, two, ""));
    EXPECT_FALSE(testsupport::LoggedFailure(one, one, "weekrun: cancel reported failures: x (see ERRORLOG.txt)\n"));
    EXPECT_TRUE(testsupport::LoggedFailure(none, none, "weekrun: not written to ERRORLOG.txt: cancel: disk full\n"));
    EXPECT_TRUE(testsupport::EndedNotPlain(ErrFor("cancel", "x")));
    // A step that threw or logged without a noted text is not told as a noted end.
    EXPECT_FALSE(testsupport::EndedNotPlain("weekrun: cancel reported failures (see ERRORLOG.txt)\n"));
}

}  // namespace
