// SPDX-License-Identifier: GPL-3.0-or-later
// The library window on a small library: the source list, the stock and holdings lists, the
// search filter, opening and closing, the toolbar commands, check marks, sorting and opening
// stocks in analysis windows.
#include "engine/state/analysisstate.h"
#include "support/dropfiles.h"
#include "libraryappfixture.h"

#include "analysis/form/formtables.h"
#include "analysis/sswindow.h"
#include "engine/record/ssgrecord.h"
#include "app/prefsfile.h"
#include "app/resources.h"
#include "app/symbolsdb.h"
#include "controls/toolbars/librarytoolbar.h"
#include "controls/form/formfonts.h"
#include "controls/kinds/bevelbutton.h"
#include "controls/kinds/formcanvas.h"
#include "controls/kinds/formlabel.h"
#include "controls/kinds/formlistbox.h"
#include "controls/lists/rowlist.h"
#include "controls/sourcelist/librarylistbox.h"
#include "controls/sourcelist/librarylistboxlist.h"
#include "app/menus.h"
#include "library/dialogs/portfolioorderdialog.h"
#include "reports/listboxprinter.h"
#include "reports/review/parwindow.h"
#include "engine/store/recordreads.h"
#include "engine/core/sqlconnection.h"
#include "library/librarywindow.h"
#include "platform/endpoints.h"
#include "support/loopbackserver.h"
#include "support/toplevels.h"
#include "web/webwindow.h"
#include "support/librarywindowaccess.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QFontDatabase>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPointer>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QUrl>
#include <sqlite3.h>

namespace {

// The evaluation texts that a test stock's record carries. In a stock's row they come out as
// columns 5 to 9, except source, which decides how the yield is read. An empty text stands for a
// value the record lacks.
struct Evaluation {
    QString upDown, projected, epsGrowth, ace, source, yield;
};

// Builds the record text stored in a stock's SSG column. The figures go in as raw texts such as
// "0.125" or "NMF", so that turning them into "12.5%" or a blank is left to the list under test.
QString evaluatedRecord(const QString& ticker, const QString& name, const Evaluation& e)
{
    SSGRecord r;
    r.setLine(1, QStringLiteral("10.00"));
    r.setLine(SSGRecord::TickerSymbol, ticker);
    r.setLine(SSGRecord::CompanyName, name);
    r.setLine(126, e.epsGrowth);
    r.setLine(133, e.upDown);
    r.setLine(197, e.projected);
    r.setLine(229, e.ace);
    r.setLine(239, e.source);
    r.setLine(354, e.yield);
    return recordText(r);
}

// Fixture with three stocks, a plain portfolio and an investment portfolio, giving source rows 0
// library, 1 Growth and 2 Retirement. The window is opened by each test, after any further rows
// have been added, and the helpers read and drive whatever window is held in the member.
class LibraryWindowTest : public LibraryAppFixture {
protected:
    void SetUp() override
    {
        LibraryAppFixture::SetUp();
        QFile::remove(prefsfile::WindowFilePath());
        // The three stocks differ on purpose: Apple has ordinary figures, the bank has "NMF", a
        // zero, a negative value and no date, and Microsoft has blanks, plus "_" and "%" in its
        // name for the search tests.
        apple = stock("AAPL", "Apple Inc.", "11/3/2022", {"2.5", "12.34", "0.125", "0.1", "M", "2.5"});
        bank = stock("BAC", "Bank of America", "", {"NMF", "NMF", "0", "-0.05", "S", "2.5"});
        micro = stock("MSFT", "Micro_soft 100%", "1/15/2023", {"", "", "", "", "S", "NA"});
        // The portfolio lists Apple twice, Microsoft, a stock that is gone and empty pieces.
        exec("INSERT INTO PortfolioList (ID, PortfolioName, IDlist) VALUES (1, 'Old name', ?)",
             {QStringLiteral("%1,,%2,999,%1,").arg(apple).arg(micro)});
        // The name differs from the one in PortfolioList, so a test can tell which table the
        // source list took it from. The investment portfolio gets no iListOrder row; the test that
        // needs one adds it.
        exec("INSERT INTO ListOrder (ID, PortfolioName, SortOrder) VALUES (1, 'Growth', 1)");
        exec("INSERT INTO Investments (ID, StockTicker, Name, Shares, Cost, Price, PriceDate, SSGid) "
             "VALUES (5, 'AAPL', 'Apple Inc.', '10', '150', '200', '1/2/2024', ?)",
             {apple});
        exec("INSERT INTO InvestList (ID, PortfolioName, IDlist) VALUES (12, 'Retirement', '5')");
        // Set by hand because the stocks were inserted behind the application's back. The "of 3"
        // in the search status is the count of the library, not of the rows on show.
        app->NumberofStocks = 3;
    }
    void TearDown() override
    {
        // Analysis windows are top-level windows of their own and would outlive the library
        // window, so they are deleted here, before the base class takes away the application and
        // its store.
        for (ssWindow* w : analysisWindows())
            delete w;
        delete window.data();
        LibraryAppFixture::TearDown();
    }

    // Looks through the application's top-level widgets each time, so it finds windows however
    // they were opened. The order of the result is not fixed, and tests that compare titles of
    // several windows sort them.
    static QList<ssWindow*> analysisWindows()
    {
        QList<ssWindow*> out;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* s = qobject_cast<ssWindow*>(w))
                out << s;
        return out;
    }
    static QStringList analysisTitles()
    {
        QStringList out;
        for (ssWindow* w : analysisWindows())
            out << w->windowTitle();
        return out;
    }
    LibraryToolbar& toolbar() { return *Lib(window).LibraryToolbar1(); }
    void press(QAction* item) { item->trigger(); }
    // Sets the mark through the list, without a mouse click. The row is its present place on
    // screen, which a sort or refill can change, so tests mostly find it with rowOf() just before.
    void tick(int row, bool on = true)
    {
        Lib(window).StockLibrary()->setChecked(row, on);
    }
    void clickHeader(RowListView* list, int column)
    {
        QHeaderView* h = list->horizontalHeader();
        // The middle of the section, away from its edges, where a press would take hold of the
        // column's resize handle instead of sorting.
        const QPoint at(h->sectionViewportPosition(column) + h->sectionSize(column) / 2, h->height() / 2);
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, at);
    }
    // The tickers in the order shown, which the sorting tests need; column() sorts its result and
    // suits tests that only ask which stocks are listed.
    QStringList tickers()
    {
        QStringList out;
        for (int r = 0; r < Lib(window).StockLibrary()->rowCount(); ++r)
            out << Lib(window).StockLibrary()->cell(r, 0);
        return out;
    }

    // Inserts one stock with a price of 12.50 and the given date as both update and price date.
    // The ID is read straight after the insert, since a later insert on the same connection would
    // replace it.
    qint64 stock(const char* ticker, const char* name, const char* date, const Evaluation& e)
    {
        EXPECT_TRUE(db().exec(QStringLiteral("INSERT INTO Stocks (StockTicker, Name, UpdateDate, Price, PriceDate, SSG) "
                                             "VALUES (?, ?, ?, '12.50', ?, ?)"),
                              {ticker, name, date, date, evaluatedRecord(ticker, name, e)}));
        return db().lastInsertId();
    }

    // Shows the window without activating it. Tests that depend on keyboard focus call
    // QApplication::setActiveWindow themselves.
    LibraryWindow& open()
    {
        window = new LibraryWindow();
        window->show();
        return *window;
    }
    void choose(int row) { Lib(window).libraryList()->SetSelectedIndex(row); }

    // Column c of every row of a list, sorted, so the database's order does not matter.
    static QStringList column(RowListView* list, int c)
    {
        QStringList out;
        for (int r = 0; r < list->rowCount(); ++r)
            out << list->cell(r, c);
        out.sort();
        return out;
    }
    // The row a ticker stands at now, or -1 when it is not listed. The answer is good only until
    // the next sort, search or change of source.
    int rowOf(const QString& ticker)
    {
        for (int r = 0; r < Lib(window).StockLibrary()->rowCount(); ++r)
            if (Lib(window).StockLibrary()->cell(r, 0) == ticker)
                return r;
        return -1;
    }

    qint64 apple = 0, bank = 0, micro = 0;
    QPointer<LibraryWindow> window;
};

// Checks every control against its design place, recomputed for the width the source list really
// took. The table holds places in the window's content area, whatever parent a control has.
TEST_F(LibraryWindowTest, MembersStandAtTheirPlacesInWindowCoordinates)
{
    LibraryWindow& w = open();   // at the design size the opening rescales nothing
    struct Place { QWidget* control; QRect at; bool visible; };
    const Place places[] = {
        {Lib(w).Canvas1(), {125, 0, 775, 662}, true},
        {Lib(w).lbInvestments(), {125, 39, 775, 623}, false},
        {Lib(w).StockLibrary(), {126, 39, 775, 623}, true},
        {Lib(w).CheckButton(), {130, 10, 18, 20}, true},
        {Lib(w).pbFetchSSG(), {267, 10, 64, 20}, true},
        {Lib(w).efTickerSymbol(), {167, 10, 80, 20}, true},
        {Lib(w).SearchStatus(), {674, 22, 222, 20}, true},
        {Lib(w).Matchlist(), {167, 36, 234, 150}, false},
        {Lib(w).STworking(), {356, 10, 312, 20}, false},   // room for the batch's longest count
        {Lib(w).DWsearchfield1(), {674, 2, 222, 22}, true},
        {Lib(w).libraryList(), {0, 0, 125, 663}, true},
        {Lib(w).stBottomStatus(), {259, 663, 283, 12}, true},   // the fill shows the count
        {Lib(w).stPortTotal(), {505, 663, 325, 12}, false},
    };
    // The source list opens no narrower than its first row's name needs (wider than its design
    // width in some fonts); the canvas right of it then takes the rest, its controls across it
    // in proportion.
    const int source = Lib(w).libraryList()->width();
    EXPECT_GE(source, 125);
    // The share by which the canvas shrinks. A source list of 125 pixels gives 1 and leaves
    // everything at its design place; at 145 it is 755 / 775, about 0.974.
    const double f = (900.0 - source) / 775.0;
    const auto opened = [&](const Place& p) {
        if (p.control == Lib(w).libraryList())
            return QRect(0, 0, source, p.at.height());
        if (p.control == Lib(w).Canvas1())
            return QRect(source, 0, 900 - source, p.at.height());
        // Controls outside the canvas, such as the status texts at the bottom, do not move with
        // it.
        if (p.control->parentWidget() != Lib(w).Canvas1())
            return p.at;
        // Both edges are scaled and rounded, and the width follows from them. QRect::right() is
        // the last pixel inside, hence the + 1. With a source of 145, the button at 267 to 331
        // gets edges 138 and 201 in the canvas, so it stands at 283 and is 63 wide.
        const int left = int(std::lround((p.at.left() - 125) * f)), right = int(std::lround((p.at.right() + 1 - 125) * f));
        return QRect(source + left, p.at.top(), right - left, p.at.height());
    };
    for (const Place& p : places) {
        ASSERT_TRUE(p.control);
        // geometry() is relative to the parent, so the parent's origin in the content area is
        // added before comparing.
        const QPoint origin = p.control->parentWidget()->mapTo(w.contentArea(), QPoint());
        EXPECT_EQ(p.control->geometry().translated(origin), opened(p)) << p.control->objectName().toStdString();
        // isHidden() tells the control's own state, whether or not something above it is showing.
        EXPECT_EQ(!p.control->isHidden(), p.visible) << p.control->objectName().toStdString();
    }
    EXPECT_EQ(w.contentArea()->size(), QSize(900, 675));
    EXPECT_EQ(w.windowTitle(), "Stock Analysis Library");
    EXPECT_EQ(Lib(w).StockLibrary()->columnCount(), 12);
    // The blanks at the end belong to the heading and are kept in the comparison.
    EXPECT_EQ(Lib(w).StockLibrary()->heading(9), "Yield  ");
    EXPECT_EQ(Lib(w).lbInvestments()->heading(6), "    Date");
    EXPECT_TRUE(Lib(w).lbInvestments()->heading(11).isEmpty());
}

// Typed keys pass the field's filter one at a time: the blank is dropped and the rest joined, so
// "brk b" gives "BRKB". The field holds ten characters, dot included, so "abcd.efghijk" stops at
// "ABCD.EFGHI".
TEST_F(LibraryWindowTest, TickerEntryTakesTickersInUpperCase)
{
    LibraryWindow& w = open();
    QTest::keyClicks(Lib(w).efTickerSymbol(), "brk b");   // no ticker holds a blank
    EXPECT_EQ(Lib(w).efTickerSymbol()->text(), "BRKB");
    Lib(w).efTickerSymbol()->clear();
    QTest::keyClicks(Lib(w).efTickerSymbol(), "abcd.efghijk");
    EXPECT_EQ(Lib(w).efTickerSymbol()->text(), "ABCD.EFGHI");
}

TEST_F(LibraryWindowTest, SourceListNamesLibraryPortfoliosAndInvestmentPortfolios)
{
    LibraryListbox* list = Lib(open()).libraryList();
    ASSERT_EQ(list->ListCount(), 3);
    EXPECT_EQ(list->List(0), "Stock Library");
    // The row tag tells the kinds of row apart: none for the library, a 64-bit number for a plain
    // portfolio, and a text of the ID with an "i" after it for an investment portfolio, here
    // "12i". A plain and an investment portfolio with the same ID thus still differ.
    EXPECT_FALSE(list->rowTag(0).isValid());
    EXPECT_EQ(list->List(1), "Growth");   // the order table's name wins
    EXPECT_EQ(list->rowTag(1).typeId(), QMetaType::LongLong);
    EXPECT_EQ(list->rowTag(1).toLongLong(), 1);
    EXPECT_EQ(list->List(2), "Retirement");
    EXPECT_EQ(list->rowTag(2).toString(), "12i");
    EXPECT_EQ(list->SelectedIndex(), 0);
}

// A rebuild clears and refills the rows, so the chosen portfolio has to be found again and its
// stocks have to stay on show. The new portfolio joins at row 2, between Growth and Retirement.
TEST_F(LibraryWindowTest, RebuildingTheSourceListKeepsTheSelectionAndTheList)
{
    LibraryWindow& w = open();
    choose(1);
    exec("INSERT INTO PortfolioList (ID, PortfolioName, IDlist) VALUES (2, 'New', '')");
    exec("INSERT INTO ListOrder (ID, PortfolioName, SortOrder) VALUES (2, 'New', 2)");
    // Called directly because the rows were inserted into the database without the window knowing.
    w.UpdatePortfolioList();
    EXPECT_EQ(Lib(w).libraryList()->ListCount(), 4);
    EXPECT_EQ(Lib(w).libraryList()->List(2), "New");
    EXPECT_EQ(Lib(w).libraryList()->SelectedIndex(), 1);
    EXPECT_EQ(column(Lib(w).StockLibrary(), 0), QStringList({"AAPL", "MSFT"}));
}

