// SPDX-License-Identifier: GPL-3.0-or-later
// The evaluation as a whole: the order of the stages of sections 4 and 5, the change
// reactions of the fields it writes, and what each input recomputes.
#include "engine/evaluation/evaluation.h"

#include "engine/evaluation/evalsupport.h"
#include "engine/evaluation/formview.h"

#include <QHash>

using namespace evalsupport;
using numtext::fmt;
using numtext::num;

// Each write that changes a text on the connected form comes back into this object before the
// write returns, so one edit can set off a chain: a new average high P/E rewrites the forecast
// high price, and that write stores its record line and reruns sections 4 and 5. A depth counter
// shared by the runs and the reactions ends that chain. User edits enter separately through
// recompute, which maps the control's name to the stages to run. The reactions work only after
// connect, and the form, record, state and ops are held by reference, so they must outlive this
// object.
Evaluation::Evaluation(FormView& form, SSGRecord& record, AnalysisState& state, AnalysisWindowOps& ops)
    : mForm(form), mRecord(record), mState(state), mOps(ops)
{
}

// The listener captures this object, so it must not stay on the form afterwards. A form that was
// never connected here keeps whatever listener it has.
Evaluation::~Evaluation()
{
    if (mConnected)
        mForm.onTextChange = nullptr;
}

void Evaluation::connect()
{
    // Replaces any listener already set, since the form holds just one. TextChange's result is
    // dropped here.
    mForm.onTextChange = [this](const QString& name) { TextChange(name); };
    mConnected = true;
}

void Evaluation::CompleteSection3()
{
    // Counts nested runs, because a stage that changes efHighPrice re-enters this method through
    // TextChange. The outer run has depth 1 and may start one at depth 2; at 2 the reaction stores
    // the price without starting a third.
    ++mSection3Depth;
    completeSection4();
    completeSection5();
    completeRatios();
    --mSection3Depth;
}

// Returns the latest year, 1 to 10, whose flag is clear: with year 10 left out and year 9 kept, it
// gives 9. Zero means every year is left out.
int Evaluation::lastPlottedYear() const
{
    for (int i = 10; i >= 1; --i)
        if (!mState.DontPlot[std::size_t(i)])
            return i;
    return 0;
}

double Evaluation::graphEps(int position) const
{
    // A graph not yet built for the record has no entry there: no EPS, like any missing input.
    if (!mGraphEps || position < 0 || std::size_t(position) >= mGraphEps->size())
        return 0.0;
    return (*mGraphEps)[std::size_t(position)];
}

