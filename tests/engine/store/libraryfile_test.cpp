// SPDX-License-Identifier: GPL-3.0-or-later
// Library export files and the import of export files, whole libraries and foreign files.
#include "storefixture.h"

#include "engine/store/libraryfile.h"

using namespace librarystore;

namespace {

class LibraryFile : public StoreFixture {
protected:
    // Builds another SQLite file with the given statements.
    QString makeFile(const QString& name, const QStringList& statements)
    {
        const QString path = dir.filePath(name);
        SqlConnection other(QStringLiteral("other"), path);
        EXPECT_TRUE(other.createDatabaseFile());
        for (const QString& sql : statements)
            EXPECT_TRUE(other.exec(sql)) << sql.toStdString() << other.errorMessage().toStdString();
        return path;
    }
    static QStringList fileRows(const QString& path, const QString& sql)
    {
        SqlConnection other(QStringLiteral("check"), path);
        if (!other.connect())
            return {QStringLiteral("cannot open")};
        return ::rows(other, sql);
    }
    // The create statements as SQLite keeps them (it writes the leading keywords in capitals).
    static QStringList storedExportStatements()
    {
        QStringList out;
        for (QString sql : exportStatements())
            out << sql.replace(0, 12, QStringLiteral("CREATE TABLE"));
        return out;
    }
    void addFullStock(qint64 id, const QString& ticker)
    {
        exec("INSERT INTO Stocks VALUES (?, ?, 'Name ' || ?, '3/31/2024', '12.5', '4/1/2024', ?, '2', 'desc', 'notes', '30', '10', '1.5', 'https://x.example')",
             {id, ticker, ticker, makeRecordText(ticker)});
    }
    QString allColumns() const { return copiedColumns().join(", "); }
};

TEST_F(LibraryFile, ExportOfTickedStocksGivesFourTablesWithIdsOneToN)
{
    addFullStock(7, "AAA");
    addFullStock(12, "BBB");
    addFullStock(40, "CCC");
    addFullStock(41, "NOT");
    exec("INSERT INTO PortfolioList (PortfolioName, IDlist) VALUES ('P', '7,12')");

    const QString path = dir.filePath("out.rsd");
    ASSERT_TRUE(ExportLibrary(*store, {7, 12, 40}, path));
    EXPECT_EQ(fileRows(path, "SELECT sql FROM sqlite_master ORDER BY rowid"), storedExportStatements());
    EXPECT_EQ(fileRows(path, "SELECT ID, StockTicker FROM Stocks"), (QStringList{"1|AAA", "2|BBB", "3|CCC"}));
    EXPECT_EQ(fileRows(path, QStringLiteral("SELECT %1 FROM Stocks").arg(allColumns())),
              rows(QStringLiteral("SELECT %1 FROM Stocks WHERE ID IN (7, 12, 40) ORDER BY ID").arg(allColumns())));
    for (const char* t : {"PortfolioList", "Investments", "InvestList"})
        EXPECT_TRUE(fileRows(path, QStringLiteral("SELECT * FROM %1").arg(t)).isEmpty()) << t;
    EXPECT_TRUE(dialogs().messages().isEmpty());

    // No ticked stock: the four empty tables.
    const QString empty = dir.filePath("empty.rsd");
    ASSERT_TRUE(ExportLibrary(*store, {}, empty));
    EXPECT_EQ(fileRows(empty, "SELECT COUNT(*) FROM Stocks"), QStringList{"0"});
}

TEST_F(LibraryFile, ExportReplacesAnExistingFileOnlyWhenItSucceeds)
{
    addFullStock(1, "AAA");
    const QString path = makeFile("chosen.rsd", {"CREATE TABLE Stocks (ID integer PRIMARY KEY, StockTicker varchar)",
                                                 "INSERT INTO Stocks VALUES (9, 'KEEP')", "CREATE TABLE Other (x)"});
    ASSERT_TRUE(ExportLibrary(*store, {1}, path));
    EXPECT_EQ(fileRows(path, "SELECT sql FROM sqlite_master ORDER BY rowid"), storedExportStatements());
    EXPECT_EQ(fileRows(path, "SELECT ID, StockTicker FROM Stocks"), QStringList{"1|AAA"});

    // A library that cannot be read: the chosen file stays as it was, no stray file is left.
    const QByteArray before = readFile(path);
    SqlConnection gone(QStringLiteral("gone"), dir.filePath("no-such-library.rsd"));
    Store broken{gone, dialogs(), {}, nullptr};
    EXPECT_FALSE(ExportLibrary(broken, {1}, path));
    EXPECT_EQ(dialogs().messages(), QStringList{kUnableToExport});
    EXPECT_EQ(readFile(path), before);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).filter("chosen").size(), 1);
}

