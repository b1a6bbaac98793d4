// SPDX-License-Identifier: GPL-3.0-or-later
#include "program/kvrmain.h"

#include "analysis/form/formtables.h"
#include "reports/review/parwindow.h"
#include "app/app.h"
#include "engine/core/filetypes.h"
#include "controls/form/formfonts.h"
#include "program/endofrun.h"
#include "program/programwindows.h"

#include <QApplication>
#include <QFileOpenEvent>
#include <QStringList>
#include <QTimer>

namespace {
// Documents the system hands over while the program runs.
class OpenDocumentFilter : public QObject {
public:
    explicit OpenDocumentFilter(App& app) : m_app(app) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FileOpen) {
            m_app.Event_OpenDocument(static_cast<QFileOpenEvent*>(event)->file());
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    App& m_app;
};
} // namespace

QStringList CommandLineDocuments(const QStringList& arguments)
{
    QStringList documents = arguments.mid(1);
    documents.removeIf([](const QString& a) { return a.startsWith(QLatin1Char('-')); });
    return documents;
}

void OpenCommandLineDocuments(App& app, const QStringList& arguments)
{
    for (const QString& file : CommandLineDocuments(arguments))
        app.Event_OpenDocument(file);
}

std::unique_ptr<QObject> InstallOpenDocumentFilter(App& app)
{
    auto filter = std::make_unique<OpenDocumentFilter>(app);
    if (QCoreApplication* core = QCoreApplication::instance())
        core->installEventFilter(filter.get());
    return filter;
}

int kvrMain(int argc, char** argv)
{
    QApplication qapp(argc, argv);
    QApplication::setApplicationName("KVR");
    QApplication::setOrganizationName("Marrowby");
    QApplication::setApplicationVersion(QStringLiteral("%1.%2.%3")
        .arg(KVR_VERSION_MAJOR).arg(KVR_VERSION_MINOR).arg(KVR_VERSION_BUG));
    // Until the library window opens, closing a message box must not end the run.
    QApplication::setQuitOnLastWindowClosed(false);
    // The forms were drawn for one font and size; use it for every window.
    ApplyFormFonts();

    buildFileTypes();
    App app(Services::makeReal());
    InstallProgramWindows(app);
    std::unique_ptr<QObject> openDocuments = InstallOpenDocumentFilter(app);

    // Record files named on the command line open as the shell's documents do.
    const QStringList arguments = QApplication::arguments();
    QTimer::singleShot(0, &app, [&app, arguments] {
        app.Event_Open();
        if (app.quitRequested())
            return;
        OpenCommandLineDocuments(app, arguments);
        KeepAnalysisFormReady(true);
        PARwindow::KeepOneReady(true);
    });
    const int code = qapp.exec();
    KeepAnalysisFormReady(false);
    PARwindow::KeepOneReady(false);
    EndOfRun(app);
    openDocuments.reset();
    return code;
}
