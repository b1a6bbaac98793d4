// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The two-page analysis form on the printer: the front page (header, growth graph, recent
// quarterly results, stock prices, share data) and the back page (evaluation sections 2 to 5),
// each ending in the same footer; and the window's print commands, which run the printer dialog
// with the window's page set-up and print one page or both in one job.
//
// Each page first has the window recompute what it prints, through the calls of the context,
// then reads the form and the window's state. Printing writes into the window: the front page
// sets the graph's scale factors when they are 0, the historical growth captions, efProjEPS and
// the projection start; the back page rewrites efProjEPS, efAveHighPE and efAveLowPE (and the
// P/E change flags). Those field writes run the fields' change handling like any edit.
//
// The window keeps one runner for its print commands (a member `PrintCommandRunner m_print`)
// and binds the Reports tab's handlers with it, after bindFormHandlers:
//   m_print = [this](const std::function<void(PrintCommandContext&)>& run) {
//       PrintCommandContext c{*app().services().print, this, PrinterSettings};
//       c.inform = [this](const QString& text) { app().dialogs().inform(text, this); };
//       c.withPages = [this](const std::function<void(TwoPageContext&)>& page) {
//           TwoPageContext p{*m_view, ssgdata, *ThePlot, graphSettings, state()};
//           p.now = app().services().clock->now();
//           p.exchangeText = [this] {
//               auto* m = control<QComboBox>(QStringLiteral("pmExchange"));
//               return m && m->currentIndex() >= 0 ? m->currentText() : QString();
//           };
//           p.calls.AnnualtoSSGdata = [this] {
//               convert([&](ConversionContext& cx) { AnnualtoSSGdata(ssgdata, *m_view, cx); });
//           };
//           p.calls.DataToGraphListBox = [this] { DataToGraphListBox(ssgdata, *m_view, state()); };
//           p.calls.FillPlot = [this] { FillPlot(*ThePlot, *m_view); };
//           p.calls.PlotSemiLog = [this] {
//               PlotSemiLog(*ThePlot, ssgdata, *m_view, state(), graphSettings);
//               refreshCanvases(true);
//           };
//           p.calls.FillSection2 = [this] { m_eval->FillSection2(); };
//           p.calls.FillSection3 = [this] { m_eval->FillSection3(); };
//           p.calls.CompleteSection3 = [this] { m_eval->CompleteSection3(); };
//           page(p);
//       };
//       run(c);
//   };
//   BindTwoPagePrintHandlers(*this, m_print);
// It adds bbPrintReports_Action and Canvas1_MouseDown (front page), BevelButton2_Action and
// Canvas2_MouseDown (back page), BevelButton3_Action, Canvas3_MouseDown and Canvas4_MouseDown
// (both pages); drop those from the window's "not available" list. The menu and toolbar
// commands use the same runner:
//   _FilePrintBoth_Action:                          m_print([](PrintCommandContext& c) { Print2Pages(c); });
//   _FilePrintPage_Action and PrintButton, Graph tab:    m_print([](PrintCommandContext& c) { Printing(c); });
//   _FilePrintPage_Action and PrintButton, Analysis tab: m_print([](PrintCommandContext& c) { PrintBackPage(c); });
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

// The window's recomputations the pages run before they draw. Every member may be empty.
struct TwoPageCalls {
    // The window's one completion of the stock's figures. When set, the pages run it alone and
    // print the figures it leaves (the graph's fits and projection), writing no field.
    std::function<void()> CompleteFigures;
    std::function<void()> AnnualtoSSGdata;
    std::function<void()> DataToGraphListBox;
    std::function<void()> FillPlot;
    std::function<void()> PlotSemiLog;   // the window's graph; stores line 141 among others
    std::function<void()> FillSection2;
    std::function<void()> FillSection3;
    std::function<void()> CompleteSection3;
};

// What the pages read and write of the window. The state is the window's own, so the values
// read are those the recomputations leave.
struct TwoPageContext {
    FormView& form;
    SSGRecord& ssgdata;
    SSGgraph& ThePlot;
    const GraphSettings& app;   // series colours, PlotCashFlow, UseDottedLine
    AnalysisState& state;

    QDateTime now;                        // the moment of printing, for the footer
    std::function<QString()> exchangeText; // the selected row of pmExchange; empty: none
    TwoPageCalls calls;
};


// The footer line of both pages.
QString FooterText(const TwoPageContext& c);

// The front page on `g`; nothing at all (no recomputation either) without a surface.
void PrintGraph(TwoPageContext& c, PrintSurface* g);
// The back page on `g`.
void PrintBack(TwoPageContext& c, PrintSurface& g);

// What a print command needs of the window.
struct PrintCommandContext {
    PrintTarget& target;
    QWidget* parent;
    // The window's page set-up ("<page size key>;portrait|landscape"); empty for the defaults.
    const QString& PrinterSettings;
    // Builds the pages' context and runs a page function with it.
    std::function<void(const std::function<void(TwoPageContext&)>&)> withPages;
    // Tells the user something went wrong; may be empty.
    std::function<void(const QString&)> inform;
    // The stock the job is named after (StockJobSubject).
    QString jobSubject;
};

// The printer dialog with the window's page set-up, then the page(s) in one job. Each returns
// false when the dialog was cancelled or the job could not start (nothing is recomputed then).
bool Print2Pages(PrintCommandContext& c);   // front page, page break, back page
bool Printing(PrintCommandContext& c);      // front page alone
bool PrintBackPage(PrintCommandContext& c); // back page alone


using PrintCommandRunner = std::function<void(const std::function<void(PrintCommandContext&)>&)>;
void BindTwoPagePrintHandlers(FormHandlerTable& host, PrintCommandRunner withContext);