TEST_F(LibraryWindowTest, WithoutOrderRowsThePortfolioTableIsListed)
{
    // With the order table empty the names come from PortfolioList itself, so row 1 reads "Old
    // name" where the other tests see "Growth".
    exec("DELETE FROM ListOrder");
    exec("INSERT INTO PortfolioList (ID, PortfolioName, IDlist) VALUES (2, 'Second', '')");
    LibraryListbox* list = Lib(open()).libraryList();
    ASSERT_EQ(list->ListCount(), 4);
    EXPECT_EQ(QStringList({list->List(1), list->List(2)}), QStringList({"Old name", "Second"}));
    EXPECT_EQ(list->rowTag(2).toLongLong(), 2);
}

TEST_F(LibraryWindowTest, ChoosingSourceRowsShowsTheirStocksWithCounts)
{
    LibraryWindow& w = open();
    EXPECT_EQ(column(Lib(w).StockLibrary(), 0), QStringList({"AAPL", "BAC", "MSFT"}));
    // The wording depends on the source: the library row counts "in the library", a portfolio says
    // "Displaying ... in portfolio", and the plural stays even for one stock.
    EXPECT_EQ(Lib(w).stBottomStatus()->text(), "3 stocks in the library");
    EXPECT_TRUE(Lib(w).stBottomStatus()->isVisible());
    EXPECT_FALSE(Lib(w).lbInvestments()->isVisible());

    choose(1);   // each listed stock once; the gone one and the empty pieces select nothing
    EXPECT_EQ(column(Lib(w).StockLibrary(), 0), QStringList({"AAPL", "MSFT"}));
    EXPECT_EQ(Lib(w).stBottomStatus()->text(), "Displaying 2 stocks in portfolio");
    // The tag of column 0 holds the stock's ID, by which the commands find the stock again however
    // the rows are sorted.
    EXPECT_EQ(Lib(w).StockLibrary()->cellTag(rowOf("MSFT"), 0).toLongLong(), micro);

    choose(2);
    EXPECT_TRUE(Lib(w).lbInvestments()->isVisible());
    EXPECT_FALSE(Lib(w).StockLibrary()->isVisible());
    ASSERT_EQ(Lib(w).lbInvestments()->rowCount(), 1);
    EXPECT_EQ(Lib(w).stBottomStatus()->text(), "Displaying 1 stocks in portfolio");

    choose(0);
    EXPECT_TRUE(Lib(w).StockLibrary()->isVisible());
    EXPECT_EQ(Lib(w).StockLibrary()->rowCount(), 3);
}

TEST_F(LibraryWindowTest, StockRowsCarryRecordValuesAndDateKeys)
{
    LibraryWindow& w = open();
    RowListView* list = Lib(w).StockLibrary();
    struct Row { const char* ticker; QStringList cells; };   // columns 5 to 11
    // The same yield text, 2.5, shows as "2.5%" for Apple, whose source is "M", and as "250.0%"
    // for the bank, whose source is "S" and whose value is taken as a fraction. "NA" leaves the
    // cell blank.
    const Row expected[] = {
        {"AAPL", {"2.5", "12.3", "12.5%", "10.0%", "2.5%", "2022-11-3", "2022-11-3"}},
        {"BAC", {"NMF", ".0", "", "-5.0%", "250.0%", "--", "--"}},
        {"MSFT", {"", "", "", "", "", "2023-1-15", "2023-1-15"}},
    };
    for (const Row& e : expected) {
        const int r = rowOf(e.ticker);
        ASSERT_GE(r, 0) << e.ticker;
        QStringList cells;
        for (int c = 5; c < 12; ++c)
            cells << list->cell(r, c);
        EXPECT_EQ(cells, e.cells) << e.ticker;
    }
}

TEST_F(LibraryWindowTest, HoldingsShowValuesGainAndTotal)
{
    LibraryWindow& w = open();
    choose(2);
    RowListView* list = Lib(w).lbInvestments();
    QStringList cells;
    for (int c = 0; c < 12; ++c)
        cells << list->cell(0, c);
    // The computed cells follow from 10 shares: cost 10 x 150 = 1,500, value 10 x 200 = 2,000,
    // gain 500, and 500 / 1,500 = 33.33 per cent. The last column is the date written year first.
    EXPECT_EQ(cells, QStringList({"AAPL", "Apple Inc.", "10", "150", "1,500.00", "200", "1/2/2024", "2,000.00",
                                  "500.00", "33.33", "100.00", "2024-1-2"}));
    // Two IDs travel with a holding's row: the stock's in column 0, which opens the analysis, and
    // the holding's own in column 1, which edits and removals need.
    EXPECT_EQ(list->cellTag(0, 0).toLongLong(), apple);
    EXPECT_EQ(list->cellTag(0, 1).toLongLong(), 5);
    EXPECT_TRUE(Lib(w).stPortTotal()->isVisible());
    EXPECT_EQ(Lib(w).stPortTotal()->text(), "Total: $2,000.00");
}

// A name with accents and Japanese characters has to come through the insert, the list and the
// search unchanged, and a NULL price has to show as an empty cell, not as a zero.
TEST_F(LibraryWindowTest, TextsBeyondAsciiAndMissingValuesShowAsStored)
{
    ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO Stocks (StockTicker, Name, UpdateDate, Price, PriceDate, SSG) "
                                         "VALUES (?, ?, ?, NULL, ?, ?)"),
                          {QStringLiteral("NESN.SW"), QStringLiteral("Nestl\u00e9 Z\u00fcrich \u65e5\u672c"),
                           QStringLiteral("2/1/2024"), QString(),
                           evaluatedRecord(QStringLiteral("NESN.SW"), QStringLiteral("Nestl\u00e9"), {})}));
    // Counts the extra stock, and has to be set before the window opens.
    app->NumberofStocks = 4;
    LibraryWindow& w = open();
    const int r = rowOf(QStringLiteral("NESN.SW"));
    ASSERT_GE(r, 0);
    EXPECT_EQ(Lib(w).StockLibrary()->cell(r, 1), QStringLiteral("Nestl\u00e9 Z\u00fcrich \u65e5\u672c"));
    EXPECT_EQ(Lib(w).StockLibrary()->cell(r, 2), QStringLiteral("2/1/2024"));
    EXPECT_EQ(Lib(w).StockLibrary()->cell(r, 3), QString());   // no price stored
    EXPECT_EQ(Lib(w).StockLibrary()->cell(r, 4), QString());
    // The search reads the name as stored.
    QTest::keyClicks(Lib(w).DWsearchfield1(), "rich");
    EXPECT_EQ(column(Lib(w).StockLibrary(), 0), QStringList{"NESN.SW"});
}

// Checks the search rules one letter at a time: a stock matches when its ticker begins with the
// text or its name holds it anywhere, in either case.
TEST_F(LibraryWindowTest, SearchNarrowsTheListAndCountsAgainstTheLibrary)
{
    LibraryWindow& w = open();
    struct Case { const char* typed; QStringList tickers; const char* status; };
    // "m" finds MSFT by its ticker and the bank by the m in "America". In an SQL LIKE pattern a
    // bare "_" or "%" would match every stock with a name; here each finds only the one name that
    // holds the character.
    const Case cases[] = {
        {"b", {"BAC"}, "1 of 3 Stocks"},                   // ticker begins with B, or B in the name
        {"a", {"AAPL", "BAC"}, "2 of 3 Stocks"},           // "Apple", "America"
        {"m", {"BAC", "MSFT"}, "2 of 3 Stocks"},
        {"_", {"MSFT"}, "1 of 3 Stocks"},                  // wildcards match themselves
        {"%", {"MSFT"}, "1 of 3 Stocks"},
        {"zz", {}, "0 of 3 Stocks"},
    };
    for (const Case& c : cases) {
        // The field is emptied first, so each case starts from the full list and the typed keys do
        // not add to the text of the case before.
        Lib(w).DWsearchfield1()->clear();
        QTest::keyClicks(Lib(w).DWsearchfield1(), c.typed);
        EXPECT_EQ(column(Lib(w).StockLibrary(), 0), c.tickers) << c.typed;
        EXPECT_EQ(Lib(w).SearchStatus()->text(), c.status) << c.typed;
    }
    Lib(w).DWsearchfield1()->clear();
    EXPECT_EQ(Lib(w).StockLibrary()->rowCount(), 3);
    // With nothing typed, the count gives way to the field's plain caption.
    EXPECT_EQ(Lib(w).SearchStatus()->text(), "Search");
}

TEST_F(LibraryWindowTest, SearchInAPortfolioAndChoosingARowClearsIt)
{
    LibraryWindow& w = open();
    choose(1);
    QTest::keyClicks(Lib(w).DWsearchfield1(), "ms");
    EXPECT_EQ(column(Lib(w).StockLibrary(), 0), QStringList({"MSFT"}));
    // The count is taken against the three stocks of the library although the chosen portfolio
    // shows only two.
    EXPECT_EQ(Lib(w).SearchStatus()->text(), "1 of 3 Stocks");
    // Choosing another source drops the search text; otherwise the library would come up filtered
    // by what was typed for the portfolio.
    choose(0);
    EXPECT_TRUE(Lib(w).DWsearchfield1()->text().isEmpty());
    EXPECT_EQ(Lib(w).StockLibrary()->rowCount(), 3);
}

TEST_F(LibraryWindowTest, OpeningTakesTheStoredSizeAndTheDataService)
{
    // The stored size and the data service are read while the window is being made, so they are
    // set before open(). With the "Free" service the fetch button comes up disabled.
    app->winwidth = 1000;
    app->winheight = 720;
    app->DataService = QStringLiteral("Free");
    LibraryWindow& w = open();
    EXPECT_EQ(w.size(), QSize(1000, 720));
    EXPECT_FALSE(Lib(w).pbFetchSSG()->isEnabled());
}

// Closing does three things that are checked here: it compacts the database, writes the window's
// size and asks the program to quit, with no message when it all succeeds.
TEST_F(LibraryWindowTest, ClosingCompactsTheLibraryAndWritesTheWindowSize)
{
    // Free pages left by deleted rows are what VACUUM gives back.
    for (int i = 0; i < 200; ++i)
        exec("INSERT INTO Stocks (StockTicker, Name, SSG) VALUES ('TMP', 'Temp', ?)", {QString(2000, QLatin1Char('x'))});
    // 200 records of 2,000 characters fill many pages. Deleting the rows leaves those pages in the
    // file's free list, and the check below makes sure there is something to give back.
    exec("DELETE FROM Stocks WHERE StockTicker = 'TMP'");
    QSqlQuery before = db().select(QStringLiteral("PRAGMA freelist_count"));
    ASSERT_TRUE(before.next());
    ASSERT_GT(before.value(0).toInt(), 0);
    // The query is ended before the close because SQLite refuses VACUUM while another statement on
    // the connection is still running.
    before.finish();

    LibraryWindow& w = open();
    w.resize(950, 700);
    w.close();
    // Width, then height, each on a line of its own ending in CR LF.
    EXPECT_EQ(readFile(prefsfile::WindowFilePath()), QByteArray("950\r\n700\r\n"));
    QSqlQuery after = db().select(QStringLiteral("PRAGMA freelist_count"));
    ASSERT_TRUE(after.next());
    EXPECT_EQ(after.value(0).toInt(), 0);
    EXPECT_TRUE(app->quitRequested());
    EXPECT_TRUE(dialogs().messages().isEmpty());
}

TEST_F(LibraryWindowTest, AFailedCompactionIsToldAndTheCloseGoesOn)
{
    LibraryWindow& w = open();
    // The test's own open transaction is what makes the compaction fail.
    ASSERT_TRUE(db().begin());   // VACUUM cannot run inside a transaction
    w.close();
    ASSERT_EQ(dialogs().messages().size(), 1);
    EXPECT_TRUE(dialogs().messages().first().startsWith("Could not Compress Stock Library "));
    EXPECT_TRUE(dialogs().messages().first().endsWith("\nLibraryWindow.CancelClose"));
    // The failed step must not stop the ones after it: the size is still written and the quit
    // still asked for.
    EXPECT_FALSE(readFile(prefsfile::WindowFilePath()).isEmpty());
    EXPECT_TRUE(app->quitRequested());
    // Ends the transaction the test opened, so that the teardown does not work inside it.
    db().rollback();
}

// ---------------------------------------------------------------- toolbar

TEST_F(LibraryWindowTest, ToolbarStartsWithUpdateAndWebOffAndIgnoresSeparators)
{
    LibraryWindow& w = open();
    EXPECT_FALSE(toolbar().UpdateData->isEnabled());
    EXPECT_FALSE(toolbar().Web->isEnabled());
    const QStringList before = snapshot();
    // The handler is called directly, since a separator cannot be clicked. Comparing the snapshots
    // before and after shows that no such item falls through to a command that changes the data.
    for (QAction* a : {toolbar().Separator1, toolbar().ToolItem4, toolbar().ToolItem1})
        Lib(w).LibraryToolbar1_Action(a);
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(dialogs().messages().isEmpty());
}

// The two "new" commands write to different tables. The investment portfolio lands at row 3, after
// Retirement, and the plain one created next must not add a second row to InvestList.
TEST_F(LibraryWindowTest, NewInvestmentAddsAnInvestmentPortfolioOnly)
{
    LibraryWindow& w = open();
    press(toolbar().Investment);
    EXPECT_EQ(rows("SELECT PortfolioName FROM InvestList ORDER BY ID"), QStringList({"Retirement", "Untitled"}));
    EXPECT_EQ(rows("SELECT PortfolioName FROM PortfolioList"), QStringList({"Old name"}));
    ASSERT_EQ(Lib(w).libraryList()->ListCount(), 4);
    EXPECT_EQ(Lib(w).libraryList()->List(3), "Untitled");
    press(toolbar().NewPortfolio);
    EXPECT_EQ(rows("SELECT PortfolioName FROM PortfolioList ORDER BY ID"), QStringList({"Old name", "Untitled"}));
}

