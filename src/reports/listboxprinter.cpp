// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/listboxprinter.h"

#include "controls/lists/rowlist.h"

#include "controls/print/printbasics.h"
#include "app/app.h"
#include "controls/kinds/formlistbox.h"
#include "engine/core/numtext.h"
#include "platform/clock.h"
#include "platform/services.h"
#include "reports/reportsurface.h"
#include "reports/review/comparisonlines.h"

#include <algorithm>
#include <QDate>
#include <QFont>
#include <QGuiApplication>
#include <QScreen>
#include <QLocale>
#include <algorithm>
#include <cmath>

namespace {

using printpages::kBlack;
constexpr QRgb kWhite = 0xFFFFFF;
constexpr QRgb kRule = printpages::kGrey;
constexpr QRgb kHeaderFill = 0xE0E0E0;
constexpr QRgb kHeaderFrame = 0xC0C0C0;
constexpr QRgb kStripe = 0xEDF3FE;

int whole(double v) { return printpages::toInt(v); }

int wholeNumber(const QString& text) { return whole(numtext::num(text)); }

// A blank entry counts as a star, so the entries that printedColumnsAndCellsOf pads on become
// columns that share the leftover width.
bool isStar(const QString& entry) { return entry.contains(QLatin1Char('*')) || entry.trimmed().isEmpty(); }

QString withoutStars(const QString& entry) { return QString(entry).remove(QLatin1Char('*')).trimmed(); }


// cell() returns a reference, so an out-of-range request needs an object that outlives the call.
// One shared constant cell serves them all.
const PrintedList::Cell& emptyCell()
{
    static const PrintedList::Cell none;
    return none;
}

// What either kind of list gives alike: the columns' headings, alignments and widths (one width
// entry a column), the font's name, and each cell's text and tag. `checkColumn` is the column
// of check boxes, -1 none.
template <class List>
PrintedList printedColumnsAndCellsOf(const List& list, int checkColumn)
{
    PrintedList out;
    const int columns = list.columnCount();
    for (int c = 0; c < columns; ++c) {
        out.headings << list.heading(c);
        out.alignment.push_back(int(list.columnAlignment(c)));
        out.checkColumn.push_back(c == checkColumn);
    }
    // Only missing entries are filled in. A spec with more entries than columns keeps the extras,
    // and parseColumnWidths then counts them in the gaps and the share-out although no heading is
    // drawn for them.
    QStringList entries = list.columnWidths().split(QLatin1Char(','));
    while (entries.size() < columns)
        entries << QString();
    out.columnWidths = entries.join(QLatin1Char(','));
    out.fontName = list.font().family();
    for (int r = 0; r < list.rowCount(); ++r) {
        std::vector<PrintedList::Cell> cells(static_cast<size_t>(columns));
        for (int c = 0; c < columns; ++c) {
            PrintedList::Cell& cell = cells[size_t(c)];
            cell.text = list.cell(r, c);
            const QVariant tag = list.cellTag(r, c);
            // A tag counts only when it holds a real Boolean. A number or a text that toBool()
            // would convert to true leaves the cell unmarked.
            cell.tag = tag.typeId() == QMetaType::Bool && tag.toBool();
        }
        out.rows.push_back(std::move(cells));
    }
    return out;
}

} // namespace

// ---------------------------------------------------------------- the list

const PrintedList::Cell& PrintedList::cell(int row, int column) const
{
    // The row is checked before its own length is read, because rows[row] is evaluated in the last
    // test. Callers may therefore pass any row and column and get an empty cell back.
    if (row < 0 || row >= int(rows.size()) || column < 0 || column >= int(rows[size_t(row)].size()))
        return emptyCell();
    return rows[size_t(row)][size_t(column)];
}

int PrintedList::columnAlignment(int column) const
{
    return column >= 0 && column < int(alignment.size()) ? alignment[size_t(column)] : Default;
}

bool PrintedList::isCheckCell(int row, int column) const
{
    return cell(row, column).checkType || (column >= 0 && column < int(checkColumn.size()) && checkColumn[size_t(column)]);
}

