/*
 * Finds keys that stand a second time in one file. RepeatedKeys holds each key met in an open
 * table with linear probing, doubling it before it would pass half full, and copies made keys into
 * blocks that never move, so the views it holds stay valid as it grows. RecordRepeats keeps one
 * such table per file, turns an earlier record number into a counted and logged repeat, and logs
 * the count past the per-file limit once, in Finish or in the destructor. SortedKeyIn builds the
 * key of a sorted race, runner or horse record from fixed-width fields into a caller's buffer,
 * which the next call overwrites.
 */
#include "records/repeated_keys.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <tuple>
#include <type_traits>
#include <utility>


namespace records {

// Smallest power of two, from 16, that is at least twice `keys`: 100 keys give 16, 32, 64, 128,
// then 256 slots; 0 keys give 16.
RepeatedKeys::RepeatedKeys(std::size_t keys) {
    std::size_t size = 16;
    while (size < 2 * keys) size *= 2;
    slots_.resize(size);
}

std::int64_t RepeatedKeys::Meet(std::int64_t n, std::string_view key, bool copy) {
    // Number 0 marks a free slot, so a key stored with 0 would read as absent.
    if (n < 1) throw std::invalid_argument("records and lines are numbered from 1");
    // Grows before probing, so the probe loop always meets a free slot: with 16 slots and 8 used,
    // 2 * 9 = 18 > 16 doubles to 32 first.
    if (2 * (used_ + 1) > slots_.size()) Grow();
    // The first 40 bytes say which record it is (kind, data kind, date made, race and, in a run,
    // the horse): a record used whole as its key is hashed without reading hundreds of bytes.
    const std::size_t hash = std::hash<std::string_view>{}(key.substr(0, 40));
    const std::size_t mask = slots_.size() - 1;
    // The mask works because the size is a power of two. A match returns the first number and
    // leaves the slot as it is, so a third occurrence still names the first record.
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        Slot& slot = slots_[i];
        if (slot.n == 0) {
            const std::string_view kept = copy ? Keep(key) : key;
            slot = {kept.data(), kept.size(), hash, n};
            ++used_;
            return 0;
        }
        if (slot.hash == hash && std::string_view(slot.data, slot.size) == key) return slot.n;
    }
}

// Reinserts each used slot by its stored hash, reading no key bytes; the data pointers stay valid
// because Keep's blocks never move.
void RepeatedKeys::Grow() {
    std::vector<Slot> old(slots_.size() * 2);
    old.swap(slots_);
    const std::size_t mask = slots_.size() - 1;
    for (const Slot& slot : old) {
        if (slot.n == 0) continue;
        std::size_t i = slot.hash & mask;
        while (slots_[i].n != 0) i = (i + 1) & mask;
        slots_[i] = slot;
    }
}

// A key longer than what is left starts a new block of at least kBlock bytes, larger for a longer
// key; the old block's unused tail stays unused. Each block is owned through a unique_ptr, so
// growing blocks_ does not move the bytes.
std::string_view RepeatedKeys::Keep(std::string_view key) {
    if (key.size() > blockLeft_) {
        const std::size_t size = std::max(kBlock, key.size());
        next_ = blocks_.emplace_back(std::make_unique_for_overwrite<char[]>(size)).get();
        blockLeft_ = size;
    }
    const std::string_view kept(next_, key.size());
    std::copy(key.begin(), key.end(), next_);
    next_ += key.size();
    blockLeft_ -= key.size();
    return kept;
}

// With what "race", unit "record" and earlier 12: "the same race as record 12 stands a second
// time".
std::string RepeatReason(std::string_view what, std::string_view unit, std::int64_t earlier) {
    return "the same " + std::string(what) + " as " + std::string(unit) + " " + std::to_string(earlier) +
           " stands a second time";
}

RecordRepeats::RecordRepeats(std::string_view step, std::filesystem::path file, std::string_view what,
                             std::size_t records, std::vector<std::string>* entries)
    : step_(step), file_(std::move(file)), what_(what), entries_(entries), keys_(records) {}

RecordRepeats::~RecordRepeats() {
    // Entries go to a caller's list, which may be gone by now: that caller finishes.
    if (entries_) return;
    try {
        Finish();
    } catch (...) {
        // Nothing more can be told from a destructor; the entries before it were written.
    }
}

