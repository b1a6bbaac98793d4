// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/librarywindow.h"

#include "app/app.h"
#include "app/closewindows.h"
#include "engine/core/filetypes.h"
#include "app/menus.h"
#include "app/prefsfile.h"
#include "app/resources.h"
#include "engine/core/sqlconnection.h"
#include "app/symbolsearch.h"
#include "controls/kinds/matchlist.h"
#include "controls/form/formfonts.h"
#include "controls/kinds/bevelbutton.h"
#include "controls/kinds/drawncontrol.h"
#include "controls/kinds/formcanvas.h"
#include "controls/kinds/formlabel.h"
#include "controls/kinds/formlistbox.h"
#include "controls/kinds/progresswheel.h"
#include "controls/kinds/tickerfield.h"
#include "controls/sourcelist/librarylistbox.h"
#include "controls/sourcelist/librarylistboxlist.h"
#include "controls/toolbars/librarytoolbar.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "library/holdings/columnroom.h"
#include "library/lists/holdingvalues.h"
#include "library/lists/listmodels.h"
#include "library/lists/listrules.h"
#include "controls/lists/rowlist.h"
#include "library/stocklist/listreading.h"
#include "engine/store/recordfiles.h"
#include "engine/store/store.h"
#include "library/web/webparts.h"
#include "library/work/longwork.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QDropEvent>
#include <QPointer>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QNetworkAccessManager>
#include <QPainter>
#include <QSet>
#include <QTimer>
#include <QUrl>
#include <type_traits>
#include <utility>

namespace {

// Children of Canvas1 are laid out in window coordinates; the canvas starts at x 125.
constexpr int CanvasLeft = 125;

// Takes a position in window coordinates and gives it relative to Canvas1: a control at x 167 gets
// x 42. The top needs no change because the canvas starts at 0. Only children of Canvas1 may use
// it; controls placed directly on the content area keep their window coordinates.
QRect onCanvas(int left, int top, int width, int height)
{
    return {left - CanvasLeft, top, width, height};
}

// A template because RowListView and FormListBox are both set up here. An empty heading list
// switches the heading row off, and there may be fewer headings than columns: the remaining
// columns then get none.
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
    // Decided while compiling, so the call is built for RowListView alone and the other list type
    // need not offer it.
    if constexpr (std::is_same_v<List, RowListView>)
        list->setDefaultRowHeight(0);   // rows as high as the font needs
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
}

// The caller chooses only the horizontal alignment; vertical centring is added here for every
// label.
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

} // namespace

LibraryWindow::LibraryWindow()
{
    setObjectName(QStringLiteral("LibraryWindow"));
    // Closing deletes the window, so it has to be created with new, and code that runs across a
    // close must watch it with a QPointer, as importDroppedFiles does.
    setAttribute(Qt::WA_DeleteOnClose);
    Layout();
    CreateControls();
    // Sized once the toolbar stands, so the controls get their full design area.
    SetContentSize(900, 675);
}

