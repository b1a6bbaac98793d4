#include "reports/review/reviewtable.h"

#include "analysis/record/ssgrecord.h"
#include "core/numtext.h"

#include <algorithm>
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

// A percentage with its sign; "NMF" (which reads as 0) where it cannot be computed.
QString percent(double v, const QString& mask)
{
    const QString t = fmt(v, mask);
    return std::isfinite(v) ? t + QLatin1Char('%') : t;
}

// The record lines a review row reads, each taken from the record and read as a number once
// (a review of a thousand stocks would otherwise copy some sixty lines a row).
class RowLines {
public:
    explicit RowLines(const SSGRecord& r)
    {
        for (size_t k = 0; k < kLines.size(); ++k) {
            m_text[k] = r.line(kLines[k]);
            m_held[k] = numtext::holdsNumber(m_text[k]);
            m_value[k] = num(m_text[k]);
        }
    }
    const QString& text(int line) const { return m_text[slot(line)]; }
    bool held(int line) const { return m_held[slot(line)]; }
    double value(int line) const { return m_value[slot(line)]; }
    bool isEmpty(int line) const { return text(line).isEmpty(); }

private:
    static constexpr std::array<int, 25> kLines{
        SSGRecord::CurrentPrice, SSGRecord::ProjectedPE, SSGRecord::CurrentDividend, SSGRecord::SelectedLowPrice,
        SSGRecord::AverageHighPE, SSGRecord::AverageLowPE, SSGRecord::EstEPSGrowth, SSGRecord::AveragePE,
        SSGRecord::UpDownRatio, SSGRecord::ForecastHighPrice, SSGRecord::CompoundAnnualReturn,
        SSGRecord::QuarterSales + 3, SSGRecord::QuarterSales + 7, SSGRecord::QuarterEPS, SSGRecord::QuarterEPS + 1,
        SSGRecord::QuarterEPS + 2, SSGRecord::QuarterEPS + 3, SSGRecord::QuarterEPS + 4, SSGRecord::QuarterEPS + 5,
        SSGRecord::QuarterEPS + 6, SSGRecord::QuarterEPS + 7, SSGRecord::CompanyName, SSGRecord::QtrEnds,
        SSGRecord::QuarterPretaxProfit + 3, SSGRecord::QuarterPretaxProfit + 7};
    // A line not in the list reads as an empty one (the last slot).
    static size_t slot(int line)
    {
        const auto at = std::find(kLines.begin(), kLines.end(), line);
        Q_ASSERT(at != kLines.end());
        return size_t(at - kLines.begin());
    }
    std::array<QString, kLines.size() + 1> m_text;
    std::array<bool, kLines.size() + 1> m_held{};
    std::array<double, kLines.size() + 1> m_value{};
};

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

