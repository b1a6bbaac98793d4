#pragma once
// The library window, the program's main window: the source list at the left (the library,
// the portfolios, the investment portfolios) and, right of it, the stock list or the holdings
// list of the chosen source with the ticker entry and the search field above them.

#include "controls/elastic/elasticwindow.h"

#include <QString>

class BevelButton;
class FormCanvas;
class FormLabel;
class FormListBox;
class LibraryListbox;
class LibraryToolbar;
class ProgressWheel;
class QLineEdit;
class QNetworkAccessManager;
class QSqlQuery;
class QTimer;
class WindowMenuBar;

class LibraryWindow : public ElasticWindow {
    Q_OBJECT
public:
    LibraryWindow();

    // Refills the stock or holdings list from the chosen source row and the search text.
    void UpdateLibraryList();
    // Rebuilds the source list (library, portfolios, investment portfolios).
    void UpdatePortfolioList();
    // Fills the list from the rows of a query (all columns of Stocks, or of Investments for
    // the holdings list); no query, or an inactive one, leaves the list empty.
    void PopulateListBox(FormListBox* list, QSqlQuery* rows);

    WindowMenuBar* menus() const { return m_menus; }

    // The members, by their names.
    QWidget* Canvas1() const { return m_Canvas1; }
    FormListBox* lbInvestments() const { return m_lbInvestments; }
    FormListBox* StockLibrary() const { return m_StockLibrary; }
    FormCanvas* CheckButton() const { return m_CheckButton; }
    BevelButton* pbFetchSSG() const { return m_pbFetchSSG; }
    ProgressWheel* ProgressWheel1() const { return m_ProgressWheel1; }
    QLineEdit* efTickerSymbol() const { return m_efTickerSymbol; }
    FormLabel* SearchStatus() const { return m_SearchStatus; }
    FormListBox* Matchlist() const { return m_Matchlist; }
    FormLabel* STworking() const { return m_STworking; }
    QLineEdit* DWsearchfield1() const { return m_DWsearchfield1; }
    LibraryListbox* libraryList() const { return m_libraryList; }
    QNetworkAccessManager* HttpStockData() const { return m_HttpStockData; }
    FormLabel* stBottomStatus() const { return m_stBottomStatus; }
    LibraryToolbar* LibraryToolbar1() const { return m_LibraryToolbar1; }
    QNetworkAccessManager* HTTPquote() const { return m_HTTPquote; }
    QTimer* TimerToolbar() const { return m_TimerToolbar; }
    FormLabel* stPortTotal() const { return m_stPortTotal; }

    // Month/day/year as year-month-day, fields as they stand ("11/3/2022" gives "2022-11-3").
    static QString DateSortKey(const QString& date);
    // The LIKE patterns of a search text: wildcards typed by the user are matched literally.
    static QString LikeEscaped(const QString& text);

    bool PortListGotFocus = false;

protected:
    void Open() override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Layout();
    void CreateControls();
    void _CreateControls0();

    void libraryList_Open();
    void libraryList_Change();
    void DWsearchfield1_TextChanged();
    void TimerToolbar_Action();

    void fillStockRow(FormListBox* list, int row, const QSqlQuery& rs);
    void fillHoldingRow(FormListBox* list, int row, const QSqlQuery& rs);
    void finishHoldings(FormListBox* list);

    WindowMenuBar* m_menus = nullptr;
    QWidget* m_Canvas1 = nullptr;
    FormListBox* m_lbInvestments = nullptr;
    FormListBox* m_StockLibrary = nullptr;
    FormCanvas* m_CheckButton = nullptr;
    BevelButton* m_pbFetchSSG = nullptr;
    ProgressWheel* m_ProgressWheel1 = nullptr;
    QLineEdit* m_efTickerSymbol = nullptr;
    FormLabel* m_SearchStatus = nullptr;
    FormListBox* m_Matchlist = nullptr;
    FormLabel* m_STworking = nullptr;
    QLineEdit* m_DWsearchfield1 = nullptr;
    LibraryListbox* m_libraryList = nullptr;
    QNetworkAccessManager* m_HttpStockData = nullptr;
    FormLabel* m_stBottomStatus = nullptr;
    LibraryToolbar* m_LibraryToolbar1 = nullptr;
    QNetworkAccessManager* m_HTTPquote = nullptr;
    QTimer* m_TimerToolbar = nullptr;
    FormLabel* m_stPortTotal = nullptr;
};
