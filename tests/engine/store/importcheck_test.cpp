// SPDX-License-Identifier: GPL-3.0-or-later
// The record check of an import worked out ahead on other threads: the verdicts are the check's,
// and a row whose bytes are not those checked, or a file the threads cannot read, gets none.
#include "storefixture.h"

#include "engine/record/recordfile.h"
#include "engine/store/importcheck.h"
#include "engine/store/libraryfile.h"

#include <limits>

namespace {

class ImportCheck : public StoreFixture {
protected:
    // An export file of the given records, IDs from 1 up with a gap after `gapAfter`.
    QString fileOf(const QList<QByteArray>& records, int gapAfter = -1)
    {
        const QString path = dir.filePath(QStringLiteral("file.rsd"));
        SqlConnection other(QStringLiteral("file"), path);
        EXPECT_TRUE(other.createDatabaseFile());
        for (const QString& sql : librarystore::exportStatements())
            EXPECT_TRUE(other.exec(sql));
        EXPECT_TRUE(other.begin());
        for (int i = 0; i < records.size(); ++i)
            EXPECT_TRUE(other.exec("INSERT INTO Stocks (ID, SSG) VALUES (?, ?)", {idOf(i, gapAfter), QString::fromUtf8(records[i])}));
        EXPECT_TRUE(other.commit());
        return path;
    }
    static qint64 idOf(int i, int gapAfter) { return gapAfter >= 0 && i > gapAfter ? i + 1000000 : i + 1; }
};

TEST_F(ImportCheck, EveryRowGetsTheVerdictOfTheRecordCheck)
{
    QList<QByteArray> records;
    for (int i = 0; i < 700; ++i) {
        QString text = makeRecordText(QStringLiteral("T%1").arg(i));
        if (i % 50 == 3)
            text = makeRecordText("");   // no ticker
        else if (i % 50 == 17)
            text = makeRecordText("LF", "Line Break").replace("Line Break", "Line\nBreak");   // stored as its record
        else if (i % 50 == 31)
            text = QStringLiteral("<html>\r\n</html>\r\n");
        records << text.toUtf8();
    }
    // Rows past a wide gap of IDs are checked too.
    const QString path = fileOf(records, 400);
    ImportVerdicts verdicts(path, "rowid", 1, idOf(699, 400), 700);
    ASSERT_TRUE(verdicts.waitThrough(idOf(699, 400), 30000));
    for (int i = 0; i < records.size(); ++i) {
        SCOPED_TRACE(i);
        const ImportVerdicts::Verdict* v = verdicts.find(idOf(i, 400), records[i]);
        ASSERT_NE(v, nullptr);
        const RecordFileRead read = CheckLibraryRecord(records[i]);
        EXPECT_EQ(v->isRecord, read.ok());
        EXPECT_EQ(v->refusal, read.refusal);
        EXPECT_EQ(v->stored, read.ok() && !read.bytesAsGiven ? read.text.toUtf8() : QByteArray());
    }
}

TEST_F(ImportCheck, BytesOtherThanThoseCheckedOrAFileTheThreadsCannotReadGetNoVerdict)
{
    const QByteArray record = makeRecordText("AAA").toUtf8();
    const QString path = fileOf({record, makeRecordText("BBB").toUtf8()});
    ImportVerdicts verdicts(path, "rowid", 1, 2, 2);
    ASSERT_TRUE(verdicts.waitThrough(2, 30000));
    ASSERT_NE(verdicts.find(1, record), nullptr);
    QByteArray changed = record;
    changed[changed.indexOf("AAA")] = 'X';   // the same size, other bytes
    EXPECT_EQ(verdicts.find(1, changed), nullptr);
    EXPECT_EQ(verdicts.find(1, record + "\r\n"), nullptr);
    EXPECT_EQ(verdicts.find(2, record), nullptr);   // another row's bytes
    EXPECT_EQ(verdicts.find(3, record), nullptr);   // no such row

    ImportVerdicts unread(dir.filePath("missing.rsd"), "rowid", 1, 2, 2);
    EXPECT_TRUE(unread.waitThrough(2, 30000));
    EXPECT_EQ(unread.find(1, record), nullptr);
}

// IDs at the ends of SQLite's range, or spanning all of it, still map each row to its part.
TEST_F(ImportCheck, IdsAnywhereInTheRangeGetTheirVerdicts)
{
    constexpr qint64 lo = std::numeric_limits<qint64>::min(), hi = std::numeric_limits<qint64>::max();
    const QList<QList<qint64>> cases = {{lo, 5, hi}, {lo, hi}, {lo, lo + 1}, {hi - 1, hi}, {-7, 0, 9}};
    const QByteArray good = makeRecordText("AAA").toUtf8(), none = makeRecordText("").toUtf8();
    int made = 0;
    for (const QList<qint64>& ids : cases) {
        SCOPED_TRACE(QStringLiteral("%1 .. %2").arg(ids.first()).arg(ids.last()).toStdString());
        const QString path = dir.filePath(QStringLiteral("ends%1.rsd").arg(++made));
        {
            SqlConnection other(QStringLiteral("ends"), path);
            ASSERT_TRUE(other.createDatabaseFile());
            ASSERT_TRUE(other.exec(librarystore::exportStatements().first()));
            for (int i = 0; i < ids.size(); ++i)
                ASSERT_TRUE(other.exec("INSERT INTO Stocks (ID, SSG) VALUES (?, ?)", {ids[i], QString::fromUtf8(i % 2 ? none : good)}));
        }
        ImportVerdicts verdicts(path, "rowid", ids.first(), ids.last(), ids.size());
        ASSERT_TRUE(verdicts.waitThrough(ids.last(), 30000));
        for (int i = 0; i < ids.size(); ++i) {
            const ImportVerdicts::Verdict* v = verdicts.find(ids[i], i % 2 ? none : good);
            ASSERT_NE(v, nullptr) << ids[i];
            EXPECT_EQ(v->rowid, ids[i]);
            EXPECT_EQ(v->isRecord, i % 2 == 0) << ids[i];
        }
    }
}

} // namespace
