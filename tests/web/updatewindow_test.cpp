// SPDX-License-Identifier: GPL-3.0-or-later
// The update window against update documents and downloads served by the loopback server.
#include "../app/appfixture.h"
#include "platform/endpoints.h"
#include "support/loopbackserver.h"
#include "web/updatewindow.h"
#include "support/smallwindowsaccess.h"

#include <QPushButton>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QStandardPaths>
#include <QAction>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QRegularExpression>
#include <QTimer>
#include "app/menus.h"

namespace {

// Builds the reply body by plain concatenation without any escaping, so markup in an argument
// becomes part of the document. The defaults describe a free upgrade at an https address.
QByteArray document(const QByteArray& version, const QByteArray& free = "Yes", const QByteArray& description = "Faster graphs.",
                    const QByteArray& url = "https://example.com/files/Setup.zip")
{
    return "<update><CurrentVersion>" + version + "</CurrentVersion><Description>" + description +
           "</Description><Free>" + free + "</Free><DownloadURLwin>" + url + "</DownloadURLwin></update>";
}

QString desktop() { return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation); }

// Fixture that points every endpoint at the loopback server, starts with no Desktop folder and
// records files that would be opened. The window is held in a QPointer because it deletes itself
// when it closes; the tests read its null state as "closed".
class UpdateWindowTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        app->services().endpoints->pointAllAt(server.base());
        // A leftover Setup.zip would change the result of later tests, since a taken name is
        // turned into "Setup (2).zip".
        QDir(desktop()).removeRecursively();
        // The hook takes the place of really opening the file: it notes the path in opened and
        // reports success. It captures this, so each test installs its own.
        updateWindow::OpenFileHook() = [this](const QString& file) {
            opened << file;
            return true;
        };
    }
    void TearDown() override
    {
        // Most tests have already closed the window by now; the QPointer is then null and the
        // delete does nothing. The flush after it finishes pending deleteLater() calls before the
        // base fixture is torn down.
        delete window.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QDir(desktop()).removeRecursively();
        AppFixture::TearDown();
    }

    // A new window with the document served; waits until the window is gone or the offer shown.
    void check(const QByteArray& body, int status = 200)
    {
        server.addRoute("/updates/update3.xml", status, {{"Content-Type", "text/xml"}}, body);
        window = updateWindow::UpdateWindowInstance();
        window->show();
        // Returns at the first recorded message or when the window is gone, and goes on silently
        // after ten seconds, so callers assert the outcome themselves. Messages left from an
        // earlier round would end the wait at once, which is why looping tests clear the dialogs
        // first.
        QTest::qWaitFor([&] { return !window || !dialogs().messages().isEmpty(); }, 10000);
    }
    bool closedSoon()
    {
        // Waits for the window to be deleted, not merely hidden. Deferred deletes may be held back
        // while a nested event loop runs, so they are sent explicitly on each poll.
        QTest::qWaitFor([&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return window.isNull();
        }, 10000);
        return window.isNull();
    }

    LoopbackServer server;
    QPointer<updateWindow> window;
    QStringList opened;
};

