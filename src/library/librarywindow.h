// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The library window, the program's main window: the source list at the left (the library,
// the portfolios, the investment portfolios) and, right of it, the stock list or the holdings
// list of the chosen source with the ticker entry and the search field above them.
//
// librarywindow.cpp makes the form, owns the window's state and binds the handlers; their code
// lies in the folders of what they do: sourcelist/ (the source list and the portfolio commands),
// stocklist/ (filling the lists, the stock list's handlers), holdings/, tickerentry/, web/
// (the web-data commands) and commands/ (toolbar and menu commands, opening stocks).

#include "controls/elastic/elasticwindow.h"
#include "library/lists/holdingvalues.h"
#include "library/lists/listrules.h"
#include "library/web/webparts.h"

#include <QRect>
#include <QSet>
#include <QString>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class BevelButton;
class FormCanvas;
class FormLabel;
class FormListBox;
class RowListView;
class LibraryListbox;
class LibraryToolbar;
class LongWork;
class ProgressWheel;
class QKeyEvent;
class QLineEdit;
class QAction;
class QColor;
class QPainter;
class QNetworkAccessManager;
class QSqlQuery;
class QTimer;
class WindowMenuBar;
class ssWindow;
struct ListRow;
namespace librarylists {
class KeptStockRows;
}

class LibraryWindow : public ElasticWindow {
    Q_OBJECT
public:
    LibraryWindow();
    ~LibraryWindow() override;

    // Refills the stock or holdings list from the chosen source row and the search text.
    void UpdateLibraryList();
    // The same after a change made in another window: the rows the user ticked stay ticked.
    void UpdateLibraryListKeepingTicks();
    // The same at the end of long work: a stock list read whole is read a slice at a time, the
    // window painting between two (the wheel turns). The window may be gone when it returns.
    void UpdateLibraryList(LongWork& work);
    // Stock rows just written and shown as written, for the next refill to take as they are.
    void noteStoredRows(std::vector<ListRow> rows);
    // Rebuilds the source list (library, portfolios, investment portfolios).
    void UpdatePortfolioList();

    WindowMenuBar* menus() const { return m_menus; }

protected:
    void Open() override;
    void Resized() override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // The record files of a drop (and of its folders) stored, once the drop has ended.
    void importDroppedFiles(const QStringList& dropped);
    // The tests reach the controls and drive the handlers through this one door
    // (tests/support/librarywindowaccess.h).
    friend struct LibraryWindowTestAccess;

    void Layout();
    void CreateControls();
    void _CreateControls0();
    void TimerToolbar_Action();
    bool ask(const QString& question);
    void applyStates(const librarylists::ToolbarStates& states);

    // Fills the list from the rows of a query (the columns of librarylists::StockListColumns,
    // or HoldingListColumns for the holdings list), then sorts it by its sort column; no query,
    // or an inactive one, leaves the list empty.
    void PopulateListBox(RowListView* list, QSqlQuery* rows);
    // Month/day/year as year-month-day, fields as they stand ("11/3/2022" gives "2022-11-3").
    static QString DateSortKey(const QString& date);

    // ---- Toolbar (commands/toolbarcommands.cpp, sourcelist/, web/webhandlers.cpp) ----
    // Runs the command of the pressed item's name; other names do nothing.
    void LibraryToolbar1_Action(QAction* item);
    void LibraryToolbar1_Open();
    void NewPortfolio();
    void NewInvestment();
    void OpenPARdata();
    void OpenCARdata();
    void BatchUpdateSSGdata();
    // "... is not available yet." for the commands whose windows come later.

    // ---- Opening stocks (commands/openstock.cpp) ----
    // The SSG text of the Stocks row (Description and Notes read with it), or "Error" after
    // telling the user the row is gone.
    QString OpenSSGdata(const QString& id);
    QString FetchProjectionType(const QString& id);
    // Opens the stock of a StockLibrary row in a new analysis window that keeps the row's ID,
    // projection type and quote date, so saving it updates that row. Null when the row is gone.
    ssWindow* OpenStockRow(int row);
    // The same for a holding's stock; saving also writes the price back to the holding.
    ssWindow* OpenHoldingRow(int row);
    // A new empty analysis window "Untitled <n>".
    ssWindow* OpenEmptyAnalysis();

