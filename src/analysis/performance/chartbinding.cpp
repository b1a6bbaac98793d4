// SPDX-License-Identifier: GPL-3.0-or-later
// The analysis window's charts and score card: the Performance tab's charts and tables, the
// Data Graphs tab's ratio charts and the KVR Score tab.
#include "analysis/sswindow.h"
#include "analysis/windowparts.h"

#include "analysis/performance/namelabel.h"
#include "analysis/performance/performance.h"
#include "analysis/performance/performancetables.h"
#include "analysis/performance/ratiocharts.h"
#include "analysis/scorecardbinding.h"
#include "app/app.h"
#include "controls/chart/graphcanvas.h"
#include "controls/kinds/formlistbox.h"

#include <QLabel>

void ssWindow::plotPerformanceCharts()
{
    PerformanceChart c{*m_view, control<GraphCanvas>(QStringLiteral("GraphCanvasprt1")),
                       control<FormListBox>(QStringLiteral("seriesprt2")), control<FormListBox>(QStringLiteral("valuesprt2")),
                       PerformanceSeriesColors(), &d->state.SelectedSet};
    PlotCanvasPRT1(c);
    c.chart = control<GraphCanvas>(QStringLiteral("GraphCanvasprt2"));
    PlotCanvasPRT2(c);
}

void ssWindow::bindChartHandlers()
{
    // The company's name over the quarterly history and the Graph tab's title.
    namelabel::KeepNameWhole(control<QLabel>(QStringLiteral("stCoName")), false);
    namelabel::KeepNameWhole(control<QLabel>(QStringLiteral("GraphTitle")), true);
    BindPerformanceChartHandlers(*this);
    BindPerformanceTableHandlers(*this);
    BindRatioChartHandlers(*this, [this](const std::function<void(RatioChartsContext&)>& run) {
        RatioChartsContext c{d->ssgdata, *m_view, *m_form, state()};
        c.dialogs = &App::instance()->dialogs();
        run(c);
    });
    BindScoreCardHandlers(*this, [this](const std::function<void(ScoreCardContext&)>& run) {
        // The highlight is the application's, read afresh at every cell: the preferences may change it.
        ScoreCardContext c{d->ssgdata, *m_view, state(), [] {
            const App* a = App::instance();
            return a ? int(a->CARcolor & 0xFFFFFF) : scorecard::DefaultHighlight;
        }};
        run(c);
    });
}
