// SPDX-License-Identifier: GPL-3.0-or-later
// The fills and charts on the real analysis form, called as the window calls them.
#include "engine/conversions/conversions.h"
#include "analysis/widgetformview.h"
#include "analysis/form/formtables.h"
#include "analysis/performance/performance.h"
#include "printto.h"
#include "engine/record/ssgrecord.h"
#include "controls/chart/graphcanvas.h"
#include "controls/form/formbuilder.h"
#include "controls/kinds/formlistbox.h"
#include "engine/core/numtext.h"

#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {

using R = SSGRecord;

// Follows one record from its lines through the table fills to both charts, using the real form's
// widgets. The order matters: the fills write their results as cell text, and the plots read that
// text rather than the record, so the tables must be filled before anything is plotted. The
// history is made so that the expected figures are known beforehand, which lets the checks at each
// stage be exact or nearly so.
TEST(PerformanceWidgets, RecordFillsTheExtendedTabAndBothChartsOfTheRealForm)
{
    QWidget window;
    window.resize(800, 700);
    FormHandlerTable host;
    BindPerformanceChartHandlers(host);
    Form* form = buildAnalysisForm(&window, host);
    WidgetFormView view(*form);

    // Twenty quarters growing 10% a year: every change of the tables is 10.0%.
    SSGRecord record;
    record.setLine(R::QtrEnds, QStringLiteral("12/31/2021"));
    record.setLine(R::LastFiscalYear, QStringLiteral("2021"));
    // The tenth debt entry belongs to the last fiscal year, so it must appear in row 9 beside
    // "2021", written with one decimal as "250.0".
    record.setLine(R::AnnualDebt + 9, QStringLiteral("250"));
    for (int k = 0; k < 20; ++k) {
        double f = 1.0;
        // The whole-number division gives each run of four quarters one growth step. Quarter 0
        // gets 19 / 4 = 4 steps, so sales of 146.41; quarter 4 gets 3 steps, 133.10; quarter 19
        // gets none and stays at 100. Quarters four apart thus always differ by a factor of 1.1.
        for (int y = 0; y < (19 - k) / 4; ++y)
            f *= 1.1;
        record.setLine(R::quarterHistoryLine(R::QuarterSales, R::EarlierQuarterSales, k), QString::number(100 * f, 'f', 6));
        record.setLine(R::quarterHistoryLine(R::QuarterPretaxProfit, R::EarlierQuarterPretaxProfit, k),
                       QString::number(10 * f, 'f', 6));
        record.setLine(R::quarterHistoryLine(R::QuarterEPS, R::EarlierQuarterEPS, k), QString::number(f, 'f', 6));
    }
    view.setText(QStringLiteral("efCompanyName"), QStringLiteral("Acme Widgets"));
    view.setText(QStringLiteral("efQtrEnds"), QStringLiteral("12/31/2021"));

    QString NextQTR, NextQTRyy;
    FillQrtlyPRTtable(record, view, NextQTR, NextQTRyy);
    FillExtended(record, view);
    auto* history = form->find<FormListBox>(QStringLiteral("lbPRTdata"));
    ASSERT_NE(history, nullptr);
    EXPECT_EQ(history->rowCount(), 20);   // the twenty quarters a record holds, no more
    EXPECT_EQ(history->cell(0, 0), "12-21");
    EXPECT_EQ(history->cell(19, 1), "100.00");
    EXPECT_EQ(view.cell(QStringLiteral("lbExtended"), 9, 0), "2021");
    EXPECT_EQ(view.cell(QStringLiteral("lbExtended"), 9, 1), "250.0");
    EXPECT_EQ(view.text(QStringLiteral("stCoName")), "Acme Widgets");
    // The quarter after the one ending in December 2021 ends in March, so the year must move on
    // too.
    EXPECT_EQ(NextQTR + u'/' + NextQTRyy, "3/2022");

    // These two calls write the cells that the plots below read.
    SSGdataToQtrPRT(record, view);
    SSGdataToYrPRT(record, view);
    DataSetPtr SelectedSet;
    auto* chart1 = form->find<GraphCanvas>(QStringLiteral("GraphCanvasprt1"));
    auto* chart2 = form->find<GraphCanvas>(QStringLiteral("GraphCanvasprt2"));
    auto* series = form->find<FormListBox>(QStringLiteral("seriesprt2"));
    auto* values = form->find<FormListBox>(QStringLiteral("valuesprt2"));
    ASSERT_TRUE(chart1 && chart2 && series && values);
    PerformanceChart c{view, chart1, series, values, PerformanceSeriesColors(), &SelectedSet};
    PlotCanvasPRT1(c);
    c.chart = chart2;
    PlotCanvasPRT2(c);

    const auto& q = chart1->getSets();
    ASSERT_EQ(q.size(), 4u);
    EXPECT_NEAR(q[0]->yvalue(0), 10.0, 1e-9);    // pretax profit 10% of sales
    EXPECT_NEAR(q[1]->yvalue(0), 10.0, 1e-9);    // sales up 10% on the year-ago quarter
    // Index 11 is compared with quarter 15, so the older part of the history must have been read
    // as well.
    EXPECT_NEAR(q[3]->yvalue(11), 10.0, 1e-9);
    EXPECT_EQ(chart1->prtlabels.value(15), view.cell(QStringLiteral("lbQtrPRT"), 0, 0));
    const auto& t = chart2->getSets();
    ASSERT_EQ(t.size(), 4u);
    EXPECT_EQ(t[1]->count(), 12);
    // The trailing totals are rounded in their table; the chart plots the table's text.
    const QString trailingPtp = view.cell(QStringLiteral("lbYrPRT"), 0, 5);
    ASSERT_TRUE(trailingPtp.endsWith(u'%'));
    EXPECT_EQ(t[2]->yvalue(0), numtext::num(trailingPtp));
    EXPECT_EQ(series->rowCount(), 8);
    // The trailing plot ran last, so its EPS series is the selected one.
    EXPECT_EQ(SelectedSet, t[3]);
    EXPECT_EQ(chart1->FormatValue(12.5, true), "12.5");
}

} // namespace
