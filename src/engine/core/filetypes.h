// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The document file types: record files (".ssg") and library files (".rsd"), declared once at
// start-up, and the filters by type name that the open and save dialogs and drop targets use.

#include <QString>
#include <QStringList>
#include <vector>

struct FileType {
    QString name;           // looks like a MIME type, serves only as a name
    QStringList extensions; // with the leading ".", e.g. ".ssg"
    QString typeCode;       // four characters; declared, never read back
    QString creatorCode;
    QString mimeType;
    QString conformsTo;
    bool imported = false;
    QString description;    // what a file dialog shows for the type
};

// Creates the four types and fills DocumentFileTypes. Called once by the program entry; a later
// call (or an accessor used first) finds the types in place and changes nothing.
void buildFileTypes();

const FileType& ApplicationTextType(); // "application/text", ".ssg"
const FileType& BinaryType();          // "Binary", ".ssg"; no filter names it
const FileType& ApplicationSsgType();  // "application/ssg", ".ssg"
const FileType& ApplicationRsdType();  // "application/rsd", ".rsd"

// The four types in declaration order.
const std::vector<const FileType*>& DocumentFileTypes();

// A filter names file types, separated by ";" (e.g. "application/text;application/ssg").
// A type itself serves as the filter that names only it.
struct FileTypeFilter {
    QString text;
    FileTypeFilter(const char* names) : text(QString::fromUtf8(names)) {}
    FileTypeFilter(const QString& names) : text(names) {}
    FileTypeFilter(const FileType& type) : text(type.name) {}
};

// The types a filter names, each once, in declaration order; unknown names are skipped.
std::vector<const FileType*> fileTypesIn(const FileTypeFilter& filter);

// Name filters for QFileDialog, one per distinct entry, e.g. "SSG record (*.ssg)".
QStringList nameFiltersFor(const FileTypeFilter& filter);

// True when the file's name ends in an extension of a type the filter names.
bool fileMatchesFilter(const QString& path, const FileTypeFilter& filter);
