// SPDX-License-Identifier: GPL-3.0-or-later
// The web client against the loopback server: answers, errors, named sockets, redirects, caps, downloads.
#include "platform/webclient.h"
#include "support/loopbackserver.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// Waits in the event loop until `done` holds or 5 s pass.
template <class F> bool waitFor(F done)
{
    // The time limit is looked at between rounds of event handling, and each round is held to
    // about 20 ms, so steady traffic cannot put it off for long.
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Asking once more counts a condition that came true in the last round, even if the time ran
    // out with it.
    return done();
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    // The marker tells a file that cannot be opened from one that is merely empty.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

class WebClientTest : public ::testing::Test {
protected:
    // Members are destroyed in reverse order, so the client goes first, while the server it may
    // still be connected to exists.
    LoopbackServer server;
    WebClient web;
    // Set before each test, so a mistyped address ends in an error and no request goes out to the
    // network.
    void SetUp() override { web.setLoopbackOnly(true); }
};
}  // namespace

TEST_F(WebClientTest, SyncGetGivesStatusHeadersInOrderAndBody)
{
    // The server sends X-Zeta before X-Alpha, against the alphabet, so a client that sorted its
    // headers would fail the order check below.
    server.addRoute("/d/quotes.csv", "f=l1jkd1&s=IBM", 200,
                    {{"Content-Type", "text/csv"}, {"X-Zeta", "1"}, {"X-Alpha", "2"}}, "187.5,120.1,199.2,\"3/1/2024\"\r\n");
    server.addRoute("/d/quotes.csv", 404, {{"Content-Type", "text/plain"}}, "no such query");

    const WebReply r = web.getSync(server.url("/d/quotes.csv?f=l1jkd1&s=IBM"), 2000);
    EXPECT_EQ(r.error, WebError::None) << r.errorText.toStdString();
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, QByteArray("187.5,120.1,199.2,\"3/1/2024\"\r\n"));
    QList<QByteArray> names;
    for (const auto& h : r.headers)
        names << h.first;
    const qsizetype z = names.indexOf("X-Zeta"), a = names.indexOf("X-Alpha");
    // indexOf() gives -1 for a missing name. Without this check a lost X-Zeta would pass as coming
    // before X-Alpha; a lost X-Alpha fails the next comparison by itself.
    ASSERT_GE(z, 0);
    EXPECT_LT(z, a) << "reply headers keep the server's order";
    EXPECT_EQ(r.header("content-type"), QByteArray("text/csv"));

    // The route without a query answers every other query, and a 404 is an answer but not ok().
    const WebReply miss = web.getSync(server.url("/d/quotes.csv?s=XYZ"), 2000);
    EXPECT_EQ(miss.error, WebError::None);
    EXPECT_EQ(miss.status, 404);
    EXPECT_FALSE(miss.ok());
    EXPECT_TRUE(miss.answered());
    EXPECT_EQ(miss.body, QByteArray("no such query"));
}

TEST_F(WebClientTest, SyncGetSendsRequestHeadersAndMethod)
{
    server.addRoute("/feed", 200, {}, "ok");
    // The request below names User-Agent as well, which sets the client's default against the
    // request's own value.
    web.setDefaultHeaders({{"User-Agent", "KVR test"}});
    WebRequest req(server.url("/feed?id=1"));
    req.method = "POST";
    req.body = "a=1";
    req.headers = {{"User-Agent:", "Record client"}, {"X-Token", "abc"}};  // a trailing colon names the same header
    req.timeoutMs = 2000;
    const WebReply r = web.sendSync(req);
    ASSERT_TRUE(r.ok()) << r.errorText.toStdString();
    const auto got = server.lastRequest();
    EXPECT_EQ(got.method, QByteArray("POST"));
    EXPECT_EQ(got.path, QString("/feed"));
    EXPECT_EQ(got.query, QString("id=1"));
    EXPECT_EQ(got.body, QByteArray("a=1"));
    QByteArray agent, token;
    int agents = 0;
    for (const auto& h : got.headers) {
        // Header names have no case in HTTP, so the spelling that reaches the server is not relied
        // on.
        if (h.first.compare("User-Agent", Qt::CaseInsensitive) == 0) {
            agent = h.second;
            ++agents;
        }
        if (h.first.compare("X-Token", Qt::CaseInsensitive) == 0)
            token = h.second;
    }
    // The request's header takes the place of the default. The loop keeps only the last value it
    // meets, so without this count a header sent twice could go unnoticed.
    EXPECT_EQ(agents, 1);
    EXPECT_EQ(agent, QByteArray("Record client"));
    EXPECT_EQ(token, QByteArray("abc"));
}

