// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A window's graph parts in memory: a ten-year stock (fiscal years 2007 to 2016, EPS growing 10 %
// and sales 20 % a year), its annual table, the hidden data list and counters for every call the
// graph's handlers make into the rest of the window.
#include "engine/evaluation/memoryformview.h"
#include "analysis/graph/graphdata.h"
#include "engine/record/ssgrecord.h"
#include "engine/core/numtext.h"

#include <cmath>

struct GraphFixture {
    SSGgraph plot;
    SSGRecord rec;
    MemoryFormView form;
    AnalysisState win;
    GraphSettings app;
    int refreshes = 0, quietRefreshes = 0, section3 = 0, fillSection3 = 0, titles = 0, preferred = 0;
    float prefRate = 7.25f;
    GraphContext cx{plot, rec, form, win, app, {}};

    explicit GraphFixture(int w = 600, int h = 400)
    {
        win.plotWidth = w;
        win.plotHeight = h;
        win.ExtraCycles = -1;
        win.highepschange = true;
        form.addList("Data", 10, 8, " ");
        form.addList("lbAnnualData", 10, 10);
        form.addList("ssGrid", 5, 9);
        form.addList("lbLastQuarter", 3, 2);
        rec.setLine(SSGRecord::LastFiscalYear, "2016");
        rec.setLine(SSGRecord::DataYearSpan, "9");
        for (int r = 0; r < 10; ++r) {
            year(r, std::pow(1.1, r), 100 * std::pow(1.2, r));
            rec.setAnnual(SSGRecord::AnnualPretaxProfit, r, numtext::dtf(10 + r));
            rec.setAnnual(SSGRecord::AnnualNetProfit, r, numtext::dtf(6 + r));
            rec.setAnnual(SSGRecord::AnnualHighPrice, r, numtext::dtf(20 + 2 * r));
            rec.setAnnual(SSGRecord::AnnualLowPrice, r, numtext::dtf(10 + r));
            rec.setAnnual(SSGRecord::AnnualCashFlow, r, numtext::dtf(1.5 + 0.1 * r));
            form.setCell("lbAnnualData", r, 9, rec.annual(SSGRecord::AnnualCashFlow, r));
        }
        cx.calls.RefreshCanv = [this](bool repaint) { ++(repaint ? refreshes : quietRefreshes); };
        cx.calls.CompleteSection3 = [this] { ++section3; };
        cx.calls.FillSection3 = [this] { ++fillSection3; };
        cx.calls.PreferredProcedure = [this] { ++preferred; };
        cx.calls.GetPrefRate = [this] { return prefRate; };
        cx.calls.ChangeTitle = [this] { ++titles; };
    }

    // EPS and sales of annual row r, in the record and in the annual table.
    void year(int r, double eps, double sales)
    {
        rec.setAnnual(SSGRecord::AnnualEPS, r, numtext::dtf(eps));
        rec.setAnnual(SSGRecord::AnnualSales, r, numtext::dtf(sales));
        form.setCell("lbAnnualData", r, 3, rec.annual(SSGRecord::AnnualEPS, r));
    }

    // The record into the data list, then the graph refresh.
    void refresh()
    {
        DataToGraphListBox(rec, form, win);
        GraphData(plot, rec, form, win, app, cx.calls);
    }
};
