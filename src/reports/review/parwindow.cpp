// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/review/parwindow.h"

#include "app/freedmemory.h"

#include "controls/print/printsurface.h"
#include "engine/core/parallel.h"
#include "engine/store/recordreads.h"
#include "app/app.h"
#include "app/menus.h"
#include "app/resources.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "controls/form/formfonts.h"
#include "controls/kinds/formlistbox.h"
#include "controls/kinds/listviewparts.h"
#include "controls/lists/celltext.h"
#include "controls/lists/rowlist.h"
#include "controls/madeahead.h"
#include "controls/toolbars/analysistoolbars.h"
#include "reports/review/reviewlist.h"
#include "reports/review/reviewprint.h"
#include "reports/review/reviewtable.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPointer>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QImage>
#include <QMainWindow>
#include <QPainter>
#include <QProxyStyle>
#include <QScrollBar>
#include <QStyleFactory>
#include <QStyleOption>
#include <QToolBar>
#include <QScreen>
#include <QSet>
#include <QVarLengthArray>
#include <QTextLayout>
#include <QThreadPool>
#include <QToolTip>
#include <QHelpEvent>
#include <QResizeEvent>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <memory>
#include <mutex>
#include <numeric>
#include <optional>

namespace {
constexpr int kDesignWidth = 800;
constexpr int kDesignHeight = 580;
constexpr int kKeyHeight = 18;

// A font's advances, measured once for every review window.
const celltext::Advances& advancesOf(const QFont& font)
{
    static std::vector<std::unique_ptr<std::pair<QFont, celltext::Advances>>> known;
    for (const auto& k : known)
        if (k->first == font)
            return k->second;
    known.push_back(std::make_unique<std::pair<QFont, celltext::Advances>>(font, celltext::Advances(font)));
    return known.back()->second;
}

// A heading's width in the header's font, measured once for every review window.
int headingWidth(const QFont& font, const QString& text)
{
    static std::vector<std::pair<QFont, QHash<QString, int>>> known;
    auto at = std::find_if(known.begin(), known.end(), [&](const auto& k) { return k.first == font; });
    if (at == known.end())
        at = known.insert(known.end(), {font, {}});
    auto width = at->second.constFind(text);
    if (width == at->second.constEnd())
        width = at->second.insert(text, QFontMetrics(font).horizontalAdvance(text));
    return *width;
}

// The window's toolbar and the table's scroll bar drawn once for each look and reused. The
// style draws their long lines a pixel at a time and hands those pixels to other threads in
// batches, which costs the first paint of a review more than its whole table of figures.
// Reused only where it is exact: a look drawn fully opaque, painted whole pixels apart.
class ChromeCache : public QProxyStyle {
public:
    explicit ChromeCache(QStyle* base) : QProxyStyle(base) {}

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        const auto* bar = element == CE_ToolBar ? qstyleoption_cast<const QStyleOptionToolBar*>(option) : nullptr;
        if (!bar || !drawCached(keyOf(*bar, widget), *option, painter,
                                [&](QPainter& p) { QProxyStyle::drawControl(element, option, &p, widget); }))
            QProxyStyle::drawControl(element, option, painter, widget);
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override
    {
        const auto* slider = control == CC_ScrollBar ? qstyleoption_cast<const QStyleOptionSlider*>(option) : nullptr;
        if (!slider || !drawCached(keyOf(*slider, widget), *option, painter,
                                   [&](QPainter& p) { QProxyStyle::drawComplexControl(control, option, &p, widget); }))
            QProxyStyle::drawComplexControl(control, option, painter, widget);
    }

private:
    static QString keyOf(const QStyleOption& o, const QWidget* widget)
    {
        return QStringLiteral("%1,%2,%3,%4,%5,%6,%7")
            .arg(o.rect.width())
            .arg(o.rect.height())
            .arg(int(o.state))
            .arg(int(o.direction))
            .arg(o.palette.cacheKey())
            .arg(int(o.palette.currentColorGroup()))
            .arg(widget && qobject_cast<const QMainWindow*>(widget->parentWidget()) ? 1 : 0);
    }
    static QString keyOf(const QStyleOptionToolBar& o, const QWidget* widget)
    {
        return QStringLiteral("bar,%1,%2,%3,%4,%5,%6,%7")
            .arg(keyOf(static_cast<const QStyleOption&>(o), widget))
            .arg(int(o.toolBarArea))
            .arg(int(o.positionOfLine))
            .arg(int(o.positionWithinLine))
            .arg(int(o.features))
            .arg(o.lineWidth)
            .arg(o.midLineWidth);
    }
    static QString keyOf(const QStyleOptionSlider& o, const QWidget* widget)
    {
        return QStringLiteral("scroll,%1,%2,%3,%4,%5,%6,%7,%8,%9")
            .arg(keyOf(static_cast<const QStyleOption&>(o), widget))
            .arg(QStringLiteral("%1,%2,%3,%4").arg(o.minimum).arg(o.maximum).arg(o.sliderPosition).arg(o.sliderValue))
            .arg(o.singleStep)
            .arg(o.pageStep)
            .arg(int(o.orientation))
            .arg(int(o.upsideDown))
            .arg(int(o.subControls))
            .arg(int(o.activeSubControls))
            .arg(QStringLiteral("%1,%2,%3,%4").arg(int(o.tickPosition)).arg(o.tickInterval).arg(int(o.dialWrapping)).arg(o.notchTarget));
    }

