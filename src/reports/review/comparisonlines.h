// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Stock Comparison's 43 fixed rows, the thirty lines computed from one stock's record, and
// the marks of the best stock of each compared line. Pure functions over texts.
#include <QString>
#include <QStringList>
#include <array>
#include <map>
#include <utility>
#include <vector>

class SSGRecord;

namespace comparison {

constexpr int kRows = 43;
constexpr int kStockColumns = 5;

// The label of each row, row 0 first.
QStringList RowLabels();
// Section titles, drawn bold (row 35 only in the label column).
bool IsSectionTitle(int row, int column);

struct StockColumn {
    QString heading;              // three blanks and the ticker
    std::map<int, QString> cells; // by list row; rows not written stay as they are
};
StockColumn ComparisonColumn(const SSGRecord& r);

// The zone word of a price within a range split in thirds.
QString ZoneWord(double price, double low, double high);

// Cells of the five stock columns by row: cells[row][s] is stock s's text.
using Grid = std::array<std::array<QString, kStockColumns>, kRows>;
// The cells to mark, as (row, stock) pairs: the best of each compared line, every "Buy" zone.
std::vector<std::pair<int, int>> BestCells(const Grid& cells);

} // namespace comparison
