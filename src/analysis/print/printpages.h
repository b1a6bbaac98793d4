#pragma once
// What the front and back page printers share inside the print folder.
#include <QString>
#include <QRgb>
#include <functional>

class PrintSurface;
struct TwoPageContext;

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

// Runs a recomputation the window may leave unset.
inline void runCall(const std::function<void()>& f)
{
    if (f)
        f();
}

// The footer line at (x, y) in 8 points, in the style the page left.
void drawFooter(const TwoPageContext& c, PrintSurface& g, double x, double y);

} // namespace printpages
