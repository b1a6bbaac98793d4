// SPDX-License-Identifier: GPL-3.0-or-later
// A quote update rewrites prices in the rows on show; the list keeps the order its header chose.
#include "webfixture.h"

#include "controls/lists/rowlist.h"
#include "support/librarywindowaccess.h"

#include <QHeaderView>

namespace {

class QuoteSortTest : public LibraryWebFixture {};

TEST_F(QuoteSortTest, AQuoteUpdateKeepsTheListSortedByItsColumn)
{
    stored("AAPL");
    stored("MSFT");
    stored("IBM");
    server.addRoute(QStringLiteral("/d/quotes.csv"), 200, {}, "AAPL,30,9/4/2020\r\nMSFT,5,9/4/2020\r\n");
    LibraryWindow& w = open();
    RowListView* list = Lib(w).StockLibrary();
    // The price header, pressed once: ascending by price (all 10 now, so by ticker as filled).
    QHeaderView* h = list->horizontalHeader();
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(3) + 5, h->height() / 2));
    tick("AAPL");
    tick("MSFT");
    Lib(w).UpdateQuotes();
    settle();
    QStringList order;
    for (int r = 0; r < list->rowCount(); ++r)
        order << list->cell(r, 0) + QLatin1Char(' ') + list->cell(r, 3);
    EXPECT_EQ(order, QStringList({"MSFT 5", "IBM 10", "AAPL 30"}));
    // The ticks went with their rows.
    EXPECT_TRUE(list->isChecked(rowOf("AAPL")));
    EXPECT_TRUE(list->isChecked(rowOf("MSFT")));
    EXPECT_FALSE(list->isChecked(rowOf("IBM")));
}

} // namespace
