// SPDX-License-Identifier: GPL-3.0-or-later
// The analysis window's growth graph: the canvases' "Copy Graph" menu, the preferred-procedure
// link, and the graph refresh on the window's state.
#include "analysis/sswindow.h"
#include "analysis/windowparts.h"

#include "engine/evaluation/formview.h"
#include "analysis/prefproceduredialog.h"
#include "analysis/graph/graphdata.h"
#include "app/app.h"
#include "platform/dialogs.h"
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
            plotCanv_ContextualMenuAction(*d->ThePlot, e.flag);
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
        PreferredScreen::openFor(*d->eval, stock, [this](const QString& why) { App::instance()->dialogs().inform(why, this); });
        return false;
    });
}

void ssWindow::readGraphInputs()
{
    // The drawing is made for the canvas as it is now, in the colours the settings hold now.
    if (auto* canvas = control<QWidget>(QStringLiteral("plotCanv"))) {
        d->state.plotWidth = canvas->width();
        d->state.plotHeight = canvas->height();
    }
    if (App* a = App::instance()) {
        d->graphSettings.eColor = QColor::fromRgb(QRgb(a->eColor));
        d->graphSettings.sColor = QColor::fromRgb(QRgb(a->sColor));
        d->graphSettings.pColor = QColor::fromRgb(QRgb(a->pColor));
        d->graphSettings.cColor = QColor::fromRgb(QRgb(a->cColor));
        d->graphSettings.PlotCashFlow = a->PlotCashFlow;
        d->graphSettings.UseDottedLine = a->UseDottedLine;
    }
}

GraphContext ssWindow::graphContext()
{
    readGraphInputs();
    GraphCalls calls;
    calls.RefreshCanv = [this](bool repaint) { refreshCanvases(repaint); };
    calls.CompleteSection3 = [this] { d->eval->CompleteSection3(); };
    calls.FillSection3 = [this] { d->eval->FillSection3(); };
    calls.PreferredProcedure = [this] { d->eval->PreferredProcedure(); };
    calls.GetPrefRate = [this] { return d->eval->GetPrefRate(); };
    calls.ChangeTitle = [this] { ChangeTitle(); };
    return GraphContext{*d->ThePlot, d->ssgdata, *m_view, state(), d->graphSettings, std::move(calls)};
}

void ssWindow::refreshGraph(bool fromRecord)
{
    GraphContext cx = graphContext();
    if (fromRecord)
        DataToGraphListBox(d->ssgdata, *m_view, state());
    GraphData(cx.ThePlot, cx.ssgdata, cx.form, cx.window, cx.app, cx.calls);
}

void ssWindow::plotFromRecord()
{
    readGraphInputs();
    DataToGraphListBox(d->ssgdata, *m_view, state());
    FillPlot(*d->ThePlot, *m_view);
    PlotSemiLog(*d->ThePlot, d->ssgdata, *m_view, state(), d->graphSettings);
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
    RefreshCanv(d->plotBackdrop, d->ThePlot->offScrGraph, 0, 0, plot->width(), plot->height(), sizes, plotUpdate, smallUpdate);
}
