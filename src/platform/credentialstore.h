// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Secrets (service passwords) by item name. Never written in clear by the store itself.
#include <QHash>
#include <QSet>
#include <QString>
#include <optional>
#include <utility>

class CredentialStore {
public:
    // What became of a secret handed to `store`.
    enum class Stored {
        Kept,         // the keyring confirmed that it holds it beyond this run
        NoKeyring,    // no keyring on this machine: the caller keeps the secret where it was
        NotUnlocked,  // the keyring answered but was not unlocked (its prompt cancelled): this
                      // session only, and no reason to write the secret anywhere in clear
    };

    virtual ~CredentialStore();
    virtual Stored store(const QString& item, const QString& secret) = 0;
    virtual std::optional<QString> read(const QString& item) = 0;  // nullopt: none stored
    virtual bool remove(const QString& item) = 0;
    // True while secrets are kept in the system keyring (false: for this session only).
    virtual bool persistent() const = 0;
    // True once the user has left the keyring locked when it asked to unlock it for a read.
    virtual bool unlockDeclined() const { return false; }

    // The user is told once a run that secrets cannot be protected: true the first time asked.
    bool firstUnprotectedSecret() { return !std::exchange(m_toldUnprotected, true); }

private:
    bool m_toldUnprotected = false;
};

// The test double and the session fallback: secrets in memory only. The double stands for a
// keyring that answers; with `setKeyring(false)` for a machine without one, with
// `setUnlocked(false)` for a keyring whose prompt the user cancels. Either confirms nothing.
class MemoryCredentialStore : public CredentialStore {
public:
    Stored store(const QString& item, const QString& secret) override;
    std::optional<QString> read(const QString& item) override;
    bool remove(const QString& item) override;
    bool persistent() const override { return false; }
    int count() const { return int(m_items.size()); }
    void setKeyring(bool answers) { m_keyring = answers; }
    void setUnlocked(bool unlocked) { m_unlocked = unlocked; }

private:
    QHash<QString, QString> m_items;
    bool m_keyring = true;
    bool m_unlocked = true;
};

// The system keyring (the Secret Service on the session bus) through QtKeychain, waited for
// in a local event loop. A keyring that asks the user first (to create a keyring or unlock
// it) is waited for as long as the user takes, up to `timeoutMs`. Only a session bus with no
// secret service at all is "no keyring": then it asks no more this session, and secrets stored
// are held in memory for the session.
class KeychainCredentialStore : public CredentialStore {
public:
    explicit KeychainCredentialStore(const QString& service = QStringLiteral("KVR"), int timeoutMs = 10 * 60 * 1000);
    Stored store(const QString& item, const QString& secret) override;
    std::optional<QString> read(const QString& item) override;
    bool remove(const QString& item) override;
    bool persistent() const override { return !m_fallenBack; }
    bool unlockDeclined() const override { return m_unlockDeclined; }

    // True when the session bus offers a secret service (running or to be started).
    static bool secretServiceOnBus();

private:
    bool lockedInKeyring(const QString& item) const;

    QString m_service;
    int m_timeoutMs;
    bool m_fallenBack = false;
    // The user left the keyring locked when it asked to unlock it for a read: further reads of
    // this run ask no more, and items that could not be read are left alone.
    bool m_unlockDeclined = false;
    QSet<QString> m_unread;
    MemoryCredentialStore m_session;
};
