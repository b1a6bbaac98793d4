// SPDX-License-Identifier: GPL-3.0-or-later
// "Fetch SSG": the feed's two requests as the loopback server receives them, the messages of
// each road, the secret kept off plain connections, and the record folder road over a
// temporary folder (names that would leave the folder included).
#include "analysis/entry/fetchssg.h"

#include "app/appfixture.h"
#include "engine/evaluation/memoryformview.h"
#include "analysis/widgetformview.h"
#include "analysis/form/formtables.h"
#include "engine/record/ssgrecord.h"
#include "app/savedlocation.h"
#include "controls/form/formbuilder.h"
#include "platform/endpoints.h"
#include "platform/webclient.h"
#include "support/loopbackserver.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWidget>
#include <QUrlQuery>

namespace {

// One call of send, kept for inspection. The fields stand in the order socket, event, request,
// while send takes the request before the event, so the recorder swaps them.
struct Sent {
    QString socket, event;
    WebRequest request;
};

// Fixture that runs the fetch on a form in memory. The context's callbacks record or count what
// the fetch asks for, so unless a test replaces send, nothing goes out. Tests set the account,
// call fetch, and then look at the sends, the dialogs and the wheel. The form is declared before
// the context built on it and so outlives it.
struct FetchSsgTest : AppFixture {
    MemoryFormView form;
    QList<Sent> sent;
    int plots = 0, opens = 0;
    QString opened;   // the record text OpenFile was handed
    std::unique_ptr<FetchSsgContext> g;

    void SetUp() override
    {
        // Runs first because account() below writes to the app.
        AppFixture::SetUp();
        // The context is an aggregate that starts with just the form; the callbacks are filled in
        // afterwards.
        g = std::make_unique<FetchSsgContext>(FetchSsgContext{form});
        g->send = [this](const QString& s, const WebRequest& r, const QString& e) { sent.append({s, e, r}); };
        g->FillPlot = [this] { ++plots; };
        g->OpenFile = [this](const QString& text) {
            ++opens;
            opened = text;
        };
        // The field starts with a text and the wheel starts hidden, so that a fetch which empties
        // the one or shows the other leaves a visible trace.
        form.setText(QStringLiteral("efDivSupport"), QStringLiteral("12.5"));
        form.setVisible(QStringLiteral("progresswheel2"), false);
        account(QStringLiteral("me@example.org"), QStringLiteral("s3cret"));
    }
    void account(const QString& user, const QString& password)
    {
        app->email2 = user;
        app->password2 = password;
    }
    // The service name chooses the road: StockCentral sends requests, Folder reads a file, and
    // other names are answered with a message. The action is called directly, without a button.
    void fetch(const QString& service, const QString& ticker)
    {
        app->DataService = service;
        form.setText(QStringLiteral("efTickerSymbol"), ticker);
        pbFetchSSG_Action(*g);
    }
    bool wheel() const { return form.visible(QStringLiteral("progresswheel2")); }
};

TEST_F(FetchSsgTest, FeedRequestsReachTheServerWithTheirPathQueryAndAgent)
{
    LoopbackServer server;
    server.addRoute(QStringLiteral("/datafeed/download.aspx"), 200, {}, "record text");
    server.addRoute(QStringLiteral("/investing/stock/au:bhp"), 200, {}, "profile page");
    // From here on the endpoints lead to the loopback server, so the requests are really sent but
    // stay on this machine.
    app->services().endpoints->pointAllAt(server.base());
    QList<QPair<QString, QByteArray>> answers;
    // Declared after the list of answers, so it is destroyed before the list that the reply
    // callbacks write to.
    QObject owner;
    // Replaces the recorder with the real web client. Socket and event are copied into the reply
    // callback, because the reply arrives after send has returned.
    g->send = [&](const QString& socket, const WebRequest& request, const QString& event) {
        app->services().web->send(socket, request, &owner, [&answers, socket, event](const WebReply& reply) {
            answers.append({socket + QLatin1Char(' ') + event, reply.body});
        });
    };
    // Characters that would change a raw query stay inside their value.
    account(QStringLiteral("me+you@example.org"), QStringLiteral("p&ss=w rd%"));
    fetch(QStringLiteral("StockCentral"), QStringLiteral("AU:BHP"));
    // Both replies must be in before the server's requests are examined. The wait ends after ten
    // seconds, and the assertion then stops the test.
    ASSERT_TRUE(QTest::qWaitFor([&] { return answers.size() == 2; }, 10000));

    ASSERT_EQ(server.requestCount(), 2);
    LoopbackServer::Request record, profile;
    // The two requests may arrive in either order, so they are told apart by their path.
    for (const LoopbackServer::Request& r : server.requests())
        (r.path.startsWith(QStringLiteral("/datafeed")) ? record : profile) = r;
    EXPECT_EQ(record.method, "GET");
    EXPECT_EQ(record.path, QStringLiteral("/datafeed/download.aspx"));
    const QUrlQuery query(record.query);
    QStringList keys;
    for (const auto& item : query.queryItems())
        keys << item.first;
    // The query items come back in the order they were sent, so this checks the order of the keys
    // as well as their names.
    EXPECT_EQ(keys, (QStringList{"username", "password", "key", "ticker"}));
    // Full decoding turns the percent codes back into characters. A plus sign stays a plus here,
    // since QUrlQuery does not read it as a space.
    EXPECT_EQ(query.queryItemValue(QStringLiteral("username"), QUrl::FullyDecoded), QStringLiteral("me+you@example.org"));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("password"), QUrl::FullyDecoded), QStringLiteral("p&ss=w rd%"));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("key"), QUrl::FullyDecoded), QStringLiteral("qm3rbWNP"));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("ticker"), QUrl::FullyDecoded), QStringLiteral("AU:BHP"));
    QByteArray agent;
    // Header names are compared without regard to case, as HTTP defines them.
    for (const auto& [name, value] : record.headers)
        if (name.compare("User-Agent", Qt::CaseInsensitive) == 0)
            agent = value;
    EXPECT_EQ(agent, FeedUserAgent());

    EXPECT_EQ(profile.method, "GET");
    // The profile page takes the ticker in lower case, while the record request above kept AU:BHP
    // as typed.
    EXPECT_EQ(profile.path, QStringLiteral("/investing/stock/au:bhp"));

    // Each reply raises its socket's event.
    EXPECT_TRUE(answers.contains({QStringLiteral("HttpStockData PageReceived"), QByteArray("record text")}));
    EXPECT_TRUE(answers.contains({QStringLiteral("HTTPDescription ContentReceived"), QByteArray("profile page")}));
    EXPECT_TRUE(dialogs().messages().isEmpty());
    // The replies are merely noted in this test, so nothing has turned the wheel off again.
    EXPECT_TRUE(wheel());
}

