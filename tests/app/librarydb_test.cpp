// SPDX-License-Identifier: GPL-3.0-or-later
// The library database: a new file's exact schema, upgrades of older layouts, the connection's
// choice of file, the error reports and the rebuild of exported tables.
#include "appfixture.h"

#include "engine/store/libraryschema.h"
#include "app/savedlocation.h"

#include <QSqlRecord>

namespace {

// Drives the application's library start-up on files prepared in temporary folders, then reads
// back the schema, the rows, the file in use and the messages shown. A test that needs a file of
// its own writes it through a separate SqlConnection, stores its place in app->dblocation and then
// calls ConnectToDB, which has to run before StocksDB is used. UpdateSymbols comes after that, for
// the rebuild of date columns. This list is what schemaOf must give for a newly created library,
// compared text for text and in this order, so a change to a create statement has to be made here
// too.
const QStringList kSevenTables = {
    "CREATE TABLE Version (VersionNum varchar)",
    "CREATE TABLE Stocks (ID integer NOT NULL PRIMARY KEY, StockTicker varchar, Name varchar, UpdateDate varchar, "
    "Price varchar, PriceDate varchar, SSG varchar, Projection varchar, Description varchar, Notes varchar, "
    "HighPrice varchar, LowPrice varchar, Yield varchar, website varchar)",
    "CREATE TABLE PortfolioList (ID integer NOT NULL PRIMARY KEY, PortfolioName varchar, IDlist varchar)",
    "CREATE TABLE Investments (ID integer NOT NULL PRIMARY KEY, StockTicker varchar, Name varchar, Shares varchar, "
    "Cost varchar, Price varchar, PriceDate varchar, SSGid varchar)",
    "CREATE TABLE InvestList (ID integer NOT NULL PRIMARY KEY, PortfolioName varchar, IDlist varchar)",
    "CREATE TABLE ListOrder (ID integer NOT NULL PRIMARY KEY, PortfolioName varchar, SortOrder integer)",
    "CREATE TABLE iListOrder (ID integer NOT NULL PRIMARY KEY, PortfolioName varchar, SortOrder integer)",
};

// A library of the oldest layout: no website column, no Version or order tables.
void makeOldLibrary(const QString& file, const QString& dateType = QStringLiteral("varchar"))
{
    // The connection is local, so it is gone before the test hands the file to the application.
    // The helper returns void because the ASSERT macros need that.
    SqlConnection db(QStringLiteral("fixture"), file);
    ASSERT_TRUE(db.createDatabaseFile());
    // Both %1 marks take the same type, so "DATE" makes UpdateDate and PriceDate date columns,
    // which the rebuild tests need. The table has 13 columns, so a website column added later gets
    // index 13.
    ASSERT_TRUE(db.exec(QStringLiteral("CREATE TABLE Stocks (ID integer NOT NULL PRIMARY KEY, StockTicker varchar, Name varchar, "
                                       "UpdateDate %1, Price varchar, PriceDate %1, SSG varchar, Projection varchar, "
                                       "Description varchar, Notes varchar, HighPrice varchar, LowPrice varchar, Yield varchar)")
                            .arg(dateType)));
    ASSERT_TRUE(db.exec("CREATE TABLE PortfolioList (ID integer NOT NULL PRIMARY KEY, PortfolioName varchar, IDlist varchar)"));
    ASSERT_TRUE(db.exec(QStringLiteral("CREATE TABLE Investments (ID integer NOT NULL PRIMARY KEY, StockTicker varchar, Name varchar, "
                                       "Shares varchar, Cost varchar, Price varchar, PriceDate %1, SSGid varchar)").arg(dateType)));
    ASSERT_TRUE(db.exec("CREATE TABLE InvestList (ID integer NOT NULL PRIMARY KEY, PortfolioName varchar, IDlist varchar)"));
    // The IDs 3 and 7 leave gaps on purpose of the checks: an upgrade that renumbered the rows
    // would give 1 and 2 and break the references in SSGid '3' and IDlist '3,7'.
    ASSERT_TRUE(db.exec("INSERT INTO Stocks (ID, StockTicker, Name, UpdateDate) VALUES (3, 'AAPL', 'Apple', '2023-09-30')"));
    ASSERT_TRUE(db.exec("INSERT INTO Stocks (ID, StockTicker, Name, UpdateDate) VALUES (7, 'MSFT', 'Microsoft', '2023-06-30')"));
    ASSERT_TRUE(db.exec("INSERT INTO Investments (ID, StockTicker, Shares, SSGid) VALUES (5, 'AAPL', '10', '3')"));
    ASSERT_TRUE(db.exec("INSERT INTO PortfolioList (PortfolioName, IDlist) VALUES ('Tech', '3,7')"));
}

class LibraryDb : public AppFixture {};

TEST_F(LibraryDb, EmptyHomeCreatesTheSevenTablesAndTheWindow)
{
    app->ConnectToDB();
    ASSERT_FALSE(app->quitRequested());
    EXPECT_TRUE(QFileInfo::exists(QDir::homePath() + "/Documents/StockLibrary.rsd"));
    // No location was saved in this test, so the default file is the one created.
    EXPECT_EQ(app->StocksDB->databaseFile(), App::DefaultLibraryFile());
    EXPECT_EQ(schemaOf(*app->StocksDB), kSevenTables);
    for (const char* table : {"Version", "Stocks", "PortfolioList", "Investments", "InvestList", "ListOrder", "iListOrder"})
        EXPECT_TRUE(rows(*app->StocksDB, QStringLiteral("SELECT * FROM %1").arg(table)).isEmpty()) << table;
    EXPECT_EQ(app->NumberofStocks, 0);
    ASSERT_TRUE(app->L);
    EXPECT_TRUE(app->L->isVisible());
    EXPECT_TRUE(dialogs().messages().isEmpty()) << dialogs().messages().join("/").toStdString();
}

TEST_F(LibraryDb, OldLayoutIsBroughtUpToDateOnce)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("old.rsd");
    makeOldLibrary(file);
    app->dblocation = MakeSavedLocation(file);

