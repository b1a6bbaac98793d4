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
#include <memory>

class SqlConnection;
class ImportVerdicts;

class ImportCheckFunctions {
public:
    explicit ImportCheckFunctions(SqlConnection& db);
    ~ImportCheckFunctions();
    ImportCheckFunctions(const ImportCheckFunctions&) = delete;
    ImportCheckFunctions& operator=(const ImportCheckFunctions&) = delete;

    // False when the connection gives no SQLite handle or refused the functions.
    bool ok() const { return m_handle != nullptr; }
    // Rows whose verdict these hold, for the very bytes read, are answered from them; the
    // others are checked here.
    void answerFrom(const ImportVerdicts* verdicts) { m_verdicts = verdicts; }
    // "<label>: <why>" of each row left out, in the order the rows were read.
    const QStringList& leftOut() const { return m_leftOut; }

    // The answer for one row: the stored text's bytes (a null array: the record's own bytes),
    // or nullptr when the row is left out; `label` names the row, asked only then.
    const QByteArray* check(long long rowid, const QByteArray& record, const std::function<QString()>& label);

private:
    void* m_handle = nullptr;   // sqlite3*
    const ImportVerdicts* m_verdicts = nullptr;
    QStringList m_leftOut;
    // A statement may call the function twice for one row (in its filter and in its result);
    // the second call gives the first one's answer and names nothing again.
    long long m_lastRow = 0;
    bool m_haveLast = false;
    bool m_lastIsRecord = false;
    QByteArray m_lastStored;
};

// The record check of the rows of an export file's Stocks table worked out ahead on threads of
// their own, each reading the file through its own read-only connection, while the library
// connection copies the rows. The copy never waits for them: a row it reads before its verdict
// is in, it checks itself, and the threads go on past the rows it has read. Each verdict is
// kept with the size and a hash of the bytes checked, so a row read otherwise by the copy is
// checked again there.
class ImportVerdicts {
public:
    // Checks the rows of `path` whose rowid lies in [first, last], about `rows` of them;
    // `rowid` is the name the file's Stocks table gives its row IDs.
    ImportVerdicts(const QString& path, const QString& rowid, long long first, long long last, long long rows);
    // Stops the check under way and waits for its threads.
    ~ImportVerdicts();
    ImportVerdicts(const ImportVerdicts&) = delete;
    ImportVerdicts& operator=(const ImportVerdicts&) = delete;

    // The copy now reads the rows up to `rowid`: a part of the check not yet begun that holds
    // no later row is left to the copy, which checks the rows it finds no verdict for.
    void copying(long long rowid);
    // Waits at most `ms` for the verdicts of the rows up to `rowid`; true once they are in
    // (a part that could not be read, or was left to the copy, counts as in: its rows have no
    // verdict).
    bool waitThrough(long long rowid, int ms);

    struct Verdict {
        long long rowid = 0;
        qsizetype size = 0;
        size_t hash = 0;
        bool isRecord = false;
        QByteArray stored;   // a null array: the record's own bytes
        QString refusal;
    };
    // The verdict of a row, once it is in and when `record` is the bytes it was given for.
    const Verdict* find(long long rowid, const QByteArray& record) const;

private:
    // The hash a verdict keeps of the bytes checked.
    size_t hashOf(const QByteArray& record) const;

    struct Shared;
    std::unique_ptr<Shared> m_shared;
};
