// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The library file last found unusable (no database, or a database of something else), kept
// in the preferences folder, so that one file is told of once and not at every start. A file
// that has changed since is told of again.
#include <QString>

namespace unusablelibrary {

// "KVR3 unusable library" in the preferences folder.
QString NotePath();
// Whether `file`, chosen as the location record `location`, was told of as it is now.
bool Noted(const QString& location, const QString& file);
void Note(const QString& location, const QString& file);
// A library opened: nothing is noted any more.
void Forget();

} // namespace unusablelibrary
