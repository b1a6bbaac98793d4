// SPDX-License-Identifier: GPL-3.0-or-later
// The grid handlers on the real analysis form: typing into a cell and ending the edit
// reaches the stock record.
#include "engine/conversions/conversions.h"
#include "support/celledit.h"
#include "support/analysisformhost.h"
#include "analysis/entry/gridentry.h"
#include "analysis/widgetformview.h"
#include "analysis/form/formtables.h"
#include "engine/record/ssgrecord.h"
#include "controls/form/formbuilder.h"
#include "controls/form/formtabpanel.h"
#include "controls/kinds/formlistbox.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {

// These tests drive the same grid handlers through real list widgets: an editor is opened, keys
// are sent to it, and the finished edit travels through the bound handler to `record` and `st`.
// The fixture binds the handlers and then builds the form, so each test starts with a working
// window. `type` carries most edits from opening the cell to the closing key. Key presses reach
// whichever widget has focus, so a grid must be on the showing tab before it is edited.
struct GridWidgets : ::testing::Test, AnalysisFormHost {
    SSGRecord record;
    AnalysisState st;
    ConversionContext cx{st};
    int titleMarks = 0;

    GridWidgets()
    {
        // Binding comes before `build()` so the handlers are in place when the form is made. The
        // callback creates a new context for each event, and `view` is dereferenced only then.
        // `titleMarks` counts the title requests, the only step given a body here.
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
        // The editor is found through keyboard focus, so a cell that opens none gives a null
        // result, which callers can assert on.
        lb->editCell(row, column);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        if (!editor)
            return nullptr;
        editor->selectAll();
        // Typing an empty string sends no key and would leave the selected text in place, so
        // clearing a cell takes a Backspace on the selection.
        if (*text)
            QTest::keyClicks(editor, QString::fromLatin1(text));
        else
            QTest::keyClick(editor, Qt::Key_Backspace);   // empties the cell
        QTest::keyClick(editor, key);
        QApplication::processEvents();
        // The closing key may already have ended this editor, so callers use the pointer only to
        // tell that one had opened.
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
    // Column 0 is closed to editing in the three grids whose rows have fixed labels here, and open
    // in the annual and history grids.
    const Case cases[] = {{"lbAnnualData", 0, true}, {"lbAnnualData", 9, true}, {"lbQTRdata", 0, false},
                          {"lbQTRdata", 3, true},    {"lbPRTdata", 0, true},    {"lbPosition", 0, false},
                          {"lbPosition", 3, true},   {"lbmonthly", 2, true},    {"lbExtended", 0, false},
                          {"lbExtended", 1, true},   {"lbExtended", 2, true}};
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
    EXPECT_TRUE(st.TextHasChanged);
    EXPECT_EQ(titleMarks, 1);
    // The edit went on to the next column with its text selected.
    EXPECT_EQ(annual->editingRow(), 2);
    EXPECT_EQ(annual->editingColumn(), 7);

    // A word typed over a value gives the cell its value back.
    ASSERT_TRUE(type(annual, 2, 6, "many", Qt::Key_Return));
    // The value comes back already masked, as the first edit left it, not as the 12.3456 that was
    // typed.
    EXPECT_EQ(annual->cell(2, 6), "12.346");
    EXPECT_EQ(record.line(SSGRecord::AnnualSales + 2), "12.346");
}

TEST_F(GridWidgets, TypingIntoThePositionGridReachesTheRecord)
{
    // The position grid is on tab 6, and its editor can take focus only while that tab is showing.
    form->tabPanel()->setValue(6);
    FormListBox* position = list("lbPosition");
    ASSERT_TRUE(type(position, 0, 1, "250", Qt::Key_Return));
    EXPECT_EQ(record.line(SSGRecord::PositionCurrent), "250.0");
    EXPECT_EQ(position->cell(0, 1), "250.0");
    EXPECT_TRUE(st.TextHasChanged);
}

TEST_F(GridWidgets, DataGridsStripeTheirRowsLikeTheLibraryLists)
{
    // Each grid is paired with the tab that holds it, because only a visible grid can be compared
    // by its pixels.
    const std::pair<const char*, int> grids[] = {{"lbQTRdata", 0}, {"lbAnnualData", 0}, {"lbPosition", 6},
                                                 {"lbPRTdata", 7},  {"lbmonthly", 7},    {"lbExtended", 7}};
    for (const auto& [name, tab] : grids) {
        form->tabPanel()->setValue(tab);
        FormListBox* lb = list(name);
        ASSERT_TRUE(lb) << name;
        ASSERT_GE(lb->rowCount(), 2) << name;
        // A selection highlight would cover the stripe colour.
        lb->clearSelection();
        // Empty cells, so only the background shows where the pixels are read.
        for (int r = 0; r < 2; ++r)
            lb->setCell(r, 1, QString());
        const QImage shot = lb->viewport()->grab().toImage();
        for (int r = 0; r < 2; ++r) {
            const QRect cell = lb->visualRect(lb->model()->index(r, 1));
            // The cell rectangle is in logical units while the grabbed image is in device pixels,
            // so the point is scaled. At a ratio of 2, a centre at 50,10 is read at 100,20.
            const QColor seen = shot.pixelColor(cell.center() * shot.devicePixelRatio());
            EXPECT_EQ(seen, r == 0 ? QColor(0xED, 0xF3, 0xFE) : QColor(Qt::white)) << name << " row " << r;
        }
    }
}

TEST_F(GridWidgets, DebtAndSharesTypedIntoTheExtendedGridReachTheirYearsLines)
{
    form->tabPanel()->setValue(7);
    FormListBox* extended = list("lbExtended");
    EXPECT_EQ(extended->columnAlignment(0), FormAlign::Centre);
    EXPECT_EQ(extended->columnAlignment(2), FormAlign::Right);
    EXPECT_EQ(extended->columnAlignmentOffset(1), -40);
    EXPECT_EQ(extended->defaultRowHeight(), extended->height() / 11);

    // A double click on the newest year's debt opens its editor.
    QLineEdit* editor = openCellEditor(extended, 9, 1);
    ASSERT_TRUE(editor);
    QTest::keyClicks(editor, QStringLiteral("1234.56"));
    QTest::keyClick(editor, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(extended->cell(9, 1), "1234.6");
    EXPECT_EQ(record.line(SSGRecord::AnnualDebt + 9), "1234.6");
    EXPECT_TRUE(st.TextHasChanged);
    // Extended commits set the changed flag but leave the title alone, whereas an annual commit
    // asks for it once.
    EXPECT_EQ(titleMarks, 0);
    // Tab went on to the shares of the same year.
    EXPECT_EQ(extended->editingRow(), 9);
    EXPECT_EQ(extended->editingColumn(), 2);

    struct Case {
        int row, column;
        const char* typed;
        const char* cell;
        int line;
        const char* stored;
    };
    // The order matters: the word in the last case falls back to the 512.0 stored by the first.
    // Clearing the debt empties its record line as well, which differs from the annual grid, where
    // an emptied cell leaves the record untouched.
    const Case cases[] = {
        {0, 2, "512", "512.0", SSGRecord::AnnualSharesOutstanding, "512.0"},
        {9, 1, "", "", SSGRecord::AnnualDebt + 9, ""},
        {0, 2, "lots", "512.0", SSGRecord::AnnualSharesOutstanding, "512.0"},   // a word keeps the value
    };
    for (const Case& c : cases) {
        type(extended, c.row, c.column, c.typed, Qt::Key_Return);
        EXPECT_EQ(extended->cell(c.row, c.column), c.cell) << c.row << "," << c.column << " " << c.typed;
        EXPECT_EQ(record.line(c.line), c.stored) << c.row << "," << c.column << " " << c.typed;
    }

    // The year column opens no editor.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    const QRect year = extended->visualRect(extended->model()->index(4, 0));
    QTest::mouseClick(extended->viewport(), Qt::LeftButton, {}, year.center());
    QTest::mouseDClick(extended->viewport(), Qt::LeftButton, {}, year.center());
    EXPECT_FALSE(qobject_cast<QLineEdit*>(QApplication::focusWidget()));
}

} // namespace
