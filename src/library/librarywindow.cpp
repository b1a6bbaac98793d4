#include "library/librarywindow.h"

#include "analysis/record/ssgrecord.h"
#include "app/app.h"
#include "app/menus.h"
#include "app/prefsfile.h"
#include "app/resources.h"
#include "app/sqlconnection.h"
#include "controls/kinds/bevelbutton.h"
#include "controls/kinds/formcanvas.h"
#include "controls/kinds/formlabel.h"
#include "controls/kinds/formlistbox.h"
#include "controls/kinds/progresswheel.h"
#include "controls/sourcelist/librarylistbox.h"
#include "controls/toolbars/librarytoolbar.h"
#include "core/platform/dialogs.h"
#include "core/numtext.h"
#include "library/store/idlist.h"
#include "library/store/portfoliostore.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QTimer>

namespace {

// Children of Canvas1 are laid out in window coordinates; the canvas starts at x 125.
constexpr int CanvasLeft = 125;

QRect onCanvas(int left, int top, int width, int height)
{
    return {left - CanvasLeft, top, width, height};
}

void setupList(FormListBox* list, const QString& name, int columns, const QString& widths,
               const QStringList& headings, int pointSize)
{
    list->setObjectName(name);
    list->setColumnCount(columns);
    list->setColumnWidths(widths);
    list->setHasHeading(!headings.isEmpty());
    for (int c = 0; c < headings.size(); ++c)
        list->setHeading(c, headings[c]);
    QFont f = list->font();
    f.setPointSize(pointSize);
    list->setFont(f);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
}

void setupLabel(FormLabel* label, const QString& name, const QString& text, int pointSize, bool bold,
                Qt::Alignment align)
{
    label->setObjectName(name);
    label->setText(text);
    QFont f = label->font();
    if (pointSize > 0)
        f.setPointSize(pointSize);
    f.setBold(bold);
    label->setFont(f);
    label->setAlignment(align | Qt::AlignVCenter);
}

// Selects the rows of a table whose ticker begins with, or whose name contains, the search
// text; restricted to the listed IDs when `ids` is given.
QSqlQuery selectMatching(SqlConnection& db, const QString& table, const QString& search, const QList<qint64>* ids)
{
    const QString term = LibraryWindow::LikeEscaped(search.toUpper());
    QString sql = QStringLiteral("SELECT * FROM %1 WHERE (UPPER(StockTicker) LIKE ? ESCAPE '\\' "
                                 "OR UPPER(Name) LIKE ? ESCAPE '\\')").arg(table);
    QVariantList values{term + QLatin1Char('%'), QLatin1Char('%') + term + QLatin1Char('%')};
    if (ids) {
        // One bound text of canonical IDs, so no list is too long for one statement.
        QStringList parts;
        for (qint64 id : *ids)
            parts << QString::number(id);
        sql += QStringLiteral(" AND instr(',' || ? || ',', ',' || ID || ',') > 0");
        values << parts.join(QLatin1Char(','));
    }
    return db.select(sql, values);
}

} // namespace

