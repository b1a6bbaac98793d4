#include "library/librarywindow.h"
#include "web/webwindow.h"

#include "analysis/evaluation/formview.h"
#include "analysis/record/ssgrecord.h"
#include "analysis/sswindow.h"
#include "app/app.h"
#include "app/closewindows.h"
#include "app/menus.h"
#include "app/prefsfile.h"
#include "app/resources.h"
#include "app/filetypes.h"
#include "app/sqlconnection.h"
#include "app/symbolsearch.h"
#include "controls/form/formfonts.h"
#include "controls/kinds/bevelbutton.h"
#include "controls/kinds/formcanvas.h"
#include "controls/kinds/formlabel.h"
#include "controls/kinds/formlistbox.h"
#include "controls/kinds/progresswheel.h"
#include "controls/kinds/tickerfield.h"
#include "controls/sourcelist/librarylistbox.h"
#include "controls/sourcelist/librarylistboxlist.h"
#include "controls/toolbars/librarytoolbar.h"
#include "core/platform/clock.h"
#include "core/platform/dialogs.h"
#include "core/platform/urlopener.h"
#include "core/numtext.h"
#include "library/dialogs/portfolioorderdialog.h"
#include "library/lists/averagesline.h"
#include "library/lists/holdingvalues.h"
#include "library/lists/listrules.h"
#include "library/lists/listrows.h"
#include "library/lists/rowlist.h"
#include "library/store/idlist.h"
#include "library/store/libraryfile.h"
#include "library/store/portfoliostore.h"
#include "library/store/recordfiles.h"
#include "library/store/recordreads.h"
#include "library/web/batchupdate.h"
#include "library/web/libraryquotes.h"
#include "library/web/recordfetch.h"
#include "reports/libraryprint.h"
#include "reports/review/carwindow.h"
#include "reports/review/parwindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDrag>
#include <QDropEvent>
#include <QMimeData>
#include <QRegularExpression>
#include <QScrollBar>
#include <QUrl>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QHeaderView>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QTimer>
#include <algorithm>
#include <type_traits>
#include <cmath>
#include <utility>

