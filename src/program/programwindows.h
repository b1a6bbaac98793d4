// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's windows, handed to the application object: the one place that knows every
// window kind the application opens.

#include "app/appwindows.h"

#include <memory>

class App;

class ProgramWindowSet : public AppWindows {
public:
    explicit ProgramWindowSet(App& app);
    ~ProgramWindowSet() override;

    void showLibrary() override;
    void libraryChanged() override;
    void openDocument(const QString& file) override;
    void newAnalysis() override;
    void importRecord() override;
    void showAbout() override;
    void showHelp() override;
    void showNewsReader() override;
    void showPage(const QString& page) override;
    QWidget* newPreferences() override;
    void showPreferences() override;
    bool closeAll() override;
    void checkForUpdates(bool silent) override;

protected:
    App& m_app;

private:
    // The record text of `file` into `text`; false (after telling the user) when refused.
    bool readRecordFile(const QString& file, QString& text);
    void openAnalysis(const QString& file, const QString& recordText);
};

std::unique_ptr<AppWindows> ProgramWindows(App& app);
// Installs them in `app` (the program at its start; tests that open windows, likewise).
void InstallProgramWindows(App& app);
