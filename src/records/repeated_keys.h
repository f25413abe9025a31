#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "records/fields.h"
#include "records/record_check.h"
#include "records/record.h"

// Files whose records each hold their key once: the sorted race, runner and horse files and the
// full copies, a day's report by race, a horse's runs and expanded runs, the key lists. Their
// writers never write a key twice, so a key met again anywhere in the file, not only right after
// itself, is damage: the file was written twice over, or a record was copied into it. It is told,
// and the record holding it is never read as data.
namespace records {

/// The keys met so far in one file, to find the one that stands a second time. The keys are held
/// in one open table, a power of two of slots at most half full: a week's runner file has some
/// hundred thousand records, and a node or a copy of its own for each would cost more than the
/// reading.
class RepeatedKeys {
public:
    /// Room for `keys` keys at once.
    explicit RepeatedKeys(std::size_t keys = 0);

    /// Where `key` stood first (the number, from 1, of its record or line), or 0 when it is new to
    /// the file. A new key is kept as a view: its bytes must outlive this object (a record of a
    /// file read whole, a value of a reader still open).
    std::int64_t Earlier(std::int64_t n, std::string_view key) { return Meet(n, key, false); }

    /// The same for a key made from a record's fields, not lying in bytes that stay: a new one is
    /// kept as a copy.
    std::int64_t EarlierMade(std::int64_t n, std::string_view key) { return Meet(n, key, true); }

private:
    struct Slot {
        const char* data = nullptr;
        std::size_t size = 0;
        std::size_t hash = 0;
        std::int64_t n = 0;  // 0: the slot is free
    };

    std::int64_t Meet(std::int64_t n, std::string_view key, bool copy);
    void Grow();
    // A copy of a made key, in blocks that never move.
    std::string_view Keep(std::string_view key);

    std::vector<Slot> slots_;
    std::size_t used_ = 0;
    static constexpr std::size_t kBlock = 64 * 1024;
    std::vector<std::unique_ptr<char[]>> blocks_;
    char* next_ = nullptr;       // where the next copy goes in the last block
    std::size_t blockLeft_ = 0;  // bytes left there
};

/// Why a record or line is damage when its key stood before: "the same <what> as <unit>
/// <earlier> stands a second time".
std::string RepeatReason(std::string_view what, std::string_view unit, std::int64_t earlier);

/// The repeats of one file of fixed-length records read by a step: each record that holds the key
/// of an earlier one is passed over and logged under the step with the file and both record
/// numbers, as RecordFileCheck logs a damaged record (at most kLoggedRecordsPerFile one by one,
/// the rest counted when the file is finished).
class RecordRepeats {
public:
    static constexpr int kLoggedRecordsPerFile = RecordFileCheck::kLoggedRecordsPerFile;

    /// `what` names a key in the log ("race", "run"); `records`: room for that many keys. With
    /// `entries`, the entries go there instead of ERRORLOG.txt, for a caller that logs them in
    /// their turn.
    RecordRepeats(std::string_view step, std::filesystem::path file, std::string_view what, std::size_t records,
                  std::vector<std::string>* entries = nullptr);
    RecordRepeats(const RecordRepeats&) = delete;
    RecordRepeats& operator=(const RecordRepeats&) = delete;
    ~RecordRepeats();

    /// True when record n holds a key an earlier record held: it is told and is not to be read.
    /// `key` lies in bytes that outlive this object (the record itself, in a file read whole); an
    /// empty one is no key, never a repeat.
    bool Repeated(std::int64_t n, std::string_view key) { return !key.empty() && Told(n, keys_.Earlier(n, key)); }
    /// The same for a key made from the record's fields (see RepeatedKeys::EarlierMade).
    bool RepeatedMade(std::int64_t n, std::string_view key) {
        return !key.empty() && Told(n, keys_.EarlierMade(n, key));
    }

    /// Records passed over as repeats.
    std::int64_t Count() const { return count_; }

    /// Logs the count of repeats not logged one by one; the destructor calls it when nobody did.
    void Finish();

private:
    bool Told(std::int64_t n, std::int64_t earlier);
    void Log(std::string entry) const;

    std::string step_;
    std::filesystem::path file_;
    std::string what_;
    std::vector<std::string>* entries_;
    RepeatedKeys keys_;
    std::int64_t count_ = 0;
    bool finished_ = false;
};

/// The sort keys of structure building: the fields each joins, fixed-width. Kaiji and Nichiji are
/// in none of them; DataKubun is, so every data kind of a race stays.
inline constexpr std::array<Ref<LayoutRA>, 5> kRaceSortFields = {kYear<LayoutRA>, kMonthDay<LayoutRA>,
                                                                kDataKubun<LayoutRA>, kJyoCD<LayoutRA>,
                                                                kRaceNum<LayoutRA>};
inline constexpr std::array<Ref<LayoutSE>, 7> kRunnerSortFields = {
    kYear<LayoutSE>,    kMonthDay<LayoutSE>, kDataKubun<LayoutSE>, kJyoCD<LayoutSE>,
    kRaceNum<LayoutSE>, se::Umaban,          se::KettoNum};
std::array<std::string_view, 5> RaceSortKey(RecordView<LayoutRA> ra);
std::array<std::string_view, 7> RunnerSortKey(RecordView<LayoutSE> se);

/// Room for the key of a record of the sorted files.
using SortedKeyBuffer = std::array<char, 25>;

/// The key that each record of a sorted file holds once, written into `buffer` (zero bytes as
/// blanks): of the race and runner files, working and full copies, the sort key, which structure
/// building keeps one record of; of the horse file, the KettoNum. Empty for a race or runner record
/// of data kind "9": race cancellation writes a called-off race's "9" record over every record of
/// the race in the full copies.
template <class L>
std::string_view SortedKeyIn(std::string_view record, SortedKeyBuffer& buffer);

}  // namespace records
