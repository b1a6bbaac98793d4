// The library window on a small library: the source list, the stock and holdings lists, the
// search filter, opening and closing.
#include "store/storefixture.h"

#include "app/prefsfile.h"
#include "controls/kinds/bevelbutton.h"
#include "controls/kinds/formcanvas.h"
#include "controls/kinds/formlabel.h"
#include "controls/kinds/formlistbox.h"
#include "controls/sourcelist/librarylistbox.h"
#include "library/librarywindow.h"

#include <QLineEdit>
#include <QPointer>
#include <QTest>

namespace {

struct Evaluation {
    QString upDown, projected, epsGrowth, ace, source, yield;
};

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

class LibraryWindowTest : public StoreFixture {
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        QFile::remove(prefsfile::WindowFilePath());
        apple = stock("AAPL", "Apple Inc.", "11/3/2022", {"2.5", "12.34", "0.125", "0.1", "M", "2.5"});
        bank = stock("BAC", "Bank of America", "", {"NMF", "NMF", "0", "-0.05", "S", "2.5"});
        micro = stock("MSFT", "Micro_soft 100%", "1/15/2023", {"", "", "", "", "S", "NA"});
        // The portfolio lists Apple twice, Microsoft, a stock that is gone and empty pieces.
        exec("INSERT INTO PortfolioList (ID, PortfolioName, IDlist) VALUES (1, 'Old name', ?)",
             {QStringLiteral("%1,,%2,999,%1,").arg(apple).arg(micro)});
        exec("INSERT INTO ListOrder (ID, PortfolioName, SortOrder) VALUES (1, 'Growth', 1)");
        exec("INSERT INTO Investments (ID, StockTicker, Name, Shares, Cost, Price, PriceDate, SSGid) "
             "VALUES (5, 'AAPL', 'Apple Inc.', '10', '150', '200', '1/2/2024', ?)",
             {apple});
        exec("INSERT INTO InvestList (ID, PortfolioName, IDlist) VALUES (12, 'Retirement', '5')");
        app->NumberofStocks = 3;
    }
    void TearDown() override
    {
        delete window.data();
        StoreFixture::TearDown();
    }

    qint64 stock(const char* ticker, const char* name, const char* date, const Evaluation& e)
    {
        EXPECT_TRUE(db().exec(QStringLiteral("INSERT INTO Stocks (StockTicker, Name, UpdateDate, Price, PriceDate, SSG) "
                                             "VALUES (?, ?, ?, '12.50', ?, ?)"),
                              {ticker, name, date, date, evaluatedRecord(ticker, name, e)}));
        return db().lastInsertId();
    }

    LibraryWindow& open()
    {
        window = new LibraryWindow();
        window->show();
        return *window;
    }
    void choose(int row) { window->libraryList()->SetSelectedIndex(row); }

    // Column c of every row of a list, sorted, so the database's order does not matter.
    static QStringList column(FormListBox* list, int c)
    {
        QStringList out;
        for (int r = 0; r < list->rowCount(); ++r)
            out << list->cell(r, c);
        out.sort();
        return out;
    }
    int rowOf(const QString& ticker)
    {
        for (int r = 0; r < window->StockLibrary()->rowCount(); ++r)
            if (window->StockLibrary()->cell(r, 0) == ticker)
                return r;
        return -1;
    }

    qint64 apple = 0, bank = 0, micro = 0;
    QPointer<LibraryWindow> window;
};

TEST_F(LibraryWindowTest, MembersStandAtTheirPlacesInWindowCoordinates)
{
    LibraryWindow& w = open();   // at the design size the opening rescales nothing
    struct Place { QWidget* control; QRect at; bool visible; };
    const Place places[] = {
        {w.Canvas1(), {125, 0, 775, 662}, true},
        {w.lbInvestments(), {125, 39, 775, 623}, false},
        {w.StockLibrary(), {126, 39, 775, 623}, true},
        {w.CheckButton(), {130, 10, 18, 20}, true},
        {w.pbFetchSSG(), {267, 10, 64, 20}, true},
        {w.efTickerSymbol(), {167, 10, 80, 20}, true},
        {w.SearchStatus(), {674, 22, 222, 20}, true},
        {w.Matchlist(), {167, 36, 234, 150}, false},
        {w.STworking(), {356, 10, 162, 20}, false},
        {w.DWsearchfield1(), {674, 2, 222, 22}, true},
        {w.libraryList(), {0, 0, 125, 663}, true},
        {w.stBottomStatus(), {259, 663, 283, 12}, true},   // the fill shows the count
        {w.stPortTotal(), {505, 663, 325, 12}, false},
    };
    for (const Place& p : places) {
        ASSERT_TRUE(p.control);
        const QPoint origin = p.control->parentWidget()->mapTo(w.contentArea(), QPoint());
        EXPECT_EQ(p.control->geometry().translated(origin), p.at) << p.control->objectName().toStdString();
        EXPECT_EQ(!p.control->isHidden(), p.visible) << p.control->objectName().toStdString();
    }
    EXPECT_EQ(w.contentArea()->size(), QSize(900, 675));
    EXPECT_EQ(w.windowTitle(), "Stock Analysis Library");
    EXPECT_EQ(w.StockLibrary()->columnCount(), 12);
    EXPECT_EQ(w.StockLibrary()->heading(9), "Yield  ");
    EXPECT_EQ(w.lbInvestments()->heading(6), "    Date");
    EXPECT_TRUE(w.lbInvestments()->heading(11).isEmpty());
}

