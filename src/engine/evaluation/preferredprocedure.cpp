// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/evaluation/preferredprocedure.h"

#include "engine/evaluation/evalsupport.h"
#include "engine/evaluation/evaluation.h"
#include "engine/evaluation/formview.h"

#include <cmath>

using namespace evalsupport;
using numtext::dtf;
using numtext::fmt;
using numtext::num;

// Works out the Preferred Procedure dialog from the text of its own fields, which are its working
// state. LostFocus carries an edit on to earnings and total, TextChange puts a changed total back
// into its mask, and Use hands the total to the analysis window held in target. Income is filled
// from outside, by Evaluation::PreferredProcedure, and Use calls that method again after the
// projected EPS has changed.
double PreferredProcedureForm::earnings() const
{
    const FormView& f = mFields;
    return numOf(f, "efsales") - numOf(f, "efexpenses") - numOf(f, "eftaxes") - numOf(f, "efprefdiv");
}

// Names are matched in lower case, so the caller's spelling does not matter; a field not listed
// here changes nothing.
void PreferredProcedureForm::LostFocus(const QString& field)
{
    FormView& f = mFields;
    const QString name = field.toLower();
    // The plain text of a quotient that cannot be computed (no shares) is "NMF".
    auto total = [&] { f.setText(QStringLiteral("eftotal"), dtf(earnings() / numOf(f, "efnumshares"))); };
    auto ownMasked = [&] { f.setText(field, fmt(num(f.text(field)), QStringLiteral("-#.00"))); };
    if (name == QLatin1String("efsales") || name == QLatin1String("efexpenses")) {
        // Masking comes first, so the sums use the rounded text: 100.456 typed counts as 100.46.
        ownMasked();
        f.setText(QStringLiteral("efEarnings"), dtf(earnings()));
        total();
    } else if (name == QLatin1String("eftaxes") || name == QLatin1String("efprefdiv")) {
        ownMasked();
        total();
        f.setText(QStringLiteral("efEarnings"), dtf(earnings()));
    } else if (name == QLatin1String("efnumshares")) {
        // The division comes before the mask, so the total uses the shares as typed: 12.346
        // divides as such and only then shows as 12.35.
        total();
        ownMasked();
    } else if (name == QLatin1String("eftaxrate")) {
        // Taxes follow from Income as last filled, not from the sales and expenses fields: a rate
        // of 30 on an Income of 200 gives 60.00.
        f.setText(QStringLiteral("eftaxes"), fmt(numOf(f, "eftaxrate") / 100.0 * Income, QStringLiteral("-#.00")));
        f.setText(QStringLiteral("efEarnings"), dtf(earnings()));
        total();
    }
}

void PreferredProcedureForm::TextChange(const QString& field)
{
    if (field.compare(QLatin1String("eftotal"), Qt::CaseInsensitive) != 0 || mInTotalChange)
        return;
    if (mFields.text(QStringLiteral("eftotal")) == QLatin1String("NMF"))
        return;   // no total (no shares) stays said so, not shown as zero
    // Rewriting its own text is no new change.
    mInTotalChange = true;
    mFields.setText(QStringLiteral("eftotal"), fmt(numOf(mFields, "eftotal"), QStringLiteral("-#.00")));
    // Left set, the flag would make every later change of the total be ignored.
    mInTotalChange = false;
}

void PreferredProcedureForm::efEarnings_Open()
{
    mFields.setText(QStringLiteral("efEarnings"), fmt(earnings(), QStringLiteral("-#.00")));
}

QString PreferredProcedureForm::whyTotalUnusable() const
{
    // An empty total reads as zero, as every field of the dialog does; "NMF" is no total.
    const QString total = mFields.text(QStringLiteral("eftotal")).trimmed();
    if (total.isEmpty() || numtext::holdsNumber(total))
        return {};
    return s("The total cannot be computed without the number of shares outstanding, so it is not used.\r\n"
             "Enter the shares and press Tab, or choose Cancel.");
}

bool PreferredProcedureForm::Use()
{
    // Checked before anything is written, so a refusal leaves the analysis untouched.
    if (!target || !whyTotalUnusable().isEmpty())
        return false;
    Evaluation& t = *target;
    FormView& w = t.form();
    AnalysisState& cx = t.state();
    const double total = numOf(mFields, "eftotal");

    w.setText(QStringLiteral("efProjEPS"), fmt(total, QStringLiteral("-#.00")));
    if (cx.lastepsplotted != 0.0) {
        // No real rate (a negative ratio): the growth estimate stays as it was.
        if (const numtext::Guarded g = impliedEpsGrowth(total, cx.lastepsplotted, cx.lastyearnumplotted)) {
            const double rate = g.value * 100.0;
            // The field takes the rate in percent, the record as a fraction: 12.00 against 0.12.
            w.setText(QStringLiteral("EstEPSGrowth"), fmt(rate, QStringLiteral("-#.00")));
            t.record().setLine(SSGRecord::EstEPSGrowth, numtext::fmtFloat(float(rate / 100.0), QStringLiteral("-#.00")));
        }
    }
    cx.highepschange = true;
    w.setTextColor(QStringLiteral("efProjEPS"), Red);
    t.CompleteSection3();
    // Must precede GetPrefRate, which reads the preferred EPS and the year count this call stores
    // in the state.
    t.PreferredProcedure();
    t.showPrefRate(t.GetPrefRate(), false);
    if (w.selectedIndex(QStringLiteral("TabPanel1")) == 1) {
        t.ops().GraphData();
        t.ops().RefreshCanv(true);
    }
    return true;
}