TEST_F(FetchSsgTest, RequestsCarryTheFeedsSettings)
{
    // The endpoint has a path of its own and ends in a slash. The feed's path is added behind it,
    // with a single slash between: /base/datafeed/download.aspx.
    app->services().endpoints->set(QStringLiteral("StockCentralFeed"), QUrl(QStringLiteral("https://feed.example.com/base/")));
    fetch(QStringLiteral("StockCentral"), QStringLiteral("msft"));
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[0].socket, QStringLiteral("HttpStockData"));
    EXPECT_EQ(sent[0].event, QStringLiteral("PageReceived"));
    EXPECT_EQ(sent[0].request.url.path(), QStringLiteral("/base/datafeed/download.aspx"));
    // As long as the library's roads wait, and no larger than a record.
    EXPECT_EQ(sent[0].request.timeoutMs, 60000);
    EXPECT_EQ(sent[0].request.maxBytes, MaxRecordBytes);
    // The ticker keeps its case in the record request.
    EXPECT_TRUE(sent[0].request.url.query().endsWith(QStringLiteral("&ticker=msft")));
    EXPECT_EQ(sent[1].socket, QStringLiteral("HTTPDescription"));
    EXPECT_EQ(sent[1].event, QStringLiteral("ContentReceived"));
    // The request spells its method this way; the loopback server reports it as GET.
    EXPECT_EQ(sent[1].request.method, "Get");
    EXPECT_EQ(sent[1].request.timeoutMs, 60000);
    // A "/" in a ticker stays inside the page's name.
    EXPECT_EQ(ProfilePageRequest(QStringLiteral("A/../B")).url.path(QUrl::FullyEncoded),
              QStringLiteral("/investing/stock/a%2F..%2Fb"));
}

