// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The analysis window's form: one table per tab page (rows in that page's construction order),
// the tab panel, and the members on the window itself. Each table lives in its own .cpp file.
#include "controls/form/formrow.h"

#include <span>

class Form;
class FormHost;
class QWidget;

std::span<const FormRow> tabPanelRows();
std::span<const FormRow> companyDataTabRows();
std::span<const FormRow> graphTabRows();
std::span<const FormRow> analysisTabRows();
std::span<const FormRow> performanceTabRows();
std::span<const FormRow> dataGraphsTabRows();
std::span<const FormRow> reportsTabRows();
std::span<const FormRow> positionTabRows();
std::span<const FormRow> extendedDataTabRows();
std::span<const FormRow> scoreTabRows();
std::span<const FormRow> windowMemberRows();

// Builds the whole analysis form into `window` (the window's content area, 795 x 600 at design
// size): the tab panel first, then the nine pages, then the window's own members. Handlers are
// bound to `host`; none has run when this returns (Open handlers run on Form::runOpenHandlers).
// A form made ahead (KeepAnalysisFormReady) is taken in place of building one.
Form* buildAnalysisForm(QWidget* window, FormHost& host);

// Making the form is most of what opening a stock costs. While kept on (the program turns it on
// as it starts), a form is made ahead whenever the program has been idle a moment and none is
// ready; the next analysis window takes it. Off lets a ready form go: before the application.
void KeepAnalysisFormReady(bool keep);
bool AnalysisFormIsReady();
