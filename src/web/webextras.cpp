/*
 * Connects the application to its web windows: sets the callbacks for the about box and test page,
 * and binds two Help commands whose handlers return true to claim them.
 */
#include "web/webextras.h"
#include "web/readerwindow.h"

#include "app/app.h"
#include "web/aboutwindow.h"
#include "web/feedtestwindow.h"
#include "web/helpwindow.h"

void RegisterWebExtras(App& app)
{
    app.ShowAboutWindow = [] { AboutWindow::ShowModal(); };
    app.ShowTestPage = [](const QString& page) { Test::ShowPage(page); };
    app.menuHandlers().bind(QStringLiteral("HelpKVRHelp"), [] {
        ShowHelpWindow();
        return true;
    });
    app.menuHandlers().bind(QStringLiteral("HelpNewsReader"), [] {
        ReaderWindow::OpenReader();
        return true;
    });
}
