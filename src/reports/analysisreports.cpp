// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/analysisreports.h"

#include "engine/evaluation/formview.h"
#include "controls/print/printbasics.h"
#include "controls/chart/graphcanvas.h"
#include "controls/form/formbuilder.h"
#include "controls/kinds/formlistbox.h"
#include "engine/core/numtext.h"
#include "reports/printjob.h"
#include "reports/reportsurface.h"

#include <QWidget>
#include <algorithm>
#include <cmath>

namespace {

using printpages::kBlack;

// Positions and widths that have to land on whole points go through this one conversion, so a
// measured width and the edge it is taken from stay in step.
int whole(double v) { return printpages::toInt(v); }

QString T(const ReportSource& s, const char* name) { return s.form.text(QString::fromLatin1(name)); }

QImage picture(const ReportSource& s, const char* chart)
{
    // Calling an empty std::function throws, so a source without a chart reader yields a null
    // image instead.
    return s.chartPicture ? s.chartPicture(QString::fromLatin1(chart)) : QImage();
}

QRgb colorOf(const ReportSource& s, const char* list, int row, int column)
{
    // Without a colour reader every cell prints black, the same answer ReadControlsOf gives for a
    // cell that keeps no colour.
    return s.cellColor ? s.cellColor(QString::fromLatin1(list), row, column) : kBlack;
}

// A text in the given size and weight, placed by its left end.
void put(ReportSurface& g, int size, bool bold, double x, double y, const QString& text, double wrap = 0)
{
    // Size and weight stay set on the surface after the call. The plain drawText and putRight
    // calls that follow a put rely on this, so moving or removing a put can change the look of the
    // lines after it.
    g.setSize(size);
    g.setBold(bold);
    g.drawText(text, x, y, wrap);
}

// A text ending at `right`.
void putRight(ReportSurface& g, double right, double y, const QString& text)
{
    // The width is measured in the font set at this moment, so size and weight must be set before
    // the call or the text misses its edge.
    g.drawText(text, right - g.stringWidth(text), y);
}

// Shared path of the four commands: the job name is built first from the company, the ticker and
// the report's name, then the page function draws from inside RunReportJob. The lambda holds s by
// reference, and the page reads its texts only while it is drawn, not when the command starts.
bool runReport(ReportCommand& c, ReportSource& s, QWidget* parent, void (*draw)(ReportSource&, ReportSurface&),
               const char* report)
{
    ReportJob job{c.target, parent, c.PrinterSettings, c.inform};
    job.name = PrintJobName(StockJobSubject(T(s, "efCompanyName"), T(s, "efTickerSymbol")), QString::fromLatin1(report));
    return RunReportJob(job, [&](ReportSurface& g) { draw(s, g); });
}

} // namespace

void ReadControlsOf(ReportSource& s, const Form& controls)
{
    // The three readers keep this pointer, so the form must outlive every use of them. Each call
    // looks its control up again by name and so sees what the control holds at that moment.
    // exchangeText and drawPerformance are left for the caller to set.
    const Form* form = &controls;
    s.chartPicture = [form](const QString& name) {
        const auto* chart = form->find<GraphCanvas>(name);
        return chart ? chart->getPicture() : QImage();
    };
    s.controlSize = [form](const QString& name) {
        const auto* w = form->find<QWidget>(name);
        return w ? w->size() : QSize();
    };
    s.cellColor = [form](const QString& name, int row, int column) {
        const auto* list = form->find<FormListBox>(name);
        // A missing list gives an invalid QVariant, which fails the type test below just as an
        // untagged cell does, so both come out black. For a real colour the mask keeps only red,
        // green and blue: 0xFFCC0000 becomes 0x00CC0000.
        const QVariant tag = list ? list->cellTag(row, column) : QVariant();
        // The tables keep a painted colour as a whole number; anything else is no colour.
        return tag.typeId() == QMetaType::Int || tag.typeId() == QMetaType::UInt ? QRgb(tag.toUInt() & 0xFFFFFF) : kBlack;
    };
}

