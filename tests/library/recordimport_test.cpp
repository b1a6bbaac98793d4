// SPDX-License-Identifier: GPL-3.0-or-later
// Many record files brought into the library at once: dropped together, a dropped folder, or
// chosen together in the import command; stored in one change, the list refilled once.
#include "web/webfixture.h"

#include "app/menus.h"
#include "engine/core/sqlconnection.h"
#include "engine/store/libraryfile.h"
#include "engine/store/libraryschema.h"
#include "engine/store/recordfiles.h"
#include "controls/lists/rowlist.h"
#include "library/stocklist/listreading.h"
#include "support/dropfiles.h"
#include "support/librarywindowaccess.h"
#include "support/widgetlook.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QMimeData>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTimer>
#include <algorithm>
#include <limits>

namespace {

// Tests on this fixture write record files into its own folder, hand them to the window by drop or
// by menu command, and then read the result back from three sides: the Stocks table, the list on
// screen and the messages shown. `window` is unset until `open()` has run, so a test calls
// `open()` before `drop()`.
class RecordImportTest : public LibraryWebFixture {
protected:
    // The name may hold a subfolder, which has to exist already. The path is returned so that a
    // test can write the file and list it in one expression.
    QString recordFile(const QString& name, const QString& ticker)
    {
        const QString path = dir.filePath(name);
        writeFile(path, makeRecordText(ticker, ticker + QStringLiteral(" Inc.")).toUtf8());
        return path;
    }
    // The files dropped on the window as a file manager drops them.
    void drop(const QStringList& paths) { DropFiles(window, paths); }
    // Ordered by ID, so comparing with a list checks the order of the rows as well as which ones
    // are there.
    QStringList tickers() { return rows(QStringLiteral("SELECT StockTicker FROM Stocks ORDER BY ID")); }
};

TEST_F(RecordImportTest, FilesDroppedTogetherAreStoredAndTheListIsRefilledOnce)
{
    LibraryWindow& w = open();
    const QStringList files = {recordFile("a.ssg", "AAA"), recordFile("b.ssg", "BBB"), recordFile("c.ssg", "CCC")};
    // The spy is set up once the window is open, so that only resets caused by the drop are
    // counted.
    QSignalSpy refills(Lib(w).StockLibrary()->model(), &QAbstractItemModel::modelReset);
    drop(files);
    EXPECT_EQ(tickers(), QStringList({"AAA", "BBB", "CCC"}));
    // A refill after each of the three files would give 3 here.
    EXPECT_EQ(refills.count(), 1);
    for (const char* t : {"AAA", "BBB", "CCC"})
        EXPECT_GE(rowOf(QString::fromLatin1(t)), 0) << t;
    // This count is kept apart from the table, which is why tests that empty Stocks directly also
    // set it to 0 themselves.
    EXPECT_EQ(app->NumberofStocks, 3);
    EXPECT_TRUE(dialogs().messages().isEmpty()) << dialogs().messages().join("/").toStdString();
}

TEST_F(RecordImportTest, ADroppedFolderBringsItsRecordFiles)
{
    open();
    // The folder has to be made first, since the two record files are written into it.
    QDir(dir.path()).mkdir(QStringLiteral("records"));
    recordFile("records/x.ssg", "XXX");
    recordFile("records/y.ssg", "YYY");
    writeFile(dir.filePath("records/notes.txt"), "not a record\r\n");
    // A folder and a single file in one drop: the folder's records are expected first, then ZZZ,
    // with the text file left out.
    drop({dir.filePath("records"), recordFile("z.ssg", "ZZZ")});
    EXPECT_EQ(tickers(), QStringList({"XXX", "YYY", "ZZZ"}));
}

TEST_F(RecordImportTest, FilesThatAreNoRecordAreNamedOnceAndTheOthersStored)
{
    open();
    const QString empty = dir.filePath("empty.ssg");
    writeFile(empty, QByteArray());
    // gone.ssg is never written, so its path leads to no file. Both bad paths stand between two
    // good ones, so BBB is stored only if the import goes on after a failure.
    drop({recordFile("a.ssg", "AAA"), empty, dir.filePath("gone.ssg"), recordFile("b.ssg", "BBB")});
    EXPECT_EQ(tickers(), QStringList({"AAA", "BBB"}));
    // Two files fail, yet there is one message: the failures are gathered and told together.
    ASSERT_EQ(dialogs().messages().size(), 1);
    const QString told = dialogs().messages().first();
    EXPECT_TRUE(told.startsWith("Import Error\r\n\r\n")) << told.toStdString();
    EXPECT_TRUE(told.contains("empty.ssg: ")) << told.toStdString();
    EXPECT_TRUE(told.contains("gone.ssg: ")) << told.toStdString();
    EXPECT_FALSE(told.contains("a.ssg")) << told.toStdString();
}

TEST_F(RecordImportTest, TheFilesOfOneImportAreOneChange)
{
    open();
    // A row held beforehand tells a rollback from a table that was simply emptied: OLD has to
    // survive.
    stored("OLD");
    // The library refuses the third file's row: none of the files stays stored.
    exec("CREATE TRIGGER refuse BEFORE INSERT ON Stocks WHEN NEW.StockTicker = 'CCC' BEGIN SELECT RAISE(ABORT, 'injected'); END");
    // RAISE(ABORT) undoes only the statement that failed and leaves the transaction open, with AAA
    // and BBB still in it. They disappear only if the import itself rolls back. DDD comes after
    // the refusal and must not be stored either.
    drop({recordFile("a.ssg", "AAA"), recordFile("b.ssg", "BBB"), recordFile("c.ssg", "CCC"), recordFile("d.ssg", "DDD")});
    EXPECT_EQ(tickers(), QStringList({"OLD"}));
    ASSERT_EQ(dialogs().messages().size(), 1);
    EXPECT_TRUE(dialogs().messages().first().startsWith("Database Error: "));
    EXPECT_TRUE(noOpenTransaction());
    // The list must not show a row that the rollback took away; -1 means the ticker is not listed.
    EXPECT_EQ(rowOf("AAA"), -1);
}

TEST_F(RecordImportTest, TheImportCommandTakesSeveralFiles)
{
    LibraryWindow& w = open();
    // The answer is queued before the command runs, because the command asks for the files while
    // `trigger()` is still under way.
    dialogs().queuePaths({recordFile("a.ssg", "AAA"), recordFile("b.ssg", "BBB")});
    QSignalSpy refills(Lib(w).StockLibrary()->model(), &QAbstractItemModel::modelReset);
    w.menus()->refresh();
    QAction* import = w.menus()->item("ImportSSG");
    ASSERT_TRUE(import && import->isEnabled());
    import->trigger();
    EXPECT_EQ(tickers(), QStringList({"AAA", "BBB"}));
    EXPECT_EQ(refills.count(), 1);
    EXPECT_GE(rowOf("BBB"), 0);
}

TEST_F(RecordImportTest, ADropOfManyFilesShowsItsCountAndEscapeStopsIt)
{
    LibraryWindow& w = open();
    QStringList files;
    // Enough files for the import to be still running when the timer below gets its turn.
    for (int i = 0; i < 300; ++i)
        files << recordFile(QStringLiteral("f%1.ssg").arg(i), QStringLiteral("F%1").arg(i));
    QString label;
    bool wheel = false;
    QTimer watch;
    // With an interval of 0 the timer fires whenever the import lets events through. The first
    // turn that finds the count visible keeps its text and the wheel's state and presses Escape;
    // from then on the filled `label` makes each turn return at once.
    QObject::connect(&watch, &QTimer::timeout, &w, [&] {
        if (!label.isEmpty() || !Lib(w).STworking()->isVisible())
            return;
        label = Lib(w).STworking()->text();
        wheel = Lib(w).ProgressWheel1()->isVisible();
        QTest::keyClick(Lib(w).StockLibrary(), Qt::Key_Escape);
    });
    // Started before the drop, as the import runs inside `drop()` and is over when that returns.
    watch.start(0);
    drop(files);
    watch.stop();
    // The number reached is left open, since it depends on when the timer first gets a turn; only
    // the total of 300 is fixed.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Importing \\d+ of 300$")).match(label).hasMatch()) << label.toStdString();
    EXPECT_TRUE(wheel);
    // Stopped: the drop's one change is rolled back whole, and nothing more is said.
    EXPECT_TRUE(tickers().isEmpty());
    EXPECT_TRUE(dialogs().messages().isEmpty()) << dialogs().messages().join("/").toStdString();
    EXPECT_FALSE(Lib(w).ProgressWheel1()->isVisible());
    EXPECT_FALSE(Lib(w).STworking()->isVisible());
    EXPECT_TRUE(noOpenTransaction());
    // The next drop goes through.
    drop(files.mid(0, 3));
    // A stop request left over from the Escape would end this second import too.
    EXPECT_EQ(tickers(), QStringList({"F0", "F1", "F2"}));
}

TEST_F(RecordImportTest, ImportDatabaseLeavesOutRowsThatHoldNoRecordAndNamesThem)
{
    const QString other = dir.filePath("other.rsd");
    {
        // Seven rows, of which only the first and the last hold a record. The huge text is built
        // inside SQLite: `hex(zeroblob(n))` gives n pairs of zeros and each pair becomes the six
        // characters of one line, so 8,738,134 × 6 = 52,428,804 bytes, 4 more than 50 × 1024 ×
        // 1024.
        SqlConnection lib(QStringLiteral("otherlib"), other);
        ASSERT_TRUE(lib.createDatabaseFile());
        ASSERT_TRUE(libraryschema::createTables(lib));
        const QString insert = QStringLiteral("INSERT INTO Stocks (StockTicker, Name, SSG) VALUES (?, ?, ?)");
        ASSERT_TRUE(lib.exec(insert, {"GOOD", "Good Inc.", makeRecordText("GOOD", "Good Inc.")}));
        // The length is passed because the bytes include zeros, where a plain C string would end.
        // 16 bytes repeated 40 times make 640.
        ASSERT_TRUE(lib.exec(insert, {"BLOB", "Blob Inc.", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16).repeated(40)}));
        ASSERT_TRUE(lib.exec(insert, {"HTML", "Page Inc.",
                                      QStringLiteral("<!DOCTYPE html>\r\n<html><body>\r\n<p>Moved</p>\r\n</body></html>\r\n").repeated(20)}));
        ASSERT_TRUE(lib.exec(insert, {"NULL", "Null Inc.", QVariant()}));
        // 50 MB of record-like lines: more than any record.
        ASSERT_TRUE(lib.exec("INSERT INTO Stocks (StockTicker, Name, SSG) "
                             "VALUES ('HUGE', 'Huge Inc.', replace(hex(zeroblob(8738134)), '00', '12.5' || char(13) || char(10)))"));
        // The sixth row inserted. Having no ticker to be named by, it appears in the message as
        // "Row 6".
        ASSERT_TRUE(lib.exec(insert, {"", "No ticker", QByteArray()}));
        // A good record after all the bad ones, so the copy has to carry on past them to store it.
        ASSERT_TRUE(lib.exec(insert, {"LAST", "Last Inc.", makeRecordText("LAST", "Last Inc.")}));
    }
    LibraryWindow& w = open();
    dialogs().queuePath(other);
    w.menus()->refresh();
    QAction* import = w.menus()->item("FileImportDatabase");
    ASSERT_TRUE(import && import->isEnabled());
    import->trigger();
    EXPECT_EQ(tickers(), QStringList({"GOOD", "LAST"}));
    EXPECT_EQ(rows("SELECT SSG FROM Stocks WHERE StockTicker = 'LAST'"), QStringList({makeRecordText("LAST", "Last Inc.")}));
    EXPECT_GE(rowOf("LAST"), 0);
    EXPECT_EQ(app->NumberofStocks, 2);
    ASSERT_EQ(dialogs().messages().size(), 1);
    const QStringList lines = dialogs().messages().first().split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines.value(0), "2 stocks were imported; 5 rows held no stock record and were left out:");
    // One heading line and one line for each of the five rows left out.
    ASSERT_EQ(lines.size(), 6);
    const char* named[] = {"BLOB: ", "HTML: ", "NULL: ", "HUGE: ", "Row 6: "};
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(lines[i + 1].startsWith(QLatin1String(named[i]))) << lines[i + 1].toStdString();
    EXPECT_NE(lines[1], lines[2]);   // each says what its row holds
    EXPECT_TRUE(noOpenTransaction());
}

