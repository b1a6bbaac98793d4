// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The rules of the stock list and the holdings list that need no window: how their columns
// sort, the colours of rows and cells, the help tags, where Tab and Return move a holding's
// edit, and which toolbar items each event of the lists switches.

#include <QColor>
#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

class RowListModel;
class RowListView;
class LibraryToolbar;

namespace librarylists {

// ---------------------------------------------------------------- sorting

enum class SortKind { Text, Number, Date };

// Stock list: ticker and name as text, the two dates and their hidden keys as dates, price
// and the evaluation columns as numbers.
SortKind StockSortKind(int column);
// Holdings list: ticker and name as text, the date and its key as dates, the rest as numbers.
SortKind HoldingSortKind(int column);
// The column whose cells a header press sorts by: a date column sorts by its hidden key.
int StockSortColumn(int pressedColumn);
int HoldingSortColumn(int pressedColumn);

// A three-way comparison (-1, 0, 1) that is a strict ordering: equal values give 0. Numbers by
// their leading number (no number is 0); dates as dates, whether written month/day/year or as
// year-month-day keys, unpadded or not (a text that is no date comes before every date); text
// without regard to case, then by case.
int CompareCells(SortKind kind, const QString& a, const QString& b);

// Reorders the rows of the list by the cells of `column`, keeping equal rows in their order;
// every cell moves with its row (texts, tags, check marks), and so does the selection.
void SortRows(RowListModel& model, int column, SortKind kind, Qt::SortOrder order);
void SortRows(RowListView& list, int column, SortKind kind, Qt::SortOrder order);
// The order SortRows gives `rows` rows whose sort cells `cell` gives: row r of it is row from[r].
std::vector<int> SortedOrder(int rows, const std::function<const QString&(int row)>& cell, SortKind kind, Qt::SortOrder order);

// The direction a header press sorts in: ascending for a column not sorted before, the
// reverse of the last direction when the same column is pressed again.
class SortState {
public:
    Qt::SortOrder press(int column);
    // The list's sort column when it opens, ascending.
    void start(int column)
    {
        m_column = column;
        m_order = Qt::AscendingOrder;
    }
    int column() const { return m_column; }
    Qt::SortOrder order() const { return m_order; }

private:
    int m_column = -1;
    Qt::SortOrder m_order = Qt::AscendingOrder;
};

// A header press on the stock list or the holdings list: sorts by the column's own kind (a
// date column by its hidden key) in the direction the state gives for the pressed column.
void SortStockList(RowListView& list, SortState& state, int pressedColumn);
void SortHoldingsList(RowListView& list, SortState& state, int pressedColumn);

// ---------------------------------------------------------------- check marks

// Whether any row has its column 0 check box set.
bool AnyChecked(const RowListView& list);
// Sets or clears the column 0 check box of every row.
void SetAllChecked(RowListView& list, bool on);

// ---------------------------------------------------------------- colours

// Background of a row of the program's lists: light blue for even rows, white for odd.
QColor RowBackground(int row);
// Text colour of a stock-list cell; none keeps the list's own colour. "KVR Date" red when the
// record is over 120 days old at `now` (or its date cannot be read), else black; "Up/Down" red
// up to 0.5, blue below 2, green from 2; the three return columns green from 15, red below 10.
std::optional<QColor> StockTextColour(int column, const QString& text, const QDateTime& now);
// Text colour of a holdings cell: Gain and % Gain red when either of the row's two is below 0,
// else black; other columns keep the list's colour.
std::optional<QColor> HoldingTextColour(int column, const QString& gain, const QString& percentGain);

// ---------------------------------------------------------------- stock list

// The stock list's help tag for the column under the pointer (-1: none); none leaves it as it is.
std::optional<QString> StockHelpTag(int column);

// ---------------------------------------------------------------- holdings editing

struct CellPos {
    int row = 0;
    int column = 0;
    bool operator==(const CellPos&) const = default;
};
// Columns 1 to 6 (name to date) are edited in place.
bool HoldingCellEditable(int column);
// The next cell to edit after Tab (along the row, then to the next row) or Return/Enter (down
// the column, then to the next column); none for any other key.
std::optional<CellPos> NextHoldingEditCell(CellPos at, int rowCount, int qtKey);

// ---------------------------------------------------------------- toolbar states

// The toolbar items an event switches; an unset item keeps its state.
struct ToolbarStates {
    std::optional<bool> deletePortfolio, deleteInvestments, deleteStock, updateData, web;
    std::optional<bool> portListGotFocus;

    void applyTo(LibraryToolbar& toolbar) const;
    bool operator==(const ToolbarStates&) const = default;
};

// A click on a stock-list cell; "Delete Stock" follows 50 ms later by the check marks.
ToolbarStates StockCellClicked();
// A check box of the stock list changed; `anyChecked` after the change. The "Free" data
// service has no web download, so "Web" stays as it was.
ToolbarStates StockCheckChanged(bool anyChecked, const QString& dataService);
ToolbarStates StockLostFocus();
// Focus entering either list, the fetch button or the ticker field.
ToolbarStates ListGotFocus();
// The check-all button: `anyChecked` before the press; the button then clears all marks when
// some were set, else sets them all (the second member is the new mark of every row).
// "Update Data" updates the stock list's stocks only: ticked holdings leave it disabled.
std::pair<ToolbarStates, bool> CheckAllPressed(bool anyChecked, bool holdings = false);
ToolbarStates HoldingLostFocus();
ToolbarStates HoldingCellClicked();
// A holding's tick changed; `anyTicked` after the change. "Update Data" stays disabled.
ToolbarStates HoldingCheckChanged(bool anyTicked);

} // namespace librarylists
