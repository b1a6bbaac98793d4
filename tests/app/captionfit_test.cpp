// SPDX-License-Identifier: GPL-3.0-or-later
// Every caption, header, cell and button text of the analysis tabs (with a full record), the
// preferences, the dialogs and the lists fits its control in the font it is drawn with, and no
// two visible controls of a page lie over each other unless the layout puts them so on purpose.
#include "support/looksfixture.h"

#include "engine/store/libraryschema.h"
#include "analysis/entry/splitwindow.h"
#include "analysis/prefproceduredialog.h"
#include "analysis/sswindow.h"
#include "controls/form/formfonts.h"
#include "controls/form/formtabpanel.h"
#include "library/dialogs/portfolioorderdialog.h"
#include "library/librarywindow.h"
#include "engine/store/store.h"
#include "prefs/prefswindow.h"
#include "reports/review/carwindow.h"
#include "reports/review/parwindow.h"
#include "support/captionfit.h"

#include <QPointer>
#include <QPushButton>
#include <QTest>


namespace {

using captionfit::Allowed;

// Where the layout itself lays controls over each other or leaves a text no room.
const std::vector<Allowed> kAnalysisAllowed = {
    // The totals box lies over the grid's last five pixels and its canvas covers them.
    {"ssGrid", "stTotalHigh", "the totals box covers the grid's foot"},
    {"ssGrid", "stTotalLow", "the totals box covers the grid's foot"},
    // The column-group headers of the performance tables end one pixel into the tables' top.
    {"lbQtrPRT", "SalesHeader", "the group header's foot lies on the table's top line"},
    {"lbQtrPRT", "PretaxHeader", "the group header's foot lies on the table's top line"},
    {"lbQtrPRT", "EPSheader", "the group header's foot lies on the table's top line"},
    {"lbYrPRT", "EditField1", "the group header's foot lies on the table's top line"},
    {"lbYrPRT", "EditField2", "the group header's foot lies on the table's top line"},
    {"lbYrPRT", "EditField3", "the group header's foot lies on the table's top line"},
    {"lbYrPRT", "EditField4", "the group header's foot lies on the table's top line"},
};

// Each entry names two controls and a reason. With the list empty, an overlap found in the
// preferences is reported and fails the test.
std::vector<Allowed> kPrefsAllowed = {};
std::vector<Allowed> kDialogAllowed = {};

QString joined(const QStringList& list)
{
    // One problem per line, so a failed expectation prints a readable list.
    return list.join(QLatin1Char('\n'));
}

// Adds the one step the page tests share: a page has to be painted before its texts are measured.
class CaptionFit : public LooksFixture {
protected:
    // Shows a page and paints it, so the handlers that fill texts while painting have run.
    static void showPage(QWidget* window, FormTabPanel* panel, int tab)
    {
        // Windows without a tab panel pass null, and `tab` is then ignored.
        if (panel)
            panel->setValue(tab);
        // The first grab runs the paint handlers, which may set texts or ask for a new layout. The
        // second round processes the events this raised and paints again, so the checks see the
        // settled page. With a single round a text set during painting could be measured too
        // early.
        for (int i = 0; i < 2; ++i) {
            QApplication::processEvents();
            window->grab();
        }
    }
};

} // namespace

// Tests the checker itself on a small form with known faults. If it stopped finding anything, the
// page tests below would pass without checking, because they expect an empty list.
TEST(CaptionFitCheck, FindsACutCaptionAButtonTooNarrowAndOverlappingControls)
{
    // This is a plain TEST with no fixture to prepare the application, so the form fonts are
    // applied here, before the form is built and its texts are measured.
    ApplyFormFonts();
    // Rectangles are x, y, width, height. stUnder covers y 100 to 115 and stOver 104 to 119 within
    // the same columns, so their texts collide. stApartA and stApartB also share y 24 to 29, but
    // one text stands at the foot of its rectangle, clear of the other. stCover has no text; being
    // opaque is enough for it to cover stHidden.
    static const FormRow rows[] = {
        {.name = "stWide", .page = 0, .at = {10, 10, 40, 16}, .text = "A caption far too long for forty pixels"},
        {.name = "stLow", .page = 0, .at = {10, 40, 200, 6}, .text = "Cut at the bottom"},
        {.name = "pbNarrow", .kind = FormKind::PushButton, .page = 0, .at = {10, 60, 30, 20}, .text = "Fetch Data"},
        {.name = "stUnder", .page = 0, .at = {10, 100, 200, 16}, .text = "Under"},
        {.name = "stOver", .page = 0, .at = {20, 104, 100, 16}, .text = "Over"},
        {.name = "stFits", .page = 0, .at = {10, 140, 200, 16}, .text = "Fits"},
        {.name = "stTextA", .page = 0, .at = {10, 170, 200, 16}, .text = "Texts running into each other"},
        {.name = "stTextB", .page = 0, .at = {30, 176, 200, 16}, .text = "Second text"},
        {.name = "stHidden", .page = 0, .at = {220, 60, 70, 16}, .text = "Hidden"},
        {.name = "stCover", .page = 0, .at = {220, 64, 70, 16}, .look = {.opaque = true}},
        // Rectangles overlapping, texts apart: not a fault.
        {.name = "stApartA", .page = 0, .at = {220, 10, 70, 20}, .text = "Top"},
        {.name = "stApartB", .page = 0, .at = {220, 24, 70, 20}, .text = "Foot", .look = {.valign = FormVAlign::Bottom}},
    };
    QWidget window;
    window.resize(300, 200);
    FormHandlerTable host;
    Form* form = BuildForm(&window, {std::span<const FormRow>(rows)}, host);
    window.show();
    // The texts of stTextA and stTextB run into each other like those of stUnder and stOver. The
    // allowance for this pair must silence them without hiding the other findings.
    const QStringList found = captionfit::problems(*form, &window, {{"stTextA", "stTextB", "allowed to overlap"}});
    const QString all = joined(found);
    EXPECT_TRUE(all.contains("stWide: caption")) << all.toStdString();
    EXPECT_TRUE(all.contains("stLow: caption")) << all.toStdString();
    EXPECT_TRUE(all.contains("pbNarrow: button text")) << all.toStdString();
    EXPECT_TRUE(all.contains("stUnder and stOver are drawn over each other")) << all.toStdString();
    EXPECT_FALSE(all.contains("stTextA")) << all.toStdString();
    EXPECT_FALSE(all.contains("stFits")) << all.toStdString();
    // The common prefix covers both stApartA and stApartB.
    EXPECT_FALSE(all.contains("stApart")) << all.toStdString();
    EXPECT_TRUE(all.contains("stHidden and stCover are drawn over each other")) << all.toStdString();
    // Five findings: two cut captions, one narrow button and two overlapping pairs. The exact
    // count also catches an extra or repeated finding that the name checks above would miss.
    EXPECT_EQ(found.size(), 5) << all.toStdString();
}

