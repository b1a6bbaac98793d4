// SPDX-License-Identifier: GPL-3.0-or-later
// The scripted dialogs, the URL rules and the services made for tests.
#include "platform/endpoints.h"
#include "platform/services.h"
#include "platform/testdoubles.h"
#include "platform/webclient.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrlQuery>
#include <gtest/gtest.h>

TEST(ScriptedDialogs, RecordsCallsAndAnswersFromQueues)
{
    ScriptedDialogs d;
    d.queueButton(DialogButton::No);
    d.queuePath("/tmp/IBM.ssg");
    d.queueColor(QColor(255, 0, 0));

    EXPECT_EQ(d.message("Save changes to IBM?", DialogButton::Yes | DialogButton::No | DialogButton::Cancel,
                        DialogButton::Yes), DialogButton::No);
    EXPECT_EQ(d.saveFile("Save", "/home/u/IBM.ssg", "*.ssg"), QString("/tmp/IBM.ssg"));
    EXPECT_EQ(d.color(Qt::blue).value_or(QColor()), QColor(255, 0, 0));

    // Empty queues answer "cancelled", and nothing blocks.
    EXPECT_EQ(d.message("Delete?", DialogButton::Yes | DialogButton::No, DialogButton::Yes), DialogButton::Yes);
    // With no answer queued, the default button is returned if there is one, as with Yes above.
    // Without a default it is the declining button on offer: No for Yes and No, Cancel for Ok and
    // Cancel.
    EXPECT_EQ(d.message("Delete?", DialogButton::Yes | DialogButton::No), DialogButton::No);
    EXPECT_EQ(d.message("Go on?", DialogButton::Ok | DialogButton::Cancel), DialogButton::Cancel);
    EXPECT_TRUE(d.openFile("Open").isEmpty());
    EXPECT_TRUE(d.folder("Folder").isEmpty());
    EXPECT_FALSE(d.color(Qt::blue).has_value());
    d.inform("Done.");

    // Every call is recorded, whether its answer came from a queue or not: five messages counting
    // inform(), one save, one open, one folder and two colours make ten.
    ASSERT_EQ(d.calls().size(), 10);
    EXPECT_EQ(d.calls()[0].kind, ScriptedDialogs::Kind::Message);
    EXPECT_EQ(d.calls()[0].buttons, DialogButton::Yes | DialogButton::No | DialogButton::Cancel);
    EXPECT_EQ(d.calls()[1].kind, ScriptedDialogs::Kind::SaveFile);
    EXPECT_TRUE(d.calls()[1].detail.startsWith("/home/u/IBM.ssg"));
    // inform() is recorded as a message too, so four message() calls and one inform() give five.
    EXPECT_EQ(d.count(ScriptedDialogs::Kind::Message), 5);
    EXPECT_EQ(d.messages(), (QStringList{"Save changes to IBM?", "Delete?", "Delete?", "Go on?", "Done."}));
}

TEST(QtDialogs, MessageReturnsTheClickedButton)
{
    QtDialogs d;
    // The timer has to be set before message() is called, because that call does not return until
    // the box is answered. The click runs inside the box's own event loop.
    QTimer::singleShot(0, [] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        EXPECT_EQ(box->text(), QString("Save changes?"));
        box->button(QMessageBox::No)->click();
    });
    EXPECT_EQ(d.message("Save changes?", DialogButton::Yes | DialogButton::No | DialogButton::Cancel,
                        DialogButton::Yes, MessageIcon::Question), DialogButton::No);
}

TEST(UrlOpener, OnlyWebAndMailLeaveTheProgram)
{
    struct Case { const char* url; bool ok; } cases[] = {
        {"http://example.com/a", true},   {"https://example.com/a?x=1", true}, {"HTTPS://EXAMPLE.COM", true},
        {"mailto:support@example.com", true}, {"file:///etc/passwd", false}, {"javascript:alert(1)", false},
        {"ftp://example.com/", false},     {"", false},                        {"http:///nohost", false},
    };
    RecordingUrlOpener o;
    for (const auto& c : cases)
        EXPECT_EQ(o.open(QUrl(c.url)), c.ok) << c.url;
    EXPECT_EQ(o.opened.size(), 4);
    EXPECT_EQ(o.refused.size(), 5);
}

