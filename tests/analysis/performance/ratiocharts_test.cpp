// SPDX-License-Identifier: GPL-3.0-or-later
// The Data Graphs tab's ratio charts and their series and value lists, on the real form.
#include "support/analysisformhost.h"
#include "analysis/performance/performance.h"
#include "analysis/performance/ratiocharts.h"
#include "engine/record/ssgrecord.h"
#include "controls/chart/graphcanvas.h"
#include "controls/form/formtabpanel.h"
#include "controls/kinds/formlistbox.h"
#include "engine/core/numtext.h"
#include "platform/testdoubles.h"
#include "printto.h"

#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using R = SSGRecord;
// The fixture fills this list. Row 0 feeds the pretax profit chart and row 1 the return on equity
// chart, with one fiscal year to a column, oldest first.
const QString kSection2 = QStringLiteral("lbSection2");

// Runs the chart handlers on a built form and reads the results back from the chart, the two lists
// and the state. Members are destroyed in reverse order, so the form host has to stay last: it
// goes before the record, state and dialogs that its bound handlers refer to.
struct RatioCharts : ::testing::Test {
    SSGRecord ssgdata;
    AnalysisState state;
    ScriptedDialogs dialogs;
    int beeps = 0;
    AnalysisFormHost f;

    RatioCharts()
    {
        // The context is put together anew for each handler run, from the fixture's own objects. A
        // test can therefore change the record or the state between two clicks, and the next
        // handler works with the change.
        BindRatioChartHandlers(f.host, [this](const std::function<void(RatioChartsContext&)>& run) {
            RatioChartsContext c{ssgdata, *f.view, *f.form, state};
            c.dialogs = &dialogs;
            c.beep = [this] { ++beeps; };
            run(c);
        });
        BindPerformanceChartHandlers(f.host);
        f.build();
        f.form->tabPanel()->setValue(4);   // Data Graphs
        // The last fiscal year dates the columns: column 9 is 2014, so column i is 2005 + i.
        ssgdata.setLine(R::LastFiscalYear, QStringLiteral("2014"));
        // Row 1 gets 10.0 to 19.0 and row 0 gets 20.0 to 29.0. The ranges don't overlap, so a
        // plotted value shows which row it was read from.
        for (int i = 0; i < 10; ++i) {
            f.view->setCell(kSection2, 1, i, numtext::fmt(10 + i, QStringLiteral("-#.0")));
            f.view->setCell(kSection2, 0, i, numtext::fmt(20 + i, QStringLiteral("-#.0")));
        }
    }
    GraphCanvas& chart() { return *f.form->find<GraphCanvas>(QStringLiteral("GraphCanvas1")); }
    FormListBox& list(const char* name) { return *f.form->find<FormListBox>(QString::fromLatin1(name)); }
    // Picks a chart by its zero-based row, raising the list's event directly instead of sending a
    // mouse click. The state counts from one, so row 4 leaves Chartselected at 5.
    void choose(int row)
    {
        FormEvent e;
        e.row = row;
        e.column = 0;
        f.form->raise(&list("ChartListbox"), QStringLiteral("CellClick"), e);
    }
    // Looks the set up afresh on each call, so after another choose() it gives the line of the
    // chart now shown.
    const DataSet& set(size_t i) { return *chart().getSets().at(i); }
    // Gives the years of a line's points in plotting order; a year the chart left out shows up as
    // a gap in the result.
    std::vector<double> xs(const DataSet& s)
    {
        std::vector<double> x;
        for (int i = 0; i < s.count(); ++i)
            x.push_back(s.xvalue(i));
        return x;
    }
    // The point is in viewport coordinates, so the mouse events have to go to the list's
    // viewport() and not to the list itself.
    QPoint cellCentre(FormListBox& l, int row, int column)
    {
        return l.visualRect(l.model()->index(row, column)).center();
    }
};

