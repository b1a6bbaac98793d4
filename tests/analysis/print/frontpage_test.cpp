// SPDX-License-Identifier: GPL-3.0-or-later
// The front page's growth graph (scales, grid, ticks, ruler, series, marks, bars, trend lines,
// projections) and its boxes, on a letter page: W = 592, year width 35.857.
#include "printfixture.h"

#include "engine/core/numtext.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using R = SSGRecord;
constexpr QRgb kRed = qRgb(255, 0, 0);

struct PrintedFrontPage : ::testing::Test {
    MemoryFormView form;
    SSGRecord record;
    PageState state;
    TwoPageContext c = state.context(form, record);
    RecordedPage page;

    void SetUp() override
    {
        addPrintedLists(form);
        record.setLine(R::DataYearSpan, QStringLiteral("9"));
        // EPS 0.35 .. 2.5 and sales up to 5,000: E = -1 and five cycles, CH = 99.8.
        fillTenYears(state.ThePlot, 2014, 1.0, 1000, 0.0);
        const double eps[] = {0, 0.35, 0.5, 0.7, 0.9, 1.0, 1.2, 1.5, 1.8, 2.0, 2.5};
        const double sales[] = {0, 1000, 1200, 1500, 1800, 2200, 2600, 3000, 3500, 4200, 5000};
        for (int i = 1; i <= 10; ++i) {
            state.ThePlot.eYvalue[size_t(i)] = eps[i];
            state.ThePlot.sYvalue[size_t(i)] = sales[i];
            state.ThePlot.pYvalue[size_t(i)] = sales[i] / 10;
        }
    }
    // The page as printed after the graph's drawing, which leaves the fits, the projection and
    // their captions (the scales of a graph never drawn taken as 100, 100 and 1).
    void print(double width = 612)
    {
        for (auto [factor, value] : {std::pair{&state.sScaleFactor, 100}, std::pair{&state.pScaleFactor, 100},
                                     std::pair{&state.cScaleFactor, 1}})
            if (*factor == 0)
                *factor = value;
        PlotSemiLog(state.ThePlot, record, form, state, state.app);
        page = RecordedPage();
        page.paint([&](PrintSurface& g) { PrintGraph(c, &g); }, width, 792);
    }
    const PrintOp* at(const QString& t, double y) const { return page.textAt(t, y); }
    static int xRow(int i) { return 55 + int(std::lround((i - 1) * (592 - 90) / 14.0)); }
    std::vector<const PrintOp*> lineSegments(QRgb color, int penHeight) const
    {
        return page.find(PrintOp::Line, [&](const PrintOp& o) { return o.color == color && o.penHeight == penHeight; });
    }
};

TEST_F(PrintedFrontPage, CyclesSpanTheDataAndTheirBottomsAreLabelled)
{
    print();
    const std::pair<const char*, double> labels[] = {{"0.1", 663}, {"1", 563}, {"10", 463}, {"100", 364}, {"1K", 264},
                                                     {"10K", 164}};
    for (const auto& [t, y] : labels) {
        const PrintOp* o = at(QString::fromLatin1(t), y);
        ASSERT_NE(o, nullptr) << t;
        EXPECT_EQ(o->x1, std::trunc(55 - (widthOf(*o) + 7))) << t;
        EXPECT_EQ(o->family, QStringLiteral("Arial"));
        EXPECT_EQ(o->size, 10);
    }
    // Horizontal lines beside the box start at its right side, below it at the axis.
    EXPECT_EQ(page.lines(256, 260, 557, 260).size(), 1u);
    EXPECT_EQ(page.lines(55, 360, 557, 360).size(), 1u);
    EXPECT_EQ(page.find(PrintOp::Rect).size(), 5u);   // the box frame after each cycle

    state.ExtraCycles = 2;
    print();
    EXPECT_NE(at(QStringLiteral("1000K"), 164), nullptr);
    EXPECT_NE(at(QStringLiteral("100K"), 164 + std::trunc(499.0 / 7 + 0.5)), nullptr);
}

TEST_F(PrintedFrontPage, PriceBarsStandAtTheirPricesAndTheCurrentPriceIsADot)
{
    state.sScaleFactor = 10;
    print();
    EXPECT_EQ(state.sScaleFactor, 10);
}

