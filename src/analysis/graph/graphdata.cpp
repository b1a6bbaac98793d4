// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/graph/graphdata.h"

#include "engine/evaluation/formview.h"
#include "engine/record/ssgrecord.h"
#include "engine/core/numtext.h"

namespace {

const QString kData = QStringLiteral("Data");


} // namespace

void GraphContext::graphData()
{
    // The window's graphContext leaves this call empty, so its handlers take the second branch,
    // where GraphData is the free function below.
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

void GraphData(SSGgraph& ThePlot, SSGRecord& ssgdata, FormView& form, AnalysisState& window,
               const GraphSettings& app, const GraphCalls& calls)
{
    ThePlot.type = QStringLiteral("semilog");
    FillPlot(ThePlot, form);
    PlotSemiLog(ThePlot, ssgdata, form, window, app);
    // Last of the drawing steps, because the window's binding passes on ThePlot.offScrGraph as it
    // stands at this moment.
    if (calls.RefreshCanv)
        calls.RefreshCanv(true);
    // All four buttons are set, so the old choice is cleared explicitly. An out-of-range type
    // would otherwise clear every one.
    if (window.ProjectionType >= 0 && window.ProjectionType <= 3)
        for (int i = 0; i <= 3; ++i)
            form.setChecked(QStringLiteral("rbprojection(%1)").arg(i), i == window.ProjectionType);
}

double Log10(double x) { return graphLog10(x).value; }

void Data_Open(const SSGRecord& ssgdata, FormView& form)
{
    if (ssgdata.line(SSGRecord::LastFiscalYear).isEmpty())
        return;
    // Row 9 gets the year before the stored one: 2020 in the record gives 2019.
    form.setCell(kData, 9, 1, numtext::dtf(ssgdata.value(SSGRecord::LastFiscalYear) - 1));
    form.setCell(kData, 9, 2, ssgdata.annual(SSGRecord::AnnualEPS, 9));
}
