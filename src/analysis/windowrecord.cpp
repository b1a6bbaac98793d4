// SPDX-License-Identifier: GPL-3.0-or-later
// The analysis window's record: loading it from a file, a drop, the data service or the
// library, showing it on the form, and saving it to a file or to the library.
#include "analysis/sswindow.h"
#include "analysis/windowparts.h"

#include "engine/conversions/conversions.h"
#include "analysis/widgetformview.h"
#include "engine/evaluation/completion.h"
#include "analysis/form/formtables.h"
#include "analysis/graph/graphdata.h"
#include "analysis/graph/growthentry.h"
#include "analysis/graph/growthgraph.h"
#include "engine/record/recordcodes.h"
#include "engine/record/servicereply.h"
#include "engine/record/recordfile.h"
#include "app/app.h"
#include "app/appwindows.h"
#include "engine/core/filetypes.h"
#include "analysis/performance/performance.h"
#include "analysis/performance/performancetables.h"
#include "controls/chart/graphcanvas.h"
#include "platform/connectivity.h"
#include "engine/core/sqlconnection.h"
#include "controls/form/formtabpanel.h"
#include "controls/kinds/formcanvas.h"
#include "controls/kinds/formlabel.h"
#include "controls/kinds/formlistbox.h"
#include "engine/core/numtext.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/endpoints.h"
#include "platform/webclient.h"
#include "engine/store/recordfiles.h"
#include "engine/store/rowstamp.h"
#include "engine/store/store.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSaveFile>
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace {

App& app()
{
    return *App::instance();
}

QString ssgFilter()
{
    return nameFiltersFor(FileTypeFilter(QStringLiteral("application/ssg"))).join(QStringLiteral(";;"));
}

// A reply line that the free-data fetch left as "<label>>value>..." rather than real data.
bool isFreeDataWorkValue(const QString& text)
{
    return text.contains(QLatin1Char('>'));
}

QString secondField(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char('>'));
    return parts.size() > 1 ? parts.at(1) : QString();
}

} // namespace

// ---------------------------------------------------------------- the fresh form

struct ssWindow::FreshForm {
    struct Field {
        QPointer<QWidget> widget;
        QString text;
        QPalette palette;
        bool hidden = false;
    };
    struct List {
        QPointer<FormListBox> list;
        int rows = 0, columns = 0;
        std::vector<QString> cells;
        std::vector<QVariant> tags;
    };
    struct Menu {
        QPointer<QComboBox> menu;
        int index = -1;
    };
    std::vector<Field> fields;
    std::vector<List> lists;
    std::vector<Menu> menus;
    AnalysisState state;
};

void ssWindow::takeFreshForm()
{
    m_fresh = std::make_shared<FreshForm>();
    for (QObject* c : m_form->controls()) {
        if (auto* list = qobject_cast<FormListBox*>(c)) {
            FreshForm::List l{list, list->rowCount(), list->columnCount(), {}, {}};
            for (int r = 0; r < l.rows; ++r)
                for (int k = 0; k < l.columns; ++k) {
                    l.cells.push_back(list->cell(r, k));
                    l.tags.push_back(list->cellTag(r, k));
                }
            m_fresh->lists.push_back(std::move(l));
        } else if (auto* menu = qobject_cast<QComboBox*>(c)) {
            m_fresh->menus.push_back({menu, menu->currentIndex()});
        } else if (auto* edit = qobject_cast<QLineEdit*>(c)) {
            m_fresh->fields.push_back({edit, edit->text(), edit->palette(), false});
        } else if (auto* area = qobject_cast<QPlainTextEdit*>(c)) {
            m_fresh->fields.push_back({area, area->toPlainText(), area->palette(), false});
        } else if (auto* label = qobject_cast<FormLabel*>(c)) {
            m_fresh->fields.push_back({label, label->text(), label->palette(), label->isHidden()});
        }
    }
    m_fresh->state = state();
}

