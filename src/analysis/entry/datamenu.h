// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Data menu's block commands on the stock record: "Add 1 Quarter", "Add 1 Year", their
// one-level undo, and "Stock Split" (its dialog is SplitWindow, splitwindow.h). The additions
// change the record in memory and the Company Data tables only: no changed mark, no title
// mark, no graph. The split rescales the record, redraws the form from it and marks the window
// as changed (the title keeps its mark state).
//
// The window binds them once, with its other menu handlers (the enabling stays in
// Event_EnableMenuItems):
//   BindDataMenuHandlers(m_menus->handlers(), this, [this](const std::function<void(DataMenuContext&)>& run) {
//       DataMenuContext c{ssgdata, *m_view, state()};
//       c.convert = [this](const std::function<void(ConversionContext&)>& steps) { convert(steps); };
//       c.DataToGraphListBox = [this] { DataToGraphListBox(ssgdata, *m_view, state()); };
//       c.FillPlot = [this] { FillPlot(*ThePlot, *m_view); };
//       c.FillSection3 = [this] { m_eval->FillSection3(); };
//       c.CompleteSection3 = [this] { m_eval->CompleteSection3(); };
//       c.FillSection2 = [this] { m_eval->FillSection2(); };
//       c.ExtraQTRs = [this] { ExtraQTRs(ssgdata, *m_view, plotqtrs, QTRdata); };
//       run(c);
//   });
// It binds DataAdd1Quarter, DataUndoAdd1Qtr, DataAdd1Year, DataUndoAdd1Yr and DataStockSplit.
// The window should also clear QuarterAdded and YearAdded when it loads another record, so
// an undo never reaches a record it was not made on.
#include "engine/state/analysisstate.h"

#include <QString>
#include <array>
#include <functional>
#include <vector>

class FormView;
class MenuHandlers;
class QObject;
class SSGRecord;
struct ConversionContext;

// The annual lines as "Add 1 Year" found them, for an undo after the moved table has been
// written back into the record (a tab change, a print or a save does that).
struct AnnualUndoCopy {
    bool held = false;
    std::vector<QString> lines;   // by line number
};

struct DataMenuContext {
    SSGRecord& ssgdata;
    FormView& form;

    // The window's state: TextHasChanged, QuarterAdded, YearAdded, RevertQuarter, Temp1..3,
    // MonthDays, ExtraCycles, and what the conversions set (numQtrs, plotqtrs, DontPlot ...).
    AnalysisState& state;

    // Runs conversion steps over the window's state with the window's column settings.
    std::function<void(const std::function<void(ConversionContext&)>&)> convert;

    // The split's refresh steps, each run with the window state current; each may be empty.
    std::function<void()> DataToGraphListBox, FillPlot;
    std::function<void()> FillSection3, CompleteSection3, FillSection2;
    std::function<void()> ExtraQTRs;

    // Set by the binding; without it the year undo relies on the record alone.
    AnnualUndoCopy* annualUndo = nullptr;
    // Shows a message to the user; may be empty.
    std::function<void(const QString&)> tell;
    // Set by a command that changed nothing the figures come from, and by one that moves the
    // annual table and leaves the record's years as they are (adding a year and its undo): the
    // figures are not completed from the moved table until the table is next written back.
    bool leavesFigures = false;
};

// "Add 1 Quarter": moves the quarter end on by one quarter and the eight latest quarters of
// sales, EPS and dividends back by one, leaving the newest empty; keeps the undo copies. A
// quarter end without a month (empty field) adds nothing: false.
bool AddaQuarter(DataMenuContext& c);
// AddaQuarter, then offers its undo.
void _DataAdd1Quarter_Action(DataMenuContext& c);
// Puts back the quarter end and the 24 quarterly lines and refills the quarterly table.
void _DataUndoAdd1Qtr_Action(DataMenuContext& c);

// "Add 1 Year": moves the annual table up one year (the oldest leaves, the last row is the new
// empty year) and advances line 94 and the fiscal-year field. A record without a last fiscal
// year (line 94) has no years to move: nothing changes, false.
bool AddaYear(DataMenuContext& c);
// AddaYear, then offers its undo; without a last fiscal year it tells the user what is missing.
void _DataAdd1Year_Action(DataMenuContext& c);
// Steps the last fiscal year back and refills the annual table from the record.
void _DataUndoAdd1Yr_Action(DataMenuContext& c);

// Multiplies the record's prices and per-share lines by `perShare` and its share counts by
// `shareCount`, each in its line's mask. Empty lines stay empty, and so does a text that holds
// no number ("NA", "NMF").
void SplitRecord(SSGRecord& ssgdata, double perShare, double shareCount);
// The split for a ratio of `Newshares` for `Oldshares` as typed: scales the record, redraws the
// form from it and sets TextHasChanged. An empty or zero entry changes nothing: false.
bool ApplyStockSplit(DataMenuContext& c, const QString& Newshares, const QString& Oldshares);

using DataMenuRunner = std::function<void(const std::function<void(DataMenuContext&)>&)>;
// "Stock Split": asks for the ratio in the SplitWindow dialog and applies it when the dialog
// ends, unless `window` is gone by then.
void _DataStockSplit_Action(QObject* window, const DataMenuRunner& withContext);

void BindDataMenuHandlers(MenuHandlers& menus, QObject* window, DataMenuRunner withContext);
