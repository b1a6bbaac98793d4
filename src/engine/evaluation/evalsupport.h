// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small helpers shared by the evaluation's files.
#include "engine/evaluation/formview.h"
#include "engine/evaluation/literaltext.h"
#include "engine/core/numtext.h"

namespace evalsupport {

constexpr int Red = 0xFF0000;
constexpr int Black = 0x000000;

inline const QString& s(const char* name) { return literalText(name); }

// The number a control's text begins with.
inline double numOf(const FormView& f, const char* name) { return numtext::num(f.text(s(name))); }
inline bool emptyText(const FormView& f, const char* name) { return f.text(s(name)).isEmpty(); }

// A percentage text: "NMF" stays bare.
inline QString percent(const QString& formatted)
{
    return formatted == QLatin1String("NMF") ? formatted : formatted + u'%';
}

// Quotient under a mask, "NMF" when it cannot be computed.
inline QString ratio(double numerator, double denominator, const char* mask)
{
    return numtext::fmt(numtext::safeDiv(numerator, denominator), s(mask));
}

// (x ^ 0.2 - 1) x 100: the yearly rate that compounds to x in five years.
inline numtext::Guarded fiveYearRate(double x)
{
    const numtext::Guarded g = numtext::safePow(x, 0.2);
    return g ? numtext::Guarded{(g.value - 1.0) * 100.0, true} : g;
}

// The yearly growth, as a fraction, that takes the graph's EPS projection from `startEps` at
// year `startYear` of the graph's axis to `eps` at its end, year 15. Not computable for a
// projection that has no start or no span, or a ratio of opposite signs.
inline numtext::Guarded impliedEpsGrowth(double eps, double startEps, float startYear)
{
    const double n = 15.0 - double(startYear);
    const numtext::Guarded ratio = numtext::safeDiv(eps, startEps);
    const numtext::Guarded power = ratio && n != 0.0 ? numtext::safePow(ratio.value, 1.0 / n) : numtext::Guarded{};
    return power ? numtext::Guarded{power.value - 1.0, true} : power;
}

} // namespace evalsupport
