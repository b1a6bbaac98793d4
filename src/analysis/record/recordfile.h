#pragma once
// Reading a record file from disk: the one check every road that opens a .ssg file goes
// through (command line, the system's open-document event, File "Open...", a drop).
#include <QString>

struct RecordFileRead {
    QString text;      // the decoded record text when accepted
    QString refusal;   // what to tell the user; empty when accepted
    bool ok() const { return refusal.isEmpty(); }
};

// Opens `path`, reads at most one byte past the record size cap and checks the bytes as a
// record. A file that cannot be opened or read is refused with the import error.
RecordFileRead ReadRecordFile(const QString& path);
