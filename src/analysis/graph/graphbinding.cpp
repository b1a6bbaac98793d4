// The analysis window's growth graph: the canvases' "Copy Graph" menu, the preferred-procedure
// link, and the graph refresh on the window's state.
#include "analysis/sswindow.h"

#include "analysis/evaluation/formview.h"
#include "analysis/prefproceduredialog.h"
#include "analysis/graph/graphdata.h"
#include "app/app.h"
#include "core/platform/dialogs.h"
#include "controls/form/formbuilder.h"

#include <QMenu>
#include <QPixmap>
#include <QWidget>

void ssWindow::bindGraphMenus()
{
    // "Copy Graph" on the growth graph and on the three charts copies the growth graph picture.
    for (const char* canvasName : {"plotCanv", "GraphCanvas1", "GraphCanvasprt1", "GraphCanvasprt2"}) {
        const QString name = QString::fromLatin1(canvasName);
        add(name + QStringLiteral("_ConstructContextualMenu"), [](QObject*, FormEvent& e) {
            if (auto* menu = qobject_cast<QMenu*>(e.value.value<QObject*>()))
                menu->addAction(QStringLiteral("Copy Graph"));
            return true;
        });
        add(name + QStringLiteral("_ContextualMenuAction"), [this](QObject*, FormEvent& e) {
            plotCanv_ContextualMenuAction(*ThePlot, e.flag);
            return false;
        });
        auto* canvas = control<QWidget>(name);
        if (!canvas)
            continue;
        canvas->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(canvas, &QWidget::customContextMenuRequested, this, [this, canvas](const QPoint& at) {
            auto* menu = new QMenu(canvas);
            menu->setAttribute(Qt::WA_DeleteOnClose);
            FormEvent e;
            e.pos = at;
            e.value = QVariant::fromValue<QObject*>(menu);
            if (!m_form->raise(canvas, QStringLiteral("ConstructContextualMenu"), e) || menu->isEmpty()) {
                delete menu;
                return;
            }
            connect(menu, &QMenu::triggered, this, [this, canvas](QAction*) {
                FormEvent chosen;
                chosen.flag = true;
                m_form->raise(canvas, QStringLiteral("ContextualMenuAction"), chosen);
            });
            menu->popup(canvas->mapToGlobal(at));
        });
    }

    // The "Preferred EPS Procedure Calculation" link opens the dialog for this window.
    // The dialog is modal; the evaluation works on the window's state in place, so a change made
    // on the window while it is open stays when it closes.
    add(QStringLiteral("StaticText2_MouseDown"), [this](QObject*, FormEvent&) {
        QString stock = m_view->text(QStringLiteral("efCompanyName")).trimmed();
        if (stock.isEmpty())
            stock = m_view->text(QStringLiteral("efTickerSymbol")).trimmed();
        PreferredScreen::openFor(*m_eval, stock, [this](const QString& why) { App::instance()->dialogs().inform(why, this); });
        return false;
    });
}

void ssWindow::readGraphInputs()
{
    // The drawing is made for the canvas as it is now, in the colours the settings hold now.
    if (auto* canvas = control<QWidget>(QStringLiteral("plotCanv"))) {
        plotWidth = canvas->width();
        plotHeight = canvas->height();
    }
    if (App* a = App::instance()) {
        graphSettings.eColor = QColor::fromRgb(QRgb(a->eColor));
        graphSettings.sColor = QColor::fromRgb(QRgb(a->sColor));
        graphSettings.pColor = QColor::fromRgb(QRgb(a->pColor));
        graphSettings.cColor = QColor::fromRgb(QRgb(a->cColor));
        graphSettings.PlotCashFlow = a->PlotCashFlow;
        graphSettings.UseDottedLine = a->UseDottedLine;
    }
}

GraphContext ssWindow::graphContext()
{
    readGraphInputs();
    GraphCalls calls;
    calls.RefreshCanv = [this](bool repaint) { refreshCanvases(repaint); };
    calls.CompleteSection3 = [this] { m_eval->CompleteSection3(); };
    calls.FillSection3 = [this] { m_eval->FillSection3(); };
    calls.PreferredProcedure = [this] { m_eval->PreferredProcedure(); };
    calls.GetPrefRate = [this] { return m_eval->GetPrefRate(); };
    calls.ChangeTitle = [this] { ChangeTitle(); };
    return GraphContext{*ThePlot, ssgdata, *m_view, state(), graphSettings, std::move(calls)};
}

void ssWindow::refreshGraph(bool fromRecord)
{
    GraphContext cx = graphContext();
    if (fromRecord)
        DataToGraphListBox(ssgdata, *m_view, state());
    GraphData(cx.ThePlot, cx.ssgdata, cx.form, cx.window, cx.app, cx.calls);
}

void ssWindow::plotFromRecord()
{
    readGraphInputs();
    DataToGraphListBox(ssgdata, *m_view, state());
    FillPlot(*ThePlot, *m_view);
    PlotSemiLog(*ThePlot, ssgdata, *m_view, state(), graphSettings);
}

void ssWindow::refreshCanvases(bool repaint)
{
    auto* plot = control<QWidget>(QStringLiteral("plotCanv"));
    if (!plot)
        return;
    auto* small = control<QWidget>(QStringLiteral("SmallGraph"));
    auto* canvas1 = control<QWidget>(QStringLiteral("Canvas1"));
    const GraphCanvases sizes{plot->size(), small ? small->size() : QSize(), canvas1 ? canvas1->size() : QSize()};
    std::function<void()> plotUpdate, smallUpdate;
    if (repaint) {
        plotUpdate = [plot] { plot->update(); };
        if (small)
            smallUpdate = [small] { small->update(); };
    }
    RefreshCanv(plotBackdrop, ThePlot->offScrGraph, 0, 0, plot->width(), plot->height(), sizes, plotUpdate, smallUpdate);
}
