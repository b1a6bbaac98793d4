// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/sswindow.h"

#include "app/freedmemory.h"
#include "analysis/windowparts.h"
#include <QCursor>
#include <QPixmap>

#include "engine/conversions/conversions.h"
#include "analysis/widgetformview.h"
#include "analysis/form/formtables.h"
#include "analysis/graph/graphdata.h"
#include "analysis/graph/growthentry.h"
#include "analysis/graph/growthgraph.h"
#include "analysis/graph/scalecommands.h"
#include "engine/record/recordcodes.h"
#include "engine/record/servicereply.h"
#include "engine/record/recordfile.h"
#include "app/app.h"
#include "engine/core/filetypes.h"
#include "app/menus.h"
#include "analysis/entry/arrowbuttons.h"
#include "analysis/entry/codemenus.h"
#include "analysis/entry/datamenu.h"
#include "analysis/entry/evalentry.h"
#include "analysis/entry/companyfields.h"
#include "engine/conversions/extraqtrs.h"
#include "analysis/entry/pehistorygrid.h"
#include "analysis/entry/fetchssg.h"
#include "analysis/entry/defaultbutton.h"
#include "analysis/entry/gridentry.h"
#include "analysis/entry/sharefields.h"
#include "analysis/entry/tickerentry.h"
#include "analysis/performance/performance.h"
#include "analysis/print/twopageprint.h"
#include "reports/analysisreports.h"
#include "analysis/performance/performancetables.h"
#include "analysis/performance/ratiocharts.h"
#include "engine/score/scorecard.h"
#include "controls/chart/graphcanvas.h"
#include "platform/connectivity.h"
#include "web/stockquote.h"
#include "web/webwindow.h"
#include "analysis/prefproceduredialog.h"
#include "app/prefsfile.h"
#include "app/resources.h"
#include "engine/core/sqlconnection.h"
#include "controls/form/formtabpanel.h"
#include "controls/kinds/formcanvas.h"
#include "controls/kinds/formlistbox.h"
#include "controls/toolbars/analysistoolbars.h"
#include "engine/core/numtext.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/endpoints.h"
#include "platform/printtarget.h"
#include "platform/urlopener.h"
#include "platform/webclient.h"
#include "engine/store/recordfiles.h"
#include "engine/store/store.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPageLayout>
#include <QPrinter>
#include <QPushButton>
#include <QSaveFile>
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace {

// The content size the form is designed for. Resized also measures the extra shift of the totals
// labels from this width.
constexpr int kDesignWidth = 795;
constexpr int kDesignHeight = 600;

const char* const kSaveQuestion = "Do you want to save changes to the Library?";
const char* const kSupportMail = "support@tavrinsoftware.com";

// List boxes whose row height follows their height: name and rows shown, header included.
struct RowRule {
    // The row count divides the list's height in applyRowHeights, so it must include the header
    // row; one too few makes the last row fall outside the list.
    const char* list;
    int rows;
};
constexpr RowRule kRowRules[] = {
    {"lbQTRdata", 6}, {"lbAnnualData", 11}, {"ssGrid", 6},   {"lbSection2", 4},
    {"lbPRTdata", 21}, {"lbExtended", 11},  {"lbQtrPRT", 17}, {"lbYrPRT", 17},
};

// Dereferences the instance without a test. Code that may run without an App asks App::instance()
// first, as the preference getters of WindowOps do.
App& app()
{
    return *App::instance();
}

} // namespace

// Column types and alignments of the form's list boxes, for the conversions.
class ListColumnsOfForm : public ListColumns {
public:
    // Keeps a reference, so the form must outlive this object.
    explicit ListColumnsOfForm(const Form& form) : mForm(form) {}
    void setColumnEditable(const QString& list, int column) override
    {
        if (auto* lb = mForm.find<FormListBox>(list))
            lb->setColumnType(column, FormListBox::CellType::Editable);
    }
    void setColumnAlignment(const QString& list, int column, Align align, int offset) override
    {
        if (auto* lb = mForm.find<FormListBox>(list)) {
            // The alignment is converted by its number, so ListColumns::Align and FormAlign must
            // keep the same values in the same order.
            lb->setColumnAlignment(column, FormAlign(int(align)));
            lb->setColumnAlignmentOffset(column, offset);
        }
    }

private:
    const Form& mForm;
};