    // Draws the look of `key` from its picture, made by `draw` the first time; false where a
    // picture would not be exact.
    template <typename Draw>
    bool drawCached(const QString& key, const QStyleOption& option, QPainter* painter, Draw draw) const
    {
        const QTransform& t = painter->worldTransform();
        const QPaintDevice* device = painter->device();
        if (option.rect.isEmpty() || !device || device->devicePixelRatioF() != 1.0 || t.type() > QTransform::TxTranslate
            || t.dx() != std::trunc(t.dx()) || t.dy() != std::trunc(t.dy()) || painter->opacity() != 1.0
            || painter->compositionMode() != QPainter::CompositionMode_SourceOver)
            return false;
        auto at = m_pictures.constFind(key);
        if (at == m_pictures.constEnd()) {
            QImage picture(option.rect.size(), QImage::Format_ARGB32_Premultiplied);
            picture.fill(Qt::transparent);
            {
                QPainter p(&picture);
                p.setRenderHints(painter->renderHints());
                p.setPen(painter->pen());
                p.setBrush(painter->brush());
                p.setFont(painter->font());
                p.setLayoutDirection(painter->layoutDirection());
                p.translate(-option.rect.topLeft());
                draw(p);
            }
            // Only a look that covers all of its rectangle is copied as it is.
            bool opaque = true;
            for (int y = 0; y < picture.height() && opaque; ++y) {
                const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
                opaque = std::all_of(line, line + picture.width(), [](QRgb c) { return qAlpha(c) == 255; });
            }
            if (m_pictures.size() >= 32)
                m_pictures.clear();
            // Without an alpha channel it is copied, not blended, a line at a time.
            at = m_pictures.insert(key, opaque ? picture.convertToFormat(QImage::Format_RGB32) : QImage());
        }
        if (at->isNull())
            return false;
        painter->drawImage(option.rect.topLeft(), *at);
        return true;
    }

    mutable QHash<QString, QImage> m_pictures;
};

} // namespace

PARwindow::PARwindow(QWidget* parent) : ElasticWindow(parent)
{
    setObjectName(QStringLiteral("PARwindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Portfolio Analysis Review"));
    setWindowFlags(Qt::Window | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);

    m_menus = new WindowMenuBar(MenuPAR(), this);
    m_menus->bind(QStringLiteral("FileClose"), [this] { return _FileClose_Action(); });
    m_menus->bind(QStringLiteral("FilePageSetup"), [this] { return _FilePageSetup_Action(); });
    m_menus->bind(QStringLiteral("FilePrintPage"), [this] { return _FilePrintPage_Action(); });
    m_menus->bind(QStringLiteral("Preferences"), [this] { return _Preferences_Action(); });
    m_menus->bind(QStringLiteral("ViewShowKey"), [this] { return _ViewShowKey_Action(); });
    m_menus->setEnabler([this](WindowMenuBar& bar) { Event_EnableMenuItems(bar); });

    createControls();
    SetContentSize(kDesignWidth, kDesignHeight);
    setMinimumSize(size());
    setMaximumSize(3075, 3075);
}

PARwindow::~PARwindow()
{
    GiveBackFreedMemorySoon();
}

namespace {
// Hidden until it is taken; whoever else deletes it leaves nothing to take.
struct ReadyReview {
    QPointer<PARwindow> window;
    ~ReadyReview() { delete window.data(); }
};

MadeAhead<ReadyReview>& readyReview()
{
    static MadeAhead<ReadyReview> r([] {
        auto made = std::make_unique<ReadyReview>();
        made->window = new PARwindow();
        return made;
    });
    return r;
}
} // namespace

PARwindow* PARwindow::Make()
{
    if (const std::unique_ptr<ReadyReview> made = readyReview().take(); made && made->window) {
        PARwindow* window = made->window;
        made->window = nullptr;
        return window;
    }
    return new PARwindow();
}

void PARwindow::KeepOneReady(bool keep)
{
    readyReview().keep(keep);
}

bool PARwindow::OneIsReady()
{
    return readyReview().ready();
}

