// SPDX-License-Identifier: GPL-3.0-or-later
// Projected EPS and P/E, current P/E, relative and projected relative value, PEG ratios.
#include "engine/evaluation/evalsupport.h"
#include "engine/evaluation/evaluation.h"

using namespace evalsupport;
using numtext::fmt;
using numtext::Guarded;
using numtext::num;
using numtext::safeDiv;

namespace {
// EPS of the four latest quarters as the quarterly table shows them (rows 1 to 4).
double currentEps(const FormView& f)
{
    double eps = 0.0;
    for (int row = 1; row <= 4; ++row)
        eps += num(f.cell(s("lbQTRdata"), row, 2));
    return eps;
}
}

void Evaluation::completeRatios()
{
    FormView& f = mForm;
    const double growth = numOf(f, "EstEPSGrowth");

    // 1. One-year projection of the four-quarter EPS.
    Guarded projPE;
    const double eps = currentEps(f);
    if (!emptyText(f, "EstEPSGrowth") && eps != 0.0) {
        const double projEps = eps * (1.0 + growth / 100.0);
        projPE = safeDiv(numOf(f, "efCurrentPrice"), projEps);
        f.setText(s("stprojratio"), s("Projected PE Ratio of [") + fmt(projPE, s("#.0"))
                                        + s("] Based on Projected EPS [$") + fmt(projEps, s("#.0")) + u']');
        mRecord.setLine(SSGRecord::ProjectedPE, fmt(projPE, s("#.0")));
        const Guarded rv = projPE ? safeDiv(100.0 * projPE.value, numOf(f, "stAvePE")) : Guarded{};
        f.setText(s("stProjRV"), s("Proj Rel Value = ") + percent(fmt(rv, s("#.0"))));
        mState.RV = fmt(rv, s("#.00"));
    } else {
        // No projection for this record: the blanks, not an earlier record's figures.
        f.setText(s("stprojratio"), s("Projected PE Ratio of [ ] Based on Projected EPS [ ]"));
        f.setText(s("stProjRV"), s("Projected RV"));
        mState.RV.clear();
    }

    // 2. The stored selected low price.
    if (!mRecord.isEmpty(SSGRecord::SelectedLowPrice))
        f.setText(s("efLowPrice"), fmt(mRecord.value(SSGRecord::SelectedLowPrice), s("-#.0")));

    // The current P/E of this pass, which the PEG ratio uses.
    CalculateRV();

    // 3. PEG ratios.
    const bool currentKnown = f.text(s("stCurrentPE")) != QLatin1String("NMF");
    const Guarded peg = currentKnown ? safeDiv(numOf(f, "stCurrentPE"), growth) : Guarded{};
    const Guarded projPeg = projPE ? safeDiv(projPE.value, growth) : Guarded{};
    f.setText(s("stPEG"), s("PEG Ratio = ") + fmt(peg, s("#.00")));
    f.setText(s("stProjPEG"), s("Proj PEG = ") + fmt(projPeg, s("#.00")));
    mState.PEGratio = fmt(projPeg, s("#.00"));
}

void Evaluation::CalculateRV()
{
    FormView& f = mForm;
    const double eps = currentEps(f);
    const Guarded pe = emptyText(f, "efCurrentPrice") ? Guarded{} : safeDiv(numOf(f, "efCurrentPrice"), eps);
    f.setText(s("stCurrentPE"), fmt(pe, s("-#.0")));
    f.setText(s("stCurrentRatio"), s("Current PE Ratio Based on Current EPS [$") + fmt(eps, s("-#.00")) + u']');
    const Guarded rv = pe ? safeDiv(100.0 * numOf(f, "stCurrentPE"), numOf(f, "stAvePE")) : Guarded{};
    f.setText(s("stRelValue"), s("Relative Value = ") + percent(fmt(rv, s("-#.0"))));
}
