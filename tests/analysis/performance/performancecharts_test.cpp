// SPDX-License-Identifier: GPL-3.0-or-later
// The Performance tab's two charts built from the texts of its quarterly and trailing tables.
#include "engine/evaluation/memoryformview.h"
#include "analysis/form/formtables.h"
#include "analysis/performance/performance.h"
#include "printto.h"
#include "controls/chart/graphcanvas.h"
#include "controls/form/formbuilder.h"
#include "controls/kinds/formlistbox.h"

#include <QImage>
#include <QPainter>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Feeds percent texts into an in-memory form and checks what the two plot functions make of them.
// The fixture supplies the tables, two canvases, two lists and the selected set; a test writes
// cells, plots, then reads the sets, labels and list rows back. Table rows run from the newest
// quarter down, while x grows to the right, so row r is drawn at x = 15 - r. The later tests need
// no fixture: they check the value texts, the frame's pixels and the callbacks bound to the real
// form's charts.
const QString kQtr = QStringLiteral("lbQtrPRT");
const QString kYr = QStringLiteral("lbYrPRT");

struct PerformanceCharts : ::testing::Test {
    MemoryFormView form;
    GraphCanvas quarterly, trailing;
    FormListBox seriesList, valuesList;
    DataSetPtr selected;
    // Colours are 0xRRGGBB in the order Sales, PTP, EPS. The fourth series, PTPsales, is expected
    // in a fixed grey that no setting here supplies.
    SeriesColors colors{0x0000FF, 0x00AA00, 0xFF0000};

    PerformanceCharts()
    {
        form.addList(kQtr, 16, 8);
        form.addList(kYr, 16, 7);
        // Both lists need two columns: the series list holds a name and a blank, the values list a
        // period label and the cell's text.
        for (FormListBox* list : {&seriesList, &valuesList})
            list->setColumnCount(2);
        // Only the quarterly table gets period labels. The trailing chart can therefore show "P0"
        // to "P15" only by reading them from this table.
        for (int r = 0; r < 16; ++r)
            form.setCell(kQtr, r, 0, QStringLiteral("P%1").arg(r));
    }
    PerformanceChart chart(GraphCanvas& canvas)
    {
        return PerformanceChart{form, &canvas, &seriesList, &valuesList, colors, &selected};
    }
    void plotBoth()
    {
        // One PerformanceChart serves both plots and only its canvas changes, so both charts write
        // to the same lists and the same selected set. Quarterly goes first, which puts its series
        // in rows 0 to 3 and the trailing ones in rows 4 to 7.
        PerformanceChart c = chart(quarterly);
        PlotCanvasPRT1(c);
        c.chart = &trailing;
        PlotCanvasPRT2(c);
    }
    static QStringList names(GraphCanvas& g)
    {
        QStringList out;
        for (const DataSetPtr& set : g.getSets())
            out << set->name();
        return out;
    }
};

TEST_F(PerformanceCharts, QuarterlyChartPlotsFourColumnsNewestQuarterOnTheRight)
{
    // The quarterly chart reads column 2 for Sales, 4 for PTPsales, 5 for PTP and 7 for EPS. Each
    // value below sits in a different row and column, so a mixed-up column or a reversed order
    // shows up.
    form.setCell(kQtr, 0, 7, QStringLiteral("25.0%"));
    form.setCell(kQtr, 15, 2, QStringLiteral("-3.0%"));
    form.setCell(kQtr, 3, 4, QStringLiteral("12.5%"));
    form.setCell(kQtr, 2, 5, QStringLiteral("NMF"));
    PerformanceChart c = chart(quarterly);
    PlotCanvasPRT1(c);

    ASSERT_EQ(names(quarterly), QStringList({"PTPsales", "Sales", "PTP", "EPS"}));
    const auto& sets = quarterly.getSets();
    for (const DataSetPtr& set : sets) {
        ASSERT_EQ(set->count(), 16);
        // A point's index is its table row: index 0 is the newest quarter at x = 15, index 15 the
        // oldest at x = 0.
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(set->xvalue(i), 15 - i);
    }
    EXPECT_EQ(sets[3]->yvalue(0), 25.0);    // (15, 25)
    EXPECT_EQ(sets[1]->yvalue(15), -3.0);   // (0, -3)
    EXPECT_EQ(sets[0]->yvalue(3), 12.5);
    EXPECT_EQ(sets[2]->yvalue(2), 0.0);     // no number
    EXPECT_EQ(sets[2]->yvalue(5), 0.0);     // empty cell

    EXPECT_EQ(sets[0]->getColor(), QColor(0x7E, 0x7E, 0x7E));
    EXPECT_EQ(sets[1]->getColor(), QColor(0x00, 0x00, 0xFF));
    EXPECT_EQ(sets[2]->getColor(), QColor(0x00, 0xAA, 0x00));
    EXPECT_EQ(sets[3]->getColor(), QColor(0xFF, 0x00, 0x00));

    EXPECT_EQ(quarterly.graphName(), "Quarterly Data");
    EXPECT_EQ(quarterly.xLabel(), "Period");
    EXPECT_EQ(quarterly.yLabel(), "Percent");
    EXPECT_EQ(quarterly.tickMarks, 16);
    EXPECT_TRUE(quarterly.PRTgrapher);
    // Labels are looked up by x, not by row: x = 15 gives row 0's "P0", and x = 16 lies past the
    // last quarter and has none.
    EXPECT_EQ(quarterly.prtlabels.value(15), "P0");
    EXPECT_EQ(quarterly.prtlabels.value(0), "P15");
    EXPECT_EQ(quarterly.prtlabels.value(16), "");
}

