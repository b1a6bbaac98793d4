// SPDX-License-Identifier: GPL-3.0-or-later
// The Performance tab's tables on the real form: their set-up, the colours of the percent
// changes, the grey rows without a year-ago total, consumed presses and "Edit Data".
#include "support/analysisformhost.h"
#include "analysis/performance/performancetables.h"
#include "controls/form/formtabpanel.h"
#include "controls/kinds/formlistbox.h"
#include "printto.h"

#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Exercises the two tables on the real form through painting and simulated clicks, after checking
// the colour rules on their own. The fixture binds the handlers, builds the form and turns to the
// Performance tab, so each test starts with both tables showing. Painting tests set cell texts,
// grab the widget and then read cell tags or pixels; press tests click and check that nothing was
// selected, focused or moved. The colours are 0xRRGGBB values, compared directly with the tags.
constexpr int Red = 0xFF0000, Blue = 0x0000FF, Black = 0x000000, Green = 0x009900;

TEST(PerformanceTableColours, PercentChangesAreColouredBySize)
{
    // The limits are zero, 10 and 15: zero or below is red, as is text without a number; under 10
    // is blue; 10 to 15 inclusive is black; above 15 is green. "1,250.0%" also tests the thousands
    // comma, since reading only the 1 would give blue.
    const std::pair<const char*, int> cases[] = {
        {"-5.0%", Red}, {"0.0%", Red}, {".0%", Red}, {"", Red}, {"NMF", Red},
        {"9.9%", Blue}, {"0.1%", Blue},
        {"10.0%", Black}, {"15.0%", Black},
        {"15.1%", Green}, {"1,250.0%", Green},
    };
    for (const auto& [text, colour] : cases)
        EXPECT_EQ(PercentChangeColor(QString::fromLatin1(text)), colour) << text;
}

TEST(PerformanceTableColours, OnlyTheChangeColumnsAreColoured)
{
    // Column 4 of the quarterly table is a margin, not a change, so it stays out although it holds
    // a percentage.
    for (int column = 0; column < 8; ++column)
        EXPECT_EQ(IsPercentChangeColumn(QStringLiteral("lbQtrPRT"), column), column == 2 || column == 5 || column == 7)
            << column;
    for (int column = 0; column < 7; ++column)
        EXPECT_EQ(IsPercentChangeColumn(QStringLiteral("lbYrPRT"), column), column >= 4) << column;
}

struct PerformanceTables : ::testing::Test {
    AnalysisFormHost f;
    PerformanceTables()
    {
        // The handlers go into the host's table first, and the form is then built from that host.
        BindPerformanceTableHandlers(f.host);
        f.build();
        f.form->tabPanel()->setValue(3);   // Performance
    }
    FormListBox& table(const char* name) { return *f.form->find<FormListBox>(QString::fromLatin1(name)); }
    // The point is in viewport coordinates, so clicks using it must be sent to the viewport, not
    // to the list itself.
    QPoint cellCentre(FormListBox& l, int row, int column)
    {
        return l.visualRect(l.model()->index(row, column)).center();
    }
};

TEST_F(PerformanceTables, HeaderAndSixteenRowsFillEachTableRightAligned)
{
    for (const char* name : {"lbQtrPRT", "lbYrPRT"}) {
        FormListBox& t = table(name);
        // Seventeen is the header plus sixteen rows, in whole pixels: a table 350 pixels high
        // would get rows of 20 and leave 10 over.
        EXPECT_EQ(t.defaultRowHeight(), t.height() / 17) << name;
        EXPECT_EQ(t.rowHeight(0), t.height() / 17) << name;
        for (int column = 0; column < t.columnCount(); ++column)
            EXPECT_EQ(t.columnAlignment(column), FormAlign::Right) << name << column;
    }
}