void PARwindow::createControls()
{
    QWidget* c = contentArea();

    auto* model = new review::ReviewListModel(RowToggle);
    m_lbPAR = new RowListView(c, model);
    QAbstractItemDelegate* plain = m_lbPAR->itemDelegate();
    m_lbPAR->setItemDelegate(new review::ReviewDelegate(m_lbPAR));
    delete plain;
    m_lbPAR->setObjectName(QStringLiteral("lbPAR"));
    m_lbPAR->setAccessibleName(QStringLiteral("Portfolio review"));
    m_lbPAR->setGeometry(0, 7, 800, 555);
    m_lbPAR->setColumnCount(review::kColumns);
    m_lbPAR->setHasHeading(true);
    const QStringList headings = review::Headings();
    for (int i = 0; i < review::kColumns; ++i)
        m_lbPAR->setHeading(i, headings[i]);
    m_lbPAR->setColumnWidths(review::ColumnWidths());
    m_lbPAR->setDefaultRowHeight(37);
    m_lbPAR->setGridLines(FormGrid::ThinDotted, FormGrid::ThinDotted);
    m_lbPAR->setMultipleSelection(true);
    m_lbPAR->setRowsMovable(true);
    m_lbPAR->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_lbPAR->setFocusPolicy(Qt::ClickFocus);
    m_lbPAR->setFont(FormFont("Arial", 10));   // lbPAR_Open
    m_lbPAR->setMouseTracking(true);
    m_lbPAR->horizontalHeader()->setMouseTracking(true);
    m_lbPAR->horizontalHeader()->installEventFilter(this);
    // The heading's mouse events arrive at its viewport, not at the header itself.
    m_lbPAR->horizontalHeader()->viewport()->setMouseTracking(true);
    m_lbPAR->horizontalHeader()->viewport()->installEventFilter(this);
    m_lbPAR->viewport()->installEventFilter(this);

    m_stwarning = new QLabel(QStringLiteral("Gray Entries Indicate Incomplete Analysis"), c);
    m_stwarning->setObjectName(QStringLiteral("stwarning"));
    m_stwarning->setGeometry(290, 561, 237, 26);
    m_stwarning->setAlignment(Qt::AlignCenter);
    m_stwarning->setFont(FormFont(nullptr, 11));
    QPalette grey = m_stwarning->palette();
    grey.setColor(QPalette::WindowText, QColor(0x66, 0x66, 0x66));
    m_stwarning->setPalette(grey);
    m_stwarning->setVisible(false);

    m_lbKey = new FormListBox(c);
    m_lbKey->setObjectName(QStringLiteral("lbKey"));
    m_lbKey->setGeometry(2, -8, 800, kKeyHeight);
    // Its heading hidden and in its own font while the columns are made: shown, it measures
    // every heading again at each column, heading and font set.
    m_lbKey->setHasHeading(false);
    m_lbKey->setFont(FormFont("Arial", 9));
    m_lbKey->horizontalHeader()->setFont(FormFont("Arial", 9));
    const QStringList key = review::KeyHeadings();
    m_lbKey->setColumnCount(int(key.size()));
    for (int i = 0; i < key.size(); ++i)
        m_lbKey->setHeading(i, key[i]);
    m_lbKey->setColumnWidths(review::KeyWidths());
    m_lbKey->setHasHeading(true);
    m_lbKey->setMouseTracking(true);
    m_lbKey->installEventFilter(this);
    m_lbKey->setVisible(false);

    m_PARtoolbar1 = new PARtoolbar(this);
    addToolBar(m_PARtoolbar1);
    // One for every review window, of the program's own style.
    static QPointer<ChromeCache> chrome;
    if (QStyle* program = QApplication::style(); program && (!chrome || chrome->baseStyle()->name() != program->name()))
        if (QStyle* same = QStyleFactory::create(program->name())) {
            chrome = new ChromeCache(same);
            chrome->setParent(qApp);
        }
    if (chrome) {
        m_PARtoolbar1->setStyle(chrome);
        m_lbPAR->verticalScrollBar()->setStyle(chrome);
    }

    setTabOrder(m_lbPAR, m_lbKey);

    m_lbPAR->cellClick = [this](int row, int column, QPoint) { return lbPAR_CellClick(row, column); };
    connect(m_lbPAR->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int column) { lbPAR_HeaderPressed(column); });
    connect(model, &review::ReviewListModel::incompleteRow, m_stwarning, [this] { m_stwarning->setVisible(true); });
    m_lbPAR->dragRow = [this](int row) { return lbPAR_DragRow(row); };
    m_lbKey->sortColumn = [this](int column) { return lbKey_HeaderPressed(column); };
    connect(m_PARtoolbar1, &PARtoolbar::Action, this, &PARwindow::PARtoolbar1_Action);
    // The table's columns are fitted to their figures, resized with the window and by hand:
    // the key's letters follow them wherever they are drawn.
    connect(m_lbPAR->horizontalHeader(), &QHeaderView::sectionResized, this, [this] { followColumns(); });
}

void PARwindow::followColumns()
{
    // A hidden key follows when it is shown: the table's columns move many times as it fills.
    if (m_lbKey->isHidden())
        return;
    QHeaderView* table = m_lbPAR->horizontalHeader();
    QHeaderView* key = m_lbKey->horizontalHeader();
    // The key stands a little right of the table: its first heading is narrower by as much.
    const int shift = key->viewport()->mapTo(this, QPoint()).x() - table->viewport()->mapTo(this, QPoint()).x();
    // A column dragged past the table's edge is cut there, in the key as in the table.
    const int room = listparts::columnsRoom(*m_lbKey);
    QStringList widths;
    int edge = 0;
    for (int c = 0; c < m_lbKey->columnCount(); ++c) {
        const int right = std::min(room, table->sectionViewportPosition(c) + table->sectionSize(c) - shift);
        widths << QString::number(std::max(0, right - edge));
        edge = std::max(edge, right);
    }
    const QString spec = widths.join(QLatin1Char(','));
    if (spec != m_keyWidths) {
        m_keyWidths = spec;
        m_lbKey->setColumnWidths(spec);
    }
}

void PARwindow::SetRecords(std::vector<review::ReviewRecord> records)
{
    m_read.reset();
    ssgdata = std::move(records);
    Filecount = int(ssgdata.size());
}