    // ---- Stock list interaction (stocklist/stocklisthandlers.cpp) ----
    // The ticked rows of a list (column 0), in row order.
    static QList<int> TickedRows(const RowListView* list);
    // Sorts the list by the pressed header: the same header again reverses the order.
    void SortList(RowListView* list, int column);
    // Rows rewritten in place (a quote update): the list is sorted again by its sort column.
    void ListRowsChanged(RowListView* list);
    void StockLibrary_DoubleClick();
    // Delete or Backspace: the selected stock leaves the library, or the chosen portfolio.
    void StockLibrary_KeyDown(int key);
    void CheckButton_MouseDown();
    // What "Tick all" shows: whether the list it acts on is ticked all, in part or not at all.
    Qt::CheckState TickAllState() const;

    // ---- Ticker entry (tickerentry/tickerentryhandlers.cpp, web/webhandlers.cpp) ----
    // Refills the match list with the symbols (and from five characters the company names)
    // that match the ticker typed so far.
    void efTickerSymbol_TextChange();
    // Fetches the record of the ticker in efTickerSymbol into the library.
    void FetchSSG();
    // The rows the match list shows at its height: at most MatchRowLimit(h) - 1.
    static int MatchRowLimit(int height);
    // The company name of the ticker in efTickerSymbol into ssgdata line 236; an exact
    // symbol wins over the first symbol that begins with the ticker.
    void GetCompanyName();
    // The ticker as the quote service spells it ("BRK.B" is "BRK-B", ":" is "%3A").
    static QString QuoteTicker(const QString& ticker);
    void UpdateQuote();
    // The multi-stock quote update of the ticked rows ("Quotes"; no toolbar item bears it).
    void UpdateQuotes();

    // ---- Source list (sourcelist/sourcelisthandlers.cpp) ----
    // Stores the in-place edited name of the selected portfolio.
    void libraryList_RowTextChanged();
    // Backspace deletes the selected portfolio or investment portfolio after a question.
    void libraryList_KeyDown(int key);
    // Text dropped at `y` (in the source list's own coordinates): a stock ID joins the
    // portfolio or investment portfolio of the row under the pointer.
    void libraryList_DropObject(const QString& text, int y);
    // The source-list row at `y` of the list's own coordinates, scrolled rows counted; -1 none.
    int SourceRowAt(int y) const;
    void libraryList_Resized(int delta);
    // Places the source list `width` wide, as far as the stock list keeps a usable width, and
    // the canvas of the lists beside it, the canvas's controls narrowed or widened in step.
    void PlaceSourceList(int width);
    void libraryList_ContextualMenuAction();
    void libraryList_Open();
    void libraryList_Change();
    void deletePortfolioCommand();
    void deleteInvestmentsCommand();

    // ---- Menus (commands/menucommands.cpp) ----
    void AddMenuHandlers();
    void Event_EnableMenuItems(WindowMenuBar& bar);
    bool _FileExportDatabase_Action();
    bool _FileImportDatabase_Action();
    // Writes the chosen stock (the selected row, else the list's first row) as a ".ssg" file;
    // the save dialog names it.
    bool _FileExportSSG_Action();
    bool _FileSaveAs_Action() { return _FileExportSSG_Action(); }
    bool _ImportSSG_Action();
    bool _NewPortfolio_Action();
    bool _FilePrintPage_Action();
    bool _EditReorder_Action();
    bool _HelpEmailTavrinSoftware_Action();