ReviewRow ReviewRowOf(const SSGRecord& record)
{
    const RowLines r(record);
    ReviewRow row;
    QStringList& c = row.cells;
    for (int i = 0; i < kColumns; ++i)
        c << QString();
    c[0] = QStringLiteral(" ");

    // A value the record does not hold is shown empty, never as zero: a stock that was never
    // analysed shows no P/E of .00 and no prices of .0, and an empty cell is never marked red.
    const auto held = [&](int line) { return r.held(line); };
    const auto shown = [&](int line, const QString& mask) { return held(line) ? fmt(r.value(line), mask) : QString(); };

    const double price = r.value(SSGRecord::CurrentPrice);
    const double pe = r.value(SSGRecord::ProjectedPE);
    const double dividend = r.value(SSGRecord::CurrentDividend);
    const double growth = r.value(SSGRecord::EstEPSGrowth);
    const bool hasGrowth = held(SSGRecord::EstEPSGrowth);
    const bool hasPE = held(SSGRecord::ProjectedPE);
    row.incomplete = r.isEmpty(SSGRecord::UpDownRatio);

    c[Div] = shown(SSGRecord::CurrentDividend, QStringLiteral("#.00"));
    const QString name = r.text(SSGRecord::CompanyName);
    c[Name] = name.size() > kNameLimit ? name.left(23) + QStringLiteral("...") : name;
    if (held(SSGRecord::CurrentDividend) && price != 0)
        c[Yld] = fmt(100 * dividend / price, QStringLiteral("-#.00"));
    if (hasGrowth)
        c[EstEPS] = fmt(100 * growth, QStringLiteral("-#.0"));

    // A change of a value against its base: computed when the record holds both.
    const auto changeOf = [&](bool both, double now, double base) {
        return both ? change(now, base) : std::numeric_limits<double>::quiet_NaN();
    };
    const auto changeText = [&](bool both, double v, const QString& lead) {
        return both ? lead + percent(v, QStringLiteral("-#.00")) : QString();
    };
    const auto changeFigure = [&](bool both, double v) { return both ? fmt(v, QStringLiteral("-#.00")) : QString(); };

    // EPS of the latest quarter against the same quarter a year earlier.
    const int q = SSGRecord::QuarterEPS;
    const QuarterLabels labels = QuarterLabelsOf(r.text(SSGRecord::QtrEnds));
    const bool epsBoth = held(q + 7) && held(q + 3);
    const double epsChange = changeOf(epsBoth, r.value(q + 7), r.value(q + 3));
    if (held(q + 7) || held(q + 3) || !labels.latest.isEmpty())
        c[EPS] = labels.latest + QStringLiteral("   ") + r.text(q + 7) + CR + labels.yearAgo + QStringLiteral("   ") +
                 r.text(q + 3) + CR + changeText(epsBoth, epsChange, QStringLiteral("    "));
    c[EPSChange] = changeFigure(epsBoth, epsChange);

    const int S = SSGRecord::QuarterSales;
    const double s7 = r.value(S + 7), s3 = r.value(S + 3);
    const bool salesBoth = held(S + 7) && held(S + 3);
    const double salesChange = changeOf(salesBoth, s7, s3);
    if (held(S + 7) || held(S + 3))
        c[Sales] = shown(S + 7, QStringLiteral("#.0")) + CR + shown(S + 3, QStringLiteral("#.0")) + CR +
                   changeText(salesBoth, salesChange, QString());
    c[SalesChange] = changeFigure(salesBoth, salesChange);

    const int P = SSGRecord::QuarterPretaxProfit;
    const double p7 = r.value(P + 7), p3 = r.value(P + 3);
    const bool ptaxBoth = held(P + 7) && held(P + 3);
    const double ptaxChange = changeOf(ptaxBoth, p7, p3);
    const auto profitLine = [&](int k, double profit, double sales) {
        if (!held(P + k))
            return QString();
        return fmt(profit, QStringLiteral("#.0")) + QStringLiteral("  ") +
               (held(S + k) ? percent(ratio(100 * profit, sales), QStringLiteral("-#.0")) : QString());
    };
    if (held(P + 7) || held(P + 3))
        c[PtaxProfit] = profitLine(7, p7, s7) + CR + profitLine(3, p3, s3) + CR + changeText(ptaxBoth, ptaxChange, QString());
    c[PtaxChange] = changeFigure(ptaxBoth, ptaxChange);

    // The trailing year: the latest four quarters against the four before, each sum only when
    // all four quarters are held.
    double t = 0, u = 0;
    bool hasT = true, hasU = true;
    for (int i = 0; i < 4; ++i) {
        u += r.value(q + i);
        t += r.value(q + 4 + i);
        hasU = hasU && held(q + i);
        hasT = hasT && held(q + 4 + i);
    }
    const double trailingChange = changeOf(hasT && hasU, t, u);
    if (hasT || hasU)
        c[TwelveMoEPS] = (hasT ? QLatin1Char(' ') + fmt(t, QStringLiteral("#.00")) : QString()) + CR +
                         (hasU ? QLatin1Char(' ') + fmt(u, QStringLiteral("#.00")) : QString()) + CR +
                         changeText(hasT && hasU, trailingChange, QStringLiteral("  "));
    c[TwelveMoChange] = changeFigure(hasT && hasU, trailingChange);

    if (hasPE)
        c[CurrPE] = QLatin1Char(' ') + fmt(pe, QStringLiteral("#.0"));
    if (held(SSGRecord::CurrentPrice))
        c[Price] = QLatin1Char(' ') + fmt(price, QStringLiteral("#.00"));
    const double averagePE = r.value(SSGRecord::AveragePE);
    if (hasPE && averagePE != 0)
        c[RV] = fmt(100 * pe / averagePE, QStringLiteral("#.0"));
    const double high = r.value(SSGRecord::AverageHighPE), low = r.value(SSGRecord::AverageLowPE);
    const bool hasHigh = held(SSGRecord::AverageHighPE), hasLow = held(SSGRecord::AverageLowPE);
    if (hasHigh || hasLow)
        c[AvePE] = QStringLiteral("High: ") + shown(SSGRecord::AverageHighPE, QStringLiteral("#.0")) + CR +
                   QStringLiteral(" Ave: ") + (hasHigh && hasLow ? fmt((high + low) / 2, QStringLiteral("#.0")) : QString()) +
                   CR + QStringLiteral(" Low: ") + shown(SSGRecord::AverageLowPE, QStringLiteral("#.0"));
    if (hasGrowth)
        c[EPSRate] = QLatin1Char(' ') + fmt(100 * growth, QStringLiteral("#.0")) + QLatin1Char('%');
    if (hasPE && growth != 0)
        c[PEPercent] = QStringLiteral("  ") + fmt(pe / growth, QStringLiteral("#.0"));
    if (!row.incomplete)
        c[USDS] = QStringLiteral("  ") + fmt(r.value(SSGRecord::UpDownRatio), QStringLiteral("-#.00"));
    if (held(SSGRecord::CompoundAnnualReturn))
        c[Rtn] = QStringLiteral("  ") + fmt(r.value(SSGRecord::CompoundAnnualReturn), QStringLiteral("#.0"));
    if (held(SSGRecord::SelectedLowPrice))
        c[LowPr] = QLatin1Char(' ') + fmt(r.value(SSGRecord::SelectedLowPrice), QStringLiteral("#.0"));
    if (held(SSGRecord::ForecastHighPrice))
        c[HighPr] = QLatin1Char(' ') + fmt(r.value(SSGRecord::ForecastHighPrice), QStringLiteral("#.0"));
    return row;
}

