// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Work over many independent items (records to split, rows to make) spread over the global
// thread pool and the calling thread.

#include <QSemaphore>
#include <QThreadPool>

#include <algorithm>
#include <atomic>

namespace parallel {

// Calls `fn(i)` for every i in [0, count), in runs of `chunk`, and returns when all are done.
// `fn` must touch nothing but what belongs to its i. The calling thread takes runs too, so the
// work finishes even when the pool is busy or has no thread to give.
template <typename F>
void forEach(qsizetype count, qsizetype chunk, const F& fn)
{
    if (count <= 0)
        return;
    chunk = std::max<qsizetype>(chunk, 1);
    const qsizetype runs = (count + chunk - 1) / chunk;
    std::atomic<qsizetype> next{0};
    const auto work = [&] {
        for (qsizetype run; (run = next.fetch_add(1)) < runs;) {
            const qsizetype end = std::min(count, (run + 1) * chunk);
            for (qsizetype i = run * chunk; i < end; ++i)
                fn(i);
        }
    };
    QThreadPool* pool = QThreadPool::globalInstance();
    const int helpers = int(std::min<qsizetype>(runs - 1, pool->maxThreadCount()));
    QSemaphore done;
    for (int h = 0; h < helpers; ++h)
        pool->start([&] {
            work();
            done.release();
        });
    work();
    done.acquire(helpers);
}

} // namespace parallel
