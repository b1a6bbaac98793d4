// SPDX-License-Identifier: GPL-3.0-or-later
// Pages 4 to 9 of the analysis form and the members on the window itself, built from their tables.
#include "analysis/form/formtables.h"
#include "app/resources.h"
#include "controls/form/formbuilder.h"
#include "controls/form/formfonts.h"
#include "controls/form/formtabpanel.h"
#include "controls/kinds/formcanvas.h"
#include "controls/kinds/formlabel.h"
#include "controls/kinds/formlistbox.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <set>

namespace {

// Builds pages 4 to 9 and the window's own members from their tables and compares names, kinds,
// cell texts, keyboard order, looks and bound handlers with values written out here. The fixture
// sets the picture folder once for the suite and makes a new window, form and host for each test.
// The host records method and control as pairs in call order, so a test can compare a whole run of
// user actions at once. Pages count from 1 while the panel's value counts from 0, so page n is
// shown with setValue(n - 1). Page 0 holds widgets outside the nine tabs, and page -1 holds
// objects that are not widgets.
class RecordingHost : public FormHost {
public:
    bool invoke(const QString& method, QObject* control, FormEvent&) override
    {
        calls.emplace_back(method, control);
        return false;
    }
    std::vector<std::pair<QString, QObject*>> calls;
};

// Keyed by the page number in the control's row, with the names of each page in construction
// order. Page 1 has a single name because the Company Data table is not passed to this form; the
// button comes from another table.
const std::map<int, QStringList> kOrder = {
    {4, {"lbQtrPRT", "SalesHeader", "PretaxHeader", "EPSheader", "lbYrPRT", "EditField1",
         "EditField2", "EditField3", "StaticText29", "StaticText31", "EditField4", "stEditData",
         "GraphCanvasprt2", "GraphCanvasprt1"}},
    {5, {"GraphCanvas1", "series", "GraphInfo", "StaticText89", "ChartListbox"}},
    {6, {"bbPrintReports", "Canvas1", "BevelButton2", "Canvas2", "BevelButton3", "Canvas3",
         "StaticText71", "Canvas4", "BevelButton4", "StaticText73", "Canvas5", "BevelButton5",
         "Canvas6", "StaticText69", "StaticText74", "StaticText70", "StaticText81",
         "cbperformanceimage"}},
    {7, {"lbPosition", "StaticText95"}},
    {8, {"lbPRTdata", "StaticText44", "stCoName", "BevelButton1", "StaticText72", "lbExtended",
         "StaticText63", "lbmonthly", "StaticText65"}},
    {9, {"stTotalScore", "stStockDiscussion", "Label2", "stStockScore", "lbKVRscore", "Label1"}},
    {1, {"pbFreeData"}},
    {0, {"lbLastQuarter", "SmallGraph", "values", "seriesprt2", "valuesprt2"}},
    {-1, {"HTTPquote", "HTTPannounce", "HTTPSocket4", "HTTPDATA", "HistoricalQuotes",
          "HTTPDescription", "HTTPAnalyst", "HttpStockData", "TimerForWindow", "KVRtoolbar1",
          "TimerProgressWheel", "HTTPauSocket", "GetDescription", "HTTPDATABal", "HTTPDATAdiv",
          "HTTPDATAcurrent", "HTTPguru", "HTTPQUANDL", "HTTPQUANDLlow", "HTTPQUANDLGOOGHigh",
          "HTTPQUANDLGOOGlow", "AUstocks", "AUstocksProcess", "AUstockPrices",
          "TimerProgressWheel2", "TimerProgressWheelAU"}},
};

// Leaves out the tables of pages 1 to 3, so those pages hold nothing but what the remaining tables
// put there. Tests share the picture folder but no window, form or host.
class OtherTabs : public ::testing::Test {
protected:
    // Runs once before the first test, and so ahead of the first build in SetUp. The matching call
    // after the last test stops the folder from reaching other suites.
    static void SetUpTestSuite() { SetResourceFolder(QStringLiteral(KVR_RESOURCES_DIR)); }
    static void TearDownTestSuite() { SetResourceFolder(QString()); }

