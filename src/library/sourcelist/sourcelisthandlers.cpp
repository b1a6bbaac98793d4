// SPDX-License-Identifier: GPL-3.0-or-later
// The source list's handlers: the rows of the library, the portfolios and the investment
// portfolios, their renaming, deleting and reordering, and stock IDs dropped on them.
#include "library/librarywindow.h"

#include "app/app.h"
#include "app/resources.h"
#include "engine/core/sqlconnection.h"
#include "controls/kinds/formlabel.h"
#include "controls/sourcelist/librarylistbox.h"
#include "controls/sourcelist/librarylistboxlist.h"
#include "controls/toolbars/librarytoolbar.h"
#include "engine/store/portfoliostore.h"
#include "engine/store/store.h"

#include <QFontDatabase>
#include <QLineEdit>
#include <algorithm>
#include <cmath>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QSqlQuery>
#include <optional>

namespace {
int leastSourceWidth(const LibraryListbox& source);
}

void LibraryWindow::libraryList_Open()
{
    UpdatePortfolioList();
    {
        // The window's first fill comes before its first paint: read in one go, the list is
        // there when the window first shows.
        const QScopedValueRollback opening(m_opening, true);
        m_libraryList->SetSelectedIndex(0);
    }
    // The list opens as wide as a drag of its grip may make it at the least, so the first
    // drag step moves its edge by the distance dragged and no more.
    if (m_libraryList->width() < leastSourceWidth(*m_libraryList))
        PlaceSourceList(m_libraryList->width());
}

void LibraryWindow::libraryList_Change()
{
    const int s = m_libraryList->SelectedIndex();
    if (s == 0) {
        m_libraryList->InlineEditable = false;
        m_LibraryToolbar1->DeletePortfolio->setEnabled(false);
        m_LibraryToolbar1->DeleteInvestments->setEnabled(false);
    } else if (s > 0) {
        m_libraryList->InlineEditable = true;
        const bool invest = PortfolioRef::fromTag(m_libraryList->rowTag(s).toString()).isInvestment();
        m_LibraryToolbar1->DeleteInvestments->setEnabled(invest);
        m_LibraryToolbar1->DeletePortfolio->setEnabled(!invest);
    }
    // A newly chosen source is shown unfiltered.
    {
        const QSignalBlocker quiet(m_DWsearchfield1);
        m_DWsearchfield1->clear();
    }
    m_SearchStatus->setText(QStringLiteral("Search"));
    UpdateLibraryList();
    m_libraryList->setFocus();
    // Set last: hiding the list that had the focus hands it on to the other list, and the
    // source list's commands must still act on the row just chosen.
    if (s > 0)
        PortListGotFocus = true;
}

void LibraryWindow::UpdatePortfolioList()
{
    LibraryListbox* list = m_libraryList;
    // The rebuild keeps the selected position and leaves the lists to the caller.
    const int selected = list->SelectedIndex();
    const QSignalBlocker quiet(list);
    auto keepSelection = qScopeGuard([&] {
        if (selected >= 0 && selected < list->ListCount())
            list->SetSelectedIndex(selected);
    });
    list->deleteAllRows();
    list->addRow(QStringLiteral("Stock Library"));
    list->SetRowPicture(list->LastIndex(), LibraryPicture());

    App* app = App::instance();
    if (!app || !app->StocksDB)
        return;
    SqlConnection& db = *app->StocksDB;

    // The order tables decide which portfolios are listed; older libraries have none.
    auto addRows = [&](const QString& orderTable, const QString& listTable, const QPixmap& picture, bool invest) {
        QSqlQuery q = db.select(QStringLiteral("SELECT ID, PortfolioName FROM %1 ORDER BY SortOrder ASC").arg(orderTable));
        bool any = false;
        for (int pass = 0; pass < 2 && !any; ++pass) {
            if (pass == 1)
                q = db.select(QStringLiteral("SELECT ID, PortfolioName FROM %1").arg(listTable));
            while (q.next()) {
                any = true;
                list->addRow(q.value(1).toString());
                const qint64 id = q.value(0).toLongLong();
                list->SetRowTag(list->LastIndex(), invest ? QVariant(QString::number(id) + QLatin1Char('i')) : QVariant(id));
                list->SetRowPicture(list->LastIndex(), picture);
            }
        }
    };
    addRows(QStringLiteral("ListOrder"), QStringLiteral("PortfolioList"), PlaylistPicture(), false);
    addRows(QStringLiteral("iListOrder"), QStringLiteral("InvestList"), InvestPortIconPicture(), true);
    db.clearError();
}

