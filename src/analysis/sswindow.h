// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The analysis window: one stock record shown on the nine tabs of the analysis form. The
// window keeps the record, its origin (file or library row), the unsaved-changes state and
// the page set-up; it loads records, saves them to a file and to the library, asks to save
// on closing, rearranges the form after a resize and enables its menu items per tab.

#include "controls/elastic/elasticwindow.h"
#include "controls/form/formbuilder.h"

#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <utility>

class Form;
class FormTabPanel;
struct AnalysisState;
class AnalysisWindowOps;
struct CompanyFieldsContext;
struct ConversionContext;
class Evaluation;
struct FigureSteps;
class FormView;
struct GraphContext;
class KVRtoolbar;
class QAction;
class QByteArray;
class QPixmap;
class SSGRecord;
class SqlConnection;
struct WebQuoteContext;
struct WebRequest;
class WindowMenuBar;

class ssWindow : public ElasticWindow, public FormHandlerTable {
    Q_OBJECT
public:
    // Builds the form, menu bar and toolbar; a record text given is loaded (OpenFile).
    explicit ssWindow(const QString& recordText = {});
    ~ssWindow() override;

    Form& form() const { return *m_form; }
    FormView& view() const { return *m_view; }
    WindowMenuBar* menus() const { return m_menus; }
    KVRtoolbar* toolbar() const { return m_toolbar; }
    // A control of the form by name (letter case ignored).
    template <typename T = QObject> T* control(const QString& name, int index = -1) const
    {
        return m_form->find<T>(name, index);
    }
    // The tabs of TabPanel1, by index.
    enum Tab { CompanyData = 0, Graph = 1, Analysis = 2, Performance = 3, DataGraphs = 4, Reports = 5, Position = 6,
               ExtendedData = 7, KVRScore = 8 };
    // The index of the tab shown, from 0 (Company Data) to 8 (KVR Score).
    int currentTab() const;

    // What the window knows about the stock it shows, read and written in place.
    AnalysisState& state();
    // The record shown.
    const SSGRecord& record() const;
    // The record file the window shows and saves to; empty when none.
    const QString& document() const;
    // Makes `file` the window's record file: titles the window with its name and counts the
    // record as loaded.
    void setDocument(const QString& file);

    // ---- Loading ----
    // Sets the window up again, loads the record text (when there is one) and titles the
    // window "<ticker>.ssg".
    void Loaddata(const QString& recordText);
    // Shows a record text of the library as it was stored: the window's link to its row is
    // the caller's (linkToLibraryRow).
    void showStoredRecord(const QString& recordText);
    // Links the window to the row `id` of the library now open (FileID and the file it is in).
    void linkToLibraryRow(const QString& id);
    // Before the record is replaced or the window closes: with unsaved changes, asks "Do you
    // want to save changes to the Library?". True when the record may go (saved, or the
    // changes given up), false when it stays (Cancel, or a save that failed).
    bool MayReplaceRecord();
    // The same before a fetch replaces the record with the stock of the ticker field: the
    // question, and a save, are about the stock shown, kept under its own `shownTicker`.
    bool MayReplaceShownStock(const QString& shownTicker);
    // Stores the record in the library; true when it was stored.
    bool SaveSSGtoLibrary();

    // The mail link of "Email Tavrin Software".
    static QString SupportMailLink();

protected:
    void Open() override;
    void Resized() override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    QObject* makeMember(const FormRow& row, QObject* window) override;

private:
    friend struct ssWindowAccess;
    struct Parts;
    std::unique_ptr<Parts> d;

    Evaluation& eval() const;
    // What the window does for its subsystems (the title mark, the graph refresh, ...).
    AnalysisWindowOps& ops();

    // ---- Changed state ----
    // Puts one "*" in front of the title.
    void ChangeTitle();