TEST_F(RecordImportTest, ExportDatabaseCountsWhileTheLibraryIsHeldAndWritesTheFileOnceItIsFree)
{
    // Another program holds the library, so the export's copy waits for it. The window goes on
    // handling its events and shows the count meanwhile, and the hold ends from one of them.
    stored("AAA");
    stored("BBB");
    LibraryWindow& w = open();
    // The export takes the ticked stocks, so these two ticks give the "of 2" in the count below.
    tick("AAA");
    tick("BBB");
    SqlConnection holder(QStringLiteral("holder"), db().databaseFile());
    ASSERT_TRUE(holder.connect());
    // EXCLUSIVE takes the lock at once; a plain BEGIN would hold nothing until its first statement
    // needed it.
    ASSERT_TRUE(holder.exec(QStringLiteral("BEGIN EXCLUSIVE")));
    int turnsHeld = 0;
    QString label;
    bool wheel = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, &w, [&] {
        // The order of the two tests matters: `turnsHeld` goes up only on turns where the count is
        // visible. The tenth such turn goes on to stop the timer, so the total stays at exactly
        // 10.
        if (!Lib(w).STworking()->isVisible() || ++turnsHeld < 10)
            return;
        watch.stop();
        label = Lib(w).STworking()->text();
        wheel = Lib(w).ProgressWheel1()->isVisible();
        // The hold has to end from inside a timer turn. `trigger()` does not return while the
        // export waits, so a rollback placed after it would come too late.
        holder.rollback();
    });
    watch.start(10);
    const QString file = dir.filePath(QStringLiteral("held.rsd"));
    dialogs().queuePath(file);
    w.menus()->refresh();
    QAction* item = w.menus()->item("FileExportDatabase");
    ASSERT_TRUE(item && item->isEnabled());
    item->trigger();
    // Needed for the case where the tenth turn never came and the timer is still running.
    watch.stop();
    // A smaller number means that the export gave up early or did not let the window handle its
    // events while it waited.
    EXPECT_EQ(turnsHeld, 10);
    EXPECT_EQ(label, "Exporting 0 of 2");
    EXPECT_TRUE(wheel);
    EXPECT_TRUE(dialogs().messages().isEmpty()) << dialogs().messages().join("/").toStdString();
    SqlConnection written(QStringLiteral("written"), file);
    ASSERT_TRUE(written.connect());
    // The leading `::` picks the free function that takes a connection; the fixture's own `rows`,
    // which reads the test's library, would otherwise hide it.
    EXPECT_EQ(::rows(written, QStringLiteral("SELECT StockTicker FROM Stocks ORDER BY ID")), QStringList({"AAA", "BBB"}));
    EXPECT_FALSE(Lib(w).ProgressWheel1()->isVisible());
}

