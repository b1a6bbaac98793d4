// SPDX-License-Identifier: GPL-3.0-or-later
// The stock list's refills keep the rows they read and read again only what changed since:
// whatever changed the library in between, the refill shows what a first read of it shows.
#include "libraryappfixture.h"

#include "controls/lists/rowlist.h"
#include "controls/sourcelist/librarylistbox.h"
#include "library/librarywindow.h"
#include "support/librarywindowaccess.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <functional>
#include <string>

namespace {

// Compares a refilled stock list with a reference read instead of with rows written out by hand. A
// window is filled, the library is changed, the same window is refilled, and its rows must equal
// those of a window opened afterwards. shown() turns a list into strings that outlive its window,
// and firstRead() opens, reads and deletes the reference window.
class KeptRowsTest : public LibraryAppFixture {
protected:
    void SetUp() override
    {
        LibraryAppFixture::SetUp();
        // The ID is one above k: k = 7 gives ID 8, ticker T07, name Acme 7 and ratio 7.5.
        for (int k = 0; k < 30; ++k)
            addStock(k + 1, QStringLiteral("T%1").arg(k, 2, 10, QLatin1Char('0')), QStringLiteral("Acme %1").arg(k), QStringLiteral("%1.5").arg(k));
        // IDs 3, 5 and 7 are the tickers T02, T04 and T06, so the portfolio shows three rows.
        exec(QStringLiteral("INSERT INTO PortfolioList (ID, PortfolioName, IDlist) VALUES (1, 'Some', '3,5,7')"));
        exec(QStringLiteral("INSERT INTO ListOrder (ID, PortfolioName, SortOrder) VALUES (1, 'Some', 1)"));
        app->NumberofStocks = 30;
    }
    void TearDown() override
    {
        // The window goes before the fixture's own tear-down; the pointer may be null by then.
        delete window.data();
        LibraryAppFixture::TearDown();
    }
    static QString record(const QString& ticker, const QString& name, const QString& upDown)
    {
        SSGRecord r;
        r.setLine(SSGRecord::TickerSymbol, ticker);
        r.setLine(SSGRecord::CompanyName, name);
        r.setLine(SSGRecord::UpDownRatio, upDown);
        r.setLine(SSGRecord::CompoundAnnualReturn, QStringLiteral("12.5"));
        return recordText(r);
    }
    void addStock(qint64 id, const QString& ticker, const QString& name, const QString& upDown)
    {
        // Ticker and name go both into their columns and into the record text, so the two agree
        // until a test updates one alone.
        exec(QStringLiteral("INSERT INTO Stocks (ID, StockTicker, Name, UpdateDate, Price, PriceDate, SSG) "
                            "VALUES (?, ?, ?, '3/1/2024', '10', '3/1/2024', ?)"),
             {id, ticker, name, record(ticker, name, upDown)});
    }
    // The caller owns the window and must delete it.
    LibraryWindow* open()
    {
        auto* w = new LibraryWindow();
        w->show();
        QApplication::setActiveWindow(w);
        QCoreApplication::processEvents();
        return w;
    }
    // A click on a row of the source list where the user sees it.
    void clickSourceRow(int row)
    {
        LibraryListboxList* list = Lib(window).libraryList()->LibraryList();
        // Aims at the middle of the row: row 1 is one and a half row heights below the header and
        // its 4 pixels.
        const int y = list->HeaderHeight() + 4 + row * list->RowHeight() + list->RowHeight() / 2;
        QTest::mouseClick(list, Qt::LeftButton, {}, QPoint(30, y));
    }
    // Every cell, tag and tick of the stock list, row by row.
    static QStringList shown(LibraryWindow* w)
    {
        RowListView* list = Lib(w).StockLibrary();
        QStringList out;
        for (int r = 0; r < list->rowCount(); ++r) {
            QStringList cells{list->cellTag(r, 0).toString(), list->isChecked(r) ? "ticked" : "-"};
            // Columns 0 to 11 are compared; a further column would need this bound raised.
            for (int c = 0; c < 12; ++c)
                cells << list->cell(r, c);
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }
    // What a window opened now, which reads every row, shows.
    QStringList firstRead(const QString& search = {})
    {
        QPointer<LibraryWindow> fresh = open();
        if (!search.isEmpty()) {
            Lib(fresh).DWsearchfield1()->setText(search);
            // The search is run by the same explicit call the test makes on its own window, so
            // both lists are filled the same way.
            fresh->UpdateLibraryList();
        }
        const QStringList rows = shown(fresh);
        delete fresh.data();
        // Opening the reference window made it the active one, so the window under test is made
        // active again.
        QApplication::setActiveWindow(window);
        return rows;
    }

    QPointer<LibraryWindow> window;
};

TEST_F(KeptRowsTest, TheSwitchBackToTheLibraryShowsEveryChangeMadeMeanwhile)
{
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    // Stock 8 is not in the portfolio, so the portfolio's read does not read it again.
    const QString record8 = record(QStringLiteral("T07"), QStringLiteral("Acme 7"), QStringLiteral("9.9"));
    // Each text names its case in a failure, and the emptying one is also compared by its text
    // below, so the two must change together. SQLite can carry out a DELETE without WHERE without
    // visiting the rows, so such a change may give no notice row by row.
    const Case cases[] = {
        {"nothing", [] {}},
        {"a record changed here", [&] { exec(QStringLiteral("UPDATE Stocks SET SSG = ? WHERE ID = 8"), {record8}); }},
        {"a record changed by another program",
         [&] {
             // A second connection to the same file: SQLite's update hooks and change counts cover
             // only their own connection, so the window's one is not told of this write.
             SqlConnection other(QStringLiteral("other-program"), libraryPath());
             ASSERT_TRUE(other.connect());
             ASSERT_TRUE(other.exec(QStringLiteral("UPDATE Stocks SET SSG = ?, Price = '11' WHERE ID = 8"), {record8}));
         }},
        {"a stock deleted", [&] { exec(QStringLiteral("DELETE FROM Stocks WHERE ID = 12")); }},
        {"a stock added", [&] { addStock(31, QStringLiteral("NEW"), QStringLiteral("Newco"), QStringLiteral("4.4")); }},
        {"the table emptied at once", [&] { exec(QStringLiteral("DELETE FROM Stocks")); }},
        {"a change under another name of the table",
         [&] {
             // The update runs while the table is called Kept, so a watch for the name Stocks
             // alone would miss it.
             exec(QStringLiteral("ALTER TABLE Stocks RENAME TO Kept"));
             exec(QStringLiteral("UPDATE Kept SET SSG = ?, Price = '12' WHERE ID = 8"), {record8});
             exec(QStringLiteral("ALTER TABLE Kept RENAME TO Stocks"));
         }},
    };
    // The change while the portfolio is shown, or before the switch to it (its read then
    // comes between the change and the switch back).
    for (const Case& c : cases)
      for (const bool before : {false, true}) {
        SCOPED_TRACE(c.what);
        SCOPED_TRACE(before ? "changed before the switch to the portfolio" : "changed while the portfolio is shown");
        // Seven cases in two orders share one library, so the last run's window goes first and the
        // thirty stocks are put back.
        delete window.data();
        exec(QStringLiteral("DELETE FROM Stocks"));
        for (int k = 0; k < 30; ++k)
            addStock(k + 1, QStringLiteral("T%1").arg(k, 2, 10, QLatin1Char('0')), QStringLiteral("Acme %1").arg(k), QStringLiteral("%1.5").arg(k));
        window = open();
        RowListView* list = Lib(window).StockLibrary();
        ASSERT_EQ(list->rowCount(), 30);
        // shown() includes the tick, so the refilled list must end with the ticks a new window
        // has, whatever is set here.
        for (int r = 0; r < list->rowCount(); ++r)
            list->setChecked(r, true);
        if (before)
            c.change();
        clickSourceRow(1);
        // No case touches stocks 3, 5 or 7 except the emptying, which leaves none. The std::string
        // makes this a comparison of text, not of pointers.
        ASSERT_EQ(list->rowCount(), before && c.what == std::string("the table emptied at once") ? 0 : 3);
        if (!before)
            c.change();
        clickSourceRow(0);
        EXPECT_EQ(shown(window), firstRead());
    }
}

TEST_F(KeptRowsTest, ARefillOfASearchShowsTheRowsThatNowMatchOrNoLonger)
{
    window = open();
    Lib(window).DWsearchfield1()->setText(QStringLiteral("acme 1"));
    window->UpdateLibraryList();
    // The search ignores case and finds Acme 1 and Acme 10 to 19, eleven rows.
    ASSERT_EQ(Lib(window).StockLibrary()->rowCount(), 11);
    // ID 2 is Acme 1 and drops out, while ID 3, Acme 2, comes in under its new name. The count
    // stays at eleven, so only the comparison of rows can tell a stale list from a fresh one.
    exec(QStringLiteral("UPDATE Stocks SET Name = 'Other' WHERE ID = 2"));
    exec(QStringLiteral("UPDATE Stocks SET Name = 'Acme 1 again' WHERE ID = 3"));
    window->UpdateLibraryList();
    EXPECT_EQ(shown(window), firstRead(QStringLiteral("acme 1")));
    EXPECT_EQ(Lib(window).StockLibrary()->rowCount(), 11);
}

} // namespace
