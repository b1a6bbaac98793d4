// SPDX-License-Identifier: GPL-3.0-or-later
// The information panel under the ratio chart: its frame, years, company name and the figures
// of each chart, recorded as drawn at the design size 759 x 90.
#include "support/analysisformhost.h"
#include "engine/evaluation/memoryformview.h"
#include "analysis/performance/ratiocharts.h"
#include "engine/record/ssgrecord.h"
#include "controls/chart/recording_device.h"
#include "controls/form/formtabpanel.h"
#include "controls/kinds/formlistbox.h"
#include "printto.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QToolTip>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

using R = SSGRecord;
constexpr int W = 759, H = 90;
// Year i, counted from the oldest, takes column 3 + i, so the ten years span x = 141 to 611. The
// average is placed in column 14, which starts at x = 658.
constexpr int C = 47;              // column width
// Baseline of the figures and of a short company name. The two P/E rows use baselines of their
// own.
constexpr int ValueBaseline = 73;
constexpr int YearBaseline = 45;
const QColor kHigh(0xCC, 0x00, 0x11), kLow(0x00, 0xFF, 0x11);

// Draws the panel in two ways: into a recording device, which keeps each text with its font,
// colour and baseline, and into an image, for checking fills, lines and stray ink. Tests that draw
// more than once on the device empty its texts in between, so that counts and positions belong to
// one drawing.
struct Panel : ::testing::Test {
    SSGRecord rec;
    MemoryFormView form;
    RecordingDevice device{W, H};

    Panel()
    {
        // The last of the ten years; the first is then 2014 - 9 = 2005.
        rec.setLine(R::LastFiscalYear, QStringLiteral("2014"));
        // Charts 1 and 2 take their figures from the cells of this list, while charts 3 to 5
        // calculate theirs from the record.
        form.addList(QStringLiteral("lbSection2"), 3, 12, QStringLiteral(" "));
        form.setText(QStringLiteral("efCompanyName"), QStringLiteral("Acme"));
    }
    // The result refers to the device's own list, so it changes with the next drawing or clearing.
    const std::vector<RecordedText>& draw(qint64 chart)
    {
        QPainter g(&device);
        DrawGraphInfo(g, W, H, rec, form, chart);
        return device.rec().texts;
    }
    QImage picture(qint64 chart)
    {
        QImage image(W, H, QImage::Format_ARGB32_Premultiplied);
        // Starting from black means that a white pixel in a test was painted white by the panel
        // and not left over.
        image.fill(Qt::black);
        QPainter g(&image);
        DrawGraphInfo(g, W, H, rec, form, chart);
        return image;
    }
    // The texts drawn on a baseline, left to right.
    std::vector<const RecordedText*> onBaseline(double y)
    {
        // The pointers lead into the device's text list and must not be used once that list is
        // cleared or drawn to again.
        std::vector<const RecordedText*> out;
        for (const RecordedText& t : device.rec().texts)
            if (std::abs(t.baseline.y() - y) < 0.5)
                out.push_back(&t);
        // Sorted by position because the order of drawing need not be left to right; tests can
        // then take the nth entry as the nth text on the line.
        std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->baseline.x() < b->baseline.x(); });
        return out;
    }
    // Texts are centred in their columns, so their starting x varies with font and length. The
    // middle is what can be compared with a column.
    static double centre(const RecordedText& t)
    {
        return t.baseline.x() + QFontMetricsF(t.font).horizontalAdvance(t.text) / 2;
    }
    QStringList texts(double baseline)
    {
        QStringList out;
        for (const RecordedText* t : onBaseline(baseline))
            out << t->text;
        return out;
    }
};