TEST_F(RatioCharts, ClickingAChartRowBuildsReturnOnEquityOverTheTenFiscalYears)
{
    // A year with this text gets no point at all, which moves the later points one place down:
    // column 4 (2009) becomes point 3, and column 9 (2014) becomes point 8 with 19.0.
    f.view->setCell(kSection2, 1, 2, QStringLiteral("NMF"));   // 2007
    f.view->setCell(kSection2, 1, 4, QStringLiteral(" "));     // a blank year plots as 0
    FormListBox& charts = list("ChartListbox");
    QTest::mouseClick(charts.viewport(), Qt::LeftButton, {}, cellCentre(charts, 0, 0));

    EXPECT_EQ(state.Chartselected, 1);
    EXPECT_EQ(charts.listIndex(), 0);
    EXPECT_EQ(chart().graphName(), "Return On Equity");
    EXPECT_EQ(chart().xLabel(), "Year");
    EXPECT_EQ(chart().yLabel(), "Percent");
    EXPECT_EQ(chart().tickMarks, 10);
    ASSERT_EQ(chart().getSets().size(), 1u);
    EXPECT_EQ(set(0).name(), "ROE");
    EXPECT_EQ(set(0).getColor(), QColor(0x00, 0x00, 0xCC));
    EXPECT_EQ(xs(set(0)), (std::vector<double>{2005, 2006, 2008, 2009, 2010, 2011, 2012, 2013, 2014}));
    EXPECT_EQ(set(0).yvalue(3), 0.0);
    EXPECT_EQ(set(0).yvalue(8), 19.0);
    // The pointers are compared, not the contents: the state must hold the very set the chart
    // draws, because later edits of colour, name and points go through it.
    EXPECT_EQ(state.SelectedSet, chart().getSets()[0]);

    FormListBox& series = list("series");
    ASSERT_EQ(series.rowCount(), 1);
    EXPECT_EQ(series.cell(0, 0), "ROE");
    // The colour cell holds only a space as text; its swatch is painted by series_CellTextPaint.
    EXPECT_EQ(series.cell(0, 1), " ");
    // The name cell's tag ties the list row to its line, again as the same pointer.
    EXPECT_EQ(series.cellTag(0, 0).value<DataSetPtr>(), state.SelectedSet);
    FormListBox& values = list("values");
    ASSERT_EQ(values.rowCount(), 9);
    EXPECT_EQ(values.cell(0, 0), "2005");
    EXPECT_EQ(values.cell(2, 0), "2008");
    EXPECT_EQ(values.cell(8, 0), "2014");
    EXPECT_EQ(values.cell(8, 1), "19.0");
}

TEST_F(RatioCharts, PretaxProfitChartPlotsTheFirstRowOfTheManagementTable)
{
    choose(1);
    EXPECT_EQ(state.Chartselected, 2);
    EXPECT_EQ(chart().graphName(), "Percent Pretax Income to Sales");
    // The list's caption and the set's own name are separate texts, here differing by one space,
    // so neither can be checked in place of the other.
    EXPECT_EQ(list("series").cell(0, 0), "%Pretax Profit");
    EXPECT_EQ(set(0).name(), "% Pretax Profit");
    EXPECT_EQ(set(0).getColor(), QColor(0xF5, 0x78, 0x1E));
    ASSERT_EQ(set(0).count(), 10);
    EXPECT_EQ(set(0).yvalue(0), 20.0);
}

