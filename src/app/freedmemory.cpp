// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/freedmemory.h"

#include <QCoreApplication>
#include <QTimer>

#if defined(__GLIBC__)
#include <QFile>
#include <malloc.h>
#endif

namespace {
// Long enough that the closing of several windows at once (the program's end, a close of all)
// gives back once, after the window's parts deleted later have gone too.
constexpr int kAfterLastCloseMs = 300;

#if defined(__GLIBC__)
// Memory kept free for the next window: given back, every page of it costs a fault when it is
// used again, which made the next open half as slow again. An analysis window's parts are some
// 7 MB; a larger reserve left closed reviews resident.
constexpr qint64 kKeptFreeBytes = 7 * 1024 * 1024;

qint64 residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() * 4096 : -1;
}

// The resident memory the allocator does not hand out: freed memory it keeps, and what is
// resident besides the heap (code, fonts).
qint64 residentUnused()
{
    const qint64 resident = residentBytes();
    if (resident < 0)
        return -1;
    const struct mallinfo2 info = mallinfo2();
    return resident - qint64(info.uordblks) - qint64(info.hblkhd);
}

void giveBack()
{
    // What stays resident unused after a giving back: the floor the next is measured from.
    static qint64 floor = -1;
    const qint64 unused = residentUnused();
    if (unused < 0 || (floor >= 0 && unused - floor < kKeptFreeBytes))
        return;
    malloc_trim(0);
    floor = residentUnused();
}
#endif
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
        QObject::connect(timer, &QTimer::timeout, timer, &giveBack);
        QObject::connect(timer, &QObject::destroyed, [] { timer = nullptr; });
    }
    timer->start();
#endif
}
