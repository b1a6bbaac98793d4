// SPDX-License-Identifier: GPL-3.0-or-later
// Record files dropped on or imported into the library, and stocks saved back as files.
#include "storefixture.h"

#include "engine/store/portfoliostore.h"
#include "engine/store/recordfiles.h"

using namespace librarystore;

namespace {

// Drives the import, open and save functions against a real library in a temporary folder and
// checks both the rows and the dialogs that result. Input files are written as raw bytes, passed
// through the store, then compared with what SQL reads back; saved files take the opposite way.
// Each test gets its own library and message list, so row IDs start at 1 and messages add up until
// a test clears them.
class RecordFiles : public StoreFixture {
protected:
    QString writeBytes(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        writeFile(path, bytes);
        return path;
    }
};

TEST_F(RecordFiles, AnImportedFileBecomesARowStoredByteExact)
{
    // LF line ends and a UTF-8 name are kept in SSG; the lines past the record's last, which
    // no reader reads, are not.
    QString text = makeRecordText("NESN", "Nestlé S.A.", "101.5", "6/30/2024");
    text.replace("\r\n", "\n");
    const QString record = text;
    text += "extra 538\nextra 539\n";
    const QString path = writeBytes("nestle.ssg", text.toUtf8());

    const auto id = ImportRecordFile(*store, path);
    ASSERT_TRUE(id);
    EXPECT_EQ(rows("SELECT StockTicker, Name, UpdateDate, Price, PriceDate FROM Stocks"),
              QStringList{"NESN|Nestlé S.A.|6/30/2024|101.5|6/30/2024"});
    EXPECT_EQ(rows("SELECT SSG FROM Stocks").first(), record);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Stocks WHERE Projection IS NULL AND Notes IS NULL AND website IS NULL"),
              QStringList{"1"});
    EXPECT_EQ(NumberofStocks, 1);

    // The same file twice: a second row with the same ticker.
    EXPECT_EQ(ImportRecordFile(*store, path), *id + 1);
    // The count kept by the store has to follow each insert, duplicates included.
    EXPECT_EQ(NumberofStocks, 2);
    EXPECT_TRUE(dialogs().messages().isEmpty());
}

TEST_F(RecordFiles, FilesThatAreNoRecordAreRefusedWithAMessage)
{
    // Each case isolates one ground for refusal. The oversized one swaps two bytes for two, so it
    // keeps its length of MaxRecordBytes + 10 yet does hold a line end. The binary one passes its
    // length, 16, because it contains zero bytes.
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"empty", QByteArray()},
        {"larger than a record", QByteArray(MaxRecordBytes + 10, 'a').replace(0, 2, "1\n")},
        {"binary", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)},
        {"no line end", QByteArray(700, '7')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs().clear();
        EXPECT_FALSE(ImportRecordFile(*store, writeBytes("bad.ssg", c.bytes)));
        ASSERT_EQ(dialogs().messages().size(), 1);
        EXPECT_TRUE(dialogs().messages().first().startsWith("Import Error\r\n\r\n"));
    }
    dialogs().clear();
    EXPECT_FALSE(ImportRecordFile(*store, dir.filePath("missing.ssg")));
    EXPECT_EQ(dialogs().messages(), QStringList{kImportError});
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Stocks"), QStringList{"0"});
}

TEST_F(RecordFiles, ImportCommandCancelledIsNotHandled)
{
    // With no path queued, the scripted file dialog counts as cancelled.
    EXPECT_FALSE(ImportSSG(*store));
    dialogs().queuePath(writeBytes("a.ssg", makeRecordText("AAA").toUtf8()));
    EXPECT_TRUE(ImportSSG(*store));
    dialogs().queuePath(dir.filePath("gone.ssg"));
    // True means that a file was chosen, not that it was imported: the missing file adds no row.
    EXPECT_TRUE(ImportSSG(*store));
    EXPECT_EQ(rows("SELECT StockTicker FROM Stocks"), QStringList{"AAA"});
}