QString PriceChartTitle(const FormView& form)
{
    return form.text(QStringLiteral("efCompanyName")) + QStringLiteral("  (") + form.text(QStringLiteral("efTickerSymbol")) +
           QLatin1Char(')');
}

// ---------------------------------------------------------------- company data sheet

void DrawCompanyDataSheet(ReportSource& s, ReportSurface& g)
{
    // Nearly all positions are fixed points. Only the price block at the top right follows the
    // page width and only the bottom line follows its height, so another paper size moves those
    // and leaves the rest where it is.
    const double W = g.width(), H = g.height();
    g.setFamily(QStringLiteral("Arial"));
    g.setColor(kBlack);
    // With no exchange reader the heading still prints, with nothing before the colon, as in "Name
    // (: TICK)".
    const QString exchange = s.exchangeText ? s.exchangeText() : QString();
    put(g, 12, true, 25, 20,
        T(s, "efCompanyName") + QStringLiteral(" (") + exchange + QStringLiteral(": ") + T(s, "efTickerSymbol") +
            QLatin1Char(')'));
    // putRight sets no font itself: the price takes this size and the bold left on by the heading,
    // and bold goes off only before the 52-week range.
    g.setSize(10);
    putRight(g, W - 30, 20, QStringLiteral("Current Price: $") + T(s, "efCurrentPrice"));
    g.setBold(false);
    putRight(g, W - 30, 32,
             QStringLiteral("52-Wk Range: $") + T(s, "efYearLow") + QStringLiteral(" to $") + T(s, "efYearHigh"));
    put(g, 10, false, 25, 32, QStringLiteral("Sector: ") + T(s, "efSector"));
    put(g, 10, false, 25, 44, QStringLiteral("Industry: ") + T(s, "efIndustry"));
    // The only text on the sheet given a wrap width. It starts at 56 and the next heading stands
    // at 107, which is the room its lines have.
    put(g, 9, false, 25, 56, QStringLiteral("Description: ") + T(s, "efDescription"), 530);

    // Annual data: the year from the left, the eight figures ending at their column edges.
    put(g, 12, true, 250, 107, QStringLiteral("ANNUAL DATA"));
    put(g, 10, false, 410, 107, QStringLiteral("Fiscal Year Ends: ") + T(s, "efFiscalYear"));
    // The column headings are one string spaced out with blanks, so their places depend on the
    // font and size, while the figures below use fixed edges. A change to either has to be matched
    // by hand in the other.
    put(g, 10, true, 25, 118,
        QStringLiteral("Year") + SP(6) + QStringLiteral("High Price") + SP(5) + QStringLiteral("Low Price") + SP(9) +
            QStringLiteral("E/S") + SP(14) + QStringLiteral("Div") + SP(11) + QStringLiteral("Bk Val") + SP(16) +
            QStringLiteral("Sales") + SP(13) + QStringLiteral("Net Profit") + SP(10) + QStringLiteral("% Tax"));
    g.setBold(false);
    const QString annual = QStringLiteral("lbAnnualData");
    // Indexed by column less one, since column 0, the year, is drawn from the left: column 1 ends
    // at 104 and column 8 at 538.
    static const int annualEdges[] = {104, 168, 218, 273, 328, 407, 478, 538};
    // All rows of the list are printed, 11 points apart and with no limit here. Ten rows end at
    // 130 + 99 = 229, above the price and volume heading at 265.
    for (int r = 0; r < s.form.rowCount(annual); ++r) {
        const double y = 130 + 11 * r;
        g.drawText(s.form.cell(annual, r, 0), 25, y);
        for (int c = 1; c <= 8; ++c)
            putRight(g, annualEdges[c - 1], y, s.form.cell(annual, r, c));
    }

    // Quarterly data, oldest quarter first, each cell ending at its edge on a whole point.
    put(g, 12, true, 75, 300, QStringLiteral("QUARTERLY DATA"));
    put(g, 10, true, 40, 315,
        QStringLiteral("QTR") + SP(17) + QStringLiteral("Sales") + SP(11) + QStringLiteral("EPS") + SP(5) +
            QStringLiteral("Dividend"));
    g.setBold(false);
    const QString quarters = QStringLiteral("lbQTRdata");
    // Always five rows of four columns, whatever the list holds; the last row stands at 330 + 44 =
    // 374.
    for (int r = 0; r <= 4; ++r)
        for (int c = 0; c <= 3; ++c) {
            const QString text = s.form.cell(quarters, r, c);
            // The quarter's name has its own edge at 85; the formula would put it at 95. The three
            // figures end at 140, 185 and 230.
            const int edge = c == 0 ? 85 : 95 + 45 * c;
            g.drawText(text, edge - whole(g.stringWidth(text)), 330 + 11 * r);
        }

    // The area under this heading stays empty.
    put(g, 12, true, 340, 265, QStringLiteral("PRICE AND VOLUME"));

    g.setBold(false);
    if (s.offScrGraph && !s.offScrGraph->isNull()) {
        // The part copied is measured by the canvas on screen, not by the picture itself. It is
        // scaled into a box of 250 by 270, so a canvas of 500 by 540 would print at half size.
        const QSize canvas = s.controlSize ? s.controlSize(QStringLiteral("plotCanv")) : QSize();
        g.drawPicture(*s.offScrGraph, QRectF(35, 425, 250, 270), QRectF(0, 0, canvas.width(), canvas.height()));
    }
    put(g, 8, false, 25, 705, T(s, "HistoricalSales"));
    put(g, 8, false, 25, 715, T(s, "stEstimatedSales") + QStringLiteral(" = ") + T(s, "EstSalesGrowth") + QLatin1Char('%'));
    put(g, 8, false, 170, 705, T(s, "HistoricalEPS"));
    put(g, 8, false, 170, 715, T(s, "stEstimatedEPS") + QStringLiteral(" = ") + T(s, "EstEPSGrowth") + QLatin1Char('%'));
    put(g, 8, false, 320, 715, T(s, "stACEestimate"));

    put(g, 12, true, 360, 438, QStringLiteral("PE RATIO ANALYSIS"));
    put(g, 10, false, 310, 450, QStringLiteral("Current PE Ratio =  ") + T(s, "stCurrentPE"));
    put(g, 10, false, 310, 465, T(s, "stCurrentRatio"));
    put(g, 10, false, 310, 480, QStringLiteral("5 Yr Average PE Ratio =  ") + T(s, "stAvePE"));
    put(g, 9, false, 310, 500, T(s, "stprojratio"));

    // Each limit is formatted once and printed twice, as the end of one zone and the start of the
    // next. With limits of 20 and 30 the hold line reads $20.00 to $30.00, the buy line ends at
    // $20.00 and the sell line starts at $30.00. The outer ends are the texts of the low and high
    // price fields.
    const QString buy = numtext::fmt(s.BuyZone, QStringLiteral("#.00"));
    const QString hold = numtext::fmt(s.HoldZone, QStringLiteral("#.00"));
    // Only the heading depends on the zoning type: any text other than exactly "Normal" prints
    // 25/50/25. The limits arrive already worked out, so type and limits must come from the same
    // calculation.
    put(g, 12, true, 365, 527,
        s.ZoningType == QLatin1String("Normal") ? QStringLiteral("ZONING (33/33/33)") : QStringLiteral("ZONING (25/50/25)"));
    put(g, 10, false, 310, 540, QStringLiteral("Buy Zone =  $") + T(s, "efLowPrice") + QStringLiteral(" to  $") + buy);
    put(g, 10, false, 310, 555, QStringLiteral("Hold Zone =  $") + buy + QStringLiteral(" to  $") + hold);
    put(g, 10, false, 310, 570, QStringLiteral("Sell Zone =  $") + hold + QStringLiteral(" to  $") + T(s, "efHighPrice"));
    put(g, 10, false, 310, 590, QStringLiteral("Up/Down Ratio =  ") + T(s, "stUpDown") + QStringLiteral(" to 1"));
    put(g, 10, true, 310, 608, T(s, "stRecommendation"));
    put(g, 10, false, 310, 625, T(s, "stRelValue"));
    put(g, 10, false, 310, 637, T(s, "stProjRV"));
    put(g, 10, false, 310, 649, T(s, "stPEG"));
    put(g, 10, false, 310, 661, T(s, "stProjPEG"));
    put(g, 10, true, 310, 680, T(s, "stAppLabel") + QStringLiteral(" = ") + T(s, "stAppreciation"));
    put(g, 10, true, 310, 695, T(s, "stRtnLabel") + QStringLiteral(" = ") + T(s, "stReturn"));
    put(g, 6, false, 25, H - 3, QStringLiteral("Prepared using Marrowby Software"));
}

