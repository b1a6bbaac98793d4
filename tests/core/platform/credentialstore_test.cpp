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
}

// Under the tests' temporary HOME there is no keyring session, so the store falls back to memory.
TEST(KeychainCredentialStore, WithoutKeyringKeepsSecretsForTheSessionAndTellsOnce)
{
    QStringList told;
    KeychainCredentialStore s(QStringLiteral("KVR-test"), [&](const QString& m) { told << m; }, 1500);
    ASSERT_TRUE(s.store("Corvane", "s3cret-value"));
    if (s.persistent()) {
        s.remove("Corvane");
        GTEST_SKIP() << "a system keyring answered on this machine";
    }
    EXPECT_EQ(s.read("Corvane").value_or("?"), QString("s3cret-value"));
    EXPECT_TRUE(s.store("Member", "other"));
    EXPECT_FALSE(s.read("Nobody").has_value());
    ASSERT_EQ(told.size(), 1) << "the user is told once";
    EXPECT_EQ(told[0], KeychainCredentialStore::fallbackMessage());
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