TEST_F(LibraryWindowTest, WebOpensANewBrowserBesideTheLibrary)
{
    LoopbackServer server;   // nothing the browser may load leaves this machine
    app->services().endpoints->pointAllAt(server.base());
    LibraryWindow& w = open();
    QList<QPointer<WebWindow>> opened;
    for (int i = 0; i < 2; ++i) {
        // Called through the handler because the item itself is disabled while nothing is ticked.
        // The new window is collected after each round, so two rounds must give two separate
        // browsers.
        Lib(w).LibraryToolbar1_Action(toolbar().Web);
        AddNewTopLevels(opened);
    }
    // Declared after the list and the server, so it runs before either is destroyed, and also when
    // an assertion leaves the test early. The browsers are thus gone before the server they talk
    // to.
    auto cleanup = qScopeGuard([&] { DeleteAll(opened); });
    ASSERT_EQ(opened.size(), 2);
    for (const auto& web : opened) {
        EXPECT_EQ(web->windowTitle(), "Web Browser");
        EXPECT_EQ(web->windowModality(), Qt::NonModal);
        EXPECT_TRUE(web->eftickersymbol()->text().isEmpty());
    }
}

TEST_F(LibraryWindowTest, CheckMarksEnableTheToolbarItems)
{
    LibraryWindow& w = open();
    choose(1);
    EXPECT_TRUE(toolbar().DeletePortfolio->isEnabled());
    // A tick acts at once on three items: Update Data and Web come on and Delete Portfolio goes
    // off. Delete Stock is still off here, because it follows only when the toolbar timer fires.
    tick(0);
    EXPECT_TRUE(toolbar().UpdateData->isEnabled());
    EXPECT_TRUE(toolbar().Web->isEnabled());
    EXPECT_FALSE(toolbar().DeletePortfolio->isEnabled());
    EXPECT_FALSE(toolbar().DeleteStock->isEnabled());
    QTest::qWait(120);   // the toolbar timer follows the ticks
    // Started again after the wait so that a full timer run lies between the tick and the check,
    // whatever state the timer was in.
    Lib(w).TimerToolbar()->start();
    QTest::qWait(120);
    EXPECT_TRUE(toolbar().DeleteStock->isEnabled());
    tick(0, false);
    EXPECT_FALSE(toolbar().UpdateData->isEnabled());
    EXPECT_FALSE(toolbar().Web->isEnabled());

    // Changed while the window is open. From here on a tick switches Update Data but does not turn
    // Web on.
    app->DataService = QStringLiteral("Free");   // a tick leaves Web as it was
    tick(1);
    EXPECT_TRUE(toolbar().UpdateData->isEnabled());
    EXPECT_FALSE(toolbar().Web->isEnabled());
}

TEST_F(LibraryWindowTest, CheckButtonTicksAllRowsThenClearsThem)
{
    LibraryWindow& w = open();
    app->DataService = QStringLiteral("Free");
    // With a single row ticked, the first press of the button clears instead of completing the
    // ticks. Only a press with nothing ticked marks all the rows.
    tick(1);
    QTest::mouseClick(Lib(w).CheckButton(), Qt::LeftButton);
    EXPECT_TRUE(Lib::TickedRows(Lib(w).StockLibrary()).isEmpty());
    EXPECT_FALSE(toolbar().DeleteStock->isEnabled());
    QTest::mouseClick(Lib(w).CheckButton(), Qt::LeftButton);
    EXPECT_EQ(Lib::TickedRows(Lib(w).StockLibrary()), QList<int>({0, 1, 2}));
    // Ticking through the button turns on all three items at once, Web included, even with the
    // "Free" service set above and without waiting for the timer.
    for (QAction* a : {toolbar().UpdateData, toolbar().Web, toolbar().DeleteStock})
        EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();
    choose(2);   // an investment portfolio: its holdings are ticked
    QTest::mouseClick(Lib(w).CheckButton(), Qt::LeftButton);
    EXPECT_EQ(Lib::TickedRows(Lib(w).lbInvestments()), QList<int>({0}));
}

TEST_F(LibraryWindowTest, UpdateDataStaysDisabledWhileHoldingsAreTicked)
{
    // "Update Data" renews the stock list's stocks; it has nothing to do for ticked holdings.
    LibraryWindow& w = open();
    choose(2);
    RowListView* holdings = Lib(w).lbInvestments();
    ASSERT_EQ(holdings->rowCount(), 1);
    // A real click on the check box, so the path from the mouse to the toolbar is covered as well
    // as the button's path below.
    QTest::mouseClick(holdings->viewport(), Qt::LeftButton, {}, holdings->checkBoxRect(0).center());
    ASSERT_EQ(Lib::TickedRows(holdings), QList<int>({0}));
    EXPECT_TRUE(toolbar().DeleteStock->isEnabled());
    EXPECT_FALSE(toolbar().UpdateData->isEnabled());
    QTest::mouseClick(Lib(w).CheckButton(), Qt::LeftButton);   // clears the tick
    QTest::mouseClick(Lib(w).CheckButton(), Qt::LeftButton);   // ticks every holding
    ASSERT_EQ(Lib::TickedRows(holdings), QList<int>({0}));
    EXPECT_FALSE(toolbar().UpdateData->isEnabled());
    // Back on the stock list, ticks enable it again.
    choose(0);
    QTest::mouseClick(Lib(w).CheckButton(), Qt::LeftButton);
    EXPECT_TRUE(toolbar().UpdateData->isEnabled());
}

// ---------------------------------------------------------------- removing

TEST_F(LibraryWindowTest, DeleteStockAsksWithTheCountAndDeletesTheTickedAndSelectedRows)
{
    // Runs the same question twice, first answered No and then Yes, so the first half shows that
    // asking alone changes nothing. The count in the question joins ticked and selected rows
    // without counting a row twice.
    LibraryWindow& w = open();
    const int a = rowOf("AAPL"), m = rowOf("MSFT");
    tick(a);
    tick(m);
    Lib(w).StockLibrary()->setListIndex(m);   // selected and ticked: counted once
    dialogs().queueButton(DialogButton::No);
    Lib(w).LibraryToolbar1_Action(toolbar().DeleteStock);
    EXPECT_EQ(dialogs().messages(), QStringList({"Are you sure you want to delete the selected 2 stocks from your library?"}));
    EXPECT_EQ(Lib(w).StockLibrary()->rowCount(), 3);

    dialogs().queueButton(DialogButton::Yes);
    Lib(w).LibraryToolbar1_Action(toolbar().DeleteStock);
    EXPECT_EQ(rows("SELECT StockTicker FROM Stocks"), QStringList({"BAC"}));
    EXPECT_EQ(tickers(), QStringList({"BAC"}));
    // The application's count drops from 3 to 1 together with the rows; later status lines are
    // measured against it.
    EXPECT_EQ(app->NumberofStocks, 1);
}

// Reaches the command through the handler with no row ticked or selected. The question then names
// 0 stocks, and even a Yes leaves the data as it was.
TEST_F(LibraryWindowTest, DeleteStockWithNothingChosenAsksForNoneAndDeletesNothing)
{
    LibraryWindow& w = open();
    const QStringList before = snapshot();
    dialogs().queueButton(DialogButton::Yes);
    Lib(w).LibraryToolbar1_Action(toolbar().DeleteStock);
    EXPECT_EQ(dialogs().messages(), QStringList({"Are you sure you want to delete the selected 0 stocks from your library?"}));
    EXPECT_EQ(snapshot(), before);
}

TEST_F(LibraryWindowTest, DeleteStockInAPortfolioOnlyRemovesItFromThatPortfolio)
{
    LibraryWindow& w = open();
    choose(1);
    tick(rowOf("MSFT"));
    dialogs().queueButton(DialogButton::Yes);
    Lib(w).LibraryToolbar1_Action(toolbar().DeleteStock);
    // In a portfolio the question speaks of removing, not deleting, and carries no count. Only the
    // portfolio's list loses the stock; the Stocks table keeps its three rows.
    EXPECT_EQ(dialogs().messages(), QStringList({"Are you sure you want to remove the selected stocks from your portfolio?"}));
    EXPECT_EQ(tickers(), QStringList({"AAPL"}));
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Stocks"), QStringList({"3"}));
}

TEST_F(LibraryWindowTest, DeleteStockInAnInvestmentPortfolioRemovesTheHolding)
{
    LibraryWindow& w = open();
    choose(2);
    // Selected but not ticked: a selection alone is enough for the command, and the question
    // counts it as 1.
    Lib(w).lbInvestments()->setListIndex(0);
    dialogs().queueButton(DialogButton::Yes);
    Lib(w).LibraryToolbar1_Action(toolbar().DeleteStock);
    EXPECT_EQ(dialogs().messages(),
              QStringList({"Are you sure you want to remove the selected 1 stocks from your investment portfolio?"}));
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Investments"), QStringList({"0"}));
    EXPECT_EQ(Lib(w).lbInvestments()->rowCount(), 0);
}

TEST_F(LibraryWindowTest, DeletePortfolioAsksAndRemovesItsRowsButNotItsStocks)
{
    LibraryWindow& w = open();
    choose(1);
    dialogs().queueButton(DialogButton::No);
    Lib(w).LibraryToolbar1_Action(toolbar().DeletePortfolio);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM PortfolioList"), QStringList({"1"}));

    dialogs().queueButton(DialogButton::Yes);
    Lib(w).LibraryToolbar1_Action(toolbar().DeletePortfolio);
    EXPECT_EQ(dialogs().messages().last(), "Are you sure you want to delete the selected portfolio from the list?");
    // The portfolio goes from both its own table and the order table. A row left behind in
    // ListOrder would bring the deleted name back, since the source list takes its names from
    // there.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM PortfolioList"), QStringList({"0"}));
    EXPECT_EQ(rows("SELECT COUNT(*) FROM ListOrder"), QStringList({"0"}));
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Stocks"), QStringList({"3"}));
    // The library and Retirement remain. The selection falls back to the library row, and the
    // stock list is filled for it again.
    EXPECT_EQ(Lib(w).libraryList()->ListCount(), 2);
    EXPECT_EQ(Lib(w).libraryList()->SelectedIndex(), 0);
    EXPECT_EQ(Lib(w).StockLibrary()->rowCount(), 3);
}

// The removing items as the user presses them: a click on each one's button in the toolbar.
TEST_F(LibraryWindowTest, ClickedDeleteButtonsAskAndRemove)
{
    LibraryWindow& w = open();
    // Finds the toolbar's button for an item and clicks it once the item is enabled, since a
    // disabled button would swallow the click. The assertions leave only the lambda, so the checks
    // after each call are what stops a failed step from passing unnoticed.
    const auto click = [this, &w](QAction* item) {
        QWidget* button = toolbar().widgetForAction(item);
        ASSERT_TRUE(button);
        Lib(w).TimerToolbar()->start();   // the toolbar timer follows the ticks and selections
        ASSERT_TRUE(QTest::qWaitFor([item] { return item->isEnabled(); }, 2000)) << item->objectName().toStdString();
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    };
    tick(rowOf("AAPL"));
    dialogs().queueButton(DialogButton::Yes);
    click(toolbar().DeleteStock);
    EXPECT_EQ(dialogs().messages(), QStringList({"Are you sure you want to delete the selected 1 stocks from your library?"}));
    EXPECT_EQ(tickers(), QStringList({"BAC", "MSFT"}));

    choose(1);
    dialogs().queueButton(DialogButton::Yes);
    click(toolbar().DeletePortfolio);
    ASSERT_EQ(dialogs().messages().size(), 2);
    EXPECT_EQ(dialogs().messages().last(), "Are you sure you want to delete the selected portfolio from the list?");
    EXPECT_EQ(rows("SELECT COUNT(*) FROM PortfolioList"), QStringList({"0"}));

    // Retirement has moved from row 2 to row 1 after the deletion above, so the row is worked out
    // from the count.
    choose(Lib(w).libraryList()->ListCount() - 1);   // the investment portfolio, now the last row
    dialogs().queueButton(DialogButton::Yes);
    click(toolbar().DeleteInvestments);
    ASSERT_EQ(dialogs().messages().size(), 3);
    EXPECT_EQ(dialogs().messages().last(), "Do you want to delete this investment portfolio?");
    EXPECT_EQ(rows("SELECT COUNT(*) FROM InvestList"), QStringList({"0"}));
}

// The Web item as the user presses it, with a stock ticked (which enables it).
TEST_F(LibraryWindowTest, ClickedWebButtonOpensABrowser)
{
    LoopbackServer server;   // nothing the browser may load leaves this machine
    app->services().endpoints->pointAllAt(server.base());
    open();
    // The tick is what enables Web, so the click on the button below is taken; it replaces the
    // direct call to the handler.
    tick(0);
    QWidget* button = toolbar().widgetForAction(toolbar().Web);
    ASSERT_TRUE(button);
    ASSERT_TRUE(toolbar().Web->isEnabled());
    QList<QPointer<WebWindow>> opened;
    // The window comes up during the click, so it can be collected straight afterwards without
    // waiting.
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    AddNewTopLevels(opened);
    auto cleanup = qScopeGuard([&] { DeleteAll(opened); });
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0]->windowTitle(), "Web Browser");
}