TEST_F(Panel, BeforeAChoiceItShowsTheFrameYearsHeadingAndCompanyNameOnly)
{
    const QImage image = picture(0);
    EXPECT_EQ(image.pixelColor(300, 10), QColor(0xED, 0xF3, 0xFE));   // title band
    EXPECT_EQ(image.pixelColor(700, 85), QColor(Qt::white));
    // Green behind the five latest years, between the grid lines at 376 and 611.
    EXPECT_EQ(image.pixelColor(377, 85), QColor(0xD0, 0xFF, 0xCD));
    EXPECT_EQ(image.pixelColor(610, 51), QColor(0xD0, 0xFF, 0xCD));
    EXPECT_EQ(image.pixelColor(374, 85), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(613, 85), QColor(Qt::white));
    // One pixel above the line at y = 50, so the green starts below the years and does not colour
    // them.
    EXPECT_EQ(image.pixelColor(400, 49), QColor(Qt::white));
    const QColor grey(0xCC, 0xCC, 0xCC);
    // Eleven lines from 3 x 47 = 141 to 13 x 47 = 611, bounding ten year columns. The checks at 94
    // and 658 confirm that the name's columns and the average have none.
    for (int x = 141; x <= 611; x += C)
        EXPECT_EQ(image.pixelColor(x, 60), grey) << x;
    EXPECT_NE(image.pixelColor(141, 10), grey);   // the grid starts under the title band
    EXPECT_EQ(image.pixelColor(94, 60), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(658, 60), QColor(Qt::white));
    // The horizontal lines fall at int(90 / 3.3) = 27, under the title band, and int(90 / 1.8) =
    // 50, under the years.
    EXPECT_EQ(image.pixelColor(30, 27), grey);
    EXPECT_EQ(image.pixelColor(30, 50), grey);
    EXPECT_EQ(image.pixelColor(300, 89), grey);    // the outline

    draw(0);
    const QStringList years = texts(YearBaseline);
    EXPECT_EQ(years, (QStringList{"2005", "2006", "2007", "2008", "2009", "2010", "2011", "2012", "2013", "2014",
                                  "5 Year Average"}));
    for (const RecordedText* t : onBaseline(YearBaseline)) {
        EXPECT_TRUE(t->font.bold());
        EXPECT_EQ(t->font.pixelSize(), 16);
    }
    const RecordedText* first = onBaseline(YearBaseline).front();
    // Column 3 has its middle at 141 + 23.5 = 164.5, and the average's column at 658 + 23.5 =
    // 681.5. One pixel is allowed for rounding.
    EXPECT_NEAR(centre(*first), 3 * C + C / 2.0, 1.0);
    EXPECT_NEAR(centre(*onBaseline(YearBaseline).back()), 14 * C + C / 2.0, 1.0);
    EXPECT_EQ(texts(ValueBaseline), QStringList{"Acme"});
    // Ten years, the average's heading and the company name: chart 0 adds neither a title nor
    // figures.
    EXPECT_EQ(device.rec().texts.size(), 12u);
}

TEST_F(Panel, WithoutALastFiscalYearTheYearsRunFromMinusNine)
{
    // An empty line counts as year 0, so the oldest year is 0 - 9 = -9.
    rec.setLine(R::LastFiscalYear, QString());
    draw(0);
    const QStringList years = texts(YearBaseline);
    // Ten years and the heading; checked first because the list is indexed below.
    ASSERT_EQ(years.size(), 11);
    EXPECT_EQ(years.front(), "-9");
    EXPECT_EQ(years[9], "0");
}

