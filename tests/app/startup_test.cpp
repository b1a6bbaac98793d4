// SPDX-License-Identifier: GPL-3.0-or-later
// The start-up: defaults, preference files, both databases, the library window; opening
// record files; the application's commands; quitting.
#include "engine/state/analysisstate.h"
#include "appfixture.h"

#include "analysis/sswindow.h"
#include "program/kvrmain.h"
#include "app/prefsfile.h"
#include "platform/testdoubles.h"
#include "prefs/prefswindow.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QTest>
#include <QTimer>

namespace {

// Adds to the common fixture a start without a pause and the removal of analysis windows, so that
// a window opened by one test is not found among the top-level widgets of the next.
class Startup : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        // This has to follow the base SetUp, because it writes to app.
        app->startupPauseMs = 0;
    }
    void TearDown() override
    {
        // The windows are gathered first because deleting one changes the list of top-level
        // widgets. Should one deletion take another window with it, its QPointer turns null, and
        // deleting null does nothing.
        QList<QPointer<ssWindow>> windows;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* s = qobject_cast<ssWindow*>(w))
                windows << s;
        for (const QPointer<ssWindow>& w : windows)
            delete w.data();
        // The base comes last, so the windows are destroyed while app is still in place.
        AppFixture::TearDown();
    }
};

TEST_F(Startup, FirstStartWithEmptyHome)
{
    app->Event_Open();
    ASSERT_FALSE(app->quitRequested());
    EXPECT_EQ(app->eColor, 0x007C00u);
    EXPECT_EQ(app->CARcolor, 0xFFFF88u);
    EXPECT_EQ(app->dblocation, "Default");
    // Zero stands for no stored size, since no window file exists yet.
    EXPECT_EQ(app->winwidth, 0);
    EXPECT_TRUE(QFileInfo::exists(App::DefaultLibraryFile()));
    EXPECT_TRUE(QFileInfo::exists(App::SymbolsFile()));
    ASSERT_TRUE(app->L);
    EXPECT_TRUE(app->L->isVisible());
    EXPECT_EQ(app->L->windowTitle(), "Stock Analysis Library");
    EXPECT_TRUE(app->L->menuBar()->findChild<QMenu*>("HelpMenu"));
    EXPECT_TRUE(dialogs().messages().isEmpty());
}

TEST_F(Startup, WindowSizeIsReadWithoutAPreferenceFile)
{
    // The width comes first and the height second, each on a line of its own.
    writeFile(prefsfile::WindowFilePath(), "1024\r\n768\r\n");
    app->Event_Open();
    EXPECT_EQ(app->winwidth, 1024);
    EXPECT_EQ(app->winheight, 768);
    EXPECT_EQ(app->L->size(), QSize(1024, 768));
}

TEST_F(Startup, BlankKeyLinesAreNoSecretsAndTheKeyringBoxWaitsForOne)
{
    // With no keyring at hand a secret would have to be kept unprotected, which is the condition
    // for the warning box.
    memoryCredentials(app->services()).setKeyring(false);
    // Older files write "Blank" where no token or key is kept.
    QStringList lines(26);
    // The list counts from 0, so this is the sixth line of the file.
    lines[5] = "StockCentral";
    lines[15] = "sc@example.org";
    lines[20] = "Blank";
    lines[22] = "Blank";
    lines[23] = "blank";
    writeFile(prefsfile::PrefsFilePath(), (lines.join("\r\n") + "\r\n").toUtf8());
    app->Event_Open();
    ASSERT_TRUE(app->L);
    EXPECT_TRUE(dialogs().messages().isEmpty()) << dialogs().messages().join("/").toStdString();
    EXPECT_EQ(app->Quandl, "");
    EXPECT_EQ(app->DadarudUva, "");

    // The first secret at stake brings the box, once.
    for (const char* password : {"s3cret", "n3wer"}) {
        auto* prefs = qobject_cast<PrefsWindow*>(app->windows().newPreferences());
        ASSERT_TRUE(prefs);
        prefs->show();
        prefs->control<QLineEdit>("efPassword2")->setText(QString::fromLatin1(password));
        prefs->control<QPushButton>("Apply")->click();
    }
    // Comparing the whole list proves two things: the text is right, and two applied passwords
    // brought a single box.
    EXPECT_EQ(dialogs().messages(), QStringList({prefsfile::UnprotectedSecretsText()}));
}

TEST_F(Startup, UnreadablePreferenceFileIsToldAndTheStartGoesOn)
{
    // The path then exists but cannot be opened as a file, which differs from a first start where
    // nothing is there and no message appears.
    QDir().mkpath(prefsfile::PrefsFilePath());   // a folder where the file should be
    app->Event_Open();
    QDir().rmdir(prefsfile::PrefsFilePath());
    ASSERT_EQ(dialogs().messages().size(), 1);
    EXPECT_TRUE(app->L);
    EXPECT_FALSE(app->quitRequested());
}

