#include "analysis/graph/labelplace.h"

#include <algorithm>
#include <cmath>

namespace labelplace {

namespace {

bool covers(const QRectF& box, const std::vector<QRectF>& taken)
{
    return std::any_of(taken.begin(), taken.end(), [&](const QRectF& t) { return t.intersects(box); });
}

} // namespace

double freeShift(const QRectF& box, const std::vector<QRectF>& taken)
{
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
    std::stable_sort(shifts.begin(), shifts.end(), [](double a, double b) { return std::abs(a) < std::abs(b); });
    for (const double d : shifts)
        if (!covers(box.translated(0, d), taken))
            return d;
    return 0;   // not reached: past the lowest box it meets none
}

QRectF textBox(double x, double baseline, double width, double ascent, double descent, double gap)
{
    return QRectF(x - gap, baseline - ascent - gap, width + 2 * gap, ascent + descent + 2 * gap);
}

} // namespace labelplace