int ReviewPages(int stocks)
{
    return stocks >= kStocksPerPage ? (stocks + kStocksPerPage - 1) / kStocksPerPage : 1;
}

bool CellIsRed(const QStringList& cells, int column)
{
    if (cells.value(USDS).isEmpty())
        return false;
    // A verdict needs its figures: an empty cell or "NMF" is never red.
    const auto holds = [&](int c) { return numtext::holdsNumber(cells.value(c)); };
    switch (column) {
    case EPS:
    case Sales:
    case PtaxProfit:
    case TwelveMoEPS:
        return holds(column + 14) && holds(EPSRate) && num(cells.value(column + 14)) < num(cells.value(EPSRate));
    case RV: {
        const double v = num(cells.value(RV));
        return holds(RV) && (v < 80 || v > 120);
    }
    case Rtn:
        return holds(Rtn) && num(cells.value(Rtn)) < 15;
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

bool OverSortableHeading(double x, double y, double W)
{
    if (!(y > 0 && y < 16))
        return false;
    const auto within = [&](double from, double to) { return x > from * W && x < to * W; };
    return within(0.039, 0.15) || within(0.206, 0.645) || within(0.71, 0.9075);
}

int RowHeightFor(int windowHeight)
{
    if (windowHeight > 900)
        return 47;
    return windowHeight > 750 ? 42 : 39;
}

} // namespace review
