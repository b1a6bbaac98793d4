// SPDX-License-Identifier: GPL-3.0-or-later
// The current dividend of the Company Data tab and the average-payout box of the Analysis tab.
#include "analysis/entry/evalentrysupport.h"

#include "engine/record/ssgrecord.h"
#include "controls/form/formbuilder.h"

#include <QLineEdit>

using namespace evalentry;

namespace {

const QString kDividend = QStringLiteral("efDividend");
const QString kEntry = QStringLiteral("efAvePayout");
// The box's parts in the order they are shown; the form places them side by side, so each is
// shown and hidden itself.
const char* const kBox[] = {"efAvePayout", "stAvePayoutLabel", "rectAvePayout", "closewidgetcanvas"};

void showBox(EvalEntryContext& g, bool on)
{
    for (const char* part : kBox)
        g.form.setVisible(s(part), on);
}

void commitDividend(EvalEntryContext& g)
{
    if (blankText(g.form.text(kDividend)))
        return;
    g.ssgdata.setLine(SSGRecord::CurrentDividend, formatField(g.form, kDividend, "#.000"));
}

} // namespace

void evalentry::focusField(EvalEntryContext& g, const QString& field, int start, int length)
{
    auto* edit = g.widgets ? g.widgets->find<QLineEdit>(field) : nullptr;
    if (!edit)
        return;
    edit->setFocus(Qt::OtherFocusReason);
    if (length < 0)
        edit->selectAll();
    else
        edit->setSelection(start, length);
}

void efDividend_TextChange(EvalEntryContext& g)
{
    const QString text = g.form.text(kDividend);
    if (blankText(text))
        return;
    g.ssgdata.setLine(SSGRecord::CurrentDividend, text);
    g.state.TextHasChanged = true;
    if (g.ChangeTitle)
        g.ChangeTitle();
}

void efDividend_LostFocus(EvalEntryContext& g)
{
    commitDividend(g);
}

bool efDividend_KeyDown(EvalEntryContext& g, const QString& key)
{
    if (commitKey(key))
        commitDividend(g);
    return false;
}

bool st5YrYield_MouseDown(EvalEntryContext& g)
{
    showBox(g, true);
    focusField(g, kEntry, 0, -1);
    return false;
}

bool efAvePayout_KeyDown(EvalEntryContext& g, const QString& key)
{
    if (!commitKey(key) && !tabKey(key))
        return false;
    showBox(g, false);
    const QString text = formatField(g.form, kEntry, "-#.0");
    // A payout other than the computed one is the user's: kept with the record and marked red.
    const bool own = text != g.form.text(s("stAvePayout"));
    for (const char* label : {"st5YrYield", "stAveYield", "stAveYield1"})
        g.form.setTextColor(s(label), own ? Red : Black);
    g.ssgdata.setLine(SSGRecord::AvePayout, own ? text : QString());
    completeSection3(g);
    return false;
}

void closewidgetcanvas_MouseUp(EvalEntryContext& g)
{
    showBox(g, false);
}
