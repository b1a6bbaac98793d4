// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/evaluation/growthfigures.h"

#include "engine/core/numtext.h"
#include "engine/evaluation/formview.h"
#include "engine/evaluation/linearreg.h"

#include <algorithm>
#include <cmath>

namespace {

const QString kData = QStringLiteral("Data");
const QString kAnnual = QStringLiteral("lbAnnualData");
constexpr int kNetProfitColumn = 7, kTaxColumn = 8, kCashFlowColumn = 9;

double at(const std::vector<double>& a, int i) { return (i >= 0 && size_t(i) < a.size()) ? a[size_t(i)] : 0.0; }

struct Log {
    double value = 0;
    bool ok = false;
};
// The graph's decimal logarithm (natural logarithm / 2.302585092994); none for v <= 0.
Log log10Of(double v)
{
    const numtext::Guarded l = numtext::safeLog(v);
    if (!l)
        return {};
    return {l.value / 2.302585092994, true};
}

// Far outside any picture, as the graph's coordinates are kept.
constexpr double kFar = 1 << 20;

int truncated(double v)
{
    if (std::isnan(v))
        return 0;
    return int(std::clamp(std::trunc(v), -kFar, kFar));
}

double grow(double value, double factor, double years)
{
    const numtext::Guarded p = numtext::safePow(factor, years);
    return p ? value * p.value : 0;
}

double growth(const LinearReg& r)
{
    const numtext::Guarded p = numtext::safePow(10, r.slope);
    return p ? (p.value - 1) * 100 : 0;
}

// The series as the graph reads them, with the state's years left out and scales.
struct Series {
    const GrowthSeries& P;
    const AnalysisState& win;
    int dataYears = 0;
    double X(int i) const { return at(P.Xvalue, i); }
    double sales(int i) const { return at(P.sYvalue, i) / win.sScaleFactor; }
    bool left(int i) const { return i >= 0 && i < int(win.DontPlot.size()) && win.DontPlot[size_t(i)]; }
    int firstYear() const { return 11 - dataYears; }

    LinearReg fit(bool eps) const
    {
        LinearReg r;
        for (int i = 1; i <= 10; ++i)
            r.DontPlot[size_t(i)] = left(i);
        r.Xdata.assign(11, 0.0);
        r.Ydata.assign(11, 0.0);
        r.nYears = dataYears;
        for (int i = firstYear(); i <= 10; ++i) {
            if (left(i))
                continue;
            double y = 0;
            if (eps) {
                // A loss or a zero year counts as 0.10 a share (logarithm -1).
                const Log l = log10Of(at(P.eYvalue, i));
                y = l.ok ? l.value : -1;
            } else {
                // Sales at or below zero have no logarithm: the year stays out of the fit.
                const Log l = log10Of(sales(i));
                if (!l.ok) {
                    r.DontPlot[size_t(i)] = true;
                    continue;
                }
                y = l.value;
            }
            r.Ydata[size_t(i - 1)] = y;
            r.Xdata[size_t(i - 1)] = X(i);
        }
        r.doLinReg();
        return r;
    }

    // The latest year not left out; the latest year when every year is.
    int lastPlottedYear() const
    {
        for (int i = 10; i >= 1; --i)
            if (!left(i))
                return i;
        return 10;
    }
};

} // namespace