// A library file whose Stocks rows stand at the given IDs, inserted in the given order; each
// ticker "T<place>", none where the place is in `noTicker`. `create` makes the table (else the
// export's statement).
QString libraryAt(const QString& path, const QList<qint64>& ids, const QList<int>& noTicker = {}, const QString& create = {})
{
    SqlConnection lib(QStringLiteral("idslib"), path);
    // EXPECT and not ASSERT throughout, because ASSERT can only be used in functions that return
    // void and this one returns the path.
    EXPECT_TRUE(lib.createDatabaseFile());
    EXPECT_TRUE(lib.exec(create.isEmpty() ? librarystore::exportStatements().first() : create));
    // One transaction around all the inserts, so that SQLite does not have to commit each of up to
    // 450 rows to disk separately.
    EXPECT_TRUE(lib.begin());
    for (int i = 0; i < ids.size(); ++i) {
        // The ticker comes from the place in `ids`, not from the ID: {5, lo} gives T0 the ID 5 and
        // T1 the lowest ID, so an import in ID order yields T1, T0.
        const QString ticker = noTicker.contains(i) ? QString() : QStringLiteral("T%1").arg(i);
        // Where the table has no ID column, the wanted number is written through SQLite's built-in
        // `_rowid_`. The column is recognised by the text "(ID " in `create`, so a new table
        // statement has to put ID first, spelled that way.
        EXPECT_TRUE(lib.exec(QStringLiteral("INSERT INTO Stocks (%1, StockTicker, Name, SSG) VALUES (?, ?, ?, ?)")
                                 .arg(create.isEmpty() || create.contains(QLatin1String("(ID ")) ? "ID" : "_rowid_"),
                             {ids[i], ticker, ticker, makeRecordText(ticker, ticker + QStringLiteral(" Inc."))}))
            << lib.errorMessage().toStdString();
    }
    EXPECT_TRUE(lib.commit());
    return path;
}

