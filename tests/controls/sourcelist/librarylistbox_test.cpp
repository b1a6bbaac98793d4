// SPDX-License-Identifier: GPL-3.0-or-later
// The source list driven by real mouse, key and wheel events: selection, row buttons, renaming in
// place, scrolling, the scroll bar's rule, the resize grip, and what the list draws where.
#include "controls/sourcelist/librarylistbox.h"

#include <QApplication>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

struct Fixture {
    QWidget window;
    LibraryListbox* list;
    LibraryListboxList* canvas;
    explicit Fixture(int rowCount = 5, QSize size = QSize(125, 337))
    {
        window.resize(400, 700);
        list = new LibraryListbox(&window);
        list->setGeometry(0, 0, size.width(), size.height());
        list->SetHeaderText(QStringLiteral("Source"));
        list->InlineEditable = true;
        canvas = list->LibraryList();
        for (int i = 0; i < rowCount; ++i)
            list->addRow(i == 0 ? QStringLiteral("Stock Library") : QStringLiteral("Portfolio %1").arg(i));
        window.show();
        QApplication::setActiveWindow(&window);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    // Press, release, then the second press that Qt marks as a double click, and its release.
    void doubleClick(QPoint at, QPoint second = {})
    {
        if (second.isNull())
            second = at;
        QTest::mouseClick(canvas, Qt::LeftButton, {}, at);
        QTest::mouseDClick(canvas, Qt::LeftButton, {}, second);
        QTest::mouseRelease(canvas, Qt::LeftButton, {}, second);
    }
    // A point inside row r (first row shown: 0), in the canvas's coordinates.
    QPoint row(int r, int x = 30) const { return QPoint(x, canvas->HeaderHeight() + 4 + r * canvas->RowHeight() + 6); }
};

std::shared_ptr<LibraryListboxRowButton> RedButton()
{
    QPixmap image(14, 14);
    image.fill(Qt::red);
    QPixmap opaque(14, 14);
    opaque.fill(Qt::black);
    return std::make_shared<LibraryListboxRowButton>(image, opaque, opaque, opaque);
}

}  // namespace

TEST(LibraryListbox, mouse_and_arrow_keys_select_rows)
{
    Fixture f;
    QSignalSpy change(f.list, &LibraryListbox::Change);
    EXPECT_EQ(f.list->SelectedIndex(), -1);
    QTest::mouseClick(f.canvas, Qt::LeftButton, {}, f.row(2));
    EXPECT_EQ(f.list->SelectedIndex(), 2);
    EXPECT_EQ(change.count(), 1);
    QTest::mouseClick(f.canvas, Qt::LeftButton, {}, f.row(2), 1000);   // same row: no change
    EXPECT_EQ(change.count(), 1);
    QTest::mouseClick(f.canvas, Qt::LeftButton, {}, QPoint(30, 8), 1000);   // header: ignored
    QTest::mouseClick(f.canvas, Qt::LeftButton, {}, f.row(8), 1000);        // below the rows
    EXPECT_EQ(f.list->SelectedIndex(), 2);
    EXPECT_TRUE(f.canvas->hasFocus());
    QTest::keyClick(f.canvas, Qt::Key_Down);
    EXPECT_EQ(f.list->SelectedIndex(), 3);
    for (int i = 0; i < 6; ++i)
        QTest::keyClick(f.canvas, Qt::Key_Up);
    EXPECT_EQ(f.list->SelectedIndex(), 0);   // clamped at the top
    EXPECT_EQ(change.count(), 5);
    f.list->SetSelectedIndex(f.list->ListCount());   // one past the end deselects
    EXPECT_EQ(f.list->SelectedIndex(), -1);
}

TEST(LibraryListbox, a_press_on_the_top_pixels_of_a_row_selects_the_row_above)
{
    Fixture f;
    const int hh = f.canvas->HeaderHeight();
    QTest::mouseClick(f.canvas, Qt::LeftButton, {}, QPoint(30, hh + 2 + 18));   // first pixel row of row 1
    EXPECT_EQ(f.list->SelectedIndex(), 0);
    QTest::mouseClick(f.canvas, Qt::LeftButton, {}, QPoint(30, hh + 4 + 18), 1000);
    EXPECT_EQ(f.list->SelectedIndex(), 1);
}

