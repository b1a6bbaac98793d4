#include "analysis/sswindow.h"

#include "app/app.h"
#include "app/menus.h"

#include <QCloseEvent>
#include <QEvent>

namespace {
// Record line of the ticker symbol.
constexpr int kTickerLine = 237;
}

ssWindow::ssWindow()
{
    setObjectName(QStringLiteral("ssWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(1000, 700);
    m_menus = new WindowMenuBar(Menu(), this);
    // "Open..." in an analysis window passes on to the application's handler.
    m_menus->bind(QStringLiteral("FileImportSSG"), [] { return false; });
    m_menus->setEnabler([this](WindowMenuBar& bar) { Event_EnableMenuItems(bar); });
    applyRememberedSize();
    if (App* app = App::instance(); app && !app->streamin.isEmpty())
        OpenFile();
}

void ssWindow::applyRememberedSize()
{
    if (App* app = App::instance(); app && app->winwidth > 0 && app->winheight > 0)
        resize(int(app->winwidth), int(app->winheight));
}

void ssWindow::OpenFile()
{
    SSGdataLoaded = true;
    ssgdata.clear();
    if (App* app = App::instance())
        parseRecordText(app->streamin, ssgdata);
}

void ssWindow::Loaddata()
{
    applyRememberedSize();
    if (App* app = App::instance(); app && !app->streamin.isEmpty())
        OpenFile();
    setWindowTitle(ssgdata.line(kTickerLine) + QStringLiteral(".ssg"));
}

void ssWindow::Event_EnableMenuItems(WindowMenuBar& bar)
{
    if (App* app = App::instance(); app && app->OpenMenuToggle)
        bar.enable(QStringLiteral("FileImportSSG"), true);
}

void ssWindow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        if (App* app = App::instance()) {
            app->OpenMenuToggle = true;
            app->windowclosed = false;
        }
    }
    QMainWindow::changeEvent(event);
}

void ssWindow::closeEvent(QCloseEvent* event)
{
    if (App* app = App::instance())
        app->windowclosed = true;
    QMainWindow::closeEvent(event);
}