// IDs at both ends of SQLite's range, in any order, with gaps: every row is imported, in the
// order of its ID, or named.
TEST_F(RecordImportTest, ImportDatabaseTakesEveryRowWhateverItsId)
{
    constexpr qint64 lo = std::numeric_limits<qint64>::min(), hi = std::numeric_limits<qint64>::max();
    QList<qint64> spread;   // 450 rows over the whole range: several chunks of the copy and parts of the check
    for (int i = 0; i < 450; ++i)
        spread << (i % 2 ? lo + qint64(i) * (std::numeric_limits<qint64>::max() / 225) : hi - qint64(i) * 977);
    // Tables made by hand below need these columns, since they are the ones the import copies.
    const QString columns = librarystore::copiedColumns().join(QStringLiteral(", "));
    const struct Case {
        const char* what;
        QString path;
        QStringList tickers;   // in the order of the file's IDs
        QStringList named;     // the rows left out, as the message names them
    } cases[] = {
        {"the ends of the range and one between",
         [&] {
             // The import is given a copy in the test's folder, so nothing done to the file
             // reaches the fixture.
             const QString p = dir.filePath("ends.rsd");
             QFile::copy(QStringLiteral(KVR_FIXTURES_DIR "/import/library-with-extreme-ids.rsd"), p);
             return p;
         }(),
         {"MINR", "MIDR", "MAXR"}, {}},
        {"the lowest ID and 5", libraryAt(dir.filePath("low.rsd"), {5, lo}), {"T1", "T0"}, {}},
        {"the lowest ID without a ticker", libraryAt(dir.filePath("lownone.rsd"), {7, lo, hi}, {1}), {"T0", "T2"},
         {"Row -9223372036854775808"}},
        {"descending, with gaps", libraryAt(dir.filePath("gaps.rsd"), {hi, 1000000, 0, -1, lo + 1}), {"T4", "T3", "T2", "T1", "T0"},
         {}},
        {"a column that takes the name rowid",
         libraryAt(dir.filePath("rowidcolumn.rsd"), {3, 1, 2}, {2},
                   QStringLiteral("CREATE TABLE Stocks (ID integer PRIMARY KEY, %1, rowid varchar)").arg(columns)),
         {"T1", "T0"}, {"Row 2"}},
        {"no ID column", libraryAt(dir.filePath("noid.rsd"), {9, 4}, {0}, QStringLiteral("CREATE TABLE Stocks (%1)").arg(columns)), {"T1"},
         {"Row 9"}},
        {"450 rows over the whole range", libraryAt(dir.filePath("spread.rsd"), spread), {}, {}},
    };
    // The rows expected follow from the IDs. With IDs 3, 1, 2 and no ticker at place 2, ID 1 is
    // T1, ID 2 is left out as "Row 2" and ID 3 is T0. Without an ID column the row ID serves as
    // the name, hence "Row 9".
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(db().exec("DELETE FROM Stocks"));
        app->NumberofStocks = 0;
        dialogs().clear();
        QStringList expected = c.tickers;
        // An empty `tickers` means that the answer is worked out from `spread`, so a case that
        // expects no rows at all cannot be written in this table.
        if (expected.isEmpty()) {
            QList<std::pair<qint64, QString>> byId;
            for (int i = 0; i < spread.size(); ++i)
                byId.append({spread[i], QStringLiteral("T%1").arg(i)});
            // Pairs compare by their first member, so this is the order of the IDs as signed
            // numbers, negative ones first.
            std::sort(byId.begin(), byId.end());
            for (const auto& [id, ticker] : byId)
                expected << ticker;
        }
        // The first round opens the window and the later ones reuse it, so its list may still show
        // the round before when the import starts. The row count checked below fails if those rows
        // stay.
        LibraryWindow& w = window ? *window : open();
        dialogs().queuePath(c.path);
        w.menus()->refresh();
        QAction* import = w.menus()->item("FileImportDatabase");
        ASSERT_TRUE(import && import->isEnabled());
        import->trigger();
        EXPECT_EQ(tickers(), expected);
        EXPECT_EQ(app->NumberofStocks, expected.size());
        EXPECT_EQ(Lib(w).StockLibrary()->rowCount(), expected.size());
        if (c.named.isEmpty()) {
            EXPECT_EQ(dialogs().messages(), QStringList());
        } else {
            ASSERT_EQ(dialogs().messages().size(), 1);
            QStringList named;
            // The heading is skipped, and the part of each line before the first ": " is the name
            // of the row.
            for (const QString& line : dialogs().messages().first().split("\r\n").mid(1))
                named << line.section(QStringLiteral(": "), 0, 0);
            EXPECT_EQ(named, c.named);
        }
        EXPECT_TRUE(noOpenTransaction());
    }
}

