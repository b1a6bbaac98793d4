// SPDX-License-Identifier: GPL-3.0-or-later
// Every window of the program as a screen reader walks it: each control a user operates has a
// role, a name and the state of its kind, the drawn ones included; and the drawn "Tick all"
// is a check box that shows and changes the ticks of the list, as Qt's own check box would.
#include "appfixture.h"

#include "analysis/entry/splitwindow.h"
#include "analysis/prefproceduredialog.h"
#include "engine/record/ssgrecord.h"
#include "engine/state/analysisstate.h"
#include "analysis/sswindow.h"
#include "controls/form/formbuilder.h"
#include "controls/form/formtabpanel.h"
#include "controls/kinds/drawncontrol.h"
#include "controls/kinds/formcanvas.h"
#include "controls/lists/rowlist.h"
#include "controls/sourcelist/librarylistbox.h"
#include "library/dialogs/portfolioorderdialog.h"
#include "library/librarywindow.h"
#include "prefs/prefswindow.h"
#include "reports/review/carwindow.h"
#include "reports/review/parwindow.h"
#include "support/librarywindowaccess.h"
#include "web/aboutwindow.h"
#include "web/feedtestwindow.h"
#include "web/helpwindow.h"
#include "web/readerwindow.h"
#include "web/stockquote.h"
#include "web/updatewindow.h"
#include "web/webwindow.h"

#include <QAccessible>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QToolBar>
#include <functional>
#include <vector>
#include <iostream>