// What the window does for its subsystems; they read and write the window's state themselves.
class ssWindow::WindowOps : public AnalysisWindowOps {
public:
    // Being nested in the window, the class may use its private parts. It keeps a plain reference
    // and belongs to the window through m_ops.
    explicit WindowOps(ssWindow& w) : w(w) {}
    void ChangeTitle() override { w.ChangeTitle(); }
    // The leading :: is needed: inside the class the plain name would find this method, which
    // takes no arguments, and not the free function.
    void DataToGraphListBox() override { ::DataToGraphListBox(w.d->ssgdata, *w.m_view, w.d->state); }
    void GraphData() override { w.refreshGraph(false); }
    void RefreshCanv(bool repaint) override { w.refreshCanvases(repaint); }
    void FillExtended() override { ::FillExtended(w.d->ssgdata, *w.m_view); }
    void StartTimer(const QString& name) override
    {
        // Single shot gives one Action event per request. Starting a timer that is already running
        // begins its wait again, so a burst of requests ends in one event.
        if (auto* timer = w.control<QTimer>(name)) {
            timer->setSingleShot(true);
            timer->start();
        }
    }
    // Without an App the three preference getters return an empty text.
    QString ZoningPref() const override { return App::instance() ? app().ZoningPref : QString(); }
    QString AAII() const override { return App::instance() ? app().AAII : QString(); }
    QString DataService() const override { return App::instance() ? app().DataService : QString(); }
    PreferredProcedureForm* PreferredScreen() override { return &::PreferredScreen::instance()->logic(); }

private:
    ssWindow& w;
};

ListColumns* ssWindow::listColumns() const
{
    return m_columns.get();
}

// ---------------------------------------------------------------- construction

ssWindow::ssWindow(const QString& recordText) : d(std::make_unique<Parts>())
{
    setObjectName(QStringLiteral("ssWindow"));
    // Qt deletes the window once it has closed, so code must not touch its members after control
    // returns to the event loop from close().
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Untitled"));

    m_menus = new WindowMenuBar(Menu(), this);
    bindMenuHandlers();
    m_menus->setEnabler([this](WindowMenuBar& bar) { Event_EnableMenuItems(bar); });
    // A command takes the window's data as it stands, so an entry still being typed is committed
    // before the command runs.
    m_menus->setBeforeCommand([this] { commitTypedEntry(); });

    bindFormHandlers();
    bindPrinting();
    m_form = buildAnalysisForm(contentArea(), *this);
    // The view needs the finished form, and it looks up menu items through m_menus at the time of
    // use.
    m_view = std::make_unique<WidgetFormView>(*m_form, [this](const QString& name) { return m_menus->item(name); });
    m_columns = std::make_unique<ListColumnsOfForm>(*m_form);
    // The form's own change bindings reach the evaluation (bindEvaluationHandlers), so the
    // view's listener is set only while the completion keeps those bindings quiet: each change
    // runs once.
    m_ops = std::make_unique<WindowOps>(*this);
    // The evaluation is given the view and ops(), which dereferences m_ops, so both must have been
    // created before this line.
    d->eval = std::make_unique<Evaluation>(*m_view, d->ssgdata, state(), ops());
    bindEntryHandlers();
    bindChartHandlers();
    bindWebData();
    bindEvaluationHandlers();
    bindGraphMenus();
    InstallDefaultButtonOnReturn(*this);
    // Must follow the other bind calls. It gives an empty handler to each form method that has
    // none, and would do so to names that are still waiting for their real one.
    bindPendingHandlers();
    // Sized once the menu bar and the toolbar are in place, so the form gets its design area.
    SetContentSize(kDesignWidth, kDesignHeight);
    // The size that results from the design content becomes the smallest the user can choose.
    setMinimumSize(size());

    // The window is set up before a handed-over record is loaded, so the loading routines
    // find the zoning, the month table and the graph records in place.
    setUpForLoad();
    m_menus->item(QStringLiteral("WeightedEPS"))->setText(QStringLiteral("Weighted Average EPS"));
    setAcceptDrops(true);
    // The form's timers raise their Action event when they fire.
    for (QObject* c : m_form->controls())
        if (auto* timer = qobject_cast<QTimer*>(c))
            connect(timer, &QTimer::timeout, this, [this, timer] { m_form->raise(timer, QStringLiteral("Action")); });
    // A field whose only handler reacts to each key still ends its edit with Return or by
    // being left: then the figures follow it.
    for (QObject* c : m_form->controls())
        if (auto* edit = qobject_cast<QLineEdit*>(c))
            d->editEnds.push_back(connect(edit, &QLineEdit::editingFinished, this, [this] { settleFigures(); }));
    m_form->runOpenHandlers();
    takeFreshForm();

    if (!recordText.isEmpty()) {
        applyZoning();   // the opening sets it again; the load reads it now
        OpenFile(recordText);
    }
    // Setting up and loading write to fields that can mark the record as changed. Clearing the
    // flag last lets a new window start with nothing to save.
    d->state.TextHasChanged = false;
}