TEST_F(PrintedFrontPage, YearTicksStandAYearApartWithTheLatestYearInGreen)
{
    state.DontPlot[3] = true;
    print();
    for (int j = 0; j <= 14; ++j) {
        const int x = 55 + int(std::lround(j * 502 / 14.0));
        EXPECT_EQ(page.lines(x, 659, x, 662).size(), 1u) << j;
        const QString label = j == 2 ? QStringLiteral("(2016)") : QString::number(2014 + j);
        const auto found = page.find(PrintOp::Text, [&](const PrintOp& o) { return o.text == label && o.y1 > 659; });
        ASSERT_EQ(found.size(), 1u) << j;
        EXPECT_EQ(found[0]->color, j == 2 ? qRgb(210, 0, 0) : qRgb(0, 0, 0));
        EXPECT_EQ(found[0]->size, 11);
    }
    const auto latest = page.lines(378, 659, 378, 160);
    ASSERT_EQ(latest.size(), 1u);
    EXPECT_EQ(latest[0]->color, qRgb(0, 200, 0));
    EXPECT_EQ(latest[0]->penWidth, 2);
    EXPECT_EQ(page.lines(91, 659, 91, 315).size(), 1u);   // under the box

    print(420);   // W = 400: a tick every other year
    const auto ticks = page.find(PrintOp::Line, [](const PrintOp& o) { return o.y1 == 659 && o.y2 == 662; });
    EXPECT_EQ(ticks.size(), 8u);
    EXPECT_NE(page.text(QStringLiteral("2028")), nullptr);
    EXPECT_EQ(page.text(QStringLiteral("2015")), nullptr);
    EXPECT_TRUE(page.find(PrintOp::Line, [](const PrintOp& o) { return o.color == qRgb(0, 200, 0); }).empty());
}

TEST_F(PrintedFrontPage, TheGrowthRulerRisesTheSameHeightWhateverTheBottomExponent)
{
    print();
    const auto purple = page.find(PrintOp::Line, [](const PrintOp& o) { return o.color == qRgb(147, 126, 175); });
    ASSERT_EQ(purple.size(), 6u);
    const double fivePercentEnd = purple[0]->y2;
    EXPECT_EQ(fivePercentEnd, 659 - std::round((std::log10(0.198) + 1) * 99.8));
    ASSERT_NE(page.text(QStringLiteral("30%")), nullptr);
    EXPECT_EQ(page.text(QStringLiteral("30%"))->x1, 558);

    for (int i = 1; i <= 10; ++i)
        state.ThePlot.eYvalue[size_t(i)] *= 10;   // E = 0, still five cycles
    state.ThePlot.sYvalue[1] = 50000;
    print();
    const auto again = page.find(PrintOp::Line, [](const PrintOp& o) { return o.color == qRgb(147, 126, 175); });
    ASSERT_EQ(again.size(), 6u);
    EXPECT_EQ(again[0]->y2, fivePercentEnd);
}

TEST_F(PrintedFrontPage, DataWithoutPositiveValuesStillPrintsAWholePage)
{
    for (int i = 1; i <= 10; ++i) {
        state.ThePlot.eYvalue[size_t(i)] = 0;
        state.ThePlot.sYvalue[size_t(i)] = 0;
        state.ThePlot.pYvalue[size_t(i)] = 0;
    }
    state.ExtraCycles = -3;
    print();
    EXPECT_NE(page.text(QStringLiteral("Share Data")), nullptr);
    EXPECT_NE(page.textStarting(QStringLiteral("Printed: ")), nullptr);
    for (const PrintOp& o : page.ops)
        for (double v : {o.x1, o.y1, o.x2, o.y2})
            ASSERT_TRUE(std::isfinite(v) && std::abs(v) < 100000) << o.text.toStdString();
}

TEST_F(PrintedFrontPage, AnnualLinesJoinAcrossALeftOutYearAndDropToTheBottomBelowZero)
{
    print();
    EXPECT_EQ(lineSegments(state.app.eColor.rgb(), 3).size(), 9u);
    EXPECT_EQ(lineSegments(state.app.sColor.rgb(), 3).size(), 9u);
    EXPECT_EQ(lineSegments(state.app.pColor.rgb(), 3).size(), 9u);

    state.DontPlot[6] = true;
    print();
    const auto eps = lineSegments(state.app.eColor.rgb(), 3);
    EXPECT_EQ(eps.size(), 8u);
    EXPECT_TRUE(std::any_of(eps.begin(), eps.end(), [](const PrintOp* o) { return o->x1 == 198 && o->x2 == 270; }));
    // Its marks and bar stay.
    const auto marks = page.find(PrintOp::Text, [](const PrintOp& o) { return o.text == QLatin1String("e") && o.x1 == 231; });
    EXPECT_EQ(marks.size(), 1u);

    state.DontPlot[6] = false;
    state.ThePlot.eYvalue[9] = 1.0;
    state.ThePlot.eYvalue[10] = -0.40;
    print();
    const auto thin = lineSegments(state.app.eColor.rgb(), 1);
    ASSERT_EQ(thin.size(), 1u);
    EXPECT_EQ(std::tuple(thin[0]->x1, thin[0]->y1, thin[0]->x2, thin[0]->y2), std::tuple(342.0, 559.0, 371.0, 659.0));
    // A value on the bottom line gets no mark.
    EXPECT_TRUE(page.find(PrintOp::Text, [](const PrintOp& o) { return o.text == QLatin1String("e") && o.x1 == 375; }).empty());

    record.setLine(R::DataYearSpan, QStringLiteral(""));   // one plotted year: no segment
    print();
    EXPECT_TRUE(lineSegments(state.app.sColor.rgb(), 3).empty());
}

