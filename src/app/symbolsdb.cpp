// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/symbolsdb.h"

#include "engine/core/sqlconnection.h"

namespace symbolsdb {

// Builds the symbol database from three delivered texts and tells when it is out of date.
// needsRebuild compares the version at the head of the stock symbols text with the one stored in
// the Version table; build then creates the tables and fills them in one transaction. The texts
// are cut into records at a separator and into fields at tabs by the small helpers, which both
// steps share.
const QStringList& createStatements()
{
    static const QStringList statements = {
        QStringLiteral("CREATE TABLE Version (VersionNum varchar)"),
        QStringLiteral("CREATE TABLE SymbolsList (StockSymbol varchar, CompanyName varchar)"),
        QStringLiteral("CREATE TABLE CORVANESymbolsList (StockSymbol varchar, CompanyName varchar, Sector varchar, Industry varchar)"),
        QStringLiteral("CREATE TABLE Industries (ID varchar, Industry varchar)"),
    };
    return statements;
}

// An empty text gives no records, whereas split() would give one empty record. Empty parts are
// kept so that record positions hold: the first is the version even when it is blank.
QStringList records(const QString& text, QChar separator)
{
    if (text.isEmpty())
        return {};
    return text.split(separator, Qt::KeepEmptyParts);
}

// Field n, counted from 1, or empty when the record has fewer. In "ABC\tAcme", field 2 skips one
// tab to position 4 and runs to the end; field 3 finds no second tab and is empty.
QString field(const QString& record, int n)
{
    qsizetype start = 0;
    for (int i = 1; i < n; ++i) {
        const qsizetype tab = record.indexOf(QLatin1Char('\t'), start);
        if (tab < 0)
            return {};
        start = tab + 1;
    }
    const qsizetype end = record.indexOf(QLatin1Char('\t'), start);
    return record.mid(start, end < 0 ? -1 : end - start);
}

// "7#ABC\tAcme#" gives "7"; a text without "#" is taken whole.
QString deliveredVersion(const QString& stockSymbolsText)
{
    const qsizetype hash = stockSymbolsText.indexOf(QLatin1Char('#'));
    return hash < 0 ? stockSymbolsText : stockSymbolsText.left(hash);
}

// Returns false, leaving *version untouched, when the table is missing or has no row.
bool storedVersion(SqlConnection& db, QString* version)
{
    QSqlQuery q = db.select(QStringLiteral("SELECT * FROM Version"));
    const bool found = q.isActive() && q.next();
    if (found)
        *version = q.value(0).toString();
    // Ends the select before the tables may be dropped, and clears the error that a missing table
    // leaves, since that is an expected case here.
    q.finish();
    db.clearError();
    return found;
}

bool needsRebuild(SqlConnection& db, const DataTexts& texts)
{
    // Without a delivered text there is nothing to build from, so the existing database is left
    // alone.
    if (texts.stockSymbols.isEmpty())
        return false;
    QString stored;
    if (!storedVersion(db, &stored))
        return true;
    return stored.compare(deliveredVersion(texts.stockSymbols), Qt::CaseInsensitive) != 0;
}

namespace {
QString doubled(const QString& s)
{
    if (!s.contains(QLatin1Char('\'')))
        return s;
    QString out = s;
    return out.replace(QLatin1Char('\''), QStringLiteral("''"));
}
}

// Any failed insert ends the build with false before the commit. With dropFirst the old tables go
// first, so the new rows do not join the old ones.
bool build(SqlConnection& db, const DataTexts& texts, bool dropFirst)
{
    db.begin();
    if (dropFirst) {
        for (const char* table : {"Version", "SymbolsList", "CORVANESymbolsList", "Industries"})
            db.exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(QLatin1String(table)));
    }
    for (const QString& sql : createStatements())
        db.exec(sql);
    // The tables are in place (or were already); only the fills are tested from here on.
    db.clearError();

    // "7#ABC\tAcme#XYZ\tZenith#" splits into four parts, the last empty; the loop takes parts 1
    // and 2.
    const QStringList symbols = records(texts.stockSymbols, QLatin1Char('#'));
    QSqlQuery insertSymbol = db.prepare(QStringLiteral("INSERT INTO SymbolsList (StockSymbol, CompanyName) VALUES (?, ?)"));
    // Records 2 to n - 1: the first is the version, the text after the last "#" is never read.
    for (qsizetype k = 1; k + 1 < symbols.size(); ++k) {
        const QString& rec = symbols.at(k);
        if (rec.isEmpty())
            continue;
        insertSymbol.bindValue(0, field(rec, 1).toUpper());
        insertSymbol.bindValue(1, doubled(field(rec, 2)));
        if (!db.run(insertSymbol))
            return false;
    }

    QSqlQuery insertIndustry = db.prepare(QStringLiteral("INSERT INTO Industries (ID, Industry) VALUES (?, ?)"));
    for (const QString& rec : records(texts.industries, QLatin1Char('\r'))) {
        insertIndustry.bindValue(0, field(rec, 1));
        insertIndustry.bindValue(1, field(rec, 2));
        if (!db.run(insertIndustry))
            return false;
    }

    QSqlQuery insertCorvane = db.prepare(QStringLiteral(
        "INSERT INTO CORVANESymbolsList (StockSymbol, CompanyName, Sector, Industry) VALUES (?, ?, ?, ?)"));
    // This text has no version at its head, so records are read from the first one, and the text
    // after the last "#" counts as well.
    for (const QString& rec : records(texts.corvane, QLatin1Char('#'))) {
        if (rec.isEmpty())
            continue;
        insertCorvane.bindValue(0, field(rec, 1).toUpper());
        insertCorvane.bindValue(1, doubled(field(rec, 2)));
        insertCorvane.bindValue(2, doubled(field(rec, 3)));
        insertCorvane.bindValue(3, doubled(field(rec, 4)));
        if (!db.run(insertCorvane))
            return false;
    }

    // The version goes in after all the fills, so it is written only when each of them succeeded;
    // needsRebuild relies on it as the sign of a finished build.
    if (!db.insertRecord(QStringLiteral("Version"), {QStringLiteral("VersionNum")},
                         {deliveredVersion(texts.stockSymbols)}))
        return false;
    return db.commit();
}

} // namespace symbolsdb