ssWindow::~ssWindow()
{
    // The fields lose their focus while the window's parts go: no completion then.
    for (const QMetaObject::Connection& c : d->editEnds)
        disconnect(c);
    GiveBackFreedMemorySoon();
}

AnalysisState& ssWindow::state()
{
    return d->state;
}

const SSGRecord& ssWindow::record() const
{
    return d->ssgdata;
}

const QString& ssWindow::document() const
{
    return d->Document;
}

// The title becomes the file name without its folder, which also drops a leading asterisk. The
// unsaved flag in the state is not touched here.
void ssWindow::setDocument(const QString& file)
{
    setWindowTitle(QFileInfo(file).fileName());
    d->Document = file;
    d->state.SSGdataLoaded = true;
}

Evaluation& ssWindow::eval() const
{
    return *d->eval;
}

// The toolbar row of the form table becomes a real toolbar of the main window, with its clicks
// connected directly to KVRtoolbar1_Action. All other rows are made by the base class.
QObject* ssWindow::makeMember(const FormRow& row, QObject* window)
{
    if (row.kind == FormKind::Toolbar) {
        m_toolbar = new KVRtoolbar(this);
        m_toolbar->setObjectName(QString::fromUtf8(row.name));
        addToolBar(m_toolbar);
        connect(m_toolbar, &KvrToolbarBase::Action, this, &ssWindow::KVRtoolbar1_Action);
        return m_toolbar;
    }
    return FormHandlerTable::makeMember(row, window);
}

void ssWindow::bindMenuHandlers()
{
    // A handler that returns true has dealt with the command; false passes it on to the
    // application, as "Open..." does below.
    const std::pair<const char*, bool (ssWindow::*)()> handlers[] = {
        {"EditCopy", &ssWindow::_EditCopy_Action},
        {"FileClose", &ssWindow::_FileClose_Action},
        {"FileExportSSG", &ssWindow::_FileExportSSG_Action},
        {"FileSaveAs", &ssWindow::_FileSaveAs_Action},
        {"SaveToLibrary", &ssWindow::_SaveToLibrary_Action},
        {"FilePageSetup", &ssWindow::_FilePageSetup_Action},
        {"FilePrintPage", &ssWindow::_FilePrintPage_Action},
        {"FilePrintBoth", &ssWindow::_FilePrintBoth_Action},
        {"HelpTavrinWebsite", &ssWindow::_HelpTavrinWebsite_Action},
        {"HelpEmailTavrinSoftware", &ssWindow::_HelpEmailTavrinSoftware_Action},
        {"HelpStockQuote", &ssWindow::_HelpStockQuote_Action},
    };
    for (const auto& [name, method] : handlers)
        m_menus->bind(QString::fromLatin1(name), [this, method] { return (this->*method)(); });
    // "Open..." in an analysis window passes on to the application's handler.
    m_menus->bind(QStringLiteral("FileImportSSG"), [] { return false; });
}

// Every method the form names exists on the window. Those left here do nothing: the form
// binds them to empty handlers, or they belong to the small graph, which is never shown.
void ssWindow::bindPendingHandlers()
{
    m_pendingHandlers.clear();
    for (const FormBinding& b : m_form->bindings()) {
        // Names are compared without regard to case, so a method the form spells in two ways gets
        // one empty handler. A method that already has a handler is left alone.
        if (has(b.method) || m_pendingHandlers.contains(b.method, Qt::CaseInsensitive))
            continue;
        m_pendingHandlers << b.method;
        add(b.method, [](QObject*, FormEvent&) { return false; });
    }
}

void ssWindow::bindFormHandlers()
{
    add(QStringLiteral("TabPanel1_Change"), [this](QObject*, FormEvent&) {
        TabPanel1_Change();
        return false;
    });
    // The toolbar's clicks reach KVRtoolbar1_Action through its own signal; the name serves
    // whatever raises the form's event.
    add(QStringLiteral("KVRtoolbar1_Action"), [this](QObject*, FormEvent& e) {
        // The event carries the clicked item as a QObject pointer. Anything that is not a QAction
        // is ignored.
        if (auto* item = qobject_cast<QAction*>(e.value.value<QObject*>()))
            KVRtoolbar1_Action(item);
        return false;
    });
    add(QStringLiteral("HttpStockData_PageReceived"), [this](QObject*, FormEvent& e) {
        HttpStockData_PageReceived(e.value.toByteArray(), e.status);
        return false;
    });
}

// Serves both moments of a price field's edit: each change of its text, and the loss of focus that
// ends it.
void ssWindow::companyPriceChange(const QString& name, bool lostFocus)
{
    withCompanyFields([&](CompanyFieldsContext& c) {
        if (lostFocus)
            CompanyPriceLostFocus(c, name);
        else
            CompanyPriceTextChange(c, name);
    });
}

