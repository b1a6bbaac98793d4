// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/credentialstore.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QEventLoop>
#include <QMap>
#include <QTimer>
#include <qt6keychain/keychain.h>

CredentialStore::~CredentialStore() = default;

CredentialStore::Stored MemoryCredentialStore::store(const QString& item, const QString& secret)
{
    if (!m_keyring)
        return Stored::NoKeyring;
    if (!m_unlocked)
        return Stored::NotUnlocked;
    m_items.insert(item, secret);
    return Stored::Kept;
}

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

const QString kSecretService = QStringLiteral("org.freedesktop.secrets");
// How long the bus may take to say what it holds; a keyring's own prompt is not counted here.
constexpr int kBusAnswerMs = 5000;

// Runs a keychain job to its end, which may wait for the user at the keyring's prompt. Returns
// false when it had not ended after `timeoutMs`; the job then finishes and deletes itself.
bool runJob(QKeychain::Job* job, int timeoutMs, QKeychain::Error* error)
{
    QEventLoop loop;
    bool finished = false;
    QObject::connect(job, &QKeychain::Job::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    timer.start(timeoutMs);
    job->setAutoDelete(false);
    job->start();
    if (!finished)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!finished) {
        // The keyring still works on it: deleting the job now would leave its answer nowhere.
        job->setAutoDelete(true);
        *error = QKeychain::OtherError;
        return false;
    }
    *error = job->error();
    job->deleteLater();
    return true;
}

} // namespace

bool KeychainCredentialStore::secretServiceOnBus()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface())
        return false;
    // KWallet answers for the keyring on KDE desktops that lack the secret service.
    const QStringList names = {kSecretService, QStringLiteral("org.kde.kwalletd6"), QStringLiteral("org.kde.kwalletd5")};
    for (const QString& name : names)
        if (bus.interface()->isServiceRegistered(name))
            return true;
    const QStringList activatable = bus.interface()->activatableServiceNames();
    for (const QString& name : names)
        if (activatable.contains(name))
            return true;
    return false;
}

// True when the keyring holds the item in a collection that is locked: asking for it again
// would bring the unlock prompt again. Searching asks nothing of the user.
bool KeychainCredentialStore::lockedInKeyring(const QString& item) const
{
    using Attributes = QMap<QString, QString>;
    qDBusRegisterMetaType<Attributes>();
    QDBusMessage call = QDBusMessage::createMethodCall(kSecretService, QStringLiteral("/org/freedesktop/secrets"),
                                                       QStringLiteral("org.freedesktop.Secret.Service"),
                                                       QStringLiteral("SearchItems"));
    // The attributes QtKeychain gives each secret: its key and its service.
    call << QVariant::fromValue(Attributes{{QStringLiteral("user"), item}, {QStringLiteral("server"), m_service}});
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, kBusAnswerMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() < 2)
        return false;
    return !qdbus_cast<QList<QDBusObjectPath>>(reply.arguments().at(1)).isEmpty();
}

CredentialStore::Stored KeychainCredentialStore::store(const QString& item, const QString& secret)
{
    if (!m_fallenBack) {
        auto* job = new QKeychain::WritePasswordJob(m_service);
        job->setKey(item);
        job->setTextData(secret);
        QKeychain::Error e;
        if (runJob(job, m_timeoutMs, &e) && e == QKeychain::NoError) {
            m_session.remove(item);
            m_unread.remove(item);
            m_unlockDeclined = false;
            return Stored::Kept;
        }
        if (!secretServiceOnBus())
            m_fallenBack = true;
    }
    // Held for this session only.
    m_session.store(item, secret);
    return m_fallenBack ? Stored::NoKeyring : Stored::NotUnlocked;
}

std::optional<QString> KeychainCredentialStore::read(const QString& item)
{
    if (auto s = m_session.read(item))
        return s;
    if (m_fallenBack)
        return std::nullopt;
    if (m_unlockDeclined && lockedInKeyring(item)) {
        m_unread.insert(item);
        return std::nullopt;
    }
    auto* job = new QKeychain::ReadPasswordJob(m_service);
    job->setKey(item);
    QKeychain::Error e;
    const bool answered = runJob(job, m_timeoutMs, &e);
    if (answered && e == QKeychain::NoError) {
        m_unread.remove(item);
        return job->textData();
    }
    if (answered && e == QKeychain::EntryNotFound) {
        // An unlock prompt the user cancelled looks the same as no such item.
        if (lockedInKeyring(item)) {
            m_unlockDeclined = true;
            m_unread.insert(item);
        }
        return std::nullopt;
    }
    if (!secretServiceOnBus())
        m_fallenBack = true;
    return std::nullopt;
}

bool KeychainCredentialStore::remove(const QString& item)
{
    const bool hadSession = m_session.remove(item);
    // What could not be read stays as it is: an empty value here says nothing about it.
    if (m_fallenBack || m_unread.contains(item))
        return hadSession;
    auto* job = new QKeychain::DeletePasswordJob(m_service);
    job->setKey(item);
    QKeychain::Error e;
    const bool answered = runJob(job, m_timeoutMs, &e);
    if (answered && (e == QKeychain::NoError || e == QKeychain::EntryNotFound))
        return true;
    if (!secretServiceOnBus())
        m_fallenBack = true;
    return hadSession;
}