TEST(UrlOpener, MailTextsStayText)
{
    RecordingUrlOpener o;
    // The ampersand, equals sign, plus and line break could all be misread in a mailto query. Left
    // unescaped, the "&" would end the subject after "KVR 4.5 ".
    ASSERT_TRUE(o.mail("support@example.com", "KVR 4.5 & more", "a=b+c\nline 2"));
    const QUrl u = o.opened.value(0);
    EXPECT_EQ(u.scheme(), QString("mailto"));
    EXPECT_EQ(u.path(), QString("support@example.com"));
    const QUrlQuery q(u);
    EXPECT_EQ(q.queryItemValue("subject", QUrl::FullyDecoded), QString("KVR 4.5 & more"));
    EXPECT_EQ(q.queryItemValue("body", QUrl::FullyDecoded), QString("a=b+c\nline 2"));
}

TEST(Endpoints, DefaultsSetAndOverridesFromFiles)
{
    Endpoints e;
    EXPECT_EQ(e.url("QuoteCsvService").scheme(), QString("http"));
    EXPECT_FALSE(e.url("NoSuchService").isValid());
    e.set("NewsFeed", QUrl("https://news.example.com/rss"));
    EXPECT_EQ(e.text("NewsFeed"), QString("https://news.example.com/rss"));

    QTemporaryDir dir;
    const QString ini = dir.filePath("endpoints.ini");
    {
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Only the first of these three entries counts: the second has a file address and the
        // third stands under another section.
        f.write("[Endpoints]\nQuoteCsvService=http://127.0.0.1:8080\nAuCompanyPage=file:///etc\n"
                "[Other]\nFinvizQuotePage=http://127.0.0.1:1\n");
    }
    EXPECT_EQ(e.loadOverrides(ini), 1) << "only http/https under [Endpoints] are taken";
    EXPECT_EQ(e.text("QuoteCsvService"), QString("http://127.0.0.1:8080"));
    // An override that is turned down leaves the default in place; it does not blank the entry.
    EXPECT_EQ(e.url("AuCompanyPage"), QUrl(Endpoints::defaults().value("AuCompanyPage")));
    EXPECT_EQ(e.url("FinvizQuotePage"), QUrl(Endpoints::defaults().value("FinvizQuotePage")));

    const QString json = dir.filePath("endpoints.json");
    {
        QFile f(json);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The number 5 is no address, so only the first entry is taken and the count is 1.
        f.write(R"({"IexStockApi": "http://127.0.0.1:9000/api", "StockCentralFeed": 5})");
    }
    EXPECT_EQ(e.loadOverrides(json), 1);
    EXPECT_EQ(e.text("IexStockApi"), QString("http://127.0.0.1:9000/api"));
    {
        QFile f(json);
        // WriteOnly alone empties an existing file, so the broken text replaces the good JSON
        // completely.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("{ broken");
    }
    // Minus one means the file could not be read or parsed, which keeps it apart from a count of
    // accepted entries.
    EXPECT_EQ(e.loadOverrides(json), -1);
    EXPECT_EQ(e.loadOverrides(dir.filePath("absent.ini")), -1);

    // A service's client key is a setting: its default stands until the file names another.
    EXPECT_EQ(e.serviceKey("FeedClientKey"), "qm3rbWNP");
    EXPECT_TRUE(e.serviceKey("NoSuchKey").isEmpty());
    {
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("[Endpoints]\nFeedClientKey=abc123XY\n");
    }
    // A client key is counted like an address, although it has no http scheme to pass the test
    // used for the others.
    EXPECT_EQ(e.loadOverrides(ini), 1);
    EXPECT_EQ(e.serviceKey("FeedClientKey"), "abc123XY");
}

TEST(Services, TestServicesAreDoublesAndReachOnlyLoopback)
{
    Services s = Services::makeTest();
    EXPECT_TRUE(s.web->loopbackOnly());
    // Going through all the keys covers an endpoint added later without a change here.
    for (const QString& key : s.endpoints->keys())
        EXPECT_EQ(s.endpoints->url(key).host(), QString("127.0.0.1")) << key.toStdString();
    // The helper and s.dialogs reach the same object: what is queued through one is answered
    // through the other. The clock, connectivity, credentials and URL helpers are used in the same
    // way below.
    scriptedDialogs(s).queueButton(DialogButton::Yes);
    EXPECT_EQ(s.dialogs->message("Quit?", DialogButton::Yes | DialogButton::No), DialogButton::Yes);
    EXPECT_EQ(fixedClock(s).today(), QDate(2024, 3, 15));
    fixedConnectivity(s).setOnline(false);
    EXPECT_FALSE(s.connectivity->isOnline());
    EXPECT_EQ(s.credentials->store("x", "y"), CredentialStore::Stored::Kept);
    EXPECT_EQ(memoryCredentials(s).count(), 1);
    EXPECT_TRUE(s.urls->open(QUrl("https://example.com")));
    EXPECT_EQ(recordingUrls(s).opened.size(), 1);
    EXPECT_NE(pdfPrint(s).printer(), nullptr);
}
