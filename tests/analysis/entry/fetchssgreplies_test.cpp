// SPDX-License-Identifier: GPL-3.0-or-later
// "Fetch SSG" in the analysis window against the loopback data service: the answers the
// library's roads refuse are refused here alike (an error page, no answer in time, a cut or
// endless answer, one over the size cap), the wheel stops and the record stays.
#include "engine/state/analysisstate.h"
#include "support/sswindowaccess.h"
#include "support/analysiswindowfixture.h"

#include "engine/evaluation/formview.h"
#include "engine/record/servicereply.h"
#include "engine/record/ssgrecord.h"
#include "engine/record/recordfile.h"
#include "app/menus.h"
#include "controls/kinds/bevelbutton.h"
#include "controls/kinds/progresswheel.h"
#include "platform/endpoints.h"
#include "support/librarywindowaccess.h"
#include "support/loopbackserver.h"

#include <QAbstractButton>
#include <QAction>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

namespace {

QByteArray sample()
{
    return readFile(QStringLiteral(KVR_FIXTURES_DIR "/sswindow/sample.ssg"));
}

class FetchSsgReplies : public AnalysisWindowFixture {
protected:
    void SetUp() override
    {
        AnalysisWindowFixture::SetUp();
        app->updatequote = false;
        app->FreeData = false;
        app->DataService = QStringLiteral("StockCentral");
        app->email2 = QStringLiteral("user@example.com");
        app->password2 = QStringLiteral("pw");
        app->services().endpoints->pointAllAt(server.base());
        server.addRoute(QStringLiteral("/investing/stock/swi"), 200, {}, "<html>profile</html>");
        SetRecordReplyTimeoutMs(kTimeoutMs);
    }
    void TearDown() override
    {
        SetRecordReplyTimeoutMs(60000);
        AnalysisWindowFixture::TearDown();
    }

    // A window holding a record of its own, with "SWI" typed into the ticker field.
    void openWindow()
    {
        delete window.data();
        window = new ssWindow();
        window->show();
        ssWindowAccess::ssgdata(*window).setLine(SSGRecord::CompanyName, QStringLiteral("Before"));
        window->view().setText(QStringLiteral("efTickerSymbol"), QStringLiteral("SWI"));
        window->state().TextHasChanged = false;
        dialogs().clear();
    }
    void pressFetchSsg()
    {
        auto* button = window->control<QAbstractButton>(QStringLiteral("pbFetchSSG"));
        ASSERT_TRUE(button && button->isVisible());
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    }
    bool wheel() const { return window->view().visible(QStringLiteral("progresswheel2")); }

    // A new window's "Fetch SSG" for SWI, answered with `reply`: whether its wheel stopped.
    bool fetchInWindow(const QString& reply)
    {
        server.clearRoutes();
        server.addRoute(QStringLiteral("/investing/stock/swi"), 200, {}, "<html>profile</html>");
        server.addRoute(QStringLiteral("/datafeed/download.aspx"), 200, {}, reply.toUtf8());
        openWindow();
        pressFetchSsg();
        const bool stopped = QTest::qWaitFor([&] { return !wheel(); }, 5000);
        QTest::qWait(50);
        return stopped;
    }

    // The library window's "Fetch SSG" for SWI: what it told, once its wheel has stopped.
    QStringList fetchInLibrary()
    {
        dialogs().clear();
        Lib(app->L).efTickerSymbol()->setText(QStringLiteral("SWI"));
        BevelButton* button = Lib(app->L).pbFetchSSG();
        EXPECT_TRUE(button && button->isVisible());
        if (!button)
            return {};
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        EXPECT_TRUE(QTest::qWaitFor([&] { return !dialogs().messages().isEmpty(); }, 5000));
        EXPECT_FALSE(Lib(app->L).ProgressWheel1()->isVisible());
        return dialogs().messages();
    }
    int stocks() { return rows(*app->StocksDB, QStringLiteral("SELECT COUNT(*) FROM Stocks")).value(0).toInt(); }

    static constexpr int kTimeoutMs = 1500;
    LoopbackServer server;
};

TEST_F(FetchSsgReplies, AnErrorPageIsNoRecordWhateverItsBodyHolds)
{
    server.addRoute(QStringLiteral("/datafeed/download.aspx"), 500, {}, sample());
    openWindow();
    pressFetchSsg();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialogs().messages().isEmpty(); }, 5000));
    EXPECT_EQ(dialogs().messages(), QStringList{"The data service sent no stock record (HTTP status 500). Try again later."});
    EXPECT_EQ(window->record().line(SSGRecord::CompanyName), "Before");
    EXPECT_FALSE(window->state().TextHasChanged);
    EXPECT_FALSE(window->windowTitle().startsWith(QLatin1Char('*')));
    EXPECT_FALSE(wheel());

    // The same body with a 200 is the record.
    server.clearRoutes();
    server.addRoute(QStringLiteral("/datafeed/download.aspx"), 200, {}, sample());
    server.addRoute(QStringLiteral("/investing/stock/swi"), 200, {}, "<html>profile</html>");
    openWindow();
    pressFetchSsg();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->state().SSGdataLoaded; }, 5000));
    EXPECT_TRUE(dialogs().messages().isEmpty()) << dialogs().messages().join('|').toStdString();
    EXPECT_EQ(window->record().line(SSGRecord::CompanyName), "Sample Widgets Inc");
}

