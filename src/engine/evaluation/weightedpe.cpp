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

bool Evaluation::weightedMode() const
{
    // The item offers the plain weights while the weighted averages are shown.
    return mForm.text(s("WeightedEPS")) == QLatin1String("Standard EPS Weights");
}

void Evaluation::weightedAverages()
{
    FormView& f = mForm;
    const double span = mRecord.value(SSGRecord::DataYearSpan);
    const int k = span < 4.0 ? int(std::trunc(span)) : 5;
    double highSum = 0.0, highWeight = 0.0, lowSum = 0.0, lowWeight = 0.0;
    for (int i = 0; i < k; ++i) {
        const int r = 4 - i;
        const double w = 5 - i;
        if (mState.DontPlot[std::size_t(r + 6)])
            continue;   // a year left out as a whole; single omitted ratios still count
        const double high = num(f.cell(s("ssGrid"), r, 4));
        const double low = num(f.cell(s("ssGrid"), r, 5));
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
    const numtext::Guarded low = safeDiv(lowSum, lowWeight);
    f.setText(s("stAveLowPE"), fmt(low, s("-#.0")));
    f.setTextColor(s("stAveLowPE"), Red);
    const numtext::Guarded high = safeDiv(highSum, highWeight);
    f.setText(s("stAveHighPE"), fmt(high, s("-#.0")));
    f.setTextColor(s("stAveHighPE"), Red);
    f.setTextColor(s("efAveHighPE"), Red);
    f.setTextColor(s("efAveLowPE"), Red);
    f.setVisible(s("w1"), true);
    f.setVisible(s("w2"), true);
    // From the unrounded weighted values.
    const numtext::Guarded mean = (high && low) ? numtext::Guarded{(high.value + low.value) / 2.0, true}
                                                : numtext::Guarded{};
    f.setText(s("stAvePE"), fmt(mean, s("-#.0")));
    mRecord.setLine(SSGRecord::AveragePE, f.text(s("stAvePE")));
    if (!mState.aveHighPEOwn) {
        f.setText(s("efAveHighPE"), f.text(s("stAveHighPE")));
        mRecord.setLine(SSGRecord::AverageHighPE, f.text(s("stAveHighPE")));
    }
    if (!mState.aveLowPEOwn) {
        f.setText(s("efAveLowPE"), f.text(s("stAveLowPE")));
        mRecord.setLine(SSGRecord::AverageLowPE, f.text(s("stAveLowPE")));
    }
    mState.highpechange = true;
    mState.lowpechange = true;
}

bool Evaluation::_WeightedEPS_Action()
{
    FormView& f = mForm;
    // The switch puts the averages of the chosen weighting into both fields.
    mState.aveHighPEOwn = false;
    mState.aveLowPEOwn = false;
    if (f.text(s("WeightedEPS")) == QLatin1String("Weighted Average EPS")) {
        weightedAverages();
        f.setText(s("efHighPrice"), fmt(numOf(f, "efProjEPS") * numOf(f, "efAveHighPE"), s("#.0")));
        f.setText(s("efCalcLow"), fmt(numOf(f, "efLowEPS") * numOf(f, "efAveLowPE"), s("#.0")));
        f.setText(s("WeightedEPS"), s("Standard EPS Weights"));
    } else {
        f.setText(s("WeightedEPS"), s("Weighted Average EPS"));
        f.setVisible(s("w1"), false);
        f.setVisible(s("w2"), false);
        mState.highpechange = false;
        mState.lowpechange = false;
        FillSection3();
        f.setText(s("efAveHighPE"), f.text(s("stAveHighPE")));
        f.setText(s("efAveLowPE"), f.text(s("stAveLowPE")));
        mRecord.setLine(SSGRecord::AverageHighPE, f.text(s("stAveHighPE")));
        mRecord.setLine(SSGRecord::AverageLowPE, f.text(s("stAveLowPE")));
        for (const char* name : {"stAveLowPE", "stAveHighPE", "efAveHighPE", "efAveLowPE"})
            f.setTextColor(s(name), Black);
        f.setText(s("efHighPrice"), fmt(numOf(f, "efProjEPS") * numOf(f, "efAveHighPE"), s("#.0")));
        f.setText(s("efCalcLow"), fmt(numOf(f, "efLowEPS") * numOf(f, "efAveLowPE"), s("#.0")));
    }
    return false;
}
