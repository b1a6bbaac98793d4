// SPDX-License-Identifier: GPL-3.0-or-later
// The Graph and Analysis pages of the analysis form, built from their tables.
#include "analysis/form/formtables.h"
#include "app/resources.h"
#include "controls/form/formbuilder.h"
#include "controls/form/formtabpanel.h"
#include "controls/kinds/formcanvas.h"
#include "controls/kinds/formlabel.h"
#include "controls/kinds/formlistbox.h"

#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <set>

namespace {

// Records every handler the form runs.
class RecordingHost : public FormHost {
public:
    // The control is kept beside the name because the members of a radio set share one method
    // name, and only the control tells which member ran it.
    struct Call {
        QString method;
        QObject* control;
    };
    bool invoke(const QString& method, QObject* control, FormEvent&) override
    {
        calls.push_back({method, control});
        return false;
    }
    // Nothing in these tests clears the list, so a handler run during the build would stand at its
    // front.
    std::vector<Call> calls;
};

// The 41 names of page 2 as objectName spells them, so a member of a set carries its index in
// brackets. The order is that of construction, which is why labels stand between the rbprojection
// members.
const QStringList kGraphOrder = {
    "EstSalesGrowth", "EstEPSGrowth", "plotCanv", "Data", "GraphTitle", "HistoricalEPS",
    "stEstimatedSales", "stEstimatedEPS", "stACEestimate", "StaticText36", "HistoricalSales",
    "stpreferred", "stPrefGrowthRate", "stSPstrength", "StaticText2", "stSalesR2", "stEPSr2",
    "stSusGrowth", "GroupBox1", "stEPSlegend", "stSaleslegend", "stPretax", "stCashFlow",
    "GroupBox5", "rbprojection(0)", "rbprojection(1)", "StaticText41", "rbprojection(2)",
    "rbprojection(3)", "StaticText43", "StaticText42", "StaticText40", "CashPlus", "CashMinus",
    "PretaxPlus", "PretaxMinus", "SalesPlus", "SalesMinus", "GraphMinus", "GraphPlus",
    "StaticText39"};

// The RadioButton1 members stand here as 2, 3, 4, 5, 1. The index of a member is part of its name
// and says nothing about its place in the order.
const QStringList kAnalysisOrder = {
    "ssGrid", "Canvas7", "StaticText27", "StaticText87", "stAvePE", "stCurrentPE", "StaticText4",
    "StaticText5", "stAveLowPrice", "stAveHighPE", "stAveLowPE", "stAvePayout", "stTotalLow", "w1",
    "w2", "stTotalHigh", "stAveHighPrice", "lbSection2", "stPresentPrice", "StaticText3",
    "st52weekHigh", "st52WeekLow", "Rectangle2", "stLowAvePE", "StaticText37", "StaticText38",
    "efCalcLow", "stAveLow", "efAveLowPrice", "stSevereLow", "efSevereLow", "stDivSupport",
    "stSelectedLow", "efAveLowPE", "efLowEPS", "efLowPrice", "efDivSupport", "RadioButton1(2)",
    "RadioButton1(3)", "RadioButton1(4)", "RadioButton1(5)", "RadioButton1(1)", "stEvalZones",
    "StaticText30", "StaticTextB", "Rectangle5", "efHighPrice", "StaticText32", "efAveHighPE",
    "efProjEPS", "StaticText33", "StaticText34", "StaticTextD", "Rectangle3", "stBuyZone",
    "stHoldZone", "stSellZone", "stzoning", "stZoningType", "Rectangle4", "StaticText45",
    "Separator3", "stHighPrice", "stCurrentPrice", "StaticText47", "stCurrentPrice2",
    "Separator11", "stLowPrice", "Separator12", "StaticText50", "StaticText51", "stUpDown",
    "Separator4", "Separator10", "StaticText48", "StaticTextA", "StaticText53", "StaticText54",
    "StaticText55", "stCurrentRatio", "stprojratio", "stCurrentYield", "st5YrYield",
    "stAppreciation", "Separator7", "Separator6", "stReturn", "stPEG", "stProjPEG",
    "stPriceVariant", "efPriceVariant", "StaticText90", "stRecommendation", "StaticText52",
    "stRelValue", "stProjRV", "stPriceTarget", "stAveTotReturn", "stHeader1", "stHeader2",
    "stAveYield", "stAveYield1", "Separator5", "stAveReturn", "stPAR", "stYieldLabel",
    "stAppLabel", "stRtnLabel", "Separator13", "rectAvePayout", "efAvePayout", "stAvePayoutLabel",
    "closewidgetcanvas", "bt5yrYield", "StaticTextC"};

// "name" or "name(index)" as the objectName spells a set member.
QObject* findNamed(const Form* form, const QString& name)
{
    // For "rbprojection(2)" the bracket is at 12, so left(12) gives "rbprojection", mid(13) gives
    // "2)" and dropping the last character leaves 2. The closing bracket must be the last
    // character of the name.
    const int open = name.indexOf('(');
    return open < 0 ? form->find(name) : form->find(name.left(open), name.mid(open + 1).chopped(1).toInt());
}

// Makes a new window, form and host for each test, holding the tab panel and pages 2 and 3, so a
// click or a changed tab in one test cannot reach another.
class GraphAnalysisTabs : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set first, so the folder is in place by the time the build or a test asks for a picture.
        SetResourceFolder(QStringLiteral(KVR_RESOURCES_DIR));
        window = std::make_unique<QWidget>();
        window->resize(795, 600);
        form = BuildForm(window.get(), {tabPanelRows(), graphTabRows(), analysisTabRows()}, host);
    }

    // Keeps the sequence of controls(), which the construction order test depends on. Each control
    // is expected to have a row, since the result of rowOf is used without a check.
    std::vector<QObject*> onPage(int page) const
    {
        std::vector<QObject*> out;
        for (QObject* c : form->controls())
            if (form->rowOf(c)->page == page)
                out.push_back(c);
        return out;
    }

    // The default index of -1 is for a control that is not a member of a set. A failed lookup is
    // reported but the null pointer is still returned, because an ASSERT cannot be used in a
    // function that returns a value.
    template <typename T = QWidget> T* widget(const char* name, int index = -1) const
    {
        T* w = form->find<T>(QString::fromUtf8(name), index);
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    // The folder is set through a free function and outlives the fixture, so it is put back here
    // before another test can inherit it.
    void TearDown() override { SetResourceFolder(QString()); }

    // Declared before window. Members are destroyed in reverse order, so the host outlives the
    // controls that call it.
    RecordingHost host;
    std::unique_ptr<QWidget> window;
    // A plain pointer to what BuildForm returned; the fixture never deletes it.
    Form* form = nullptr;
};

