// SPDX-License-Identifier: GPL-3.0-or-later
// A web page saved as ".ssg" and a record saved as UTF-16 text, on every road that reads a
// record file: "Open..." and a drop on the analysis window, "Fetch SSG" from the record folder
// in both windows, the library's "Import .ssg" and a drop on the library. Each refuses the file
// with the record check's own words and stores or shows nothing of it.
#include "engine/state/analysisstate.h"
#include "support/sswindowaccess.h"
#include "support/dropfiles.h"
#include "support/analysiswindowfixture.h"

#include "engine/evaluation/formview.h"
#include "engine/record/ssgrecord.h"
#include "app/menus.h"
#include "app/savedlocation.h"
#include "controls/kinds/bevelbutton.h"
#include "support/librarywindowaccess.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QStringEncoder>
#include <QTest>

namespace {

using R = SSGRecord;

// Names the ways a record file can enter the program, so that one test body can be repeated for
// them. run() turns a value into the user action behind it, roadName() into the words of a failure
// trace, and opensInTheLibrary() says whether the result is looked for in the Stocks table or in
// an analysis window. A value added here needs a case in the first two and a place in the arrays
// the tests loop over, or it is not exercised.
enum class Road { Start, AnalysisOpen, AnalysisDrop, AnalysisFetch, LibraryImport, LibraryDrop, LibraryFetch };

const char* roadName(Road r)
{
    switch (r) {
    case Road::Start: return "open at start";
    case Road::AnalysisOpen: return "analysis Open...";
    case Road::AnalysisDrop: return "analysis drop";
    case Road::AnalysisFetch: return "analysis Fetch SSG";
    case Road::LibraryImport: return "library Import .ssg";
    case Road::LibraryDrop: return "library drop";
    case Road::LibraryFetch: return "library Fetch SSG";
    }
    // Reached only by a value outside the enumerators. With no default case, a compiler can warn
    // about an enumerator that has no name yet.
    return "";
}

void drop(QWidget* target, const QString& path)
{
    DropFiles(target, {path}, target->rect().center());
}

// Points the folder fetch of both windows at one temporary folder. The tests save a file there as
// ticker.ssg, because the fetch roads are given a ticker and the others a path, and both must lead
// to the same file.
class RecordCheckRoads : public AnalysisWindowFixture {
protected:
    void SetUp() override
    {
        AnalysisWindowFixture::SetUp();
        fetchFrom(QStringLiteral("Folder"), false);
        app->email2 = QStringLiteral("user@example.com");
        app->password2 = QStringLiteral("pw");
        // A fatal failure in SetUp() keeps the test body from running, so no road is tried without
        // a record folder.
        ASSERT_TRUE(folder.isValid());
        app->ssglocation = MakeSavedLocation(folder.path());
    }
    // Counts through the program's own connection, so the number is that of the library open now.
    // A result without a row also reads as 0.
    int stocks() { return rows(*app->StocksDB, QStringLiteral("SELECT COUNT(*) FROM Stocks")).value(0).toInt(); }

    // The file as the road reads it: `ticker`.ssg in the record folder.
    void run(Road road, const QString& path, const QString& ticker)
    {
        // An ASSERT in here leaves run() alone, not the test that called it; the caller goes on to
        // its own checks.
        switch (road) {
        case Road::Start:
            // As the command line and the system's open-document event hand a file over.
            app->Event_OpenDocument(path);
            break;
        case Road::AnalysisOpen: {
            QAction* open = menuItem(QStringLiteral("FileImportSSG"));
            ASSERT_TRUE(open && open->isEnabled());
            // The path is queued first, because trigger() runs the command at once and its file
            // dialog is answered from the queue.
            dialogs().queuePath(path);
            open->trigger();
            break;
        }
        case Road::AnalysisDrop:
            drop(window, path);
            break;
        case Road::AnalysisFetch: {
            window->view().setText(QStringLiteral("efTickerSymbol"), ticker);
            window->state().TextHasChanged = false;   // the typing marks the window; the fetch must not
            auto* button = window->control<QAbstractButton>(QStringLiteral("pbFetchSSG"));
            ASSERT_TRUE(button && button->isVisible());
            QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
            break;
        }
        case Road::LibraryImport: {
            app->L->activateWindow();
            // A platform without a window manager may not report the activation. After one second
            // the library is made the active window by hand.
            if (!QTest::qWaitForWindowActive(app->L, 1000))
                QApplication::setActiveWindow(app->L);
            // The action's enabled state is read right after, so the menus are brought up to date
            // first.
            app->L->menus()->refresh();
            QAction* import = app->L->menus()->item(QStringLiteral("ImportSSG"));
            ASSERT_TRUE(import && import->isEnabled());
            dialogs().queuePath(path);
            import->trigger();
            break;
        }
        case Road::LibraryDrop:
            drop(app->L, path);
            break;
        case Road::LibraryFetch: {
            Lib(app->L).efTickerSymbol()->setText(ticker);
            BevelButton* button = Lib(app->L).pbFetchSSG();
            ASSERT_TRUE(button && button->isVisible());
            QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
            break;
        }
        }
    }

