// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An evaluation over a MemoryFormView shaped like the Analysis form's tables.
#include "engine/evaluation/evaluation.h"
#include "engine/evaluation/memoryformview.h"
#include "engine/core/numtext.h"

#include <functional>
#include <vector>

#include <gtest/gtest.h>

// The window operations an evaluation reads: settings and the dialog as a test sets them, and
// the graph's EPS it is handed; a graph refresh runs `graphData`.
struct EvalTestOps : AnalysisWindowOps {
    QString zoningPref, aaii, dataService;
    std::vector<double> eYvalue;
    PreferredProcedureForm* screen = nullptr;
    std::function<void()> graphData;

    QString ZoningPref() const override { return zoningPref; }
    QString AAII() const override { return aaii; }
    QString DataService() const override { return dataService; }
    PreferredProcedureForm* PreferredScreen() override { return screen; }
    void GraphData() override
    {
        if (graphData)
            graphData();
    }
};

struct EvalFixture : ::testing::Test {
    MemoryFormView form;
    SSGRecord record;
    AnalysisState cx;   // the window's state the evaluation reads and writes
    EvalTestOps ops;
    Evaluation eval{form, record, cx, ops};

    EvalFixture()
    {
        form.addList("ssGrid", 5, 9, " ");
        form.addList("lbSection2", 3, 12, " ");
        form.addList("lbQTRdata", 5, 4, " ");
        form.addList("lbAnnualData", 10, 10);
        form.setText("stCurrentPE", "CurrentPE");
        form.setText("stAvePE", "Ave PE");
        form.setText("WeightedEPS", "Weighted Average EPS");
        eval.connect();
        eval.readGraphEps(&ops.eYvalue);
    }

    // Five years 2015..2019 with EPS 1.00: P/E high 14.0, 15.5, 16.0, 18.5, 20.0 and low 10.0 .. 14.0.
    void fiveYears(const char* dividend = "")
    {
        record.setLine(SSGRecord::LastFiscalYear, "2019");
        record.setLine(SSGRecord::DataYearSpan, "9");
        const char* highs[] = {"14", "15.5", "16", "18.5", "20"};
        const char* lows[] = {"10", "11", "12", "13", "14"};
        for (int r = 0; r < 5; ++r) {
            record.setLine(SSGRecord::AnnualHighPrice + 5 + r, highs[r]);
            record.setLine(SSGRecord::AnnualLowPrice + 5 + r, lows[r]);
            record.setLine(SSGRecord::AnnualEPS + 5 + r, "1.00");
            record.setLine(SSGRecord::AnnualDividend + 5 + r, dividend);
        }
    }

    QString t(const char* name) const { return form.text(QString::fromUtf8(name)); }
    void set(const char* name, const char* text) { form.setText(QString::fromUtf8(name), QString::fromUtf8(text)); }
};
