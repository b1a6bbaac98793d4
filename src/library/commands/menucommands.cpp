// SPDX-License-Identifier: GPL-3.0-or-later
// The library window's menu commands: the export and import of records and libraries, the
// print of the list on show, the portfolio order and the support mail.
#include "library/librarywindow.h"

#include "analysis/sswindow.h"
#include "app/app.h"
#include "engine/core/filetypes.h"
#include "app/menus.h"
#include "controls/kinds/formlabel.h"
#include "controls/sourcelist/librarylistbox.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/urlopener.h"
#include "library/dialogs/portfolioorderdialog.h"
#include "controls/lists/rowlist.h"
#include "engine/store/libraryfile.h"
#include "engine/store/recordfiles.h"
#include "engine/store/store.h"
#include "library/work/longwork.h"
#include "reports/libraryprint.h"

#include <QPointer>
#include <QUrl>

void LibraryWindow::Event_EnableMenuItems(WindowMenuBar& bar)
{
    bar.enable(QStringLiteral("SaveToLibrary"), false);
    const bool ticked = !TickedRows(m_StockLibrary).isEmpty();
    for (const char* item : {"FileExportSSG", "FileSaveAs", "FileExportDatabase"})
        bar.enable(QString::fromLatin1(item), ticked);
}

bool LibraryWindow::_FileExportDatabase_Action()
{
    App* app = App::instance();
    if (!app || !app->StocksDB)
        return true;
    // The ticked stocks of the stock list; none while holdings are shown.
    QList<qint64> ids;
    if (m_StockLibrary->isVisible())
        for (int r : TickedRows(m_StockLibrary))
            ids << m_StockLibrary->cellTag(r, 0).toLongLong();
    LongWork work(this, m_ProgressWheel1, m_STworking);
    librarystore::ExportDatabase(app->store(), ids, work.counting(QStringLiteral("Exporting")));
    return true;
}

bool LibraryWindow::_FileImportDatabase_Action()
{
    App* app = App::instance();
    if (!app || !app->StocksDB)
        return true;
    const QPointer<LibraryWindow> alive(this);
    librarystore::NamedList closing;
    {
        LongWork work(this, m_ProgressWheel1, m_STworking);
        const std::optional<qint64> added =
            librarystore::ImportDataBase(app->store(), work.counting(QStringLiteral("Importing")), &closing);
        if (added && alive) {
            if (!app->quitRequested())
                work.turn();   // the window paints after the commit, before the refill
            // The list of thousands of stocks is read a slice a turn while the wheel still turns.
            if (alive)
                UpdateLibraryList(work);
        }
    }
    // Read over the window as the import left it: the rows listed, the work ended.
    if (!closing.text.isEmpty() && alive)
        librarystore::TellNamedList(app->dialogs(), closing, this);
    return true;
}

bool LibraryWindow::_FileExportSSG_Action()
{
    App* app = App::instance();
    if (!app || !app->StocksDB)
        return true;
    // The selected row, else the list's first row; the ticks only offer the command.
    int chosen = m_StockLibrary->listIndex();
    if (chosen < 0)
        chosen = 0;
    if (chosen >= m_StockLibrary->rowCount())
        return true;
    const Store store = app->store();
    const QString stock = m_StockLibrary->cell(chosen, 0) + QStringLiteral(" (") + m_StockLibrary->cell(chosen, 1) + QLatin1Char(')');
    const QString path = store.dialogs.saveFile(QStringLiteral("Export .ssg of ") + stock,
                                                store::suggestedPath(QStringLiteral("untitled.ssg")),
                                                nameFiltersFor(ApplicationSsgType()).join(QStringLiteral(";;")), this);
    if (!path.isEmpty())
        librarystore::WriteRecordFile(store, m_StockLibrary->cellTag(chosen, 0).toString(), path);
    return true;
}

bool LibraryWindow::_ImportSSG_Action()
{
    App* app = App::instance();
    if (!app || !app->StocksDB)
        return false;
    const bool handled = librarystore::ImportSSG(app->store());
    UpdateLibraryList();
    return handled;
}

bool LibraryWindow::_NewPortfolio_Action()
{
    NewPortfolio();
    return true;
}

bool LibraryWindow::_FilePrintPage_Action()
{
    App* app = App::instance();
    if (!app || !app->services().print)
        return true;
    LibraryPrintContext c{*app->services().print, this, PrinterSettings, *m_StockLibrary, *m_lbInvestments};
    c.stockListShown = m_StockLibrary->isVisible();
    c.selectedSource = m_libraryList->SelectedIndex();
    c.selectedSourceText = m_libraryList->List(c.selectedSource);
    c.portTotal = m_stPortTotal->text();
    c.today = app->services().clock->today();
    c.inform = [this, app](const QString& t) { app->dialogs().inform(t, this); };
    PrintLibrary(c);
    return true;
}

bool LibraryWindow::_EditReorder_Action()
{
    App* app = App::instance();
    if (!app || !app->StocksDB)
        return true;
    auto* dialog = new PortfolioListWindow(app->store(), this);
    dialog->show();
    dialog->CallingWindow = this;
    return true;
}

bool LibraryWindow::_HelpEmailTavrinSoftware_Action()
{
    if (App* app = App::instance())
        app->services().urls->open(QUrl(ssWindow::SupportMailLink()));
    return true;
}
