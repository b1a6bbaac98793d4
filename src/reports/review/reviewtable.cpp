// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/review/reviewtable.h"

#include "engine/record/ssgrecord.h"
#include "engine/core/numtext.h"
#include "engine/store/reviewrecord.h"

#include <QVarLengthArray>

#include <algorithm>
#include <charconv>
#include <array>
#include <cmath>
#include <limits>

using numtext::fmt;
using numtext::num;

namespace review {

namespace {

constexpr QChar CR(u'\r');

// A change in percent of its base; not computable when the base is 0.
double change(double now, double base)
{
    return base != 0 ? (now - base) / base * 100 : std::numeric_limits<double>::quiet_NaN();
}

double ratio(double numerator, double denominator)
{
    return denominator != 0 ? numerator / denominator : std::numeric_limits<double>::quiet_NaN();
}

QString twoDigits(int year)
{
    return QStringLiteral("%1").arg(((year % 100) + 100) % 100, 2, 10, QLatin1Char('0'));
}

} // namespace

QStringList Headings()
{
    return {"Div", "Name", "Yld", "Est EPS", "EPS", "Sales", "Ptax Profit", "12mo EPS", "Curr. PE", "Price", "RV",
            "5Yr Ave PE", "EPS Rate", "PE %", "US/DS", "% Rtn", "Low Pr", "High Pr", "", "", "", ""};
}

QString ColumnWidths()
{
    return QStringLiteral("3.8%,8%,3.3%,5.4%,8.3%,6.2%,9.2%,6.6%,5.7%,4.5%,3.6%,7.2%,6.4%,4.4%,4.4%,4.4%,4.4%,5%,0,0,0,0");
}

QStringList KeyHeadings()
{
    return {"B", "C", "D", "E", "F G H", "I J", "K L M", "N O", "P", "Q", "R", "S T U", "V", "W X", "Y", "Z", "AA", "AB"};
}

QString KeyWidths()
{
    return QStringLiteral("3.8%,8%,3.3%,5.4%,8.3%,6.2%,9.2%,6.6%,5.7%,4.5%,3.6%,7.2%,6.4%,4.4%,4.4%,4.4%,4.4%,5%");
}

QuarterLabels QuarterLabelsOf(const QString& qtrEnds)
{
    if (qtrEnds.isEmpty())
        return {};
    const QStringList f = qtrEnds.split(QLatin1Char('/'));
    const int month = int(num(f.value(0)));
    const int year = 2000 + int(num(f.value(2)));
    const QString m = QString::number(month) + QLatin1Char('/');
    return {m + twoDigits(year), m + twoDigits(year - 1)};
}

QString CutName(const QString& name)
{
    return name.size() > kNameLimit ? name.left(kNameLimit) + QStringLiteral("...") : name;
}

namespace {

// One cell's text, made in place and turned into a string once: a review of a thousand stocks
// would otherwise make and drop some hundred strings a row.
class CellText {
public:
    CellText& operator<<(QLatin1StringView text)
    {
        for (const char c : text)
            m_buf.append(char16_t(uchar(c)));
        return *this;
    }
    CellText& operator<<(char16_t c)
    {
        m_buf.append(c);
        return *this;
    }
    CellText& operator<<(QStringView text)
    {
        m_buf.append(text.utf16(), text.size());
        return *this;
    }
    // The line's text as stored.
    CellText& text(QByteArrayView utf8)
    {
        if (std::any_of(utf8.begin(), utf8.end(), [](char c) { return uchar(c) >= 0x80; }))
            return *this << QStringView(QString::fromUtf8(utf8));
        return *this << QLatin1StringView(utf8.data(), utf8.size());
    }
    // The value as numtext::fmt writes it under "#.0" or "#.00" (a "-" in the mask changes
    // nothing): no leading zero, a minus sign unless it rounds to zero, "NMF" when not finite.
    CellText& fixed(double value, int decimals)
    {
        if (!std::isfinite(value))
            return *this << QLatin1StringView("NMF");
        if (fixedFast(value, decimals))
            return *this;
        char digits[400];
        const auto res = std::to_chars(digits, digits + sizeof digits, std::fabs(value), std::chars_format::fixed, decimals);
        const char* begin = digits;
        const char* const end = res.ptr;
        while (*begin == '0')
            ++begin;
        if (value < 0 && std::any_of(begin, end, [](char c) { return c >= '1' && c <= '9'; }))
            m_buf.append(u'-');
        for (const char* p = begin; p != end; ++p)
            m_buf.append(char16_t(*p));
        return *this;
    }
    // The same from the value's digits worked out in integers, as most figures allow.
    bool fixedFast(double value, int decimals)
    {
        std::uint64_t whole = 0, places = 0;
        if (decimals < 1 || !numtext::fixedParts(std::fabs(value), decimals, whole, places))
            return false;
        if (value < 0 && (whole != 0 || places != 0))
            m_buf.append(u'-');
        if (whole != 0)
            number(qint64(whole));
        m_buf.append(u'.');
        const qsizetype at = m_buf.size();
        m_buf.resize(at + decimals);
        for (int k = decimals - 1; k >= 0; --k, places /= 10)
            m_buf[at + k] = char16_t(u'0' + places % 10);
        return true;
    }
    // A change or margin in percent: "%" after it, or "NMF" alone.
    CellText& percent(double value, int decimals)
    {
        fixed(value, decimals);
        if (std::isfinite(value))
            m_buf.append(u'%');
        return *this;
    }
    CellText& number(qint64 n)
    {
        char digits[24];
        const auto res = std::to_chars(digits, digits + sizeof digits, n);
        for (const char* p = digits; p != res.ptr; ++p)
            m_buf.append(char16_t(*p));
        return *this;
    }
    QString take()
    {
        QString s(reinterpret_cast<const QChar*>(m_buf.constData()), m_buf.size());
        m_buf.clear();
        return s;
    }

private:
    QVarLengthArray<char16_t, 128> m_buf;
};

// The review's lines of one record, each read as a number once, straight from its bytes.
class RowLines {
public:
    explicit RowLines(const ReviewRecord& r) : m_record(r)
    {
        for (size_t k = 0; k < ReviewRecord::kLines.size(); ++k) {
            const QByteArrayView b = r.bytes(ReviewRecord::kLines[k]);
            m_empty[k] = b.isEmpty();
            if (m_empty[k])
                continue;
            // Only ASCII belongs to a number, so each byte may stand for itself.
            char16_t wide[64];
            const qsizetype n = std::min<qsizetype>(b.size(), 64);
            for (qsizetype i = 0; i < n; ++i)
                wide[i] = char16_t(uchar(b[i]));
            const QString text = n < b.size() ? QString::fromUtf8(b)
                                              : QString::fromRawData(reinterpret_cast<const QChar*>(wide), n);
            m_held[k] = numtext::holdsNumber(text);
            m_value[k] = m_held[k] ? num(text) : 0.0;
        }
    }
    QByteArrayView bytes(int line) const { return m_record.bytes(line); }
    bool held(int line) const { return m_held[slot(line)]; }
    double value(int line) const { return m_value[slot(line)]; }
    bool isEmpty(int line) const { return m_empty[slot(line)]; }

private:
    static size_t slot(int line)
    {
        const auto at = std::find(ReviewRecord::kLines.begin(), ReviewRecord::kLines.end(), line);
        Q_ASSERT(at != ReviewRecord::kLines.end());
        return size_t(at - ReviewRecord::kLines.begin());
    }
    const ReviewRecord& m_record;
    std::array<bool, ReviewRecord::kLines.size()> m_held{};
    std::array<bool, ReviewRecord::kLines.size()> m_empty{};
    std::array<double, ReviewRecord::kLines.size()> m_value{};
};

} // namespace

bool FilledByAnalysis(int line)
{
    switch (line) {
    case SSGRecord::AverageHighPE:
    case SSGRecord::AverageLowPE:
    case SSGRecord::EstEPSGrowth:
    case SSGRecord::AveragePE:
    case SSGRecord::ForecastHighPrice:
    case SSGRecord::CompoundAnnualReturn:
    case SSGRecord::HistoricalEPSGrowth:
    case SSGRecord::HistoricalSalesGrowth:
        return true;
    default:
        return false;
    }
}

bool FillReviewRow(const ReviewRecord& record, QString* c)
{
    const RowLines r(record);
    CellText t;
    c[0] = QStringLiteral(" ");

    // A value the record does not hold is shown empty, never as zero: a stock that was never
    // analysed shows no P/E of .00 and no prices of .0, and an empty cell is never marked red.
    // Until the analysis is complete (an up/down ratio stands), a zero in a line that a save
    // writes from an analysis field is the placeholder of an empty field, not a figure.
    const bool incomplete = r.isEmpty(SSGRecord::UpDownRatio);
    const auto held = [&](int line) {
        return r.held(line) && !(incomplete && FilledByAnalysis(line) && r.value(line) == 0);
    };
    const auto shown = [&](int line, int decimals) {
        if (held(line))
            t.fixed(r.value(line), decimals);
    };

    const double price = r.value(SSGRecord::CurrentPrice);
    const double pe = r.value(SSGRecord::ProjectedPE);
    const double dividend = r.value(SSGRecord::CurrentDividend);
    const double growth = r.value(SSGRecord::EstEPSGrowth);
    const bool hasGrowth = held(SSGRecord::EstEPSGrowth);
    const bool hasPE = held(SSGRecord::ProjectedPE);

    shown(SSGRecord::CurrentDividend, 2);
    c[Div] = t.take();
    {
        QString name = QString::fromUtf8(r.bytes(SSGRecord::CompanyName));
        if (name.size() > kNameLimit) {
            name.truncate(23);
            name += QLatin1StringView("...");
        }
        c[Name] = std::move(name);
    }
    if (held(SSGRecord::CurrentDividend) && price != 0)
        c[Yld] = t.fixed(100 * dividend / price, 2).take();
    if (hasGrowth)
        c[EstEPS] = t.fixed(100 * growth, 1).take();

    // A change of a value against its base: computed when the record holds both. The hidden
    // column holds the figure, the cell's last line the same figure as a percentage.
    const auto changeOf = [&](bool both, double now, double base) {
        return both ? change(now, base) : std::numeric_limits<double>::quiet_NaN();
    };
    const auto changeFigure = [&](bool both, double v) { return both ? t.fixed(v, 2).take() : QString(); };
    const auto changeLine = [&](bool both, double v, const QString& figure, QLatin1StringView lead) {
        if (both) {
            t << lead << QStringView(figure);
            if (std::isfinite(v))
                t << u'%';
        }
    };

    // EPS of the latest quarter against the same quarter a year earlier.
    const int q = SSGRecord::QuarterEPS;
    const bool epsBoth = held(q + 7) && held(q + 3);
    const double epsChange = changeOf(epsBoth, r.value(q + 7), r.value(q + 3));
    c[EPSChange] = changeFigure(epsBoth, epsChange);
    const QByteArrayView qtrEnds = r.bytes(SSGRecord::QtrEnds);
    if (held(q + 7) || held(q + 3) || !qtrEnds.isEmpty()) {
        // Labels "3/23" and "3/22" from the quarter end "3/31/23"; none without a date.
        int month = 0, year = 0;
        if (!qtrEnds.isEmpty()) {
            const QStringList f = QString::fromUtf8(qtrEnds).split(QLatin1Char('/'));
            month = int(num(f.value(0)));
            year = 2000 + int(num(f.value(2)));
        }
        const auto label = [&](int y) {
            if (!qtrEnds.isEmpty()) {
                const int yy = ((y % 100) + 100) % 100;
                t.number(month) << u'/' << char16_t(u'0' + yy / 10) << char16_t(u'0' + yy % 10);
            }
        };
        label(year);
        t << QLatin1StringView("   ");
        t.text(r.bytes(q + 7)) << CR.unicode();
        label(year - 1);
        t << QLatin1StringView("   ");
        t.text(r.bytes(q + 3)) << CR.unicode();
        changeLine(epsBoth, epsChange, c[EPSChange], QLatin1StringView("    "));
        c[EPS] = t.take();
    }

    const int S = SSGRecord::QuarterSales;
    const double s7 = r.value(S + 7), s3 = r.value(S + 3);
    const bool salesBoth = held(S + 7) && held(S + 3);
    const double salesChange = changeOf(salesBoth, s7, s3);
    c[SalesChange] = changeFigure(salesBoth, salesChange);
    if (held(S + 7) || held(S + 3)) {
        shown(S + 7, 1);
        t << CR.unicode();
        shown(S + 3, 1);
        t << CR.unicode();
        changeLine(salesBoth, salesChange, c[SalesChange], QLatin1StringView(""));
        c[Sales] = t.take();
    }

    const int P = SSGRecord::QuarterPretaxProfit;
    const double p7 = r.value(P + 7), p3 = r.value(P + 3);
    const bool ptaxBoth = held(P + 7) && held(P + 3);
    const double ptaxChange = changeOf(ptaxBoth, p7, p3);
    c[PtaxChange] = changeFigure(ptaxBoth, ptaxChange);
    const auto profitLine = [&](int k, double profit, double sales) {
        if (!held(P + k))
            return;
        t.fixed(profit, 1) << QLatin1StringView("  ");
        if (held(S + k))
            t.percent(ratio(100 * profit, sales), 1);
    };
    if (held(P + 7) || held(P + 3)) {
        profitLine(7, p7, s7);
        t << CR.unicode();
        profitLine(3, p3, s3);
        t << CR.unicode();
        changeLine(ptaxBoth, ptaxChange, c[PtaxChange], QLatin1StringView(""));
        c[PtaxProfit] = t.take();
    }

    // The trailing year: the latest four quarters against the four before, each sum only when
    // all four quarters are held.
    double tq = 0, uq = 0;
    bool hasT = true, hasU = true;
    for (int i = 0; i < 4; ++i) {
        uq += r.value(q + i);
        tq += r.value(q + 4 + i);
        hasU = hasU && held(q + i);
        hasT = hasT && held(q + 4 + i);
    }
    const double trailingChange = changeOf(hasT && hasU, tq, uq);
    c[TwelveMoChange] = changeFigure(hasT && hasU, trailingChange);
    if (hasT || hasU) {
        if (hasT)
            (t << u' ').fixed(tq, 2);
        t << CR.unicode();
        if (hasU)
            (t << u' ').fixed(uq, 2);
        t << CR.unicode();
        changeLine(hasT && hasU, trailingChange, c[TwelveMoChange], QLatin1StringView("  "));
        c[TwelveMoEPS] = t.take();
    }

    if (hasPE)
        c[CurrPE] = (t << u' ').fixed(pe, 1).take();
    if (held(SSGRecord::CurrentPrice))
        c[Price] = (t << u' ').fixed(price, 2).take();
    const double averagePE = r.value(SSGRecord::AveragePE);
    if (hasPE && averagePE != 0)
        c[RV] = t.fixed(100 * pe / averagePE, 1).take();
    const double high = r.value(SSGRecord::AverageHighPE), low = r.value(SSGRecord::AverageLowPE);
    const bool hasHigh = held(SSGRecord::AverageHighPE), hasLow = held(SSGRecord::AverageLowPE);
    if (hasHigh || hasLow) {
        t << QLatin1StringView("High: ");
        shown(SSGRecord::AverageHighPE, 1);
        t << CR.unicode() << QLatin1StringView(" Ave: ");
        if (hasHigh && hasLow)
            t.fixed((high + low) / 2, 1);
        t << CR.unicode() << QLatin1StringView(" Low: ");
        shown(SSGRecord::AverageLowPE, 1);
        c[AvePE] = t.take();
    }
    if (hasGrowth)
        c[EPSRate] = ((t << u' ').fixed(100 * growth, 1) << u'%').take();
    if (hasPE && growth != 0)
        c[PEPercent] = (t << QLatin1StringView("  ")).fixed(pe / growth, 1).take();
    if (!incomplete)
        c[USDS] = (t << QLatin1StringView("  ")).fixed(r.value(SSGRecord::UpDownRatio), 2).take();
    // The return of an unfinished analysis without a forecast high price is worked out from
    // nothing (-100 %).
    if (held(SSGRecord::CompoundAnnualReturn) && !(incomplete && !held(SSGRecord::ForecastHighPrice)))
        c[Rtn] = (t << QLatin1StringView("  ")).fixed(r.value(SSGRecord::CompoundAnnualReturn), 1).take();
    if (held(SSGRecord::SelectedLowPrice))
        c[LowPr] = (t << u' ').fixed(r.value(SSGRecord::SelectedLowPrice), 1).take();
    if (held(SSGRecord::ForecastHighPrice))
        c[HighPr] = (t << u' ').fixed(r.value(SSGRecord::ForecastHighPrice), 1).take();
    return incomplete;
}

ReviewRow ReviewRowOf(const ReviewRecord& record)
{
    ReviewRow row;
    std::array<QString, kColumns> cells;
    row.incomplete = FillReviewRow(record, cells.data());
    row.cells = QStringList(cells.begin(), cells.end());
    return row;
}

ReviewRow ReviewRowOf(const SSGRecord& record)
{
    return ReviewRowOf(ReviewRecord::of(record));
}

int ReviewPages(int stocks)
{
    return stocks >= kStocksPerPage ? (stocks + kStocksPerPage - 1) / kStocksPerPage : 1;
}

bool CellIsRed(std::span<const QString> row, int column)
{
    static const QString none;
    const auto cell = [&](int c) -> const QString& { return c >= 0 && size_t(c) < row.size() ? row[size_t(c)] : none; };
    if (cell(USDS).isEmpty())
        return false;
    // A verdict needs its figures: an empty cell or "NMF" is never red.
    const auto holds = [&](int c) { return numtext::holdsNumber(cell(c)); };
    switch (column) {
    case EPS:
    case Sales:
    case PtaxProfit:
    case TwelveMoEPS:
        return holds(column + 14) && holds(EPSRate) && num(cell(column + 14)) < num(cell(EPSRate));
    case RV: {
        const double v = num(cell(RV));
        return holds(RV) && (v < 80 || v > 120);
    }
    case Rtn:
        return holds(Rtn) && num(cell(Rtn)) < 15;
    default:
        return false;
    }
}

QRgb CellColor(const QString& usdsCell, const QString& tag)
{
    if (usdsCell.isEmpty())
        return kGrey;
    return tag == QLatin1String("Red") ? kRed : kBlack;
}

bool SortsBy(int column)
{
    return column == Name || column == Yld || (column >= EPS && column <= RV) || (column >= EPSRate && column <= Rtn);
}

double SortValue(const QStringList& cells, int column)
{
    return num(cells.value(column >= EPS && column <= TwelveMoEPS ? column + 14 : column));
}

int RowHeightFor(int windowHeight)
{
    if (windowHeight > 900)
        return 47;
    return windowHeight > 750 ? 42 : 39;
}

} // namespace review
