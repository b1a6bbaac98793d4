// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Work of the review's fill spread over the global thread pool and the calling thread, as
// parallel::forEach spreads it, except that a helper no thread has started by the time the
// work is done is taken back from the pool instead of waited for: on a busy machine a thread
// that wakes late costs the review nothing.

#include <QRunnable>
#include <QSemaphore>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <memory>
#include <vector>

namespace review {

// Calls `fn(i)` for every i in [0, count), in runs of `chunk`, and returns when all are done.
// `fn` must touch nothing but what belongs to its i.
template <typename F>
void spreadWork(qsizetype count, qsizetype chunk, const F& fn)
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
    class Helper : public QRunnable {
    public:
        Helper(const decltype(work)& work, QSemaphore& done) : m_work(work), m_done(done) { setAutoDelete(false); }
        void run() override
        {
            m_work();
            m_done.release();
        }

    private:
        const decltype(work)& m_work;
        QSemaphore& m_done;
    };
    QThreadPool* pool = QThreadPool::globalInstance();
    const int helpers = int(std::min<qsizetype>(runs - 1, pool->maxThreadCount()));
    QSemaphore done;
    std::vector<std::unique_ptr<Helper>> started;
    started.reserve(size_t(std::max(helpers, 0)));
    for (int h = 0; h < helpers; ++h) {
        started.push_back(std::make_unique<Helper>(work, done));
        pool->start(started.back().get());
    }
    work();
    int running = 0;
    for (const auto& helper : started)
        if (!pool->tryTake(helper.get()))
            ++running;
    done.acquire(running);
}

} // namespace review