TEST(LibraryListbox, row_button_hovers_presses_and_reports_its_row)
{
    Fixture f;
    auto button = RedButton();
    button->visibleWhenNotSelected = true;
    f.list->SetRowButton(1, button);   // redraws, which places the button
    EXPECT_EQ(button->x, 125 - 14 - 5);
    EXPECT_EQ(button->y, 2);
    QSignalSpy action(f.list, &LibraryListbox::RowButtonAction);
    QSignalSpy change(f.list, &LibraryListbox::Change);
    const QPoint over = f.row(1, button->x + 7);
    QTest::mouseMove(f.canvas, over);
    EXPECT_TRUE(button->isHovered());
    QTest::mouseMove(f.canvas, f.row(1, 20));
    EXPECT_FALSE(button->isHovered());
    QTest::mousePress(f.canvas, Qt::LeftButton, {}, over);
    EXPECT_TRUE(button->isClicked());
    QTest::mouseRelease(f.canvas, Qt::LeftButton, {}, over);
    EXPECT_FALSE(button->isClicked());
    ASSERT_EQ(action.count(), 1);
    EXPECT_EQ(action[0][0].toInt(), 1);
    EXPECT_EQ(change.count(), 0);   // a press on the button does not select
    // released away from the button: no action
    QTest::mousePress(f.canvas, Qt::LeftButton, {}, over, 1000);
    QTest::mouseRelease(f.canvas, Qt::LeftButton, {}, f.row(1, 20));
    EXPECT_EQ(action.count(), 1);
}

TEST(LibraryListbox, double_click_renames_return_commits_escape_cancels)
{
    Fixture f;
    QSignalSpy renamed(f.list, &LibraryListbox::RowTextChanged);
    QLineEdit* field = f.list->rowEditField();
    f.doubleClick(f.row(2));
    ASSERT_TRUE(f.list->IsEditing());
    EXPECT_TRUE(field->isVisible());
    EXPECT_EQ(field->text(), QStringLiteral("Portfolio 2"));
    EXPECT_EQ(f.list->List(2), QString());   // the row shows no text while edited
    EXPECT_EQ(field->x(), 6);
    EXPECT_EQ(f.list->EditAreaWidth(), 115);
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("Growth"));
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_FALSE(field->isVisible());
    EXPECT_EQ(f.list->List(2), QStringLiteral("Growth"));
    ASSERT_EQ(renamed.count(), 1);   // reported once, though hiding the field also ends the focus
    EXPECT_EQ(renamed[0][0].toInt(), 2);

    f.doubleClick(f.row(3));
    ASSERT_TRUE(f.list->IsEditing());
    QTest::keyClicks(field, QStringLiteral("Junk"));
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_EQ(f.list->List(3), QStringLiteral("Portfolio 3"));
    EXPECT_EQ(renamed.count(), 1);

    // a change of letter case only is a rename
    f.doubleClick(f.row(3));
    field->setText(QStringLiteral("PORTFOLIO 3"));
    QTest::keyClick(field, Qt::Key_Enter);
    EXPECT_EQ(f.list->List(3), QStringLiteral("PORTFOLIO 3"));
    EXPECT_EQ(renamed.count(), 2);

    // clicking elsewhere commits like Return
    f.doubleClick(f.row(4));
    field->setText(QStringLiteral("Income"));
    QTest::mouseClick(f.canvas, Qt::LeftButton, {}, f.row(1), 2000);
    EXPECT_EQ(f.list->List(4), QStringLiteral("Income"));
    EXPECT_EQ(renamed.count(), 3);
}

TEST(LibraryListbox, the_library_row_and_slow_or_distant_clicks_start_no_rename)
{
    Fixture f;
    f.doubleClick(f.row(0));
    EXPECT_FALSE(f.list->IsEditing());
    EXPECT_EQ(f.list->List(0), QStringLiteral("Stock Library"));
    const int interval = QApplication::doubleClickInterval();
    QTest::mouseClick(f.canvas, Qt::LeftButton, {}, f.row(2), 1000);
    QTest::mouseClick(f.canvas, Qt::LeftButton, {}, f.row(2), interval + 50);
    EXPECT_FALSE(f.list->IsEditing());
    f.doubleClick(f.row(2), f.row(2) + QPoint(6, 0));   // 6 pixels apart
    EXPECT_FALSE(f.list->IsEditing());
    f.doubleClick(f.row(2), f.row(2) + QPoint(5, 5));   // within 5 pixels
    EXPECT_TRUE(f.list->IsEditing());
    QTest::keyClick(f.list->rowEditField(), Qt::Key_Escape);
    f.list->InlineEditable = false;
    f.doubleClick(f.row(2));
    EXPECT_FALSE(f.list->IsEditing());
}