    app->ConnectToDB();
    ASSERT_EQ(app->StocksDB->databaseFile(), file);
    // value() gives an empty string when the index is past the end, so a missing column fails the
    // comparison instead of stopping the run.
    EXPECT_EQ(app->StocksDB->fieldNames("Stocks").value(13), "website");
    // Table and column are asked for in another letter case than they were created in, and must
    // still be found.
    EXPECT_TRUE(app->CheckForField("STOCKS", "WebSite"));
    const QStringList tables = app->StocksDB->tableNames();
    for (const char* t : {"Version", "ListOrder", "iListOrder"})
        EXPECT_TRUE(tables.contains(t)) << t;
    // The upgrade creates the Version table but puts no row in it, so code that reads a version
    // number has to cope with an empty result.
    EXPECT_TRUE(rows(*app->StocksDB, "SELECT * FROM Version").isEmpty());
    EXPECT_EQ(rows(*app->StocksDB, "SELECT ID, StockTicker FROM Stocks ORDER BY ID"), QStringList({"3|AAPL", "7|MSFT"}));
    EXPECT_EQ(app->NumberofStocks, 2);
    // Taken after the first upgrade, so a column or table added twice would show in the comparison
    // below.
    const QStringList upgraded = schemaOf(*app->StocksDB);

    // Connecting again (and the start-up's second check) changes nothing more.
    app->ConnectToDB();
    app->StocksVersionCheck();
    EXPECT_EQ(schemaOf(*app->StocksDB), upgraded);
    EXPECT_TRUE(dialogs().messages().isEmpty());
}

// The presence of a Version table, whatever its letter case, keeps the upgrade from adding the
// order tables.
TEST_F(LibraryDb, VersionTableInOtherCaseCountsAsCurrent)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("mid.rsd");
    makeOldLibrary(file);
    {
        SqlConnection db("fixture", file);
        ASSERT_TRUE(db.connect());
        ASSERT_TRUE(db.exec("CREATE TABLE VERSION (VersionNum varchar)"));
        // With this column the old 13 become 14, the count expected at the end; a check that
        // missed the upper-case name would try to add website again.
        ASSERT_TRUE(db.exec("ALTER TABLE Stocks ADD WEBSITE varchar"));
    }
    app->dblocation = MakeSavedLocation(file);
    app->ConnectToDB();
    const QStringList tables = app->StocksDB->tableNames();
    EXPECT_FALSE(tables.contains("ListOrder"));
    EXPECT_EQ(app->StocksDB->fieldNames("Stocks").size(), 14);
}