TEST_F(WebClientTest, SyncGetThatNeverAnswersTimesOut)
{
    server.addSilent("/slow");
    const WebReply r = web.getSync(server.url("/slow"), 300);
    EXPECT_EQ(r.error, WebError::Timeout);
    EXPECT_EQ(r.status, 0);
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.body.isEmpty());
    // The one request did arrive, so the time ran out waiting for the answer and not while
    // connecting, and the client did not send it again.
    EXPECT_EQ(server.requestCount(), 1);
}

TEST_F(WebClientTest, RefusedAndInvalidAddressesAreErrors)
{
    // The cases fail at different stages. A wrong or missing scheme is an invalid address;
    // example.com has a valid one and is stopped by the loopback rule; only the first case gets as
    // far as trying to connect.
    struct Case { QUrl url; WebError want; } cases[] = {
        {QUrl("http://127.0.0.1:9/x"), WebError::Network},        // nothing listens there
        {QUrl("ftp://127.0.0.1/x"), WebError::InvalidUrl},
        {QUrl("file:///etc/passwd"), WebError::InvalidUrl},
        {QUrl(), WebError::InvalidUrl},
        {QUrl("http://example.com/"), WebError::LoopbackOnly},
    };
    for (const auto& c : cases) {
        const WebReply r = web.getSync(c.url, 2000);
        EXPECT_EQ(r.error, c.want) << c.url.toString().toStdString() << ": " << r.errorText.toStdString();
        EXPECT_FALSE(r.ok());
    }
}

TEST_F(WebClientTest, AsyncGetRunsHandlerLaterOnce)
{
    server.addRoute("/page", 200, {{"Content-Type", "text/html"}}, "<html>hi</html>", 50);
    int calls = 0;
    WebReply got;
    QObject owner;
    web.get("HTTPquote", server.url("/page"), &owner, [&](const WebReply& r) {
        ++calls;
        got = r;
    });
    EXPECT_EQ(calls, 0) << "the handler never runs inside get()";
    EXPECT_TRUE(web.isBusy("HTTPquote"));
    ASSERT_TRUE(waitFor([&] { return calls > 0; }));
    // Waiting on after the first call gives a second, mistaken one the chance to show up.
    QTest::qWait(50);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(got.socket, QString("HTTPquote"));
    EXPECT_EQ(got.status, 200);
    EXPECT_EQ(got.body, QByteArray("<html>hi</html>"));
    EXPECT_FALSE(web.isBusy("HTTPquote"));

    // Errors come the same way, never inside the call.
    int errCalls = 0;
    WebReply err;
    // The same socket name can be used again once its request is done. The bad scheme is found
    // without any network, yet the handler still waits for the event loop.
    web.get("HTTPquote", QUrl("gopher://127.0.0.1/"), &owner, [&](const WebReply& r) {
        ++errCalls;
        err = r;
    });
    EXPECT_EQ(errCalls, 0);
    ASSERT_TRUE(waitFor([&] { return errCalls > 0; }));
    EXPECT_EQ(err.error, WebError::InvalidUrl);
}

TEST_F(WebClientTest, NewRequestOnBusySocketAbortsTheOld)
{
    server.addSilent("/first");
    server.addRoute("/second", 200, {}, "second");
    QList<WebReply> first, second, other;
    // Declared after the lists, the owner is destroyed before them, so no handler tied to it can
    // outlive what it captures.
    QObject owner;
    web.get("HTTPguru", server.url("/first"), &owner, [&](const WebReply& r) { first << r; });
    web.get("HTTPDATAdiv", server.url("/second"), &owner, [&](const WebReply& r) { other << r; });
    // Both requests must have reached the server first; otherwise the old one might be replaced
    // before it was really under way.
    ASSERT_TRUE(waitFor([&] { return server.requestCount() >= 2; }));
    web.get("HTTPguru", server.url("/second"), &owner, [&](const WebReply& r) { second << r; });
    // No events are processed between the new get() and this check, so the old request's handler
    // ran inside that call. The rule that a handler waits for the event loop holds for a request's
    // own get(), not for one that replaces it.
    ASSERT_EQ(first.size(), 1) << "the old request is reported at once as aborted";
    EXPECT_EQ(first[0].error, WebError::Aborted);
    ASSERT_TRUE(waitFor([&] { return second.size() == 1 && other.size() == 1; }));
    EXPECT_EQ(second[0].body, QByteArray("second"));
    EXPECT_EQ(other[0].body, QByteArray("second")) << "another socket's request is untouched";
    QTest::qWait(30);
    EXPECT_EQ(first.size(), 1);
}

