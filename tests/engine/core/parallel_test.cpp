// SPDX-License-Identifier: GPL-3.0-or-later
// Work spread over the pool's threads: every item once, and done even when no thread comes.
#include "engine/core/parallel.h"

#include <gtest/gtest.h>

#include <QSemaphore>
#include <QThreadPool>
#include <algorithm>
#include <atomic>
#include <memory>
#include <vector>

namespace {

TEST(Parallel, EveryItemIsDoneOnceWhateverTheRuns)
{
    const struct {
        qsizetype count, chunk;
    } cases[] = {{1, 1}, {2, 1}, {7, 3}, {64, 64}, {65, 64}, {1000, 1}, {1000, 64}, {5000, 7}, {3, 0}};
    for (const auto& c : cases) {
        std::vector<std::atomic<int>> done(size_t(c.count));
        parallel::forEach(c.count, c.chunk, [&](qsizetype i) { done[size_t(i)].fetch_add(1); });
        int wrong = 0;
        for (const std::atomic<int>& d : done)
            wrong += d.load() != 1;
        EXPECT_EQ(wrong, 0) << c.count << " items in runs of " << c.chunk;
    }
    parallel::forEach(0, 4, [](qsizetype) { ADD_FAILURE() << "no item to do"; });
}

// With every thread of the pool held, the caller does all the work itself and returns; the
// helpers it asked for come later and find nothing left.
TEST(Parallel, TheCallerFinishesAloneWhenThePoolIsBusy)
{
    QThreadPool* pool = QThreadPool::globalInstance();
    const int threads = pool->maxThreadCount();
    auto release = std::make_shared<QSemaphore>();
    QSemaphore holding;
    for (int t = 0; t < threads; ++t)
        pool->start([release, &holding] {
            holding.release();
            release->acquire();
        });
    ASSERT_TRUE(holding.tryAcquire(threads, 10000));

    std::vector<int> done(500, 0);   // plain ints: only the caller may touch them now
    parallel::forEach(qsizetype(done.size()), 10, [&](qsizetype i) { ++done[size_t(i)]; });
    EXPECT_EQ(std::count(done.begin(), done.end(), 1), 500);

    release->release(threads);
    pool->waitForDone();
    EXPECT_EQ(std::count(done.begin(), done.end(), 1), 500);
}

} // namespace
