// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/graph/graphdata.h"

#include "engine/evaluation/formview.h"
#include "engine/record/ssgrecord.h"
#include "engine/core/numtext.h"

namespace {

const QString kData = QStringLiteral("Data");
const QString kAnnual = QStringLiteral("lbAnnualData");
constexpr int kNetProfitColumn = 7, kTaxColumn = 8, kCashFlowColumn = 9;


} // namespace

void GraphContext::graphData()
{
    if (calls.GraphData)
        calls.GraphData();
    else
        GraphData(ThePlot, ssgdata, form, window, app, calls);
}

void GraphContext::refreshCanv(bool repaint) const
{
    if (calls.RefreshCanv)
        calls.RefreshCanv(repaint);
}

void GraphContext::textHasChanged() const
{
    window.TextHasChanged = true;
}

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

void FillPlot(SSGgraph& ThePlot, const FormView& form)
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

void GraphData(SSGgraph& ThePlot, SSGRecord& ssgdata, FormView& form, AnalysisState& window,
               const GraphSettings& app, const GraphCalls& calls)
{
    ThePlot.type = QStringLiteral("semilog");
    FillPlot(ThePlot, form);
    PlotSemiLog(ThePlot, ssgdata, form, window, app);
    if (calls.RefreshCanv)
        calls.RefreshCanv(true);
    if (window.ProjectionType >= 0 && window.ProjectionType <= 3)
        for (int i = 0; i <= 3; ++i)
            form.setChecked(QStringLiteral("rbprojection(%1)").arg(i), i == window.ProjectionType);
}

double Log10(double x) { return graphLog10(x).value; }

void Data_Open(const SSGRecord& ssgdata, FormView& form)
{
    if (ssgdata.line(SSGRecord::LastFiscalYear).isEmpty())
        return;
    form.setCell(kData, 9, 1, numtext::dtf(ssgdata.value(SSGRecord::LastFiscalYear) - 1));
    form.setCell(kData, 9, 2, ssgdata.annual(SSGRecord::AnnualEPS, 9));
}
