// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/chart/dashedline.h"

#include <QPainter>
#include <cmath>

namespace {

// One list shared by all callers: each parse, and so each drawPatternLine, overwrites what a
// reference from patternRuns() shows.
std::vector<qint64>& runList()
{
    static std::vector<qint64> runs;
    return runs;
}

// Longer than any surface we draw on; keeps a wild end point from looping for ever.
constexpr double kMaxLength = 1 << 20;

} // namespace

const std::vector<qint64>& patternRuns() { return runList(); }

void parsePatternRuns(const QString& pattern)
{
    // Positions go in as pairs, first then last: "110111" gives 1, 2, 4, 6, and a lone "1" gives
    // the same position twice.
    std::vector<qint64>& runs = runList();
    runs.clear();
    bool inRun = false;
    const qint64 L = pattern.size();
    for (qint64 k = 1; k <= L; ++k) {
        const bool on = pattern.at(k - 1) == QLatin1Char('1');
        if (on && !inRun) {
            runs.push_back(k);
            inRun = true;
        } else if (!on && inRun) {
            runs.push_back(k - 1);
            inRun = false;
        }
    }
    // Closes a run that reaches the end of the pattern, which keeps the list even in length as the
    // drawing loop needs.
    if (inRun)
        runs.push_back(L);
}

void drawPatternLine(QPainter& g, qint64 x1, qint64 y1, qint64 x2, qint64 y2, const QString& pattern)
{
    parsePatternRuns(pattern);
    const qint64 L = pattern.size();
    if (L == 0)
        return;
    const double dx = double(x2) - double(x1);
    const double dy = double(y2) - double(y1);
    const double dist = std::hypot(dx, dy);
    if (!std::isfinite(dist) || dist < 1)
        return;
    const qint64 w = qint64(std::min(dist, kMaxLength));
    const double ux = dx / dist, uy = dy / dist;
    // The point t units along the line from its start.
    auto Q = [&](qint64 t) { return QPointF(double(x1) + double(t) * ux, double(y1) + double(t) * uy); };

    const std::vector<qint64>& runs = runList();
    // Whole repeats use the run list; the remainder goes point by point. With w = 14 and L = 6,
    // two repeats cover 12 units and units 13 and 14 are tested singly.
    const qint64 P = w / L;
    for (qint64 i = 0; i < P; ++i)
        for (size_t r = 0; r + 1 < runs.size(); r += 2)
            g.drawLine(Q(i * L + runs[r + 1]), Q(i * L + runs[r]));
    const qint64 rest = w - P * L;
    for (qint64 k = 1; k <= rest; ++k)
        if (pattern.at(k - 1) == QLatin1Char('1')) {
            const QPointF p = Q(P * L + k);
            g.drawLine(p, p);
        }
}
