// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Extended Data tab's quarterly history and extended annual tables, and the Performance
// tab's two charts drawn from the quarterly and trailing four-quarter tables.
//
// How the window calls it:
//   FillQrtlyPRTtable(ssgdata, *m_view, NextQTR, NextQTRyy);   // after loads, fetches, grid edits
//   FillExtended(ssgdata, *m_view);                              // Extended Data tab shown, end of SSGdataToMonthly
//   PerformanceChart c{*m_view, *control<GraphCanvas>("GraphCanvasprt1"),
//                      control<FormListBox>("seriesprt2"), control<FormListBox>("valuesprt2"),
//                      PerformanceSeriesColors(), &SelectedSet};
//   PlotCanvasPRT1(c); c.chart = GraphCanvasprt2; PlotCanvasPRT2(c);   // after SSGdataToQtrPRT/YrPRT
//   BindPerformanceChartHandlers(*this);   // Paint/FormatValue/FormatXvalue of the three charts
#include "engine/core/dataset.h"

#include <QString>
#include <QtGlobal>

class FormHandlerTable;
class FormListBox;
class FormView;
class GraphCanvas;
class QPainter;
class QRect;
class SSGRecord;

// Fills lbPRTdata rows 0..19 from the record's twenty quarters, newest first (sales and pretax
// "#.0", EPS "-#.00" from its single-precision value), labels them from QtrEnds, sets the
// quarter after the latest into NextQTR/NextQTRyy and shows the company name in stCoName.
// A quarter the record lacks shows empty cells, and no quarter end empties the labels, so
// nothing of an earlier record stays behind (nor is written back by an edit of the list).
void FillQrtlyPRTtable(const SSGRecord& ssgdata, FormView& form, QString& NextQTR, QString& NextQTRyy);

// Refills the Extended Data tab: stCoName, the ten years of lbExtended (year "0000", debt and
// shares "#.0"), the "Quarter Ends:" field into QtrEnds (line 255), then lbPRTdata with
// two-digit years, sales "#.00" and EPS from its double value. NextQTR/NextQTRyy stay.
void FillExtended(SSGRecord& ssgdata, FormView& form);

// Line colours of the sales, pretax profit and EPS series (0xRRGGBB).
struct SeriesColors {
    quint32 sales = 0, pretax = 0, eps = 0;
};
// The application's current sColor, pColor and eColor (black without an application).
SeriesColors PerformanceSeriesColors();

// One performance chart and the hidden lists its series and points are listed in.
struct PerformanceChart {
    FormView& form;          // reads lbQtrPRT and lbYrPRT
    GraphCanvas* chart;      // the chart to rebuild; nothing is drawn when null
    FormListBox* seriesprt2 = nullptr;   // one row per series, its DataSetPtr tagged on column 0
    FormListBox* valuesprt2 = nullptr;   // one row per point: period label and the cell's text
    SeriesColors colors;
    DataSetPtr* SelectedSet = nullptr;   // left at the last series made
};

// "Quarterly Data" from lbQtrPRT: "PTP %Sales", "Sales", "PTP", "EPS" at x = 15 - row.
void PlotCanvasPRT1(PerformanceChart& c);
// "Trailing 4 Quarters" from lbYrPRT, labelled by lbQtrPRT's periods; the three change lines
// have the twelve rows that have a year-earlier total (x = 4 to 15).
void PlotCanvasPRT2(PerformanceChart& c);

// The handler bodies the window's charts share: a one-pixel frame, y values "-#.0#", x "#".
void ChartFrame(QPainter& g, const QRect& area);
QString ChartValueText(double value);
QString ChartXValueText(double value);

// Adds _Paint, _FormatValue and _FormatXvalue of GraphCanvas1 (the ratio chart) and of
// GraphCanvasprt1/2 to `host`.
void BindPerformanceChartHandlers(FormHandlerTable& host);
