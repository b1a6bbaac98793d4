// SPDX-License-Identifier: GPL-3.0-or-later
#include "program/programwindows.h"

#include "engine/record/recordfile.h"
#include "analysis/sswindow.h"
#include "app/app.h"
#include "app/appwindows.h"
#include "app/closewindows.h"
#include "engine/core/filetypes.h"
#include "engine/core/numtext.h"
#include "platform/dialogs.h"
#include "library/librarywindow.h"
#include "prefs/prefswindow.h"
#include "web/aboutwindow.h"
#include "web/feedtestwindow.h"
#include "web/helpwindow.h"
#include "web/readerwindow.h"
#include "web/updatewindow.h"

#include <QApplication>
#include <QPointer>

ProgramWindowSet::ProgramWindowSet(App& app) : m_app(app) {}

ProgramWindowSet::~ProgramWindowSet()
{
    if (m_app.L)
        delete m_app.L.data();
}

void ProgramWindowSet::showLibrary()
{
    if (m_app.L) {
        m_app.L->UpdateLibraryList();
        m_app.L->UpdatePortfolioList();
        return;
    }
    auto* window = new LibraryWindow();
    window->show();   // the source list's opening chooses the library row, which fills the list
    m_app.L = window;
}

void ProgramWindowSet::libraryChanged()
{
    if (!m_app.L)
        showLibrary();
    m_app.L->UpdateLibraryListKeepingTicks();
}

void ProgramWindowSet::openDocument(const QString& file)
{
    QString text;
    if (file.isEmpty() || !readRecordFile(file, text))
        return;
    openAnalysis(file, text);
}

void ProgramWindowSet::newAnalysis()
{
    ++m_app.NumberofWindows;
    auto* window = new ssWindow();
    window->setWindowTitle(QStringLiteral("Untitled ") + numtext::dtf(double(m_app.NumberofWindows)));
    window->show();
    m_app.windowclosed = false;
}

void ProgramWindowSet::importRecord()
{
    // The front window is read before the dialog: while it is up, and for a moment after it
    // has gone, no window of the program is active.
    const QPointer<ssWindow> front = qobject_cast<ssWindow*>(QApplication::activeWindow());
    const QString file = m_app.dialogs().openFile(QStringLiteral("Open"), QString(),
        nameFiltersFor(FileTypeFilter("application/text;application/ssg")).join(QStringLiteral(";;")));
    QString text;
    if (file.isEmpty() || !readRecordFile(file, text))
        return;
    if (!m_app.windowclosed && front) {
        // The front window's unsaved record is not replaced without asking.
        if (!front->MayReplaceRecord())
            return;
        front->setDocument(file);
        front->Loaddata(text);
        m_app.windowclosed = false;
    } else {
        openAnalysis(file, text);
    }
}

void ProgramWindowSet::showAbout()
{
    AboutWindow::ShowModal();
}

void ProgramWindowSet::showHelp()
{
    ShowHelpWindow();
}

void ProgramWindowSet::showNewsReader()
{
    ReaderWindow::OpenReader();
}

void ProgramWindowSet::showPage(const QString& page)
{
    Test::ShowPage(page);
}

QWidget* ProgramWindowSet::newPreferences()
{
    return new PrefsWindow(m_app);
}

void ProgramWindowSet::showPreferences()
{
    auto* window = new PrefsWindow(m_app);
    // The free-data box lies outside the window's pages, so a window opened with it ticked
    // could never leave free data: the window opens with every data service to choose from.
    window->SetFreeData(false);
    window->show();
}

bool ProgramWindowSet::closeAll()
{
    // The other windows are asked first: the library window ends the program as it closes, so
    // it must not go while an analysis window keeps itself open with unsaved changes.
    if (!CloseOtherWindows(m_app.L.data()))
        return false;
    return !(m_app.L && m_app.L->isVisible() && !m_app.L->close());
}

void ProgramWindowSet::checkForUpdates(bool silent)
{
    // A silent check opens no window: it only offers a newer version, and shows the window
    // once the user chooses to download it.
    updateWindow* window = updateWindow::UpdateWindowInstance();
    window->automaticCheck = silent;
    if (!silent)
        window->ShowModal();
}

// The record text of `file` into `text`; false (after telling the user) when refused.
bool ProgramWindowSet::readRecordFile(const QString& file, QString& text)
{
    // The same size cap and record check as a file dropped on a window, with its message.
    const RecordFileRead read = ReadRecordFile(file);
    if (!read.ok()) {
        QApplication::beep();
        m_app.dialogs().inform(read.refusal);
        return false;
    }
    text = read.text;
    return true;
}

void ProgramWindowSet::openAnalysis(const QString& file, const QString& recordText)
{
    auto* window = new ssWindow(recordText);
    window->setDocument(file);
    m_app.NumberofWindows = std::max<qint64>(m_app.NumberofWindows, 1);
    window->show();
    m_app.windowclosed = false;
}

std::unique_ptr<AppWindows> ProgramWindows(App& app)
{
    return std::make_unique<ProgramWindowSet>(app);
}

void InstallProgramWindows(App& app)
{
    app.setWindows(ProgramWindows(app));
}