void ssWindow::restoreFreshForm()
{
    if (!m_fresh)
        return;
    // Quietly: the fresh texts are no edit, and the record about to be shown is not theirs.
    // The code menus start where a new window's are, so the load moves them (and their change
    // handlers write the codes) exactly as in a new window.
    for (const FreshForm::Field& f : m_fresh->fields) {
        QWidget* w = f.widget.data();
        if (!w)
            continue;
        const QSignalBlocker quiet(w);
        if (auto* edit = qobject_cast<QLineEdit*>(w))
            edit->setText(f.text);
        else if (auto* area = qobject_cast<QPlainTextEdit*>(w))
            area->setPlainText(f.text);
        else if (auto* label = qobject_cast<FormLabel*>(w)) {
            label->setText(f.text);
            label->setHidden(f.hidden);
        }
        w->setPalette(f.palette);
    }
    for (const FreshForm::List& l : m_fresh->lists) {
        FormListBox* list = l.list.data();
        if (!list || list->rowCount() != l.rows || list->columnCount() != l.columns)
            continue;
        const QSignalBlocker quiet(list);
        for (int r = 0; r < l.rows; ++r)
            for (int k = 0; k < l.columns; ++k) {
                const size_t i = size_t(r * l.columns + k);
                list->setCell(r, k, l.cells[i]);
                list->setCellTag(r, k, l.tags[i]);
            }
    }
    for (const FreshForm::Menu& m : m_fresh->menus)
        if (QComboBox* menu = m.menu.data()) {
            const QSignalBlocker quiet(menu);
            menu->setCurrentIndex(m.index);
        }

    // The record's state starts as in a new window; where the record came from, the window's
    // own settings and its drawing area stay.
    AnalysisState fresh = m_fresh->state;
    AnalysisState& now = state();
    fresh.SSGdataLoaded = now.SSGdataLoaded;
    fresh.FileID = now.FileID;
    fresh.LinkedLibrary = now.LinkedLibrary;
    fresh.OpenedFromLibrary = now.OpenedFromLibrary;
    fresh.lbinvestID = now.lbinvestID;
    fresh.website = now.website;
    fresh.TextHasChanged = now.TextHasChanged;
    fresh.Firstrun = now.Firstrun;
    fresh.FirstWebPage = now.FirstWebPage;
    fresh.MonthDays = now.MonthDays;
    fresh.ZoningType = now.ZoningType;
    fresh.ProjectionType = now.ProjectionType;
    fresh.mousegrid = now.mousegrid;
    fresh.plotWidth = now.plotWidth;
    fresh.plotHeight = now.plotHeight;
    now = fresh;
    // The graph objects hold the series and fits of the stock drawn before.
    d->ThePlot = std::make_unique<SSGgraph>();
    d->eval->readGraphEps(&d->ThePlot->eYvalue);
    d->PRTgraph1 = std::make_unique<PRTgraph>();
    d->PRTgraph2 = std::make_unique<PRTgraph>();
    // The zoning stays the window's, and so does the label that names it.
    showZoning();
}

// ---------------------------------------------------------------- loading

void ssWindow::resetForNewRecord()
{
    d->state.SSGdataLoaded = true;
    d->ssgdata.clear();
    for (int j = 1; j <= 10; ++j)
        d->state.DontPlot[size_t(j)] = false;
    d->state.numQtrs = 0;
    d->state.yearclicked = false;
    // An undo of an addition belongs to the record it was made on.
    d->state.QuarterAdded = d->state.YearAdded = false;
}

void ssWindow::OpenFile(const QString& recordText)
{
    SSGRecord incoming = RecordOfText(recordText);
    followRecordLink(incoming.line(SSGRecord::TickerSymbol));
    resetForNewRecord();
    d->ssgdata = std::move(incoming);
    LoadSSG();
}

namespace {
// Which library file is open: its canonical path, empty when none is.
QString openLibraryIdentity()
{
    App* a = App::instance();
    if (!a || !a->StocksDB)
        return {};
    const QFileInfo file(a->StocksDB->databaseFile());
    const QString canonical = file.canonicalFilePath();
    return canonical.isEmpty() ? file.absoluteFilePath() : canonical;
}
} // namespace

