/*
 * Reads the stored day files TEKICHU/<key><suffix> into field readers and judges what was read.
 * StoredDayFile and ReadStoredDay load a file and log its unreadable fields; LogReadFailure and
 * DayNotRead turn a caught read failure, damaged lines or an empty result into a logged verdict.
 * The repeat and form checks take a common::WrittenLines that is mid-read: they Tell it what they
 * find and return true so the caller can stop or skip. Shown converts values for display.
 */
#include "history/stored_day_file.h"

#include <filesystem>
#include <system_error>

#include "common/encoding.h"
#include "common/error_log.h"
#include "common/numbers.h"
#include "common/paths.h"
#include "common/record_file.h"

namespace history {

namespace {

std::string Relative(std::string_view key, std::string_view suffix) {
    return "TEKICHU/" + std::string(key) + std::string(suffix);
}

}  // namespace

// The read failure stays local here. It becomes one more count in `unreadable` only when
// LogReadFailure logs it.
common::WrittenFieldReader StoredDayFile(std::string_view key, std::string_view suffix, std::string_view step,
                                         int& unreadable) {
    std::string buffer;
    std::exception_ptr failure;
    common::WrittenFieldReader values = ReadStoredDay(key, suffix, step, buffer, failure);
    if (LogReadFailure(step, failure)) ++unreadable;
    return values;
}

common::WrittenFieldReader ReadStoredDay(std::string_view key, std::string_view suffix, std::string_view step,
                                         std::string& buffer, std::exception_ptr& failure) {
    const std::string relative = Relative(key, suffix);
    std::size_t size = 0;
    // Cleared first so that a failure left over from an earlier call is never reported again.
    failure = nullptr;
    try {
        // When the read throws, `size` stays 0, so the reader built below holds no fields.
        size = common::ReadFileBytes(common::AppPath(relative), buffer).size();
    } catch (...) {
        failure = std::current_exception();
    }
    // The buffer is moved into the reader, so the caller's `buffer` must not be used afterwards.
    common::WrittenFieldReader values(std::move(buffer), size);
    values.LogUnreadableFields(step, relative);
    return values;
}

bool LogReadFailure(std::string_view step, const std::exception_ptr& failure) {
    // The failure is rethrown inside common::PassOver under `step`. It counts only when PassOver
    // returns false, so a failure it passes over reports nothing.
    return failure && !common::PassOver(step, [&] { std::rethrow_exception(failure); });
}

DayUnread DayNotRead(std::string_view step, std::string_view key, std::string_view suffix,
                     const std::exception_ptr& failure, const common::WrittenLines& lines, std::string_view kept) {
    DayUnread why = DayUnread::No;
    // The checks run in order, and the first match decides. A read failure outranks damage, and
    // damage outranks an empty read. Only a read with no line at all goes on to the existence
    // check.
    if (LogReadFailure(step, failure)) why = DayUnread::Unreadable;
    else if (lines.Told() > 0 || lines.UnreadableFields() > 0) why = DayUnread::Damaged;
    // A missing file gives no line; an emptied one is there and gives none either.
    else if (lines.Line() == 0) why = StoredDayFileExists(key, suffix) ? DayUnread::Emptied : DayUnread::Missing;
    if (why != DayUnread::No) LogDayNotRead(step, key, suffix, why, kept);
    return why;
}

void LogDayNotRead(std::string_view step, std::string_view key, std::string_view suffix, DayUnread why,
                   std::string_view kept) {
    const char* what = why == DayUnread::Missing      ? " is missing: "
                       : why == DayUnread::Unreadable ? " cannot be read: "
                       : why == DayUnread::Emptied    ? " holds nothing: "
                                                      : " is damaged: ";
    common::LogError(step, Relative(key, suffix) + what + std::string(kept));
}

bool RaceStandsAgain(common::WrittenLines& lines, records::RepeatedKeys& races) {
    // `Earlier` gives the line where the same race number (value 3) first stood, or 0 the first
    // time it appears. On that first appearance nothing is told.
    const std::int64_t earlier = races.Earlier(lines.Line(), lines.Value(3));
    if (earlier > 0) lines.Tell(records::RepeatReason("race", "line", earlier));
    return earlier > 0;
}

bool RaceLineUnread(common::WrittenLines& lines) {
    const std::string_view number = lines.Value(3);
    // The race number must be exactly two digits. For example, "05" passes, while "5" or "5R" is
    // told.
    if (number.size() != 2 || !common::IsDigits(number)) {
        lines.Tell("its race number is not two digits: \"" + std::string(number) + "\"");
        return true;
    }
    if (!common::StrictNumber(lines.Value(9))) {
        lines.Tell("its distance is no number: \"" + std::string(lines.Value(9)) + "\"");
        return true;
    }
    return false;
}

bool PredictedTimeUnread(common::WrittenLines& lines) {
    std::string_view time = lines.Value(13);
    if (time.empty()) return false;
    // The batch writes the minutes as a number ("-" for a negative one), then two digits each.
    const std::string_view whole = time;
    if (time.front() == '-') time.remove_prefix(1);
    const std::size_t point = time.find('.');
    // The accepted form is digits, '.', two digits, '.', two digits, after an optional '-'. For
    // example, "-3.05.10" passes because point=1 and the size is 7. ".05.10" is told because the
    // point sits at 0.
    const bool form = point != std::string_view::npos && point > 0 && time.size() == point + 6 &&
                      common::IsDigits(time.substr(0, point)) && common::IsDigits(time.substr(point + 1, 2)) &&
                      time[point + 3] == '.' && common::IsDigits(time.substr(point + 4, 2));
    if (!form) lines.Tell("its predicted time is no time: \"" + std::string(whole) + "\"");
    return !form;
}

bool HitRaceStandsAgain(common::WrittenLines& lines, records::RepeatedKeys& races) {
    const std::string_view head = lines.Value(0);
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    // Only a head like "03R…" is a race line, and its key is "03". Any other line is never treated
    // as a repeat.
    if (head.size() < 3 || !digit(head[0]) || !digit(head[1]) || head[2] != 'R') return false;
    const std::int64_t earlier = races.Earlier(lines.Line(), head.substr(0, 2));
    if (earlier > 0) lines.Tell(records::RepeatReason("race", "line", earlier));
    return earlier > 0;
}

bool StoredDayFileExists(std::string_view key, std::string_view suffix) {
    std::error_code ec;
    // The error_code overload does not throw. A path whose status cannot be read counts as
    // missing.
    return std::filesystem::exists(common::AppPath(Relative(key, suffix)), ec);
}

std::string Shown(std::string_view cp932) {
    bool ascii = true;
    // A value in which every byte is below 0x80 is copied unchanged. Any other value is converted
    // from CP932.
    for (char c : cp932) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    return ascii ? std::string(cp932) : common::FromCp932(cp932);
}

}  // namespace history
