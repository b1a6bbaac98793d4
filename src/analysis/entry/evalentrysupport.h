// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Helpers shared by the files of the evaluation inputs (evalentry.h).
#include "analysis/entry/evalentry.h"
#include "engine/evaluation/evalsupport.h"
#include "engine/evaluation/evaluation.h"

namespace evalentry {

using evalsupport::Black;
using evalsupport::Red;
using evalsupport::s;

inline bool commitKey(const QString& key) { return key == QLatin1String("\r") || key == QLatin1String("\x03"); }
inline bool tabKey(const QString& key) { return key == QLatin1String("\t"); }

// Replaces a field's text with its value under `mask`; returns the new text.
inline QString formatField(FormView& f, const QString& name, const char* mask)
{
    const QString text = numtext::fmt(numtext::num(f.text(name)), s(mask));
    f.setText(name, text);
    return text;
}

inline void evaluate(EvalEntryContext& g, const std::function<void(Evaluation&)>& step)
{
    if (g.evaluate)
        g.evaluate(step);
}

inline void completeSection3(EvalEntryContext& g)
{
    evaluate(g, [](Evaluation& e) { e.CompleteSection3(); });
}

// Gives the focus to a field of the built form and selects `length` characters from `start`
// (all of them with -1).
void focusField(EvalEntryContext& g, const QString& field, int start, int length);

} // namespace evalentry
