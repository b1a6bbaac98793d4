// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/core/filetypes.h"

#include <QFileInfo>

#include <array>

namespace {

// Keeps one process-wide table of four file types and answers filter questions from it. The
// accessors and DocumentFileTypes build the table on demand, so no caller depends on start-up
// order. fileTypesIn turns a filter's text into table entries, and both nameFiltersFor and
// fileMatchesFilter work from its result. The set holds pointers into the types array beside it,
// so the one table must stay where it is and never be copied.
struct FileTypeTable {
    std::array<FileType, 4> types;
    std::vector<const FileType*> set;
};

FileTypeTable& table()
{
    static FileTypeTable t;
    return t;
}

FileType makeType(const char* name, const char* extension, const char* typeCode, const char* description)
{
    FileType type;
    type.name = QString::fromUtf8(name);
    type.extensions = QStringList{QString::fromUtf8(extension)};
    type.typeCode = QString::fromUtf8(typeCode);
    type.creatorCode = QStringLiteral("TAVR");
    type.mimeType = QString();
    type.imported = true;
    type.conformsTo = QString();
    type.description = QString::fromUtf8(description);
    return type;
}

// The index is unchecked and must be 0 to 3, matching the order of the list in buildFileTypes.
const FileType& typeAt(size_t i)
{
    buildFileTypes();
    return table().types[i];
}

} // namespace

void buildFileTypes()
{
    FileTypeTable& t = table();
    // A filled set marks the table as built; running on would append the four pointers a second
    // time.
    if (!t.set.empty())
        return; // the types live for the whole run; references handed out stay valid
    t.types = {
        makeType("application/text", ".ssg", "SSGS", "SSG record"),
        makeType("Binary", ".ssg", "BINA", "SSG record"),
        makeType("application/ssg", ".ssg", "SSGS", "SSG record"),
        makeType("application/rsd", ".rsd", "BINA", "KVR library"),
    };
    for (const FileType& type : t.types)
        t.set.push_back(&type);
}

const FileType& ApplicationTextType() { return typeAt(0); }
const FileType& BinaryType() { return typeAt(1); }
const FileType& ApplicationSsgType() { return typeAt(2); }
const FileType& ApplicationRsdType() { return typeAt(3); }

const std::vector<const FileType*>& DocumentFileTypes()
{
    buildFileTypes();
    return table().set;
}

std::vector<const FileType*> fileTypesIn(const FileTypeFilter& filter)
{
    const QStringList names = filter.text.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    std::vector<const FileType*> named;
    // Types form the outer loop, so the result follows table order and a name given twice adds its
    // type once.
    for (const FileType* type : DocumentFileTypes()) {
        for (const QString& name : names) {
            // Blanks and case are ignored: "Binary; APPLICATION/RSD" gives the second and fourth
            // types.
            if (name.trimmed().compare(type->name, Qt::CaseInsensitive) == 0) {
                named.push_back(type);
                break;
            }
        }
    }
    return named;
}

QStringList nameFiltersFor(const FileTypeFilter& filter)
{
    QStringList entries;
    for (const FileType* type : fileTypesIn(filter)) {
        QStringList patterns;
        for (const QString& extension : type->extensions)
            patterns << QLatin1Char('*') + extension;
        const QString entry = type->description + QLatin1String(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
        // "application/text;application/ssg" yields "SSG record (*.ssg)" twice, and only the first
        // is kept.
        if (!entries.contains(entry)) // several names may share one extension
            entries << entry;
    }
    return entries;
}

bool fileMatchesFilter(const QString& path, const FileTypeFilter& filter)
{
    // Linux keeps no type codes, so the extension alone decides. It is matched without regard
    // to letter case, so "ABC.SSG" from another system drops and opens like "abc.ssg".
    const QString fileName = QFileInfo(path).fileName();
    for (const FileType* type : fileTypesIn(filter)) {
        for (const QString& extension : type->extensions) {
            // Only the end of the name counts: "a.ssg.bak" fails for ".ssg".
            if (fileName.endsWith(extension, Qt::CaseInsensitive))
                return true;
        }
    }
    return false;
}