void DataToGraphListBox(SSGRecord& ssgdata, FormView& form, AnalysisState& window)
{
    const double last = ssgdata.value(SSGRecord::LastFiscalYear);
    for (int r = 0; r <= 9; ++r) {
        const QString year = numtext::dtf(last - 10 + r);
        form.setCell(kData, r, 0, year);
        form.setCell(kData, r, 1, year);
        form.setCell(kData, r, 2, ssgdata.annual(SSGRecord::AnnualEPS, r));
        form.setCell(kData, r, 3, ssgdata.annual(SSGRecord::AnnualSales, r));
        form.setCell(kData, r, 4, ssgdata.annual(SSGRecord::AnnualPretaxProfit, r));
        form.setCell(kData, r, 5, ssgdata.annual(SSGRecord::AnnualHighPrice, r));
        form.setCell(kData, r, 6, ssgdata.annual(SSGRecord::AnnualLowPrice, r));
        form.setCell(kData, r, 7, ssgdata.annual(SSGRecord::AnnualCashFlow, r));
        window.cashDontPlot[size_t(r + 1)] = blankText(form.cell(kAnnual, r, kCashFlowColumn));
    }

    float pretaxSum = 0, taxSum = 0;
    for (int r = 0; r <= 9; ++r) {
        pretaxSum += float(numtext::num(ssgdata.annual(SSGRecord::AnnualPretaxProfit, r)));
        taxSum += float(numtext::num(ssgdata.annual(SSGRecord::AnnualTaxRate, r)));
    }
    if (pretaxSum != 0) {
        window.PretaxPlotSymbol = QStringLiteral("P");
        return;
    }
    if (taxSum > 0) {
        for (int r = 0; r <= 9; ++r) {
            const double tax = numtext::num(form.cell(kAnnual, r, kTaxColumn));
            if (tax < 0)
                continue;
            const double net = numtext::num(form.cell(kAnnual, r, kNetProfitColumn));
            // A tax rate of 100 % leaves no pretax profit to compute: the year keeps its value.
            const numtext::Guarded pretax = numtext::safeDiv(net, 1 - tax / 100);
            if (!pretax)
                continue;
            const QString text = numtext::fmt(pretax.value, QStringLiteral("-#.00"));
            ssgdata.setAnnual(SSGRecord::AnnualPretaxProfit, r, text);
            form.setCell(kData, r, 4, text);
        }
        window.PretaxPlotSymbol = QStringLiteral("P");
        return;
    }
    for (int r = 0; r <= 9; ++r)
        form.setCell(kData, r, 4, ssgdata.annual(SSGRecord::AnnualNetProfit, r));
    window.PretaxPlotSymbol = QStringLiteral("N");
}

void FillPlot(GrowthSeries& ThePlot, const FormView& form)
{
    // Columns 1 to 7 of the list, in order.
    std::vector<double>* series[7] = {&ThePlot.Xvalue,  &ThePlot.eYvalue,     &ThePlot.sYvalue,   &ThePlot.pYvalue,
                                      &ThePlot.YrHighPrice, &ThePlot.YrLowPrice, &ThePlot.cYvalue};
    for (std::vector<double>* s : series)
        s->assign(1, 0.0);
    // The list has its ten rows; the years are read from those ten whatever the list reports,
    // so every series lines up with the year flags.
    for (int i = 0; i < SSGRecord::Years; ++i)
        for (int c = 0; c < 7; ++c)
            series[c]->push_back(numtext::num(form.cell(kData, i, c + 1)));
}


int GrowthDataYears(SSGRecord& rec, const FormView& form, AnalysisState& win)
{
    const QString span = rec.line(SSGRecord::DataYearSpan);
    double years = std::trunc(std::clamp(numtext::num(span), -1e6, 1e6)) + 1;
    if (span.isEmpty()) {
        int count = 0;
        for (int r = 0; r <= 9; ++r)
            if (!form.cell(kAnnual, r, 3).isEmpty())
                ++count;
        rec.setLine(SSGRecord::DataYearSpan, QString::number(count - 1));
        years = count;
    }
    if (win.sScaleFactor == 0)
        win.sScaleFactor = 100;
    if (win.pScaleFactor == 0)
        win.pScaleFactor = 10;
    if (win.cScaleFactor == 0)
        win.cScaleFactor = 1;
    // Only the ten years of the tables can be drawn, whatever the line says.
    return int(std::clamp(years, 0.0, 10.0));
}

