// SPDX-License-Identifier: GPL-3.0-or-later
// The preferred-method EPS: projected sales less expenses at the five-year average pretax
// margin, less taxes and the preferred dividend, per common share.
#include "engine/evaluation/evalsupport.h"
#include "engine/evaluation/evaluation.h"
#include "engine/evaluation/preferredprocedure.h"

using namespace evalsupport;
using numtext::fmt;
using numtext::num;

void Evaluation::PreferredProcedure()
{
    FormView& f = mForm;
    double N = 0.0;
    if (!emptyText(f, "efCommonAuth"))
        N = numOf(f, "efCommonAuth");
    else if (!emptyText(f, "efCommonIssued"))
        N = numOf(f, "efCommonIssued");

    const double S = mState.ProjSales;
    if (!(S > 0.0))
        return;

    const int k = lastPlottedYear();
    mState.Prefyears = k;
    // With every year left out there is no year to take a tax rate from: no taxes.
    const double t = k >= 1 ? num(f.cell(QStringLiteral("lbAnnualData"), k - 1, 8)) : 0.0;
    const double m = num(f.cell(QStringLiteral("lbSection2"), 0, 10));

    const double X = S * (1.0 - m / 100.0);
    const double P = S - X;
    const double T = P * (t / 100.0);
    double V = 0.0;
    if (N > 0.0) {
        const double D = numOf(f, "efPrefDiv");
        V = ((S - X) - T - D) / N;
        mState.preferred = float(V);
        f.setText(QStringLiteral("stpreferred"), QStringLiteral("Preferred Method EPS = $") + fmt(V, QStringLiteral("-#.00")));
    } else {
        f.setText(QStringLiteral("stpreferred"), QStringLiteral("Preferred Method EPS   = Undefined"));
    }
    f.setVisible(QStringLiteral("stpreferred"), true);
    mRecord.setLine(SSGRecord::PreferredEPS, fmt(V, QStringLiteral("-#.00")));

    PreferredProcedureForm* screen = mOps.PreferredScreen();
    if (!screen)
        return;
    FormView& d = screen->fields();
    d.setText(QStringLiteral("efsales"), fmt(S, QStringLiteral("#.00")));
    d.setText(QStringLiteral("efexpenses"), fmt(X, QStringLiteral("#.00")));
    d.setText(QStringLiteral("eftaxes"), fmt(T, QStringLiteral("#.00")));
    d.setText(QStringLiteral("efprefdiv"), f.text(QStringLiteral("efPrefDiv")));
    d.setText(QStringLiteral("efnumshares"), numtext::dtf(N));
    d.setText(QStringLiteral("eftaxrate"), fmt(100.0 * (t / 100.0), QStringLiteral("#.0")));
    d.setText(QStringLiteral("efEarnings"), fmt((S - X - T) - numOf(f, "efPrefDiv"), QStringLiteral("-#.00")));
    screen->Income = P;
    // Without shares there is no total to show, nor to use.
    d.setText(QStringLiteral("eftotal"), N > 0.0 ? fmt(V, QStringLiteral("#.00")) : QStringLiteral("NMF"));
}
