// SPDX-License-Identifier: GPL-3.0-or-later
// Sections A and B of the evaluation: the average P/E, EPS and price fields and the candidate
// buttons of the selected low price.
#include "analysis/entry/evalentrysupport.h"

#include "engine/record/ssgrecord.h"

using namespace evalentry;
using numtext::fmt;
using numtext::num;

namespace {

const QString kAveLowPE = QStringLiteral("efAveLowPE");
const QString kLowEPS = QStringLiteral("efLowEPS");
const QString kLowPrice = QStringLiteral("efLowPrice");
const QString kAveHighPE = QStringLiteral("efAveHighPE");
const QString kProjEPS = QStringLiteral("efProjEPS");
const QString kHighPrice = QStringLiteral("efHighPrice");

// Any key but the ones that commit or move on marks a field as the user's own.
bool typedKey(const QString& key) { return !commitKey(key) && !tabKey(key); }

// The forecast high price: estimated high EPS times average high P/E.
QString product(const FormView& f)
{
    return fmt(num(f.text(kProjEPS)) * num(f.text(kAveHighPE)), s("-#.0"));
}

// Line 112 takes the field only while it differs from the history table's average.
void commitAveLowPE(EvalEntryContext& g)
{
    const QString text = formatField(g.form, kAveLowPE, "-#.0");
    // A value apart from the history's average is the user's own, and stays through recomputing.
    g.state.aveLowPEOwn = text != g.form.text(s("stAveLowPE"));
    if (g.state.aveLowPEOwn)
        g.ssgdata.setLine(SSGRecord::AverageLowPE, text);
}

void commitLowPrice(EvalEntryContext& g)
{
    // An empty field is no selected low price: it stays empty rather than becoming a price of 0.
    QString text;
    if (!blankText(g.form.text(kLowPrice)))
        text = formatField(g.form, kLowPrice, "#.0");
    else
        g.form.setText(kLowPrice, text);
    g.ssgdata.setLine(SSGRecord::SelectedLowPrice, text);
    completeSection3(g);
}

} // namespace

// ---------------------------------------------------------------- section B

void efAveLowPE_Open(EvalEntryContext& g)
{
    const QString stored = g.ssgdata.line(SSGRecord::AverageLowPE);
    // An empty line 112 holds no value of the user's own: a new, empty window shows the field
    // empty and black like its neighbours, not a red ".0".
    const bool own = !blankText(stored) && stored != g.form.text(s("stAveLowPE"));
    g.state.lowpechange = own;
    g.state.aveLowPEOwn = own;
    const QString field = g.form.text(kAveLowPE);
    g.form.setText(kAveLowPE, !own && blankText(field) ? QString() : fmt(num(own ? stored : field), s("-#.0")));
    g.form.setTextColor(kAveLowPE, own ? Red : Black);
}

void efAveLowPE_LostFocus(EvalEntryContext& g)
{
    commitAveLowPE(g);
    completeSection3(g);
}

bool efAveLowPE_KeyDown(EvalEntryContext& g, const QString& key)
{
    if (commitKey(key)) {
        commitAveLowPE(g);
        completeSection3(g);
    }
    else if (typedKey(key)) {
        g.state.lowpechange = true;
        g.state.aveLowPEOwn = true;
    }
    return false;
}

bool efAveLowPE_MouseDown(EvalEntryContext& g)
{
    g.state.lowpechange = true;
    return false;
}

void efLowEPS_LostFocus(EvalEntryContext& g)
{
    // Last year's EPS is the field's default; only another value is stored as the low EPS.
    const QString text = formatField(g.form, kLowEPS, "-#.00");
    if (text == g.ssgdata.line(SSGRecord::AnnualEPS + 9))
        return;
    g.ssgdata.setLine(SSGRecord::LowEPS, text);
    completeSection3(g);
}

bool efLowEPS_KeyDown(EvalEntryContext& g, const QString& key)
{
    if (typedKey(key))
        g.state.lowepschange = true;
    if (commitKey(key)) {
        formatField(g.form, kLowEPS, "-#.000");
        completeSection3(g);
    }
    return false;
}

void efLowPrice_Open(EvalEntryContext& g)
{
    if (!g.ssgdata.isEmpty(SSGRecord::SelectedLowPrice))
        g.form.setText(kLowPrice, fmt(g.ssgdata.value(SSGRecord::SelectedLowPrice), s("#.0")));
}

void efLowPrice_LostFocus(EvalEntryContext& g)
{
    commitLowPrice(g);
}

bool efLowPrice_KeyDown(EvalEntryContext& g, const QString& key)
{
    if (commitKey(key))
        commitLowPrice(g);
    if (tabKey(key)) {
        focusField(g, kAveHighPE, 0, 10);
        return true;
    }
    // A value of the user's own is none of the candidates.
    for (int i = 1; i <= 5; ++i)
        g.form.setChecked(s("RadioButton1(%1)").arg(i), false);
    return false;
}

