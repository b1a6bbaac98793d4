// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Stock Comparison window: up to five stocks side by side on thirty numbered lines, the
// best stock of each compared line marked in the comparison colour. The toolbar switches
// between editing the stock cells and marking cells by click, and prints the list.
//
// The library window opens it:
//   auto* w = new CARwindow();
//   w->setWindowTitle(QStringLiteral("Stock Comparison"));
//   w->SetRecords(librarystore::ComparisonRecords(store, tickedStockIds()));
//   w->show();
//   w->FillTable();
//
// File > Print and the toolbar's print button print the list with the reports' comparison print.
#include "engine/record/ssgrecord.h"

#include <QMainWindow>
#include <QRgb>
#include <array>
#include <functional>
#include <vector>

class CARtoolbar;
class FormListBox;
class PrintSurface;
class QAction;
class QPainter;
class WindowMenuBar;

class CARwindow : public QMainWindow {
    Q_OBJECT
public:
    explicit CARwindow(QWidget* parent = nullptr);
    ~CARwindow() override;

    WindowMenuBar* menus() const { return m_menus; }

    void SetRecords(std::vector<SSGRecord> records);
    void FillTable();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // The tests reach the controls, the fields and the handlers through this one door
    // (tests/support/carwindowaccess.h).
    friend struct CARwindowTestAccess;

    FormListBox* lbCAR() const { return m_lbCAR; }
    CARtoolbar* CARtoolbar1() const { return m_CARtoolbar1; }

    // ---- Fields ----
    std::vector<SSGRecord> ssgdata;   // the compared records, at most five
    int Filecount = 0;
    int numpages = 0;
    bool HighlightCells = false;
    bool isSelected = false;
    int clickedrow = 0;
    int ClickedColumn = 0;
    QRgb MyColor = 0;
    QString PrinterSettings;
    std::array<int, 20> TT{};

    // ---- Filling and marking ----
    void CompareCells();
    bool IsMarked(int row, int column) const;

    // ---- Handlers ----
    bool lbCAR_SortColumn(int column);
    bool lbCAR_CellClick(int row, int column);
    bool lbCAR_CellTextPaint(QPainter& g, int row, int column, QSize size);
    bool lbCAR_CellBackgroundPaint(QPainter& g, int row, int column, QSize size);
    void CARtoolbar1_Action(QAction* item);
    void Event_EnableMenuItems(WindowMenuBar& bar);
    bool _FileClose_Action();
    bool _FilePageSetup_Action();
    bool _FilePrintPage_Action();
    bool _Preferences_Action();

    // The comparison's own printed form and rows, on a page the caller has opened.
    QRgb getcellcolor(int row, int column) const;
    void PrintForm(PrintSurface& g);
    void PrintReport(PrintSurface& g);

    void createControls();
    void Event_Open();
    void lbCAR_Open();
    void setStockColumnsType(bool editable);

    FormListBox* m_lbCAR = nullptr;
    CARtoolbar* m_CARtoolbar1 = nullptr;
    WindowMenuBar* m_menus = nullptr;
};