// A file the copy cannot read, or the library's own file: told why at once, nothing changes.
TEST_F(RecordImportTest, ImportDatabaseOfAFileItCannotTakeSaysWhyAndChangesNothing)
{
    stored("HELD");
    const QString own = db().databaseFile();
    const QString link = dir.filePath("link.rsd");
    // Another path to the same file, which a comparison of the path texts alone would not catch.
    ASSERT_TRUE(QFile::link(own, link));
    // SQLite offers the row ID as rowid, _rowid_ and oid, and a column of the same name hides each
    // of them. The import cannot reach it once all three are taken; a table with only a rowid
    // column is still imported, as the test before this one shows.
    const struct {
        const char* what;
        QString path;
        QString message;
    } cases[] = {
        {"a Stocks table made without row IDs",
         libraryAt(dir.filePath("norowid.rsd"), {1, 2}, {},
                   QStringLiteral("CREATE TABLE Stocks (ID integer PRIMARY KEY, %1) WITHOUT ROWID")
                       .arg(librarystore::copiedColumns().join(QStringLiteral(", ")))),
         librarystore::kNoRowIds},
        {"columns named as the row IDs",
         libraryAt(dir.filePath("namedover.rsd"), {1}, {},
                   QStringLiteral("CREATE TABLE Stocks (ID integer PRIMARY KEY, %1, rowid, _rowid_, oid)")
                       .arg(librarystore::copiedColumns().join(QStringLiteral(", ")))),
         librarystore::kRowIdsNamedOver},
        {"the library's own file", own, librarystore::kIsTheLibrary},
        {"the library's own file by another name", link, librarystore::kIsTheLibrary},
    };
    LibraryWindow& w = open();
    // Taken once before the loop, so each round is compared with the state before any refused
    // import.
    const QStringList before = snapshot();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs().clear();
        dialogs().queuePath(c.path);
        w.menus()->refresh();
        w.menus()->item("FileImportDatabase")->trigger();
        EXPECT_EQ(dialogs().messages(), QStringList{c.message});
        EXPECT_EQ(snapshot(), before);
        EXPECT_EQ(app->NumberofStocks, 1);
        EXPECT_TRUE(noOpenTransaction());
        EXPECT_TRUE(rows("PRAGMA database_list").filter("db2").isEmpty());
    }
}

