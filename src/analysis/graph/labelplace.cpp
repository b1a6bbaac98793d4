// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/graph/labelplace.h"

#include <algorithm>
#include <cmath>

namespace labelplace {

namespace {

bool covers(const QRectF& box, const std::vector<QRectF>& taken)
{
    return std::any_of(taken.begin(), taken.end(), [&](const QRectF& t) { return t.intersects(box); });
}

// What of a line stands in the way of a box moving up or down between `left` and `right`:
// from its highest to its lowest point over that span, as thick as its pen. Empty when the
// line passes beside the span.
QRectF inTheWay(const Stroke& s, double left, double right)
{
    const double half = s.width / 2;
    QPointF a = s.from, b = s.to;
    if (a.x() > b.x())
        std::swap(a, b);
    const double lo = left - half, hi = right + half;
    if (b.x() < lo || a.x() > hi)
        return {};
    double top = std::min(a.y(), b.y()), bottom = std::max(a.y(), b.y());
    if (b.x() > a.x()) {
        const auto yAt = [&](double x) { return a.y() + (b.y() - a.y()) * (x - a.x()) / (b.x() - a.x()); };
        const double y1 = yAt(std::max(a.x(), lo)), y2 = yAt(std::min(b.x(), hi));
        top = std::min(y1, y2);
        bottom = std::max(y1, y2);
    }
    return QRectF(QPointF(lo, top - half), QPointF(hi, bottom + half));
}

} // namespace

double freeShift(const QRectF& box, const std::vector<QRectF>& drawn, const std::vector<Stroke>& strokes,
                 const QRectF& within)
{
    const auto inside = [&](double d) {
        return within.isNull() || (box.top() + d >= within.top() && box.bottom() + d <= within.bottom());
    };
    std::vector<QRectF> taken = drawn;
    for (const Stroke& s : strokes)
        if (const QRectF r = inTheWay(s, box.left(), box.right()); !r.isNull())
            taken.push_back(r);
    if (!covers(box, taken))
        return 0;
    // The box comes free, if anywhere nearer than past all of them, just above or just below
    // one of the boxes it would meet on its way.
    std::vector<double> shifts;
    for (const QRectF& t : taken) {
        if (t.right() <= box.left() || t.left() >= box.right())
            continue;   // never in its way up or down
        shifts.push_back(t.top() - box.bottom());
        shifts.push_back(t.bottom() - box.top());
    }
    if (!within.isNull()) {   // against the bounds' own edges
        shifts.push_back(within.top() - box.top());
        shifts.push_back(within.bottom() - box.bottom());
    }
    std::stable_sort(shifts.begin(), shifts.end(), [](double a, double b) { return std::abs(a) < std::abs(b); });
    for (const double d : shifts)
        if (inside(d) && !covers(box.translated(0, d), taken))
            return d;
    return 0;   // nowhere free inside its bounds
}

QPointF labelShift(const QRectF& box, const std::vector<QRectF>& taken, const std::vector<Stroke>& strokes,
                   int ownStroke, const QRectF& within, const QRectF& ink)
{
    if (ownStroke < 0 || size_t(ownStroke) >= strokes.size())
        return {0, freeShift(box, taken, strokes, within)};
    std::vector<Stroke> others = strokes;
    others.erase(others.begin() + ownStroke);
    // At its line's end it may touch the line it names, and back along it stays as it stood
    // there; up or down it would stand on that line somewhere else along it, so there it keeps
    // clear of every line. Its ink, where given, never has its own line across it.
    const std::vector<Stroke> own{strokes[size_t(ownStroke)]};
    const auto ownClear = [&](const QPointF& d) { return ink.isNull() || freeShift(ink.translated(d), {}, own) == 0; };
    const auto inside = [&](const QPointF& d) { return within.isNull() || within.contains(box.translated(d)); };
    if (ownClear({}) && freeShift(box, taken, others) == 0)
        return {};   // free where it stands
    const auto freeAt = [&](const QPointF& d) { return inside(d) && freeShift(box.translated(d), taken, strokes) == 0; };
    const QRectF beside = box.adjusted(0, -box.height(), 0, box.height());
    const QRectF bounds = within.isNull() ? beside
                                          : QRectF(QPointF(within.left(), std::max(within.top(), beside.top())),
                                                   QPointF(within.right(), std::min(within.bottom(), beside.bottom())));
    const double shift = freeShift(box, taken, strokes, bounds);
    const bool upFree = shift != 0 && freeAt({0, shift});
    // Back along its line: just left of each box or other line it meets on its own baseline.
    std::vector<QRectF> obstacles = taken;
    for (const Stroke& s : others)
        if (const QRectF r = inTheWay(s, box.left() - box.width(), box.right()); !r.isNull())
            obstacles.push_back(r);
    double back = 0;
    for (const QRectF& t : obstacles) {
        if (!t.intersects(box))
            continue;
        const double d = t.left() - box.right();
        if (d < 0 && -d <= box.height() && (back == 0 || d > back) && inside({d, 0}) && ownClear({d, 0})
            && freeShift(box.translated(d, 0), taken, others) == 0 && !covers(box.translated(d, 0), obstacles))
            back = d;
    }
    if (back != 0 && (!upFree || std::abs(back) < std::abs(shift)))
        return {back, 0};
    if (upFree)
        return {0, shift};
    // Nowhere beside its end: wherever up or down inside the bounds it stands free, so that two
    // labels never share a place.
    const double far = freeShift(box, taken, strokes, within);
    if (far != 0 && freeAt({0, far}))
        return {0, far};
    // Nowhere free of its own line either: free of the others at least.
    return {0, freeShift(box, taken, others, within)};
}

QRectF textBox(double x, double baseline, double width, double ascent, double descent, double gap)
{
    return QRectF(x - gap, baseline - ascent - gap, width + 2 * gap, ascent + descent + 2 * gap);
}

} // namespace labelplace