TEST(UpdateDocument, ElementsAreTheTextBetweenTheFirstMarkers)
{
    // The rules pinned here: marker names match in any letter case, the first element wins, inner
    // text keeps its spaces, entities and tags, and a closing marker counts only after the opening
    // one. A missing marker gives an empty string, just as an empty element does.
    const struct {
        const char* content;
        const char* tag;
        const char* text;
    } cases[] = {
        {"<a>1</a><a>2</a>", "a", "1"},
        {"<CURRENTVERSION>4.5.8</currentversion>", "CurrentVersion", "4.5.8"},
        {"<Free></Free>", "Free", ""},
        {"<Free> Yes </Free>", "Free", " Yes "},
        {"<Description>a &amp; b<br></Description>", "Description", "a &amp; b<br>"},
        {"no markers", "Free", ""},
        {"<Free>Yes", "Free", ""},
        {"</Free><Free>Yes</Free>", "Free", "Yes"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(updateWindow::returnValue(c.content, c.tag), QString(c.text)) << c.content;
}

TEST(UpdateDocument, VersionsAreComparedFieldByFieldForEquality)
{
    const struct {
        const char* published;
        bool current;
    } cases[] = {
        {"4.5.7", true}, {"4.5.7.1", true}, {"04.05.07", true}, {"4.5.7b", true},
        {"4.5.6", false}, {"4.5.8", false}, {"4.5", false}, {"", false}, {"5.5.7", false}, {"4.6.7", false},
        {"99999999999999999999.5.7", false}, {"4.99999999999999999999.7", false}, {"-99999999999999999999.5.7", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(updateWindow::IsRunningVersion(c.published, 4, 5, 7), c.current) << c.published;
    // A field that is not there counts as zero: 4.5 is 4.5.0, which equals this version but not
    // the 4.5.7 in the table.
    EXPECT_TRUE(updateWindow::IsRunningVersion("4.5", 4, 5, 0));
}

TEST(UpdateDocument, FileNamesProgressAndOfferWording)
{
    EXPECT_EQ(updateWindow::getFilename("https://a.com/x/Setup.zip"), "Setup.zip");
    EXPECT_EQ(updateWindow::getFilename("Setup.zip"), "Setup.zip");
    // An address ending in a slash has no file name; DownloadTarget() fills that gap with a name
    // of its own.
    EXPECT_EQ(updateWindow::getFilename("https://a.com/x/"), "");

    // Bytes are divided by 1024 and rounded down, with a comma between thousands: 1536000 / 1024 =
    // 1500, shown as 1,500. For 1023 the result is 0, and zero is written as no digit at all.
    EXPECT_EQ(updateWindow::ProgressText(1536000), "Downloading: 1,500KB downloaded...");
    EXPECT_EQ(updateWindow::ProgressText(1023), "Downloading: KB downloaded...");
    EXPECT_EQ(updateWindow::ProgressText(2048), "Downloading: 2KB downloaded...");

    EXPECT_EQ(updateWindow::OfferText("4.6.0", "4.5.7", true),
              "Version 4.6.0 is now available. (You are using version 4.5.7.) This is a free upgrade. "
              "Would you like to automatically download this update?");
    EXPECT_EQ(updateWindow::OfferText("4.6.0", "4.5.7", false),
              "Version 4.6.0 is now available. (You are using version 4.5.7.) This is a paid upgrade. "
              "Would you like to automatically download the trial version?");
}

TEST_F(UpdateWindowTest, DownloadNamesStayOnTheDesktopAndNeverReplaceAFile)
{
    // The query is not part of the name: Setup.zip?v=2 is stored as Setup.zip.
    EXPECT_EQ(updateWindow::DownloadTarget("https://a.com/x/Setup.zip?v=2"), QDir(desktop()).filePath("Setup.zip"));
    EXPECT_EQ(updateWindow::DownloadTarget("https://a.com/x/..%2F..%2Fevil.zip").startsWith(desktop() + "/"), true);
    EXPECT_EQ(updateWindow::DownloadTarget("https://a.com/x/"), QDir(desktop()).filePath("KVR update.zip"));
    // With Setup.zip already on the Desktop, the next free name is chosen by adding a number
    // before the extension.
    writeFile(QDir(desktop()).filePath("Setup.zip"), "old");
    EXPECT_EQ(updateWindow::DownloadTarget("https://a.com/Setup.zip"), QDir(desktop()).filePath("Setup (2).zip"));
}

TEST_F(UpdateWindowTest, TheCurrentVersionIsReportedAndTheWindowCloses)
{
    check(readFile(QStringLiteral(KVR_FIXTURES_DIR "/web/update-current.xml")));
    ASSERT_TRUE(closedSoon());
    EXPECT_EQ(dialogs().messages(), QStringList{"You are using the current version. No update is available."});
    EXPECT_EQ(dialogs().titles(), QStringList{"KVR"});
    EXPECT_EQ(server.lastRequest().path, "/updates/update3.xml");
}

TEST_F(UpdateWindowTest, FreeWordingFollowsTheFreeElementExactly)
{
    // The word is compared without regard to letter case but is not trimmed, so " Yes" with its
    // leading space counts as paid, as do "No" and an empty element.
    const struct {
        QByteArray free;
        bool isFree;
    } cases[] = {{"YES", true}, {"yes", true}, {"No", false}, {"", false}, {" Yes", false}};
    for (const auto& c : cases) {
        dialogs().clear();
        // The answer has to be queued before check(), because the offer is asked while check() is
        // still waiting. Cancel closes the window, so each round starts with a new one.
        dialogs().queueButton(DialogButton::Cancel);
        check(document("4.5.8", c.free, ""));
        ASSERT_TRUE(closedSoon());
        ASSERT_EQ(dialogs().calls().size(), 1);
        const auto& offer = dialogs().calls().first();
        EXPECT_EQ(offer.labels.title, "New version available!");
        EXPECT_TRUE(offer.text.startsWith("Version 4.5.8 is now available. ")) << offer.text.toStdString();
        EXPECT_EQ(offer.text.contains("This is a free upgrade."), c.isFree) << c.free.constData();
        EXPECT_EQ(offer.detail, "");
        server.clearRoutes();
    }
}

TEST_F(UpdateWindowTest, GoToWebsiteLeavesTheWindowOpenUntilCancel)
{
    dialogs().queueButton(DialogButton::No);
    // 4.5.6 is older than the running 4.5.7 and is offered all the same: in the window, any
    // version that is not equal leads to the offer. The start-up check is stricter and ignores
    // older ones.
    check(document("4.5.6"));
    // Gives a wrongly closing window time to disappear; without the pause the next assertion could
    // pass too early.
    QTest::qWait(50);
    ASSERT_TRUE(window);
    EXPECT_EQ(dialogs().calls().first().detail, "Faster graphs.");
    ASSERT_EQ(recordingUrls(app->services()).opened.size(), 1);
    EXPECT_EQ(recordingUrls(app->services()).opened.first(), app->services().endpoints->url("MakerWebsite"));
    EXPECT_FALSE(Update(window).ProgressBar1()->isVisible());
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_TRUE(closedSoon());
}

TEST_F(UpdateWindowTest, AnAddressThatIsNotHttpsIsNotDownloaded)
{
    dialogs().queueButton(DialogButton::Yes);
    // The user accepts, but the address is plain http. The window closes and no file is written.
    check(document("4.6.0", "Yes", "", "http://example.com/Setup.zip"));
    EXPECT_TRUE(closedSoon());
    // The folder may not exist at all after SetUp(); entryList() is empty in that case too.
    EXPECT_TRUE(QDir(desktop()).entryList(QDir::Files).isEmpty());
}

TEST_F(UpdateWindowTest, ADownloadShowsItsProgressAndAnArchiveIsOpenedOnRequest)
{
    // Only the first four bytes look like a zip archive and the rest is filler, which is enough
    // for the file to be treated as one. The total of 1536000 bytes is chosen to give exactly 1500
    // KB in the final label.
    const QByteArray zip = QByteArray("PK\x03\x04", 4) + QByteArray(1536000 - 4, 'z');
    server.addChunked("/files/Setup.zip", zip, 4, 30);
    server.addRoute("/updates/update3.xml", 200, {}, document("4.6.0"));
    window = updateWindow::UpdateWindowInstance();
    window->show();
    QStringList labels;
    QTimer sample;
    // Keeps each label text once, in order of first appearance, so labels.last() is the newest
    // text seen. The window is checked first because it goes away while the timer still runs.
    QObject::connect(&sample, &QTimer::timeout, [&] {
        if (window && !labels.contains(Update(window).StaticText1()->text()))
            labels << Update(window).StaticText1()->text();
    });
    sample.start(5);
    QTest::qWaitFor([&] { return !dialogs().messages().isEmpty(); }, 10000);
    // Drops the offer that the update document caused, so the messages counted below belong to the
    // download alone.
    dialogs().clear();
    dialogs().queueButton(DialogButton::Yes);   // open the archive
    // The download is started directly because the loopback address is plain http, which accepting
    // an offer would not download.
    Update(window).StartDownload(server.url("/files/Setup.zip").toString());
    ASSERT_TRUE(closedSoon());
    EXPECT_EQ(labels.last(), "Downloading: 1,500KB downloaded...");
    ASSERT_EQ(dialogs().messages().size(), 1);
    EXPECT_EQ(dialogs().messages().first(), "The file 'Setup.zip' is on your Desktop. Would you like to unzip it now?");
    EXPECT_EQ(dialogs().calls().first().labels.title, "Download Complete!");
    EXPECT_EQ(dialogs().calls().first().buttons, DialogButton::Yes | DialogButton::No);
    const QString file = QDir(desktop()).filePath("Setup.zip");
    EXPECT_EQ(readFile(file), zip);
    // The path handed to the hook must be the very file that was saved, and it must be opened
    // once.
    EXPECT_EQ(opened, QStringList{file});
}

TEST_F(UpdateWindowTest, AFileThatIsNotAnArchiveIsNeverOpened)
{
    server.addRoute("/files/Setup.exe", 200, {}, "MZ not an archive");
    server.addRoute("/updates/update3.xml", 200, {}, document("4.6.0"));
    // No show() is needed: making the instance is enough to send the request and bring up the
    // offer.
    window = updateWindow::UpdateWindowInstance();
    QTest::qWaitFor([&] { return !dialogs().messages().isEmpty(); }, 10000);
    dialogs().clear();
    dialogs().queueButton(DialogButton::Yes);
    Update(window).StartDownload(server.url("/files/Setup.exe").toString());
    ASSERT_TRUE(closedSoon());
    EXPECT_TRUE(opened.isEmpty());
    // Answering Yes does not get the file opened. A second message says it is no zip archive, and
    // the file itself stays on the Desktop under its own name.
    ASSERT_EQ(dialogs().messages().size(), 2);
    EXPECT_TRUE(dialogs().messages().at(1).startsWith("The downloaded file is not a zip archive"));
    EXPECT_TRUE(QFile::exists(QDir(desktop()).filePath("Setup.exe")));
}

TEST_F(UpdateWindowTest, AnErrorPageIsNotSavedAsTheDownload)
{
    server.addRoute("/updates/update3.xml", 200, {}, document("4.6.0"));
    window = updateWindow::UpdateWindowInstance();
    QTest::qWaitFor([&] { return !dialogs().messages().isEmpty(); }, 10000);
    dialogs().clear();
    // No route is set for this file, so the server answers 404. The one message carries that code,
    // and the body of the error reply must not end up on the Desktop.
    Update(window).StartDownload(server.url("/files/missing.zip").toString());
    ASSERT_TRUE(closedSoon());
    EXPECT_EQ(dialogs().messages(),
              QStringList{"There was a communication error with the website. Please try again later. (Code: 404)"});
    EXPECT_TRUE(QDir(desktop()).entryList(QDir::Files).isEmpty());
}

TEST_F(UpdateWindowTest, NoAnswerIsACommunicationErrorAndAnEmptyReplyClosesQuietly)
{
    // Nothing listens at the endpoint's closed port.
    app->services().endpoints->set("UpdateDocument", QUrl("http://127.0.0.1:1"));
    window = updateWindow::UpdateWindowInstance();
    ASSERT_TRUE(closedSoon());
    ASSERT_EQ(dialogs().messages().size(), 1);
    // Only the beginning is compared; the code at the end depends on how the connection failed.
    EXPECT_TRUE(dialogs().messages().first().startsWith("There was a communication error with the website. Please try again later. (Code: "));
    EXPECT_EQ(dialogs().titles().first(), "KVR");

    dialogs().clear();
    app->services().endpoints->pointAllAt(server.base());
    // A successful but empty reply closes the window without a word, unlike a non-empty reply that
    // lacks the expected elements, which is reported as unreadable.
    check("");
    EXPECT_TRUE(closedSoon());
    EXPECT_TRUE(dialogs().messages().isEmpty());
}

TEST_F(UpdateWindowTest, OneWindowAtATime)
{
    // The update request gets no answer, so the window stays in its asking state until the button
    // closes it.
    server.addSilent("/updates/update3.xml");
    window = updateWindow::UpdateWindowInstance();
    EXPECT_EQ(updateWindow::UpdateWindowInstance(), window.data());
    EXPECT_EQ(Update(window).ProgressBar1()->maximum(), 0);   // busy while it asks
    Update(window).PushButton1_Action();
    ASSERT_TRUE(closedSoon());
    // Once the old window is deleted, the next call has to make a new one. The line after it
    // fetches that same instance into the QPointer so that TearDown() deletes it.
    EXPECT_NE(updateWindow::UpdateWindowInstance(), nullptr);
    window = updateWindow::UpdateWindowInstance();
}

// The window's button as the user presses it.
TEST_F(UpdateWindowTest, AClickOnItsButtonClosesTheWindow)
{
    server.addSilent("/updates/update3.xml");
    window = updateWindow::UpdateWindowInstance();
    window->show();
    QPushButton* button = Update(window).PushButton1();
    ASSERT_TRUE(button);
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    EXPECT_TRUE(closedSoon());
}

TEST_F(UpdateWindowTest, TheOfferNamesItsThreeAnswersAndEachDoesItsOwnThing)
{
    const struct {
        DialogButton pressed;
        bool windowStays;
        int browserOpened;
        const char* afterwards;   // the message that follows the offer, if any
    } cases[] = {
        // "Download": the download is asked for (nothing listens there, so it fails at once)
        {DialogButton::Yes, false, 0, "There was a communication error with the website. Please try again later. (Code: "},
        {DialogButton::No, true, 1, nullptr},   // "Go to Website"
        {DialogButton::Cancel, false, 0, nullptr},
    };
    for (const auto& c : cases) {
        // Both recorders are shared by the rounds. An old message would make check() return at
        // once, and an old address would spoil the browser count.
        dialogs().clear();
        recordingUrls(app->services()).opened.clear();
        dialogs().queueButton(c.pressed);
        // The address is https so that the download is really attempted, but it leads to a closed
        // port, so the attempt fails and adds the second message.
        check(document("4.6.0", "Yes", "Faster graphs.", "https://127.0.0.1:1/files/Setup.zip"));
        // check() has returned at the offer itself; the failure message comes later and needs a
        // wait of its own.
        if (c.afterwards)
            QTest::qWaitFor([&] { return dialogs().calls().size() > 1; }, 10000);
        // Time for an unexpected extra message or an unwanted close to show before the counts are
        // taken.
        QTest::qWait(50);
        ASSERT_GE(dialogs().calls().size(), 1);
        const auto& offer = dialogs().calls().first();
        EXPECT_EQ(offer.labels.title, "New version available!");
        EXPECT_EQ(offer.labels.yes, "Download");
        EXPECT_EQ(offer.labels.no, "Go to Website");
        EXPECT_TRUE(offer.labels.cancel.isEmpty());   // the standard "Cancel"
        EXPECT_EQ(offer.buttons, DialogButton::Yes | DialogButton::No | DialogButton::Cancel);
        EXPECT_EQ(offer.detail, "Faster graphs.");
        EXPECT_EQ(recordingUrls(app->services()).opened.size(), c.browserOpened) << int(c.pressed);
        if (c.afterwards) {
            ASSERT_EQ(dialogs().messages().size(), 2);
            EXPECT_TRUE(dialogs().messages().at(1).startsWith(c.afterwards));
        } else {
            EXPECT_EQ(dialogs().messages().size(), 1);
        }
        // After "Go to Website" the window is closed by hand; left open, it would be returned
        // again as the single instance in the next round.
        if (c.windowStays) {
            ASSERT_TRUE(window);
            Update(window).PushButton1_Action();
        }
        ASSERT_TRUE(closedSoon()) << int(c.pressed);
        server.clearRoutes();
    }
}

TEST_F(UpdateWindowTest, OnlyASuccessfulUpdateDocumentIsAnAnswer)
{
    // The status is judged before the body: the 500 reply carries a perfectly good document and
    // still makes no offer. Only a reply with status 200 gets as far as the "could not be read"
    // message, which has no code.
    const struct {
        int status;
        QByteArray body;
        const char* message;
    } cases[] = {
        {500, document("4.6.0"), "There was a communication error with the website. Please try again later. (Code: 500)"},
        {404, "<html><body>Not here</body></html>", "There was a communication error with the website. Please try again later. (Code: 404)"},
        {200, "<html><body>Parked domain</body></html>", "The update information from the website could not be read. Please try again later."},
    };
    for (const auto& c : cases) {
        dialogs().clear();
        check(c.body, c.status);
        ASSERT_TRUE(closedSoon()) << c.status;
        EXPECT_EQ(dialogs().messages(), QStringList{c.message}) << c.status;
        server.clearRoutes();
    }
}

TEST_F(UpdateWindowTest, TheStartUpCheckOpensNoWindowAndTellsOnlyOfANewerVersion)
{
    // Missing fields count as zero here too: "4.5" is 4.5.0 and so older than 4.5.7, while "5" is
    // 5.0.0 and newer. Errors and unreadable replies, which the visible window reports, stay
    // silent at start-up.
    const struct {
        int status;
        QByteArray body;
        bool offered;
    } cases[] = {
        {200, document("4.5.7"), false},
        {200, document("4.5.6"), false},   // older: nothing to tell
        {200, document("4.5"), false},
        {500, document("4.6.0"), false},   // an error page is no answer
        {200, "<html>not the document</html>", false},
        {200, document("4.5.8"), true},
        {200, document("5"), true},
    };
    for (const auto& c : cases) {
        dialogs().clear();
        server.clearRoutes();
        server.addRoute("/updates/update3.xml", c.status, {}, c.body);
        // Cancel is queued in every round, so an offer that should not have come is still answered
        // and then caught by the message check.
        dialogs().queueButton(DialogButton::Cancel);
        bool shown = false;
        QTimer watch;
        // Looks at every top-level widget each millisecond and keeps shown set once it is true, so
        // a window that appears only briefly is noticed as well. Even the rounds with an offer
        // must show the dialog alone.
        QObject::connect(&watch, &QTimer::timeout, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                shown = shown || (qobject_cast<updateWindow*>(w) && w->isVisible());
        });
        watch.start(1);
        app->CheckForUpdates(true);
        // Fetches the window the start-up check is working with, since there is only one at a
        // time, so that closedSoon() can follow it.
        window = updateWindow::UpdateWindowInstance();
        EXPECT_TRUE(closedSoon()) << c.body.constData();
        EXPECT_FALSE(shown) << c.body.constData();
        if (c.offered) {
            ASSERT_EQ(dialogs().calls().size(), 1) << c.body.constData();
            EXPECT_EQ(dialogs().calls().first().labels.title, "New version available!");
        } else {
            EXPECT_TRUE(dialogs().messages().isEmpty()) << c.body.constData();
        }
    }
}

TEST_F(UpdateWindowTest, DownloadingAfterTheStartUpOfferShowsTheWindow)
{
    server.addSilent("/files/Setup.zip");
    // The scheme is rewritten from http to https because an offer with a plain http address closes
    // the window instead of downloading, and there would be nothing left to see.
    server.addRoute("/updates/update3.xml", 200, {},
                    document("4.6.0", "Yes", "", server.url("/files/Setup.zip").toString().replace("http:", "https:").toUtf8()));
    dialogs().queueButton(DialogButton::Yes);
    app->CheckForUpdates(true);
    window = updateWindow::UpdateWindowInstance();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialogs().calls().isEmpty(); }, 10000));
    ASSERT_TRUE(window);
    // The start-up check kept the window hidden; accepting the download must bring it into view.
    // The button then closes it while the download is still under way.
    EXPECT_TRUE(window->isVisible());
    Update(window).PushButton1_Action();
    EXPECT_TRUE(closedSoon());
}

