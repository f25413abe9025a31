#include "records/repeated_keys.h"

#include <algorithm>
#include <type_traits>

#include "common/error_log.h"

namespace records {

std::int64_t RepeatedKeys::EarlierMade(std::int64_t n, std::string_view key) {
    if (const auto found = first_.find(key); found != first_.end()) return found->second;
    first_.emplace(made_.emplace_back(key), n);
    return 0;
}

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
    if (++count_ <= kLoggedRecordsPerFile)
        Log(file_.string() + " record " + std::to_string(n) + ": " + RepeatReason(what_, "record", earlier) +
            ": passed over");
    return true;
}

void RecordRepeats::Finish() {
    if (finished_) return;
    finished_ = true;
    if (count_ > kLoggedRecordsPerFile)
        Log(file_.string() + ": " + std::to_string(count_ - kLoggedRecordsPerFile) +
            " more records standing a second time passed over");
}

void RecordRepeats::Log(std::string entry) const {
    if (entries_) {
        entries_->push_back(std::move(entry));
        return;
    }
    common::LogError(step_, entry);
}

std::array<std::string_view, 5> RaceSortKey(RecordView<LayoutRA> ra) {
    return {ra.Get(kYear<LayoutRA>), ra.Get(kMonthDay<LayoutRA>), ra.Get(kDataKubun<LayoutRA>), ra.Get(kJyoCD<LayoutRA>),
            ra.Get(kRaceNum<LayoutRA>)};
}

std::array<std::string_view, 7> RunnerSortKey(RecordView<LayoutSE> se) {
    return {se.Get(kYear<LayoutSE>),    se.Get(kMonthDay<LayoutSE>), se.Get(kDataKubun<LayoutSE>),
            se.Get(kJyoCD<LayoutSE>),   se.Get(kRaceNum<LayoutSE>),  se.Get(se::Umaban),
            se.Get(se::KettoNum)};
}

namespace {

template <std::size_t N>
std::string_view Joined(const std::array<std::string_view, N>& fields, SortedKeyBuffer& buffer) {
    std::size_t size = 0;
    for (const std::string_view field : fields) size += field.copy(buffer.data() + size, buffer.size() - size);
    std::replace(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(size), '\0', ' ');
    return {buffer.data(), size};
}

}  // namespace

template <class L>
std::string_view SortedKeyIn(std::string_view record, SortedKeyBuffer& buffer) {
    const RecordView<L> view(record);
    if constexpr (std::is_same_v<L, LayoutUM>) {
        return Joined(std::array{view.Get(um::KettoNum)}, buffer);
    } else {
        // (A zero byte there, read as a blank, is not "9" either.)
        if (view.Get(kDataKubun<L>) == "9") return {};
        if constexpr (std::is_same_v<L, LayoutRA>) return Joined(RaceSortKey(view), buffer);
        else return Joined(RunnerSortKey(view), buffer);
    }
}

template std::string_view SortedKeyIn<LayoutRA>(std::string_view, SortedKeyBuffer&);
template std::string_view SortedKeyIn<LayoutSE>(std::string_view, SortedKeyBuffer&);
template std::string_view SortedKeyIn<LayoutUM>(std::string_view, SortedKeyBuffer&);

}  // namespace records
