// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Numbers as text: the one place that reads and writes numbers in records, tables and fields.

#include <QString>

#include <cstdint>

namespace numtext {

// The leading number of a text: optional sign, digits, optional point, digits (".85" counts).
// Leading blanks are skipped; a "," between digits of the whole part is skipped ("1,234.5");
// anything else ends the number. No number gives 0 ("", "NA", "NMF", "n/a", "-").
double num(const QString& text);
double num(QStringView text);
// Whether the text holds a number as num() reads it: "0", "-.0" and "1,234" do; "", "NA",
// "NMF" and "-" do not.
bool holdsNumber(const QString& text);

// Formats by mask ("-#.00", "#.0", "-#.0%", "0,.0", "0000", "#", "-#.0#" ...). A non-finite
// value gives "NMF". A negative value always keeps its minus sign (unless it rounds to zero).
// A result is never empty: where the mask would print no digit at all, "0" is printed.
QString fmt(double value, const QString& mask);
// The same value rounded as a float would be (values that were singles in stored records).
QString fmtFloat(float value, const QString& mask);

// `value` (finite, >= 0) rounded to `decimals` places as std::to_chars rounds it in fixed
// notation (the exact binary value, half to even), as its whole part and the digits of its
// places, worked out in integers. False where it does not fit 64 bits: to_chars writes those.
bool fixedParts(double value, int decimals, std::uint64_t& whole, std::uint64_t& places);

// Plain text form: whole values without a point, else up to 15 significant digits, no exponent.
QString dtf(double value);

// Adds 0.01 to a value > 0 whose dtf text ends in "5" (12.25 -> 12.26, 15 -> 15.01); else unchanged.
double nudgeFive(double value);

// Guarded arithmetic: a result that cannot be computed is reported, never an infinity or NaN.
struct Guarded {
    double value = 0.0;
    bool ok = false;
    explicit operator bool() const { return ok; }
};
Guarded safeDiv(double numerator, double denominator);
Guarded safeLog(double x);                 // natural log, x > 0
Guarded safeLog10(double x);               // x > 0
Guarded safePow(double base, double exponent);
// fmt of a guarded result: "NMF" when it could not be computed.
QString fmt(const Guarded& g, const QString& mask);

// Case-insensitive text comparison of markers and codes ("NA", "NMF", exchange codes).
bool sameText(const QString& a, const QString& b);

} // namespace numtext