    // ---- Loading ----
    // Loads a record text.
    void OpenFile(const QString& recordText);
    // Shows the record on the form.
    void LoadSSG();
    // Reads a dropped record file and loads it; false (after telling the user) when refused.
    bool DropFile(const QString& path);
    // The stock-data service's reply to "Fetch SSG".
    void HttpStockData_PageReceived(const QByteArray& reply, int status = 200);
    // Sends `request` on the window's HTTP socket `socket` (a request still running there is
    // dropped); an answer of any status raises the socket's `event` with the reply text, so the
    // form's handler of that socket gets it. A request that got no answer raises nothing.
    void sendOnSocket(const QString& socket, const WebRequest& request,
                      const QString& event = QStringLiteral("PageReceived"));

    // ---- Saving ----
    // Writes the record to the document file (asking for one when there is none, or always
    // with saveAs). True when a file was written.
    bool SaveFile(bool saveAs);
    // The storing part of the library save (librarysave.cpp): the row the window is linked to,
    // asking first when that row is in another library than the one open, or was stored by
    // another window since this one loaded it; or a new row.
    bool storeInLibrary();
    // "Keep the other save": the window shows its row as stored in `db` and holds no changes.
    bool showStoredRow(SqlConnection& db);

    // ---- Events ----
    // Runs the close question; true keeps the window open.
    bool Event_CancelClose(bool appQuitting);
    void Event_EnableMenuItems(WindowMenuBar& bar);
    void Event_Activate();
    void TabPanel1_Change();
    // A click on an item of the toolbar, told apart by the item's name.
    void KVRtoolbar1_Action(QAction* item);

    // ---- Menu commands (true: handled) ----
    bool _EditCopy_Action();
    bool _FileClose_Action();
    bool _FileExportSSG_Action();
    bool _FileSaveAs_Action();
    bool _SaveToLibrary_Action();
    bool _FilePageSetup_Action();
    bool _FilePrintPage_Action();
    bool _FilePrintBoth_Action();
    bool _HelpTavrinWebsite_Action();
    bool _HelpEmailTavrinSoftware_Action();
    bool _HelpStockQuote_Action();

    // The seven totals labels of the Analysis tab, in their shifting order.
    static const std::array<const char*, 7>& totalsLabels();

    // The form's handler methods that do nothing on this window.
    const QStringList& PendingHandlers() const { return m_pendingHandlers; }