void ssWindow::linkToLibraryRow(const QString& id)
{
    d->state.FileID = id;
    d->state.LinkedLibrary = openLibraryIdentity();
    App* a = App::instance();
    d->linkedRowStamp = a && a->StocksDB ? librarystore::RowStamp(*a->StocksDB, id) : QString();
}

bool ssWindow::libraryLinkIsStale() const
{
    return !d->state.LinkedLibrary.isEmpty() && d->state.LinkedLibrary != openLibraryIdentity();
}

void ssWindow::endLibraryLink()
{
    d->state.FileID.clear();
    d->state.lbinvestID.clear();
    d->state.OpenedFromLibrary = false;
    d->state.website.clear();
    d->state.LinkedLibrary.clear();
}

void ssWindow::followRecordLink(const QString& arrivingTicker)
{
    if (d->state.FileID.isEmpty() && d->state.lbinvestID.isEmpty() && !d->state.OpenedFromLibrary)
        return;
    // The row's own ticker decides: the ticker field may already hold the new stock's. A row
    // of another library than the one open is known by the ticker of the record shown; the
    // save asks which library the stock goes to.
    QString linked = d->ssgdata.line(SSGRecord::TickerSymbol);
    if (libraryLinkIsStale()) {
        if (!m_recordTicker.isEmpty())
            linked = m_recordTicker;
    } else if (App* a = App::instance(); a && a->StocksDB && !d->state.FileID.isEmpty()) {
        bool found = false;
        const QString stored =
            store::text(*a->StocksDB, QStringLiteral("SELECT StockTicker FROM Stocks WHERE ID = ?"), {d->state.FileID}, &found);
        if (found)
            linked = stored;
    }
    if (arrivingTicker.trimmed().compare(linked.trimmed(), Qt::CaseInsensitive) == 0)
        return;
    endLibraryLink();
}

namespace {
// What a handler's event does to the figures: nothing (painting, pointer moves, replies), a
// change the user is still making (a key typed), or a change that is done (a field left or
// entered, a click, a choice, a cell edited).
enum class EventChange { None, Pending, Done };
EventChange changeOf(const QString& method, QObject* control, const FormEvent& event)
{
    // A timer's tick and the toolbar's commands (which save, print or close) are no edit.
    if (qobject_cast<QTimer*>(control) || method.startsWith(QLatin1String("KVRtoolbar"), Qt::CaseInsensitive))
        return EventChange::None;
    const QString e = method.mid(method.lastIndexOf(QLatin1Char('_')) + 1).toLower();
    if (e == QLatin1String("textchange"))
        return EventChange::Pending;
    if (e == QLatin1String("keydown") || e == QLatin1String("cellkeydown"))
        return event.key == Qt::Key_Return || event.key == Qt::Key_Enter ? EventChange::Done : EventChange::Pending;
    static const QStringList done = {
        QStringLiteral("lostfocus"), QStringLiteral("action"),    QStringLiteral("change"),
        QStringLiteral("celltextchange"), QStringLiteral("cellaction"), QStringLiteral("cellclick"),
        QStringLiteral("mousedown"), QStringLiteral("mouseup"),   QStringLiteral("click"),
        QStringLiteral("sortcolumn"),   // a heading click, which may leave a year out
    };
    return done.contains(e) ? EventChange::Done : EventChange::None;
}
} // namespace

