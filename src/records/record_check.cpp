/*
 * Puts record faults into words, gives each known tag its delivered length, and runs
 * RecordFileCheck. That check is built with the file's size, is given every record through Sound,
 * and is closed by Finish. Damaged records are logged one by one up to kLoggedRecordsPerFile, and
 * the rest are counted and told in one line at Finish. A record without its line end stops the
 * file, and every record after it counts as passed over. LogFileEntry sends each entry either to
 * the caller's list or to ERRORLOG.txt.
 */
#include "records/record_check.h"

#include "common/error_log.h"
#include "records/layouts.h"

namespace records {

std::string FaultReason(RecordFault fault, std::string_view kind, std::size_t length, std::string_view record) {
    const std::size_t size = record.size();
    // Example: CutShort, length 719, kind "HR", a 300-byte record gives "cut short: 300 of the 719
    // bytes of HR".
    const std::string of = " of the " + std::to_string(length) + " bytes" + (kind.empty() ? "" : " of " + std::string(kind));
    switch (fault) {
        case RecordFault::None: return "sound";
        case RecordFault::CutShort: return "cut short: " + std::to_string(size) + of;
        case RecordFault::TooLong: return "too long: " + std::to_string(size) + " bytes instead" + of;
        case RecordFault::NoLineEnd: return "no CR LF at its end (byte " + std::to_string(length - 1) + ")";
        case RecordFault::WrongKind:
            return "kind \"" + std::string(record.substr(0, 2)) + "\" instead of " + std::string(kind);
        case RecordFault::Empty: return "empty (zero bytes)";
    }
    // Reached only for a value outside the enum's named ones.
    return "damaged";
}

std::string DamagedRecordsPart(std::int64_t count) {
    return "読み飛ばした壊れたレコード " + std::to_string(count) + " 件";
}

std::size_t DeliveredLength(std::string_view kind) noexcept {
    // A tag that is not two bytes long gives 0, like an unknown tag.
    if (kind.size() != 2) return 0;
    if (kind == LayoutRA::kName) return kLength<LayoutRA>;
    if (kind == LayoutSE::kName) return kLength<LayoutSE>;
    if (kind == LayoutHR::kName) return kLength<LayoutHR>;
    if (kind == LayoutUM::kName) return kLength<LayoutUM>;
    if (kind == LayoutKS::kName) return kLength<LayoutKS>;
    if (kind == LayoutO1::kName) return kLength<LayoutO1>;
    if (kind == LayoutO2::kName) return kLength<LayoutO2>;
    if (kind == LayoutO4::kName) return kLength<LayoutO4>;
    if (kind == LayoutO5::kName) return kLength<LayoutO5>;
    if (kind == LayoutO6::kName) return kLength<LayoutO6>;
    return 0;
}

// A one-byte kind is padded with a blank and still checked as two bytes. With length 0 there are
// no records, and every byte counts as tail. Example: 2000 bytes at length 719 give 2 records and
// 562 tail bytes.
RecordFileCheck::RecordFileCheck(std::string_view step, std::filesystem::path file, std::string_view kind,
                                 std::size_t length, std::uint64_t fileBytes, std::vector<std::string>* entries)
    : step_(step), file_(std::move(file)), kind_{kind.size() > 0 ? kind[0] : ' ', kind.size() > 1 ? kind[1] : ' '},
      kindSize_(kind.empty() ? 0 : 2), length_(length), records_(length > 0 ? static_cast<std::int64_t>(fileBytes / length) : 0), entries_(entries),
      tailBytes_(length > 0 ? fileBytes % length : fileBytes) {
    // Counted now, so that PassedOver tells it before the check finishes.
    if (tailBytes_ > 0) ++passedOver_;
}

RecordFileCheck::~RecordFileCheck() {
    // Entries go to a caller's list, which may be gone by now: that caller finishes the check.
    if (entries_) return;
    try {
        Finish();
    } catch (...) {
        // Nothing more can be told from a destructor; the entries before it were written.
    }
}

void RecordFileCheck::Finish() {
    // Later calls do nothing, so the destructor never repeats what an explicit Finish told.
    if (finished_) return;
    finished_ = true;
    if (unlogged_ > 0) Log(file_.string() + ": " + std::to_string(unlogged_) + " more damaged records passed over");
    // After a shifted record the tail is part of the rest already told.
    if (tailBytes_ > 0 && !stopped_)
        Log(file_.string() + ": " + std::to_string(tailBytes_) + " bytes after record " + std::to_string(records_) +
            " are not a whole record (the file is cut or has bytes added): not read");
}

void LogFileEntry(std::string_view step, std::vector<std::string>* entries, std::string entry) {
    if (entries) {
        entries->push_back(std::move(entry));
        return;
    }
    common::LogError(step, entry);
}

void RecordFileCheck::Log(std::string entry) const { LogFileEntry(step_, entries_, std::move(entry)); }

void RecordFileCheck::TellDamaged(std::int64_t n, std::string_view record, RecordFault fault) {
    ++passedOver_;
    const std::string_view kind(kind_, kindSize_);
    std::string entry;
    // Example: 10 records, fault at record 4: rest is 6, so passedOver_ grows by 7. A torn tail,
    // counted once in the constructor, is taken back out.
    if (ShiftsTheRest(fault)) {
        stopped_ = true;
        // Guards against n past the file's records, which would make rest negative.
        const std::int64_t rest = records_ > n ? records_ - n : 0;
        passedOver_ += rest;
        // A torn tail is part of the shifted rest, told with it.
        if (tailBytes_ > 0) --passedOver_;
        entry = file_.string() + " record " + std::to_string(n) + ": " +
                FaultReason(fault, kind, length_, record) +
                "; the records after it are shifted: the rest of the file (" + std::to_string(rest) +
                " records) was not read";
    } else if (logged_ < kLoggedRecordsPerFile) {
        entry = file_.string() + " record " + std::to_string(n) + ": " +
                FaultReason(fault, kind, length_, record) + ": passed over";
    } else {
        // Counted only; Finish logs the total in one line.
        ++unlogged_;
        return;
    }
    ++logged_;
    Log(std::move(entry));
}

}  // namespace records