TEST_F(FetchSsgTest, MessagesAndSendsOfEachRoad)
{
    const QString noAccount = AccountMissingText(), noTicker = TickerMissingText();
    // One row is one press of the button: the settings before it, then the exact messages, the
    // number of requests and whether the wheel is left turning. An empty user or password stands
    // for a missing account.
    struct Case {
        const char* service;
        const char* user;
        const char* password;
        const char* ticker;
        QStringList messages;
        int sends;
        bool wheel;
    };
    const Case cases[] = {
        {"StockCentral", "me", "pw", "IBM", {}, 2, true},
        {"StockCentral", "me", "", "IBM", {noAccount}, 2, true},     // the fetch goes on
        {"StockCentral", "", "pw", "IBM", {noAccount}, 2, true},
        {"StockCentral", "me", "pw", "", {noTicker}, 0, false},
        {"StockCentral", "me", "pw", "  ", {noTicker}, 0, false},
        {"Folder", "", "", "", {noTicker}, 0, false},   // a folder needs no account
        // A service the button does not fetch from: only what to do instead, and no wheel.
        {"NAIC", "me", "pw", "IBM", {ServiceNotServedText("NAIC")}, 0, false},
        {"Corvane", "", "", "IBM", {ServiceNotServedText("Corvane")}, 0, false},
        {"Free", "me", "pw", "", {ServiceNotServedText("Free")}, 0, false},
        {"", "me", "pw", "IBM", {ServiceNotServedText("")}, 0, false},
    };
    for (const Case& c : cases) {
        const std::string what = std::string(c.service) + " '" + c.user + "' '" + c.password + "' '" + c.ticker + "'";
        // The rows share one fixture, so messages, sends and plots are cleared for each row, and
        // field and wheel are put back. Otherwise a result left by the row before could pass for
        // this one's.
        dialogs().clear();
        sent.clear();
        plots = 0;
        form.setText(QStringLiteral("efDivSupport"), QStringLiteral("12.5"));
        form.setVisible(QStringLiteral("progresswheel2"), false);
        account(QString::fromUtf8(c.user), QString::fromUtf8(c.password));
        fetch(QString::fromUtf8(c.service), QString::fromUtf8(c.ticker));
        // The whole list is compared, so an extra message fails as much as a missing one.
        EXPECT_EQ(dialogs().messages(), c.messages) << what;
        EXPECT_EQ(sent.size(), c.sends) << what;
        EXPECT_EQ(wheel(), c.wheel) << what;
        // Emptied and replotted before anything else, also when the fetch stops.
        EXPECT_TRUE(form.text(QStringLiteral("efDivSupport")).isEmpty()) << what;
        EXPECT_EQ(plots, 1) << what;
        // This count is not reset between rows, so it also covers the rows before.
        EXPECT_EQ(opens, 0) << what;
    }
}

TEST_F(FetchSsgTest, PasswordGoesOnlyOverHttpsOrToThisMachine)
{
    struct Case {
        const char* feed;
        bool sent;
    };
    // Plain http is accepted for the loopback address and for localhost. The last row begins with
    // 127 but is a domain name, so a look at the first digits would not be enough.
    const Case cases[] = {
        {"https://feed.example.com", true},
        {"http://127.0.0.1:8080", true},
        {"http://localhost", true},
        {"http://feed.example.com", false},
        {"http://127.example.com", false},
    };
    for (const Case& c : cases) {
        dialogs().clear();
        sent.clear();
        app->services().endpoints->set(QStringLiteral("StockCentralFeed"), QUrl(QString::fromUtf8(c.feed)));
        fetch(QStringLiteral("StockCentral"), QStringLiteral("IBM"));
        // An empty list means that the profile request was held back too, not just the one with
        // the password.
        EXPECT_EQ(!sent.isEmpty(), c.sent) << c.feed;
        if (c.sent)
            continue;
        EXPECT_EQ(dialogs().messages(), QStringList{InsecureFeedText()}) << c.feed;
        // The password is the one from SetUp; the message must not repeat it.
        EXPECT_FALSE(dialogs().messages().join(QString()).contains(QStringLiteral("s3cret")));
        // The rows before have left the wheel turning and nothing resets it here, so the refusal
        // itself has to turn it off.
        EXPECT_FALSE(wheel()) << c.feed;
    }
}

struct FolderRoad : FetchSsgTest {
    QTemporaryDir root;
    QString folder;
    // Lines 1 and 3, and the ticker line: a record reaches its ticker line.
    const QByteArray record = "6/30/2021\r\n\r\nMicrosoft" + QByteArray(234, '\0').replace('\0', "\r\n") + "MSFT\r\n";