TEST_F(CaptionFit, AnalysisTabsWithAFullRecord)
{
    ssWindow* w = openRecord();
    FormTabPanel* panel = w->form().tabPanel();
    QStringList found;
    // Tabs count from 0 but form pages from 1, so tab 0 shows page 1. Each tab is brought to the
    // front before its page is measured.
    for (int tab = 0; tab < panel->count(); ++tab) {
        showPage(w, panel, tab);
        for (const QString& p : captionfit::problems(w->form(), w->form().page(tab + 1), kAnalysisAllowed))
            found << QStringLiteral("tab %1: %2").arg(tab).arg(p);
    }
    // Checked once after the loop, so a single run lists the problems of all tabs.
    EXPECT_TRUE(found.isEmpty()) << joined(found).toStdString();
}

TEST_F(CaptionFit, PreferencesEveryTab)
{
    // The factory's result is cast to the concrete class to reach its form. The cast gives null
    // for another type, and the assertion stops the test before that is used.
    auto* prefs = qobject_cast<PrefsWindow*>(app->windows().newPreferences());
    ASSERT_TRUE(prefs);
    windows << prefs;
    prefs->show();
    FormTabPanel* panel = prefs->form().tabPanel();
    ASSERT_TRUE(panel);
    QStringList found;
    for (int tab = 0; tab < panel->count(); ++tab) {
        showPage(prefs, panel, tab);
        for (const QString& p : captionfit::problems(prefs->form(), prefs->form().page(tab + 1), kPrefsAllowed))
            found << QStringLiteral("tab %1: %2").arg(tab).arg(p);
    }
    // Page 0 holds the controls outside the tabs. It is checked after the loop, while the last tab
    // is still in front.
    for (const QString& p : captionfit::problems(prefs->form(), prefs->form().page(0), kPrefsAllowed))
        found << QStringLiteral("window: %1").arg(p);
    EXPECT_TRUE(found.isEmpty()) << joined(found).toStdString();
}

TEST_F(CaptionFit, Dialogs)
{
    QStringList found;
    // This window and the next come from instance(), so they are closed or hidden here and not
    // added to `windows`, unlike the ones created with new.
    SplitWindow* split = SplitWindow::instance();
    split->show();
    showPage(split, nullptr, 0);
    found << captionfit::problems(*split->form(), split->form()->page(0), kDialogAllowed);
    split->close();

    PreferredScreen* preferred = PreferredScreen::instance();
    preferred->show();
    showPage(preferred, nullptr, 0);
    found << captionfit::problems(*preferred->form(), preferred->form()->page(0), kDialogAllowed);
    preferred->hide();

    // The library is opened first because the order window is built on the application's store.
    openLibrary();
    auto* order = new PortfolioListWindow(app->store());
    windows << order;
    order->show();
    showPage(order, nullptr, 0);
    // This window is checked as a plain widget tree, not through a Form and its page.
    found << captionfit::widgetProblems(order, kDialogAllowed);
    EXPECT_TRUE(found.isEmpty()) << joined(found).toStdString();
}

// Cut texts are collected for whole lists, but just the header ones count here; the filter looks
// for ": header " in the problem text.
TEST_F(CaptionFit, ListHeadersOfTheReviewAndComparison)
{
    auto* review = new PARwindow();
    windows << review;
    review->show();
    auto* comparison = new CARwindow();
    windows << comparison;
    comparison->show();
    QStringList found;
    // Both pointers are cast to QWidget* because a braced list needs a single element type.
    for (QWidget* window : {static_cast<QWidget*>(review), static_cast<QWidget*>(comparison)}) {
        showPage(window, nullptr, 0);
        // The search goes through all nested children and also returns hidden lists, hence the
        // visibility test.
        for (QTableView* list : window->findChildren<QTableView*>())
            if (list->isVisible())
                for (const QString& p : captionfit::cutTexts(list))
                    if (p.contains(QLatin1String(": header ")))
                        found << QStringLiteral("%1: %2").arg(window->windowTitle(), p);
    }
    EXPECT_TRUE(found.isEmpty()) << joined(found).toStdString();
}