PrintedList PrintedListOf(const FormListBox& list)
{
    PrintedList out = printedColumnsAndCellsOf(list, -1);
    // pointSizeF() is -1 for a font set in pixels, so such a font prints at 12 here. The
    // RowListView overload reads the pixel size before it falls back to 12.
    out.fontSize = list.font().pointSizeF() > 0 ? list.font().pointSizeF() : 12;
    // A table position without an item gives null, and an item without check-state data is not a
    // check box. Both leave `checked` false, so in a column that another row turns into check
    // boxes they print an unticked box.
    for (int r = 0; r < int(out.rows.size()); ++r)
        for (int c = 0; c < int(out.checkColumn.size()); ++c)
            if (const QTableWidgetItem* item = list.item(r, c); item && item->data(Qt::CheckStateRole).isValid()) {
                // The lists give a whole column check boxes; one such cell makes it a check-box column.
                out.checkColumn[size_t(c)] = true;
                out.rows[size_t(r)][size_t(c)].checked = item->checkState() == Qt::Checked;
            }
    return out;
}

double FormSizeOf(const QFont& font)
{
    if (font.pixelSize() > 0)
        return font.pixelSize();
    if (font.pointSizeF() <= 0)
        return 12;
    // Points become pixels at the screen's density: 9 points at 96 dots per inch give 9 * 96 / 72
    // = 12. Without a screen, or with a density of zero, 96 is assumed.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen && screen->logicalDotsPerInchY() > 0 ? screen->logicalDotsPerInchY() : 96.0;
    return std::round(font.pointSizeF() * dpi / 72.0);
}

PrintedList PrintedListOf(const RowListView& list)
{
    PrintedList out = printedColumnsAndCellsOf(list, list.checkColumn());
    // The lists' fonts are pixel sizes, which the print reads as points.
    out.fontSize = list.font().pointSizeF() > 0 ? list.font().pointSizeF()
                   : list.font().pixelSize() > 0 ? list.font().pixelSize()
                                                 : 12;
    // The view answers -1 when it has no check column, so the index is tested before it is used to
    // reach into each row.
    const int check = list.checkColumn();
    if (check >= 0 && check < list.columnCount())
        for (int r = 0; r < int(out.rows.size()); ++r)
            out.rows[size_t(r)][size_t(check)].checked = list.isChecked(r);
    return out;
}

// With 72 units to the inch pointsToDevice changes nothing, and the fixed point positions in the
// prints and the scaled gaps agree.
PrintSetup PrintSetupOf(const ReportSurface& page) { return {page.width(), page.height(), 72}; }

// One object serves every print and outlives them all. loadHeadings and parseColumnWidths append
// to its lists, so a print must clear both before setUpTable or the columns of the last print come
// first.
ListboxPrinter& listboxPrinter()
{
    static ListboxPrinter state;
    return state;
}

QString ShortDate(const QDate& day) { return QLocale().toString(day, QLocale::ShortFormat); }

// ---------------------------------------------------------------- the table set-up

int pointsToDevice(const PrintSetup& setup, int points) { return whole(setup.resolution / 72.0 * points); }

// At 72 units to the inch this is six tenths of the list's size: 10 becomes 72 * 10 / 120 = 6.
int scaleFontSize(const PrintSetup& setup, int size) { return whole(setup.resolution * (size / 120.0)); }

void loadHeadings(const PrintedList& list)
{
    for (int c = 0; c < list.columnCount(); ++c)
        listboxPrinter().headings << list.headings[c];
}

// Turns the table's width spec into units. With 582 available, 580 is the base: "50%" gives 290,
// "400" gives 400 with no limit to the page, and a blank or unreadable spec gives the full 580.
int resolveTableWidth(int available, const QString& spec)
{
    const int a = available - 2;
    const QString t = spec.trimmed();
    if (t.endsWith(QLatin1Char('%'))) {
        const int p = wholeNumber(t.left(t.size() - 1));
        // The product is taken in 64 bits, since a large percentage times the width could overflow
        // an int.
        return whole(double(qint64(p) * a) / 100.0);
    }
    bool isNumber = false;
    const double v = t.toDouble(&isNumber);
    if (isNumber && std::isfinite(v))
        return whole(v);
    return a;
}

