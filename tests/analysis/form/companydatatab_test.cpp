// SPDX-License-Identifier: GPL-3.0-or-later
// The Company Data tab built on its own under the tab panel: its controls, lists, keyboard
// order, the ticker field's input rule, and that building it runs no handler.
#include "analysis/form/formtables.h"
#include "controls/form/formbuilder.h"
#include "controls/form/formtabpanel.h"
#include "controls/kinds/formlabel.h"
#include "controls/kinds/formlistbox.h"

#include <QComboBox>
#include <QHeaderView>
#include <QFontInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <ostream>

// Builds the tab panel and the Company Data page in a bare window and compares what the form
// reports about its controls, lists, keyboard order and looks with expected values written out
// here. Each test makes its own Tab, whose constructor sizes the window, builds the form and hands
// it a host that records handler names, so no state passes from one test to the next. A record
// that is still empty after construction therefore shows that building ran no handler. The printer
// ahead of the namespace makes a failed comparison show a QString as quoted text.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// Keeps the method names in the order they arrive, so a test can compare both which handlers ran
// and in what sequence. The control and the event are ignored.
struct CountingHost : FormHost {
    QStringList calls;
    bool invoke(const QString& method, QObject*, FormEvent&) override
    {
        calls << method;
        return false;
    }
};

// window and host are set up by their initialisers before the constructor body runs, so BuildForm
// receives a live parent and a live host. form is a plain pointer that this struct never deletes.
struct Tab {
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    CountingHost host;
    Form* form = nullptr;
    Tab()
    {
        window->resize(795, 600);
        // Only the panel's and this page's tables are passed, so the other tabs exist without
        // their controls.
        form = BuildForm(window.get(), {tabPanelRows(), companyDataTabRows()}, host);
    }
    // Returns whatever the form's lookup gives, with no check of its own; a caller that
    // dereferences the result relies on the name and the type being right.
    template <typename T> T* get(const char* name) { return form->find<T>(name); }
};

// The page's construction order (also its stacking order).
const char* const kOrder[] = {
    "efTickerSymbol", "efCompanyName", "efTotCap", "efDebt", "efCapital", "efIndustry", "efCurrentPrice",
    "efYearHigh", "efYearLow", "efFiscalYear", "efQtrEnds", "lbQTRdata", "lbAnnualData", "efPreparer",
    "StaticText7", "StaticText8", "stexchange", "StaticText9", "StaticText10", "StaticText11", "StaticText12",
    "Separator1", "StaticText14", "StaticText15", "StaticText21", "StaticText22", "StaticText23", "StaticText25",
    "StaticText26", "Separator2", "StaticText60", "pmExchange", "pmDataSource", "StaticText61", "pbFetchSSG",
    "progresswheel2", "stEarnings", "StaticText62", "StaticText67", "StaticText68", "StaticText75", "efSector",
    "StaticText79", "stDate", "efQuoteDate", "StaticText76", "StaticText82", "efDividend", "StaticText91",
    "efACEestimate", "StaticText83", "StaticText92", "efInsider", "StaticText1", "efInst", "StaticText93",
    "stInstOwnership", "efBeta", "StaticText96", "efSIC", "StaticText97", "StaticText64", "StaticText86", "efNotes",
    "efSourceDate", "GOOGwarning", "btpreparer", "efDescription", "GroupBox4", "StaticText13", "StaticText16",
    "StaticText17", "StaticText18", "StaticText19", "StaticText20", "efPrefAuth", "efCommonAuth", "efPrefIssued",
    "efCommonIssued", "efPrefDiv", "efDiluted", "Matchlist",
};