    QStringList m_pendingHandlers;
    void applyRememberedSize();
    void setUpForLoad();
    void applyFetchButtons();
    void applyZoning();
    // The zoning in force on the label beside the zones and in the Analysis menu's item.
    void showZoning();
    void applyRowHeights();
    void resetForNewRecord();
    // A record of another stock (its ticker differs from the one of the library row, case
    // ignored) ends the link to that row and its holding, so a save inserts a row instead of
    // overwriting the first stock's; fresh data of the same stock keeps the link.
    void followRecordLink(const QString& arrivingTicker);
    // Another library opened since the link was made: the link's row is not one of the library
    // now open, and a save asks where the stock goes.
    bool libraryLinkIsStale() const;
    // Forgets the library row the window was opened from: the next save adds a row.
    void endLibraryLink();
    // The form and the record state as the window had them before its first record, taken
    // once; a record shown later starts from them, so nothing of the stock before survives.
    struct FreshForm;
    std::shared_ptr<FreshForm> m_fresh;   // shared_ptr: complete only in windowrecord.cpp
    void takeFreshForm();
    void restoreFreshForm();
    // The ticker of the record shown; "Fetch Data" for another one starts from an empty record.
    QString m_recordTicker;
    void startFromEmptyRecord(const QString& ticker);
    // Completes the stock's figures over the form with the engine's steps (CompleteFigures,
    // engine/evaluation/completion.h) from the record's lines and the user's entries, drawing the
    // growth graph with them. Every road runs it (a load, a tab shown, Save to Library, the
    // exports, each print and report, the score card), so they all give what the windowless
    // completion gives. Computed figures are no edit: the unsaved mark stays as it was.
    void completeFigures();
    // After a finished change, outside any handler: completes the figures when a change came
    // since the last completion.
    void settleFigures();
    // Runs a command that changes the stock (a menu item): the figures are completed once, after it.
    void runAsChange(const std::function<void()>& command);
    // Before a command: the field being typed is committed as leaving it would commit it, so
    // the command acts on the user's figure and the completion after it keeps it.
    void commitTypedEntry();
    // Empties what the previous stock left that a record does not fill itself: the library's
    // fields (with `profileFields`), the Data Graphs chart and its lists.
    void clearForNewRecord(bool profileFields);
    // After the tables of a new record: the performance charts follow them when their tab
    // is in front and are emptied otherwise.
    void refreshPerformanceCharts();
    // "Fetch Data" for another ticker ends the link as an arriving record does.
    bool invoke(const QString& method, QObject* control, FormEvent& event) override;
    // The record onto the form as a fresh window shows it (with keepProfile, the service's
    // road, the profile page's fields kept): the engine's ShowRecord.
    void showLoadedRecord(bool keepProfile);
    void formToRecord();
    // After a record is shown: the engine's ShowRecordTables, then the performance charts and
    // the quarterly performance table.
    void fillAfterRecord();
    // The engine's completion steps over the window's form, state, graph and evaluation.
    FigureSteps figureSteps();
    // Runs conversions over the window's state, with the form's column settings and the day.
    void convert(const std::function<void(ConversionContext&)>& steps);
    // The form's list boxes as the conversions set their columns.
    class ListColumns* listColumns() const;
    // The annual table into the record (AnnualtoSSGdata through convert).
    void annualToRecord();
    void fillPerformanceTables();
    // The checks of a service reply: the message that refuses it, empty when it may replace
    // the record (then `record` holds it).
    QString refusalOf(const QByteArray& reply, int status, SSGRecord* record) const;
    void writeWindowSizeFile();
    void refreshLibraryWindow();
    void removeTitleMark();
    void bindPrinting();
    void printCurrentTab();
    void bindMenuHandlers();
    void bindFormHandlers();
    void bindPendingHandlers();
    // The graph canvases' "Copy Graph" menu and the preferred-procedure link.
    void bindGraphMenus();
    // The data entry handlers of the form (entry/entrybinding.cpp).
    void bindEntryHandlers();
    // The free-data fetch, the quote refresh, the library opening's deferred steps and the
    // profile page (webdata/webbinding.cpp).
    void bindWebData();
    void withQuote(const std::function<void(WebQuoteContext&)>& f);
    void withCompanyFields(const std::function<void(CompanyFieldsContext&)>& f);
    // The company fields' part of a price field's change or leaving (`lostFocus`).
    void companyPriceChange(const QString& name, bool lostFocus);
    // The Performance tab's two charts from its tables.
    void plotPerformanceCharts();
    // The Performance tab's charts and tables, the ratio charts and the score card.
    void bindChartHandlers();
    // The evaluation's change reactions (TextChange) and recomputations (LostFocus, Action)
    // for the built form's fields.
    void bindEvaluationHandlers();

    // The graph's context on the window's state, after readGraphInputs.
    GraphContext graphContext();
    // What the drawing reads besides the state: the plot canvas's size and the settings' colours.
    void readGraphInputs();
    class WindowOps;
    std::unique_ptr<WindowOps> m_ops;
    // The graph refresh: the data list from the record, then the series and the drawing.
    void refreshGraph(bool fromRecord);
    void refreshCanvases(bool repaint);
    // The data list from the record, the series and the drawing, without refitting the
    // canvases or touching the projection buttons (Analysis tab and library save).
    void plotFromRecord();
    // The EPS column of the annual table summed: 0 when it holds no EPS.
    double annualEpsTotal() const;

    Form* m_form = nullptr;
    std::unique_ptr<FormView> m_view;
    WindowMenuBar* m_menus = nullptr;
    KVRtoolbar* m_toolbar = nullptr;
    std::unique_ptr<class ListColumnsOfForm> m_columns;
};
