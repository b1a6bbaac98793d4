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

Evaluation::Evaluation(FormView& form, SSGRecord& record, AnalysisState& state, AnalysisWindowOps& ops)
    : mForm(form), mRecord(record), mState(state), mOps(ops)
{
}

Evaluation::~Evaluation()
{
    if (mConnected)
        mForm.onTextChange = nullptr;
}

void Evaluation::connect()
{
    mForm.onTextChange = [this](const QString& name) { TextChange(name); };
    mConnected = true;
}

void Evaluation::CompleteSection3()
{
    ++mSection3Depth;
    completeSection4();
    completeSection5();
    completeRatios();
    --mSection3Depth;
}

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
    const QString c = control.toLower();
    FormView& f = mForm;
    if (c == QLatin1String("efavehighpe")) {
        mState.TextHasChanged = true;
        f.setTextColor(s("efAveHighPE"), mState.highpechange ? Red : Black);
        f.setText(s("efHighPrice"), fmt(numOf(f, "efProjEPS") * numOf(f, "efAveHighPE"), s("-#.0")));
        if (f.text(s("efAveHighPE")) != f.text(s("stAveHighPE")))
            mRecord.setLine(SSGRecord::AverageHighPE, f.text(s("efAveHighPE")));
        return true;
    }
    if (c == QLatin1String("efavelowpe")) {
        mState.TextHasChanged = true;
        f.setTextColor(s("efAveLowPE"), mState.lowpechange ? Red : Black);
        if (f.text(s("efAveLowPE")) != f.text(s("stAveLowPE")))
            mRecord.setLine(SSGRecord::AverageLowPE, f.text(s("efAveLowPE")));
        return true;
    }
    if (c == QLatin1String("efhighprice")) {
        mState.TextHasChanged = true;
        mRecord.setLine(SSGRecord::ForecastHighPrice, f.text(s("efHighPrice")));
        // A run started from here may write this field once more; that nested run is the last.
        if (mSection3Depth < 2)
            CompleteSection3();
        return true;
    }
    if (c == QLatin1String("efcalclow")) {
        mRecord.setLine(SSGRecord::CalcLow, fmt(numOf(f, "efCalcLow"), s("-#.0")));
        return true;
    }
    if (c == QLatin1String("eflowprice")) {
        mState.TextHasChanged = true;
        return true;
    }
    if (c == QLatin1String("efloweps")) {
        mState.TextHasChanged = true;
        if (f.text(s("efLowEPS")) != fmt(mRecord.value(SSGRecord::AnnualEPS + 9), s("#.00")))
            mState.lowepschange = true;
        f.setTextColor(s("efLowEPS"), mState.lowepschange ? Red : Black);
        return true;
    }
    if (c == QLatin1String("efprojeps")) {
        mState.TextHasChanged = true;
        f.setTextColor(s("efProjEPS"), mState.highepschange ? Red : Black);
        return true;
    }
    return false;
}

Evaluation::Recompute Evaluation::recomputeFor(const QString& control)
{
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
