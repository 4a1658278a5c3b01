/*
 * Checks WorkerPool: Run calls the task once for each part, with part 0 on the calling thread, and
 * a requested count below one gives a single part.
 */
#include "base/WorkerPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

TEST(WorkerPool, EveryPartRunsOnceForEveryTaskThePartZeroOnTheCaller) {
    for (int parts : {1, 2, 5}) {
        quill::WorkerPool pool(parts);
        ASSERT_EQ(pool.Parts(), parts);
        const std::thread::id caller = std::this_thread::get_id();
        for (int round = 0; round < 50; ++round) {
            // A fresh set of counters each round, so a part that ran twice or never in one Run
            // shows as a count other than 1.
            std::vector<std::atomic<int>> runs(static_cast<size_t>(parts));
            std::atomic<bool> partZeroOnCaller{false};
            pool.Run([&](int part) {
                runs[size_t(part)].fetch_add(1);
                if (part == 0)
                    partZeroOnCaller = std::this_thread::get_id() == caller;
            });
            // Run returns only when every part has finished.
            for (int part = 0; part < parts; ++part)
                EXPECT_EQ(runs[size_t(part)].load(), 1) << parts << " parts, part " << part;
            EXPECT_TRUE(partZeroOnCaller);
        }
    }
}

TEST(WorkerPool, FewerThanOnePartMeansTheCallerAlone) {
    quill::WorkerPool pool(0);
    EXPECT_EQ(pool.Parts(), 1);
    int runs = 0;
    // Any part but 0 would add 100, so a total of 1 proves only part 0 ran.
    pool.Run([&](int part) { runs += part == 0 ? 1 : 100; });
    EXPECT_EQ(runs, 1);
}

} // namespace