void LibraryWindow::Layout()
{
    // The menu bar has to exist before CreateControls runs, because that ends by binding the menu
    // handlers to it.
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

    m_lbInvestments = new RowListView(m_Canvas1, new librarylists::HoldingsListModel);
    // Twelve columns but eleven headings: the last column is laid out at 0% and has no heading.
    // The stock list below does the same with its last two columns.
    setupList(m_lbInvestments, QStringLiteral("lbInvestments"), 12,
              QStringLiteral("7%, 22%, 7%, 8%, 8%, 8%, 10%, 8%, 8%, 8%, 7%, 0%"),
              {QStringLiteral("Ticker"), QStringLiteral("Name"), QStringLiteral("Quantity "), QStringLiteral("Unit Cost"),
               QStringLiteral("Total Cost"), QStringLiteral("Share Price"), QStringLiteral("    Date"),
               QStringLiteral("Value "), QStringLiteral("Gain"), QStringLiteral("% Gain"), QStringLiteral("Port %  ")},
              13);
    m_lbInvestments->setGeometry(onCanvas(125, 39, 775, 623));
    m_lbInvestments->setGridLines(FormGrid::None, FormGrid::ThinDotted);
    // Both lists cover nearly the same area of the canvas, so one of them is hidden. The window
    // starts with the stock list showing.
    m_lbInvestments->hide();
    // Needs no member to hold it, since the list is its parent and deletes it. It comes after
    // setupList because its constructor already reads the columns and measures them.
    new librarylists::ColumnRoom(m_lbInvestments);

    m_StockLibrary = new RowListView(m_Canvas1, new librarylists::StockListModel);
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

    // Created after the two lists it overlaps, as Qt stacks later siblings on top. It opens at y
    // 36, just below the ticker field, which ends at y 30.
    m_Matchlist = new FormListBox(m_Canvas1);
    setupList(m_Matchlist, QStringLiteral("Matchlist"), 2, QStringLiteral("20%, 80%"), {}, 10);
    m_Matchlist->setFont(FormFont(nullptr, 10));
    m_Matchlist->setGeometry(onCanvas(167, 36, 234, 150));
    // Without focus of its own the match list leaves the typing in the ticker field while it is
    // open or clicked.
    m_Matchlist->setFocusPolicy(Qt::NoFocus);
    m_Matchlist->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_Matchlist->hide();

    m_STworking = new FormLabel(m_Canvas1);
    setupLabel(m_STworking, QStringLiteral("STworking"), QStringLiteral("Working, please wait..."), 0, false, Qt::AlignLeft);
    m_STworking->setStyleSheet(QStringLiteral("color: #2A2A2A;"));
    // Wide enough for "Updating TICKERAB, 20,000 of 20,000", up to the search field.
    m_STworking->setGeometry(onCanvas(356, 10, 312, 20));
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
    // A tab stop: the policy reaches the drawn list, the container's focus proxy.
    m_libraryList->setFocusPolicy(Qt::StrongFocus);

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
    // Starting a running timer restarts it, so a burst of starts less than 50 ms apart ends in a
    // single update of the toolbar.
    m_TimerToolbar->setSingleShot(true);
    m_TimerToolbar->setInterval(50);
    m_searchTurn = new QTimer(this);
    m_searchTurn->setSingleShot(true);
    // An interval of 0 fires as soon as the event loop has dealt with what is waiting. The stock
    // list can so be filled a slice at a time while the window still answers the user.
    m_searchTurn->setInterval(0);

    m_stPortTotal = new FormLabel(area);
    setupLabel(m_stPortTotal, QStringLiteral("stPortTotal"), QStringLiteral("Untitled"), 10, false, Qt::AlignRight);
    m_stPortTotal->setGeometry(505, 663, 325, 12);
    m_stPortTotal->hide();

    // The members are copied into m_web here, so this has to stand after the creation of the
    // controls it names. Replacing one of those controls later would mean setting it here again.
    m_web.window = this;
    m_web.StockLibrary = m_StockLibrary;
    m_web.lbInvestments = m_lbInvestments;
    m_web.libraryList = m_libraryList;
    m_web.efTickerSymbol = m_efTickerSymbol;
    m_web.Matchlist = m_Matchlist;
    m_web.ProgressWheel1 = m_ProgressWheel1;
    m_web.STworking = m_STworking;
    m_web.TickedRows = &LibraryWindow::TickedRows;
    m_web.ListRowsChanged = [this](RowListView* list) { ListRowsChanged(list); };

    // The names a user gives these controls, for screen readers and the desktop tests.
    m_efTickerSymbol->setAccessibleName(QStringLiteral("Ticker"));
    m_DWsearchfield1->setAccessibleName(QStringLiteral("Search"));
    m_StockLibrary->setAccessibleName(QStringLiteral("Stock list"));
    m_lbInvestments->setAccessibleName(QStringLiteral("Holdings"));
    m_Matchlist->setAccessibleName(QStringLiteral("Matching symbols"));
    m_CheckButton->setAccessibleName(QStringLiteral("Tick all"));
    // Drawn, so a screen reader learns here that it is a check box and what it shows.
    SetDrawnControl(m_CheckButton, QAccessible::CheckBox, [this] { return TickAllState(); });
    // The button's state is worked out by TickAllState when asked for and is not stored here.
    // Ticks and rows of either list can change it, so changes of both models are announced for the
    // one button.
    for (RowListView* list : {m_StockLibrary, m_lbInvestments}) {
        const auto changed = [this] { DrawnControlStateChanged(m_CheckButton); };
        connect(list->listModel(), &QAbstractItemModel::dataChanged, this, changed);
        connect(list->listModel(), &QAbstractItemModel::modelReset, this, changed);
        connect(list->listModel(), &QAbstractItemModel::rowsInserted, this, changed);
        connect(list->listModel(), &QAbstractItemModel::rowsRemoved, this, changed);
    }
    m_libraryList->setAccessibleName(QStringLiteral("Portfolios"));
    m_libraryList->LibraryList()->setAccessibleName(QStringLiteral("Portfolios"));
    m_libraryList->rowEditField()->setAccessibleName(QStringLiteral("Portfolio name"));
    // The clear button is made inside QLineEdit, which offers no accessor for it, so it is looked
    // up by type among the field's children. This works only after setClearButtonEnabled has
    // created it.
    for (QAbstractButton* clear : m_DWsearchfield1->findChildren<QAbstractButton*>())
        clear->setAccessibleName(QStringLiteral("Clear search"));

    connect(m_DWsearchfield1, &QLineEdit::textChanged, this, &LibraryWindow::DWsearchfield1_TextChanged);
    connect(m_libraryList, &LibraryListbox::Change, this, &LibraryWindow::libraryList_Change);
    connect(m_libraryList, &LibraryListbox::Open, this, &LibraryWindow::libraryList_Open);
    connect(m_TimerToolbar, &QTimer::timeout, this, &LibraryWindow::TimerToolbar_Action);
    connect(m_searchTurn, &QTimer::timeout, this, [this] {
        // The fill may have been dropped after the timer was started, so it is checked before
        // another slice is read.
        if (m_searchFill)
            continueSearchFill(librarylists::SlicedStockRead::kSliceMs);
    });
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
    // The sort state and the arrow in the header are set separately, so both have to begin at
    // column 0 to agree. Later clicks on a heading go through SortList.
    m_stockSort.start(0);
    m_holdingSort.start(0);
    m_StockLibrary->horizontalHeader()->setSortIndicatorShown(true);
    m_StockLibrary->horizontalHeader()->setSortIndicator(0, Qt::AscendingOrder);
    m_lbInvestments->horizontalHeader()->setSortIndicatorShown(true);
    m_lbInvestments->horizontalHeader()->setSortIndicator(0, Qt::AscendingOrder);

    connect(m_StockLibrary, &RowListView::cellAction, this, &LibraryWindow::StockLibrary_CellAction);
    // The list takes its editable columns from HoldingCellEditable, the same rule the click
    // handler below asks, so a click never opens an edit in a column the list holds as read-only.
    for (int c = 0; c < librarylists::holdingcol::Count; ++c)
        m_lbInvestments->setColumnEditable(c, librarylists::HoldingCellEditable(c));
    connect(m_lbInvestments, &RowListView::cellAction, this, &LibraryWindow::lbInvestments_CellAction);
    m_lbInvestments->cellClick = [this](int row, int column, QPoint) {
        // The toolbar follows a click in any column, so the states are applied before the editable
        // test can return.
        applyStates(librarylists::HoldingCellClicked());
        if (!librarylists::HoldingCellEditable(column))
            return false;
        // A click on an editable cell selects its row and starts the edit at once.
        m_lbInvestments->setListIndex(row);
        m_lbInvestments->editCell(row, column);
        return true;
    };
    m_lbInvestments->cellKeyDown = [this](int row, int column, QKeyEvent* key) {
        // holdingEditKey sets this only when the key leads to a next cell. For other keys it stays
        // false, which reports that the key was not used here.
        bool taken = false;
        holdingEditKey(row, column, key, &taken);
        return taken;
    };
    connect(m_lbInvestments, &QAbstractItemView::doubleClicked, this, [this] {
        const int row = m_lbInvestments->listIndex();
        // Set before the call, so OpenHoldingRow already finds the flag for this double click.
        // Without a selected row the index is negative and the flag becomes false.
        StockListRowSelected = row >= 0;
        OpenHoldingRow(row);
    });
    connect(m_StockLibrary, &QAbstractItemView::doubleClicked, this, &LibraryWindow::StockLibrary_DoubleClick);
    m_StockLibrary->cellClick = [this](int, int, QPoint) {
        StockLibrary_CellClick();
        return false;
    };
    for (RowListView* list : {m_StockLibrary, m_lbInvestments})
        connect(list->horizontalHeader(), &QHeaderView::sectionClicked, this, [this, list](int column) {
            SortList(list, column);
        });
    // The element type is written out because the pointers have different types and none could be
    // deduced from the list. eventFilter tells these widgets apart by comparing pointers.
    for (QWidget* w : std::initializer_list<QWidget*>{m_StockLibrary, m_lbInvestments, m_efTickerSymbol, m_pbFetchSSG})
        w->installEventFilter(this);
    BindDrawnPress(m_CheckButton, [this] { CheckButton_MouseDown(); });
    connect(m_efTickerSymbol, &QLineEdit::textChanged, this, &LibraryWindow::efTickerSymbol_TextChange);
    connect(m_pbFetchSSG, &QPushButton::clicked, this, &LibraryWindow::FetchSSG);
    connect(m_libraryList, &LibraryListbox::RowTextChanged, this, &LibraryWindow::libraryList_RowTextChanged);
    connect(m_libraryList, &LibraryListbox::Resized, this, &LibraryWindow::libraryList_Resized);
    // The inner list receives the key presses, not the container around it, and eventFilter
    // compares against that inner list.
    m_libraryList->LibraryList()->installEventFilter(this);
    m_libraryList->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_libraryList, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu menu(this);
        menu.addAction(QStringLiteral("Reorder Portfolios"));
        // exec waits until the menu closes and returns null when nothing was chosen. The menu has
        // one entry, so any other result means that entry.
        if (menu.exec(m_libraryList->mapToGlobal(at)))
            libraryList_ContextualMenuAction();
    });
    // Mouse events arrive at the viewport rather than at the list, so the filter is needed there
    // as well as on the list. Tracking makes moves arrive with no button held, which the help tag
    // for the column under the pointer depends on.
    m_StockLibrary->viewport()->installEventFilter(this);
    m_StockLibrary->viewport()->setMouseTracking(true);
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
    // Gives "Delete Stock" its first state once the event loop runs, after the constructor has
    // finished.
    m_TimerToolbar->start();
}

