/*
 * Cuts fields out of a record's bytes by 1-based position, and writes values into fixed-width
 * stored fields without splitting a CP932 double-byte character. NextField moves the position on
 * by the width even when it returns nothing, so a walk over a whole layout stays aligned past the
 * end of a short record. FitInto relies on FittingBytes for the cut and then pads the rest of the
 * width with blanks.
 */
#include "records/record.h"

#include <algorithm>
#include <cstring>

#include "common/encoding.h"

namespace records {

std::string_view NextField(std::string_view record, std::int32_t& position, std::int32_t width) {
    // 64-bit arithmetic: a wild position or width must neither overflow nor reach outside.
    const std::int64_t first = static_cast<std::int64_t>(position) - 1;
    const std::int64_t next = static_cast<std::int64_t>(position) + width;
    // Example: position 10, width 5, record of 12 bytes: first is 9, the result is bytes 9 to 11
    // (3 bytes, cut at the end), and position becomes 15.
    position = static_cast<std::int32_t>(std::clamp<std::int64_t>(next, INT32_MIN, INT32_MAX));
    const auto size = static_cast<std::int64_t>(record.size());
    if (width <= 0 || first < 0 || first >= size) return {};
    return record.substr(static_cast<std::size_t>(first),
                         static_cast<std::size_t>(std::min<std::int64_t>(width, size - first)));
}

std::string_view RecordSpecOf(std::string_view bytes) { return bytes.substr(0, 2); }

std::string FieldText(std::string_view bytes) { return common::FromCp932(bytes); }

std::size_t FittingBytes(std::string_view value, std::size_t width) {
    if (value.size() <= width) return value.size();
    std::size_t at = 0;
    // Example: width 3, value "A", lead byte, trail byte, "B": at goes 0, 1, then 3 after the
    // pair, and "B" would reach 4, so 3 bytes fit. A lead byte with no byte after it counts as one
    // byte.
    while (at < value.size()) {
        const bool pair =
            common::IsCp932LeadByte(static_cast<unsigned char>(value[at])) && at + 1 < value.size();
        const std::size_t next = at + (pair ? 2 : 1);
        if (next > width) break;
        at = next;
    }
    return at;
}

void FitInto(std::string_view value, char* out, std::size_t width) {
    const std::size_t n = FittingBytes(value, width);
    if (n > 0) std::memcpy(out, value.data(), n);
    // n never exceeds width, so the blank padding never runs past the field.
    std::memset(out + n, ' ', width - n);
}

}  // namespace records
