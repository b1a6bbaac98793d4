// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What every benchmark program needs: its one application object, made on first use (offscreen,
// with the standard paths in test mode so no user file is touched), and the median of its runs.
#include "engine/core/sqlconnection.h"

#include <QApplication>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <utility>
#include <vector>

inline void ensureBenchApplication(const char* programName)
{
    static int argc = 1;
    static char name[64] = {};
    static char* argv[] = {name, nullptr};
    if (QApplication::instance())
        return;
    qstrncpy(name, programName, sizeof name);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    new QApplication(argc, argv);
}

// The median of a benchmark's runs (0 for none).
inline double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

// The longest time, in ms, between two turns of the event loop while `op` runs from it, until
// `done()` holds (asked at every turn) and for `tailMs` after that (the work it leaves posted,
// such as the freeing of replaced rows): what a user waits for with the window neither
// painting nor heeding a key. `doneMs` is the time from the start of `op` until `done()` held.
struct LoopGaps {
    double longestMs = 0;
    double doneMs = 0;
};

template <typename F, typename D>
LoopGaps loopGaps(F&& op, D&& done, int tailMs)
{
    QElapsedTimer clock;
    qint64 last = 0, longest = 0, doneAt = -1;
    bool ran = false;
    QEventLoop loop;
    const auto finish = [&] {
        if (doneAt >= 0)
            return;
        doneAt = clock.nsecsElapsed();
        QTimer::singleShot(tailMs, &loop, [&] { loop.quit(); });
    };
    QTimer beat;
    beat.setInterval(0);
    QObject::connect(&beat, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, now - last);
        last = now;
        if (ran && done())
            finish();
    });
    QTimer::singleShot(0, &loop, [&] {
        op();
        ran = true;
        if (done())
            finish();
    });
    clock.start();
    beat.start();
    loop.exec();
    beat.stop();
    return {double(std::max(longest, clock.nsecsElapsed() - last)) / 1e6, double(doneAt) / 1e6};
}

template <typename F>
double longestGapMs(F&& op, int tailMs = 150)
{
    return loopGaps(std::forward<F>(op), [] { return true; }, tailMs).longestMs;
}

// One plain read of a statement's rows, every column's value taken, in ms.
inline double plainReadOnceMs(SqlConnection& db, const QString& sql, const QVariantList& values = {})
{
    QElapsedTimer t;
    t.start();
    QSqlQuery q = db.select(sql, values);
    const int columns = q.record().count();
    int rows = 0;
    while (q.next()) {
        for (int c = 0; c < columns; ++c)
            benchmark::DoNotOptimize(q.value(c));
        ++rows;
    }
    benchmark::DoNotOptimize(rows);
    return t.nsecsElapsed() / 1e6;
}

// The plain read of the stock list's rows that match a search (bind "%" and "%%" for all):
// the columns it shows and the record, as a reader that knows nothing of the list would take
// them (texts as texts). Fixed here, so that what the list chooses to read does not move the
// yardstick.
inline QString plainStockListSql()
{
    return QStringLiteral("SELECT ID, StockTicker, Name, UpdateDate, Price, PriceDate, CAST(SSG AS BLOB) FROM Stocks "
                          "WHERE (UPPER(StockTicker) LIKE ? ESCAPE '\\' OR UPPER(Name) LIKE ? ESCAPE '\\')");
}