// ---------------------------------------------------------------- opening and closing

void LibraryWindow::Open()
{
    App* app = App::instance();
    if (!app)
        return;
    // CreateControls sets its tooltips without asking for this preference, so with help tags off
    // they are cleared here. The tags set later, as the mouse moves over the stock list, check the
    // preference themselves.
    if (!app->MyHelpTag)
        for (QWidget* w : findChildren<QWidget*>())
            if (!w->toolTip().isEmpty())
                w->setToolTip(QString());
    setAcceptDrops(true);
    // A stored width or height of 0 or less counts as no size, and the one set in the constructor
    // stays.
    if (app->winwidth > 0 && app->winheight > 0)
        resize(int(app->winwidth), int(app->winheight));
    if (app->DataService == QLatin1String("Free"))
        m_pbFetchSSG->setEnabled(false);
}

LibraryWindow::~LibraryWindow()
{
    // Nothing of the window runs once its destruction has begun: a cell editor that closes as
    // the lists go would otherwise call back into a half-destroyed window.
    dropSearchFill();
    // The child objects are deleted by the base classes, after this class's own members are gone.
    // A signal sent then would reach handlers that use those members.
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
        // An error left by earlier work would be taken for one from VACUUM, so it is cleared
        // first. If VACUUM itself fails, the user gets a message and the window closes all the
        // same.
        app->StocksDB->clearError();
        app->StocksDB->exec(QStringLiteral("VACUUM"));
        if (app->StocksDB->error())
            app->dialogs().message(QStringLiteral("Could not Compress Stock Library ")
                                              + app->StocksDB->errorMessage()
                                              + QStringLiteral("\nLibraryWindow.CancelClose"));
        app->StocksDB->clearError();
    }
    // Reached only when the close goes ahead, since a close cancelled in another window has
    // returned above. Quit comes last, after the size is stored and the base class has handled the
    // event.
    prefsfile::WriteWindowSize(width(), height());
    ElasticWindow::closeEvent(event);
    app->Quit();
}

