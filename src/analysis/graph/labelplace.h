#pragma once
// Keeps the texts of a graph from printing one over another: a label that would cover one
// already placed is moved up or down by the least distance at which it covers none.
#include <QRectF>
#include <vector>

namespace labelplace {

// The vertical shift (negative: up) that frees `box` from every box of `taken`; 0 when it
// is free where it stands.
double freeShift(const QRectF& box, const std::vector<QRectF>& taken);

// A text's box from its baseline start, its width and its font's ascent and descent, widened
// by `gap` on every side so that two labels never quite touch.
QRectF textBox(double x, double baseline, double width, double ascent, double descent, double gap);

} // namespace labelplace