GrowthAxis GrowthValueRange(const GrowthSeries& P, const AnalysisState& win)
{
    const auto sales = [&](int i) { return at(P.sYvalue, i) / win.sScaleFactor; };
    const auto profit = [&](int i) { return at(P.pYvalue, i) / win.pScaleFactor; };
    const auto cash = [&](int i) { return at(P.cYvalue, i) * win.cScaleFactor; };
    double max = -1e9;
    double min = 1e9;
    for (int i = 1; i <= 10; ++i) {
        const double p = at(P.pYvalue, i);
        if (p > 0 && p > max)
            max = p;
        if (at(P.sYvalue, i) > max)
            max = at(P.sYvalue, i);
        const double e = at(P.eYvalue, i);
        if (e > 0 && e < min)
            min = e;
        const double c = cash(i);
        if (c > 0 && c < min)
            min = c;
    }
    Log maxLog = log10Of(max);
    Log minLog = min < 1e9 ? log10Of(min) : Log{};
    // Losses in every year leave no EPS or cash flow to set the bottom: the bottom then comes
    // from what the graph can show, the sales and profit where they are drawn and the prices,
    // and the losses sit on the bottom line.
    if (!minLog.ok && maxLog.ok) {
        double shown = 1e9, highestPrice = 0;
        const auto take = [&](double v) {
            if (v > 0 && v < shown)
                shown = v;
        };
        for (int i = 1; i <= 10; ++i)
            highestPrice = std::max({highestPrice, at(P.YrHighPrice, i), at(P.YrLowPrice, i)});
        // The top keeps its place above the sales unless a price stands higher.
        if (const Log priceLog = log10Of(highestPrice); priceLog.ok)
            maxLog.value = std::max(maxLog.value, priceLog.value - win.ExtraCycles);
        for (int i = 1; i <= 10; ++i) {
            take(sales(i));
            take(profit(i));
            take(at(P.YrHighPrice, i));
            take(at(P.YrLowPrice, i));
        }
        if (shown < 1e9) {
            minLog = log10Of(shown);
            // At least one decade under the top, whatever ExtraCycles takes away.
            const double top = std::ceil(maxLog.value) + win.ExtraCycles;
            if (std::floor(minLog.value) > top - 1)
                minLog = Log{top - 1, true};
        }
    }
    // With no positive value on one side the other side spans the axis; with none at all the
    // axis shows the decade above 1.
    if (!maxLog.ok && !minLog.ok)
        maxLog = minLog = Log{0, true};
    else if (!maxLog.ok)
        maxLog = minLog;
    else if (!minLog.ok)
        minLog = maxLog;
    return {std::floor(minLog.value), std::ceil(maxLog.value)};
}