// ---------------------------------------------------------------- quarterly performance report

namespace {

// Heading and cells have separate right edges because they are set separately by eye or measure;
// in the quarterly table they differ by at most 6 points, as in the "$" column with 404 and 410.
struct Column {
    const char* heading;
    int headingEdge;
    int cellEdge;
};

// Headings end at their edges as measured; cells at their edges less their whole width.
void headings(ReportSurface& g, double y, std::initializer_list<std::pair<const char*, int>> texts)
{
    for (const auto& [text, edge] : texts)
        putRight(g, edge, y, QString::fromLatin1(text));
}

// Takes a width measured earlier, which is right only if the font is the same when the text is
// drawn.
void cellAt(ReportSurface& g, const QString& text, int width, int edge, double y) { g.drawText(text, edge - width, y); }

} // namespace

void PrintPerformancePageImage(ReportSource& s, ReportSurface& g)
{
    const int pw = whole(g.width());
    const QImage quarterly = picture(s, "GraphCanvasprt1");
    const QImage trailing = picture(s, "GraphCanvasprt2");

    g.setFamily(QStringLiteral("Arial"));
    g.setColor(kBlack);
    put(g, 10, true, 5, 20, QStringLiteral("Company: ") + T(s, "efCompanyName"));
    g.drawText(QStringLiteral("Symbol: ") + T(s, "efTickerSymbol"), 250, 20);
    g.setBold(false);
    // Both charts get the same box, sized from the page width: at 575 points each is 250 wide and
    // about 181 high, so they span 35 to 285 and 300 to 550. The left one stays clear of the right
    // up to a width of 609. The whole picture is fitted to the box, whatever its own proportions.
    for (const auto& [pic, left] : {std::pair{&quarterly, 35.0}, std::pair{&trailing, 300.0}})
        g.drawPicture(*pic, QRectF(left, 50, pw / 2.3, pw / 3.18), QRectF(0, 0, pic->width(), pic->height()));

    put(g, 10, true, 90, 265, QStringLiteral("Quarterly Performance"));
    g.drawText(QStringLiteral("Trailing Twelve Months"), 370, 265);

    put(g, 14, true, 200, 320, QStringLiteral("Quarterly Performance"));
    g.setSize(10);
    headings(g, 340, {{"S A L E S", 195}, {"PRETAX PROFIT", 340}, {"EARNINGS", 450}});
    // The index is also the column number in lbQtrPRT, so entries cannot be reordered without
    // moving the cells.
    static const Column quarterlyColumns[] = {{"Period", 112, 110}, {"$ mil", 157, 160}, {"% Chg", 210, 210},
                                              {"$ mil", 259, 260},  {"% Sales", 312, 310}, {"% Chg", 358, 360},
                                              {"$", 404, 410},      {"% Chg", 458, 460}};
    for (const Column& col : quarterlyColumns)
        putRight(g, col.headingEdge, 350, QString::fromLatin1(col.heading));
    g.setBold(false);

    const QString qtr = QStringLiteral("lbQtrPRT"), yr = QStringLiteral("lbYrPRT");
    // One buffer serves both tables. It is filled after bold is turned off at size 10, the font in
    // which the cells are later drawn.
    int widths[16][8] = {};
    for (int r = 0; r < 16; ++r)
        for (int c = 0; c < 8; ++c)
            widths[r][c] = whole(g.stringWidth(s.form.cell(qtr, r, c)));
    for (int r = 0; r < 16; ++r)
        for (int c = 0; c < 8; ++c) {
            // The three "% Chg" columns take the colour kept in the cell. The surface keeps a
            // colour until it is changed, so black is restored after each one or the next column
            // would be tinted.
            const bool change = c == 2 || c == 5 || c == 7;
            if (change)
                g.setColor(colorOf(s, "lbQtrPRT", r, c));
            cellAt(g, s.form.cell(qtr, r, c), widths[r][c], quarterlyColumns[c].cellEdge, 360 + 10 * r);
            if (change)
                g.setColor(kBlack);
        }

    put(g, 14, true, 195, 530, QStringLiteral("Trailing Twelve Months"));
    g.setSize(10);
    headings(g, 550, {{"SALES", 160}, {"PRETAX PROFIT", 262}, {"EPS", 310}, {"PERCENT CHANGE", 440}});
    headings(g, 560, {{"Period", 112}, {"$ mil", 156}, {"$ mil", 207}, {"% Sales", 262}, {"$", 304}, {"Sales", 360},
                      {"PTP", 407}, {"EPS", 457}});
    g.setBold(false);
    // The trailing table's periods come from the quarterly list, so row r of both lists must stand
    // for the same quarter. It also means column 0 of lbYrPRT is already a figure, printed in the
    // second column.
    for (int r = 0; r < 16; ++r)
        cellAt(g, s.form.cell(qtr, r, 0), widths[r][0], 110, 570 + 10 * r);
    // Overwrites columns 0 to 6 of the buffer, so it must come after the period column above,
    // which still uses the quarterly widths.
    for (int r = 0; r < 16; ++r)
        for (int c = 0; c < 7; ++c)
            widths[r][c] = whole(g.stringWidth(s.form.cell(yr, r, c)));
    static const int trailingEdges[] = {160, 210, 260, 310, 360, 410, 460};
    for (int r = 0; r < 16; ++r)
        for (int c = 0; c <= 3; ++c)
            cellAt(g, s.form.cell(yr, r, c), widths[r][c], trailingEdges[c], 570 + 10 * r);
    // Columns 4 to 6 are the percent changes for sales, PTP and EPS, each in its cell's own
    // colour; the four columns before them stay black.
    for (int r = 0; r < 16; ++r)
        for (int c = 4; c <= 6; ++c) {
            g.setColor(colorOf(s, "lbYrPRT", r, c));
            cellAt(g, s.form.cell(yr, r, c), widths[r][c], trailingEdges[c], 570 + 10 * r);
            g.setColor(kBlack);
        }
}

