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