namespace {

using Role = QAccessible::Role;

// Roles of what a user presses, ticks, chooses, types in or moves between.
bool operable(Role r)
{
    switch (r) {
    case QAccessible::Button: case QAccessible::CheckBox: case QAccessible::RadioButton: case QAccessible::ComboBox:
    case QAccessible::EditableText: case QAccessible::SpinBox: case QAccessible::Slider: case QAccessible::List:
    case QAccessible::Table: case QAccessible::Tree: case QAccessible::PageTab: case QAccessible::PageTabList:
    case QAccessible::ButtonMenu: case QAccessible::ButtonDropDown: case QAccessible::Link: case QAccessible::MenuItem:
        return true;
    default:
        return false;
    }
}

// A name made from a control's own name, or a caption the form leaves to be filled: it says
// nothing of what the control holds.
bool weak(const QString& name)
{
    static const QRegularExpression generic(QStringLiteral(
        "^(Untitled|(Canvas|Label|Static Text|Push Button|Bevel Button|Rectangle|Group Box|Text Field|List Box)\\s*\\d*)$"));
    return generic.match(name).hasMatch();
}

QString describe(QAccessibleInterface* a)
{
    QObject* o = a->object();
    return QStringLiteral("%1 \"%2\" (%3 %4)")
        .arg(QString::number(int(a->role()), 16), a->text(QAccessible::Name),
             o ? QString::fromLatin1(o->metaObject()->className()) : QStringLiteral("-"), o ? o->objectName() : QString());
}

// The widgets of a window a user operates by what the program binds to them: a form's mouse,
// key and action handlers, a press bound to a drawn control, and the drawn controls the
// accessibility factory holds as pressed or ticked ones. Whatever their kind, each must then
// speak as a control.
QSet<QObject*> boundControls(QWidget* window)
{
    static const QStringList operated = {QStringLiteral("mousedown"),  QStringLiteral("mouseup"),
                                         QStringLiteral("doubleclick"), QStringLiteral("action"),
                                         QStringLiteral("keydown"),    QStringLiteral("cellclick"),
                                         QStringLiteral("cellaction")};
    QSet<QObject*> bound;
    for (Form* form : window->findChildren<Form*>())
        for (const FormBinding& b : form->bindings())
            // A toolbar's Action comes from its items, Qt's tool buttons, walked as they are.
            if (b.control->isWidgetType() && !qobject_cast<QToolBar*>(b.control) && operated.contains(b.event.toLower()))
                bound.insert(b.control);
    for (QWidget* w : window->findChildren<QWidget*>())
        if (HasDrawnPress(w) || IsDrawnControl(w))
            bound.insert(w);
    return bound;
}

// What is wrong with the shown part of the tree under `a`, one line per control. `bound` holds
// the controls the program binds a user's presses to; each one the walk meets leaves it.
void walk(QAccessibleInterface* a, QSet<QObject*>& bound, QStringList& faults, QStringList* dump, int depth = 0)
{
    if (!a || !a->isValid() || a->state().invisible)
        return;
    const Role role = a->role();
    const QString name = a->text(QAccessible::Name).trimmed();
    QObject* o = a->object();
    if (dump)
        *dump << QString(depth * 2, QLatin1Char(' ')) + describe(a);
    const bool widget = o && o->isWidgetType();
    // The web pages' own trees belong to the pages.
    if (o && o->inherits("QWebEngineView"))
        return;
    // Qt's own widgets say what they are; a widget of ours drawn by hand must say it itself.
    const bool ours = widget && !QByteArray(o->metaObject()->className()).startsWith('Q');
    if (ours && a->childCount() == 0 && (role == QAccessible::Client || role == QAccessible::NoRole))
        faults << QStringLiteral("no role: ") + describe(a);
    // A drawing the program takes presses on is a control, whatever it was drawn as, or it holds
    // the drawn parts (no widgets of their own) the presses land on.
    const auto operableParts = [a] {
        for (int i = 0; i < a->childCount(); ++i)
            if (QAccessibleInterface* part = a->child(i); part && !part->object() && operable(part->role()))
                return true;
        return false;
    };
    if (o && bound.remove(o) && !operable(role) && !operableParts()) {
        faults << QStringLiteral("operated, but no control's role: ") + describe(a);
        if (name.isEmpty())
            faults << QStringLiteral("no name: ") + describe(a);
    }
    if (operable(role) && !(role == QAccessible::MenuItem && a->state().disabled && name.isEmpty())) {
        if (name.isEmpty())
            faults << QStringLiteral("no name: ") + describe(a);
        else if (weak(name))
            faults << QStringLiteral("a name that says nothing: ") + describe(a);
        const QAccessible::State st = a->state();
        if ((role == QAccessible::CheckBox || role == QAccessible::RadioButton) && !st.checkable)
            faults << QStringLiteral("no check state: ") + describe(a);
        QAccessibleActionInterface* actions = a->actionInterface();
        if ((widget || !o) && (role == QAccessible::Button || role == QAccessible::CheckBox || role == QAccessible::RadioButton
                               || role == QAccessible::Link)
            && !st.disabled && (!actions || actions->actionNames().isEmpty()))
            faults << QStringLiteral("no action: ") + describe(a);
    }
    // A list's items and a table's cells are its rows: the list itself is checked.
    if (role == QAccessible::List || role == QAccessible::Table || role == QAccessible::Tree || role == QAccessible::ScrollBar)
        return;
    for (int i = 0; i < a->childCount(); ++i)
        walk(a->child(i), bound, faults, dump, depth + 1);
}

class AccessibleTree : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        startProgram();
        ASSERT_TRUE(app->L);
    }
    void TearDown() override
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != app->L.data() && qobject_cast<ssWindow*>(w))
                qobject_cast<ssWindow*>(w)->state().TextHasChanged = false;
        AppFixture::TearDown();
    }
    // The faults of a shown window, each with the window's name in front.
    QStringList faultsOf(QWidget* window, const QString& called)
    {
        window->show();
        QApplication::processEvents();
        QStringList faults, dump;
        const bool dumping = qEnvironmentVariableIsSet("KVR_DUMP_ACCESSIBLE_TREE");
        QSet<QObject*> bound = boundControls(window);
        walk(QAccessible::queryAccessibleInterface(window), bound, faults, dumping ? &dump : nullptr);
        // A shown control the program takes presses on, which a screen reader never reaches.
        for (QObject* o : std::as_const(bound))
            if (auto* w = qobject_cast<QWidget*>(o); w && w->isVisible() && !w->visibleRegion().isEmpty())
                faults << QStringLiteral("operated, but not in the tree: %1 %2")
                              .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName());
        for (const QString& line : dump)
            std::cout << called.toStdString() << ": " << line.toStdString() << "\n";
        for (QString& f : faults)
            f.prepend(called + QStringLiteral(": "));
        return faults;
    }
    // Each window made, walked and put away again.
    using WindowsToOpen = std::vector<std::pair<const char*, std::function<QWidget*()>>>;
    QStringList faultsOfEach(const WindowsToOpen& windows, const std::function<void(QWidget*)>& putAway)
    {
        QStringList faults;
        for (const auto& [called, make] : windows) {
            QPointer<QWidget> w = make();
            if (!w) {
                faults << QString::fromLatin1(called) + QStringLiteral(": no window");
                continue;
            }
            faults << faultsOf(w, QString::fromLatin1(called));
            if (w)
                putAway(w);
        }
        return faults;
    }
    // Every tab of a tab panel in turn.
    QStringList faultsOfEveryTab(QWidget* window, FormTabPanel* panel, const QString& called)
    {
        QStringList faults;
        for (int t = 0; panel && t < panel->count(); ++t) {
            panel->setValue(t);
            faults << faultsOf(window, QStringLiteral("%1, tab %2").arg(called).arg(t));
        }
        return faults;
    }
};