// Works in two passes: fixed and percentage entries get their widths first, then the star entries
// share what is left by weight. For "*,2*,100" in a table of 580 at 72 units to the inch, the gaps
// take 8 and the fixed column 104, leaving 468. One share is 156, so the widths are 156, 312 and
// 104. tableWidth must be set before the call.
void parseColumnWidths(const PrintSetup& setup, const PrintedList& list)
{
    ListboxPrinter& s = listboxPrinter();
    const QStringList entries = list.columnWidths.split(QLatin1Char(','));
    const int n = int(entries.size());
    // Each column is drawn 4 points wider than its stored width, so those gaps are taken off
    // before the rest is divided. Columns of width 0 count here too.
    const int gaps = pointsToDevice(setup, 4 * (n - 1));
    // The new widths are appended, so entry i of the spec belongs to position first + i.
    const size_t first = s.columnWidths.size();
    // Stars are held as -1 until the second pass. A plain "0" needs its own case because the fixed
    // branch adds 4 points, which would turn a hidden column into a narrow visible one.
    for (const QString& entry : entries) {
        if (isStar(entry))
            s.columnWidths.push_back(-1);
        else if (entry.contains(QLatin1Char('%')))
            s.columnWidths.push_back(whole(wholeNumber(QString(entry).remove(QLatin1Char('%')).trimmed()) / 100.0 *
                                           (s.tableWidth - gaps)));
        else if (entry.trimmed() == QLatin1String("0"))
            s.columnWidths.push_back(0);
        else
            s.columnWidths.push_back(pointsToDevice(setup, whole(numtext::num(entry) + 4)));
    }
    // The sum is 64 bits wide so that large entries cannot overflow it. A bare or blank star
    // weighs 1 and "3*" weighs 3.
    qint64 fixed = 0, weights = 0;
    for (size_t i = first; i < s.columnWidths.size(); ++i) {
        if (s.columnWidths[i] >= 0)
            fixed += s.columnWidths[i];
        else
            weights += withoutStars(entries[int(i - first)]).isEmpty() ? 1 : wholeNumber(withoutStars(entries[int(i - first)]));
    }
    // No star entry, or weights adding up to nothing: nothing to share out.
    const int unit = weights > 0 ? whole(double(s.tableWidth - fixed - gaps) / double(weights)) : 0;
    // Fixed columns that overfill the table make the unit negative, and the star columns then get
    // negative widths. The cell and header code skips any width below 1, so those columns vanish
    // instead of drawing backwards.
    for (size_t i = first; i < s.columnWidths.size(); ++i)
        if (s.columnWidths[i] == -1)
            s.columnWidths[i] = std::max(wholeNumber(withoutStars(entries[int(i - first)])), 1) * unit;
}

// With `first` set, a text no wider than width - 1 comes back untouched; otherwise it loses at
// least one character. Without `first` the dots are added in any case, even to a text that fits.
QString truncateToWidth(const ReportSurface& page, const QString& text, int width, bool first)
{
    QString t = text;
    if (first) {
        if (page.stringWidth(t) <= width - 1)
            return t;
        t.chop(1);
    }
    // The dots may run up to 6 units past the width: for a width of 100 the text is cut until it
    // and its dots measure less than 106. If nothing fits, the bare "..." is returned.
    while (!t.isEmpty() && page.stringWidth(t + QStringLiteral("...")) >= width + 6)
        t.chop(1);
    return t + QStringLiteral("...");
}

