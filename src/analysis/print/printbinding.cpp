// SPDX-License-Identifier: GPL-3.0-or-later
// The analysis window's printing: the two-page form's print commands and the other tabs'
// reports, and the print of the tab shown.
#include "analysis/sswindow.h"
#include "analysis/windowparts.h"

#include "analysis/graph/graphdata.h"
#include "analysis/graph/graphinteraction.h"
#include "app/app.h"
#include "engine/evaluation/formview.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/printtarget.h"
#include "reports/analysisreports.h"

#include <QComboBox>
#include <QWidget>

// The other tabs' report commands; held here, so no header of the window names the reports.
struct WindowReports {
    ReportRunner run;
};

namespace {

App& app()
{
    return *App::instance();
}

} // namespace

void ssWindow::bindPrinting()
{
    d->print = [this](const std::function<void(PrintCommandContext&)>& run) {
        PrintCommandContext c{*app().services().print, this, d->PrinterSettings};
        c.inform = [this](const QString& text) { app().dialogs().inform(text, this); };
        c.jobSubject = StockJobSubject(m_view->text(QStringLiteral("efCompanyName")), m_view->text(QStringLiteral("efTickerSymbol")));
        c.withPages = [this](const std::function<void(const TwoPageContext&)>& page) {
            // The pages print the figures every road gives.
            completeFigures();
            TwoPageContext p{*m_view, d->ssgdata, *d->ThePlot, d->graphSettings, state()};
            p.now = app().services().clock->now();
            p.exchangeText = [this] {
                auto* m = control<QComboBox>(QStringLiteral("pmExchange"));
                return m && m->currentIndex() >= 0 ? m->currentText() : QString();
            };
            page(p);
        };
        // The figures a print completes are no edit of the user's: the completion keeps the mark.
        run(c);
    };
    BindTwoPagePrintHandlers(*this, d->print);
    d->reports = std::make_shared<WindowReports>();
    d->reports->run = [this](const std::function<void(ReportCommand&, ReportSource&)>& run) {
        // The company sheet prints the figures every road gives and the graph they draw.
        const auto complete = [this] {
            completeFigures();
            GraphContext cx = graphContext();
            CreateGraph(cx);
        };
        ReportCommand cmd{*app().services().print, this, d->PrinterSettings};
        cmd.inform = [this](const QString& text) { app().dialogs().inform(text, this); };
        ReportSource src{*m_view, d->state.BuyZone, d->state.HoldZone, d->state.ZoningType};
        ReadControlsOf(src, *m_form);
        src.exchangeText = [this] {
            auto* m = control<QComboBox>(QStringLiteral("pmExchange"));
            return m && m->currentIndex() >= 0 ? m->currentText() : QString();
        };
        src.offScrGraph = &d->ThePlot->offScrGraph;
        src.mypic = &d->state.mypic;
        src.drawPerformance = [this] {
            fillPerformanceTables();
            plotPerformanceCharts();
            // The report copies the charts as last drawn and the colours the tables keep from
            // their painting: draw them now, shown or not.
            for (const char* name : {"GraphCanvasprt1", "GraphCanvasprt2", "lbQtrPRT", "lbYrPRT"})
                if (auto* w = control<QWidget>(QString::fromLatin1(name)))
                    w->grab();
        };
        complete();
        run(cmd, src);
    };
    BindReportPrintHandlers(*this, d->reports->run);
}

// The tab's own print: the growth graph's front page, the evaluation's back page, the company
// sheet, the performance report or the data graph; the later tabs print nothing.
void ssWindow::printCurrentTab()
{
    if (currentTab() == Graph)
        d->print([](PrintCommandContext& c) { Printing(c); });
    else if (currentTab() == Analysis)
        d->print([](PrintCommandContext& c) { PrintBackPage(c); });
    else if (currentTab() <= DataGraphs)
        d->reports->run([this](ReportCommand& c, ReportSource& s) { PrintTabReport(c, s, currentTab()); });
}