TEST_F(AccessibleTree, EveryControlOfTheLibraryAnalysisAndPreferencesWindowsHasARoleANameAndItsState)
{
    QStringList faults = faultsOf(app->L, QStringLiteral("library"));
    // Over the holdings of an investment portfolio too.
    LibraryListbox* sources = Lib(app->L).libraryList();
    Lib(app->L).NewInvestment();
    sources->SetSelectedIndex(sources->LastIndex());
    faults << faultsOf(app->L, QStringLiteral("library, holdings"));
    sources->SetSelectedIndex(0);

    app->Event_OpenDocument(QStringLiteral(KVR_FIXTURES_DIR "/sswindow/sample.ssg"));
    QPointer<ssWindow> analysis = lastTopLevel<ssWindow>();
    ASSERT_TRUE(analysis);
    faults << faultsOfEveryTab(analysis, analysis->form().tabPanel(), QStringLiteral("analysis"));
    analysis->state().TextHasChanged = false;
    delete analysis.data();

    QPointer<QWidget> prefs = app->windows().newPreferences();
    auto* p = qobject_cast<PrefsWindow*>(prefs.data());
    ASSERT_TRUE(p);
    faults << faultsOfEveryTab(p, p->control<FormTabPanel>(QStringLiteral("TabPanel1")), QStringLiteral("preferences"));
    delete prefs.data();
    EXPECT_EQ(faults.join(QLatin1Char('\n')).toStdString(), "");
}

TEST_F(AccessibleTree, EveryControlOfTheOtherWindowsAndDialogsHasARoleANameAndItsState)
{
    const WindowsToOpen windows = {
        {"review", [] { return new PARwindow(); }},
        {"comparison", [] { return new CARwindow(); }},
        {"portfolio order", [this] { return new PortfolioListWindow(app->store()); }},
        {"stock split", [] { return SplitWindow::instance(); }},
        {"preferred procedure", [] { return PreferredScreen::instance(); }},
        {"stock quote", [] { return StockQuote::instance(); }},
        {"update", [] { return updateWindow::UpdateWindowInstance(); }},
        {"about", [] { return AboutWindow::instance(); }},
    };
    const QStringList faults = faultsOfEach(windows, [](QWidget* w) { w->hide(); });
    EXPECT_EQ(faults.join(QLatin1Char('\n')).toStdString(), "");
}

TEST_F(AccessibleTree, EveryControlOfTheWebWindowsHasARoleANameAndItsState)
{
    const WindowsToOpen windows = {
        {"web browser", [] { return new WebWindow(); }},
        {"news reader", [] { return new ReaderWindow(); }},
        {"feed page", [] { return new ::Test(); }},
        {"help", [] { return WinHelpWindow::WinHelpWindowInstance(); }},
    };
    const QStringList faults = faultsOfEach(windows, [](QWidget* w) { w->close(); });
    EXPECT_EQ(faults.join(QLatin1Char('\n')).toStdString(), "");
}