// Runs before the watched widget sees the event. The cases here call their handlers and then fall
// through to the base filter, whose answer alone decides whether the widget still gets the event.
// A handler called from here can therefore not swallow a key.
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
                // StockHelpTag may have nothing for a column; the tooltip then stays as it was.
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

// Refills the lists while keeping the user's ticks. The ticks are noted by stock id first, because
// the refill replaces the rows and their numbers: a stock ticked in row 2 may come back in row 5.
// giveTicksBack later looks the ids up in the new rows.
void LibraryWindow::UpdateLibraryListKeepingTicks()
{
    // Ticks belong to the user: a stock saved in another window is no reason to forget them.
    // A row is known by its stock, wherever the refill puts it; a refill read a slice a turn
    // gives them back when its rows are shown.
    const auto tickedStocks = [](const RowListView* list) {
        QSet<QString> ids;
        for (int r : TickedRows(list))
            ids.insert(list->cellTag(r, 0).toString());
        return ids;
    };
    // The order of the pair matters: giveTicksBack takes the first set for the stock list and the
    // second for the holdings.
    m_ticksToKeep = {tickedStocks(m_StockLibrary), tickedStocks(m_lbInvestments)};
    UpdateLibraryList();
    // With no sliced fill under way the refill is complete, and ids kept any longer would tick
    // rows in some later, unrelated refill. A fill still running needs them until its rows are
    // shown.
    if (!m_searchFill)
        m_ticksToKeep = {};
}

