// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/loopbackserver.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace {
// Answers HTTP requests on the loopback address from a list of prepared routes, in plain text or
// over TLS. Each accepted connection collects its bytes in a buffer until a whole request is
// there; the request is then logged, shown to beforeAnswer, matched to a route and answered.
// Reading, delays and chunks all run from the event loop, so nothing is answered while that loop
// stands still. Routes must be in place before their request is answered, at the latest in
// beforeAnswer. Switching to TLS changes both scheme and port, so it belongs before any URL is
// taken.
QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 204: return "No Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 303: return "See Other";
    case 307: return "Temporary Redirect";
    case 400: return "Bad Request";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

// Case is ignored, as HTTP does for header names, so a route that sets "content-length" also keeps
// the automatic one out.
bool hasHeader(const LoopbackServer::Headers& headers, const QByteArray& name)
{
    for (const auto& h : headers)
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// A negative length means that no Content-Length is added, and the client then has to read until
// the connection closes. A Content-Length among the route's headers wins over the argument, which
// lets a route announce a size that differs from its body.
QByteArray head(int status, const LoopbackServer::Headers& headers, qint64 length)
{
    QByteArray out = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonPhrase(status) + "\r\n";
    for (const auto& h : headers)
        out += h.first + ": " + h.second + "\r\n";
    if (length >= 0 && !hasHeader(headers, "Content-Length"))
        out += "Content-Length: " + QByteArray::number(length) + "\r\n";
    out += "Connection: close\r\n\r\n";
    return out;
}
}  // namespace

// Listening starts here, so port() and url() can be used right after construction.
LoopbackServer::LoopbackServer(QObject* parent) : QObject(parent), m_server(new QTcpServer(this))
{
    connect(m_server, &QTcpServer::newConnection, this, &LoopbackServer::onConnection);
    listen(0);
}

LoopbackServer::~LoopbackServer() = default;

bool LoopbackServer::listen(quint16 port)
{
    // A QTcpServer refuses to listen while it already listens, so the old port is given up first.
    // Routes and logged requests stay as they are.
    if (m_server->isListening())
        m_server->close();
    return m_server->listen(QHostAddress::LocalHost, port);
}

quint16 LoopbackServer::port() const { return m_server->serverPort(); }

// Built afresh from the present port and scheme, so a URL kept from before listen() or useTls() no
// longer fits.
QUrl LoopbackServer::base() const
{
    return QUrl(QStringLiteral("%1://127.0.0.1:%2").arg(m_tls ? QStringLiteral("https") : QStringLiteral("http")).arg(port()));
}