void PARwindow::SetRecords(const std::vector<SSGRecord>& records)
{
    std::vector<review::ReviewRecord> lines;
    lines.reserve(records.size());
    for (const SSGRecord& r : records)
        lines.push_back(review::ReviewRecord::of(r));
    SetRecords(std::move(lines));
}

int PARwindow::windowHeight() const
{
    return contentArea()->height();
}

// ---------------------------------------------------------------- window events

QRect FitOnScreen(const QRect& frame, const QRect& available, const QSize& minimum)
{
    if (available.isEmpty())
        return frame;
    // Only the height gives way: a kept width wider than the screen keeps its left edge on it.
    QRect r = frame;
    r.setHeight(std::max(minimum.height(), std::min(r.height(), available.height())));
    r.moveLeft(std::max(available.left(), std::min(r.left(), available.right() + 1 - r.width())));
    r.moveTop(std::max(available.top(), std::min(r.top(), available.bottom() + 1 - r.height())));
    return r;
}

void PARwindow::Open()
{
    const App* app = App::instance();
    if (app && app->winwidth > 0 && app->winheight > 0)
        SetContentSize(int(app->winwidth), int(app->winheight));
    // The kept size and the place the system picks may reach past the screen's foot; the
    // whole window, frame and title included, opens on the screen.
    if (QScreen* sc = screen()) {
        const QMargins frame(geometry().left() - frameGeometry().left(), geometry().top() - frameGeometry().top(),
                             frameGeometry().right() - geometry().right(), frameGeometry().bottom() - geometry().bottom());
        const QRect fitted = FitOnScreen(geometry() + frame, sc->availableGeometry(), minimumSize().grownBy(frame));
        setGeometry(fitted - frame);
    }
}

void PARwindow::Resized()
{
    m_lbPAR->setDefaultRowHeight(review::RowHeightFor(windowHeight()));
    // Scaled back to its design place above the window's top, a shown key would lose the top
    // of its letters: it keeps its place over the table instead.
    if (!m_lbKey->isHidden())
        placeKey(true);
    // The window scales the table's font with its size: the figures are measured again in it.
    if (m_lbPAR->font() != m_fittedFont)
        fitColumns();
    else
        shareColumns();   // a wider table gives the names back their room
    followColumns();      // the key has moved with the window
}

void PARwindow::closeEvent(QCloseEvent* event)
{
    // Nothing of the review is kept, so closing asks nothing.
    event->accept();
    ElasticWindow::closeEvent(event);
}

void PARwindow::Event_EnableMenuItems(WindowMenuBar& bar)
{
    bar.enable(QStringLiteral("FilePageSetup"), true);
    bar.enable(QStringLiteral("Preferences"), true);
    bar.enable(QStringLiteral("ViewShowKey"), true);
}

// ---------------------------------------------------------------- table

struct PARwindow::Table {
    std::vector<ListRow> rows;
    bool incomplete = false;   // a row's analysis is unfinished
    ColumnShapes shapes;
    review::NameShapes names;
};

namespace {
// One row of the table from its record, with the shapes of its figures' lines noted; true
// where the row's analysis is unfinished. Safe on any thread.
template <typename Shapes>
bool makeRow(const review::ReviewRecord& record, ListRow& r, Shapes& shapes)
{
    r.cells.resize(review::kColumns);
    // The whole name, which the table's cell holds cut short, is the name's tooltip.
    r.rowTag = record.line(SSGRecord::CompanyName);
    if (review::FillReviewRow(record, r.cells.data())) {
        r.styles.resize(review::kColumns, 0);
        r.styles[review::Name] = ListRow::Bold | ListRow::Italic;
    }
    // What the painting shows is worked out once, here.
    const bool incomplete = review::ReviewListModel::styleRow(r);
    for (int c = 0; c < review::kShownColumns; ++c)
        if (c != review::Name)
            shapes[size_t(c)].add(r.cells[size_t(c)]);
    return incomplete;
}

void addName(review::NameShapes& names, const ListRow& r, int row)
{
    const quint8 style = r.styles.empty() ? 0 : r.styles[review::Name];
    names.add(r.cells[review::Name], style & ListRow::Bold, style & ListRow::Italic, row);
}
} // namespace

// The table's rows, made a run at a time by any thread; each run notes the shapes of its lines
// while they are at hand: read again from the table, they would cost as much as making them.
class PARwindow::TableRuns {
public:
    static constexpr int kRun = 64;

    TableRuns(const std::vector<review::ReviewRecord>& records, int count)
        : m_records(records), m_count(std::max(0, std::min<int>(count, int(records.size()))))
    {
        m_table.rows.resize(size_t(m_count));
        m_incomplete.assign(size_t(m_count), 0);
        m_shapes.resize(size_t(runs()));
        m_names.resize(size_t(runs()));
    }

    int runs() const { return (m_count + kRun - 1) / kRun; }

    void make(qsizetype run)
    {
        for (int i = int(run) * kRun; i < std::min(m_count, int(run + 1) * kRun); ++i) {
            m_incomplete[size_t(i)] = makeRow(m_records[size_t(i)], m_table.rows[size_t(i)], m_shapes[size_t(run)]);
            addName(m_names[size_t(run)], m_table.rows[size_t(i)], i);
        }
    }