TEST(LibraryListbox, scroll_bar_shows_when_rows_exceed_whole_visible_rows)
{
    struct Case { int height; int rows; bool shown; int maximum; } cases[] = {
        {663, 36, false, 0}, {663, 37, true, 1}, {115, 6, true, 1}, {115, 5, false, 0}, {15, 0, false, 0},
        {10, 0, true, 1},   // shorter than its header
    };
    for (const Case& c : cases) {
        Fixture f(c.rows, QSize(125, c.height));
        SCOPED_TRACE(c.height * 100 + c.rows);
        EXPECT_EQ(!f.list->ListScrollBar()->isHidden(), c.shown);
        EXPECT_EQ(f.list->ListScrollBar()->maximum(), c.maximum);
    }
    // removing rows until they fit hides it again and resets the value
    Fixture f(40, QSize(125, 337));
    f.list->ListScrollBar()->setValue(5);
    while (f.list->ListCount() > 17)
        f.list->removeRow(f.list->ListCount() - 1);
    EXPECT_TRUE(f.list->ListScrollBar()->isHidden());
    EXPECT_EQ(f.list->ListScrollBar()->value(), 0);
}

TEST(LibraryListbox, selecting_below_the_shown_rows_scrolls_it_into_view)
{
    Fixture f(40, QSize(125, 338));   // list height 338 - header 15: 17 whole rows... of 18
    f.list->SetSelectedIndex(30);
    EXPECT_EQ(f.list->ListScrollBar()->value(), 14);
    f.list->SetSelectedIndex(2);
    EXPECT_EQ(f.list->ListScrollBar()->value(), 2);
}

TEST(LibraryListbox, wheel_scrolls_whole_rows_when_the_bar_shows)
{
    Fixture f(40);
    QScrollBar* bar = f.list->ListScrollBar();
    ASSERT_FALSE(bar->isHidden());
    const QPoint at = f.row(3);
    QWheelEvent down(at, f.canvas->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                     Qt::NoScrollPhase, false);
    QApplication::sendEvent(f.canvas, &down);
    EXPECT_EQ(bar->value(), QApplication::wheelScrollLines());
    QWheelEvent up(at, f.canvas->mapToGlobal(at), QPoint(), QPoint(0, 240), Qt::NoButton, Qt::NoModifier,
                   Qt::NoScrollPhase, false);
    QApplication::sendEvent(f.canvas, &up);
    EXPECT_EQ(bar->value(), 0);   // kept within the range
    // a click now maps to the rows shown
    bar->setValue(10);
    QTest::mouseClick(f.canvas, Qt::LeftButton, {}, f.row(1));
    EXPECT_EQ(f.list->SelectedIndex(), 11);
}

TEST(LibraryListbox, grip_drags_the_right_edge_and_keeps_a_minimum_width)
{
    Fixture f;
    QSignalSpy resized(f.list, &LibraryListbox::Resized);
    const QPoint grip(123, 8);   // right end of the header, canvas coordinates
    QTest::mousePress(f.canvas, Qt::LeftButton, {}, grip);
    QTest::mouseMove(f.canvas, grip + QPoint(40, 0));
    EXPECT_EQ(f.list->width(), 165);
    QTest::mouseMove(f.canvas, grip + QPoint(-300, 0));
    EXPECT_EQ(f.list->width(), LibraryListbox::MinimumWidth);
    QTest::mouseRelease(f.canvas, Qt::LeftButton, {}, grip + QPoint(-300, 0));
    int sum = 0;
    for (const auto& args : resized)
        sum += args[0].toInt();
    EXPECT_EQ(sum, LibraryListbox::MinimumWidth - 125);   // the owner hears what the edge moved
    EXPECT_EQ(f.canvas->width(), LibraryListbox::MinimumWidth);
    EXPECT_EQ(f.list->SelectedIndex(), -1);   // the grip press selected nothing

    // with the grip off the edge stays
    f.list->SetResizeable(false);
    const int w = f.list->width();
    QTest::mousePress(f.canvas, Qt::LeftButton, {}, QPoint(w - 1, 100));
    QTest::mouseMove(f.canvas, QPoint(w + 50, 100));
    QTest::mouseRelease(f.canvas, Qt::LeftButton, {}, QPoint(w + 50, 100));
    EXPECT_EQ(f.list->width(), w);
}

