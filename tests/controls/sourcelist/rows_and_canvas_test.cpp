// SPDX-License-Identifier: GPL-3.0-or-later
// Row buttons' hit area and looks, row layout, the edit field's place over a row with a picture,
// and the double-buffered canvas's buffer events.
#include "controls/sourcelist/librarylistbox.h"

#include <QLineEdit>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

namespace {

std::shared_ptr<LibraryListboxRowButton> Button(int w = 14, int h = 14)
{
    QPixmap image(w, h);
    image.fill(Qt::red);
    QPixmap black(w, h);
    black.fill(Qt::black);
    QPixmap white(w, h);
    white.fill(Qt::white);
    return std::make_shared<LibraryListboxRowButton>(image, black, white, black);
}

class Probe : public SimpleDoubleBufferCanvas {
public:
    QStringList log;
    QColor penAtStart;
    QColor fillAtStart;
protected:
    void AboutToUpdateBufferSize() override { log << "about"; }
    void BufferSizeChanged() override { log << "changed"; }
    void Open() override { log << "open"; }
    void Paint(QPainter& g) override
    {
        log << QString("paint %1x%2").arg(g.device()->width()).arg(g.device()->height());
        penAtStart = g.pen().color();
        fillAtStart = static_cast<QImage*>(g.device())->pixelColor(3, 3);
        g.setPen(Qt::red);
        g.fillRect(0, 0, 5, 5, Qt::red);
    }
};

}  // namespace

TEST(LibraryListboxRowButton, hit_area_and_looks_follow_the_mouse)
{
    auto b = Button();
    b->x = 10;
    b->y = 2;
    EXPECT_TRUE(b->mouseDown(24, 16));    // x + width is inside
    EXPECT_TRUE(b->isClicked());
    EXPECT_FALSE(b->mouseUp(25, 2));      // one past is outside; the press ends all the same
    EXPECT_FALSE(b->isClicked());
    EXPECT_TRUE(b->mouseMove(12, 5));     // hover on
    EXPECT_TRUE(b->mouseMove(-1, -1));    // withdrawn: both flags clear
    EXPECT_FALSE(b->mouseMove(-1, -1));
    b->visible = false;
    EXPECT_FALSE(b->mouseDown(12, 5));
    EXPECT_FALSE(b->mouseMove(12, 5));
    EXPECT_FALSE(b->mouseUp(12, 5));
}

TEST(LibraryListboxRow, drag_reports_only_edge_crossings)
{
    LibraryListboxRow row(QStringLiteral("r"));
    EXPECT_FALSE(row.MouseDown(1, 1));   // no button
    row.button = Button();
    ASSERT_TRUE(row.MouseDown(5, 5));
    EXPECT_TRUE(row.MouseDrag(6, 6));    // the pointer state comes on with the first step
    EXPECT_FALSE(row.MouseDrag(7, 7));   // moving within: no change
    EXPECT_TRUE(row.MouseDrag(40, 6));   // out: normal look
    EXPECT_FALSE(row.button->isClicked());
    EXPECT_FALSE(row.MouseDrag(50, 6));
    EXPECT_TRUE(row.MouseDrag(5, 5));    // back: pressed again
    EXPECT_TRUE(row.button->isClicked());
}

TEST(LibraryListboxRow, places_picture_and_button_and_draws_the_pressed_mask)
{
    LibraryListboxRow row(QStringLiteral("Growth"));
    QPixmap pic(16, 16);
    pic.fill(Qt::green);
    row.rowPicture = pic;
    row.button = Button(14, 15);
    row.selected = true;
    QImage img(125, 18, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::white);
    {
        QPainter g(&img);
        row.Paint(g);
    }
    EXPECT_EQ(img.pixelColor(6, 1), QColor(Qt::green));   // picture top-left at (6, 1)
    EXPECT_EQ(img.pixelColor(5, 1), QColor(Qt::white));
    EXPECT_EQ(row.button->x, 106);
    EXPECT_EQ(row.button->y, 1);   // 1.5 truncated
    EXPECT_EQ(img.pixelColor(110, 5), QColor(Qt::red));   // black mask: opaque
    row.button->mouseDown(110, 5);
    img.fill(Qt::white);
    {
        QPainter g(&img);
        row.Paint(g);
    }
    EXPECT_EQ(img.pixelColor(110, 5), QColor(Qt::white));   // white pressed mask: transparent
}

TEST(LibraryListbox, edit_field_sits_after_the_row_picture)
{
    QWidget window;
    auto* list = new LibraryListbox(&window);
    list->setGeometry(0, 0, 125, 337);
    list->InlineEditable = true;
    for (int i = 0; i < 3; ++i)
        list->addRow(QStringLiteral("A rather long portfolio name %1").arg(i));
    QPixmap pic(16, 16);
    pic.fill(Qt::blue);
    list->SetRowPicture(1, pic);
    window.show();
    list->SetSelectedIndex(1);
    QMetaObject::invokeMethod(list->LibraryList(), "StartEdit", Q_ARG(int, 1), Q_ARG(int, 36));
    ASSERT_TRUE(list->IsEditing());
    EXPECT_EQ(list->rowEditField()->geometry(), QRect(24, 36, 97, 20));   // text wider than the room
    QTest::keyClick(list->rowEditField(), Qt::Key_Escape);
    for (int i = 0; i < 30; ++i)
        list->addRow(QStringLiteral("x"));
    QMetaObject::invokeMethod(list->LibraryList(), "StartEdit", Q_ARG(int, 1), Q_ARG(int, 36));
    EXPECT_EQ(list->EditAreaWidth(), 81);   // the scroll bar takes 16
    QTest::keyClicks(list->rowEditField(), QStringLiteral("ab"));
    EXPECT_LT(list->rowEditField()->width(), 81);   // shrinks with its text
}

TEST(SimpleDoubleBufferCanvas, buffer_follows_the_size_and_starts_each_paint_clean)
{
    Probe c;
    c.resize(40, 30);
    c.show();
    EXPECT_TRUE(c.IsDoubleBuffered());
    c.log.clear();
    QImage out(40, 30, QImage::Format_ARGB32);
    c.render(&out);
    c.render(&out);
    EXPECT_EQ(c.log, (QStringList{"about", "changed", "paint 40x30", "paint 40x30"}));
    EXPECT_EQ(c.penAtStart, QColor(Qt::black));
    EXPECT_EQ(c.fillAtStart, c.palette().color(QPalette::Window));   // last paint's red is gone
    EXPECT_EQ(out.pixelColor(2, 2), QColor(Qt::red));
    c.log.clear();
    c.resize(50, 20);
    c.render(&out);
    EXPECT_EQ(c.log, (QStringList{"about", "changed", "paint 50x20"}));
}
