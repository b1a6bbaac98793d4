// SPDX-License-Identifier: GPL-3.0-or-later
// Nothing of the library window runs once its destruction has begun: a holdings cell still in
// edit when the window goes closes its editor without calling back into the window.
#include "controls/lists/rowlist.h"
#include "libraryappfixture.h"

#include "controls/kinds/formlistbox.h"
#include "controls/sourcelist/librarylistbox.h"
#include "library/librarywindow.h"
#include "support/librarywindowaccess.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

namespace {

class LibraryWindowDestruction : public LibraryAppFixture {
protected:
    void SetUp() override
    {
        LibraryAppFixture::SetUp();
        const qint64 apple = addStock(QStringLiteral("AAPL"), QStringLiteral("Apple Inc."));
        exec("INSERT INTO Investments (ID, StockTicker, Name, Shares, Cost, Price, PriceDate, SSGid) "
             "VALUES (5, 'AAPL', 'Apple Inc.', '10', '150', '200', '1/2/2024', ?)",
             {apple});
        exec("INSERT INTO PortfolioList (ID, PortfolioName, IDlist) VALUES (1, 'Growth', ?)", {apple});
        exec("INSERT INTO ListOrder (ID, PortfolioName, SortOrder) VALUES (1, 'Growth', 1)");
        exec("INSERT INTO InvestList (ID, PortfolioName, IDlist) VALUES (12, 'Retirement', '5')");
        app->NumberofStocks = 1;
    }
};

TEST_F(LibraryWindowDestruction, HoldingCellInEditWhenTheWindowGoesWritesNothing)
{
    QPointer<LibraryWindow> w = new LibraryWindow();
    w->show();
    QApplication::setActiveWindow(w);
    Lib(w).libraryList()->SetSelectedIndex(2);
    RowListView* list = Lib(w).lbInvestments();
    ASSERT_EQ(list->rowCount(), 1);
    list->editCell(0, 2);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_TRUE(editor);
    editor->selectAll();
    QTest::keyClicks(editor, "77");

    delete w.data();
    EXPECT_TRUE(w.isNull());
    // The editor closed with the list, but the window was already going: no handler ran.
    EXPECT_EQ(rows("SELECT Shares FROM Investments"), QStringList{"10"});
}

} // namespace