TEST_F(UpdateWindowTest, CheckForUpdatesWaitsForTheWindowToClose)
{
    server.addRoute("/updates/update3.xml", 200, {}, document("4.5.7"));
    // The action returns only after the window has closed, so the message can be checked without
    // waiting. The current version is served because that reply closes the window with no choice
    // from the user.
    EXPECT_TRUE(app->_HelpCheckforUpdates_Action());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(dialogs().messages(), QStringList{"You are using the current version. No update is available."});
}

// Check for Updates in the Help menu, over TLS to a loopback server whose certificate comes from
// an authority of the test's own: trusted once SSL_CERT_FILE names it, refused without.
TEST_F(UpdateWindowTest, CheckForUpdatesDownloadsOverTlsFromATrustedSite)
{
    QTemporaryDir folder;
    const LoopbackServer::TlsFiles tls = LoopbackServer::MakeTestCertificates(folder.path());
    ASSERT_TRUE(tls.error.isEmpty()) << qPrintable(tls.error);
    // qgetenv() gives a null array for a variable that is not set and an empty one for a variable
    // set to nothing; the end of the test uses that difference to restore exactly what was there.
    const QByteArray certFile = qgetenv("SSL_CERT_FILE");
    app->windows().showLibrary();
    ASSERT_TRUE(app->L);
    QAction* check = app->L->menus()->item("HelpCheckforUpdates");
    ASSERT_TRUE(check);
    const QByteArray zip = QByteArray("PK\x03\x04", 4) + QByteArray(150000 - 4, 'z');
    const QString file = QDir(desktop()).filePath("Setup.zip");

    // The untrusted round comes first because it expects no file on the Desktop, and the trusted
    // round leaves one. Without trust even the update document cannot be fetched, so there is no
    // offer and the queued buttons go unused.
    const struct {
        bool trusted;
        QStringList messages;
    } cases[] = {
        {false, {"There was a communication error with the website. Please try again later. (Code: 2)"}},
        {true,
         {"Version 4.6.0 is now available. (You are using version 4.5.7.) This is a free upgrade. Would you like to "
          "automatically download this update?",
          "The file 'Setup.zip' is on your Desktop. Would you like to unzip it now?"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.trusted ? "trusted" : "not trusted");
        // A server of its own each time: a connection is kept with the trust it was made with.
        LoopbackServer secure;
        ASSERT_TRUE(secure.useTls(tls));
        // With an https address the offer's own Download button can be used, so this test covers
        // the whole path from the menu to the saved file without calling StartDownload().
        ASSERT_EQ(secure.base().scheme(), "https");
        // Gaps long enough that a loaded machine still shows a label between two pieces.
        secure.addChunked("/files/Setup.zip", zip, 3, 150);
        secure.addRoute("/updates/update3.xml", 200, {},
                        document("4.6.0", "Yes", "Faster graphs.", secure.url("/files/Setup.zip").toString().toUtf8()));
        // Each round's server has an address of its own, so the endpoints are set again.
        app->services().endpoints->pointAllAt(secure.base());
        // The system's store as configured, with the test's authority in it or not.
        qputenv("SSL_CERT_FILE", c.trusted ? tls.caFile.toLocal8Bit() : QByteArray("/nonexistent"));
        dialogs().clear();
        dialogs().queueButton(DialogButton::Yes);   // "Download"
        dialogs().queueButton(DialogButton::No);    // not unzipped now
        QStringList labels;
        QTimer sample;
        // The menu action makes the window itself and blocks until it closes, so there is no
        // pointer to watch. The timer fires inside that wait and searches the top-level widgets
        // instead.
        QObject::connect(&sample, &QTimer::timeout, [&] {
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* w = qobject_cast<updateWindow*>(top); w && !labels.contains(Update(w).StaticText1()->text()))
                    labels << Update(w).StaticText1()->text();
        });
        sample.start(5);
        check->trigger();   // returns once the window has closed
        sample.stop();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(dialogs().messages(), c.messages) << qPrintable(dialogs().messages().join(" / "));
        EXPECT_EQ(QFileInfo::exists(file), c.trusted);
        if (c.trusted) {
            EXPECT_EQ(dialogs().calls().last().labels.title, "Download Complete!");
            // Progress while the file came: the encrypted stream arrives in pieces of its own
            // sizes, so any part of the whole will do.
            const QRegularExpression part(QStringLiteral("^Downloading: (\\d+)KB downloaded\\.\\.\\.$"));
            bool partway = false;
            // The whole file is 150000 / 1024 = 146 KB, so a label with a number from 1 to 145
            // proves progress was shown midway. A label without digits does not match the pattern,
            // and sizes this small never contain a thousands comma.
            for (const QString& l : labels)
                if (const QRegularExpressionMatch m = part.match(l); m.hasMatch())
                    partway |= m.captured(1).toInt() > 0 && m.captured(1).toInt() < zip.size() / 1024;
            EXPECT_TRUE(partway) << qPrintable(labels.join(" | "));
            EXPECT_EQ(readFile(file), zip);
        }
    }
    // Put back for later tests in the same process: removed if it was not set before, otherwise
    // given its old value.
    if (certFile.isNull())
        qunsetenv("SSL_CERT_FILE");
    else
        qputenv("SSL_CERT_FILE", certFile);
}

}  // namespace
