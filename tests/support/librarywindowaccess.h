// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The tests' one door into the library window: its controls, the state its handlers share and
// the handlers a test drives directly. The window's public surface stays what the program uses.
//
//   Lib(w).StockLibrary()->rowCount();   Lib(app.L).LibraryToolbar1_Action(item);

#include "library/librarywindow.h"

// Wraps a LibraryWindow by reference and forwards to its members, so the wrapper owns nothing and
// must not outlive the window. Controls come back as the window's own pointers and state as
// references, so a test reads and writes the live window and needs no setters. Handlers run on
// that same window and leave their results in the state and controls a test then looks at. The
// methods are const because the wrapper itself does not change; the window behind it can.
struct LibraryWindowTestAccess {
    LibraryWindow& w;

    // Neither constructor is explicit, so a window or a pointer to one also converts by itself
    // where a wrapper is expected.
    LibraryWindowTestAccess(LibraryWindow& window) : w(window) {}
    // The pointer is dereferenced at once, so it must not be null.
    LibraryWindowTestAccess(LibraryWindow* window) : w(*window) {}

    // ---- Controls ----
    QWidget* Canvas1() const { return w.m_Canvas1; }
    RowListView* lbInvestments() const { return w.m_lbInvestments; }
    RowListView* StockLibrary() const { return w.m_StockLibrary; }
    FormCanvas* CheckButton() const { return w.m_CheckButton; }
    BevelButton* pbFetchSSG() const { return w.m_pbFetchSSG; }
    ProgressWheel* ProgressWheel1() const { return w.m_ProgressWheel1; }
    QLineEdit* efTickerSymbol() const { return w.m_efTickerSymbol; }
    FormLabel* SearchStatus() const { return w.m_SearchStatus; }
    FormListBox* Matchlist() const { return w.m_Matchlist; }
    FormLabel* STworking() const { return w.m_STworking; }
    QLineEdit* DWsearchfield1() const { return w.m_DWsearchfield1; }
    LibraryListbox* libraryList() const { return w.m_libraryList; }
    FormLabel* stBottomStatus() const { return w.m_stBottomStatus; }
    LibraryToolbar* LibraryToolbar1() const { return w.m_LibraryToolbar1; }
    QTimer* TimerToolbar() const { return w.m_TimerToolbar; }
    FormLabel* stPortTotal() const { return w.m_stPortTotal; }

    // ---- State ----
    bool& PortListGotFocus() const { return w.PortListGotFocus; }
    // Being a reference to the window's own flag, it can be assigned:
    // Lib(w).StockListRowSelected() = true sets up the state a handler will see.
    bool& StockListRowSelected() const { return w.StockListRowSelected; }
    QString& Description() const { return w.Description; }
    // This record and ssgTemp live inside m_web, so they are the same objects that web() hands
    // out, and a change through either way shows in the other.
    SSGRecord& ssgdata() const { return w.m_web.ssgdata; }
    SSGRecord& ssgTemp() const { return w.m_web.ssgTemp; }
    // What the web roads (libraryweb::) work on.
    LibraryWebParts& web() const { return w.m_web; }

    // ---- Handlers ----
    void LibraryToolbar1_Action(QAction* item) const { w.LibraryToolbar1_Action(item); }
    void NewPortfolio() const { w.NewPortfolio(); }
    void NewInvestment() const { w.NewInvestment(); }
    void OpenPARdata() const { w.OpenPARdata(); }
    void OpenCARdata() const { w.OpenCARdata(); }
    ssWindow* OpenStockRow(int row) const { return w.OpenStockRow(row); }
    void SortList(RowListView* list, int column) const { w.SortList(list, column); }
    void StockLibrary_DoubleClick() const { w.StockLibrary_DoubleClick(); }
    void FetchSSG() const { w.FetchSSG(); }
    void GetCompanyName() const { w.GetCompanyName(); }
    void UpdateQuote() const { w.UpdateQuote(); }
    void UpdateQuotes() const { w.UpdateQuotes(); }
    void libraryList_DropObject(const QString& text, int y) const { w.libraryList_DropObject(text, y); }
    int SourceRowAt(int y) const { return w.SourceRowAt(y); }

    // The static helpers need no window, so a test can call them as Lib::DateSortKey(date).
    static QString DateSortKey(const QString& date) { return LibraryWindow::DateSortKey(date); }
    static QList<int> TickedRows(const RowListView* list) { return LibraryWindow::TickedRows(list); }
    static int MatchRowLimit(int height) { return LibraryWindow::MatchRowLimit(height); }
    static QString QuoteTicker(const QString& ticker) { return LibraryWindow::QuoteTicker(ticker); }
};

using Lib = LibraryWindowTestAccess;
