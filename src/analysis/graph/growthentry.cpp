// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/graph/growthentry.h"

#include "engine/evaluation/evalsupport.h"
#include "engine/record/ssgrecord.h"

#include <cmath>

namespace {

// Turns a growth rate typed in percent into a fraction in the record, then brings the field, graph
// and edit mark in line with it. Return or Enter commits at once; losing focus commits only when
// the field no longer matches its record line, so a commit by key is not normally repeated on
// leaving. Sales and EPS store their own lines, and sales goes on to update the preferred rate.
const QString kSales = QStringLiteral("EstSalesGrowth");
const QString kEPS = QStringLiteral("EstEPSGrowth");
const QString kRateMask = QStringLiteral("-#.00");

bool commitKey(const QString& key) { return key == QLatin1String("\r") || key == QLatin1String("\x03"); }

// What every sales commit does once the rate is stored.
void salesCommitted(GraphContext& cx)
{
    // The rate's line must already be set here, since the callers store it before the graph is
    // rebuilt and repainted.
    cx.graphData();
    cx.refreshCanv();
    if (cx.calls.PreferredProcedure)
        cx.calls.PreferredProcedure();
    // Read after PreferredProcedure has run; the rate is in percent, so 10.5 is stored as 0.1050.
    const float r = cx.calls.GetPrefRate ? cx.calls.GetPrefRate() : 0.0f;
    cx.form.setText(QStringLiteral("stPrefGrowthRate"),
                    QStringLiteral("Preferred EPS Growth Rate = ") + evalsupport::percent(numtext::fmt(double(r), kRateMask)));
    if (std::isfinite(r))   // without a rate the stored one stays
        cx.ssgdata.setLine(SSGRecord::PrefGrowthRate, numtext::fmt(double(r) / 100, QStringLiteral("-#.0000")));
    cx.form.setVisible(QStringLiteral("stPrefGrowthRate"), true);
    cx.textHasChanged();
}

void epsCommit(GraphContext& cx)
{
    const double v = numtext::num(cx.form.text(kEPS));
    // Four decimals of the fraction equal two of the percent: 12.34 is stored as 0.1234, which
    // showsLine later finds equal to the field.
    cx.ssgdata.setLine(SSGRecord::EstEPSGrowth, numtext::fmt(v / 100, QStringLiteral("-#.0000")));
    cx.form.setText(kEPS, numtext::fmt(v, kRateMask));
    cx.graphData();
    cx.refreshCanv();
    cx.textHasChanged();
}

// The field shows the rate its line holds: leaving it after a look is no edit.
bool showsLine(const GraphContext& cx, const QString& field, int line)
{
    const QString stored = cx.ssgdata.line(line);
    // Both sides are rounded to two decimals, so "12.5" matches a stored 0.125. A blank line never
    // matches, so a first entry is committed.
    return !blankText(stored)
           && numtext::fmt(numtext::num(cx.form.text(field)), kRateMask) == numtext::fmt(100 * numtext::num(stored), kRateMask);
}

} // namespace

void EstSalesGrowth_LostFocus(GraphContext& cx)
{
    const QString text = cx.form.text(kSales);
    if (blankText(text) || showsLine(cx, kSales, SSGRecord::EstSalesGrowth))
        return;
    const double v = numtext::num(text);
    cx.ssgdata.setLine(SSGRecord::EstSalesGrowth, numtext::fmt(v / 100, QStringLiteral("-#.000")));
    cx.form.setText(kSales, numtext::fmt(v, kRateMask));
    salesCommitted(cx);
}

bool EstSalesGrowth_KeyDown(GraphContext& cx, const QString& key)
{
    if (!commitKey(key) || blankText(cx.form.text(kSales)))
        return false;
    // Rounding the field first makes the line hold what is shown: 7.128 becomes 7.13, then 0.0713.
    cx.form.setText(kSales, numtext::fmt(numtext::num(cx.form.text(kSales)), kRateMask));
    cx.ssgdata.setLine(SSGRecord::EstSalesGrowth, numtext::dtf(numtext::num(cx.form.text(kSales)) / 100));
    salesCommitted(cx);
    return false;
}

void EstEPSGrowth_LostFocus(GraphContext& cx)
{
    if (!blankText(cx.form.text(kEPS)) && !showsLine(cx, kEPS, SSGRecord::EstEPSGrowth))
        epsCommit(cx);
}

bool EstEPSGrowth_KeyDown(GraphContext& cx, const QString& key)
{
    if (commitKey(key) && !blankText(cx.form.text(kEPS))) {
        epsCommit(cx);
        // Only a commit by key reaches this call; leaving the field does not.
        if (cx.calls.ChangeTitle)
            cx.calls.ChangeTitle();
    }
    if (!commitKey(key) && key != QLatin1String("\t"))
        cx.window.highepschange = false;
    return false;
}