TEST_F(AccessibleTree, TickAllIsACheckBoxThatShowsAndChangesTheTicksOfTheList)
{
    LibraryWindow& w = *app->L;
    RowListView* stocks = Lib(w).StockLibrary();
    for (const char* ticker : {"AAPL", "MSFT", "IBM"})
        stocks->addRow({QString(), QString::fromLatin1(ticker)});
    QWidget* tickAll = Lib(w).CheckButton();
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(tickAll);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->role(), QAccessible::CheckBox);
    EXPECT_EQ(a->text(QAccessible::Name), "Tick all");
    EXPECT_TRUE(a->state().checkable);
    EXPECT_FALSE(a->state().checked);
    QAccessibleActionInterface* actions = a->actionInterface();
    ASSERT_TRUE(actions);
    ASSERT_EQ(actions->actionNames(), QStringList{QAccessibleActionInterface::toggleAction()});

    // Toggled from outside, as a screen reader does: every row ticked, and it says so.
    actions->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_EQ(LibraryWindowTestAccess::TickedRows(stocks), (QList<int>{0, 1, 2}));
    EXPECT_TRUE(a->state().checked);
    EXPECT_FALSE(a->state().checkStateMixed);

    // One row unticked by a click in its box: partly ticked.
    const QRect box = stocks->visualRect(stocks->model()->index(1, 0));
    QTest::mouseClick(stocks->viewport(), Qt::LeftButton, {}, QPoint(box.left() + 9, box.center().y()));
    ASSERT_EQ(LibraryWindowTestAccess::TickedRows(stocks), (QList<int>{0, 2}));
    EXPECT_FALSE(a->state().checked);
    EXPECT_TRUE(a->state().checkStateMixed);

    // A click on it unticks every row, as it did before it spoke.
    QTest::mouseClick(tickAll, Qt::LeftButton, {}, tickAll->rect().center());
    EXPECT_EQ(LibraryWindowTestAccess::TickedRows(stocks), QList<int>());
    EXPECT_FALSE(a->state().checked);
    EXPECT_FALSE(a->state().checkStateMixed);
}

TEST_F(AccessibleTree, TheGrowthGraphsYearLabelsAreCheckBoxesThatLeaveTheYearOutAndTakeItBack)
{
    app->Event_OpenDocument(QStringLiteral(KVR_FIXTURES_DIR "/sswindow/sample.ssg"));
    QPointer<ssWindow> analysis = lastTopLevel<ssWindow>();
    ASSERT_TRUE(analysis);
    analysis->show();
    analysis->form().tabPanel()->setValue(1);
    auto* graph = analysis->control<QWidget>(QStringLiteral("plotCanv"));
    ASSERT_TRUE(graph);
    QApplication::processEvents();   // the paint lays the labels' zones out
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(graph);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->role(), QAccessible::Chart);
    QAccessibleInterface* year = nullptr;
    for (int i = 0; i < a->childCount(); ++i)
        if (QAccessibleInterface* c = a->child(i); c && c->text(QAccessible::Name) == QLatin1String("2019"))
            year = c;
    ASSERT_TRUE(year) << a->childCount();
    EXPECT_EQ(year->role(), QAccessible::CheckBox);
    EXPECT_EQ(year->parent(), a);
    EXPECT_EQ(a->indexOfChild(year) >= 0 ? a->child(a->indexOfChild(year)) : nullptr, year);
    EXPECT_TRUE(year->state().checkable);
    EXPECT_TRUE(year->state().checked);
    // The part lies on the label, so a screen reader's pointer finds it there.
    EXPECT_EQ(a->childAt(year->rect().center().x(), year->rect().center().y()), year);
    QAccessibleActionInterface* actions = year->actionInterface();
    ASSERT_TRUE(actions);
    ASSERT_EQ(actions->actionNames(), QStringList{QAccessibleActionInterface::toggleAction()});

    // Toggled as a screen reader does it: a click on the label, so the record leaves the year out.
    const auto recordLine = [&] {
        for (int k = 1; k <= 10; ++k)
            if (analysis->record().line(SSGRecord::AnnualDontPlot - 1 + k) == QLatin1String("1"))
                return k;
        return 0;
    };
    actions->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_FALSE(year->state().checked);
    EXPECT_GT(recordLine(), 0);
    actions->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_TRUE(year->state().checked);
    EXPECT_EQ(recordLine(), 0);
    analysis->state().TextHasChanged = false;
    delete analysis.data();
}

} // namespace