    // Once every run is made.
    Table take()
    {
        m_table.incomplete = std::find(m_incomplete.begin(), m_incomplete.end(), 1) != m_incomplete.end();
        std::vector<const review::LineShapes*> parts(m_shapes.size());
        for (size_t c = 0; c < m_table.shapes.size(); ++c) {
            for (size_t run = 0; run < m_shapes.size(); ++run)
                parts[run] = &m_shapes[run][c];
            m_table.shapes[c] = review::LineShapes::merged(parts);
        }
        std::vector<const review::NameShapes*> nameParts;
        for (const review::NameShapes& run : m_names)
            nameParts.push_back(&run);
        m_table.names = review::NameShapes::merged(nameParts);
        return std::move(m_table);
    }

private:
    const std::vector<review::ReviewRecord>& m_records;
    const int m_count;
    Table m_table;
    std::vector<char> m_incomplete;
    std::vector<ColumnShapes> m_shapes;
    std::vector<review::NameShapes> m_names;
};

PARwindow::Table PARwindow::MakeTable(const std::vector<review::ReviewRecord>& records, int count)
{
    TableRuns table(records, count);
    parallel::forEach(table.runs(), 1, [&](qsizetype run) { table.make(run); });
    return table.take();
}

// Each row made from its record as soon as the read has split it, on the thread that split
// it, while the statement reads the next ones and while the window is made and shown; put in
// list order when the window takes it, which makes the rows no thread has begun.
class PARwindow::TableRead {
public:
    std::vector<review::ReviewRecord> records;   // in list order, once taken

    void read(const Store& store, const QStringList& tickedIds)
    {
        m_byRead.resize(size_t(tickedIds.size()));   // no more rows are read than are ticked
        m_incomplete.assign(m_byRead.size(), 0);
        m_reading = std::make_unique<librarystore::ReviewRead>(
            store, tickedIds, [this](qsizetype from, qsizetype to, const review::ReviewRecord* split) {
                ColumnShapes shapes;
                for (qsizetype i = from; i < to; ++i)
                    m_incomplete[size_t(i)] = makeRow(split[i - from], m_byRead[size_t(i)], shapes);
                const std::lock_guard lock(m_partsLock);
                m_parts.push_back(std::move(shapes));
            });
    }
    int count() const { return m_reading ? int(m_reading->readRows().size()) : 0; }

    Table take()
    {
        Table table;
        if (!m_reading)
            return table;
        records = m_reading->finish();
        const std::vector<qsizetype>& readRows = m_reading->readRows();
        const size_t n = readRows.size();
        // A stock ticked twice is read once: its row is copied, and moved at its last place.
        std::vector<int> uses(m_byRead.size(), 0);
        for (const qsizetype r : readRows)
            ++uses[size_t(r)];
        table.rows.resize(n);
        for (size_t p = 0; p < n; ++p) {
            const size_t r = size_t(readRows[p]);
            table.rows[p] = --uses[r] == 0 ? std::move(m_byRead[r]) : m_byRead[r];
            table.incomplete = table.incomplete || m_incomplete[r];
            addName(table.names, table.rows[p], int(p));
        }
        std::vector<const review::LineShapes*> parts(m_parts.size());
        for (size_t c = 0; c < table.shapes.size(); ++c) {
            for (size_t k = 0; k < m_parts.size(); ++k)
                parts[k] = &m_parts[k][c];
            table.shapes[c] = review::LineShapes::merged(parts);
        }
        return table;
    }

private:
    std::vector<ListRow> m_byRead;   // in the read's order
    std::vector<char> m_incomplete;
    std::mutex m_partsLock;
    std::vector<ColumnShapes> m_parts;   // of each run of the read
    // Last, so that it goes first: no thread makes a row once it has.
    std::unique_ptr<librarystore::ReviewRead> m_reading;
};

std::shared_ptr<PARwindow::TableRead> PARwindow::ReadTable(const Store& store, const QStringList& tickedIds)
{
    auto table = std::make_shared<TableRead>();
    table->read(store, tickedIds);
    return table;
}

void PARwindow::SetRecords(std::shared_ptr<TableRead> table)
{
    ssgdata.clear();
    Filecount = table ? table->count() : 0;
    m_read = std::move(table);
}

void PARwindow::FillTable()
{
    numpages = review::ReviewPages(Filecount);
    Table table;
    if (m_read) {
        table = m_read->take();
        ssgdata = std::move(m_read->records);
        m_read.reset();
    } else {
        table = MakeTable(ssgdata, Filecount);
    }
    m_lbPAR->setRows(std::move(table.rows));
    if (table.incomplete)
        m_stwarning->setVisible(true);
    fitColumns(table.shapes, table.names);
}

