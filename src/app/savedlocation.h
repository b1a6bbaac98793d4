// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Saved-location records: the absolute path of a file or folder, kept as Base64 text.

#include <QString>
#include <optional>

// The record of a file or folder (made absolute first), Base64 with padding, no line breaks.
QString MakeSavedLocation(const QString& path);

// The file or folder a record names, or nothing when it no longer resolves: the text is no
// Base64 of an absolute path, or the folder it lies in is gone. A file need not exist yet.
std::optional<QString> ResolveSavedLocation(const QString& record);

// The absolute path a record holds, whether or not it still resolves; empty when the text is
// no record.
QString SavedLocationPath(const QString& record);