void LibraryWindow::libraryList_RowTextChanged()
{
    App* app = App::instance();
    const int s = m_libraryList->SelectedIndex();
    if (!app || !app->StocksDB || s < 1)
        return;
    librarystore::RenamePortfolio(app->store(), m_libraryList->rowTag(s).toString(), m_libraryList->List(s));
}

void LibraryWindow::libraryList_KeyDown(int key)
{
    App* app = App::instance();
    const int s = m_libraryList->SelectedIndex();
    if (key != Qt::Key_Backspace || !PortListGotFocus || s < 1 || !app || !app->StocksDB)
        return;
    const QString tag = m_libraryList->rowTag(s).toString();
    const Store store = app->store();
    if (tag.endsWith(QLatin1Char('i'))) {
        if (!ask(QStringLiteral("Do you want to delete this investment portfolio?")))
            return;
        librarystore::DeleteInvestPort(store, tag);
    } else {
        if (!ask(QStringLiteral("Do you want to delete this portfolio?")))
            return;
        librarystore::DeletePortfolio(store, tag);
    }
    UpdatePortfolioList();
    m_libraryList->SetSelectedIndex(0);
}

int LibraryWindow::SourceRowAt(int y) const
{
    const LibraryListboxList* list = m_libraryList->LibraryList();
    const int inList = y - list->geometry().top() - list->HeaderHeight() - 4;
    if (inList < 0 || list->RowHeight() <= 0)
        return -1;
    const int row = m_libraryList->ListScrollBar()->value() + inList / list->RowHeight();
    return row < list->ListCount() ? row : -1;
}

void LibraryWindow::libraryList_DropObject(const QString& text, int y)
{
    App* app = App::instance();
    const int row = SourceRowAt(y);
    // Only a stock's ID, as a row of the stock list carries it, joins a portfolio.
    static const QRegularExpression stockId(QStringLiteral("^\\d+$"));
    const QString id = text.trimmed();
    if (row < 1 || !app || !app->StocksDB || !stockId.match(id).hasMatch())
        return;
    const QString tag = m_libraryList->rowTag(row).toString();
    const Store store = app->store();
    if (tag.endsWith(QLatin1Char('i')))
        librarystore::AddStocktoInvest(store, tag, id);
    else
        librarystore::AddStocktoPort(store, tag, id);
    if (row == m_libraryList->SelectedIndex())
        UpdateLibraryList();
}

namespace {

constexpr int kLeastSourceWidth = 120;
// The stock list keeps at least this much of the window, so no drag pushes it out.
constexpr int kLeastListsWidth = 480;

// The width at which the first row, "Stock Library" with its picture, shows its name whole,
// chosen (bold) as it is drawn when selected.
int leastSourceWidth(const LibraryListbox& source)
{
    if (source.ListCount() < 1)
        return kLeastSourceWidth;
    // The rows are drawn in the smallest readable system font, not in the list widget's own.
    QFont bold = QFontDatabase::systemFont(QFontDatabase::SmallestReadableFont);
    bold.setBold(true);
    const QPixmap picture = source.rowPicture(0);
    const int reserve = picture.isNull() ? 12 : picture.width() + 16;
    return std::max(kLeastSourceWidth, reserve + QFontMetrics(bold).horizontalAdvance(source.List(0)) + 2);
}

} // namespace

