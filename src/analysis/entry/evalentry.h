// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Analysis tab's evaluation inputs: the management table lbSection2 (a header click leaves a
// year out, the five latest years shaded, the trend words coloured), the low-price fields of
// section B with their candidate buttons, the high-price fields of section A, the pointers
// over these fields, the current dividend of the Company Data tab and the average-payout box
// opened from the five-year-yield line.
//
// The fields' TextChange handlers are the evaluation's own (Evaluation::TextChange, bound by
// bindEvaluationHandlers); only efDividend_TextChange is here. The window binds these once,
// before bindEvaluationHandlers (which then leaves these names alone):
//   BindEvalEntryHandlers(*this, [this](const std::function<void(EvalEntryContext&)>& run) {
//       EvalEntryContext g{ssgdata, *m_view, state()};
//       g.widgets = m_form;
//       g.evaluate = [this](const std::function<void(Evaluation&)>& f) { f(*m_eval); };
//       g.ChangeTitle = [this] { ChangeTitle(); };
//       g.Repaint = [this] { update(); };      // the whole window
//       run(g);
//   });
// The state is the window's own, so the fields' change handlers, run while a handler writes a
// field, see the flags as the handler left them.
//
// Keys are one-character texts: Return "\r", Enter "\x03", Tab "\t" (Shift+Tab too).
#include "engine/state/analysisstate.h"

#include <QString>
#include <array>
#include <functional>

class Evaluation;
class Form;
class FormHandlerTable;
class FormListBox;
class FormView;
class SSGRecord;

struct EvalEntryContext {
    SSGRecord& ssgdata;
    FormView& form;
    // The window's state: DontPlot, the P/E and EPS change flags, TextHasChanged, and where
    // the graph's EPS projection starts (lastepsplotted, 0 until one is drawn, and
    // lastyearnumplotted, its place on the year axis in years).
    AnalysisState& state;

    // The built form, for the focus and the selection of a field; may be null.
    const Form* widgets = nullptr;

    // Other parts of the window; each may be empty.
    std::function<void(const std::function<void(Evaluation&)>&)> evaluate;
    std::function<void()> ChangeTitle;
    std::function<void()> Repaint;
};

// ---- Management table (lbSection2) ----

void lbSection2_Open(FormListBox& list);
// A click on the header of `column`: a year column (0..9) leaves that year out or takes it back
// (in the history grid too for the five latest), then sections 2 to 5 are recomputed and the
// average P/E fields take the table's averages. Nothing is written to the record and the window
// is not marked. Every header click repaints. Returns true (never sorts).
bool lbSection2_SortColumn(EvalEntryContext& g, int column);
// Whether (x, y), in pixels of a table W wide, lies on the year headers.
bool lbSection2Clickable(double x, double y, int W);
// Background of a cell of `column`, 0xRRGGBB: the five latest years shaded.
int lbSection2_CellBackgroundColor(int column);
// Text colour of a cell, 0xRRGGBB, or -1 for the list's own: the trend words only.
int lbSection2_CellTextColor(int row, int column, const QString& text);

// ---- Section B: low price ----

void efAveLowPE_Open(EvalEntryContext& g);
void efAveLowPE_LostFocus(EvalEntryContext& g);
bool efAveLowPE_KeyDown(EvalEntryContext& g, const QString& key);
// Sets lowpechange; the pointer becomes the text cursor (the binding). Returns false.
bool efAveLowPE_MouseDown(EvalEntryContext& g);
void efLowEPS_LostFocus(EvalEntryContext& g);
bool efLowEPS_KeyDown(EvalEntryContext& g, const QString& key);
void efLowPrice_Open(EvalEntryContext& g);
void efLowPrice_LostFocus(EvalEntryContext& g);
// True only for Tab, which moves to the average high P/E with its first ten characters selected.
bool efLowPrice_KeyDown(EvalEntryContext& g, const QString& key);
// Takes candidate `index` (1 efCalcLow .. 5 efPriceVariant) as the selected low price.
void RadioButton1_Action(EvalEntryContext& g, int index);

// ---- Section A: high price ----

void efAveHighPE_LostFocus(EvalEntryContext& g);
bool efAveHighPE_KeyDown(EvalEntryContext& g, const QString& key);
void efProjEPS_LostFocus(EvalEntryContext& g);
bool efProjEPS_KeyDown(EvalEntryContext& g, const QString& key);
void efHighPrice_Open(EvalEntryContext& g);
void efHighPrice_LostFocus(EvalEntryContext& g);

// ---- Current dividend and the average-payout box ----

void efDividend_TextChange(EvalEntryContext& g);
void efDividend_LostFocus(EvalEntryContext& g);
bool efDividend_KeyDown(EvalEntryContext& g, const QString& key);
// Opens the box with the payout in force selected in its entry. Returns false.
bool st5YrYield_MouseDown(EvalEntryContext& g);
// Return, Enter or Tab close the box and make its value the payout in force. Returns false.
bool efAvePayout_KeyDown(EvalEntryContext& g, const QString& key);
// Closes the box without taking its value.
void closewidgetcanvas_MouseUp(EvalEntryContext& g);

// Adds the handlers above, the pointers of the section A and B fields, of st5YrYield,
// bt5yrYield and btpreparer, and the pictures of bt5yrYield and the close widget, to `host`
// under their form names. A name the host already has is left alone.
using EvalEntryRunner = std::function<void(const std::function<void(EvalEntryContext&)>&)>;
void BindEvalEntryHandlers(FormHandlerTable& host, EvalEntryRunner withContext);
