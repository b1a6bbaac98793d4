// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/evaluation/leftoutyears.h"

#include "engine/evaluation/formview.h"
#include "engine/state/analysisstate.h"

#include <QString>

namespace {

// Flips one fiscal year's left-out flag in the state, repeats it as tags and italics in the
// history grid, and runs the caller's recompute before refilling the average P/E fields.
const QString kGrid = QStringLiteral("ssGrid");
// Columns 5 to 9 are the years of history grid rows 0 to 4.
constexpr int FirstGridYear = 5;

} // namespace

void LeaveOutYearByHeading(FormView& form, AnalysisState& state, int column, const std::function<void()>& recompute)
{
    if (column < 0 || column > 9)
        return;
    // Element 0 is skipped: column 7 is element 8 here and row 2 of the grid.
    bool& out = state.DontPlot[std::size_t(column + 1)];
    out = !out;
    state.highpechange = out;
    state.lowpechange = out;
    if (column >= FirstGridYear) {
        const int row = column - FirstGridYear;
        form.setCellTag(kGrid, row, 4, out);
        form.setCellTag(kGrid, row, 5, out);
        for (int c = 0; c < 9; ++c)
            form.setCellItalic(kGrid, row, c, out);
    }
    if (recompute)
        recompute();
    // Copied after the recompute, so that averages it writes reach these fields.
    form.setText(QStringLiteral("efAveLowPE"), form.text(QStringLiteral("stAveLowPE")));
    form.setText(QStringLiteral("efAveHighPE"), form.text(QStringLiteral("stAveHighPE")));
}
