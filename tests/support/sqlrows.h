// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Files and table rows read back by tests, on a connection of the program's own.

#include "engine/core/sqlconnection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <gtest/gtest.h>

inline void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

inline QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Rows of a query on a connection, each row's columns joined by "|".
inline QStringList rows(SqlConnection& db, const QString& sql)
{
    QStringList out;
    QSqlQuery q = db.select(sql);
    const int n = q.record().count();
    while (q.next()) {
        QStringList cols;
        for (int i = 0; i < n; ++i)
            cols << q.value(i).toString();
        out << cols.join(QLatin1Char('|'));
    }
    return out;
}

inline QStringList schemaOf(SqlConnection& db)
{
    return rows(db, QStringLiteral("SELECT sql FROM sqlite_master ORDER BY rowid"));
}