// ---------------------------------------------------------------- graph and evaluation

AnalysisWindowOps& ssWindow::ops()
{
    return *m_ops;
}

// Without a tab panel, as while the form is being built, the answer is 0.
int ssWindow::currentTab() const
{
    return m_form->tabPanel() ? m_form->tabPanel()->value() : 0;
}

// ---------------------------------------------------------------- opening and activating

void ssWindow::setUpForLoad()
{
    // The evaluation receives a pointer into ThePlot, so the graph must exist first. Whoever
    // replaces ThePlot has to call readGraphEps again, or the evaluation would read freed memory.
    d->ThePlot = std::make_unique<SSGgraph>();
    d->eval->readGraphEps(&d->ThePlot->eYvalue);
    d->PRTgraph1 = std::make_unique<PRTgraph>();
    d->PRTgraph2 = std::make_unique<PRTgraph>();
    static const char* const days[] = {"31", "28", "31", "30", "31", "30", "31", "31", "30", "31", "30", "31"};
    // MonthDays is indexed by month number: entry 1 is January with "31" and entry 12 is December.
    // Entry 0 is not filled, and February has 28 days in this table.
    for (int m = 1; m <= 12; ++m)
        d->state.MonthDays[size_t(m)] = QString::fromLatin1(days[m - 1]);
    // Stays true until the menus are enabled for the first time, at the end of
    // Event_EnableMenuItems.
    d->state.Firstrun = true;
}

void ssWindow::applyZoning()
{
    // Only the exact preference "Normal" selects that zoning; any other value, or no App, gives
    // "25".
    const bool normal = App::instance() && app().ZoningPref == QStringLiteral("Normal");
    d->state.ZoningType = normal ? QStringLiteral("Normal") : QStringLiteral("25");
    showZoning();
}

void ssWindow::showZoning()
{
    const bool normal = d->state.ZoningType == QStringLiteral("Normal");
    // The menu item names the zoning it would switch to, while the label names the one in force.
    // With "Normal" the label is empty.
    m_menus->item(QStringLiteral("DataZoning"))
        ->setText(normal ? QStringLiteral("Use 25/50/25 Zoning") : QStringLiteral("Use 33/33/33 Zoning"));
    m_view->setText(QStringLiteral("stZoningType"), normal ? QString() : QStringLiteral("25%/50%/25% Zoning"));
}

void ssWindow::applyFetchButtons()
{
    // Exactly one of the two buttons is visible and default, so Return has one target. Without an
    // App it is pbFetchSSG.
    const bool freeData = App::instance() && app().FreeData;
    auto* freeButton = control<QPushButton>(QStringLiteral("pbFreeData"));
    auto* fetchButton = control<QPushButton>(QStringLiteral("pbFetchSSG"));
    if (freeButton) {
        freeButton->setDefault(freeData);
        freeButton->setVisible(freeData);
    }
    if (fetchButton) {
        fetchButton->setDefault(!freeData);
        fetchButton->setVisible(!freeData);
    }
}

void ssWindow::applyRowHeights()
{
    // The height is rounded down so the rows fit: a list 200 pixels high with 11 rows gets 18
    // pixels each, 198 in all. It is worked out from the current height, so it has to run again
    // after each resize.
    for (const RowRule& rule : kRowRules)
        if (auto* list = control<FormListBox>(QString::fromLatin1(rule.list)))
            list->setDefaultRowHeight(int(double(list->height()) / rule.rows));
}

void ssWindow::applyRememberedSize()
{
    // Both measures must be above zero. Otherwise the window keeps the size set in the
    // constructor.
    if (App* a = App::instance(); a && a->winwidth > 0 && a->winheight > 0)
        resize(int(a->winwidth), int(a->winheight));
}

// Needs a running App, unlike the constructor. The remembered size is applied first and the place
// on the screen last.
void ssWindow::Open()
{
    // With help tags switched off the tool tips are emptied for good in this window; nothing here
    // keeps the texts to restore them.
    if (!app().MyHelpTag)
        for (QObject* c : m_form->controls())
            if (auto* w = qobject_cast<QWidget*>(c); w && !w->toolTip().isEmpty())
                w->setToolTip(QString());
    // Both buttons lose the default first; applyFetchButtons then gives it to the one that is
    // shown.
    for (const char* name : {"pbFetchSSG", "pbFreeData"})
        if (auto* b = control<QPushButton>(QString::fromLatin1(name)))
            b->setDefault(false);
    applyRememberedSize();
    applyFetchButtons();
    applyZoning();

    // Moves the window up and to the left, but not off the top. A y of 120 becomes 40; a y of 50
    // becomes -30 and is then set to 100; a y of 30 stays. An x above 10 becomes 10.
    QPoint at = pos();
    if (at.y() > 30)
        at.ry() -= 80;
    if (at.y() < 0)
        at.setY(100);
    if (at.x() > 10)
        at.setX(10);
    move(at);
}