GrowthProjections GrowthFigures(GrowthSeries& P, SSGRecord& rec, FormView& form, AnalysisState& win, int dataYears,
                                int lowestDecade)
{
    const Series in{P, win, dataYears};
    for (int i = in.firstYear(); i <= 10; ++i)
        if (at(P.pYvalue, i) > 0) {
            form.setText(QStringLiteral("stPretax"), win.PretaxPlotSymbol == QLatin1String("N")
                                                         ? QStringLiteral("n - Net Income")
                                                         : QStringLiteral("p - Pretax Income"));
            break;
        }

    const QString mask = QStringLiteral("-#.00");
    double trendLineEps = 0;
    {
        const LinearReg r = in.fit(true);
        const QString gr = numtext::fmt(growth(r), mask);
        const QString r2 = numtext::fmt(r.R2, mask);
        form.setText(QStringLiteral("HistoricalEPS"), QStringLiteral("(3) Historical EPS Growth = ") + gr + "%");
        rec.setLine(SSGRecord::HistoricalEPSGrowth, gr);
        form.setText(QStringLiteral("stEPSr2"), QStringLiteral("EPS Growth R^2 = ") + r2);
        form.setVisible(QStringLiteral("stEPSr2"), true);
        rec.setLine(SSGRecord::EPSGrowthR2, r2);
        P.epsTrend = {r.intercept, r.slope};
        // The trend line's basis: where it ends, at the latest year or where it meets the lowest
        // decade of the axis when it lies below it.
        double L2 = r.intercept + r.slope * in.X(10);
        if (lowestDecade > L2 && r.slope != 0)
            L2 = r.intercept + r.slope * ((lowestDecade - r.intercept) / r.slope);
        if (win.ProjectionType == 2) {
            const numtext::Guarded t = numtext::safePow(10, L2);
            trendLineEps = t ? t.value : 0;
        }
    }
    {
        const LinearReg r = in.fit(false);
        const QString gr = numtext::fmt(growth(r), mask);
        const QString r2 = numtext::fmt(r.R2, mask);
        rec.setLine(SSGRecord::HistoricalSalesGrowth, gr);
        form.setText(QStringLiteral("HistoricalSales"), QStringLiteral("(1) Historical Sales Growth = ") + gr + "%");
        form.setText(QStringLiteral("stSalesR2"), QStringLiteral("Sales Growth R^2 = ") + r2);
        form.setVisible(QStringLiteral("stSalesR2"), true);
        rec.setLine(SSGRecord::SalesGrowthR2, r2);
        P.salesTrend = {r.intercept, r.slope};
    }

    GrowthProjections out;
    out.trendLineEps = trendLineEps;
    const QString epsRate = form.text(QStringLiteral("EstEPSGrowth"));
    if (!epsRate.isEmpty()) {
        const double factor = numtext::num(epsRate) / 100 + 1;
        const int q = std::clamp(win.numQtrs, 0, 4);
        double pos = 10, eps = 0, startX = in.X(10);
        const int type = win.ProjectionType;
        if (type == 1 && q > 0) {
            pos = 10 + 0.25 * q;
            eps = win.QTRdata[size_t(q)];
            startX = in.X(10) + 0.25 * q;
        } else if (type == 0 || type == 1) {
            // "Last QTR" without a quarter after the fiscal year starts at the last year.
            const int last = in.lastPlottedYear();
            pos = last;
            eps = at(P.eYvalue, last);
            startX = in.X(last);
        } else if (type == 3) {
            eps = win.QTRdata[size_t(q)];
        } else {
            eps = trendLineEps;
        }
        const double projected = grow(eps, factor, 15 - pos);
        const QString text = numtext::fmt(projected, QStringLiteral("-#.00"));
        rec.setLine(SSGRecord::ProjEPS, text);
        win.ProjEPS = float(numtext::num(text));
        win.lastyearnumplotted = float(pos);
        win.lastepsplotted = eps;
        out.eps = true;
        out.epsStartX = startX;
        out.epsStart = eps;
        out.epsEnd = projected;
        out.epsLabel = text;
    }
    const QString salesRate = form.text(QStringLiteral("EstSalesGrowth"));
    if (!salesRate.isEmpty()) {
        const double factor = numtext::num(salesRate) / 100 + 1;
        const int last = in.lastPlottedYear();
        const double p = grow(1, factor, 15 - last);
        const double plotted = in.sales(last) * p;
        win.ProjSales = numtext::num(numtext::fmt(win.sScaleFactor * plotted, QStringLiteral("#.00")));
        out.sales = true;
        out.salesYear = last;
        out.salesStart = in.sales(last);
        out.salesEnd = plotted;
        out.salesLabel = numtext::fmt(at(P.sYvalue, last) * p, QStringLiteral("-#.0"));
    }
    return out;
}

void GrowthFiguresOnly(GrowthSeries& P, SSGRecord& rec, FormView& form, AnalysisState& win)
{
    const int years = GrowthDataYears(rec, form, win);
    GrowthFigures(P, rec, form, win, years, truncated(GrowthValueRange(P, win).low));
}