// ---------------------------------------------------------------- data graph and price chart

void PrintDataGraph(ReportSource& s, ReportSurface& g)
{
    // The chart across the page less 35 points each side, and the information panel centred
    // under the printed chart: both inside the page, neither over the other.
    const QImage chart = picture(s, "GraphCanvas1");
    const int W = whole(g.width());
    // On a page 540 points wide the box is 470 by 352.5 and ends at 427.5, so the panel starts at
    // 437.5. A missing chart leaves its box empty and the panel does not move up.
    const QRectF chartBox(35, 75, W - 70, 0.75 * (W - 70));
    if (!chart.isNull())
        g.drawPicture(chart, chartBox, QRectF(0, 0, chart.width(), chart.height()));
    if (s.mypic && !s.mypic->isNull()) {
        const QImage& panel = *s.mypic;
        // Half the picture's width less 70, but no wider than the chart. A panel 1000 pixels wide
        // gets 430 points, and on a page of 540 it starts at (540 - 430) / 2 = 55. The height is
        // half the picture's and does not follow the cap.
        const double width = std::min(panel.width() / 2.0 - 70, double(W - 70));
        g.drawPicture(panel, QRectF(whole((W - width) / 2.0), chartBox.bottom() + 10, width, panel.height() / 2.0),
                      QRectF(0, 0, panel.width(), panel.height()));
    }
}