TEST_F(RatioCharts, DebtChartsPlotOnlyTheYearsWithDebtAndSayWhenThereIsNone)
{
    // Columns 4 to 9 get debts of 400 to 900, each with an equity of 10 x 20 = 200. The first four
    // years have no debt entry, so the line starts in 2009.
    for (int i = 4; i < 10; ++i) {
        ssgdata.setAnnual(R::AnnualDebt, i, QString::number(100 * i));
        ssgdata.setAnnual(R::AnnualSharesOutstanding, i, QStringLiteral("10"));
        ssgdata.setAnnual(R::AnnualBookValue, i, QStringLiteral("20"));
    }
    choose(2);
    EXPECT_EQ(chart().graphName(), "Total Long-Term Debt");
    EXPECT_EQ(chart().yLabel(), "$ Millions");
    EXPECT_EQ(set(0).name(), "Total Debt");
    EXPECT_EQ(xs(set(0)), (std::vector<double>{2009, 2010, 2011, 2012, 2013, 2014}));
    EXPECT_EQ(list("values").cell(0, 1), "400");

    choose(3);
    EXPECT_EQ(chart().graphName(), "Long Term Debt to Shareholders' Equity");
    EXPECT_EQ(list("series").cell(0, 0), "Debt to Equity");
    ASSERT_EQ(set(0).count(), 6);
    EXPECT_DOUBLE_EQ(set(0).yvalue(0), 200.0);   // 100 x 400 / (10 x 20)
    // The last point is 100 x 900 / 200 = 450, shown without decimals.
    EXPECT_EQ(list("values").cell(5, 1), "450");

    // Nine blank years and one typed zero: a zero debt counts as no debt, just like a missing one.
    for (int i = 0; i < 10; ++i)
        ssgdata.setAnnual(R::AnnualDebt, i, i == 9 ? QStringLiteral("0") : QString());
    for (int row : {2, 3}) {
        choose(row);
        EXPECT_EQ(chart().graphName(), "No Long Term Debt to Plot") << row;
        EXPECT_EQ(chart().xLabel(), "Year");
        // The chart still gets its one line, only without points. That is why the series list
        // keeps a row while the value list is empty.
        EXPECT_EQ(set(0).count(), 0);
        EXPECT_EQ(list("series").rowCount(), 1);
        EXPECT_EQ(list("values").rowCount(), 0);
    }
}

TEST_F(RatioCharts, ADebtYearWithoutEquityIsLeftOutOfTheDebtToEquityChart)
{
    for (int i = 0; i < 10; ++i) {
        ssgdata.setAnnual(R::AnnualDebt, i, QStringLiteral("50"));
        ssgdata.setAnnual(R::AnnualSharesOutstanding, i, QStringLiteral("5"));
        // Without a book value the equity for 2008 would be zero and the ratio a division by zero,
        // so the year has to go.
        ssgdata.setAnnual(R::AnnualBookValue, i, i == 3 ? QString() : QStringLiteral("10"));
    }
    choose(3);
    ASSERT_EQ(set(0).count(), 9);
    for (int i = 0; i < 9; ++i)
        EXPECT_TRUE(std::isfinite(set(0).yvalue(i)));
    // With column 3 gone, point 3 is column 4, which is 2009.
    EXPECT_EQ(set(0).xvalue(3), 2009);
}

TEST_F(RatioCharts, PeChartHasAHighAndALowLineOfRoundedRatiosWithoutYearsOfNoEarnings)
{
    for (int i = 0; i < 10; ++i) {
        ssgdata.setAnnual(R::AnnualHighPrice, i, QStringLiteral("30"));
        ssgdata.setAnnual(R::AnnualLowPrice, i, QStringLiteral("15"));
        // Column 1 (2006) has zero earnings and column 2 (2007) has none entered; both drop out of
        // both lines, as a PE can't be formed. The other years give 30 / 2 = 15 and 15 / 2 = 7.5.
        ssgdata.setAnnual(R::AnnualEPS, i, i == 1 ? QStringLiteral("0") : i == 2 ? QString() : QStringLiteral("2.00"));
    }
    // The last year differs from the rest: 30 / 3 = 10 and 15 / 3 = 5. The end of each line can
    // thus be told from its start.
    ssgdata.setAnnual(R::AnnualEPS, 9, QStringLiteral("3"));
    choose(4);
    EXPECT_EQ(state.Chartselected, 5);
    EXPECT_EQ(chart().graphName(), "High and Low PE Ratios");
    EXPECT_EQ(chart().yLabel(), "PE Ratio");
    ASSERT_EQ(chart().getSets().size(), 2u);
    EXPECT_EQ(set(0).name(), "High PE");
    EXPECT_EQ(set(1).name(), "Low PE");
    EXPECT_EQ(set(1).getColor(), QColor(0x00, 0xCC, 0x11));
    EXPECT_EQ(xs(set(0)), (std::vector<double>{2005, 2008, 2009, 2010, 2011, 2012, 2013, 2014}));
    EXPECT_EQ(set(0).yvalue(0), 15.0);
    EXPECT_EQ(set(1).yvalue(0), 7.5);
    EXPECT_EQ(set(0).yvalue(7), 10.0);
    EXPECT_EQ(set(1).yvalue(7), 5.0);
    // After a build with two lines the second one, the low PE, is the selected set.
    EXPECT_EQ(state.SelectedSet, chart().getSets()[1]);

    FormListBox& series = list("series");
    ASSERT_EQ(series.rowCount(), 2);
    EXPECT_EQ(series.cell(0, 0), "High PE Ratio");
    EXPECT_EQ(series.cell(1, 0), "Low PE Ratio");
    FormListBox& values = list("values");
    // A fresh build lists the points of both lines one after the other: rows 0 to 7 are the high
    // PE, rows 8 to 15 the low PE.
    ASSERT_EQ(values.rowCount(), 16);
    EXPECT_EQ(values.cell(0, 1), "15.00");
    EXPECT_EQ(values.cell(8, 1), "7.50");
    EXPECT_EQ(values.cell(15, 1), "5.00");
}

