// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The price and earnings history grid ssGrid of the Analysis tab and its totals box Canvas7:
// clicks that leave a year or a single P/E out of the averages (and take it back), the cell
// colours, the check-mark pointer over the clickable columns, and the painting of the totals
// box. Also the header-click handler that keeps the window's data grids from sorting.
//
// The window binds it once, before bindEvaluationHandlers (which then leaves these names alone):
//   BindPeHistoryGridHandlers(*this, [this](const std::function<void(PeHistoryGridContext&)>& run) {
//       PeHistoryGridContext g{ssgdata, *m_view, state()};
//       g.evaluate = [this](const std::function<void(Evaluation&)>& f) { f(*m_eval); };
//       g.ChangeTitle = [this] { ChangeTitle(); };
//       g.Repaint = [this] { update(); };      // the whole window
//       run(g);
//   });
// The state is the window's own, so the fields' change handlers, run while a click writes a
// field, see the flags as the click left them.
#include "engine/state/analysisstate.h"

#include <QString>
#include <array>
#include <functional>

class Evaluation;
class FormHandlerTable;
class FormListBox;
class FormView;
class QPainter;
class SSGRecord;

struct PeHistoryGridContext {
    SSGRecord& ssgdata;
    FormView& form;
    // The window's state: DontPlot, the P/E change flags, TextHasChanged, mousegrid.
    AnalysisState& state;

    // Other parts of the window; each may be empty.
    std::function<void(const std::function<void(Evaluation&)>&)> evaluate;
    std::function<void()> ChangeTitle;
    std::function<void()> Repaint;
};

// Row height, centred year column and the value columns' alignment.
void ssGrid_Open(FormListBox& grid);

// A click on cell (row, column): the year column toggles the year, the "PE High" and "PE Low"
// columns toggle that P/E; every click then recomputes sections 3 to 5, repaints and rewrites
// the record's omitted-P/E flags. Returns true (no selection, no editing).
bool ssGrid_CellClick(PeHistoryGridContext& g, int row, int column);

// Text colour (0xRRGGBB) of a cell as it is drawn; a tagged "PE Low" cell also turns the
// average low P/E field red.
int ssGrid_CellTextColor(PeHistoryGridContext& g, int row, int column);

// Whether (x, y), in pixels of a W x H grid, lies on a clickable place: the year column or the
// two P/E columns, below the header.
bool ssGridClickable(double x, double y, int W, int H);

// Draws the totals box of W x H.
void Canvas7_Paint(QPainter& g, int W, int H);

// Header click of a list that never sorts: clears its sort indicator. Returns true.
bool SuppressSortColumn(FormListBox& list);

// Adds ssGrid's handlers, the shared mouse-enter/exit of ssGrid and lbSection2, Canvas7_Paint
// and the non-sorting header clicks of the window's data grids. A name the host already has is
// left alone.
using PeHistoryGridRunner = std::function<void(const std::function<void(PeHistoryGridContext&)>&)>;
void BindPeHistoryGridHandlers(FormHandlerTable& host, PeHistoryGridRunner withContext);