// The review as the user opens it: its table, made beside the window, is the one the ticked
// stocks' records give a review filled from them.
TEST_F(LibraryWindowTest, ClickedReviewButtonShowsTheTickedStocksAsTheirRecordsFillAReview)
{
    open();
    // Rows 0 and 2 are ticked by number below, so the order is fixed first: Apple and Microsoft
    // are in the review, the bank between them is not.
    ASSERT_EQ(tickers(), QStringList({"AAPL", "BAC", "MSFT"}));
    tick(0);
    tick(2);
    QWidget* button = toolbar().widgetForAction(toolbar().PAR);
    ASSERT_TRUE(button);
    ASSERT_TRUE(toolbar().PAR->isEnabled());
    QList<QPointer<PARwindow>> opened;
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    AddNewTopLevels(opened);
    // Made only after the opened review has been collected. AddNewTopLevels gathers new windows of
    // this kind, and a window on the stack that got into the list would be deleted by DeleteAll
    // and then once more at the end of the scope.
    PARwindow expected;
    auto cleanup = qScopeGuard([&] { DeleteAll(opened); });
    ASSERT_EQ(opened.size(), 1);
    PARwindow& shown = *opened[0];
    EXPECT_EQ(shown.windowTitle(), "Portfolio Analysis Review");

    QStringList ids;
    for (int r : {0, 2})
        ids << Lib(window).StockLibrary()->cellTag(r, 0).toString();
    // The comparison review is filled from the same store by the ticked stocks' IDs, in row order,
    // so any difference in the table comes from the way the button's review was filled.
    expected.SetRecords(librarystore::ReviewLines(app->store(), ids));
    expected.FillTable();
    ASSERT_EQ(shown.Filecount, 2);
    ASSERT_EQ(shown.ssgdata.size(), 2u);
    ASSERT_EQ(shown.lbPAR()->rowCount(), 2);
    for (int r = 0; r < 2; ++r) {
        // The row tag is the company name. It also fixes the order, which comparing the two
        // reviews alone would not show if both had it wrong.
        EXPECT_EQ(shown.lbPAR()->rowTag(r).toString(), r == 0 ? "Apple Inc." : "Micro_soft 100%");
        EXPECT_EQ(shown.lbPAR()->rowTag(r), expected.lbPAR()->rowTag(r));
        for (int c = 0; c < shown.lbPAR()->columnCount(); ++c) {
            EXPECT_EQ(shown.lbPAR()->cell(r, c), expected.lbPAR()->cell(r, c)) << r << "," << c;
            EXPECT_EQ(shown.lbPAR()->cellItalic(r, c), expected.lbPAR()->cellItalic(r, c)) << r << "," << c;
        }
    }
    // isVisibleTo() compares what each warning would show if its window were up; the expected
    // review is never shown, so isVisible() would be false there in any case.
    EXPECT_EQ(shown.stwarning()->isVisibleTo(&shown), expected.stwarning()->isVisibleTo(&expected));
    EXPECT_EQ(shown.numpages, expected.numpages);
}

// A read of the ticked stocks that the database stops part way is told, and the review opens
// on none of them rather than on the first.
TEST_F(LibraryWindowTest, ClickedReviewButtonTellsAReadCutShortAndShowsNoStocks)
{
    // Forty more stocks on top of the fixture's three make the read long enough for halfway to
    // fall inside it.
    for (int i = 0; i < 40; ++i)
        stock(qPrintable(QStringLiteral("T%1").arg(i)), "Ticked", "1/2/2024", {"2.5", "12.34", "0.125", "0.1", "M", "2.5"});
    open();
    const int stocks = Lib(window).StockLibrary()->rowCount();
    ASSERT_EQ(stocks, 43);
    for (int r = 0; r < stocks; ++r)
        tick(r);
    QWidget* button = toolbar().widgetForAction(toolbar().PAR);
    ASSERT_TRUE(button);
    sqlite3* handle = SqliteHandleOf(db());
    ASSERT_TRUE(handle);
    // The whole read counted once, then stopped halfway through.
    struct Steps {
        // A stopAfter of -1 means count only; from 0 up, the handler stops the statement as soon
        // as the count goes past it.
        int count = 0, stopAfter = -1;
    } steps;
    // Sets the count back and installs the handler, which SQLite calls after every single step of
    // its virtual machine. Returning non-zero makes SQLite break off the running statement with
    // the result code 9, SQLITE_INTERRUPT.
    const auto watch = [&] {
        steps.count = 0;
        sqlite3_progress_handler(handle, 1, [](void* s) {
            auto* st = static_cast<Steps*>(s);
            return ++st->count > st->stopAfter && st->stopAfter >= 0 ? 1 : 0;
        }, &steps);
    };
    QList<QPointer<PARwindow>> opened;
    // The handler keeps a pointer to the steps on this stack and would still be called by the
    // statements of the teardown, so it is taken off before that variable goes out of scope,
    // whichever way the test ends.
    auto cleanup = qScopeGuard([&] {
        sqlite3_progress_handler(handle, 0, nullptr, nullptr);
        DeleteAll(opened);
    });
    watch();
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    AddNewTopLevels(opened);
    ASSERT_EQ(opened.size(), 1);
    ASSERT_EQ(opened[0]->lbPAR()->rowCount(), stocks);
    ASSERT_TRUE(dialogs().messages().isEmpty());
    // The first click ran to its end and gives the length of the whole read in steps, so the
    // stopping point needs no fixed number.
    const int whole = steps.count;

    // With 1,000 steps counted, for example, the second read stops at step 501. The count is not
    // set back afterwards, so further statements on the connection are stopped as well until the
    // guard removes the handler.
    steps.stopAfter = whole / 2;
    watch();
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    AddNewTopLevels(opened);
    ASSERT_EQ(opened.size(), 2);
    // The rows read before the stop are thrown away: a review of the first few stocks would look
    // complete to the user.
    EXPECT_EQ(opened[1]->lbPAR()->rowCount(), 0);
    EXPECT_EQ(opened[1]->Filecount, 0);
    ASSERT_EQ(dialogs().messages().size(), 1);
    // The 9 is SQLite's code for an interrupted statement, the one the handler above caused.
    EXPECT_TRUE(dialogs().messages().first().startsWith("Database Error: 9\r\n\r\n")) << dialogs().messages().first().toStdString();
    EXPECT_EQ(dialogs().titles(), QStringList{"KVR"});
}

// The delete commands check for themselves what is selected and whether the source list has the
// user's attention, so calling the handler past a disabled item must still do nothing.
TEST_F(LibraryWindowTest, PortfolioDeletionsNeedTheSourceListAndTheRightKindOfRow)
{
    LibraryWindow& w = open();
    choose(1);
    Lib(w).LibraryToolbar1_Action(toolbar().DeleteInvestments);   // a plain portfolio is selected
    EXPECT_TRUE(dialogs().messages().isEmpty());

    // A click into the stock list takes the source list's part away.
    QApplication::setActiveWindow(&w);
    Lib(w).StockLibrary()->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(Lib(w).StockLibrary()->hasFocus());
    // The source list's part is a state that the window keeps. The focus moving to the stock list
    // ends it, which disables Delete Portfolio and makes the command ignore the call below.
    EXPECT_FALSE(Lib(w).PortListGotFocus());
    EXPECT_FALSE(toolbar().DeletePortfolio->isEnabled());
    Lib(w).LibraryToolbar1_Action(toolbar().DeletePortfolio);
    EXPECT_TRUE(dialogs().messages().isEmpty());
    EXPECT_EQ(rows("SELECT COUNT(*) FROM PortfolioList"), QStringList({"1"}));

    // Choosing a row gives the source list its part back, so the command is taken again.
    choose(2);
    dialogs().queueButton(DialogButton::Yes);
    Lib(w).LibraryToolbar1_Action(toolbar().DeleteInvestments);
    EXPECT_EQ(dialogs().messages(), QStringList({"Do you want to delete this investment portfolio?"}));
    EXPECT_EQ(rows("SELECT COUNT(*) FROM InvestList"), QStringList({"0"}));
    // An investment portfolio takes its holdings with it, unlike a plain portfolio, whose stocks
    // stay in the library.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Investments"), QStringList({"0"}));
    EXPECT_EQ(Lib(w).libraryList()->ListCount(), 2);
}

// ---------------------------------------------------------------- sorting

TEST_F(LibraryWindowTest, HeaderClicksSortNumbersDatesAndText)
{
    // The prices are picked so that text order would be wrong: as texts, "10.25" and "100" come
    // before "9.50". The dates work the same way, with "1/15/2023" the first as text and the last
    // in time.
    exec("UPDATE Stocks SET Price = '9.50' WHERE StockTicker = 'AAPL'");
    exec("UPDATE Stocks SET Price = '100', UpdateDate = '2/1/2022' WHERE StockTicker = 'BAC'");
    exec("UPDATE Stocks SET Price = '10.25' WHERE StockTicker = 'MSFT'");
    LibraryWindow& w = open();
    RowListView* list = Lib(w).StockLibrary();
    // Ticked before any sorting, so the check at the end shows whether the mark moved with its row
    // or stayed at the old place.
    tick(rowOf("MSFT"));
    struct Case { int column; QStringList ascending; };
    const Case cases[] = {
        {3, {"AAPL", "MSFT", "BAC"}},    // 9.50, 10.25, 100: as numbers, not as text
        {2, {"BAC", "AAPL", "MSFT"}},    // 2/1/2022, 11/3/2022, 1/15/2023: as dates
        {1, {"AAPL", "BAC", "MSFT"}},    // names as text
    };
    for (const Case& c : cases) {
        // A first press on a column sorts it ascending and a second one turns it round. Each case
        // starts on a column other than the one sorted last, so the first press is not taken for a
        // second.
        clickHeader(list, c.column);
        EXPECT_EQ(tickers(), c.ascending) << c.column;
        clickHeader(list, c.column);
        QStringList descending = c.ascending;
        std::reverse(descending.begin(), descending.end());
        EXPECT_EQ(tickers(), descending) << c.column;
    }
    // Tags and check marks travel with their rows.
    EXPECT_EQ(list->cellTag(rowOf("MSFT"), 0).toLongLong(), micro);
    EXPECT_EQ(Lib::TickedRows(list), QList<int>({rowOf("MSFT")}));
}

// ---------------------------------------------------------------- opening stocks

