// SPDX-License-Identifier: GPL-3.0-or-later
// Library export files and the import of export files, whole libraries and foreign files.
#include "storefixture.h"

#include "engine/record/recordfile.h"
#include "engine/store/libraryfile.h"

using namespace librarystore;

namespace {

// Tests of export and import that work on real SQLite files in the fixture's directory. The
// helpers write and read such files over connections of their own, apart from the store's, so a
// result is judged by what is in the file.
class LibraryFile : public StoreFixture {
protected:
    // Builds another SQLite file with the given statements.
    QString makeFile(const QString& name, const QStringList& statements)
    {
        const QString path = dir.filePath(name);
        // This connection ends with the function, so the file is complete and no longer held when
        // a test imports it.
        SqlConnection other(QStringLiteral("other"), path);
        EXPECT_TRUE(other.createDatabaseFile());
        for (const QString& sql : statements)
            EXPECT_TRUE(other.exec(sql)) << sql.toStdString() << other.errorMessage().toStdString();
        return path;
    }
    static QStringList fileRows(const QString& path, const QString& sql)
    {
        SqlConnection other(QStringLiteral("check"), path);
        // A file that can't be opened gives one row of text instead of an empty list. Tests that
        // expect no rows would otherwise pass on a missing file.
        if (!other.connect())
            return {QStringLiteral("cannot open")};
        // The qualified name picks the function that takes a connection. The rows with one
        // argument used in the tests reads the library itself.
        return ::rows(other, sql);
    }
    // The create statements as SQLite keeps them (it writes the leading keywords in capitals).
    static QStringList storedExportStatements()
    {
        QStringList out;
        // Each statement is copied, so the replacement doesn't touch the original. The 12
        // characters replaced are exactly the length of CREATE TABLE; SQLite keeps the rest of the
        // text as it was written.
        for (QString sql : exportStatements())
            out << sql.replace(0, 12, QStringLiteral("CREATE TABLE"));
        return out;
    }
    void addFullStock(qint64 id, const QString& ticker)
    {
        // There is no column list, so the 14 values must match the columns of Stocks in number and
        // order. All of them are filled, so that a column lost in a copy shows up when rows are
        // compared.
        exec("INSERT INTO Stocks VALUES (?, ?, 'Name ' || ?, '3/31/2024', '12.5', '4/1/2024', ?, '2', 'desc', 'notes', '30', '10', '1.5', 'https://x.example')",
             {id, ticker, ticker, makeRecordText(ticker)});
    }
    // The columns without the ID. Copies get new IDs, so rows are compared over these columns
    // only.
    QString allColumns() const { return copiedColumns().join(", "); }
};

TEST_F(LibraryFile, ExportOfTickedStocksGivesFourTablesWithIdsOneToN)
{
    addFullStock(7, "AAA");
    addFullStock(12, "BBB");
    addFullStock(40, "CCC");
    addFullStock(41, "NOT");
    // The portfolio names two of the exported stocks, and still the exported PortfolioList must be
    // empty. Its IDs 7 and 12 would be wrong in the file, where the stocks are numbered 1, 2 and
    // 3.
    exec("INSERT INTO PortfolioList (PortfolioName, IDlist) VALUES ('P', '7,12')");

    const QString path = dir.filePath("out.rsd");
    ASSERT_TRUE(ExportLibrary(*store, {7, 12, 40}, path));
    EXPECT_EQ(fileRows(path, "SELECT sql FROM sqlite_master ORDER BY rowid"), storedExportStatements());
    EXPECT_EQ(fileRows(path, "SELECT ID, StockTicker FROM Stocks"), (QStringList{"1|AAA", "2|BBB", "3|CCC"}));
    // ID 41 isn't ticked, so a copy that ignored the choice would have a fourth row here.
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
    // The file has a table and a row that no export contains. If the export wrote into the file
    // instead of replacing it, they would still be there.
    const QString path = makeFile("chosen.rsd", {"CREATE TABLE Stocks (ID integer PRIMARY KEY, StockTicker varchar)",
                                                 "INSERT INTO Stocks VALUES (9, 'KEEP')", "CREATE TABLE Other (x)"});
    ASSERT_TRUE(ExportLibrary(*store, {1}, path));
    EXPECT_EQ(fileRows(path, "SELECT sql FROM sqlite_master ORDER BY rowid"), storedExportStatements());
    EXPECT_EQ(fileRows(path, "SELECT ID, StockTicker FROM Stocks"), QStringList{"1|AAA"});

    // A library that cannot be read: the chosen file stays as it was, no stray file is left.
    const QByteArray before = readFile(path);
    // No library exists at this path, so the export fails while the chosen file from the
    // successful export is in place.
    SqlConnection gone(QStringLiteral("gone"), dir.filePath("no-such-library.rsd"));
    Store broken{gone, dialogs(), {}, nullptr};
    EXPECT_FALSE(ExportLibrary(broken, {1}, path));
    EXPECT_EQ(dialogs().messages(), QStringList{kUnableToExport});
    EXPECT_EQ(readFile(path), before);
    // Hidden files are listed as well, so a temporary file left beside the chosen one and named
    // after it would be counted.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).filter("chosen").size(), 1);
}

TEST_F(LibraryFile, AnExportStoppedWhileItWaitsForTheLibraryLeavesNoFile)
{
    // Another program holds the library: the copy waits, the progress is told meanwhile, and a
    // stop from it ends the export once the hold is gone.
    addFullStock(1, "AAA");
    addFullStock(2, "BBB");
    addFullStock(3, "CCC");
    SqlConnection holder(QStringLiteral("holder"), libraryPath());
    ASSERT_TRUE(holder.connect());
    // An exclusive transaction keeps other connections from reading, so the export has to wait
    // here.
    ASSERT_TRUE(holder.exec(QStringLiteral("BEGIN EXCLUSIVE")));
    int told = 0;
    const QString path = dir.filePath("stopped.rsd");
    EXPECT_FALSE(ExportLibrary(*store, {1, 2, 3}, path, [&](qint64, qint64 total) {
        EXPECT_EQ(total, 3);
        // Four calls let the export wait on. The fifth gives the library free before it answers
        // false, so the export can go on and see the stop.
        if (++told < 5)
            return true;
        holder.rollback();
        return false;
    }));
    // The progress isn't called again once it has answered false.
    EXPECT_EQ(told, 5);
    // A stop by the user is no error, so ExportLibrary returns false without a message.
    EXPECT_TRUE(dialogs().messages().isEmpty()) << dialogs().messages().join("/").toStdString();
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).filter("stopped").isEmpty());
}

