// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the front and back page printers share inside the print folder.
#include "controls/print/printbasics.h"

#include <QString>
#include <functional>

class PrintSurface;
struct TwoPageContext;

namespace printpages {

// The footer line at (x, y) in 8 points, in the style the page left.
void drawFooter(const TwoPageContext& c, PrintSurface& g, double x, double y);

} // namespace printpages
