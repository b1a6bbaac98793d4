// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Keeps the texts of a graph from printing one over another or under a bar or line: a label
// that would cover something already drawn is moved up or down by the least distance at
// which it covers nothing.
#include <QPointF>
#include <QRectF>
#include <vector>

namespace labelplace {

// A straight line as a pen of `width` draws it from `from` to `to`.
struct Stroke {
    QPointF from, to;
    double width = 1;
};

// The vertical shift (negative: up) that frees `box` from every box of `taken` and every line
// of `strokes`; 0 when it is free where it stands. With `within` given, only shifts that keep
// the box between its top and bottom count; 0 when none of them frees it.
double freeShift(const QRectF& box, const std::vector<QRectF>& taken, const std::vector<Stroke>& strokes = {},
                 const QRectF& within = {});

// Where a label moves to stand free of `taken` and of the lines of `strokes`, inside `within`:
// up or down by the least distance. A label of the end of one of the lines (`ownStroke`, -1
// none) may touch that line where it stands; moved, it keeps clear of that line too, beside its
// end: no further up or down than its own height, or back along its line to the left, as far,
// where that is less; only where nothing beside the end is free, further up or down. With
// `ink` given (the text itself inside `box`), it also moves where its own line crosses that.
QPointF labelShift(const QRectF& box, const std::vector<QRectF>& taken, const std::vector<Stroke>& strokes,
                   int ownStroke, const QRectF& within, const QRectF& ink = {});

// A text's box from its baseline start, its width and its font's ascent and descent, widened
// by `gap` on every side so that two labels never quite touch.
QRectF textBox(double x, double baseline, double width, double ascent, double descent, double gap);

} // namespace labelplace