TEST_F(LibraryFile, AnExportOfNoStockTellsNoProgress)
{
    // The holdings list on show: nothing is copied, and no wheel or count comes up for it.
    addFullStock(1, "AAA");
    int told = 0;
    const QString path = dir.filePath("none.rsd");
    // The function would answer true, so an unwanted call would be counted without ending the
    // export.
    ASSERT_TRUE(ExportLibrary(*store, {}, path, [&](qint64, qint64) { return ++told > 0; }));
    EXPECT_EQ(told, 0);
    EXPECT_EQ(fileRows(path, "SELECT COUNT(*) FROM Stocks"), QStringList{"0"});
}

TEST_F(LibraryFile, ExportDialogProposesUntitledAndCancelWritesNothing)
{
    // With the file dialog cancelled, the call returns false after that one dialog, and no error
    // is shown. The import below behaves the same way.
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
    // Added after the export, so it isn't in the file. It raises the highest ID to 5, and the
    // imported stocks get 6 and 7 rather than the free IDs 3 and 4.
    addFullStock(5, "HIGH");

    EXPECT_EQ(ImportLibrary(*store, file), 2);
    EXPECT_EQ(rows("SELECT ID, StockTicker FROM Stocks WHERE ID > 5"), (QStringList{"6|AAA", "7|BBB"}));
    EXPECT_EQ(rows(QStringLiteral("SELECT %1 FROM Stocks WHERE ID = 6").arg(allColumns())),
              rows(QStringLiteral("SELECT %1 FROM Stocks WHERE ID = 1").arg(allColumns())));
    // Three stocks of the library and two imported ones. The count covers the whole library, not
    // just the import.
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
        // IDs with gaps, which the import closes to 1, 2 and 3. The record text of Y, 8 in the
        // file, is therefore looked up under ID 2 below.
        ASSERT_TRUE(lib.exec("INSERT INTO Stocks (ID, StockTicker, SSG) VALUES (3, 'X', ?), (8, 'Y', ?), (9, 'Z', ?)",
                             {makeRecordText("X"), makeRecordText("Y"), makeRecordText("Z")}));
        // The list refers to IDs of the other file. After the renumbering 3 would mean Z and not
        // X, so a portfolio taken over as it stands would show the wrong stocks.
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
    // Two kinds of refusal: a file that SQLite can read but whose Stocks is missing, is a view or
    // lacks a column gets kNotALibrary, and a file that is missing or isn't a database gets
    // kUnableToImport.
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
        // No database named db2 may stay attached to the library's connection after a refusal, or
        // it would still be there for the next import.
        EXPECT_TRUE(rows("PRAGMA database_list").filter("db2").isEmpty());
    }
}

