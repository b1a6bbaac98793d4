// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Portfolio Analysis Review window: one computed table row per stock that the library
// window hands over, with a column key above the table, sorting by the numeric columns, red
// marks of the weak figures, grey rows for unfinished analyses and the landscape printed form.
//
// The library window opens it:
//   auto* w = PARwindow::Make();
//   w->setWindowTitle(QStringLiteral("Portfolio Analysis Review"));
//   w->SetRecords(PARwindow::ReadTable(store, tickedStockIds()));
//   w->show();
//   w->FillTable();
#include "engine/record/ssgrecord.h"
#include "controls/elastic/elasticwindow.h"
#include "engine/store/reviewrecord.h"
#include "reports/review/lineshapes.h"
#include "reports/review/reviewtable.h"

#include <QFont>
#include <QRgb>
#include <array>
#include <memory>
#include <vector>

class FormListBox;
struct Store;
class RowListView;
class PARtoolbar;
class QAction;
class QHelpEvent;
class QLabel;
class QPainter;
class WindowMenuBar;
struct PrintOp;
class PrintSurface;

// `frame` moved onto `available`, its height shrunk to fit (to no less than `minimum`); a
// frame wider than `available` keeps its width with its left edge on it.
QRect FitOnScreen(const QRect& frame, const QRect& available, const QSize& minimum);

class PARwindow : public ElasticWindow {
    Q_OBJECT
public:
    explicit PARwindow(QWidget* parent = nullptr);
    ~PARwindow() override;

    // A new review window: the one made ahead while the program was idle, where one is kept
    // (KeepOneReady) and ready, else one made now. Either opens the same.
    static PARwindow* Make();
    static void KeepOneReady(bool keep);
    static bool OneIsReady();

    RowListView* lbPAR() const { return m_lbPAR; }
    QLabel* stwarning() const { return m_stwarning; }
    FormListBox* lbKey() const { return m_lbKey; }
    PARtoolbar* PARtoolbar1() const { return m_PARtoolbar1; }
    WindowMenuBar* menus() const { return m_menus; }

    // ---- Properties ----
    std::vector<review::ReviewRecord> ssgdata;   // one record per stock, the lines its row reads
    int Filecount = 0;
    int numpages = 0;
    std::array<int, 20> TT{};
    QString PrinterSettings;
    bool RowToggle = false;
    // Tests: every drawing call of a print goes here too.
    std::vector<PrintOp>* printRecord = nullptr;

    // The records and their count.
    void SetRecords(std::vector<review::ReviewRecord> records);
    void SetRecords(const std::vector<SSGRecord>& records);
    // The ticked stocks' records read with the table's rows, each row made on the pool's
    // threads as soon as its record is read, while the window is made and shown; SetRecords
    // hands it over with the records, and FillTable takes it, making the rows no thread began.
    class TableRead;
    static std::shared_ptr<TableRead> ReadTable(const Store& store, const QStringList& tickedIds);
    void SetRecords(std::shared_ptr<TableRead> table);

    // ---- Table ----
    void FillTable();
    QRgb getcellcolor(int row, int column) const;

    // ---- List handlers ----
    // Name cut, red test, tag and warning of one cell; returns its text colour and italic flag.
    // The table works these out when it is filled and when a cell changes; painting only reads.
    struct CellStyle { QRgb color = 0; bool italic = false; };
    CellStyle StyleCell(int row, int column);
    // A cell's fill as the list paints it, into a painter at the cell's corner.
    bool lbPAR_CellBackgroundPaint(QPainter& g, int row, int column, QSize size);
    bool lbPAR_CellClick(int row, int column);
    bool lbPAR_DragRow(int row);
    bool lbPAR_HeaderPressed(int column);
    void lbPAR_MouseMove(int x, int y);
    void lbPAR_MouseExit();
    void lbKey_MouseMove();
    bool lbKey_HeaderPressed(int column);

    // ---- Toolbar and menus ----
    void PARtoolbar1_Action(QAction* item);
    void Event_EnableMenuItems(WindowMenuBar& bar);
    bool _FileClose_Action();
    bool _FilePageSetup_Action();
    bool _FilePrintPage_Action();
    bool _Preferences_Action();
    bool _ViewShowKey_Action();

    // ---- Printing ----
    void PrintForm(PrintSurface& g);
    void PrintReport(PrintSurface& g);

protected:
    void Open() override;
    void Resized() override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createControls();
    void placeKey(bool shown);
    using ColumnShapes = std::array<review::LineShapes, review::kShownColumns>;   // by shown column
    struct Table;
    class TableRuns;
    static Table MakeTable(const std::vector<review::ReviewRecord>& records, int count);
    void fitColumns();
    void fitColumns(const ColumnShapes& shapes, const review::NameShapes& names);
    void shareColumns();
    void followColumns();
    int widestName(const review::NameShapes& names) const;
    bool nameTip(QHelpEvent* help);
    int windowHeight() const;

    RowListView* m_lbPAR = nullptr;
    QLabel* m_stwarning = nullptr;
    FormListBox* m_lbKey = nullptr;
    PARtoolbar* m_PARtoolbar1 = nullptr;
    WindowMenuBar* m_menus = nullptr;
    QString m_keyWidths;
    std::vector<int> m_contentWidths;   // each column's widest line, as fitColumns measured it
    QFont m_fittedFont;                 // the table's font they were measured in
    std::shared_ptr<TableRead> m_read;
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
};
