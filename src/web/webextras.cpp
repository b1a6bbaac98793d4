#include "web/webextras.h"
#include "web/readerwindow.h"

#include "app/app.h"
#include "web/aboutwindow.h"
#include "web/helpwindow.h"

void RegisterWebExtras(App& app)
{
    app.ShowAboutWindow = [] { AboutWindow::ShowModal(); };
    app.menuHandlers().bind(QStringLiteral("HelpKVRHelp"), [] {
        ShowHelpWindow();
        return true;
    });
    app.menuHandlers().bind(QStringLiteral("HelpNewsReader"), [] {
        ReaderWindow::OpenReader();
        return true;
    });
}