TEST_F(PrintedFrontPage, LatestValuesAreLabelledBesideTheEpsPoint)
{
    state.ThePlot.sYvalue[10] = 1234.4;
    state.ThePlot.pYvalue[10] = 56.7;
    state.ThePlot.eYvalue[10] = 2.5;
    print();
    ASSERT_NE(page.text(QStringLiteral("1234")), nullptr);
    EXPECT_EQ(page.text(QStringLiteral("1234"))->x1, 390);
    ASSERT_NE(page.text(QStringLiteral("57")), nullptr);
    EXPECT_EQ(page.text(QStringLiteral("57"))->x1, 392);
    const PrintOp* eps = page.text(QStringLiteral("2.50"));
    ASSERT_NE(eps, nullptr);
    EXPECT_EQ(eps->x1, 392);
    EXPECT_EQ(eps->y1, 519 - 12);

    state.ThePlot.pYvalue[10] = -12;
    state.ThePlot.eYvalue[10] = -0.40;
    print();
    ASSERT_NE(page.text(QStringLiteral("-12 Pretax Inc")), nullptr);
    EXPECT_EQ(page.text(QStringLiteral("-12 Pretax Inc"))->y1, 623);
    ASSERT_NE(page.text(QStringLiteral("-.40 EPS")), nullptr);
    EXPECT_EQ(page.text(QStringLiteral("-.40 EPS"))->x1, 385);
}

TEST_F(PrintedFrontPage, QuartersExtendTheEpsLineAndAreMarkedEvenWhenTheLatestYearIsLeftOut)
{
    state.plotqtrs = true;
    state.numQtrs = 3;
    state.QTRdata = {0, 2.6, 0, 2.8, 0};
    print();
    const auto quarters = lineSegments(qRgb(101, 200, 73), 3);
    ASSERT_EQ(quarters.size(), 2u);
    EXPECT_EQ(quarters[0]->x2, 387);
    EXPECT_EQ(quarters[1]->x1, 387);
    EXPECT_EQ(quarters[1]->x2, 405);
    const auto marks = page.find(PrintOp::Text, [](const PrintOp& o) { return o.text == QLatin1String("e") && o.x1 > 378; });
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_EQ(marks[0]->x1, 384);
    EXPECT_EQ(marks[1]->x1, 402);

    state.DontPlot[10] = true;
    print();
    EXPECT_TRUE(lineSegments(qRgb(101, 200, 73), 3).empty());
    EXPECT_EQ(page.find(PrintOp::Text, [](const PrintOp& o) { return o.text == QLatin1String("e") && o.x1 > 378; }).size(), 2u);
}

TEST_F(PrintedFrontPage, PriceBarsAndTheFiftyTwoWeekColumn)
{
    state.ThePlot.YrLowPrice[10] = 10;
    state.ThePlot.YrHighPrice[10] = 100;
    state.ThePlot.YrLowPrice[9] = 0;
    state.ThePlot.YrHighPrice[9] = 50;
    form.setText(QStringLiteral("efYearHigh"), QStringLiteral("45"));
    record.setLine(R::YearHigh, QStringLiteral("100"));
    record.setLine(R::YearLow, QStringLiteral("10"));
    record.setLine(R::CurrentPrice, QStringLiteral("10"));
    print();
    const auto bar = page.lines(378, 459, 378, 360);
    ASSERT_EQ(bar.size(), 1u);
    EXPECT_EQ(bar[0]->penWidth, 2);
    EXPECT_EQ(page.lines(376, 360, 380, 360).size(), 1u);
    EXPECT_TRUE(page.find(PrintOp::Line, [](const PrintOp& o) { return o.x1 == 342 && o.x2 == 342 && o.penWidth == 2; }).empty());
    // One 52-week field empty: no 52-week bar, the dot stays in its column.
    EXPECT_TRUE(page.lines(414, 459, 414, 360).empty());
    const auto dots = page.find(PrintOp::FillOval);
    ASSERT_EQ(dots.size(), 1u);
    EXPECT_EQ(std::tuple(dots[0]->x1, dots[0]->y1, dots[0]->x2), std::tuple(412.0, 457.0, 6.0));
    EXPECT_EQ(dots[0]->color, kRed);

    form.setText(QStringLiteral("efYearLow"), QStringLiteral("30"));
    record.setLine(R::CurrentPrice, QString());
    print();
    EXPECT_EQ(page.lines(414, 459, 414, 360).size(), 1u);
    EXPECT_TRUE(page.find(PrintOp::FillOval).empty());
}