bool ssWindow::invoke(const QString& method, QObject* control, FormEvent& event)
{
    const EventChange change = changeOf(method, control, event);
    // The completion's own writes are figures, not edits: no change handler follows them.
    if (d->completing && change != EventChange::None)
        return false;
    // A press on a control that takes no focus (the graph, a scale button, a drawn button)
    // leaves the field being typed where it is: it is committed before the press acts.
    if (control != focusWidget() && event.event.compare(QLatin1String("mousedown"), Qt::CaseInsensitive) == 0)
        commitTypedEntry();
    // A field left is committed: a command after it has nothing of it to commit.
    if (event.event.compare(QLatin1String("lostfocus"), Qt::CaseInsensitive) == 0)
        if (auto* field = qobject_cast<QLineEdit*>(control))
            field->setModified(false);
    if (m_form && method.compare(QLatin1String("pbFreeData_Action"), Qt::CaseInsensitive) == 0) {
        const QString ticker = m_view->text(QStringLiteral("efTickerSymbol")).trimmed();
        // Another stock's data starts from an empty record, as in a new window, once a reply
        // brings it (the fetch's BeginRecord): until then the stock shown stays.
        if (!ticker.isEmpty() && (m_recordTicker.isEmpty() || ticker.compare(m_recordTicker, Qt::CaseInsensitive) == 0)) {
            followRecordLink(ticker);
            m_recordTicker = ticker;
        }
    }
    // Marked before the handler runs: a handler that completes the figures itself leaves none
    // to do after it.
    if (change != EventChange::None)
        d->figuresStale = true;
    bool taken = false;
    {
        BusyScope busy(d->busy);
        taken = FormHandlerTable::invoke(method, control, event);
    }
    // Every tab shows the figures of the change, whichever is in front: once the outermost
    // handler of a finished change is done, the figures are completed once.
    if (change == EventChange::Done)
        settleFigures();
    return taken;
}

void ssWindow::settleFigures()
{
    if (d->busy == 0 && d->figuresStale && !d->completing)
        completeFigures();
}

void ssWindow::commitTypedEntry()
{
    if (!m_form || d->completing)
        return;
    // Only a field the user has typed into since it was last left or set: a command changes
    // nothing of a field the focus merely rests in.
    auto* field = qobject_cast<QLineEdit*>(focusWidget());
    if (!field || !field->isModified())
        return;
    field->setModified(false);
    if (m_form->rowOf(field))
        m_form->raise(field, QStringLiteral("LostFocus"));
    else if (qobject_cast<FormListBox*>(field->parentWidget() ? field->parentWidget()->parentWidget() : nullptr))
        // A cell's editor: its list takes the text, as when the editor loses the focus.
        field->clearFocus();
    // A field whose typing reached the record as it was typed has its figures completed, as
    // leaving it would complete them.
    settleFigures();
}

void ssWindow::runAsChange(const std::function<void()>& command)
{
    d->figuresStale = true;
    {
        BusyScope busy(d->busy);
        command();
    }
    settleFigures();
}

void ssWindow::startFromEmptyRecord(const QString& ticker)
{
    resetForNewRecord();
    showLoadedRecord(false);
    fillAfterRecord();
    convert([&](ConversionContext& cx) { SSGdataToMonthly(d->ssgdata, *m_view, cx); });
    // What showing an empty record derived (a year span of -1, ...) is no value a new window
    // holds: the record is empty again, with the preparer a new window starts with.
    d->ssgdata.clear();
    m_form->raise(control(QStringLiteral("efPreparer")), QStringLiteral("Open"));
    m_view->setText(QStringLiteral("efTickerSymbol"), ticker);
    d->ssgdata.setLine(SSGRecord::TickerSymbol, ticker);
    setWindowTitle(ticker.trimmed());
}

void ssWindow::Loaddata(const QString& recordText)
{
    applyFetchButtons();
    // Setting the window up again also blanks the zoning line under 33/33/33 zoning.
    d->eval->applyZoningPref();
    setUpForLoad();
    d->state.TextHasChanged = false;
    d->state.FirstWebPage = true;
    applyRememberedSize();
    applyRowHeights();
    if (!recordText.isEmpty())
        OpenFile(recordText);
    setWindowTitle(m_view->text(QStringLiteral("efTickerSymbol")) + QStringLiteral(".ssg"));
    d->state.TextHasChanged = false;
}

