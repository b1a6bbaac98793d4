// SPDX-License-Identifier: GPL-3.0-or-later
// record_lines: the lines a stored record gives inside the database are those the record
// reader finds in the whole text, whatever its line ends and however it is stored.
#include "engine/core/sqlconnection.h"
#include "engine/record/ssgrecord.h"
#include "engine/store/listsql.h"
#include "engine/store/reviewrecord.h"
#include "support/recordlinecases.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

class RecordLineSql : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        db = std::make_unique<SqlConnection>(QStringLiteral("lines"), dir.filePath(QStringLiteral("lines.rsd")));
        ASSERT_TRUE(db->createDatabaseFile());
        ASSERT_TRUE(db->exec(QStringLiteral("CREATE TABLE Stocks (ID INTEGER PRIMARY KEY, SSG TEXT)")));
        ASSERT_TRUE(listsql::Register(*db));
    }
    // The function's result for one stored value.
    QByteArray lines(const QVariant& stored, const QString& numbers)
    {
        db->exec(QStringLiteral("DELETE FROM Stocks"));
        EXPECT_TRUE(db->exec(QStringLiteral("INSERT INTO Stocks (ID, SSG) VALUES (1, ?)"), {stored}));
        QSqlQuery q = db->select(QStringLiteral("SELECT record_lines(SSG, %1) FROM Stocks").arg(numbers));
        EXPECT_TRUE(q.next()) << db->errorMessage().toStdString();
        return q.value(0).toByteArray();
    }
    QTemporaryDir dir;
    std::unique_ptr<SqlConnection> db;
};

TEST_F(RecordLineSql, GivesTheLinesTheRecordReaderFinds)
{
    const QString long4000 = QString(4000, QLatin1Char('x'));
    QStringList records = recordLineCases();
    records << QStringLiteral("1\r\n") + long4000 + QStringLiteral("\r\n3\r\n") + long4000;   // longer than a page
    const std::array<int, 5> wanted{1, 2, 3, 4, 7};
    for (const QString& text : records) {
        QByteArray expected;
        for (int n : wanted)
            expected += recordField(text, n).toUtf8() + "\r\n";
        // As text, the way the library stores records, and as a blob of the same bytes.
        EXPECT_EQ(lines(text, QStringLiteral("1, 2, 3, 4, 7")), expected) << text.left(40).toStdString();
        EXPECT_EQ(lines(text.toUtf8(), QStringLiteral("1, 2, 3, 4, 7")), expected) << text.left(40).toStdString();
    }
}

TEST_F(RecordLineSql, TheReviewsLinesAreThoseItFindsInTheWholeRecord)
{
    // Records split at CR LF, at LF or at CR by what their first 538 characters show, lines
    // holding the other line ends, text beyond ASCII before the separator shows, no text.
    QStringList numbered;
    for (int n = 1; n <= 330; ++n)
        numbered << QStringLiteral("v%1").arg(n);
    const QString records[] = {
        numbered.join(QStringLiteral("\r\n")),
        numbered.join(QStringLiteral("\n")),
        numbered.join(QStringLiteral("\r")),
        numbered.mid(0, 100).join(QStringLiteral("\r\n")) + QStringLiteral("\rx\ny\r\n") + numbered.mid(100).join(QStringLiteral("\r\n")),
        QString(600, QLatin1Char('a')) + QStringLiteral("\r\n") + numbered.join(QStringLiteral("\n")),
        QString(300, QChar(0x00e9)) + QStringLiteral("\n") + numbered.join(QStringLiteral("\r\n")),
        QString(),
    };
    for (const QString& text : records) {
        const QByteArray stored = lines(text, QStringLiteral("1"));   // stores the text
        (void)stored;
        QSqlQuery q = db->select(QStringLiteral("SELECT review_lines(SSG) FROM Stocks"));
        ASSERT_TRUE(q.next()) << db->errorMessage().toStdString();
        const review::ReviewRecord fromDatabase = review::ReviewRecord::fromLines(q.value(0).toByteArray());
        const review::ReviewRecord whole = review::ReviewRecord::fromText(text.toUtf8());
        for (int n : review::ReviewRecord::kLines)
            EXPECT_EQ(fromDatabase.line(n), whole.line(n)) << text.left(30).toStdString() << " line " << n;
    }
}

TEST_F(RecordLineSql, ARecordOfNoTextGivesEmptyLines)
{
    EXPECT_EQ(lines(QVariant(), QStringLiteral("126, 354")), QByteArray("\r\n\r\n"));
}

TEST_F(RecordLineSql, RefusesLineNumbersOutOfOrderOrNone)
{
    for (const QString numbers : {QStringLiteral("3, 2"), QStringLiteral("2, 2"), QStringLiteral("0"), QString()}) {
        db->exec(QStringLiteral("DELETE FROM Stocks"));
        db->exec(QStringLiteral("INSERT INTO Stocks (ID, SSG) VALUES (1, 'a')"));
        const QString sql = numbers.isEmpty() ? QStringLiteral("SELECT record_lines(SSG) FROM Stocks")
                                              : QStringLiteral("SELECT record_lines(SSG, %1) FROM Stocks").arg(numbers);
        QSqlQuery q = db->select(sql);
        EXPECT_FALSE(q.next()) << numbers.toStdString();
        db->clearError();
    }
}

TEST_F(RecordLineSql, IsKnownAgainToANewConnectionOfTheSameFile)
{
    const QString file = db->databaseFile();
    db.reset();
    db = std::make_unique<SqlConnection>(QStringLiteral("lines"), file);
    ASSERT_TRUE(db->connect());
    ASSERT_TRUE(listsql::Register(*db));
    EXPECT_EQ(lines(QStringLiteral("a\r\nb"), QStringLiteral("2")), QByteArray("b\r\n"));
}

} // namespace