TEST_F(RecordFiles, OpenFileJoinsTheSelectedPortfolioInTheSameChange)
{
    exec("INSERT INTO PortfolioList (ID, PortfolioName, IDlist) VALUES (12, 'P', '')");
    exec("INSERT INTO InvestList (ID, PortfolioName, IDlist) VALUES (3, 'I', '')");
    EXPECT_EQ(OpenFile(*store, makeRecordText("LIB"), QString()), 1);
    EXPECT_EQ(OpenFile(*store, makeRecordText("PORT"), "12"), 2);
    EXPECT_EQ(OpenFile(*store, makeRecordText("INV", "Inv Co", "7.25", "1/5/2024"), "3i"), 3);
    EXPECT_EQ(rows("SELECT IDlist FROM PortfolioList"), QStringList{"2"});
    // The list holds 1, the ID of the new Investments row, and not 3, the ID of the stock.
    EXPECT_EQ(rows("SELECT IDlist FROM InvestList"), QStringList{"1"});
    EXPECT_EQ(rows("SELECT * FROM Investments"), QStringList{"1|INV|Inv Co|0||7.25|1/5/2024|3"});
    EXPECT_EQ(NumberofStocks, 3);

    // When joining the portfolio fails, the new stock is withdrawn as well.
    exec("CREATE TRIGGER injected AFTER UPDATE ON PortfolioList BEGIN SELECT RAISE(ABORT, 'injected'); END");
    EXPECT_FALSE(OpenFile(*store, makeRecordText("FAIL"), "12"));
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Stocks"), QStringList{"3"});
    // Messages were not cleared before, so this also shows that the three successful opens gave
    // none.
    EXPECT_EQ(dialogs().messages().size(), 1);
    EXPECT_TRUE(noOpenTransaction());
}

TEST_F(RecordFiles, SavedFilesHold537LinesEndedByCrLf)
{
    QStringList lf;
    for (int i = 1; i <= 540; ++i)
        lf << QStringLiteral("L%1").arg(i);
    // Stock 1 has more lines than a file holds, stock 2 fewer and with the last one unterminated.
    exec("INSERT INTO Stocks (ID, SSG) VALUES (1, ?), (2, ?)", {lf.join('\n'), lf.mid(0, 100).join("\r\n")});

    const QString path = dir.filePath("out.ssg");
    ASSERT_TRUE(WriteRecordFile(*store, "1", path));
    QByteArray bytes = readFile(path);
    EXPECT_EQ(bytes.count("\r\n"), 537);
    EXPECT_TRUE(bytes.startsWith("L1\r\nL2\r\n"));
    EXPECT_TRUE(bytes.endsWith("L537\r\n"));

    // The same path is written again, so a count of 537 also proves that the earlier content was
    // replaced.
    ASSERT_TRUE(WriteRecordFile(*store, "2", path));
    bytes = readFile(path);
    EXPECT_EQ(bytes.count("\r\n"), 537);
    // 100 filled lines and 437 empty ones make 537.
    EXPECT_TRUE(bytes.endsWith("L100\r\n" + QByteArray("\r\n").repeated(437)));

    // The save dialog proposes untitled.ssg; cancelling writes nothing.
    EXPECT_FALSE(SaveSSGfile(*store, "1"));
    // WriteRecordFile asks for no path, so the single call is the save dialog's.
    ASSERT_EQ(dialogs().calls().size(), 1);
    EXPECT_TRUE(dialogs().messages().isEmpty());
    EXPECT_TRUE(dialogs().calls().first().detail.contains("/untitled.ssg|")) << dialogs().calls().first().detail.toStdString();
}

// A row that holds no record writes no file: the program could not open it again.
TEST_F(RecordFiles, ARowWithoutARecordIsNotExported)
{
    exec("INSERT INTO Stocks (ID, StockTicker, SSG) VALUES (3, 'ZZZ', '')", {});
    const QString path = dir.filePath("none.ssg");
    EXPECT_FALSE(WriteRecordFile(*store, "3", path));
    EXPECT_FALSE(QFileInfo::exists(path));
    ASSERT_EQ(dialogs().messages().size(), 1);
    EXPECT_TRUE(dialogs().messages().first().startsWith("Export Error\r\n\r\n"));
}

} // namespace