TEST(CompanyDataTab, HoldsEightyTwoControlsInConstructionOrder)
{
    Tab t;
    std::vector<QString> page1;
    std::map<FormKind, int> kinds;
    for (QObject* c : t.form->controls()) {
        const FormRow* row = t.form->rowOf(c);
        if (row->page == 1) {
            page1.push_back(c->objectName());
            ++kinds[row->kind];
        }
    }
    // This has to stop the test on a mismatch, because the loop below indexes kOrder by the page's
    // own size.
    ASSERT_EQ(page1.size(), std::size(kOrder));
    for (size_t i = 0; i < page1.size(); ++i)
        EXPECT_EQ(page1[i], QString::fromLatin1(kOrder[i])) << "at " << i;
    // The counts add up to 42+27+2+3+2+1+1+1+2+1 = 82, the length of kOrder. Comparing whole maps
    // also fails on a kind that is not listed.
    const std::map<FormKind, int> expected = {
        {FormKind::Label, 42},      {FormKind::TextField, 27}, {FormKind::TextArea, 2},
        {FormKind::ListBox, 3},     {FormKind::PopupMenu, 2},  {FormKind::PushButton, 1},
        {FormKind::ProgressWheel, 1}, {FormKind::Canvas, 1},   {FormKind::Separator, 2},
        {FormKind::GroupBox, 1},
    };
    EXPECT_EQ(kinds, expected);
    // Every name once, and each is a child of page 1 at its window place.
    for (const char* name : kOrder) {
        auto* w = t.get<QWidget>(name);
        ASSERT_NE(w, nullptr) << name;
        // findChildren searches the whole window, so a second widget of the same name on another
        // page would be caught too.
        EXPECT_EQ(t.window->findChildren<QWidget*>(QString::fromLatin1(name)).size(), 1) << name;
        EXPECT_EQ(w->parentWidget(), t.form->page(1)) << name;
    }
    // The geometry is relative to page 1. efDescription ends at x = 524 + 251 = 775, inside the
    // panel's width of 785.
    EXPECT_EQ(t.get<QWidget>("efDescription")->geometry(), QRect(524, 233, 251, 201));
    EXPECT_EQ(t.get<QWidget>("efPrefDiv")->geometry(), QRect(644, 177, 60, 18));
}

TEST(CompanyDataTab, TabsAndPanelStartOnCompanyData)
{
    Tab t;
    FormTabPanel* panel = t.form->tabPanel();
    ASSERT_NE(panel, nullptr);
    // The lower-case spelling must reach the panel whose handler is named TabPanel1_Change, so the
    // lookup may not depend on case.
    EXPECT_EQ(t.form->find("tabpanel1"), panel);
    // The panel counts its tabs from 0 while form pages count from 1: value 0 is page 1.
    EXPECT_EQ(panel->value(), 0);
    EXPECT_EQ(panel->geometry(), QRect(0, 0, 785, 594));
    QStringList tabs;
    for (int i = 0; i < panel->tabBar()->count(); ++i)
        tabs << panel->tabBar()->tabText(i);
    EXPECT_EQ(tabs, (QStringList{"Company Data", "Graph", "Analysis", "Performance", "Data Graphs", "Reports",
                                 "Position", "Extended Data", "KVR Score"}));
}