// The message naming the rows left out stands over the window as the import leaves it: the
// imported rows listed, the wheel and the count gone.
TEST_F(RecordImportTest, ImportDatabasesClosingMessageComesOnceTheWindowShowsTheImport)
{
    // The second list holds places, not IDs: places 1 and 4 get no ticker, which leaves T0, T2, T3
    // and T5.
    const QString file = libraryAt(dir.filePath("six.rsd"), {1, 2, 3, 4, 5, 6}, {1, 4});
    LibraryWindow& w = open();
    RowListView* list = Lib(w).StockLibrary();
    // Sorted, so the check does not depend on the order in which the list shows its rows.
    const auto listed = [list] {
        QStringList cells;
        for (int r = 0; r < list->rowCount(); ++r)
            cells << list->cell(r, 0);
        cells.sort();
        return cells;
    };
    QStringList atMessage, listedAtMessage;
    // Runs while a dialog is up, which is the only moment to see the window behind the message.
    // Choosing the file is a dialog too, so other kinds are passed over.
    dialogs().whileShown = [&](ScriptedDialogs::Kind kind) {
        if (kind != ScriptedDialogs::Kind::Message)
            return;
        atMessage = widgetsOf(&w);
        listedAtMessage = listed();
        EXPECT_FALSE(Lib(w).ProgressWheel1()->isVisible());
        EXPECT_FALSE(Lib(w).STworking()->isVisible()) << Lib(w).STworking()->text().toStdString();
    };
    dialogs().queuePath(file);
    w.menus()->refresh();
    w.menus()->item("FileImportDatabase")->trigger();
    // The callback refers to local variables of this test, so it is taken away before they go out
    // of scope.
    dialogs().whileShown = nullptr;
    ASSERT_EQ(dialogs().messages().size(), 1);
    EXPECT_TRUE(dialogs().messages().first().startsWith("4 stocks were imported; 2 rows"));
    EXPECT_EQ(listedAtMessage, QStringList({"T0", "T2", "T3", "T5"}));
    // Equal lines mean that nothing was left to be tidied up after the message was closed.
    expectSameLines(atMessage, widgetsOf(&w), "the window at the message and after it");
}

// The three roads that bring outside records into the library, each through its control.
enum class Road { ImportDatabase, ImportSSG, Drop };

