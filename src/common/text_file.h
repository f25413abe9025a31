#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// Text files of lines ending in CR LF. Lines are bytes (CP932 where they hold text).
namespace common {

/// Creates the file empty, or cuts an existing one to empty.
void TruncateFile(const std::filesystem::path& path);

/// Appends one line and CR LF (opens and closes the file; use TextAppender for many lines).
void AppendLine(const std::filesystem::path& path, std::string_view line);

/// Keeps a file open for appending lines, so that a step opens each output once.
class TextAppender {
public:
    /// `truncate` empties the file first.
    explicit TextAppender(const std::filesystem::path& path, bool truncate = false);
    void Line(std::string_view line);
    void Raw(std::string_view bytes);
    void Close();
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
    std::ofstream out_;
};

/// One value of a written-field line: a text (written in double quotes, CP932 bytes as given),
/// a single- or double-precision number, a whole number (all written bare), or no value at all
/// (written as nothing, so two commas follow each other).
struct Single { float value; };
struct NoValue {};
using Field = std::variant<std::string, Single, double, std::int64_t, int, NoValue>;

/// Fields joined by commas: texts in double quotes, numbers bare (number text without a
/// leading blank; singles with at most 7 significant digits, doubles with at most 15), no value
/// as nothing.
std::string WrittenFields(const std::vector<Field>& fields);
/// The same, added to the end of `out`.
void AppendWrittenFields(std::string& out, std::span<const Field> fields);

/// ERRORLOG.txt's reason for a value on `line` of `file` that cannot be read.
std::string UnreadableFieldReason(std::string_view file, int line);

/// How a file spreads its values over lines.
enum class FieldLines {
    /// The program's comma-separated files: every line is a record, a field ends at a comma or at
    /// the line end, and a comma before the line end leaves an empty last field ("…,0," holds
    /// "0" and "").
    Records,
    /// Values spread over lines in any mix of commas and line ends (the supplied model files): a
    /// line end after a comma adds no value, and ends the line as a line end after a value does.
    Spread,
};

/// How a line ends, by the line rule of the program's files: whole with its CR LF (or a lone LF,
/// as an editor may leave it); a lone CR with more values after it is a line whose LF was lost or
/// became another byte, which the next value then starts with; a last line without its CR LF, or
/// with its CR only, is where the file was cut.
enum class LineEnd { Whole, LoneCr, Cut };

/// Reads written-field values one by one across lines, as they were written: a value is a
/// quoted text (quotes removed) or the bare text up to the next comma or line end; a read that
/// asks for more values than a line holds goes on into the next line. Lines holding nothing are
/// passed over. A field that cannot be read (something other than blanks between its closing
/// quote and the next comma or line end, a quote that the line never closes, or a quote inside a
/// bare value, which no writer of these files leaves) reads as an empty text and moves no other
/// field.
class WrittenFieldReader {
public:
    explicit WrittenFieldReader(std::string content, FieldLines lines = FieldLines::Records);
    /// Reads the first `size` bytes of `buffer` only, as ReadFileBytes(path, buffer) leaves a
    /// file in it: a caller that reads file after file hands one buffer on from reader to reader
    /// (Release), so that no file costs fresh memory or filling the memory before the read.
    WrittenFieldReader(std::string buffer, std::size_t size, FieldLines lines = FieldLines::Records);
    /// Reads a whole file; a missing file gives no values.
    static WrittenFieldReader FromFile(const std::filesystem::path& path, FieldLines lines = FieldLines::Records);

    /// Next value's text, as a view into the content that lasts as long as the reader; false at
    /// the end of the content (`value` is then left as it was).
    bool Next(std::string_view& value);
    /// The same, copied into `value`.
    bool Next(std::string& value) {
        std::string_view read;
        if (!Next(read)) return false;
        value.assign(read);
        return true;
    }
    bool AtEnd() const;

    /// Whether the value read last could not be read (it reads as an empty text).
    bool Unreadable() const { return unreadable_; }
    /// The line, counted from 1, of the value read last.
    int Line() const { return fieldLine_; }
    /// How many values read so far could not be read.
    int UnreadableFields() const { return unreadableFields_; }
    /// Whether the value read last was the last of its line.
    bool LineRead() const;
    /// How the line of the value read last ends, when that value was the last of its line
    /// (LineRead).
    LineEnd EndOfLine() const;