TEST_F(Panel, ALongCompanyNameIsSmallerHigherAndWrapped)
{
    // A name of 19 characters starts in size 16 and one of 20 in size 12, 5 pixels higher; a
    // name whose second line would fall below the panel is lifted so all of it shows.
    struct Case {
        const char* name;
        int size;
        double baseline;   // 0: lifted
    };
    const Case cases[] = {{"Acme Tools", 16, ValueBaseline},
                          {"Nineteen Characters", 16, 0},
                          {"Twenty  Characters!!", 12, ValueBaseline - 5}};
    for (const Case& k : cases) {
        device.rec().texts.clear();
        form.setText(QStringLiteral("efCompanyName"), QString::fromLatin1(k.name));
        draw(0);
        std::vector<const RecordedText*> line;
        // Lines of the company name start at x = 5, which tells them apart from the years and
        // their heading. A wrapped name gives several entries, in the order drawn.
        for (const RecordedText& t : device.rec().texts)
            if (t.baseline.x() == 5)
                line.push_back(&t);
        ASSERT_FALSE(line.empty()) << k.name;
        // A lifted name has no fixed baseline, since the lift depends on the font's height; it
        // need only be above the usual one.
        if (k.baseline > 0)
            EXPECT_EQ(line.front()->baseline.y(), k.baseline) << k.name;
        else
            EXPECT_LT(line.front()->baseline.y(), ValueBaseline) << k.name;
        // The descent is added because letters such as "g" reach below the baseline, and those
        // must be inside the panel as well.
        EXPECT_LE(line.back()->baseline.y() + QFontMetricsF(line.back()->font).descent(), H) << k.name;
        EXPECT_EQ(line.front()->font.pixelSize(), k.size) << k.name;
        EXPECT_FALSE(line.front()->font.bold());
    }
    // Wider than 2 columns + 36 pixels: broken at blanks, the rest on the lines below.
    device.rec().texts.clear();
    form.setText(QStringLiteral("efCompanyName"), QStringLiteral("International Business Machines Corporation"));
    draw(0);
    std::vector<const RecordedText*> name;
    for (const RecordedText& t : device.rec().texts)
        if (t.baseline.x() == 5)
            name.push_back(&t);
    ASSERT_GE(name.size(), 2u);
    // Wrapping alone does not lift the name: with 20 characters or more it starts at 73 - 5 = 68
    // as long as its lines fit.
    EXPECT_EQ(name[0]->baseline.y(), ValueBaseline - 5);
    EXPECT_GT(name[1]->baseline.y(), name[0]->baseline.y());
    QStringList words;
    for (const RecordedText* t : name) {
        // The limit is 2 x 47 + 36 = 130 pixels, with half a pixel for fractional text widths.
        EXPECT_LE(QFontMetricsF(t->font).horizontalAdvance(t->text), 2 * C + 36 + 0.5) << t->text.toStdString();
        words << t->text;
    }
    // Joining the lines with blanks gives back the name, so no word was dropped or split.
    EXPECT_EQ(words.join(u' '), "International Business Machines Corporation");
}

TEST_F(Panel, AVeryLongCompanyNameFitsBesideTheYearsAndAboveTheBottomEdge)
{
    const QString name = QStringLiteral("International Consolidated Widget Manufacturing Holdings Incorporated");
    form.setText(QStringLiteral("efCompanyName"), name);
    // Drawn on a taller picture: whatever the panel cut off would show under its bottom edge.
    const QColor sentinel(255, 255, 0);
    // The panel is still told its height is H. The 40 spare rows are there so that text running
    // over the edge lands on the picture instead of being clipped out of sight.
    QImage image(W, H + 40, QImage::Format_ARGB32);
    image.fill(sentinel);
    {
        QPainter g(&image);
        DrawGraphInfo(g, W, H, rec, form, 0);
    }
    // Text ink is dark in all three components. The grey lines (204 each) and the yellow filler
    // (255 red and green) do not count.
    const auto dark = [&](int x, int y) {
        const QColor p = image.pixelColor(x, y);
        return p.red() < 100 && p.green() < 100 && p.blue() < 100;
    };
    for (int y = H; y < H + 40; ++y)
        for (int x = 0; x < W; ++x)
            ASSERT_FALSE(dark(x, y)) << x << ", " << y;
    int ink = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < 3 * C; ++x)
            ink += dark(x, y) ? 1 : 0;
    // Guards the checks around it, which would also pass if the name were not drawn at all.
    EXPECT_GT(ink, 100);
    // Nothing of it runs into the first year's column.
    for (int y = H / 2; y < H; ++y)
        for (int x = 3 * C + 1; x < 3 * C + 4; ++x)
            EXPECT_FALSE(dark(x, y)) << x << ", " << y;

    // Every word is drawn, in lines inside the name's columns.
    QStringList words;
    for (const RecordedText& t : draw(0)) {
        if (t.baseline.x() != 5)
            continue;
        const QFontMetricsF m(t.font);
        // The name may reach to x = 141, where the first year's column starts, and must stay under
        // the title band, whose lower edge is at y = 27.
        EXPECT_LE(5 + m.horizontalAdvance(t.text), 3 * C) << t.text.toStdString();
        EXPECT_GE(t.baseline.y() - m.ascent(), int(H / 3.3)) << t.text.toStdString();
        EXPECT_LE(t.baseline.y() + m.descent(), H) << t.text.toStdString();
        words << t.text;
    }
    EXPECT_EQ(words.join(u' '), name);
}