    // The analysis windows open now, the fixture's own first.
    static QList<ssWindow*> analysisWindows()
    {
        // A snapshot of the visible windows: hidden ones are left out, and a pointer in it is good
        // only while its window lives.
        QList<ssWindow*> found;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* s = qobject_cast<ssWindow*>(w); s && s->isVisible())
                found << s;
        return found;
    }

    QTemporaryDir folder;
};

// Sends three files down six roads, 18 runs, and checks after each that one refusal was told and
// nothing moved: no stored row, and the window's ticker, name and changed mark as planted. The
// same record is then imported as UTF-8, which shows that the encoding was the reason for the
// refusal.
TEST_F(RecordCheckRoads, AWebPageAndUtf16TextAreRefusedWithTheRecordChecksWordsOnEveryRoad)
{
    QByteArray page = "<!DOCTYPE html>\r\n<html>\r\n<head><title>ACME quote</title></head>\r\n<body>\r\n";
    // With its 600 paragraphs the page has 606 lines, more than the 537 of a record, so it cannot
    // be refused merely for ending too early.
    for (int i = 0; i < 600; ++i)
        page += "<p>" + QByteArray::number(i) + "</p>\r\n";
    page += "</body>\r\n</html>\r\n";
    writeFile(folder.filePath(QStringLiteral("PAGE.ssg")), page);

    SSGRecord record;
    parseRecordText(QString::fromUtf8(readFile(QStringLiteral(KVR_FIXTURES_DIR "/sswindow/sample.ssg"))), record);
    record.setLine(R::TickerSymbol, QStringLiteral("WIDE"));
    // The mark FF FE goes in front, and a letter such as W follows as 57 00.
    QStringEncoder utf16(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
    writeFile(folder.filePath(QStringLiteral("WIDE.ssg")), utf16.encode(recordText(record)));
    // Without its mark the text is still UTF-16.
    QStringEncoder bare(QStringEncoder::Utf16BE);
    // Big-endian and unmarked, W is stored as 00 57. The record inside still has the ticker WIDE;
    // the file's name is what the fetch roads look for.
    writeFile(folder.filePath(QStringLiteral("BARE.ssg")), bare.encode(recordText(record)));

    // The texts are compared in full, so a change to the record check's wording has to be made
    // here too.
    const QString webPage = QStringLiteral("This is not a stock record: it is a web page (HTML).");
    const QString utf16Text = QStringLiteral("This is not a stock record: it is UTF-16 text. A record saved as UTF-16 "
                                             "opens once it is saved again as UTF-8 or ANSI text.");
    const struct {
        const char* ticker;
        QString refusal;
    } files[] = {{"PAGE", webPage}, {"WIDE", utf16Text}, {"BARE", utf16Text}};
    const Road roads[] = {Road::AnalysisOpen, Road::AnalysisDrop,  Road::AnalysisFetch,
                          Road::LibraryImport, Road::LibraryDrop, Road::LibraryFetch};

    window = new ssWindow();
    window->show();
    // KEEP goes into the record and Kept Inc into the form, so a road that empties either half of
    // the window is caught.
    ssWindowAccess::ssgdata(*window).setLine(R::TickerSymbol, QStringLiteral("KEEP"));
    window->view().setText(QStringLiteral("efCompanyName"), QStringLiteral("Kept Inc"));
    window->state().TextHasChanged = false;
    for (const auto& f : files)
        for (const Road road : roads) {
            SCOPED_TRACE(roadName(road));
            SCOPED_TRACE(f.ticker);
            const QString ticker = QString::fromLatin1(f.ticker);
            // Emptied before each run, so that the count of one below belongs to this road alone.
            dialogs().clear();
            run(road, folder.filePath(ticker + QStringLiteral(".ssg")), ticker);
            // Gives work that a road left to the event loop time to run before the messages are
            // counted.
            QTest::qWait(20);
            // An ASSERT would end the whole test here. This records the failure and goes on with
            // the next road, and the jump keeps first() from being called on an empty list.
            if (dialogs().messages().size() != 1) {
                ADD_FAILURE() << "told: " << dialogs().messages().join('|').toStdString();
                continue;
            }
            const QString told = dialogs().messages().first();
            // A road may put the heading Import Error and a blank line in front of the refusal; no
            // other wording around it passes.
            EXPECT_TRUE(told == f.refusal || told == QStringLiteral("Import Error\r\n\r\n") + f.refusal)
                << told.toStdString();
            EXPECT_FALSE(told.contains(QStringLiteral("binary data")));
            EXPECT_EQ(stocks(), 0);
            EXPECT_EQ(window->record().line(R::TickerSymbol), "KEEP");
            EXPECT_EQ(window->view().text(QStringLiteral("efCompanyName")), "Kept Inc");
            EXPECT_FALSE(window->state().TextHasChanged);
        }

    // The same record as UTF-8 is taken on the library's import.
    writeFile(folder.filePath(QStringLiteral("WIDE8.ssg")), recordText(record).toUtf8());
    dialogs().clear();
    run(Road::LibraryImport, folder.filePath(QStringLiteral("WIDE8.ssg")), QStringLiteral("WIDE8"));
    EXPECT_TRUE(dialogs().messages().isEmpty()) << dialogs().messages().join('|').toStdString();
    // The row takes its ticker from the record, WIDE, not from the file name WIDE8.
    EXPECT_EQ(rows(*app->StocksDB, QStringLiteral("SELECT StockTicker FROM Stocks")), QStringList{"WIDE"});
}

const Road kEveryRoad[] = {Road::Start,         Road::AnalysisOpen, Road::AnalysisDrop, Road::AnalysisFetch,
                           Road::LibraryImport, Road::LibraryDrop,  Road::LibraryFetch};

// True for the three roads that store a row; after the other four a test reads the record from an
// analysis window.
bool opensInTheLibrary(Road r)
{
    return r == Road::LibraryImport || r == Road::LibraryDrop || r == Road::LibraryFetch;
}

// A text of two lines is no record on any road: each says so in the same words, and no window
// is emptied or opened, no row stored.
TEST_F(RecordCheckRoads, ATextThatEndsBeforeItsTickerLineIsRefusedOnEveryRoad)
{
    writeFile(folder.filePath(QStringLiteral("NOTE.ssg")), "Buy more when it dips\r\nand keep the rest\r\n");
    window = new ssWindow(QString::fromUtf8(readFile(QStringLiteral(KVR_FIXTURES_DIR "/sswindow/sample.ssg"))));
    window->show();
    window->setWindowTitle(QStringLiteral("Sample Widgets Inc"));
    window->state().TextHasChanged = false;
    const QString refusal = QStringLiteral("This is not a stock record: it ends before the line of its ticker symbol.");
    for (const Road road : kEveryRoad) {
        SCOPED_TRACE(roadName(road));
        dialogs().clear();
        // A road may open a window of its own, so the count is taken before the run and must be
        // the same after the refusal.
        const qsizetype windows = analysisWindows().size();
        run(road, folder.filePath(QStringLiteral("NOTE.ssg")), QStringLiteral("NOTE"));
        QTest::qWait(20);
        ASSERT_EQ(dialogs().messages().size(), 1) << dialogs().messages().join('|').toStdString();
        const QString told = dialogs().messages().first();
        EXPECT_TRUE(told == refusal || told == QStringLiteral("Import Error\r\n\r\n") + refusal) << told.toStdString();
        EXPECT_EQ(analysisWindows().size(), windows);
        EXPECT_EQ(stocks(), 0);
        EXPECT_EQ(window->record().line(R::TickerSymbol), "SWI");
        EXPECT_EQ(window->view().text(QStringLiteral("efCompanyName")), "Sample Widgets Inc");
        EXPECT_EQ(window->windowTitle(), "Sample Widgets Inc");
        // The analysis fetch typed NOTE into this field. Putting SWI back gives the next road the
        // same starting window.
        window->view().setText(QStringLiteral("efTickerSymbol"), QStringLiteral("SWI"));
        window->state().TextHasChanged = false;
    }
}

// A line break inside a line of a record file stays in its line on every road: the name and
// the notes as the window and the library row keep them.
TEST_F(RecordCheckRoads, ALineBreakInsideALineIsABlankOnEveryRoad)
{
    SSGRecord record;
    parseRecordText(QString::fromUtf8(readFile(QStringLiteral(KVR_FIXTURES_DIR "/sswindow/sample.ssg"))), record);
    record.setLine(R::TickerSymbol, QStringLiteral("BRK"));
    // The breaks go into the file's text: the record itself keeps each line one line.
    record.setLine(R::CompanyName, QStringLiteral("Broken{LF}Name Inc"));
    record.setLine(R::SourceNotes, QStringLiteral("First note{CR}second note"));
    QString text = recordText(record);
    // Broken{LF}Name becomes Broken, a lone line feed and Name. A reader that took the feed for a
    // line end would move the lines after it down by one.
    text.replace(QStringLiteral("{LF}"), QStringLiteral("\n")).replace(QStringLiteral("{CR}"), QStringLiteral("\r"));
    writeFile(folder.filePath(QStringLiteral("BRK.ssg")), text.toUtf8());
    for (const Road road : kEveryRoad) {
        SCOPED_TRACE(roadName(road));
        // A BRK row or window left by the road before could pass for this road's result, so the
        // library is emptied and the windows are replaced.
        app->StocksDB->exec(QStringLiteral("DELETE FROM Stocks"));
        delete window.data();
        // The list is made after the fixture's window is deleted, so that window is not in it, and
        // deleting while looping does not change the list.
        for (ssWindow* w : analysisWindows())
            delete w;
        window = new ssWindow();
        window->show();
        window->state().TextHasChanged = false;
        dialogs().clear();
        run(road, folder.filePath(QStringLiteral("BRK.ssg")), QStringLiteral("BRK"));
        QTest::qWait(20);
        EXPECT_TRUE(dialogs().messages().isEmpty()) << dialogs().messages().join('|').toStdString();
        SSGRecord got;
        if (opensInTheLibrary(road)) {
            ASSERT_EQ(rows(*app->StocksDB, QStringLiteral("SELECT StockTicker, Name FROM Stocks")),
                      QStringList{"BRK|Broken Name Inc"});
            // The SSG column holds the record as text. Parsing it gives the same type as the
            // window's record, so the checks below serve both branches.
            parseRecordText(rows(*app->StocksDB, QStringLiteral("SELECT SSG FROM Stocks")).value(0), got);
        } else {
            // The record may have gone into the open window or into a new one, so the window is
            // found by its ticker.
            ssWindow* shown = nullptr;
            for (ssWindow* w : analysisWindows())
                if (w->record().line(R::TickerSymbol) == "BRK")
                    shown = w;
            ASSERT_TRUE(shown);
            got = shown->record();
            EXPECT_EQ(shown->view().text(QStringLiteral("efCompanyName")), "Broken Name Inc");
        }
        EXPECT_EQ(got.line(R::CompanyName), "Broken Name Inc");
        EXPECT_EQ(got.line(R::SourceNotes), "First note second note");
        EXPECT_EQ(got.line(R::TickerSymbol), "BRK");
        // Had a break counted as a line end, the lines after it would hold their neighbours'
        // values; this checks that a figure is still in its place.
        EXPECT_EQ(got.line(R::AnnualEPS + 9), record.line(R::AnnualEPS + 9));
    }
}

} // namespace
