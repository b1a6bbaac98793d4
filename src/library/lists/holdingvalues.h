// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The holdings list's derived figures (total cost, value, gain, % gain, share of the
// portfolio) and the portfolio total under the list, and the end of a holding's cell edit:
// the cells that depend on the edited one, then the write-back of the row to its holding.
//
// Cells are read by their leading number; a "," between digits is a thousands separator, so a
// quantity typed as "1,000" is one thousand.

#include <QString>

class RowListView;
struct Store;

namespace librarylists {

// Columns of the holdings list.
namespace holdingcol {
enum : int {
    Ticker = 0, Name, Quantity, UnitCost, TotalCost, SharePrice, Date,
    Value, Gain, PercentGain, PortPercent, DateKey, Count
};
}

// The line under the holdings list: shown with its text, or hidden.
struct PortTotal {
    bool visible = false;
    QString text;
};

// Recomputes every row's total cost (where its cell is empty), value, gain, % gain (where the
// total cost is not 0) and share of the portfolio, and returns the portfolio total. Reads and
// writes only the list's cells.
PortTotal CalculateInvestPort(RowListView& list);

// The shares of the portfolio and the total of a freshly filled list, whose rows hold their
// own figures already.
PortTotal FillHoldingTotals(RowListView& list);

// The cells of the row that follow from an edit of `column`: total cost from quantity or unit
// cost, unit cost from a typed total cost, value from quantity or share price, the date's sort
// key from the date.
void HoldingCellEdited(RowListView& list, int row, int column);

// Writes name, quantity, unit cost, share price and date of the row, as the cells hold them, to
// the holding named by the row's column 1 tag. False when nothing was stored.
bool StoreHoldingRow(const Store& store, const RowListView& list, int row);

// The end of a cell edit or a tick (the toolbar states of a tick are the caller's): dependent
// cells, the whole list's figures, and the write-back. `stored` tells whether the row was written.
PortTotal HoldingCellAction(const Store& store, RowListView& list, int row, int column, bool* stored = nullptr);

} // namespace librarylists
