// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The two orange-arrow buttons: btpreparer (Company Data) puts the preparer's name from the
// preferences into efPreparer; bt5yrYield (Analysis) opens the average-payout box with its
// entry focused and selected. Both act on the press and show their pressed face until the
// release.
//
// The window binds them once:
//   BindArrowButtonHandlers(*this, [this](const std::function<void(ArrowButtonsContext&)>& run) {
//       ArrowButtonsContext c{*m_view, *m_form, app().Preparer};
//       run(c);
//   });
// It adds btpreparer_MouseDown, bt5yrYield_MouseDown, btpreparer_MouseUp and
// bt5yrYield_MouseUp. The preparer's press writes record line 242 at once (the field's own
// focus-loss handler would write it only when the field is left) and marks the window.
#include <QString>
#include <functional>

class Form;
class SSGRecord;
class FormHandlerTable;
class FormView;
class QObject;

struct ArrowButtonsContext {
    FormView& form;
    // The built form: the buttons' faces and the focus.
    Form& controls;
    // The preparer's name from the preferences; may be empty.
    QString appPreparer;
    // The record the name goes into at once, and the window's unsaved-changes flag; null in a
    // form without a record.
    SSGRecord* ssgdata = nullptr;
    bool* textHasChanged = nullptr;
};

// The press handlers return true, so the canvas also gets the release.
bool btpreparer_MouseDown(ArrowButtonsContext& c);
bool bt5yrYield_MouseDown(ArrowButtonsContext& c);
// One body for both releases: `canvas` shows its normal face again.
void OrangeArrow_MouseUp(QObject* canvas);

using ArrowButtonsRunner = std::function<void(const std::function<void(ArrowButtonsContext&)>&)>;
void BindArrowButtonHandlers(FormHandlerTable& host, ArrowButtonsRunner withContext);
