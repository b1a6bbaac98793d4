// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The completion of a stock's figures: one function of the stock's record and the user's entries
// that belong to the window. The record is shown on a form held in memory as a window opened on
// it shows it, the entries are put in, then the steps every road runs follow (the graph's fits
// and projection, the preferred-method EPS, evaluation sections 2 to 5, the score card). What it
// returns is what a window on the same record and entries shows, saves and prints: the completed
// record, the form's texts, the state and the graph's series and fits. The analysis window runs
// the same steps over its own form; the library's batch update stores the result for each
// record it updates.
#include "engine/evaluation/growthfigures.h"
#include "engine/evaluation/memoryformview.h"
#include "engine/record/ssgrecord.h"
#include "engine/state/analysisstate.h"

#include <QDate>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <optional>

struct ConversionContext;
class Evaluation;

// What the user chose in the window that the record does not hold.
struct FigureEntries {
    // Entry k (1..10): fiscal year k left out by a heading of the management table, which the
    // record does not keep (the graph's labels and the P/E grid write the record's flags).
    std::array<bool, 11> headingLeftOut{};
    // 0 last FY, 1 last quarter, 2 trend line, 3 last 4 quarters: the window's basis as the
    // record is shown (a library stock's is its row's), kept when the record has no quarters
    // past its fiscal year, as a window opened on it keeps it.
    int projectionType = 0;
    bool weighted = false;    // the Analysis menu's weighted averages
    // Average P/Es the user typed; unset: the record's own (or the history's).
    std::optional<QString> aveHighPE, aveLowPE;
};

// The entries of a stock stored in the library, as a window opened on it takes them: the basis
// from the row's Projection column. The rest of what the user chose is in the record (the
// average P/Es and which are the user's, the years left out by the graph and the P/E grid, the
// low price), and the completion reads it there as a window's load does.
FigureEntries StoredStockEntries(const QString& projectionColumn);

// The program's settings the figures read.
struct FigureSettings {
    QString zoningPref;    // "Normal": 33/33/33
    QString aaii, dataService;
    QDate today;
};

struct StockFigures {
    SSGRecord record;   // the completed record, as a save or an export stores it
    MemoryFormView form;
    AnalysisState state;
    GrowthSeries plot;
    // The score card's total, as line 285 holds it.
    QString total() const { return record.line(SSGRecord::TotalScore); }
};

// What the steps of the completion work on: a form that shows the record (a window's, or one
// in memory), the state and the graph of that form, and its evaluation.
struct FigureSteps {
    SSGRecord& record;
    FormView& form;
    AnalysisState& state;
    GrowthSeries& plot;
    Evaluation& eval;
    // Runs conversions over the state, with the day and the form's column settings.
    std::function<void(const std::function<void(ConversionContext&)>&)> convert;
    // Draws the growth graph from the series, which also leaves its figures (a window's
    // picture). Empty: the figures alone.
    std::function<void()> drawGraph;
};

// A record shown on the form as a window shows a record it loads, in three parts a window runs
// with its own steps between them: the conversions onto the form, the graph's data list and
// section 3 (ShowRecord); the stored average P/Es taken as the user's where they differ from the
// history's (TakeStoredAverages, the roads that open a stored record); section 2, the latest
// quarter, the quarters after the fiscal year, the growth fields and the performance tables
// (ShowRecordTables).
void ShowRecord(FigureSteps& steps);
void TakeStoredAverages(FigureSteps& steps);
void ShowRecordTables(FigureSteps& steps);

// The steps every road runs, in their order: the graph's fits and projection, the evaluation's
// sections, the preferred-method EPS, the lines of the typed figures, the score card.
void CompleteFigures(FigureSteps& steps);

std::unique_ptr<StockFigures> CompleteStockFigures(const SSGRecord& record, const FigureEntries& entries = {},
                                                   const FigureSettings& settings = {});