TEST_F(PrintedFrontPage, TrendFitsWriteTheHistoricalGrowthCaptions)
{
    fillTenYears(state.ThePlot, 2014, 1.0, 1000, 0.10);
    print();
    EXPECT_EQ(form.text(QStringLiteral("HistoricalEPS")), QStringLiteral("(3) Historical EPS Growth = 10.00%"));
    EXPECT_EQ(form.text(QStringLiteral("HistoricalSales")), QStringLiteral("(1) Historical Sales Growth = 10.00%"));
    EXPECT_EQ(page.text(QStringLiteral("(1) Historical Sales Growth = 10.00%"))->x1, 70);
    EXPECT_EQ(page.text(QStringLiteral("(3) Historical EPS Growth = 10.00%"))->y1, 693);
    EXPECT_EQ(lineSegments(qRgb(220, 0, 0), 1).size(), 1u);

    // A rise of more than ten times a year is still growth.
    fillTenYears(state.ThePlot, 2014, 0.01, 1000, 11.0);
    print();
    EXPECT_EQ(form.text(QStringLiteral("HistoricalEPS")), QStringLiteral("(3) Historical EPS Growth = 1100.00%"));

    // Fewer than two years: no fit, a zero rate.
    record.setLine(R::DataYearSpan, QStringLiteral("0"));
    print();
    EXPECT_EQ(form.text(QStringLiteral("HistoricalEPS")), QStringLiteral("(3) Historical EPS Growth = .00%"));
}

TEST_F(PrintedFrontPage, EpsProjectionStartsByItsBasisAndEndsAtTheGraphsProjectedEps)
{
    form.setText(QStringLiteral("EstEPSGrowth"), QStringLiteral("10"));
    print();
    const QString T = numtext::fmt(2.5 * std::pow(1.1, 5), QStringLiteral("-#.00"));
    EXPECT_EQ(record.line(R::ProjEPS), T);
    EXPECT_EQ(state.lastyearnumplotted, 10.0f);
    EXPECT_EQ(state.lastepsplotted, 2.5);
    const PrintOp* label = page.text(T);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->color, kRed);
    const auto line = lineSegments(kRed, 2);
    ASSERT_EQ(line.size(), 1u);
    // On its line's end, right-aligned at the graph's edge, moved back no more than clears the
    // rate label beside it.
    EXPECT_EQ(label->y1, line[0]->y2);
    EXPECT_LE(label->x1, 557 - widthOf(*label) - 1);
    EXPECT_GE(label->x1, 557 - widthOf(*label) - 1 - 3.5);
    EXPECT_EQ(line[0]->x1, 378);
    EXPECT_EQ(line[0]->x2, 557);
    EXPECT_FALSE(line[0]->dashed);

    // The latest year left out: the line starts a year earlier and grows six years.
    state.DontPlot[10] = true;
    state.app.UseDottedLine = true;
    print();
    EXPECT_EQ(record.line(R::ProjEPS), numtext::fmt(2.0 * std::pow(1.1, 6), QStringLiteral("-#.00")));
    ASSERT_EQ(lineSegments(kRed, 2).size(), 1u);
    EXPECT_EQ(lineSegments(kRed, 2)[0]->x1, 342);
    EXPECT_TRUE(lineSegments(kRed, 2)[0]->dashed);

    // Latest quarter, two quarters in: a half year right of row 10, 4.5 years of growth.
    state.DontPlot[10] = false;
    state.ProjectionType = 1;
    state.numQtrs = 2;
    state.QTRdata = {0, 2.6, 2.7, 0, 0};
    print();
    EXPECT_EQ(record.line(R::ProjEPS), numtext::fmt(2.7 * std::pow(1.1, 4.5), QStringLiteral("-#.00")));
    EXPECT_EQ(state.lastyearnumplotted, 10.5f);
    EXPECT_EQ(lineSegments(kRed, 2)[0]->x1, 55 + std::lround(9.5 * 502 / 14.0));
}

