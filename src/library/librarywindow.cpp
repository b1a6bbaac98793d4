#include "library/librarywindow.h"

#include "app/app.h"
#include "app/menus.h"
#include "app/prefsfile.h"
#include "app/sqlconnection.h"

#include <QCloseEvent>

LibraryWindow::LibraryWindow()
{
    setObjectName(QStringLiteral("LibraryWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Stock Library"));
    resize(900, 600);
    if (App* app = App::instance(); app && app->winwidth > 0 && app->winheight > 0)
        resize(int(app->winwidth), int(app->winheight));
    m_menus = new WindowMenuBar(Menu(), this);
    UpdatePortfolioList();
}

void LibraryWindow::UpdateLibraryList()
{
}

void LibraryWindow::UpdatePortfolioList()
{
}

void LibraryWindow::closeEvent(QCloseEvent* event)
{
    // The main window: compact the library, remember the size, end the program.
    if (App* app = App::instance()) {
        if (app->StocksDB) {
            app->StocksDB->exec(QStringLiteral("VACUUM"));
            app->StocksDB->clearError();
        }
        prefsfile::WriteWindowSize(width(), height());
        QMainWindow::closeEvent(event);
        app->Quit();
        return;
    }
    QMainWindow::closeEvent(event);
}
