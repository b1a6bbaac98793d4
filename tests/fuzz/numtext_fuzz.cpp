// SPDX-License-Identifier: GPL-3.0-or-later
// The numeric-text kernel over any text: a figure is always finite, a text that holds no
// number reads 0, the plain form of a figure reads back as nearly the same figure, and every
// mask formats it without a crash.
#include "fuzzsupport.h"

#include "engine/core/numtext.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(fuzz::bytes(data, size));
    const double v = numtext::num(text);
    fuzz::require(std::isfinite(v));
    if (!numtext::holdsNumber(text))
        fuzz::require(v == 0.0);

    const QString plain = numtext::dtf(v);
    fuzz::require(!plain.isEmpty());
    const double back = numtext::num(plain);
    fuzz::require(std::fabs(back - v) <= 1e-13 * std::fabs(v) + 1e-300);

    for (const char* mask : {"-#.00", "#.0", "-#.0%", "0,.0", "0000", "#", "-#.0#", "0.00", "###,###", "#.000"})
        fuzz::require(!numtext::fmt(v, QString::fromLatin1(mask)).isEmpty());
    // The text itself as a mask.
    (void)numtext::fmt(v, text.left(24));
    (void)numtext::fmt(numtext::safeDiv(v, numtext::num(text.mid(1))), QStringLiteral("-#.00"));
    return 0;
}
