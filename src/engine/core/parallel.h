// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Work over many independent items (records to split, rows to make) spread over the global
// thread pool and the calling thread.

#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <memory>

namespace parallel {

namespace detail {

// The runs of one piece of work, shared with the helpers, which may outlive it: a late one
// reads only `next`.
template <typename F>
struct Runs {
    qsizetype count = 0, chunk = 1, runs = 0;
    std::atomic<qsizetype> next{0};
    std::atomic<int> busy{0};        // helpers between taking a run and finishing it
    F fn;                            // called only while a run is left
    std::atomic<int> unstarted{0};   // helpers still to wake

    Runs(qsizetype c, qsizetype k, F f) : count(c), chunk(std::max<qsizetype>(k, 1)), fn(std::move(f))
    {
        runs = (count + chunk - 1) / chunk;
    }

    // Waking a thread costs the waker about what a short run does: the caller wakes two, and
    // each helper wakes the next before it takes a run, so no thread pays for all of them.
    static void startHelpers(const std::shared_ptr<Runs>& work)
    {
        QThreadPool* pool = QThreadPool::globalInstance();
        work->unstarted = int(std::min<qsizetype>(work->runs - 1, pool->maxThreadCount()));
        for (int h = 0; h < 2; ++h)
            startHelper(work, pool);
    }
    static void startHelper(const std::shared_ptr<Runs>& work, QThreadPool* pool)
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
                fn(i);
            if (helper && busy.fetch_sub(1) == 1)
                busy.notify_all();
        }
    }
    // The caller's share: the runs no helper has taken, then the wait for those one has.
    void finish()
    {
        take(false);
        for (int b; (b = busy.load()) != 0;)
            busy.wait(b);
    }
};

} // namespace detail

// Calls `fn(i)` for every i in [0, count), in runs of `chunk`, and returns when all are done.
// `fn` must touch nothing but what belongs to its i. The calling thread takes runs too, so the
// work finishes even when the pool is busy or has no thread to give, and it waits only for the
// runs a helper has taken: a helper that a busy machine starts late finds the work done.
template <typename F>
void forEach(qsizetype count, qsizetype chunk, const F& fn)
{
    if (count <= 0)
        return;
    const auto call = [&fn](qsizetype i) { fn(i); };
    const auto work = std::make_shared<detail::Runs<decltype(call)>>(count, chunk, call);
    detail::Runs<decltype(call)>::startHelpers(work);
    work->finish();
}

// The same work begun on the pool's threads now and finished by `finish`, on the thread that
// calls it, which takes the runs no helper has begun. What `fn` touches must last until
// `finish` returns; a started work that is never finished is finished when it goes. A late
// helper may be the last to let go of `fn`, so its copy should own nothing.
template <typename F>
class Started {
public:
    Started(qsizetype count, qsizetype chunk, F fn)
    {
        if (count <= 0)
            return;
        m_work = std::make_shared<detail::Runs<F>>(count, chunk, std::move(fn));
        detail::Runs<F>::startHelpers(m_work);
    }
    Started(const Started&) = delete;
    Started& operator=(const Started&) = delete;
    ~Started() { finish(); }

    void finish()
    {
        if (m_work)
            m_work->finish();
        m_work.reset();
    }

private:
    std::shared_ptr<detail::Runs<F>> m_work;
};

} // namespace parallel