TEST_F(WebClientTest, ClosedOwnerGetsNoAnswer)
{
    server.addRoute("/page", 200, {}, "late", 100);
    int calls = 0;
    auto* owner = new QObject;
    web.get("HTTPquote", server.url("/page"), owner, [&](const WebReply&) { ++calls; });
    // Deleting the owner ends its request: the socket is free at the next line, before any event
    // is handled.
    delete owner;
    EXPECT_FALSE(web.isBusy("HTTPquote"));
    // The handler would only run in the event loop, so without this wait the count would be zero
    // whatever the client did.
    QTest::qWait(250);
    EXPECT_EQ(calls, 0);
}

TEST_F(WebClientTest, RedirectsAreReturnedUnlessAskedAndFollowedOnlyToWeb)
{
    // This Location is only a path, so following it means resolving it against the address that
    // was asked for.
    server.addRoute("/moved", 302, {{"Location", "/shares/BHP"}}, "");
    server.addRoute("/shares/BHP", 200, {}, "company page");
    server.addRoute("/to-file", 302, {{"Location", "file:///etc/passwd"}}, "");
    server.addRoute("/to-ftp", 301, {{"Location", "ftp://127.0.0.1/x"}}, "");
    server.addRoute("/loop", 302, {{"Location", "/loop"}}, "");

    const WebReply plain = web.getSync(server.url("/moved"), 2000);
    EXPECT_EQ(plain.error, WebError::None);
    EXPECT_EQ(plain.status, 302);
    EXPECT_EQ(plain.header("Location"), QByteArray("/shares/BHP"));
    // One request in all: the client handed back the 302 without fetching its target.
    EXPECT_EQ(server.requestCount(), 1);

    WebRequest follow(server.url("/moved"));
    follow.followRedirects = true;
    follow.timeoutMs = 2000;
    const WebReply r = web.sendSync(follow);
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, QByteArray("company page"));
    EXPECT_EQ(r.finalUrl.path(), QString("/shares/BHP"));

    // The first two are refused for where they lead. The third stays on http but leads back to
    // itself, and following it has to end with the same error instead of running on.
    for (const char* path : {"/to-file", "/to-ftp", "/loop"}) {
        follow.url = server.url(path);
        const WebReply bad = web.sendSync(follow);
        EXPECT_EQ(bad.error, WebError::RedirectRefused) << path;
        EXPECT_FALSE(bad.ok()) << path;
    }
}

TEST_F(WebClientTest, ReplyOverTheCapIsAbortedAndReported)
{
    const QByteArray big(64 * 1024, 'x');
    server.addRoute("/big", 200, {}, big);
    // The last argument leaves the length unannounced, so the client cannot turn this reply down
    // from its headers and has to count the bytes as they come.
    server.addChunked("/big-unannounced", big, 4, 5, "text/plain", false);
    WebRequest req(server.url("/big"));
    req.maxBytes = 10000;
    req.timeoutMs = 2000;
    WebReply r = web.sendSync(req);
    EXPECT_EQ(r.error, WebError::TooLarge);
    // What had arrived before the cap was passed is dropped, so a caller cannot take part of a
    // reply for the whole.
    EXPECT_TRUE(r.body.isEmpty());

    // The cap is inclusive: 65536 bytes pass under a cap of 65536.
    req.maxBytes = big.size();
    r = web.sendSync(req);
    EXPECT_TRUE(r.ok()) << "a reply of exactly the cap passes";
    EXPECT_EQ(r.body.size(), big.size());

    req.url = server.url("/big-unannounced");
    req.maxBytes = 20000;
    r = web.sendSync(req);
    EXPECT_EQ(r.error, WebError::TooLarge) << "counted while it arrives when no length is announced";

    // The same route with enough room arrives complete, so the error above came from the cap and
    // not from the reply being sent in pieces.
    req.maxBytes = big.size();
    r = web.sendSync(req);
    EXPECT_TRUE(r.ok()) << r.errorText.toStdString();
    EXPECT_EQ(r.body, big);
}

