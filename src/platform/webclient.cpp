// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/webclient.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QDir>
#include <QSaveFile>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTimer>
#include <memory>
#include <optional>

namespace {
// Runs each HTTP request as a Job, from start() to finish(), which unlists it, deletes it and then
// calls its handler. start() registers the job and issue() sends it; the reply's signals lead to
// onReadyRead() and onFinished(), and a followed redirect goes back through issue() with the same
// job. Time-outs, aborts and refused URLs end through cancel(). m_jobs tells which Job pointers
// are still alive, so it has to be checked after a call that may have run a handler. sendSync()
// wraps the same path in a local event loop.
constexpr int kDefaultSyncTimeoutMs = 30000;

bool isWebScheme(const QUrl& url)
{
    const QString s = url.scheme().toLower();
    return s == QLatin1String("http") || s == QLatin1String("https");
}

// QUrl::host() gives an IPv6 address without its brackets, hence "::1" and not "[::1]".
bool isLoopbackHost(const QString& host)
{
    const QString h = host.toLower();
    return h == QLatin1String("localhost") || h == QLatin1String("::1") || h.startsWith(QLatin1String("127."));
}

// Error texts may be shown to the user: keep a query or user info (credentials) out of them.
QString withoutSecrets(QString text, const QUrl& url)
{
    const QUrl safe = url.adjusted(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment);
    for (const QString& form : {url.toString(), url.toString(QUrl::FullyEncoded), url.toDisplayString()})
        if (!form.isEmpty())
            text.replace(form, safe.toDisplayString());
    return text;
}

// "User-Agent:" and "User-Agent" name the same header.
QByteArray cleanHeaderName(const QByteArray& name)
{
    // Trimmed again after the colons go: "User-Agent : " becomes "User-Agent :", then "User-Agent
    // ", then "User-Agent".
    QByteArray n = name.trimmed();
    while (n.endsWith(':'))
        n.chop(1);
    return n.trimmed();
}
}  // namespace

QByteArray WebReply::header(const QByteArray& name) const
{
    // A header sent several times, such as Set-Cookie, yields its first value here; walk `headers`
    // for the others.
    for (const auto& h : headers)
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    return {};
}

QString webErrorName(WebError e)
{
    switch (e) {
    case WebError::None: return QStringLiteral("none");
    case WebError::Timeout: return QStringLiteral("time-out");
    case WebError::Network: return QStringLiteral("network error");
    case WebError::TooLarge: return QStringLiteral("reply too large");
    case WebError::Aborted: return QStringLiteral("aborted");
    case WebError::RedirectRefused: return QStringLiteral("redirect refused");
    case WebError::InvalidUrl: return QStringLiteral("invalid URL");
    case WebError::FileWrite: return QStringLiteral("file write failed");
    case WebError::LoopbackOnly: return QStringLiteral("host refused in test mode");
    }
    return {};
}

// State of one request across all its redirects. The client owns it through m_jobs; the lambdas
// connected to the reply and timer hold raw pointers to it, so those connections must be cut
// before it is deleted.
struct WebClient::Job {
    quint64 id = 0;
    QString socket;
    WebRequest request;
    // `context` is null both when none was given and when it has been destroyed; this flag tells
    // the two apart in finish().
    bool hasContext = false;
    QPointer<QObject> context;
    QMetaObject::Connection contextConn;
    bool toFile = false;
    QString filePath;
    // Stays null until a 2xx answer to a download, so redirects and error pages never touch the
    // target file.
    std::unique_ptr<QSaveFile> file;
    ProgressHandler onProgress;
    ReplyHandler onDone;
    QNetworkReply* reply = nullptr;
    QTimer* timer = nullptr;
    // The URL of the present hop; request.url keeps the one first asked for, and finish() reports
    // both.
    QUrl current;
    int hops = 0;
    int status = 0;
    bool following = false;   // the current answer is a redirect we will follow
    qint64 received = 0;
    qint64 total = -1;
    QByteArray body;
};