// Sends the same records through each road in turn, so that the outcomes can be compared. All
// rounds of a test share one library, so each calls `empty()` before `bring()`.
class RecordRoadsTest : public RecordImportTest {
protected:
    // Brings the records in by the road: Import Database takes the library file, the other two
    // the record files written from its rows.
    void bring(Road road, const QString& library, const QStringList& files)
    {
        LibraryWindow& w = open();
        w.menus()->refresh();
        if (road == Road::Drop) {
            // A drop asks for no path. It returns before anything is queued, as an unused answer
            // would wait for some later dialog.
            drop(files);
            return;
        }
        if (road == Road::ImportDatabase)
            dialogs().queuePath(library);
        else
            dialogs().queuePaths(files);
        QAction* item = w.menus()->item(road == Road::ImportDatabase ? "FileImportDatabase" : "ImportSSG");
        // A failure here leaves only `bring()`; the checks that follow in the test still run.
        ASSERT_TRUE(item && item->isEnabled());
        item->trigger();
    }
    void empty()
    {
        // Rows, count and messages are cleared together, or the next road would be judged by what
        // the last one left.
        ASSERT_TRUE(db().exec("DELETE FROM Stocks"));
        app->NumberofStocks = 0;
        dialogs().clear();
    }
    // A library file of one stock per text.
    QString libraryOf(const QString& name, const QList<std::pair<QString, QString>>& stocks)
    {
        const QString path = dir.filePath(name);
        SqlConnection lib(QStringLiteral("roadlib"), path);
        EXPECT_TRUE(lib.createDatabaseFile());
        EXPECT_TRUE(libraryschema::createTables(lib));
        for (const auto& [ticker, text] : stocks)
            EXPECT_TRUE(lib.exec("INSERT INTO Stocks (StockTicker, Name, SSG) VALUES (?, ?, ?)", {ticker, ticker, text}));
        return path;
    }
};

// A short record, one whose name and notes hold line breaks, one with no ticker: the same
// texts get the same verdict and are stored alike whichever road brings them.
TEST_F(RecordRoadsTest, EveryRoadChecksTheSameTextsAlikeAndNamesWhatItLeftOut)
{
    const QString library = dir.filePath("case.rsd");
    ASSERT_TRUE(QFile::copy(QStringLiteral(KVR_FIXTURES_DIR "/import/library-with-rows-no-road-accepts.rsd"), library));
    QStringList files;
    {
        SqlConnection lib(QStringLiteral("caselib"), library);
        ASSERT_TRUE(lib.connect());
        // The files are written from the library's own rows, in ID order, so all three roads get
        // the same texts in the same order.
        QSqlQuery q = lib.select("SELECT ID, SSG FROM Stocks ORDER BY ID");
        while (q.next()) {
            files << dir.filePath(QStringLiteral("row%1.ssg").arg(q.value(0).toInt()));
            writeFile(files.last(), q.value(1).toString().toUtf8());
        }
    }
    ASSERT_EQ(files.size(), 4);
    QString lbrkFirst;
    for (const Road road : {Road::ImportDatabase, Road::ImportSSG, Road::Drop}) {
        SCOPED_TRACE(int(road));
        empty();
        bring(road, library, files);
        EXPECT_EQ(tickers(), QStringList({"LBRK", "OKAY"}));
        EXPECT_EQ(app->NumberofStocks, 2);
        const QString lbrk = rows("SELECT SSG FROM Stocks WHERE StockTicker = 'LBRK'").value(0);
        SSGRecord r;
        parseRecordText(lbrk, r);
        EXPECT_EQ(r.line(SSGRecord::CompanyName), "Line Break Inside Corp");
        EXPECT_FALSE(r.line(SSGRecord::SourceNotes).contains(QLatin1Char('\r')));
        EXPECT_EQ(recordText(r), lbrk);   // the stored text reads back as the same record
        EXPECT_EQ(rows("SELECT Name FROM Stocks WHERE StockTicker = 'LBRK'"), QStringList({"Line Break Inside Corp"}));
        if (lbrkFirst.isEmpty())
            lbrkFirst = lbrk;
        // In the first round this compares the text with itself; in the later rounds it compares
        // with what Import Database stored.
        EXPECT_EQ(lbrk, lbrkFirst);
        // One message names the two left out: the short record and the one without a ticker.
        ASSERT_EQ(dialogs().messages().size(), 1);
        const QStringList told = dialogs().messages().first().split("\r\n");
        ASSERT_GE(told.size(), 3);
        // Only the last two lines are looked at, because the heading above them differs between
        // the roads.
        EXPECT_EQ(told.mid(told.size() - 2).filter("ticker symbol").size(), 2) << dialogs().messages().first().toStdString();
        EXPECT_TRUE(noOpenTransaction());
    }
}