    void SetUp() override
    {
        FetchSsgTest::SetUp();
        // Without the temporary folder no test here means anything, and a fatal failure in SetUp
        // keeps the test body from running.
        ASSERT_TRUE(root.isValid());
        folder = root.filePath(QStringLiteral("records"));
        // Written before the location is made, so the folder exists by the time it is saved as a
        // location.
        writeFile(folder + QStringLiteral("/MSFT.ssg"), record);
        app->ssglocation = MakeSavedLocation(folder);
        // The account from the base fixture is emptied, so the folder road has to work without
        // one.
        account(QString(), QString());
    }
};

TEST_F(FolderRoad, RecordFileOfTheTickerIsReadAndOpenedWithoutAnAccount)
{
    opened.clear();
    fetch(QStringLiteral("Folder"), QStringLiteral("MSFT"));
    EXPECT_EQ(dialogs().messages(), QStringList());
    EXPECT_EQ(opens, 1);
    // Read as Latin-1, each byte becomes one character. The comparison therefore also shows that
    // the line ends arrive unchanged.
    EXPECT_EQ(opened, QString::fromLatin1(record));
    EXPECT_TRUE(sent.isEmpty());
    // The file is read: only a quote refresh of the loading turns the wheel again.
    EXPECT_FALSE(wheel());
}

TEST_F(FolderRoad, FilesThatAreNotTheTickersRecordInTheFolderAreNotFound)
{
    // Beside and below the folder lie files a ticker might try to reach.
    writeFile(root.filePath(QStringLiteral("OUT.ssg")), record);
    // These files hold a valid record, so a refusal is due to the name and not to the content.
    writeFile(folder + QStringLiteral("/sub/IN.ssg"), record);
    // The name fits the ticker DIR, but it belongs to a folder and cannot be read as a record.
    QDir(folder).mkpath(QStringLiteral("DIR.ssg"));
    struct Case {
        const char* ticker;
        const char* location;   // empty: the folder
    };
    const Case cases[] = {
        {"IBM", ""},            // no such file
        {"../OUT", ""},
        {"..", ""},
        {"sub/IN", ""},
        {"sub\\IN", ""},
        {"DIR", ""},            // a folder of that name
        {"MSFT", "garbage"},    // the location no longer resolves
        {"MSFT", "none"},       // no location set
    };
    for (const Case& c : cases) {
        dialogs().clear();
        // A marker text: if the file were opened after all, the callback would overwrite it.
        opened = QStringLiteral("untouched");
        if (QByteArray(c.location) == "garbage")
            app->ssglocation = QStringLiteral("%%%");
        else if (QByteArray(c.location) == "none")
            app->ssglocation.clear();
        else
            app->ssglocation = MakeSavedLocation(folder);
        // With an account set, a message about a missing account cannot be the reason for the
        // failure.
        account(QStringLiteral("me"), QStringLiteral("pw"));
        fetch(QStringLiteral("Folder"), QString::fromUtf8(c.ticker));
        // A refused name, a missing file and a location that does not resolve all give the same
        // single message.
        EXPECT_EQ(dialogs().messages(), QStringList{FileNotFoundText()}) << c.ticker << " " << c.location;
        EXPECT_FALSE(wheel()) << c.ticker;
        EXPECT_EQ(opens, 0) << c.ticker;
        EXPECT_EQ(opened, QStringLiteral("untouched")) << c.ticker;
    }
}

TEST_F(FolderRoad, FileThatIsNoRecordIsRefusedWithItsReason)
{
    account(QStringLiteral("me"), QStringLiteral("pw"));
    // Ten bytes over the limit, and below it the other end: a file with nothing in it.
    writeFile(folder + QStringLiteral("/BIG.ssg"), QByteArray(MaxRecordBytes + 10, 'x'));
    writeFile(folder + QStringLiteral("/NIL.ssg"), QByteArray());
    for (const char* ticker : {"BIG", "NIL"}) {
        dialogs().clear();
        fetch(QStringLiteral("Folder"), QString::fromUtf8(ticker));
        // Asserted rather than expected, because first() below needs a list that is not empty.
        ASSERT_EQ(dialogs().messages().size(), 1) << ticker;
        // The reason must differ from the not-found message, as the file is there; its wording is
        // left open.
        EXPECT_NE(dialogs().messages().first(), FileNotFoundText()) << ticker;
        EXPECT_FALSE(wheel()) << ticker;
        EXPECT_EQ(opens, 0) << ticker;
    }
}