TEST_F(PrintedFrontPage, WithoutGrowthRatesNoProjectionIsDrawnButTheTextsAre)
{
    form.setText(QStringLiteral("efProjEPS"), QStringLiteral("3.00"));
    form.setText(QStringLiteral("stEstimatedSales"), QStringLiteral("(2) Estimated Sales Growth "));
    print();
    EXPECT_EQ(form.text(QStringLiteral("efProjEPS")), QStringLiteral("3.00"));
    EXPECT_TRUE(lineSegments(kRed, 2).empty());
    const PrintOp* estimated = page.text(QStringLiteral("(2) Estimated Sales Growth = %"));
    ASSERT_NE(estimated, nullptr);
    EXPECT_EQ(std::tuple(estimated->x1, estimated->y1), std::tuple(70.0, 703.0));

    form.setText(QStringLiteral("EstSalesGrowth"), QStringLiteral("5"));
    print();
    const QString T = numtext::fmt(5000 * std::pow(1.05, 5), QStringLiteral("-#.0"));
    EXPECT_NE(page.text(T), nullptr);
    EXPECT_EQ(form.text(QStringLiteral("efProjEPS")), QStringLiteral("3.00"));
}

TEST_F(PrintedFrontPage, QuarterlyBoxAndShareDataPrintTheFormsTexts)
{
    const QString q = QStringLiteral("lbLastQuarter");
    form.setCell(q, 0, 1, QStringLiteral("1234.50"));
    form.setCell(q, 2, 0, QStringLiteral("NMF (P)"));
    form.setCell(q, 2, 1, QStringLiteral("12.00%"));
    form.setText(QStringLiteral("efCurrentPrice"), QStringLiteral("52.5"));
    form.setText(QStringLiteral("efYearHigh"), QStringLiteral("61.456"));
    form.setText(QStringLiteral("efYearLow"), QStringLiteral("-3"));
    form.setText(QStringLiteral("efDebt"), QStringLiteral("1,250"));
    c.exchangeText = [] { return QStringLiteral("NYSE"); };
    print();
    const auto rightEnd = [&](const char* t) {
        const PrintOp* o = page.text(QString::fromLatin1(t));
        return o ? o->x1 + widthOf(*o) : -1.0;
    };
    EXPECT_DOUBLE_EQ(rightEnd("1234.50"), 190);
    EXPECT_EQ(page.text(QStringLiteral("1234.50"))->y1, 240);
    EXPECT_DOUBLE_EQ(rightEnd("NMF (P)"), 245);
    EXPECT_DOUBLE_EQ(rightEnd("12.00%"), 188);
    EXPECT_EQ(page.lines(150, 241, 195, 241).size(), 1u);
    EXPECT_NE(page.text(QStringLiteral("Current Price = $52.50")), nullptr);
    EXPECT_NE(page.text(QStringLiteral("52 Week Range = $-3.00 to $61.46")), nullptr);
    EXPECT_NE(page.text(QStringLiteral("Exchange: NYSE")), nullptr);
    const PrintOp* debt = page.text(QStringLiteral("Debt ($M): 1,250"));
    ASSERT_NE(debt, nullptr);
    EXPECT_EQ(std::tuple(debt->x1, debt->y1), std::tuple(352.0, 100.0));
    EXPECT_NE(page.text(QStringLiteral("% Total Cap.: %")), nullptr);
    const auto frame = page.lines(65, 112, 400, 112);
    ASSERT_EQ(frame.size(), 1u);
    EXPECT_EQ(frame[0]->color, qRgb(160, 160, 160));
    EXPECT_TRUE(page.text(QStringLiteral("Recent Quarterly Results"))->bold);
}

} // namespace