void LibraryWindow::PlaceSourceList(int width)
{
    QWidget* area = contentArea();
    if (m_passPlaces.empty()) {
        m_passCanvasWidth = m_Canvas1->width();
        for (QWidget* w : m_Canvas1->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            m_passPlaces.emplace_back(w, w->geometry());
    }
    const int least = leastSourceWidth(*m_libraryList);
    const int most = std::max(least, area->width() - kLeastListsWidth);
    width = std::clamp(width, least, most);
    m_libraryList->resize(width, m_libraryList->height());
    const int canvasWidth = std::max(0, area->width() - width);
    m_Canvas1->setGeometry(width, m_Canvas1->y(), canvasWidth, m_Canvas1->height());
    // The canvas's controls across its width in proportion, from where the resize pass put them.
    const double f = m_passCanvasWidth > 0 ? double(canvasWidth) / m_passCanvasWidth : 1.0;
    for (const auto& [w, at] : m_passPlaces) {
        const int left = int(std::lround(at.left() * f));
        const int right = int(std::lround((at.left() + at.width()) * f));
        w->setGeometry(left, at.top(), right - left, at.height());
    }
}

void LibraryWindow::libraryList_Resized(int)
{
    PlaceSourceList(m_libraryList->width());
    m_sourceWidth = m_libraryList->width();
}

// The resize pass scales the source list with the window; a width the user chose stays, and
// the list never gets narrower than its rows' names need.
void LibraryWindow::Resized()
{
    m_passPlaces.clear();
    if (m_sourceWidth > 0 || m_libraryList->width() < leastSourceWidth(*m_libraryList))
        PlaceSourceList(m_sourceWidth > 0 ? m_sourceWidth : m_libraryList->width());
}

void LibraryWindow::libraryList_ContextualMenuAction()
{
    _EditReorder_Action();
}

namespace {

// The tag of a source row as text; the library row has none.
QString sourceTag(const LibraryListbox& list, int row)
{
    return row > 0 ? list.rowTag(row).toString() : QString();
}

// After a rebuild the selection keeps its position, and a new portfolio pushes the investment
// portfolios down a row: the row chosen before is chosen again, so the list on show and the
// chosen source agree (choosing it refills the list).
void chooseAgain(LibraryListbox& list, int before, const QString& tag)
{
    if (before < 0)
        return;
    for (int r = 0; r < list.ListCount(); ++r)
        if (sourceTag(list, r) == tag) {
            if (r != list.SelectedIndex())
                list.SetSelectedIndex(r);
            return;
        }
}

// A new portfolio or investment portfolio (made by `make`) joins the source list; what the
// right-hand list shows stays what the chosen source row holds.
void addSourceRow(LibraryWindow& w, LibraryListbox& list, std::optional<qint64> (*make)(const Store&))
{
    App* app = App::instance();
    if (!app || !app->StocksDB)
        return;
    const int before = list.SelectedIndex();
    const QString tag = sourceTag(list, before);
    make(app->store());
    w.UpdatePortfolioList();
    chooseAgain(list, before, tag);
}

} // namespace

void LibraryWindow::NewPortfolio()
{
    addSourceRow(*this, *m_libraryList, librarystore::NewPortfolio);
}

void LibraryWindow::NewInvestment()
{
    addSourceRow(*this, *m_libraryList, librarystore::NewInvestment);
}

void LibraryWindow::deletePortfolioCommand()
{
    App* app = App::instance();
    if (!PortListGotFocus || !app || !app->StocksDB)
        return;
    if (!ask(QStringLiteral("Are you sure you want to delete the selected portfolio from the list?")))
        return;
    const QString tag = m_libraryList->rowTag(m_libraryList->SelectedIndex()).toString();
    if (PortfolioRef::fromTag(tag).isInvestment())
        return;   // only a plain portfolio's rows go here
    librarystore::DeletePortfolio(app->store(), tag);
    UpdatePortfolioList();
    // The deleted portfolio's stocks are no longer on show: back to the library.
    m_libraryList->SetSelectedIndex(0);
}

void LibraryWindow::deleteInvestmentsCommand()
{
    App* app = App::instance();
    if (!PortListGotFocus || !app || !app->StocksDB)
        return;
    const QString tag = m_libraryList->rowTag(m_libraryList->SelectedIndex()).toString();
    if (!tag.endsWith(QLatin1Char('i')))
        return;
    if (!ask(QStringLiteral("Do you want to delete this investment portfolio?")))
        return;
    librarystore::DeleteInvestPort(app->store(), tag);
    UpdatePortfolioList();
    m_libraryList->SetSelectedIndex(0);
    UpdateLibraryList();
}
