// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One thing that is costly to make (a form, a window), made ahead while the program is idle:
// a moment after the keeping begins and a moment after each one is taken, so that the user's
// next open finds it made. Only the thread of the application's event loop uses it.
#include <QCoreApplication>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <exception>
#include <memory>

template <typename T>
class MadeAhead {
public:
    using Make = std::unique_ptr<T> (*)();
    explicit MadeAhead(Make make) : m_make(make) {}
    MadeAhead(const MadeAhead&) = delete;
    MadeAhead& operator=(const MadeAhead&) = delete;
    ~MadeAhead()
    {
        // Widgets cannot go after their application: at the end of a run that never turned
        // the keeping off, what was made is left to the system.
        if (!QCoreApplication::instance())
            (void)m_made.release();
    }

    // Off, what was made goes.
    void keep(bool on)
    {
        m_keep = on;
        if (on) {
            makeWhenIdle();
            return;
        }
        if (m_timer)
            m_timer->stop();
        m_made.reset();
    }
    bool ready() const { return m_made != nullptr; }
    // The one made ahead, or null; the next is made when the program is idle again.
    std::unique_ptr<T> take()
    {
        std::unique_ptr<T> made = std::move(m_made);
        makeWhenIdle();
        return made;
    }

private:
    // Long enough after an open that its window has painted and the user is looking at it.
    static constexpr int kIdleBeforeMakingMs = 400;

    void makeWhenIdle()
    {
        if (!m_keep || m_made || !QCoreApplication::instance())
            return;
        if (!m_timer) {
            m_timer = new QTimer(QCoreApplication::instance());
            m_timer->setSingleShot(true);
            m_timer->setInterval(kIdleBeforeMakingMs);
            QObject::connect(m_timer, &QTimer::timeout, m_timer, [this] { makeNow(); });
        }
        m_timer->start();
    }
    void makeNow()
    {
        if (!m_keep || m_made)
            return;
        try {
            m_made = m_make();
        } catch (const std::exception&) {
            // The user's own open meets the same fault and reports it.
            m_keep = false;
        }
    }

    Make m_make;
    bool m_keep = false;
    std::unique_ptr<T> m_made;
    QPointer<QTimer> m_timer;   // a child of the application
};