void DrawPriceChart(ReportSource& s, ReportSurface& g)
{
    g.setBold(true);
    g.setSize(14);
    g.setColor(kBlack);
    const QString title = PriceChartTitle(s.form);
    // Centred by taking half the title's width from the page's middle: a title of 200 points on a
    // page of 540 starts at 270 - 100 = 170. Size and weight are set above because the measurement
    // depends on them.
    g.drawText(title, whole(g.width() / 2) - whole(g.stringWidth(title) / 2), 30);
    // Without a picture the page carries the title alone. The copied area is a fixed 579 by 335,
    // not the picture's own size, and shrinks to about 0.91 in both directions.
    if (s.bigchart)
        g.drawPicture(*s.bigchart, QRectF(25, 50, 525, 304), QRectF(0, 0, 579, 335));
    g.setSize(10);
    g.setBold(false);
}

// ---------------------------------------------------------------- commands

bool PrintCompanyData(ReportCommand& c, ReportSource& s)
{
    return runReport(c, s, c.parent, &DrawCompanyDataSheet, "Stock Summary Report");
}

bool PrintPerformanceReport(ReportCommand& c, ReportSource& s)
{
    // Has to run before the job, since the page copies the cells, their colours and the two charts
    // as it is drawn. It therefore runs even when the print is then cancelled.
    if (s.drawPerformance)
        s.drawPerformance();
    return runReport(c, s, c.parent, &PrintPerformancePageImage, "Company Performance Report");
}

