// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/unusablelibrary.h"

#include "app/prefsfile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace unusablelibrary {

namespace {
// The location record, then the file's size and time of change: a file replaced or written
// since is another file.
QByteArray noteOf(const QString& location, const QString& file)
{
    // Size and time are read from the disk at each call, so Note and Noted agree only while the
    // file stays untouched.
    const QFileInfo info(file);
    return location.toUtf8() + '\n' + QByteArray::number(info.size()) + '\n'
           + QByteArray::number(info.lastModified().toMSecsSinceEpoch()) + '\n';
}
} // namespace

QString NotePath()
{
    const QString folder = prefsfile::PreferencesFolder();
    // An empty path means there is nowhere to keep a note; Note and Forget then do nothing.
    return folder.isEmpty() ? QString() : QDir(folder).filePath(QStringLiteral("KVR3 unusable library"));
}

bool Noted(const QString& location, const QString& file)
{
    QFile f(NotePath());
    // A note that cannot be opened counts as not noted.
    return f.open(QIODevice::ReadOnly) && f.read(64 * 1024) == noteOf(location, file);
}

void Note(const QString& location, const QString& file)
{
    const QString path = NotePath();
    if (path.isEmpty())
        return;
    // QSaveFile does not create folders, so the folder must exist before the open.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile f(path);
    if (f.open(QIODevice::WriteOnly)) {
        f.write(noteOf(location, file));
        // The former note is replaced only here; a failed write leaves it standing.
        f.commit();
    }
}

void Forget()
{
    const QString path = NotePath();
    if (!path.isEmpty())
        QFile::remove(path);
}

} // namespace unusablelibrary
