// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A form in memory shaped like the analysis form's tables that the conversions fill.
#include "engine/conversions/conversions.h"
#include "engine/evaluation/memoryformview.h"
#include "engine/record/ssgrecord.h"
#include "engine/core/numtext.h"

#include <QMap>
#include <ostream>
#include <gtest/gtest.h>
#include <utility>

// Records the column settings the conversions ask for.
struct MemoryListColumns : ListColumns {
    // Keyed by list name and column. An entry becomes true on the first request, and repeated
    // requests are not counted.
    QMap<std::pair<QString, int>, bool> editable;
    // Holds the last alignment and offset asked for per list and column. A later request replaces
    // an earlier one, so tests see the final setting.
    QMap<std::pair<QString, int>, std::pair<Align, int>> alignment;
    void setColumnEditable(const QString& list, int column) override { editable[{list, column}] = true; }
    void setColumnAlignment(const QString& list, int column, Align align, int offset) override
    {
        alignment[{list, column}] = {align, offset};
    }
};

// Readable QString values in failure messages.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

inline QString q(const char* text) { return QString::fromUtf8(text); }

// Test fixture shared by the conversion tests. GoogleTest builds a new one for each test, so
// nothing carries over between tests, but several conversions called within one test work on the
// same form, record and state.
struct ConvFixture : ::testing::Test {
    MemoryFormView form;
    SSGRecord record;
    AnalysisState st;        // the window's state the conversions read and write
    // Must stay declared after st, because members are initialised in declaration order.
    // Conversions change st through this context, and tests then read st directly.
    ConversionContext cx{st};
    MemoryListColumns columns;

    ConvFixture()
    {
        // Sizes are given as rows, then columns. The tests' loops rely on them, for example 16 by
        // 8 for lbQtrPRT.
        form.addList("lbAnnualData", 10, 10);
        form.addList("ssGrid", 5, 9, " ");
        form.addList("lbQTRdata", 5, 4, " ");
        form.addList("lbQtrPRT", 16, 8);
        form.addList("lbYrPRT", 16, 7);
        form.addList("lbLastQuarter", 3, 2, " ");
        form.addList("lbmonthly", 30, 5);
        form.addList("lbPosition", 9, 4);
        // Row captions go in column 0, which the position conversion must leave alone. Row 7 has
        // an empty caption, and the figures start in column 1.
        const char* names[] = {"Cash on Hand", "Current Accts Receivables", "Inventories", "Current Assets",
                               "Short Term Debt", "Current Liabilities", "Interest Coverage %", "", "Total Assets"};
        for (int r = 0; r < 9; ++r)
            form.setCell("lbPosition", r, 0, q(names[r]));
        // Points at a member of the same fixture, so the recorder lives as long as the context
        // that uses it.
        cx.columns = &columns;
    }

    // The line is a plain int, so tests can address a row within a block by offset, as in
    // R::PositionCurrent + 4.
    void set(int line, const char* text) { record.setLine(line, q(text)); }
    QString line(int n) const { return record.line(n); }
    QString cell(const char* list, int row, int column) const { return form.cell(q(list), row, column); }
    QString text(const char* name) const { return form.text(q(name)); }
};