void PARwindow::fitColumns()
{
    // The cells as the model holds them: a copy of each would cost its count, twice.
    const std::vector<ListRow>& table = m_lbPAR->listModel()->rows();
    // The columns are read side by side, a few to a thread (waking a thread costs about what
    // reading a column does).
    ColumnShapes shapes;
    if (!table.empty())
        parallel::forEach(review::kShownColumns, 6, [&](qsizetype c) {
            if (c == review::Name)
                return;
            for (const ListRow& r : table)
                shapes[size_t(c)].add(size_t(c) < r.cells.size() ? QStringView(r.cells[size_t(c)]) : QStringView());
        });
    review::NameShapes names;
    for (int r = 0; r < m_lbPAR->rowCount(); ++r)
        names.add(m_lbPAR->listModel()->cell(r, review::Name), m_lbPAR->cellBold(r, review::Name),
                  m_lbPAR->cellItalic(r, review::Name), r);
    fitColumns(shapes, names);
}

void PARwindow::fitColumns(const ColumnShapes& shapes, const review::NameShapes& names)
{
    // Each shown column asks for the room of its widest line, so the names, which the design's
    // widths would cut, take it from the columns with room to spare.
    constexpr int kPadding = 5;        // the text's inset on both sides and an italic's overhang
    std::vector<int> least(size_t(review::kColumns), 0);
    QFont italic = m_lbPAR->font();
    italic.setItalic(true);
    const QFontMetrics fm(italic);
    // Digits are all of one width: of a column's longest lines each shape is measured once.
    for (int c = 0; c < review::kShownColumns; ++c) {
        if (c == review::Name)
            continue;
        int widest = 0;
        for (const QString& s : shapes[size_t(c)].longest())
            widest = std::max(widest, fm.horizontalAdvance(s));
        least[size_t(c)] = widest > 0 ? widest + kPadding : 0;
    }

    least[review::Name] = widestName(names);
    if (least[review::Name] > 0)
        least[review::Name] += kPadding;
    m_contentWidths = std::move(least);
    m_fittedFont = m_lbPAR->font();
    shareColumns();
}

void PARwindow::shareColumns()
{
    if (m_contentWidths.empty())
        return;
    constexpr int kHeadingInset = 3;   // a heading's on either side, as the header draws it
    constexpr int kSortArrow = 12;     // the arrow's room beside a sorted heading
    std::vector<int> least = m_contentWidths;
    // A column is never narrower than its heading, with room for the arrow beside the sorted
    // one. The figures come next; the names, which show their whole text as a tip, take what
    // is left when the window is too narrow for them too.
    const QFont headingFont = m_lbPAR->horizontalHeader()->font();
    std::vector<int> heading(least.size(), 0), over(least.size(), 0);
    for (int c = 0; c < review::kShownColumns; ++c) {
        heading[size_t(c)] = headingWidth(headingFont, m_lbPAR->heading(c).trimmed()) + 2 * kHeadingInset
                             + (c == m_sortColumn ? kSortArrow : 0);
        over[size_t(c)] = std::max(0, least[size_t(c)] - heading[size_t(c)]);
    }
    int left = listparts::columnsRoom(*m_lbPAR) - std::accumulate(heading.begin(), heading.end(), 0);
    const auto shareOut = [&](const std::vector<size_t>& columns) {
        int wanted = 0;
        for (size_t c : columns)
            wanted += over[c];
        const double share = wanted > 0 ? std::clamp(double(left) / wanted, 0.0, 1.0) : 0.0;
        for (size_t c : columns) {
            const int given = int(over[c] * share);
            least[c] = heading[c] + given;
            left -= given;
        }
    };
    std::vector<size_t> figures;
    for (size_t c = 0; c < size_t(review::kShownColumns); ++c)
        if (c != size_t(review::Name))
            figures.push_back(c);
    shareOut(figures);
    shareOut({size_t(review::Name)});
    m_lbPAR->setColumnLeastWidths(std::move(least));
}

bool PARwindow::nameTip(QHelpEvent* help)
{
    const QModelIndex index = m_lbPAR->indexAt(help->pos());
    if (!index.isValid() || index.column() != review::Name)
        return false;
    const QString whole = m_lbPAR->rowTag(index.row()).toString();
    const QRect cell = m_lbPAR->visualRect(index);
    QFont font = m_lbPAR->font();
    if (const QVariant styled = index.data(Qt::FontRole); styled.isValid())
        font = styled.value<QFont>().resolve(font);
    // Cut by its length or by its column, the whole name is a rest of the mouse away.
    const QString& shown = m_lbPAR->cell(index.row(), review::Name);
    if (whole.isEmpty() || (shown == whole && QFontMetrics(font).horizontalAdvance(shown) + 1 < cell.width() - 4))
        return false;
    QToolTip::showText(help->globalPos(), whole, m_lbPAR->viewport(), cell);
    return true;
}

