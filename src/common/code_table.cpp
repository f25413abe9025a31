#include "common/code_table.h"

#include <algorithm>
#include <exception>
#include <system_error>

#include "common/encoding.h"
#include "common/error_log.h"
#include "common/paths.h"
#include "common/record_file.h"
#include "common/text_file.h"

namespace common {

namespace fs = std::filesystem;

std::string CodeTable::KeyOf(std::string_view kind, std::string_view code) {
    // The kind's length first, so that no kind and code can run into another pair.
    std::string key = std::to_string(kind.size());
    key += ':';
    key += kind;
    key += code;
    return key;
}

CodeTable CodeTable::FromCp932(std::string_view content) {
    CodeTable table;
    table.found_ = true;
    // One line is one row: a short line cannot pull the next line's fields into its row. What
    // the lines tell is kept here and logged by Load with the file's path.
    WrittenLines lines(WrittenFieldReader(common::FromCp932(content)), "", kCodeTableFile);
    int unreadable = 0;
    while (lines.Next()) {
        const int lost = lines.UnreadableFields() - unreadable;
        unreadable = lines.UnreadableFields();
        if (table.rows_.size() == static_cast<std::size_t>(kRows)) {
            ++table.dropped_;
            continue;
        }
        table.unreadableLines_.insert(table.unreadableLines_.end(), static_cast<std::size_t>(lost), lines.Line());
        Row row;
        const std::size_t read = std::min(lines.Values().size(), row.size());
        for (std::size_t i = 0; i < read; ++i) row[i] = lines.Value(i);
        if (read < row.size()) table.shortLines_.push_back(lines.Line());
        if (lines.Values().size() > row.size()) table.longLines_.push_back(lines.Line());
        const int at = static_cast<int>(table.rows_.size());
        table.lastRow_[KeyOf(row[0], row[1])] = at;  // a later row of the same code wins
        table.rows_.push_back(std::move(row));
    }
    // The rows after a cut are lost: names looked up from them would be blank.
    table.cutLine_ = lines.CutLine();
    return table;
}

CodeTable CodeTable::FromFile(const fs::path& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return CodeTable();
    try {
        return FromCp932(ReadFileBytes(path));
    } catch (const std::exception&) {
        CodeTable unreadable;
        unreadable.unreadable_ = true;
        return unreadable;
    }
}

CodeTable CodeTable::Load() {
    const fs::path path = JraCodePath(kCodeTableFile);
    CodeTable table = FromFile(path);
    if (!table.found_) LogError(kCodeTableStep, "cannot read " + path.string() + ": every code name is blank");
    if (table.found_ && table.rows_.empty()) LogError(kCodeTableStep, path.string() + " holds no row: every code name would be blank");
    for (const int line : table.unreadableLines_) LogError(kCodeTableStep, UnreadableFieldReason(path.string(), line));
    if (table.cutLine_ > 0)
        LogError(kCodeTableStep, path.string() + " line " + std::to_string(table.cutLine_) +
                                     ": the file ends inside this line (no CR LF after it): it is cut");
    for (const int line : table.shortLines_)
        LogError(kCodeTableStep, path.string() + " line " + std::to_string(line) + " holds fewer than " +
                                     std::to_string(kColumns) + " fields: it is cut short");
    for (const int line : table.longLines_)
        LogError(kCodeTableStep, path.string() + " line " + std::to_string(line) + " holds more than " +
                                     std::to_string(kColumns) + " fields: a comma too many moves the names after it");
    if (table.dropped_ > 0)
        LogError(kCodeTableStep, std::to_string(table.dropped_) + " lines after row " + std::to_string(kRows) +
                                     " of " + path.string() + " not read");
    return table;
}

std::string CodeTable::LookupCode(std::string_view kind, std::string_view code, int column) const {
    if (column < 0 || column >= kColumns) return {};
    // Rows the file did not reach are empty and match an empty kind and code; being after every
    // filled row, they win and give "".
    if (kind.empty() && code.empty() && rows_.size() < static_cast<std::size_t>(kRows)) return {};
    const auto found = lastRow_.find(KeyOf(kind, code));
    if (found == lastRow_.end()) return {};
    return rows_[static_cast<std::size_t>(found->second)][static_cast<std::size_t>(column)];
}

const std::string& CodeTable::Cell(int row, int column) const {
    static const std::string kEmpty;
    if (row < 0 || column < 0 || column >= kColumns || row >= static_cast<int>(rows_.size())) return kEmpty;
    return rows_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

}  // namespace common
