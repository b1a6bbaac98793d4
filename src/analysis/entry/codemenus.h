// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The exchange and data-source pop-up menus of the Company Data tab: their open handlers show
// the record's code (line 238, line 239), their change handlers write the chosen row's code
// back and mark the window as changed. The title is left alone: a record load passes through
// these change handlers too.
//
// The window calls the binding once, with its other bindings:
//   BindCodeMenuHandlers(*this, [this](const std::function<void(CodeMenusContext&)>& run) {
//       convert([&](ConversionContext& cx) {      // cx.state.TextHasChanged is the flag they set
//           CodeMenusContext c{ssgdata, *m_view, cx};
//           run(c);
//       });
//   });
// It adds pmExchange_Open, pmExchange_Change, pmDataSource_Open and pmDataSource_Change.
#include <QString>
#include <functional>

class FormHandlerTable;
class FormView;
class SSGRecord;
struct ConversionContext;

struct CodeMenusContext {
    SSGRecord& ssgdata;
    FormView& form;
    // Shared window state; cx.state.TextHasChanged is the unsaved-changes flag.
    ConversionContext& cx;
};

// Row the menus show for a stored code when the window opens: whole codes, letter case
// ignored. An unknown exchange shows as NASDAQ; an unknown source as no row (-1), and "Free"
// as Other. The record load has its own, looser rules (exchangeRowForCode,
// dataSourceRowForCode).
int exchangeOpenRow(const QString& code);
int dataSourceOpenRow(const QString& code);

void pmExchange_Open(CodeMenusContext& c);
void pmExchange_Change(CodeMenusContext& c);
void pmDataSource_Open(CodeMenusContext& c);
void pmDataSource_Change(CodeMenusContext& c);

using CodeMenusRunner = std::function<void(const std::function<void(CodeMenusContext&)>&)>;
void BindCodeMenuHandlers(FormHandlerTable& host, CodeMenusRunner withContext);