TEST_F(GraphAnalysisTabs, EachPageHoldsItsControlsByKind)
{
    struct Case {
        int page;
        size_t total;
        std::map<FormKind, int> kinds;
    };
    // Totals and kinds back each other up: page 2 has 23+2+1+9+2+4 = 41 controls and page 3 has
    // 79+12+2+3+4+1+9+5 = 115.
    const Case cases[] = {
        {2, 41,
         {{FormKind::Label, 23}, {FormKind::TextField, 2}, {FormKind::ListBox, 1},
          {FormKind::Canvas, 9}, {FormKind::GroupBox, 2}, {FormKind::RadioButton, 4}}},
        {3, 115,
         {{FormKind::Label, 79}, {FormKind::TextField, 12}, {FormKind::ListBox, 2},
          {FormKind::Canvas, 3}, {FormKind::Rectangle, 4}, {FormKind::RoundRectangle, 1},
          {FormKind::Separator, 9}, {FormKind::RadioButton, 5}}},
    };
    for (const Case& c : cases) {
        const auto controls = onPage(c.page);
        EXPECT_EQ(controls.size(), c.total) << "page " << c.page;
        std::map<FormKind, int> kinds;
        for (QObject* o : controls)
            ++kinds[form->rowOf(o)->kind];
        EXPECT_EQ(kinds, c.kinds) << "page " << c.page;
        // The cast result is used directly, so a control on these two pages must be a widget. Its
        // parent must be the page itself, not a group box drawn around it.
        for (QObject* o : controls)
            EXPECT_EQ(qobject_cast<QWidget*>(o)->parentWidget(), form->page(c.page))
                << o->objectName().toStdString();
    }
}

TEST_F(GraphAnalysisTabs, ControlsAreMadeOnceInConstructionOrder)
{
    const std::pair<int, QStringList> pages[] = {{2, kGraphOrder}, {3, kAnalysisOrder}};
    for (const auto& [page, expected] : pages) {
        QStringList made;
        for (QObject* o : onPage(page))
            made << o->objectName();
        // Joined into one std::string so that a failure prints the names in readable form.
        EXPECT_EQ(made.join(' ').toStdString(), expected.join(' ').toStdString()) << "page " << page;
        for (const QString& name : expected) {
            QObject* found = findNamed(form, name);
            ASSERT_NE(found, nullptr) << name.toStdString();
            EXPECT_EQ(found->objectName(), name);
            // toUpper turns "rbprojection(2)" into "RBPROJECTION(2)" and leaves the index alone,
            // so the same helper tests set members and single controls.
            EXPECT_EQ(findNamed(form, name.toUpper()), found) << "names ignore case: " << name.toStdString();
        }
    }
}

