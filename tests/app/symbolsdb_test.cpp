// SPDX-License-Identifier: GPL-3.0-or-later
// The symbol database: made and filled on the first start, left alone while the version
// agrees, rebuilt whole when it changes, and never emptied or half-built by a failure.
#include "appfixture.h"

#include "app/symbolsdb.h"

namespace {

// Each call of start() stands for one run of the program. The database file stays on disk between
// calls, so a test can change the delivered texts and see what the next run makes of them.
class SymbolsDb : public AppFixture {
protected:
    void start()
    {
        // The new App is built before the old one is destroyed, so for a moment both exist.
        app = std::make_unique<App>(Services::makeTest());
        InstallProgramWindows(*app);
        app->SetDefaults();
        app->ConnectToDB();
        // A failure here leaves start() alone; the calling test goes on.
        ASSERT_FALSE(app->quitRequested());
    }
    // The helper joins the columns of a row with "|", as in "AAPL|Apple Inc.".
    QStringList symbols() { return rows(*app->SymbolsDB, "SELECT * FROM SymbolsList"); }
};

TEST_F(SymbolsDb, FirstStartMakesTheFileAndFillsTheFourTables)
{
    start();
    EXPECT_EQ(App::SymbolsFile(),
              QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Marrowby 4/StockSymbols.rsd");
    EXPECT_TRUE(QFileInfo::exists(App::SymbolsFile()));
    SqlConnection& db = *app->SymbolsDB;
    EXPECT_EQ(schemaOf(db), symbolsdb::createStatements());
    EXPECT_EQ(rows(db, "SELECT * FROM Version"), QStringList{"v1"});
    EXPECT_EQ(symbols(), QStringList({"AAPL|Apple Inc.", "MSFT|Microsoft"}));
    EXPECT_EQ(rows(db, "SELECT * FROM Industries"), QStringList({"10|Software", "20|Banks"}));
    EXPECT_EQ(rows(db, "SELECT * FROM CORVANESymbolsList"), QStringList{"IBM|IBM|Tech|Hardware"});
    EXPECT_TRUE(dialogs().messages().isEmpty());
}

TEST_F(SymbolsDb, SameVersionRebuildsNothingAnotherVersionRebuildsAll)
{
    start();
    // The extra row is a marker: a rebuild would wipe it out, so its presence shows that the table
    // was left alone.
    ASSERT_TRUE(app->SymbolsDB->exec("INSERT INTO SymbolsList VALUES ('MARK', 'kept while the version agrees')"));

    // Same version in another letter case, changed other files: nothing is touched.
    setSymbolTexts("V1#aapl\tApple Inc.#", "99\tOther", "");
    start();
    // Two delivered rows and the marker make three. The industries also stay at two, although the
    // changed file holds just one.
    EXPECT_EQ(symbols().size(), 3);
    EXPECT_EQ(rows(*app->SymbolsDB, "SELECT count(*) FROM Industries"), QStringList{"2"});

    // An older version is another version too: all four tables are built again.
    setSymbolTexts("v0#xom\tExxon#", "99\tOther", "");
    start();
    EXPECT_EQ(rows(*app->SymbolsDB, "SELECT * FROM Version"), QStringList{"v0"});
    EXPECT_EQ(symbols(), QStringList{"XOM|Exxon"});
    EXPECT_EQ(rows(*app->SymbolsDB, "SELECT * FROM Industries"), QStringList{"99|Other"});
    // The delivered text is empty this time, so the old row must be gone and nothing takes its
    // place.
    EXPECT_TRUE(rows(*app->SymbolsDB, "SELECT * FROM CORVANESymbolsList").isEmpty());
}

TEST_F(SymbolsDb, MissingDataFileDoesNotEmptyTheTables)
{
    start();
    setSymbolTexts("", "", "");
    QFile::remove(resources.filePath("StockSymbols.txt"));
    // Texts are kept once read, so without the reset the first start's text could still be served
    // and the missing file would go unnoticed.
    ResetResourceCache();
    start();
    EXPECT_EQ(symbols(), QStringList({"AAPL|Apple Inc.", "MSFT|Microsoft"}));
    EXPECT_EQ(rows(*app->SymbolsDB, "SELECT * FROM Version"), QStringList{"v1"});
}

TEST_F(SymbolsDb, FailedRebuildKeepsTheOldTablesAndIsRetriedAtTheNextStart)
{
    start();
    setSymbolTexts("v2#ge\tGeneral Electric#", "1\tX", "");
    // SQLite then refuses every write on this connection with error 8, read-only, while reading
    // still works.
    ASSERT_TRUE(app->SymbolsDB->exec("PRAGMA query_only = 1"));
    // Called directly because start() would open a new connection, on which the setting does not
    // hold.
    app->SymbolsVersionCheck();
    ASSERT_EQ(dialogs().messages().size(), 1);
    EXPECT_TRUE(dialogs().messages().first().startsWith("Database Error: 8\r\n\r\n")) << dialogs().messages().first().toStdString();
    ASSERT_TRUE(app->SymbolsDB->exec("PRAGMA query_only = 0"));
    // The old version number has to survive along with the rows. It is what makes the next start
    // see v1 against v2 and try again; had v2 been stored, the old rows would stay for good.
    EXPECT_EQ(rows(*app->SymbolsDB, "SELECT * FROM Version"), QStringList{"v1"});
    EXPECT_EQ(symbols().size(), 2);

    start();
    EXPECT_EQ(rows(*app->SymbolsDB, "SELECT * FROM Version"), QStringList{"v2"});
    EXPECT_EQ(symbols(), QStringList{"GE|General Electric"});
}

TEST_F(SymbolsDb, WithoutAConnectionTheCheckDoesNothing)
{
    // No start() comes before this, so app has no symbol connection and the check must return
    // without making the file.
    app->SymbolsVersionCheck();
    EXPECT_FALSE(app->SymbolsDB);
    EXPECT_FALSE(QFileInfo::exists(App::SymbolsFile()));
}

// One row of the table below: three delivered texts, then the rows expected from each, in the same
// order.
struct ReadCase {
    const char* name;
    const char* symbols;
    const char* industries;
    const char* corvane;
    QStringList symbolRows;
    QStringList industryRows;
    QStringList corvaneRows;
};

// The symbol text splits at "#": the first piece is the version and the last is dropped.
// "v#aapl\tApple#msft\tMicrosoft" therefore gives one row, as the unfinished msft piece goes. The
// third text keeps its last piece, so "a##b" gives two rows, filled up to four columns.
TEST(SymbolRecords, ReadingRules)
{
    const ReadCase cases[] = {
        {"two symbols and a final #", "v#aapl\tApple#MSFT\tMicrosoft#", "", "", {"AAPL|Apple", "MSFT|Microsoft"}, {}, {}},
        {"last record without # is not read", "v#aapl\tApple#msft\tMicrosoft", "", "", {"AAPL|Apple"}, {}, {}},
        {"empty records add no row", "v##aapl\tApple##", "", "a##b", {"AAPL|Apple"}, {}, {"A|||", "B|||"}},
        {"no TAB gives an empty name", "v#aapl#", "", "", {"AAPL|"}, {}, {}},
        {"apostrophes are doubled", "v#x\tO'Neil's#", "7\tDon't", "y\tA'B\tS'\t'I", {"X|O''Neil''s"}, {"7|Don't"},
         {"Y|A''B|S''|''I"}},
        {"further fields are ignored", "v#x\tX Co\textra#", "", "", {"X|X Co"}, {}, {}},
        {"nothing is trimmed", "v# x \t Co \r\n#", "", "", {" X | Co \r\n"}, {}, {}},
        {"two CR in a row give an empty industry", "v#", "1\tA\r\r2\tB", "", {}, {"1|A", "|", "2|B"}, {}},
        {"LF is no industry separator", "v#", "1\tA\n2\tB", "", {}, {"1|A\n2"}, {}},
    };
    for (const ReadCase& c : cases) {
        QTemporaryDir dir;
        // Every case gets a fresh file. The connection is declared after the folder, so it is
        // destroyed first and the file is closed before the folder is removed.
        SqlConnection db("case", dir.filePath("s.rsd"));
        ASSERT_TRUE(db.createDatabaseFile());
        ASSERT_TRUE(symbolsdb::build(db, {c.symbols, c.industries, c.corvane}, false)) << c.name;
        EXPECT_EQ(rows(db, "SELECT * FROM SymbolsList"), c.symbolRows) << c.name;
        EXPECT_EQ(rows(db, "SELECT * FROM Industries"), c.industryRows) << c.name;
        EXPECT_EQ(rows(db, "SELECT * FROM CORVANESymbolsList"), c.corvaneRows) << c.name;
        EXPECT_EQ(rows(db, "SELECT * FROM Version"), QStringList{"v"}) << c.name;
    }
}

TEST(SymbolRecords, VersionIsRecordOne)
{
    EXPECT_EQ(symbolsdb::deliveredVersion("2024.1#a\tA#"), "2024.1");
    // Without any "#" the whole text counts as the version.
    EXPECT_EQ(symbolsdb::deliveredVersion("only"), "only");
    EXPECT_EQ(symbolsdb::deliveredVersion(""), "");
    // An empty text gives no record at all, where a plain split would give one empty record.
    EXPECT_TRUE(symbolsdb::records("", '#').isEmpty());
    // The closing separator leaves an empty last piece, the one that reading the symbols drops.
    EXPECT_EQ(symbolsdb::records("a#", '#'), QStringList({"a", ""}));
}

} // namespace
