// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The growth graph's figures without its picture: the years it shows, the value axis's range,
// the fitted EPS and sales trends, the trend basis and the projections, with the record lines,
// captions and state they leave. The graph's painting draws these same figures; the completion
// of a stock's figures runs them with no picture at all.
#include "engine/evaluation/formview.h"
#include "engine/record/ssgrecord.h"
#include "engine/state/analysisstate.h"

#include <QString>
#include <vector>

class FormView;

// The graph record's year series, 1-based by year (element 0 unused, 1 the oldest, 10 the latest
// of the ten fiscal years); missing elements read as 0. And the fitted trends of the last
// figures, in the graph's logarithms: log10(value) = intercept + slope * year value.
struct GrowthSeries {
    std::vector<double> Xvalue, eYvalue, sYvalue, pYvalue, cYvalue, YrHighPrice, YrLowPrice;
    struct Trend {
        double intercept = 0, slope = 0;
    };
    Trend epsTrend, salesTrend;
};

// Copies the annual table of the record into the list "Data" (ten rows, eight columns: year,
// year, EPS, sales, pretax or net profit, high, low, cash flow), sets PretaxPlotSymbol and
// cashDontPlot (from the "CashFlow/sh" column of lbAnnualData), and fills missing pretax profits
// from net profit and tax rate of lbAnnualData into the record.
void DataToGraphListBox(SSGRecord& ssgdata, FormView& form, AnalysisState& window);

// Rebuilds the year series from "Data": element k (1..10) is row k - 1, element 0 holds 0;
// every series ends with eleven elements (a missing row reads 0).
void FillPlot(GrowthSeries& series, const FormView& form);

// The years the graph shows, from record line 95 (set from the EPS column of lbAnnualData when
// empty), at most the ten of the tables; and the scale factors a graph never drawn starts with.
int GrowthDataYears(SSGRecord& rec, const FormView& form, AnalysisState& win);

// The value axis in decades: the lowest decade's exponent (the trend basis reads it) and the
// highest's, before ExtraCycles.
struct GrowthAxis {
    double low = 0, high = 0;
};
GrowthAxis GrowthValueRange(const GrowthSeries& P, const AnalysisState& win);

// Where the projections start and end, for the drawing.
struct GrowthProjections {
    double trendLineEps = 0;   // the trend line's end, the basis of projection type 2
    bool eps = false;
    double epsStartX = 0, epsStart = 0, epsEnd = 0;
    QString epsLabel;
    bool sales = false;
    int salesYear = 10;
    double salesStart = 0, salesEnd = 0;   // in the graph's sales scale
    QString salesLabel;
};

// The fits of the `dataYears` latest years not left out and the projections from the growth
// estimates of the fields EstEPSGrowth and EstSalesGrowth; the trend line basis ends where the
// EPS trend meets `lowestDecade` when it lies below it. Writes record lines 131, 357, 143, 365
// and 141, the captions of the growth labels and of the profit legend, the trends into `P` and
// the projection values into the state.
GrowthProjections GrowthFigures(GrowthSeries& P, SSGRecord& rec, FormView& form, AnalysisState& win, int dataYears,
                                int lowestDecade);

// The graph's figures from the series as they stand, as a drawing of the graph leaves them.
void GrowthFiguresOnly(GrowthSeries& P, SSGRecord& rec, FormView& form, AnalysisState& win);