TEST_F(GraphAnalysisTabs, ListBoxesStartWithTheirColumnsHeadingsAndRows)
{
    auto* data = widget<FormListBox>("Data");
    EXPECT_EQ(data->columnCount(), 8);
    EXPECT_FALSE(data->hasHeading());
    EXPECT_TRUE(data->isHidden());
    // The row count is asserted before the loop, which reads cells up to row 9. Column 7, the
    // last, starts empty while the others hold a space.
    ASSERT_EQ(data->rowCount(), 10);
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 8; ++c)
            EXPECT_EQ(data->cell(r, c), c < 7 ? " " : "") << r << "," << c;

    auto* grid = widget<FormListBox>("ssGrid");
    const QStringList headings = {"Year",    "High Price", "Low Price", "EPS",       "PE High",
                                  "PE Low",  "Dividend",   "Payout",    "High Yield"};
    ASSERT_EQ(grid->columnCount(), 9);
    ASSERT_TRUE(grid->hasHeading());
    for (int c = 0; c < 9; ++c)
        EXPECT_EQ(grid->heading(c), headings[c]);
    ASSERT_EQ(grid->rowCount(), 5);
    // Spaces fill only rows 0 to 3 of columns 0 to 5: cell (3,5) is " ", while (4,0) and (0,6) are
    // empty.
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 9; ++c)
            EXPECT_EQ(grid->cell(r, c), r < 4 && c < 6 ? " " : "") << r << "," << c;
    EXPECT_EQ(grid->gridHorizontal(), FormGrid::ThinDotted);
    EXPECT_EQ(grid->gridVertical(), FormGrid::ThinDotted);

    auto* ratios = widget<FormListBox>("lbSection2");
    ASSERT_EQ(ratios->columnCount(), 12);
    ASSERT_TRUE(ratios->hasHeading());
    // The heading row exists but its twelve captions are single spaces, so hasHeading and the
    // captions have to be checked apart.
    for (int c = 0; c < 12; ++c)
        EXPECT_EQ(ratios->heading(c), " ");
    ASSERT_EQ(ratios->rowCount(), 3);
    // The first two rows start with spaces and the third starts empty.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 12; ++c)
            EXPECT_EQ(ratios->cell(r, c), r < 2 ? " " : "") << r << "," << c;
    EXPECT_EQ(ratios->defaultRowHeight(), 11);
}

// Checks the order twice: first as the form computed it, then by pressing Tab in a live window.
// The second check would notice a focus chain that does not match the computed list.
TEST_F(GraphAnalysisTabs, TabKeyVisitsTheInputControlsInTheirOrder)
{
    // Each radio button is a stop of its own, checked or not. Page 3 lists 5 radio buttons, 11
    // text fields and 2 lists; its twelfth text field, efAvePayout, starts hidden and so is
    // missing, as is the hidden list Data on page 2.
    const std::pair<int, QStringList> pages[] = {
        {2, {"EstSalesGrowth", "EstEPSGrowth", "rbprojection(0)", "rbprojection(1)",
             "rbprojection(2)", "rbprojection(3)"}},
        {3, {"RadioButton1(4)", "RadioButton1(5)", "efCalcLow", "efAveLowPrice", "efSevereLow",
             "efDivSupport", "efAveLowPE", "efLowEPS", "efLowPrice", "RadioButton1(2)",
             "RadioButton1(3)", "RadioButton1(1)", "efHighPrice", "efAveHighPE", "efProjEPS",
             "lbSection2", "ssGrid", "efPriceVariant"}},
    };
    // The order the form computed, for the controls the user can reach on each page.
    for (const auto& [page, expected] : pages) {
        // This runs before the window is shown, so the filter below uses isHidden, which holds
        // only for controls hidden themselves and not for those on a page that is out of view.
        QStringList ordered;
        for (QWidget* w : form->keyboardOrder())
            if (w->parentWidget() == form->page(page) && !w->isHidden())
                ordered << w->objectName();
        EXPECT_EQ(ordered.join(' ').toStdString(), expected.join(' ').toStdString()) << "page " << page;
    }
    // And what the Tab key really does.
    window->show();
    window->activateWindow();
    // Without an active window focusWidget would be null and the key presses below would have no
    // target.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    for (const auto& [page, expected] : pages) {
        // The panel's value counts from 0, so page 2 is value 1. The page has to be on screen
        // before its first control can take the focus.
        form->tabPanel()->setValue(page - 1);
        auto* first = qobject_cast<QWidget*>(findNamed(form, expected.first()));
        ASSERT_NE(first, nullptr);
        first->setFocus(Qt::TabFocusReason);
        QStringList visited;
        // The name is noted before the key is pressed, so the list begins with the first control.
        // The last Tab leaves the final control, and where it lands is not checked.
        for (int i = 0; i < expected.size(); ++i) {
            QWidget* at = QApplication::focusWidget();
            ASSERT_NE(at, nullptr);
            visited << at->objectName();
            QTest::keyClick(at, Qt::Key_Tab);
        }
        EXPECT_EQ(visited.join(' ').toStdString(), expected.join(' ').toStdString()) << "page " << page;
    }
}