    /// From now on every value that cannot be read is logged under `step`, naming `file` and the
    /// line; `firstLine` is the file's line number of the content's first line.
    void LogUnreadableFields(std::string_view step, std::string_view file, int firstLine = 1);

    /// The buffer that held the content, for the next file's read; the reader is left empty.
    std::string Release() &&;

private:
    std::string content_;
    std::size_t size_;  // the content is content_'s first size_ bytes
    FieldLines lines_;
    std::size_t pos_ = 0;
    int line_ = 1;
    bool fieldOwed_ = false;  // a comma was read: a field follows it, empty when the line ends
    bool unreadable_ = false;
    int fieldLine_ = 0;
    int unreadableFields_ = 0;
    std::string logStep_;
    std::string logFile_;
    int lineOffset_ = 0;
};

/// A text file that the program writes and reads back (the stored day files, the day-key list,
/// the week's key lists, a race's KAIME files; the supplied code table is read so too), read line
/// by line: each line's values are its own, and a read never goes on into the next line. What
/// shows the file damaged is told: logged under the step with the file and line, and counted
/// (Told), so that the reader can leave the file unused. A line is whole with its CR LF (or a lone
/// LF, which also ends a line): a last line without it, or with its CR only, is where the file was
/// cut, and Next tells it; so it does a line ending in a lone CR before more lines, and one whose
/// first value (what the line is) cannot be read. A line with fewer or more values than its kind
/// is told by Holds; a value that should be a number and is not, by Number. Lines holding nothing
/// are passed over (told when TellLinesOfNothing is on), and any value that cannot be read is
/// logged and counted by the field reader, as it always is.
class WrittenLines {
public:
    /// `step` empty: nothing is logged, and the first reason told is kept (FirstTold) for the
    /// caller to pass on.
    WrittenLines(WrittenFieldReader values, std::string_view step, std::string_view file);
    /// Reads a whole file; a missing file gives no lines.
    static WrittenLines FromFile(const std::filesystem::path& path, std::string_view step, std::string_view file);

    /// Moves to the next line; false at the end of the file, or at a last line that the file ends
    /// inside (no CR LF after it, or its CR only): that line is told and not given.
    bool Next();
    /// From now on lines holding nothing before a line are told with it: for a file whose every
    /// line holds values in its own place (a table's row, an odds table's cell), where such a line
    /// is one that lost them.
    void TellLinesOfNothing() { tellLinesOfNothing_ = true; }
    /// The values of the line, as views that last as long as the reader.
    std::span<const std::string_view> Values() const { return values_; }
    /// Value i of the line (0: its first); "" past its end.
    std::string_view Value(std::size_t i) const { return i < values_.size() ? values_[i] : std::string_view(); }
    /// The file's line number of the line.
    int Line() const { return line_; }
    /// Whether the line holds from `least` to `most` values, as a line of `kind` is written; one
    /// with fewer lost values, one with more ran into the next line: either is told.
    bool Holds(std::string_view kind, std::size_t least, std::size_t most = std::numeric_limits<std::size_t>::max());
    /// Value i read as a number, the `what` of the line; one that is not a number is told.
    std::optional<double> Number(std::size_t i, std::string_view what);
    /// Tells that the line is damaged, and why; a line is told once.
    void Tell(std::string_view reason);
    /// How many lines were told.
    int Told() const { return told_; }
    /// What was told first, with the file and line; "" when nothing was.
    const std::string& FirstTold() const { return firstTold_; }
    /// The line the file ends inside (told, and not given); 0 when the file ends whole.
    int CutLine() const { return cutLine_; }
    /// Values that could not be read (each logged by the field reader when it logs them).
    int UnreadableFields() const { return reader_.UnreadableFields(); }
    /// The buffer that held the content, for the next file's read.
    std::string Release() && { return std::move(reader_).Release(); }

private:
    WrittenFieldReader reader_;
    std::string step_;
    std::string file_;
    std::vector<std::string_view> values_;
    int line_ = 0;
    int lineTold_ = 0;  // the line told last
    int told_ = 0;
    int cutLine_ = 0;
    bool tellLinesOfNothing_ = false;
    std::string firstTold_;
};

/// Splits content into lines at CR LF (or a lone LF); the line ends are not kept.
std::vector<std::string> SplitLines(std::string_view content);

/// The same lines as views into `content`, for a reader that keeps the content while it reads them.
std::vector<std::string_view> LineViews(std::string_view content);

}  // namespace common