TEST(CompanyDataTab, ListsHaveTheirColumnsHeadingsAndInitialRows)
{
    Tab t;
    auto* qtr = t.get<FormListBox>("lbQTRdata");
    ASSERT_EQ(qtr->columnCount(), 4);
    EXPECT_EQ((QStringList{qtr->heading(0), qtr->heading(1), qtr->heading(2), qtr->heading(3)}),
              (QStringList{"QTR", "Sales", "Earnings", "Dividend"}));
    // Rows are counted before cells are read. The cells start with a single space, which is not
    // the same as an empty string here.
    ASSERT_EQ(qtr->rowCount(), 5);
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(qtr->cell(r, c), " ");
    EXPECT_EQ(qtr->selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_EQ(qtr->defaultRowHeight(), 13);

    auto* annual = t.get<FormListBox>("lbAnnualData");
    ASSERT_EQ(annual->columnCount(), 10);
    const QStringList heads = {"Fiscal Year", "High Price", "Low Price", "E/S", "Div", "Bk Val", "Sales",
                               "Net Profit", "% Tax", "CashFlow/sh"};
    for (int c = 0; c < 10; ++c)
        EXPECT_EQ(annual->heading(c), heads[c]);
    // Ten fiscal years, no row beyond them for typing into.
    ASSERT_EQ(annual->rowCount(), 10);
    // The first eight columns start with a space and the last two start empty: column 7 expects "
    // " and column 8 expects "".
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 10; ++c)
            EXPECT_EQ(annual->cell(r, c), c < 8 ? " " : "") << r << "," << c;
    EXPECT_EQ(annual->selectionMode(), QAbstractItemView::ExtendedSelection);
    // Columns share the width equally when none are given.
    EXPECT_LE(std::abs(annual->columnWidth(0) - annual->columnWidth(9)), 1);

    auto* match = t.get<FormListBox>("Matchlist");
    EXPECT_EQ(match->columnCount(), 2);
    EXPECT_FALSE(match->hasHeading());
    EXPECT_EQ(match->rowCount(), 0);
    EXPECT_TRUE(match->isHidden());
    // The shares are taken from the width inside the frame. With 200 pixels there, the columns
    // would be 40 and 160, and one pixel of slack allows for rounding.
    const int inner = match->contentsRect().width();
    EXPECT_NEAR(match->columnWidth(0), inner * 0.2, 1.0);
    EXPECT_NEAR(match->columnWidth(1), inner * 0.8, 1.0);

    const QStringList sources = {"Value Line", "BetterInvesting", "Stock Central", "AAII", "Corvane", "Other"};
    auto* pm = t.get<QComboBox>("pmDataSource");
    ASSERT_EQ(pm->count(), sources.size());
    for (int i = 0; i < pm->count(); ++i)
        EXPECT_EQ(pm->itemText(i), sources[i]);
    // QComboBox normally moves to its first item when items are added to an empty box, so having
    // no selection is a state the form must bring about itself.
    EXPECT_EQ(pm->currentIndex(), -1);
    EXPECT_EQ(t.get<QComboBox>("pmExchange")->count(), 5);
}

TEST(CompanyDataTab, KeyboardOrderOfTheTab)
{
    Tab t;
    QStringList order;
    // keyboardOrder covers the whole form, so the formPage property picks out this page's widgets.
    for (QWidget* w : t.form->keyboardOrder())
        if (w->property("formPage").toInt() == 1)
            order << w->objectName();
    const QStringList expected = {
        "efTickerSymbol", "efPreparer", "efCompanyName", "efSourceDate", "efTotCap", "efDebt", "efCapital",
        "efIndustry", "efCurrentPrice", "efQuoteDate", "efYearHigh", "efYearLow", "efFiscalYear", "efQtrEnds",
        "lbQTRdata", "lbAnnualData", "pmExchange", "pmDataSource", "pbFetchSSG", "efSector", "efDividend",
        "efACEestimate", "efInsider", "efInst", "efBeta", "efSIC", "efNotes", "efDescription", "efPrefAuth",
        "efCommonAuth", "efPrefIssued", "efCommonIssued", "efPrefDiv", "efDiluted"};
    EXPECT_EQ(order, expected);

    // The Tab key follows it on screen, skipping the button canvas and the hidden list.
    t.window->show();
    // Keyboard focus goes only to a widget in the active window, so this comes before setFocus.
    QApplication::setActiveWindow(t.window.get());
    auto* preparer = t.get<QLineEdit>("efPreparer");
    preparer->setFocus();
    // Activation and focus may arrive through the event loop, so the test waits for them before it
    // presses a key.
    ASSERT_TRUE(QTest::qWaitFor([&] { return preparer->hasFocus(); }));
    QTest::keyClick(preparer, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), t.get<QWidget>("efCompanyName"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), t.get<QWidget>("efSourceDate"));

    // In efNotes the Tab key types a tab character, so the keyboard walk ends there; in
    // efDescription it moves on.
    EXPECT_FALSE(t.get<QPlainTextEdit>("efNotes")->tabChangesFocus());
    EXPECT_TRUE(t.get<QPlainTextEdit>("efDescription")->tabChangesFocus());
}

