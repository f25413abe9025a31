#include "common/text_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "support/temp_folder.h"

namespace {

TEST(TextFiles, TruncateAndAppendLinesWithCrLf) {
    testsupport::TempAppFolder dir;
    dir.Write("t.txt", "old content");
    common::TruncateFile(dir / "t.txt");
    EXPECT_EQ(dir.Read("t.txt"), "");
    common::AppendLine(dir / "t.txt", "one");
    {
        common::TextAppender out(dir / "t.txt");
        out.Line("two");
        out.Line("");
        out.Close();
    }
    EXPECT_EQ(dir.Read("t.txt"), "one\r\ntwo\r\n\r\n");
    common::TextAppender fresh(dir / "t.txt", true);
    fresh.Line("new");
    fresh.Close();
    EXPECT_EQ(dir.Read("t.txt"), "new\r\n");
}

TEST(WrittenFields, TextsQuotedNumbersBare) {
    using common::Field;
    using common::Single;
    const std::string line = common::WrittenFields(
        {Field{std::string("\x93\x8C")}, Field{Single{57.1f}}, Field{0.5}, Field{std::int64_t{-3}}, Field{7},
         Field{std::string("")}, Field{common::NoValue{}}, Field{1}});
    EXPECT_EQ(line, "\"\x93\x8C\",57.1,0.5,-3,7,\"\",,1");
    EXPECT_EQ(common::WrittenFields({Field{common::NoValue{}}}), "");
}

TEST(WrittenFields, AppendedAfterWhatTheLineHolds) {
    std::string line = "\"x\",";
    const common::Field fields[] = {std::string("a"), common::Single{1.5f}, common::NoValue{}};
    common::AppendWrittenFields(line, fields);
    EXPECT_EQ(line, "\"x\",\"a\",1.5,");
    common::AppendWrittenFields(line, {});
    EXPECT_EQ(line, "\"x\",\"a\",1.5,") << "no field adds nothing";
}

TEST(WrittenFields, ReaderTakesValuesOneByOneAcrossLines) {
    // The first line ends in an empty field: it is a value of its own, before the second line's "".
    common::WrittenFieldReader in("\"a,b\",12,  x y ,\r\n\"\",-0.5\r\n3\r\n");
    std::string v;
    std::vector<std::string> values;
    while (in.Next(v)) values.push_back(v);
    EXPECT_EQ(values, (std::vector<std::string>{"a,b", "12", "x y", "", "", "-0.5", "3"}));
    EXPECT_TRUE(in.AtEnd());

}

// The supplied model files: labels whose trailing blanks are part of the label, values spread
// over lines in any mix of commas and line ends, blank lines between them.
TEST(WrittenFields, ReaderKeepsBlanksInsideQuotesAndMixesSeparators) {
    common::WrittenFieldReader in("\"56  \",\"56\"\r\n\"  \" , \"7417K      \",\r\n\r\n1.5E-02,\r\n-.5\r\n",
                                  common::FieldLines::Spread);
    std::string v;
    std::vector<std::string> values;
    while (in.Next(v)) values.push_back(v);
    EXPECT_EQ(values, (std::vector<std::string>{"56  ", "56", "  ", "7417K      ", "1.5E-02", "-.5"}));
}

// Each case: the content, its values line by line, and the lines of the values that cannot be
// read. Every line keeps its number of values, so a reader that takes a fixed count per line
// finds every later value where it was written.
TEST(WrittenFields, ReaderKeepsEveryFieldInItsPlace) {
    struct Case {
        const char* what;
        std::string content;
        std::vector<std::vector<std::string>> lines;
        std::vector<int> unreadableLines;
    };
    const std::vector<Case> cases = {
        {"text after a closing quote", "\"R\"x,\"5\",12\r\n\"a\" ;b ,\"c\"\r\n",
         {{"", "5", "12"}, {"", "c"}}, {1, 2}},
        {"blanks after a closing quote", "\"a\"  ,\"b\" \r\n", {{"a", "b"}}, {}},
        {"a line ending in an empty field", "\"\x94\x6E\",1,0,\r\n\"b\",2,\r\n3,4,5\r\n",
         {{"\x94\x6E", "1", "0", ""}, {"b", "2", ""}, {"3", "4", "5"}}, {}},
        {"empty fields between commas", ",\"\",,x\r\n", {{"", "", "", "x"}}, {}},
        {"a quoted comma", "\"a,b\",\"c\",1\r\n", {{"a,b", "c", "1"}}, {}},
        {"LF line ends", "\"a\",1\n2,\n\"b\"\n", {{"a", "1"}, {"2", ""}, {"b"}}, {}},
        {"CR LF line ends", "\"a\",1\r\n2,\r\n\"b\"\r\n", {{"a", "1"}, {"2", ""}, {"b"}}, {}},
        {"no line end at the end", "\"a\",1\r\n\"b\",", {{"a", "1"}, {"b", ""}}, {}},
        {"a quote the line never closes", "\"a,1\r\n2,\"b\r\n3\r\n", {{"", "1"}, {"2", ""}, {"3"}}, {1, 2}},
        {"a text after the quote at the end", "1,\"a\"b", {{"1", ""}}, {1}},
        // A line end that became another byte before a quoted value, or its opening quote lost.
        {"a quote inside a bare value", "1,~\"a\",2\r\nb\"\r\n\"c\"\r\n", {{"1", "", "2"}, {""}, {"c"}}, {1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        common::WrittenFieldReader in(c.content);
        std::vector<std::vector<std::string>> lines;
        std::vector<int> unreadable;
        std::string v;
        while (in.Next(v)) {
            if (static_cast<int>(lines.size()) < in.Line()) lines.resize(static_cast<std::size_t>(in.Line()));
            lines.back().push_back(v);
            if (in.Unreadable()) unreadable.push_back(in.Line());
        }
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(unreadable, c.unreadableLines);
        EXPECT_EQ(in.UnreadableFields(), static_cast<int>(c.unreadableLines.size()));
        EXPECT_TRUE(in.AtEnd());
    }
}

TEST(WrittenFields, ReaderLogsTheFileAndLineOfAFieldItCannotRead) {
    testsupport::TempAppFolder dir;
    common::WrittenFieldReader in("\"a\",1\r\n\"b\"x,2\r\n");
    in.LogUnreadableFields("step", "TEKICHU/x.txt", 10);
    std::string v;
    while (in.Next(v)) {
    }
    const std::string log = dir.Read("ERRORLOG.txt");
    EXPECT_NE(log.find("[step] TEKICHU/x.txt line 11:"), std::string::npos) << log;
    EXPECT_EQ(log.find("line 10"), std::string::npos);

    // A quote that its line never closes too; the reasons in the order of their lines, one each.
    std::filesystem::remove(dir / "ERRORLOG.txt");
    common::WrittenFieldReader more("\"a\"x,1\r\n\"b\",2\r\n\"c\r\n");
    more.LogUnreadableFields("step", "TEKICHU/x.txt", 10);
    while (more.Next(v)) {
    }
    std::vector<std::string> reasons;
    for (const std::string& line : common::SplitLines(dir.Read("ERRORLOG.txt")))
        reasons.push_back(line.substr(line.find("[step] ") + 7));
    EXPECT_EQ(reasons, (std::vector<std::string>{common::UnreadableFieldReason("TEKICHU/x.txt", 10),
                                                 common::UnreadableFieldReason("TEKICHU/x.txt", 12)}));
}

TEST(WrittenFields, ReaderIsAtEndOnlyWhenNoValueIsLeft) {
    common::WrittenFieldReader in("\"a\",\r\n\r\n");
    std::string v;
    EXPECT_FALSE(in.AtEnd());
    ASSERT_TRUE(in.Next(v));
    EXPECT_FALSE(in.AtEnd());  // the empty last field
    ASSERT_TRUE(in.Next(v));
    EXPECT_EQ(v, "");
    EXPECT_TRUE(in.AtEnd());
    v = "kept";
    EXPECT_FALSE(in.Next(v));
    EXPECT_EQ(v, "kept");

    // Values spread over lines: a line end after a comma adds nothing.
    common::WrittenFieldReader spread("1,\r\n2,", common::FieldLines::Spread);
    std::vector<std::string> values;
    while (spread.Next(v)) values.push_back(v);
    EXPECT_EQ(values, (std::vector<std::string>{"1", "2"}));
}

// The view overload reads what the copying one reads, value for value, and flags and lines alike.
TEST(WrittenFields, ReaderGivesViewsOfTheSameValues) {
    const char* const contents[] = {
        "\"a\",1, 2 ,\"\"\r\n\"b\" x,\"c\r\n,,\r\n \"q,w\" ,last",
        "\"RC\",\"1\",\"2\",\r\n\r\n\"HS\",\" 7\",\"1.12.3\"\n\"open",
        "1,\r\n2\r\n,3,\n\n",
        "",
        "\t \"x\"\t,\"y\"z\"",
    };
    for (const char* content : contents) {
        for (const auto lines : {common::FieldLines::Records, common::FieldLines::Spread}) {
            SCOPED_TRACE(content);
            common::WrittenFieldReader copying(content, lines);
            common::WrittenFieldReader viewing(content, lines);
            std::string copied = "before";
            std::string_view viewed = "before";
            for (;;) {
                const bool more = copying.Next(copied);
                ASSERT_EQ(viewing.Next(viewed), more);
                EXPECT_EQ(viewed, copied);
                if (!more) break;
                EXPECT_EQ(viewing.Unreadable(), copying.Unreadable());
                EXPECT_EQ(viewing.Line(), copying.Line());
            }
            EXPECT_EQ(viewing.UnreadableFields(), copying.UnreadableFields());
        }
    }
}

// The reader as it was first written, one byte at a time through its members: the reader's
// faster scan must give the same values, flags and lines on any content.
class ByteByByteReader {
public:
    ByteByByteReader(std::string content, common::FieldLines lines) : content_(std::move(content)), lines_(lines) {}

    bool Next(std::string_view& value) {
        for (;;) {
            SkipBlanks();
            if (pos_ < content_.size() && !AtLineEnd(pos_)) break;
            if (fieldOwed_ && lines_ == common::FieldLines::Records) {
                fieldOwed_ = false;
                unreadable_ = false;
                fieldLine_ = line_;
                value = {};
                return true;
            }
            fieldOwed_ = false;
            if (pos_ >= content_.size()) return false;
            if (content_[pos_] == '\r' && pos_ + 1 < content_.size() && content_[pos_ + 1] == '\n') ++pos_;
            ++pos_;
            ++line_;
        }
        fieldOwed_ = false;
        unreadable_ = false;
        fieldLine_ = line_;
        value = {};
        if (content_[pos_] == '"') {
            std::size_t close = pos_ + 1;
            while (close < content_.size() && content_[close] != '"' && !AtLineEnd(close)) ++close;
            const bool closed = close < content_.size() && content_[close] == '"';
            if (closed) {
                value = std::string_view(content_).substr(pos_ + 1, close - pos_ - 1);
                pos_ = close + 1;
                SkipBlanks();
            } else {
                ++pos_;
            }
            if (!closed || (pos_ < content_.size() && content_[pos_] != ',' && !AtLineEnd(pos_))) {
                unreadable_ = true;
                value = {};
                while (pos_ < content_.size() && content_[pos_] != ',' && !AtLineEnd(pos_)) ++pos_;
            }
        } else {
            std::size_t end = pos_;
            while (end < content_.size() && content_[end] != ',' && !AtLineEnd(end)) {
                if (content_[end] == '"') unreadable_ = true;
                ++end;
            }
            std::size_t last = end;
            while (last > pos_ && Blank(content_[last - 1])) --last;
            if (!unreadable_) value = std::string_view(content_).substr(pos_, last - pos_);
            pos_ = end;
        }
        if (pos_ < content_.size() && content_[pos_] == ',') {
            ++pos_;
            fieldOwed_ = true;
        }
        if (unreadable_) ++unreadableFields_;
        return true;
    }

    bool Unreadable() const { return unreadable_; }
    int Line() const { return fieldLine_; }
    int UnreadableFields() const { return unreadableFields_; }

private:
    static bool Blank(char c) { return c == ' ' || c == '\t'; }
    bool AtLineEnd(std::size_t at) const { return content_[at] == '\r' || content_[at] == '\n'; }
    void SkipBlanks() {
        while (pos_ < content_.size() && Blank(content_[pos_])) ++pos_;
    }

    std::string content_;
    common::FieldLines lines_;
    std::size_t pos_ = 0;
    int line_ = 1;
    bool fieldOwed_ = false;
    bool unreadable_ = false;
    int fieldLine_ = 0;
    int unreadableFields_ = 0;
};

// Every value, flag, line and count of the reader against the byte-by-byte reader.
void ExpectReadAsByteByByte(const std::string& content) {
    for (const auto lines : {common::FieldLines::Records, common::FieldLines::Spread}) {
        common::WrittenFieldReader reader(content, lines);
        ByteByByteReader reference(content, lines);
        std::string_view got = "before", want = "before";
        for (int read = 0;; ++read) {
            const bool more = reference.Next(want);
            ASSERT_EQ(reader.Next(got), more) << "read " << read << " of \"" << content << "\"";
            ASSERT_EQ(got, want) << "read " << read << " of \"" << content << "\"";
            if (!more) break;
            ASSERT_EQ(reader.Unreadable(), reference.Unreadable()) << "read " << read << " of \"" << content << "\"";
            ASSERT_EQ(reader.Line(), reference.Line()) << "read " << read << " of \"" << content << "\"";
        }
        ASSERT_EQ(reader.UnreadableFields(), reference.UnreadableFields()) << content;
    }
}

// Checks every content of up to six bytes of `alphabet`, stopping at the first fatal failure.
template <class Check>
void ForEveryShortContent(const std::string& alphabet, Check check) {
    std::string content;
    const auto all = [&](const auto& self, std::size_t length) -> void {
        check(content);
        if (::testing::Test::HasFatalFailure() || length == 6) return;
        for (const char c : alphabet) {
            content.push_back(c);
            self(self, length + 1);
            content.pop_back();
            if (::testing::Test::HasFatalFailure()) return;
        }
    };
    all(all, 0);
}

TEST(WrittenFields, ReaderReadsEveryShortContentAsTheByteByByteReader) {
    // Every content of up to six bytes made of the bytes that steer the reading.
    ForEveryShortContent("\",\r\n \ta", [](const std::string& content) { ExpectReadAsByteByByte(content); });
}

TEST(WrittenFields, ReaderReadsLongFieldsAsTheByteByByteReader) {
    // Fields longer than the eight bytes the reader looks at together, with the bytes that end
    // them at every place of such a block, and Shift-JIS bytes (high bit set) around them.
    const std::string pieces[] = {"\"", ",", "\r\n", "\n", "\r", " ", "\t", "x", "0123456789", "\x82\xa0\x93\xfa",
                                  "\xff\x80\x7f", "\"HS\",\"1\",\" 4\"", "\"abcdefghij\"", "\"open line\r\n", "\"abc\"def,"};
    std::mt19937 random(20250510);
    for (int round = 0; round < 3000; ++round) {
        std::string content;
        const std::size_t count = random() % 24;
        for (std::size_t i = 0; i < count; ++i) content += pieces[random() % std::size(pieces)];
        ExpectReadAsByteByByte(content);
        if (HasFatalFailure()) return;
    }
    for (std::size_t before = 0; before <= 17; ++before)
        for (const char stop : std::string("\",\r\n")) {
            ExpectReadAsByteByByte("\"" + std::string(before, 'y') + stop + "\"z\",w");
            ExpectReadAsByteByByte(std::string(before, '\x8a') + stop + "1,\"2\"");
        }
}

TEST(WrittenFields, ReaderOfABufferReadsItsSizeOnlyAndHandsTheBufferBack) {
    // The bytes past the size are an older, longer file's: none of them is read.
    std::string buffer = "\"a\",\"b\",\r\n\"older\",\"file\"\r\n";
    const char* const bytes = buffer.data();
    common::WrittenFieldReader reader(std::move(buffer), 8);
    std::string_view value;
    ASSERT_TRUE(reader.Next(value));
    EXPECT_EQ(value, "a");
    ASSERT_TRUE(reader.Next(value));
    EXPECT_EQ(value, "b");
    EXPECT_FALSE(reader.AtEnd());  // the comma owes an empty last value
    std::string back = std::move(reader).Release();
    EXPECT_EQ(back.data(), bytes);
    EXPECT_EQ(back.size(), 26u);
    EXPECT_TRUE(reader.AtEnd());
    EXPECT_FALSE(reader.Next(value));

    common::WrittenFieldReader again(std::move(back), 9);
    ASSERT_TRUE(again.Next(value));
    ASSERT_TRUE(again.Next(value));
    ASSERT_TRUE(again.Next(value));
    EXPECT_EQ(value, "");
    EXPECT_TRUE(again.AtEnd());
    EXPECT_FALSE(again.Next(value));

    // A size past the buffer reads the buffer whole.
    common::WrittenFieldReader whole(std::string("\"x\""), 100);
    ASSERT_TRUE(whole.Next(value));
    EXPECT_EQ(value, "x");
    EXPECT_FALSE(whole.Next(value));
}

// Every line `lines` gives, each checked as a line of "k" written with `least` to `most` values.
std::vector<std::vector<std::string>> ReadAll(common::WrittenLines& lines, std::size_t least, std::size_t most) {
    std::vector<std::vector<std::string>> read;
    while (lines.Next()) {
        read.emplace_back(lines.Values().begin(), lines.Values().end());
        lines.Holds("k", least, most);
    }
    return read;
}

// The log of the folder holds `told` under the step "step"; for "", nothing of that step.
void ExpectToldInLog(const testsupport::TempAppFolder& dir, const std::string& told) {
    const std::string log = dir.Exists("ERRORLOG.txt") ? dir.Read("ERRORLOG.txt") : std::string();
    EXPECT_EQ(log.find("[step] " + told) != std::string::npos, !told.empty()) << log;
}

// Each line's values are its own; what shows the file damaged is told with the file and line, and
// the file's lines past a cut are not given.
TEST(WrittenLines, LinesAreReadBoundAndDamageIsTold) {
    struct Case {
        const char* name;
        std::string content;
        std::size_t least, most;                      // values a line is written with
        std::vector<std::vector<std::string>> lines;  // what Next gives
        std::string told;                             // "" for nothing
    };
    const Case cases[] = {
        {"sound", "\"a\",\"1\"\r\n\r\n\"b\",2\r\n", 2, 2, {{"a", "1"}, {"b", "2"}}, ""},
        {"lone LF line ends", "\"a\",1\n\"b\",2\n", 2, 2, {{"a", "1"}, {"b", "2"}}, ""},
        {"the last line without its CR LF", "\"a\",1\r\n\"b\",2", 2, 2, {{"a", "1"}},
         "x.txt line 2: the file ends inside this line (no CR LF after it): the line is not read"},
        {"cut inside a quoted value", "\"a\",1\r\n\"b\",\"2", 2, 2, {{"a", "1"}}, "x.txt line 2: the file ends inside this line"},
        {"a line of fewer values", "\"a\",1\r\n\"b\"\r\n\"c\",3\r\n", 2, 2, {{"a", "1"}, {"b"}, {"c", "3"}},
         "x.txt line 2: a \"k\" line holds 1 value where it is written with 2: values are lost"},
        {"a line that runs into the next", "\"a\",1  \"b\",2\r\n", 2, 2, {{"a", "", "2"}},
         "x.txt line 1: a \"k\" line holds 3 values where it is written with 2: it runs into the next line"},
        {"separators blanked", "\"a\" \"1\"\r\n", 2, 2, {{""}},
         "x.txt line 1: its first value cannot be read: what the line holds is lost"},
        {"an unreadable value after the first", "\"a\",\"1\"x\r\n", 2, 2, {{"a", ""}}, ""},
        {"a line of more values than at most", "1,2,3\r\n", 1, 2, {{"1", "2", "3"}},
         "x.txt line 1: a \"k\" line holds 3 values where it is written with at most 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempAppFolder dir;
        common::WrittenLines lines(common::WrittenFieldReader(c.content), "step", "x.txt");
        EXPECT_EQ(ReadAll(lines, c.least, c.most), c.lines);
        EXPECT_EQ(lines.Told(), c.told.empty() ? 0 : 1);
        EXPECT_EQ(lines.FirstTold().substr(0, c.told.size()), c.told);
        ExpectToldInLog(dir, c.told);
    }
}

// A line is whole with its CR LF. A file that ends on anything else (nothing, or the CR of a CR LF
// whose LF is gone) was cut inside its last line, which is told and not given; a lone CR before
// more lines is a cut line that more was written after. A lone LF ends a line, as the reader
// always took it.
TEST(WrittenLines, AFileEndingOnAnythingButCrLfIsToldAsCut) {
    struct Case {
        const char* name;
        std::string content;
        std::vector<std::vector<std::string>> lines;  // what Next gives
        int cutLine;
        std::string told;  // "" for nothing
    };
    const std::string cut = "x.txt line 2: the file ends inside this line (no CR LF after it): the line is not read";
    const Case cases[] = {
        {"CR LF", "\"a\",1\r\n\"b\",2\r\n", {{"a", "1"}, {"b", "2"}}, 0, ""},
        {"a lone CR at the end", "\"a\",1\r\n\"b\",2\r", {{"a", "1"}}, 2, cut},
        {"a lone CR and blanks at the end", "\"a\",1\r\n\"b\",\"2\"\r  ", {{"a", "1"}}, 2, cut},
        {"a lone CR after an empty last value", "\"a\",1\r\n\"b\",\r", {{"a", "1"}}, 2, cut},
        {"no end", "\"a\",1\r\n\"b\",2", {{"a", "1"}}, 2, cut},
        {"no end after a comma", "\"a\",1\r\n\"b\",", {{"a", "1"}}, 2, cut},
        {"a lone LF in the middle", "\"a\",1\n\"b\",2\r\n", {{"a", "1"}, {"b", "2"}}, 0, ""},
        {"a lone LF at the end", "\"a\",1\r\n\"b\",2\n", {{"a", "1"}, {"b", "2"}}, 0, ""},
        {"a lone CR in the middle", "\"a\",1\r\"b\",2\r\n", {{"a", "1"}, {"b", "2"}}, 0,
         "x.txt line 1: it ends in a CR without its LF: the line was cut"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempAppFolder dir;
        common::WrittenLines lines(common::WrittenFieldReader(c.content), "step", "x.txt");
        EXPECT_EQ(ReadAll(lines, 2, 2), c.lines);
        EXPECT_EQ(lines.CutLine(), c.cutLine);
        EXPECT_EQ(lines.Told(), c.told.empty() ? 0 : 1);
        EXPECT_EQ(lines.FirstTold(), c.told);
        ExpectToldInLog(dir, c.told);
    }
}

// In a file whose lines stand in their places, a line that lost every value is told with the
// line after it; elsewhere such lines are passed over as they always were.
TEST(WrittenLines, LinesOfNothingAreToldWhereEveryLineHoldsValues) {
    const std::string content = "\r\n\"a\"\r\n\r\n\"c\"\r\n  \r\n\r\n\"f\"\r\n\"g\"\r\n";
    for (const bool tell : {false, true}) {
        SCOPED_TRACE(tell);
        common::WrittenLines lines(common::WrittenFieldReader(content), "", "x.txt");
        if (tell) lines.TellLinesOfNothing();
        std::vector<std::pair<int, std::string>> read;
        while (lines.Next()) read.emplace_back(lines.Line(), lines.Value(0));
        EXPECT_EQ(read, (std::vector<std::pair<int, std::string>>{{2, "a"}, {4, "c"}, {7, "f"}, {8, "g"}}));
        EXPECT_EQ(lines.Told(), tell ? 3 : 0);
        EXPECT_EQ(lines.FirstTold(), tell ? "x.txt line 2: the line before it holds nothing" : "");
    }
    common::WrittenLines lines(common::WrittenFieldReader("\"a\"\r\n\r\n\r\n\"d\"\r\n"), "", "x.txt");
    lines.TellLinesOfNothing();
    while (lines.Next()) {
    }
    EXPECT_EQ(lines.FirstTold(), "x.txt line 4: the 2 lines before it hold nothing");
}

TEST(WrittenLines, ANumberThatIsNoneIsToldOncePerLine) {
    testsupport::TempAppFolder dir;
    common::WrittenLines lines(common::WrittenFieldReader("\"HS\",\" 3\",\" X\",\"Y\"\r\n\"HS\",\"4\",\"5\",\"6\"\r\n"), "", "f.txt");
    ASSERT_TRUE(lines.Next());
    EXPECT_EQ(lines.Number(1, "horse number"), 3.0);
    EXPECT_FALSE(lines.Number(2, "rank"));
    EXPECT_FALSE(lines.Number(3, "time"));
    EXPECT_FALSE(lines.Number(9, "past the end"));
    EXPECT_EQ(lines.Value(9), "");
    ASSERT_TRUE(lines.Next());
    EXPECT_EQ(lines.Number(2, "rank"), 5.0);
    EXPECT_FALSE(lines.Next());
    EXPECT_EQ(lines.Told(), 1);
    EXPECT_EQ(lines.FirstTold(), "f.txt line 1: its rank \" X\" is not a number");
    EXPECT_FALSE(dir.Exists("ERRORLOG.txt"));  // no step: kept for the caller, not logged
}

TEST(TextFiles, SplitLines) {
    EXPECT_EQ(common::SplitLines("a\r\nb\nc"), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(common::SplitLines("a\r\n\r\n"), (std::vector<std::string>{"a", ""}));
    EXPECT_TRUE(common::SplitLines("").empty());
}

TEST(TextFiles, LineViewsAreTheSplitLinesInPlace) {
    struct Case {
        const char* content;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r", {"a"}},
        {"a\r\r\nb", {"a\r", "b"}},
        {"\r\n", {""}},
        {"\n\n", {"", ""}},
        {"a\nb\r\n\r\nc\r\n", {"a", "b", "", "c"}},
        {"\r", {""}},
        {"x\ry\n", {"x\ry"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content);
        const std::string_view content(c.content);
        EXPECT_EQ(common::SplitLines(content), c.lines);
        const std::vector<std::string_view> views = common::LineViews(content);
        EXPECT_EQ(std::vector<std::string>(views.begin(), views.end()), c.lines);
        // Views into the content itself, not copies.
        for (std::string_view view : views)
            EXPECT_TRUE(view.data() >= content.data() && view.data() + view.size() <= content.data() + content.size());
    }
}

}  // namespace