bool PrintDataGraphPage(ReportCommand& c, ReportSource& s) { return runReport(c, s, c.parent, &PrintDataGraph, "Data Graphs"); }

bool PrintPriceChart(ReportCommand& c, ReportSource& s) { return runReport(c, s, nullptr, &DrawPriceChart, "Price Chart"); }

bool PrintTabReport(ReportCommand& c, ReportSource& s, int tab)
{
    // A tab without a report returns false just as a cancelled print does, so the caller cannot
    // tell the two apart.
    switch (tab) {
    case 0:
        return PrintCompanyData(c, s);
    case 3:
        return PrintPerformanceReport(c, s);
    case 4:
        return PrintDataGraphPage(c, s);
    default:
        return false;
    }
}

// The handlers keep a copy of the runner, not a command or a source. Both are supplied anew at
// each click, so the references inside them need to hold only while the runner's callback runs.
void BindReportPrintHandlers(FormHandlerTable& host, ReportRunner withContext)
{
    const auto bind = [&](const char* method, bool (*command)(ReportCommand&, ReportSource&)) {
        // An empty runner makes the click do nothing. The command's result is dropped, and the
        // handler returns false whether or not a page was printed.
        host.add(QString::fromLatin1(method), [withContext, command](QObject*, FormEvent&) {
            if (withContext)
                withContext([command](ReportCommand& c, ReportSource& s) { command(c, s); });
            return false;
        });
    };
    // A button and a canvas share each report. The data graph gets no handler here and is reached
    // through PrintTabReport as tab 4.
    for (const char* m : {"BevelButton5_Action", "Canvas6_MouseDown"})
        bind(m, &PrintCompanyData);
    for (const char* m : {"BevelButton4_Action", "Canvas5_MouseDown"})
        bind(m, &PrintPerformanceReport);
}
