#include "common/text_file.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <system_error>

#include "common/error_log.h"
#include "common/file_faults.h"
#include "common/numbers.h"
#include "common/record_file.h"

namespace common {

namespace fs = std::filesystem;

void TruncateFile(const fs::path& path) {
    CountFileCall("cannot create", path);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) throw std::system_error(errno, std::generic_category(), "cannot create " + path.string());
}

void AppendLine(const fs::path& path, std::string_view line) {
    TextAppender out(path);
    out.Line(line);
    out.Close();
}

TextAppender::TextAppender(const fs::path& path, bool truncate)
    : path_(path) {
    CountFileCall("cannot open", path);
    out_.open(path, std::ios::binary | (truncate ? std::ios::trunc : std::ios::app));
    if (!out_) throw std::system_error(errno, std::generic_category(), "cannot open " + path.string());
}

void TextAppender::Line(std::string_view line) {
    CountFileCall("cannot write", path_);
    out_.write(line.data(), static_cast<std::streamsize>(line.size()));
    out_.write("\r\n", 2);
    if (!out_) throw std::runtime_error("cannot write " + path_.string());
}

void TextAppender::Raw(std::string_view bytes) {
    CountFileCall("cannot write", path_);
    out_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out_) throw std::runtime_error("cannot write " + path_.string());
}

void TextAppender::Close() {
    if (!out_.is_open()) return;
    const bool allowed = FileCallAllowed();
    out_.close();
    if (!out_ || !allowed) throw std::runtime_error("cannot close " + path_.string());
}

std::string WrittenFields(const std::vector<Field>& fields) {
    std::string line;
    line.reserve(fields.size() * 8);
    AppendWrittenFields(line, fields);
    return line;
}

void AppendWrittenFields(std::string& line, std::span<const Field> fields) {
    char number[kSingleTextMax];
    bool first = true;
    for (const auto& f : fields) {
        if (!first) line += ',';
        first = false;
        std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, std::string>) {
                    line += '"';
                    line += v;
                    line += '"';
                } else if constexpr (std::is_same_v<T, Single>) {
                    line.append(number, SingleTextTo(number, v.value));
                } else if constexpr (std::is_same_v<T, double>) {
                    line += NumberText(v);
                } else if constexpr (std::is_same_v<T, NoValue>) {
                    // nothing between the commas
                } else {
                    line.append(number, std::to_chars(number, number + sizeof number, static_cast<std::int64_t>(v)).ptr);
                }
            },
            f);
    }
}

std::string UnreadableFieldReason(std::string_view file, int line) {
    return std::string(file) + " line " + std::to_string(line) +
           ": a value that cannot be read (text after its closing quote, no closing quote, or a quote inside a bare "
           "value) is left empty";
}

WrittenFieldReader::WrittenFieldReader(std::string content, FieldLines lines)
    : content_(std::move(content)), size_(content_.size()), lines_(lines) {}

WrittenFieldReader::WrittenFieldReader(std::string buffer, std::size_t size, FieldLines lines)
    : content_(std::move(buffer)), size_(std::min(size, content_.size())), lines_(lines) {}

std::string WrittenFieldReader::Release() && {
    size_ = 0;
    pos_ = 0;
    fieldOwed_ = false;
    return std::move(content_);
}

WrittenFieldReader WrittenFieldReader::FromFile(const fs::path& path, FieldLines lines) {
    return WrittenFieldReader(ReadFileBytes(path), lines);
}

void WrittenFieldReader::LogUnreadableFields(std::string_view step, std::string_view file, int firstLine) {
    logStep_ = step;
    logFile_ = file;
    lineOffset_ = firstLine - 1;
}