namespace {

// Children of Canvas1 are laid out in window coordinates; the canvas starts at x 125.
constexpr int CanvasLeft = 125;

QRect onCanvas(int left, int top, int width, int height)
{
    return {left - CanvasLeft, top, width, height};
}

template <typename List>
void setupList(List* list, const QString& name, int columns, const QString& widths, const QStringList& headings,
               int pointSize)
{
    list->setObjectName(name);
    list->setColumnCount(columns);
    list->setColumnWidths(widths);
    list->setHasHeading(!headings.isEmpty());
    for (int c = 0; c < headings.size(); ++c)
        list->setHeading(c, headings[c]);
    // The form's points are pixels, in the lists as in the forms; the header keeps the list's font.
    list->setFont(FormFont(nullptr, pointSize));
    list->horizontalHeader()->setFont(FormFont(nullptr, pointSize));
    if constexpr (std::is_same_v<List, RowListView>)
        list->setDefaultRowHeight(0);   // rows as high as the font needs
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
}

void setupLabel(FormLabel* label, const QString& name, const QString& text, int pointSize, bool bold,
                Qt::Alignment align)
{
    label->setObjectName(name);
    label->setText(text);
    // Sizes as the forms give them, in pixels, so the texts fit their labels on every screen.
    QFont f = FormFont(nullptr, pointSize);
    f.setBold(bold);
    label->setFont(f);
    label->setAlignment(align | Qt::AlignVCenter);
}

// Selects the rows of a table whose ticker begins with, or whose name contains, the search
// text; restricted to the listed IDs when `ids` is given.
QSqlQuery selectMatching(SqlConnection& db, const QString& table, const QString& search, const QList<qint64>* ids)
{
    const QString term = symbolsearch::LikeEscaped(search.toUpper());
    const QString columns = table == QLatin1String("Investments") ? librarylists::HoldingListColumns()
                                                                   : librarylists::StockListColumns();
    QString sql = QStringLiteral("SELECT %2 FROM %1 WHERE (UPPER(StockTicker) LIKE ? ESCAPE '\\' "
                                 "OR UPPER(Name) LIKE ? ESCAPE '\\')").arg(table, columns);
    QVariantList values{term + QLatin1Char('%'), QLatin1Char('%') + term + QLatin1Char('%')};
    if (ids) {
        // One bound array of IDs, so no list is too long for one statement; the rows are
        // found by their key, not by a scan of the table.
        QStringList parts;
        for (qint64 id : *ids)
            parts << QString::number(id);
        sql += QStringLiteral(" AND ID IN (SELECT value FROM json_each(?))");
        values << QLatin1Char('[') + parts.join(QLatin1Char(',')) + QLatin1Char(']');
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

    m_lbInvestments = new RowListView(m_Canvas1);
    setupList(m_lbInvestments, QStringLiteral("lbInvestments"), 12,
              QStringLiteral("7%, 22%, 7%, 8%, 8%, 8%, 10%, 8%, 8%, 8%, 7%, 0%"),
              {QStringLiteral("Ticker"), QStringLiteral("Name"), QStringLiteral("Quantity "), QStringLiteral("Unit Cost"),
               QStringLiteral("Total Cost"), QStringLiteral("Share Price"), QStringLiteral("    Date"),
               QStringLiteral("Value "), QStringLiteral("Gain"), QStringLiteral("% Gain"), QStringLiteral("Port %  ")},
              13);
    m_lbInvestments->setGeometry(onCanvas(125, 39, 775, 623));
    m_lbInvestments->setGridLines(FormGrid::None, FormGrid::ThinDotted);
    m_lbInvestments->hide();

    m_StockLibrary = new RowListView(m_Canvas1);
    setupList(m_StockLibrary, QStringLiteral("StockLibrary"), 12,
              QStringLiteral("9%, 25%, 10%, 9%, 10%, 7%, 7%, 8%, 8%, 8%, 0%, 0%"),
              {QStringLiteral("Ticker"), QStringLiteral("Name"), QStringLiteral("KVR Date"), QStringLiteral("Price  "),
               QStringLiteral("Quote Date"), QStringLiteral("Up/Down"), QStringLiteral("Proj. Rtn"),
               QStringLiteral("KVR EPS % "), QStringLiteral("ACE  % "), QStringLiteral("Yield  ")},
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
    m_pbFetchSSG->setFont(FormFont(nullptr, 11));
    m_pbFetchSSG->setGeometry(onCanvas(267, 10, 64, 20));

    m_ProgressWheel1 = new ProgressWheel(m_Canvas1);
    m_ProgressWheel1->setObjectName(QStringLiteral("ProgressWheel1"));
    m_ProgressWheel1->setGeometry(onCanvas(248, 13, 16, 16));
    m_ProgressWheel1->hide();

    m_efTickerSymbol = new QLineEdit(m_Canvas1);
    m_efTickerSymbol->setObjectName(QStringLiteral("efTickerSymbol"));
    // The same rule as the analysis window's ticker field, so any ticker typed there can be typed here.
    tickerfield::SetUp(m_efTickerSymbol);
    m_efTickerSymbol->setGeometry(onCanvas(167, 10, 80, 20));

    m_SearchStatus = new FormLabel(m_Canvas1);
    setupLabel(m_SearchStatus, QStringLiteral("SearchStatus"), QStringLiteral("Search"), 9, true, Qt::AlignHCenter);
    m_SearchStatus->setGeometry(onCanvas(674, 22, 222, 20));

    m_Matchlist = new FormListBox(m_Canvas1);
    setupList(m_Matchlist, QStringLiteral("Matchlist"), 2, QStringLiteral("20%, 80%"), {}, 10);
    m_Matchlist->setFont(FormFont(nullptr, 10));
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
    connect(m_LibraryToolbar1, &LibraryToolbar::Action, this, &LibraryWindow::LibraryToolbar1_Action);
    LibraryToolbar1_Open();

    {
        using namespace librarylists::holdingcol;
        using Align = RowListView::Align;
        // Decimal points line up, moved left by the column's offset; the holding's date is centred.
        const std::pair<int, int> stockColumns[] = {{3, -30}, {5, -20}, {6, -20}, {7, -25}, {8, -25}, {9, -30}};
        for (const auto& [column, offset] : stockColumns)
            m_StockLibrary->setColumnAlignment(column, Align::Decimal, offset);
        const std::pair<int, int> holdingColumns[] = {{Quantity, -20}, {UnitCost, -40}, {TotalCost, -20}, {SharePrice, -25},
                                                      {Value, -20},    {Gain, -20},     {PercentGain, -20}, {PortPercent, -25}};
        for (const auto& [column, offset] : holdingColumns)
            m_lbInvestments->setColumnAlignment(column, Align::Decimal, offset);
        m_lbInvestments->setColumnAlignment(Date, Align::Centre);
    }
    for (RowListView* list : {m_StockLibrary, m_lbInvestments}) {
        list->setCheckColumn(0);
        list->setRowsMovable(true);
        list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    }
    m_stockSort.start(0);
    m_holdingSort.start(0);
    m_StockLibrary->horizontalHeader()->setSortIndicatorShown(true);
    m_StockLibrary->horizontalHeader()->setSortIndicator(0, Qt::AscendingOrder);
    m_lbInvestments->horizontalHeader()->setSortIndicatorShown(true);
    m_lbInvestments->horizontalHeader()->setSortIndicator(0, Qt::AscendingOrder);
    // A stock row carries its ID out of the list, a holding its ticker.
    m_StockLibrary->rowDragText = [this](int row) { return m_StockLibrary->cellTag(row, 0).toString(); };
    m_lbInvestments->rowDragText = [this](int row) { return m_lbInvestments->cell(row, 0); };

    connect(m_StockLibrary, &RowListView::cellAction, this, &LibraryWindow::StockLibrary_CellAction);
    for (int c = 0; c < librarylists::holdingcol::Count; ++c)
        m_lbInvestments->setColumnEditable(c, librarylists::HoldingCellEditable(c));
    connect(m_lbInvestments, &RowListView::cellAction, this, &LibraryWindow::lbInvestments_CellAction);
    m_lbInvestments->cellClick = [this](int row, int column, QPoint) {
        applyStates(librarylists::HoldingCellClicked());
        if (!librarylists::HoldingCellEditable(column))
            return false;
        // A click on an editable cell selects its row and starts the edit at once.
        m_lbInvestments->setListIndex(row);
        m_lbInvestments->editCell(row, column);
        return true;
    };
    m_lbInvestments->cellKeyDown = [this](int row, int column, QKeyEvent* key) {
        bool taken = false;
        holdingEditKey(row, column, key, &taken);
        return taken;
    };
    connect(m_lbInvestments, &QAbstractItemView::doubleClicked, this, [this] {
        const int row = m_lbInvestments->listIndex();
        StockListRowSelected = row >= 0;
        OpenHoldingRow(row);
    });
    connect(m_StockLibrary, &QAbstractItemView::doubleClicked, this, &LibraryWindow::StockLibrary_DoubleClick);
    m_StockLibrary->cellClick = [this](int, int, QPoint) {
        StockLibrary_CellClick();
        return false;
    };
    for (RowListView* list : {m_StockLibrary, m_lbInvestments})
        list->sortColumn = [this, list](int column) {
            SortList(list, column);
            return true;
        };
    for (QWidget* w : std::initializer_list<QWidget*>{m_StockLibrary, m_lbInvestments, m_efTickerSymbol, m_pbFetchSSG,
                                                      m_CheckButton})
        w->installEventFilter(this);
    connect(m_efTickerSymbol, &QLineEdit::textChanged, this, &LibraryWindow::efTickerSymbol_TextChange);
    connect(m_pbFetchSSG, &QPushButton::clicked, this, &LibraryWindow::FetchSSG);
    connect(m_libraryList, &LibraryListbox::RowTextChanged, this, &LibraryWindow::libraryList_RowTextChanged);
    connect(m_libraryList, &LibraryListbox::Resized, this, &LibraryWindow::libraryList_Resized);
    m_libraryList->LibraryList()->installEventFilter(this);
    m_libraryList->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_libraryList, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu menu(this);
        menu.addAction(QStringLiteral("Reorder Portfolios"));
        if (menu.exec(m_libraryList->mapToGlobal(at)))
            libraryList_ContextualMenuAction();
    });
    m_StockLibrary->viewport()->installEventFilter(this);
    m_StockLibrary->viewport()->setMouseTracking(true);
    for (RowListView* list : {m_StockLibrary, m_lbInvestments})
        list->cellBackgroundPaint = [](QPainter& p, int row, int, QSize size) {
            p.fillRect(QRect(QPoint(), size), librarylists::RowBackground(row));
            return false;
        };
    m_StockLibrary->cellTextColour = [this](int row, int column) {
        App* app = App::instance();
        const QDateTime now = app ? app->services().clock->now() : QDateTime::currentDateTime();
        return librarylists::StockTextColour(column, m_StockLibrary->cell(row, column), now);
    };
    m_lbInvestments->cellTextColour = [this](int row, int column) {
        using namespace librarylists::holdingcol;
        return librarylists::HoldingTextColour(column, m_lbInvestments->cell(row, Gain),
                                               m_lbInvestments->cell(row, PercentGain));
    };
    AddMenuHandlers();
    m_Matchlist->setSortingEnabled(false);
    m_Matchlist->viewport()->setMouseTracking(true);
    m_Matchlist->viewport()->installEventFilter(this);
    m_Matchlist->installEventFilter(this);
    m_Matchlist->cellBackgroundPaint = [](QPainter& p, int, int, QSize size) {
        p.fillRect(QRect(QPoint(), size), symbolsearch::MatchlistBackground());
        return false;
    };
    m_Matchlist->cellClick = [this](int row, int, QPoint) {
        Matchlist_CellClick(row);
        return false;
    };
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

LibraryWindow::~LibraryWindow()
{
    // Nothing of the window runs once its destruction has begun: a cell editor that closes as
    // the lists go would otherwise call back into a half-destroyed window.
    for (QObject* child : findChildren<QObject*>())
        child->disconnect(this);
}

void LibraryWindow::closeEvent(QCloseEvent* event)
{
    // The main window: compact the library, remember the size, end the program.
    App* app = App::instance();
    if (!app) {
        ElasticWindow::closeEvent(event);
        return;
    }
    // Closing it ends the program: every other window is asked first, as File > Exit asks, and
    // one that stays open (its user cancelled) keeps the library open too.
    if (!CloseOtherWindows(this)) {
        event->ignore();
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

bool LibraryWindow::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::FocusIn:
        if (watched == m_StockLibrary || watched == m_lbInvestments || watched == m_efTickerSymbol
            || watched == m_pbFetchSSG)
            StockLibrary_GotFocus();
        break;
    case QEvent::FocusOut:
        if (watched == m_StockLibrary)
            StockLibrary_LostFocus();
        else if (watched == m_lbInvestments)
            applyStates(librarylists::HoldingLostFocus());
        break;
    case QEvent::MouseButtonPress:
        if (watched == m_CheckButton) {
            CheckButton_MouseDown();
            return true;
        }
        break;
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (watched == m_libraryList->LibraryList())
            libraryList_KeyDown(key);
        else if (watched == m_StockLibrary)
            StockLibrary_KeyDown(key);
        else if (watched == m_lbInvestments && m_lbInvestments->editingRow() < 0)
            lbInvestments_KeyDown(key);
        else if (watched == m_efTickerSymbol)
            efTickerSymbol_KeyDown(key);
        else if (watched == m_Matchlist)
            Matchlist_KeyDown(key);
        break;
    }
    case QEvent::MouseMove:
        if (watched == m_StockLibrary->viewport()) {
            const App* app = App::instance();
            if (app && app->MyHelpTag) {
                const auto tag = librarylists::StockHelpTag(
                    m_StockLibrary->columnAt(static_cast<QMouseEvent*>(event)->position().toPoint().x()));
                if (tag)
                    m_StockLibrary->setToolTip(*tag);
            }
        }
        // The row under the pointer is the highlighted one.
        if (watched == m_Matchlist->viewport())
            symbolsearch::MatchlistPointerAt(*m_Matchlist, static_cast<QMouseEvent*>(event)->position().toPoint().y());
        break;
    case QEvent::Leave:
        if (watched == m_Matchlist->viewport())
            symbolsearch::MatchlistLeft(*m_Matchlist);
        break;
    default:
        break;
    }
    return ElasticWindow::eventFilter(watched, event);
}

void LibraryWindow::TimerToolbar_Action()
{
    // "Delete Stock" follows the ticked rows of the stock list; the ticks come with the list's
    // own interaction.
    m_LibraryToolbar1->DeleteStock->setEnabled(librarylists::AnyChecked(*m_StockLibrary));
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

// ---------------------------------------------------------------- list query and search

void LibraryWindow::UpdateLibraryList()
{
    // An edit under way is stored before the rows are read again.
    for (RowListView* list : {m_StockLibrary, m_lbInvestments})
        if (list->editingRow() >= 0)
            list->finishEdit();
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
    return librarylists::DateSortKey(date);
}

void LibraryWindow::showPortTotal(const librarylists::PortTotal& total)
{
    m_stPortTotal->setText(total.text);
    m_stPortTotal->setVisible(total.visible);
}

void LibraryWindow::lbInvestments_CellAction(int row, int column)
{
    App* app = App::instance();
    if (m_filling || !app || !app->StocksDB || row < 0 || row >= m_lbInvestments->rowCount())
        return;
    if (column == 0)
        applyStates(librarylists::HoldingCheckChanged(!TickedRows(m_lbInvestments).isEmpty()));
    else
        PortListGotFocus = false;
    m_filling = true;   // the recomputed cells are no edits of their own
    showPortTotal(librarylists::HoldingCellAction(Store::of(*app), *m_lbInvestments, row, column));
    m_filling = false;
}

void LibraryWindow::holdingEditKey(int row, int column, QKeyEvent* key, bool* taken)
{
    const auto next = librarylists::NextHoldingEditCell({row, column}, m_lbInvestments->rowCount(), key->key());
    if (!next)
        return;
    // The edit that ends is stored and recomputed before the next one opens.
    m_lbInvestments->finishEdit();
    if (next->row < m_lbInvestments->rowCount()) {
        m_lbInvestments->setListIndex(next->row);
        m_lbInvestments->editCell(next->row, next->column);
    }
    *taken = true;
}

void LibraryWindow::showAverages()
{
    m_stPortTotal->setText(librarylists::CalculatePortfolioAverages(*m_StockLibrary));
    m_stPortTotal->show();
}

void LibraryWindow::PopulateListBox(RowListView* list, QSqlQuery* rows)
{
    const bool holdings = list == m_lbInvestments;
    if (list->editingRow() >= 0)
        list->finishEdit();
    m_lbInvestments->setVisible(holdings);
    m_StockLibrary->setVisible(!holdings);
    m_stPortTotal->hide();

    std::vector<ListRow> filled;
    if (rows && rows->isActive()) {
        while (rows->next()) {
            if (holdings) {
                librarylists::HoldingColumns h;
                h.id = rows->value(0).toLongLong();
                h.ticker = rows->value(1).toString();
                h.name = rows->value(2).toString();
                h.shares = rows->value(3).toString();
                h.cost = rows->value(4).toString();
                h.price = rows->value(5).toString();
                h.priceDate = rows->value(6).toString();
                h.ssgId = rows->value(7).toLongLong();
                filled.push_back(librarylists::HoldingRowOf(h));
            } else {
                const QByteArray ssg = rows->value(6).toByteArray();
                librarylists::StockColumns c;
                c.id = rows->value(0).toLongLong();
                c.ticker = rows->value(1).toString();
                c.name = rows->value(2).toString();
                c.updateDate = rows->value(3).toString();
                c.price = rows->value(4).toString();
                c.priceDate = rows->value(5).toString();
                c.ssg = ssg;
                filled.push_back(librarylists::StockRowOf(c));
            }
        }
    }
    m_filling = true;
    list->setRows(std::move(filled));
    resort(list);
    m_filling = false;
    if (holdings)
        showPortTotal(librarylists::FillHoldingTotals(*list));
    else if (m_libraryList->SelectedIndex() != 0)
        showAverages();

    const int s = m_libraryList->SelectedIndex();
    const App* app = App::instance();
    m_stBottomStatus->setText(s == 0 ? QStringLiteral("%1 stocks in the library").arg(app ? app->NumberofStocks : 0)
                                     : QStringLiteral("Displaying %1 stocks in portfolio").arg(list->rowCount()));
    m_stBottomStatus->show();
    // A refill drops the ticks and the selection: the stock commands have nothing to act on.
    librarylists::ToolbarStates none;
    none.deleteStock = none.updateData = none.web = false;
    applyStates(none);
}

void LibraryWindow::resort(RowListView* list)
{
    const bool stocks = list == m_StockLibrary;
    const librarylists::SortState& state = stocks ? m_stockSort : m_holdingSort;
    if (state.column() < 0)
        return;
    const int key = stocks ? librarylists::StockSortColumn(state.column()) : librarylists::HoldingSortColumn(state.column());
    const librarylists::SortKind kind = stocks ? librarylists::StockSortKind(key) : librarylists::HoldingSortKind(key);
    librarylists::SortRows(*list, key, kind, state.order());
}

void LibraryWindow::ListRowsChanged(RowListView* list)
{
    m_filling = true;
    resort(list);
    m_filling = false;
}

// ---------------------------------------------------------------- toolbar commands

bool LibraryWindow::ask(const QString& question)
{
    App* app = App::instance();
    return app && app->dialogs().message(question, DialogButton::Yes | DialogButton::No, DialogButton::None,
                                         MessageIcon::Question, {}, this)
                      == DialogButton::Yes;
}

void LibraryWindow::LibraryToolbar1_Open()
{
    m_LibraryToolbar1->UpdateData->setEnabled(false);
    m_LibraryToolbar1->Web->setEnabled(false);
}

void LibraryWindow::LibraryToolbar1_Action(QAction* item)
{
    Q_ASSERT(item);
    // Tried in this order; the first equal name runs, separators and other names do nothing.
    static const std::pair<const char*, void (LibraryWindow::*)()> commands[] = {
        {"NewPortfolio", &LibraryWindow::NewPortfolio},
        {"DeletePortfolio", &LibraryWindow::deletePortfolioCommand},
        {"DeleteInvestments", &LibraryWindow::deleteInvestmentsCommand},
        {"DeleteStock", &LibraryWindow::deleteStockCommand},
        {"Analysis", &LibraryWindow::analysisCommand},
        {"PAR", &LibraryWindow::OpenPARdata},
        {"CAR", &LibraryWindow::OpenCARdata},
        {"Investment", &LibraryWindow::NewInvestment},
        {"Web", &LibraryWindow::openWebBrowser},
        {"UpdateData", &LibraryWindow::BatchUpdateSSGdata},
        {"Quotes", &LibraryWindow::UpdateQuotes},
    };
    const QString name = item->objectName();
    for (const auto& [command, method] : commands)
        if (name == QLatin1String(command)) {
            (this->*method)();
            return;
        }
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

} // namespace

// A new portfolio or investment portfolio joins the source list; what the right-hand list
// shows stays what the chosen source row holds.
void LibraryWindow::NewPortfolio()
{
    App* app = App::instance();
    if (!app || !app->StocksDB)
        return;
    const int before = m_libraryList->SelectedIndex();
    const QString tag = sourceTag(*m_libraryList, before);
    librarystore::NewPortfolio(Store::of(*app));
    UpdatePortfolioList();
    chooseAgain(*m_libraryList, before, tag);
}

void LibraryWindow::NewInvestment()
{
    App* app = App::instance();
    if (!app || !app->StocksDB)
        return;
    const int before = m_libraryList->SelectedIndex();
    const QString tag = sourceTag(*m_libraryList, before);
    librarystore::NewInvestment(Store::of(*app));
    UpdatePortfolioList();
    chooseAgain(*m_libraryList, before, tag);
}

// The stock IDs of the ticked rows of the list on show, in row order.
QStringList LibraryWindow::tickedStockIds() const
{
    const bool invest = m_libraryList->rowTag(m_libraryList->SelectedIndex()).toString().endsWith(QLatin1Char('i'));
    const RowListView* list = invest ? m_lbInvestments : m_StockLibrary;
    QStringList ids;
    for (int r : TickedRows(list))
        ids << list->cellTag(r, 0).toString();
    return ids;
}

// The ticked stocks' records (with their messages) go to a new window, which fills its table
// once; with nothing ticked it opens empty.
void LibraryWindow::OpenPARdata()
{
    std::vector<SSGRecord> records;
    if (App* app = App::instance(); app && app->StocksDB)
        records = librarystore::ReviewRecords(Store::of(*app), tickedStockIds());
    auto* review = new PARwindow();
    review->setWindowTitle(QStringLiteral("Portfolio Analysis Review"));
    review->SetRecords(std::move(records));
    review->show();
    review->FillTable();
}

void LibraryWindow::OpenCARdata()
{
    std::vector<SSGRecord> records;
    if (App* app = App::instance(); app && app->StocksDB)
        records = librarystore::ComparisonRecords(Store::of(*app), tickedStockIds());
    auto* comparison = new CARwindow();
    comparison->setWindowTitle(QStringLiteral("Stock Comparison"));
    comparison->SetRecords(std::move(records));
    comparison->show();
    comparison->FillTable();
}

void LibraryWindow::openWebBrowser()
{
    auto* web = new WebWindow();
    web->setWindowTitle(QStringLiteral("Web Browser"));
    web->show();
}

void LibraryWindow::BatchUpdateSSGdata()
{
    libraryweb::BatchUpdateSSGdata(*this);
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
    librarystore::DeletePortfolio(Store::of(*app), tag);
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
    librarystore::DeleteInvestPort(Store::of(*app), tag);
    UpdatePortfolioList();
    m_libraryList->SetSelectedIndex(0);
    UpdateLibraryList();
}

void LibraryWindow::deleteStockCommand()
{
    App* app = App::instance();
    if (!app || !app->StocksDB)
        return;
    const int source = m_libraryList->SelectedIndex();
    const QString tag = m_libraryList->rowTag(source).toString();
    const bool invest = tag.endsWith(QLatin1Char('i'));
    RowListView* list = invest ? m_lbInvestments : m_StockLibrary;
    const int idColumn = invest ? 1 : 0;

    // Collected before the question, bottom row first; a row both selected and ticked once.
    QStringList ids;
    const QList<int> ticked = TickedRows(list);
    for (int r = list->rowCount() - 1; r >= 0; --r)
        if (list->rowSelected(r) || ticked.contains(r))
            ids << list->cellTag(r, idColumn).toString();

    const Store store = Store::of(*app);
    if (source == 0) {
        if (!ask(QStringLiteral("Are you sure you want to delete the selected %1 stocks from your library?").arg(ids.size())))
            return;
        for (const QString& id : ids)
            librarystore::DeleteSSGRecord(store, id);
    } else if (!invest) {
        if (!ask(QStringLiteral("Are you sure you want to remove the selected stocks from your portfolio?")))
            return;
        for (const QString& id : ids)
            librarystore::DeleteSSGfromPortfolio(store, tag, id);
        store.recount();
    } else {
        if (!ask(QStringLiteral("Are you sure you want to remove the selected %1 stocks from your investment portfolio?")
                     .arg(ids.size())))
            return;
        const QString investId = tag.left(tag.size() - 1);
        for (const QString& id : ids)
            librarystore::DeleteSSGfromInvest(store, investId, id);
        store.recount();
    }
    UpdateLibraryList();
}

void LibraryWindow::analysisCommand()
{
    int chosen = -1;
    for (int r = 0; r < m_StockLibrary->rowCount() && chosen < 0; ++r)
        if (m_StockLibrary->rowSelected(r))
            chosen = r;
    if (chosen < 0) {
        const QList<int> ticked = TickedRows(m_StockLibrary);
        if (!ticked.isEmpty())
            chosen = ticked.first();
    }
    if (chosen < 0) {
        OpenEmptyAnalysis();
        return;
    }
    OpenStockRow(chosen);
}

// ---------------------------------------------------------------- opening stocks

QString LibraryWindow::OpenSSGdata(const QString& id)
{
    App* app = App::instance();
    if (!app || !app->StocksDB)
        return QStringLiteral("Error");
    const auto stock = librarystore::OpenSSGdata(Store::of(*app), id);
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
    return openStock(m_StockLibrary->cellTag(row, 0).toString(), m_StockLibrary->cell(row, 4), QString());
}

ssWindow* LibraryWindow::OpenHoldingRow(int row)
{
    using namespace librarylists::holdingcol;
    if (row < 0 || row >= m_lbInvestments->rowCount())
        return nullptr;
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

    app->streamin.clear();   // the window loads the record below, not a left-over text
    auto* window = new ssWindow();
    window->setWindowTitle(recordField(text, SSGRecord::CompanyName));
    window->lbinvestID = holdingId;
    window->SSGdataLoaded = true;
    window->OpenedFromLibrary = true;
    window->ProjectionType = qint64(numtext::num(projection));
    Description.replace(QStringLiteral("''"), QStringLiteral("'"));
    app->NumberofWindows = std::max<qint64>(app->NumberofWindows, 1);
    window->show();
    parseRecordText(text, window->ssgdata);
    window->LoadSSG();
    // The library row's own values win over what the record put into the form.
    window->view().setText(QStringLiteral("efQuoteDate"), quoteDate);
    window->view().setText(QStringLiteral("efDescription"), Description);
    window->view().setText(QStringLiteral("efNotes"), Notes);
    window->FileID = id;
    if (auto* timer = window->control<QTimer>(QStringLiteral("TimerForWindow"))) {
        timer->setSingleShot(true);
        timer->start();
    }
    window->TextHasChanged = false;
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
    for (QWidget* w : windows)
        if (auto* s = qobject_cast<ssWindow*>(w);
            s && s->windowTitle() == QStringLiteral("Untitled ") + numtext::dtf(double(app->NumberofWindows)))
            newest = s;
    if (newest && app->winwidth > 0 && app->winheight > 0)
        newest->resize(int(app->winwidth), int(app->winheight));
    if (newest && newest->menus())
        newest->menus()->enable(QStringLiteral("FileImportSSG"), true);
    return newest;
}

void LibraryWindow::StockLibrary_KeyDown(int key)
{
    App* app = App::instance();
    const int row = m_StockLibrary->listIndex();
    if ((key != Qt::Key_Delete && key != Qt::Key_Backspace) || row < 0 || !app || !app->StocksDB)
        return;
    const QString id = m_StockLibrary->cellTag(row, 0).toString();
    const int source = m_libraryList->SelectedIndex();
    const Store store = Store::of(*app);
    if (source == 0) {
        if (!ask(QStringLiteral("Are you sure you want to delete the selected stock from your library?")))
            return;
        librarystore::DeleteSSGRecord(store, id);
    } else if (source > 0) {
        if (!ask(QStringLiteral("Are you sure you want to remove the selected stock from your portfolio?")))
            return;
        librarystore::DeleteSSGfromPortfolio(store, m_libraryList->rowTag(source).toString(), id);
    }
    UpdateLibraryList();
}

void LibraryWindow::lbInvestments_KeyDown(int key)
{
    App* app = App::instance();
    const int row = m_lbInvestments->listIndex();
    if ((key != Qt::Key_Delete && key != Qt::Key_Backspace) || row < 0 || !app || !app->StocksDB)
        return;
    if (!ask(QStringLiteral("Are you sure you want to remove the selected stock from your investment portfolio?")))
        return;
    const QString tag = m_libraryList->rowTag(m_libraryList->SelectedIndex()).toString();
    librarystore::DeleteSSGfromInvest(Store::of(*app), tag.left(tag.size() - 1),
                                      m_lbInvestments->cellTag(row, librarylists::holdingcol::Name).toString());
    UpdateLibraryList();
}

void LibraryWindow::StockLibrary_DoubleClick()
{
    StockListRowSelected = false;
    int chosen = -1;
    for (int r = 0; r < m_StockLibrary->rowCount() && chosen < 0; ++r)
        if (m_StockLibrary->rowSelected(r))
            chosen = r;
    StockListRowSelected = chosen >= 0;
    if (StockListRowSelected)
        OpenStockRow(chosen);
}

// ---------------------------------------------------------------- check marks and toolbar

void LibraryWindow::setChecked(RowListView* list, int row, bool on)
{
    list->setChecked(row, on);
}

QList<int> LibraryWindow::TickedRows(const RowListView* list)
{
    QList<int> rows;
    const auto& all = list->listModel()->rows();
    for (int r = 0; r < int(all.size()); ++r)
        if (all[size_t(r)].checked)
            rows << r;
    return rows;
}

void LibraryWindow::applyStates(const librarylists::ToolbarStates& states)
{
    states.applyTo(*m_LibraryToolbar1);
    if (states.portListGotFocus)
        PortListGotFocus = *states.portListGotFocus;
}

void LibraryWindow::StockLibrary_CellClick()
{
    applyStates(librarylists::StockCellClicked());
    m_TimerToolbar->start();
}

void LibraryWindow::StockLibrary_CellAction(int, int column)
{
    if (m_filling || column != 0)
        return;
    const App* app = App::instance();
    applyStates(librarylists::StockCheckChanged(!TickedRows(m_StockLibrary).isEmpty(),
                                                app ? app->DataService : QString()));
}

void LibraryWindow::StockLibrary_LostFocus()
{
    applyStates(librarylists::StockLostFocus());
}

void LibraryWindow::StockLibrary_GotFocus()
{
    applyStates(librarylists::ListGotFocus());
}

void LibraryWindow::CheckButton_MouseDown()
{
    const bool invest = m_libraryList->rowTag(m_libraryList->SelectedIndex()).toString().endsWith(QLatin1Char('i'));
    RowListView* list = invest ? m_lbInvestments : m_StockLibrary;
    const auto [states, tick] = librarylists::CheckAllPressed(librarylists::AnyChecked(*list));
    m_filling = true;
    librarylists::SetAllChecked(*list, tick);
    m_filling = false;
    applyStates(states);
}

// ---------------------------------------------------------------- sorting

void LibraryWindow::SortList(RowListView* list, int column)
{
    if (column < 0 || column >= list->columnCount())
        return;
    const bool stocks = list == m_StockLibrary;
    librarylists::SortState& state = stocks ? m_stockSort : m_holdingSort;
    const Qt::SortOrder order = state.press(column);
    const int key = stocks ? librarylists::StockSortColumn(column) : librarylists::HoldingSortColumn(column);
    const librarylists::SortKind kind = stocks ? librarylists::StockSortKind(key) : librarylists::HoldingSortKind(key);
    m_filling = true;
    librarylists::SortRows(*list, key, kind, order);
    m_filling = false;
    list->horizontalHeader()->setSortIndicator(column, order);
}

// ---------------------------------------------------------------- ticker entry

int LibraryWindow::MatchRowLimit(int height)
{
    return 13 + int(std::floor((height - 144) / 15.0 - 1));
}

void LibraryWindow::efTickerSymbol_TextChange()
{
    m_Matchlist->show();
    m_Matchlist->deleteAllRows();
    const QString text = m_efTickerSymbol->text();
    App* app = App::instance();
    if (text.isEmpty() || text.contains(QLatin1Char(':')) || !app || !app->SymbolsDB) {
        m_Matchlist->hide();
        return;
    }
    symbolsearch::Statement st = symbolsearch::MatchingSymbols(symbolsearch::TableFor(app->DataService), text);
    // Fewer than the limit are all listed; at the limit or more, one less than the limit.
    const int limit = MatchRowLimit(m_Matchlist->height());
    if (limit <= 0)
        return;
    // The list has no scroll bar: its rows share its height, so every listed match shows.
    const int inside = m_Matchlist->height() - 2 * m_Matchlist->frameWidth();
    m_Matchlist->setDefaultRowHeight(std::max(1, inside / std::max(1, limit - 1)));
    st.sql += QStringLiteral(" LIMIT ?");
    st.values << limit;
    QSqlQuery q = app->SymbolsDB->select(st.sql, st.values);
    QList<QStringList> found;
    while (q.next())
        found.append({q.value(0).toString(), symbolsearch::ShownName(q.value(1).toString())});
    app->SymbolsDB->clearError();
    if (found.size() >= limit)
        found.resize(limit - 1);
    for (const QStringList& row : found)
        m_Matchlist->addRow(row);
    m_Matchlist->sortItems(0, Qt::AscendingOrder);
}

bool LibraryWindow::efTickerSymbol_KeyDown(int key)
{
    const QString text = m_efTickerSymbol->text();
    if (key == Qt::Key_Down) {
        if (m_Matchlist->rowCount() > 0)
            m_Matchlist->setListIndex(0);
        m_Matchlist->setFocus();
    }
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (key == Qt::Key_Tab || enter || text.isEmpty() || text == QLatin1String(" ") || text.contains(QLatin1Char(':')))
        m_Matchlist->hide();
    if (enter)
        FetchSSG();
    return false;
}

void LibraryWindow::chooseMatch(const QString& ticker)
{
    m_efTickerSymbol->setText(ticker);
    m_efTickerSymbol->setFocus();
}

void LibraryWindow::Matchlist_CellClick(int row)
{
    chooseMatch(m_Matchlist->cell(row, 0));
    FetchSSG();
    m_Matchlist->hide();
}

bool LibraryWindow::Matchlist_KeyDown(int key)
{
    if (key == Qt::Key_Escape) {
        m_Matchlist->hide();
        m_Matchlist->clearSelection();
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        const int row = m_Matchlist->listIndex();
        const QString ticker = row >= 0 ? m_Matchlist->cell(row, 0) : QString();
        m_efTickerSymbol->setText(ticker);
        m_Matchlist->hide();
        m_efTickerSymbol->setFocus();
        FetchSSG();
    }
    return false;
}

void LibraryWindow::FetchSSG()
{
    libraryweb::FetchSSG(*this);
}

void LibraryWindow::GetCompanyName()
{
    App* app = App::instance();
    if (!app || !app->SymbolsDB)
        return;
    const QString ticker = m_efTickerSymbol->text().toUpper();
    QSqlQuery q = app->SymbolsDB->select(QStringLiteral("SELECT CompanyName FROM SymbolsList WHERE UPPER(StockSymbol) LIKE ? ESCAPE '\\' "
                                                        "ORDER BY UPPER(StockSymbol) = ? DESC LIMIT 1"),
                                         {symbolsearch::LikeEscaped(ticker) + QLatin1Char('%'), ticker});
    if (q.next())
        ssgdata.setLine(SSGRecord::CompanyName, q.value(0).toString());
    app->SymbolsDB->clearError();
}

QString LibraryWindow::QuoteTicker(const QString& ticker)
{
    static const std::pair<const char*, const char*> rewrites[] = {
        {"BRK.A", "BRK-A"}, {"BRKA", "BRK-A"}, {"BRK.B", "BRK-B"}, {"BRKB", "BRK-B"},
        {"RCI.B.TO", "RCI-B.TO"}, {"RCI.A.TO", "RCI-A.TO"}, {":", "%3A"},
    };
    QString out = ticker;
    for (const auto& [from, to] : rewrites)
        out.replace(QLatin1String(from), QLatin1String(to));
    return out;
}

void LibraryWindow::UpdateQuote()
{
    // QuoteTicker writes ":" as "%3A"; the request encodes the symbol itself.
    libraryweb::SendOneQuote(*this, QUrl::fromPercentEncoding(QuoteTicker(m_efTickerSymbol->text()).toUtf8()));
}

void LibraryWindow::UpdateQuotes()
{
    libraryweb::UpdateQuotes(*this, [this] { showPortTotal(librarylists::CalculateInvestPort(*m_lbInvestments)); });
}

// ---------------------------------------------------------------- source list

void LibraryWindow::libraryList_RowTextChanged()
{
    App* app = App::instance();
    const int s = m_libraryList->SelectedIndex();
    if (!app || !app->StocksDB || s < 1)
        return;
    librarystore::RenamePortfolio(Store::of(*app), m_libraryList->rowTag(s).toString(), m_libraryList->List(s));
}

void LibraryWindow::libraryList_KeyDown(int key)
{
    App* app = App::instance();
    const int s = m_libraryList->SelectedIndex();
    if (key != Qt::Key_Backspace || !PortListGotFocus || s < 1 || !app || !app->StocksDB)
        return;
    const QString tag = m_libraryList->rowTag(s).toString();
    const Store store = Store::of(*app);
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
    const Store store = Store::of(*app);
    if (tag.endsWith(QLatin1Char('i')))
        librarystore::AddStocktoInvest(store, tag, id);
    else
        librarystore::AddStocktoPort(store, tag, id);
    if (row == m_libraryList->SelectedIndex())
        UpdateLibraryList();
}

void LibraryWindow::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls() || event->mimeData()->hasText())
        event->acceptProposedAction();
}

