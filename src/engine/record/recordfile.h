// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one check and the one line rule for every text that comes from outside and becomes a
// stock record: a file (command line, the system's open-document event, File "Open...", a drop,
// the record folder, the library's "Import .ssg"), a data service's reply, an imported row.
#include <QString>

class QByteArray;
class SSGRecord;

struct RecordFileRead {
    QString text;      // the decoded record text when accepted
    QString refusal;   // what to tell the user; empty when accepted
    bool noTicker = false; // refused for an empty ticker line alone (CheckLibraryRecord)
    bool bytesAsGiven = false; // `text` is the bytes checked read as UTF-8, nothing changed
    bool ok() const { return refusal.isEmpty(); }
};

// The bytes checked as a record (checkRecordBytes), and the text must reach the line of its
// ticker symbol by the separator its parse uses. `crLfOnly`: the text is split at CR LF only
// (a data service's reply), so its first CR LF must stand where the record check looks for a
// line end; else the record it gives would be written as a file that the check refuses.
RecordFileRead CheckRecordInput(const QByteArray& bytes, bool crLfOnly = false);

// Opens `path`, reads at most one byte past the record size cap and checks the bytes by
// CheckRecordInput. A file that cannot be opened or read is refused with the import error.
RecordFileRead ReadRecordFile(const QString& path);

// Outside text as one record line: every line break (CR LF, CR, LF, form feed, line and
// paragraph separators) and every other control character becomes one blank, so nothing that
// comes from outside can add a line to a stored record.
QString recordLine(const QString& text);

// The check of every road that stores a record as a library row (a file imported or dropped,
// the folder service's file, a row of an imported library): CheckRecordInput, then a ticker
// on its line, since a row without one can be neither seen nor deleted; `text` is the text
// as the row stores it (StoredRecordText).
RecordFileRead CheckLibraryRecord(const QByteArray& bytes);

// A checked text as the record it gives, each line passed through recordLine.
SSGRecord RecordOfText(const QString& text, bool crLfOnly = false);
// A checked text as a library row stores it: unchanged when every line of it is one record
// line already and nothing follows line 537, else cut after line 537, or the text form of
// RecordOfText when a line holds a break. So every road stores a text that reads back as the
// record it gives.
QString StoredRecordText(const QString& text);
