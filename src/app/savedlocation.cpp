// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/savedlocation.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>

// Turns a path into a one-line text record and back: the absolute path is encoded as UTF-8 and
// Base64, and reading decodes it strictly, rejects anything but an absolute path, and finally
// checks the disk.
QString MakeSavedLocation(const QString& path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    return QString::fromLatin1(absolute.toUtf8().toBase64());
}

QString SavedLocationPath(const QString& record)
{
    // A character outside Latin-1 becomes "?", which is no Base64 digit, so such text is refused
    // too.
    const auto decoded = QByteArray::fromBase64Encoding(record.trimmed().toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.isEmpty())
        return {};
    const QString path = QString::fromUtf8(decoded.decoded);
    if (path.contains(QChar(0)) || !QDir::isAbsolutePath(path))
        return {};
    return QDir::cleanPath(path);
}

std::optional<QString> ResolveSavedLocation(const QString& record)
{
    const QString path = SavedLocationPath(record);
    if (path.isEmpty())
        return std::nullopt;
    const QFileInfo info(path);
    if (!info.exists() && !info.dir().exists())
        return std::nullopt;
    return path;
}
