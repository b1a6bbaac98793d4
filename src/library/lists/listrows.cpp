// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/lists/listrows.h"

#include "engine/core/numtext.h"
#include "engine/store/listsql.h"
#include "library/lists/holdingvalues.h"

#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <cstring>

namespace librarylists {

namespace {

// The number at the start of a line's bytes, as numtext reads it, with no string made: only
// ASCII can belong to a number, so each byte stands for itself.
double numberOf(QByteArrayView bytes)
{
    char16_t buffer[64];
    const qsizetype n = std::min<qsizetype>(bytes.size(), 64);
    for (qsizetype i = 0; i < n; ++i)
        buffer[i] = char16_t(uchar(bytes[i]));
    if (n < bytes.size())
        return numtext::num(QString::fromUtf8(bytes));
    return numtext::num(QString::fromRawData(reinterpret_cast<const QChar*>(buffer), n));
}

} // namespace

template <size_t N>
std::array<QString, N> RecordLines(QByteArrayView record, const std::array<int, N>& lines)
{
    std::array<QString, N> out;
    const auto bytes = listsql::LineBytes(record, lines);
    for (size_t k = 0; k < N; ++k)
        out[k] = QString::fromUtf8(bytes[k]);
    return out;
}

template std::array<QString, 6> RecordLines<6>(QByteArrayView, const std::array<int, 6>&);

QString DateSortKey(QStringView date)
{
    // Two keys per row of tens of thousands: one allocation each, no split into a list.
    const qsizetype a = date.indexOf(u'/');
    const qsizetype b = a < 0 ? -1 : date.indexOf(u'/', a + 1);
    const qsizetype c = b < 0 ? -1 : date.indexOf(u'/', b + 1);
    const QStringView month = a < 0 ? date : date.left(a);
    const QStringView day = a < 0 ? QStringView() : date.mid(a + 1, b < 0 ? -1 : b - a - 1);
    const QStringView year = b < 0 ? QStringView() : date.mid(b + 1, c < 0 ? -1 : c - b - 1);
    QString key(year.size() + month.size() + day.size() + 2, Qt::Uninitialized);
    QChar* p = key.data();
    const auto put = [&p](QStringView v) {
        std::copy(v.begin(), v.end(), p);
        p += v.size();
    };
    put(year);
    *p++ = u'-';
    put(month);
    *p++ = u'-';
    put(day);
    return key;
}

ListRow StockRowOf(const StockColumns& s)
{
    ListRow row;
    row.cells.resize(12);
    row.tags.resize(1);   // the stock's ID; the model reads missing tags as none
    auto& c = row.cells;
    row.tags[0] = s.id;
    c[0] = s.ticker;
    c[1] = s.name;
    c[2] = s.updateDate;
    c[3] = s.price;
    c[4] = s.priceDate;
    c[10] = DateSortKey(s.updateDate);
    c[11] = DateSortKey(s.priceDate);

    // The list's lines as the database gave them, or taken from the whole record.
    static constexpr std::array<int, 6> firstSix{1, 2, 3, 4, 5, 6};
    const auto lines = listsql::LineBytes(s.ssg, s.listLinesOnly ? firstSix : kListLines);
    const QByteArrayView eps = lines[0];
    const QByteArrayView upDown = lines[1];
    const QByteArrayView projected = lines[2];
    const QByteArrayView ace = lines[3];
    const QByteArrayView source = lines[4];
    const QByteArrayView yield = lines[5];
    if (!upDown.isEmpty())
        c[5] = QString::fromUtf8(upDown);
    if (!projected.isEmpty())
        c[6] = numtext::fmt(numberOf(projected), QStringLiteral("-#.0"));
    // The percentage columns stay empty for a zero or a text that is no number.
    const auto percent = [&](QByteArrayView text, int column, double scale) {
        const double v = numberOf(text);
        if (!text.isEmpty() && v != 0)
            c[size_t(column)] = numtext::fmt(v * scale, QStringLiteral("-#.0%"));
    };
    percent(ace, 8, 1.0);
    percent(eps, 7, 1.0);
    // Records of data source "M" hold the yield in percent, all others as a fraction.
    percent(yield, 9, source == QByteArrayView("M") ? 0.01 : 1.0);
    return row;
}

struct StockRowBuilder::Chunk {
    std::vector<StockColumns> columns;
    std::vector<QByteArray> records;
    std::vector<ListRow> rows;
    std::atomic<bool> made = false;
    void make()
    {
        rows.reserve(columns.size());
        for (const StockColumns& c : columns)
            rows.push_back(StockRowOf(c));
        // The columns and records stay: they were allocated by the reading thread, which
        // frees them (freed here, they would contend with its allocations for the lock).
        made.store(true, std::memory_order_release);
    }
    void freeInputs()
    {
        std::vector<StockColumns>().swap(columns);
        std::vector<QByteArray>().swap(records);
    }
};

namespace {
// Small enough that the last chunk, made after the read ends, costs little; large enough that
// a task's start does not count.
constexpr size_t kChunkRows = 64;
} // namespace

StockRowBuilder::StockRowBuilder() = default;

StockRowBuilder::~StockRowBuilder()
{
    // The pool's tasks write into the chunks.
    m_done.acquire(m_started);
}

void StockRowBuilder::add(StockColumns columns, QByteArray ssg)
{
    if (int(m_chunks.size()) == m_started) {
        m_chunks.push_back(std::make_unique<Chunk>());
        m_chunks.back()->columns.reserve(kChunkRows);
        m_chunks.back()->records.reserve(kChunkRows);
    }
    freeMadeInputs();
    Chunk& chunk = *m_chunks.back();
    columns.ssg = ssg;   // a move keeps the bytes where they are
    chunk.records.push_back(std::move(ssg));
    chunk.columns.push_back(std::move(columns));
    if (chunk.columns.size() == kChunkRows) {
        ++m_started;
        QThreadPool::globalInstance()->start([&chunk, this] {
            chunk.make();
            m_done.release();
        });
    }
}

void StockRowBuilder::freeMadeInputs()
{
    // The records of the chunks made so far are freed as the read goes on, so that the next
    // records reuse their memory: a library's records are tens of megabytes, which held at
    // once and then given back cost a page fault each time a list is filled.
    while (m_inputsFreed < size_t(m_started) && m_chunks[m_inputsFreed]->made.load(std::memory_order_acquire))
        m_chunks[m_inputsFreed++]->freeInputs();
}

std::vector<ListRow> StockRowBuilder::take()
{
    // The last chunk is made here, while the pool finishes the others.
    if (int(m_chunks.size()) > m_started)
        m_chunks.back()->make();
    m_done.acquire(m_started);
    m_started = 0;
    m_inputsFreed = 0;
    size_t total = 0;
    for (const auto& c : m_chunks)
        total += c->rows.size();
    std::vector<ListRow> out;
    out.reserve(total);
    for (auto& c : m_chunks)
        std::move(c->rows.begin(), c->rows.end(), std::back_inserter(out));
    m_chunks.clear();
    return out;
}

ListRow HoldingRowOf(const HoldingColumns& h)
{
    using namespace holdingcol;
    ListRow row;
    row.cells.resize(Count);
    row.tags.resize(Name + 1);
    auto& c = row.cells;
    row.tags[Ticker] = h.ssgId;
    row.tags[Name] = h.id;
    c[Ticker] = h.ticker;
    c[Name] = h.name;
    c[Quantity] = h.shares;
    c[UnitCost] = h.cost;
    c[SharePrice] = h.price;
    c[Date] = h.priceDate;
    c[DateKey] = DateSortKey(h.priceDate);
    const QString grouped = QStringLiteral("-,#.00");
    const double quantity = numtext::num(h.shares);
    c[TotalCost] = numtext::fmt(quantity * numtext::num(h.cost), grouped);
    c[Value] = numtext::fmt(numtext::num(h.price) * quantity, grouped);
    // Each figure from the one before it as shown, so the row adds up on screen.
    const double totalCost = numtext::num(c[TotalCost]);
    c[Gain] = numtext::fmt(numtext::num(c[Value]) - totalCost, grouped);
    if (const numtext::Guarded pct = numtext::safeDiv(numtext::num(c[Gain]) * 100, totalCost))
        c[PercentGain] = numtext::fmt(pct.value, QStringLiteral("-#.00"));
    return row;
}

QString StockListColumns()
{
    // Texts as their stored bytes: decoding UTF-8 here costs less than the database's own
    // conversion to UTF-16.
    // The record's lines the list shows are taken in the database (listsql).
    return QStringLiteral("ID, CAST(StockTicker AS BLOB), CAST(Name AS BLOB), CAST(UpdateDate AS BLOB), "
                          "CAST(Price AS BLOB), CAST(PriceDate AS BLOB), record_lines(SSG, 126, 133, 197, 229, 239, 354)");
}

QString HoldingListColumns()
{
    return QStringLiteral("ID, StockTicker, Name, Shares, Cost, Price, PriceDate, SSGid");
}

} // namespace librarylists