void LibraryWindow::giveTicksBack(RowListView* list)
{
    // A reference into m_ticksToKeep, not a copy, so the pair may be emptied only after the loop
    // is done with it.
    QSet<QString>& ids = list == m_lbInvestments ? m_ticksToKeep.second : m_ticksToKeep.first;
    bool any = false;
    // Ids are not removed when found, so a stock that stands in several rows is ticked in each of
    // them. The test for an empty set merely spares the walk through a long list when there is
    // nothing to give back.
    for (int r = 0; r < list->rowCount() && !ids.isEmpty(); ++r)
        if (ids.contains(list->cellTag(r, 0).toString())) {
            list->setChecked(r, true);
            any = true;
        }
    m_ticksToKeep = {};
    if (any)
        m_TimerToolbar->start();   // "Delete Stock" follows the ticks
}

void LibraryWindow::TimerToolbar_Action()
{
    // "Delete Stock" follows the ticked rows of the stock list; the ticks come with the list's
    // own interaction.
    m_LibraryToolbar1->DeleteStock->setEnabled(librarylists::AnyChecked(*m_StockLibrary));
}

// ---------------------------------------------------------------- toolbar commands

bool LibraryWindow::ask(const QString& question)
{
    // Without a program object there is nobody to ask, and the answer counts as No, so a command
    // that asks first does nothing. Any reply other than Yes is also taken as No.
    App* app = App::instance();
    return app && app->dialogs().message(question, DialogButton::Yes | DialogButton::No, DialogButton::None,
                                         MessageIcon::Question, {}, this)
                      == DialogButton::Yes;
}

void LibraryWindow::LibraryToolbar1_Open()
{
    // Called by _CreateControls0 as soon as the toolbar exists, so these two commands start out
    // disabled.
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
    // The command is chosen by the action's object name, not by the text the user sees. A new
    // toolbar item does nothing until its object name is in the table above, spelled in the same
    // case.
    const QString name = item->objectName();
    for (const auto& [command, method] : commands)
        if (name == QLatin1String(command)) {
            (this->*method)();
            return;
        }
}

void LibraryWindow::applyStates(const librarylists::ToolbarStates& states)
{
    states.applyTo(*m_LibraryToolbar1);
    // The value is optional: a set of states that says nothing about the focus leaves the flag as
    // it was, which is different from setting it to false.
    if (states.portListGotFocus)
        PortListGotFocus = *states.portListGotFocus;
}

// ---------------------------------------------------------------- drops

namespace {
// The dropped files of the two record types (only ".ssg" files, as on the analysis window) and
// the dropped folders, whose record files go in; with `first`, only whether there is one. The
// name is looked at before the disk is asked: a drop of thousands of files would wait for as
// many.
QStringList droppedRecordPaths(const QMimeData* data, bool first = false)
{
    // Built on the first call and kept, because this function runs again for each move of a drag
    // over the window.
    static const FileTypeFilter types(QStringLiteral("application/text;application/ssg"));
    QStringList paths;
    for (const QUrl& url : data->urls()) {
        const QString path = url.toLocalFile();
        if (url.isLocalFile() && (fileMatchesFilter(path, types) || QFileInfo(path).isDir())) {
            paths << path;
            if (first)
                break;
        }
    }
    return paths;
}
} // namespace