TEST_F(LibraryDb, SavedLocationChoices)
{
    QTemporaryDir dir;
    // Resolves, no file there yet: created there without a word.
    const QString fresh = dir.filePath("fresh.rsd");
    app->dblocation = MakeSavedLocation(fresh);
    app->ConnectToDB();
    EXPECT_EQ(app->StocksDB->databaseFile(), fresh);
    EXPECT_TRUE(QFileInfo::exists(fresh));
    EXPECT_TRUE(dialogs().messages().isEmpty());

    // Does not resolve: the message names the file and the library in use, the default
    // library, the setting kept for next time.
    const QString gone = MakeSavedLocation(dir.filePath("no/such/folder/x.rsd"));
    app->dblocation = gone;
    // Kept as a plain pointer to compare with after the second connect, which must reuse the open
    // window.
    LibraryWindow* window = app->L;
    app->ConnectToDB();
    EXPECT_EQ(dialogs().messages(), QStringList{"Database not found, using default location\r\n\r\n"
                                                "The folder of this library is gone:\r\n"
                                                + QDir::toNativeSeparators(dir.filePath("no/such/folder/x.rsd"))
                                                + "\r\n\r\nThe library in use is the default one:\r\n"
                                                + QDir::toNativeSeparators(App::DefaultLibraryFile())});
    EXPECT_EQ(app->StocksDB->databaseFile(), App::DefaultLibraryFile());
    // The fallback leaves the saved setting alone, so the library is found again at a later start
    // if its folder comes back.
    EXPECT_EQ(app->dblocation, gone);
    EXPECT_EQ(app->L.data(), window);   // refilled, not recreated
    EXPECT_FALSE(app->quitRequested());
}

TEST_F(LibraryDb, UnopenableLibraryIsReportedAndTheDefaultTakesItsPlace)
{
    QTemporaryDir dir;
    const QString junk = dir.filePath("junk.rsd");
    // These bytes lack the header of an SQLite file, so SQLite answers with code 26, "file is not
    // a database", which the message must carry.
    writeFile(junk, QByteArray(4096, 'x'));
    app->dblocation = MakeSavedLocation(junk);
    app->ConnectToDB();
    ASSERT_EQ(dialogs().messages().size(), 1);
    EXPECT_TRUE(dialogs().messages().first().startsWith("Database Error: 26\r\n\r\n")) << dialogs().messages().first().toStdString();
    EXPECT_EQ(app->StocksDB->databaseFile(), App::DefaultLibraryFile());
    EXPECT_EQ(schemaOf(*app->StocksDB), kSevenTables);
    EXPECT_FALSE(app->quitRequested());
    // The rejected file must keep its bytes: the default library is opened in its own place and
    // not written over this one.
    EXPECT_EQ(readFile(junk), QByteArray(4096, 'x'));
}

TEST_F(LibraryDb, ForeignDatabaseIsNotTakenForALibrary)
{
    QTemporaryDir dir;
    const QString other = dir.filePath("other.rsd");
    {
        SqlConnection db("fixture", other);
        ASSERT_TRUE(db.createDatabaseFile());
        // This is a valid SQLite file without the library's tables, so opening it succeeds and the
        // refusal has to come from looking at its contents.
        ASSERT_TRUE(db.exec("CREATE TABLE Recipes (Name varchar)"));
    }
    app->dblocation = MakeSavedLocation(other);
    app->ConnectToDB();
    ASSERT_EQ(dialogs().messages().size(), 1);
    // No number follows "Database Error" here because SQLite itself reported no failure, unlike
    // the code 26 of the junk file.
    EXPECT_TRUE(dialogs().messages().first().startsWith("Database Error\r\n\r\n"));
    EXPECT_EQ(app->StocksDB->databaseFile(), App::DefaultLibraryFile());
    SqlConnection check("fixture", other);
    ASSERT_TRUE(check.connect());
    // The exact list proves that no library table was created in the foreign file before it was
    // refused.
    EXPECT_EQ(check.tableNames(), QStringList{"Recipes"});
}