TEST_F(Panel, ManagementChartsAverageTheLatestFiveByFivePassingOverNMF)
{
    struct Case {
        qint64 chart;
        int row;
        const char* title;
    };
    // Chart numbers and list rows run crosswise: chart 1 reads row 1 and chart 2 reads row 0.
    const Case cases[] = {{1, 1, "Return on Equity (%)  -  (Percent Earned on Capital)"},
                          {2, 0, "Percent Pretax Profit (%)"}};
    for (const Case& k : cases) {
        for (int i = 0; i < 10; ++i)
            form.setCell(QStringLiteral("lbSection2"), k.row, i, QString::number(10 + i) + QStringLiteral(".0"));
        // Years 6 and 9 are both among the latest five, so the average is left with 15, 17 and 18.
        // Their sum of 50 is still divided by five, giving 10.00 and not 16.67.
        form.setCell(QStringLiteral("lbSection2"), k.row, 6, QStringLiteral("NMF"));
        form.setCell(QStringLiteral("lbSection2"), k.row, 9, QStringLiteral("NMF"));
        device.rec().texts.clear();
        draw(k.chart);
        const RecordedText* title = device.findText(QString::fromLatin1(k.title));
        ASSERT_NE(title, nullptr) << k.title;
        // The title starts half a column in, at 47 / 2 = 23.5.
        EXPECT_EQ(title->baseline, QPointF(23.5, 18));
        EXPECT_TRUE(title->font.bold());
        // (15 + 17 + 18) / 5
        const RecordedText* average = device.findText(QStringLiteral("10.00"));
        ASSERT_NE(average, nullptr) << k.chart;
        EXPECT_EQ(average->baseline, QPointF(658, ValueBaseline));
        EXPECT_FALSE(average->font.bold());
        const QStringList figures = texts(ValueBaseline);
        EXPECT_TRUE(figures.contains(QStringLiteral("NMF")));
        // This is the oldest year's own figure, shown with the one decimal of its cell; the
        // average has two, which keeps the two texts apart.
        EXPECT_TRUE(figures.contains(QStringLiteral("10.0")));

        // With no number in any of the latest five years the average is left out altogether, not
        // shown as zero, so nothing on the line may start at or beyond column 14.
        for (int i = 5; i < 10; ++i)
            form.setCell(QStringLiteral("lbSection2"), k.row, i, QStringLiteral("NMF"));
        device.rec().texts.clear();
        draw(k.chart);
        for (const RecordedText* t : onBaseline(ValueBaseline))
            EXPECT_LT(t->baseline.x(), 14 * C) << "no average, " << t->text.toStdString();
        // Years 5 to 9, each shown as NMF in its own column.
        EXPECT_EQ(texts(ValueBaseline).count(QStringLiteral("NMF")), 5);
    }
}

TEST_F(Panel, DebtFiguresShrinkWhenTheirTextsGrowAndTheAverageStaysFullSize)
{
    // Debts come from the record, so each change below needs a fresh drawing to take effect.
    for (int i = 0; i < 10; ++i)
        rec.setAnnual(R::AnnualDebt, i, QStringLiteral("10"));
    rec.setAnnual(R::AnnualDebt, 2, QStringLiteral("1234.5"));
    draw(3);
    ASSERT_NE(device.findText(QStringLiteral("Long-Term Debt  ($ Millions)")), nullptr);
    auto figures = onBaseline(ValueBaseline);
    // Limits the check to the years' figures. The name at x = 5 and the average at x = 658 have
    // sizes of their own; the 20 pixels of slack admit a wide figure that starts left of its
    // column.
    for (const RecordedText* t : figures)
        if (t->baseline.x() > 3 * C - 20 && t->baseline.x() < 14 * C)
            EXPECT_EQ(t->font.pixelSize(), 14) << t->text.toStdString();
    const RecordedText* average = device.findText(QStringLiteral("10.00"));
    ASSERT_NE(average, nullptr);
    EXPECT_EQ(average->font.pixelSize(), 16);
    EXPECT_EQ(average->baseline.x(), 658);

    rec.setAnnual(R::AnnualDebt, 2, QStringLiteral("10"));
    // Year 6 is within the average: (4 x 10 + 100000) / 5 = 20008.00. Its long text is drawn at
    // size 10, and the figures after it come out at 13 while those before it stay at 14, so a
    // figure's size also depends on what was drawn earlier.
    rec.setAnnual(R::AnnualDebt, 6, QStringLiteral("100000"));
    device.rec().texts.clear();
    draw(3);
    figures = onBaseline(ValueBaseline);
    QStringList sizes;
    for (const RecordedText* t : figures)
        sizes << t->text + u':' + QString::number(t->font.pixelSize());
    EXPECT_EQ(sizes, (QStringList{"Acme:16", "10.0:14", "10.0:14", "10.0:14", "10.0:14", "10.0:14", "10.0:14",
                                  "100000.0:10", "10.0:13", "10.0:13", "10.0:13", "20008.00:16"}));

    for (int i = 0; i < 10; ++i)
        rec.setAnnual(R::AnnualDebt, i, QString());
    device.rec().texts.clear();
    draw(3);
    // On this chart an empty debt counts as zero and is shown, in contrast to the debt to equity
    // chart, which leaves that year blank.
    EXPECT_EQ(texts(ValueBaseline).count(QStringLiteral(".0")), 10);
    ASSERT_NE(device.findText(QStringLiteral(".00")), nullptr);
}