WebClient::WebClient(QObject* parent) : QObject(parent), m_manager(new QNetworkAccessManager(this))
{
    // Redirects are followed by onFinished() itself, so that every hop passes the hop limit and
    // checkUrl().
    m_manager->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

WebClient::~WebClient()
{
    // Handlers of requests still running are not called: their owners are going away with us.
    const auto jobs = m_jobs;
    for (Job* job : jobs) {
        if (job->reply) {
            // Disconnect before abort(): aborting emits finished(), which would run onFinished()
            // on a job being torn down.
            job->reply->disconnect(this);
            job->reply->abort();
            job->reply->deleteLater();
        }
        if (job->file)
            job->file->cancelWriting();
        QObject::disconnect(job->contextConn);
        delete job;
    }
    m_jobs.clear();
    m_busy.clear();
}

void WebClient::send(const QString& socket, const WebRequest& request, QObject* context, ReplyHandler onDone)
{
    start(socket, request, context, false, {}, {}, std::move(onDone));
}

void WebClient::get(const QString& socket, const QUrl& url, QObject* context, ReplyHandler onDone)
{
    start(socket, WebRequest(url), context, false, {}, {}, std::move(onDone));
}

void WebClient::download(const QString& socket, const WebRequest& request, const QString& filePath,
                         QObject* context, ProgressHandler onProgress, ReplyHandler onDone)
{
    start(socket, request, context, true, filePath, std::move(onProgress), std::move(onDone));
}

WebReply WebClient::sendSync(const WebRequest& request)
{
    WebRequest r = request;
    // The wait below needs an end even if the server stays silent: 0 or a negative value becomes
    // 30000 ms, while 1500 stays 1500.
    if (r.timeoutMs <= 0)
        r.timeoutMs = kDefaultSyncTimeoutMs;
    WebReply result;
    bool done = false;
    QEventLoop loop;
    // The handler writes to this function's locals by reference, so the job must be finished
    // before the function returns. No socket name is given, so the request neither supersedes
    // another nor shows in isBusy().
    const quint64 id = start(QString(), r, nullptr, false, {}, {}, [&](const WebReply& reply) {
        result = reply;
        done = true;
        loop.quit();
    });
    // User input waits so that nothing re-enters the caller; painting and sockets go on.
    while (!done) {
        // quit() can also come from outside the handler, so `done`, not the return of exec(),
        // tells whether the answer is there.
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        if (done)
            break;
        // Only the program's quit ends this loop without an answer, and after it every exec()
        // returns at once: waiting on would spin for ever. The request is abandoned.
        for (Job* job : std::as_const(m_jobs))
            if (job->id == id) {
                // Runs the handler above before returning, which fills `result` and sets `done`.
                // It also removes the job from the list being walked, so the loop must be left at
                // once.
                cancel(job, WebError::Aborted, QStringLiteral("The program is closing"));
                break;
            }
        if (!done) {
            result.error = WebError::Aborted;
            result.errorText = QStringLiteral("The program is closing");
            break;
        }
    }
    return result;
}

WebReply WebClient::getSync(const QUrl& url, int timeoutMs)
{
    WebRequest r(url);
    r.timeoutMs = timeoutMs;
    return sendSync(r);
}

void WebClient::abort(const QString& socket)
{
    // value() gives null for a name that is not busy, so aborting an idle socket does nothing.
    if (Job* job = m_busy.value(socket))
        cancel(job, WebError::Aborted, QStringLiteral("Request aborted"));
}

void WebClient::abortAll()
{
    // Works on a copy, since each cancel() shortens m_jobs and runs a handler that may abort
    // further jobs; the contains() test skips those already deleted.
    const auto jobs = m_jobs;
    for (Job* job : jobs)
        if (m_jobs.contains(job))
            cancel(job, WebError::Aborted, QStringLiteral("Request aborted"));
}

bool WebClient::isBusy(const QString& socket) const { return m_busy.contains(socket); }
// Read by issue() at each hop, so a change also reaches a running request when it next follows a
// redirect.
void WebClient::setDefaultHeaders(const HeaderList& headers) { m_defaultHeaders = headers; }
HeaderList WebClient::defaultHeaders() const { return m_defaultHeaders; }
void WebClient::setLoopbackOnly(bool on) { m_loopbackOnly = on; }
bool WebClient::loopbackOnly() const { return m_loopbackOnly; }
// Requests made directly on this manager get none of the default headers, size limits or loopback
// check of this class.
QNetworkAccessManager* WebClient::manager() const { return m_manager; }

// Used for the first URL and again for each redirect target. `text` is written only when the
// result is not None.
WebError WebClient::checkUrl(const QUrl& url, QString* text) const
{
    if (!url.isValid() || url.isRelative() || url.host().isEmpty() || !isWebScheme(url)) {
        *text = QStringLiteral("Not an http or https address");
        return WebError::InvalidUrl;
    }
    if (m_loopbackOnly && !isLoopbackHost(url.host())) {
        *text = QStringLiteral("Only loopback hosts may be reached");
        return WebError::LoopbackOnly;
    }
    return WebError::None;
}

// Registers the job, then either sends it or schedules its refusal. The returned id stays valid as
// a name after the job is gone, whereas a Job pointer does not.
quint64 WebClient::start(const QString& socket, const WebRequest& request, QObject* context, bool toFile,
                         const QString& filePath, ProgressHandler onProgress, ReplyHandler onDone)
{
    // One logical socket per name. A loop, since an aborted request's handler may itself send.
    while (!socket.isEmpty() && m_busy.contains(socket))
        abort(socket);

    auto* job = new Job;
    // Counting starts at 1 and ids are not reused, so a late lambda that looks for its id cannot
    // hit a newer job that got the same address.
    job->id = ++m_serial;
    job->socket = socket;
    job->request = request;
    job->hasContext = context != nullptr;
    job->context = context;
    job->toFile = toFile;
    job->filePath = filePath;
    job->onProgress = std::move(onProgress);
    job->onDone = std::move(onDone);
    job->current = request.url;
    m_jobs.append(job);
    if (!socket.isEmpty())
        m_busy.insert(socket, job);

    if (context) {
        const quint64 id = job->id;
        job->contextConn = connect(context, &QObject::destroyed, this, [this, id] {
            for (Job* j : std::as_const(m_jobs))
                if (j->id == id) {
                    // Cleared before cancel(), which would otherwise hand the Aborted reply to a
                    // handler whose owner is being destroyed. Return right after it, as the list
                    // has changed under the loop.
                    j->onDone = nullptr;  // nobody left to tell
                    cancel(j, WebError::Aborted, QStringLiteral("Owner closed"));
                    return;
                }
        });
    }

    QString text;
    WebError bad = checkUrl(request.url, &text);
    if (bad == WebError::None && toFile && filePath.isEmpty()) {
        bad = WebError::FileWrite;
        text = QStringLiteral("No file to download into");
    }
    if (bad != WebError::None) {
        // Reported later, like any other answer, so callers never see their handler run inside send().
        const quint64 id = job->id;
        // Until this fires the job counts as running: isBusy() is true, and an abort() in between
        // makes the answer Aborted instead of `bad`. The id lookup then finds nothing.
        QTimer::singleShot(0, this, [this, id, bad, text] {
            for (Job* j : std::as_const(m_jobs))
                if (j->id == id) {
                    cancel(j, bad, text);
                    return;
                }
        });
        return job->id;
    }

    if (request.timeoutMs > 0) {
        // Started once per job and not renewed in issue(), so all hops share the limit: with 5000
        // ms, a redirect answered after 4000 leaves 1000 for the rest.
        job->timer = new QTimer(this);
        job->timer->setSingleShot(true);
        connect(job->timer, &QTimer::timeout, this, [this, job] {
            cancel(job, WebError::Timeout, QStringLiteral("No answer within %1 ms").arg(job->request.timeoutMs));
        });
        job->timer->start(request.timeoutMs);
    }
    // Copied first, so that the return value does not depend on the job after issue().
    const quint64 id = job->id;
    issue(job);
    return id;
}

namespace {
// The TLS set-up of every request when SSL_CERT_FILE or SSL_CERT_DIR names trusted
// authorities: the system's store with those added; nothing when neither is set.
std::optional<QSslConfiguration> ConfiguredTrust()
{
    // OpenSSL's own variables name the trusted authorities where the system keeps them
    // elsewhere (or a site's own authority): a file of certificates, and folders of them.
    const QByteArray file = qgetenv("SSL_CERT_FILE");
    const QByteArray dirs = qgetenv("SSL_CERT_DIR");
    if (file.isEmpty() && dirs.isEmpty())
        return std::nullopt;
    // Kept between calls and rebuilt when either variable changes. The key holds both values, e.g.
    // "/a/ca.pem\n/x:/y"; it contains at least the newline, so it differs from the empty initial
    // cachedFor and the first call loads.
    static QByteArray cachedFor;
    static QSslConfiguration cached;
    const QByteArray key = file + '\n' + dirs;
    if (cachedFor != key) {
        QList<QSslCertificate> trusted = QSslConfiguration::systemCaCertificates();
        if (!file.isEmpty())
            trusted += QSslCertificate::fromPath(QString::fromLocal8Bit(file), QSsl::Pem);
        // "/x:/y" names two folders; in each, the files matching "*" are read as PEM.
        for (const QString& dir : QString::fromLocal8Bit(dirs).split(QLatin1Char(':'), Qt::SkipEmptyParts))
            trusted += QSslCertificate::fromPath(QDir(dir).filePath(QStringLiteral("*")), QSsl::Pem,
                                                 QSslCertificate::PatternSyntax::Wildcard);
        cached = QSslConfiguration::defaultConfiguration();
        cached.setCaCertificates(trusted);
        cachedFor = key;
    }
    return cached;
}
}  // namespace

void WebClient::issue(Job* job)
{
    QNetworkRequest r(job->current);
    // Reading the trusted authorities costs a few hundred milliseconds: a plain http request
    // never pays it.
    if (job->current.scheme() == QLatin1String("https"))
        if (const std::optional<QSslConfiguration> trust = ConfiguredTrust())
            r.setSslConfiguration(*trust);
    r.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // setRawHeader() replaces an earlier value of the same name, so the request's own headers, set
    // second, win over the defaults.
    for (const auto& h : m_defaultHeaders)
        r.setRawHeader(cleanHeaderName(h.first), h.second);
    for (const auto& h : job->request.headers)
        r.setRawHeader(cleanHeaderName(h.first), h.second);

    // Cleared for every hop, so a redirect's length and byte count are not charged to the final
    // answer. `hops` and the timer carry on.
    job->status = 0;
    job->following = false;
    job->received = 0;
    job->total = -1;
    job->body.clear();

    // An empty method means GET. Only the custom branch, which also serves POST, passes the body
    // on.
    const QByteArray method = job->request.method.isEmpty() ? QByteArray("GET") : job->request.method.toUpper();
    QNetworkReply* reply;
    if (method == "GET")
        reply = m_manager->get(r);
    else if (method == "HEAD")
        reply = m_manager->head(r);
    else
        reply = m_manager->sendCustomRequest(r, method, job->request.body);
    job->reply = reply;

    // The raw `job` is valid here because finish(), the destructor and the redirect step
    // disconnect the reply before the job is deleted or moves on.
    connect(reply, &QNetworkReply::metaDataChanged, this, [this, job] {
        const QVariant st = job->reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        job->status = st.isValid() ? st.toInt() : 0;
        // A 3xx without a Location header, or one the caller did not ask to follow, is treated as
        // the final answer.
        job->following = job->request.followRedirects && job->status >= 300 && job->status < 400
                         && job->reply->hasRawHeader("Location");
        const QVariant len = job->reply->header(QNetworkRequest::ContentLengthHeader);
        job->total = len.isValid() ? len.toLongLong() : -1;
        // Refuses on the announced length before the body is read. A length equal to maxBytes
        // still passes; onReadyRead() counts the real bytes for replies that announce none.
        if (!job->following && job->total > job->request.maxBytes) {
            cancel(job, WebError::TooLarge,
                   QStringLiteral("Reply of %1 bytes passes the limit of %2").arg(job->total).arg(job->request.maxBytes));
            return;
        }
        // The signal may come more than once, so an already open file is kept.
        if (job->toFile && !job->following && job->status >= 200 && job->status < 300 && !job->file) {
            job->file = std::make_unique<QSaveFile>(job->filePath);
            if (!job->file->open(QIODevice::WriteOnly))
                cancel(job, WebError::FileWrite, job->file->errorString());
        }
    });
    connect(reply, &QNetworkReply::readyRead, this, [this, job] { onReadyRead(job); });
    connect(reply, &QNetworkReply::finished, this, [this, job] { onFinished(job); });
}

void WebClient::onReadyRead(Job* job)
{
    // Read before the test for a redirect, so that a redirect's body is drained and dropped.
    const QByteArray data = job->reply->readAll();
    if (data.isEmpty() || job->following)
        return;  // a redirect's own body is not the answer
    job->received += data.size();
    // cancel() deletes the job, so each branch that calls it must return without touching `job`
    // again.
    if (job->received > job->request.maxBytes) {
        cancel(job, WebError::TooLarge, QStringLiteral("Reply passes the limit of %1 bytes").arg(job->request.maxBytes));
        return;
    }
    if (!job->toFile) {
        job->body += data;
        return;
    }
    if (!job->file)
        return;  // an error page is not written over the file
    if (job->file->write(data) != data.size()) {
        cancel(job, WebError::FileWrite, job->file->errorString());
        return;
    }
    // Must stay the last step: the handler may abort this very request, which deletes the job.
    if (job->onProgress)
        job->onProgress(job->received, job->total);
}

void WebClient::onFinished(Job* job)
{
    // Bytes may still be unread when finished() arrives. Taking them can end the job (limit
    // passed, write failed, aborted by the progress handler), so its presence is checked before
    // going on.
    if (job->reply->bytesAvailable() > 0) {
        onReadyRead(job);
        if (!m_jobs.contains(job))
            return;
    }
    QNetworkReply* reply = job->reply;
    const QVariant st = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    job->status = st.isValid() ? st.toInt() : 0;

    // Status 0 means no HTTP answer came. Qt also sets an error for statuses such as 404, but
    // those have a status and go on to the handler as answers with WebError::None.
    if (job->status == 0) {
        const auto err = reply->error();
        cancel(job, err == QNetworkReply::TimeoutError ? WebError::Timeout : WebError::Network,
               withoutSecrets(reply->errorString(), job->current));
        return;
    }
    // A body cut short by a dropped connection is not an answer.
    if (reply->error() == QNetworkReply::RemoteHostClosedError || reply->error() == QNetworkReply::ProtocolFailure
        || (job->total >= 0 && !reply->hasRawHeader("Content-Encoding") && !job->following && job->received < job->total
            && job->request.method.toUpper() != "HEAD")) {
        // Fewer bytes than announced means a cut reply: 700 of 1000, say. The count is not
        // compared for HEAD, which announces a length without sending a body, or with
        // Content-Encoding, where Qt may deliver decompressed data while the length counts the
        // compressed bytes.
        cancel(job, WebError::Network, QStringLiteral("Connection closed before the whole reply arrived"));
        return;
    }

    if (job->following) {
        const QUrl target = job->current.resolved(QUrl::fromEncoded(reply->rawHeader("Location")));
        QString text;
        if (!isWebScheme(target)) {
            cancel(job, WebError::RedirectRefused, QStringLiteral("Redirect to a scheme other than http or https refused"));
            return;
        }
        // With maxRedirects 5, five redirects are followed and the sixth finds hops at 5 and is
        // refused; 0 refuses the first.
        if (job->hops >= job->request.maxRedirects) {
            cancel(job, WebError::RedirectRefused, QStringLiteral("Too many redirects"));
            return;
        }
        const WebError bad = checkUrl(target, &text);
        if (bad != WebError::None) {
            // InvalidUrl is kept for the address the caller gave; a bad target counts as a refused
            // redirect, while LoopbackOnly is passed on as it is.
            cancel(job, bad == WebError::InvalidUrl ? WebError::RedirectRefused : bad, text);
            return;
        }
        // 303 asks for the result to be fetched with GET. Other redirect statuses repeat the same
        // method and body.
        if (job->status == 303)
            job->request.method = "GET";
        ++job->hops;
        job->current = target;
        // The old reply must not signal into the job once issue() has given it a new one. It is
        // deleted later because this code runs inside its finished() signal.
        reply->disconnect(this);
        reply->deleteLater();
        job->reply = nullptr;
        issue(job);
        return;
    }

    WebReply out;
    out.status = job->status;
    for (const auto& p : reply->rawHeaderPairs())
        out.headers.append(p);
    if (!job->toFile) {
        out.body = job->body;
    } else if (job->status >= 200 && job->status < 300) {
        // Opens the file now if the headers did not lead to it, so that a 2xx reply with no body
        // still produces one.
        if (!job->file) {
            job->file = std::make_unique<QSaveFile>(job->filePath);
            if (!job->file->open(QIODevice::WriteOnly)) {
                cancel(job, WebError::FileWrite, job->file->errorString());
                return;
            }
        }
        // commit() puts the new content in place of the old file. On failure the reply keeps its
        // status, say 200, but ok() is false because `error` is set.
        if (!job->file->commit()) {
            out.error = WebError::FileWrite;
            out.errorText = job->file->errorString();
        }
        // Dropped here so that finish() finds no file left to cancel.
        job->file.reset();
    } else if (job->file) {
        job->file->cancelWriting();
    }
    finish(job, std::move(out));
}

// Ends a job early with status 0 and a reason. The membership test only compares pointers, so a
// job that has already been deleted is harmless to pass. The handler runs before this returns, and
// `job` is gone afterwards.
void WebClient::cancel(Job* job, WebError why, const QString& text)
{
    if (!m_jobs.contains(job))
        return;
    WebReply out;
    out.status = 0;
    out.error = why;
    out.errorText = text;
    finish(job, std::move(out));
}

void WebClient::finish(Job* job, WebReply out)
{
    // Unlisted before the handler runs, so that the handler can send on the same socket without
    // aborting the job it is being told about.
    m_jobs.removeOne(job);
    if (!job->socket.isEmpty() && m_busy.value(job->socket) == job)
        m_busy.remove(job->socket);
    if (job->reply) {
        // Disconnected first, since abort() emits finished() and would enter onFinished() again
        // for this job.
        job->reply->disconnect(this);
        if (job->reply->isRunning())
            job->reply->abort();
        job->reply->deleteLater();
    }
    if (job->timer) {
        // A time-out firing after this point would use a deleted job.
        job->timer->stop();
        job->timer->deleteLater();
    }
    if (job->file)
        job->file->cancelWriting();  // only a whole 2xx reply is committed
    QObject::disconnect(job->contextConn);

    out.socket = job->socket;
    out.url = job->request.url;
    out.finalUrl = job->current;
    // Moved out, as the job is deleted before the call. In this way the handler may start, abort
    // or wait for other requests while no half-finished job is left behind.
    ReplyHandler handler = std::move(job->onDone);
    // Nothing is delivered when a context was given and has since been destroyed; a request
    // without a context always reports to its handler if it has one.
    const bool deliver = handler && (!job->hasContext || job->context);
    delete job;
    if (deliver)
        handler(out);
}