// Checks the name rule by itself. The folder is just a text here, and the accepted names need no
// file behind them.
TEST(RecordFileInFolder, NamesOutsideTheFolderGiveNoFile)
{
    const QString dir = QStringLiteral("/data/records");
    struct Case {
        const char* ticker;
        const char* file;   // empty: refused
    };
    // A single dot or a colon is part of real tickers and passes. Two dots in a row are refused
    // even inside a name, as in x..y, and so are both kinds of slash, a line break and an empty
    // ticker. A refused name gives an empty text.
    const Case cases[] = {
        {"MSFT", "/data/records/MSFT.ssg"}, {"BRK.B", "/data/records/BRK.B.ssg"},
        {"AU:BHP", "/data/records/AU:BHP.ssg"}, {"", ""}, {"../x", ""}, {"a/b", ""}, {"a\\b", ""},
        {"..", ""}, {"x..y", ""}, {"/etc/passwd", ""}, {"A\nB", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RecordFileInFolder(dir, QString::fromUtf8(c.ticker)), QString::fromUtf8(c.file)) << c.ticker;
}

TEST_F(FetchSsgTest, BoundActionTakesTheDefaultRoleFromTheButton)
{
    FormHandlerTable host;
    int runs = 0;
    // The binding does not hold a context itself. It calls this function with the work to do, and
    // the function supplies the context.
    BindFetchSsgHandlers(host, [&](const std::function<void(FetchSsgContext&)>& run) {
        ++runs;
        run(*g);
    });
    QPushButton button;
    button.setDefault(true);
    FormEvent e;
    // The form in memory has no button widget, so the handler has to take the default role from
    // the object it is called with.
    host.invoke(QStringLiteral("pbFetchSSG_Action"), &button, e);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(button.isDefault());
    EXPECT_EQ(plots, 1);
}

// On the real Company Data tab: a click on the button runs the fetch through the binding.
TEST_F(FetchSsgTest, ClickOnTheRealButtonFetchesAndGivesUpTheDefaultRole)
{
    QWidget window;
    FormHandlerTable host;
    Form* built = nullptr;
    std::unique_ptr<WidgetFormView> view;
    // The view is still empty at this point. The function refers to the variable and reads it at
    // the click, when the view has been made.
    BindFetchSsgHandlers(host, [&](const std::function<void(FetchSsgContext&)>& run) {
        FetchSsgContext c{*view};
        c.window = &window;
        // The fixture's recorder takes the requests here too, so the real button sends nothing
        // out. FillPlot and OpenFile stay unset in this context.
        c.send = g->send;
        run(c);
    });
    built = buildAnalysisForm(&window, host);
    // The view wraps the built form, so it can be made only after it.
    view = std::make_unique<WidgetFormView>(*built);
    auto* button = built->find<QPushButton>(QStringLiteral("pbFetchSSG"));
    ASSERT_TRUE(button);
    button->setDefault(true);
    built->find<QLineEdit>(QStringLiteral("efDivSupport"))->setText(QStringLiteral("4.5"));
    app->DataService = QStringLiteral("StockCentral");

    // The first click finds an empty ticker: the field is emptied and the default role given up
    // before the fetch stops with its message.
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(dialogs().messages(), QStringList{TickerMissingText()});
    EXPECT_FALSE(button->isDefault());
    EXPECT_TRUE(built->find<QLineEdit>(QStringLiteral("efDivSupport"))->text().isEmpty());
    EXPECT_TRUE(sent.isEmpty());
    // The window is not shown in this test, so isVisible would be false in any case; isHidden
    // tells whether the wheel itself was switched on.
    EXPECT_TRUE(built->find<QWidget>(QStringLiteral("progresswheel2"))->isHidden());

    built->find<QLineEdit>(QStringLiteral("efTickerSymbol"))->setText(QStringLiteral("IBM"));
    // With a ticker in place, the same button now sends both requests and leaves the wheel on.
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(sent.size(), 2);
    EXPECT_FALSE(built->find<QWidget>(QStringLiteral("progresswheel2"))->isHidden());
}

} // namespace
