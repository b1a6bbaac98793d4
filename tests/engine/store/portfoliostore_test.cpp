// SPDX-License-Identifier: GPL-3.0-or-later
// Portfolios, investment portfolios and holdings on a real library file: which rows each
// change creates, keeps and deletes, and that a failing step leaves the library as it was.
#include "storefixture.h"

#include "engine/store/portfoliostore.h"
#include "engine/store/recordreads.h"

using namespace librarystore;

namespace {

// Runs the store's changes to portfolios, investment portfolios and holdings against a real
// database and compares the rows left behind. Membership lives in two places that must agree: the
// comma-separated IDlist of a portfolio, and for investment portfolios also the Investments rows
// which that list names. Portfolios are addressed by a text tag, a bare ID for a plain one and an
// ID followed by "i" for an investment one. The last test makes single steps fail through triggers
// and expects each change to be undone as a whole, with one message shown.
class PortfolioStore : public StoreFixture {};

TEST_F(PortfolioStore, NewPortfoliosGetOrderRowsCountedFromTheOrderTable)
{
    EXPECT_EQ(NewPortfolio(*store), 1);
    EXPECT_EQ(NewPortfolio(*store), 2);
    EXPECT_EQ(NewPortfolio(*store), 3);
    EXPECT_EQ(rows("SELECT * FROM PortfolioList"), (QStringList{"1|Untitled|", "2|Untitled|", "3|Untitled|"}));
    EXPECT_EQ(rows("SELECT * FROM ListOrder"), (QStringList{"1|Untitled|1", "2|Untitled|2", "3|Untitled|3"}));

    // Deleting order 2 of 1,2,3 makes the next one 3 again: positions are not renumbered.
    ASSERT_TRUE(DeletePortfolio(*store, "2"));
    // The new position is the number of order rows plus one, not the highest position plus one:
    // two rows remain, at 1 and 3, so the new row gets 3 and shares it with ID 3. The ID does
    // follow the highest one, hence 4.
    EXPECT_EQ(NewPortfolio(*store), 4);
    EXPECT_EQ(rows("SELECT SortOrder FROM ListOrder WHERE ID = 4"), QStringList{"3"});

    EXPECT_EQ(NewInvestment(*store), 1);
    EXPECT_EQ(rows("SELECT * FROM InvestList"), QStringList{"1|Untitled|"});
    EXPECT_EQ(rows("SELECT * FROM iListOrder"), QStringList{"1|Untitled|1"});
    EXPECT_TRUE(dialogs().messages().isEmpty());
}

TEST_F(PortfolioStore, PortfoliosOfAnOlderLibraryGetTheirOrderRowsWithTheFirstNewOne)
{
    exec("INSERT INTO PortfolioList (ID, PortfolioName, IDlist) VALUES (4, 'Tech', ''), (9, 'Banks', '')");
    exec("INSERT INTO InvestList (ID, PortfolioName, IDlist) VALUES (2, 'Retirement', '')");
    // The order table is empty while the list already holds two portfolios. Those get positions 1
    // and 2 in the same change, before the new one takes 3; counting the empty table alone would
    // have put the new portfolio at 1.
    EXPECT_EQ(NewPortfolio(*store), 10);
    EXPECT_EQ(rows("SELECT * FROM ListOrder ORDER BY SortOrder"), (QStringList{"4|Tech|1", "9|Banks|2", "10|Untitled|3"}));
    EXPECT_EQ(NewInvestment(*store), 3);
    EXPECT_EQ(rows("SELECT * FROM iListOrder ORDER BY SortOrder"), (QStringList{"2|Retirement|1", "3|Untitled|2"}));
}

TEST_F(PortfolioStore, RenameWritesListAndOrderRowsAsTyped)
{
    NewPortfolio(*store);
    NewInvestment(*store);
    // The name has outer spaces and an apostrophe: it must be neither trimmed nor able to break
    // the SQL statement. The empty name below is accepted as well.
    ASSERT_TRUE(RenamePortfolio(*store, "1", " Growth it's "));
    ASSERT_TRUE(RenamePortfolio(*store, "1i", ""));
    EXPECT_EQ(rows("SELECT PortfolioName FROM PortfolioList UNION ALL SELECT PortfolioName FROM ListOrder"),
              (QStringList{" Growth it's ", " Growth it's "}));
    EXPECT_EQ(rows("SELECT PortfolioName FROM InvestList UNION ALL SELECT PortfolioName FROM iListOrder"),
              (QStringList{"", ""}));

    // A library whose order table is empty keeps it empty.
    exec("DELETE FROM ListOrder");
    ASSERT_TRUE(RenamePortfolio(*store, "1", "Value"));
    EXPECT_EQ(rows("SELECT PortfolioName FROM PortfolioList"), QStringList{"Value"});
    EXPECT_TRUE(rows("SELECT * FROM ListOrder").isEmpty());
}

TEST_F(PortfolioStore, AddingToAPortfolioKeepsOneElementPerStock)
{
    for (int i = 0; i < 7; ++i)
        addStock(QStringLiteral("T%1").arg(i));
    exec("INSERT INTO PortfolioList (ID, PortfolioName, IDlist) VALUES (1, 'P', '5,7'), (2, 'Q', '5,'), (3, 'R', '')");

    // The three lists show the three cases: 7 is already in "5,7" and still counts as success,
    // "5," gives "5,7" without an empty element, and an empty list gives "7" with no leading
    // comma.
    EXPECT_TRUE(AddStocktoPort(*store, "1", "7"));
    EXPECT_TRUE(AddStocktoPort(*store, "2", "7"));
    EXPECT_TRUE(AddStocktoPort(*store, "3", "7"));
    EXPECT_TRUE(AddStocktoPort(*store, "3", "1"));
    EXPECT_EQ(rows("SELECT IDlist FROM PortfolioList ORDER BY ID"), (QStringList{"5,7", "5,7", "7,1"}));

    // IDs that name no stock, and tags that name no portfolio, add nothing.
    EXPECT_FALSE(AddStocktoPort(*store, "3", "0"));
    EXPECT_FALSE(AddStocktoPort(*store, "3", "99"));
    EXPECT_FALSE(AddStocktoPort(*store, "8", "1"));
    EXPECT_FALSE(AddStocktoPort(*store, "", "1"));
    EXPECT_FALSE(AddDroppedStock(*store, "3", "no number"));
    EXPECT_TRUE(AddDroppedStock(*store, "3", "4"));
    EXPECT_EQ(rows("SELECT IDlist FROM PortfolioList ORDER BY ID"), (QStringList{"5,7", "5,7", "7,1,4"}));
    EXPECT_TRUE(noOpenTransaction());
}

TEST_F(PortfolioStore, EachAdditionToAnInvestmentPortfolioIsANewListedHolding)
{
    const qint64 stock = addStock("AU:BHP", "BHP Group");
    exec("INSERT INTO InvestList (ID, PortfolioName, IDlist) VALUES (3, 'Super', '8,')");
    exec("INSERT INTO Investments (ID, StockTicker) VALUES (11, 'OLD')");

    // The result is the ID of the new holding, one above the existing 11, and not the stock's ID.
    // The same stock is added again below and gets its own holding, 13.
    EXPECT_EQ(AddStocktoInvest(*store, "3i", QString::number(stock)), 12);
    EXPECT_EQ(AddDroppedStock(*store, "3i", QString::number(stock)), true);
    // Unlike a plain portfolio's list, this one is extended without tidying: "8," plus ",12"
    // leaves an empty element, so code that reads an investment list has to skip empty elements.
    EXPECT_EQ(rows("SELECT IDlist FROM InvestList"), QStringList{"8,,12,13"});
    EXPECT_EQ(rows("SELECT * FROM Investments WHERE ID >= 12"),
              (QStringList{"12|AU:BHP|BHP Group|0||12.50|3/31/2024|1", "13|AU:BHP|BHP Group|0||12.50|3/31/2024|1"}));
    // An empty text and NULL look alike in the joined rows above, so the query itself has to prove
    // that Cost is NULL.
    EXPECT_TRUE(rows("SELECT Cost FROM Investments WHERE ID = 12 AND Cost IS NULL").size() == 1);

    // A stock that is not in the library: its message, and no holding.
    EXPECT_FALSE(AddStocktoInvest(*store, "3i", "0"));
    EXPECT_EQ(dialogs().messages(), QStringList{kRecordNotFound});
    // An investment portfolio that does not exist: nothing.
    EXPECT_FALSE(AddStocktoInvest(*store, "4i", QString::number(stock)));
    // The holdings are 11, 12 and 13; neither refused addition left a row behind.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Investments"), QStringList{"3"});
}

TEST_F(PortfolioStore, RemovingAStockFromAPortfolioKeepsTheStock)
{
    exec("INSERT INTO PortfolioList (ID, PortfolioName, IDlist) VALUES (1, 'P', '11,1,21'), (2, 'Q', '5,,7,')");
    addStock("A");
    // Elements are compared whole, so taking 1 out of "11,1,21" must not touch 11 or 21. Removing
    // 9, which the second list lacks, still succeeds and drops the empty elements of "5,,7,".
    ASSERT_TRUE(DeleteSSGfromPortfolio(*store, "1", "1"));
    ASSERT_TRUE(DeleteSSGfromPortfolio(*store, "2", "9"));
    EXPECT_EQ(rows("SELECT IDlist FROM PortfolioList ORDER BY ID"), (QStringList{"11,21", "5,7"}));
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Stocks"), QStringList{"1"});
}

TEST_F(PortfolioStore, RemovingAHoldingDeletesItsRowAndListEntryTogether)
{
    exec("INSERT INTO InvestList (ID, PortfolioName, IDlist) VALUES (1, 'A', '4,5'), (2, 'B', '6')");
    exec("INSERT INTO Investments (ID, SSGid) VALUES (4, '1'), (5, '1'), (6, '1')");
    // The tag here is the bare ID of the investment portfolio, without the "i", since the function
    // deals with no other kind.
    ASSERT_TRUE(DeleteSSGfromInvest(*store, "1", "4"));
    // A holding that the list does not name belongs to another portfolio and stays.
    EXPECT_FALSE(DeleteSSGfromInvest(*store, "1", "6"));
    EXPECT_EQ(rows("SELECT IDlist FROM InvestList ORDER BY ID"), (QStringList{"5", "6"}));
    EXPECT_EQ(rows("SELECT ID FROM Investments ORDER BY ID"), (QStringList{"5", "6"}));
}

TEST_F(PortfolioStore, DeletingAStockCleansEveryListAndItsHoldings)
{
    const qint64 a = addStock("A");
    const qint64 b = addStock("B");
    ASSERT_EQ(b, 2);
    // The lists hold the awkward cases for removing 2: a duplicate with empty elements, where
    // "2,,2," must end up empty, and "1,12", where the 2 inside 12 must survive.
    exec("INSERT INTO PortfolioList (ID, PortfolioName, IDlist) VALUES (1, 'P', '1,2'), (2, 'Q', '2,,2,'), (3, 'R', '1,12')");
    exec("INSERT INTO Investments (ID, StockTicker, SSGid) VALUES (7, 'A', '1'), (8, 'B', '2'), (9, 'B', '2')");
    exec("INSERT INTO InvestList (ID, PortfolioName, IDlist) VALUES (1, 'X', '7,8'), (2, 'Y', '9,')");

    ASSERT_TRUE(DeleteSSGRecord(*store, "2"));
    // The count of stocks is shared state outside the store object and must follow the deletion.
    EXPECT_EQ(NumberofStocks, 1);
    EXPECT_EQ(rows("SELECT IDlist FROM PortfolioList ORDER BY ID"), (QStringList{"1", "", "1,12"}));
    EXPECT_EQ(rows("SELECT IDlist FROM InvestList ORDER BY ID"), (QStringList{"7", ""}));
    EXPECT_EQ(rows("SELECT ID FROM Investments"), QStringList{"7"});

    // The next stock gets the freed ID and inherits no portfolio and no holding.
    EXPECT_EQ(addStock("C"), 2);
    // Stock IDs are reused, so an element or an SSGid of 2 left over from the deletion would
    // silently attach the new stock to old portfolios and holdings.
    for (const QString& list : rows("SELECT IDlist FROM PortfolioList"))
        EXPECT_FALSE(list.split(',').contains("2")) << list.toStdString();
    EXPECT_TRUE(rows("SELECT * FROM Investments WHERE SSGid = '2'").isEmpty());
    EXPECT_EQ(a, 1);
}

TEST_F(PortfolioStore, DeletingAnInvestmentPortfolioTakesItsHoldingsButNotTheirStocks)
{
    addStock("A");
    exec("INSERT INTO InvestList (ID, PortfolioName, IDlist) VALUES (12, 'X', '7,,8,'), (13, 'Y', ''), (14, 'Z', '9')");
    exec("INSERT INTO iListOrder (ID, PortfolioName, SortOrder) VALUES (12, 'X', 1), (13, 'Y', 2), (14, 'Z', 3)");
    exec("INSERT INTO Investments (ID, SSGid) VALUES (7, '1'), (8, '1'), (9, '1')");
    // The holdings to delete are taken from "7,,8,", whose empty elements are passed over; 9 stays
    // because only the list of portfolio 14 names it. Portfolio 13 shows that an empty list is no
    // obstacle to deletion.
    ASSERT_TRUE(DeleteInvestPort(*store, "12i"));
    ASSERT_TRUE(DeleteInvestPort(*store, "13i"));
    EXPECT_EQ(rows("SELECT ID FROM InvestList"), QStringList{"14"});
    EXPECT_EQ(rows("SELECT ID FROM iListOrder"), QStringList{"14"});
    EXPECT_EQ(rows("SELECT ID FROM Investments"), QStringList{"9"});
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Stocks"), QStringList{"1"});
    // A plain portfolio's tag is not an investment portfolio's.
    EXPECT_FALSE(DeleteInvestPort(*store, "14"));
}

TEST_F(PortfolioStore, HoldingWriteBackStoresTheCellsAsTyped)
{
    exec("INSERT INTO Investments (ID, StockTicker, Name, Shares, Price, PriceDate, SSGid) VALUES (4, 'A', 'Acme', '0', '20', '1/2/2024', '1')");
    // The cells go in the order name, shares, cost, price, price date. They are kept as text, so
    // the comma in "1,000" and the last zero of "12.3450" survive; the ticker and SSGid are left
    // alone.
    ASSERT_TRUE(WriteHolding(*store, "4", {"Acme Holding", "1,000", "12.3450", "30", "12/5/2026"}));
    EXPECT_EQ(rows("SELECT * FROM Investments"), QStringList{"4|A|Acme Holding|1,000|12.3450|30|12/5/2026|1"});
}

// A trigger that fails the named step of a multi-step change.
struct Injection {
    // Names the case in the test output when an expectation fails.
    const char* what;
    // Timing, event and table, with an optional WHEN, as they stand between the trigger's name and
    // its BEGIN.
    const char* trigger;
    // Returns true when the change succeeded; functions that give an optional ID are reduced to
    // has_value().
    std::function<bool(const Store&)> change;
};

TEST_F(PortfolioStore, AFailingStepLeavesTheLibraryAsItWas)
{
    addStock("A");
    addStock("B");
    // Stock 2 is in both portfolios and in holding 7, so deleting it has to touch several tables
    // before it is done.
    exec("INSERT INTO PortfolioList (ID, PortfolioName, IDlist) VALUES (1, 'P', '1,2'), (2, 'Q', '2')");
    exec("INSERT INTO InvestList (ID, PortfolioName, IDlist) VALUES (1, 'X', '7,8')");
    exec("INSERT INTO iListOrder (ID, PortfolioName, SortOrder) VALUES (1, 'X', 1)");
    exec("INSERT INTO Investments (ID, SSGid) VALUES (7, '2'), (8, '1')");

    // The WHEN conditions let other rows of the same table through, so a change can be partly
    // written when it fails. For instance, holding 7 can be deleted before the trigger stops the
    // deletion of holding 8, and 7 must then come back.
    const Injection cases[] = {
        {"order row of a new portfolio", "AFTER INSERT ON ListOrder",
         [](const Store& s) { return NewPortfolio(s).has_value(); }},
        {"order row of a new investment portfolio", "AFTER INSERT ON iListOrder",
         [](const Store& s) { return NewInvestment(s).has_value(); }},
        {"list of a new holding", "AFTER UPDATE ON InvestList",
         [](const Store& s) { return AddStocktoInvest(s, "1i", "1").has_value(); }},
        {"second list cleaned for a deleted stock", "AFTER UPDATE ON PortfolioList WHEN new.ID = 2",
         [](const Store& s) { return DeleteSSGRecord(s, "2"); }},
        {"stock row after its holdings", "BEFORE DELETE ON Stocks",
         [](const Store& s) { return DeleteSSGRecord(s, "2"); }},
        {"holding row after its list", "AFTER DELETE ON Investments",
         [](const Store& s) { return DeleteSSGfromInvest(s, "1", "7"); }},
        {"second holding of a deleted investment portfolio", "AFTER DELETE ON Investments WHEN old.ID = 8",
         [](const Store& s) { return DeleteInvestPort(s, "1i"); }},
        {"order row of a renamed portfolio", "AFTER UPDATE ON iListOrder",
         [](const Store& s) { return RenamePortfolio(s, "1i", "New"); }},
    };
    for (const Injection& c : cases) {
        SCOPED_TRACE(c.what);
        const QStringList before = snapshot();
        exec(QStringLiteral("CREATE TRIGGER injected %1 BEGIN SELECT RAISE(ABORT, 'injected failure'); END").arg(c.trigger));
        // Messages of the previous case would otherwise spoil the count of exactly one below.
        dialogs().clear();
        EXPECT_FALSE(c.change(*store));
        ASSERT_EQ(dialogs().messages().size(), 1);
        // 19 is SQLite's constraint error, the code that RAISE(ABORT) reports, so the message
        // proves that the injected trigger and no other fault stopped the change.
        EXPECT_TRUE(dialogs().messages().first().startsWith("Database Error: 19\r\n\r\n"));
        EXPECT_TRUE(dialogs().messages().first().contains("injected failure"));
        EXPECT_TRUE(noOpenTransaction());
        // The trigger has to go before the next case, which creates one under the same name.
        exec("DROP TRIGGER injected");
        EXPECT_EQ(snapshot(), before);
    }
}

} // namespace
