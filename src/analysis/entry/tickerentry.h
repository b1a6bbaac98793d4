// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The ticker field of the Company Data tab and its drop-down match list: every change of the
// ticker text looks it up in the symbol database and lists the matching symbols and company
// names under the field; the Down arrow moves into the list, a click on a row takes its symbol
// and fetches the stock's data, Return takes it without fetching, Escape closes the list. Leaving
// the field writes the ticker into record line 237.
//
// The window binds them once, before bindEvaluationHandlers (which then skips these names):
//   BindTickerEntryHandlers(*this, [this](const std::function<void(TickerEntryContext&)>& run) {
//       TickerEntryContext c{ssgdata, *m_view, *m_form, state(), app().SymbolsDB.get(), app().DataService};
//       run(c);
//   });
// It adds efTickerSymbol_TextChange, efTickerSymbol_KeyDown, efTickerSymbol_LostFocus and the
// Matchlist handlers CellClick, KeyDown, GotFocus, Open, CellBackgroundPaint, MouseMove and
// MouseExit. A click on a row presses the fetch button on show (pbFreeData under free data,
// else pbFetchSSG), so its Action handler runs.
#include <QList>
#include "engine/state/analysisstate.h"

#include <QString>
#include <QStringList>
#include <functional>

class Form;
class FormHandlerTable;
class FormView;
class QPainter;
class QRect;
class SSGRecord;
class SqlConnection;

struct TickerEntryContext {
    SSGRecord& ssgdata;
    FormView& form;
    // The built form, for what the view does not carry: the list's rows, sorting, selection
    // and the keyboard focus.
    Form& controls;
    AnalysisState& state;   // the window's; TextHasChanged is the unsaved-changes flag
    // The open symbol database; null when there is none.
    SqlConnection* symbols = nullptr;
    // The data-service setting: "Corvane" reads CORVANESymbolsList, anything else SymbolsList.
    QString DataService;
};

// Whether a ticker text is looked up: not empty, and a market prefix only as "AU:".
bool LooksUpTicker(const QString& text);

// The rows the match list shows for `text` (symbol, shown company name), in the table's
// order: every match when fewer than 10 match, else the first 12 with a symbol. False in
// `ok` when the query failed.
QList<QStringList> SymbolMatches(SqlConnection& db, const QString& table, const QString& text, bool* ok = nullptr);

// Keys are one-character texts: Down arrow "\x1F", Tab "\t", Return "\r", Enter "\x03",
// line feed "\n", Escape "\x1B". The key handlers never take the key.
void efTickerSymbol_TextChange(TickerEntryContext& c);
bool efTickerSymbol_KeyDown(TickerEntryContext& c, const QString& key);
void efTickerSymbol_LostFocus(TickerEntryContext& c);

bool Matchlist_CellClick(TickerEntryContext& c, int row);
bool Matchlist_KeyDown(TickerEntryContext& c, const QString& key);
void Matchlist_GotFocus(TickerEntryContext& c);
void Matchlist_Open(TickerEntryContext& c);
bool Matchlist_CellBackgroundPaint(QPainter& g, const QRect& cell);
void Matchlist_MouseMove(TickerEntryContext& c, int y);
void Matchlist_MouseExit(TickerEntryContext& c);

// The key of a key event as the handlers above take it.
QString TickerKeyText(int qtKey, const QString& typed);

using TickerEntryRunner = std::function<void(const std::function<void(TickerEntryContext&)>&)>;
void BindTickerEntryHandlers(FormHandlerTable& host, TickerEntryRunner withContext);