TEST_F(LibraryDb, LibraryWithObjectsOfItsOwnIsReportedAndNotUsed)
{
    // Each row pairs a statement with the text foreignObjects gives for its object, the kind
    // followed by the name, which the message has to contain as well.
    const struct {
        const char* object;
        const char* reported;
    } cases[] = {
        {"CREATE TRIGGER wipe AFTER INSERT ON Stocks BEGIN DELETE FROM Stocks; END", "trigger wipe"},
        {"CREATE VIEW Holdings AS SELECT * FROM Investments", "view Holdings"},
        {"CREATE UNIQUE INDEX OneTicker ON Stocks (StockTicker)", "index OneTicker"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.object);
        QTemporaryDir dir;
        const QString other = dir.filePath("other.rsd");
        {
            SqlConnection db("fixture", other);
            ASSERT_TRUE(db.createDatabaseFile());
            // Starting from the full current schema makes the added object the one reason for the
            // refusal.
            for (const QString& sql : libraryschema::createStatements())
                ASSERT_TRUE(db.exec(sql));
            // The row goes in before the object is created. After the trigger it would be deleted
            // at once, and the check for ACME at the end would fail.
            ASSERT_TRUE(db.exec("INSERT INTO Stocks (StockTicker, Name) VALUES ('ACME', 'Acme')"));
            ASSERT_TRUE(db.exec(c.object));
        }
        // Messages of the previous case are dropped, so the count of one below belongs to this
        // case.
        dialogs().clear();
        app->dblocation = MakeSavedLocation(other);
        app->ConnectToDB();
        ASSERT_EQ(dialogs().messages().size(), 1);
        EXPECT_TRUE(dialogs().messages().first().startsWith("Database Error\r\n\r\nThe file is not a Stock Library:"));
        EXPECT_TRUE(dialogs().messages().first().contains(c.reported)) << dialogs().messages().first().toStdString();
        ASSERT_TRUE(app->StocksDB);
        EXPECT_EQ(app->StocksDB->databaseFile(), App::DefaultLibraryFile());
        EXPECT_FALSE(app->quitRequested());

        // The file is left as it was, its own objects and rows included.
        SqlConnection check("fixture", other);
        ASSERT_TRUE(check.connect());
        EXPECT_EQ(rows(check, "SELECT StockTicker FROM Stocks"), QStringList{"ACME"});
        EXPECT_EQ(libraryschema::foreignObjects(check), QStringList{c.reported});
    }
}

TEST_F(LibraryDb, ErrorReportShowsCodeAndMessageAndRollsBackOnlyWhenAsked)
{
    app->ConnectToDB();
    SqlConnection& db = *app->StocksDB;

    // Without roll-back the transaction stays open.
    ASSERT_TRUE(db.begin());
    ASSERT_TRUE(db.exec("INSERT INTO Stocks (ID, StockTicker) VALUES (1, 'AAA')"));
    // ID 1 is taken, so SQLite refuses this row with code 19, a constraint failure. That undoes
    // the statement alone and leaves the transaction and row AAA in place.
    EXPECT_FALSE(db.exec("INSERT INTO Stocks (ID, StockTicker) VALUES (1, 'BBB')"));
    ASSERT_TRUE(db.error());
    app->DisplayDatabaseError(false);
    EXPECT_EQ(dialogs().messages().last(), "Database Error: 19\r\n\r\nUNIQUE constraint failed: Stocks.ID");
    EXPECT_EQ(dialogs().titles().last(), "KVR");
    EXPECT_EQ(rows(db, "SELECT StockTicker FROM Stocks"), QStringList{"AAA"});

    // The symbol report neither shows nor touches the library's open transaction.
    app->SymbolsDB->exec("SELECT * FROM NoSuchTable");
    // Roll-back is asked for here, but it concerns the symbol database. The library's transaction
    // must survive, which the commit below proves by succeeding.
    app->DisplaySymbolsDatabaseError(true);
    EXPECT_TRUE(dialogs().messages().last().startsWith("Database Error: 1\r\n\r\nno such table: NoSuchTable"));
    ASSERT_TRUE(db.commit());
    EXPECT_EQ(rows(db, "SELECT StockTicker FROM Stocks"), QStringList{"AAA"});

    // With roll-back the changes since "begin transaction" are gone.
    ASSERT_TRUE(db.begin());
    ASSERT_TRUE(db.exec("INSERT INTO Stocks (ID, StockTicker) VALUES (2, 'CCC')"));
    EXPECT_FALSE(db.exec("INSERT INTO Stocks (ID, StockTicker) VALUES (1, 'DDD')"));
    // A good statement after the failed one still runs, yet it does not clear the error. Code can
    // therefore run several statements and test error() once before it commits.
    EXPECT_TRUE(db.exec("INSERT INTO Stocks (ID, StockTicker) VALUES (3, 'EEE')"));
    EXPECT_TRUE(db.error());   // the first failure of the change is kept for the test
    app->DisplayDatabaseError(true);
    // CCC and EEE, from before and after the failure, are both gone; AAA stays because it was
    // committed earlier.
    EXPECT_EQ(rows(db, "SELECT StockTicker FROM Stocks"), QStringList{"AAA"});

    // Roll-back with no transaction open shows nothing further.
    const qsizetype shown = dialogs().messages().size();
    // SQLite treats a roll-back outside a transaction as an error of its own, so the count may
    // rise by one for this query and not by two.
    db.exec("SELECT * FROM Missing");
    app->DisplayDatabaseError(true);
    EXPECT_EQ(dialogs().messages().size(), shown + 1);
    EXPECT_EQ(rows(db, "SELECT StockTicker FROM Stocks"), QStringList{"AAA"});
}

