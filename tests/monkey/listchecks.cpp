// SPDX-License-Identifier: GPL-3.0-or-later
#include "listchecks.h"

#include "controls/kinds/formlabel.h"
#include "controls/lists/rowlist.h"
#include "engine/core/numtext.h"
#include "engine/record/ssgrecord.h"
#include "library/librarywindow.h"
#include "library/lists/holdingvalues.h"
#include "support/librarywindowaccess.h"

#include <QHash>
#include <QLabel>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <cmath>

namespace monkeychecks {

namespace {

using Stored = QHash<qint64, QStringList>;

// Maps the first selected column, the ID, to the text of the columns after it. A statement that
// fails yields an empty map, so a caller then finds no stored row for the first tagged row it
// looks up. If an ID came twice, the later row would replace the earlier.
Stored readRows(QSqlDatabase& db, const QString& sql)
{
    Stored rows;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (q.exec(sql))
        while (q.next()) {
            QStringList values;
            // Starting at 1 leaves the ID out, so a stored index is one less than its place in the
            // SELECT: the SSG column, at 6 in the stock query, is value 5.
            for (int i = 1; i < q.record().count(); ++i)
                values << q.value(i).toString();
            rows.insert(q.value(0).toLongLong(), values);
        }
    return rows;
}

// Pairs a list cell with the stored value it must equal.
struct Column {
    int cell;             // of the list
    int stored;           // of the stored values
    const char* caption;
};

// Returns a message for the first mismatch, or an empty string. The texts must match exactly, so
// this suits only columns shown just as stored. Rows whose idColumn cell has no tag are skipped,
// and a stored row missing from the list is not reported.
QString compare(const RowListView& list, const char* listName, int idColumn, const Stored& stored,
                const QList<Column>& columns)
{
    for (int r = 0; r < list.rowCount(); ++r) {
        const QVariant tag = list.cellTag(r, idColumn);
        if (!tag.isValid())
            continue;
        const qint64 id = tag.toLongLong();
        const auto it = stored.constFind(id);
        if (it == stored.constEnd())
            return QStringLiteral("row %1 of the %2 (\"%3\") carries ID %4, which names no stored row")
                .arg(r).arg(QLatin1String(listName), list.cell(r, 0)).arg(id);
        for (const Column& c : columns)
            if (list.cell(r, c.cell) != it->value(c.stored))
                return QStringLiteral("row %1 of the %2 shows %3 \"%4\", the stored row of its ID %5 holds \"%6\"")
                    .arg(r).arg(QLatin1String(listName), QLatin1String(c.caption), list.cell(r, c.cell).left(60))
                    .arg(id).arg(it->value(c.stored).left(60));
    }
    return {};
}


// What the stock list's figure columns show for a stored record: the record read as a whole,
// each figure from its own line.
QStringList stockFiguresOf(const QString& recordText)
{
    SSGRecord r;
    parseRecordText(recordText, r);
    // Same order as the captions in checkStockFigures; a figure whose record line is empty stays
    // an empty cell.
    QStringList cells(5);
    if (!r.isEmpty(SSGRecord::UpDownRatio))
        cells[0] = r.line(SSGRecord::UpDownRatio);
    if (!r.isEmpty(SSGRecord::CompoundAnnualReturn))
        cells[1] = numtext::fmt(r.value(SSGRecord::CompoundAnnualReturn), QStringLiteral("-#.0"));
    // A percentage of zero (or of a text that is no number) is not shown.
    const auto percent = [&](int line, double scale) {
        return r.isEmpty(line) || r.value(line) == 0 ? QString() : numtext::fmt(r.value(line) * scale, QStringLiteral("-#.0%"));
    };
    cells[2] = percent(SSGRecord::EstEPSGrowth, 1);
    cells[3] = percent(SSGRecord::ACEestimate, 1);
    // The data source "M" gives the yield in percent.
    cells[4] = percent(SSGRecord::CurrentYield, r.line(SSGRecord::DataSource) == QLatin1String("M") ? 0.01 : 1);
    return cells;
}

// Runs after compare() has found nothing wrong, so a tagged row has its stored row by then and the
// skip below concerns untagged ones.
QString checkStockFigures(const RowListView& list, const Stored& stored)
{
    static const char* const captions[] = {"Up/Down", "Proj. Rtn", "EPS %", "ACE %", "Yield"};
    for (int r = 0; r < list.rowCount(); ++r) {
        const QVariant tag = list.cellTag(r, 0);
        const auto it = tag.isValid() ? stored.constFind(tag.toLongLong()) : stored.constEnd();
        if (it == stored.constEnd())
            continue;
        // Value 5 is the SSG text of the stock query; reordering that SELECT breaks this index.
        const QStringList want = stockFiguresOf(it->value(5));
        // The figures fill list columns 5 to 9, right after the five that compare() checks as
        // text.
        for (int c = 0; c < 5; ++c)
            if (list.cell(r, 5 + c) != want[c])
                return QStringLiteral("row %1 of the stock list (%2) shows %3 \"%4\", its stored record gives \"%5\"")
                    .arg(r).arg(list.cell(r, 0), QLatin1String(captions[c]), list.cell(r, 5 + c), want[c]);
    }
    return {};
}

// The holdings' figures against their stored shares, cost and price, each row adding up as
// shown, and the portfolio's total and shares of it.
QString checkHoldingFigures(const RowListView& list, const Stored& stored, const QLabel* totalLabel)
{
    using namespace librarylists::holdingcol;
    using numtext::num;
    // Allows for rounding to two places: 12.5 shares at 9.15 make 114.375, and a shown 114.38 is
    // 0.005 off, within 0.0051. The relative term absorbs floating-point error in large amounts.
    const auto near = [](double shown, double want, double room = 0.0051) {
        return std::fabs(shown - want) <= room + 1e-9 * std::fabs(want);
    };
    // Needs a pass of its own, since each row's share is measured against the whole. It adds up
    // the shown prices and quantities, untagged rows included.
    double sum = 0;
    for (int r = 0; r < list.rowCount(); ++r)
        sum += num(list.cell(r, SharePrice)) * num(list.cell(r, Quantity));
    for (int r = 0; r < list.rowCount(); ++r) {
        const QVariant tag = list.cellTag(r, Name);
        const auto it = tag.isValid() ? stored.constFind(tag.toLongLong()) : stored.constEnd();
        if (it == stored.constEnd())
            continue;
        const double shares = num(it->value(2)), cost = num(it->value(3)), price = num(it->value(4));
        const double value = num(list.cell(r, Value)), total = num(list.cell(r, TotalCost)), gain = num(list.cell(r, Gain));
        const auto wrong = [&](const char* what, const QString& shown, double want) {
            return QStringLiteral("row %1 of the holdings list (%2) shows %3 \"%4\"; %5 shares at %6 (cost %7) give %8")
                .arg(r).arg(list.cell(r, Ticker), QLatin1String(what), shown, it->value(2), it->value(4), it->value(3))
                .arg(want, 0, 'f', 4);
        };
        if (!near(value, shares * price))
            return wrong("the value", list.cell(r, Value), shares * price);
        // A typed total cost stays as typed, the unit cost stored from it to its places.
        if (!near(total, shares * cost, 0.0051 + 0.00051 * std::fabs(shares)))
            return wrong("the total cost", list.cell(r, TotalCost), shares * cost);
        // Measured against the shown value and total cost rather than the stored numbers, so the
        // row must add up as the user reads it.
        if (!near(gain, value - total))
            return wrong("the gain", list.cell(r, Gain), value - total);
        // A zero total cost has no percentage, and dividing by it is avoided.
        if (total != 0 && !near(num(list.cell(r, PercentGain)), gain * 100 / total))
            return wrong("the % gain", list.cell(r, PercentGain), gain * 100 / total);
        if (sum != 0 && !near(num(list.cell(r, PortPercent)), shares * price / sum * 100, 0.0051 + 1e-6 * 100))
            return wrong("the share of the portfolio", list.cell(r, PortPercent), shares * price / sum * 100);
    }
    // A hidden label counts as empty text, which fails whenever the sum is not zero.
    if (totalLabel && list.rowCount() > 0) {
        const QString text = totalLabel->isVisible() ? totalLabel->text() : QString();
        // The prefix is 8 characters long, so mid(8) starts at the number.
        if (sum != 0 && (!text.startsWith(QLatin1String("Total: $")) || !near(num(text.mid(8)), sum)))
            return QStringLiteral("the holdings' total shows \"%1\", their shares at their prices give %2").arg(text).arg(sum, 0, 'f', 2);
    }
    return {};
}

} // namespace

// Checks one list per call, the stock list first if it is visible and has rows. With no visible
// window or no filled list there is nothing to compare, and the result is empty.
QString checkLibraryLists(LibraryWindow* window, const QString& libraryFile)
{
    if (!window || !window->isVisible())
        return {};
    RowListView* stocks = Lib(window).StockLibrary();
    RowListView* holdings = Lib(window).lbInvestments();
    const bool stocksShown = stocks && stocks->isVisible() && stocks->rowCount() > 0;
    const bool holdingsShown = holdings && holdings->isVisible() && holdings->rowCount() > 0;
    if (!stocksShown && !holdingsShown)
        return {};
    QString problem;
    {
        // The handle lives in this inner block so that it is gone before removeDatabase() below.
        // Otherwise Qt warns that the connection is still in use, and the monkey's message handler
        // fails the run on that warning.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("monkeylists"));
        db.setDatabaseName(libraryFile);
        // Must be set before open() to take effect; the check then cannot write to the library the
        // program is using.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        // Recorded instead of returned, so the connection is still removed at the end.
        if (!db.open()) {
            problem = QStringLiteral("the library %1 does not open").arg(libraryFile);
        } else if (stocksShown) {
            const Stored stored =
                readRows(db, QStringLiteral("SELECT ID, StockTicker, Name, UpdateDate, Price, PriceDate, SSG FROM Stocks"));
            problem = compare(*stocks, "stock list", 0, stored,
                              {{0, 0, "the ticker"}, {1, 1, "the name"}, {2, 2, "the update date"}, {3, 3, "the price"},
                               {4, 4, "the price date"}});
            if (problem.isEmpty())
                problem = checkStockFigures(*stocks, stored);
        } else {
            using namespace librarylists::holdingcol;
            // checkHoldingFigures reads shares, cost and price by number, as values 2, 3 and 4 of
            // this order.
            const Stored stored = readRows(db, QStringLiteral("SELECT ID, StockTicker, Name, Shares, Cost, Price, PriceDate FROM Investments"));
            // Holdings carry their ID in the Name cell, where the stock list has it in column 0.
            problem = compare(*holdings, "holdings list", Name, stored,
                              {{Ticker, 0, "the ticker"}, {Name, 1, "the name"}, {Quantity, 2, "the shares"},
                               {UnitCost, 3, "the unit cost"}, {SharePrice, 4, "the price"}, {Date, 5, "the price date"}});
            if (problem.isEmpty())
                problem = checkHoldingFigures(*holdings, stored, Lib(window).stPortTotal());
        }
        db.close();
    }
    // Frees the name for the next call, as this check is repeated during a run.
    QSqlDatabase::removeDatabase(QStringLiteral("monkeylists"));
    return problem;
}

} // namespace monkeychecks