TEST_F(RatioCharts, WithoutALastFiscalYearAClickOnlyChangesTheChoice)
{
    choose(0);
    // Holding the pointer keeps the old set alive, so a rebuilt set could not turn up at the same
    // address and pass the comparison below.
    const DataSetPtr before = chart().getSets().at(0);
    ssgdata.setLine(R::LastFiscalYear, QString());
    choose(4);
    // The choice is stored before the fiscal year is needed, so it moves on to 5 while the chart,
    // its name and both lists stay those of the first chart.
    EXPECT_EQ(state.Chartselected, 5);
    ASSERT_EQ(chart().getSets().size(), 1u);
    EXPECT_EQ(chart().getSets()[0], before);
    EXPECT_EQ(chart().graphName(), "Return On Equity");
    EXPECT_EQ(list("series").cell(0, 0), "ROE");
    EXPECT_EQ(list("values").rowCount(), 10);
}

TEST_F(RatioCharts, SwatchShowsTheLineColourInABlackOutline)
{
    choose(0);
    FormListBox& series = list("series");
    QImage cell(40, 16, QImage::Format_RGB32);
    cell.fill(Qt::white);
    {
        QPainter g(&cell);
        RatioChartsContext c{ssgdata, *f.view, *f.form, state};
        // Column 1 is painted first, then column 0 on the same image. Had the name column drawn
        // over the sampled points, the checks below would show it.
        EXPECT_FALSE(series_CellTextPaint(c, series, g, 0, 1, 40, 16));
        EXPECT_FALSE(series_CellTextPaint(c, series, g, 0, 0, 40, 16));
    }
    EXPECT_EQ(cell.pixelColor(20, 8), QColor(0x00, 0x00, 0xCC));
    // In a cell of 40 by 16 the outline runs from (2, 2) to (35, 13), and the pixels just outside
    // these corners keep the white background.
    EXPECT_EQ(cell.pixelColor(2, 2), QColor(Qt::black));
    EXPECT_EQ(cell.pixelColor(35, 13), QColor(Qt::black));
    EXPECT_EQ(cell.pixelColor(1, 1), QColor(Qt::white));
    EXPECT_EQ(cell.pixelColor(36, 14), QColor(Qt::white));
}

