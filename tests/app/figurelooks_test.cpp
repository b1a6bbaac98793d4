// SPDX-License-Identifier: GPL-3.0-or-later
// Figures of the analysis window that must stay readable: the years of the extended annual
// grid and the payout box's caption.
#include "support/looksfixture.h"

#include "analysis/sswindow.h"
#include "controls/form/formtabpanel.h"
#include "controls/kinds/formlistbox.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QLineEdit>
#include <QTest>

namespace {

class FigureLooks : public LooksFixture {};

// The dark pixels' columns of `area` in `image`: first and last; -1, -1 when none.
std::pair<int, int> inkColumns(const QImage& image, const QRect& area)
{
    int first = -1, last = -1;
    for (int x = area.left(); x <= area.right(); ++x)
        for (int y = area.top(); y <= area.bottom(); ++y)
            if (qGray(image.pixel(x, y)) < 110) {
                if (first < 0)
                    first = x;
                last = x;
                break;
            }
    return {first, last};
}

} // namespace

TEST_F(FigureLooks, ExtendedGridYearsStandWholeAndCentred)
{
    ssWindow* w = openRecord();
    w->form().tabPanel()->setValue(7);
    QApplication::processEvents();
    auto* grid = w->control<FormListBox>("lbExtended");
    ASSERT_TRUE(grid);
    const QImage picture = grid->viewport()->grab().toImage();
    for (int row : {0, 9}) {
        EXPECT_EQ(grid->cell(row, 0).size(), 4) << row;
        const QRect cell = grid->visualRect(grid->model()->index(row, 0)).adjusted(1, 1, -1, -1);
        const auto [first, last] = inkColumns(picture, cell);
        ASSERT_GE(first, 0) << row;
        EXPECT_GT(first, cell.left() + 3) << row;   // nothing cut at the left
        EXPECT_LE(std::abs((first + last) / 2 - cell.center().x()), 3) << row;
        // All four digits: the ink is as wide as the year's text.
        EXPECT_GE(last - first + 2, grid->fontMetrics().horizontalAdvance(grid->cell(row, 0)) - 2) << row;
    }
}

TEST_F(FigureLooks, PayoutCaptionIsWhiteOnTheDarkBox)
{
    ssWindow* w = openRecord();
    w->form().tabPanel()->setValue(2);   // Analysis
    QApplication::processEvents();
    auto* line = w->control<QWidget>("st5YrYield");
    auto* caption = w->control<QWidget>("stAvePayoutLabel");
    ASSERT_TRUE(line && caption);
    // Shown as the five-year-yield line's press shows it.
    for (const char* name : {"rectAvePayout", "efAvePayout", "stAvePayoutLabel", "closewidgetcanvas"})
        w->control<QWidget>(name)->setVisible(true);
    QApplication::processEvents();
    ASSERT_TRUE(caption->isVisible());
    const QImage picture = w->grab().toImage();
    const QRect area(caption->mapTo(w, QPoint(0, 0)), caption->size());
    int light = 0, white = 0, dark = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left() + 8; x <= area.right(); ++x) {   // right of the close widget
            const QColor c = picture.pixelColor(x, y);
            if (c == Qt::white)
                ++white;
            else if (qGray(c.rgb()) > 160)
                ++light;
            else if (qGray(c.rgb()) < 110)
                ++dark;
        }
    EXPECT_GT(white, 15);                  // the caption's letters
    EXPECT_GT(dark, area.width() * area.height() / 2);   // on the box's grey
    EXPECT_LT(light, area.width() * area.height() / 4);   // no pale ground behind them
}

TEST_F(FigureLooks, MonthlyGridsLastHeadingStandsWholeBesideTheScrollBar)
{
    ssWindow* w = openRecord();
    w->form().tabPanel()->setValue(7);   // Extended Data
    QApplication::processEvents();
    auto* grid = w->control<FormListBox>("lbmonthly");
    ASSERT_TRUE(grid);
    ASSERT_TRUE(grid->verticalScrollBar()->isVisible());   // 30 rows do not fit
    QHeaderView* header = grid->horizontalHeader();
    const int last = grid->columnCount() - 1;
    // The columns share the room beside the scroll bar, not the list's whole width.
    EXPECT_LE(header->sectionPosition(last) + header->sectionSize(last), grid->viewport()->width());
    const QImage picture = header->grab().toImage();
    const QRect section(header->sectionViewportPosition(last) + 1, 1, header->sectionSize(last) - 2,
                        header->height() - 2);
    const auto [first, lastInk] = inkColumns(picture, section);
    ASSERT_GE(first, 0);
    const int whole = header->fontMetrics().horizontalAdvance(grid->heading(last));
    EXPECT_GE(lastInk - first + 2, whole - 2) << "ink " << first << ".." << lastInk << " of " << whole;
    EXPECT_LT(lastInk, section.right() - 1);   // not up to the edge where it would be cut
}

TEST_F(FigureLooks, NewEmptyWindowShowsNoRedAverageLowPE)
{
    auto* w = new ssWindow();   // as File > New opens it
    windows << w;
    w->show();
    QApplication::processEvents();
    w->form().tabPanel()->setValue(2);   // Analysis
    QApplication::processEvents();
    auto* field = w->control<QLineEdit>("efAveLowPE");
    ASSERT_TRUE(field);
    // Empty like its neighbours in section A and B.
    EXPECT_EQ(field->text(), QString());
    EXPECT_EQ(w->control<QLineEdit>("efAveHighPE")->text(), QString());
    const QImage picture = field->grab().toImage();
    int red = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            if (c.red() > 150 && c.green() < 100 && c.blue() < 100)
                ++red;
        }
    EXPECT_EQ(red, 0);
    // What the user then types is drawn as the user's own value.
    field->setFocus();
    QTest::keyClicks(field, QStringLiteral("11"));
    QApplication::processEvents();
    EXPECT_EQ(field->palette().color(QPalette::Text), QColor(Qt::red));
}

TEST_F(FigureLooks, NegativeChangeOnTheSelectedPositionRowIsPaleRed)
{
    ssWindow* w = openRecord();
    w->form().tabPanel()->setValue(6);   // Position
    QApplication::processEvents();
    auto* grid = w->control<FormListBox>("lbPosition");
    ASSERT_TRUE(grid);
    grid->setCell(1, 3, QStringLiteral("-20.0%"));
    grid->setCell(2, 3, QStringLiteral("-20.0%"));
    // The user selects row 1 by a click on its caption.
    const QRect caption = grid->visualRect(grid->model()->index(1, 0));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, caption.center());
    QApplication::processEvents();
    ASSERT_TRUE(grid->selectionModel()->isSelected(grid->model()->index(1, 3)));
    const QImage picture = grid->viewport()->grab().toImage();
    const auto count = [&](int row) {
        const QRect cell = grid->visualRect(grid->model()->index(row, 3));
        int red = 0, pale = 0;
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = cell.left(); x <= cell.right(); ++x) {
                const QColor c = picture.pixelColor(x, y);
                if (c.red() > 180 && c.green() < 90 && c.blue() < 90)
                    ++red;
                else if (c.red() > 150 && c.green() > 120 && c.red() > c.blue())
                    ++pale;   // a light red, or its edge on the blue
            }
        return std::pair{red, pale};
    };
    const auto [selectedRed, selectedPale] = count(1);
    EXPECT_EQ(selectedRed, 0) << "red on the selection's blue";
    EXPECT_GT(selectedPale, 10);
    const int plainRed = count(2).first;   // an unselected row keeps its red
    EXPECT_GT(plainRed, 10);
}