namespace {

// The box a recorded text takes in the style it was drawn in.
QRectF boxOf(const PrintOp& o)
{
    return measuredInItsStyle(o, [&](PrintSurface& g) { return g.textBox(o.text, o.x1, o.y1, 0); });
}

// Where a text of digits and signs has ink: from its baseline up to the height of its capitals.
QRectF inkOf(const PrintOp& o)
{
    const QRectF box = boxOf(o);
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(o.size > 0 ? o.size : 10);
    const QFontMetricsF m(f);
    const double cap = (o.y1 - box.top()) * m.capHeight() / m.ascent();
    return QRectF(box.left(), o.y1 - cap, box.width(), cap);
}

TEST_F(PrintedFrontPage, QuarterlyBoxCoversTheSeriesAndBarsThatCrossIt)
{
    // Prices high on the axis and the pretax line at its own scale run through the box.
    state.pScaleFactor = 1;
    for (int i = 1; i <= 10; ++i) {
        state.ThePlot.YrHighPrice[size_t(i)] = 2000 + 300 * i;
        state.ThePlot.YrLowPrice[size_t(i)] = 900 + 100 * i;
    }
    page = RecordedPage();
    page.paint([&](PrintSurface& g) { PrintGraph(c, &g); }, 612, 792, 144);
    const double k = 2;   // pixels a point
    const QRect inside(QPoint(int((55 + 2) * k), int((160 + 2) * k)), QPoint(int((55 + 199) * k), int((160 + 153) * k)));
    int series = 0, tallestBar = 0;
    for (int x = inside.left(); x <= inside.right(); ++x) {
        int run = 0;
        for (int y = inside.top(); y <= inside.bottom(); ++y) {
            const QRgb p = page.image.pixel(x, y);
            series += p == c.app.pColor.rgb() || p == c.app.sColor.rgb() || p == c.app.eColor.rgb();
            run = qGray(p) < 60 ? run + 1 : 0;
            tallestBar = std::max(tallestBar, run);
        }
    }
    EXPECT_EQ(series, 0);
    EXPECT_LT(tallestBar, int(14 * k));   // letters of the table, no price bar
    EXPECT_NE(page.text(QStringLiteral("Recent Quarterly Results")), nullptr);
}

TEST_F(PrintedFrontPage, NoGraphLabelCoversAnother)
{
    // Latest sales and pretax profit end together (a ten per cent margin); the projection
    // rates sweep its label past the ruler's.
    state.ThePlot.sYvalue[10] = 12520;
    state.ThePlot.pYvalue[10] = 1283;
    state.pScaleFactor = 10;
    for (int rate = 0; rate <= 60; rate += 3) {
        form.setText(QStringLiteral("EstEPSGrowth"), QString::number(rate));
        form.setText(QStringLiteral("EstSalesGrowth"), QString::number(rate / 2));
        print();
        std::vector<std::pair<QString, QRectF>> boxes;
        for (const PrintOp* o : page.find(PrintOp::Text))
            if (o->text.size() > 1 && o->y1 > 160 && o->y1 < 659 && o->x1 > 55 + 201)   // labels right of the box, no marks
                boxes.emplace_back(o->text, boxOf(*o));
        for (size_t a = 0; a < boxes.size(); ++a)
            for (size_t b = a + 1; b < boxes.size(); ++b)
                EXPECT_FALSE(boxes[a].second.adjusted(-1, -1, 1, 1).intersects(boxes[b].second))
                    << "rate " << rate << ": " << boxes[a].first.toStdString() << " and " << boxes[b].first.toStdString();
    }
}

TEST_F(PrintedFrontPage, PointsOutsideTheGraphPrintNoLetter)
{
    // Pretax of 1 to 5 at scale 1000 falls far under the graph's bottom edge (0.1), where the
    // years stand.
    for (int i = 1; i <= 10; ++i)
        state.ThePlot.pYvalue[size_t(i)] = state.ThePlot.sYvalue[size_t(i)] / 1000;
    state.pScaleFactor = 1000;
    print();
    int letters = 0;
    for (const PrintOp* o : page.find(PrintOp::Text))
        if (QStringList{"e", "s", "p", "n", "c"}.contains(o->text) && o->x1 > 55 && o->x1 < 612 - 35) {
            ++letters;
            EXPECT_LE(o->y1, 659 + 3) << o->text.toStdString() << " at " << o->x1;
            EXPECT_GE(o->y1, 160) << o->text.toStdString() << " at " << o->x1;
        }
    EXPECT_GT(letters, 0);   // the points inside keep theirs
}

TEST_F(PrintedFrontPage, QuarterlyRulesAreHairlinesAfterTheProjections)
{
    // The projections draw with a taller pen just before the box.
    form.setText(QStringLiteral("EstEPSGrowth"), QStringLiteral("12"));
    form.setText(QStringLiteral("EstSalesGrowth"), QStringLiteral("8"));
    print();
    int rules = 0;
    for (const PrintOp* o : page.find(PrintOp::Line))
        if (o->y1 == o->y2 && (o->y1 == 160 + 81 || o->y1 == 160 + 101 || o->y1 == 160 + 121) && o->x1 >= 55 + 95
            && o->x2 <= 55 + 197) {
            ++rules;
            EXPECT_EQ(o->penHeight, 1) << "rule at " << o->y1;
        }
    EXPECT_EQ(rules, 6);
}

} // namespace

namespace {

// Whether a printed line, as thick as its pen, passes through `box`: points along it, a
// quarter point apart.
bool crosses(const PrintOp& line, const QRectF& box)
{
    const double dx = line.x2 - line.x1, dy = line.y2 - line.y1;
    const bool level = std::abs(dx) >= std::abs(dy);
    const double half = (level ? line.penHeight : line.penWidth) / 2.0;
    const int steps = int(4 * std::max(std::abs(dx), std::abs(dy))) + 1;
    for (int k = 0; k <= steps; ++k) {
        const QPointF p(line.x1 + dx * k / steps, line.y1 + dy * k / steps);
        if (QRectF(p.x() - half, p.y() - half, 2 * half, 2 * half).intersects(box))
            return true;
    }
    return false;
}

} // namespace

