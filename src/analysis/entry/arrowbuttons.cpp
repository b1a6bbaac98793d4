// SPDX-License-Identifier: GPL-3.0-or-later
// The preparer and five-year-yield arrow buttons.
#include "analysis/entry/arrowbuttons.h"

#include "engine/evaluation/formview.h"
#include "engine/record/ssgrecord.h"
#include "app/resources.h"
#include "controls/form/formbuilder.h"
#include "controls/kinds/formcanvas.h"

#include <QLineEdit>

namespace {

// Takes a plain QObject so that press and release can share it. The cast gives null for a null
// pointer or another kind of control, and the call then does nothing.
void showFace(QObject* canvas, const QPixmap& face)
{
    if (auto* c = qobject_cast<FormCanvas*>(canvas))
        c->setBackdrop(face);
}

} // namespace

// The record is written only when its line differs from the setting, so a second press with the
// same name does not raise the flag again.
bool btpreparer_MouseDown(ArrowButtonsContext& c)
{
    // An empty setting empties the field as well.
    c.form.setText(QStringLiteral("efPreparer"), c.appPreparer);
    // What the button shows is in the record at once: a save keeps it, left or not.
    if (c.ssgdata && c.ssgdata->line(SSGRecord::Preparer) != c.appPreparer) {
        c.ssgdata->setLine(SSGRecord::Preparer, c.appPreparer);
        if (c.textHasChanged)
            *c.textHasChanged = true;
    }
    showFace(c.controls.find(QStringLiteral("btpreparer")), OrangeArrowPressedPicture());
    return true;
}

bool bt5yrYield_MouseDown(ArrowButtonsContext& c)
{
    // The box is shown before its entry is focused below, because Qt gives the keyboard focus only
    // to a visible widget.
    for (const char* name : {"efAvePayout", "stAvePayoutLabel", "rectAvePayout", "closewidgetcanvas"})
        c.form.setVisible(QString::fromLatin1(name), true);
    // Typing replaces the payout shown.
    if (auto* entry = c.controls.find<QLineEdit>(QStringLiteral("efAvePayout"))) {
        entry->setFocus(Qt::OtherFocusReason);
        entry->selectAll();
    }
    showFace(c.controls.find(QStringLiteral("bt5yrYield")), OrangeArrowPressedPicture());
    return true;
}

void OrangeArrow_MouseUp(QObject* canvas)
{
    showFace(canvas, OrangeArrowPicture());
}

void BindArrowButtonHandlers(FormHandlerTable& host, ArrowButtonsRunner withContext)
{
    // Both presses have the same signature, so one loop can wrap them in the same kind of handler.
    const std::pair<const char*, bool (*)(ArrowButtonsContext&)> presses[] = {
        {"btpreparer_MouseDown", &btpreparer_MouseDown},
        {"bt5yrYield_MouseDown", &bt5yrYield_MouseDown},
    };
    // The runner and the function pointer are captured by value, because the handlers are called
    // after this function and its table are gone.
    for (const auto& [method, press] : presses)
        host.add(QString::fromLatin1(method), [withContext, press](QObject*, FormEvent&) {
            // Stays true if the runner never calls the callback, so the press still counts as
            // taken.
            bool taken = true;
            // The callback holds references to locals, so the runner must call it before returning
            // and must not keep it.
            withContext([&](ArrowButtonsContext& c) { taken = press(c); });
            return taken;
        });
    // The release needs no context: the canvas that sent the event is the one whose face is
    // restored.
    for (const char* method : {"btpreparer_MouseUp", "bt5yrYield_MouseUp"})
        host.add(QString::fromLatin1(method), [](QObject* canvas, FormEvent&) {
            OrangeArrow_MouseUp(canvas);
            return false;
        });
}