// Draws in the page's current colour, which the caller must set. The height comes from the shared
// rowHeight, so setUpTable has to run first.
void drawCheckMark(ReportSurface& page, int x, int y, bool ticked)
{
    // The mark hangs from (x, y): the row runs from y + 4 - rowHeight down to y + 4, the text's
    // baseline is y + 2 and the ticker starts at x + rowHeight - 2. The box leaves a point of
    // paper under the rule above it (the header's, on the first row) and a point and a half
    // before the ticker. Its frame is half a point wide, drawn inside the box: a pen's point
    // would fill what little the row leaves inside it.
    const double rowHeight = std::max(listboxPrinter().rowHeight, 7);
    // With a row height of 12 and y = 100 the row spans 92 to 104, and the box spans 93 to 102.5.
    // The minimum height of 7 above keeps the side at 4.5 or more, so it cannot turn negative in a
    // very low row.
    const double top = y + 4 - rowHeight + 1, side = rowHeight - 2.5, left = x - 1;
    const double t = 0.5;
    page.fillRect(left, top, side, t);
    page.fillRect(left, top + side - t, side, t);
    page.fillRect(left, top, t, side);
    page.fillRect(left + side - t, top, t, side);
    if (ticked) {
        // The tick is two strokes that meet at the same low point, given as fractions of the side
        // so that it grows with the box.
        page.drawLine(left + side * 0.25, top + side * 0.5, left + side * 0.45, top + side * 0.72);
        page.drawLine(left + side * 0.45, top + side * 0.72, left + side * 0.78, top + side * 0.25);
    }
}

// The order matters. The font must be set before textHeight() is read for the row height, and
// tableWidth must be known before parseColumnWidths divides it. Setting family, size and weight
// here also undoes what title() left on the page.
void setUpTable(ReportSurface& page, const PrintSetup& setup, const PrintedList& list, int spacing, int startY,
                const QString& widthSpec)
{
    ListboxPrinter& s = listboxPrinter();
    page.setFamily(list.fontName);
    page.setSize(scaleFontSize(setup, whole(list.fontSize)));
    page.setBold(false);
    page.setUnderline(false);
    s.rowHeight = whole(page.textHeight() + pointsToDevice(setup, 2) + spacing);
    s.pageHeight = whole(setup.height);
    // The tables start at x = 15, so taking 30 off the width leaves the same margin on the right.
    s.tableWidth = resolveTableWidth(whole(setup.width) - 30, widthSpec);
    s.currentY = startY;
    loadHeadings(list);
    parseColumnWidths(setup, list);
}

namespace {

// Where a cell's text starts in its box: centred in tw, at `right` for a right-aligned column,
// else 2 in.
int textOffset(const ReportSurface& page, const PrintSetup& setup, int alignment, const QString& text, int tw, int right)
{
    if (alignment == PrintedList::Centre)
        return whole((tw - whole(page.stringWidth(text))) / 2.0);
    if (alignment == PrintedList::Right)
        return right;
    return pointsToDevice(setup, 2);
}

// An unknown column has width 0, which the callers treat as not printed, so a spec shorter than
// the headings cannot read past the widths.
int widthOf(int column)
{
    const ListboxPrinter& s = listboxPrinter();
    return column >= 0 && column < int(s.columnWidths.size()) ? s.columnWidths[size_t(column)] : 0;
}

// The header band ending at currentY in the page's current size; returns the row below it.
int headerBand(ReportSurface& page, const PrintSetup& setup)
{
    ListboxPrinter& s = listboxPrinter();
    // currentY is the bottom edge of the row being drawn, not its top. The value returned is
    // therefore the bottom edge of the first row under the band.
    const int top = s.currentY - s.rowHeight;
    const int px2 = pointsToDevice(setup, 2), px4 = pointsToDevice(setup, 4);
    int x = 15;
    for (int c = 0; c < s.headings.size(); ++c) {
        const int w = widthOf(c);
        // A hidden column is skipped without moving x, so the next one closes up to its left
        // neighbour. The cell methods do the same, which keeps headings and cells in line.
        if (w < 1)
            continue;
        page.setColor(kHeaderFill);
        page.fillRect(x, top, w + px4, s.rowHeight);
        page.setColor(kHeaderFrame);
        page.drawRect(x, top, w + px4, s.rowHeight);
        // The shortening lets its "..." reach a few points past the column, where the cell
        // would break the heading onto a line under its band: it is shortened until it fits.
        QString text = truncateToWidth(page, s.headings[c], w, true);
        // Each pass removes the dots with one more character and puts the dots back: "Pric..."
        // becomes "Pri...". It stops at the bare dots, so a very narrow column cannot loop for
        // ever.
        while (text.size() > 3 && page.stringWidth(text) > w)
            text = text.left(text.size() - 4) + QStringLiteral("...");
        page.setColor(kBlack);
        page.drawText(text, x + px2 + whole(0.5 * (w - page.stringWidth(text))), s.currentY - px2, w);
        x += w + px4;
    }
    return s.currentY + s.rowHeight;
}

// Leaves the page in Times 11, not bold, and black. The date and the stock count are printed in
// that state before setUpTable changes the font.
void title(ReportSurface& page, const QString& text, int size)
{
    page.setFamily(QStringLiteral("Times"));
    page.setSize(size);
    page.setBold(true);
    page.setColor(kBlack);
    page.drawText(text, 20, 30);
    page.setBold(false);
    page.setSize(11);
}

void drawDate(ReportSurface& page, const PrintSetup& setup, const QDate& today)
{
    // A date wider than the 60 points it is given ends at the printable area's right edge.
    const QString date = ShortDate(today);
    // On a page 612 wide, a date 40 wide starts at 552 and one 80 wide starts at 532.
    page.drawText(date, std::min(whole(setup.width) - 60, whole(setup.width - page.stringWidth(date))), 45);
}

} // namespace