namespace {

bool Blank(char c) { return c == ' ' || c == '\t'; }
bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

// The first of [p, end) that is one of `Stops`, a CR or an LF; `end` when none is. Eight bytes at
// a time: the files hold many short fields, and a loop of one byte at a time pays a mispredicted
// branch at the end of every one.
template <char... Stops>
const char* FindOrLineEnd(const char* p, const char* end) {
    if constexpr (std::endian::native == std::endian::little) {
        constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
        constexpr std::uint64_t kHighs = 0x8080808080808080ULL;
        // The high bit of every zero byte of `w`. A byte above the first zero byte may be marked
        // wrongly, so only the lowest mark counts.
        const auto zeros = [](std::uint64_t w) { return (w - kOnes) & ~w & kHighs; };
        for (; end - p >= 8; p += 8) {
            std::uint64_t w;
            std::memcpy(&w, p, 8);
            const std::uint64_t found = (zeros(w ^ (kOnes * static_cast<unsigned char>(Stops))) | ...) |
                                        zeros(w ^ (kOnes * '\r')) | zeros(w ^ (kOnes * '\n'));
            if (found != 0) return p + std::countr_zero(found) / 8;
        }
    }
    while (p < end && ((*p != Stops) && ...) && !IsLineEnd(*p)) ++p;
    return p;
}

// The first of [p, end) that is a comma or a line end; `end` when none is.
const char* FieldEnd(const char* p, const char* end) { return FindOrLineEnd<','>(p, end); }

}  // namespace

bool WrittenFieldReader::AtEnd() const {
    bool owed = fieldOwed_ && lines_ == FieldLines::Records;
    for (std::size_t i = pos_; i < size_; ++i) {
        const char c = content_[i];
        if (Blank(c)) continue;
        if (!IsLineEnd(c)) return false;
        if (owed) return false;  // the line ends in an empty field
    }
    return !owed;
}

// The read works on local pointers and stores its place once: the files hold many short fields,
// and going through the members at every byte kept each field waiting on the last store.
bool WrittenFieldReader::Next(std::string_view& value) {
    const char* const begin = content_.data();
    const char* const end = begin + size_;
    const char* p = begin + pos_;
    for (;;) {
        while (p < end && Blank(*p)) ++p;
        if (p < end && !IsLineEnd(*p)) break;
        if (fieldOwed_ && lines_ == FieldLines::Records) {
            // "…,0," ends in an empty field; the line end stays for the next read.
            pos_ = static_cast<std::size_t>(p - begin);
            fieldOwed_ = false;
            unreadable_ = false;
            fieldLine_ = line_ + lineOffset_;
            value = {};
            return true;
        }
        fieldOwed_ = false;
        if (p == end) {
            pos_ = size_;
            return false;
        }
        // CR LF, a lone LF or a lone CR.
        if (*p == '\r' && p + 1 < end && p[1] == '\n') ++p;
        ++p;
        ++line_;
    }

    std::string_view read;
    bool unreadable = false;
    if (*p == '"') {
        const char* const close = FindOrLineEnd<'"'>(p + 1, end);
        if (close < end && *close == '"') {
            read = std::string_view(p + 1, static_cast<std::size_t>(close - p - 1));
            p = close + 1;
            while (p < end && Blank(*p)) ++p;
            unreadable = p < end && *p != ',' && !IsLineEnd(*p);
        } else {
            ++p;
            unreadable = true;
        }
    } else {
        const char* const stop = FindOrLineEnd<',', '"'>(p, end);
        // No writer puts a quote inside a bare value: one there is a line end that became another
        // byte before a quoted value, or a separator lost.
        unreadable = stop < end && *stop == '"';
        const char* last = stop;
        while (last > p && Blank(last[-1])) --last;
        read = std::string_view(p, static_cast<std::size_t>(last - p));
        p = stop;
    }
    if (unreadable) {
        // This field is lost, and the next one starts after the next comma, where it was written.
        read = {};
        p = FieldEnd(p, end);
    }
    // A comma ends the field and owes the next one; a line end or the end of the content is left
    // for the next read. Spread over lines, a comma that only blanks follow before the line end
    // owes nothing: the line ends there.
    fieldOwed_ = p < end && *p == ',';
    if (fieldOwed_) {
        ++p;
        if (lines_ == FieldLines::Spread) {
            const char* next = p;
            while (next < end && Blank(*next)) ++next;
            if (next == end || IsLineEnd(*next)) {
                fieldOwed_ = false;
                p = next;
            }
        }
    }
    pos_ = static_cast<std::size_t>(p - begin);
    unreadable_ = unreadable;
    fieldLine_ = line_ + lineOffset_;
    value = read;
    if (unreadable) {
        ++unreadableFields_;
        if (!logStep_.empty()) LogError(logStep_, UnreadableFieldReason(logFile_, fieldLine_));
    }
    return true;
}

