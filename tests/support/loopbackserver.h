// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An HTTP/1.1 server on 127.0.0.1 for network tests. Runs in the test's own event loop: a
// synchronous request waits in a local event loop, so this server still answers it.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QUrl>
#include <functional>

class QTcpServer;
class QTcpSocket;

class LoopbackServer : public QObject {
    Q_OBJECT
public:
    using Headers = QList<QPair<QByteArray, QByteArray>>;

    struct Request {
        QByteArray method;
        QString path;        // decoded path, "/quotes.csv"
        QString query;       // raw query without "?", "s=IBM&f=x"
        Headers headers;     // as received, in order
        QByteArray body;
    };

    explicit LoopbackServer(QObject* parent = nullptr);
    ~LoopbackServer() override;

    bool listen(quint16 port = 0);   // 0: any free port; called by the constructor
    quint16 port() const;
    QUrl base() const;                                // "http://127.0.0.1:<port>", https under TLS
    QUrl url(const QString& pathAndQuery) const;      // base + "/quotes.csv?s=IBM"

    // A route matches the path exactly and, when `query` is not empty, the query exactly.
    // A route with a query wins over one without. Unknown paths get 404 "not found".
    // The server adds Content-Length (unless the headers have it) and "Connection: close".
    void addRoute(const QString& path, int status, const Headers& headers, const QByteArray& body,
                  int delayMs = 0);
    void addRoute(const QString& path, const QString& query, int status, const Headers& headers,
                  const QByteArray& body, int delayMs = 0);
    // 200 with the content of a file of tests/fixtures (relative name) or an absolute path.
    void addFile(const QString& path, const QString& fixture, const QByteArray& contentType = "text/plain",
                 int delayMs = 0);
    // Reads the request and never answers (the connection stays open).
    void addSilent(const QString& path, const QString& query = {});
    // Sends the head and `sent` bytes of a body announced as `announced` bytes, then closes.
    void addTruncated(const QString& path, const QByteArray& sent, qint64 announced);
    // A body sent in `chunks` pieces `gapMs` apart (to watch download progress). Without
    // `announceLength` no Content-Length is sent and the body ends when the connection closes.
    void addChunked(const QString& path, const QByteArray& body, int chunks, int gapMs,
                    const QByteArray& contentType = "application/octet-stream", bool announceLength = true);
    void clearRoutes();

    // Certificates a test makes with the openssl tool: an authority of its own and a server
    // certificate for 127.0.0.1 and localhost signed by it (PEM files in `folder`).
    struct TlsFiles {
        QString caFile, certFile, keyFile;
        QString error;   // empty when the files were made
    };
    static TlsFiles MakeTestCertificates(const QString& folder);
    // Answers over TLS from now on, with that certificate and key, on a new port; false when
    // they cannot be read.
    bool useTls(const TlsFiles& files);
    // Called with each request before it is answered; it may change the routes for it (a
    // server that answers at random sets one route for the path in hand).
    std::function<void(const Request&)> beforeAnswer;

    QList<Request> requests() const { return m_requests; }
    int requestCount() const { return int(m_requests.size()); }
    Request lastRequest() const;

private:
    struct Route {
        QString path, query;
        int status = 200;
        Headers headers;
        QByteArray body;
        int delayMs = 0;
        enum Mode { Normal, Silent, Truncated, Chunked } mode = Normal;
        qint64 announced = 0;
        int chunks = 1;
        int gapMs = 0;
        bool announce = true;
    };
    void onConnection();
    void onData(QTcpSocket* s);
    void answer(QTcpSocket* s, const Request& req);
    const Route* find(const Request& req) const;

    QTcpServer* m_server;
    bool m_tls = false;
    QList<Route> m_routes;
    QList<Request> m_requests;
    QHash<QTcpSocket*, QByteArray> m_buffers;
};