TEST_F(FetchSsgReplies, AnAnswerThatDoesNotComeWholeIsToldWithinTheLibrarysTimeOut)
{
    QByteArray overCap(MaxRecordBytes + 4096, 'x');
    for (qsizetype i = 100; i < overCap.size(); i += 100)
        overCap[i] = '\n';
    const struct {
        const char* what;
        std::function<void()> serve;
        bool waitsForTheTimeOut;
    } cases[] = {
        {"stall", [&] { server.addSilent(QStringLiteral("/datafeed/download.aspx")); }, true},
        {"cut connection", [&] { server.addTruncated(QStringLiteral("/datafeed/download.aspx"), sample().left(900), sample().size()); }, false},
        {"over the cap", [&] { server.addRoute(QStringLiteral("/datafeed/download.aspx"), 200, {}, overCap); }, false},
        // Short pieces far apart, no length announced: it would last about a minute.
        {"never ends", [&] { server.addChunked(QStringLiteral("/datafeed/download.aspx"), sample(), 60, 1000, "text/plain", false); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        server.clearRoutes();
        server.addRoute(QStringLiteral("/investing/stock/swi"), 200, {}, "<html>profile</html>");
        c.serve();
        openWindow();
        QElapsedTimer clock;
        clock.start();
        pressFetchSsg();
        EXPECT_TRUE(wheel());
        if (!QTest::qWaitFor([&] { return !dialogs().messages().isEmpty(); }, kTimeoutMs + 4000)) {
            ADD_FAILURE() << "nothing was told";
            continue;
        }
        EXPECT_EQ(dialogs().messages(), QStringList{RecordNoAnswerText()});
        EXPECT_EQ(RecordNoAnswerText(), "The data service did not answer. Check your network connection and try again.");
        if (c.waitsForTheTimeOut)
            EXPECT_GE(clock.elapsed(), kTimeoutMs - 100);
        EXPECT_FALSE(wheel());
        EXPECT_EQ(window->record().line(SSGRecord::CompanyName), "Before");
        EXPECT_FALSE(window->state().TextHasChanged);
    }
}

TEST_F(FetchSsgReplies, ALineEndInsideALineOfTheRecordStaysInItsLine)
{
    SSGRecord sent;
    parseRecordText(QString::fromUtf8(sample()), sent);
    sent.setLine(SSGRecord::CompanyName, QStringLiteral("Sample\nWidgets Inc"));
    sent.setLine(SSGRecord::SourceNotes, QStringLiteral("First\rsecond"));
    server.addRoute(QStringLiteral("/datafeed/download.aspx"), 200, {}, recordText(sent).toUtf8());
    openWindow();
    pressFetchSsg();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->state().SSGdataLoaded; }, 5000));
    EXPECT_TRUE(dialogs().messages().isEmpty()) << dialogs().messages().join('|').toStdString();
    EXPECT_EQ(window->record().line(SSGRecord::CompanyName), "Sample Widgets Inc");
    EXPECT_EQ(window->record().line(SSGRecord::SourceNotes), "First second");
    // What the window saves has its 537 lines and no more.
    const QString saved = recordText(window->record());
    EXPECT_EQ(saved.count(QLatin1Char('\n')), 537);
    EXPECT_EQ(saved.count(QLatin1Char('\r')), 537);
}

// Each refusal of the account is told in one text on both windows' roads, and both wheels stop.
TEST_F(FetchSsgReplies, ARefusalOfTheAccountIsToldAlikeAndStopsTheWheel)
{
    const struct {
        const char* reply;
        const char* told;
    } cases[] = {
        {"Email Not In Database", "NAIC Username not found\r\nCheck preferences settings"},
        {"Member is not authorized for OPS", "NAIC Member is not authorized for OPS"},
        {"password does not match", "NAIC password does not match username\r\nCheck preferences settings"},
        {"You are not a StockCentral.com subscriber.", "StockCentral username or password is not valid\r\nCheck preferences settings"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        server.clearRoutes();
        server.addRoute(QStringLiteral("/investing/stock/swi"), 200, {}, "<html>profile</html>");
        server.addRoute(QStringLiteral("/datafeed/download.aspx"), 200, {}, c.reply);
        openWindow();
        pressFetchSsg();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dialogs().messages().isEmpty(); }, 5000));
        EXPECT_EQ(dialogs().messages(), QStringList{QString::fromLatin1(c.told)});
        EXPECT_FALSE(wheel());
        EXPECT_EQ(window->record().line(SSGRecord::CompanyName), "Before");
        EXPECT_FALSE(window->state().TextHasChanged);

        EXPECT_EQ(fetchInLibrary(), QStringList{QString::fromLatin1(c.told)});
        EXPECT_EQ(stocks(), 0);
    }
}

