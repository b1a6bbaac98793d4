// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// HTTP client of the program: named logical sockets on one QNetworkAccessManager.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <functional>

class QNetworkAccessManager;
class QNetworkReply;

// Reply headers in the order the server sent them.
using HeaderList = QList<QPair<QByteArray, QByteArray>>;

struct WebRequest {
    QUrl url;
    QByteArray method = "GET";        // "GET", "POST", "HEAD", ... (the URL connection sends any)
    HeaderList headers;               // sent in this order
    QByteArray body;                  // for POST/PUT
    int timeoutMs = 0;                // 0: no time-out (async); getSync uses 30 s when 0
    bool followRedirects = false;     // a redirect is returned as is unless asked
    int maxRedirects = 5;
    qint64 maxBytes = 32 * 1024 * 1024;  // larger replies are aborted and reported

    WebRequest() = default;
    WebRequest(const QUrl& u) : url(u) {}  // NOLINT: a URL alone is a plain GET
};

enum class WebError {
    None,             // an HTTP answer arrived (any status; look at `status`)
    Timeout,          // no complete answer within the time-out
    Network,          // refused, host not found, TLS failure, connection dropped, ...
    TooLarge,         // the reply passed `maxBytes`
    Aborted,          // cancelled, or superseded by a new request on the same socket
    RedirectRefused,  // asked to follow, but the target is not http/https or there were too many hops
    InvalidUrl,       // empty, relative or not http/https
    FileWrite,        // download: the file could not be written (the old file stays whole)
    LoopbackOnly,     // test mode: the host is not 127.0.0.1 / localhost
};

struct WebReply {
    QString socket;       // the logical socket it came through (empty for getSync)
    QUrl url;             // the URL asked for
    QUrl finalUrl;        // after followed redirects
    int status = 0;       // HTTP status, 0 when no answer came
    HeaderList headers;   // in the server's order
    QByteArray body;      // empty for downloads
    WebError error = WebError::None;
    QString errorText;

    bool ok() const { return error == WebError::None && status >= 200 && status < 300; }
    bool answered() const { return error == WebError::None && status > 0; }
    // First header of that name, compared without regard to case; empty when absent.
    QByteArray header(const QByteArray& name) const;
};

QString webErrorName(WebError e);

class WebClient : public QObject {
    Q_OBJECT
public:
    using ReplyHandler = std::function<void(const WebReply&)>;
    using ProgressHandler = std::function<void(qint64 received, qint64 total)>;  // total -1 when unknown

    explicit WebClient(QObject* parent = nullptr);
    ~WebClient() override;

    // Asynchronous request on the logical socket `socket`. A request still running on that socket is
    // aborted first and its handler gets WebError::Aborted. `onDone` runs exactly once, on the GUI
    // thread, unless `context` is destroyed first (then the request is aborted and nothing runs).
    void send(const QString& socket, const WebRequest& request, QObject* context, ReplyHandler onDone);
    void get(const QString& socket, const QUrl& url, QObject* context, ReplyHandler onDone);

    // Synchronous as the caller sees it: waits in a local event loop (the windows stay painted,
    // user input waits) until the answer or the time-out (request.timeoutMs, 30 s when 0).
    WebReply sendSync(const WebRequest& request);
    WebReply getSync(const QUrl& url, int timeoutMs);

    // GET into a file. The body is written through QSaveFile and committed only when the whole
    // reply arrived with a 2xx status, so a failed download leaves an existing file whole.
    void download(const QString& socket, const WebRequest& request, const QString& filePath,
                  QObject* context, ProgressHandler onProgress, ReplyHandler onDone);

    void abort(const QString& socket);  // handler gets WebError::Aborted
    void abortAll();
    bool isBusy(const QString& socket) const;

    // Headers added to every request before the request's own (e.g. "User-Agent").
    void setDefaultHeaders(const HeaderList& headers);
    HeaderList defaultHeaders() const;

    // Tests: refuse every host but 127.0.0.1 / localhost / ::1, so no test reaches outside.
    void setLoopbackOnly(bool on);
    bool loopbackOnly() const;

    QNetworkAccessManager* manager() const;

private:
    struct Job;
    quint64 start(const QString& socket, const WebRequest& request, QObject* context, bool toFile,
               const QString& filePath, ProgressHandler onProgress, ReplyHandler onDone);
    void issue(Job* job);
    void onReadyRead(Job* job);
    void onFinished(Job* job);
    void finish(Job* job, WebReply reply);
    void cancel(Job* job, WebError why, const QString& text);
    WebError checkUrl(const QUrl& url, QString* text) const;

    QNetworkAccessManager* m_manager;
    QHash<QString, Job*> m_busy;   // named socket -> running job
    QList<Job*> m_jobs;            // every running job (named or not)
    HeaderList m_defaultHeaders;
    bool m_loopbackOnly = false;
    quint64 m_serial = 0;
};