int drawHeaderRow(ReportSurface& page, const PrintSetup& setup, const PrintedList& /*list*/)
{
    // Only the font grows for the heading. rowHeight was measured in the table's own size and
    // stays as it is, and the size is put back afterwards because the rows follow in it.
    page.setSize(page.size() + 2);
    const int below = headerBand(page, setup);
    page.setSize(page.size() - 2);
    return below;
}

// ---------------------------------------------------------------- the comparison print

void printStockComparison(ReportSurface& page, const PrintSetup& setup, const PrintedList& list, int startY,
                          const QString& widthSpec, int firstRow, int lastRow, QRgb highlight, const QDate& today)
{
    ListboxPrinter& s = listboxPrinter();
    // The two lists must be empty before setUpTable appends to them. The title and date come
    // before it too, since they use the font that title() leaves behind.
    s.columnWidths.clear();
    s.headings.clear();
    s.highlightColor = highlight;
    title(page, QStringLiteral("Stock Comparison"), 36);
    drawDate(page, setup, today);
    setUpTable(page, setup, list, 6, startY, widthSpec);
    s.currentY = drawHeaderRow(page, setup, list);
    if (lastRow < 0)
        lastRow = list.listCount() - 1;
    // Each row returns the bottom edge of the next, and storing that in currentY is what moves the
    // print down. With 45 rows and lastRow -1, lastRow becomes 44 and row 43 is the last one
    // drawn.
    for (int row = firstRow; row <= lastRow - 1; ++row)
        s.currentY = drawComparisonRow(page, setup, list, row);
}

void printStockComparison(ReportSurface& page, const PrintSetup& setup, const PrintedList& list, int startY,
                          const QString& widthSpec, int firstRow, int lastRow)
{
    // The print also works without an application object: the marks are then yellow and the date
    // comes from the system. Otherwise the application's clock, when it has one, decides what
    // today is.
    App* app = App::instance();
    // An unset comparison colour (0) marks in the default yellow, as the window does.
    const QRgb highlight = app && app->CARcolor != 0 ? QRgb(app->CARcolor) : QRgb(0xFFFF88);
    const QDate today = app && app->services().clock ? app->services().clock->today() : QDate::currentDate();
    printStockComparison(page, setup, list, startY, widthSpec, firstRow, lastRow, highlight, today);
}

namespace {

// The row numbers are positions in the comparison list, so a change in its row order must be
// carried over here. For a table size of 6, row 0 prints at 7, row 14 at 6 and row 5 at 8. The
// first column does not follow this, as drawComparisonCell sets it to one above the table size.
int comparisonRowSize(int row, int fs)
{
    if (row == 0)
        return fs + 1;
    if (row == 14 || row == 26 || row == 27 || row == 28)
        return fs;
    return fs + 2;
}

int tableSize(const PrintSetup& setup, const PrintedList& list) { return scaleFontSize(setup, whole(list.fontSize)); }

} // namespace

