// SPDX-License-Identifier: GPL-3.0-or-later
// Section 5: current and five-year yields, price appreciation, average total return and the
// compounded annual returns of the "P.A.R" and "Tot. Ret." columns.
#include "engine/evaluation/evalsupport.h"
#include "engine/evaluation/evaluation.h"

#include <cmath>

using namespace evalsupport;
using numtext::fmt;
using numtext::Guarded;
using numtext::num;

void Evaluation::completeSection5()
{
    FormView& f = mForm;
    const double P = numOf(f, "efCurrentPrice");
    const double H = numOf(f, "efHighPrice");
    const double projEps = numOf(f, "efProjEPS");
    const double payout = numOf(f, "efAvePayout");
    const QString highText = f.text(QStringLiteral("efHighPrice"));

    // 1. Five-year yield. Without a growth estimate there is none: an earlier record's yield
    // must not stand for this one.
    double E5 = 0.0, Y5 = 0.0;
    const bool growthGiven = !emptyText(f, "EstEPSGrowth");
    if (growthGiven)
        E5 = graphEps(lastPlottedYear()) * std::pow(1.0 + numOf(f, "EstEPSGrowth") / 100.0, 3.0);
    if (growthGiven && P != 0.0 && numOf(f, "stAvePayout") != 0.0) {
        Y5 = payout * E5 / P;
        f.setText(QStringLiteral("st5YrYield"), s("Ave. 5 Yr. Yield = (Ave. EPS(5Yr) * Ave. Payout)÷Current Price = (")
                                       + fmt(E5, QStringLiteral("-#.00")) + QStringLiteral(" * ") + f.text(QStringLiteral("efAvePayout")) + QStringLiteral(")/")
                                       + fmt(P, QStringLiteral("#.0")) + QStringLiteral(" = ") + fmt(Y5, QStringLiteral("-#.0")) + u'%');
    } else {
        f.setText(QStringLiteral("st5YrYield"), QStringLiteral("5 Yr. Yield = 0.0%"));
    }
    mState.pr5YrYield = Y5;

    // 2. Simple appreciation and average total return (of the shown one-decimal figures).
    const double AP = (H == 0.0 || P == 0.0) ? 0.0 : ((100.0 * H / P) - 100.0) / 5.0;
    f.setText(QStringLiteral("stPriceTarget"), s("Price Appreciation = ((100*Projected High Price÷Current Price)-100)÷5 = ")
                                      + fmt(AP, QStringLiteral("-#.0")) + QStringLiteral(" %"));
    const double total = num(fmt(Y5, QStringLiteral("-#.0"))) + num(fmt(AP, QStringLiteral("-#.0")));
    f.setText(QStringLiteral("stAveTotReturn"), QStringLiteral("Average Total Return = Price Appreciation+Ave. 5 Yr. Yield = ")
                                       + fmt(total, QStringLiteral("-#.0")) + QStringLiteral(" %"));

    // 3. Average yield at the average P/E.
    const double avePE = (numOf(f, "efAveHighPE") + numOf(f, "efAveLowPE")) / 2.0;
    const double YA = (avePE == 0.0 || E5 == 0.0) ? 0.0 : payout / avePE;
    f.setText(QStringLiteral("stAveYield"), fmt(YA, QStringLiteral("-#.0")) + u'%');

    // 4. Current yield.
    double CY = 0.0;
    if (!mRecord.isEmpty(SSGRecord::CurrentDividend)) {
        const double D = mRecord.value(SSGRecord::CurrentDividend);
        CY = (D == 0.0 || P == 0.0) ? 0.0 : D / P;
        f.setText(QStringLiteral("stCurrentYield"), s("Current Yield = (100 * Current Dividend)÷Current Price = 100 * ")
                                           + fmt(D, QStringLiteral("-#.00")) + QStringLiteral(" / ") + fmt(P, QStringLiteral("-#.0")) + QStringLiteral(" = ")
                                           + fmt(CY, QStringLiteral("-#.0%")));
        const bool percentUnit = mOps.AAII() == QLatin1String("AAII") && mOps.DataService() == QLatin1String("Folder");
        mRecord.setLine(SSGRecord::CurrentYield, fmt(percentUnit ? 100.0 * CY : CY, QStringLiteral("#.000")));
    }

    // 5. Yield at the forecast high price.
    const double YH = H == 0.0 ? 0.0 : payout * projEps / H;
    f.setText(QStringLiteral("stAveYield1"), fmt(YH, QStringLiteral("-#.0")) + u'%');

    // 6, 7. Appreciation to the forecast high price, compounded over five years.
    Guarded AH{0.0, true};
    double R = 0.0;
    if (P != 0.0 && H != 0.0) {
        R = H / P;
        AH = fiveYearRate(R);
    }
    f.setText(QStringLiteral("stAppreciation"), percent(fmt(AH, QStringLiteral("-#.0"))));
    if (fmt(R, QStringLiteral("-#.00")) == QLatin1String("0.00") && highText == QLatin1String("0.00"))
        f.setText(QStringLiteral("stAppreciation"), QStringLiteral("0.0%"));

    // 8.3 Compounded annual return of the "Tot. Ret." column.
    Guarded AC{0.0, true};
    if (P != 0.0)
        AC = fiveYearRate(H / P);
    const Guarded T = AC ? Guarded{AC.value + YH, true} : Guarded{};
    f.setText(QStringLiteral("stReturn"), percent(fmt(T, QStringLiteral("-#.0"))));
    mRecord.setLine(SSGRecord::CompoundAnnualReturn, fmt(T, QStringLiteral("-#.0")));
    // No forecast high price: no return either, also where the mask writes a zero as ".0".
    if (AC && fmt(AC.value, QStringLiteral("-#.00")) == QLatin1String("-100.00") && H == 0.0) {
        f.setText(QStringLiteral("stReturn"), QStringLiteral("0.0% "));
        mRecord.setLine(SSGRecord::CompoundAnnualReturn, QString());
    }
    // Without a price there is nothing to compound from: the record keeps no return.
    if (P == 0.0)
        mRecord.setLine(SSGRecord::CompoundAnnualReturn, QString());
    f.setTextColor(QStringLiteral("stReturn"), (!T || T.value < 15.0) ? Red : Black);

    // 8.4 Appreciation of the "P.A.R" column: projected EPS at the average P/E.
    Guarded PA{0.0, true};
    if (P != 0.0 && projEps != 0.0 && avePE != 0.0)
        PA = fiveYearRate(projEps * avePE / P);

    Guarded par;
    if (CY == 0.0) {
        f.setText(QStringLiteral("stCurrentYield"), QStringLiteral("Current Yield = 0.00%"));
        if (PA && PA.value == -100.0)
            PA.value = 0.0;
        par = PA;
    } else {
        par = PA ? Guarded{numOf(f, "stAveYield") + PA.value, true} : Guarded{};
    }
    f.setText(QStringLiteral("stAveReturn"), percent(fmt(PA, QStringLiteral("-#.0"))));
    f.setText(QStringLiteral("stPAR"), percent(fmt(par, QStringLiteral("-#.0"))));
    f.setTextColor(QStringLiteral("stPAR"), (!par || par.value < 15.0) ? Red : Black);
}
