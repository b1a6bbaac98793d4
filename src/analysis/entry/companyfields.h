// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Company Data tab's own fields: preparer, company, sector, industry, prices, capital and
// debt, fiscal-year and quarter ends, growth estimate, ownership, beta, SIC code, source date,
// notes and description. Each writes its text through to the stock record when its event says
// so, formats what it commits and keeps the unsaved-changes state.
//
// The window binds them once, before bindEvaluationHandlers (which then skips these names):
//   BindCompanyFieldHandlers(*this, [this](const std::function<void(CompanyFieldsContext&)>& run) {
//       convert([&](ConversionContext& cx) {           // cx.today dates stDate
//           CompanyFieldsContext c{ssgdata, *m_view, cx, app().Preparer, [this] { ChangeTitle(); }};
//           run(c);
//       });
//   });
// The price fields' TextChange and LostFocus stay the evaluation's: the window's handlers of
// efCurrentPrice, efYearHigh and efYearLow call CompanyPriceTextChange / CompanyPriceLostFocus
// (in the same convert) before their recompute.
#include <QString>
#include <functional>

class FormHandlerTable;
class FormView;
class SSGRecord;
struct ConversionContext;

struct CompanyFieldsContext {
    SSGRecord& ssgdata;
    FormView& form;
    // Shared window state; cx.state.TextHasChanged is the unsaved-changes flag, cx.today the day.
    ConversionContext& cx;
    // The preparer's name from the preferences; may be empty.
    QString appPreparer;
    // Puts one "*" in front of the window title; may be empty.
    std::function<void()> ChangeTitle;
};

// The TextChange of `field` ("efCompanyName", "efCurrentPrice", ...); false when the field
// has none here. Tests connect a memory form's change listener to it.
bool CompanyFieldTextChange(CompanyFieldsContext& c, const QString& field);

// Price fields: "efCurrentPrice", "efYearHigh", "efYearLow".
void CompanyPriceTextChange(CompanyFieldsContext& c, const QString& field);
void CompanyPriceLostFocus(CompanyFieldsContext& c, const QString& field);

void efPreparer_Open(CompanyFieldsContext& c);
void efPreparer_LostFocus(CompanyFieldsContext& c);
void efSector_Open(CompanyFieldsContext& c);
void efIndustry_LostFocus(CompanyFieldsContext& c);
// Leaving efTotCap or efDebt: efCapital = debt as a percentage of the total capitalisation.
void efTotCap_LostFocus(CompanyFieldsContext& c);
void efDebt_LostFocus(CompanyFieldsContext& c);
void efFiscalYear_LostFocus(CompanyFieldsContext& c);
void efQtrEnds_LostFocus(CompanyFieldsContext& c);
// Keys as one-character texts ("\r" Return, "\x03" Enter); both return false.
bool efFiscalYear_KeyDown(CompanyFieldsContext& c, const QString& key);
bool efQtrEnds_KeyDown(CompanyFieldsContext& c, const QString& key);
void stDate_Open(CompanyFieldsContext& c);
void efACEestimate_LostFocus(CompanyFieldsContext& c);
// efACEestimate_KeyDown and efNotes_KeyDown: any key marks the window; the key passes on.
bool MarkingKeyDown(CompanyFieldsContext& c);
bool efSourceDate_KeyDown(CompanyFieldsContext& c);
void efSourceDate_LostFocus(CompanyFieldsContext& c);

// Adds the handlers of these fields to `host` under their form names.
using CompanyFieldsRunner = std::function<void(const std::function<void(CompanyFieldsContext&)>&)>;
void BindCompanyFieldHandlers(FormHandlerTable& host, CompanyFieldsRunner withContext);
