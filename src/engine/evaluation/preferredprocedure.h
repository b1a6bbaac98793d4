// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The arithmetic of the "Preferred Procedure" dialog over its fields (a FormView), so it runs
// without a window: the steps of the preferred-method EPS, which the user may change, and
// "Use", which hands the total to the analysis window as its estimated high EPS.
#include <QString>

class Evaluation;
class FormView;

class PreferredProcedureForm {
public:
    explicit PreferredProcedureForm(FormView& fields) : mFields(fields) {}

    FormView& fields() { return mFields; }
    // Pretax income of the last fill.
    double Income = 0.0;
    // The analysis window served; not owned.
    Evaluation* target = nullptr;

    // A field left: efsales, efexpenses, eftaxes, efprefdiv, efnumshares, eftaxrate.
    void LostFocus(const QString& field);
    // A change of a field's text; only eftotal reacts (it shows its number as "-#.00").
    void TextChange(const QString& field);
    void efEarnings_Open();
    // Why the total cannot be used (it is no number: "NMF" without shares); empty when it can.
    QString whyTotalUnusable() const;
    // "Use": writes the total and its growth rate into the target and recomputes it. The
    // dialog closes afterwards (the caller's part). A total that cannot be used changes
    // nothing: false.
    bool Use();

private:
    double earnings() const;
    FormView& mFields;
    bool mInTotalChange = false;
};
