// SPDX-License-Identifier: GPL-3.0-or-later
// The Analysis menu's switch between plain and weighted (5, 4, 3, 2, 1) average P/E ratios.
#include "engine/evaluation/evalsupport.h"
#include "engine/evaluation/evaluation.h"

#include <algorithm>
#include <cmath>

using namespace evalsupport;
using numtext::fmt;
using numtext::num;
using numtext::safeDiv;

// Averages the high and low P/E ratios of the section 3 grid with weights falling from 5 for the
// latest year to 1, and switches between these and the plain averages. The text of the WeightedEPS
// menu item is the only record of the mode, and it names the choice the next click makes.
// FillSection3 asks for that mode and calls weightedAverages once its rows are filled, since the
// ratios are read back from the grid as shown.
bool Evaluation::weightedMode() const
{
    // The item offers the plain weights while the weighted averages are shown.
    return mForm.text(QStringLiteral("WeightedEPS")) == QLatin1String("Standard EPS Weights");
}

void Evaluation::weightedAverages()
{
    FormView& f = mForm;
    const double span = mRecord.value(SSGRecord::DataYearSpan);
    // Same row count as in FillSection3: a span of 4 or more gives five rows, 2.7 gives two, and a
    // negative one skips the loop.
    const int k = span < 4.0 ? int(std::trunc(span)) : 5;
    double highSum = 0.0, highWeight = 0.0, lowSum = 0.0, lowWeight = 0.0;
    for (int i = 0; i < k; ++i) {
        const int r = 4 - i;
        const double w = 5 - i;
        // Grid rows 0 to 4 match the plot flags 6 to 10.
        if (mState.DontPlot[std::size_t(r + 6)])
            continue;   // a year left out as a whole; single omitted ratios still count
        const double high = num(f.cell(QStringLiteral("ssGrid"), r, 4));
        const double low = num(f.cell(QStringLiteral("ssGrid"), r, 5));
        // A zero ratio adds neither value nor weight, so it does not pull the average down. Highs
        // of 20, none and 14 give (5*20 + 3*14) / 8 = 17.75.
        if (high != 0.0) {
            highSum += w * high;
            highWeight += w;
        }
        if (low != 0.0) {
            lowSum += w * low;
            lowWeight += w;
        }
    }
    mState.highpechange = true;
    mState.lowpechange = true;
    // With no ratio counted the weight is zero and the quotient is not valid; the mean below then
    // has no value either, as it needs both sides.
    const numtext::Guarded low = safeDiv(lowSum, lowWeight);
    f.setText(QStringLiteral("stAveLowPE"), fmt(low, QStringLiteral("-#.0")));
    f.setTextColor(QStringLiteral("stAveLowPE"), Red);
    const numtext::Guarded high = safeDiv(highSum, highWeight);
    f.setText(QStringLiteral("stAveHighPE"), fmt(high, QStringLiteral("-#.0")));
    f.setTextColor(QStringLiteral("stAveHighPE"), Red);
    f.setTextColor(QStringLiteral("efAveHighPE"), Red);
    f.setTextColor(QStringLiteral("efAveLowPE"), Red);
    f.setVisible(QStringLiteral("w1"), true);
    f.setVisible(QStringLiteral("w2"), true);
    // From the unrounded weighted values.
    const numtext::Guarded mean = (high && low) ? numtext::Guarded{(high.value + low.value) / 2.0, true}
                                                : numtext::Guarded{};
    f.setText(QStringLiteral("stAvePE"), fmt(mean, QStringLiteral("-#.0")));
    mRecord.setLine(SSGRecord::AveragePE, f.text(QStringLiteral("stAvePE")));
    // A field marked as having its own value keeps it, and so does its record line; only the st
    // averages above change.
    if (!mState.aveHighPEOwn) {
        f.setText(QStringLiteral("efAveHighPE"), f.text(QStringLiteral("stAveHighPE")));
        mRecord.setLine(SSGRecord::AverageHighPE, f.text(QStringLiteral("stAveHighPE")));
    }
    if (!mState.aveLowPEOwn) {
        f.setText(QStringLiteral("efAveLowPE"), f.text(QStringLiteral("stAveLowPE")));
        mRecord.setLine(SSGRecord::AverageLowPE, f.text(QStringLiteral("stAveLowPE")));
    }
    mState.highpechange = true;
    mState.lowpechange = true;
}

bool Evaluation::_WeightedEPS_Action()
{
    FormView& f = mForm;
    // The switch puts the averages of the chosen weighting into both fields.
    mState.aveHighPEOwn = false;
    // Cleared before either branch, because weightedAverages would otherwise pass over the marked
    // fields.
    mState.aveLowPEOwn = false;
    if (f.text(QStringLiteral("WeightedEPS")) == QLatin1String("Weighted Average EPS")) {
        weightedAverages();
        // Uses the average just written, in its one-decimal form: a projected EPS of 4.00 at 17.8
        // gives 71.2.
        f.setText(QStringLiteral("efHighPrice"), fmt(numOf(f, "efProjEPS") * numOf(f, "efAveHighPE"), QStringLiteral("#.0")));
        f.setText(QStringLiteral("efCalcLow"), fmt(numOf(f, "efLowEPS") * numOf(f, "efAveLowPE"), QStringLiteral("#.0")));
        f.setText(QStringLiteral("WeightedEPS"), QStringLiteral("Standard EPS Weights"));
    } else {
        // Must come before FillSection3, which would find the weighted mode still on and put the
        // weighted averages back.
        f.setText(QStringLiteral("WeightedEPS"), QStringLiteral("Weighted Average EPS"));
        f.setVisible(QStringLiteral("w1"), false);
        f.setVisible(QStringLiteral("w2"), false);
        mState.highpechange = false;
        mState.lowpechange = false;
        FillSection3();
        // Copied here because FillSection3 itself fills the low field only when it is empty, so
        // the weighted figure would stay.
        f.setText(QStringLiteral("efAveHighPE"), f.text(QStringLiteral("stAveHighPE")));
        f.setText(QStringLiteral("efAveLowPE"), f.text(QStringLiteral("stAveLowPE")));
        mRecord.setLine(SSGRecord::AverageHighPE, f.text(QStringLiteral("stAveHighPE")));
        mRecord.setLine(SSGRecord::AverageLowPE, f.text(QStringLiteral("stAveLowPE")));
        // Takes back the red that weightedAverages gave these four.
        for (const char* name : {"stAveLowPE", "stAveHighPE", "efAveHighPE", "efAveLowPE"})
            f.setTextColor(s(name), Black);
        // Both prices are worked out again, as they still rest on the weighted averages.
        f.setText(QStringLiteral("efHighPrice"), fmt(numOf(f, "efProjEPS") * numOf(f, "efAveHighPE"), QStringLiteral("#.0")));
        f.setText(QStringLiteral("efCalcLow"), fmt(numOf(f, "efLowEPS") * numOf(f, "efAveLowPE"), QStringLiteral("#.0")));
    }
    return false;
}