int drawComparisonRow(ReportSurface& page, const PrintSetup& setup, const PrintedList& list, int row)
{
    ListboxPrinter& s = listboxPrinter();
    const int top = s.currentY - s.rowHeight;
    const int h = s.rowHeight;
    page.setSize(comparisonRowSize(row, tableSize(setup, list)));
    int x = 15;
    // Each cell returns the x where the next begins. currentY stays put during the row, because
    // the cells take their baseline from it.
    for (int c = 0; c < s.headings.size(); ++c)
        x = drawComparisonCell(page, setup, list, row, c, x, top, h);
    return s.currentY + h;
}

int drawComparisonCell(ReportSurface& page, const PrintSetup& setup, const PrintedList& list, int row, int column,
                       int x, int top, int h)
{
    ListboxPrinter& s = listboxPrinter();
    const int w = widthOf(column);
    if (w <= 0)
        return x;
    const int px1 = pointsToDevice(setup, 1), px2 = pointsToDevice(setup, 2), px4 = pointsToDevice(setup, 4);
    // Tags from row 43 on are ignored. Row 42 is also the row that closes the table with a bottom
    // rule, so the two numbers belong together.
    const bool marked = row < 43 && list.cell(row, column).tag;
    if (marked) {
        page.setColor(s.highlightColor);
        page.fillRect(x, top, w + px4, h);
        page.setColor(kBlack);
        page.drawRect(x, top, w + px4, h);
    } else {
        // The fill starts on the edge shared with the cell to the left and covers part of its
        // rule, so the rules are drawn after the fill, the left one included.
        page.setColor(kWhite);
        page.fillRect(x, top, w + px4, h);
        page.setColor(kRule);
        page.drawLine(x, top, x, top + h);
        page.drawLine(x + w + px4, top, x + w + px4, top + h);
        if (row == 42)
            page.drawLine(x, top + h, x + w + px4, top + h);
    }
    page.setColor(kBlack);
    const int tw = w - px2;
    QString text = list.cell(row, column).text;
    if (column == 0) {
        text = truncateToWidth(page, text, tw + 16, true);
        // This label replaces the list's text after the shortening, so it is never cut to the
        // column.
        if (row == 10)
            text = QStringLiteral("(7) % of Common Owned by Mgt");
    }
    const int off = textOffset(page, setup, list.columnAlignment(column), text, tw, tw - whole(page.stringWidth(text)) - px1);
    const int fs = tableSize(setup, list);
    page.setSize(column == 0 ? fs + 1 : comparisonRowSize(row, fs));
    // The section titles print bold, as the window shows them.
    page.setBold(comparison::IsSectionTitle(row, column));
    page.drawText(text, x + off, s.currentY - px2, w);
    page.setBold(false);
    return x + w + px4;
}

// ---------------------------------------------------------------- the library list print

void printLibraryList(ReportSurface& page, const PrintSetup& setup, const PrintedList& list, int startY,
                      const QString& widthSpec, int firstRow, int lastRow, const QDate& today)
{
    ListboxPrinter& s = listboxPrinter();
    s.columnWidths.clear();
    s.headings.clear();
    // The title comes from the shared state, so the caller must set reportTitle before this print.
    // The count below it is the whole list's, even when only some rows are printed.
    title(page, s.reportTitle, 24);
    page.drawText(QStringLiteral("Total Number of Stocks: ") + QString::number(list.listCount()), 20, 45);
    drawDate(page, setup, today);
    setUpTable(page, setup, list, 0, startY, widthSpec);
    s.currentY = drawLibraryHeaderRow(page, setup, list);
    if (lastRow < 0)
        lastRow = list.listCount() - 1;
    // lastRow is passed on because the bottom rule and the footer hang on that row. An empty list
    // makes it -1, so no row is drawn and no footer either.
    for (int row = firstRow; row <= lastRow; ++row)
        s.currentY = drawLibraryRow(page, setup, list, row, lastRow);
}

int drawLibraryHeaderRow(ReportSurface& page, const PrintSetup& setup, const PrintedList& /*list*/)
{
    return headerBand(page, setup);
}

