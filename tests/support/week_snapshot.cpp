/*
 * Helpers for sweep tests that run the demoweek and weekrun programs on a temporary app folder and
 * compare snapshots of its files by name and bytes. MakeTinyWeek and MakeTinyWeekOverLastWeek
 * build a small week through shell commands, and Restore puts a folder back to a snapshot between
 * runs. Most checks take the folder before a run, after a clean run and after the run under test,
 * and skip the files Volatile names. They return readable lines for lost files, repeated records,
 * untold creations, rewritten lists and marks that disagree with the end weekrun reported. Joined
 * formats those lines for failure messages.
 */
#include "support/week_snapshot.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <stdexcept>
#include <string_view>

#include <sys/wait.h>

#include "acquisition/week_odds_fetch.h"
#include "common/instance_lock.h"
#include "common/step_marks.h"

namespace testsupport {

namespace fs = std::filesystem;

bool MakeTinyWeek(const std::string& demoweek, const TempAppFolder& folder) {
    // demoweek is asked for one day, one course and two races. Any nonzero exit is returned as
    // false, with all output thrown away.
    if (RunCommand(demoweek + " " + folder.Path().string() +
                   " --state after --date 20251101 --days 1 --courses 1 --races 2 --runners 4-6"
                   " --history 4 --past-weeks 1 >/dev/null 2>&1") != 0)
        return false;
    // Settings unlike the defaults (the default folder jvdata, no download): a step that reads the
    // settings as defaults then finds nothing to serve.
    std::error_code ec;
    // The error_code form keeps a failed rename from throwing, so the caller simply gets false.
    fs::rename(folder / "jvdata", folder / kTinyWeekServiceFolder, ec);
    if (ec) return false;
    folder.Write("JVLINKSETTINGS.txt", "pace=1000\nroot=" + std::string(kTinyWeekServiceFolder) + "\n");
    return true;
}

bool MakeTinyWeekOverLastWeek(const std::string& demoweek, const std::string& weekrun, const TempAppFolder& folder,
                              const std::vector<std::string>& steps) {
    if (!MakeTinyWeek(demoweek, folder)) return false;
    // Last week: the same shape a week earlier, served from the folder's own jvdata/ meanwhile.
    const TempAppFolder lastWeek;
    // The earlier week is built in its own temporary folder. Its jvdata is then served in place of
    // the tiny week's data, which waits in lastWeek meanwhile.
    if (RunCommand(demoweek + " " + lastWeek.Path().string() +
                   " --state after --date 20251025 --days 1 --courses 1 --races 2 --runners 4-6 --history 4"
                   " >/dev/null 2>&1") != 0)
        return false;
    const fs::path served = folder / kTinyWeekServiceFolder;
    const fs::path thisWeek = lastWeek / "this-week-jvdata";
    fs::rename(served, thisWeek);
    fs::rename(lastWeek / "jvdata", served);
    // One run a step: a step may carry options of its own (odds-tables with --odds-source 1).
    bool ran = true;
    for (const std::string& step : steps)
        ran = RunCommand(weekrun + " --app " + folder.Path().string() + " --quiet " + step + " >/dev/null 2>&1") <= 1 && ran;
    // The tiny week's data must be moved back before lastWeek goes out of scope, because it is
    // parked inside that folder. ERRORLOG.txt is removed so the setup runs leave no log.
    fs::remove_all(served);
    fs::rename(thisWeek, served);
    fs::remove(folder / "ERRORLOG.txt");
    return ran;
}

void Restore(const TempAppFolder& folder, const Snapshot& snapshot) {
    // Every entry is removed first, so files made since the snapshot do not survive.
    for (const auto& e : fs::directory_iterator(folder.Path())) fs::remove_all(e.path());
    for (const auto& [name, bytes] : snapshot) folder.Write(name, bytes);
}

int RunCommand(const std::string& command) {
    // std::system runs the command through the shell. A command that did not exit normally gives
    // -1, which no exit status 0 to 255 can equal.
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

long FileCallsOf(const std::string& weekrunErr) {
    const std::string_view said = " file calls ";
    const auto at = weekrunErr.find(said);
    // The number after the first " file calls " is returned, or -1 when the phrase is absent. atol
    // gives 0 when no digits follow.
    return at == std::string::npos ? -1 : std::atol(weekrunErr.c_str() + at + said.size());
}

bool InSweep(const std::string& step) {
    const char* only = std::getenv("SWEEP_STEPS");
    // Without SWEEP_STEPS every step is in. Otherwise both the list and the step are padded with
    // spaces, so "odds" does not match "odds-tables".
    return !only || (" " + std::string(only) + " ").find(" " + step + " ") != std::string::npos;
}

bool Volatile(const std::string& name) {
    // These are left out of every comparison: the error log, the instance lock file, and anything
    // under either data folder that is served.
    return name == "ERRORLOG.txt" || name == common::kInstanceLockFile || name.starts_with("jvdata/") ||
           name.starts_with(std::string(kTinyWeekServiceFolder) + "/");
}

// Differences skips these files unless appendsToo is set, and LostFiles does not hold them to the
// clean run's bytes.
bool AppendedEveryRun(const std::string& name) { return name.ends_with("RIALTIME.dat"); }

// The names come from a std::set, so each name is reported once, in sorted order. "+ " marks a
// file only in b, "- " a file only in a, and "~ " a file whose bytes differ, e.g. "~ X (10 -> 12
// bytes)".
std::vector<std::string> Differences(const Snapshot& a, const Snapshot& b, bool appendsToo) {
    std::vector<std::string> out;
    std::set<std::string> names;
    for (const auto& [n, _] : a) names.insert(n);
    for (const auto& [n, _] : b) names.insert(n);
    for (const std::string& n : names) {
        if (Volatile(n) || (!appendsToo && AppendedEveryRun(n))) continue;
        const auto x = a.find(n);
        const auto y = b.find(n);
        if (x == a.end()) out.push_back("+ " + n);
        else if (y == b.end()) out.push_back("- " + n);
        else if (x->second != y->second)
            out.push_back("~ " + n + " (" + std::to_string(x->second.size()) + " -> " + std::to_string(y->second.size()) + " bytes)");
    }
    return out;
}

std::vector<std::string> LostFiles(const Snapshot& before, const Snapshot& clean, const Snapshot& after) {
    // Each file is the old one, the clean run's, or gone only where the clean run removes it too.
    std::vector<std::string> lost;
    for (const auto& [name, old] : before) {
        // A volatile file, or one that was empty before, has nothing that could be lost.
        if (Volatile(name) || old.empty()) continue;
        const auto now = after.find(name);
        const auto good = clean.find(name);
        if (now == after.end()) {
            // A missing file counts as lost only when the clean run kept it.
            if (good != clean.end()) lost.push_back("gone: " + name);
            continue;
        }
        // A file equal to its old bytes or to the clean run's bytes is fine.
        if (now->second == old || (good != clean.end() && now->second == good->second)) continue;
        // An emptied file is lost, and so is one cut to a prefix of its old bytes. For a file not
        // appended every run, a prefix of the clean result is also lost. Any other changed content
        // is not reported here.
        if (now->second.empty()) lost.push_back("emptied: " + name);
        else if (old.starts_with(now->second)) lost.push_back("cut: " + name);
        else if (!AppendedEveryRun(name) && good != clean.end() && good->second.starts_with(now->second))
            lost.push_back("cut: " + name);
    }
    return lost;
}

std::vector<std::string_view> Records(std::string_view bytes) {
    // The bytes are split on CRLF if they hold one anywhere, and on LF otherwise. Each record
    // keeps its line ending, and an unterminated tail is a record of its own, so "a\r\nb" gives
    // "a\r\n" and "b". The views point into `bytes`.
    const std::string_view end = bytes.find("\r\n") != std::string_view::npos ? "\r\n" : "\n";
    std::vector<std::string_view> out;
    std::size_t at = 0;
    while (at < bytes.size()) {
        const std::size_t next = bytes.find(end, at);
        if (next == std::string_view::npos) {
            out.push_back(bytes.substr(at));
            break;
        }
        out.push_back(bytes.substr(at, next + end.size() - at));
        at = next + end.size();
    }
    return out;
}

namespace {

bool IsMarkFile(const std::string& name) {
    for (const common::StepMark& mark : common::kStepMarks)
        if (name == mark.markFile) return true;
    return false;
}

// The records a file holds more than once.
std::set<std::string_view> Repeated(std::string_view bytes) {
    std::set<std::string_view> seen, twice;
    for (const std::string_view r : Records(bytes))
        if (!seen.insert(r).second) twice.insert(r);
    return twice;
}

}  // namespace

std::vector<std::string> RepeatedRecordsWritten(const Snapshot& before, const Snapshot& clean, const Snapshot& after) {
    std::vector<std::string> out;
    for (const auto& [name, now] : after) {
        if (Volatile(name)) continue;
        // A file with the same bytes as before was not written by this run.
        if (const auto was = before.find(name); was != before.end() && was->second == now) continue;
        // Only a file whose every record the clean run writes once is one of keys; a page repeats
        // lines by its form.
        const auto good = clean.find(name);
        if (good == clean.end() || !Repeated(good->second).empty()) continue;
        if (!Repeated(now).empty()) out.push_back("a record twice: " + name);
    }
    return out;
}

Snapshot WithoutScratchFiles(Snapshot snapshot) {
    std::erase_if(snapshot, [](const auto& file) {
        const std::string& name = file.first;
        // Names ending .partial are dropped, and so is any file called TEMPORARY in any folder.
        return name.ends_with(".partial") || fs::path(name).filename() == "TEMPORARY";
    });
    return snapshot;
}

Snapshot WithoutTimeStamps(Snapshot snapshot) {
    // Each yyyy/mm/dd hh:mm:ss in the error log and in .mark files becomes "stamp", so runs made
    // at different times compare equal.
    static const std::regex stamp("[0-9]{4}/[0-9]{2}/[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}");
    for (auto& [name, bytes] : snapshot)
        if (name == "ERRORLOG.txt" || name.ends_with(".mark")) bytes = std::regex_replace(bytes, stamp, "stamp");
    return snapshot;
}

std::vector<std::string> StandingMarks(const Snapshot& snapshot) {
    std::vector<std::string> standing;
    // The mark files in the snapshot, in kStepMarks order.
    for (const common::StepMark& mark : common::kStepMarks)
        if (snapshot.contains(std::string(mark.markFile))) standing.emplace_back(mark.markFile);
    return standing;
}

bool EndedNotPlain(const std::string& weekrunErr) {
    return weekrunErr.find(" reported failures: ") != std::string::npos;
}

bool LoggedFailure(const Snapshot& before, const Snapshot& after, const std::string& weekrunErr) {
    const auto log = [](const Snapshot& s) {
        const auto it = s.find("ERRORLOG.txt");
        return it == s.end() ? std::string() : it->second;
    };
    // A failure counts as logged when ERRORLOG.txt grew, or when weekrun said it could not write
    // there.
    return log(after).size() > log(before).size() ||
           weekrunErr.find("not written to ERRORLOG.txt") != std::string::npos;
}

namespace {

// One button of a weekrun step: its mark, the files only it writes ("" every file), and how its end
// texts begin ({} for the step's first button, whose texts are the rest).
struct MarkedButton {
    common::MarkedStep mark;
    std::string outputs;
    std::vector<std::string_view> textStarts;
};

const std::vector<MarkedButton>& ButtonsOf(const std::string& step) {
    using common::MarkedStep;
    // Buttons are listed in run order. Only "odds" has two, and its second is picked out by how
    // its end texts begin.
    static const std::map<std::string, std::vector<MarkedButton>> buttons = {
        {"fetch", {{MarkedStep::WeeklyFetch, "", {}}}},
        {"structures", {{MarkedStep::Structures, "", {}}}},
        {"cancel", {{MarkedStep::Cancellation, "", {}}}},
        {"dayfix", {{MarkedStep::DayBeforeFix, "", {}}}},
        {"compute", {{MarkedStep::Computation, "", {}}}},
        // Two buttons, one after the other: weekrun reports the first end text that is not plain.
        {"odds",
         {{MarkedStep::OddsFetch, "O[245]THISWEEKN\\.dat", {}},
          {MarkedStep::TrifectaFetch, "O6THISWEEKN\\.dat",
           {acquisition::kWeekTrifectaDone, acquisition::kWeekTrifectaCancelled, acquisition::kWeekTrifectaFailed}}}},
        {"odds-tables", {{MarkedStep::WeekOddsTables, "", {}}}},
        {"batch", {{MarkedStep::WeeklyBatch, "", {}}}},
        {"breaking-odds", {{MarkedStep::BreakingOdds, "", {}}}},
        {"--odds-source 1 odds-tables", {{MarkedStep::BreakingOddsTables, "", {}}}},
        {"breaking-payouts", {{MarkedStep::BreakingPayouts, "", {}}}},
        {"past-scan", {{MarkedStep::DayScan, "", {}}}},
        {"index-rebuild", {{MarkedStep::IndexRebuild, "", {}}}},
        {"hit-list", {{MarkedStep::AtariList, "", {}}}},
    };
    const auto found = buttons.find(step);
    // An unknown step means the sweep itself is broken; it is not a finding about the step.
    if (found == buttons.end()) throw std::invalid_argument("no such weekrun step in the sweeps: " + step);
    return found->second;
}

// The end text weekrun reports as not plain, "" when the step ended plain.
std::string_view ReportedEndText(std::string_view weekrunErr) {
    constexpr std::string_view said = " reported failures: ";
    const auto at = weekrunErr.find(said);
    if (at == std::string_view::npos) return {};
    const std::string_view rest = weekrunErr.substr(at + said.size());
    // The text after the first " reported failures: " up to the end of that line.
    return rest.substr(0, rest.find('\n'));
}

}  // namespace

std::vector<std::string> CreatedUntold(const std::string& step, const Snapshot& before, const Snapshot& clean,
                                       const Snapshot& after) {
    std::vector<std::string> out;
    for (const auto& [name, bytes] : WithoutScratchFiles(after)) {
        // Scratch, volatile and mark files are skipped, and so is any file that existed before.
        if (Volatile(name) || IsMarkFile(name) || before.contains(name)) continue;
        if (const auto good = clean.find(name); good != clean.end() && good->second == bytes) continue;
        bool marked = false;
        for (const MarkedButton& b : ButtonsOf(step))
            marked = marked || ((b.outputs.empty() || std::regex_match(name, std::regex(b.outputs))) &&
                                after.contains(std::string(common::MarkOf(b.mark).markFile)));
        if (!marked) out.push_back("created, not a clean run's, no mark: " + name);
    }
    return out;
}

std::vector<std::string> MarksOfStep(const std::string& step) {
    std::vector<std::string> files;
    // One mark file per button, in button order.
    for (const MarkedButton& b : ButtonsOf(step)) files.emplace_back(common::MarkOf(b.mark).markFile);
    return files;
}

std::string MarkAndEndDisagree(const std::string& step, const Snapshot& before, const Snapshot& after,
                               const std::string& err) {
    const std::vector<MarkedButton>& buttons = ButtonsOf(step);
    const auto stands = [&](const MarkedButton& b) { return after.contains(std::string(common::MarkOf(b.mark).markFile)); };
    // The button whose text weekrun reports: the buttons before it ended plain; of those after
    // it nothing is known. A step that ended plain: every button did.
    const std::string_view reported = ReportedEndText(err);
    // A notPlain equal to buttons.size() means every button ended plain. Otherwise button 0 is
    // taken, unless the reported text begins with one of a later button's text starts. For
    // example, an odds run reporting a text that starts with kWeekTrifectaFailed picks button 1.
    std::size_t notPlain = buttons.size();
    if (EndedNotPlain(err) && !buttons.empty()) {
        notPlain = 0;
        for (std::size_t i = 1; i < buttons.size(); ++i)
            for (const std::string_view start : buttons[i].textStarts)
                if (reported.starts_with(start)) notPlain = i;
    }
    // Every button before the one not plain must have removed its mark.
    for (std::size_t i = 0; i < notPlain; ++i)
        if (stands(buttons[i]))
            return "ended plain, and its mark stands: " + std::string(common::MarkOf(buttons[i].mark).markFile);
    if (notPlain == buttons.size()) return {};
    const common::StepMark& mark = common::MarkOf(buttons[notPlain].mark);
    const std::string markFile(mark.markFile);

    if (const auto standing = after.find(markFile); standing != after.end()) {
        // The words a mark opens with once its run ended with failures (common::EndStepMark).
        if (standing->second.starts_with(std::string(mark.markText) + " ended with failures")) return {};
        // A mark left saying that the run started: only where the run could not rewrite or remove
        // it, which it logged naming the mark.
        const auto log = [](const Snapshot& s) {
            const auto it = s.find("ERRORLOG.txt");
            return it == s.end() ? std::string() : it->second;
        };
        // Only the log lines this run added are searched, together with weekrun's output. std::min
        // keeps substr in range if the log shrank.
        const std::string logged = log(after).substr(std::min(log(before).size(), log(after).size())) + err;
        if (logged.find(markFile) != std::string::npos) return {};
        return "ended not plain, and its mark does not say the run ended with failures (" + markFile +
               "): " + standing->second.substr(0, standing->second.find('\r'));
    }
    // No mark standing: only a run that could not set its mark, says so, and wrote nothing.
    std::vector<std::string> wrote = Differences(before, after);
    if (const std::string& outputs = buttons[notPlain].outputs; !outputs.empty()) {
        const std::regex own(outputs);
        // Lines "+ name", "- name", "~ name (n -> m bytes)".
        std::erase_if(wrote, [&](const std::string& line) {
            // The name runs from after the two-character prefix up to " (". For "+" and "-" lines
            // find gives npos, so the rest of the line is taken.
            return !std::regex_match(line.substr(2, line.find(" (") - 2), own);
        });
    }
    // notMarked is true when the reported text holds the mark file's name followed by the fixed
    // phrase the step reports when it could not set its mark.
    const bool notMarked = reported.find(markFile + "を作成できないため処理していません") != std::string_view::npos;
    if (notMarked && wrote.empty()) return {};
    return std::string(notMarked ? "its mark could not be set (" : "ended not plain with no mark standing (") + markFile +
           ")" + (wrote.empty() ? std::string() : ", and wrote:" + Joined(wrote, 4));
}

namespace {

// The lists each past-results step rewrites whole.
const std::regex& ListsOf(const std::string& step) {
    // Each pattern must match a whole path, e.g. SOKUDO/HR20251101.csv belongs to index-rebuild.
    static const std::map<std::string, std::regex> lists = {
        {"past-scan", std::regex("TEKICHU/RACEIDYMDLKN\\.txt")},
        {"index-rebuild", std::regex("SOKUDO/RACEID\\.txt|SOKUDO/HR[0-9]+\\.csv")},
        {"hit-list", std::regex("TEKICHU/ATARILIST\\.txt")},
    };
    // "$^" matches no non-empty name, so any other step has no lists.
    static const std::regex none("$^");
    const auto found = lists.find(step);
    return found == lists.end() ? none : found->second;
}

// The bytes of `name` in `s`, or none.
std::optional<std::string> BytesOf(const Snapshot& s, const std::string& name) {
    const auto it = s.find(name);
    if (it == s.end()) return std::nullopt;
    return it->second;
}

}  // namespace

std::vector<std::string> ListsNeitherBeforeNorClean(const std::string& step, const Snapshot& before,
                                                    const Snapshot& clean, const Snapshot& after) {
    const std::regex& lists = ListsOf(step);
    std::set<std::string> names;
    for (const Snapshot* s : {&before, &clean, &after})
        for (const auto& [name, bytes] : *s)
            if (std::regex_match(name, lists)) names.insert(name);
    std::vector<std::string> out;
    for (const std::string& name : names) {
        const auto now = BytesOf(after, name);
        // The optionals are compared, so a missing file matches only a snapshot that lacks it too.
        // A list is reported when its state afterwards matches neither before nor clean.
        if (now != BytesOf(before, name) && now != BytesOf(clean, name))
            out.push_back("neither as before nor as clean: " + name);
    }
    return out;
}

std::vector<std::string> ReadersOfAToldScan(const TempAppFolder& folder, const std::string& scanErr,
                                            const std::function<int(const std::string& step, std::string& err)>& runStep) {
    std::vector<std::string> wrong;
    // When the scan said it could not create its mark, the readers are not checked.
    if (scanErr.find(std::string(common::MarkOf(common::MarkedStep::DayScan).markFile) + "を作成できないため") !=
        std::string::npos)
        return wrong;
    for (const std::string step : {"index-rebuild", "hit-list"}) {
        const Snapshot start = folder.Files();
        std::string err;
        // Each reader must end not plain and leave its lists as they were at its own start.
        // Passing start as both before and clean makes any rewrite a finding.
        runStep(step, err);
        if (!EndedNotPlain(err)) wrong.push_back(step + " ended plain after a told scan");
        const Snapshot after = folder.Files();
        for (const std::string& line : ListsNeitherBeforeNorClean(step, start, start, after))
            wrong.push_back(step + " after a told scan: " + line.substr(line.find(": ") + 2) + " rewritten");
    }
    return wrong;
}

std::string Joined(const std::vector<std::string>& lines, std::size_t most) {
    std::string s;
    // At most `most` lines are added, each on a new line indented two spaces, then a count of the
    // rest. For example, six lines with most 4 end in "... 2 more".
    for (std::size_t i = 0; i < lines.size() && i < most; ++i) s += "\n  " + lines[i];
    if (lines.size() > most) s += "\n  ... " + std::to_string(lines.size() - most) + " more";
    return s;
}

}  // namespace testsupport
