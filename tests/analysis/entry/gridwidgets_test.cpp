// The grid handlers on the real analysis form: typing into a cell and ending the edit
// reaches the stock record.
#include "analysis/conversions/conversions.h"
#include "support/analysisformhost.h"
#include "analysis/entry/gridentry.h"
#include "analysis/evaluation/widgetformview.h"
#include "analysis/form/formtables.h"
#include "analysis/record/ssgrecord.h"
#include "controls/form/formbuilder.h"
#include "controls/form/formtabpanel.h"
#include "controls/kinds/formlistbox.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {

struct GridWidgets : ::testing::Test, AnalysisFormHost {
    SSGRecord record;
    ConversionContext cx;
    int titleMarks = 0;

    GridWidgets()
    {
        BindGridEntryHandlers(host, [this](const std::function<void(GridEntryContext&)>& run) {
            GridEntryContext g{record, *view, cx};
            g.ChangeTitle = [this] { ++titleMarks; };
            run(g);
        });
        build();
    }
    FormListBox* list(const char* name) { return form->find<FormListBox>(QString::fromLatin1(name)); }

    // Opens a cell, types over its text and presses `key` in the editor.
    QLineEdit* type(FormListBox* lb, int row, int column, const char* text, Qt::Key key)
    {
        lb->editCell(row, column);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        if (!editor)
            return nullptr;
        editor->selectAll();
        QTest::keyClicks(editor, QString::fromLatin1(text));
        QTest::keyClick(editor, key);
        QApplication::processEvents();
        return editor;
    }
};

TEST_F(GridWidgets, OpenHandlersMakeTheValueColumnsEditable)
{
    struct Case {
        const char* list;
        int column;
        bool editable;
    };
    const Case cases[] = {{"lbAnnualData", 0, true}, {"lbAnnualData", 9, true}, {"lbQTRdata", 0, false},
                          {"lbQTRdata", 3, true},    {"lbPRTdata", 0, true},    {"lbPosition", 0, false},
                          {"lbPosition", 3, true},   {"lbmonthly", 2, true}};
    for (const Case& c : cases)
        EXPECT_EQ(list(c.list)->isCellEditable(1, c.column), c.editable) << c.list << " " << c.column;
    EXPECT_EQ(list("lbAnnualData")->columnAlignment(0), FormAlign::Centre);
    EXPECT_EQ(list("lbmonthly")->columnAlignmentOffset(1), -40);
    EXPECT_EQ(list("lbAnnualData")->defaultRowHeight(), list("lbAnnualData")->height() / 11 - 2);
}

TEST_F(GridWidgets, TypingIntoTheAnnualGridReachesTheRecordAndTabMovesOn)
{
    FormListBox* annual = list("lbAnnualData");
    ASSERT_TRUE(type(annual, 2, 6, "12.3456", Qt::Key_Tab));
    EXPECT_EQ(annual->cell(2, 6), "12.346");
    EXPECT_EQ(record.line(SSGRecord::AnnualSales + 2), "12.346");
    EXPECT_TRUE(cx.TextHasChanged);
    EXPECT_EQ(titleMarks, 1);
    // The edit went on to the next column with its text selected.
    EXPECT_EQ(annual->editingRow(), 2);
    EXPECT_EQ(annual->editingColumn(), 7);

    // A word typed over a value gives the cell its value back.
    ASSERT_TRUE(type(annual, 2, 6, "many", Qt::Key_Return));
    EXPECT_EQ(annual->cell(2, 6), "12.346");
    EXPECT_EQ(record.line(SSGRecord::AnnualSales + 2), "12.346");
}

TEST_F(GridWidgets, TypingIntoThePositionGridReachesTheRecord)
{
    form->tabPanel()->setValue(6);
    FormListBox* position = list("lbPosition");
    ASSERT_TRUE(type(position, 0, 1, "250", Qt::Key_Return));
    EXPECT_EQ(record.line(SSGRecord::PositionCurrent), "250.0");
    EXPECT_EQ(position->cell(0, 1), "250.0");
    EXPECT_TRUE(cx.TextHasChanged);
}

} // namespace
