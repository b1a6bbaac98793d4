// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What every printed page shares: its colours, whole-number coordinates and runs of blanks.
#include <QRgb>
#include <QString>

namespace printpages {

constexpr QRgb kBlack = 0x000000;
constexpr QRgb kBlue = 0x0000FF;
constexpr QRgb kDarkGreen = 0x007D00;
constexpr QRgb kRed = 0xFF0000;
constexpr QRgb kGrey = 0xA0A0A0;

// Whole number toward zero, 0 for a value that is not finite (a coordinate never becomes one).
int toInt(double v);
// Nearest whole number (halves away from zero), as a real.
double rnd(double v);

} // namespace printpages

// A text of n spaces; empty for n <= 0.
QString SP(int n);