TEST_F(LibraryFile, ExportDialogProposesUntitledAndCancelWritesNothing)
{
    EXPECT_FALSE(ExportDatabase(*store, {1}));
    ASSERT_EQ(dialogs().calls().size(), 1);
    EXPECT_TRUE(dialogs().calls().first().detail.contains("/untitled.rsd|"));
    EXPECT_FALSE(ImportDataBase(*store));
    EXPECT_TRUE(dialogs().messages().isEmpty());
}

TEST_F(LibraryFile, ImportOfAnExportFileAddsItsStocksWithTheNextIds)
{
    addFullStock(1, "AAA");
    addFullStock(2, "BBB");
    const QString file = dir.filePath("two.rsd");
    ASSERT_TRUE(ExportLibrary(*store, {1, 2}, file));
    addFullStock(5, "HIGH");

    EXPECT_EQ(ImportLibrary(*store, file), 2);
    EXPECT_EQ(rows("SELECT ID, StockTicker FROM Stocks WHERE ID > 5"), (QStringList{"6|AAA", "7|BBB"}));
    EXPECT_EQ(rows(QStringLiteral("SELECT %1 FROM Stocks WHERE ID = 6").arg(allColumns())),
              rows(QStringLiteral("SELECT %1 FROM Stocks WHERE ID = 1").arg(allColumns())));
    EXPECT_EQ(NumberofStocks, 5);
    // Twice: added twice.
    EXPECT_EQ(ImportLibrary(*store, file), 2);
    EXPECT_EQ(NumberofStocks, 7);
    EXPECT_TRUE(dialogs().messages().isEmpty());
    EXPECT_TRUE(noOpenTransaction());
}

TEST_F(LibraryFile, ImportOfAWholeLibraryTakesStocksButNoPortfolios)
{
    const QString other = dir.filePath("other.rsd");
    {
        SqlConnection lib(QStringLiteral("otherlib"), other);
        ASSERT_TRUE(lib.createDatabaseFile());
        ASSERT_TRUE(libraryschema::createTables(lib));
        ASSERT_TRUE(lib.exec("INSERT INTO Stocks (ID, StockTicker, SSG) VALUES (3, 'X', ?), (8, 'Y', ?), (9, 'Z', ?)",
                             {makeRecordText("X"), makeRecordText("Y"), makeRecordText("Z")}));
        ASSERT_TRUE(lib.exec("INSERT INTO PortfolioList (PortfolioName, IDlist) VALUES ('Theirs', '3,8')"));
        ASSERT_TRUE(lib.exec("INSERT INTO Investments (StockTicker, SSGid) VALUES ('X', '3')"));
    }
    EXPECT_EQ(ImportLibrary(*store, other), 3);
    EXPECT_EQ(rows("SELECT ID, StockTicker FROM Stocks"), (QStringList{"1|X", "2|Y", "3|Z"}));
    EXPECT_EQ(rows("SELECT SSG FROM Stocks WHERE ID = 2"), QStringList{makeRecordText("Y")});
    EXPECT_TRUE(rows("SELECT * FROM PortfolioList").isEmpty());
    EXPECT_TRUE(rows("SELECT * FROM Investments").isEmpty());
}

