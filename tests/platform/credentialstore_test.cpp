// SPDX-License-Identifier: GPL-3.0-or-later
// Secrets by item name: the in-memory store, and the keyring store on a session bus of the
// test's own, with no secret service at all or with a gnome-keyring daemon of its own.
#include "platform/credentialstore.h"
#include "support/secretservice.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <memory>

using Stored = CredentialStore::Stored;
using Keyring = SecretServiceSession::Keyring;

TEST(MemoryCredentialStore, StoresReadsReplacesAndRemoves)
{
    MemoryCredentialStore s;
    EXPECT_FALSE(s.read("StockCentral").has_value());
    EXPECT_EQ(s.store("StockCentral", "pa55"), Stored::Kept);
    EXPECT_EQ(s.store("NAIC", ""), Stored::Kept);
    EXPECT_EQ(s.read("StockCentral").value_or("?"), QString("pa55"));
    ASSERT_TRUE(s.read("NAIC").has_value()) << "an empty secret is still a stored secret";
    EXPECT_EQ(*s.read("NAIC"), QString());
    EXPECT_EQ(s.store("StockCentral", "new"), Stored::Kept);
    EXPECT_EQ(*s.read("StockCentral"), QString("new"));
    EXPECT_EQ(s.count(), 2);
    EXPECT_TRUE(s.remove("StockCentral"));
    EXPECT_FALSE(s.remove("StockCentral"));
    EXPECT_FALSE(s.read("StockCentral").has_value());
    EXPECT_FALSE(s.persistent());

    // Standing for a machine without a keyring, or a keyring left locked, it keeps nothing.
    MemoryCredentialStore none;
    none.setKeyring(false);
    EXPECT_EQ(none.store("StockCentral", "pa55"), Stored::NoKeyring);
    EXPECT_FALSE(none.read("StockCentral").has_value());
    EXPECT_TRUE(none.firstUnprotectedSecret());
    EXPECT_FALSE(none.firstUnprotectedSecret());
    MemoryCredentialStore locked;
    locked.setUnlocked(false);
    EXPECT_EQ(locked.store("StockCentral", "pa55"), Stored::NotUnlocked);
    EXPECT_FALSE(locked.read("StockCentral").has_value());
}

namespace {

// Each case makes its keyring session first, before anything touches the bus.
class KeyringStore : public ::testing::Test {
protected:
    // False, the case skipped, when the session cannot be had here.
    bool start(Keyring keyring)
    {
        session = std::make_unique<SecretServiceSession>(keyring);
        return session->unavailable().isEmpty();
    }
    std::string unavailable() const { return session->unavailable().toStdString(); }

    static QStringList attributes(const char* item) { return {"user", item, "server", "KVR-test"}; }

    std::unique_ptr<SecretServiceSession> session;
};

} // namespace

// A bus with no secret service: the store holds secrets for the session and confirms none.
TEST_F(KeyringStore, WithoutKeyringHoldsSecretsForTheSessionButConfirmsNone)
{
    if (!start(Keyring::None))
        GTEST_SKIP() << unavailable();
    ASSERT_FALSE(KeychainCredentialStore::secretServiceOnBus());
    KeychainCredentialStore s(QStringLiteral("KVR-test"));
    EXPECT_EQ(s.store("Corvane", "s3cret-value"), Stored::NoKeyring);
    EXPECT_FALSE(s.persistent());
    EXPECT_EQ(s.read("Corvane").value_or("?"), QString("s3cret-value"));
    EXPECT_EQ(s.store("Member", "other"), Stored::NoKeyring);
    EXPECT_FALSE(s.read("Nobody").has_value());
    EXPECT_TRUE(s.remove("Corvane"));
    EXPECT_FALSE(s.read("Corvane").has_value());

    // Nothing was written in clear under HOME.
    QDirIterator it(QDir::homePath(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (f.open(QIODevice::ReadOnly))
            EXPECT_FALSE(f.readAll().contains("s3cret-value")) << f.fileName().toStdString();
    }
}

TEST_F(KeyringStore, AnUnlockedKeyringKeepsSecretsForTheNextRun)
{
    if (!start(Keyring::Unlocked))
        GTEST_SKIP() << unavailable();
    {
        KeychainCredentialStore s(QStringLiteral("KVR-test"));
        EXPECT_EQ(s.store("password2", "s3cret"), Stored::Kept);
        EXPECT_EQ(s.store("Quandl", "tok"), Stored::Kept);
        EXPECT_TRUE(s.persistent());
    }
    bool found = false;
    EXPECT_EQ(session->lookup(attributes("password2"), &found), "s3cret");
    EXPECT_TRUE(found);

    KeychainCredentialStore next(QStringLiteral("KVR-test"));
    EXPECT_EQ(next.read("password2").value_or("?"), "s3cret");
    EXPECT_FALSE(next.read("password").has_value());
    EXPECT_TRUE(next.remove("Quandl"));
    EXPECT_EQ(session->items(attributes("Quandl")), 0);
    EXPECT_EQ(session->prompts(), 0);
}

// The keyring is there but asks for a new keyring first; its prompt ends unanswered (no
// prompter runs here), as when the user cancels it. That is no "no keyring": the secret is held
// for the session, and the next save asks again.
TEST_F(KeyringStore, ACancelledPromptIsNoMissingKeyring)
{
    if (!start(Keyring::NoDefault))
        GTEST_SKIP() << unavailable();
    ASSERT_TRUE(KeychainCredentialStore::secretServiceOnBus());
    KeychainCredentialStore s(QStringLiteral("KVR-test"));
    EXPECT_EQ(s.store("password2", "s3cret"), Stored::NotUnlocked);
    EXPECT_TRUE(s.persistent());
    EXPECT_EQ(s.read("password2").value_or("?"), "s3cret");
    EXPECT_EQ(session->items(attributes("password2")), 0);
    const int asked = session->prompts();
    EXPECT_GE(asked, 1);
    EXPECT_EQ(s.store("password2", "s3cret"), Stored::NotUnlocked);
    EXPECT_GT(session->prompts(), asked) << "a second save asks the keyring again";
}

// A locked keyring asks to be unlocked for the first secret read; left locked, the other
// secrets are not asked for again, and what could not be read is not erased.
TEST_F(KeyringStore, ALockedKeyringLeftLockedIsAskedOnce)
{
    if (!start(Keyring::Unlocked))
        GTEST_SKIP() << unavailable();
    {
        KeychainCredentialStore s(QStringLiteral("KVR-test"));
        for (const char* item : {"password", "password2", "Quandl"})
            ASSERT_EQ(s.store(item, QStringLiteral("v-") + item), Stored::Kept);
    }
    ASSERT_TRUE(session->lockAll());
    KeychainCredentialStore s(QStringLiteral("KVR-test"));
    for (const char* item : {"password", "password2", "Quandl", "DadarudUva"})
        EXPECT_FALSE(s.read(item).has_value()) << item;
    EXPECT_EQ(session->prompts(), 1);
    EXPECT_TRUE(s.unlockDeclined());
    EXPECT_TRUE(s.persistent());
    EXPECT_FALSE(s.remove("password2"));
    EXPECT_EQ(session->items(attributes("password2")), 1) << "a secret not read is not erased";
}
