#pragma once
// Secrets (service passwords) by item name. Never written in clear anywhere.
#include <QHash>
#include <QString>
#include <functional>
#include <optional>

class CredentialStore {
public:
    virtual ~CredentialStore();
    virtual bool store(const QString& item, const QString& secret) = 0;
    virtual std::optional<QString> read(const QString& item) = 0;  // nullopt: none stored
    virtual bool remove(const QString& item) = 0;
    // True while secrets are kept in the system keyring (false: for this session only).
    virtual bool persistent() const = 0;
};

// The test double and the session fallback: secrets in memory only.
class MemoryCredentialStore : public CredentialStore {
public:
    bool store(const QString& item, const QString& secret) override;
    std::optional<QString> read(const QString& item) override;
    bool remove(const QString& item) override;
    bool persistent() const override { return false; }
    int count() const { return int(m_items.size()); }

private:
    QHash<QString, QString> m_items;
};

// The system keyring through QtKeychain, waited for in a local event loop with a time-out.
// When no keyring answers, it falls back to memory for the rest of the session and calls
// `onFallback` once with a message for the user.
class KeychainCredentialStore : public CredentialStore {
public:
    explicit KeychainCredentialStore(const QString& service = QStringLiteral("KVR"),
                                     std::function<void(const QString& message)> onFallback = {},
                                     int timeoutMs = 5000);
    bool store(const QString& item, const QString& secret) override;
    std::optional<QString> read(const QString& item) override;
    bool remove(const QString& item) override;
    bool persistent() const override { return !m_fallenBack; }
    void setFallbackHandler(std::function<void(const QString& message)> onFallback);

    static QString fallbackMessage();

private:
    void fallBack();
    QString m_service;
    std::function<void(const QString&)> m_onFallback;
    int m_timeoutMs;
    bool m_fallenBack = false;
    bool m_told = false;
    MemoryCredentialStore m_session;
};