void ssWindow::Event_Activate()
{
    app().OpenMenuToggle = true;
    // The projection in use cannot be chosen again. Type 0 disables EPS, type 1 disables QTR, and
    // both leave the trend available; any other type leaves EPS and QTR available and disables the
    // trend.
    m_menus->enable(QStringLiteral("ProjectionEPS"), d->state.ProjectionType != 0);
    m_menus->enable(QStringLiteral("ProjectionQTR"), d->state.ProjectionType != 1);
    m_menus->enable(QStringLiteral("ProjectionTrend"), d->state.ProjectionType == 0 || d->state.ProjectionType == 1);
    applyFetchButtons();
    app().windowclosed = false;
    applyRowHeights();
}

void ssWindow::changeEvent(QEvent* event)
{
    // Activation also changes when the window loses it, hence isActiveWindow(). The other tests
    // cover events that arrive before the form is built or when there is no App.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && App::instance() && m_form)
        Event_Activate();
    ElasticWindow::changeEvent(event);
}

void ssWindow::moveEvent(QMoveEvent* event)
{
    ElasticWindow::moveEvent(event);
    if (m_form && m_form->tabPanel())
        m_form->tabPanel()->update();
}

// ---------------------------------------------------------------- changed state and closing

void ssWindow::ChangeTitle()
{
    // The asterisk marks unsaved changes and is added once only: "Untitled" becomes "*Untitled"
    // and a second call leaves it so.
    const QString title = windowTitle();
    if (!title.startsWith(QLatin1Char('*')))
        setWindowTitle(QLatin1Char('*') + title);
}

void ssWindow::removeTitleMark()
{
    const QString title = windowTitle();
    if (title.startsWith(QLatin1Char('*')))
        setWindowTitle(title.mid(1));
}

// True means the record may be given up: nothing was changed, the save succeeded, or the user
// answered No. After No the flag stays set, since the edits are still unsaved. Cancel and a failed
// save return false.
bool ssWindow::MayReplaceRecord()
{
    if (!d->state.TextHasChanged)
        return true;
    const DialogButton answer =
        app().dialogs().message(QString::fromLatin1(kSaveQuestion), DialogButton::Yes | DialogButton::No | DialogButton::Cancel,
                                DialogButton::Yes, MessageIcon::Question, {}, this);
    if (answer == DialogButton::Yes) {
        // A save that failed has said so; the record stays so the edits are not lost.
        if (!SaveSSGtoLibrary())
            return false;
        d->state.TextHasChanged = false;
        return true;
    }
    return answer == DialogButton::No;
}

// For the case where another ticker has been typed over the one the figures belong to. The shown
// ticker goes back into the field and the record while the question is open, so a save finds the
// ticker and figures that belong together. Afterwards the typed text returns to the field.
bool ssWindow::MayReplaceShownStock(const QString& shownTicker)
{
    if (!d->state.TextHasChanged)
        return true;
    const QString ticker = QStringLiteral("efTickerSymbol");
    const QString typed = m_view->text(ticker);
    m_view->setText(ticker, shownTicker);
    d->ssgdata.setLine(SSGRecord::TickerSymbol, shownTicker);
    const bool go = MayReplaceRecord();
    // Read before the field is written again, because that write can set the flag anew. The flag
    // is then put back to what the question left: cleared after a save, set in every other case.
    const bool saved = !d->state.TextHasChanged;
    m_view->setText(ticker, typed);
    m_view->setVisible(QStringLiteral("Matchlist"), false);
    d->state.TextHasChanged = !saved;
    return go;
}

// The result is the reverse of MayReplaceRecord: true keeps the window open, false lets it close.
bool ssWindow::Event_CancelClose(bool /*appQuitting*/)
{
    if (d->state.TextHasChanged) {
        if (!MayReplaceRecord())
            return true;
        app().CloseThisWindow(this);
        app().windowclosed = true;
        return false;
    }
    writeWindowSizeFile();
    app().CloseThisWindow(this);
    app().windowclosed = true;
    return false;
}

void ssWindow::writeWindowSizeFile()
{
    // Without a preferences folder the size is not stored; the window still closes.
    prefsfile::WriteWindowSize(width(), height());
}

void ssWindow::closeEvent(QCloseEvent* event)
{
    // An entry still being typed is committed first, so that it counts when the unsaved flag is
    // tested below.
    if (App::instance())
        commitTypedEntry();
    // Without an App the window closes with no question, and Event_CancelClose, which needs one,
    // is not called.
    if (!App::instance() || !Event_CancelClose(false)) {
        event->accept();
        ElasticWindow::closeEvent(event);
    } else {
        event->ignore();
    }
}