TEST_F(Startup, NewAnalysisAndOpenedDocumentsAreNumberedAndLoaded)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("IBM.ssg");
    QByteArray record;
    for (int n = 1; n <= 537; ++n)
        record += (n == 237 ? QByteArray("IBM") : QByteArray()) + "\r\n";
    writeFile(file, record);

    app->Event_OpenDocument(file);
    ssWindow* opened = nullptr;
    QList<ssWindow*> windows;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* s = qobject_cast<ssWindow*>(w))
            windows << s;
    // This must stop the test on failure, because first() may not be called on an empty list.
    ASSERT_EQ(windows.size(), 1);
    opened = windows.first();
    EXPECT_EQ(opened->windowTitle(), "IBM.ssg");
    EXPECT_EQ(opened->document(), file);
    EXPECT_TRUE(opened->state().SSGdataLoaded);
    EXPECT_EQ(opened->record().line(237), "IBM");
    EXPECT_EQ(app->NumberofWindows, 1);

    app->_FileNew_Action();
    // The opened document counts too, so the new analysis is titled "Untitled 2" although it is
    // the first one without a file.
    EXPECT_EQ(app->NumberofWindows, 2);
    bool found = false;
    for (QWidget* w : QApplication::topLevelWidgets())
        found = found || w->windowTitle() == "Untitled 2";
    EXPECT_TRUE(found);
}

TEST_F(Startup, UnreadableDocumentIsReportedAndOpensNoWindow)
{
    // The number of windows is compared with the one before the call, as other top-level widgets
    // may exist already.
    const int before = int(QApplication::topLevelWidgets().size());
    app->Event_OpenDocument(QDir::temp().filePath("no-such-file.ssg"));
    EXPECT_EQ(dialogs().messages().size(), 1);
    EXPECT_EQ(int(QApplication::topLevelWidgets().size()), before);
}

TEST_F(Startup, OpenIsRefusedUntilAnAnalysisWindowWasActive)
{
    app->Event_Open();
    WindowMenuBar& bar = *app->L->menus();
    // The items take their enabled state when the bar is refreshed, so a refresh precedes each
    // look at them.
    bar.refresh();
    EXPECT_FALSE(bar.item("FileImportSSG")->isEnabled());
    app->_FileNew_Action();
    ssWindow* analysis = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* s = qobject_cast<ssWindow*>(w))
            analysis = s;
    ASSERT_TRUE(analysis);
    analysis->activateWindow();
    // Activation arrives as an event, so the loop has to run before the flag can be checked.
    ASSERT_TRUE(QTest::qWaitForWindowActive(analysis));
    EXPECT_TRUE(app->OpenMenuToggle);
    analysis->close();
    EXPECT_TRUE(app->windowclosed);
    bar.refresh();
    // The command stays enabled after the window has closed: what counts is that one was active,
    // not that one is open.
    EXPECT_TRUE(bar.item("FileImportSSG")->isEnabled());
}

TEST_F(Startup, MakerWebsiteGoesToTheBrowser)
{
    EXPECT_TRUE(app->_HelpTavrinWebsite_Action());
    // The test service records the address instead of starting a browser.
    ASSERT_EQ(recordingUrls(app->services()).opened.size(), 1);
}

TEST_F(Startup, UpdateCheckStaysSilentWhenTheSiteDoesNotAnswer)
{
    app->checkupdates = true;
    app->StartUpdateCheck();
    // The event loop runs for 300 ms, so that a message raised by a late failure would be seen.
    QTest::qWait(300);
    EXPECT_TRUE(dialogs().messages().isEmpty());
}

TEST_F(Startup, QuitFromTheMenuClosesTheLibraryAndEndsTheLoop)
{
    app->Event_Open();
    ASSERT_TRUE(app->L);
    // A QPointer turns null when the window is destroyed, which is how its end is checked below.
    const QPointer<LibraryWindow> library = app->L.data();
    // Taken now, because the window no longer exists when the saved file is compared.
    const QSize size = library->size();
    // A timer of 0 ms fires once exec is running; triggered earlier, the command would have no
    // loop to end.
    QTimer::singleShot(0, [&] { library->menus()->item("FileQuit")->trigger(); });
    // If quitting fails, the loop ends with 3 instead of hanging, and the check for 0 reports it.
    QTimer::singleShot(5000, [] { QCoreApplication::exit(3); });   // safety net
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_TRUE(app->quitRequested());
    // Deletions put off until later wait in the event queue, and with the loop ended they have to
    // be delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(library);
    // The size is written in the same two-line form that the start reads back.
    EXPECT_EQ(readFile(prefsfile::WindowFilePath()), QByteArray::number(size.width()) + "\r\n" + QByteArray::number(size.height()) + "\r\n");
}

} // namespace
