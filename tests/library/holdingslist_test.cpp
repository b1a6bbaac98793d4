// SPDX-License-Identifier: GPL-3.0-or-later
// The holdings list's tickers at every width the library window takes: a ticker of up to
// eight characters stands whole, at 8 pixels or more, the room taken from the names.
#include "controls/lists/rowlist.h"
#include "libraryappfixture.h"

#include "controls/sourcelist/librarylistbox.h"
#include "library/librarywindow.h"
#include "support/librarywindowaccess.h"

#include <QApplication>
#include <QFontInfo>
#include <QHeaderView>
#include <QPointer>
#include <QScrollBar>
#include <set>

namespace {

class HoldingsListTest : public LibraryAppFixture {
protected:
    void SetUp() override
    {
        LibraryAppFixture::SetUp();
        // Three hundred holdings under tickers of two to eight characters, the widest letters
        // among them.
        const QStringList shapes = {"GSCB105", "MKLD120", "BEQ45", "WMWMWM", "BRK.B", "AU:BHP", "WWWWWWWW", "MSFT", "GE"};
        QStringList ids;
        for (int i = 0; i < 300; ++i) {
            const QString ticker = shapes[i % shapes.size()];
            exec("INSERT INTO Investments (ID, StockTicker, Name, Shares, Cost, Price, PriceDate, SSGid) "
                 "VALUES (?, ?, ?, '1500', '48.10', '52.25', '12/15/2026', 0)",
                 {i + 1, ticker, QStringLiteral("Brookfield Gears & Pulleys Holdings %1").arg(i)});
            ids << QString::number(i + 1);
        }
        exec("INSERT INTO InvestList (ID, PortfolioName, IDlist) VALUES (1, 'Retirement', ?)", {ids.join(',')});
        exec("INSERT INTO iListOrder (ID, PortfolioName, SortOrder) VALUES (1, 'Retirement', 1)");
    }
    void TearDown() override
    {
        delete window.data();
        LibraryAppFixture::TearDown();
    }

    QPointer<LibraryWindow> window;
};

} // namespace

TEST_F(HoldingsListTest, TickersOfUpToEightCharactersStandWholeAtEveryWidth)
{
    window = new LibraryWindow();
    window->show();
    QCoreApplication::processEvents();
    LibraryListbox* sources = Lib(window).libraryList();
    sources->SetSelectedIndex(sources->ListCount() - 1);
    QCoreApplication::processEvents();
    RowListView* list = Lib(window).lbInvestments();
    ASSERT_EQ(list->rowCount(), 300);
    ASSERT_TRUE(list->isVisible());
    const int ownSize = QFontInfo(list->font()).pixelSize();
    // 8 pt on this screen, the least a ticker is drawn at (the names may shrink further).
    const int leastSize = std::min(qRound(8 * list->logicalDpiY() / 72.0), ownSize);
    const QSize least = window->minimumSizeHint().expandedTo(window->minimumSize());
    for (const int width : {least.width(), 900, 1100, 1600}) {
        window->resize(width, least.height());
        QCoreApplication::processEvents();
        ASSERT_GT(list->verticalScrollBar()->maximum(), 0) << "the rows should need the scroll bar";
        int checked = 0;
        for (int r = 0; r < list->rowCount(); ++r) {
            const QRect cell = list->visualRect(list->model()->index(r, 0));
            if (!list->viewport()->rect().intersects(cell))
                continue;   // the rows in view, as the list paints them
            const int room = list->cellTextWidth(cell, 0);
            const QFont font = list->cellFont(r, 0, room);
            EXPECT_GE(QFontInfo(font).pixelSize(), leastSize) << width << ": " << list->cell(r, 0).toStdString();
            EXPECT_EQ(list->shownText(r, 0, font, room), list->cell(r, 0)) << width;
            ++checked;
        }
        EXPECT_GT(checked, 10) << width;
        // The names gave the room, and a part of each still shows.
        EXPECT_GE(list->columnWidth(1), 60) << width;
        int total = 0;
        for (int c = 0; c < list->model()->columnCount(); ++c)
            total += list->isColumnHidden(c) ? 0 : list->columnWidth(c);
        EXPECT_LE(std::abs(total - list->viewport()->width()), 2) << width;
    }
}