TEST_F(LibraryWindowTest, DoubleClickOpensTheStockLinkedToItsRow)
{
    // The four quotes inside the SQL literal store two in the column. The loaded description shows
    // one, so the doubling kept in the stored text is undone on the way in.
    exec("UPDATE Stocks SET Description = 'It''''s fine', Notes = 'Kept', Projection = '1' WHERE StockTicker = 'AAPL'");
    LibraryWindow& w = open();
    RowListView* list = Lib(w).StockLibrary();
    const int r = rowOf("AAPL");
    // A point in the name column, clear of the check box in column 0, where a click would tick the
    // row.
    const QPoint at = list->visualRect(list->model()->index(r, 1)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    // A double-click reaches a widget as a click followed by a double-click event, and the first
    // of them selects the row that the second opens.
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    ASSERT_EQ(analysisTitles(), QStringList({"Apple Inc."}));
    ssWindow* s = analysisWindows().first();
    // The ID ties the window to its library row, so that a later save updates this stock and does
    // not add another.
    EXPECT_EQ(s->state().FileID, QString::number(apple));
    EXPECT_TRUE(s->state().OpenedFromLibrary);
    EXPECT_TRUE(s->state().SSGdataLoaded);
    EXPECT_EQ(s->state().ProjectionType, 1);
    EXPECT_EQ(Lib(w).Description(), "It's fine");
    EXPECT_EQ(app->NumberofWindows, 1);
}

// With the form made ahead, as the program keeps it, a double-click's window takes it and shows
// the stock as a window that builds its own; a new form follows while the program is idle.
TEST_F(LibraryWindowTest, DoubleClickedStockTakesTheFormMadeAheadAndAnotherFollows)
{
    LibraryWindow& w = open();
    RowListView* list = Lib(w).StockLibrary();
    // Whether a form is kept ready is a state of the whole program, so it is switched off again at
    // the end, also after a failed assertion, and does not carry over into other tests.
    const auto keeping = qScopeGuard([] { KeepAnalysisFormReady(false); });
    // Opens one stock by double-click, notes its title and record text, and closes the window
    // again. Both ways of making a window are compared by this pair; an empty pair comes back if
    // no window opened.
    const auto openRow = [&](const char* ticker) {
        const QPoint at = list->visualRect(list->model()->index(rowOf(ticker), 1)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        EXPECT_EQ(analysisWindows().size(), 1);
        ssWindow* s = analysisWindows().value(0);
        if (!s)
            return std::pair<QString, QString>();
        const std::pair<QString, QString> shown{s->windowTitle(), recordText(s->record())};
        s->close();
        // Closing only schedules the window for deletion. The event is delivered here, so that the
        // next call again finds exactly one analysis window.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return shown;
    };
    for (const char* ticker : {"AAPL", "MSFT"}) {
        SCOPED_TRACE(ticker);
        // The first round runs with no form ready and gives the result to compare with. The second
        // waits for the form, opens the same stock and has to show the same title and record.
        KeepAnalysisFormReady(false);
        const auto built = openRow(ticker);
        KeepAnalysisFormReady(true);
        ASSERT_TRUE(QTest::qWaitFor([] { return AnalysisFormIsReady(); }, 5000));
        EXPECT_EQ(openRow(ticker), built);
        EXPECT_FALSE(AnalysisFormIsReady()) << "the window took the form made ahead";
        EXPECT_TRUE(QTest::qWaitFor([] { return AnalysisFormIsReady(); }, 5000)) << "and another followed";
    }
}

// The open command takes the selected row wherever it lies, and with none selected opens nothing.
TEST_F(LibraryWindowTest, DoubleClickOpensTheSelectedRowWhereverItLiesAndNothingWithoutOne)
{
    LibraryWindow& w = open();
    RowListView* list = Lib(w).StockLibrary();
    ASSERT_EQ(list->rowCount(), 3);
    struct Case {
        const char* ticker;   // nullptr: no row selected
        const char* title;
    };
    for (const Case c : {Case{"MSFT", "Micro_soft 100%"}, Case{"AAPL", "Apple Inc."}, Case{"BAC", "Bank of America"},
                         Case{nullptr, nullptr}}) {
        // Windows of the case before are removed, so the titles found below belong to this case
        // alone.
        for (ssWindow* s : analysisWindows())
            delete s;
        list->clearSelection();
        if (c.ticker)
            list->setListIndex(rowOf(c.ticker));
        // Called directly and without a mouse position, so the selection is the only thing that
        // can tell which stock to open.
        Lib(w).StockLibrary_DoubleClick();
        EXPECT_EQ(Lib(w).StockListRowSelected(), c.ticker != nullptr) << (c.ticker ? c.ticker : "none");
        EXPECT_EQ(analysisTitles(), c.title ? QStringList{c.title} : QStringList()) << (c.ticker ? c.ticker : "none");
    }
}

TEST_F(LibraryWindowTest, AnalysisOpensTheSelectedElseTheFirstTickedStockAndSavingUpdatesItsRow)
{
    LibraryWindow& w = open();
    tick(rowOf("MSFT"));
    tick(rowOf("BAC"));
    // The rows are ticked in the order MSFT, BAC, yet the first ticked stock is the one higher in
    // the list. In ticker order that is the bank at row 1, not Microsoft at row 2.
    const int first = std::min(rowOf("MSFT"), rowOf("BAC"));
    press(toolbar().Analysis);
    ASSERT_EQ(analysisWindows().size(), 1);
    EXPECT_EQ(analysisWindows().first()->state().FileID, Lib(w).StockLibrary()->cellTag(first, 0).toString());

    // The two ticks are still set; the selected row takes precedence over them.
    Lib(w).StockLibrary()->setListIndex(rowOf("AAPL"));
    press(toolbar().Analysis);
    ASSERT_EQ(analysisWindows().size(), 2);
    ssWindow* opened = nullptr;
    for (ssWindow* s : analysisWindows())
        if (s->windowTitle() == "Apple Inc.")
            opened = s;
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->state().FileID, QString::number(apple));
    ASSERT_TRUE(opened->SaveSSGtoLibrary());
    // Saving a window opened from the library writes to its own row, so the number of stocks stays
    // at three.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Stocks"), QStringList({"3"}));
}

TEST_F(LibraryWindowTest, AnalysisWithNothingChosenOpensNumberedEmptyWindows)
{
    open();
    press(toolbar().Analysis);
    press(toolbar().Analysis);
    QStringList titles = analysisTitles();
    // Sorted because the top-level windows come in no fixed order. The number in the title goes up
    // with each empty window.
    titles.sort();
    EXPECT_EQ(titles, QStringList({"Untitled 1", "Untitled 2"}));
    EXPECT_TRUE(dialogs().messages().isEmpty());
}

TEST_F(LibraryWindowTest, AStockWhoseRowIsGoneOpensNoWindow)
{
    LibraryWindow& w = open();
    const int r = rowOf("BAC");
    // Deleted behind the window's back: the list still shows the row and its ID, but the read by
    // that ID finds nothing.
    exec("DELETE FROM Stocks WHERE StockTicker = 'BAC'");
    Lib(w).StockLibrary()->setListIndex(r);
    press(toolbar().Analysis);
    EXPECT_TRUE(analysisWindows().isEmpty());
    EXPECT_EQ(dialogs().messages(),
              QStringList({"SSG data file not found in the Stock Library. You may need to fetch the data again"}));
    // The window count has to stay at 0, so a failed opening leaves no trace in it.
    EXPECT_EQ(app->NumberofWindows, 0);
}

// ---------------------------------------------------------------- holdings and averages

TEST_F(LibraryWindowTest, HoldingEditsRecomputeTheFiguresAndAreStored)
{
    LibraryWindow& w = open();
    QApplication::setActiveWindow(&w);
    choose(2);
    RowListView* list = Lib(w).lbInvestments();
    struct Edit { int column; const char* typed; };
    const Edit edits[] = {{2, "100"}, {5, "30"}, {6, "12/5/2026"}};
    for (const Edit& e : edits) {
        list->editCell(0, e.column);
        // The cell's editor is found as the focused widget, which is why the window was activated
        // at the start. If no edit was begun the cast gives null and the test stops here.
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_TRUE(editor) << e.column;
        editor->selectAll();
        QTest::keyClicks(editor, e.typed);
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();   // the edit ends after the key
        EXPECT_EQ(list->cell(0, e.column), e.typed);
    }
    QStringList cells;
    for (int c = 2; c < 12; ++c)
        cells << list->cell(0, c);
    // After the edits, 100 shares cost 100 x 150 = 15,000 and are worth 100 x 30 = 3,000, a gain
    // of -12,000 or -80 per cent. The gain worked out after an edit stands without a thousands
    // comma; filling the list groups it.
    EXPECT_EQ(cells, QStringList({"100", "150", "15,000.00", "30", "12/5/2026", "3,000.00", "-12000.00", "-80.00",
                                  "100.00", "2026-12-5"}));
    EXPECT_EQ(Lib(w).stPortTotal()->text(), "Total: $3,000.00");
    // The typed texts are stored as they were entered, and the price date with them.
    EXPECT_EQ(rows("SELECT Shares, Cost, Price, PriceDate FROM Investments"), QStringList({"100|150|30|12/5/2026"}));
    EXPECT_FALSE(Lib(w).PortListGotFocus());
    // Return moved the edit on down the column, then to the next column.
    QApplication::processEvents();
    // With one holding there is no row below, so after the date in column 6 the edit is back at
    // the quantity, column 2.
    EXPECT_EQ(list->editingColumn(), 2);
}

// ---------------------------------------------------------------- what the lists look like and how they are driven

TEST_F(LibraryWindowTest, ListsComeSortedByTickerAndKeepTheirSortThroughRefills)
{
    // Inserted after the fixture's stocks, so a list in table order would put it at the end and
    // not between AAPL and BAC.
    const qint64 abbott = stock("ABT", "Abbott Labs", "3/1/2023", {"1", "1", "", "", "S", ""});   // last in the table
    exec("UPDATE Stocks SET Price = '50' WHERE ID = ?", {abbott});
    LibraryWindow& w = open();
    EXPECT_EQ(tickers(), QStringList({"AAPL", "ABT", "BAC", "MSFT"}));
    EXPECT_EQ(Lib(w).StockLibrary()->horizontalHeader()->sortIndicatorSection(), 0);

    // A search keystroke refills the list in the same order.
    QApplication::setActiveWindow(&w);
    Lib(w).DWsearchfield1()->setFocus();
    // A real key press, so the list is refilled in the same way as while a user types. The three
    // stocks left keep their ticker order.
    QTest::keyClick(Lib(w).DWsearchfield1(), Qt::Key_A);
    EXPECT_EQ(tickers(), QStringList({"AAPL", "ABT", "BAC"}));   // "Bank of America" holds an A

    // After a header press the refills keep that column's order.
    exec("UPDATE Stocks SET Price = '9.50' WHERE StockTicker = 'MSFT'");
    exec("UPDATE Stocks SET Price = '100' WHERE StockTicker = 'AAPL'");
    clickHeader(Lib(w).StockLibrary(), 3);
    // Backspace empties the search and so brings all the stocks back through a refill, now under
    // the price sort chosen by the header press.
    QTest::keyClick(Lib(w).DWsearchfield1(), Qt::Key_Backspace);
    EXPECT_EQ(tickers(), QStringList({"MSFT", "BAC", "ABT", "AAPL"}));   // 9.50, 12.50, 50, 100
    // Going to the portfolio and back refills the list twice more; the price order has to survive
    // both.
    choose(1);
    choose(0);
    EXPECT_EQ(tickers(), QStringList({"MSFT", "BAC", "ABT", "AAPL"}));
}

TEST_F(LibraryWindowTest, CheckBoxesArePaintedAndAClickOnOneTicksItsStock)
{
    LibraryWindow& w = open();
    RowListView* list = Lib(w).StockLibrary();
    const int r = rowOf("BAC");
    const QRect box = list->checkBoxRect(r);
    ASSERT_FALSE(box.isEmpty());
    // Takes a picture of the list and looks at one box: whether the middle of its left edge is
    // dark, and how many dark pixels lie at least 2 pixels inside. The inset keeps the frame
    // itself out of the count.
    const auto inkInside = [&] {
        const QImage shot = list->viewport()->grab().toImage();
        int n = 0;
        for (int y = box.top() + 2; y < box.bottom() - 1; ++y)
            for (int x = box.left() + 2; x < box.right() - 1; ++x)
                n += qGray(shot.pixel(x, y)) < 100 ? 1 : 0;
        const bool framed = qGray(shot.pixel(box.left(), box.center().y())) < 120;
        return std::pair{framed, n};
    };
    const auto [framedBefore, before] = inkInside();
    EXPECT_TRUE(framedBefore);
    // The box has to be empty before the click, so the ink counted afterwards can only be the
    // tick.
    EXPECT_EQ(before, 0);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, box.center());
    EXPECT_EQ(Lib::TickedRows(list), QList<int>({r}));
    EXPECT_TRUE(toolbar().UpdateData->isEnabled());
    const auto [framedAfter, after] = inkInside();
    EXPECT_TRUE(framedAfter);
    EXPECT_GT(after, 6);
}

TEST_F(LibraryWindowTest, ColouredValuesStayReadableOnTheSelectedRow)
{
    // A selected row is often drawn with all its text in one colour. The red of a "NMF" must
    // survive that, and the cell's ground must still be the selection colour.
    LibraryWindow& w = open();
    RowListView* list = Lib(w).StockLibrary();
    const int r = rowOf("BAC");   // Up/Down "NMF": red
    const QRect name = list->visualRect(list->model()->index(r, 1));
    // The right end of the name cell: the row gets selected, and the click is clear of the check
    // box.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(name.right() - 4, name.center().y()));
    ASSERT_EQ(list->listIndex(), r);
    const QImage shot = list->viewport()->grab().toImage();
    const QRect cell = list->visualRect(list->model()->index(r, 5));
    int red = 0;
    for (int y = cell.top(); y <= cell.bottom(); ++y)
        for (int x = cell.left(); x <= cell.right(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            // Counts pixels that are clearly red. The limits leave out the pale edge pixels that
            // text smoothing mixes with the ground, so more than ten are letters.
            red += c.red() > 180 && c.green() < 110 && c.blue() < 110 ? 1 : 0;
        }
    EXPECT_GT(red, 10);
    // A corner pixel that no letter reaches, which proves that the row was painted as selected in
    // the picture that was searched for red.
    EXPECT_EQ(shot.pixelColor(cell.right() - 1, cell.top() + 1), RowListView::selectionColour());
}

TEST_F(LibraryWindowTest, HeadersDatesAndAmountsAreWholeAtTheDefaultSize)
{
    // Long dates and amounts are put in every row, so that each column is checked with about the
    // widest text it will meet.
    exec("UPDATE Stocks SET UpdateDate = '12/15/2024', PriceDate = '12/15/2024', Price = '1,234.56'");
    exec("UPDATE Investments SET Shares = '1000', Cost = '123.456', Price = '374.51', PriceDate = '12/15/2024'");
    LibraryWindow& w = open();
    for (int source : {0, 1, 2}) {
        choose(source);
        RowListView* list = source < 2 ? Lib(w).StockLibrary() : Lib(w).lbInvestments();
        // KVR_LIST_SHOTS=<folder> keeps a picture of each source for a look.
        if (const QString shots = qEnvironmentVariable("KVR_LIST_SHOTS"); !shots.isEmpty())
            w.grab().save(QStringLiteral("%1/library-%2.png").arg(shots).arg(source));
        QHeaderView* header = list->horizontalHeader();
        const std::string name = list->objectName().toStdString();
        for (int c = 0; c < list->columnCount(); ++c) {
            if (list->isColumnHidden(c))
                continue;
            // A heading or a cell that does not fit at the list's size is drawn smaller, never cut,
            // and never so small it cannot be read.
            QString heading = list->heading(c);
            // Blanks at the end of a heading only shift it, so they are left out of the width.
            while (heading.endsWith(QLatin1Char(' ')))
                heading.chop(1);
            // What is left for the heading after 6 pixels of margin, and 12 more for the arrow on
            // the sorted column. A section of 60 pixels leaves 54, or 42 when it is the sorted
            // one.
            const int room = header->sectionSize(c) - 6 - (header->sortIndicatorSection() == c ? 12 : 0);
            const QFont hf = list->headingFont(c, room);
            EXPECT_LE(QFontMetrics(hf).horizontalAdvance(heading), room) << name << " " << heading.toStdString();
            EXPECT_GE(hf.pixelSize(), 10) << name << " " << heading.toStdString();
            for (int r = 0; r < list->rowCount(); ++r) {
                const QRect cell = list->visualRect(list->model()->index(r, c));
                const QString text = list->cell(r, c);
                // The font may differ from cell to cell: the list picks a smaller one when the
                // text is wider than the room. The lower limit of 10 pixels keeps the fitting from
                // ending in unreadable print.
                const QFont cf = list->cellFont(r, c, list->cellTextWidth(cell, c));
                const QRect at = list->cellTextRect(cell, r, c);
                EXPECT_GE(at.left(), cell.left()) << text.toStdString();
                // QRect::right() is the last pixel inside the cell, so a text may end at one more
                // than that.
                EXPECT_LE(at.left() + QFontMetrics(cf).horizontalAdvance(text), cell.right() + 1) << text.toStdString();
                EXPECT_GE(cf.pixelSize(), 10) << text.toStdString();
            }
        }
        // The last column ends inside the list.
        const int last = list->columnCount() - 1 - (source < 2 ? 2 : 1);
        EXPECT_LE(header->sectionViewportPosition(last) + header->sectionSize(last), list->viewport()->width()) << name;
    }
    // Value, total cost and gain are grouped by thousands when the list is filled.
    EXPECT_EQ(Lib(w).lbInvestments()->cell(0, 4), "123,456.00");
    // 1,000 shares at 374.51 are worth 374,510 and cost 123,456, which leaves a gain of 251,054.
    EXPECT_EQ(Lib(w).lbInvestments()->cell(0, 7), "374,510.00");
    EXPECT_EQ(Lib(w).lbInvestments()->cell(0, 8), "251,054.00");
    // The holding's date stands centred on screen and on paper; the amounts, aligned on their
    // points on screen, print from their column's left.
    const PrintedList printed = PrintedListOf(*Lib(w).lbInvestments());
    EXPECT_EQ(printed.columnAlignment(6), PrintedList::Centre);
    EXPECT_EQ(printed.columnAlignment(7), PrintedList::Default);
    EXPECT_TRUE(printed.checkColumn[0]);
}

TEST_F(LibraryWindowTest, RefillsLeaveTheStockCommandsNothingToActOn)
{
    LibraryWindow& w = open();
    RowListView* list = Lib(w).StockLibrary();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->checkBoxRect(0).center());
    // "Delete Stock" follows the ticks after the toolbar timer.
    ASSERT_TRUE(QTest::qWaitFor([&] { return toolbar().DeleteStock->isEnabled(); }, 5000));
    ASSERT_TRUE(toolbar().UpdateData->isEnabled());
    QApplication::setActiveWindow(&w);
    Lib(w).DWsearchfield1()->setFocus();
    // The typed letter refills the list, and the refill drops the ticks. All three items must be
    // off straight after the key, without waiting for the timer, or they could still be pressed
    // with no stock chosen.
    QTest::keyClick(Lib(w).DWsearchfield1(), Qt::Key_M);
    EXPECT_TRUE(Lib::TickedRows(list).isEmpty());
    EXPECT_FALSE(toolbar().DeleteStock->isEnabled());
    EXPECT_FALSE(toolbar().UpdateData->isEnabled());
    EXPECT_FALSE(toolbar().Web->isEnabled());
}