int PARwindow::widestName(const review::NameShapes& names) const
{
    // Names as painted: cut to 25 and dots, bold italic for an unfinished analysis. Shaping a
    // thousand names costs more than all the figures: each name is first estimated by the sum
    // of its characters' advances, and only those that could be the widest are measured (a
    // name with a letter beyond Latin-1, or one the font lacks, always is).
    struct Font {
        std::optional<QFontMetrics> exact;
        const celltext::Advances* advances = nullptr;
    };
    std::array<Font, 4> fonts;   // by bold and italic
    struct Candidate {
        qreal estimate;
        int row;
    };
    std::vector<Candidate> candidates;
    candidates.reserve(names.shapes().size());
    const auto fontOf = [&](int row) -> Font& {
        const bool bold = m_lbPAR->cellBold(row, review::Name), slanted = m_lbPAR->cellItalic(row, review::Name);
        Font& font = fonts[size_t(bold) * 2 + size_t(slanted)];
        if (!font.exact) {
            QFont f = m_lbPAR->font();
            f.setBold(bold);
            f.setItalic(slanted);
            font.exact.emplace(f);
            font.advances = &advancesOf(f);
        }
        return font;
    };
    for (const auto& [shape, row] : names.shapes()) {
        Font& font = fontOf(row);
        qreal estimate = 0;
        for (qsizetype k = 0; k + 1 < shape.size(); ++k) {   // the last is the font's mark
            const char16_t ch = shape[k].unicode();
            if (!font.advances->has(ch)) {
                estimate = std::numeric_limits<qreal>::infinity();   // measured, whatever it is
                break;
            }
            estimate += font.advances->of(ch);
        }
        candidates.push_back({estimate, row});
    }
    std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) { return a.estimate > b.estimate; });
    int widest = 0;
    for (const Candidate& c : candidates) {
        // Kerning moves a name's width off the sum of its advances by far less than this.
        if (c.estimate + 3 + c.estimate / 10 < widest)
            break;
        widest = std::max(widest, fontOf(c.row).exact->horizontalAdvance(review::CutName(m_lbPAR->cell(c.row, review::Name))));
    }
    return widest;
}

QRgb PARwindow::getcellcolor(int row, int column) const
{
    return review::CellColor(m_lbPAR->cell(row, review::USDS), m_lbPAR->cellTag(row, column).toString());
}

PARwindow::CellStyle PARwindow::StyleCell(int row, int column)
{
    const QString name = m_lbPAR->cell(row, review::Name);
    if (const QString cut = review::CutName(name); cut != name)
        m_lbPAR->setCell(row, review::Name, cut);

    if (row < 0 || row >= m_lbPAR->rowCount())
        return {review::kBlack, false};
    const std::vector<QString>& cells = m_lbPAR->listModel()->rows()[size_t(row)].cells;
    if (m_lbPAR->cell(row, review::USDS).isEmpty()) {
        m_stwarning->setVisible(true);
        return {review::kGrey, false};
    }
    const bool red = review::CellIsRed(cells, column);
    const QString tag = red ? QStringLiteral("Red") : QStringLiteral("Black");
    if (m_lbPAR->cellTag(row, column).toString() != tag)
        m_lbPAR->setCellTag(row, column, tag);
    return red ? CellStyle{review::kRed, true} : CellStyle{review::kBlack, false};
}

bool PARwindow::lbPAR_CellBackgroundPaint(QPainter& g, int row, int column, QSize size)
{
    // As the list's delegate fills the cell.
    const QModelIndex i = m_lbPAR->model()->index(row, column);
    const QVariant fill = i.data(m_lbPAR->rowSelected(row) ? int(RowListModel::SelectedBackgroundRole) : int(Qt::BackgroundRole));
    g.fillRect(QRect(QPoint(), size), RowListDelegate::colourOf(fill, Qt::white));
    return true;
}

bool PARwindow::lbPAR_CellClick(int row, int)
{
    RowToggle = m_lbPAR->rowSelected(row) && !RowToggle;
    m_lbPAR->viewport()->update();
    return false;
}

bool PARwindow::lbPAR_DragRow(int)
{
    RowToggle = false;
    return true;   // declined: a row's data never leaves the review
}

bool PARwindow::lbPAR_HeaderPressed(int column)
{
    QHeaderView* header = m_lbPAR->horizontalHeader();
    if (!review::SortsBy(column)) {
        header->setSortIndicatorShown(false);
        if (m_sortColumn >= 0) {
            m_sortColumn = -1;
            shareColumns();
        }
        RowToggle = true;
        m_lbPAR->viewport()->update();
        return true;
    }
    m_sortOrder = column == m_sortColumn && m_sortOrder == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    m_sortColumn = column;
    m_lbPAR->clearSelection();
    m_lbPAR->listModel()->sort(column, m_sortOrder);
    header->setSortIndicatorShown(true);
    header->setSortIndicator(column, m_sortOrder);
    shareColumns();   // the arrow needs its room beside the heading
    return true;   // sorted here, by value
}

void PARwindow::lbPAR_MouseMove(int x, int y)
{
    // The heading under the pointer as the header lays its sections out, fitted to the
    // table's figures, not as the design's widths would place them.
    QHeaderView* header = m_lbPAR->horizontalHeader();
    const QPoint at = header->mapFrom(m_lbPAR, QPoint(x, y));
    const bool overHeading = !header->isHidden() && at.y() >= 0 && at.y() < header->height();
    const int column = overHeading ? header->logicalIndexAt(at.x()) : -1;
    if (column >= 0 && review::SortsBy(column))
        header->setCursor(CheckmarkCursor());
    else
        header->setCursor(Qt::ArrowCursor);
}

void PARwindow::lbPAR_MouseExit()
{
    m_lbPAR->horizontalHeader()->setCursor(Qt::ArrowCursor);
}

void PARwindow::lbKey_MouseMove()
{
    m_lbKey->setCursor(Qt::ArrowCursor);
}

bool PARwindow::lbKey_HeaderPressed(int)
{
    m_lbKey->horizontalHeader()->setSortIndicatorShown(false);
    return true;   // the key has no rows to sort
}