TEST_F(GraphAnalysisTabs, RadioSetsKeepOneMemberOn)
{
    const auto projection = form->members("rbprojection");
    ASSERT_EQ(projection.size(), 4u);
    const auto candidates = form->members("RadioButton1");
    ASSERT_EQ(candidates.size(), 5u);
    // This set is numbered from 1 to 5, so index 0 must find nothing, unlike rbprojection, which
    // starts at 0.
    EXPECT_EQ(form->find("RadioButton1", 0), nullptr);
    QStringList made;
    for (QObject* o : candidates)
        made << o->objectName();
    // members() gives the set in construction order, not sorted by index.
    EXPECT_EQ(made.join(' ').toStdString(),
              "RadioButton1(2) RadioButton1(3) RadioButton1(4) RadioButton1(5) RadioButton1(1)");

    // Takes the checked state of a whole set at once, so one comparison shows both that the right
    // button is on and that the others are off.
    auto states = [](const std::vector<QObject*>& set) {
        std::vector<bool> on;
        for (QObject* o : set)
            on.push_back(qobject_cast<QRadioButton*>(o)->isChecked());
        return on;
    };
    // The first projection starts chosen, while the candidates start with none chosen.
    EXPECT_EQ(states(projection), std::vector<bool>({true, false, false, false}));
    EXPECT_EQ(states(candidates), std::vector<bool>(5, false));

    window->show();
    for (const auto* set : {&projection, &candidates}) {
        for (size_t pick = 0; pick < set->size(); ++pick) {
            auto* button = qobject_cast<QRadioButton*>((*set)[pick]);
            // The button's page is brought to the front before the click, as the two sets stand on
            // different pages.
            form->tabPanel()->setValue(form->rowOf(button)->page - 1);
            // Clicks near the left edge at half height, where the indicator is. The middle of a
            // wide radio button may be blank, and a click there does not count.
            QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, button->height() / 2));
            std::vector<bool> expected(set->size(), false);
            // pick is a place in the set, not the index in the name: for the candidates, pick 4 is
            // RadioButton1(1), and the expected states are four times false and then true.
            expected[pick] = true;
            EXPECT_EQ(states(*set), expected) << button->objectName().toStdString();
        }
    }
    // Choosing in one set leaves the other alone.
    EXPECT_TRUE(qobject_cast<QRadioButton*>(projection.back())->isChecked());
}

TEST_F(GraphAnalysisTabs, ProjectionMembersRegisteredInOtherCaseBelongToTheSet)
{
    QObject* two = form->find("rbprojection", 2);
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(form->find("rbProjection", 2), two);
    EXPECT_EQ(two->objectName(), "rbprojection(2)");
    EXPECT_EQ(qobject_cast<QRadioButton*>(two)->text(), "Trend Line");
    // The four members share one handler name without an index; the control passed to the host
    // tells them apart.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(form->methodFor(form->find("rbprojection", i), "Action"), "rbprojection_Action");
    // findChild compares names exactly, so this also fixes the lower-case spelling of the object
    // name.
    EXPECT_EQ(window->findChild<QRadioButton*>("rbprojection(3)"), form->find("rbprojection", 3));
}