TEST_F(LibraryWindowTest, AClickOnAHoldingCellStartsItsEditAndADoubleClickThereOpensNoWindow)
{
    LibraryWindow& w = open();
    QApplication::setActiveWindow(&w);
    choose(2);
    RowListView* list = Lib(w).lbInvestments();
    const QPoint name = list->visualRect(list->model()->index(0, 1)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, name);
    EXPECT_EQ(list->editingRow(), 0);
    EXPECT_EQ(list->editingColumn(), 1);
    EXPECT_TRUE(qobject_cast<QLineEdit*>(QApplication::focusWidget()));
    // The chosen row is an investment portfolio, so only the command for that kind is on, even
    // though the focus is now in the cell's editor.
    EXPECT_FALSE(toolbar().DeletePortfolio->isEnabled());
    EXPECT_TRUE(toolbar().DeleteInvestments->isEnabled());
    // The second click of a double-click lands in the editor.
    QWidget* editor = QApplication::focusWidget();
    // The editor covers the cell after the first click, so this event goes to it and not to the
    // list. The list therefore sees no double-click and opens no analysis window.
    QTest::mouseDClick(editor, Qt::LeftButton, {}, editor->rect().center());
    QApplication::processEvents();
    EXPECT_TRUE(analysisWindows().isEmpty());
    // A column that is computed starts no edit.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(0, 8)).center());
    // An editing row of -1 means that no edit is open. The click also ended the edit begun on the
    // name.
    EXPECT_EQ(list->editingRow(), -1);
}

TEST_F(LibraryWindowTest, AHoldingValueTypedAfterTabIsStoredHoweverTheEditEnds)
{
    // Quantity, then Tab to Unit Cost; the edit of Unit Cost ends in each of these ways.
    enum class End { Return, Tab, ClickElsewhere };
    for (End end : {End::Return, End::Tab, End::ClickElsewhere}) {
        // Puts the holding back to its starting values; each round stores 100 and 30.50 and would
        // otherwise hide a failure in the next.
        exec("UPDATE Investments SET Shares = '10', Cost = '150'");
        LibraryWindow& w = open();
        QApplication::setActiveWindow(&w);
        choose(2);
        RowListView* list = Lib(w).lbInvestments();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(0, 2)).center());
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_TRUE(editor);
        QTest::keyClicks(editor, "100");   // the whole old text is selected
        QTest::keyClick(editor, Qt::Key_Tab);
        // The edit has moved to another cell, so the editor is looked up again; the earlier
        // pointer must not be used any more.
        editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_TRUE(editor);
        ASSERT_EQ(list->editingColumn(), 3);
        QTest::keyClicks(editor, "30.50");
        // Return and Tab end the edit from inside the editor. The click lands on column 9, which
        // is computed and opens no edit of its own, so the value is stored only if leaving the
        // editor stores it.
        if (end == End::Return)
            QTest::keyClick(editor, Qt::Key_Return);
        else if (end == End::Tab)
            QTest::keyClick(editor, Qt::Key_Tab);
        else
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(0, 9)).center());
        QApplication::processEvents();
        // Tells the rounds apart in a failure message: 0 for Return, 1 for Tab and 2 for the
        // click.
        const int e = int(end);
        EXPECT_EQ(rows("SELECT Shares, Cost FROM Investments"), QStringList({"100|30.50"})) << e;
        EXPECT_EQ(list->cell(0, 4), "3,050.00") << e;   // total cost
        EXPECT_EQ(list->cell(0, 8), "16950.00") << e;   // gain: 100 x 200 less 3,050
        // A refill shows what is stored.
        choose(0);
        choose(2);
        EXPECT_EQ(list->cell(0, 3), "30.50") << e;
        // Each round opens a window of its own, and the member has to be free before the next
        // open() replaces it.
        delete window.data();
    }
}

TEST_F(LibraryWindowTest, TickingAHoldingSwitchesTheToolbar)
{
    LibraryWindow& w = open();
    choose(2);
    // Set through the list, without a click. Delete Stock follows at once here, where the stock
    // list waits for its timer, and it goes off again with the last tick.
    Lib(w).lbInvestments()->setChecked(0, true);
    EXPECT_TRUE(toolbar().DeleteStock->isEnabled());
    EXPECT_FALSE(toolbar().UpdateData->isEnabled());   // it updates the stock list's stocks only
    EXPECT_FALSE(toolbar().DeleteInvestments->isEnabled());
    Lib(w).lbInvestments()->setChecked(0, false);
    EXPECT_FALSE(toolbar().DeleteStock->isEnabled());
}

TEST_F(LibraryWindowTest, APortfolioShowsTheAveragesLineAndTheLibraryNone)
{
    LibraryWindow& w = open();
    EXPECT_FALSE(Lib(w).stPortTotal()->isVisible());
    choose(1);
    EXPECT_TRUE(Lib(w).stPortTotal()->isVisible());
    // The portfolio holds Apple and Microsoft, and Microsoft has no figures. The line equals
    // Apple's own values, so blanks are left out of the averages; counted as zero they would give
    // an Up/Down of 1.25.
    EXPECT_EQ(Lib(w).stPortTotal()->text(), "AVG: Up/Down:2.5   Rtn:12.3%   EPS:12.5%   ACE:10.0%   Yield:2.5%");
    choose(0);
    EXPECT_FALSE(Lib(w).stPortTotal()->isVisible());
}

// ---------------------------------------------------------------- source list and menus

TEST_F(LibraryWindowTest, RenamingInPlaceStoresTheNameInBothTables)
{
    LibraryWindow& w = open();
    struct Case { int row; const char* name; const char* list; const char* order; };
    const Case cases[] = {
        {1, "Value", "SELECT PortfolioName FROM PortfolioList", "SELECT PortfolioName FROM ListOrder"},
        {2, "Pension", "SELECT PortfolioName FROM InvestList", "SELECT PortfolioName FROM iListOrder"},
    };
    // The fixture has no order row for the investment portfolio, so one is added to have both
    // tables to rename in. The source list is then rebuilt, since the window is already open.
    exec("INSERT INTO iListOrder (ID, PortfolioName, SortOrder) VALUES (12, 'Retirement', 1)");
    w.UpdatePortfolioList();
    for (const Case& c : cases) {
        choose(c.row);
        // Sends the inner list's own signal with the row and its offset, 18 pixels for each row,
        // so the edit starts without having to time a slow second click.
        emit Lib(w).libraryList()->LibraryList()->StartEdit(c.row, 18 * c.row);
        QLineEdit* field = Lib(w).libraryList()->rowEditField();
        // The old name is selected so that the typed one replaces it; Return then stores it.
        field->selectAll();
        QTest::keyClicks(field, c.name);
        QTest::keyClick(field, Qt::Key_Return);
        // The name is kept twice, in the portfolio's own table and in the order table. If only one
        // were changed, the list would show the old name or go back to it once the order rows were
        // gone.
        EXPECT_EQ(rows(c.list), QStringList({c.name})) << c.name;
        EXPECT_EQ(rows(c.order), QStringList({c.name})) << c.name;
    }
}

TEST_F(LibraryWindowTest, BackspaceDeletesTheSelectedPortfolioAfterAQuestion)
{
    LibraryWindow& w = open();
    choose(1);
    dialogs().queueButton(DialogButton::Yes);
    // The key goes straight to the inner list, which handles Backspace itself. After the deletion
    // the library row is selected, and the second press there asks nothing.
    QTest::keyClick(Lib(w).libraryList()->LibraryList(), Qt::Key_Backspace);
    EXPECT_EQ(dialogs().messages(), QStringList({"Do you want to delete this portfolio?"}));
    EXPECT_EQ(rows("SELECT COUNT(*) FROM PortfolioList"), QStringList({"0"}));
    EXPECT_EQ(Lib(w).libraryList()->ListCount(), 2);
    QTest::keyClick(Lib(w).libraryList()->LibraryList(), Qt::Key_Backspace);   // the library row: nothing
    EXPECT_EQ(dialogs().messages().size(), 1);
}

TEST_F(LibraryWindowTest, ADropJoinsThePortfolioUnderThePointerScrollIncluded)
{
    // Forty portfolios make the source list longer than its control, so that it scrolls. Their
    // order starts at 2, behind Growth.
    for (int i = 0; i < 40; ++i) {
        exec("INSERT INTO PortfolioList (ID, PortfolioName, IDlist) VALUES (?, ?, '')", {100 + i, QStringLiteral("P%1").arg(i)});
        exec("INSERT INTO ListOrder (ID, PortfolioName, SortOrder) VALUES (?, ?, ?)", {100 + i, QStringLiteral("P%1").arg(i), 2 + i});
    }
    LibraryWindow& w = open();
    QScrollBar* scroll = Lib(w).libraryList()->ListScrollBar();
    ASSERT_GE(scroll->maximum(), 5);
    scroll->setValue(5);
    const LibraryListboxList* list = Lib(w).libraryList()->LibraryList();
    // The middle of the topmost visible row, measured in the outer control, whose coordinates a
    // drop uses; the inner list's own offset is therefore added.
    const int firstVisible = list->geometry().top() + list->HeaderHeight() + 4 + list->RowHeight() / 2;
    // Scrolled by 5, the same point means row 5 and not row 0. The rows before it are the library,
    // Growth, P0, P1 and P2, so the target is P3.
    ASSERT_EQ(Lib(w).SourceRowAt(firstVisible), 5);
    const qint64 target = Lib(w).libraryList()->rowTag(5).toLongLong();

    // Only a text that is wholly a positive number counts as a stock ID. A ticker, an ID with a
    // letter after it, an empty text and a negative number are passed over.
    const QStringList ignored = {"BAC", QString::number(bank) + "x", "", "-5"};
    for (const QString& text : ignored)
        Lib(w).libraryList_DropObject(text, firstVisible);
    EXPECT_EQ(rows(QStringLiteral("SELECT IDlist FROM PortfolioList WHERE ID = %1").arg(target)), QStringList({""}));

    Lib(w).libraryList_DropObject(QString::number(bank), firstVisible);
    EXPECT_EQ(rows(QStringLiteral("SELECT IDlist FROM PortfolioList WHERE ID = %1").arg(target)),
              QStringList({QString::number(bank)}));
    scroll->setValue(0);   // the library row takes nothing
    const QStringList before = snapshot();
    // The pointer has not moved, but with the scroll back at 0 it is over the library row, so the
    // same drop has to change nothing.
    Lib(w).libraryList_DropObject(QString::number(bank), firstVisible);
    EXPECT_EQ(snapshot(), before);
}

TEST_F(LibraryWindowTest, ImportOfAFileWithoutATickerSaysSoAndAddsNoRow)
{
    LibraryWindow& w = open();
    QTemporaryDir files;
    const QString path = files.filePath("notes.ssg");
    // Long enough to reach the ticker line, which is empty.
    writeFile(path, QByteArray("not a record") + QByteArray("\r\n").repeated(300));
    const QStringList before = rows("SELECT ID, StockTicker FROM Stocks ORDER BY ID");
    dialogs().clear();
    // The path is the scripted answer to the file dialog that the import opens, so it has to be
    // queued before the item is triggered.
    dialogs().queuePath(path);
    w.menus()->refresh();
    QAction* item = w.menus()->item("ImportSSG");
    ASSERT_TRUE(item && item->isEnabled());
    item->trigger();
    EXPECT_EQ(dialogs().messages(), QStringList{"Import Error\r\n\r\nThe file holds no ticker symbol."});
    // IDs and tickers are compared, not just the count, so a row that replaced another would be
    // noticed as well.
    EXPECT_EQ(rows("SELECT ID, StockTicker FROM Stocks ORDER BY ID"), before);
}

TEST_F(LibraryWindowTest, ExportItemsFollowTheTicksAndTheExportWritesTheChosenStock)
{
    LibraryWindow& w = open();
    WindowMenuBar* bar = w.menus();
    bar->refresh();
    // With nothing ticked or selected there is nothing to write, so all four items are off. The
    // tick below turns on the three exports, while Save to Library stays off in this window.
    for (const char* item : {"FileExportSSG", "FileSaveAs", "FileExportDatabase", "SaveToLibrary"})
        EXPECT_FALSE(bar->item(item)->isEnabled()) << item;
    tick(rowOf("MSFT"));
    bar->refresh();
    for (const char* item : {"FileExportSSG", "FileSaveAs", "FileExportDatabase"})
        EXPECT_TRUE(bar->item(item)->isEnabled()) << item;
    EXPECT_FALSE(bar->item("SaveToLibrary")->isEnabled());

    struct Case { const char* item; int selected; const char* ticker; };
    // With no row selected the list's first row is written, not the ticked stock.
    const Case cases[] = {{"FileExportSSG", rowOf("BAC"), "BAC"}, {"FileSaveAs", -1, "AAPL"}};
    ASSERT_EQ(Lib(w).StockLibrary()->cell(0, 0), "AAPL");
    for (const Case& c : cases) {
        // A selection of -1 means none. The tick on MSFT is still set in both cases, and neither
        // of them writes that stock.
        Lib(w).StockLibrary()->setListIndex(c.selected);
        const QString file = dir.filePath(QStringLiteral("%1.ssg").arg(c.ticker));
        dialogs().clear();
        dialogs().queuePath(file);
        ASSERT_TRUE(bar->dispatch(c.item));
        ASSERT_EQ(dialogs().calls().size(), 1);
        EXPECT_TRUE(dialogs().calls().first().text.contains(c.ticker)) << dialogs().calls().first().text.toStdString();
        // The written file is read back and its ticker compared, so the check does not rest on the
        // dialog's text alone.
        EXPECT_EQ(recordField(QString::fromUtf8(readFile(file)), SSGRecord::TickerSymbol), c.ticker);
    }
}

TEST_F(LibraryWindowTest, DeleteKeyRemovesTheSelectedStockAfterAQuestion)
{
    LibraryWindow& w = open();
    // The key acts on the selected row only, so without one there is no question at all, unlike
    // the toolbar command, which asks about 0 stocks.
    QTest::keyClick(Lib(w).StockLibrary(), Qt::Key_Delete);   // nothing selected: no question
    EXPECT_TRUE(dialogs().messages().isEmpty());
    choose(1);
    Lib(w).StockLibrary()->setListIndex(rowOf("MSFT"));
    dialogs().queueButton(DialogButton::Yes);
    // Backspace and Delete do the same in the stock list. The wording changes with the source:
    // remove from the portfolio here, delete from the library further down.
    QTest::keyClick(Lib(w).StockLibrary(), Qt::Key_Backspace);
    EXPECT_EQ(dialogs().messages(), QStringList({"Are you sure you want to remove the selected stock from your portfolio?"}));
    EXPECT_EQ(tickers(), QStringList({"AAPL"}));
    choose(0);
    Lib(w).StockLibrary()->setListIndex(rowOf("BAC"));
    dialogs().queueButton(DialogButton::Yes);
    QTest::keyClick(Lib(w).StockLibrary(), Qt::Key_Delete);
    EXPECT_EQ(dialogs().messages().last(), "Are you sure you want to delete the selected stock from your library?");
    EXPECT_EQ(rows("SELECT StockTicker FROM Stocks ORDER BY StockTicker"), QStringList({"AAPL", "MSFT"}));
}

