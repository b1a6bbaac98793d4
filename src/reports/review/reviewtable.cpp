#include "reports/review/reviewtable.h"

#include "analysis/record/ssgrecord.h"
#include "core/numtext.h"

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

ReviewRow ReviewRowOf(const SSGRecord& r)
{
    ReviewRow row;
    QStringList& c = row.cells;
    for (int i = 0; i < kColumns; ++i)
        c << QString();
    c[0] = QStringLiteral(" ");

    const double price = r.value(SSGRecord::CurrentPrice);
    const double pe = r.value(SSGRecord::ProjectedPE);
    const double dividend = r.value(SSGRecord::CurrentDividend);
    const double growth = r.value(SSGRecord::EstEPSGrowth);
    row.incomplete = r.isEmpty(SSGRecord::UpDownRatio);

    c[Div] = fmt(dividend, QStringLiteral("#.00"));
    const QString name = r.line(SSGRecord::CompanyName);
    c[Name] = name.size() > kNameLimit ? name.left(23) + QStringLiteral("...") : name;
    if (!r.isEmpty(SSGRecord::CurrentDividend) && price != 0)
        c[Yld] = fmt(100 * dividend / price, QStringLiteral("-#.00"));
    c[EstEPS] = fmt(100 * growth, QStringLiteral("-#.0"));

    // EPS of the latest quarter against the same quarter a year earlier.
    const int q = SSGRecord::QuarterEPS;
    const QuarterLabels labels = QuarterLabelsOf(r.line(SSGRecord::QtrEnds));
    const double epsChange = change(r.value(q + 7), r.value(q + 3));
    c[EPS] = labels.latest + QStringLiteral("   ") + r.line(q + 7) + CR + labels.yearAgo + QStringLiteral("   ") +
             r.line(q + 3) + CR + QStringLiteral("    ") + percent(epsChange, QStringLiteral("-#.00"));
    c[EPSChange] = fmt(epsChange, QStringLiteral("-#.00"));

    const double s7 = r.value(SSGRecord::QuarterSales + 7), s3 = r.value(SSGRecord::QuarterSales + 3);
    const double salesChange = change(s7, s3);
    c[Sales] = fmt(s7, QStringLiteral("#.0")) + CR + fmt(s3, QStringLiteral("#.0")) + CR +
               percent(salesChange, QStringLiteral("-#.00"));
    c[SalesChange] = fmt(salesChange, QStringLiteral("-#.00"));

    const double p7 = r.value(SSGRecord::QuarterPretaxProfit + 7), p3 = r.value(SSGRecord::QuarterPretaxProfit + 3);
    const double ptaxChange = change(p7, p3);
    c[PtaxProfit] = fmt(p7, QStringLiteral("#.0")) + QStringLiteral("  ") + percent(ratio(100 * p7, s7), QStringLiteral("-#.0")) +
                    CR + fmt(p3, QStringLiteral("#.0")) + QStringLiteral("  ") +
                    percent(ratio(100 * p3, s3), QStringLiteral("-#.0")) + CR + percent(ptaxChange, QStringLiteral("-#.00"));
    c[PtaxChange] = fmt(ptaxChange, QStringLiteral("-#.00"));

    double t = 0, u = 0;
    for (int i = 0; i < 4; ++i) {
        u += r.value(q + i);
        t += r.value(q + 4 + i);
    }
    const double trailingChange = change(t, u);
    c[TwelveMoEPS] = QLatin1Char(' ') + fmt(t, QStringLiteral("#.00")) + CR + QLatin1Char(' ') +
                     fmt(u, QStringLiteral("#.00")) + CR + QStringLiteral("  ") +
                     percent(trailingChange, QStringLiteral("-#.00"));
    c[TwelveMoChange] = fmt(trailingChange, QStringLiteral("-#.00"));

    c[CurrPE] = QLatin1Char(' ') + fmt(pe, QStringLiteral("#.0"));
    c[Price] = QLatin1Char(' ') + fmt(price, QStringLiteral("#.00"));
    const double averagePE = r.value(SSGRecord::AveragePE);
    if (averagePE != 0)
        c[RV] = fmt(100 * pe / averagePE, QStringLiteral("#.0"));
    const double high = r.value(SSGRecord::AverageHighPE), low = r.value(SSGRecord::AverageLowPE);
    c[AvePE] = QStringLiteral("High: ") + fmt(high, QStringLiteral("#.0")) + CR + QStringLiteral(" Ave: ") +
               fmt((high + low) / 2, QStringLiteral("#.0")) + CR + QStringLiteral(" Low: ") + fmt(low, QStringLiteral("#.0"));
    c[EPSRate] = QLatin1Char(' ') + fmt(100 * growth, QStringLiteral("#.0")) + QLatin1Char('%');
    if (growth != 0)
        c[PEPercent] = QStringLiteral("  ") + fmt(pe / growth, QStringLiteral("#.0"));
    if (!row.incomplete)
        c[USDS] = QStringLiteral("  ") + fmt(r.value(SSGRecord::UpDownRatio), QStringLiteral("-#.00"));
    if (!r.isEmpty(SSGRecord::CompoundAnnualReturn))
        c[Rtn] = QStringLiteral("  ") + fmt(r.value(SSGRecord::CompoundAnnualReturn), QStringLiteral("#.0"));
    c[LowPr] = QLatin1Char(' ') + fmt(r.value(SSGRecord::SelectedLowPrice), QStringLiteral("#.0"));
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
    switch (column) {
    case EPS:
    case Sales:
    case PtaxProfit:
    case TwelveMoEPS:
        return num(cells.value(column + 14)) < num(cells.value(EPSRate));
    case RV: {
        const double v = num(cells.value(RV));
        return v < 80 || v > 120;
    }
    case Rtn:
        return num(cells.value(Rtn)) < 15;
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
