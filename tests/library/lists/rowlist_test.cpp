// SPDX-License-Identifier: GPL-3.0-or-later
// The row list view as the user meets it: check boxes drawn and clicked, decimal points lined
// up on screen, coloured text readable on the selected row, rows dragged to a new place and
// columns widened by their header edge.
#include "controls/lists/rowlist.h"

#include <QApplication>
#include <QDropEvent>
#include <QHeaderView>
#include <QMimeData>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

std::unique_ptr<RowListView> makeView(const QList<QStringList>& rows, int columns, const QString& widths,
                                      RowListModel* model = nullptr)
{
    auto view = std::make_unique<RowListView>(nullptr, model);
    view->setColumnCount(columns);
    view->setHasHeading(true);
    for (int c = 0; c < columns; ++c)
        view->setHeading(c, QStringLiteral("H%1").arg(c));
    for (const QStringList& r : rows)
        view->addRow(r);
    view->resize(400, 200);
    view->setColumnWidths(widths);
    view->show();
    return view;
}

bool dark(QColor c) { return c.red() < 110 && c.green() < 110 && c.blue() < 110; }
bool reddish(QColor c) { return c.red() > 180 && c.green() < 110 && c.blue() < 110; }

int countIn(const QImage& shot, const QRect& r, bool (*test)(QColor))
{
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += test(shot.pixelColor(x, y)) ? 1 : 0;
    return n;
}

// The rightmost and leftmost columns of dark pixels inside a rectangle; -1 when none.
std::pair<int, int> inkSpan(const QImage& shot, const QRect& r)
{
    int left = -1, right = -1;
    for (int x = r.left(); x <= r.right(); ++x)
        for (int y = r.top(); y <= r.bottom(); ++y)
            if (dark(shot.pixelColor(x, y))) {
                if (left < 0)
                    left = x;
                right = x;
                break;
            }
    return {left, right};
}

} // namespace

TEST(RowListView, CheckBoxesAreDrawnTickedDiffersFromUntickedAndAClickToggles)
{
    auto view = makeView({{"AAPL", "Apple"}, {"BAC", "Bank"}}, 2, QStringLiteral("50%, 50%"));
    view->setCheckColumn(0);
    view->setChecked(0, true);
    const QImage shot = view->viewport()->grab().toImage();
    const QRect ticked = view->checkBoxRect(0), unticked = view->checkBoxRect(1);
    ASSERT_FALSE(ticked.isEmpty());
    // Both boxes have a frame; only the ticked one has a mark inside.
    const QRect inner = QRect(QPoint(2, 2), ticked.size() - QSize(4, 4));
    for (const QRect& box : {ticked, unticked}) {
        EXPECT_TRUE(dark(shot.pixelColor(box.left(), box.center().y()))) << box.top();
        EXPECT_TRUE(dark(shot.pixelColor(box.right(), box.center().y()))) << box.top();
    }
    EXPECT_GT(countIn(shot, inner.translated(ticked.topLeft()), dark), 6);
    EXPECT_EQ(countIn(shot, inner.translated(unticked.topLeft()), dark), 0);
    // The ticker's text starts right of the box.
    const QRect cell = view->visualRect(view->model()->index(1, 0));
    EXPECT_GT(view->cellTextRect(cell, 1, 0).left(), unticked.right());

    QSignalSpy actions(view.get(), &RowListView::cellAction);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, unticked.center());
    EXPECT_TRUE(view->isChecked(1));
    ASSERT_EQ(actions.size(), 1);
    EXPECT_EQ(actions[0], (QVariantList{1, 0}));
    // A click on the ticker beside the box selects the row and leaves its tick.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(cell.right() - 3, cell.center().y()));
    EXPECT_TRUE(view->isChecked(1));
    EXPECT_EQ(view->listIndex(), 1);
}

TEST(RowListView, DecimalPointsLineUpAtTheColumnsOffset)
{
    // One column of numbers with the same two decimals: their last digits end in one place,
    // and that place moves left with the offset.
    auto view = makeView({{"9.50"}, {"1,234.50"}, {"-12.50"}}, 1, QStringLiteral("100%"));
    struct Case { int offset; };
    int lastRight = -1;
    for (const Case c : {Case{-30}, Case{-50}}) {
        view->setColumnAlignment(0, RowListView::Align::Decimal, c.offset);
        const QImage shot = view->viewport()->grab().toImage();
        std::vector<int> rights, lefts;
        for (int r = 0; r < 3; ++r) {
            const auto [left, right] = inkSpan(shot, view->visualRect(view->model()->index(r, 0)));
            lefts.push_back(left);
            rights.push_back(right);
        }
        EXPECT_EQ(rights[0], rights[1]) << c.offset;
        EXPECT_EQ(rights[0], rights[2]) << c.offset;
        EXPECT_LT(lefts[1], lefts[0]) << c.offset;   // the wider number reaches further left
        if (lastRight >= 0)
            EXPECT_NEAR(rights[0], lastRight - 20, 1);
        lastRight = rights[0];
    }
}

