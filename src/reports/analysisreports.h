// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The analysis window's one-page reports: the company data sheet, the quarterly performance
// report, the data-graph print and the price-chart print. Each copies what the window's
// controls show when it runs (texts, the colours the performance tables keep in their cell
// tags, the charts as last drawn, the growth graph as the completion drew it).
// Each command runs the printer dialog with the window's page set-up and never stores the
// dialog's choices; a cancelled dialog prints and tells nothing.
//
// The window completes the stock's figures and draws its growth graph before a report runs
// (print/printbinding.cpp); the reports compute nothing. The Reports tab's buttons and the
// print of the tab shown reach them through BindReportPrintHandlers and PrintTabReport.
#include <QImage>
#include <QRgb>
#include <QSize>
#include <QString>
#include <functional>

class Form;
class FormHandlerTable;
class FormView;
class PrintTarget;
class QWidget;
class ReportSurface;

// What the reports read of the window.
struct ReportSource {
    FormView& form;            // field and label texts, list cells
    const double& BuyZone;
    const double& HoldZone;
    const QString& ZoningType;

    std::function<QString()> exchangeText;                 // pmExchange's selected row
    std::function<QImage(const QString& chart)> chartPicture;   // a chart as last drawn
    std::function<QSize(const QString& control)> controlSize;   // on screen
    // The colour kept in a list cell's tag; black when it keeps none.
    std::function<QRgb(const QString& list, int row, int column)> cellColor;
    // Draws the performance tables and charts the performance report copies, as showing its
    // tab does, so a report printed before the tab was ever shown prints the same page; may be
    // empty.
    std::function<void()> drawPerformance;
    const QImage* offScrGraph = nullptr;   // the growth graph's picture
    const QImage* mypic = nullptr;         // the ratio charts' information panel
    const QImage* bigchart = nullptr;      // the price chart; nothing stores one yet
};

// chartPicture, controlSize and cellColor read from the built form.
void ReadControlsOf(ReportSource& s, const Form& controls);

// What a print command needs of the window.
struct ReportCommand {
    PrintTarget& target;
    QWidget* parent;
    const QString& PrinterSettings;
    std::function<void(const QString&)> inform;   // the job could not start; may be empty
};

// ---- The pages ----
void DrawCompanyDataSheet(ReportSource& s, ReportSurface& g);
void PrintPerformancePageImage(ReportSource& s, ReportSurface& g);
void PrintDataGraph(ReportSource& s, ReportSurface& g);
void DrawPriceChart(ReportSource& s, ReportSurface& g);
// The price chart's title: company, two blanks, the ticker in parentheses.
QString PriceChartTitle(const FormView& form);

// ---- The commands: true when a page was printed ----
bool PrintCompanyData(ReportCommand& c, ReportSource& s);
bool PrintPerformanceReport(ReportCommand& c, ReportSource& s);
bool PrintDataGraphPage(ReportCommand& c, ReportSource& s);
// Its dialog has no parent window.
bool PrintPriceChart(ReportCommand& c, ReportSource& s);
// The report of tab 0 (Company Data), 3 (Performance) or 4 (Data Graphs); other tabs print nothing.
bool PrintTabReport(ReportCommand& c, ReportSource& s, int tab);

using ReportRunner = std::function<void(const std::function<void(ReportCommand&, ReportSource&)>&)>;
void BindReportPrintHandlers(FormHandlerTable& host, ReportRunner withContext);
