// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/review/carwindow.h"
#include "reports/libraryprint.h"

#include "controls/print/printsurface.h"
#include "app/app.h"
#include "app/menus.h"
#include "app/resources.h"
#include "controls/form/formfonts.h"
#include "controls/kinds/formlistbox.h"
#include "controls/toolbars/analysistoolbars.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "reports/review/comparisonlines.h"
#include "reports/review/reviewprint.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QLocale>
#include <QPainter>
#include <QTimer>

namespace {
// Drives a list of fixed rows whose column 0 holds labels and columns 1 to 5 the stocks; its texts
// and tags are the window's working state. SetRecords only stores the records; FillTable turns
// each into a column, then CompareCells reads the texts back from the list and tags the winners,
// so SetRecords has to come before FillTable. Clicks edit or tag cells according to the mode the
// toolbar set, and the paint handlers draw tags and the last click from that state. The print
// command is handed the list rather than the records.
constexpr int kColumns = 6;
constexpr int kOwnershipRow = 10;   // line (7), typed by the user
constexpr QRgb kDefaultMark = 0xFFFF88;

} // namespace

// createControls has to run first, because lbCAR_Open uses the list it makes.
CARwindow::CARwindow(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("CARwindow"));
    // Closing deletes the window, so it has to be created with new and its pointer must not be
    // used after a close.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Stock Comparison"));
    setWindowFlags(Qt::Window | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);

    // The application's bar, answered here for the items this window handles.
    m_menus = new WindowMenuBar(Menu(), this);
    // The lambdas hold a bare `this`; the bar is given this window as its parent.
    m_menus->bind(QStringLiteral("FileClose"), [this] { return _FileClose_Action(); });
    m_menus->bind(QStringLiteral("FilePageSetup"), [this] { return _FilePageSetup_Action(); });
    m_menus->bind(QStringLiteral("FilePrintPage"), [this] { return _FilePrintPage_Action(); });
    m_menus->bind(QStringLiteral("Preferences"), [this] { return _Preferences_Action(); });
    m_menus->setEnabler([this](WindowMenuBar& bar) { Event_EnableMenuItems(bar); });

    createControls();
    lbCAR_Open();
    Event_Open();
}

CARwindow::~CARwindow() = default;

void CARwindow::createControls()
{
    m_lbCAR = new FormListBox(this);
    m_lbCAR->setObjectName(QStringLiteral("lbCAR"));
    m_lbCAR->setAccessibleName(QStringLiteral("Stock comparison"));
    m_lbCAR->setColumnCount(kColumns);
    m_lbCAR->setHasHeading(true);
    // Blank headings stand until FillTable writes a stock's own, so columns without a stock keep
    // them.
    for (int c = 0; c < kColumns; ++c)
        m_lbCAR->setHeading(c, QStringLiteral(" "));
    m_lbCAR->setColumnWidths(QStringLiteral("30%"));
    m_lbCAR->setFont(FormFont(nullptr, 12));
    m_lbCAR->setGridLines(FormGrid::None, FormGrid::ThinSolid);
    m_lbCAR->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_lbCAR->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Each label makes one row, so a row's number in the list is its index in RowLabels.
    // ComparisonColumn, BestCells and kOwnershipRow count by the same index; moving a label means
    // changing them too.
    for (const QString& label : comparison::RowLabels())
        m_lbCAR->addRow({label});
    m_lbCAR->setDefaultRowHeight(0);
    // The list fills the window below the toolbar and follows its size.
    setCentralWidget(m_lbCAR);

    m_CARtoolbar1 = new CARtoolbar(this);
    addToolBar(m_CARtoolbar1);

    // The list calls back into this window through these function members, and the window keeps
    // the logic for sorting, clicks and painting.
    m_lbCAR->sortColumn = [this](int column) { return lbCAR_SortColumn(column); };
    m_lbCAR->cellClick = [this](int row, int column, QPoint) { return lbCAR_CellClick(row, column); };
    m_lbCAR->cellTextPaint = [this](QPainter& g, int row, int column, QSize size) {
        return lbCAR_CellTextPaint(g, row, column, size);
    };
    m_lbCAR->cellBackgroundPaint = [this](QPainter& g, int row, int column, QSize size) {
        return lbCAR_CellBackgroundPaint(g, row, column, size);
    };
    connect(m_CARtoolbar1, &CARtoolbar::Action, this, &CARwindow::CARtoolbar1_Action);
}

// The stock columns start editable, which matches HighlightCells starting as false: the window
// opens in edit mode.
void CARwindow::lbCAR_Open()
{
    for (int c = 1; c < kColumns; ++c)
        m_lbCAR->setColumnAlignment(c, FormAlign::Centre);
    setStockColumnsType(true);
}

