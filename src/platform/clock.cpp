// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/clock.h"

// Reads the system's date and time for SystemClock and gives FixedClock its default moment.
Clock::~Clock() = default;

QDate SystemClock::today() const { return QDate::currentDate(); }
QDateTime SystemClock::now() const { return QDateTime::currentDateTime(); }

FixedClock::FixedClock() : m_now(QDate(2024, 3, 15), QTime(10, 30)) {}