TEST_F(Panel, DebtToEquityLeavesYearsWithoutDebtBlankAndStillDividesByFive)
{
    for (int i = 0; i < 10; ++i) {
        rec.setAnnual(R::AnnualDebt, i, i == 7 ? QString() : QStringLiteral("50"));
        rec.setAnnual(R::AnnualSharesOutstanding, i, QStringLiteral("10"));
        rec.setAnnual(R::AnnualBookValue, i, QStringLiteral("2"));
    }
    // Shares times book value is the divisor, and here it is 0. Year 0 lies outside the latest
    // five, so the NMF does not touch the average.
    rec.setAnnual(R::AnnualBookValue, 0, QStringLiteral("0"));   // no equity: no ratio
    draw(4);
    ASSERT_NE(device.findText(QStringLiteral("Long Term Debt to Shareholders' Equity (%)")), nullptr);
    const QStringList figures = texts(ValueBaseline);
    // 50 x 100 / 20 = 250 in eight years, none in year 7, NMF in year 0; average 4 x 250 / 5.
    EXPECT_EQ(figures, (QStringList{"Acme", "NMF", "250.00", "250.00", "250.00", "250.00", "250.00", "250.00",
                                    "250.00", "250.00", "200.00"}));
    // Entry 0 is the company name and entries 1 to 7 are years 0 to 6. Year 7 adds no text, so
    // entry 8 is year 8, which must still stand in its own column, 3 + 8 = 11.
    const auto line = onBaseline(ValueBaseline);
    EXPECT_NEAR(centre(*line[8]), 11 * C + C / 2.0, 1.0);   // year 8 after the blank year 7
}

TEST_F(Panel, EveryFigureStaysInItsColumn)
{
    // Negative equity: ratios of some four hundred per cent either side of zero, each seven
    // characters, and a P/E chart of three-digit ratios.
    for (int i = 0; i < 10; ++i) {
        // The book value changes sign from year to year. Year 0 gives 350 x 100 / (10 x -9) =
        // -388.89 and year 1 gives 357 x 100 / 90 = 396.67, wide figures in neighbouring columns.
        rec.setAnnual(R::AnnualDebt, i, QString::number(350 + 7 * i));
        rec.setAnnual(R::AnnualSharesOutstanding, i, QStringLiteral("10"));
        rec.setAnnual(R::AnnualBookValue, i, i % 2 ? QStringLiteral("9") : QStringLiteral("-9"));
        rec.setAnnual(R::AnnualHighPrice, i, QStringLiteral("987.65"));
        rec.setAnnual(R::AnnualLowPrice, i, QStringLiteral("-876.54"));
        rec.setAnnual(R::AnnualEPS, i, QStringLiteral("1"));
    }
    const int lowerBand = int(H / 1.8);
    // Chart 3 has to come last: its step overwrites the debts that chart 4 needs, and the drawing
    // after the loop relies on those long debts still being in place.
    for (qint64 chart : {4, 5, 3}) {
        if (chart == 3)
            for (int i = 0; i < 10; ++i)
                rec.setAnnual(R::AnnualDebt, i, QStringLiteral("-12345678.9"));
        const QImage image = picture(chart);
        // No ink on or beside the lines between the years' columns, under the years.
        for (int k = 3; k <= 13; ++k)
            for (int y = lowerBand + 2; y < H - 2; ++y)
                for (int x = k * C - 1; x <= k * C + 1; ++x)
                    EXPECT_GT(qGray(image.pixel(x, y)), 150) << "chart " << chart << ", line " << k << " at " << x << "," << y;
    }
    // What cannot be shown whole even smaller ends in "..." and keeps its whole text.
    std::vector<GraphInfoCut> cut;
    // Drawn directly because picture() has no way to hand over the list that collects the
    // shortened figures.
    QImage image(W, H, QImage::Format_ARGB32_Premultiplied);
    QPainter g(&image);
    DrawGraphInfo(g, W, H, rec, form, 3, &cut);
    // One entry for each year; the average is not among them. Each entry pairs the full text with
    // its column, for year 0 the 47 pixels from x = 141.
    ASSERT_EQ(cut.size(), 10u);
    EXPECT_EQ(cut[0].text, "-12345678.9");
    EXPECT_EQ(cut[0].where.left(), 3 * C);
    EXPECT_EQ(cut[0].where.width(), C);
}

