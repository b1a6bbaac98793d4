/*
 * Gives a test an evaluation that is ready to use: the lists and captions are put into the form
 * first, then the evaluation is connected, and the test writes inputs with set and reads results
 * with t.
 */
#pragma once
// An evaluation over a MemoryFormView shaped like the Analysis form's tables.
#include "analysis/evaluation/evaluation.h"
#include "analysis/evaluation/memoryformview.h"

#include <gtest/gtest.h>

struct EvalFixture : ::testing::Test {
    MemoryFormView form;
    SSGRecord record;
    EvalContext cx;
    // Built from the three members above and so declared after them.
    Evaluation eval{form, record, cx};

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
    }

    QString t(const char* name) const { return form.text(QString::fromUtf8(name)); }
    void set(const char* name, const char* text) { form.setText(QString::fromUtf8(name), QString::fromUtf8(text)); }
};