    void SetUp() override
    {
        window = std::make_unique<QWidget>();
        window->resize(795, 600);
        // BuildForm gets the window at its design size of 795 by 600, and the positions and hit
        // points in the tests below count on that size.
        form = BuildForm(window.get(),
                         {tabPanelRows(), performanceTabRows(), dataGraphsTabRows(), reportsTabRows(),
                          positionTabRows(), extendedDataTabRows(), scoreTabRows(), windowMemberRows()},
                         host);
    }

    // Leaves the panel out, so it cannot add to the count of the page its own row names. The
    // sequence of controls() is kept, as the construction order test needs it.
    std::vector<QObject*> onPage(int page) const
    {
        std::vector<QObject*> out;
        for (QObject* c : form->controls())
            if (form->rowOf(c)->page == page && c != form->tabPanel())
                out.push_back(c);
        return out;
    }

    // Reports a missing name but still returns the null pointer, so a caller that goes on to use
    // it needs an ASSERT of its own.
    template <typename T = QWidget> T* widget(const char* name) const
    {
        T* w = form->find<T>(QString::fromUtf8(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    // Declared before window so that it is destroyed after it; the controls hold on to a host that
    // outlives them.
    RecordingHost host;
    std::unique_ptr<QWidget> window;
    Form* form = nullptr;
};

TEST_F(OtherTabs, EachPageHoldsItsControlsByKind)
{
    using K = FormKind;
    // For page -1 the kinds add up to 18+1+1+5+1 = 26, and for page 6 to 5+6+6+1 = 18, which the
    // separate totals confirm.
    const std::map<int, std::map<FormKind, int>> expected = {
        {4, {{K::ListBox, 2}, {K::TextField, 7}, {K::Label, 3}, {K::ChartCanvas, 2}}},
        {5, {{K::ChartCanvas, 1}, {K::ListBox, 2}, {K::Canvas, 1}, {K::Label, 1}}},
        {6, {{K::BevelButton, 5}, {K::Canvas, 6}, {K::Label, 6}, {K::CheckBox, 1}}},
        {7, {{K::ListBox, 1}, {K::Label, 1}}},
        {8, {{K::ListBox, 3}, {K::Label, 5}, {K::BevelButton, 1}}},
        {9, {{K::Label, 5}, {K::ListBox, 1}}},
        {1, {{K::PushButton, 1}}},   // "Fetch Data", beside "Fetch SSG" on Company Data
        {0, {{K::ListBox, 4}, {K::Canvas, 1}}},
        {-1, {{K::HttpSocket, 18}, {K::SecureHttpSocket, 1}, {K::UrlConnection, 1}, {K::Timer, 5},
              {K::Toolbar, 1}}},
    };
    const std::map<int, size_t> totals = {{4, 14}, {5, 5}, {6, 18}, {7, 2}, {8, 9}, {9, 6}, {1, 1}, {0, 5}, {-1, 26}};
    // Both maps must have the same pages: totals.at throws for a page that has kinds but no total.
    for (const auto& [page, kinds] : expected) {
        const auto controls = onPage(page);
        EXPECT_EQ(controls.size(), totals.at(page)) << "page " << page;
        std::map<FormKind, int> made;
        for (QObject* o : controls)
            ++made[form->rowOf(o)->kind];
        EXPECT_EQ(made, kinds) << "page " << page;
        for (QObject* o : controls) {
            auto* w = qobject_cast<QWidget*>(o);
            // Below 0 the cast has to fail, the toolbar included. From page 0 up the pointer is
            // used, so a control that is not a widget would crash the test and not merely fail it.
            if (page < 0)
                EXPECT_EQ(w, nullptr) << "non-visual: " << o->objectName().toStdString();
            else
                EXPECT_EQ(w->parentWidget(), form->page(page)) << o->objectName().toStdString();
        }
    }
}

TEST_F(OtherTabs, ControlsAreMadeOnceInConstructionOrder)
{
    for (const auto& [page, names] : kOrder) {
        QStringList made;
        for (QObject* o : onPage(page))
            made << o->objectName();
        EXPECT_EQ(made, names) << "page " << page;
        for (const QString& name : names) {
            QObject* found = form->find(name);
            ASSERT_NE(found, nullptr) << name.toStdString();
            EXPECT_EQ(found->objectName(), name);
            // Compared with the object already found, so a lower-case spelling must give the same
            // control and not just some control.
            EXPECT_EQ(form->find(name.toLower()), found) << "names ignore case: " << name.toStdString();
            // Holds for sockets and timers as well: they must sit in the window's object tree, so
            // they are destroyed with it.
            EXPECT_EQ(window->findChild<QObject*>(name), found) << name.toStdString();
        }
    }
}

TEST_F(OtherTabs, ListBoxesStartWithTheirColumnsHeadingsAndRows)
{
    // Describes a list by its starting state. Only column 0 can be given texts; the other columns
    // are always expected to be empty.
    struct Case {
        const char* name;
        int columns;
        QStringList headings;   // empty: no header row
        int rows;
        QStringList firstColumn;   // empty: every cell of the column starts empty
    };
    const QStringList pair = {"Year", "Value"};
    // A list with firstColumn texts needs one for each row, because the loop below reads
    // firstColumn[r] without a check. lbPosition has 9 rows and 9 texts, the one for row 7 being
    // an empty caption.
    const Case cases[] = {
        {"lbQtrPRT", 8, {"Period", "$mil", "% Chg", "$mil", "% Sales", "% Chg", "$", "% Chg"}, 17, {}},
        {"lbYrPRT", 7, {"$mil", "$mil", "% Sales", "$", "Sales", "PTP", "EPS"}, 17, {}},
        {"ChartListbox", 1, {}, 5,
         {"Return on Equity", "% Pretax Profit", "Long-Term Debt", "% Debt to Equity", "High & Low PE"}},
        {"series", 2, {"Graph", "Color"}, 0, {}},
        {"lbPosition", 4, {" ", "Current", "Year Ago", "% Change"}, 9,
         {"Cash on Hand", "Current Accts Receivables", "Inventories", "Current Assets",
          "Short Term Debt", "Current Liabilities", "Interest Coverage %", "", "Total Assets"}},
        {"lbPRTdata", 4, {"Period", "Sales", "Pretax Profit", "EPS"}, 20, {}},
        {"lbmonthly", 5, {"Month", "Closing Price", " ", "Month", "Closing Price"}, 30, {}},
        {"lbExtended", 3, {"Year", "Debt($M)", " Shares Outstanding (M)"}, 10, {}},
        {"values", 2, pair, 0, {}},
        {"seriesprt2", 2, {"Graph", "Color"}, 0, {}},
        {"valuesprt2", 2, pair, 0, {}},
    };
    for (const Case& c : cases) {
        // Adds the list's name to the failure messages inside the loop, which otherwise show only
        // a row and a column.
        SCOPED_TRACE(c.name);
        auto* lb = widget<FormListBox>(c.name);
        ASSERT_NE(lb, nullptr);
        ASSERT_EQ(lb->columnCount(), c.columns);
        // Whether a heading row is expected follows from the headings given, so a list without
        // headings must not show an empty row for them.
        ASSERT_EQ(lb->hasHeading(), !c.headings.isEmpty());
        for (int col = 0; col < c.headings.size(); ++col)
            EXPECT_EQ(lb->heading(col), c.headings[col]) << col;
        ASSERT_EQ(lb->rowCount(), c.rows);
        // For ChartListbox, cell (2,0) is expected to be "Long-Term Debt". For lbExtended, which
        // has no texts of its own, the same cell must be empty.
        for (int r = 0; r < c.rows; ++r)
            for (int col = 0; col < c.columns; ++col)
                EXPECT_EQ(lb->cell(r, col), col == 0 && !c.firstColumn.isEmpty() ? c.firstColumn[r] : "")
                    << r << "," << col;
    }

    // Checked apart from the table because its cells start with a single space, which a Case
    // cannot describe.
    auto* last = widget<FormListBox>("lbLastQuarter");
    ASSERT_EQ(last->columnCount(), 2);
    EXPECT_EQ(last->heading(0), "Earnings");
    EXPECT_EQ(last->heading(1), "Sales");
    ASSERT_EQ(last->rowCount(), 3);
    for (int r = 0; r < 3; ++r)
        for (int col = 0; col < 2; ++col)
            EXPECT_EQ(last->cell(r, col), " ");

    struct Look {
        const char* name;
        int rowHeight;
        FormGrid h, v;
        const char* widths;
    };
    // The widths are compared as text, spaces included, so "30%, 10%, 10%,10%" must come back
    // exactly as it was set. For series only the first of its two columns has a width.
    const Look looks[] = {
        {"lbQtrPRT", 12, FormGrid::ThinDotted, FormGrid::None, ""},
        {"lbYrPRT", 12, FormGrid::ThinDotted, FormGrid::None, ""},
        {"series", 0, FormGrid::None, FormGrid::None, "70%"},
        {"lbmonthly", 0, FormGrid::ThinDotted, FormGrid::ThinDotted, "24%,24%,8%,24%,24%"},
        {"lbKVRscore", 17, FormGrid::ThinDotted, FormGrid::ThinSolid, "30%, 10%, 10%,10%,10%,10%,10%,10%"},
        {"lbLastQuarter", 0, FormGrid::ThinDotted, FormGrid::ThinDotted, ""},
    };
    for (const Look& l : looks) {
        auto* lb = widget<FormListBox>(l.name);
        EXPECT_EQ(lb->defaultRowHeight(), l.rowHeight) << l.name;
        EXPECT_EQ(lb->gridHorizontal(), l.h) << l.name;
        EXPECT_EQ(lb->gridVertical(), l.v) << l.name;
        EXPECT_EQ(lb->columnWidths(), l.widths) << l.name;
    }
    // Requires only that the mode is not single selection; any other mode passes.
    EXPECT_NE(widget<FormListBox>("lbPRTdata")->selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_EQ(widget<FormListBox>("lbPosition")->selectionMode(), QAbstractItemView::SingleSelection);
}

TEST_F(OtherTabs, ScoreTableListsItsCriteriaAndBands)
{
    auto* score = widget<FormListBox>("lbKVRscore");
    ASSERT_EQ(score->columnCount(), 8);
    // The blanks after "Value" are part of the caption and count in the comparison.
    const QStringList headings = {" ", "Value  ", "0", "1", "2", "3", "4", "Score"};
    for (int c = 0; c < 8; ++c)
        EXPECT_EQ(score->heading(c), headings[c]);
    ASSERT_EQ(score->rowCount(), 35);
    // Shared by two rows, Historical Sales Growth % and ACE Growth Rate %, which are scored on the
    // same five bands.
    const QStringList growth = {"< 7", "7.1 to 10", "10.1 to 12", "12.1 to 14.9", ">= 15"};
    // A sample of the 35 rows: section titles, blank rows, and criteria with all or some of their
    // bands. The first text is the caption and the rest are the bands from 0 upwards.
    const std::map<int, QStringList> rows = {
        {0, {"EVALUATION OF GROWTH"}},
        {1, QStringList{"Historical Sales Growth %"} + growth},
        {11, QStringList{"ACE Growth Rate %"} + growth},
        {12, {}},
        {13, {"STRENGTH & STABILITY"}},
        {16, {"Sales R^2", "<0.80", "0.81 to 0.84", "0.85 to 0.89", "0.9 to 0.94", "> 0.95"}},
        {18, {"Debt to Equity %", "> 40", "30 to 39", "21 to 29", "10.1 to 20", "<= 10"}},
        {21, {"Dividend Yield %", "0", "0.1 to 1.0", "1.1 to 2.0", "2.1 to 3.0", "> 3.0"}},
        {23, {}},
        {24, {"EVALUATION OF PRICE"}},
        {28, {"Projected Relative Value", ">120", "110 to 119", "100 to 109", "90 to 99", "< 90"}},
        {29, {"Annual Return %", "< 10", "10.1 to 12", "12.1 to 15", "15.1 to 20", "> 20"}},
        {30, {}},
        {31, {"EVALUATION OF MANAGEMENT"}},
        {32, {"% Pretax Profit", "DOWN", "FLAT", "UP"}},
        {34, {"% Debt to Equity", "UP", "FLAT", "DOWN"}},
    };
    for (const auto& [r, cells] : rows) {
        // value() gives an empty string past the end of a list, so a title or blank row also
        // checks that its bands are empty.
        EXPECT_EQ(score->cell(r, 0), cells.value(0)) << r;
        // Band b stands in column b + 2, because column 1 is for the value, and in the list at b +
        // 1. In row 32, band 2 is column 4 with "UP", while band 3 lies past the end and must be
        // empty.
        for (int band = 0; band < 5; ++band)
            EXPECT_EQ(score->cell(r, band + 2), cells.value(band + 1)) << r << "," << band;
    }
    // Goes over all 35 rows, including those not sampled above. The value and score columns start
    // empty, and only rows 12, 23 and 30 have no caption.
    for (int r = 0; r < 35; ++r) {
        EXPECT_EQ(score->cell(r, 1), "") << r;
        EXPECT_EQ(score->cell(r, 7), "") << r;
        EXPECT_EQ(score->cell(r, 0).isEmpty(), r == 12 || r == 23 || r == 30) << r;
    }
}

// The next control that the Tab key gives the focus to: the focus chain's next visible, enabled
// tab stop.
QWidget* nextTabStop(QWidget* from)
{
    // The focus chain is a ring, so the walk ends when it comes back to its start. TabFocus is
    // tested as a bit because policies such as StrongFocus contain it.
    for (QWidget* w = from->nextInFocusChain(); w != from; w = w->nextInFocusChain())
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled())
            return w;
    // Reached when no other widget qualifies. The start is returned without being tested itself.
    return from;
}

TEST_F(OtherTabs, TabKeyVisitsTheInputControlsInTheirOrder)
{
    // On page 4 the nine stops are its two lists and seven text fields; the labels and chart
    // canvases are passed over.
    const std::pair<int, QStringList> pages[] = {
        {4, {"lbQtrPRT", "SalesHeader", "PretaxHeader", "EPSheader", "lbYrPRT", "EditField1",
             "EditField2", "EditField3", "EditField4"}},
        {5, {"series", "ChartListbox"}},
        {8, {"lbPRTdata", "lbExtended", "lbmonthly"}},
    };
    // nextTabStop accepts only visible widgets, so the window has to be shown before the chain is
    // followed.
    window->show();
    for (const auto& [page, expected] : pages) {
        form->tabPanel()->setValue(page - 1);
        QStringList visited;
        // The walk starts at the first expected name, so it checks what follows that control and
        // not how the focus gets there. The temporary UTF-8 text lives until the end of this
        // statement, long enough for the lookup.
        QWidget* at = widget(expected.first().toUtf8().constData());
        for (int i = 0; i < expected.size(); ++i, at = nextTabStop(at))
            visited << at->objectName();
        EXPECT_EQ(visited, expected) << "page " << page;
    }
    // From a header field the key itself moves on.
    window->activateWindow();
    // A real key press needs the focus, and the focus needs an active window, so the test stops
    // here if activation fails.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    form->tabPanel()->setValue(3);
    widget("SalesHeader")->setFocus(Qt::TabFocusReason);
    QTest::keyClick(widget("SalesHeader"), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), widget("PretaxHeader"));
    // Pages whose only focusable control is a list, and the Reports page with none shown.
    const std::map<int, QStringList> takers = {{6, {}}, {7, {"lbPosition"}}, {9, {"lbKVRscore"}}};
    for (const auto& [page, expected] : takers) {
        form->tabPanel()->setValue(page - 1);
        QStringList focusable;
        // isVisibleTo asks whether the control would show when its page does, so a control hidden
        // itself is left out.
        for (QWidget* w : form->keyboardOrder())
            if (w->isVisibleTo(form->page(page)) && w->parentWidget() == form->page(page))
                focusable << w->objectName();
        EXPECT_EQ(focusable, expected) << "page " << page;
    }
}

TEST_F(OtherTabs, NoHandlerRunsWhileTheFormIsBuiltButTheyAreBound)
{
    EXPECT_TRUE(host.calls.empty());
    struct Bound {
        const char* control;
        const char* event;
        const char* method;
    };
    // The samples range over canvases, lists, sockets, the toolbar and a button. In each case the
    // method name is the control's name, an underscore and the event.
    const Bound bound[] = {
        {"GraphCanvasprt1", "FormatXvalue", "GraphCanvasprt1_FormatXvalue"},
        {"lbYrPRT", "CellBackgroundPaint", "lbYrPRT_CellBackgroundPaint"},
        {"series", "Change", "series_Change"},
        {"lbPosition", "SortColumn", "lbPosition_SortColumn"},
        {"lbKVRscore", "CellClick", "lbKVRscore_CellClick"},
        {"HTTPquote", "Error", "HTTPquote_Error"},
        {"HTTPDescription", "ContentReceived", "HTTPDescription_ContentReceived"},
        {"valuesprt2", "CellKeyDown", "valuesprt2_CellKeyDown"},
        {"HTTPQUANDLGOOGlow", "PageReceived", "HTTPQUANDLGOOGlow_PageReceived"},
        {"KVRtoolbar1", "Action", "KVRtoolbar1_Action"},
        {"pbFreeData", "Open", "pbFreeData_Open"},
    };
    for (const Bound& b : bound)
        EXPECT_EQ(form->methodFor(form->find(b.control), b.event), b.method) << b.control;
    // Labels without a handler must give an empty name, not one made up from the label and the
    // event.
    for (const char* label : {"StaticText29", "StaticText89", "Label1", "StaticText95"})
        EXPECT_TRUE(form->methodFor(form->find(label), "MouseDown").isEmpty()) << label;

    window->show();
    form->tabPanel()->setValue(4);
    auto* ratios = widget<FormListBox>("ChartListbox");
    // visualItemRect gives a place inside the viewport, so the click is sent to the viewport and
    // not to the list around it.
    QTest::mouseClick(ratios->viewport(), Qt::LeftButton, {}, ratios->visualItemRect(ratios->item(2, 0)).center());
    form->tabPanel()->setValue(5);
    auto* print = widget<QPushButton>("BevelButton5");
    QTest::mouseClick(print, Qt::LeftButton);
    // The panel still shows page 6 while pbFreeData belongs to page 1. QTest sends the click
    // straight to the given widget, so its handler is expected to run although the button is out
    // of view.
    QTest::mouseClick(widget("pbFreeData"), Qt::LeftButton);
    const std::vector<std::pair<QString, QObject*>> expected = {
        {"TabPanel1_Change", form->tabPanel()},
        {"ChartListbox_CellClick", ratios},
        {"TabPanel1_Change", form->tabPanel()},
        {"BevelButton5_Action", print},
        {"pbFreeData_Action", form->find("pbFreeData")},
    };
    // The record is compared whole and was never cleared, so one handler too many, even from the
    // build, fails the test.
    EXPECT_EQ(host.calls, expected);
}

TEST_F(OtherTabs, OverlappingThumbnailsGoToTheLaterOne)
{
    QWidget* reports = form->page(6);
    // Points in the coordinates of page 6, chosen where the thumbnails lie close together. At
    // height 358, x = 260 must hit Canvas3 and x = 200 must hit Canvas4.
    const std::pair<QPoint, const char*> hits[] = {
        {{260, 160}, "Canvas6"}, {{260, 200}, "Canvas1"}, {{260, 260}, "Canvas2"},
        {{260, 358}, "Canvas3"}, {{200, 358}, "Canvas4"}, {{260, 455}, "Canvas5"},
    };
    // childAt returns the topmost child at a point, so this checks the stacking that follows from
    // construction order.
    for (const auto& [at, name] : hits)
        EXPECT_EQ(reports->childAt(at), form->find(name)) << name;
    const std::pair<const char*, const char*> pictures[] = {
        {"Canvas1", "graphpage.jpg"}, {"Canvas2", "analysispage.jpg"}, {"Canvas3", "analysispage.jpg"},
        {"Canvas4", "graphpage.jpg"}, {"Canvas5", "pertpage.jpg"},     {"Canvas6", "COreport.jpg"},
    };
    for (const auto& [name, picture] : pictures) {
        const QPixmap expected = FormPicture(picture);
        // Two missing pictures would compare as equal, so the expected one must have loaded before
        // the comparison means anything.
        ASSERT_FALSE(expected.isNull()) << picture;
        EXPECT_EQ(widget<FormCanvas>(name)->backdrop().toImage(), expected.toImage()) << name;
    }
    EXPECT_TRUE(widget<FormCanvas>("GraphInfo")->backdrop().isNull());
}

TEST_F(OtherTabs, InitialTextsLooksAndHiddenControls)
{
    // The line breaks and trailing blanks belong to the texts, as in "Total Score = ", and are
    // compared exactly.
    const std::pair<const char*, const char*> texts[] = {
        {"stEditData", "Edit Data"},
        {"StaticText81", "Note: Internet connection required for the\nstock price chart. You also "
                         "need to\ncomplete the SSG analysis for this report."},
        {"StaticText72", "The extended quarterly data is used in \nthe Company Performance report."},
        {"stCoName", "Company Name"},
        {"stTotalScore", "Total Score = "},
        {"stStockScore", "Untitled"},
        {"stStockDiscussion", "Untitled"},
        {"Label2", "Stock Grade ="},
    };
    for (const auto& [name, text] : texts)
        EXPECT_EQ(widget<QLabel>(name)->QLabel::text(), QString::fromUtf8(text)) << name;
    EXPECT_EQ(widget<QLineEdit>("EditField4")->text(), "Percent Change");
    EXPECT_FALSE(widget<QLineEdit>("SalesHeader")->hasFrame());

    // Sizes in the form's points, which are pixels on screen.
    const int systemSize = QFontInfo(FormSystemFont()).pixelSize();
    struct Font {
        const char* name;
        int size;
        bool bold, italic, underline;
    };
    // Controls that use the system font are compared with its measured size, because that size
    // depends on the machine.
    const Font fonts[] = {
        {"StaticText29", 13, true, false, false}, {"stEditData", 10, false, false, true},
        {"StaticText89", systemSize, true, false, false}, {"ChartListbox", systemSize, false, false, false},
        {"series", 11, false, false, false}, {"StaticText81", 9, false, false, false},
        {"StaticText44", 18, true, false, false}, {"stStockScore", 18, true, true, false},
        {"lbKVRscore", 12, false, false, false}, {"pbFreeData", 9, false, false, false},
    };
    for (const Font& f : fonts) {
        const QFont font = widget(f.name)->font();
        // The size is that of the font chosen for the screen, while bold, italic and underline
        // below are read from the font as requested.
        EXPECT_EQ(QFontInfo(font).pixelSize(), f.size) << f.name;
        EXPECT_EQ(font.bold(), f.bold) << f.name;
        EXPECT_EQ(font.italic(), f.italic) << f.name;
        EXPECT_EQ(font.underline(), f.underline) << f.name;
    }
    EXPECT_EQ(widget("stStockScore")->palette().color(QPalette::WindowText), QColor("#0C5F11"));
    EXPECT_EQ(widget("Label1")->palette().color(QPalette::WindowText), QColor("#FF0000"));
    // These labels fill their own background, so whatever lies beneath them does not show through.
    for (const char* opaque : {"stEditData", "StaticText89", "stTotalScore", "Label1"})
        EXPECT_TRUE(widget(opaque)->autoFillBackground()) << opaque;

    // The anchors are bits, one for each edge, so all four edges are combined with OR.
    const int all = AnchorLeft | AnchorTop | AnchorRight | AnchorBottom;
    const std::pair<const char*, int> anchors[] = {
        {"GraphCanvasprt1", all}, {"GraphCanvas1", all}, {"series", AnchorLeft | AnchorBottom},
        {"ChartListbox", AnchorDefault}, {"GraphInfo", AnchorDefault}, {"Canvas5", all},
        {"stCoName", AnchorTop | AnchorRight}, {"lbKVRscore", all},
        {"lbLastQuarter", AnchorRight | AnchorBottom},
    };
    for (const auto& [name, a] : anchors)
        EXPECT_EQ(widget(name)->property("formAnchors").toInt(), a) << name;

    // Looks at the whole form except page 1. The cast gives null for sockets and timers, and the
    // condition then skips them.
    std::set<QString> hidden;
    for (QObject* o : form->controls())
        if (auto* w = qobject_cast<QWidget*>(o); w && w->isHidden() && form->rowOf(o)->page != 1)
            hidden.insert(o->objectName());
    // The panel is taken out by name so that its own state does not decide the result; erasing a
    // name that is not in the set does nothing.
    hidden.erase("TabPanel1");
    EXPECT_EQ(hidden, std::set<QString>({"cbperformanceimage", "lbLastQuarter", "SmallGraph", "values",
                                         "seriesprt2", "valuesprt2"}))
        << "page widgets other than the first start hidden; their controls do not";
    EXPECT_FALSE(widget<QCheckBox>("cbperformanceimage")->isChecked());
}

TEST_F(OtherTabs, WindowMembersTakeTheirSettings)
{
    // Periods are in milliseconds: 200 would be five ticks a second once the timer runs.
    const std::pair<const char*, int> timers[] = {
        {"TimerForWindow", 200}, {"TimerProgressWheel", 2000}, {"GetDescription", 1000},
        {"TimerProgressWheel2", 3500}, {"TimerProgressWheelAU", 3500},
    };
    for (const auto& [name, period] : timers) {
        auto* t = form->find<QTimer>(name);
        ASSERT_NE(t, nullptr) << name;
        EXPECT_EQ(t->interval(), period) << name;
        // A period alone must not start a timer, or its handler could run before the form is ready
        // for use.
        EXPECT_FALSE(t->isActive()) << name;
    }

    auto* fetch = widget<QPushButton>("pbFreeData");
    EXPECT_EQ(fetch->text(), "Fetch Data");
    EXPECT_TRUE(fetch->isDefault());
    EXPECT_FALSE(fetch->isHidden());
    EXPECT_EQ(fetch->parentWidget(), form->page(1));
    EXPECT_TRUE(QRect(0, 0, 795, 600).contains(fetch->geometry())) << "reachable at the design size";
    const QRect tabs = form->tabPanel()->tabBar()->geometry();
    EXPECT_FALSE(fetch->geometry().intersects(tabs)) << "clear of the tabs";

    // The window grows by 405 by 300 pixels. The two controls must stay hidden through the resize,
    // and SmallGraph must keep its 300 by 380 and not stretch with the window.
    window->resize(1200, 900);
    EXPECT_TRUE(widget("lbLastQuarter")->isHidden());
    EXPECT_TRUE(widget("SmallGraph")->isHidden());
    EXPECT_EQ(widget("SmallGraph")->size(), QSize(300, 380));
}

}  // namespace
