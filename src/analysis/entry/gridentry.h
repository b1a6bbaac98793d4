// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Cell editing of the analysis form's data grids: the annual and recent-quarter grids of the
// Company Data tab, the quarterly history and monthly grids of the Extended Data tab and the
// position grid. A finished edit is normalised, written into the stock record and followed by
// what depends on it directly.
//
// The window calls the binding once, before it fills its remaining handlers:
//   BindGridEntryHandlers(*this, [this](const std::function<void(GridEntryContext&)>& run) {
//       convert([&](ConversionContext& cx) {
//           GridEntryContext g{ssgdata, *m_view, cx};   // cx.state is the window's own state
//           g.ChangeTitle = [this] { ChangeTitle(); };  // set the hooks that exist,
//           run(g);
//       });
//   });
#include <QColor>
#include <QString>
#include <functional>
#include <optional>

class FormHandlerTable;
class FormListBox;
class FormView;
class SSGRecord;
struct ConversionContext;

struct GridEntryContext {
    SSGRecord& ssgdata;
    FormView& form;
    // cx.state is the window's state: TextHasChanged, YearAdded, QuarterAdded and NextQTR(yy),
    // the label of the quarter "Add Quarter" opens next (month 1..12 and year, whole numbers).
    ConversionContext& cx;

    // Other parts of the window; each may be empty.
    std::function<void()> FillQrtlyPRTtable;
    std::function<void()> ExtraQTRs;
    std::function<void()> PlotCanvasPRT1, PlotCanvasPRT2;
    std::function<void()> DataToGraphListBox;
    std::function<void()> ChangeTitle;
};

struct GridCell {
    int row = 0, column = 0;
    bool operator==(const GridCell&) const = default;
};

// The cell that Tab or Return/Enter (Qt key codes) moves the edit of `list` to; none for any
// other key or a list without navigation.
std::optional<GridCell> NextGridCell(const QString& list, int row, int column, int qtKey);


// Row height, column types and alignments that a grid gets when it is created.
void SetUpGrid(FormListBox& list, const QString& name);

// The end of a cell edit. `before` is the cell's text when its edit began, when known: a
// typed text that is not a number gives the cell back that text (else the record's value).
void lbAnnualData_CellAction(GridEntryContext& g, int row, int column, const QString* before = nullptr);
void lbQTRdata_CellAction(GridEntryContext& g, int row, int column, const QString* before = nullptr);
void lbPRTdata_CellAction(GridEntryContext& g, int row, int column, const QString* before = nullptr);
// Debt and shares outstanding per year: the cell to its record line, the window marked as
// changed but not retitled and nothing recomputed.
void lbExtended_CellAction(GridEntryContext& g, int row, int column, const QString* before = nullptr);
void lbPosition_CellAction(GridEntryContext& g, int row, int column);
void lbmonthly_CellAction(GridEntryContext& g, int row, int column);
// "Add Quarter": opens a new newest quarter at the top of the quarterly history grid.
void BevelButton1_Action(GridEntryContext& g);

// Background of a data-grid row: light blue on even rows, white on odd ones.
QColor GridRowBackground(int row);

// Text colour of a position cell: red for a negative "% Change", black for any other; none
// (the list's own colour) outside that column.
std::optional<int> PositionTextColor(int column, const QString& text);

// Adds the handlers of these grids to `host` under their form names.
using GridEntryRunner = std::function<void(const std::function<void(GridEntryContext&)>&)>;
void BindGridEntryHandlers(FormHandlerTable& host, GridEntryRunner withContext);