    // stocklist/
    void DWsearchfield1_TextChanged();
    // `inOneGo`: every row read in this turn, never a slice a turn.
    void refill(LongWork* work, bool inOneGo = false);
    // The sliced refill's next slice, read for about `budgetMs` (to the end when negative);
    // once read whole, the list takes its rows and, for a search, the search status its count.
    void continueSearchFill(int budgetMs);
    // Ends a sliced refill under way unfinished; true if the search's count was to follow it.
    bool dropSearchFill();
    // "Search", or the stock list's rows against the library's stocks.
    void showSearchCount();
    // Stores the edits under way in either list.
    void finishEdits();
    // The list takes `rows` and sorts them by its sort column, unless they are `sorted` so
    // already; the lists' status lines follow.
    void showRows(RowListView* list, std::vector<ListRow> rows, bool sorted = false);
    // The list's rows in its own sort order (a fill or a quote update keeps the list sorted).
    void resort(RowListView* list);
    void showAverages();
    void StockLibrary_CellAction(int row, int column);
    void StockLibrary_CellClick();
    void StockLibrary_LostFocus();
    void StockLibrary_GotFocus();
    void setChecked(RowListView* list, int row, bool on);

    // holdings/holdingshandlers.cpp
    void lbInvestments_KeyDown(int key);
    void holdingEditKey(int row, int column, QKeyEvent* key, bool* taken);
    void showPortTotal(const librarylists::PortTotal& total);
    void lbInvestments_CellAction(int row, int column);

    // tickerentry/tickerentryhandlers.cpp
    bool efTickerSymbol_KeyDown(int key);
    void Matchlist_CellClick(int row);
    bool Matchlist_KeyDown(int key);
    void chooseMatch(const QString& ticker);

    // commands/
    void deleteStockCommand();
    void analysisCommand();
    void openWebBrowser();
    QStringList tickedStockIds() const;
    ssWindow* openStock(const QString& id, const QString& quoteDate, const QString& holdingId);

    bool PortListGotFocus = false;
    bool StockListRowSelected = false;
    // Description and notes of the stock last read by OpenSSGdata.
    QString Description;
    QString Notes;

    WindowMenuBar* m_menus = nullptr;
    QWidget* m_Canvas1 = nullptr;
    RowListView* m_lbInvestments = nullptr;
    RowListView* m_StockLibrary = nullptr;
    FormCanvas* m_CheckButton = nullptr;
    BevelButton* m_pbFetchSSG = nullptr;
    ProgressWheel* m_ProgressWheel1 = nullptr;
    QLineEdit* m_efTickerSymbol = nullptr;
    FormLabel* m_SearchStatus = nullptr;
    FormListBox* m_Matchlist = nullptr;
    FormLabel* m_STworking = nullptr;
    QLineEdit* m_DWsearchfield1 = nullptr;
    QString PrinterSettings;   // the list print's page set-up, kept while the window lives
    LibraryListbox* m_libraryList = nullptr;
    // The width the user dragged the source list to (0: none), and the canvas's width and its
    // controls' places as the last resize pass left them, from which PlaceSourceList works.
    int m_sourceWidth = 0;
    int m_passCanvasWidth = 0;
    std::vector<std::pair<QWidget*, QRect>> m_passPlaces;
    QNetworkAccessManager* m_HttpStockData = nullptr;
    FormLabel* m_stBottomStatus = nullptr;
    LibraryToolbar* m_LibraryToolbar1 = nullptr;
    QNetworkAccessManager* m_HTTPquote = nullptr;
    QTimer* m_TimerToolbar = nullptr;
    FormLabel* m_stPortTotal = nullptr;

    // What the web roads work on, ssgdata and ssgTemp among it (web/webparts.h).
    LibraryWebParts m_web;

    bool m_filling = false;          // rows being laid down or moved: no cell handlers
    bool m_opening = false;          // the source list's opening: its fill is read in one go
    // The stocks and holdings ticked before a refill that keeps them, given back as it shows its rows.
    std::pair<QSet<QString>, QSet<QString>> m_ticksToKeep;
    void giveTicksBack(RowListView* list);
    struct SearchFill;
    struct SearchFillEnd {
        void operator()(SearchFill* fill) const;
    };
    void keepRefilled(SearchFill& fill);
    std::unique_ptr<SearchFill, SearchFillEnd> m_searchFill;   // a sliced refill under way
    QTimer* m_searchTurn = nullptr;                            // its next slice
    // The stock rows read by the refills, for the next refill to read only what changed.
    std::shared_ptr<librarylists::KeptStockRows> m_keptRows;
    librarylists::SortState m_stockSort, m_holdingSort;
};
