#include "library/lists/listrows.h"

#include "core/numtext.h"
#include "library/lists/holdingvalues.h"

#include <algorithm>
#include <cstring>

namespace librarylists {

template <size_t N>
std::array<QString, N> RecordLines(QByteArrayView record, const std::array<int, N>& lines)
{
    std::array<QString, N> out;
    const char* const end = record.data() + record.size();
    const char* start = record.data();   // of line `line`
    int line = 1;
    size_t k = 0;
    // One pass over the bytes up to the last wanted line; a line ends at CR LF (a lone CR or
    // LF is text of its line).
    for (const char* p = start; k < N;) {
        const bool last = p + 1 >= end;
        if (!last && !(p[0] == '\r' && p[1] == '\n')) {
            ++p;
            continue;
        }
        const char* lineEnd = last ? end : p;
        while (k < N && lines[k] == line)
            out[k++] = QString::fromUtf8(start, lineEnd - start);
        if (last)
            break;
        start = p = p + 2;
        ++line;
    }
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

    static constexpr std::array<int, 6> wanted{126, 133, 197, 229, 239, 354};
    const auto lines = RecordLines(s.ssg, wanted);
    const QString& eps = lines[0];
    const QString& upDown = lines[1];
    const QString& projected = lines[2];
    const QString& ace = lines[3];
    const QString& source = lines[4];
    const QString& yield = lines[5];
    if (!upDown.isEmpty())
        c[5] = upDown;
    if (!projected.isEmpty())
        c[6] = numtext::fmt(numtext::num(projected), QStringLiteral("-#.0"));
    // The percentage columns stay empty for a zero or a text that is no number.
    const auto percent = [&](const QString& text, int column, double scale) {
        const double v = numtext::num(text);
        if (!text.isEmpty() && v != 0)
            c[size_t(column)] = numtext::fmt(v * scale, QStringLiteral("-#.0%"));
    };
    percent(ace, 8, 1.0);
    percent(eps, 7, 1.0);
    // Records of data source "M" hold the yield in percent, all others as a fraction.
    percent(yield, 9, source == QLatin1String("M") ? 0.01 : 1.0);
    return row;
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
    return QStringLiteral("ID, StockTicker, Name, UpdateDate, Price, PriceDate, CAST(SSG AS BLOB)");
}

QString HoldingListColumns()
{
    return QStringLiteral("ID, StockTicker, Name, Shares, Cost, Price, PriceDate, SSGid");
}

} // namespace librarylists
