// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/review/reviewprint.h"

#include "controls/print/printsurface.h"
#include "app/app.h"
#include "app/appwindows.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/printtarget.h"

#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <algorithm>
#include <cmath>

namespace review {

namespace {

// Breaks one line between words so that each piece fits `width`; a word wider than that
// stands alone on its line.
QStringList wrapLine(const PrintSurface& g, const QString& line, double width)
{
    // Words are added while the joined text still fits. The isEmpty() test keeps an overlong first
    // word from leaving an empty piece before it.
    QStringList out;
    QString current;
    for (const QString& word : line.split(QLatin1Char(' '))) {
        const QString tried = current.isEmpty() ? word : current + QLatin1Char(' ') + word;
        if (!current.isEmpty() && g.stringWidth(tried) > width) {
            out << current;
            current = word;
        } else {
            current = tried;
        }
    }
    // The last piece is added even when it is empty, so a blank line still takes up one line of
    // the cell.
    out << current;
    return out;
}

// The lines a cell prints as: its own lines, a name's also broken to its width.
QStringList printedLines(const PrintSurface& g, const QString& text, double wrapWidth)
{
    QString t = text;
    // The pairs go first: replacing lone returns before them would turn "a\r\nb" into three lines
    // instead of two.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList out;
    for (const QString& line : t.split(QLatin1Char('\n')))
        out << (wrapWidth > 0 ? wrapLine(g, line, wrapWidth) : QStringList{line});
    return out;
}

} // namespace

void OpenPreferencesWindow()
{
    if (App* app = App::instance())
        if (QWidget* prefs = app->windows().newPreferences())
            prefs->show();
}

// Returns false without a printer, on a cancelled dialog or when the painter cannot start;
// `inform` hears only of the last. An empty `settings` is filled with the default set-up, turned
// when `landscape` is set, and this happens before the dialog, so it stays filled even if the user
// cancels.
bool RunPrintJob(PrintTarget& target, QString& settings, bool landscape, QWidget* parent,
                 const std::function<void(PrintSurface&)>& draw, const std::function<void(const QString&)>& inform,
                 const QString& jobName)
{
    QPrinter* printer = target.printer();
    if (!printer)
        return false;
    // The printer is shared by every window; each job starts from this window's own set-up.
    QPageLayout layout = QPrinter().pageLayout();
    if (landscape)
        layout.setOrientation(QPageLayout::Landscape);
    if (settings.isEmpty())
        settings = PageSetupText(layout);
    else
        layout = PageLayoutOf(settings, layout);
    // The forms are laid out for half-inch margins: their titles stand 30 points into the
    // printable area and would reach the paper's edge, where printers clip, on a smaller one.
    layout.setUnits(QPageLayout::Point);
    // Each side is raised separately: a left margin of 20 points becomes 36, one of 50 stays.
    // `settings` was written or read before this, so it does not receive the raised margins.
    const QMarginsF m = layout.margins();
    constexpr double kHalfInch = 36;
    layout.setMargins(QMarginsF(std::max(m.left(), kHalfInch), std::max(m.top(), kHalfInch),
                                std::max(m.right(), kHalfInch), std::max(m.bottom(), kHalfInch)));
    printer->setPageLayout(layout);
    if (!target.printDialog(parent))
        return false;
    QPainter painter;
    if (!BeginPrintJob(painter, *printer, PrintJobName(jobName))) {
        if (inform)
            inform(PrintJobFailedText());
        return false;
    }
    // Read back from the printer because the dialog may have changed the paper. In points, Letter
    // landscape with half-inch margins gives a surface of 720 by 540, the unit that the fixed
    // coordinates of the forms are written in.
    const QRectF area = printer->pageLayout().paintRect(QPageLayout::Point);
    PrintSurface g(painter, area.width(), area.height());
    g.setPageBreaker([printer] { printer->newPage(); });
    if (draw)
        draw(g);
    painter.end();
    return true;
}

// The reminder shows even when there is no printer. `settings` changes only when the dialog is
// accepted, and RunPrintJob then starts from it.
void RunPageSetup(PrintTarget& target, Dialogs& dialogs, QString& settings, QWidget* parent)
{
    dialogs.message(kPageSetupReminder, DialogButton::Ok, DialogButton::Ok, MessageIcon::Information, {}, parent);
    QPrinter* printer = target.printer();
    if (!printer)
        return;
    // The shared printer may still carry another window's layout, so the dialog starts from the
    // default one.
    printer->setPageLayout(QPrinter().pageLayout());
    if (target.pageSetup(nullptr))
        settings = PageSetupText(printer->pageLayout());
}

// Empty when there is no application or no clock; the forms then print without a date.
QString PrintDate()
{
    App* app = App::instance();
    return app && app->services().clock ? QLocale().toString(app->services().clock->today(), QLocale::ShortFormat)
                                        : QString();
}

// `y` is the baseline of the first line, and each further line stands one text height lower. Both
// the step and the wrapping are measured in the surface's current font, so set family and size
// before calling.
void DrawTextLines(PrintSurface& g, const QString& text, double x, double y, double wrapWidth)
{
    const double step = g.textHeight();
    int n = 0;
    for (const QString& line : printedLines(g, text, wrapWidth))
        g.drawText(line, x, y + step * n++);
}

namespace {

// After the title: the eighteen column headings in Arial 8, each relative to its column's x in
// TT (the first three are the table's own headings), and the date ending at the right edge R.
void drawHeadings(PrintSurface& g, const std::array<int, 20>& TT, const QStringList& headings, const QString& date,
                  double R)
{
    // These settings outlast the heading: PrintReport prints its rows in the Arial left here, and
    // the date's width below is measured in it.
    g.setBold(false);
    g.setFamily(QStringLiteral("Arial"));
    g.setSize(8);
    struct Heading { int k; int dx; int y; const char* text; };
    // `dx` is added to TT[k], so the same table serves both forms: the "EPS" of column 4 lands at
    // 146 + 15 = 161 on the review form and at 190 + 15 = 205 on the comparison.
    static constexpr Heading kHeadings[] = {
        {3, 2, 66, "Est."}, {3, 0, 80, "EPS"},
        {4, 15, 66, "EPS"}, {4, 0, 80, "Qtr         %"}, {4, 0, 90, "End  $  Chg"},
        {5, 12, 66, "Sales"}, {5, 0, 80, "$M    %Chg"},
        {6, 8, 62, "Pretax"}, {6, 10, 71, "Profit"}, {6, 0, 80, "Mil   %     %"}, {6, 0, 90, " $ Sales Chg"},
        {7, 0, 62, "Trailing 12"}, {7, 0, 71, "Months EPS"}, {7, 0, 90, "$      %Chg"},
        {8, 0, 66, "Curr"}, {8, 3, 80, "PE"},
        {9, 0, 80, "Price"},
        {10, 0, 80, "RV"},
        {11, 0, 80, "5Yr Ave PE"},
        {12, 0, 62, "    Est."}, {12, 0, 71, "    EPS"}, {12, 0, 80, "  Growth"}, {12, 0, 89, "    Rate"},
        {13, 0, 66, "PE% of"}, {13, 0, 80, "Gr Rate"},
        {14, 0, 80, "US/DS"},
        {15, -1, 62, "Comp."}, {15, -3, 71, "Annual"}, {15, 0, 80, "% Rtn"},
        {16, 0, 66, " 5 Yr."}, {16, 0, 80, "Low Pr"},
        {17, 0, 66, "   5 Yr."}, {17, 0, 80, " High Pr"},
    };
    // value() gives an empty string past the end, so a short list of headings leaves blanks.
    for (int k = 0; k < 3; ++k)
        g.drawText(headings.value(k), TT[size_t(k)], 80);
    for (const Heading& h : kHeadings)
        g.drawText(QString::fromLatin1(h.text), TT[size_t(h.k)] + h.dx, h.y);
    g.drawText(date, R - g.stringWidth(date), 41);
}

void drawFrame(PrintSurface& g, double left, double R, double B)
{
    g.drawLine(left, 51, R, 51);
    g.drawLine(left, 51, left, B);
    g.drawLine(R, 51, R, B);
    g.drawLine(left, B, R, B);
}

void setPen(PrintSurface& g, int thickness)
{
    g.setPenWidth(thickness);
    g.setPenHeight(thickness);
}

} // namespace

// Fills the first eighteen places of TT before drawHeadings reads them, and leaves the surface in
// upright Arial 8, black, with a pen of 1. PrintReport has its own x positions for the figures, so
// moving a column means changing both lists, the vertical lines and the key letters.
void PrintForm(PrintSurface& g, std::array<int, 20>& TT, const QStringList& headings, bool keyShown, const QString& date)
{
    static constexpr int kTT[18] = {15, 45, 98, 121, 146, 205, 262, 327, 384, 417, 450, 469, 516, 555, 591, 625, 655, 688};
    for (int k = 0; k < 18; ++k)
        TT[size_t(k)] = kTT[k];
    // On a 720 by 540 surface the frame ends at R = 715 and B = 510.
    const double R = std::trunc(g.width() - 5);
    const double B = std::trunc(g.height() - 30);

    g.setFamily(QStringLiteral("Times"));
    g.setBold(true);
    g.setSize(44);
    g.drawText(QStringLiteral("PAR"), 25, 30);
    g.setSize(18);
    g.drawText(QStringLiteral("Portfolio Analysis Review"), 25, 45);
    drawHeadings(g, TT, headings, date, R);

    setPen(g, 1);
    drawFrame(g, 12, R, B);
    setPen(g, 2);
    g.drawLine(12, 94, R, 94);
    setPen(g, 1);
    for (int x : {32, 95, 117, 141, 201, 255, 323, 379, 410, 441, 468, 518, 553, 587, 620, 653, 686})
        g.drawLine(x, 51, x, B);

    // Each rule lies 23 points below the baseline of its row: the first row stands at 105 and its
    // rule at 128, and both move down by 35 a row. Black is set again for the key letters.
    g.setColor(qRgb(150, 150, 150));
    for (int i = 0; i <= 10; ++i)
        g.drawLine(12, 128 + 35 * i, R, 128 + 35 * i);
    g.setColor(qRgb(0, 0, 0));

    if (keyShown) {
        static constexpr std::pair<const char*, int> kKey[] = {
            {"B", 19}, {"C", 57}, {"D", 103}, {"E", 125}, {"F  G  H", 155}, {"I  J", 220}, {"K  L  M", 270},
            {"N  O", 338}, {"P", 392}, {"Q", 422}, {"R", 452}, {"S  T  U", 480}, {"V", 530}, {"W   X", 560},
            {"Y", 600}, {"Z", 635}, {"AA", 665}, {"AB", 700}};
        for (const auto& [text, x] : kKey)
            g.drawText(QString::fromLatin1(text), x, 555);
    }
    g.setItalic(false);
}

namespace {

// Where and how a table's rows print: thirteen places a page, each page after the first
// started here with its form.
struct RowLayout {
    std::array<int, 18> x;
    // Column 1 is placed by this value; x[1] is not read for it.
    int nameX;
    bool throughFilecount;   // rows 0 to Filecount, one more than the stocks
    bool narrowColumn14;
};

QString printedName(const QString& text)
{
    // A name of 25 characters prints whole, one of 26 is cut to its first 22.
    return text.size() <= 25 ? text : text.left(22);
}

// How far below the page's top the lowest ink of row r reaches when its baseline is at y.
double rowBottom(const PrintSurface& g, const ReviewRows& rows, int r, double y)
{
    // Must count lines just as printRows draws them, with the same name cut and the same width of
    // 59, or the page break would not match the ink. Three lines put the last baseline two text
    // heights below y, and "Ag" adds the descender.
    qsizetype lines = 1;
    for (int c = 0; c < std::min(rows.columns, 18); ++c) {
        const QString text = rows.cell ? rows.cell(r, c) : QString();
        lines = std::max(lines, printedLines(g, c == 1 ? printedName(text) : text, c == 1 ? 59 : 0).size());
    }
    return g.textBox(QStringLiteral("Ag"), 0, y + g.textHeight() * double(lines - 1), 0).bottom();
}

void printRows(PrintSurface& g, const ReviewRows& rows, const RowLayout& layout)
{
    g.setSize(8);
    if (rows.numpages <= 0)
        return;
    // With a Filecount of 5 this prints rows 0 to 5, or 0 to 4 without the flag. With it, the row
    // callbacks must accept Filecount itself as a row.
    const int last = layout.throughFilecount ? rows.Filecount : rows.Filecount - 1;
    // Thirteen places a page, as many as the frame holds whole: a row that would reach past
    // the frame's foot starts the next page.
    const double foot = std::trunc(g.height() - 30);
    int p = 0;
    for (int r = 0; r <= last; ++r) {
        // On a page 540 points high the foot is 510, so the twelfth place (baseline 490) can hold
        // a short row while the thirteenth (525) goes to the next page. The p > 0 test lets a row
        // too tall for any page print at the top instead of leaving a page with only its form.
        if (p == 13 || (p > 0 && rowBottom(g, rows, r, 105 + 35 * p) > foot)) {
            g.nextPage();
            // The last cell may have left red italics, which would otherwise carry over into the
            // new page's form.
            g.setColor(qRgb(0, 0, 0));
            g.setItalic(false);
            if (rows.form)
                rows.form(g);
            g.setSize(8);
            p = 0;
        }
        const double y = 105 + 35 * p++;
        for (int c = 0; c < std::min(rows.columns, 18); ++c) {
            const QRgb colour = rows.color ? rows.color(r, c) : 0;
            g.setColor(colour);
            // Rebuilding the colour drops its alpha, so pure red is italic whatever its opacity.
            g.setItalic(qRgb(qRed(colour), qGreen(colour), qBlue(colour)) == qRgb(255, 0, 0));
            const QString text = rows.cell ? rows.cell(r, c) : QString();
            if (c == 1) {
                DrawTextLines(g, printedName(text), layout.nameX, y, 59);
            } else if (c == 14 && layout.narrowColumn14) {
                // Size and family are put back after the cell, since the next columns and the line
                // count in rowBottom rely on Arial 8.
                g.setSize(g.size() - 1);
                g.setFamily(QStringLiteral("Arial Narrow"));
                DrawTextLines(g, text, layout.x[size_t(c)], y);
                g.setFamily(QStringLiteral("Arial"));
                g.setSize(g.size() + 1);
            } else {
                DrawTextLines(g, text, layout.x[size_t(c)], y);
            }
        }
    }
}

} // namespace

// The form of the first page has to be drawn beforehand: printRows calls `rows.form` only after a
// page turn.
void PrintReport(PrintSurface& g, const ReviewRows& rows)
{
    // The font stays as the form left it.
    printRows(g, rows, {{14, 36, 99, 121, 145, 205, 258, 324, 384, 414, 445, 472, 522, 559, 594, 624, 657, 689}, 36, false, false});
}

// Shares the headings and frame with PrintForm but has its own column places, and draws neither
// rules between rows nor key letters. The large bold Times lasts only for the title, as
// drawHeadings resets it.
void PrintComparisonForm(PrintSurface& g, std::array<int, 20>& TT, const QStringList& headings, const QString& date)
{
    static constexpr int kTT[18] = {20, 100, 130, 160, 190, 220, 250, 280, 389, 422, 455, 474, 521, 560, 596, 630, 660, 693};
    for (int k = 0; k < 18; ++k)
        TT[size_t(k)] = kTT[k];
    const double R = std::trunc(g.width() - 10);
    const double B = std::trunc(g.height() - 30);

    g.setSize(36);
    g.setBold(true);
    g.setFamily(QStringLiteral("Times"));
    g.drawText(QStringLiteral("Stock Comparison"), 30, 30);
    drawHeadings(g, TT, headings, date, R);
    drawFrame(g, 17, R, B);
    setPen(g, 2);
    g.drawLine(17, 81, R, 81);
    setPen(g, 1);
    for (int x : {220, 290, 360, 430, 500})
        g.drawLine(x, 51, x, B);
}

void PrintComparisonReport(PrintSurface& g, const ReviewRows& rows)
{
    // Only the family is set here, as printRows sets the size; Arial is also what it returns to
    // after the narrow column.
    g.setFamily(QStringLiteral("Arial"));
    printRows(g, rows, {{15, 37, 100, 124, 146, 206, 259, 325, 385, 415, 446, 473, 523, 560, 595, 625, 658, 690}, 37, true, true});
}

} // namespace review