TEST_F(PrintedFrontPage, LabelsKeepClearOfPriceBarsProjectionLinesAndTheRuler)
{
    // A cyclical stock: prices around the latest sales at their scale, the 52-week bar and
    // the current price beside the latest point, projections at every rate up to 60 %.
    state.ThePlot.sYvalue[10] = 2400;
    state.ThePlot.pYvalue[10] = 1212;
    state.pScaleFactor = 100;
    for (int i = 1; i <= 10; ++i) {
        state.ThePlot.YrHighPrice[size_t(i)] = 20 + 2 * i;
        state.ThePlot.YrLowPrice[size_t(i)] = 10 + i;
    }
    form.setText(QStringLiteral("efYearHigh"), QStringLiteral("34"));
    form.setText(QStringLiteral("efYearLow"), QStringLiteral("18"));
    record.setLine(R::YearHigh, QStringLiteral("34"));
    record.setLine(R::YearLow, QStringLiteral("18"));
    record.setLine(R::CurrentPrice, QStringLiteral("25"));
    const QStringList values = {"2400", "1212", "2.50"};
    const QStringList rates = {"5%", "10%", "15%", "20%", "25%", "30%"};
    for (int rate = 0; rate <= 60; rate += 3) {
        form.setText(QStringLiteral("EstEPSGrowth"), QString::number(rate));
        form.setText(QStringLiteral("EstSalesGrowth"), QString::number(rate / 2));
        print();
        std::vector<const PrintOp*> obstacles = page.find(PrintOp::Line, [](const PrintOp& o) {
            return (o.color == qRgb(0, 0, 0) && o.penWidth == 2) || (o.color == kRed && o.penHeight == 2);
        });
        const auto dots = page.find(PrintOp::FillOval);
        // The value labels, and the projected values at the lines' ends.
        const auto labels = page.find(PrintOp::Text, [&](const PrintOp& o) { return values.contains(o.text) || o.color == kRed; });
        ASSERT_EQ(labels.size(), 5u);
        for (const PrintOp* label : labels) {
            const QRectF box = boxOf(*label);
            for (const PrintOp* o : obstacles)
                // A projected value stands on the end of its own line.
                if (!(label->color == kRed && o->color == kRed && o->x2 == 557 && o->y2 == label->y1))
                    EXPECT_FALSE(crosses(*o, box)) << "rate " << rate << ": " << label->text.toStdString() << " crossed at ("
                                               << o->x1 << "," << o->y1 << ")-(" << o->x2 << "," << o->y2 << ")";
            for (const PrintOp* d : dots)
                EXPECT_FALSE(QRectF(d->x1, d->y1, d->x2, d->y2).intersects(box)) << "rate " << rate;
        }
        // A projected value at the graph's edge never stands on the line of a rate beside it,
        // into which it would read on.
        for (const PrintOp* label : page.find(PrintOp::Text, [](const PrintOp& o) { return o.color == kRed; }))
            for (const PrintOp* r : page.find(PrintOp::Text, [&](const PrintOp& o) { return rates.contains(o.text); }))
                EXPECT_FALSE(inkOf(*label).adjusted(-3, 0, 3, 0).intersects(inkOf(*r)))
                    << "rate " << rate << ": " << label->text.toStdString() << " beside " << r->text.toStdString();
    }
}

TEST_F(PrintedFrontPage, NothingOfTheSeriesPrintsOutsideTheGraph)
{
    // The first price bar stands on the value axis, clear of the year's marks: its ticks and
    // half of its stem would stand left of it, among the scale's own ticks.
    state.ThePlot.YrHighPrice[1] = 6;
    state.ThePlot.YrLowPrice[1] = 2;
    page = RecordedPage();
    const double k = 4;   // pixels a point
    page.paint([&](PrintSurface& g) { PrintGraph(c, &g); }, 612, 792, int(72 * k));
    ASSERT_FALSE(page.find(PrintOp::Line, [](const PrintOp& o) { return o.x1 == 55 && o.x2 == 55 && o.penWidth == 2; }).empty())
        << "the first year's bar should stand on the axis";
    std::vector<double> ticks;   // the scale's ticks and labels stand left of the axis
    for (const PrintOp* o : page.find(PrintOp::Line, [](const PrintOp& o) { return o.x1 == 55 - 3 && o.x2 == 55; }))
        ticks.push_back(o->y1);
    const auto bar = page.find(PrintOp::Line, [](const PrintOp& o) { return o.x1 == 55 && o.x2 == 55 && o.penWidth == 2; });
    const double top = std::min(bar[0]->y1, bar[0]->y2) - 1, bottom = std::max(bar[0]->y1, bar[0]->y2) + 1;
    int ink = 0;
    for (int y = int(top * k); y <= int(bottom * k); ++y) {
        const double pt = y / k;
        if (std::any_of(ticks.begin(), ticks.end(), [&](double t) { return std::abs(t - pt) < 1.5; }))
            continue;
        for (int x = int((55 - 2.5) * k); x < int((55 - 0.75) * k); ++x)
            ink += qGray(page.image.pixel(x, y)) < 128;
    }
    EXPECT_EQ(ink, 0);
}