void RadioButton1_Action(EvalEntryContext& g, int index)
{
    static const char* const candidates[] = {"efCalcLow", "efAveLowPrice", "efSevereLow", "efDivSupport",
                                             "efPriceVariant"};
    if (index >= 1 && index <= 5) {
        QString text = g.form.text(s(candidates[index - 1]));
        // A candidate that could not be computed offers no price, as an empty one does.
        if (text == QLatin1String("NMF"))
            text.clear();
        g.form.setText(kLowPrice, text);
    }
    g.ssgdata.setLine(SSGRecord::SelectedLowPrice, g.form.text(kLowPrice));
    completeSection3(g);
}

// ---------------------------------------------------------------- section A

void efAveHighPE_LostFocus(EvalEntryContext& g)
{
    FormView& f = g.form;
    f.setText(kHighPrice, product(f));
    g.state.aveHighPEOwn = fmt(num(f.text(kAveHighPE)), s("-#.0")) != f.text(s("stAveHighPE"));
    if (g.state.aveHighPEOwn)
        g.ssgdata.setLine(SSGRecord::AverageHighPE, fmt(num(f.text(kAveHighPE)), s("-#.0")));
    g.ssgdata.setLine(SSGRecord::ProjEPS, fmt(num(f.text(kProjEPS)), s("-#.0")));
    g.ssgdata.setLine(SSGRecord::ForecastHighPrice, product(f));
    formatField(f, kAveHighPE, "-#.0");
    completeSection3(g);
}

bool efAveHighPE_KeyDown(EvalEntryContext& g, const QString& key)
{
    FormView& f = g.form;
    if (commitKey(key)) {
        const QString text = formatField(f, kAveHighPE, "-#.0");
        g.state.aveHighPEOwn = text != f.text(s("stAveHighPE"));
        f.setText(kHighPrice, product(f));
        g.ssgdata.setLine(SSGRecord::AverageHighPE, text);
        g.ssgdata.setLine(SSGRecord::EstHighEPS, fmt(num(f.text(kProjEPS)), s("-#.0")));
        g.ssgdata.setLine(SSGRecord::ForecastHighPrice, product(f));
        completeSection3(g);
    }
    else if (typedKey(key)) {
        g.state.highpechange = true;
        g.state.aveHighPEOwn = true;
    }
    return false;
}

void efProjEPS_LostFocus(EvalEntryContext& g)
{
    FormView& f = g.form;
    const double eps = num(f.text(kProjEPS));
    if (g.state.lastepsplotted == 0.0 || eps == g.ssgdata.value(SSGRecord::ProjEPS))
        return;
    // The growth rate that this EPS implies; without one (a loss against a profit) the growth
    // estimate stays as it was.
    if (const numtext::Guarded rate = evalsupport::impliedEpsGrowth(eps, g.state.lastepsplotted, g.state.lastyearnumplotted)) {
        f.setText(s("EstEPSGrowth"), fmt(100.0 * rate.value, s("-#.0")));
        g.ssgdata.setLine(SSGRecord::EstEPSGrowth, numtext::dtf(rate.value));
    }
    f.setText(kHighPrice, product(f));
    g.ssgdata.setLine(SSGRecord::AverageHighPE, fmt(num(f.text(kAveHighPE)), s("-#.0")));
    g.ssgdata.setLine(SSGRecord::ProjEPS, fmt(eps, s("-#.00")));
    g.ssgdata.setLine(SSGRecord::ForecastHighPrice, product(f));
    formatField(f, kProjEPS, "-#.0");
    completeSection3(g);
}

bool efProjEPS_KeyDown(EvalEntryContext& g, const QString& key)
{
    FormView& f = g.form;
    if (typedKey(key))
        g.state.highepschange = true;
    if (commitKey(key)) {
        if (g.state.lastepsplotted != 0.0) {
            const numtext::Guarded rate =
                evalsupport::impliedEpsGrowth(num(f.text(kProjEPS)), g.state.lastepsplotted, g.state.lastyearnumplotted);
            if (rate) {
                f.setText(s("EstEPSGrowth"), fmt(100.0 * rate.value, s("-#.00")));
                g.ssgdata.setLine(SSGRecord::EstEPSGrowth, fmt(rate.value, s("-#.00")));
            }
        }
        const QString text = formatField(f, kProjEPS, "-#.00");
        f.setText(kHighPrice, product(f));
        g.ssgdata.setLine(SSGRecord::AverageHighPE, fmt(num(f.text(kAveHighPE)), s("-#.0")));
        g.ssgdata.setLine(SSGRecord::EstHighEPS, text);
        g.ssgdata.setLine(SSGRecord::ForecastHighPrice, product(f));
        completeSection3(g);
    }
    return false;
}

void efHighPrice_Open(EvalEntryContext& g)
{
    FormView& f = g.form;
    if (!g.ssgdata.isEmpty(SSGRecord::ForecastHighPrice)) {
        f.setText(kHighPrice, fmt(g.ssgdata.value(SSGRecord::ForecastHighPrice), s("#.0")));
        return;
    }
    if (!f.text(kAveHighPE).isEmpty() && !f.text(kProjEPS).isEmpty()) {
        const QString text = product(f);
        f.setText(kHighPrice, text);
        g.ssgdata.setLine(SSGRecord::ForecastHighPrice, text);
    }
}

void efHighPrice_LostFocus(EvalEntryContext& g)
{
    const QString text = product(g.form);
    g.form.setText(kHighPrice, text);
    g.ssgdata.setLine(SSGRecord::ForecastHighPrice, text);
}
