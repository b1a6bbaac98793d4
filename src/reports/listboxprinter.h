// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Prints a list box as a ruled table: the list's columns, headings and font, column widths
// from the list's width spec stretched to the page. The comparison print and the library list
// print share the module state below, its table set-up and its header row; each adds its own
// rows. Positions are in the page's units: R of them make an inch (R = 72 on our surfaces,
// whose unit is the point).
//
// The comparison window's print command is PrintComparisonTable and the library window's is
// PrintLibrary (libraryprint.h); each runs its dialog and then one of the prints below.
#include <QColor>
#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

class FormListBox;
class QFont;
class RowListView;
class ReportSurface;

// What the printer reads of a list, taken when the print runs. Cells outside the rows and
// columns read empty.
struct PrintedList {
    struct Cell {
        QString text;
        bool tag = false;        // the cell's tag is True
        bool checkType = false;  // the cell itself is a check box
        bool checked = false;
    };
    enum Align { Default = 0, Left = 1, Centre = 2, Right = 3 };

    QStringList headings;        // one per column
    QString columnWidths;        // the width spec, an entry for every column
    QString fontName;
    double fontSize = 12;
    std::vector<int> alignment;      // per column
    std::vector<bool> checkColumn;   // per column: a check-box column
    std::vector<std::vector<Cell>> rows;

    int columnCount() const { return int(headings.size()); }
    int listCount() const { return int(rows.size()); }
    const Cell& cell(int row, int column) const;
    int columnAlignment(int column) const;
    bool isCheckCell(int row, int column) const;
};

// The list as it stands. A width spec with fewer entries than columns gets blank (star)
// entries for the others, so every column has its width.
PrintedList PrintedListOf(const FormListBox& list);
// A font's size as the fixed forms give sizes: pixels (a form's point is a pixel on screen).
double FormSizeOf(const QFont& font);
PrintedList PrintedListOf(const RowListView& list);

// The printer set-up as the table reads it: printable width and height in page units and
// the horizontal resolution.
struct PrintSetup {
    double width = 0, height = 0;
    int resolution = 72;
};
PrintSetup PrintSetupOf(const ReportSurface& page);

// The state of one print, kept until the next one.
struct ListboxPrinter {
    QStringList headings;
    std::vector<int> columnWidths;   // 0 or less: the column is not printed
    int tableWidth = 0;
    int rowHeight = 0;
    int currentY = 0;
    int pageHeight = 0;
    QRgb highlightColor = 0;
    QString reportTitle;   // the library list print's title
    QString footerText;    // and the text under its last row
};
ListboxPrinter& listboxPrinter();

int pointsToDevice(const PrintSetup& setup, int points);
int scaleFontSize(const PrintSetup& setup, int size);
void loadHeadings(const PrintedList& list);
int resolveTableWidth(int available, const QString& spec);
void parseColumnWidths(const PrintSetup& setup, const PrintedList& list);
QString truncateToWidth(const ReportSurface& page, const QString& text, int width, bool first = true);
void drawCheckMark(ReportSurface& page, int x, int y, bool ticked);
// The header row at currentY in the page font raised by 2; returns the row position below it.
int drawHeaderRow(ReportSurface& page, const PrintSetup& setup, const PrintedList& list);
// Steps 3 to 8 of the table set-up (font, row height, page height, table width, start y,
// headings and widths); `spacing` is added to every row's height.
void setUpTable(ReportSurface& page, const PrintSetup& setup, const PrintedList& list, int spacing, int startY,
                const QString& widthSpec);
// The short date of `day` as the system writes it.
QString ShortDate(const QDate& day);

// ---- The comparison print ----
// Title and date, the header row and the rows firstRow to lastRow - 1 (a negative lastRow is
// the list's last row), the best cells filled in `highlight`; one page.
void printStockComparison(ReportSurface& page, const PrintSetup& setup, const PrintedList& list, int startY,
                          const QString& widthSpec, int firstRow, int lastRow, QRgb highlight, const QDate& today);
// The same with the application's comparison colour and today's date.
void printStockComparison(ReportSurface& page, const PrintSetup& setup, const PrintedList& list, int startY,
                          const QString& widthSpec, int firstRow, int lastRow);
int drawComparisonRow(ReportSurface& page, const PrintSetup& setup, const PrintedList& list, int row);
int drawComparisonCell(ReportSurface& page, const PrintSetup& setup, const PrintedList& list, int row, int column,
                       int x, int top, int h);

// ---- The library list print ----
// reportTitle and footerText of listboxPrinter() are set by the caller. Rows firstRow to
// lastRow (a negative lastRow is the list's last row), pages broken with a header row on each.
void printLibraryList(ReportSurface& page, const PrintSetup& setup, const PrintedList& list, int startY,
                      const QString& widthSpec, int firstRow, int lastRow, const QDate& today);
int drawLibraryHeaderRow(ReportSurface& page, const PrintSetup& setup, const PrintedList& list);
int drawLibraryRow(ReportSurface& page, const PrintSetup& setup, const PrintedList& list, int row, int lastRow);
int drawLibraryCell(ReportSurface& page, const PrintSetup& setup, const PrintedList& list, int row, int column, int x,
                    int top, int h, int lastRow);
void startNewPage(ReportSurface& page);