// ---------------------------------------------------------------- resizing

const std::array<const char*, 7>& ssWindow::totalsLabels()
{
    // The labels that Resized places under their columns. They are looked up by name, so a label
    // renamed in the form must be renamed here too.
    static const std::array<const char*, 7> names = {"stTotalLow",    "stTotalHigh", "stAveLowPrice", "stAveHighPrice",
                                                     "stAveHighPE",   "stAveLowPE",  "stAvePayout"};
    return names;
}

double ssWindow::annualEpsTotal() const
{
    double eps = 0;
    // Ten years of EPS from column 3, with the latest in row 9. Resized compares the sum with zero
    // to see whether there is anything to draw.
    for (int row = 0; row < 10; ++row)
        eps += numtext::num(m_view->cell(QStringLiteral("lbAnnualData"), row, 3));
    return eps;
}

void ssWindow::Resized()
{
    if (!m_form)
        return;   // still building
    applyRowHeights();
    // Without the latest year's EPS the graph has nothing to end on.
    if (currentTab() == Graph && annualEpsTotal() != 0
        && !m_view->cell(QStringLiteral("lbAnnualData"), 9, 3).isEmpty())
        refreshGraph(true);

    // The shift is added to the scaled design place, never to the current one, so a repeated
    // notification at the same size leaves the labels where they are.
    const int shift = width() > 850 ? int(double(width() - kDesignWidth) / 15.0) : 0;
    // The scale is a whole percentage of the initial width: from 795 to 1590 gives 200, so a label
    // designed at 100 goes to 200. With a window width of 1590 the shift adds (1590 - 795) / 15 =
    // 53. An initial width of 0 counts as 100 percent.
    const qint64 initial = InitialWidth();
    const qint64 sw = initial == 0 ? 100 : qint64(contentArea()->width()) * 100 / initial;
    for (const char* name : totalsLabels()) {
        auto* label = control<QWidget>(QString::fromLatin1(name));
        if (!label)
            continue;
        for (const ElasticWindowControl& r : Records())
            if (r.control.data() == label) {
                // The recorded place is relative to the content area, while move() expects
                // coordinates of the label's parent. The parent's own offset is therefore
                // subtracted.
                const QPoint origin = label->parentWidget()->mapTo(contentArea(), QPoint(0, 0));
                label->move(int(r.Left() * sw / 100) - origin.x() + shift, label->y());
                break;
            }
    }
    if (FormTabPanel* panel = m_form->tabPanel()) {
        panel->hide();
        panel->show();
    }
    // repaint() draws at once, where update() would wait for the event loop.
    repaint();
}

// ---------------------------------------------------------------- tabs

void ssWindow::TabPanel1_Change()
{
    // A field of the page left behind that kept the focus is left now.
    commitTypedEntry();
    const int tab = currentTab();
    // Whichever tab shows, the figures are the ones every other road gives; looking is no edit
    // (the completion keeps the unsaved mark).
    if (tab == Graph) {
        App* a = App::instance();
        m_view->setVisible(QStringLiteral("stCashFlow"), a && a->PlotCashFlow);
    }
    completeFigures();
    if (tab == Graph) {
        App* a = App::instance();
        // The legend texts take the colours of their curves from the preferences each time the tab
        // is shown, so a changed colour appears on the next visit.
        if (a) {
            m_view->setTextColor(QStringLiteral("stEPSlegend"), int(a->eColor));
            m_view->setTextColor(QStringLiteral("stSaleslegend"), int(a->sColor));
            m_view->setTextColor(QStringLiteral("stPretax"), int(a->pColor));
            m_view->setTextColor(QStringLiteral("stCashFlow"), int(a->cColor));
        }
        if (auto* field = control<QWidget>(QStringLiteral("EstSalesGrowth")))
            field->setFocus();
        const QString company = m_view->text(QStringLiteral("efCompanyName"));
        // Without a company name the title is left as it was. Otherwise it reads like "Acme
        // (ACM)", built from the form's fields after the figures are complete.
        if (!company.isEmpty()) {
            m_view->setText(QStringLiteral("GraphTitle"),
                            company + QStringLiteral("  (") + m_view->text(QStringLiteral("efTickerSymbol")) + QLatin1Char(')'));
            m_view->setVisible(QStringLiteral("GraphTitle"), true);
        }
    } else {
        m_view->setVisible(QStringLiteral("Matchlist"), false);
    }
    // The low price field gets the focus only when the record has a last fiscal year, so an empty
    // form does not invite an evaluation entry.
    if (tab == Analysis && !d->ssgdata.isEmpty(SSGRecord::LastFiscalYear))
        if (auto* field = control<QWidget>(QStringLiteral("efLowPrice")))
            field->setFocus();
    if (auto* grid = control<QWidget>(QStringLiteral("ssGrid")))
        grid->repaint();
    // Runs after completeFigures, so the tables and charts show the completed figures. The tables
    // are filled before the charts are drawn.
    if (tab == Performance) {
        fillPerformanceTables();
        plotPerformanceCharts();
    }
    if (tab == ExtendedData)
        FillExtended(d->ssgdata, *m_view);
    if (tab == KVRScore)
        if (auto* score = control<QWidget>(QStringLiteral("lbKVRscore")))
            score->setFocus();
}

