#pragma once
// Secrets (service passwords) by item name. Never written in clear by the store itself.
#include <QHash>
#include <QString>
#include <optional>
#include <utility>

class CredentialStore {
public:
    virtual ~CredentialStore();
    // True only once the store has confirmed that it holds the secret beyond this run (the
    // keyring answered); false leaves the caller to keep the secret where it was.
    virtual bool store(const QString& item, const QString& secret) = 0;
    virtual std::optional<QString> read(const QString& item) = 0;  // nullopt: none stored
    virtual bool remove(const QString& item) = 0;
    // True while secrets are kept in the system keyring (false: for this session only).
    virtual bool persistent() const = 0;

    // The user is told once a run that secrets cannot be protected: true the first time asked.
    bool firstUnprotectedSecret() { return !std::exchange(m_toldUnprotected, true); }

private:
    bool m_toldUnprotected = false;
};

// The test double and the session fallback: secrets in memory only. The double stands for a
// keyring that answers; with `setKeyring(false)` it stands for a machine without one and
// confirms nothing.
class MemoryCredentialStore : public CredentialStore {
public:
    bool store(const QString& item, const QString& secret) override;
    std::optional<QString> read(const QString& item) override;
    bool remove(const QString& item) override;
    bool persistent() const override { return false; }
    int count() const { return int(m_items.size()); }
    void setKeyring(bool answers) { m_keyring = answers; }

private:
    QHash<QString, QString> m_items;
    bool m_keyring = true;
};

// The system keyring through QtKeychain, waited for in a local event loop with a time-out.
// When no keyring answers, it asks no more this session: secrets stored then are held in
// memory for the session, and `store` says that they are not kept.
class KeychainCredentialStore : public CredentialStore {
public:
    explicit KeychainCredentialStore(const QString& service = QStringLiteral("KVR"), int timeoutMs = 5000);
    bool store(const QString& item, const QString& secret) override;
    std::optional<QString> read(const QString& item) override;
    bool remove(const QString& item) override;
    bool persistent() const override { return !m_fallenBack; }

private:
    QString m_service;
    int m_timeoutMs;
    bool m_fallenBack = false;
    MemoryCredentialStore m_session;
};