TEST(LibraryListbox, rebuilding_rows_resets_the_selection)
{
    Fixture f;
    f.list->SetSelectedIndex(2);
    QSignalSpy change(f.list, &LibraryListbox::Change);
    f.list->deleteAllRows();
    EXPECT_EQ(f.list->SelectedIndex(), -1);
    EXPECT_EQ(change.count(), 1);
    EXPECT_EQ(f.list->LastIndex(), -1);
    for (int i = 0; i < 3; ++i)
        f.list->addRow(QStringLiteral("r%1").arg(i));
    f.list->SetSelectedIndex(2);
    EXPECT_EQ(change.count(), 2);
    // inserting above keeps the same row selected
    f.list->insertRow(1, QStringLiteral("new"));
    EXPECT_EQ(f.list->SelectedIndex(), 3);
    EXPECT_EQ(f.list->LastIndex(), 1);
    f.list->insertRow(f.list->ListCount(), QStringLiteral("x"));   // cannot append
    EXPECT_EQ(f.list->ListCount(), 4);
    f.list->removeRow(3);
    EXPECT_EQ(f.list->SelectedIndex(), -1);
    EXPECT_EQ(change.count(), 3);
}

TEST(LibraryListbox, rendering_puts_header_selection_button_and_frame_in_place)
{
    Fixture f;
    f.list->SetSelectedIndex(1);
    f.list->SetRowButton(1, RedButton());
    const QImage img = f.canvas->grab().toImage().convertToFormat(QImage::Format_RGB32);
    img.save(QStringLiteral("/tmp/kvr_sourcelist.png"));
    const int W = img.width(), H = img.height(), hh = 15;
    ASSERT_EQ(W, 125);
    auto at = [&](int x, int y) { return QColor(img.pixel(x, y)); };
    EXPECT_EQ(at(5, 0), QColor(0, 0, 0));   // the frame overdraws the dark top line...
    EXPECT_EQ(at(5, 1), QColor(233, 233, 233));   // ...then the light line
    EXPECT_EQ(at(5, hh + 1), QColor(102, 102, 102));   // separator below the header
    // header gradient: line i of 15 mixes (229,229,229) into (140,140,140)
    EXPECT_EQ(at(5, 1 + 8), QColor(int(140.0 * 8 / 15 + 229.0 * 7 / 15), int(140.0 * 8 / 15 + 229.0 * 7 / 15),
                                   int(140.0 * 8 / 15 + 229.0 * 7 / 15)));
    EXPECT_EQ(at(W - 11, 8), QColor(85, 85, 85));   // grip
    EXPECT_EQ(at(W - 10, 8), QColor(220, 220, 220));
    // the selected row (row 1) from y = 17 + 18: its top line, then the blue gradient
    const int top = hh + 2 + 18;
    EXPECT_EQ(at(3, top), QColor(15, 145, 224));
    EXPECT_EQ(at(3, top + 9), QColor(40, 144, 224));
    EXPECT_EQ(at(3, top - 1), QColor(231, 237, 246));   // row 0 unselected
    EXPECT_EQ(at(3, top + 18), QColor(231, 237, 246));
    EXPECT_EQ(at(W - 19 + 3, top + 2 + 3), QColor(255, 0, 0));   // the button at x 106, y 2 in the row
    // the black outline
    EXPECT_EQ(at(0, 100), QColor(0, 0, 0));
    EXPECT_EQ(at(W - 1, 100), QColor(0, 0, 0));
    EXPECT_EQ(at(60, H - 1), QColor(0, 0, 0));
    // white bold text of the selected row lies inside it
    bool white = false;
    for (int x = 6; x < 60; ++x)
        for (int y = top; y < top + 18; ++y)
            white = white || at(x, y) == QColor(255, 255, 255);
    EXPECT_TRUE(white);

    f.canvas->setEnabled(false);   // an inactive window draws the selection flat
    const QImage off = f.canvas->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(QColor(off.pixel(3, top + 9)), QColor(164, 180, 203));
}