TEST_F(LibraryWindowTest, StockRowsAlternateTheirBackground)
{
    LibraryWindow& w = open();
    RowListView* list = Lib(w).StockLibrary();
    const QImage shot = list->viewport()->grab().toImage();
    for (int r = 0; r < 2; ++r) {
        const QRect cell = list->visualRect(list->model()->index(r, 1));   // the name column
        // A point near the right end of the name cell, where the text has ended and only the
        // ground shows.
        const QColor at = shot.pixelColor(cell.right() - 2, cell.center().y());
        EXPECT_EQ(at, r % 2 == 0 ? QColor(0xED, 0xF3, 0xFE) : QColor(Qt::white)) << r;
    }
}

TEST_F(LibraryWindowTest, ADroppedRecordFileBecomesALibraryStock)
{
    LibraryWindow& w = open();
    const QString file = dir.filePath(QStringLiteral("IBM.ssg"));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(makeRecordText(QStringLiteral("IBM"), QStringLiteral("Intl Business")).toUtf8());
    // Closed before the drop, so the whole text has left the buffer and is in the file when the
    // window reads it.
    out.close();
    DropFiles(&w, {file});
    EXPECT_TRUE(dialogs().messages().isEmpty()) << dialogs().messages().join("/").toStdString();
    // The stock has to be both in the list and in the table; rowOf() gives -1 if the list was not
    // refilled.
    EXPECT_GE(rowOf("IBM"), 0);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Stocks"), QStringList({"4"}));
}

TEST_F(LibraryWindowTest, ATextThatIsNoRecordIsRefusedWhetherImportedOrDropped)
{
    LibraryWindow& w = open();
    const QString notes = dir.filePath(QStringLiteral("notes.ssg"));
    writeFile(notes, "Buy list\r\nlook at IBM again\r\n");
    const auto drop = [&](const QString& file) { return DropFiles(&w, {file}); };

    dialogs().queuePath(notes);
    w.menus()->item("ImportSSG")->trigger();
    ASSERT_EQ(dialogs().messages().size(), 1);
    // The text from the menu import is kept, because a drop of the same file has to be refused in
    // exactly the same words.
    const QString refusal = dialogs().messages().first();
    EXPECT_TRUE(refusal.startsWith("Import Error\r\n\r\nThis is not a stock record")) << refusal.toStdString();
    dialogs().clear();
    drop(notes);
    EXPECT_EQ(dialogs().messages(), QStringList{refusal});
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Stocks"), QStringList({"3"}));
    EXPECT_EQ(Lib(w).StockLibrary()->rowCount(), 3);

    // A real record under another name is not taken by a drop: only ".ssg" files are.
    const QString text = dir.filePath(QStringLiteral("IBM.txt"));
    writeFile(text, makeRecordText(QStringLiteral("IBM"), QStringLiteral("Intl Business")).toUtf8());
    dialogs().clear();
    // Here the content is a good record and only the name is wrong, so the drop as a whole is not
    // accepted: no message appears and nothing is stored.
    EXPECT_FALSE(drop(text));
    EXPECT_TRUE(dialogs().messages().isEmpty());
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Stocks"), QStringList({"3"}));
}

TEST_F(LibraryWindowTest, ADroppedFilesRefusalIsShownOnceTheDropHasEnded)
{
    // The program the files came from waits for the drop to end: no box may hold it.
    LibraryWindow& w = open();
    const QString notes = dir.filePath(QStringLiteral("notes.ssg"));
    writeFile(notes, "Buy list\r\nlook at IBM again\r\n");
    const QString record = dir.filePath(QStringLiteral("IBM.ssg"));
    writeFile(record, makeRecordText(QStringLiteral("IBM"), QStringLiteral("Intl Business")).toUtf8());
    // The unreadable file comes first, so its refusal would keep the good one from being stored if
    // the import stopped there. The drop itself is accepted and returns at once.
    EXPECT_TRUE(SendFileDrop(&w, {notes, record}));
    // Neither the message nor the new stock is there yet, as the import runs only when the event
    // loop is entered again.
    EXPECT_EQ(dialogs().messages(), QStringList());
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Stocks"), QStringList({"3"}));

    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialogs().messages().isEmpty(); }, 5000));
    ASSERT_EQ(dialogs().messages().size(), 1);
    EXPECT_TRUE(dialogs().messages().first().startsWith("Import Error\r\n\r\n"));
    // For dropped files the refusal names the file, since several can come in one drop.
    EXPECT_TRUE(dialogs().messages().first().contains("notes.ssg: This is not a stock record"))
        << dialogs().messages().first().toStdString();
    EXPECT_EQ(dialogs().calls().first().labels.title, "KVR");
    // The record beside it is stored and listed all the same.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Stocks"), QStringList({"4"}));
    EXPECT_GE(rowOf("IBM"), 0);
}

TEST_F(LibraryWindowTest, EmptyLinesOfAnImportedRecordAndANewPortfoliosListAreEmptyTexts)
{
    LibraryWindow& w = open();
    const QString file = dir.filePath(QStringLiteral("bare.ssg"));
    writeFile(file, makeRecordText(QStringLiteral("BARE"), QString(), QString(), QString()).toUtf8());
    dialogs().queuePath(file);
    w.menus()->item("ImportSSG")->trigger();
    EXPECT_TRUE(dialogs().messages().isEmpty()) << dialogs().messages().join("/").toStdString();
    // A comparison with '' is not true for NULL in SQL, so the count of 1 shows that each of these
    // columns holds an empty text and not NULL. The two counts below check the new portfolios'
    // lists the same way.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Stocks WHERE StockTicker = 'BARE' AND Name = '' AND UpdateDate = '' "
                   "AND Price = '' AND PriceDate = ''"),
              QStringList({"1"}));

    press(toolbar().NewPortfolio);
    press(toolbar().Investment);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM PortfolioList WHERE PortfolioName = 'Untitled' AND IDlist = ''"), QStringList({"1"}));
    EXPECT_EQ(rows("SELECT COUNT(*) FROM InvestList WHERE PortfolioName = 'Untitled' AND IDlist = ''"), QStringList({"1"}));
}

TEST_F(LibraryWindowTest, DoubleClickOnAHoldingOpensItsStockLinkedToTheHolding)
{
    LibraryWindow& w = open();
    choose(2);
    RowListView* list = Lib(w).lbInvestments();
    const QPoint at = list->visualRect(list->model()->index(0, 7)).center();   // a cell that opens no edit
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    ASSERT_EQ(analysisTitles(), QStringList({"Apple Inc."}));
    ssWindow* s = analysisWindows().first();
    EXPECT_EQ(s->state().FileID, QString::number(apple));
    // The window is linked both to the stock and to holding 5, the one that was double-clicked.
    EXPECT_EQ(s->state().lbinvestID, "5");
}

TEST_F(LibraryWindowTest, DeleteKeyRemovesTheSelectedHolding)
{
    LibraryWindow& w = open();
    choose(2);
    Lib(w).lbInvestments()->setListIndex(0);
    dialogs().queueButton(DialogButton::Yes);
    QTest::keyClick(Lib(w).lbInvestments(), Qt::Key_Delete);
    EXPECT_EQ(dialogs().messages(),
              QStringList({"Are you sure you want to remove the selected stock from your investment portfolio?"}));
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Investments"), QStringList({"0"}));
    // The holding's ID also has to leave the portfolio's IDlist, or the list would go on naming a
    // holding that no longer exists.
    EXPECT_EQ(rows("SELECT IDlist FROM InvestList"), QStringList({""}));
    EXPECT_EQ(Lib(w).lbInvestments()->rowCount(), 0);
}

TEST_F(LibraryWindowTest, ReorderOpensAnOrderDialogForThisWindow)
{
    LibraryWindow& w = open();
    // Dispatched twice: each call makes a new dialog, and neither keeps the other from opening.
    // Both are children of this window, which is how they are found and why they go with it.
    ASSERT_TRUE(w.menus()->dispatch("EditReorder"));
    ASSERT_TRUE(w.menus()->dispatch("EditReorder"));
    const QList<PortfolioListWindow*> dialogsOpen = w.findChildren<PortfolioListWindow*>();
    ASSERT_EQ(dialogsOpen.size(), 2);
    for (PortfolioListWindow* d : dialogsOpen) {
        // The dialog keeps the window it was opened from, so it can tell that one about the new
        // order.
        EXPECT_EQ(d->CallingWindow.data(), &w);
        EXPECT_TRUE(d->isVisible());
    }
}

// ---------------------------------------------------------------- ticker entry

class TickerEntryTest : public LibraryWindowTest {
protected:
    // Adds a symbols database to the library fixture, in a file of its own in the temporary
    // folder. It is in place before any test opens its window, as the type-ahead reads from it.
    void SetUp() override
    {
        LibraryWindowTest::SetUp();
        app->SymbolsDB = std::make_unique<SqlConnection>(QStringLiteral("symbols"), dir.filePath(QStringLiteral("symbols.db")));
        ASSERT_TRUE(app->SymbolsDB->createDatabaseFile());
        for (const QString& sql : symbolsdb::createStatements())
            ASSERT_TRUE(app->SymbolsDB->exec(sql));
        // Table order differs from symbol order on purpose.
        for (const char* s : {"IBMX", "IBM", "IBKR", "IB", "ABCD_E", "ABCDXE", "ZZ%A", "ZZQA"})
            symbol("SymbolsList", s, QStringLiteral("%1 Corp").arg(s));
        // The name is bound as a parameter, so both quotes are stored. The match list shows a
        // single one, which the first test below checks.
        symbol("SymbolsList", "MCD", "McDonald''s Corporation");
        // A symbol found only in the second table, so a result of CRV shows which table was
        // searched.
        symbol("CORVANESymbolsList", "CRV", "Corvane Only");
    }
    void symbol(const char* table, const QString& s, const QString& name)
    {
        // The table name is put in as text because SQL parameters can stand only for values. The
        // names come from the tests themselves.
        ASSERT_TRUE(app->SymbolsDB->exec(QStringLiteral("INSERT INTO %1 (StockSymbol, CompanyName) VALUES (?, ?)").arg(table),
                                         {s, name}));
    }
    QStringList matches()
    {
        QStringList out;
        for (int r = 0; r < Lib(window).Matchlist()->rowCount(); ++r)
            out << Lib(window).Matchlist()->cell(r, 0);
        return out;
    }
    // Sets the whole text in one step, so the list is looked up for the finished text and not once
    // for each letter.
    void type(const QString& text)
    {
        Lib(window).efTickerSymbol()->setText(text);
    }
};

TEST_F(TickerEntryTest, TypeAheadListsMatchingSymbolsSorted)
{
    LibraryWindow& w = open();
    EXPECT_FALSE(Lib(w).Matchlist()->isVisible());
    QTest::keyClicks(Lib(w).efTickerSymbol(), "ib");
    EXPECT_TRUE(Lib(w).Matchlist()->isVisible());
    // The table has these four in the order IBMX, IBM, IBKR, IB, so the result also shows the
    // sorting.
    EXPECT_EQ(matches(), QStringList({"IB", "IBKR", "IBM", "IBMX"}));
    EXPECT_EQ(Lib(w).Matchlist()->cell(2, 1), "IBM Corp");
    type("MCD");
    EXPECT_EQ(Lib(w).Matchlist()->cell(0, 1), "McDonald's Corporation");
    type("QQQ");   // nothing matches: an empty list stays up
    EXPECT_TRUE(Lib(w).Matchlist()->isVisible());
    EXPECT_TRUE(matches().isEmpty());
    type("");
    EXPECT_FALSE(Lib(w).Matchlist()->isVisible());
    // A text with a colon names a market as well as a ticker, and the match list stays closed for
    // it, where an unknown symbol leaves an empty list up.
    type("AU:B");
    EXPECT_FALSE(Lib(w).Matchlist()->isVisible());
}

TEST_F(TickerEntryTest, WildcardsInTheTypedTextAreTakenLiterally)
{
    LibraryWindow& w = open();
    struct Case { const char* typed; QStringList expected; };
    // Taken as SQL patterns, "ABCD_" would also find ABCDXE and "ZZ%" would also find ZZQA. Each
    // case has such a neighbour in the table to catch that.
    const Case cases[] = {
        {"ABCD_", {"ABCD_E"}},   // five characters: names are searched as well
        {"ZZ%", {"ZZ%A"}},
        {"ABCDX", {"ABCDXE"}},
    };
    for (const Case& c : cases) {
        type(c.typed);
        EXPECT_EQ(Lib(w).efTickerSymbol()->text(), c.typed);
        EXPECT_EQ(matches(), c.expected) << c.typed;
    }
}

TEST_F(TickerEntryTest, TheListHeightLimitsTheRows)
{
    // The limit follows from the list's height alone, so it can be checked without a window.
    EXPECT_EQ(Lib::MatchRowLimit(150), 12);
    EXPECT_EQ(Lib::MatchRowLimit(204), 16);
    for (int i = 0; i < 20; ++i)
        symbol("SymbolsList", QStringLiteral("Q%1").arg(i, 2, 10, QLatin1Char('0')), "Q");
    LibraryWindow& w = open();
    type("Q");
    // Twenty symbols match, more than fit. The list shows one fewer than the limit, so 150 pixels
    // with a limit of 12 give 11 rows.
    EXPECT_EQ(Lib(w).Matchlist()->rowCount(), Lib::MatchRowLimit(Lib(w).Matchlist()->height()) - 1);
}

TEST_F(TickerEntryTest, CorvaneSearchesItsOwnTable)
{
    // Set before the window opens. With this service the look-up goes to the service's own symbol
    // table, so of the fixture's symbols only CRV is found.
    app->DataService = QStringLiteral("Corvane");
    open();
    type("C");
    EXPECT_EQ(matches(), QStringList({"CRV"}));
}

