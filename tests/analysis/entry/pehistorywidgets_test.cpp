// SPDX-License-Identifier: GPL-3.0-or-later
// The history grid's handlers on the real analysis form: set-up, a click on a year, the
// pointer over the clickable columns, and header clicks that leave the rows in their order.
#include "support/analysisformhost.h"
#include "analysis/entry/pehistorygrid.h"
#include "analysis/widgetformview.h"
#include "analysis/form/formtables.h"
#include "engine/record/ssgrecord.h"
#include "controls/form/formbuilder.h"
#include "controls/kinds/formlistbox.h"

#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Fixture that joins the grid's handlers to the real form. The handlers reach the test only
// through the record and the state held here, so a test acts on the widgets and then reads those
// two. The references below are aliases into st and must stay declared after it, because members
// are initialised in the order of declaration.
struct PeHistoryWidgets : ::testing::Test, AnalysisFormHost {
    SSGRecord record;
    AnalysisState st;   // the window's state, held once
    std::array<bool, 16>& DontPlot = st.DontPlot;
    bool& highpechange = st.highpechange;
    bool& lowpechange = st.lowpechange;
    bool& TextHasChanged = st.TextHasChanged;
    bool& mousegrid = st.mousegrid;

    PeHistoryWidgets()
    {
        // Binding comes before build because the Open handlers run while the form is built. The
        // view is dereferenced only when a handler runs, so it need not exist yet, and the context
        // is made anew for each run over the same record and state.
        BindPeHistoryGridHandlers(host, [this](const std::function<void(PeHistoryGridContext&)>& run) {
            PeHistoryGridContext g{record, *view, st};
            run(g);
        });
        build(false);
    }
    FormListBox* list(const char* name) { return form->find<FormListBox>(QString::fromLatin1(name)); }
    // The grid sits on a page that is not shown, so the move goes to it directly.
    static void moveTo(FormListBox* lb, QPoint at)
    {
        // No button is held, so this is a plain hover; the position is given in viewport
        // coordinates and again in screen coordinates.
        QMouseEvent move(QEvent::MouseMove, at, lb->viewport()->mapToGlobal(at), Qt::NoButton, Qt::NoButton, {});
        QApplication::sendEvent(lb->viewport(), &move);
    }
    static QPoint centre(FormListBox* lb, int row, int column) { return lb->visualRect(lb->model()->index(row, column)).center(); }
};

TEST_F(PeHistoryWidgets, OpenSetsRowHeightAndAlignment)
{
    FormListBox* grid = list("ssGrid");
    // Seven row heights fill the grid; the division is between integers, so a remainder is
    // dropped.
    EXPECT_EQ(grid->defaultRowHeight(), grid->height() / 7);
    EXPECT_EQ(grid->columnAlignment(0), FormAlign::Centre);
    for (int c = 1; c <= 8; ++c) {
        EXPECT_EQ(grid->columnAlignmentOffset(c), -40) << c;
        EXPECT_FALSE(grid->isCellEditable(0, c)) << c;
    }
}

TEST_F(PeHistoryWidgets, ClickingAYearLeavesItOutWithoutSelectingTheRow)
{
    FormListBox* grid = list("ssGrid");
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, centre(grid, 1, 0));
    // The grid lists the last five of ten years, so row 1 is the seventh year. DontPlot counts
    // years from 1 and has it at 7, while the record's lines count from 0 and have it at offset 6.
    EXPECT_TRUE(DontPlot[7]);
    EXPECT_TRUE(grid->cellTag(1, 4).toBool());
    EXPECT_TRUE(grid->cellItalic(1, 8));
    EXPECT_EQ(record.line(SSGRecord::AnnualDontPlot + 6), "1");
    // The click is a switch for the year only: it must neither select the row nor open a cell for
    // editing.
    EXPECT_TRUE(grid->selectedItems().isEmpty());
    EXPECT_EQ(grid->editingRow(), -1);
}

TEST_F(PeHistoryWidgets, CheckmarkOverTheYearColumnArrowElsewhere)
{
    FormListBox* grid = list("ssGrid");
    // No enter event is sent here, so the flag that lets the move handler change the pointer is
    // set by hand.
    mousegrid = true;
    moveTo(grid, centre(grid, 2, 0));
    EXPECT_NE(grid->viewport()->cursor().shape(), Qt::ArrowCursor);
    moveTo(grid, centre(grid, 2, 3));
    EXPECT_EQ(grid->viewport()->cursor().shape(), Qt::ArrowCursor);
    moveTo(grid, centre(grid, 2, 5));
    EXPECT_NE(grid->viewport()->cursor().shape(), Qt::ArrowCursor);
    FormEvent leave;
    form->raise(grid, QStringLiteral("MouseExit"), leave);
    EXPECT_FALSE(mousegrid);
    EXPECT_EQ(grid->viewport()->cursor().shape(), Qt::ArrowCursor);
    // Outside the grid the pointer stays as it is.
    moveTo(grid, centre(grid, 2, 0));
    EXPECT_EQ(grid->viewport()->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(PeHistoryWidgets, HeaderClicksNeverSort)
{
    for (const char* name : {"ssGrid", "lbAnnualData", "lbQTRdata", "lbPRTdata", "lbExtended", "lbmonthly"}) {
        FormListBox* lb = list(name);
        ASSERT_NE(lb, nullptr) << name;
        ASSERT_GE(lb->rowCount(), 2) << name;
        // The larger value stands first, so an ascending sort would swap the rows. Clicking the
        // heading twice also covers a sort whose first click is descending and would leave 9 above
        // 1.
        lb->setCell(0, 1, "9");
        lb->setCell(1, 1, "1");
        QHeaderView* header = lb->horizontalHeader();
        const QPoint at(header->sectionViewportPosition(1) + header->sectionSize(1) / 2, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
        EXPECT_EQ(lb->cell(0, 1), "9") << name;
        EXPECT_EQ(lb->cell(1, 1), "1") << name;
        EXPECT_FALSE(header->isSortIndicatorShown()) << name;
    }
}

} // namespace