void CARwindow::Event_Open()
{
    const App* app = App::instance();
    // A stored colour of 0 counts as none chosen, so black cannot be picked as the mark colour;
    // the default is used then, and also when there is no application object.
    MyColor = app && app->CARcolor != 0 ? QRgb(app->CARcolor) : kDefaultMark;
    resize(800, 580);
    setMinimumSize(800, 580);
    setMaximumSize(2048, 1000);
    // The limits are set before this, so a saved size is held within them: 3000 by 1200 becomes
    // 2048 by 1000. Unless both saved sides are above 0, the window stays at 800 by 580.
    if (app && app->winwidth > 0 && app->winheight > 0)
        resize(int(app->winwidth), int(app->winheight));
}

// The list has room for five stocks, so of seven records the first five stay and the rest are
// dropped. The list itself does not change until FillTable runs.
void CARwindow::SetRecords(std::vector<SSGRecord> records)
{
    if (records.size() > size_t(comparison::kStockColumns))
        records.resize(size_t(comparison::kStockColumns));
    ssgdata = std::move(records);
    Filecount = int(ssgdata.size());
}

void CARwindow::closeEvent(QCloseEvent* event)
{
    // Edits and marks live only in the list; closing asks nothing.
    event->accept();
    QMainWindow::closeEvent(event);
}

void CARwindow::Event_EnableMenuItems(WindowMenuBar& bar)
{
    bar.enable(QStringLiteral("FilePageSetup"), true);
    bar.enable(QStringLiteral("FilePrintPage"), true);
}

// ---------------------------------------------------------------- filling and marking

void CARwindow::FillTable()
{
    numpages = 1;
    // Filecount is a separate field, so the smaller of the two counts keeps the loop inside
    // ssgdata.
    const int n = std::min<int>(Filecount, int(ssgdata.size()));
    for (int s = 0; s < n; ++s) {
        const comparison::StockColumn column = comparison::ComparisonColumn(ssgdata[size_t(s)]);
        // Stock s sits in list column s + 1, because column 0 holds the labels. Rows missing from
        // column.cells keep the text they had.
        m_lbCAR->setHeading(s + 1, column.heading);
        for (const auto& [row, text] : column.cells)
            m_lbCAR->setCell(row, s + 1, text);
    }
    // Must follow the loop, since the comparison reads the finished texts of all the columns.
    CompareCells();
}

void CARwindow::CompareCells()
{
    // The grid counts stocks from 0 and the list from 1, hence the s + 1 when reading and again
    // when tagging. Columns without a stock are read too; BestCells passes over texts that hold no
    // number.
    comparison::Grid grid;
    for (int row = 0; row < comparison::kRows; ++row)
        for (int s = 0; s < comparison::kStockColumns; ++s)
            grid[size_t(row)][size_t(s)] = m_lbCAR->cell(row, s + 1);
    for (const auto& [row, s] : comparison::BestCells(grid))
        m_lbCAR->setCellTag(row, s + 1, true);
}

bool CARwindow::IsMarked(int row, int column) const
{
    // A cell that was never tagged has no bool in its tag, so the type is checked first and such a
    // cell counts as unmarked.
    const QVariant tag = m_lbCAR->cellTag(row, column);
    return tag.typeId() == QMetaType::Bool && tag.toBool();
}

// ---------------------------------------------------------------- list handlers

bool CARwindow::lbCAR_SortColumn(int)
{
    m_lbCAR->horizontalHeader()->setSortIndicatorShown(false);
    return true;   // the rows are fixed
}

// The clicked cell is remembered for the background painter in both modes, but its tag is flipped
// only in marking mode. A second click on the same cell therefore removes the mark, including one
// set by CompareCells.
bool CARwindow::lbCAR_CellClick(int row, int column)
{
    if (row == kOwnershipRow)
        // After the click's own handling, which would otherwise close the editor again.
        QTimer::singleShot(0, m_lbCAR, [list = m_lbCAR, row, column] { list->editCell(row, column); });
    clickedrow = row;
    ClickedColumn = column;
    if (HighlightCells)
        m_lbCAR->setCellTag(row, column, !IsMarked(row, column));
    isSelected = true;
    // The highlight moves from the old cell to the new one, so the whole viewport is redrawn
    // rather than one cell.
    m_lbCAR->viewport()->update();
    return false;
}

// The text is drawn here in full, with 2 pixels kept free at the left and right. Row 0 differs
// from the others: smaller type, and centred even in the label column.
bool CARwindow::lbCAR_CellTextPaint(QPainter& g, int row, int column, QSize size)
{
    QFont f = m_lbCAR->font();
    f.setBold(comparison::IsSectionTitle(row, column));
    Qt::Alignment align = column == 0 ? Qt::AlignLeft : Qt::AlignHCenter;
    if (row == 0) {
        f.setPointSize(9);
        align = Qt::AlignHCenter;
    }
    g.setFont(f);
    g.setPen(Qt::black);
    g.drawText(QRect(2, 0, size.width() - 4, size.height()), int(align | Qt::AlignVCenter) | Qt::TextSingleLine,
               m_lbCAR->cell(row, column));
    return true;
}