TEST_F(LibraryWindowTest, TickerEntryTakesSevenCharactersInUpperCase)
{
    LibraryWindow& w = open();
    QTest::keyClicks(w.efTickerSymbol(), "brk b");   // a blank is refused among the first four
    EXPECT_EQ(w.efTickerSymbol()->text(), "BRKB");
    w.efTickerSymbol()->clear();
    QTest::keyClicks(w.efTickerSymbol(), "abcd.efgh");
    EXPECT_EQ(w.efTickerSymbol()->text(), "ABCD.EF");
}

TEST_F(LibraryWindowTest, SourceListNamesLibraryPortfoliosAndInvestmentPortfolios)
{
    LibraryListbox* list = open().libraryList();
    ASSERT_EQ(list->ListCount(), 3);
    EXPECT_EQ(list->List(0), "Stock Library");
    EXPECT_FALSE(list->rowTag(0).isValid());
    EXPECT_EQ(list->List(1), "Growth");   // the order table's name wins
    EXPECT_EQ(list->rowTag(1).typeId(), QMetaType::LongLong);
    EXPECT_EQ(list->rowTag(1).toLongLong(), 1);
    EXPECT_EQ(list->List(2), "Retirement");
    EXPECT_EQ(list->rowTag(2).toString(), "12i");
    EXPECT_EQ(list->SelectedIndex(), 0);
}

TEST_F(LibraryWindowTest, RebuildingTheSourceListKeepsTheSelectionAndTheList)
{
    LibraryWindow& w = open();
    choose(1);
    exec("INSERT INTO PortfolioList (ID, PortfolioName, IDlist) VALUES (2, 'New', '')");
    exec("INSERT INTO ListOrder (ID, PortfolioName, SortOrder) VALUES (2, 'New', 2)");
    w.UpdatePortfolioList();
    EXPECT_EQ(w.libraryList()->ListCount(), 4);
    EXPECT_EQ(w.libraryList()->List(2), "New");
    EXPECT_EQ(w.libraryList()->SelectedIndex(), 1);
    EXPECT_EQ(column(w.StockLibrary(), 0), QStringList({"AAPL", "MSFT"}));
}

TEST_F(LibraryWindowTest, WithoutOrderRowsThePortfolioTableIsListed)
{
    exec("DELETE FROM ListOrder");
    exec("INSERT INTO PortfolioList (ID, PortfolioName, IDlist) VALUES (2, 'Second', '')");
    LibraryListbox* list = open().libraryList();
    ASSERT_EQ(list->ListCount(), 4);
    EXPECT_EQ(QStringList({list->List(1), list->List(2)}), QStringList({"Old name", "Second"}));
    EXPECT_EQ(list->rowTag(2).toLongLong(), 2);
}

TEST_F(LibraryWindowTest, ChoosingSourceRowsShowsTheirStocksWithCounts)
{
    LibraryWindow& w = open();
    EXPECT_EQ(column(w.StockLibrary(), 0), QStringList({"AAPL", "BAC", "MSFT"}));
    EXPECT_EQ(w.stBottomStatus()->text(), "3 stocks in the library");
    EXPECT_TRUE(w.stBottomStatus()->isVisible());
    EXPECT_FALSE(w.lbInvestments()->isVisible());

    choose(1);   // each listed stock once; the gone one and the empty pieces select nothing
    EXPECT_EQ(column(w.StockLibrary(), 0), QStringList({"AAPL", "MSFT"}));
    EXPECT_EQ(w.stBottomStatus()->text(), "Displaying 2 stocks in portfolio");
    EXPECT_EQ(w.StockLibrary()->cellTag(rowOf("MSFT"), 0).toLongLong(), micro);

    choose(2);
    EXPECT_TRUE(w.lbInvestments()->isVisible());
    EXPECT_FALSE(w.StockLibrary()->isVisible());
    ASSERT_EQ(w.lbInvestments()->rowCount(), 1);
    EXPECT_EQ(w.stBottomStatus()->text(), "Displaying 1 stocks in portfolio");

    choose(0);
    EXPECT_TRUE(w.StockLibrary()->isVisible());
    EXPECT_EQ(w.StockLibrary()->rowCount(), 3);
}