void LibraryWindow::dragEnterEvent(QDragEnterEvent* event)
{
    // A drag that carries URLs is judged by them alone, even if it also has text, so a link that
    // is no record file is refused. Plain text is accepted here wherever it enters, since Qt sends
    // no further moves to a widget that refused the enter; dragMoveEvent then narrows it to the
    // source list.
    if (event->mimeData()->hasUrls() ? !droppedRecordPaths(event->mimeData(), true).isEmpty() : event->mimeData()->hasText())
        event->acceptProposedAction();
}

// Record files may be dropped anywhere on the window; stock IDs only on the source list.
void LibraryWindow::dragMoveEvent(QDragMoveEvent* event)
{
    // The event gives its position in window coordinates, while rect() is in the source list's
    // own, so the point is converted before the two are compared.
    const QPoint at = m_libraryList->mapFrom(this, event->position().toPoint());
    const QMimeData* data = event->mimeData();
    if (data->hasUrls() ? !droppedRecordPaths(data, true).isEmpty() : (data->hasText() && m_libraryList->rect().contains(at)))
        event->acceptProposedAction();
    else
        event->ignore();
}

void LibraryWindow::dropEvent(QDropEvent* event)
{
    const QMimeData* data = event->mimeData();
    if (data->hasUrls()) {
        // Accepted at once, before the import is known to succeed. The paths are read out now and
        // carried in the queued call, because the drop's data is not kept once the event is over.
        // If the window is destroyed before the call's turn comes, Qt discards the call.
        event->acceptProposedAction();
        // The import, its wheel and its messages come once the drop has ended: the program the
        // files came from is not held while they are stored or while a refusal is read.
        QMetaObject::invokeMethod(this, [this, dropped = droppedRecordPaths(data)] { importDroppedFiles(dropped); },
                                  Qt::QueuedConnection);
        return;
    }
    const QPoint at = m_libraryList->mapFrom(this, event->position().toPoint());
    // Text released outside the source list is left unaccepted, by the same rule that
    // dragMoveEvent shows while dragging.
    if (!data->hasText() || !m_libraryList->rect().contains(at))
        return;
    // Together with the text goes the height inside the source list, not inside the window.
    libraryList_DropObject(data->text(), at.y());
    event->acceptProposedAction();
}

void LibraryWindow::importDroppedFiles(const QStringList& dropped)
{
    // Every record file of the drop, and those of a dropped folder, in one change and one
    // refill.
    App* app = App::instance();
    // Dropped folders are turned into their record files here, so a folder without any gives an
    // empty list and returns before the wheel is started.
    const QStringList paths = librarystore::DroppedRecordFiles(dropped);
    if (!app || !app->StocksDB || paths.isEmpty())
        return;
    // Events can be handled during the long work, a close among them, and closing deletes this
    // window. The pointer is therefore tested before the refill touches any member.
    const QPointer<LibraryWindow> alive(this);
    // Lives until the method returns, so the import and the refill share one wheel and one status
    // line.
    LongWork work(this, m_ProgressWheel1, m_STworking);
    // A result that is not empty means that something was stored. Otherwise the lists are still
    // right and the refill is left out.
    const bool added = !librarystore::ImportRecordFiles(app->store(), paths, work.counting(QStringLiteral("Importing"))).isEmpty();
    if (added && !app->quitRequested())
        work.turn();   // the window paints after the commit, before the refill
    // Read a slice a turn while the wheel still turns: thousands of new rows take a while.
    if (added && alive)
        UpdateLibraryList(work);
}

// ---------------------------------------------------------------- menus

void LibraryWindow::AddMenuHandlers()
{
    // Ties each menu name to a method that returns bool. The names have to match those in the menu
    // exactly; the methods need nothing but the window.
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
    // The table is local and gone when this method returns, so the lambda keeps its own copy of
    // the method pointer. What the method returns is handed back to the menu bar.
    for (const auto& [name, method] : handlers)
        m_menus->bind(QString::fromLatin1(name), [this, method] { return (this->*method)(); });
    // The menu bar passes itself in when it wants its items enabled or disabled, so the decision
    // is made from the window's state at that moment and not when the handlers are bound.
    m_menus->setEnabler([this](WindowMenuBar& bar) { Event_EnableMenuItems(bar); });
}