TEST_F(PerformanceCharts, TrailingChartHasTwelveChangePointsAndTheQuarterlyLabels)
{
    form.setCell(kYr, 0, 6, QStringLiteral("40.0%"));
    form.setCell(kYr, 11, 4, QStringLiteral("7.5%"));
    form.setCell(kYr, 15, 2, QStringLiteral("9.0%"));
    form.setCell(kYr, 12, 4, QStringLiteral("99.0%"));   // no year-earlier total here: not read
    form.setCell(kQtr, 0, 4, QStringLiteral("55.0%"));   // the quarterly table's own margin
    PerformanceChart c = chart(trailing);
    PlotCanvasPRT2(c);

    ASSERT_EQ(names(trailing), QStringList({"PTPsales", "Sales", "PTP", "EPS"}));
    const auto& sets = trailing.getSets();
    EXPECT_EQ(sets[0]->count(), 16);
    EXPECT_EQ(sets[0]->yvalue(15), 9.0);
    // Row 0 of the trailing margin column is empty, so this must be zero. A 55.0 here would mean
    // the margin was taken from the quarterly table.
    EXPECT_EQ(sets[0]->yvalue(0), 0.0);
    for (int k = 1; k < 4; ++k) {
        ASSERT_EQ(sets[k]->count(), 12);
        // The twelve change points start at the right edge and stop at x = 4, which is row 11. The
        // margin series still spans all sixteen periods.
        EXPECT_EQ(sets[k]->xvalue(0), 15);
        EXPECT_EQ(sets[k]->xvalue(11), 4);
    }
    EXPECT_EQ(sets[3]->yvalue(0), 40.0);
    EXPECT_EQ(sets[1]->yvalue(11), 7.5);
    EXPECT_EQ(trailing.graphName(), "Trailing 4 Quarters");
    EXPECT_EQ(trailing.prtlabels.value(15), "P0");
    EXPECT_EQ(trailing.prtlabels.value(4), "P11");
    EXPECT_EQ(trailing.prtlabels.value(0), "P15");
}

