// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The rows of the Portfolio Analysis Review: one row of 22 cells per stock record (18 shown,
// 4 hidden change figures that the sort and the red marks read), and the rules that colour,
// sort and page them. Pure functions over texts, so they run without a window.
#include <QRgb>
#include <QString>
#include <QStringList>
#include <span>

class SSGRecord;

namespace review {

class ReviewRecord;

constexpr int kColumns = 22;
constexpr int kShownColumns = 18;
constexpr int kStocksPerPage = 13;
constexpr int kNameLimit = 25;

// Columns by heading.
enum Column {
    Div = 0, Name = 1, Yld = 2, EstEPS = 3, EPS = 4, Sales = 5, PtaxProfit = 6, TwelveMoEPS = 7,
    CurrPE = 8, Price = 9, RV = 10, AvePE = 11, EPSRate = 12, PEPercent = 13, USDS = 14, Rtn = 15,
    LowPr = 16, HighPr = 17, EPSChange = 18, SalesChange = 19, PtaxChange = 20, TwelveMoChange = 21
};

QStringList Headings();      // the 18 headings, then 4 empty ones
QString ColumnWidths();      // percentages of the list's width
QStringList KeyHeadings();   // the column key's 18 headings
QString KeyWidths();

struct ReviewRow {
    QStringList cells;         // kColumns texts
    bool incomplete = false;   // no up/down ratio: the analysis is not finished
};

// The row of one stock. Multi-line cells separate their lines with CR.
ReviewRow ReviewRowOf(const SSGRecord& r);
ReviewRow ReviewRowOf(const ReviewRecord& r);
// The same row written into `cells` (kColumns of them); true when the analysis is unfinished.
bool FillReviewRow(const ReviewRecord& r, QString* cells);

// Whether a line is one a save writes from an analysis field, so that, until the analysis is
// complete (an up/down ratio stands), a zero in it is the placeholder of an empty field.
bool FilledByAnalysis(int line);

// Pages of the printed review: 13 stocks a page, at least one.
int ReviewPages(int stocks);

// "3/23" and "3/22" from a quarter-end date "3/31/23"; empty texts for an empty date.
struct QuarterLabels { QString latest, yearAgo; };
QuarterLabels QuarterLabelsOf(const QString& qtrEnds);

// A name longer than 25 characters: its first 25 and "...". A cut name cuts to itself.
QString CutName(const QString& name);

// Whether the cell of `column` shows red in a complete row (cells as the table holds them).
bool CellIsRed(std::span<const QString> row, int column);

// The text colour of a cell: grey for an incomplete row, red for a cell tagged "Red", else black.
QRgb CellColor(const QString& usdsCell, const QString& tag);
constexpr QRgb kGrey = 0x555555;
constexpr QRgb kRed = 0xFF0000;
constexpr QRgb kBlack = 0x000000;

// Header clicks: whether the column sorts, and the value a row sorts by.
bool SortsBy(int column);
double SortValue(const QStringList& cells, int column);

// Default row height for a window height.
int RowHeightFor(int windowHeight);

} // namespace review
