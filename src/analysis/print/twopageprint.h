// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The two-page analysis form on the printer: the front page (header, growth graph, recent
// quarterly results, stock prices, share data) and the back page (evaluation sections 2 to 5),
// each ending in the same footer; and the window's print commands, which run the printer dialog
// with the window's page set-up and print one page or both in one job.
//
// The pages print the figures they are given, as the completion of the stock's figures left
// them on the form, the record, the graph and the state: they compute none and write nothing.
// The window completes its figures before it hands them over (print/printbinding.cpp).
#include "analysis/graph/growthgraph.h"
#include "controls/print/printbasics.h"
#include "platform/printtarget.h"

#include <QDateTime>
#include <QString>
#include <array>
#include <functional>

class FormHandlerTable;
class FormView;
class PrintSurface;
class PrintTarget;
class QWidget;
class SSGRecord;

// The figures the pages print: the completed form, record, graph and state.
struct TwoPageContext {
    const FormView& form;
    const SSGRecord& ssgdata;
    const SSGgraph& ThePlot;
    const GraphSettings& app;   // series colours, PlotCashFlow, UseDottedLine
    const AnalysisState& state;

    QDateTime now;                        // the moment of printing, for the footer
    std::function<QString()> exchangeText; // the selected row of pmExchange; empty: none
};


// The footer line of both pages.
QString FooterText(const TwoPageContext& c);

// The front page on `g`; nothing without a surface.
void PrintGraph(const TwoPageContext& c, PrintSurface* g);
// The back page on `g`.
void PrintBack(const TwoPageContext& c, PrintSurface& g);

// What a print command needs of the window.
struct PrintCommandContext {
    PrintTarget& target;
    QWidget* parent;
    // The window's page set-up ("<page size key>;portrait|landscape"); empty for the defaults.
    const QString& PrinterSettings;
    // Builds the pages' context from the completed figures and runs a page function with it.
    std::function<void(const std::function<void(const TwoPageContext&)>&)> withPages;
    // Tells the user something went wrong; may be empty.
    std::function<void(const QString&)> inform;
    // The stock the job is named after (StockJobSubject).
    QString jobSubject;
};

// The printer dialog with the window's page set-up, then the page(s) in one job. Each returns
// false when the dialog was cancelled or the job could not start.
bool Print2Pages(PrintCommandContext& c);   // front page, page break, back page
bool Printing(PrintCommandContext& c);      // front page alone
bool PrintBackPage(PrintCommandContext& c); // back page alone


using PrintCommandRunner = std::function<void(const std::function<void(PrintCommandContext&)>&)>;
void BindTwoPagePrintHandlers(FormHandlerTable& host, PrintCommandRunner withContext);
