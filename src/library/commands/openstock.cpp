// SPDX-License-Identifier: GPL-3.0-or-later
// Opening a library stock or a holding's stock in an analysis window, or an empty one.
#include "library/librarywindow.h"

#include "engine/evaluation/completion.h"
#include "engine/state/analysisstate.h"
#include "engine/evaluation/formview.h"
#include "engine/record/ssgrecord.h"
#include "analysis/sswindow.h"
#include "app/app.h"
#include "app/menus.h"
#include "engine/core/sqlconnection.h"
#include "engine/core/numtext.h"
#include "library/lists/listrules.h"
#include "controls/lists/rowlist.h"
#include "engine/store/recordreads.h"
#include "engine/store/store.h"

#include <QApplication>
#include <QTimer>
#include <algorithm>

// Opens analysis windows, either filled from a row of the stock list or the holdings, or empty.
// Both row commands end in openStock, which reads the record and its projection, creates the
// window, shows it, loads the record and then lays the row's own values over it. The read passes
// the description and notes through the members Description and Notes, so it must come before they
// are used, and each opened stock overwrites them.
QString LibraryWindow::OpenSSGdata(const QString& id)
{
    App* app = App::instance();
    if (!app || !app->StocksDB)
        return QStringLiteral("Error");
    const auto stock = librarystore::OpenSSGdata(app->store(), id);
    // The word "Error" is the failure signal openStock tests for. Description and Notes then keep
    // the values of the stock read before.
    if (!stock)
        return QStringLiteral("Error");
    Description = stock->description;
    Notes = stock->notes;
    return stock->ssg;
}

QString LibraryWindow::FetchProjectionType(const QString& id)
{
    App* app = App::instance();
    if (!app || !app->StocksDB)
        return {};
    return store::text(*app->StocksDB, QStringLiteral("SELECT Projection FROM Stocks WHERE ID = ?"), {id});
}

ssWindow* LibraryWindow::OpenStockRow(int row)
{
    if (row < 0 || row >= m_StockLibrary->rowCount())
        return nullptr;
    // The empty last argument means the window belongs to no holding.
    return openStock(m_StockLibrary->cellTag(row, 0).toString(), m_StockLibrary->cell(row, 4), QString());
}

ssWindow* LibraryWindow::OpenHoldingRow(int row)
{
    using namespace librarylists::holdingcol;
    if (row < 0 || row >= m_lbInvestments->rowCount())
        return nullptr;
    // The holding's row carries two IDs: the stock's in the tag of the Ticker cell and the
    // holding's own in the tag of the Name cell.
    return openStock(m_lbInvestments->cellTag(row, Ticker).toString(), m_lbInvestments->cell(row, Date),
                     m_lbInvestments->cellTag(row, Name).toString());
}

ssWindow* LibraryWindow::openStock(const QString& id, const QString& quoteDate, const QString& holdingId)
{
    App* app = App::instance();
    if (!app)
        return nullptr;
    const QString text = OpenSSGdata(id);
    if (text == QLatin1String("Error"))
        return nullptr;
    const QString projection = FetchProjectionType(id);

    // Created only once the record has been read, so a failed read leaves no window behind.
    auto* window = new ssWindow();
    window->setWindowTitle(recordField(text, SSGRecord::CompanyName));
    AnalysisState& state = window->state();
    state.lbinvestID = holdingId;
    state.SSGdataLoaded = true;
    state.OpenedFromLibrary = true;
    // The window takes the row's entries as the library's own completions of the stock do.
    state.ProjectionType = StoredStockEntries(projection).projectionType;
    // Both texts are stored with their quotes doubled; the window shows them single, so the
    // next save doubles them once again and no more.
    Description.replace(QStringLiteral("''"), QStringLiteral("'"));
    // A stored "it''s" is shown as "it's". The members themselves are changed, before they go into
    // the form below.
    Notes.replace(QStringLiteral("''"), QStringLiteral("'"));
    // Raises a count of 0 to 1 and leaves a higher one as it is.
    app->NumberofWindows = std::max<qint64>(app->NumberofWindows, 1);
    window->show();
    window->showStoredRecord(text);
    // The library row's own values win over what the record put into the form.
    window->view().setText(QStringLiteral("efQuoteDate"), quoteDate);
    window->view().setText(QStringLiteral("efDescription"), Description);
    window->view().setText(QStringLiteral("efNotes"), Notes);
    window->linkToLibraryRow(id);
    if (auto* timer = window->control<QTimer>(QStringLiteral("TimerForWindow"))) {
        timer->setSingleShot(true);
        timer->start();
    }
    // Comes after the form is filled, so that loading the stock does not count as an edit by the
    // user.
    state.TextHasChanged = false;
    app->windowclosed = false;
    return window;
}

ssWindow* LibraryWindow::OpenEmptyAnalysis()
{
    App* app = App::instance();
    if (!app)
        return nullptr;
    app->_FileNew_Action();
    auto windows = QApplication::topLevelWidgets();
    ssWindow* newest = nullptr;
    // The new window is looked up by its title, built from NumberofWindows as the command above
    // left it. If several windows match, the last one in the list is taken.
    for (QWidget* w : windows)
        if (auto* s = qobject_cast<ssWindow*>(w);
            s && s->windowTitle() == QStringLiteral("Untitled ") + numtext::dtf(double(app->NumberofWindows)))
            newest = s;
    // A width or height of 0 means no size to apply, and the window keeps its own.
    if (newest && app->winwidth > 0 && app->winheight > 0)
        newest->resize(int(app->winwidth), int(app->winheight));
    if (newest && newest->menus())
        newest->menus()->enable(QStringLiteral("FileImportSSG"), true);
    // Null when no open window bears the expected title.
    return newest;
}
