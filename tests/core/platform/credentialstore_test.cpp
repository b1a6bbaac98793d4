// Secrets by item name: the in-memory store, and the keyring store when no keyring answers.
#include "core/platform/credentialstore.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QStandardPaths>
#include <gtest/gtest.h>

TEST(MemoryCredentialStore, StoresReadsReplacesAndRemoves)
{
    MemoryCredentialStore s;
    EXPECT_FALSE(s.read("StockCentral").has_value());
    EXPECT_TRUE(s.store("StockCentral", "pa55"));
    EXPECT_TRUE(s.store("NAIC", ""));
    EXPECT_EQ(s.read("StockCentral").value_or("?"), QString("pa55"));
    ASSERT_TRUE(s.read("NAIC").has_value()) << "an empty secret is still a stored secret";
    EXPECT_EQ(*s.read("NAIC"), QString());
    EXPECT_TRUE(s.store("StockCentral", "new"));
    EXPECT_EQ(*s.read("StockCentral"), QString("new"));
    EXPECT_EQ(s.count(), 2);
    EXPECT_TRUE(s.remove("StockCentral"));
    EXPECT_FALSE(s.remove("StockCentral"));
    EXPECT_FALSE(s.read("StockCentral").has_value());
    EXPECT_FALSE(s.persistent());

    // Standing for a machine without a keyring, it confirms nothing and keeps nothing.
    MemoryCredentialStore none;
    none.setKeyring(false);
    EXPECT_FALSE(none.store("StockCentral", "pa55"));
    EXPECT_FALSE(none.read("StockCentral").has_value());
    EXPECT_TRUE(none.firstUnprotectedSecret());
    EXPECT_FALSE(none.firstUnprotectedSecret());
}

// Under the tests' temporary HOME there is no keyring session, so the store falls back to memory
// and confirms nothing: the caller keeps the secret.
TEST(KeychainCredentialStore, WithoutKeyringHoldsSecretsForTheSessionButConfirmsNone)
{
    KeychainCredentialStore s(QStringLiteral("KVR-test"), 1500);
    const bool confirmed = s.store("Corvane", "s3cret-value");
    if (s.persistent()) {
        s.remove("Corvane");
        GTEST_SKIP() << "a system keyring answered on this machine";
    }
    EXPECT_FALSE(confirmed);
    EXPECT_EQ(s.read("Corvane").value_or("?"), QString("s3cret-value"));
    EXPECT_FALSE(s.store("Member", "other"));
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
