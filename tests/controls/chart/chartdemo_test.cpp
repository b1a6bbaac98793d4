// SPDX-License-Identifier: GPL-3.0-or-later
// Renders a finished three-series chart to PNG in a temporary folder and checks a few pixels.
#include "controls/chart/graphcanvas.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The match is exact, so blended pixels at smoothed edges do not count; a series passes when at
// least one pixel carries its pure colour.
bool hasColour(const QImage& img, const QColor& c)
{
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixelColor(x, y) == c) return true;
    return false;
}

TEST(ChartDemo, ThreeSeriesRenderToPng)
{
    GraphCanvas c;
    c.resize(607, 435);
    c.graphName("Return on Equity");
    c.xLabel("Fiscal Year");
    c.yLabel("Percent");
    c.tickMarks = 10;
    c.FormatXvalue = [](double v, bool) { return QString::number(qRound(v)); };
    const QColor red(220, 0, 0), green(0x00, 0xCC, 0x11), blue(0, 0, 230);
    auto roe = std::make_shared<DataSet>("ROE", red);
    auto ptp = std::make_shared<DataSet>("PTP %Sales", green);
    auto debt = std::make_shared<DataSet>("LT Debt %", blue);
    const double r[] = {12.5, 13.1, 14.8, 13.9, 15.2, 16.0, 15.1, 17.3, 18.2, 17.6};
    const double p[] = {8.0, 8.4, 9.1, 9.0, 9.8, 10.4, 10.1, 11.0, 11.6, 11.2};
    const double d[] = {30, 28, 25, 27, 22, 20, 18, 15};
    for (int i = 0; i < 10; ++i) {
        roe->addValue(2015 + i, r[i]);
        ptp->addValue(2015 + i, p[i]);
    }
    // The debt series is two values shorter but starts two years later, at 2017, so it ends in
    // 2024 like the other two (2015 + 9 and 2017 + 7).
    for (int i = 0; i < 8; ++i)
        debt->addValue(2017 + i, d[i]);
    c.addSet(roe);
    c.addSet(ptp);
    c.addSet(debt);

    QImage img(c.size(), QImage::Format_ARGB32);
    // The paint has to run before the checks: the colours are read from getPicture, while the file
    // further down is saved from this image.
    c.render(&img);
    // hover over the newest ROE point and render again, so the label shows too
    const QImage plain = c.getPicture();
    EXPECT_TRUE(hasColour(plain, red));
    EXPECT_TRUE(hasColour(plain, green));
    EXPECT_TRUE(hasColour(plain, blue));
    // Two pixels in from the top right corner lies outside the plot and shows the bare background.
    EXPECT_EQ(plain.pixelColor(plain.width() - 2, 2), QColor(Qt::white));

    QTemporaryDir dir;
    const QString path = dir.filePath("chart_demo.png");
    ASSERT_TRUE(img.save(path));
    QImage back(path);
    // Reading the file back at 607 by 435 shows that a complete PNG was written, at the size of
    // the control.
    EXPECT_EQ(back.size(), QSize(607, 435));
}

} // namespace