TEST_F(Panel, PeFiguresAreRedAboveGreenBelowWithALegendAndNoAverage)
{
    // An ordinary year gives 30 / 2 = 15.00 for the high ratio and 15 / 2 = 7.50 for the low one.
    for (int i = 0; i < 10; ++i) {
        rec.setAnnual(R::AnnualHighPrice, i, QStringLiteral("30"));
        rec.setAnnual(R::AnnualLowPrice, i, QStringLiteral("15"));
        rec.setAnnual(R::AnnualEPS, i, QStringLiteral("2"));
    }
    // Two exceptions follow: year 0 loses its prices and its EPS and shows NA, while year 1 keeps
    // its prices with an EPS of 0 and shows NMF.
    for (int block : {R::AnnualHighPrice, R::AnnualLowPrice, R::AnnualEPS})
        rec.setAnnual(block, 0, QString());
    rec.setAnnual(R::AnnualEPS, 1, QStringLiteral("0"));
    draw(5);
    ASSERT_NE(device.findText(QStringLiteral("High PE Ratios & Low PE Ratios")), nullptr);
    // The rows are told apart by colour, so their baselines can be checked without being known
    // beforehand. The title is excluded by its text so that it cannot be taken for a red figure.
    std::vector<const RecordedText*> high, low;
    for (const RecordedText& t : device.rec().texts)
        if (t.color == kHigh && t.text != QLatin1String("High PE Ratios & Low PE Ratios"))
            high.push_back(&t);
        else if (t.color == kLow)
            low.push_back(&t);
    const auto byX = [](auto* a, auto* b) { return a->baseline.x() < b->baseline.x(); };
    std::sort(high.begin(), high.end(), byX);
    std::sort(low.begin(), low.end(), byX);
    // Ten years and the legend at the right end; the indexing below depends on this count.
    ASSERT_EQ(high.size(), 11u);
    ASSERT_EQ(low.size(), 11u);
    // Both rows lie in the value band, under the line below the years (at H / 1.8), one
    // above the other, each inside the panel.
    const double yearLine = int(H / 1.8);
    for (size_t i = 0; i < 11; ++i) {
        const QFontMetricsF m(high[i]->font);
        EXPECT_EQ(high[i]->baseline.y(), high[0]->baseline.y());
        EXPECT_EQ(low[i]->baseline.y(), low[0]->baseline.y());
        EXPECT_GE(high[i]->baseline.y() - m.ascent(), yearLine) << high[i]->text.toStdString();
        // The lower edge of the red text may overlap the upper edge of the green by at most one
        // pixel.
        EXPECT_LE(high[i]->baseline.y() + m.descent(), low[i]->baseline.y() - m.ascent() + 1);
        EXPECT_LE(low[i]->baseline.y() + m.descent(), H);
    }
    EXPECT_EQ(high[0]->text, "NA");
    EXPECT_EQ(low[0]->text, "NA");
    EXPECT_EQ(high[1]->text, "NMF");   // a price without earnings
    EXPECT_EQ(high[2]->text, "15.00");
    EXPECT_EQ(low[2]->text, "7.50");
    for (size_t i = 0; i < 11; ++i) {
        EXPECT_EQ(high[i]->color, kHigh);
        EXPECT_EQ(low[i]->color, kLow);
    }
    // The legend stands last in each row, where an average would otherwise be. The blank at the
    // end of "Low PE " is part of the text drawn.
    EXPECT_EQ(high[10]->text, "High PE");
    EXPECT_EQ(low[10]->text, "Low PE ");
    EXPECT_EQ(high[10]->baseline.x(), 619);
    EXPECT_EQ(low[10]->baseline.x(), 619);
    // The usual figure line holds the name alone, so both ratio rows lie off it and no average is
    // drawn, although its heading still is.
    EXPECT_EQ(texts(ValueBaseline), QStringList{"Acme"});
    EXPECT_NE(device.findText(QStringLiteral("5 Year Average")), nullptr);
}