LibraryWindow::LibraryWindow()
{
    setObjectName(QStringLiteral("LibraryWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    Layout();
    CreateControls();
    // Sized once the toolbar stands, so the controls get their full design area.
    SetContentSize(900, 675);
}

void LibraryWindow::Layout()
{
    m_menus = new WindowMenuBar(Menu(), this);
    setWindowTitle(QStringLiteral("Stock Analysis Library"));
    setMaximumSize(32000, 32000);
}

void LibraryWindow::CreateControls()
{
    _CreateControls0();
}

void LibraryWindow::_CreateControls0()
{
    QWidget* area = contentArea();
    area->setMinimumSize(795, 580);

    m_Canvas1 = new QWidget(area);
    m_Canvas1->setObjectName(QStringLiteral("Canvas1"));
    m_Canvas1->setGeometry(CanvasLeft, 0, 775, 662);
    m_Canvas1->setFocusPolicy(Qt::NoFocus);

    m_lbInvestments = new FormListBox(m_Canvas1);
    setupList(m_lbInvestments, QStringLiteral("lbInvestments"), 12,
              QStringLiteral("7%, 22%, 7%, 8%, 8%, 8%, 10%, 8%, 8%, 8%, 7%, 0%"),
              {QStringLiteral("Ticker"), QStringLiteral("Name"), QStringLiteral("Quantity "), QStringLiteral("Unit Cost"),
               QStringLiteral("Total Cost"), QStringLiteral("Share Price"), QStringLiteral("    Date"),
               QStringLiteral("Value "), QStringLiteral("Gain"), QStringLiteral("% Gain"), QStringLiteral("Port %  ")},
              13);
    m_lbInvestments->setGeometry(onCanvas(125, 39, 775, 623));
    m_lbInvestments->setGridLines(FormGrid::None, FormGrid::ThinDotted);
    m_lbInvestments->hide();

    m_StockLibrary = new FormListBox(m_Canvas1);
    setupList(m_StockLibrary, QStringLiteral("StockLibrary"), 12,
              QStringLiteral("9%, 25%, 10%, 9%, 10%, 7%, 7%, 8%, 8%, 8%, 0%, 0%"),
              {QStringLiteral("Ticker"), QStringLiteral("Name"), QStringLiteral("KVR Date"), QStringLiteral("Price"),
               QStringLiteral("Quote Date"), QStringLiteral("Up/Down"), QStringLiteral("Proj. Rtn"),
               QStringLiteral("KVR EPS %"), QStringLiteral("ACE %"), QStringLiteral("Yield  ")},
              13);
    m_StockLibrary->setGeometry(onCanvas(126, 39, 775, 623));
    m_StockLibrary->setGridLines(FormGrid::None, FormGrid::ThinDotted);
    m_StockLibrary->setToolTip(QStringLiteral("ACE = Analyst's Consensus Estimates"));

    m_CheckButton = new FormCanvas(m_Canvas1);
    m_CheckButton->setObjectName(QStringLiteral("CheckButton"));
    m_CheckButton->setBackdrop(MACCheckmarkPicture());
    m_CheckButton->setGeometry(onCanvas(130, 10, 18, 20));

    m_pbFetchSSG = new BevelButton(m_Canvas1);
    m_pbFetchSSG->setObjectName(QStringLiteral("pbFetchSSG"));
    m_pbFetchSSG->setText(QStringLiteral("Fetch SSG"));
    QFont buttonFont = m_pbFetchSSG->font();
    buttonFont.setPointSize(11);
    m_pbFetchSSG->setFont(buttonFont);
    m_pbFetchSSG->setGeometry(onCanvas(267, 10, 64, 20));

    m_ProgressWheel1 = new ProgressWheel(m_Canvas1);
    m_ProgressWheel1->setObjectName(QStringLiteral("ProgressWheel1"));
    m_ProgressWheel1->setGeometry(onCanvas(248, 13, 16, 16));
    m_ProgressWheel1->hide();

    m_efTickerSymbol = new QLineEdit(m_Canvas1);
    m_efTickerSymbol->setObjectName(QStringLiteral("efTickerSymbol"));
    // Upper case; four letters or digits, one character of any kind, two letters or digits.
    m_efTickerSymbol->setInputMask(QStringLiteral(">nnnnxnn"));
    m_efTickerSymbol->setGeometry(onCanvas(167, 10, 80, 20));

    m_SearchStatus = new FormLabel(m_Canvas1);
    setupLabel(m_SearchStatus, QStringLiteral("SearchStatus"), QStringLiteral("Search"), 9, true, Qt::AlignHCenter);
    m_SearchStatus->setGeometry(onCanvas(674, 22, 222, 20));

    m_Matchlist = new FormListBox(m_Canvas1);
    setupList(m_Matchlist, QStringLiteral("Matchlist"), 2, QStringLiteral("20%, 80%"), {}, 10);
    m_Matchlist->setGeometry(onCanvas(167, 36, 234, 150));
    m_Matchlist->setFocusPolicy(Qt::NoFocus);
    m_Matchlist->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_Matchlist->hide();

    m_STworking = new FormLabel(m_Canvas1);
    setupLabel(m_STworking, QStringLiteral("STworking"), QStringLiteral("Working, please wait..."), 0, false, Qt::AlignLeft);
    m_STworking->setStyleSheet(QStringLiteral("color: #2A2A2A;"));
    m_STworking->setGeometry(onCanvas(356, 10, 162, 20));
    m_STworking->hide();

    m_DWsearchfield1 = new QLineEdit(m_Canvas1);
    m_DWsearchfield1->setObjectName(QStringLiteral("DWsearchfield1"));
    m_DWsearchfield1->setClearButtonEnabled(true);
    m_DWsearchfield1->setGeometry(onCanvas(674, 2, 222, 22));

    m_libraryList = new LibraryListbox(area);
    m_libraryList->setObjectName(QStringLiteral("libraryList"));
    m_libraryList->setGeometry(0, 0, 125, 663);
    m_libraryList->SetHeaderText(QStringLiteral("Source"));
    m_libraryList->SetHeaderHeight(15);
    m_libraryList->SetRowHeight(18);
    m_libraryList->InlineEditable = true;
    m_libraryList->SetResizeable(true);
    m_libraryList->setFocusPolicy(Qt::NoFocus);

    m_HttpStockData = new QNetworkAccessManager(this);
    m_HttpStockData->setObjectName(QStringLiteral("HttpStockData"));

    m_stBottomStatus = new FormLabel(area);
    setupLabel(m_stBottomStatus, QStringLiteral("stBottomStatus"), QStringLiteral("Untitled"), 10, false, Qt::AlignHCenter);
    m_stBottomStatus->setGeometry(259, 663, 283, 12);
    m_stBottomStatus->hide();

    m_LibraryToolbar1 = new LibraryToolbar(this);
    m_LibraryToolbar1->setObjectName(QStringLiteral("LibraryToolbar1"));
    addToolBar(m_LibraryToolbar1);

    m_HTTPquote = new QNetworkAccessManager(this);
    m_HTTPquote->setObjectName(QStringLiteral("HTTPquote"));

    m_TimerToolbar = new QTimer(this);
    m_TimerToolbar->setObjectName(QStringLiteral("TimerToolbar"));
    m_TimerToolbar->setSingleShot(true);
    m_TimerToolbar->setInterval(50);

    m_stPortTotal = new FormLabel(area);
    setupLabel(m_stPortTotal, QStringLiteral("stPortTotal"), QStringLiteral("Untitled"), 10, false, Qt::AlignRight);
    m_stPortTotal->setGeometry(505, 663, 325, 12);
    m_stPortTotal->hide();

    connect(m_DWsearchfield1, &QLineEdit::textChanged, this, &LibraryWindow::DWsearchfield1_TextChanged);
    connect(m_libraryList, &LibraryListbox::Change, this, &LibraryWindow::libraryList_Change);
    connect(m_libraryList, &LibraryListbox::Open, this, &LibraryWindow::libraryList_Open);
    connect(m_TimerToolbar, &QTimer::timeout, this, &LibraryWindow::TimerToolbar_Action);
    m_TimerToolbar->start();
}

// ---------------------------------------------------------------- opening and closing

void LibraryWindow::Open()
{
    App* app = App::instance();
    if (!app)
        return;
    if (!app->MyHelpTag)
        for (QWidget* w : findChildren<QWidget*>())
            if (!w->toolTip().isEmpty())
                w->setToolTip(QString());
    setAcceptDrops(true);
    if (app->winwidth > 0 && app->winheight > 0)
        resize(int(app->winwidth), int(app->winheight));
    if (app->DataService == QLatin1String("Free"))
        m_pbFetchSSG->setEnabled(false);
}

void LibraryWindow::closeEvent(QCloseEvent* event)
{
    // The main window: compact the library, remember the size, end the program.
    App* app = App::instance();
    if (!app) {
        ElasticWindow::closeEvent(event);
        return;
    }
    if (app->StocksDB && app->StocksDB->isOpen()) {
        app->StocksDB->clearError();
        app->StocksDB->exec(QStringLiteral("VACUUM"));
        if (app->StocksDB->error())
            app->dialogs().message(QStringLiteral("Could not Compress Stock Library ")
                                              + app->StocksDB->errorMessage()
                                              + QStringLiteral("\nLibraryWindow.CancelClose"));
        app->StocksDB->clearError();
    }
    prefsfile::WriteWindowSize(width(), height());
    ElasticWindow::closeEvent(event);
    app->Quit();
}

void LibraryWindow::TimerToolbar_Action()
{
    // "Delete Stock" follows the ticked rows of the stock list; the ticks come with the list's
    // own interaction.
    bool ticked = false;
    for (int r = 0; r < m_StockLibrary->rowCount() && !ticked; ++r)
        if (QTableWidgetItem* item = m_StockLibrary->item(r, 0))
            ticked = item->checkState() == Qt::Checked;
    m_LibraryToolbar1->DeleteStock->setEnabled(ticked);
}

// ---------------------------------------------------------------- source list

void LibraryWindow::libraryList_Open()
{
    UpdatePortfolioList();
    m_libraryList->SetSelectedIndex(0);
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
        PortListGotFocus = true;
    }
    // A newly chosen source is shown unfiltered.
    {
        const QSignalBlocker quiet(m_DWsearchfield1);
        m_DWsearchfield1->clear();
    }
    m_SearchStatus->setText(QStringLiteral("Search"));
    UpdateLibraryList();
    m_libraryList->setFocus();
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

// ---------------------------------------------------------------- list query and search

QString LibraryWindow::LikeEscaped(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

void LibraryWindow::UpdateLibraryList()
{
    App* app = App::instance();
    if (!app || !app->StocksDB) {
        PopulateListBox(m_StockLibrary, nullptr);
        return;
    }
    SqlConnection& db = *app->StocksDB;
    const QString search = m_DWsearchfield1->text();
    const int s = m_libraryList->SelectedIndex();
    if (s < 1) {
        QSqlQuery rs = selectMatching(db, QStringLiteral("Stocks"), search, nullptr);
        PopulateListBox(m_StockLibrary, &rs);
        db.clearError();
        return;
    }
    const PortfolioRef ref = PortfolioRef::fromTag(m_libraryList->rowTag(s).toString());
    const bool invest = ref.isInvestment();
    // A source row whose portfolio is gone (or a selection past the last row) lists nothing.
    QString idList;
    if (ref.valid) {
        QSqlQuery l = db.select(QStringLiteral("SELECT IDlist FROM %1 WHERE ID = ?")
                                    .arg(invest ? QStringLiteral("InvestList") : QStringLiteral("PortfolioList")),
                                {ref.id});
        if (l.next())
            idList = l.value(0).toString();
    }
    const QList<qint64> ids = idlist::ids(idList);
    QSqlQuery rs = selectMatching(db, invest ? QStringLiteral("Investments") : QStringLiteral("Stocks"), search, &ids);
    if (invest) {
        PopulateListBox(m_lbInvestments, &rs);
    } else if (rs.isActive()) {
        PopulateListBox(m_StockLibrary, &rs);
    } else {
        m_StockLibrary->deleteAllRows();
    }
    db.clearError();
}

void LibraryWindow::DWsearchfield1_TextChanged()
{
    UpdateLibraryList();
    if (m_DWsearchfield1->text().isEmpty()) {
        m_SearchStatus->setText(QStringLiteral("Search"));
        return;
    }
    const App* app = App::instance();
    m_SearchStatus->setText(QStringLiteral("%1 of %2 Stocks")
                                .arg(m_StockLibrary->rowCount())
                                .arg(app ? app->NumberofStocks : 0));
}

// ---------------------------------------------------------------- filling the lists

QString LibraryWindow::DateSortKey(const QString& date)
{
    const QStringList f = date.split(QLatin1Char('/'));
    auto field = [&](int i) { return i < f.size() ? f[i] : QString(); };
    return field(2) + QLatin1Char('-') + field(0) + QLatin1Char('-') + field(1);
}

void LibraryWindow::fillStockRow(FormListBox* list, int row, const QSqlQuery& rs)
{
    list->setCellTag(row, 0, rs.value(0).toLongLong());
    for (int c = 0; c < 5; ++c)
        list->setCell(row, c, rs.value(c + 1).toString());
    list->setCell(row, 10, DateSortKey(rs.value(3).toString()));
    list->setCell(row, 11, DateSortKey(rs.value(5).toString()));

    const QString ssg = rs.value(6).toString();
    const QString upDown = recordField(ssg, 133);
    if (!upDown.isEmpty())
        list->setCell(row, 5, upDown);
    const QString projected = recordField(ssg, 197);
    if (!projected.isEmpty())
        list->setCell(row, 6, numtext::fmt(numtext::num(projected), QStringLiteral("-#.0")));
    // The percentage columns stay empty for a zero or a text that is no number.
    auto percent = [&](int line, int column, double scale) {
        const QString text = recordField(ssg, line);
        const double v = numtext::num(text);
        if (!text.isEmpty() && v != 0)
            list->setCell(row, column, numtext::fmt(v * scale, QStringLiteral("-#.0%")));
    };
    percent(229, 8, 1.0);
    percent(126, 7, 1.0);
    // Records of data source "M" hold the yield in percent, all others as a fraction.
    percent(354, 9, recordField(ssg, 239) == QLatin1String("M") ? 0.01 : 1.0);
}

void LibraryWindow::fillHoldingRow(FormListBox* list, int row, const QSqlQuery& rs)
{
    list->setCellTag(row, 0, rs.value(7).toLongLong());
    list->setCellTag(row, 1, rs.value(0).toLongLong());
    list->setCell(row, 0, rs.value(1).toString());
    list->setCell(row, 1, rs.value(2).toString());
    list->setCell(row, 2, rs.value(3).toString());
    list->setCell(row, 3, rs.value(4).toString());
    list->setCell(row, 5, rs.value(5).toString());
    list->setCell(row, 6, rs.value(6).toString());
    list->setCell(row, 11, DateSortKey(rs.value(6).toString()));

    const QString grouped = QStringLiteral("-,#.00");
    const double quantity = numtext::num(list->cell(row, 2));
    const double cost = numtext::num(list->cell(row, 3)) * quantity;
    list->setCell(row, 4, numtext::fmt(cost, grouped));
    const double value = numtext::num(list->cell(row, 5)) * quantity;
    list->setCell(row, 7, numtext::fmt(value, grouped));
    // Gain and % gain work from the amounts as shown, so the row adds up on screen.
    const double shownCost = numtext::num(list->cell(row, 4));
    list->setCell(row, 8, numtext::fmt(value - shownCost, grouped));
    if (shownCost != 0)
        list->setCell(row, 9, numtext::fmt(numtext::num(list->cell(row, 8)) / shownCost * 100, QStringLiteral("-#.00")));
}

void LibraryWindow::finishHoldings(FormListBox* list)
{
    auto valueOf = [&](int r) { return numtext::num(list->cell(r, 5)) * numtext::num(list->cell(r, 2)); };
    double total = 0;
    for (int r = 0; r < list->rowCount(); ++r)
        total += valueOf(r);
    if (total == 0)
        return;
    m_stPortTotal->setText(QStringLiteral("Total: $") + numtext::fmt(total, QStringLiteral("-#,.00")));
    m_stPortTotal->show();
    for (int r = 0; r < list->rowCount(); ++r)
        list->setCell(r, 10, numtext::fmt(valueOf(r) / total * 100, QStringLiteral("-#.00")));
}

void LibraryWindow::PopulateListBox(FormListBox* list, QSqlQuery* rows)
{
    const bool holdings = list == m_lbInvestments;
    m_lbInvestments->setVisible(holdings);
    m_StockLibrary->setVisible(!holdings);
    list->deleteAllRows();
    m_stPortTotal->hide();

    if (rows && rows->isActive()) {
        list->setUpdatesEnabled(false);
        while (rows->next()) {
            const int row = list->rowCount();
            list->addRow();
            if (holdings)
                fillHoldingRow(list, row, *rows);
            else
                fillStockRow(list, row, *rows);
        }
        list->setUpdatesEnabled(true);
    }
    if (holdings)
        finishHoldings(list);

    const int s = m_libraryList->SelectedIndex();
    const App* app = App::instance();
    m_stBottomStatus->setText(s == 0 ? QStringLiteral("%1 stocks in the library").arg(app ? app->NumberofStocks : 0)
                                     : QStringLiteral("Displaying %1 stocks in portfolio").arg(list->rowCount()));
    m_stBottomStatus->show();
}
