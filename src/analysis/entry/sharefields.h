// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The "Shares" group of the Company Data tab: six fields that store their text, as typed, in
// the record, three on every change (issued preferred and common, diluted) and three when the
// user leaves them (authorized preferred and common, preferred dividend; these also mark the
// title). And the first fill of the hidden last-quarter list when the window is made.
//
// The window binds them once, before bindEvaluationHandlers (which then skips these names):
//   BindShareFieldHandlers(*this, [this](const std::function<void(ShareFieldsContext&)>& run) {
//       ShareFieldsContext c{ssgdata, *m_view, state(), [this] { ChangeTitle(); }, m_form};
//       run(c);
//   });
// It adds efPrefAuth_LostFocus, efCommonAuth_LostFocus, efPrefDiv_LostFocus,
// efPrefIssued_TextChange, efCommonIssued_TextChange, efDiluted_TextChange and
// lbLastQuarter_Open.
#include "engine/state/analysisstate.h"

#include <QString>
#include <functional>

class Form;
class FormHandlerTable;
class FormView;
class SSGRecord;

struct ShareFieldsContext {
    SSGRecord& ssgdata;
    FormView& form;
    AnalysisState& state;   // the window's; TextHasChanged is the unsaved-changes flag
    // Puts one "*" in front of the window title; may be empty.
    std::function<void()> ChangeTitle;
    // The built form, for the list's column settings; may be null.
    Form* controls = nullptr;
};

// Stores the text of one of the six fields ("efPrefAuth", ...) in its line and marks the
// window, the title too for the three that store when left. False for any other field.
bool ShareFieldStore(ShareFieldsContext& c, const QString& field);

// Copies the latest and the year-ago quarter's earnings and sales from lbQTRdata into
// lbLastQuarter, as they stand, and gives its two columns the default type and alignment.
void lbLastQuarter_Open(ShareFieldsContext& c);

using ShareFieldsRunner = std::function<void(const std::function<void(ShareFieldsContext&)>&)>;
void BindShareFieldHandlers(FormHandlerTable& host, ShareFieldsRunner withContext);
