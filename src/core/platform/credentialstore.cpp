/*
 * Keeps secrets by item name in the system keyring, with a memory store as fallback. Each keyring
 * call runs one job through `runJob`, which blocks until an answer or the time-out. A keyring that
 * does not answer or cannot be used sets `m_fallenBack`, which is not cleared here; from then on
 * the calls use `m_session` alone.
 */
#include "core/platform/credentialstore.h"

#include <QEventLoop>
#include <QTimer>
#include <qt6keychain/keychain.h>

CredentialStore::~CredentialStore() = default;

bool MemoryCredentialStore::store(const QString& item, const QString& secret)
{
    if (!m_keyring)
        return false;
    m_items.insert(item, secret);
    return true;
}

// An empty secret that was stored comes back as a value, not as nullopt.
std::optional<QString> MemoryCredentialStore::read(const QString& item)
{
    auto it = m_items.constFind(item);
    if (it == m_items.constEnd())
        return std::nullopt;
    return *it;
}

bool MemoryCredentialStore::remove(const QString& item) { return m_items.remove(item) > 0; }

KeychainCredentialStore::KeychainCredentialStore(const QString& service, int timeoutMs)
    : m_service(service), m_timeoutMs(timeoutMs)
{
}

namespace {
// Runs a keychain job to its end or the time-out. Returns false when no keyring answered.
bool runJob(QKeychain::Job* job, int timeoutMs, QKeychain::Error* error)
{
    QEventLoop loop;
    bool finished = false;
    // `loop` is the context object, so the connection ends with it: a job finishing after the
    // time-out cannot touch these locals.
    QObject::connect(job, &QKeychain::Job::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    timer.start(timeoutMs);
    // The callers read the error or the text after the job finishes, so it must not delete itself;
    // they call `deleteLater` instead.
    job->setAutoDelete(false);
    job->start();
    // A job may finish inside `start()`. Its `quit()` would then come before `exec()` and be lost,
    // leaving the loop to wait for the timer.
    if (!finished)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!finished) {
        *error = QKeychain::NoBackendAvailable;
        return false;
    }
    *error = job->error();
    return true;
}

// A refusal by the user counts too, so one refused prompt stops further ones. EntryNotFound does
// not: the keyring answered.
bool noKeyring(QKeychain::Error e)
{
    return e == QKeychain::NoBackendAvailable || e == QKeychain::NotImplemented || e == QKeychain::OtherError
           || e == QKeychain::AccessDenied || e == QKeychain::AccessDeniedByUser;
}
}  // namespace

bool KeychainCredentialStore::store(const QString& item, const QString& secret)
{
    if (!m_fallenBack) {
        auto* job = new QKeychain::WritePasswordJob(m_service);
        job->setKey(item);
        job->setTextData(secret);
        QKeychain::Error e;
        const bool answered = runJob(job, m_timeoutMs, &e);
        job->deleteLater();
        if (answered && e == QKeychain::NoError) {
            // `read` looks in the session first, so a copy left there would hide the new secret.
            m_session.remove(item);
            return true;
        }
        // The keyring works but rejected this item: nothing is held in memory and later calls
        // still ask it.
        if (answered && !noKeyring(e))
            return false;
        m_fallenBack = true;
    }
    // Held for this session only: the caller keeps it where it was.
    m_session.store(item, secret);
    return false;
}

std::optional<QString> KeychainCredentialStore::read(const QString& item)
{
    if (auto s = m_session.read(item))
        return s;
    // After a fallback, secrets kept in the keyring by earlier runs read as none.
    if (m_fallenBack)
        return std::nullopt;
    auto* job = new QKeychain::ReadPasswordJob(m_service);
    job->setKey(item);
    QKeychain::Error e;
    const bool answered = runJob(job, m_timeoutMs, &e);
    std::optional<QString> out;
    if (answered && e == QKeychain::NoError)
        out = job->textData();
    job->deleteLater();
    if (!answered || noKeyring(e))
        m_fallenBack = true;
    return out;
}

bool KeychainCredentialStore::remove(const QString& item)
{
    const bool hadSession = m_session.remove(item);
    if (m_fallenBack)
        return hadSession;
    auto* job = new QKeychain::DeletePasswordJob(m_service);
    job->setKey(item);
    QKeychain::Error e;
    const bool answered = runJob(job, m_timeoutMs, &e);
    job->deleteLater();
    if (!answered || noKeyring(e)) {
        m_fallenBack = true;
        return hadSession;
    }
    // An entry the keyring does not have counts as removed, whereas the memory store returns false
    // for an unknown item.
    return hadSession || e == QKeychain::NoError || e == QKeychain::EntryNotFound;
}