void ssWindow::convert(const std::function<void(ConversionContext&)>& steps)
{
    // The conversions read and write the window's state where it lives.
    ConversionContext cx{state()};
    cx.today = App::instance() ? app().services().clock->today() : QDate::currentDate();
    cx.columns = listColumns();
    cx.FillExtended = [this] { FillExtended(d->ssgdata, *m_view); };
    steps(cx);
}

void ssWindow::annualToRecord()
{
    convert([&](ConversionContext& cx) { AnnualtoSSGdata(d->ssgdata, *m_view, cx, true); });
}

void ssWindow::fillPerformanceTables()
{
    SSGdataToQtrPRT(d->ssgdata, *m_view);
    SSGdataToYrPRT(d->ssgdata, *m_view);
}

void ssWindow::clearForNewRecord(bool profileFields)
{
    // The library puts its own quote date and description in after the load; on the service's
    // road the profile page of the same request fills them, and may have come first.
    if (profileFields)
        for (const char* field : {"efQuoteDate", "efDescription"})
            m_view->setText(QString::fromLatin1(field), QString());
    // The Data Graphs chart is built by a click on its list: a new record starts without one.
    if (auto* chart = control<GraphCanvas>(QStringLiteral("GraphCanvas1"))) {
        chart->reset();
        chart->forceUpdate();
    }
    for (const char* list : {"series", "values", "seriesprt2", "valuesprt2"})
        if (auto* lb = control<FormListBox>(QString::fromLatin1(list)); lb && lb->rowCount() > 0)
            lb->deleteAllRows();
    if (auto* charts = control<FormListBox>(QStringLiteral("ChartListbox")))
        charts->clearSelection();
    d->state.Chartselected = 0;
    d->state.SelectedSet.reset();
    // The preferred-method EPS was the previous stock's.
    d->state.preferred = 0.0f;
    if (auto* info = control<QWidget>(QStringLiteral("GraphInfo")))
        info->update();
}

void ssWindow::refreshPerformanceCharts()
{
    if (currentTab() == Performance) {
        plotPerformanceCharts();
        return;
    }
    for (const char* name : {"GraphCanvasprt1", "GraphCanvasprt2"})
        if (auto* chart = control<GraphCanvas>(QString::fromLatin1(name))) {
            chart->reset();
            chart->forceUpdate();
        }
}

void ssWindow::showLoadedRecord(bool keepProfile)
{
    // Whatever the record leaves empty shows as in a new window, whichever stock was shown
    // before; the service's road keeps the profile page's fields of the same request.
    const QString quoteDate = m_view->text(QStringLiteral("efQuoteDate"));
    const QString description = m_view->text(QStringLiteral("efDescription"));
    restoreFreshForm();
    if (keepProfile) {
        m_view->setText(QStringLiteral("efQuoteDate"), quoteDate);
        m_view->setText(QStringLiteral("efDescription"), description);
    }
    m_recordTicker = d->ssgdata.line(SSGRecord::TickerSymbol).trimmed();
    clearForNewRecord(!keepProfile);
    FigureSteps steps = figureSteps();
    ShowRecord(steps);
}

void ssWindow::fillAfterRecord()
{
    FigureSteps steps = figureSteps();
    ShowRecordTables(steps);
    refreshPerformanceCharts();
    FillQrtlyPRTtable(d->ssgdata, *m_view, d->state.NextQTR, d->state.NextQTRyy);
}

void ssWindow::showStoredRecord(const QString& recordText)
{
    parseRecordText(recordText, d->ssgdata);
    LoadSSG();
}

void ssWindow::LoadSSG()
{
    // The load's own writes wait for the completion at its end.
    BusyScope busy(d->busy);
    showLoadedRecord(false);
    FigureSteps steps = figureSteps();
    TakeStoredAverages(steps);
    fillAfterRecord();
    if (app().updatequote && app().services().connectivity->isOnline()) {
        m_view->setVisible(QStringLiteral("progresswheel2"), true);
        withQuote([&](WebQuoteContext& q) { SendQuoteCsv(q, m_view->text(QStringLiteral("efTickerSymbol"))); });
    }
    setWindowTitle(d->ssgdata.line(SSGRecord::CompanyName));
    d->state.TextHasChanged = false;
    convert([&](ConversionContext& cx) { SSGdataToMonthly(d->ssgdata, *m_view, cx); });
    // The tab in front shows the new record's figures as it would had it just been chosen.
    TabPanel1_Change();
}

