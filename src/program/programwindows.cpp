#include "program/programwindows.h"

#include "analysis/record/recordfile.h"
#include "analysis/sswindow.h"
#include "app/app.h"
#include "app/appwindows.h"
#include "app/closewindows.h"
#include "core/filetypes.h"
#include "core/numtext.h"
#include "core/platform/dialogs.h"
#include "library/librarywindow.h"
#include "web/updatewindow.h"

#include <QApplication>
#include <QPointer>

namespace {

class Windows final : public AppWindows {
public:
    explicit Windows(App& app) : m_app(app) {}
    ~Windows() override
    {
        if (m_app.L)
            delete m_app.L.data();
    }

    void showLibrary() override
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

    void libraryChanged() override
    {
        if (!m_app.L) {
            auto* library = new LibraryWindow();
            library->show();
            m_app.L = library;
        }
        m_app.L->UpdateLibraryList();
    }

    void openDocument(const QString& file) override
    {
        QString text;
        if (file.isEmpty() || !readRecordFile(file, text))
            return;
        openAnalysis(file, text);
    }

    void newAnalysis() override
    {
        ++m_app.NumberofWindows;
        auto* window = new ssWindow();
        window->setWindowTitle(QStringLiteral("Untitled ") + numtext::dtf(double(m_app.NumberofWindows)));
        window->show();
        m_app.windowclosed = false;
    }

    void importRecord() override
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

    bool closeAll() override
    {
        // The other windows are asked first: the library window ends the program as it closes, so
        // it must not go while an analysis window keeps itself open with unsaved changes.
        if (!CloseOtherWindows(m_app.L.data()))
            return false;
        return !(m_app.L && m_app.L->isVisible() && !m_app.L->close());
    }

    void checkForUpdates(bool silent) override
    {
        // A silent check opens no window: it only offers a newer version, and shows the window
        // once the user chooses to download it.
        updateWindow* window = updateWindow::UpdateWindowInstance();
        window->automaticCheck = silent;
        if (!silent)
            window->ShowModal();
    }

private:
    // The record text of `file` into `text`; false (after telling the user) when refused.
    bool readRecordFile(const QString& file, QString& text)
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

    void openAnalysis(const QString& file, const QString& recordText)
    {
        auto* window = new ssWindow(recordText);
        window->setDocument(file);
        m_app.NumberofWindows = std::max<qint64>(m_app.NumberofWindows, 1);
        window->show();
        m_app.windowclosed = false;
    }

    App& m_app;
};

} // namespace

std::unique_ptr<AppWindows> ProgramWindows(App& app)
{
    return std::make_unique<Windows>(app);
}

void InstallProgramWindows(App& app)
{
    app.setWindows(ProgramWindows(app));
}