// The value read last was the last of its line.
bool WrittenFieldReader::LineRead() const { return !fieldOwed_ && (pos_ == size_ || IsLineEnd(content_[pos_])); }

LineEnd WrittenFieldReader::EndOfLine() const {
    if (pos_ >= size_) return LineEnd::Cut;
    if (content_[pos_] == '\n' || (content_[pos_] == '\r' && pos_ + 1 < size_ && content_[pos_ + 1] == '\n'))
        return LineEnd::Whole;
    return AtEnd() ? LineEnd::Cut : LineEnd::LoneCr;
}

WrittenLines::WrittenLines(WrittenFieldReader values, std::string_view step, std::string_view file)
    : reader_(std::move(values)), step_(step), file_(file) {}

WrittenLines WrittenLines::FromFile(const fs::path& path, std::string_view step, std::string_view file) {
    WrittenFieldReader values = WrittenFieldReader::FromFile(path);
    if (!step.empty()) values.LogUnreadableFields(step, file);
    return WrittenLines(std::move(values), step, file);
}

bool WrittenLines::Next() {
    values_.clear();
    std::string_view value;
    const int previous = line_;
    if (!reader_.Next(value)) return false;
    line_ = reader_.Line();
    values_.push_back(value);
    const bool kindUnreadable = reader_.Unreadable();
    while (!reader_.LineRead() && reader_.Next(value)) values_.push_back(value);
    // The writer ends every line in CR LF. A last line without it, or with the CR only, is where
    // the file was cut; a lone CR before more lines is a cut line written after (a day file is
    // appended to).
    const LineEnd ending = reader_.EndOfLine();
    if (ending == LineEnd::Cut) {
        cutLine_ = line_;
        Tell("the file ends inside this line (no CR LF after it): the line is not read");
        values_.clear();
        return false;
    }
    if (ending == LineEnd::LoneCr) Tell("it ends in a CR without its LF: the line was cut");
    // The first value says what the line is (its tag, or the key of a list).
    if (kindUnreadable) Tell("its first value cannot be read: what the line holds is lost");
    if (tellLinesOfNothing_ && line_ > previous + 1)
        Tell(line_ == previous + 2 ? "the line before it holds nothing"
                                   : "the " + std::to_string(line_ - previous - 1) + " lines before it hold nothing");
    return true;
}

bool WrittenLines::Holds(std::string_view kind, std::size_t least, std::size_t most) {
    const std::size_t held = values_.size();
    if (held >= least && held <= most) return true;
    const std::string written = least == most ? std::to_string(least) : (held < least ? "at least " + std::to_string(least)
                                                                                      : "at most " + std::to_string(most));
    Tell("a \"" + std::string(kind) + "\" line holds " + std::to_string(held) + (held == 1 ? " value" : " values") +
         " where it is written with " + written +
         (held < least ? ": values are lost" : ": it runs into the next line"));
    return false;
}

std::optional<double> WrittenLines::Number(std::size_t i, std::string_view what) {
    const auto number = StrictNumber(Value(i));
    if (!number) Tell("its " + std::string(what) + " \"" + std::string(Value(i)) + "\" is not a number");
    return number;
}

void WrittenLines::Tell(std::string_view reason) {
    if (lineTold_ == line_ && told_ > 0) return;
    lineTold_ = line_;
    ++told_;
    const std::string text = file_ + " line " + std::to_string(line_) + ": " + std::string(reason);
    if (firstTold_.empty()) firstTold_ = text;
    if (!step_.empty()) LogError(step_, text);
}

std::vector<std::string> SplitLines(std::string_view content) {
    const std::vector<std::string_view> lines = LineViews(content);
    return {lines.begin(), lines.end()};
}

std::vector<std::string_view> LineViews(std::string_view content) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < content.size()) {
        std::size_t nl = content.find('\n', start);
        std::size_t end = nl == std::string_view::npos ? content.size() : nl;
        std::size_t cut = end;
        if (cut > start && content[cut - 1] == '\r') --cut;
        lines.emplace_back(content.substr(start, cut - start));
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
    return lines;
}

}  // namespace common