// Blocks while openssl runs three times. On failure the returned paths are still filled in, so a
// caller has to look at error and not at the paths.
LoopbackServer::TlsFiles LoopbackServer::MakeTestCertificates(const QString& folder)
{
    const QDir dir(folder);
    TlsFiles files{dir.filePath(QStringLiteral("ca.pem")), dir.filePath(QStringLiteral("server.pem")),
                   dir.filePath(QStringLiteral("server.key")), {}};
    QFile extensions(dir.filePath(QStringLiteral("server.ext")));
    if (!extensions.open(QIODevice::WriteOnly)) {
        files.error = QStringLiteral("cannot write ") + extensions.fileName();
        return files;
    }
    // Signing a request with x509 -req does not by default take over extensions from the request,
    // so they come from this file. The names have to cover the host that base() uses, or a client
    // that checks the certificate turns it down.
    extensions.write("subjectAltName=IP:127.0.0.1,DNS:localhost\nbasicConstraints=CA:FALSE\n"
                     "extendedKeyUsage=serverAuth\n");
    // Closing writes out the buffered text before openssl reads the file.
    extensions.close();
    const QString caKey = dir.filePath(QStringLiteral("ca.key"));
    const QString request = dir.filePath(QStringLiteral("server.csr"));
    // Without -nodes openssl would ask for a passphrase. The key type has to agree with QSsl::Ec
    // in useTls(), so change both together.
    const QStringList ec{QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                         QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes")};
    // The order matters: the first step makes the authority and its key, the second the server's
    // key and request, and the third signs that request with the authority.
    const QList<QStringList> steps{
        QStringList{QStringLiteral("req"), QStringLiteral("-x509")} + ec +
            QStringList{QStringLiteral("-keyout"), caKey, QStringLiteral("-out"), files.caFile, QStringLiteral("-days"),
                        QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=Loopback test authority"),
                        QStringLiteral("-addext"), QStringLiteral("basicConstraints=critical,CA:TRUE"),
                        QStringLiteral("-addext"), QStringLiteral("keyUsage=critical,keyCertSign,cRLSign")},
        QStringList{QStringLiteral("req")} + ec +
            QStringList{QStringLiteral("-keyout"), files.keyFile, QStringLiteral("-out"), request,
                        QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1")},
        QStringList{QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"), request,
                    QStringLiteral("-CA"), files.caFile, QStringLiteral("-CAkey"), caKey,
                    QStringLiteral("-CAcreateserial"), QStringLiteral("-out"), files.certFile,
                    QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-extfile"), extensions.fileName()},
    };
    for (const QStringList& args : steps) {
        QProcess openssl;
        // With the channels merged, readAll() also returns what openssl writes to standard error,
        // which is where its messages go.
        openssl.setProcessChannelMode(QProcess::MergedChannels);
        openssl.start(QStringLiteral("openssl"), args);
        // The wait also fails when openssl cannot be started; there is no output then, and
        // errorString() gives the reason.
        if (!openssl.waitForFinished(30000) || openssl.exitStatus() != QProcess::NormalExit || openssl.exitCode() != 0) {
            files.error = QStringLiteral("openssl ") + args.first() + QStringLiteral(": ") +
                          QString::fromLocal8Bit(openssl.readAll()) + openssl.errorString();
            return files;
        }
    }
    return files;
}

// The files are read before the running server is touched, so unreadable ones leave the plain
// server listening as before.
bool LoopbackServer::useTls(const TlsFiles& files)
{
    const QList<QSslCertificate> certificates = QSslCertificate::fromPath(files.certFile);
    QFile keyFile(files.keyFile);
    if (certificates.isEmpty() || !keyFile.open(QIODevice::ReadOnly))
        return false;
    const QSslKey key(&keyFile, QSsl::Ec, QSsl::Pem);
    if (key.isNull())
        return false;
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setLocalCertificate(certificates.first());
    configuration.setPrivateKey(key);
    // The server asks for no client certificate; the client's own check of the server is not
    // affected.
    configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
    auto* server = new QSslServer(this);
    server->setSslConfiguration(configuration);
    // A TLS connection is handed over once its handshake is done, not when it comes in.
    connect(server, &QTcpServer::pendingConnectionAvailable, this, &LoopbackServer::onConnection);
    // The sockets the old server accepted are its children and go with it, so no request should be
    // under way here.
    delete m_server;
    m_server = server;
    m_tls = true;
    return listen(0);
}

// A missing slash is added: "quotes.csv?s=IBM" and "/quotes.csv?s=IBM" give the same URL.
QUrl LoopbackServer::url(const QString& pathAndQuery) const
{
    QString p = pathAndQuery;
    if (!p.startsWith(QLatin1Char('/')))
        p.prepend(QLatin1Char('/'));
    return QUrl(base().toString() + p);
}

void LoopbackServer::addRoute(const QString& path, int status, const Headers& headers, const QByteArray& body,
                              int delayMs)
{
    // An empty query makes the route match whatever query the request carries.
    addRoute(path, QString(), status, headers, body, delayMs);
}

void LoopbackServer::addRoute(const QString& path, const QString& query, int status, const Headers& headers,
                              const QByteArray& body, int delayMs)
{
    Route r;
    r.path = path;
    r.query = query;
    r.status = status;
    r.headers = headers;
    r.body = body;
    r.delayMs = delayMs;
    m_routes.prepend(r);  // a later route for the same path wins
}

// The file is read now, so later changes to it do not show. A missing fixture becomes a 500 route
// naming the file, and the test sees the cause in the answer.
void LoopbackServer::addFile(const QString& path, const QString& fixture, const QByteArray& contentType, int delayMs)
{
    const QString file = QDir::isAbsolutePath(fixture) ? fixture : QStringLiteral(KVR_FIXTURES_DIR "/") + fixture;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        addRoute(path, 500, {{"Content-Type", "text/plain"}}, "fixture missing: " + file.toUtf8(), delayMs);
        return;
    }
    addRoute(path, 200, {{"Content-Type", contentType}}, f.readAll(), delayMs);
}

void LoopbackServer::addSilent(const QString& path, const QString& query)
{
    Route r;
    r.path = path;
    r.query = query;
    r.mode = Route::Silent;
    m_routes.prepend(r);
}

// With 100 bytes sent and 1000 announced, the client sees the connection close 900 bytes early.
void LoopbackServer::addTruncated(const QString& path, const QByteArray& sent, qint64 announced)
{
    Route r;
    r.path = path;
    r.body = sent;
    r.announced = announced;
    r.mode = Route::Truncated;
    m_routes.prepend(r);
}

void LoopbackServer::addChunked(const QString& path, const QByteArray& body, int chunks, int gapMs,
                                const QByteArray& contentType, bool announceLength)
{
    Route r;
    r.path = path;
    r.body = body;
    r.headers = {{"Content-Type", contentType}};
    // At least one piece is needed: answer() divides by this number and closes the connection
    // after the last piece.
    r.chunks = qMax(1, chunks);
    r.gapMs = gapMs;
    r.announce = announceLength;
    r.mode = Route::Chunked;
    m_routes.prepend(r);
}

void LoopbackServer::clearRoutes() { m_routes.clear(); }

// Before the first request this is an empty Request, as last() must not be called on an empty
// list.
LoopbackServer::Request LoopbackServer::lastRequest() const
{
    return m_requests.isEmpty() ? Request() : m_requests.last();
}

void LoopbackServer::onConnection()
{
    // Takes every connection that is waiting; a signal for one already taken then simply finds
    // none.
    while (QTcpSocket* s = m_server->nextPendingConnection()) {
        connect(s, &QTcpSocket::readyRead, this, [this, s] { onData(s); });
        // The buffer is keyed by the socket's address, which a later socket may get again, so it
        // has to go with this one. The socket is deleted later because it is still emitting this
        // signal.
        connect(s, &QTcpSocket::disconnected, this, [this, s] {
            m_buffers.remove(s);
            s->deleteLater();
        });
    }
}

// Runs for each batch of bytes, and a request may come in several. Until it is complete the bytes
// stay in the buffer and the head is parsed again from its start.
void LoopbackServer::onData(QTcpSocket* s)
{
    QByteArray& buf = m_buffers[s];
    buf += s->readAll();
    const int end = buf.indexOf("\r\n\r\n");
    if (end < 0)
        return;
    const QList<QByteArray> lines = buf.left(end).split('\n');
    Request req;
    // Stays 0 without a Content-Length header, so a plain GET is complete at the blank line.
    qint64 length = 0;
    for (int i = 0; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        if (i == 0) {
            const QList<QByteArray> parts = line.split(' ');
            if (parts.size() < 2)
                return;
            req.method = parts[0];
            const QByteArray target = parts[1];
            // "/quotes.csv?s=IBM" gives the path "/quotes.csv" and the query "s=IBM". Only the
            // path is decoded, so a route's query must be written as it is sent.
            const int q = target.indexOf('?');
            req.path = QUrl::fromPercentEncoding(q < 0 ? target : target.left(q));
            req.query = q < 0 ? QString() : QString::fromLatin1(target.mid(q + 1));
            continue;
        }
        const int colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        const QByteArray name = line.left(colon).trimmed();
        const QByteArray value = line.mid(colon + 1).trimmed();
        req.headers.append({name, value});
        if (name.compare("Content-Length", Qt::CaseInsensitive) == 0)
            length = value.toLongLong();
    }
    // The 4 is the blank line's "\r\n\r\n": a head of 100 bytes with a body of 20 needs 124 in the
    // buffer.
    if (buf.size() < end + 4 + length)
        return;  // body still coming
    req.body = buf.mid(end + 4, length);
    // Done before answering, since closing the socket can drop the buffer that buf refers to.
    buf.remove(0, end + 4 + length);
    // Logged before the hook and the lookup, so requests() already holds it in beforeAnswer and
    // unmatched requests count too.
    m_requests.append(req);
    if (beforeAnswer)
        beforeAnswer(req);
    answer(s, req);
}

// A match without a query is only remembered, because a route with the right query may stand
// further back. With routes for "s=IBM" and for no query, "s=IBM" gets the first and "s=GE" the
// second. The pointer leads into m_routes and holds only until the routes change.
const LoopbackServer::Route* LoopbackServer::find(const Request& req) const
{
    const Route* plain = nullptr;
    for (const Route& r : m_routes) {
        if (r.path != req.path)
            continue;
        if (!r.query.isEmpty()) {
            if (r.query == req.query)
                return &r;
        } else if (!plain) {
            plain = &r;
        }
    }
    return plain;
}

void LoopbackServer::answer(QTcpSocket* s, const Request& req)
{
    const Route* found = find(req);
    if (!found) {
        s->write(head(404, {{"Content-Type", "text/plain"}}, 9) + "not found");
        s->disconnectFromHost();
        return;
    }
    // A copy, so the answer no longer depends on the list of routes.
    const Route r = *found;
    // Becomes null once the socket is deleted, so a timer that fires after the client has gone
    // does nothing.
    QPointer<QTcpSocket> sock(s);
    switch (r.mode) {
    case Route::Silent:
        return;
    case Route::Truncated:
        // The explicit Content-Length keeps head() from adding its own, so the 0 passed as length
        // is never written.
        s->write(head(200, {{"Content-Type", "application/octet-stream"}, {"Content-Length", QByteArray::number(r.announced)}}, 0)
                 + r.body);
        s->flush();
        s->disconnectFromHost();
        return;
    case Route::Chunked: {
        s->write(head(200, r.headers, r.announce ? r.body.size() : -1));
        // Rounded up so that no bytes are left over: 10 bytes in 4 chunks go as 3, 3, 3 and 1. For
        // a short body the last pieces may be empty, yet the final one still closes the
        // connection.
        const qsizetype piece = (r.body.size() + r.chunks - 1) / r.chunks;
        for (int i = 0; i < r.chunks; ++i) {
            const QByteArray part = r.body.mid(i * piece, piece);
            const bool last = i == r.chunks - 1;
            // The head goes first, and the first piece follows one gap later; all timers are set
            // now, at one gap, two gaps and so on.
            QTimer::singleShot(r.gapMs * (i + 1), this, [sock, part, last] {
                if (!sock)
                    return;
                sock->write(part);
                sock->flush();
                if (last)
                    sock->disconnectFromHost();
            });
        }
        return;
    }
    case Route::Normal:
        break;
    }
    // A HEAD request gets the same head, with the length of the body it would have had, but no
    // body.
    const QByteArray data = head(r.status, r.headers, r.body.size()) + (req.method == "HEAD" ? QByteArray() : r.body);
    auto send = [sock, data] {
        if (!sock)
            return;
        sock->write(data);
        // Qt closes only after the pending bytes are written, so the answer is not cut off.
        sock->disconnectFromHost();
    };
    // Without a delay the answer is written before onData() returns.
    if (r.delayMs > 0)
        QTimer::singleShot(r.delayMs, this, send);
    else
        send();
}