// An error status is read before the body: an error page holding a record, of another stock or
// of the one asked for, is an error page on both roads.
TEST_F(FetchSsgReplies, AnErrorStatusIsToldBeforeWhatItsBodyHolds)
{
    SSGRecord other;
    parseRecordText(QString::fromUtf8(sample()), other);
    other.setLine(SSGRecord::TickerSymbol, QStringLiteral("STDY"));
    const struct {
        int status;
        QByteArray body;
    } cases[] = {{500, recordText(other).toUtf8()}, {502, sample()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        server.clearRoutes();
        server.addRoute(QStringLiteral("/investing/stock/swi"), 200, {}, "<html>profile</html>");
        server.addRoute(QStringLiteral("/datafeed/download.aspx"), c.status, {}, c.body);
        openWindow();
        pressFetchSsg();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dialogs().messages().isEmpty(); }, 5000));
        const QStringList told{RecordErrorPageText(c.status)};
        EXPECT_EQ(dialogs().messages(), told);
        EXPECT_FALSE(wheel());
        EXPECT_EQ(window->record().line(SSGRecord::CompanyName), "Before");

        EXPECT_EQ(fetchInLibrary(), told);
        EXPECT_EQ(stocks(), 0);
    }
}

// A reply is taken only when the record it gives can be written and read back: its first line
// must end where the record check looks for a line end.
TEST_F(FetchSsgReplies, AReplyIsTakenOnlyWhenTheRecordItGivesReadsBack)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const struct {
        const char* what;
        QString line1;
        bool taken;
    } cases[] = {
        {"a line feed, then 700 digits", QStringLiteral("\n") + QString(700, QLatin1Char('7')), false},
        {"538 digits", QString(538, QLatin1Char('5')), false},
        {"537 digits", QString(537, QLatin1Char('5')), true},
        {"a figure", QStringLiteral("12.50"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QString reply = QString::fromUtf8(sample());
        reply = c.line1 + reply.mid(reply.indexOf(QLatin1String("\r\n")));
        ASSERT_TRUE(fetchInWindow(reply));
        if (!c.taken) {
            EXPECT_EQ(dialogs().messages(), QStringList{"This is not a stock record: its text is not divided into lines."});
            EXPECT_EQ(window->record().line(SSGRecord::CompanyName), "Before");
            EXPECT_FALSE(window->state().TextHasChanged);
            continue;
        }
        EXPECT_TRUE(dialogs().messages().isEmpty()) << dialogs().messages().join('|').toStdString();
        ASSERT_EQ(window->record().line(SSGRecord::CompanyName), "Sample Widgets Inc");
        // Export As..., then the file opens again through the record check.
        const QString file = dir.filePath(QStringLiteral("SWI.ssg"));
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window, 1000))
            QApplication::setActiveWindow(window);
        window->menus()->refresh();
        QAction* exportAs = window->menus()->item(QStringLiteral("FileSaveAs"));
        ASSERT_TRUE(exportAs && exportAs->isEnabled());
        dialogs().queuePath(file);
        exportAs->trigger();
        const RecordFileRead read = ReadRecordFile(file);
        EXPECT_TRUE(read.ok()) << read.refusal.toStdString();
        EXPECT_EQ(recordField(read.text, 1), c.line1);
        window->state().TextHasChanged = false;
    }
}

} // namespace

namespace {

// One reply, one verdict: the analysis window's "Fetch SSG" and the library's read a reply by
// the same rule. A reply with LF line ends alone is a record on both; one whose first line ends
// in LF and the others in CR LF is no record on either, in the same words.
TEST_F(FetchSsgReplies, TheWindowAndTheLibraryGiveAReplyTheSameVerdict)
{
    const QString record = QString::fromUtf8(sample());
    QString lf = record;
    lf.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const QString mixed = QStringLiteral("\n") + QString(700, QLatin1Char('7')) + record.mid(record.indexOf(QLatin1String("\r\n")));
    const QString verdict = QStringLiteral("This is not a stock record: its text is not divided into lines.");
    for (const QString& reply : {lf, mixed}) {
        const bool taken = reply == lf;
        SCOPED_TRACE(taken ? "LF line ends" : "LF, then CR LF");
        ASSERT_TRUE(fetchInWindow(reply));
        EXPECT_EQ(window->record().line(SSGRecord::CompanyName), taken ? "Sample Widgets Inc" : "Before");
        EXPECT_EQ(dialogs().messages(), taken ? QStringList() : QStringList{verdict});

        const int before = stocks();
        dialogs().clear();
        Lib(app->L).efTickerSymbol()->setText(QStringLiteral("SWI"));
        BevelButton* button = Lib(app->L).pbFetchSSG();
        ASSERT_TRUE(button && button->isVisible());
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        ASSERT_TRUE(QTest::qWaitFor([&] { return stocks() > before || !dialogs().messages().isEmpty(); }, 5000));
        EXPECT_EQ(stocks(), before + (taken ? 1 : 0));
        EXPECT_EQ(dialogs().messages(), taken ? QStringList() : QStringList{verdict});
    }
}

} // namespace
