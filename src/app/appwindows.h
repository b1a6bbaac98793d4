// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The windows the application object opens. The application lies below every window, so it
// names none of them: the program's top layer (src/program) provides this, and tests that open
// windows install the same one.

class QString;
class QWidget;

class AppWindows {
public:
    virtual ~AppWindows() = default;

    // The library window at the end of the start-up, or the open one's lists refilled.
    virtual void showLibrary() = 0;
    // A record was stored in the library: the library window (opened when none is) refills its
    // stock list.
    virtual void libraryChanged() = 0;
    // A record file handed over by the system or the command line: read, checked and shown in
    // a new analysis window (a file that is no record is refused with its message).
    virtual void openDocument(const QString& file) = 0;
    // File > New: an empty analysis window.
    virtual void newAnalysis() = 0;
    // File > Open...: a record file into the front analysis window, or a new one.
    virtual void importRecord() = 0;
    // The about box.
    virtual void showAbout() = 0;
    // The help viewer, and the news reader.
    virtual void showHelp() = 0;
    virtual void showNewsReader() = 0;
    // A new window showing a page's raw text.
    virtual void showPage(const QString& page) = 0;
    // A new preferences window, set up from the settings and not yet shown.
    virtual QWidget* newPreferences() = 0;
    // "Preferences...": a new preferences window with every data service to choose from, shown.
    virtual void showPreferences() = 0;
    // Closes every window, each saving what it saves; false when one stays open.
    virtual bool closeAll() = 0;
    // The update check; a silent one opens no window unless a newer version is published.
    virtual void checkForUpdates(bool silent) = 0;
};