void startNewPage(ReportSurface& page)
{
    page.nextPage();
    // One row height is the highest place where a header band fits: its top edge then lies at 0.
    listboxPrinter().currentY = listboxPrinter().rowHeight;
}

int drawLibraryRow(ReportSurface& page, const PrintSetup& setup, const PrintedList& list, int row, int lastRow)
{
    ListboxPrinter& s = listboxPrinter();
    int top = s.currentY - s.rowHeight;
    const int h = s.rowHeight;
    // The row ends at currentY, so the test keeps a further row's height free beneath it. With a
    // page of 792 and rows of 14, a row ending at 778 stays and one ending at 779 moves to the
    // next page.
    if (s.pageHeight < s.currentY + h) {
        startNewPage(page);
        s.currentY = drawHeaderRow(page, setup, list);
        // `top` was worked out for the old page and must follow currentY. After the break the
        // header fills the first row height and this row the second.
        top = s.currentY - s.rowHeight;
    }
    int x = 15;
    for (int c = 0; c < s.headings.size(); ++c)
        x = drawLibraryCell(page, setup, list, row, c, x, top, h, lastRow);
    return s.currentY + h;
}

int drawLibraryCell(ReportSurface& page, const PrintSetup& setup, const PrintedList& list, int row, int column, int x,
                    int top, int h, int lastRow)
{
    ListboxPrinter& s = listboxPrinter();
    const int w = widthOf(column);
    if (w < 1)
        return x;
    const int px1 = pointsToDevice(setup, 1), px2 = pointsToDevice(setup, 2), px4 = pointsToDevice(setup, 4);
    // The stripe follows the row's number in the list, not its place on the page, so a new page
    // may start with either colour.
    page.setColor(row % 2 == 0 ? kStripe : kWhite);
    page.fillRect(x, top, w + px4, h);
    page.setColor(kRule);
    page.drawLine(x, top, x, top + h);
    page.drawLine(x + w + px4, top, x + w + px4, top + h);
    if (row == lastRow) {
        page.drawLine(x, top + h, x + w + px4, top + h);
        // The footer stands under the table once, not once per column on the same spot.
        bool firstPrinted = true;
        // The footer belongs to the first column that is wide enough to print. Tying it to column
        // 0 would lose it whenever that column is hidden.
        for (int c = 0; c < column && firstPrinted; ++c)
            firstPrinted = widthOf(c) < 1;
        if (firstPrinted && !s.footerText.isEmpty()) {
            page.setColor(kBlack);
            page.drawText(s.footerText, whole(setup.width) - 200, s.currentY + 9);
        }
    }
    page.setColor(kBlack);
    const PrintedList::Cell& cell = list.cell(row, column);
    const int tw = cell.checkType ? w : w - px2;
    // A text wider than its column would wrap onto a second line that the next row covers:
    // it ends in "..." on its one line instead.
    QString text = column == 0 ? truncateToWidth(page, cell.text, tw + 16, true) : cell.text;
    // The 6 taken off here cancels the 6 that truncateToWidth allows its dots. For w = 60, tw is
    // 58 and the text is cut until it and the dots measure less than 58, which fits on one line.
    if (column > 0 && page.stringWidth(text) > w)
        text = truncateToWidth(page, text, tw - 6, true);
    const int right = cell.checkType ? tw - s.rowHeight - px1 : tw - whole(page.stringWidth(text)) - px1;
    const int off = textOffset(page, setup, list.columnAlignment(column), text, tw, right);
    if (list.isCheckCell(row, column)) {
        // drawCheckMark reckons from a point 4 above the row's bottom edge, hence px4. The text
        // beside the box starts at rowHeight + px2, which is rowHeight - 2 from the box's own x,
        // so these offsets must change together.
        drawCheckMark(page, x + off + px4, s.currentY - px4, cell.checked);
        page.setColor(kBlack);
        page.drawText(text, x + off + s.rowHeight + px2, s.currentY - px2, w);
    } else {
        page.drawText(text, x + off, s.currentY - px2, w);
    }
    return x + w + px4;
}