TEST(RowListView, AWideNumberStaysWholeInANarrowColumn)
{
    auto view = makeView({{"1,234,567.89"}}, 2, QStringLiteral("60, *"));
    view->setColumnAlignment(0, RowListView::Align::Decimal, -25);
    const QRect cell = view->visualRect(view->model()->index(0, 0));
    const QRect text = view->cellTextRect(cell, 0, 0);
    EXPECT_GE(text.left(), cell.left());
}

TEST(RowListView, ColouredTextStaysReadableOnTheSelectedRow)
{
    // A model whose first column's text is red.
    struct RedFirstColumn : RowListModel {
        QVariant data(const QModelIndex& index, int role) const override
        {
            if (role == Qt::ForegroundRole && index.column() == 0)
                return QColor(0xFF, 0, 0);
            return RowListModel::data(index, role);
        }
    };
    auto view = makeView({{"0.4", "x"}, {"0.3", "y"}}, 2, QStringLiteral("50%, 50%"), new RedFirstColumn);
    view->setListIndex(0);
    const QImage shot = view->viewport()->grab().toImage();
    for (int r = 0; r < 2; ++r) {
        const QRect cell = view->visualRect(view->model()->index(r, 0));
        EXPECT_GT(countIn(shot, cell, reddish), 10) << r;
    }
    const QRect selected = view->visualRect(view->model()->index(0, 1));
    EXPECT_EQ(shot.pixelColor(selected.right() - 2, selected.top() + 1), RowListView::selectionColour());
    // Plain text on the selected row stays dark too.
    EXPECT_GT(countIn(shot, selected, dark), 4);
}

TEST(RowListView, ARowDroppedOnTheListMovesThere)
{
    // A model whose dragged rows carry their first cell.
    struct FirstCellDrags : RowListModel {
        std::optional<QString> rowDragText(int row) const override { return cell(row, 0); }
    };
    auto view = makeView({{"A"}, {"B"}, {"C"}, {"D"}}, 1, QStringLiteral("100%"), new FirstCellDrags);
    view->setRowsMovable(true);
    QSignalSpy moves(view.get(), &RowListView::rowMoved);
    struct Case { int from, ontoRow; bool lowerHalf; QStringList order; };
    const Case cases[] = {
        {0, 2, true, {"B", "C", "A", "D"}},    // below C
        {3, 0, false, {"D", "B", "C", "A"}},   // above the first row
    };
    for (const Case& c : cases) {
        std::unique_ptr<QMimeData> data(view->rowDragData(c.from));
        ASSERT_TRUE(data);
        EXPECT_EQ(data->text(), view->cell(c.from, 0));
        const QRect target = view->visualRect(view->model()->index(c.ontoRow, 0));
        const QPoint at(target.center().x(), c.lowerHalf ? target.bottom() - 2 : target.top() + 2);
        QDragEnterEvent enter(at, Qt::MoveAction, data.get(), Qt::LeftButton, {});
        QApplication::sendEvent(view->viewport(), &enter);
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent drop(QPointF(at), Qt::MoveAction, data.get(), Qt::LeftButton, {});
        QApplication::sendEvent(view->viewport(), &drop);
        QStringList order;
        for (int r = 0; r < view->rowCount(); ++r)
            order << view->cell(r, 0);
        EXPECT_EQ(order, c.order);
    }
    EXPECT_EQ(moves.size(), 2);

    // Another list's row, or a plain text, is no move here.
    RowListView other;
    other.setRowsMovable(true);
    other.addRow({"Z"});
    std::unique_ptr<QMimeData> foreign(other.rowDragData(0));
    QDragEnterEvent enter(QPoint(5, 5), Qt::MoveAction, foreign.get(), Qt::LeftButton, {});
    QApplication::sendEvent(view->viewport(), &enter);
    EXPECT_FALSE(enter.isAccepted());
}

