// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The record check of a library import as SQL functions of the library connection, so the
// copy of an attached file's stocks runs as statements inside SQLite and each row's record
// crosses into the program once, to be checked.
//
//   kvr_import_record(rowid, id, ticker, record): the record as the library stores it, or NULL
//       when it is none; the row is then named in `leftOut` by its ticker, or "Row <id>".
//   kvr_record_line(text): the text as one record line (line breaks become blanks).
//
// The functions live while the object does and are removed with it; they may be called only
// from statements of the program (never from a view or trigger of the attached file).

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

class SqlConnection;

class ImportCheckFunctions {
public:
    explicit ImportCheckFunctions(SqlConnection& db);
    ~ImportCheckFunctions();
    ImportCheckFunctions(const ImportCheckFunctions&) = delete;
    ImportCheckFunctions& operator=(const ImportCheckFunctions&) = delete;

    // False when the connection gives no SQLite handle or refused the functions.
    bool ok() const { return m_handle != nullptr; }
    // "<label>: <why>" of each row left out, in the order the rows were read.
    const QStringList& leftOut() const { return m_leftOut; }

    // The answer for one row: the stored text's bytes (a null array: the record's own bytes),
    // or nullptr when the row is left out; `label` names the row, asked only then.
    const QByteArray* check(long long rowid, const QByteArray& record, const std::function<QString()>& label);

private:
    void* m_handle = nullptr;   // sqlite3*
    QStringList m_leftOut;
    // A statement may call the function twice for one row (in its filter and in its result);
    // the second call gives the first one's answer and names nothing again.
    long long m_lastRow = 0;
    bool m_haveLast = false;
    bool m_lastIsRecord = false;
    QByteArray m_lastStored;
};
