// Many record files brought into the library at once: dropped together, a dropped folder, or
// chosen together in the import command; stored in one change, the list refilled once.
#include "web/webfixture.h"

#include "app/menus.h"
#include "library/store/recordfiles.h"
#include "support/dropfiles.h"
#include "support/librarywindowaccess.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QMimeData>
#include <QSignalSpy>

namespace {

class RecordImportTest : public LibraryWebFixture {
protected:
    QString recordFile(const QString& name, const QString& ticker)
    {
        const QString path = dir.filePath(name);
        writeFile(path, makeRecordText(ticker, ticker + QStringLiteral(" Inc.")).toUtf8());
        return path;
    }
    // The files dropped on the window as a file manager drops them.
    void drop(const QStringList& paths) { DropFiles(window, paths); }
    QStringList tickers() { return rows(QStringLiteral("SELECT StockTicker FROM Stocks ORDER BY ID")); }
};

TEST_F(RecordImportTest, FilesDroppedTogetherAreStoredAndTheListIsRefilledOnce)
{
    LibraryWindow& w = open();
    const QStringList files = {recordFile("a.ssg", "AAA"), recordFile("b.ssg", "BBB"), recordFile("c.ssg", "CCC")};
    QSignalSpy refills(Lib(w).StockLibrary()->model(), &QAbstractItemModel::modelReset);
    drop(files);
    EXPECT_EQ(tickers(), QStringList({"AAA", "BBB", "CCC"}));
    EXPECT_EQ(refills.count(), 1);
    for (const char* t : {"AAA", "BBB", "CCC"})
        EXPECT_GE(rowOf(QString::fromLatin1(t)), 0) << t;
    EXPECT_EQ(app->NumberofStocks, 3);
    EXPECT_TRUE(dialogs().messages().isEmpty()) << dialogs().messages().join("/").toStdString();
}

TEST_F(RecordImportTest, ADroppedFolderBringsItsRecordFiles)
{
    open();
    QDir(dir.path()).mkdir(QStringLiteral("records"));
    recordFile("records/x.ssg", "XXX");
    recordFile("records/y.ssg", "YYY");
    writeFile(dir.filePath("records/notes.txt"), "not a record\r\n");
    drop({dir.filePath("records"), recordFile("z.ssg", "ZZZ")});
    EXPECT_EQ(tickers(), QStringList({"XXX", "YYY", "ZZZ"}));
}

TEST_F(RecordImportTest, FilesThatAreNoRecordAreNamedOnceAndTheOthersStored)
{
    open();
    const QString empty = dir.filePath("empty.ssg");
    writeFile(empty, QByteArray());
    drop({recordFile("a.ssg", "AAA"), empty, dir.filePath("gone.ssg"), recordFile("b.ssg", "BBB")});
    EXPECT_EQ(tickers(), QStringList({"AAA", "BBB"}));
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
    stored("OLD");
    // The library refuses the third file's row: none of the files stays stored.
    exec("CREATE TRIGGER refuse BEFORE INSERT ON Stocks WHEN NEW.StockTicker = 'CCC' BEGIN SELECT RAISE(ABORT, 'injected'); END");
    drop({recordFile("a.ssg", "AAA"), recordFile("b.ssg", "BBB"), recordFile("c.ssg", "CCC"), recordFile("d.ssg", "DDD")});
    EXPECT_EQ(tickers(), QStringList({"OLD"}));
    ASSERT_EQ(dialogs().messages().size(), 1);
    EXPECT_TRUE(dialogs().messages().first().startsWith("Database Error: "));
    EXPECT_TRUE(noOpenTransaction());
    EXPECT_EQ(rowOf("AAA"), -1);
}

TEST_F(RecordImportTest, TheImportCommandTakesSeveralFiles)
{
    LibraryWindow& w = open();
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

} // namespace