TEST_F(TickerEntryTest, KeysMoveIntoTheListAndChooseARow)
{
    app->DataService = QStringLiteral("Folder");   // without a record folder a fetch says "File Not Found"
    LibraryWindow& w = open();
    QApplication::setActiveWindow(&w);
    Lib(w).efTickerSymbol()->setFocus();
    QTest::keyClicks(Lib(w).efTickerSymbol(), "ibk");
    // Down moves from the field into the list and onto its first row. Return there takes the
    // symbol, closes the list and fetches, and the failed fetch leaves the one message that proves
    // it.
    QTest::keyClick(Lib(w).efTickerSymbol(), Qt::Key_Down);
    EXPECT_EQ(Lib(w).Matchlist()->listIndex(), 0);
    QTest::keyClick(Lib(w).Matchlist(), Qt::Key_Return);
    EXPECT_EQ(Lib(w).efTickerSymbol()->text(), "IBKR");
    EXPECT_FALSE(Lib(w).Matchlist()->isVisible());
    // The fetch was asked for the chosen symbol.
    ASSERT_EQ(dialogs().messages().size(), 1);
    type("IB");
    // Escape in the field leaves the list up. Tab closes it on the way to the next control and,
    // unlike Return, fetches nothing.
    QTest::keyClick(Lib(w).efTickerSymbol(), Qt::Key_Escape);
    EXPECT_TRUE(Lib(w).Matchlist()->isVisible());
    QTest::keyClick(Lib(w).efTickerSymbol(), Qt::Key_Tab);
    EXPECT_FALSE(Lib(w).Matchlist()->isVisible());
    EXPECT_EQ(dialogs().messages().size(), 1);   // Tab fetches nothing
}

TEST_F(TickerEntryTest, AClickOnAMatchPutsItsSymbolInTheFieldAndFetchesIt)
{
    app->DataService = QStringLiteral("Folder");   // without a record folder a fetch says "File Not Found"
    LibraryWindow& w = open();
    type("IB");
    FormListBox* list = Lib(w).Matchlist();
    ASSERT_EQ(matches(), QStringList({"IB", "IBKR", "IBM", "IBMX"}));
    // The click is on the name column of row 2, so the symbol must be taken from the row and not
    // from the cell under the pointer.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(2, 1)).center());
    EXPECT_EQ(Lib(w).efTickerSymbol()->text(), "IBM");
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(dialogs().messages().size(), 1);
}

TEST_F(TickerEntryTest, CompanyNamePrefersTheExactSymbol)
{
    LibraryWindow& w = open();
    struct Case { const char* ticker; const char* name; };
    // "ibm" finds IBM although IBMX stands before it in the table. "IBK" is no symbol itself, so
    // the first one that begins with it gives the name, and "ZZ%" is again read literally, which
    // leaves ZZQA out.
    const Case cases[] = {{"ibm", "IBM Corp"}, {"IBK", "IBKR Corp"}, {"ZZ%", "ZZ%A Corp"}};
    for (const Case& c : cases) {
        type(c.ticker);
        Lib(w).GetCompanyName();
        EXPECT_EQ(Lib(w).ssgdata().line(SSGRecord::CompanyName), c.name) << c.ticker;
    }
    Lib(w).ssgdata().setLine(SSGRecord::CompanyName, "Kept");
    type("NONE");
    Lib(w).GetCompanyName();
    // With no match the record's name is left alone, not emptied.
    EXPECT_EQ(Lib(w).ssgdata().line(SSGRecord::CompanyName), "Kept");
}

// The dot before a share class becomes a dash, while the one before the market's suffix stays:
// "RCI.A.TO" gives "RCI-A.TO". "BRKA" gets its dash as well, a colon is percent-encoded for use in
// an address, and the case of the letters is kept.
TEST(QuoteTicker, SpellsTickersAsTheQuoteServiceDoes)
{
    const std::pair<const char*, const char*> cases[] = {
        {"BRK.B", "BRK-B"}, {"BRKA", "BRK-A"}, {"RCI.A.TO", "RCI-A.TO"}, {"CA:RY", "CA%3ARY"}, {"msft", "msft"}};
    for (const auto& [in, out] : cases)
        EXPECT_EQ(Lib::QuoteTicker(in), out) << in;
}

} // namespace

namespace {

// Dark pixels in column x of `image` between rows top and bottom.
int darkIn(const QImage& image, int x, int top, int bottom)
{
    // Both end rows are counted. A pixel is dark below a grey of 120, so the light row grounds do
    // not count.
    int n = 0;
    for (int y = top; y <= bottom; ++y)
        n += qGray(image.pixel(x, y)) < 120;
    return n;
}

} // namespace

TEST_F(LibraryWindowTest, LongTickerEndsInAnEllipsisAtAReadableSizeWithItsWholeTextAsTooltip)
{
    // Tickers of up to eight characters stand whole (holdingslist_test); a longer one is cut.
    exec("INSERT INTO Investments (ID, StockTicker, Name, Shares, Cost, Price, PriceDate, SSGid) "
         "VALUES (6, 'GSCB105WWWW', 'Cyclone Steel', '10', '150', '120', '1/2/2024', ?)",
         {apple});
    // A holding is listed only if its portfolio's IDlist names it, so the new ID is added next to
    // the first.
    exec("UPDATE InvestList SET IDlist = '5,6' WHERE ID = 12");
    LibraryWindow& w = open();
    // The smallest size the window allows, where the ticker column is at its narrowest.
    w.resize(w.minimumSizeHint().expandedTo(w.minimumSize()));
    choose(Lib(w).libraryList()->ListCount() - 1);
    QApplication::processEvents();
    RowListView* list = Lib(w).lbInvestments();
    int row = -1;
    for (int r = 0; r < list->rowCount(); ++r)
        if (list->cell(r, 0) == QLatin1String("GSCB105WWWW"))
            row = r;
    ASSERT_GE(row, 0);
    const QRect cell = list->visualRect(list->model()->index(row, 0));
    const int width = list->cellTextWidth(cell, 0);
    const QFont font = list->cellFont(row, 0, width);
    // The font may shrink to make a text fit, but not below 8 pixels; from there on the text is
    // shortened instead.
    EXPECT_GE(QFontInfo(font).pixelSize(), 8);
    const QString shown = list->shownText(row, 0, font, width);
    ASSERT_NE(shown, QStringLiteral("GSCB105WWWW"));   // the column is narrower than the ticker at 8 px
    EXPECT_TRUE(shown.endsWith(QChar(0x2026)));
    EXPECT_LE(QFontMetrics(font).horizontalAdvance(shown), width);
    // On screen the last letters end inside the cell's margin, not cut at its edge.
    const QImage picture = list->viewport()->grab().toImage();
    // No ink in the column of pixels beside the cell's right edge: the text ends before it and is
    // not clipped there.
    EXPECT_EQ(darkIn(picture, cell.right() - 1, cell.top() + 2, cell.bottom() - 2), 0);
    // Makes sure that there is any text in the picture at all. Two neighbouring columns are added
    // up because a single one may fall into the gap between two letters.
    EXPECT_GT(darkIn(picture, cell.left() + cell.width() / 2, cell.top() + 2, cell.bottom() - 2)
                  + darkIn(picture, cell.left() + cell.width() / 2 + 1, cell.top() + 2, cell.bottom() - 2),
              0);
    // Hovering shows the whole ticker.
    QHelpEvent help(QEvent::ToolTip, cell.center(), list->viewport()->mapToGlobal(cell.center()));
    // The tooltip event is sent directly, which saves waiting for the hover delay and needs no
    // real pointer.
    QApplication::sendEvent(list->viewport(), &help);
    EXPECT_EQ(QToolTip::text(), QStringLiteral("GSCB105WWWW"));
    QToolTip::hideText();
}

TEST_F(LibraryWindowTest, SourceListGripStopsShortOfTheListsAndItsWidthOutlastsAResize)
{
    LibraryWindow& w = open();
    QApplication::processEvents();
    QWidget* inner = Lib(w).libraryList()->LibraryList();
    const int W = Lib(w).libraryList()->width();
    // Two pixels in from the right edge, inside the strip that takes hold of the list's width.
    const QPoint grip(W - 2, 8);   // the right end of the header band
    QTest::mousePress(inner, Qt::LeftButton, {}, grip);
    // Far beyond the window, so the width has to be held back by the list's own limit. The stock
    // list must still be at least 400 pixels wide afterwards.
    QTest::mouseMove(inner, grip + QPoint(3000, 0));
    QTest::mouseRelease(inner, Qt::LeftButton, {}, grip + QPoint(3000, 0));
    QWidget* area = Lib(w).libraryList()->parentWidget();
    RowListView* list = Lib(w).StockLibrary();
    const QRect shown(list->mapTo(area, QPoint(0, 0)), list->size());
    EXPECT_LE(shown.right(), area->width());   // the stock list stays in the window
    EXPECT_GE(shown.width(), 400);
    // A middling width, then a window resize: the width stays the user's.
    QTest::mousePress(inner, Qt::LeftButton, {}, QPoint(Lib(w).libraryList()->width() - 2, 8));
    QTest::mouseMove(inner, QPoint(200 - 2, 8));
    // The grip was taken 2 pixels inside the edge and is let go 2 pixels before 200, so the list
    // should be 200 wide, give or take 2.
    QTest::mouseRelease(inner, Qt::LeftButton, {}, QPoint(200 - 2, 8));
    const int chosen = Lib(w).libraryList()->width();
    EXPECT_NEAR(chosen, 200, 2);
    w.SetContentSize(1000, 700);
    QApplication::processEvents();
    // A resize rescales the other controls, but the width that the user dragged stays. The canvas
    // has to start exactly where the source list ends.
    EXPECT_EQ(Lib(w).libraryList()->width(), chosen);
    EXPECT_EQ(Lib(w).Canvas1()->x(), chosen);
    // The list's right edge shows in the window's picture: its frame, not the window's ground.
    const QImage picture = w.grab().toImage();
    const QRect now(list->mapTo(&w, QPoint(0, 0)), list->size());
    EXPECT_LE(now.right(), picture.width());
    EXPECT_LE(list->mapTo(area, QPoint(list->width(), 0)).x(), area->width() + 1);
}

// The program's own fonts and pictures, as the user sees the window, until the guard goes:
// "Stock Library" in bold is wider there, and its picture pushes the name to the right.
static auto inTheProgramsLook()
{
    const QFont before = QApplication::font();
    SetResourceFolder(QStringLiteral(KVR_RESOURCES_DIR));
    ResetResourceCache();
    ApplyFormFonts();
    // The caller has to keep the returned guard in a variable; dropped at once, it would undo the
    // look before the window is made.
    return qScopeGuard([before] {
        QApplication::setFont(before);
        SetResourceFolder(QString());
        // The cache is emptied whenever the folder changes, since pictures already loaded from the
        // earlier folder would otherwise still be used.
        ResetResourceCache();
    });
}

TEST_F(LibraryWindowTest, TheFirstStepOfASourceListDragMovesItsEdgeByTheStep)
{
    const auto restore = inTheProgramsLook();
    LibraryWindow& w = open();
    QApplication::processEvents();
    LibraryListbox* source = Lib(w).libraryList();
    QWidget* inner = source->LibraryList();
    const int opened = source->width();
    const QPoint grip(opened - 2, 8);
    QTest::mousePress(inner, Qt::LeftButton, {}, grip);
    QTest::mouseMove(inner, grip + QPoint(10, 0));
    // The press is 2 pixels inside the edge. If the edge jumped to the pointer, the width would be
    // 8 more than before and not 10.
    EXPECT_EQ(source->width(), opened + 10);
    QTest::mouseMove(inner, grip + QPoint(20, 0));
    QTest::mouseRelease(inner, Qt::LeftButton, {}, grip + QPoint(20, 0));
    // Both moves are measured from the point of the press, so the second ends at 20 in all and not
    // at 10 + 20.
    EXPECT_EQ(source->width(), opened + 20);
    EXPECT_EQ(Lib(w).Canvas1()->x(), source->width());
}

TEST_F(LibraryWindowTest, SourceListAtTheSmallestWindowShowsItsNamesWhole)
{
    const auto restore = inTheProgramsLook();
    LibraryWindow& w = open();
    w.resize(w.minimumSizeHint().expandedTo(w.minimumSize()));
    QApplication::processEvents();
    LibraryListbox* source = Lib(w).libraryList();
    ASSERT_EQ(source->SelectedIndex(), 0);
    // The rows' font.
    QFont bold = QFontDatabase::systemFont(QFontDatabase::SmallestReadableFont);
    // The selected row is drawn in bold, so the width has to be measured in bold; in the normal
    // weight the name would seem to need less room than it does.
    bold.setBold(true);
    const QPixmap picture = source->rowPicture(0);
    ASSERT_FALSE(picture.isNull());
    const int left = picture.width() + 10;
    const int textWidth = QFontMetrics(bold).horizontalAdvance(source->List(0));
    // The selected first row draws its picture, a gap and "Stock Library" in bold.
    const int needed = picture.width() + 16 + textWidth;
    EXPECT_GE(source->width(), needed);
    EXPECT_EQ(Lib(w).Canvas1()->x(), source->width());
    // The name's white ink on the selection: as much as the whole name in that font has, not
    // the little an ellipsis in place of "rary" has.
    const QImage shot = source->LibraryList()->grab().toImage();
    // The rows of pixels that belong to source row 0. With a header of 15 and rows of 18 pixels
    // they are 17 to 31.
    const int rowTop = source->HeaderHeight() + 2, rowBottom = rowTop + source->RowHeight() - 4;
    // Counts the nearly white pixels from the start of the name to the right end, so the row's
    // picture is left out.
    const auto whiteIn = [&](const QImage& image) {
        int n = 0;
        for (int x = left; x < image.width(); ++x)
            for (int y = rowTop; y <= rowBottom; ++y) {
                const QColor c = image.pixelColor(x, y);
                if (c.red() > 200 && c.green() > 200 && c.blue() > 200)
                    ++n;
            }
        return n;
    };
    // The same name is drawn whole in the same font and at the same place, on a dark ground that
    // adds no white of its own, to learn how much ink it should have.
    QImage whole(shot.size(), QImage::Format_RGB32);
    whole.fill(QColor(0, 0, 160));
    {
        QPainter p(&whole);
        p.setFont(bold);
        p.setPen(Qt::white);
        p.drawText(QRect(left, rowTop, shot.width(), rowBottom - rowTop + 1), Qt::AlignLeft | Qt::AlignVCenter,
                   source->List(0));
    }
    // A tenth is allowed for differences in smoothing between the two grounds: if the whole name
    // has 200 white pixels, the list has to show at least 180.
    EXPECT_GE(whiteIn(shot), whiteIn(whole) * 9 / 10) << "the name is cut";
}
