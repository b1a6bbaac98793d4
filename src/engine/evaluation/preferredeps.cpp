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
    const double t = k >= 1 ? num(f.cell(s("lbAnnualData"), k - 1, 8)) : 0.0;
    const double m = num(f.cell(s("lbSection2"), 0, 10));

    const double X = S * (1.0 - m / 100.0);
    const double P = S - X;
    const double T = P * (t / 100.0);
    double V = 0.0;
    if (N > 0.0) {
        const double D = numOf(f, "efPrefDiv");
        V = ((S - X) - T - D) / N;
        mState.preferred = float(V);
        f.setText(s("stpreferred"), s("Preferred Method EPS = $") + fmt(V, s("-#.00")));
    } else {
        f.setText(s("stpreferred"), s("Preferred Method EPS   = Undefined"));
    }
    f.setVisible(s("stpreferred"), true);
    mRecord.setLine(SSGRecord::PreferredEPS, fmt(V, s("-#.00")));

    PreferredProcedureForm* screen = mOps.PreferredScreen();
    if (!screen)
        return;
    FormView& d = screen->fields();
    d.setText(s("efsales"), fmt(S, s("#.00")));
    d.setText(s("efexpenses"), fmt(X, s("#.00")));
    d.setText(s("eftaxes"), fmt(T, s("#.00")));
    d.setText(s("efprefdiv"), f.text(s("efPrefDiv")));
    d.setText(s("efnumshares"), numtext::dtf(N));
    d.setText(s("eftaxrate"), fmt(100.0 * (t / 100.0), s("#.0")));
    d.setText(s("efEarnings"), fmt((S - X - T) - numOf(f, "efPrefDiv"), s("-#.00")));
    screen->Income = P;
    // Without shares there is no total to show, nor to use.
    d.setText(s("eftotal"), N > 0.0 ? fmt(V, s("#.00")) : s("NMF"));
}
