// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What one analysis window knows about the stock it shows, held once. The evaluation, the
// graph, the conversions, the entry handlers, the web data, the performance charts and the
// score take it by reference and read and write it in place, so a step never works on a copy
// that another step (or a dialog opened in between) has already changed.

#include "engine/core/dataset.h"

#include <QImage>
#include <QString>
#include <array>
#include <vector>

class PreferredProcedureForm;

struct AnalysisState {
    // ---- Origin of the record ----
    bool SSGdataLoaded = false;
    QString FileID;
    // The library file (its canonical path) that FileID and lbinvestID are rows of; empty
    // when the link was made without one.
    QString LinkedLibrary;
    bool OpenedFromLibrary = false;
    QString lbinvestID;
    QString website;

    // ---- Editing ----
    bool TextHasChanged = false;
    bool Firstrun = false;
    bool FirstWebPage = false;
    bool QuarterAdded = false;
    bool YearAdded = false;
    QString RevertQuarter;
    std::array<QString, 11> Temp1, Temp2, Temp3;
    std::array<QString, 14> MonthDays;   // entries 1..12, February "28"
    bool highpechange = false, lowpechange = false, highepschange = false, lowepschange = false;
    // The average high and low P/E fields hold the user's own value (typed, or stored with the
    // record apart from the history's average): recomputing the figures keeps it.
    bool aveHighPEOwn = false, aveLowPEOwn = false;
    bool mousegrid = false;              // the pointer is over ssGrid or lbSection2
    bool yearclicked = false;
    QString NextQTR, NextQTRyy;          // the quarter "Add Quarter" opens next

    // ---- Growth graph ----
    std::array<bool, 16> DontPlot{};     // entry k (1..10): fiscal year k left out
    std::array<bool, 11> cashDontPlot{}; // entry k (1..10): year without cash flow
    std::array<qint64, 11> ClickZoneX1{}, ClickZoneX2{}, ClickZoneY1{}, ClickZoneY2{};
    int plotWidth = 0, plotHeight = 0;   // the plot canvas the last drawing was made for
    int sScaleFactor = 0, pScaleFactor = 0, cScaleFactor = 0;
    int ExtraCycles = 0;
    int ProjectionType = 0;              // 0 last FY, 1 last quarter, 2 trend line, 3 last 4 quarters
    bool plotqtrs = false;               // the quarters reach past LastFiscalYear
    int numQtrs = 0;                     // the latest quarter within its fiscal year, 1..4; 0 unknown
    std::array<double, 5> QTRdata{};     // 1..3: trailing four-quarter EPS after the last fiscal year
    QString PretaxPlotSymbol = QStringLiteral("P"); // "N": the profit series is net income
    float ProjEPS = 0;
    double ProjSales = 0;
    double lastepsplotted = 0;
    float lastyearnumplotted = 0;
    int epsyears = 0, salesyears = 0;

    // ---- Evaluation ----
    QString ZoningType = QStringLiteral("Normal"); // "Normal" 33/33/33, any other text 25/50/25
    double BuyZone = 0, HoldZone = 0;
    bool upDownOfLowPrice = false;       // line 133 holds the ratio of a low price shown here
    QString salesarrow, capitalarrow, debtarrow;
    double Trend1 = 0, Trend2 = 0, Trend3 = 0;
    double pr5YrYield = 0;
    QString PEGratio, RV;                // "#.00" texts, empty before the Analysis tab ran
    float preferred = 0;
    int Prefyears = 0;

    // ---- Charts ----
    std::array<std::array<bool, 22>, 6> DontPlotQs{};   // (series, quarter) left out of a performance chart
    qint64 Chartselected = 0;
    DataSetPtr SelectedSet;              // the series the performance or ratio charts made last
    QImage mypic;                        // the ratio charts' information panel, drawn off screen
    QString LastName;
    qint64 ClickedCellRow = 0, ClickedCellColumn = 0;
};

// The window operations the subsystems call back into; each does nothing unless the window
// (or a test) overrides it.
class AnalysisWindowOps {
public:
    virtual ~AnalysisWindowOps() = default;
    // Puts one "*" in front of the window title.
    virtual void ChangeTitle() {}
    // Rebuilds the graph's data list from the record.
    virtual void DataToGraphListBox() {}
    // Rebuilds and redraws the growth graph.
    virtual void GraphData() {}
    // Redraws the graph canvases.
    virtual void RefreshCanv(bool repaint) { (void)repaint; }
    // Fills the rest of the Extended Data tab.
    virtual void FillExtended() {}
    // Starts the window's timer of that name once.
    virtual void StartTimer(const QString& name) { (void)name; }

    // ---- Evaluation and graph ----
    // The application's settings the evaluation reads, asked afresh at each use: the zoning of
    // a new window ("Normal": 33/33/33), "AAII" or "False", the data service ("Folder", ...).
    virtual QString ZoningPref() const { return {}; }
    virtual QString AAII() const { return {}; }
    virtual QString DataService() const { return {}; }
    // The program's one preferred-procedure dialog, made hidden on first use; null: none.
    virtual PreferredProcedureForm* PreferredScreen() { return nullptr; }
};
