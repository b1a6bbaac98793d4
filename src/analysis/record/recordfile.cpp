/*
 * Reads a file from disk, up to a size limit, and passes the bytes to checkRecordBytes. The caller
 * gets either the decoded text or a refusal to show the user, and the first step that fails
 * decides which.
 */
#include "analysis/record/recordfile.h"

#include "analysis/record/ssgrecord.h"

#include <QFile>
#include <QFileInfo>

RecordFileRead ReadRecordFile(const QString& path)
{
    const QString importError = QStringLiteral("Import Error\r\n\r\nThere was an error when opening the  file.");
    RecordFileRead result;
    QFile f(path);
    if (path.isEmpty() || QFileInfo(path).isDir() || !f.open(QIODevice::ReadOnly)) {
        result.refusal = importError;
        return result;
    }
    // One byte past the cap tells a file that is too large without reading it whole.
    const QByteArray bytes = f.read(MaxRecordBytes + 1);
    // read() hands back whatever arrived before an error, so without this test part of a file
    // could be judged as a whole record.
    if (f.error() != QFileDevice::NoError) {
        result.refusal = importError;
        return result;
    }
    RecordCheck check = checkRecordBytes(bytes);
    if (!check.ok()) {
        result.refusal = check.message();
        return result;
    }
    result.text = std::move(check.text);
    return result;
}
