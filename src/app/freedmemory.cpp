// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/freedmemory.h"

#include <QCoreApplication>
#include <QTimer>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {
// Long enough that the closing of several windows at once (the program's end, a close of all)
// gives back once, after the window's parts deleted later have gone too.
constexpr int kAfterLastCloseMs = 300;
} // namespace

void GiveBackFreedMemorySoon()
{
#if defined(__GLIBC__)
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    static QTimer* timer = nullptr;
    if (!timer) {
        timer = new QTimer(app);
        timer->setSingleShot(true);
        timer->setInterval(kAfterLastCloseMs);
        QObject::connect(timer, &QTimer::timeout, timer, [] { malloc_trim(0); });
        QObject::connect(timer, &QObject::destroyed, [] { timer = nullptr; });
    }
    timer->start();
#endif
}
