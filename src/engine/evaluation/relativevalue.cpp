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
        eps += num(f.cell(QStringLiteral("lbQTRdata"), row, 2));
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
        f.setText(QStringLiteral("stprojratio"), QStringLiteral("Projected PE Ratio of [") + fmt(projPE, QStringLiteral("#.0"))
                                        + QStringLiteral("] Based on Projected EPS [$") + fmt(projEps, QStringLiteral("#.0")) + u']');
        mRecord.setLine(SSGRecord::ProjectedPE, fmt(projPE, QStringLiteral("#.0")));
        const Guarded rv = projPE ? safeDiv(100.0 * projPE.value, numOf(f, "stAvePE")) : Guarded{};
        f.setText(QStringLiteral("stProjRV"), QStringLiteral("Proj Rel Value = ") + percent(fmt(rv, QStringLiteral("#.0"))));
        mState.RV = fmt(rv, QStringLiteral("#.00"));
    } else {
        // No projection for this record: the blanks, not an earlier record's figures.
        f.setText(QStringLiteral("stprojratio"), QStringLiteral("Projected PE Ratio of [ ] Based on Projected EPS [ ]"));
        f.setText(QStringLiteral("stProjRV"), QStringLiteral("Projected RV"));
        mState.RV.clear();
    }

    // 2. The stored selected low price.
    if (!mRecord.isEmpty(SSGRecord::SelectedLowPrice))
        f.setText(QStringLiteral("efLowPrice"), fmt(mRecord.value(SSGRecord::SelectedLowPrice), QStringLiteral("-#.0")));

    // The current P/E of this pass, which the PEG ratio uses.
    CalculateRV();

    // 3. PEG ratios.
    const bool currentKnown = f.text(QStringLiteral("stCurrentPE")) != QLatin1String("NMF");
    const Guarded peg = currentKnown ? safeDiv(numOf(f, "stCurrentPE"), growth) : Guarded{};
    const Guarded projPeg = projPE ? safeDiv(projPE.value, growth) : Guarded{};
    f.setText(QStringLiteral("stPEG"), QStringLiteral("PEG Ratio = ") + fmt(peg, QStringLiteral("#.00")));
    f.setText(QStringLiteral("stProjPEG"), QStringLiteral("Proj PEG = ") + fmt(projPeg, QStringLiteral("#.00")));
    mState.PEGratio = fmt(projPeg, QStringLiteral("#.00"));
}

void Evaluation::CalculateRV()
{
    FormView& f = mForm;
    const double eps = currentEps(f);
    const Guarded pe = emptyText(f, "efCurrentPrice") ? Guarded{} : safeDiv(numOf(f, "efCurrentPrice"), eps);
    f.setText(QStringLiteral("stCurrentPE"), fmt(pe, QStringLiteral("-#.0")));
    f.setText(QStringLiteral("stCurrentRatio"), QStringLiteral("Current PE Ratio Based on Current EPS [$") + fmt(eps, QStringLiteral("-#.00")) + u']');
    const Guarded rv = pe ? safeDiv(100.0 * numOf(f, "stCurrentPE"), numOf(f, "stAvePE")) : Guarded{};
    f.setText(QStringLiteral("stRelValue"), QStringLiteral("Relative Value = ") + percent(fmt(rv, QStringLiteral("-#.0"))));
}