// Record files may be dropped anywhere on the window; stock IDs only on the source list.
void LibraryWindow::dragMoveEvent(QDragMoveEvent* event)
{
    const QPoint at = m_libraryList->mapFrom(this, event->position().toPoint());
    if (event->mimeData()->hasUrls() || (event->mimeData()->hasText() && m_libraryList->rect().contains(at)))
        event->acceptProposedAction();
    else
        event->ignore();
}

void LibraryWindow::dropEvent(QDropEvent* event)
{
    App* app = App::instance();
    const QMimeData* data = event->mimeData();
    if (data->hasUrls()) {
        const QList<QUrl> urls = data->urls();
        if (app && app->StocksDB && !urls.isEmpty() && urls.first().isLocalFile()
            && librarystore::ImportRecordFile(Store::of(*app), urls.first().toLocalFile()))
            UpdateLibraryList();
        event->acceptProposedAction();
        return;
    }
    const QPoint at = m_libraryList->mapFrom(this, event->position().toPoint());
    if (!data->hasText() || !m_libraryList->rect().contains(at))
        return;
    libraryList_DropObject(data->text(), at.y());
    event->acceptProposedAction();
}

void LibraryWindow::libraryList_Resized(int delta)
{
    if (m_libraryList->width() < 120) {
        m_libraryList->resize(120, m_libraryList->height());
        m_Canvas1->setGeometry(120, m_Canvas1->y(), contentArea()->width() - 121, m_Canvas1->height());
        return;
    }
    m_Canvas1->setGeometry(m_Canvas1->x() + delta, m_Canvas1->y(), m_Canvas1->width() - delta, m_Canvas1->height());
}

