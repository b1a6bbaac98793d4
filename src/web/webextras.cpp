#include "web/webextras.h"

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
}
