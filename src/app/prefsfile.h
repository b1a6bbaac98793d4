// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The preference file "KVR3 prefs" and the window-size file "KVR3_window" in the user's
// preferences folder: text, one value per line, every line ended by CR LF.
//
// The two passwords and the two service keys live in the credential store once it has confirmed
// that it holds them; their lines are then written empty. On a machine without a keyring the
// file keeps them, and the user is told so when the file first comes to carry one. A keyring
// the user leaves locked at a save keeps the secret for the session only, out of the file.

#include <QByteArray>
#include <QString>

class App;

namespace prefsfile {

enum class ReadResult { Missing, Read, Failed };

// The preferences folder; empty when the platform has none.
QString PreferencesFolder();
QString PrefsFilePath();
QString WindowFilePath();

// Credential-store item names of the four secrets.
extern const char* const kPasswordItem;
extern const char* const kPassword2Item;
extern const char* const kQuandlItem;
extern const char* const kDadarudUvaItem;

// What the user is told when a secret cannot be protected on this machine.
QString UnprotectedSecretsText();
// What the user is told when the keyring's prompt (to make or unlock a keyring) was cancelled
// for a secret being saved.
QString KeyringPromptCancelledText();

// Line n (from 1) of a text split at CR LF; empty beyond the end. Nothing is trimmed.
QString Line(const QString& text, int n);

// Applies the preference text to the application's settings. Returns true when the text held
// a secret in clear (lines 2, 17, 23 or 24 not empty; "Blank" on 23 or 24 is none).
bool ApplyPrefs(App& app, const QString& text);
// The 26 lines of the file for the application's settings, secrets left empty; `saveDate` is
// line 8.
QByteArray PrefsText(const App& app, const QString& saveDate);

// Reads "KVR3 prefs" when it exists. A file that still carried secrets in clear is written
// again at once without those that the credential store took.
ReadResult ReadPrefs(App& app);
// Writes the whole file, each secret to the credential store or, when the store cannot keep
// it, to its line. False when nothing could be written; the old file is then left whole.
bool WritePrefs(App& app);

// Reads "KVR3_window" into winwidth and winheight.
ReadResult ReadWindowSize(App& app);
// Writes the size of a closing window.
bool WriteWindowSize(qint64 width, qint64 height);

} // namespace prefsfile