TEST_F(RatioCharts, ColourCellOffersThePickerAndOnlyAConfirmedColourChangesTheLine)
{
    choose(0);
    FormListBox& series = list("series");
    const QPoint colourCell = cellCentre(series, 0, 1);
    QTest::mouseClick(series.viewport(), Qt::LeftButton, {}, colourCell);
    // No colour is queued for this first click, so the picker is asked but confirms nothing, and
    // the line keeps its colour.
    ASSERT_EQ(dialogs.count(ScriptedDialogs::Kind::Color), 1);
    EXPECT_EQ(dialogs.calls().last().text, "Choose a new line color.");
    EXPECT_EQ(set(0).getColor(), QColor(0x00, 0x00, 0xCC));

    dialogs.queueColor(QColor(0x12, 0x34, 0x56));
    QTest::mouseClick(series.viewport(), Qt::LeftButton, {}, colourCell);
    EXPECT_EQ(set(0).getColor(), QColor(0x12, 0x34, 0x56));
    EXPECT_EQ(series.listIndex(), 0);   // the click still selects the row

    // A new build brings the catalogue colour back.
    choose(0);
    EXPECT_EQ(set(0).getColor(), QColor(0x00, 0x00, 0xCC));
}

TEST_F(RatioCharts, DoubleClickRenamesALineAndABlankNameBringsTheOldOneBack)
{
    choose(4);
    FormListBox& series = list("series");
    QTest::mouseClick(series.viewport(), Qt::LeftButton, {}, cellCentre(series, 0, 0));
    // The click on the name cell stores its text, and this stored text is what a blank entry is
    // replaced with afterwards.
    EXPECT_EQ(state.LastName, "High PE Ratio");
    QTest::mouseDClick(series.viewport(), Qt::LeftButton, {}, cellCentre(series, 0, 0));
    auto* editor = qobject_cast<QLineEdit*>(series.indexWidget(series.model()->index(0, 0)));
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->text(), "High PE Ratio");
    EXPECT_EQ(editor->selectedText(), "High PE Ratio");
    editor->setText(QStringLiteral("   "));
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();   // the list ends the edit after the key
    EXPECT_EQ(series.cell(0, 0), "High PE Ratio");
    // A refused blank leaves the set alone: its name stays "High PE" and isn't overwritten by the
    // longer caption put back into the cell.
    EXPECT_EQ(set(0).name(), "High PE");
    // The cell is open for editing only from the double click until the edit ends.
    EXPECT_FALSE(series.isCellEditable(0, 0));

    QTest::mouseDClick(series.viewport(), Qt::LeftButton, {}, cellCentre(series, 0, 0));
    // The editor has to be looked up again, since the first one belonged to the edit that has
    // ended.
    editor = qobject_cast<QLineEdit*>(series.indexWidget(series.model()->index(0, 0)));
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("Peak P/E "));
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();   // the list ends the edit after the key
    // The name is taken over with its trailing space; only an entry made up of nothing but spaces
    // counts as blank.
    EXPECT_EQ(set(0).name(), "Peak P/E ");
    EXPECT_FALSE(series.isCellEditable(0, 0));
}

TEST_F(RatioCharts, SelectingASeriesRowShowsExactlyItsPointsAsPlainText)
{
    for (int i = 0; i < 10; ++i) {
        ssgdata.setAnnual(R::AnnualHighPrice, i, QStringLiteral("25"));
        ssgdata.setAnnual(R::AnnualLowPrice, i, QStringLiteral("12.5"));
        // Zero earnings up to column 6 leave three points a line, 2012 to 2014, with ratios of 25
        // / 2 = 12.5 and 12.5 / 2 = 6.25.
        ssgdata.setAnnual(R::AnnualEPS, i, i < 7 ? QStringLiteral("0") : QStringLiteral("2"));
    }
    choose(4);
    FormListBox& series = list("series");
    series.setListIndex(0);
    EXPECT_EQ(state.SelectedSet, chart().getSets()[0]);
    FormListBox& values = list("values");
    // Three rows, not six: selecting a row replaces the joint list of both lines with the points
    // of one. The numbers also lose their fixed two decimals, so 12.5 is not shown as "12.50".
    ASSERT_EQ(values.rowCount(), 3);
    EXPECT_EQ(values.cell(0, 0), "2012");
    EXPECT_EQ(values.cell(0, 1), "12.5");
    series.setListIndex(1);
    EXPECT_EQ(state.SelectedSet, chart().getSets()[1]);
    ASSERT_EQ(values.rowCount(), 3);
    EXPECT_EQ(values.cell(2, 1), "6.25");
}