TEST_F(HoldingsListTest, EveryCellIsDrawnAtTheListsSizeAtTheLeastWidth)
{
    // Losses of five and six digits, totals and values of six; then fortunes of ten digits in
    // every column, more than the names can give room for: at the window's least width (which
    // then grows) and wider, every cell in view is drawn whole at the list's own size, its
    // decimal point in line with the others of its column.
    struct Holding { const char* shares; const char* cost; const char* price; };
    const std::vector<Holding> losses = {{"4000", "60.484", "57.10"}, {"8000", "65.56", "52.25"},
                                         {"12500", "48.10", "40.02"}, {"900", "4.10", "3.40"}};
    const std::vector<Holding> fortunes = {{"9000000", "1100.25", "1234.56"}, {"8500000", "1500.10", "1234.56"}};
    int id = 1001;
    for (const auto& [k, holdings] : {std::pair{2, losses}, std::pair{3, fortunes}}) {
        QStringList ids;
        for (const Holding& h : holdings) {
            exec("INSERT INTO Investments (ID, StockTicker, Name, Shares, Cost, Price, PriceDate, SSGid) "
                 "VALUES (?, ?, ?, ?, ?, ?, '12/15/2026', 0)",
                 {id, QStringLiteral("H%1").arg(id), QStringLiteral("Falling Knives Incorporated %1").arg(id), h.shares, h.cost,
                  h.price});
            ids << QString::number(id++);
        }
        exec("INSERT INTO InvestList (ID, PortfolioName, IDlist) VALUES (?, ?, ?)", {k, QStringLiteral("P%1").arg(k), ids.join(',')});
        exec("INSERT INTO iListOrder (ID, PortfolioName, SortOrder) VALUES (?, ?, ?)", {k, QStringLiteral("P%1").arg(k), k});
    }
    window = new LibraryWindow();
    window->show();
    QCoreApplication::processEvents();
    LibraryListbox* sources = Lib(window).libraryList();
    RowListView* list = Lib(window).lbInvestments();
    const QSize designLeast = window->minimumSizeHint().expandedTo(window->minimumSize());
    for (int portfolio : {2, 1}) {   // the last row of the source list, then the one before
        sources->SetSelectedIndex(sources->ListCount() - portfolio);
        QCoreApplication::processEvents();
        const bool large = portfolio == 1;
        ASSERT_EQ(list->rowCount(), large ? 2 : 4);
        if (!large)
            ASSERT_EQ(list->cell(1, 8).toStdString(), "-106,480.00");
        const QSize least = window->minimumSizeHint().expandedTo(window->minimumSize());
        if (!large)
            EXPECT_EQ(least.width(), designLeast.width()) << "the columns give the room";
        for (const int width : {least.width(), 900, 1200, least.width()}) {
            window->resize(width, least.height());
            QCoreApplication::processEvents();
            const int ownSize = QFontInfo(list->font()).pixelSize();
            for (int c = 0; c <= 10; ++c) {
                std::set<int> points;
                for (int r = 0; r < list->rowCount(); ++r) {
                    const QString text = list->cell(r, c);
                    if (text.isEmpty() || c == 1)
                        continue;
                    const QRect cell = list->visualRect(list->model()->index(r, c));
                    const int room = list->cellTextWidth(cell, c);
                    const QFont font = list->cellFont(r, c, room);
                    EXPECT_EQ(QFontInfo(font).pixelSize(), ownSize) << width << ": " << text.toStdString() << " drawn smaller";
                    EXPECT_EQ(list->shownText(r, c, font, room), text) << width;
                    const QRect at = list->cellTextRect(cell, r, c, font);
                    EXPECT_GE(at.left(), cell.left()) << width << ": " << text.toStdString();
                    EXPECT_LE(at.left() + QFontMetrics(font).horizontalAdvance(text), cell.right() + 1)
                        << width << ": " << text.toStdString();
                    if (list->columnAlign(c) == RowListView::Align::Decimal && text.contains('.'))
                        points.insert(at.left() + QFontMetrics(font).horizontalAdvance(text.left(text.indexOf('.'))));
                }
                EXPECT_LE(points.size(), 1u) << width << ": the points of column " << c << " out of line";
            }
            EXPECT_GE(list->columnWidth(1), 60) << width;
        }
        if (large)
            continue;
        // The pixels of the widest loss: the ink as wide as the text at the list's size.
        const QRect cell = list->visualRect(list->model()->index(1, 8));
        const QImage shot = list->viewport()->grab().toImage().copy(cell);
        int left = shot.width(), right = -1;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                if (qRed(shot.pixel(x, y)) > 150 && qGreen(shot.pixel(x, y)) < 100) {   // the loss's red ink
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        ASSERT_GE(right, left);
        EXPECT_GE(right - left + 1, QFontMetrics(list->font()).tightBoundingRect("-106,480.00").width() - 3);
    }
    // Back on the stock list the window may be as narrow as it was made.
    sources->SetSelectedIndex(0);
    QCoreApplication::processEvents();
    EXPECT_EQ(window->minimumSizeHint().expandedTo(window->minimumSize()).width(), designLeast.width());
}
