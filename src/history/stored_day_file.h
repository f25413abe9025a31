#pragma once

#include <exception>
#include <string>
#include <string_view>

#include "common/text_file.h"
#include "records/repeated_keys.h"

// Reading a stored day file of TEKICHU back: one sequence of comma-separated values across its
// lines, quotes removed.
namespace history {

/// The values of TEKICHU/<key><suffix> (key already checked). A missing file gives no values; one
/// that is there but cannot be read is logged under `step`, gives no values and raises
/// `unreadable`. A value that cannot be read is logged under `step` with the file and its line;
/// the reader counts them (UnreadableFields).
common::WrittenFieldReader StoredDayFile(std::string_view key, std::string_view suffix, std::string_view step,
                                         int& unreadable);

/// The values of TEKICHU/<key><suffix> (key already checked), read whole into `buffer`: a buffer
/// handed on from day to day (take it back with Release), so that no file costs fresh memory. A
/// missing file gives no values; one that is there but cannot be read gives none either, and why is
/// kept in `failure` for the caller to log in its turn (LogReadFailure). A value that cannot be
/// read is logged under `step` with the file and its line; the reader counts them.
common::WrittenFieldReader ReadStoredDay(std::string_view key, std::string_view suffix, std::string_view step,
                                         std::string& buffer, std::exception_ptr& failure);

/// Logs under `step` why a stored day file could not be read; true when it could not.
bool LogReadFailure(std::string_view step, const std::exception_ptr& failure);

/// Why a stored day's file gave nothing to take up.
enum class DayUnread { No, Missing, Unreadable, Damaged, Emptied };

/// The one rule for a day not read whole: its file is missing, cannot be read, holds nothing, or
/// is found damaged (a line told: cut, a value short or too many, a value its reader could not
/// take, a line standing twice in its race; or a value that could not be read at all). The day
/// adds nothing, and every list it would change stays as it was. Called once `lines` (the day's
/// TEKICHU/<key><suffix>, read by ReadStoredDay, which gave `failure`) were read to their end;
/// returns why the day is not taken up, DayUnread::No when it was read whole. Each case is logged
/// under `step`, the read failure with its reason, naming the file followed by `kept` (what the
/// caller keeps as it was: "TEKICHU/ATARILIST.txt is kept as it was").
DayUnread DayNotRead(std::string_view step, std::string_view key, std::string_view suffix,
                     const std::exception_ptr& failure, const common::WrittenLines& lines, std::string_view kept);

/// The log line of a day not taken up (`why` not DayUnread::No), for a day known missing
/// without reading it.
void LogDayNotRead(std::string_view step, std::string_view key, std::string_view suffix, DayUnread why,
                   std::string_view kept);

/// The races of a day's report stand once each. At an "RC" line: true when its race number (its
/// third value after the tag) stood on an earlier "RC" line of the file (`races`, kept for the
/// file); the line is then told, so that the day reads as damaged.
bool RaceStandsAgain(common::WrittenLines& lines, records::RepeatedKeys& races);

/// At an "RC" line of a day's report (one that holds its values): true, and the line told, when
/// its race number (its third value after the tag) is not two digits or its distance (its ninth)
/// is no number, as the batch never writes them.
bool RaceLineUnread(common::WrittenLines& lines);

/// At an "HS" line of a day's report (one that holds its values): true, and the line told, when its
/// predicted time (its 13th value after the tag) is neither empty nor minutes, seconds and
/// hundredths ("1.34.56"), as the batch writes a time.
bool PredictedTimeUnread(common::WrittenLines& lines);

/// The same for a day's hit table (tekichu.txt), whose race lines begin with the race number and
/// "R": true, and the line told, when the line's race stood on an earlier line.
bool HitRaceStandsAgain(common::WrittenLines& lines, records::RepeatedKeys& races);

/// Whether TEKICHU/<key><suffix> is there.
bool StoredDayFileExists(std::string_view key, std::string_view suffix);

/// A stored value (CP932) as shown in a window (UTF-8).
std::string Shown(std::string_view cp932);

}  // namespace history