TEST_F(LibraryWindowTest, StockRowsCarryRecordValuesAndDateKeys)
{
    LibraryWindow& w = open();
    FormListBox* list = w.StockLibrary();
    struct Row { const char* ticker; QStringList cells; };   // columns 5 to 11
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
    FormListBox* list = w.lbInvestments();
    QStringList cells;
    for (int c = 0; c < 12; ++c)
        cells << list->cell(0, c);
    EXPECT_EQ(cells, QStringList({"AAPL", "Apple Inc.", "10", "150", "1,500.00", "200", "1/2/2024", "2,000.00",
                                  "500.00", "33.33", "100.00", "2024-1-2"}));
    EXPECT_EQ(list->cellTag(0, 0).toLongLong(), apple);
    EXPECT_EQ(list->cellTag(0, 1).toLongLong(), 5);
    EXPECT_TRUE(w.stPortTotal()->isVisible());
    EXPECT_EQ(w.stPortTotal()->text(), "Total: $2,000.00");
}

TEST_F(LibraryWindowTest, SearchNarrowsTheListAndCountsAgainstTheLibrary)
{
    LibraryWindow& w = open();
    struct Case { const char* typed; QStringList tickers; const char* status; };
    const Case cases[] = {
        {"b", {"BAC"}, "1 of 3 Stocks"},                   // ticker begins with B, or B in the name
        {"a", {"AAPL", "BAC"}, "2 of 3 Stocks"},           // "Apple", "America"
        {"m", {"BAC", "MSFT"}, "2 of 3 Stocks"},
        {"_", {"MSFT"}, "1 of 3 Stocks"},                  // wildcards match themselves
        {"%", {"MSFT"}, "1 of 3 Stocks"},
        {"zz", {}, "0 of 3 Stocks"},
    };
    for (const Case& c : cases) {
        w.DWsearchfield1()->clear();
        QTest::keyClicks(w.DWsearchfield1(), c.typed);
        EXPECT_EQ(column(w.StockLibrary(), 0), c.tickers) << c.typed;
        EXPECT_EQ(w.SearchStatus()->text(), c.status) << c.typed;
    }
    w.DWsearchfield1()->clear();
    EXPECT_EQ(w.StockLibrary()->rowCount(), 3);
    EXPECT_EQ(w.SearchStatus()->text(), "Search");
}

TEST_F(LibraryWindowTest, SearchInAPortfolioAndChoosingARowClearsIt)
{
    LibraryWindow& w = open();
    choose(1);
    QTest::keyClicks(w.DWsearchfield1(), "ms");
    EXPECT_EQ(column(w.StockLibrary(), 0), QStringList({"MSFT"}));
    EXPECT_EQ(w.SearchStatus()->text(), "1 of 3 Stocks");
    choose(0);
    EXPECT_TRUE(w.DWsearchfield1()->text().isEmpty());
    EXPECT_EQ(w.StockLibrary()->rowCount(), 3);
}

TEST_F(LibraryWindowTest, OpeningTakesTheStoredSizeAndTheDataService)
{
    app->winwidth = 1000;
    app->winheight = 720;
    app->DataService = QStringLiteral("Free");
    LibraryWindow& w = open();
    EXPECT_EQ(w.size(), QSize(1000, 720));
    EXPECT_FALSE(w.pbFetchSSG()->isEnabled());
}

TEST_F(LibraryWindowTest, ClosingCompactsTheLibraryAndWritesTheWindowSize)
{
    // Free pages left by deleted rows are what VACUUM gives back.
    for (int i = 0; i < 200; ++i)
        exec("INSERT INTO Stocks (StockTicker, Name, SSG) VALUES ('TMP', 'Temp', ?)", {QString(2000, QLatin1Char('x'))});
    exec("DELETE FROM Stocks WHERE StockTicker = 'TMP'");
    QSqlQuery before = db().select(QStringLiteral("PRAGMA freelist_count"));
    ASSERT_TRUE(before.next());
    ASSERT_GT(before.value(0).toInt(), 0);
    before.finish();

    LibraryWindow& w = open();
    w.resize(950, 700);
    w.close();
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
    ASSERT_TRUE(db().begin());   // VACUUM cannot run inside a transaction
    w.close();
    ASSERT_EQ(dialogs().messages().size(), 1);
    EXPECT_TRUE(dialogs().messages().first().startsWith("Could not Compress Stock Library "));
    EXPECT_TRUE(dialogs().messages().first().endsWith("\nLibraryWindow.CancelClose"));
    EXPECT_FALSE(readFile(prefsfile::WindowFilePath()).isEmpty());
    EXPECT_TRUE(app->quitRequested());
    db().rollback();
}

} // namespace