TEST_F(WebClientTest, TruncatedReplyIsAnError)
{
    server.addTruncated("/cut", "only part", 5000);
    const WebReply r = web.getSync(server.url("/cut"), 2000);
    // Only the presence of an error is fixed here, not its kind.
    EXPECT_NE(r.error, WebError::None);
    EXPECT_FALSE(r.ok());
}

TEST_F(WebClientTest, DownloadWritesFileWithRisingProgress)
{
    QByteArray body;
    // Each line holds a different number, so a piece lost, repeated or out of place shows when the
    // file is compared. The body comes to 18890 bytes: 20 + 270 + 3600 + 15000 for numbers of one
    // to four digits.
    for (int i = 0; i < 4000; ++i)
        body += QByteArray::number(i) + '\n';
    server.addChunked("/KVR-setup.exe", body, 5, 20);
    QTemporaryDir dir;
    const QString path = dir.filePath("KVR-setup.exe");

    QList<qint64> seen;
    qint64 total = 0;
    // Empty until the handler has run, which tells "no answer yet" from a reply that failed.
    std::optional<WebReply> done;
    QObject owner;
    web.download("Download", WebRequest(server.url("/KVR-setup.exe")), path, &owner,
                 [&](qint64 got, qint64 all) { seen << got; total = all; }, [&](const WebReply& r) { done = r; });
    ASSERT_TRUE(waitFor([&] { return done.has_value(); }));
    EXPECT_TRUE(done->ok()) << done->errorText.toStdString();
    // The bytes go to the file, so the reply carries none of them.
    EXPECT_TRUE(done->body.isEmpty());
    EXPECT_EQ(readFile(path), body);
    // With fewer than two reports the loop below would compare nothing and pass.
    ASSERT_GE(seen.size(), 2);
    for (int i = 1; i < seen.size(); ++i)
        EXPECT_GT(seen[i], seen[i - 1]);
    EXPECT_EQ(seen.last(), body.size());
    EXPECT_EQ(total, body.size());
}

TEST_F(WebClientTest, FailedDownloadLeavesTheOldFileWhole)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("update.xml");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old content");
    }
    server.addTruncated("/cut", "new cont", 1000);
    server.addRoute("/missing", 404, {}, "error page");
    server.addSilent("/never");

    // Three ways to fail: the body breaks off, a full answer comes with an error status, or
    // nothing comes within 200 ms. The 404 has a body of its own, which must not be saved as if it
    // were the file.
    struct Case { const char* path; int timeoutMs; } cases[] = {{"/cut", 2000}, {"/missing", 2000}, {"/never", 200}};
    for (const auto& c : cases) {
        std::optional<WebReply> done;
        QObject owner;
        WebRequest req(server.url(c.path));
        req.timeoutMs = c.timeoutMs;
        web.download("Download", req, path, &owner, {}, [&](const WebReply& r) { done = r; });
        ASSERT_TRUE(waitFor([&] { return done.has_value(); })) << c.path;
        EXPECT_FALSE(done->ok()) << c.path;
        EXPECT_EQ(readFile(path), QByteArray("old content")) << c.path;
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"update.xml"}) << "no temporary file left behind";
}

TEST_F(WebClientTest, DownloadIntoUnwritablePlaceIsReported)
{
    server.addRoute("/file", 200, {}, "data");
    std::optional<WebReply> done;
    QObject owner;
    // On Linux no directory can be made under /proc, even by root, so opening the target fails
    // whoever runs the test.
    web.download("Download", WebRequest(server.url("/file")), "/proc/no-such-dir/file", &owner, {},
                 [&](const WebReply& r) { done = r; });
    ASSERT_TRUE(waitFor([&] { return done.has_value(); }));
    // A local file error comes through the same handler as a network error, so callers have one
    // place to look.
    EXPECT_EQ(done->error, WebError::FileWrite);
}