TEST_F(PerformanceTables, PaintingTagsEachChangeCellWithTheColourOfItsText)
{
    FormListBox& q = table("lbQtrPRT");
    q.setCell(0, 1, QStringLiteral("120.0"));
    q.setCell(0, 2, QStringLiteral("12.0%"));
    q.setCell(0, 4, QStringLiteral("20.0%"));
    q.setCell(0, 5, QStringLiteral("-3.0%"));
    q.setCell(0, 7, QStringLiteral("22.5%"));
    FormListBox& y = table("lbYrPRT");
    y.setCell(1, 4, QStringLiteral("8.0%"));
    // The tags are set while the cells paint, so both tables must be grabbed before any tag is
    // read.
    q.grab();
    y.grab();
    EXPECT_EQ(q.cellTag(0, 2), QVariant(Black));
    EXPECT_EQ(q.cellTag(0, 5), QVariant(Red));
    EXPECT_EQ(q.cellTag(0, 7), QVariant(Green));
    EXPECT_EQ(q.cellTag(3, 7), QVariant(Red));   // an empty change cell reads as zero
    EXPECT_FALSE(q.cellTag(0, 1).isValid());
    EXPECT_FALSE(q.cellTag(0, 4).isValid());     // "% Sales" is never coloured
    EXPECT_EQ(y.cellTag(1, 4), QVariant(Blue));
    EXPECT_FALSE(y.cellTag(1, 2).isValid());

    // The text is drawn in that colour.
    const QImage shot = q.viewport()->grab().toImage();
    const QRect cell = q.visualRect(q.model()->index(0, 7));
    bool green = false, black = false;
    for (int x = cell.left(); x <= cell.right(); ++x)
        for (int yy = cell.top(); yy <= cell.bottom(); ++yy) {
            const QColor c = shot.pixelColor(x, yy);
            // Full text green (0, 153, 0) passes easily, and the margin of 60 leaves out greyish
            // edge pixels. Its lightness is about 76, so the limit of 40 below catches only
            // near-black ink.
            green = green || (c.green() > c.red() + 60 && c.green() > c.blue() + 60);
            black = black || c.lightness() < 40;
        }
    EXPECT_TRUE(green);
    EXPECT_FALSE(black);
}

TEST_F(PerformanceTables, RowsWithoutAYearAgoTotalAreGrey)
{
    FormListBox& y = table("lbYrPRT");
    const QImage shot = y.viewport()->grab().toImage();
    const QColor grey(0xC8, 0xC8, 0xC8);
    // Samples three pixels in from the cell's top left corner, clear of its border and of the
    // right-aligned text.
    const auto at = [&](int row, int column) {
        const QRect r = y.visualRect(y.model()->index(row, column));
        return shot.pixelColor(r.left() + 3, r.top() + 3);
    };
    // A change needs the total four rows further down. Row 12 would need row 16, which the table
    // doesn't have, so rows 12 to 15 are grey in the three change columns.
    for (int row = 12; row < 16; ++row)
        for (int column = 4; column < 7; ++column)
            EXPECT_EQ(at(row, column), grey) << row << "," << column;
    // These are the nearest neighbours above and to the left of the grey block, and a change cell
    // in the newest row.
    EXPECT_NE(at(11, 4), grey);
    EXPECT_NE(at(12, 3), grey);
    EXPECT_NE(at(0, 6), grey);
}

TEST_F(PerformanceTables, PressesOnTablesAndGroupHeadersAreConsumed)
{
    for (const char* name : {"lbQtrPRT", "lbYrPRT"}) {
        FormListBox& t = table(name);
        QTest::mouseClick(t.viewport(), Qt::LeftButton, {}, cellCentre(t, 2, 1));
        EXPECT_EQ(t.listIndex(), -1) << name;
    }
    for (const char* name : {"SalesHeader", "PretaxHeader", "EPSheader", "EditField1", "EditField2", "EditField3",
                             "EditField4"}) {
        auto* field = f.form->find<QLineEdit>(QString::fromLatin1(name));
        ASSERT_NE(field, nullptr) << name;
        // The cursor starts at 0 and the click lands near the right edge, where an ordinary line
        // edit would take focus and could move the cursor.
        field->setCursorPosition(0);
        QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(field->width() - 3, field->height() / 2));
        EXPECT_EQ(field->cursorPosition(), 0) << name;
        EXPECT_FALSE(field->hasSelectedText()) << name;
        EXPECT_FALSE(field->hasFocus()) << name;
    }
}

TEST_F(PerformanceTables, EditDataShowsTheExtendedDataTab)
{
    auto* label = f.form->find<QWidget>(QStringLiteral("stEditData"));
    ASSERT_NE(label, nullptr);
    QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(f.form->tabPanel()->value(), 7);
}

} // namespace
