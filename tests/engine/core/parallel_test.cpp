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
    // At once, begun now and finished later, and begun and left to its end.
    enum Road { AtOnce, Finished, Left };
    for (const Road road : {AtOnce, Finished, Left})
        for (const auto& c : cases) {
            std::vector<std::atomic<int>> done(size_t(c.count));
            const auto fn = [&done](qsizetype i) { done[size_t(i)].fetch_add(1); };
            if (road == AtOnce) {
                parallel::forEach(c.count, c.chunk, fn);
            } else {
                parallel::Started<decltype(fn)> work(c.count, c.chunk, fn);
                if (road == Finished)
                    work.finish();
            }
            int wrong = 0;
            for (const std::atomic<int>& d : done)
                wrong += d.load() != 1;
            EXPECT_EQ(wrong, 0) << c.count << " items in runs of " << c.chunk << ", road " << road;
        }
    parallel::forEach(0, 4, [](qsizetype) { ADD_FAILURE() << "no item to do"; });
    parallel::Started(0, 4, [](qsizetype) { ADD_FAILURE() << "no item to do"; }).finish();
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
    // Work begun while no thread is free is the finisher's alone.
    std::vector<int> later(300, 0);
    parallel::Started work(qsizetype(later.size()), 7, [&](qsizetype i) { ++later[size_t(i)]; });
    work.finish();
    EXPECT_EQ(std::count(later.begin(), later.end(), 1), 300);

    release->release(threads);
    pool->waitForDone();
    EXPECT_EQ(std::count(done.begin(), done.end(), 1), 500);
}

} // namespace
