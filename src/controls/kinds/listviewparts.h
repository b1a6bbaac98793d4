// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the form's list box and the long lists of the library have in common as row lists on a
// table view: their settings, column widths, row selection, grid lines, paint hooks and cell
// clicks.
#include "controls/form/formrow.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <functional>
#include <vector>

class QAbstractItemView;
class QAbstractScrollArea;
class QPainter;
class QTableView;

namespace listparts {

using CellPaint = std::function<bool(QPainter&, int row, int column, QSize size)>;
using CellClick = std::function<bool(int row, int column, QPoint inCell)>;

// Whole rows, one selected, no grid or word wrap, no vertical header; headings that neither move
// nor light up but take clicks; Tab leaves the list as it leaves every other control.
void setUpRowList(QTableView& list);
void setMultipleSelection(QAbstractItemView& list, bool on);

// The widths of `columns` columns laid out by `widths` ("20%, 80%", "40, *, 2*": percent of
// `total`, pixels, or shares of what is left), rounded at the running edge so the rounding
// spreads over the columns. With `shrinkToFit`, pixel and percent widths of more than the whole
// are taken in proportion.
std::vector<int> layColumnWidths(const QString& widths, int columns, int total, bool shrinkToFit);
// The room the columns share: from the frame, not the viewport (a hidden list's viewport is laid
// out only when shown), less a shown vertical scroll bar.
int columnsRoom(const QAbstractScrollArea& list);

int firstSelectedRow(const QAbstractItemView& list);   // -1 none
void selectOnlyRow(QTableView& list, int row);         // out of range: none
bool isRowSelected(const QAbstractItemView& list, int row);
void setRowSelected(QAbstractItemView& list, int row, bool on);

// Runs a paint hook (if any) with the painter moved to the cell's top-left corner and clipped
// to the cell; the painter is as it was afterwards. True: the hook has drawn its part.
bool runPaintHook(QPainter& p, const CellPaint& hook, const QRect& cell, int row, int column);
// The lines at a cell's foot and right edge.
void drawGridLines(QPainter& p, const QRect& cell, FormGrid horizontal, FormGrid vertical);
// The same lines of many cells, each cell's drawn as on its own (a dotted line's dots start at
// its cell's corner), with one call for each kind of line.
void drawGridLines(QPainter& p, const std::vector<QRect>& cells, FormGrid horizontal, FormGrid vertical);

// Offers a press at `at` (viewport coordinates) to the click hook; true: the hook took it.
bool offerCellClick(const QTableView& list, const CellClick& hook, QPoint at);

} // namespace listparts
