// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/chart/dashedline.h"

#include "recording_device.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

std::vector<QLineF> draw(qint64 x1, qint64 y1, qint64 x2, qint64 y2, const QString& pattern)
{
    // The painter lives in an inner block, so it has ended before the recorded lines are read from
    // the device.
    RecordingDevice dev(100, 100);
    {
        QPainter g(&dev);
        drawPatternLine(g, x1, y1, x2, y2, pattern);
    }
    std::vector<QLineF> out;
    for (const auto& l : dev.rec().lines)
        out.push_back(l.line);
    return out;
}

QLineF L(double ax, double ay, double bx, double by) { return QLineF(ax, ay, bx, by); }
// A dot is recorded as a line whose two ends coincide.
QLineF D(double x, double y) { return QLineF(x, y, x, y); }

TEST(PatternLine, RunsOfPatterns)
{
    // Runs are a flat list of first and last positions, counted from 1 and both included: "1011"
    // draws position 1 and positions 3 to 4, which gives 1, 1, 3, 4.
    struct Case { QString pattern; std::vector<qint64> runs; };
    const std::vector<Case> cases = {
        {"1111000000", {1, 4}}, {"110000", {1, 2}}, {"0110", {2, 3}},
        {"1011", {1, 1, 3, 4}}, {"000", {}}, {"", {}}, {"0000000001", {10, 10}},
    };
    for (const auto& c : cases) {
        // The parser hands its result over through patternRuns(), so each parse must replace the
        // runs of the one before; "000" straight after "1011" has to leave an empty list.
        parsePatternRuns(c.pattern);
        EXPECT_EQ(patternRuns(), c.runs) << c.pattern.toStdString();
    }
}

TEST(PatternLine, DrawsDashesAndRemainderDots)
{
    const double s = std::sqrt(0.5);
    struct Case { const char* what; qint64 x1, y1, x2, y2; QString pattern; std::vector<QLineF> expect; };
    // A whole repetition is one line per run, drawn from its far end back to its near end; what is
    // left over becomes single dots. With length 25 and a pattern of ten, two repetitions give 4
    // to 1 and 14 to 11, then units 21 to 24 are dots and unit 25 falls in the gap. Units are
    // measured along the line, so 0,0 to 3,4 steps by 0.6 and 0.8.
    const std::vector<Case> cases = {
        {"two repetitions and a remainder", 0, 0, 25, 0, "1111000000",
         {L(4, 0, 1, 0), L(14, 0, 11, 0), D(21, 0), D(22, 0), D(23, 0), D(24, 0)}},
        {"upwards", 10, 10, 10, 0, "110000", {L(10, 8, 10, 9), D(10, 3), D(10, 2)}},
        {"slanted, remainder only", 0, 0, 3, 4, "110000", {D(0.6, 0.8), D(1.2, 1.6)}},
        {"diagonal of length one", 0, 0, 1, 1, "110000", {D(s, s)}},
        {"shorter than the pattern", 0, 0, 7, 0, "1111000000", {D(1, 0), D(2, 0), D(3, 0), D(4, 0)}},
        {"whole repetitions only", 0, 0, 20, 0, "1111000000", {L(4, 0, 1, 0), L(14, 0, 11, 0)}},
        {"mirrored", 25, 0, 0, 0, "1111000000",
         {L(21, 0, 24, 0), L(11, 0, 14, 0), D(4, 0), D(3, 0), D(2, 0), D(1, 0)}},
        {"single trailing run", 0, 0, 30, 0, "0000000001", {D(10, 0), D(20, 0), D(30, 0)}},
        {"no drawn unit", 0, 0, 30, 0, "000000", {}},
        {"end points coincide", 5, 5, 5, 5, "110000", {}},
        {"empty pattern", 0, 0, 30, 0, "", {}},
    };
    for (const auto& c : cases) {
        const auto got = draw(c.x1, c.y1, c.x2, c.y2, c.pattern);
        // Equal sizes are required first because the loop indexes both lists; the order of the
        // lines is compared as well.
        ASSERT_EQ(got.size(), c.expect.size()) << c.what;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].x1(), c.expect[i].x1(), 1e-9) << c.what << " #" << i;
            EXPECT_NEAR(got[i].y1(), c.expect[i].y1(), 1e-9) << c.what << " #" << i;
            EXPECT_NEAR(got[i].x2(), c.expect[i].x2(), 1e-9) << c.what << " #" << i;
            EXPECT_NEAR(got[i].y2(), c.expect[i].y2(), 1e-9) << c.what << " #" << i;
        }
    }
}

TEST(PatternLine, EachCallStartsAfresh)
{
    // Leaves the runs of another pattern behind. If they survived, the next call would begin with
    // a line from 2 to 1 instead of 4 to 1.
    draw(0, 0, 25, 0, "110000");
    const auto second = draw(0, 0, 25, 0, "1111000000");
    ASSERT_EQ(second.size(), 6u);
    EXPECT_EQ(second[0], L(4, 0, 1, 0));
}

TEST(PatternLine, FarEndPointStaysBounded)
{
    RecordingDevice dev(10, 10);
    QPainter g(&dev);
    // A length of 2^60 would mean about 10^17 repetitions. The limit below allows 1048576 / 10 +
    // 10 = 104867 lines, so the work has to be cut off well before the end point.
    drawPatternLine(g, 0, 0, qint64(1) << 60, 0, "1111000000");
    g.end();
    EXPECT_LE(dev.rec().lines.size(), size_t(1 << 20) / 10 + 10);
}

TEST(PatternLine, UsesThePainterPenOnAPicture)
{
    QImage img(30, 5, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter g(&img);
    g.setPen(QPen(Qt::red, 1));
    drawPatternLine(g, 0, 2, 25, 2, "1111000000");
    g.end();
    // Columns 2 and 12 lie in the dashes 1 to 4 and 11 to 14, and column 7 in the gap between
    // them.
    EXPECT_EQ(img.pixelColor(2, 2), QColor(Qt::red));
    EXPECT_EQ(img.pixelColor(7, 2), QColor(Qt::white));
    EXPECT_EQ(img.pixelColor(12, 2), QColor(Qt::red));
    EXPECT_EQ(img.pixelColor(22, 2), QColor(Qt::red));   // a remainder dot
    EXPECT_EQ(img.pixelColor(0, 2), QColor(Qt::white));  // the start point is never drawn
}

} // namespace