TEST(CompanyDataTab, TickerFieldTakesRealTickersInUpperCase)
{
    struct Case {
        const char* typed;
        const char* shown;
    };
    const Case cases[] = {
        {"brk.b", "BRK.B"}, {"au:bhp", "AU:BHP"}, {"rds-a", "RDS-A"},
        {"rci.b.to", "RCI.B.TO"}, {"abcdefghijkl", "ABCDEFGHIJ"},   // ten characters at most
        {"a/b c", "ABC"},          // no slash or blank
    };
    Tab t;
    auto* ticker = t.get<QLineEdit>("efTickerSymbol");
    for (const Case& c : cases) {
        // One field serves all the cases, and text left from the last one would use up part of the
        // ten characters.
        ticker->clear();
        // Sent as key presses so that the input rule sees the characters one by one. In "a/b c"
        // the slash and the blank are dropped, yet the b and c after them still arrive.
        QTest::keyClicks(ticker, QString::fromLatin1(c.typed));
        EXPECT_EQ(ticker->text(), QString::fromLatin1(c.shown)) << c.typed;
    }
}

TEST(CompanyDataTab, BuildingRunsNoHandlerAndOpenHandlersRunLater)
{
    Tab t;
    EXPECT_TRUE(t.host.calls.isEmpty()) << t.host.calls.join(",").toStdString();
    // The expected names follow the construction order in kOrder, from lbQTRdata to Matchlist,
    // with controls that have no Open handler left out.
    t.form->runOpenHandlers();
    EXPECT_EQ(t.host.calls, (QStringList{"lbQTRdata_Open", "lbAnnualData_Open", "efPreparer_Open", "pmExchange_Open",
                                         "pmDataSource_Open", "pbFetchSSG_Open", "efSector_Open", "stDate_Open",
                                         "Matchlist_Open"}));
    // Cleared so that the next comparison shows the tab change alone, exactly once.
    t.host.calls.clear();
    t.form->tabPanel()->setValue(2);
    EXPECT_EQ(t.host.calls, QStringList{"TabPanel1_Change"});
}

TEST(CompanyDataTab, CaptionsAndLooks)
{
    Tab t;
    // The qualified call reads the text that QLabel itself holds, whatever FormLabel's own text()
    // would return.
    EXPECT_EQ(t.get<FormLabel>("StaticText12")->QLabel::text(), "Today's\nDate");
    EXPECT_EQ(t.get<FormLabel>("StaticText14")->text(), "52 Week   High");
    EXPECT_EQ(t.get<QWidget>("StaticText83")->toolTip(), "Analysts Concensus Estimate of growth");
    EXPECT_EQ(t.get<QWidget>("btpreparer")->toolTip(), "Enters preparer's name as set in preferences");
    // The window is not shown in this test, so isVisible would be false for any control. isHidden
    // tells the ones hidden on purpose from the rest.
    EXPECT_TRUE(t.get<QWidget>("GOOGwarning")->isHidden());
    EXPECT_TRUE(t.get<QWidget>("stInstOwnership")->isHidden());
    EXPECT_TRUE(t.get<QWidget>("progresswheel2")->isHidden());
    const QFont heading = t.get<QWidget>("StaticText64")->font();
    EXPECT_TRUE(heading.bold());
    // QFontInfo describes the font actually chosen for the screen, not only the one asked for.
    EXPECT_EQ(QFontInfo(heading).pixelSize(), 14);   // a form's point is a pixel
    EXPECT_EQ(t.get<QWidget>("StaticText91")->palette().color(QPalette::WindowText), QColor(0xA0, 0xA0, 0xA0));
}

}  // namespace