TEST_F(GraphAnalysisTabs, NoHandlerRunsWhileTheFormIsBuilt)
{
    EXPECT_TRUE(host.calls.empty());
    // The handlers are bound, though: they run once the user acts.
    window->show();
    // Changing the tab runs a handler of its own, so it appears in the record ahead of the click.
    form->tabPanel()->setValue(1);
    auto* lastQtr = widget<QRadioButton>("rbprojection", 1);
    QTest::mouseClick(lastQtr, Qt::LeftButton, {}, QPoint(5, lastQtr->height() / 2));
    form->tabPanel()->setValue(2);
    QTest::keyClicks(widget<QLineEdit>("efLowPrice"), "1");
    // Copied into pairs because Call has no comparison of its own, while pairs can be compared
    // whole.
    std::vector<std::pair<QString, QObject*>> calls;
    for (const auto& c : host.calls)
        calls.emplace_back(c.method, c.control);
    const std::vector<std::pair<QString, QObject*>> expected = {
        {"TabPanel1_Change", form->tabPanel()},
        {"rbprojection_Action", lastQtr},
        {"TabPanel1_Change", form->tabPanel()},
    };
    // The lines below step three places past the beginning, which needs at least three calls.
    ASSERT_GE(calls.size(), expected.size());
    // Only the first three calls are fixed exactly. Typing may run other handlers around the text
    // change, so after that it is enough that efLowPrice_TextChange appears somewhere.
    EXPECT_EQ(std::vector(calls.begin(), calls.begin() + 3), expected);
    EXPECT_TRUE(std::any_of(calls.begin() + 3, calls.end(), [&](const auto& c) {
        return c.first == "efLowPrice_TextChange";
    }));
}

TEST_F(GraphAnalysisTabs, InitialTextsAndHiddenControls)
{
    const std::pair<const char*, const char*> shown[] = {
        {"stSPstrength", "S&P Strength ="},
        {"StaticText3", "PRICE & \nEARNINGS HISTORY"},
        {"StaticText48", ") \u00F7 (Current Price"},
        {"stEPSr2", "Untitled"},
        {"stAvePayoutLabel", "Ave Payout\n(Tab key to set)"},
    };
    // The texts are read as UTF-8 because one of them holds a division sign. The call to
    // QLabel::text is qualified to read what the label itself holds.
    for (const auto& [name, text] : shown)
        EXPECT_EQ(widget<QLabel>(name)->QLabel::text(), QString::fromUtf8(text)) << name;
    EXPECT_EQ(widget<QWidget>("stSPstrength")->toolTip(), "Analysts Estimates, part of S&P data files.");
    EXPECT_TRUE(widget<QWidget>("StaticText90")->toolTip().contains(QStringLiteral("company\u2019s")));

    const std::set<QString> hidden = {"Data", "GraphTitle", "stSalesR2", "stACEestimate",
                                      "stSPstrength", "stpreferred", "stPrefGrowthRate", "w1", "w2",
                                      "rectAvePayout", "efAvePayout", "stAvePayoutLabel",
                                      "closewidgetcanvas"};
    // Gathered from both pages and compared as a whole set, so a control that is hidden by mistake
    // fails just as one that is shown by mistake.
    std::set<QString> startHidden;
    for (int page : {2, 3})
        for (QObject* o : onPage(page))
            if (qobject_cast<QWidget*>(o)->isHidden())
                startHidden.insert(o->objectName());
    EXPECT_EQ(startHidden, hidden);

    for (const char* name : {"efCalcLow", "efAveLowPE", "efLowPrice", "efHighPrice", "efProjEPS",
                             "efPriceVariant", "EstSalesGrowth", "EstEPSGrowth"})
        EXPECT_TRUE(widget<QLineEdit>(name)->text().isEmpty()) << name;
}

TEST_F(GraphAnalysisTabs, PictureButtonsShowTheirBackdrops)
{
    const std::pair<const char*, const char*> backdrops[] = {
        {"GraphMinus", "minus_off.png"}, {"GraphPlus", "plus_off.png"},
        {"SalesMinus", "minus_off.png"}, {"SalesPlus", "plus_off.png"},
        {"PretaxMinus", "minus_off.png"}, {"PretaxPlus", "plus_off.png"},
        {"CashMinus", "minus_ghost.png"}, {"CashPlus", "plus_off.png"},
        {"bt5yrYield", "OrangeArrow.png"}, {"closewidgetcanvas", "closewidget.png"},
    };
    for (const auto& [name, picture] : backdrops) {
        const QPixmap expected = FormPicture(picture);
        // Checked first, since two pictures that both failed to load would compare as equal empty
        // images.
        ASSERT_FALSE(expected.isNull()) << picture;
        // Compared as images because QPixmap offers no comparison of its pixels.
        EXPECT_EQ(widget<FormCanvas>(name)->backdrop().toImage(), expected.toImage()) << name;
    }
    EXPECT_TRUE(widget<FormCanvas>("plotCanv")->backdrop().isNull());
}

}  // namespace
