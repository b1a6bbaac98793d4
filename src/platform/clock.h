// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QDate>
#include <QDateTime>

// Lets code ask for the date and time through an interface, so that a settable fixed moment can
// take the place of the system clock.
class Clock {
public:
    virtual ~Clock();
    virtual QDate today() const = 0;
    virtual QDateTime now() const = 0;  // local time
};

class SystemClock : public Clock {
public:
    QDate today() const override;
    QDateTime now() const override;
};

// Test double: a fixed moment (2024-03-15 10:30 local unless set).
class FixedClock : public Clock {
public:
    FixedClock();
    explicit FixedClock(const QDateTime& at) : m_now(at) {}
    QDate today() const override { return m_now.date(); }
    QDateTime now() const override { return m_now; }
    void set(const QDateTime& at) { m_now = at; }
    // Only the day changes: a moment at 10:30 stays at 10:30.
    void setDate(const QDate& d) { m_now.setDate(d); }

private:
    QDateTime m_now;
};