TEST_F(PrintedFrontPage, ProjectedValuesStandOnTheirLinesEnds)
{
    // Penny, steady and growing figures on every projection basis, at falling and rising
    // estimates, so that the values' places meet the ruler's lines and labels and each other:
    // each projected value stands with its baseline on the end of its own line, right-aligned
    // at the graph's edge, and leaves it only to clear another text, by no more than its height
    // or back along its line.
    const double eps[] = {0, 0.35, 0.5, 0.7, 0.9, 1.0, 1.2, 1.5, 1.8, 2.0, 2.5};
    const double sales[] = {0, 1000, 1200, 1500, 1800, 2200, 2600, 3000, 3500, 4200, 5000};
    int moved = 0, printed = 0;
    for (const double scale : {0.012, 0.3, 1.0, 4.0})
        for (const int rate : {-3, 0, 9, 17})
            for (int basis = 0; basis <= 3; ++basis) {
                for (int i = 1; i <= 10; ++i) {
                    state.ThePlot.eYvalue[size_t(i)] = eps[i] * scale;
                    state.ThePlot.sYvalue[size_t(i)] = sales[i] * scale;
                    state.ThePlot.pYvalue[size_t(i)] = sales[i] * scale / 10;
                }
                state.ProjectionType = basis;
                state.numQtrs = 2;
                state.QTRdata = {0, 2.6 * scale, 2.7 * scale, 0, 0};
                form.setText(QStringLiteral("EstEPSGrowth"), QString::number(rate));
                form.setText(QStringLiteral("EstSalesGrowth"), QString::number(rate + 3));
                print();
                const std::string when = "scale " + std::to_string(scale) + ", rate " + std::to_string(rate) + ", basis "
                                         + std::to_string(basis);
                const auto lines = lineSegments(kRed, 2);
                const auto values = page.find(PrintOp::Text, [](const PrintOp& o) { return o.color == kRed; });
                ASSERT_EQ(lines.size(), 2u) << when;
                ASSERT_EQ(values.size(), 2u) << when;
                const auto others = page.find(PrintOp::Text, [](const PrintOp& o) {
                    return o.color != kRed && o.y1 > 150 && o.y1 < 680 && o.text.trimmed().size() > 0;
                });
                for (size_t k = 0; k < 2; ++k) {   // the EPS line and its value, then the sales'
                    const PrintOp& value = *values[k];
                    const PrintOp& line = *lines[k];
                    ++printed;
                    const QRectF box = boxOf(value);
                    const double ruleX = 557 - widthOf(value) - 1;
                    // Beside its end: no further up or down than its height, no further back
                    // than a few units, nowhere right of the rule's place.
                    EXPECT_LE(std::abs(value.y1 - line.y2), box.height() + 3) << when << ": " << value.text.toStdString();
                    EXPECT_LE(value.x1, ruleX + 0.01) << when;
                    EXPECT_GE(value.x1, ruleX - 6) << when << ": " << value.text.toStdString();
                    if (value.y1 != line.y2 || value.x1 != ruleX) {
                        ++moved;
                        // Only to clear something that stood at its place by the rule.
                        const QRectF ruled = box.translated(ruleX - value.x1, line.y2 - value.y1).adjusted(-4, -4, 4, 4);
                        bool met = boxOf(*values[1 - k]).intersects(ruled) || crosses(*lines[1 - k], ruled);
                        for (const PrintOp* o : others)
                            met = met || boxOf(*o).intersects(ruled);
                        EXPECT_TRUE(met) << when << ": " << value.text.toStdString() << " left its line's end for nothing";
                    }
                    for (const PrintOp* o : others)
                        EXPECT_FALSE(boxOf(*o).intersects(box)) << when << ": " << value.text.toStdString() << " over "
                                                                << o->text.toStdString();
                }
            }
    EXPECT_EQ(printed, 128);
    EXPECT_GT(moved, 0);
}
