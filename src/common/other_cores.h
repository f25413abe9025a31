#pragma once

#include <cstddef>
#include <functional>
#include <type_traits>

#include <tbb/task_arena.h>
#include <tbb/task_group.h>

// Computing handed to the other cores, one piece at a time, while the calling thread goes on
// with the file calls and the log: those stay in one order whatever the cores.
namespace common {

class OtherCores {
public:
    /// At most `threads` threads, the calling one included; with one, a piece is computed on the
    /// calling thread when it is waited for.
    explicit OtherCores(int threads);
    /// Waits for the piece in hand, whatever is on its way out: the piece may use what the caller
    /// holds.
    ~OtherCores();
    OtherCores(const OtherCores&) = delete;
    OtherCores& operator=(const OtherCores&) = delete;

    /// Hands `piece` over. It may touch only what it was handed until Wait() has returned; a
    /// piece may spread its own work further with tbb::parallel_for.
    void Start(std::function<void()> piece);
    /// Returns once the piece handed over is done; rethrows what it threw.
    void Wait();

private:
    tbb::task_arena arena_;
    tbb::task_group group_;
};

/// Items 0 to count - 1 in turn, each read, computed and written, the computing on the other
/// cores: while item k computes, the calling thread writes item k - 1 and then reads item k + 1.
/// Reading and writing stay on the calling thread, in item order, so their file calls and log
/// lines come in the same order at any number of threads.
/// - `read(k)` returns item k;
/// - `compute(item)` runs on the other cores and may touch only its item (and what nobody changes
///   meanwhile); an item stays where it is from its reading to its writing;
/// - `computed(k, item)` runs once item k is computed and before item k + 1 starts, while nothing
///   computes (the place for the window's events);
/// - `write(k, item)` runs while item k + 1 computes.
/// What `compute` throws is rethrown here, once it is waited for.
template <class Read, class Compute, class Computed, class Write>
void ReadAheadWriteBehind(int threads, std::size_t count, Read&& read, Compute&& compute, Computed&& computed,
                          Write&& write) {
    if (count == 0) return;
    using Item = std::remove_cvref_t<std::invoke_result_t<Read&, std::size_t>>;
    // Two places, item k in place k % 2: the one computing stays put while the other is read
    // into and written from.
    Item items[2] = {read(0), Item{}};
    // Declared after the items, so that it waits for the one computing before they go.
    OtherCores cores(threads);
    const auto start = [&](Item& item) { cores.Start([&compute, &item] { compute(item); }); };
    start(items[0]);
    for (std::size_t k = 0; k < count; ++k) {
        Item& current = items[k % 2];
        Item& next = items[(k + 1) % 2];
        if (k + 1 < count) next = read(k + 1);
        cores.Wait();
        computed(k, current);
        if (k + 1 < count) start(next);
        write(k, current);
        current = Item{};  // let go before the next read
    }
}

}  // namespace common