// ---------------------------------------------------------------- menus

void ssWindow::Event_EnableMenuItems(WindowMenuBar& bar)
{
    const int tab = currentTab();
    // enableIf can only switch an item on; a false condition leaves it as it was. Several tests
    // for one item therefore add up, as for FilePrintPage. Where an item must also be switched
    // off, set is used.
    const auto enableIf = [&](const char* item, bool condition) {
        if (condition)
            bar.enable(QString::fromLatin1(item), true);
    };
    const auto set = [&](const char* item, bool condition) { bar.enable(QString::fromLatin1(item), condition); };
    const bool graph = tab == Graph;
    const bool plotCash = App::instance() && app().PlotCashFlow;

    enableIf("FilePrintPage", tab == CompanyData);
    enableIf("FileExportSSG", d->state.TextHasChanged);
    for (const char* item : {"FileSaveAs", "FileNew", "FilePageSetup", "FilePrintPage", "SaveToLibrary"})
        enableIf(item, true);
    enableIf("FilePrintBoth", tab == Graph || tab == Analysis);
    set("FileImportSSG", App::instance() && app().OpenMenuToggle);
    // Expanding is offered while ExtraCycles is below 1 and contracting while it is above -2, so
    // between -1 and 0 both are available.
    enableIf("ViewExpandChart", graph && d->state.ExtraCycles < 1);
    enableIf("ViewContractChart", graph && d->state.ExtraCycles > -2);
    // At a pretax factor of 1 only Down is offered, at 100 only Up, and in between both. Sales and
    // cash flow have limits of their own, and cash flow must also be plotted.
    enableIf("ViewScalePretaxUp", graph && d->state.pScaleFactor > 1);
    enableIf("ViewScalePretaxDown", graph && d->state.pScaleFactor < 100);
    enableIf("ViewScaleSalesUp", graph && d->state.sScaleFactor >= 100);
    enableIf("ViewScaleSalesDown", graph && d->state.sScaleFactor < 1000);
    enableIf("ViewScaleCashFlowUp", graph && plotCash && d->state.cScaleFactor <= 100);
    enableIf("ViewScaleCashFlowDown", graph && plotCash && d->state.cScaleFactor > 1);
    set("ProjectionQTR", d->state.numQtrs > 0 && graph);
    enableIf("ProjectionEPS", graph);
    enableIf("ProjectionTrend", graph);
    // Adding and undoing have opposite conditions, so one year and one quarter at most can be
    // added before the undo. On other tabs these four items are not touched.
    if (tab == CompanyData) {
        enableIf("DataAdd1Year", !d->state.YearAdded);
        enableIf("DataAdd1Quarter", !d->state.QuarterAdded);
        set("DataUndoAdd1Qtr", d->state.QuarterAdded);
        set("DataUndoAdd1Yr", d->state.YearAdded);
    }
    enableIf("DataZoning", tab == Analysis);
    enableIf("WeightedEPS", tab == Analysis);
    enableIf("DataStockSplit", tab == CompanyData && !m_view->text(QStringLiteral("efFiscalYear")).isEmpty());
    enableIf("FilePrintPage", tab == Performance || tab == DataGraphs);
    // Must stay after the tests above, since it takes back what they enabled. It relies on the
    // order of the tab numbers: every tab after Reports is without page printing.
    if (tab > Reports)
        bar.enable(QStringLiteral("FilePrintPage"), false);
    d->state.Firstrun = false;
}

// ---------------------------------------------------------------- commands