bool RecordRepeats::Told(std::int64_t n, std::int64_t earlier) {
    if (earlier == 0) return false;
    // Every repeat is counted, but only the first kLoggedRecordsPerFile are logged one by one;
    // Finish reports the rest as count_ minus that limit.
    if (++count_ <= kLoggedRecordsPerFile)
        Log(file_.string() + " record " + std::to_string(n) + ": " + RepeatReason(what_, "record", earlier) +
            ": passed over");
    return true;
}

void RecordRepeats::Finish() {
    // Runs once, so an explicit Finish followed by the destructor logs the remainder only once.
    if (finished_) return;
    finished_ = true;
    if (count_ > kLoggedRecordsPerFile)
        Log(file_.string() + ": " + std::to_string(count_ - kLoggedRecordsPerFile) +
            " more records standing a second time passed over");
}

void RecordRepeats::Log(std::string entry) const { LogFileEntry(step_, entries_, std::move(entry)); }

namespace {

template <class L, std::size_t N>
std::array<std::string_view, N> FieldsOf(RecordView<L> record, const std::array<Ref<L>, N>& refs) {
    std::array<std::string_view, N> fields;
    for (std::size_t i = 0; i < N; ++i) fields[i] = record.Get(refs[i]);
    return fields;
}

// The fields joined into `buffer`, zero bytes as blanks: straight from their places, each copy of
// a width known when compiling, as every record of a week's runner file is keyed.
template <const auto& kRefs, std::size_t... I>
std::string_view Joined(std::string_view record, SortedKeyBuffer& buffer, std::index_sequence<I...>) {
    // A fold over the field indices: each memcpy has a compile-time width and lands right after
    // the previous field. SortedKeyIn has checked that the record is at least kLength bytes long.
    std::size_t size = 0;
    ((std::memcpy(buffer.data() + size, record.data() + kRefs[I].offset, static_cast<std::size_t>(kRefs[I].width)),
      size += static_cast<std::size_t>(kRefs[I].width)),
     ...);
    // The memchr scan spares the replace pass for a record with no zero bytes.
    if (std::memchr(buffer.data(), '\0', size)) std::replace(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(size), '\0', ' ');
    return {buffer.data(), size};
}

template <const auto& kRefs>
std::string_view Joined(std::string_view record, SortedKeyBuffer& buffer) {
    return Joined<kRefs>(record, buffer, std::make_index_sequence<std::tuple_size_v<std::remove_cvref_t<decltype(kRefs)>>>());
}

template <std::size_t N, class L>
constexpr std::size_t Width(const std::array<Ref<L>, N>& refs) {
    std::size_t width = 0;
    for (const Ref<L>& ref : refs) width += static_cast<std::size_t>(ref.width);
    return width;
}
// Compilation fails if either sort key would overflow the 25-byte buffer.
static_assert(Width(kRaceSortFields) <= std::tuple_size_v<SortedKeyBuffer> &&
              Width(kRunnerSortFields) <= std::tuple_size_v<SortedKeyBuffer>);
constexpr std::array<Ref<LayoutUM>, 1> kHorseKeyFields = {um::KettoNum};

}  // namespace

// Views into the record's own fields: nothing is joined or copied.
std::array<std::string_view, 5> RaceSortKey(RecordView<LayoutRA> ra) { return FieldsOf(ra, kRaceSortFields); }

std::array<std::string_view, 7> RunnerSortKey(RecordView<LayoutSE> se) { return FieldsOf(se, kRunnerSortFields); }

template <class L>
std::string_view SortedKeyIn(std::string_view record, SortedKeyBuffer& buffer) {
    // Throws before any field of a short record is read.
    if (record.size() < static_cast<std::size_t>(kLength<L>)) throw std::invalid_argument("a key is made from a whole record");
    if constexpr (std::is_same_v<L, LayoutUM>) {
        return Joined<kHorseKeyFields>(record, buffer);
    } else {
        static_assert(kDataKubun<L>.width == 1);
        // (A zero byte there, read as a blank, is not "9" either.)
        if (record[kDataKubun<L>.offset] == '9') return {};
        if constexpr (std::is_same_v<L, LayoutRA>) return Joined<kRaceSortFields>(record, buffer);
        else return Joined<kRunnerSortFields>(record, buffer);
    }
}

// The template is defined only here, so these three layouts are the ones other files can link.
template std::string_view SortedKeyIn<LayoutRA>(std::string_view, SortedKeyBuffer&);
template std::string_view SortedKeyIn<LayoutSE>(std::string_view, SortedKeyBuffer&);
template std::string_view SortedKeyIn<LayoutUM>(std::string_view, SortedKeyBuffer&);

}  // namespace records