// Runs the panel through a real form: the paint handler draws it and keeps a copy in state.mypic,
// a click in the chart list changes the choice, and a tooltip event reads what the last painting
// had to shorten. The record and the state are declared before the form's host, so they outlive
// the handlers that refer to them.
TEST(GraphInfoOnTheForm, PaintKeepsThePanelAsLastPaintedAndShowsIt)
{
    SSGRecord ssgdata;
    ssgdata.setLine(R::LastFiscalYear, QStringLiteral("2020"));
    AnalysisState state;
    AnalysisFormHost f;
    // The context is made anew for each handler call. The view and the form are looked up at that
    // moment, which is why the handlers can be bound before build().
    BindRatioChartHandlers(f.host, [&](const std::function<void(RatioChartsContext&)>& run) {
        RatioChartsContext c{ssgdata, *f.view, *f.form, state};
        run(c);
    });
    f.build();
    f.form->tabPanel()->setValue(4);
    auto* info = f.form->find<QWidget>(QStringLiteral("GraphInfo"));
    ASSERT_NE(info, nullptr);
    // grab() makes the widget paint at once, without waiting for the event loop; the paint handler
    // fills state.mypic on the way.
    const QImage shown = info->grab().toImage();
    ASSERT_EQ(state.mypic.size(), QSize(W, H));
    EXPECT_EQ(state.mypic.pixelColor(300, 10), QColor(0xED, 0xF3, 0xFE));
    EXPECT_EQ(shown.pixelColor(300, 10), QColor(0xED, 0xF3, 0xFE));
    EXPECT_EQ(shown.pixelColor(377, 85), QColor(0xD0, 0xFF, 0xCD));

    // A chart choice repaints the panel with that chart's title band text.
    const QImage before = state.mypic;
    FormEvent e;
    // Rows count from 0 and charts from 1, so row 2 chooses chart 3, the long-term debt.
    e.row = 2;
    f.form->raise(f.form->find<FormListBox>(QStringLiteral("ChartListbox")), QStringLiteral("CellClick"), e);
    EXPECT_EQ(state.Chartselected, 3);
    // The kept picture is renewed by painting, so the panel has to be painted again before it is
    // compared with the earlier one.
    info->grab();
    EXPECT_NE(state.mypic, before);

    // A debt too long for its column, even smaller, shows its whole text over it as a tip.
    for (int i = 0; i < 10; ++i)
        ssgdata.setAnnual(R::AnnualDebt, i, QStringLiteral("-12345678.9"));
    // The tip depends on what was cut in the latest painting, so the long debts must be painted
    // before the tooltip event is sent.
    info->grab();
    // A point inside the oldest year's figure: x = 141 + 23 = 164 and y = 73 - 4 = 69, just above
    // the baseline.
    const QPoint over(3 * C + C / 2, ValueBaseline - 4);
    QHelpEvent help(QEvent::ToolTip, over, info->mapToGlobal(over));
    // The event is delivered before sendEvent returns, so the tip can be checked straight away.
    QApplication::sendEvent(info, &help);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), "-12345678.9");
    // The tooltip belongs to the whole application and would otherwise still be up when the next
    // test starts.
    QToolTip::hideText();
}

} // namespace
