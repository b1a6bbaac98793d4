// SPDX-License-Identifier: GPL-3.0-or-later
// The analysis window's data entry: the grids, the Company Data fields, the ticker, the
// shares, the arrow buttons, the code menus, the history grid, the Data menu, the Analysis
// tab's inputs and "Fetch SSG", each bound over the window's state.
#include "analysis/sswindow.h"
#include "analysis/windowparts.h"

#include "engine/conversions/conversions.h"
#include "analysis/entry/arrowbuttons.h"
#include "analysis/entry/codemenus.h"
#include "analysis/entry/companyfields.h"
#include "analysis/entry/datamenu.h"
#include "analysis/entry/evalentry.h"
#include "engine/conversions/extraqtrs.h"
#include "analysis/entry/fetchssg.h"
#include "analysis/entry/gridentry.h"
#include "analysis/entry/pehistorygrid.h"
#include "analysis/entry/sharefields.h"
#include "analysis/entry/tickerentry.h"
#include "analysis/graph/graphdata.h"
#include "analysis/graph/growthgraph.h"
#include "analysis/performance/performance.h"
#include "app/app.h"
#include "app/menus.h"
#include "engine/core/sqlconnection.h"
#include "platform/dialogs.h"

namespace {

// The instance is dereferenced unchecked, so an App must exist by then. The handlers below call
// this while an event runs, not when they are bound.
App& app()
{
    return *App::instance();
}

} // namespace

