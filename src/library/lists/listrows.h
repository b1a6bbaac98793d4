// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The rows of the stock list and the holdings list, made from the columns of a library row.
// A stock's five evaluation values come from six lines of its stored record, which the list's
// query takes in the database; the record is not decoded as a whole.

#include "controls/lists/rowlist.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QSemaphore>
#include <QString>
#include <array>
#include <memory>
#include <vector>

namespace librarylists {

// Lines of a record text (lines split by CR LF, counted from 1); a line past the end is empty.
// `lines` must be in ascending order.
template <size_t N>
std::array<QString, N> RecordLines(QByteArrayView record, const std::array<int, N>& lines);

// The hidden sort key of a month/day/year date: "year-month-day", fields as they stand, a
// missing field empty (11/3/2022 gives 2022-11-3, an empty date "--").
QString DateSortKey(QStringView date);

// The record lines the stock list shows: EstEPSGrowth, UpDownRatio, CompoundAnnualReturn,
// ACEestimate, DataSource and CurrentYield.
inline constexpr std::array<int, 6> kListLines{126, 133, 197, 229, 239, 354};

// The columns of a Stocks row the stock list shows, as the query gives them.
struct StockColumns {
    qint64 id = 0;
    QString ticker, name, updateDate, price, priceDate;
    QByteArrayView ssg;           // the record text, UTF-8
    bool listLinesOnly = false;   // `ssg` holds only kListLines, in their order, as lines 1 to 6
};
ListRow StockRowOf(const StockColumns& s);

// Makes the stock rows of a query on the pool's threads, a chunk at a time, while the caller
// reads on: taking six lines from thousands of records costs as much as reading them.
// The rows come out in the order they went in.
class StockRowBuilder {
public:
    StockRowBuilder();
    ~StockRowBuilder();
    StockRowBuilder(const StockRowBuilder&) = delete;
    StockRowBuilder& operator=(const StockRowBuilder&) = delete;

    // `columns.ssg` is set from `ssg`, which the builder keeps until its row is made.
    void add(StockColumns columns, QByteArray ssg);
    std::vector<ListRow> take();

private:
    struct Chunk;
    void freeMadeInputs();
    std::vector<std::unique_ptr<Chunk>> m_chunks;
    int m_started = 0;
    size_t m_inputsFreed = 0;   // chunks before this one hold no records any more
    QSemaphore m_done;
};

// The columns of an Investments row.
struct HoldingColumns {
    qint64 id = 0, ssgId = 0;
    QString ticker, name, shares, cost, price, priceDate;
};
// Total cost, value, gain and % gain are the row's own; the share of the portfolio needs the
// whole list (FillHoldingTotals).
ListRow HoldingRowOf(const HoldingColumns& h);

// The SQL that reads what the lists show: the columns above in their order, texts as bytes;
// of a stock's record, only kListLines (record_lines must be known to the connection).
QString StockListColumns();
QString HoldingListColumns();

} // namespace librarylists