TEST_F(PerformanceCharts, HiddenListsHoldTheSeriesAndPointsOfTheCurrentChartsOnly)
{
    form.setCell(kQtr, 0, 4, QStringLiteral("12.5%"));
    plotBoth();
    // Plotting again must replace the earlier sets and list rows. If it appended, each canvas
    // would hold 8 sets and the series list 16 rows.
    plotBoth();   // the tab shown a second time

    EXPECT_EQ(quarterly.getSets().size(), 4u);
    EXPECT_EQ(trailing.getSets().size(), 4u);
    ASSERT_EQ(seriesList.rowCount(), 8);
    // One row per plotted point: 64 for the quarterly chart, then 16 margins and 36 changes for
    // the trailing one, 116 in all.
    ASSERT_EQ(valuesList.rowCount(), 4 * 16 + 16 + 3 * 12);
    const char* rowNames[] = {"PTP %Sales", "Sales", "PTP", "EPS"};
    for (int r = 0; r < 8; ++r) {
        // The list writes "PTP %Sales" for the set that is itself named "PTPsales"; the other
        // three names agree.
        EXPECT_EQ(seriesList.cell(r, 0), rowNames[r % 4]);
        EXPECT_EQ(seriesList.cell(r, 1), " ");
        GraphCanvas& owner = r < 4 ? quarterly : trailing;
        // The tag holds the same set pointer as the canvas, not a copy of the data. Row 5, for
        // example, must point to the trailing chart's set 1.
        EXPECT_EQ(seriesList.cellTag(r, 0).value<DataSetPtr>(), owner.getSets()[size_t(r % 4)]);
    }
    // The first point listed: the newest quarter's label and the cell's text as shown.
    EXPECT_EQ(valuesList.cell(0, 0), "P0");
    EXPECT_EQ(valuesList.cell(0, 1), "12.5%");
    EXPECT_EQ(valuesList.cell(15, 0), "P15");
    // Each plot leaves its last series selected, and the trailing plot ran last, so its EPS set
    // remains.
    EXPECT_EQ(selected, trailing.getSets().back());
}

TEST_F(PerformanceCharts, ChangedColourSettingShowsAtTheNextRebuild)
{
    plotBoth();
    // plotBoth() builds a new PerformanceChart from the fixture's colours each time, so the change
    // reaches the sets created by the next call.
    colors.eps = 0x123456;
    plotBoth();
    EXPECT_EQ(quarterly.getSets()[3]->getColor(), QColor(0x12, 0x34, 0x56));
    EXPECT_EQ(trailing.getSets()[3]->getColor(), QColor(0x12, 0x34, 0x56));
    EXPECT_EQ(trailing.getSets()[0]->getColor(), QColor(0x7E, 0x7E, 0x7E));
}

TEST_F(PerformanceCharts, ChartWithoutListsStillGetsItsSeries)
{
    // The lists, colours and selected set are left at their defaults, so plotting must not depend
    // on them being supplied.
    PerformanceChart c{form, &quarterly};
    PlotCanvasPRT1(c);
    EXPECT_EQ(quarterly.getSets().size(), 4u);
    PerformanceChart none{form, nullptr};
    PlotCanvasPRT2(none);   // no chart: nothing to do
}

TEST(PerformanceChartTexts, ValuesAndPeriodsAsTheChartsWriteThem)
{
    // Values keep at least one decimal and more when they have them, while x values such as years
    // get none.
    EXPECT_EQ(ChartValueText(12), "12.0");
    EXPECT_EQ(ChartValueText(12.5), "12.5");
    EXPECT_EQ(ChartValueText(-3.25), "-3.25");
    EXPECT_EQ(ChartXValueText(2014), "2014");
}

TEST(PerformanceChartTexts, FrameLiesOnTheOutermostPixels)
{
    QImage image(20, 10, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The inner block ends the painter before the image's pixels are read.
        QPainter p(&image);
        p.setPen(Qt::red);
        ChartFrame(p, image.rect());
    }
    // In a 20 by 10 image the last column is 19 and the last row 9. A frame drawn one pixel too
    // far would miss the right and bottom edges; the white pixel at (1, 1) shows it is one pixel
    // wide.
    for (QPoint at : {QPoint(0, 0), QPoint(19, 0), QPoint(0, 9), QPoint(19, 9), QPoint(10, 0), QPoint(19, 5)})
        EXPECT_EQ(image.pixelColor(at), QColor(Qt::red)) << at.x() << "," << at.y();
    EXPECT_EQ(image.pixelColor(1, 1), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(10, 5), QColor(Qt::white));
}

TEST(PerformanceChartTexts, BindingAnswersTheRealFormsCharts)
{
    QWidget window;
    FormHandlerTable host;
    BindPerformanceChartHandlers(host);
    Form* form = buildAnalysisForm(&window, host);
    for (const char* name : {"GraphCanvasprt1", "GraphCanvasprt2"}) {
        auto* chart = form->find<GraphCanvas>(QString::fromLatin1(name));
        ASSERT_NE(chart, nullptr) << name;
        // The callbacks must be set before the lines below may call them.
        ASSERT_TRUE(chart->FormatValue && chart->FormatXvalue && chart->Paint) << name;
        EXPECT_EQ(chart->FormatValue(12, true), "12.0");
        EXPECT_EQ(chart->FormatXvalue(7, false), "7");
    }
}

} // namespace