void ssWindow::KVRtoolbar1_Action(QAction* item)
{
    // The toolbar does not go through the menu bar's before-command hook, so the typed entry is
    // committed here. The ticker read below is then the finished one.
    commitTypedEntry();
    const QString name = item ? item->objectName() : QString();
    if (name.compare(QStringLiteral("QuoteButton"), Qt::CaseInsensitive) == 0) {
        Services& services = app().services();
        QUrl url = services.endpoints->url(QStringLiteral("ProfilePageService"));
        // The ticker goes into the path as typed; QUrl percent-encodes what cannot stand there.
        url.setPath(QStringLiteral("/investing/stock/") + m_view->text(QStringLiteral("efTickerSymbol")));
        WebRequest request(url);
        request.timeoutMs = 60000;
        // The request only starts here; its reply arrives later under the handler name
        // ContentReceived. It may take up to one minute.
        sendOnSocket(QStringLiteral("HTTPDescription"), request, QStringLiteral("ContentReceived"));
    } else if (name.compare(QStringLiteral("WebButton"), Qt::CaseInsensitive) == 0) {
        auto* web = new WebWindow();
        // The stock's own website is handed over before the browser is shown. Without one the
        // browser keeps its default.
        if (!d->state.website.isEmpty())
            web->cowebsite = d->state.website;
        web->setWindowTitle(QStringLiteral("Web Browser"));
        const QString ticker = m_view->text(QStringLiteral("efTickerSymbol"));
        if (!ticker.isEmpty())
            web->eftickersymbol()->setText(ticker);
        web->resize(width(), height());
        // Modal without a nested event loop: nothing here runs after the browser is shown, and a
        // handler waiting on the stack could outlive its window.
        web->setWindowModality(Qt::ApplicationModal);
        web->show();
    } else if (name.compare(QStringLiteral("PrintButton"), Qt::CaseInsensitive) == 0) {
        printCurrentTab();
    }
}

bool ssWindow::_EditCopy_Action()
{
    // Only the Graph and DataGraphs tabs have a chart to copy. On others the command counts as
    // handled and the clipboard keeps its content.
    const char* source = currentTab() == Graph ? "plotCanv" : currentTab() == DataGraphs ? "GraphCanvas1" : nullptr;
    if (!source)
        return true;
    if (auto* chart = control<QWidget>(QString::fromLatin1(source)))
        QApplication::clipboard()->setPixmap(chart->grab());
    return true;
}

bool ssWindow::_FileClose_Action()
{
    App* a = App::instance();
    // The window is deleted after closing, so only the App pointer held in the local variable is
    // used from here on.
    close();
    if (a)
        a->windowclosed = true;
    return true;
}

bool ssWindow::_FileExportSSG_Action()
{
    SaveFile(false);
    return true;
}

bool ssWindow::_FileSaveAs_Action()
{
    SaveFile(true);
    return true;
}

bool ssWindow::_SaveToLibrary_Action()
{
    SaveSSGtoLibrary();
    return true;
}

bool ssWindow::_FilePageSetup_Action()
{
    PrintTarget& target = *app().services().print;
    // The printer is shared by every window: each page set-up starts from the defaults, so one
    // window's choice never shows in another's dialog or in a second set-up.
    target.printer()->setPageLayout(QPrinter().pageLayout());
    // A cancelled dialog keeps the window's earlier settings. An accepted one is stored as text,
    // which the print commands apply to the shared printer at the start of each job.
    if (target.pageSetup(nullptr)) {
        d->PrinterSettings = PageSetupText(target.printer()->pageLayout());
    }
    return true;
}

bool ssWindow::_FilePrintPage_Action()
{
    printCurrentTab();
    return true;
}

bool ssWindow::_FilePrintBoth_Action()
{
    // The command runs inside the context that d->print supplies, and its result is not used: a
    // failed job has already been reported from within.
    d->print([](PrintCommandContext& c) { Print2Pages(c); });
    return true;
}

bool ssWindow::_HelpTavrinWebsite_Action()
{
    // Handled here, so the application's handler does not open the page a second time.
    app()._HelpTavrinWebsite_Action();
    return true;
}

QString ssWindow::SupportMailLink()
{
    // The three arg() calls fill the lowest marker left each time, so 2, 0 and 1 give "2.0.1" in
    // the subject line.
    return QStringLiteral("mailto: Tavrin Software <") + QString::fromLatin1(kSupportMail) +
           QStringLiteral(">?Subject=[KVR]Help with KVR ") +
           QStringLiteral("%1.%2.%3").arg(KVR_VERSION_MAJOR).arg(KVR_VERSION_MINOR).arg(KVR_VERSION_BUG) +
           QStringLiteral(" for ") + QStringLiteral("Windows") + QStringLiteral("&body=Describe your problem here.");
}

bool ssWindow::_HelpEmailTavrinSoftware_Action()
{
    // QUrl parses in its tolerant mode by default, which accepts the raw spaces in this link.
    app().services().urls->open(QUrl(SupportMailLink()));
    return true;
}

bool ssWindow::_HelpStockQuote_Action()
{
    // One quote window serves the whole application. show() does nothing for a window already
    // visible, so raise() and activateWindow() bring it to the front.
    StockQuote* quote = StockQuote::instance();
    quote->show();
    quote->raise();
    quote->activateWindow();
    return true;
}
