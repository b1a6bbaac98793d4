// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Work over many independent items (records to split, rows to make) spread over the global
// thread pool and the calling thread.

#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <memory>

namespace parallel {

// Calls `fn(i)` for every i in [0, count), in runs of `chunk`, and returns when all are done.
// `fn` must touch nothing but what belongs to its i. The calling thread takes runs too, so the
// work finishes even when the pool is busy or has no thread to give, and it waits only for the
// runs a helper has taken: a helper that a busy machine starts late finds the work done.
template <typename F>
void forEach(qsizetype count, qsizetype chunk, const F& fn)
{
    if (count <= 0)
        return;
    chunk = std::max<qsizetype>(chunk, 1);
    // Shared with the helpers, which may outlive this call: a late one reads only `next`.
    struct Work {
        qsizetype count = 0, chunk = 1, runs = 0;
        std::atomic<qsizetype> next{0};
        std::atomic<int> busy{0};   // helpers between taking a run and finishing it
        const F* fn = nullptr;      // valid while a run is left
        std::atomic<int> unstarted{0};   // helpers still to wake

        static void startHelper(const std::shared_ptr<Work>& work, QThreadPool* pool)
        {
            if (work->unstarted.fetch_sub(1) <= 0 || work->next.load() >= work->runs)
                return;
            pool->start([work, pool] {
                startHelper(work, pool);
                work->take(true);
            });
        }
        // Runs until none is left; the caller's last run leaves none, so a helper that comes
        // later never reaches `fn`.
        void take(bool helper)
        {
            for (;;) {
                if (helper)
                    busy.fetch_add(1);
                const qsizetype run = next.fetch_add(1);
                if (run >= runs) {
                    if (helper && busy.fetch_sub(1) == 1)
                        busy.notify_all();
                    return;
                }
                const qsizetype end = std::min(count, (run + 1) * chunk);
                for (qsizetype i = run * chunk; i < end; ++i)
                    (*fn)(i);
                if (helper && busy.fetch_sub(1) == 1)
                    busy.notify_all();
            }
        }
    };
    const auto work = std::make_shared<Work>();
    work->count = count;
    work->chunk = chunk;
    work->runs = (count + chunk - 1) / chunk;
    work->fn = &fn;
    QThreadPool* pool = QThreadPool::globalInstance();
    work->unstarted = int(std::min<qsizetype>(work->runs - 1, pool->maxThreadCount()));
    // Waking a thread costs the waker about what a short run does: the caller wakes two, and
    // each helper wakes the next before it takes a run, so no thread pays for all of them.
    for (int h = 0; h < 2; ++h)
        Work::startHelper(work, pool);
    work->take(false);
    for (int busy; (busy = work->busy.load()) != 0;)
        work->busy.wait(busy);
}

} // namespace parallel
