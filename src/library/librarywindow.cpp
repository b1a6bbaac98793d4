#include "library/librarywindow.h"

#include "app/app.h"

LibraryWindow::LibraryWindow()
{
    setObjectName(QStringLiteral("LibraryWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Stock Library"));
    resize(900, 600);
    if (App* app = App::instance(); app && app->winwidth > 0 && app->winheight > 0)
        resize(int(app->winwidth), int(app->winheight));
    UpdatePortfolioList();
}

void LibraryWindow::UpdateLibraryList()
{
}

void LibraryWindow::UpdatePortfolioList()
{
}