TEST_F(RatioCharts, ValueCellsTakeOnlyDigitsAndTheNumberSignsWithABeepForTheRest)
{
    struct Key {
        QString text;
        bool refused;
    };
    const Key keys[] = {
        {QStringLiteral("1"), false}, {QStringLiteral("0"), false}, {QStringLiteral("9"), false},
        {QStringLiteral("."), false}, {QStringLiteral(","), false}, {QStringLiteral("-"), false},
        {QStringLiteral("\t"), false}, {QStringLiteral("\b"), false}, {QStringLiteral("\r"), false},
        {QStringLiteral("a"), true}, {QStringLiteral(" "), true}, {QStringLiteral("+"), true},
        {QString(), true},                 // arrow keys type no character
        {QStringLiteral("\x7f"), true},    // Delete
    };
    RatioChartsContext c{ssgdata, *f.view, *f.form, state};
    c.beep = [this] { ++beeps; };
    int refusals = 0;
    for (const Key& k : keys) {
        // True means the key is swallowed. Tab, backspace and return must pass, or the cell could
        // be neither corrected nor left by keyboard.
        EXPECT_EQ(values_CellKeyDown(c, k.text), k.refused) << k.text.toStdString();
        refusals += k.refused;
    }
    // Five keys are refused, and each must beep exactly once; an accepted key must stay silent.
    EXPECT_EQ(beeps, refusals);
}

TEST_F(RatioCharts, AValueEditChangesThePointAndAnEmptyCellIsZero)
{
    choose(0);
    FormListBox& values = list("values");
    // A hidden list: its handlers are raised as the list would raise them.
    FormEvent click;
    click.row = 3;
    click.column = 1;
    f.form->raise(&values, QStringLiteral("CellClick"), click);
    EXPECT_EQ(state.ClickedCellRow, 3);
    EXPECT_EQ(state.ClickedCellColumn, 1);

    // The cell is emptied first and the event raised after it, because the handler reads the new
    // value from the list. It writes "0" back, so list and point agree.
    values.setCell(3, 1, QString());
    FormEvent edit;
    edit.row = 3;
    edit.column = 1;
    f.form->raise(&values, QStringLiteral("CellAction"), edit);
    EXPECT_EQ(values.cell(3, 1), "0");
    EXPECT_EQ(set(0).yvalue(3), 0.0);

    // Column 0 changes the point's x value. The number is read up to the first character that
    // doesn't fit, so "2020x" gives 2020.
    values.setCell(4, 0, QStringLiteral("2020x"));
    edit.row = 4;
    edit.column = 0;
    f.form->raise(&values, QStringLiteral("CellAction"), edit);
    EXPECT_EQ(set(0).xvalue(4), 2020.0);

    // A row past the selected line's points (or no line at all) changes no point.
    values.addRow({QStringLiteral("1"), QStringLiteral("2")});
    // The list had ten rows, so the added one is row 10, while the line's points end at index 9.
    edit.row = 10;
    f.form->raise(&values, QStringLiteral("CellAction"), edit);
    EXPECT_EQ(set(0).count(), 10);
    state.SelectedSet.reset();
    // Nothing is compared after this call: it passes if the handler returns without touching the
    // missing set.
    f.form->raise(&values, QStringLiteral("CellAction"), edit);
}

TEST_F(RatioCharts, RatioChartFormatsItsValuesAndFramesItself)
{
    EXPECT_EQ(chart().FormatValue(12, true), "12.0");
    EXPECT_EQ(chart().FormatValue(12.5, true), "12.5");
    EXPECT_EQ(chart().FormatXvalue(2014, false), "2014");
    choose(0);
    const QImage shot = chart().grab().toImage();
    // The left and right edges share one colour, and the pixel next to the left edge differs, so
    // the frame there is one pixel wide.
    const QColor frame = shot.pixelColor(0, shot.height() / 2);
    EXPECT_EQ(frame, shot.pixelColor(shot.width() - 1, shot.height() / 3));
    EXPECT_NE(frame, shot.pixelColor(1, shot.height() / 2));
}

} // namespace