bool PARwindow::eventFilter(QObject* watched, QEvent* event)
{
    QHeaderView* header = m_lbPAR ? m_lbPAR->horizontalHeader() : nullptr;
    if (m_lbPAR && watched == m_lbPAR->viewport()) {
        // The scroll bar coming or going changes the table's room: the figures keep theirs,
        // before the list lays its columns out for it.
        if (event->type() == QEvent::Resize) {
            const auto* resize = static_cast<QResizeEvent*>(event);
            if (resize->oldSize().width() != resize->size().width())
                shareColumns();
        } else if (event->type() == QEvent::ToolTip && nameTip(static_cast<QHelpEvent*>(event))) {
            return true;
        }
    }
    if (header && (watched == header || watched == header->viewport() || watched == m_lbPAR->viewport())) {
        if (event->type() == QEvent::MouseMove) {
            // The header, its viewport and the list's are children of the list: map up to it,
            // never down.
            const QPoint p = static_cast<QWidget*>(watched)->mapTo(
                m_lbPAR, static_cast<QMouseEvent*>(event)->position().toPoint());
            if (watched == header->viewport())
                // The header resets its cursor as it handles the move: the choice comes after.
                QMetaObject::invokeMethod(this, [this, p] { lbPAR_MouseMove(p.x(), p.y()); }, Qt::QueuedConnection);
            else
                lbPAR_MouseMove(p.x(), p.y());
        } else if (event->type() == QEvent::Leave && (watched == header || watched == header->viewport())) {
            lbPAR_MouseExit();
        }
    } else if (watched == m_lbKey && event->type() == QEvent::MouseMove) {
        lbKey_MouseMove();
    }
    return ElasticWindow::eventFilter(watched, event);
}

// ---------------------------------------------------------------- key, toolbar and menus

void PARwindow::placeKey(bool shown)
{
    const int h = windowHeight();
    if (shown) {
        // The key as high as its letters need, which a taller window's scaling may have
        // changed, and the table below it.
        const int keyHeight = std::max(kKeyHeight, m_lbKey->horizontalHeader()->sizeHint().height());
        m_lbKey->setGeometry(m_lbKey->x(), 7, m_lbKey->width(), keyHeight);
        m_lbPAR->setGeometry(m_lbPAR->x(), 7 + keyHeight + 2, m_lbPAR->width(), h - 50 - (keyHeight - kKeyHeight));
    } else {
        m_lbPAR->setGeometry(m_lbPAR->x(), 7, m_lbPAR->width(), h - 32);
        m_lbKey->move(m_lbKey->x(), -10);
    }
    m_lbKey->setVisible(shown);
    followColumns();
    if (QAction* item = m_menus->item(QStringLiteral("ViewShowKey")))
        item->setText(shown ? QStringLiteral("Hide Column Key") : QStringLiteral("Show Column Key"));
}

void PARwindow::PARtoolbar1_Action(QAction* item)
{
    if (!item)
        return;
    const QString name = item->objectName();
    if (name == QLatin1String("ColumnKey")) {
        const bool pressed = item->isChecked();
        KvrToolbarBase::SetIcon(item, pressed ? KeyIconDownPicture() : KeyIconPicture());
        placeKey(pressed);
    } else if (name == QLatin1String("Print")) {
        _FilePrintPage_Action();
    }
}

bool PARwindow::_ViewShowKey_Action()
{
    // The toolbar button keeps its own state; the menu only shows or hides the key.
    placeKey(m_lbKey->isHidden());
    return true;
}

bool PARwindow::_FileClose_Action()
{
    close();
    return true;
}

bool PARwindow::_Preferences_Action()
{
    review::OpenPreferencesWindow();
    return true;
}

bool PARwindow::_FilePageSetup_Action()
{
    if (App* app = App::instance(); app && app->services().print)
        review::RunPageSetup(*app->services().print, app->dialogs(), PrinterSettings, this);
    return true;
}

bool PARwindow::_FilePrintPage_Action()
{
    App* app = App::instance();
    if (!app || !app->services().print)
        return true;
    review::RunPrintJob(
        *app->services().print, PrinterSettings, true, nullptr,
        [this](PrintSurface& g) {
            if (printRecord)
                g.record(printRecord);
            PrintForm(g);
            PrintReport(g);
        },
        [app, this](const QString& text) { app->dialogs().inform(text, this); }, windowTitle());
    return true;
}

// ---------------------------------------------------------------- printing

void PARwindow::PrintForm(PrintSurface& g)
{
    const QString date = review::PrintDate();
    review::PrintForm(g, TT, {m_lbPAR->heading(0), m_lbPAR->heading(1), m_lbPAR->heading(2)}, !m_lbKey->isHidden(),
                      date);
}

void PARwindow::PrintReport(PrintSurface& g)
{
    review::ReviewRows rows;
    rows.Filecount = std::min(Filecount, m_lbPAR->rowCount());
    rows.numpages = numpages;
    rows.cell = [this](int r, int c) { return m_lbPAR->cell(r, c); };
    rows.color = [this](int r, int c) { return getcellcolor(r, c); };
    rows.form = [this](PrintSurface& page) { PrintForm(page); };
    review::PrintReport(g, rows);
}
