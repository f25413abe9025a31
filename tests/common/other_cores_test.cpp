/*
 * Tests for OtherCores, which runs one piece at a time on a given number of threads. Start hands
 * over a piece, and Wait returns once it has run, rethrowing what it threw. The destructor also
 * waits for a piece in hand, but it drops a failure nobody waited for. With one thread the piece
 * runs inside Wait on the calling thread. The tests also check that ReadAheadWriteBehind keeps
 * every read, compute and write in item order on the caller's thread, and how a failing piece ends
 * its loop.
 */
#include "common/other_cores.h"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <tbb/parallel_for.h>

namespace {

using common::OtherCores;

TEST(OtherCores, WithOneThreadThePieceRunsInWaitOnTheCallingThread) {
    OtherCores cores(1);
    bool ran = false;
    std::thread::id on;
    cores.Start([&] {
        ran = true;
        on = std::this_thread::get_id();
    });
    // With one thread, Start only keeps the piece, so nothing has run until Wait.
    EXPECT_FALSE(ran);
    cores.Wait();
    EXPECT_TRUE(ran);
    EXPECT_EQ(on, std::this_thread::get_id());
}

TEST(OtherCores, AFailingPieceIsRethrownAtWaitAndTheNextOneStillRuns) {
    // One thread runs the piece inside Wait and two threads run it elsewhere, so each check is run
    // on both paths.
    for (const int threads : {1, 2}) {
        SCOPED_TRACE(std::to_string(threads) + " threads");
        OtherCores cores(threads);
        // Atomic because with two threads the piece sets it from another thread.
        std::atomic<bool> failedRan = false;
        cores.Start([&] {
            failedRan = true;
            throw std::runtime_error("piece failed");
        });
        try {
            cores.Wait();
            ADD_FAILURE() << "Wait returned without the failure";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "piece failed");
        }
        EXPECT_TRUE(failedRan);
        // The failure stays with the piece that threw: the next one runs and its Wait returns.
        std::atomic<int> next = 0;
        // If the failure had stayed stored after being rethrown, this Wait would throw it a second
        // time.
        cores.Start([&] { next = 7; });
        EXPECT_NO_THROW(cores.Wait());
        EXPECT_EQ(next, 7);
    }
}

TEST(OtherCores, TheDestructorWaitsForThePieceInHand) {
    for (const int threads : {1, 2}) {
        SCOPED_TRACE(std::to_string(threads) + " threads");
        std::atomic<bool> done = false;
        {
            OtherCores cores(threads);
            cores.Start([&] {
                // The sleep keeps the piece running past the end of the block, so done is true
                // only if the destructor waited for it.
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                done = true;
            });
        }
        EXPECT_TRUE(done);
        // A failure nobody waited for goes with the object, not out of its destructor.
        EXPECT_NO_THROW({
            OtherCores cores(threads);
            cores.Start([] { throw std::runtime_error("unread"); });
        });
    }
}

// A piece that spreads its work with tbb::parallel_for stays within the threads it was given.
TEST(OtherCores, APieceSpreadsOverNoMoreThreadsThanGiven) {
    // Below three cores, spreading past the two given threads could not show, so the bound would
    // prove nothing.
    if (std::thread::hardware_concurrency() < 3) GTEST_SKIP() << "fewer than three cores";
    for (const int threads : {1, 2}) {
        SCOPED_TRACE(std::to_string(threads) + " threads");
        std::mutex m;
        std::set<std::thread::id> seen;
        OtherCores cores(threads);
        cores.Start([&] {
            tbb::parallel_for(0, 400, [&](int) {
                // Each iteration is kept busy long enough for idle threads to take work, so
                // spreading beyond the limit would show up in seen.
                std::this_thread::sleep_for(std::chrono::microseconds(50));
                const std::lock_guard lock(m);
                seen.insert(std::this_thread::get_id());
            });
        });
        cores.Wait();
        // seen holds distinct thread ids, so its size counts the threads the piece actually used.
        EXPECT_LE(seen.size(), static_cast<std::size_t>(threads));
    }
}

// Every read and write on the calling thread, in item order, whatever the threads; each item
// computed before it is written, and item k + 1 read before item k is written.
TEST(ReadAheadWriteBehind, ReadsAheadAndWritesBehindOnTheCallingThread) {
    for (const int threads : {1, 2, 4}) {
        // A count of zero checks that no callback runs at all.
        for (const std::size_t count : {std::size_t{0}, std::size_t{1}, std::size_t{2}, std::size_t{5}}) {
            SCOPED_TRACE(std::to_string(threads) + " threads, " + std::to_string(count) + " items");
            const std::thread::id caller = std::this_thread::get_id();
            std::vector<std::string> calls;
            bool offThread = false;
            // Once a call comes from another thread, offThread stays true.
            const auto here = [&] { offThread = offThread || std::this_thread::get_id() != caller; };
            struct Item {
                std::size_t k = 0;
                int value = 0;
            };
            common::ReadAheadWriteBehind(
                threads, count,
                [&](std::size_t k) {
                    here();
                    calls.push_back("read " + std::to_string(k));
                    return Item{k, static_cast<int>(k) + 1};
                },
                [](Item& item) { item.value *= 10; },
                [&](std::size_t k, Item& item) {
                    here();
                    calls.push_back("computed " + std::to_string(k) + "=" + std::to_string(item.value));
                },
                [&](std::size_t k, Item& item) {
                    here();
                    EXPECT_EQ(item.k, k);
                    calls.push_back("write " + std::to_string(k));
                });
            std::vector<std::string> expected;
            // For count 2 this expects read 0, read 1, computed 0=10, write 0, computed 1=20,
            // write 1.
            if (count > 0) expected.push_back("read 0");
            for (std::size_t k = 0; k < count; ++k) {
                if (k + 1 < count) expected.push_back("read " + std::to_string(k + 1));
                expected.push_back("computed " + std::to_string(k) + "=" + std::to_string((k + 1) * 10));
                expected.push_back("write " + std::to_string(k));
            }
            EXPECT_EQ(calls, expected);
            EXPECT_FALSE(offThread);
        }
    }
}

// A failing piece comes out of the loop once it is waited for: the items before it are written,
// it and those after it are not, and the item read ahead is let go whole.
TEST(ReadAheadWriteBehind, AFailingPieceEndsTheLoopAfterTheItemsBeforeIt) {
    for (const int threads : {1, 2}) {
        SCOPED_TRACE(std::to_string(threads) + " threads");
        std::vector<std::size_t> written;
        std::size_t readEnd = 0;
        try {
            common::ReadAheadWriteBehind(
                threads, 6,
                [&](std::size_t k) {
                    readEnd = k + 1;
                    // Each item owns heap memory, so the read-ahead item dropped on failure is a
                    // real object to release.
                    return std::vector<std::size_t>(100, k);
                },
                [](std::vector<std::size_t>& item) {
                    if (item.front() == 2) throw std::runtime_error("item 2");
                },
                [](std::size_t, std::vector<std::size_t>&) {},
                [&](std::size_t k, std::vector<std::size_t>&) { written.push_back(k); });
            ADD_FAILURE() << "the failure did not come out";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "item 2");
        }
        // Items 0 and 1 are written, and item 2 fails. The failure comes out while item 3 has been
        // read ahead, so the reads end at 4, and items 3 to 5 are never written.
        EXPECT_EQ(written, (std::vector<std::size_t>{0, 1}));
        EXPECT_EQ(readEnd, 4u);
    }
}

}  // namespace