TEST_F(LibraryFile, TriggersOfAForeignFileNeverRunAndTheFileStaysUnchanged)
{
    // The triggers are created after the rows are inserted, so the log starts empty. Any insert
    // into or delete from this table during the import would fire one of them, and a row in the
    // log or a changed byte in the file would give it away.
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
    // The repeated ID puts the same stock into the file more than once. The import needs at least
    // two rows to get as far as ID 3.
    ASSERT_TRUE(ExportLibrary(*store, {1, 1, 1}, file));
    // The library holds ID 1, so the first imported stock gets 2 and goes in before the trigger
    // stops the next one. Only a full rollback takes that first stock out again.
    exec("CREATE TRIGGER injected AFTER INSERT ON Stocks WHEN new.ID = 3 BEGIN SELECT RAISE(ABORT, 'injected'); END");
    const QStringList before = snapshot();
    EXPECT_FALSE(ImportLibrary(*store, file));
    ASSERT_EQ(dialogs().messages().size(), 1);
    EXPECT_TRUE(dialogs().messages().first().startsWith("Database Error: "));
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(noOpenTransaction());
    EXPECT_TRUE(rows("PRAGMA database_list").filter("db2").isEmpty());
}

// The records of a file of several hundred rows are checked ahead on other threads: each row
// gets the verdict and the stored text that the record check gives its bytes, and the rows left
// out are named in the order of the file.
TEST_F(LibraryFile, RecordsCheckedAheadAreStoredAndLeftOutAsTheCheckSaysInFileOrder)
{
    QString longer = makeRecordText("LONG");
    for (int i = SSGRecord::LastLine + 1; i <= 700; ++i)
        longer += QStringLiteral("%1.5\r\n").arg(i);
    // In Latin-1 the accented letter is a single byte, which isn't valid UTF-8 before a blank.
    QByteArray latin1 = makeRecordText("L1", "Caf\u00e9 Corp").toLatin1();
    const struct {
        int every;   // the rows whose number modulo 100 is this
        // A string is stored as text and a byte array as a blob, so the type chosen here decides
        // what the import finds in the column.
        QVariant ssg;
    } kinds[] = {
        {13, makeRecordText("")},                                        // no ticker: left out
        {29, QByteArray("12.5\r\n\x01\x02\r\n").repeated(300)},         // binary: left out
        {41, makeRecordText("LF", "Line Break Corp").replace("Line Break", "Line\nBreak")},   // stored as its record
        {57, longer},                                                     // cut after its last line
        {73, latin1},                                                     // not UTF-8: converted
        {88, makeRecordText("BLOB").toUtf8()},                            // a blob holding a record
    };
    // Each kind turns up once in every hundred rows, so nine times in 900.
    constexpr int kRows = 900;
    const QString path = dir.filePath("many.rsd");
    QList<QByteArray> given;
    {
        SqlConnection other(QStringLiteral("many"), path);
        ASSERT_TRUE(other.createDatabaseFile());
        for (const QString& sql : exportStatements())
            ASSERT_TRUE(other.exec(sql));
        ASSERT_TRUE(other.begin());
        for (int i = 1; i <= kRows; ++i) {
            QVariant ssg = makeRecordText(QStringLiteral("S%1").arg(i));
            for (const auto& k : kinds)
                if (i % 100 == k.every)
                    ssg = k.ssg;
            ASSERT_TRUE(other.exec("INSERT INTO Stocks (ID, StockTicker, SSG) VALUES (?, ?, ?)", {i, QStringLiteral("S%1").arg(i), ssg}));
            // Keeps the bytes that the file holds: a blob as it is, a text as UTF-8. The expected
            // results are worked out from these.
            given << (ssg.typeId() == QMetaType::QByteArray ? ssg.toByteArray() : ssg.toString().toUtf8());
        }
        ASSERT_TRUE(other.commit());
    }
    QStringList leftOut;
    QList<QByteArray> stored;
    for (int i = 1; i <= kRows; ++i) {
        // The expectation comes from calling the check on each row in order. The import must give
        // the same, whichever thread finishes first.
        const RecordFileRead read = CheckLibraryRecord(given[i - 1]);
        if (read.ok())
            stored << (read.bytesAsGiven ? given[i - 1] : read.text.toUtf8());
        else
            leftOut << QStringLiteral("S%1: ").arg(i) + read.refusal;
    }
    // Two kinds are refused, nine rows each. Without this count the test would still pass if the
    // check began to accept them.
    ASSERT_EQ(leftOut.size(), 18);
    int converted = 0;
    // The index k moves only on accepted rows, because the stored list has no entry for those left
    // out.
    for (int i = 0, k = 0; i < kRows; ++i)
        if (CheckLibraryRecord(given[i]).ok())
            converted += stored[k++] != given[i];
    ASSERT_EQ(converted, 27);   // three kinds of nine rows each are stored otherwise than given

    EXPECT_EQ(ImportLibrary(*store, path), kRows - 18);
    QList<QByteArray> got;
    // The cast gives the bytes exactly as stored, with no conversion to a string. The type must be
    // text for every row, also for those that came as blobs.
    QSqlQuery q = db().select("SELECT CAST(SSG AS BLOB), typeof(SSG) FROM Stocks ORDER BY ID");
    while (q.next()) {
        got << q.value(0).toByteArray();
        EXPECT_EQ(q.value(1).toString(), "text");
    }
    // Ends the select, so that no open query stays on the library's connection.
    q = QSqlQuery();
    EXPECT_EQ(got, stored);
    ASSERT_EQ(dialogs().messages().size(), 1);
    // The first line of the message is its heading. The lines after it name each stock left out,
    // with the reason, in the order of the file.
    EXPECT_EQ(dialogs().messages().first().split("\r\n").mid(1), leftOut);
    EXPECT_EQ(NumberofStocks, kRows - 18);
}