// Each Bind call receives a runner instead of a finished context. For one event the runner builds
// a context on the stack, with references into the window's record, view and state, and passes it
// to the handler through run. The context is gone when run returns, so a handler must not keep it
// or a reference to it. The runners capture this and may only run while the window lives.
void ssWindow::bindEntryHandlers()
{
    BindGridEntryHandlers(*this, [this](const std::function<void(GridEntryContext&)>& run) {
        // The grid context needs a ConversionContext, which exists only inside the callback of
        // convert. That is why the context is built and run in there.
        convert([&](ConversionContext& cx) {
            GridEntryContext g{d->ssgdata, *m_view, cx};
            g.ChangeTitle = [this] { ChangeTitle(); };
            g.DataToGraphListBox = [this] { DataToGraphListBox(d->ssgdata, *m_view, state()); };
            g.FillQrtlyPRTtable = [this] { FillQrtlyPRTtable(d->ssgdata, *m_view, d->state.NextQTR, d->state.NextQTRyy); };
            g.PlotCanvasPRT1 = [this] { plotPerformanceCharts(); };   // draws both charts
            // plotqtrs and QTRdata are read when the callback is called, not when the context is
            // built, so values a conversion has set earlier in the same handler are the ones used.
            g.ExtraQTRs = [this] { ExtraQTRs(d->ssgdata, *m_view, d->state.plotqtrs, d->state.QTRdata); };
            run(g);
        });
    });
    BindFetchSsgHandlers(*this, [this](const std::function<void(FetchSsgContext&)>& run) {
        FetchSsgContext g{*m_view};
        g.window = this;
        g.send = [this](const QString& socket, const WebRequest& request, const QString& event) {
            sendOnSocket(socket, request, event);
        };
        g.FillPlot = [this] { FillPlot(*d->ThePlot, *m_view); };
        g.OpenFile = [this](const QString& text) { OpenFile(text); };
        // The service's record replaces the whole record shown, of this stock or another.
        g.MayReplaceRecord = [this] { return m_recordTicker.isEmpty() || MayReplaceShownStock(m_recordTicker); };
        run(g);
    });
    BindCompanyFieldHandlers(*this, [this](const std::function<void(CompanyFieldsContext&)>& run) { withCompanyFields(run); });
    BindTickerEntryHandlers(*this, [this](const std::function<void(TickerEntryContext&)>& run) {
        // get() hands over a plain pointer to the symbols database; ownership stays with App.
        TickerEntryContext c{d->ssgdata, *m_view, *m_form, state(), app().SymbolsDB.get(), app().DataService};
        run(c);
    });
    BindShareFieldHandlers(*this, [this](const std::function<void(ShareFieldsContext&)>& run) {
        ShareFieldsContext c{d->ssgdata, *m_view, state(), [this] { ChangeTitle(); }, m_form};
        run(c);
    });
    BindArrowButtonHandlers(*this, [this](const std::function<void(ArrowButtonsContext&)>& run) {
        // The values are matched to the members of ArrowButtonsContext by position, so their order
        // must follow its declaration. The record and TextHasChanged go in as addresses: what is
        // written through them lands in the window's own data.
        ArrowButtonsContext c{*m_view, *m_form, app().Preparer, &d->ssgdata, &d->state.TextHasChanged};
        run(c);
    });
    BindCodeMenuHandlers(*this, [this](const std::function<void(CodeMenusContext&)>& run) {
        convert([&](ConversionContext& cx) {
            CodeMenusContext c{d->ssgdata, *m_view, cx};
            run(c);
        });
    });
    BindPeHistoryGridHandlers(*this, [this](const std::function<void(PeHistoryGridContext&)>& run) {
        PeHistoryGridContext g{d->ssgdata, *m_view, state()};
        g.evaluate = [this](const std::function<void(Evaluation&)>& f) { f(*d->eval); };
        g.ChangeTitle = [this] { ChangeTitle(); };
        // update() only schedules a repaint, so several calls within one handler end in a single
        // paint after it returns.
        g.Repaint = [this] { update(); };
        run(g);
    });
    // These handlers go into the menus' table, not the window's own as the other bindings here do.
    BindDataMenuHandlers(m_menus->handlers(), this, [this](const std::function<void(DataMenuContext&)>& run) {
        DataMenuContext c{d->ssgdata, *m_view, state()};
        c.convert = [this](const std::function<void(ConversionContext&)>& steps) { convert(steps); };
        c.DataToGraphListBox = [this] { DataToGraphListBox(d->ssgdata, *m_view, state()); };
        c.FillPlot = [this] { FillPlot(*d->ThePlot, *m_view); };
        c.FillSection3 = [this] { d->eval->FillSection3(); };
        c.CompleteSection3 = [this] { d->eval->CompleteSection3(); };
        c.FillSection2 = [this] { d->eval->FillSection2(); };
        c.ExtraQTRs = [this] { ExtraQTRs(d->ssgdata, *m_view, d->state.plotqtrs, d->state.QTRdata); };
        c.tell = [this](const QString& message) { app().dialogs().inform(message, this); };
        // leavesFigures starts false for each command and is known only once run has returned, so
        // it is tested after run but still inside runAsChange. For "Add 1 Year" the command sets
        // it, and figuresStale is cleared so that the figures are not completed from the moved
        // table.
        runAsChange([&] {
            run(c);
            if (c.leavesFigures)
                d->figuresStale = false;
        });
    });
    // BindEvalEntryHandlers skips names the window already has, so whichever binding comes first
    // keeps a name.
    BindEvalEntryHandlers(*this, [this](const std::function<void(EvalEntryContext&)>& run) {
        EvalEntryContext g{d->ssgdata, *m_view, state()};
        // RadioButton1_Action finds which button was pressed through this form. With a null form
        // the index becomes -1 and no candidate price is copied.
        g.widgets = m_form;
        g.evaluate = [this](const std::function<void(Evaluation&)>& f) { f(*d->eval); };
        g.ChangeTitle = [this] { ChangeTitle(); };
        g.Repaint = [this] { update(); };
        run(g);
    });
}

void ssWindow::withCompanyFields(const std::function<void(CompanyFieldsContext&)>& f)
{
    // As with the grids, the context lives inside convert because it holds cx; f has to finish its
    // work before returning.
    convert([&](ConversionContext& cx) {
        CompanyFieldsContext c{d->ssgdata, *m_view, cx, app().Preparer, [this] { ChangeTitle(); }};
        f(c);
    });
}