void LibraryWindow::libraryList_ContextualMenuAction()
{
    _EditReorder_Action();
}

// ---------------------------------------------------------------- menus

void LibraryWindow::AddMenuHandlers()
{
    const std::pair<const char*, bool (LibraryWindow::*)()> handlers[] = {
        {"FileExportDatabase", &LibraryWindow::_FileExportDatabase_Action},
        {"FileImportDatabase", &LibraryWindow::_FileImportDatabase_Action},
        {"FileExportSSG", &LibraryWindow::_FileExportSSG_Action},
        {"FileSaveAs", &LibraryWindow::_FileSaveAs_Action},
        {"ImportSSG", &LibraryWindow::_ImportSSG_Action},
        {"NewPortfolio", &LibraryWindow::_NewPortfolio_Action},
        {"FilePrintPage", &LibraryWindow::_FilePrintPage_Action},
        {"EditReorder", &LibraryWindow::_EditReorder_Action},
        {"HelpEmailTavrinSoftware", &LibraryWindow::_HelpEmailTavrinSoftware_Action},
    };
    for (const auto& [name, method] : handlers)
        m_menus->bind(QString::fromLatin1(name), [this, method] { return (this->*method)(); });
    m_menus->setEnabler([this](WindowMenuBar& bar) { Event_EnableMenuItems(bar); });
}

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
    librarystore::ExportDatabase(Store::of(*app), ids);
    return true;
}

bool LibraryWindow::_FileImportDatabase_Action()
{
    App* app = App::instance();
    if (!app || !app->StocksDB)
        return true;
    if (librarystore::ImportDataBase(Store::of(*app)))
        UpdateLibraryList();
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
    const Store store = Store::of(*app);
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
    const bool handled = librarystore::ImportSSG(Store::of(*app));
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
    auto* dialog = new PortfolioListWindow(Store::of(*app), this);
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