// Escape during the copy (its progress answers false), also while the checks ahead are still
// under way: nothing is added or said, and the next import goes through.
TEST_F(LibraryFile, AnImportStoppedMidwayAddsNothingAndTheNextGoesThrough)
{
    constexpr int kRows = 3000;
    const QString path = dir.filePath("stop.rsd");
    {
        SqlConnection other(QStringLiteral("stop"), path);
        ASSERT_TRUE(other.createDatabaseFile());
        for (const QString& sql : exportStatements())
            ASSERT_TRUE(other.exec(sql));
        ASSERT_TRUE(other.begin());
        for (int i = 0; i < kRows; ++i)
            ASSERT_TRUE(other.exec("INSERT INTO Stocks (StockTicker, SSG) VALUES (?, ?)", {QStringLiteral("S%1").arg(i),
                                                                                          makeRecordText(QStringLiteral("S%1").arg(i))}));
        ASSERT_TRUE(other.commit());
    }
    addFullStock(1, "AAA");
    // Set by hand so that the loop has a known count to compare with, as a stopped import must
    // leave it alone.
    NumberofStocks = 1;
    const QStringList before = snapshot();
    // Stops at the very first call and then a little later, on the third.
    for (const int stopAt : {1, 3}) {
        SCOPED_TRACE(stopAt);
        int calls = 0;
        EXPECT_FALSE(ImportLibrary(*store, path, [&](qint64, qint64 total) {
            EXPECT_EQ(total, kRows);
            // With stopAt 3 the answers are true, true, false. With stopAt 1 the first answer is
            // already false.
            return ++calls < stopAt;
        }));
        EXPECT_EQ(calls, stopAt);
        EXPECT_EQ(snapshot(), before);
        EXPECT_EQ(NumberofStocks, 1);
        EXPECT_TRUE(dialogs().messages().isEmpty());
        EXPECT_TRUE(noOpenTransaction());
        // A file still attached after the stop would be in the way of the next round, which
        // imports the same file.
        EXPECT_TRUE(rows("PRAGMA database_list").filter("db2").isEmpty());
    }
    EXPECT_EQ(ImportLibrary(*store, path), kRows);
    EXPECT_EQ(NumberofStocks, kRows + 1);
    // The library's own stock has ID 1, so S0 gets 2 and S2999 gets 3001. The two stopped imports
    // have used up no IDs.
    EXPECT_EQ(rows("SELECT StockTicker FROM Stocks WHERE ID = 3001"), QStringList{"S2999"});
}

} // namespace