bool Evaluation::TextChange(const QString& control)
{
    // Asked at every change of every field: compared without making a lowered copy, and only
    // where the lengths agree (the comparison folds case one character at a time).
    const auto is = [&](QLatin1StringView name) {
        return control.size() == name.size() && control.compare(name, Qt::CaseInsensitive) == 0;
    };
    FormView& f = mForm;
    if (is(QLatin1StringView("efavehighpe"))) {
        mState.TextHasChanged = true;
        f.setTextColor(QStringLiteral("efAveHighPE"), mState.highpechange ? Red : Black);
        // With a projected EPS of 2.50 and an average P/E of 20 the price becomes 50.0. If that
        // changes the text, sections 4 and 5 run inside this write, before the AverageHighPE line
        // below is stored.
        f.setText(QStringLiteral("efHighPrice"), fmt(numOf(f, "efProjEPS") * numOf(f, "efAveHighPE"), QStringLiteral("-#.0")));
        // A value equal to the label stAveHighPE leaves the record line as it was.
        if (f.text(QStringLiteral("efAveHighPE")) != f.text(QStringLiteral("stAveHighPE")))
            mRecord.setLine(SSGRecord::AverageHighPE, f.text(QStringLiteral("efAveHighPE")));
        return true;
    }
    if (is(QLatin1StringView("efavelowpe"))) {
        mState.TextHasChanged = true;
        f.setTextColor(QStringLiteral("efAveLowPE"), mState.lowpechange ? Red : Black);
        if (f.text(QStringLiteral("efAveLowPE")) != f.text(QStringLiteral("stAveLowPE")))
            mRecord.setLine(SSGRecord::AverageLowPE, f.text(QStringLiteral("efAveLowPE")));
        return true;
    }
    if (is(QLatin1StringView("efhighprice"))) {
        mState.TextHasChanged = true;
        mRecord.setLine(SSGRecord::ForecastHighPrice, f.text(QStringLiteral("efHighPrice")));
        // A run started from here may write this field once more; that nested run is the last.
        if (mSection3Depth < 2)
            CompleteSection3();
        return true;
    }
    if (is(QLatin1StringView("efcalclow"))) {
        mRecord.setLine(SSGRecord::CalcLow, fmt(numOf(f, "efCalcLow"), QStringLiteral("-#.0")));
        return true;
    }
    if (is(QLatin1StringView("eflowprice"))) {
        mState.TextHasChanged = true;
        return true;
    }
    if (is(QLatin1StringView("efloweps"))) {
        mState.TextHasChanged = true;
        // The comparison is between texts, against the tenth year's EPS in two decimals. The flag
        // is only ever raised here, so returning to the record's value does not clear it.
        if (f.text(QStringLiteral("efLowEPS")) != fmt(mRecord.value(SSGRecord::AnnualEPS + 9), QStringLiteral("#.00")))
            mState.lowepschange = true;
        f.setTextColor(QStringLiteral("efLowEPS"), mState.lowepschange ? Red : Black);
        return true;
    }
    // Only marks the change and colours the field; the forecast high price is not recomputed from
    // here.
    if (is(QLatin1StringView("efprojeps"))) {
        mState.TextHasChanged = true;
        f.setTextColor(QStringLiteral("efProjEPS"), mState.highepschange ? Red : Black);
        return true;
    }
    return false;
}

Evaluation::Recompute Evaluation::recomputeFor(const QString& control)
{
    // Keys must be lower case, because the lookup lowers the control's name first.
    static const QHash<QString, Recompute> map = {
        {QStringLiteral("efcurrentprice"), Recompute::Sections3to5},
        {QStringLiteral("efavehighpe"), Recompute::Sections3to5},
        {QStringLiteral("efavelowpe"), Recompute::Sections3to5},
        {QStringLiteral("efprojeps"), Recompute::Sections3to5},
        {QStringLiteral("efloweps"), Recompute::Sections3to5},
        {QStringLiteral("eflowprice"), Recompute::Sections3to5},
        {QStringLiteral("efhighprice"), Recompute::Sections3to5},
        {QStringLiteral("efavepayout"), Recompute::Sections3to5},
        {QStringLiteral("radiobutton1"), Recompute::Sections3to5},
        {QStringLiteral("estepsgrowth"), Recompute::Sections3to5},
        {QStringLiteral("rbprojection"), Recompute::Sections3to5},
        {QStringLiteral("efyearhigh"), Recompute::History},
        {QStringLiteral("efyearlow"), Recompute::History},
        {QStringLiteral("ssgrid"), Recompute::All},
        {QStringLiteral("lbsection2"), Recompute::All},
        {QStringLiteral("datazoning"), Recompute::Zoning},
        {QStringLiteral("weightedeps"), Recompute::Weighting},
    };
    QString key = control.toLower();
    if (const qsizetype paren = key.indexOf(u'('); paren > 0)
        key.truncate(paren);   // a member of a control set: "radiobutton1(3)"
    return map.value(key, Recompute::None);
}

void Evaluation::recompute(const QString& control)
{
    switch (recomputeFor(control)) {
    case Recompute::None: break;
    case Recompute::Sections3to5: CompleteSection3(); break;
    case Recompute::History:
        // The history is refilled first, so that the later sections work from the new figures.
        FillSection3();
        CompleteSection3();
        break;
    case Recompute::All:
        FillSection2();
        FillSection3();
        CompleteSection3();
        break;
    case Recompute::Zoning: _DataZoning_Action(); break;
    case Recompute::Weighting: _WeightedEPS_Action(); break;
    }
}