TEST_F(LibraryFile, FilesThatAreNoLibraryAreReportedAndAddNothing)
{
    addFullStock(1, "AAA");
    const QString all = allColumns();
    const struct {
        const char* what;
        QString path;
        QString message;
    } cases[] = {
        {"a view named stocks",
         makeFile("view.rsd", {"CREATE TABLE t (" + all + ")", "INSERT INTO t (StockTicker) VALUES ('V')",
                               "CREATE VIEW stocks AS SELECT * FROM t"}),
         kNotALibrary},
        {"Stocks without the website column",
         makeFile("old.rsd", {"CREATE TABLE Stocks (ID integer PRIMARY KEY, StockTicker, Name, UpdateDate, Price, PriceDate, SSG, "
                              "Projection, Description, Notes, HighPrice, LowPrice, Yield)",
                              "INSERT INTO Stocks (StockTicker) VALUES ('OLD')"}),
         kNotALibrary},
        {"no Stocks table", makeFile("none.rsd", {"CREATE TABLE Other (x)"}), kNotALibrary},
        {"not an SQLite file", [&] {
             const QString p = dir.filePath("text.rsd");
             QFile f(p);
             f.open(QIODevice::WriteOnly);
             f.write(QByteArray("this is plain text, not a database file at all\n").repeated(100));
             return p;
         }(), kUnableToImport},
        {"a missing file", dir.filePath("missing.rsd"), kUnableToImport},
    };
    const QStringList before = snapshot();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs().clear();
        EXPECT_FALSE(ImportLibrary(*store, c.path));
        EXPECT_EQ(dialogs().messages(), QStringList{c.message});
        EXPECT_EQ(snapshot(), before);
        EXPECT_TRUE(noOpenTransaction());
        EXPECT_TRUE(rows("PRAGMA database_list").filter("db2").isEmpty());
    }
}

TEST_F(LibraryFile, TriggersOfAForeignFileNeverRunAndTheFileStaysUnchanged)
{
    const QString path = makeFile("triggers.rsd", {
        "CREATE TABLE Stocks (ID integer PRIMARY KEY, " + allColumns() + ")",
        "CREATE TABLE log (x)",
        "INSERT INTO Stocks (StockTicker, SSG) VALUES ('T1', '" + makeRecordText("T1") + "'), ('T2', '" + makeRecordText("T2") + "')",
        "CREATE TRIGGER t1 AFTER INSERT ON Stocks BEGIN INSERT INTO log VALUES ('ran'); END",
        "CREATE TRIGGER t2 AFTER DELETE ON Stocks BEGIN DELETE FROM log; END",
    });
    const QByteArray before = readFile(path);
    EXPECT_EQ(ImportLibrary(*store, path), 2);
    EXPECT_EQ(rows("SELECT StockTicker FROM Stocks"), (QStringList{"T1", "T2"}));
    EXPECT_EQ(readFile(path), before);
    EXPECT_TRUE(fileRows(path, "SELECT * FROM log").isEmpty());
    // Our own library has no trigger or table from the other file.
    EXPECT_TRUE(rows("SELECT name FROM sqlite_master WHERE type = 'trigger' OR name = 'log'").isEmpty());
}

TEST_F(LibraryFile, ACopyThatFailsIsReportedAndAddsNothing)
{
    addFullStock(1, "AAA");
    const QString file = dir.filePath("one.rsd");
    ASSERT_TRUE(ExportLibrary(*store, {1, 1, 1}, file));
    exec("CREATE TRIGGER injected AFTER INSERT ON Stocks WHEN new.ID = 3 BEGIN SELECT RAISE(ABORT, 'injected'); END");
    const QStringList before = snapshot();
    EXPECT_FALSE(ImportLibrary(*store, file));
    ASSERT_EQ(dialogs().messages().size(), 1);
    EXPECT_TRUE(dialogs().messages().first().startsWith("Database Error: "));
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(noOpenTransaction());
    EXPECT_TRUE(rows("PRAGMA database_list").filter("db2").isEmpty());
}

} // namespace