bool ssWindow::DropFile(const QString& path)
{
    const RecordFileRead read = ReadRecordFile(path);
    if (!read.ok()) {
        QApplication::beep();
        app().dialogs().inform(read.refusal, this);
        return false;
    }
    // A drop replaces the record as "Open..." does, so the user's edits get the same question.
    if (!MayReplaceRecord())
        return false;
    SSGRecord incoming = RecordOfText(read.text);
    followRecordLink(incoming.line(SSGRecord::TickerSymbol));
    resetForNewRecord();
    d->ssgdata = std::move(incoming);
    LoadSSG();
    return true;
}

namespace {
// The first dropped file of the window's two record types, empty when there is none.
QString droppedRecordFile(const QMimeData* data)
{
    static const FileTypeFilter types(QStringLiteral("application/text;application/ssg"));
    for (const QUrl& url : data->urls())
        if (url.isLocalFile() && fileMatchesFilter(url.toLocalFile(), types))
            return url.toLocalFile();
    return {};
}
} // namespace

void ssWindow::dragEnterEvent(QDragEnterEvent* event)
{
    if (!droppedRecordFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
    else
        event->ignore();
}

void ssWindow::dropEvent(QDropEvent* event)
{
    const QString file = droppedRecordFile(event->mimeData());
    if (file.isEmpty())
        return;
    event->acceptProposedAction();
    DropFile(file);
}

QString ssWindow::refusalOf(const QByteArray& reply, int status, SSGRecord* record) const
{
    const QString ticker = m_view->text(QStringLiteral("efTickerSymbol"));
    const ServiceReply r = checkServiceAnswer(true, status, reply, ticker, true);
    if (r.isRecord())
        *record = RecordOfReplyText(r.text);
    return ReplyProblemText(r, ticker);
}

void ssWindow::HttpStockData_PageReceived(const QByteArray& reply, int status)
{
    BusyScope busy(d->busy);
    SSGRecord incoming;
    const QString refusal = refusalOf(reply, status, &incoming);
    if (!refusal.isEmpty()) {
        // The wheel stops on every outcome: a refusal of the account waits for the user too.
        m_view->setVisible(QStringLiteral("progresswheel2"), false);
        app().dialogs().inform(refusal, this);
        return;
    }
    followRecordLink(incoming.line(SSGRecord::TickerSymbol));
    d->state.yearclicked = false;
    d->ssgdata = std::move(incoming);
    // The series are built on every tab here, so the evaluation follows the new record.
    showLoadedRecord(true);
    fillAfterRecord();
    d->state.TextHasChanged = true;
    d->state.SSGdataLoaded = true;
    setWindowTitle(QLatin1Char('*') + m_view->text(QStringLiteral("efCompanyName")));
    convert([&](ConversionContext& cx) { SSGdataToMonthly(d->ssgdata, *m_view, cx); });
    TabPanel1_Change();
    d->state.TextHasChanged = true;
    withQuote([](WebQuoteContext& q) { UpdateQuote(q); });
    m_view->setVisible(QStringLiteral("progresswheel2"), false);
}

void ssWindow::sendOnSocket(const QString& socket, const WebRequest& request, const QString& event)
{
    // Each window has its own sockets: a request of another window on a socket of the same name
    // must not be dropped.
    const QString own = socket + QLatin1Char('#') + QString::number(quintptr(this), 16);
    app().services().web->send(own, request, this, [this, socket, event](const WebReply& reply) {
        if (!reply.answered()) {
            // A request superseded by a newer one on the same socket is no failure.
            if (reply.error != WebError::Aborted) {
                FormEvent failed;
                m_form->raise(control(socket), QStringLiteral("Error"), failed);
            }
            return;
        }
        FormEvent e;
        e.value = reply.body;
        e.status = reply.status;
        m_form->raise(control(socket), event, e);
    });
}

// ---------------------------------------------------------------- saving

bool ssWindow::SaveFile(bool saveAs)
{
    commitTypedEntry();
    d->ssgdata.setLine(SSGRecord::VersionStamp, versionStampText());
    d->ssgdata.setLine(SSGRecord::Sector, m_view->text(QStringLiteral("efSector")));

    QString target = d->Document;
    if (saveAs || d->Document.isEmpty()) {
        const QString proposed = m_view->text(QStringLiteral("efTickerSymbol")) + QStringLiteral(".ssg");
        target = app().dialogs().saveFile(QStringLiteral("Export As"), store::suggestedPath(proposed), ssgFilter(), this);
        if (target.isEmpty())
            return false;   // cancelled: nothing changes
    }

    // The file holds the figures the tabs and the library save give.
    completeFigures();
    QSaveFile f(target);
    if (!f.open(QIODevice::WriteOnly) || f.write(recordBytes(d->ssgdata)) < 0 || !f.commit()) {
        app().dialogs().message(QStringLiteral("The record could not be written to ") + QDir::toNativeSeparators(target) +
                                    QStringLiteral(".\r\n") + f.errorString(),
                                DialogButton::Ok, DialogButton::Ok, MessageIcon::Warning, {}, this);
        return false;
    }
    d->Document = target;
    d->state.TextHasChanged = false;
    setWindowTitle(m_view->text(QStringLiteral("efTickerSymbol")) + QStringLiteral(".ssg"));
    return true;
}

FigureSteps ssWindow::figureSteps()
{
    return FigureSteps{d->ssgdata, *m_view, state(), *d->ThePlot, *d->eval,
                       [this](const std::function<void(ConversionContext&)>& run) { convert(run); }, {}};
}

void ssWindow::completeFigures()
{
    const bool changed = d->state.TextHasChanged;
    const QString title = windowTitle();
    BusyScope busy(d->busy);
    const bool outer = !d->completing;
    // The window's change handlers stay out of it; the evaluation's own reactions to its writes
    // are steps of the completion, as over the engine's memory form.
    d->completing = true;
    if (outer)
        m_view->onTextChange = [this](const QString& name) { d->eval->TextChange(name); };

    readGraphInputs();
    FigureSteps steps = figureSteps();
    // The window's picture is drawn with its figures.
    steps.drawGraph = [this] { PlotSemiLog(*d->ThePlot, d->ssgdata, *m_view, state(), d->graphSettings); };
    CompleteFigures(steps);
    // The canvas and its projection buttons where they are shown.
    if (currentTab() == Graph)
        refreshGraph(false);
    if (QWidget* box = control<QWidget>(QStringLiteral("Canvas7")))
        box->update();
    if (outer) {
        m_view->onTextChange = nullptr;
        d->completing = false;
    }
    d->figuresStale = false;

    if (!changed) {
        d->state.TextHasChanged = false;
        setWindowTitle(title);
    }
}

void ssWindow::formToRecord()
{
    // What is saved never depends on the tabs the user looked at.
    completeFigures();

    const QString free = QStringLiteral("Free");
    if (app().DataService == free) {
        // Only values the free-data fetch left in its working form are cleaned; real quarter
        // data in these lines stays.
        if (isFreeDataWorkValue(d->ssgdata.line(321)))
            d->ssgdata.setLine(321, secondField(d->ssgdata.line(321)));
        for (int line : {413, 414})
            if (isFreeDataWorkValue(d->ssgdata.line(line)))
                d->ssgdata.setLine(line, QString());
    }
}

bool ssWindow::SaveSSGtoLibrary()
{
    commitTypedEntry();
    d->ssgdata.setLine(SSGRecord::VersionStamp, versionStampText());
    formToRecord();
    return storeInLibrary();
}

void ssWindow::refreshLibraryWindow()
{
    app().windows().libraryChanged();
}
