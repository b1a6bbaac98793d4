// SPDX-License-Identifier: GPL-3.0-or-later
// The management table lbSection2: header clicks that leave a year out of the form's
// calculations, the shading of the five latest years and the trend colours.
#include "analysis/entry/evalentrysupport.h"

#include "controls/kinds/formlistbox.h"
#include "engine/evaluation/leftoutyears.h"

using namespace evalentry;

namespace {

constexpr int Green = 0x00FF00;
constexpr int Shade = 0xEDF3FE;
constexpr int White = 0xFFFFFF;
constexpr int TrendColumn = 11;
constexpr int DebtRow = 2;
// Columns 5 to 9 are the years of history grid rows 0 to 4.
constexpr int FirstGridYear = 5;

} // namespace

void lbSection2_Open(FormListBox& list)
{
    list.setDefaultRowHeight(list.height() / 5);
}

bool lbSection2_SortColumn(EvalEntryContext& g, int column)
{
    LeaveOutYearByHeading(g.form, g.state, column, [&] {
        evaluate(g, [](Evaluation& e) {
            e.FillSection2();
            e.FillSection3();
            e.CompleteSection3();
        });
    });
    if (g.Repaint)
        g.Repaint();
    return true;
}

bool lbSection2Clickable(double x, double y, int W)
{
    return x < int(0.822 * W) && y < 17;
}

int lbSection2_CellBackgroundColor(int column)
{
    return column >= FirstGridYear && column <= 9 ? Shade : White;
}

int lbSection2_CellTextColor(int row, int column, const QString& text)
{
    if (column != TrendColumn)
        return -1;
    // More debt is the bad direction; higher margins and returns the good one.
    const bool upIsGood = row < DebtRow;
    if (text == QLatin1String("UP"))
        return upIsGood ? Green : Red;
    if (text == QLatin1String("DOWN"))
        return upIsGood ? Red : Green;
    if (text == QLatin1String("FLAT"))
        return Black;
    return -1;
}