// The layers are painted in order: white, then a strip one text line high for the clicked cell,
// then the mark. The mark fills the whole cell, so a marked cell does not show the click
// highlight.
bool CARwindow::lbCAR_CellBackgroundPaint(QPainter& g, int row, int column, QSize size)
{
    g.fillRect(QRect(QPoint(), size), Qt::white);
    // isSelected stays false until the first click; without it cell (0, 0), where the fields
    // start, would look clicked.
    if (isSelected) {
        const bool clicked = row == clickedrow && column == ClickedColumn;
        g.fillRect(QRect(0, 0, size.width(), g.fontMetrics().height()),
                   clicked ? m_lbCAR->palette().color(QPalette::Highlight) : QColor(Qt::white));
    }
    if (row >= 0 && row < comparison::kRows && IsMarked(row, column)) {
        g.fillRect(QRect(QPoint(), size), QColor(MyColor));
        QPen border(Qt::black);
        border.setWidth(2);
        g.setPen(border);
        g.drawRect(QRect(1, 1, size.width() - 2, size.height() - 2));
    }
    return true;
}

// ---------------------------------------------------------------- toolbar and commands

void CARwindow::setStockColumnsType(bool editable)
{
    // Starts at 1 so that switching modes leaves the label column as it is.
    for (int c = 1; c < kColumns; ++c)
        m_lbCAR->setColumnType(c, editable ? FormListBox::CellType::Editable : FormListBox::CellType::Plain);
}

// The buttons are told apart by object name. Editing and marking exclude each other, so each
// branch sets both icons, the column type and HighlightCells together; changing one alone would
// let the buttons and the clicks disagree. Switching leaves existing marks and texts in place.
void CARwindow::CARtoolbar1_Action(QAction* item)
{
    if (!item)
        return;
    const QString name = item->objectName();
    if (name == QLatin1String("EditButton")) {
        KvrToolbarBase::SetIcon(m_CARtoolbar1->EditButton, PencilOffPicture());
        KvrToolbarBase::SetIcon(m_CARtoolbar1->PaintButton, PaintBucketOnPicture());
        setStockColumnsType(true);
        HighlightCells = false;
    } else if (name == QLatin1String("PaintButton")) {
        KvrToolbarBase::SetIcon(m_CARtoolbar1->EditButton, PencilOnPicture());
        KvrToolbarBase::SetIcon(m_CARtoolbar1->PaintButton, PaintBucketOffPicture());
        setStockColumnsType(false);
        HighlightCells = true;
    } else if (name == QLatin1String("PrintButton")) {
        _FilePrintPage_Action();
    }
}

bool CARwindow::_FileClose_Action()
{
    close();
    return true;
}

bool CARwindow::_Preferences_Action()
{
    review::OpenPreferencesWindow();
    return true;
}

bool CARwindow::_FilePageSetup_Action()
{
    // Without an application object or a print service the command does nothing and still returns
    // true.
    if (App* app = App::instance(); app && app->services().print)
        review::RunPageSetup(*app->services().print, app->dialogs(), PrinterSettings, this);
    return true;
}

bool CARwindow::_FilePrintPage_Action()
{
    App* app = App::instance();
    if (!app || !app->services().print)
        return true;
    // Messages from the printing come back through the lambda and are shown as a dialog over this
    // window.
    PrintComparisonTable(*app->services().print, this, PrinterSettings, *m_lbCAR,
                         [app, this](const QString& text) { app->dialogs().inform(text, this); }, windowTitle());
    return true;
}

// ---------------------------------------------------------------- printed form

QRgb CARwindow::getcellcolor(int, int) const
{
    // The comparison has no up/down column and no red tags: its texts print black.
    return 0x000000;
}

void CARwindow::PrintForm(PrintSurface& g)
{
    const QString date = review::PrintDate();
    review::PrintComparisonForm(g, TT, {m_lbCAR->heading(0), m_lbCAR->heading(1), m_lbCAR->heading(2)}, date);
}

void CARwindow::PrintReport(PrintSurface& g)
{
    review::ReviewRows rows;
    rows.columns = m_lbCAR->columnCount();
    rows.Filecount = Filecount;
    rows.numpages = numpages;
    // The callbacks read the list at the moment they are called and hold `this`, so `rows` must
    // not outlive the window; here it lives only for this call.
    rows.cell = [this](int r, int c) { return m_lbCAR->cell(r, c); };
    rows.color = [this](int r, int c) { return getcellcolor(r, c); };
    rows.form = [this](PrintSurface& page) { PrintForm(page); };
    review::PrintComparisonReport(g, rows);
}