TEST(RowListView, AColumnWidensByDraggingItsHeaderEdge)
{
    auto view = makeView({{"a", "b", "c"}}, 3, QStringLiteral("30%, 30%, 40%"));
    QHeaderView* header = view->horizontalHeader();
    const int before = header->sectionSize(0);
    const QPoint edge(header->sectionViewportPosition(0) + before - 1, header->height() / 2);
    QWidget* port = header->viewport();
    QMouseEvent press(QEvent::MouseButtonPress, edge, port->mapToGlobal(edge), Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(port, &press);
    const QPoint to = edge + QPoint(30, 0);
    QMouseEvent move(QEvent::MouseMove, to, port->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(port, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, to, port->mapToGlobal(to), Qt::LeftButton, Qt::NoButton, {});
    QApplication::sendEvent(port, &release);
    EXPECT_NEAR(header->sectionSize(0), before + 30, 2);
}

TEST(RowListView, AColumnOfNoWidthIsHidden)
{
    auto view = makeView({{"a", "b", "key"}}, 3, QStringLiteral("50%, 50%, 0%"));
    EXPECT_TRUE(view->isColumnHidden(2));
    EXPECT_FALSE(view->isColumnHidden(1));
    EXPECT_EQ(view->cell(0, 2), "key");
}

TEST(RowListView, HeadingsAreDrawnWholeEvenWhereTheyAreWiderThanTheirColumn)
{
    auto view = makeView({{"a", "b"}}, 2, QStringLiteral("40, *"));
    view->setHeading(0, QStringLiteral("A long heading"));
    view->setHeading(1, QStringLiteral("B"));
    QHeaderView* header = view->horizontalHeader();
    const QImage shot = header->grab().toImage();
    const QRect first(header->sectionViewportPosition(0), 0, header->sectionSize(0), header->height());
    const auto [left, right] = inkSpan(shot, first.adjusted(1, 2, -2, -2));
    ASSERT_GE(left, 0);
    EXPECT_LT(right, first.right() - 1);   // ends inside its own section
    const QFont shrunk = view->headingFont(0, header->sectionSize(0) - 6);
    EXPECT_LT(shrunk.pixelSize(), QFontInfo(header->font()).pixelSize());
}

TEST(RowListView, ACellTooWideShrinksToTheLargestSizeThatFitsAndNoFurther)
{
    const QStringList texts{"T1", "72850.0%", "Brookfield Gears & Pulleys Holdings Corporation", "Ünïcödé Ltd", ""};
    auto view = makeView({texts}, int(texts.size()), QStringLiteral("20%,20%,20%,20%,20%"));
    QFont plain = view->font();
    const int own = QFontInfo(plain).pixelSize();
    for (int c = 0; c < int(texts.size()); ++c) {
        for (const int width : {4, 30, 56, 90, 200, 400}) {
            // Measured size by size from the list's own down to the smallest, 8.
            int expected = own;
            for (QFont f = plain; expected > 8; --expected) {
                f.setPixelSize(expected);
                if (QFontMetrics(f).horizontalAdvance(texts[c]) <= width)
                    break;
            }
            const QFont got = view->cellFont(0, c, width);
            EXPECT_EQ(got.pixelSize(), expected) << texts[c].toStdString() << " in " << width;
            if (expected > 8)
                EXPECT_LE(QFontMetrics(got).horizontalAdvance(texts[c]), width) << texts[c].toStdString();
        }
    }
}

TEST(RowListView, LeastWidthsTakeTheirRoomFromColumnsWithSomeToSpare)
{
    struct Case {
        const char* widths;
        std::vector<int> least;
        std::vector<int> expected;   // of the list's room, taken as 400 below
    };
    // Room is taken in proportion to what a column has over its own least, as far as it goes.
    const Case cases[] = {
        {"25%,25%,50%", {}, {100, 100, 200}},
        {"25%,25%,50%", {160, 0, 0}, {160, 80, 160}},
        {"25%,25%,50%", {160, 100, 0}, {160, 100, 140}},
        {"25%,25%,50%", {0, 0, 210}, {95, 95, 210}},
        {"25%,25%,50%", {380, 100, 200}, {100, 100, 200}},   // no column has room to spare
        {"10%,40%,50%", {300, 50, 50}, {300, 50, 50}},
        {"10%,40%,50%", {400, 50, 50}, {300, 50, 50}},        // as far as the room goes
        {"25%,0,75%", {200, 0, 0}, {200, 0, 200}},            // a hidden column stays hidden
    };
    for (const Case& c : cases) {
        auto view = makeView({{"a", "b", "c"}}, 3, c.widths);
        view->resize(view->width() + 400 - view->viewport()->width(), 200);   // 400 for the columns
        QApplication::processEvents();
        ASSERT_EQ(view->viewport()->width(), 400);
        view->setColumnLeastWidths(c.least);
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(view->isColumnHidden(k) ? 0 : view->columnWidth(k), c.expected[size_t(k)], 1)
                << c.widths << " column " << k;
    }
}
