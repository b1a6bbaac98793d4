// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/performance/prtplot.h"

#include "engine/evaluation/formview.h"
#include "engine/core/numtext.h"

#include <QString>

namespace {

// Copies the texts of the two performance tables into graph records as numbers, oldest quarter
// first. Both fill functions call restart() first, then walk the rows from the bottom up, because
// the tables list the newest quarter on top. Values are appended behind element 0, so the data
// starts at index 1.
const QString kQtrTable = QStringLiteral("lbQtrPRT");
const QString kYrTable = QStringLiteral("lbYrPRT");
constexpr int kRows = 16;

// Element 0 keeps its value; everything after it is refilled.
void restart(PRTgraph& g)
{
    g.ListItem.resize(1);
    // On an empty vector resize(1) adds a zero, so the first push lands at index 1 there too.
    for (std::vector<double>* v : {&g.Xvalue, &g.eYvalue, &g.sYvalue, &g.pYvalue, &g.ppYvalue})
        v->resize(1);
    g.sumcheck = 0;
}

} // namespace

void FillPRTplot1(const FormView& form, PRTgraph& graph, QuarterFlags& DontPlotQs)
{
    restart(graph);
    auto cell = [&](int row, int column) { return form.cell(kQtrTable, row, column); };
    for (int n = kRows - 1; n >= 0; --n) {
        graph.Xvalue.push_back(kRows - 1 - n);
        graph.sYvalue.push_back(numtext::num(cell(n, 2)));
        graph.pYvalue.push_back(numtext::num(cell(n, 5)));
        graph.ppYvalue.push_back(numtext::num(cell(n, 4)));
        graph.eYvalue.push_back(numtext::num(cell(n, 7)));
        // The index the pushes above just filled: row 15 gives 1, row 0 gives 16.
        const size_t j = size_t(kRows - n);
        // Only sales and EPS cells count towards sumcheck, so it reaches 32 at most here.
        if (!cell(n, 2).isEmpty())
            graph.sumcheck += 1;
        else
            DontPlotQs[1][j] = true;
        if (cell(n, 5).isEmpty())
            DontPlotQs[2][j] = true;
        if (cell(n, 4).isEmpty())
            DontPlotQs[3][j] = true;
        if (!cell(n, 7).isEmpty())
            graph.sumcheck += 1;
        else
            DontPlotQs[4][j] = true;
    }
}

void FillPRTplot2(const FormView& form, PRTgraph& graph)
{
    restart(graph);
    auto cell = [&](int row, int column) { return form.cell(kYrTable, row, column); };
    for (int n = kRows - 1; n >= 0; --n) {
        graph.Xvalue.push_back(kRows - 1 - n);
        graph.ppYvalue.push_back(numtext::num(cell(n, 2)));
    }
    // Only rows 0 to 11 have a total a year earlier to compare with.
    for (int n = kRows - 5; n >= 0; --n) {
        // These series start at row 11, which lands at index 1, while Xvalue holds that row's x of
        // 4 at index 5. Equal indexes do not mean equal quarters.
        graph.sYvalue.push_back(numtext::num(cell(n, 4)));
        graph.pYvalue.push_back(numtext::num(cell(n, 5)));
        graph.eYvalue.push_back(numtext::num(cell(n, 6)));
        if (!cell(n, 4).isEmpty())
            graph.sumcheck += 1;
        if (!cell(n, 6).isEmpty())
            graph.sumcheck += 1;
    }
}