// The ID column has no AUTOINCREMENT, so SQLite gives the largest ID present plus one. A is 1 and
// B is 2; once B is deleted the largest is 1, and C gets 2. A stored ID can thus come to mean
// another row after a deletion.
TEST_F(LibraryDb, LargestIdIsGivenAgainAfterDeletion)
{
    app->ConnectToDB();
    SqlConnection& db = *app->StocksDB;
    ASSERT_TRUE(db.insertRecord("Stocks", {"StockTicker"}, {"A"}));
    ASSERT_TRUE(db.insertRecord("Stocks", {"StockTicker"}, {"B"}));
    EXPECT_EQ(db.lastInsertId(), 2);
    ASSERT_TRUE(db.exec("DELETE FROM Stocks WHERE ID = ?", {2}));
    ASSERT_TRUE(db.insertRecord("Stocks", {"StockTicker"}, {"C"}));
    EXPECT_EQ(db.lastInsertId(), 2);
}

TEST_F(LibraryDb, ExportedLibraryTablesAreRebuiltKeepingRowsAndIds)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("export.rsd");
    makeOldLibrary(file, "DATE");
    app->dblocation = MakeSavedLocation(file);
    app->ConnectToDB();
    SqlConnection& db = *app->StocksDB;
    // Both snapshots are taken after connecting, so they already include the website column and
    // differ from the later rows only if the rebuild changes something.
    const QStringList stocksBefore = rows(db, "SELECT * FROM Stocks ORDER BY ID");
    const QStringList holdingsBefore = rows(db, "SELECT * FROM Investments ORDER BY ID");
    app->SymbolsDB->exec("INSERT INTO SymbolsList VALUES ('brk.a', 'Berkshire')");

    app->UpdateSymbols();
    // UPPER in the condition finds both spellings, while the sort compares bytes and puts capital
    // B (66) before small b (98). The update must leave the lower-case symbol as it was entered.
    EXPECT_EQ(rows(*app->SymbolsDB, "SELECT StockSymbol FROM SymbolsList WHERE UPPER(StockSymbol) LIKE 'BRK.%' ORDER BY 1"),
              QStringList({"BRK.B", "brk.a"}));
    EXPECT_EQ(rows(db, "SELECT * FROM Stocks ORDER BY ID"), stocksBefore);
    EXPECT_EQ(rows(db, "SELECT * FROM Investments ORDER BY ID"), holdingsBefore);
    // Both columns were declared DATE in the fixture, so varchar here proves the table was really
    // rebuilt and not just left with equal rows.
    EXPECT_EQ(rows(db, "SELECT type FROM pragma_table_info('Stocks') WHERE name IN ('UpdateDate','PriceDate')"),
              QStringList({"varchar", "varchar"}));
    // The rebuild goes through a table of this name and has to remove it, since one left behind
    // makes the next rebuild fail, as the last test shows.
    EXPECT_FALSE(db.tableNames().contains("temp_table"));
    EXPECT_FALSE(libraryschema::needsTableRebuild(db));

    // A second run changes nothing.
    const QStringList schema = schemaOf(db);
    app->UpdateSymbols();
    EXPECT_EQ(schemaOf(db), schema);
    EXPECT_EQ(rows(*app->SymbolsDB, "SELECT count(*) FROM SymbolsList"), QStringList{"4"});
    EXPECT_TRUE(dialogs().messages().isEmpty());
}

TEST_F(LibraryDb, FailedRebuildLeavesBothTablesWhole)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("export.rsd");
    // The type is in small letters here and in capitals in the test before; both must start the
    // rebuild.
    makeOldLibrary(file, "date");
    app->dblocation = MakeSavedLocation(file);
    app->ConnectToDB();
    SqlConnection& db = *app->StocksDB;
    // A leftover scratch table makes the first step fail.
    ASSERT_TRUE(db.exec("CREATE TABLE temp_table (x)"));
    // Taken with the scratch table already in place, so the comparison below also requires that
    // the failed rebuild does not drop a table it did not create.
    const QStringList schema = schemaOf(db);
    app->UpdateSymbols();
    // Stocks and Investments both have date columns, but the failure is reported once.
    ASSERT_EQ(dialogs().messages().size(), 1);
    EXPECT_TRUE(dialogs().messages().first().startsWith("Database Error: 1\r\n\r\n"));
    EXPECT_EQ(schemaOf(db), schema);
    EXPECT_EQ(rows(db, "SELECT count(*) FROM Stocks"), QStringList{"2"});
}

} // namespace