// A record of 10,000 lines is stored as the record it gives: its lines past the last are
// dropped on every road.
TEST_F(RecordRoadsTest, EveryRoadDropsTheLinesPastTheRecordsLast)
{
    QString text = makeRecordText("LONG", "Long Lines Inc.");
    // Kept before the extra lines are added: this is the text that every road is expected to
    // store.
    const QString record = text;
    // Numbering goes on from the record's last line, so the text ends up with 10,000 lines in all.
    for (int i = SSGRecord::LastLine + 1; i <= 10000; ++i)
        text += QStringLiteral("%1.5\r\n").arg(i);
    const QString file = dir.filePath("long.ssg");
    writeFile(file, text.toUtf8());
    const QString library = libraryOf("long.rsd", {{"LONG", text}});
    for (const Road road : {Road::ImportDatabase, Road::ImportSSG, Road::Drop}) {
        SCOPED_TRACE(int(road));
        empty();
        bring(road, library, {file});
        const QString stored = rows("SELECT SSG FROM Stocks WHERE StockTicker = 'LONG'").value(0);
        EXPECT_EQ(stored.count("\r\n"), SSGRecord::LastLine);
        EXPECT_EQ(stored, record);
        EXPECT_EQ(dialogs().messages(), QStringList());
    }
}

// Thousands of stocks brought into a library whose list shows more already: the list then
// shows every row as a read of the whole library gives it.
TEST_F(RecordRoadsTest, ThousandsBroughtInAreListedAsTheWholeLibraryReadsThem)
{
    constexpr int kHeld = 1200, kBrought = 1100;
    const QString library = dir.filePath("many.rsd");
    QStringList files;
    {
        SqlConnection lib(QStringLiteral("manylib"), library);
        ASSERT_TRUE(lib.createDatabaseFile());
        ASSERT_TRUE(libraryschema::createTables(lib));
        // Without one transaction, each of the 1,100 inserts would be a commit of its own.
        ASSERT_TRUE(lib.begin());
        for (int i = 0; i < kBrought; ++i) {
            const QString ticker = QStringLiteral("N%1").arg(i), text = makeRecordText(ticker, ticker + QStringLiteral(" New"));
            ASSERT_TRUE(lib.exec("INSERT INTO Stocks (StockTicker, Name, SSG) VALUES (?, ?, ?)", {ticker, ticker + " New", text}));
            files << dir.filePath(ticker + QStringLiteral(".ssg"));
            writeFile(files.last(), text.toUtf8());
        }
        ASSERT_TRUE(lib.commit());
    }
    // Both sides are sorted before they are compared, so only the content of the rows counts, not
    // their order.
    const auto sorted = [](QStringList l) {
        l.sort();
        return l;
    };
    for (const Road road : {Road::ImportDatabase, Road::Drop}) {
        SCOPED_TRACE(int(road));
        empty();
        ASSERT_TRUE(db().begin());
        for (int i = 0; i < kHeld; ++i) {
            const QString ticker = QStringLiteral("H%1").arg(i);
            ASSERT_TRUE(db().exec("INSERT INTO Stocks (StockTicker, Name, SSG) VALUES (?, ?, ?)",
                                  {ticker, ticker + " Held", makeRecordText(ticker, ticker + QStringLiteral(" Held"))}));
        }
        ASSERT_TRUE(db().commit());
        // The held rows went straight into the table, so the count has to be set to match before
        // the window opens in `bring()`.
        app->NumberofStocks = kHeld;
        bring(road, library, files);
        EXPECT_EQ(dialogs().messages(), QStringList());
        RowListView* list = Lib(window).StockLibrary();
        QStringList shown;
        for (int r = 0; r < list->rowCount(); ++r) {
            // Each row becomes one line of text, its tag first and then its cells, so that a wrong
            // tag shows up as well as a wrong cell.
            QStringList cells{list->cellTag(r, 0).toString()};
            for (int c = 0; c < list->columnCount(); ++c)
                cells << list->cell(r, c);
            shown << cells.join(QLatin1Char('|'));
        }
        QStringList whole;
        librarylists::KeptStockRows fresh;
        const auto read = fresh.read(db(), QString(), nullptr);
        ASSERT_TRUE(read);
        for (const ListRow& row : *read) {
            QStringList cells{row.tags[0].toString()};
            // A row read may hold fewer cells than the list has columns; the missing ones count as
            // empty text.
            for (int c = 0; c < list->columnCount(); ++c)
                cells << (size_t(c) < row.cells.size() ? row.cells[size_t(c)] : QString());
            whole << cells.join(QLatin1Char('|'));
        }
        // The held tickers start with H and the new ones with N, so none coincide and 1200 + 1100
        // = 2300 rows are due. The check also keeps two empty lists from passing as equal.
        EXPECT_EQ(shown.size(), kHeld + kBrought);
        EXPECT_EQ(sorted(shown), sorted(whole));
    }
}

} // namespace
