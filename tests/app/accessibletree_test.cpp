// SPDX-License-Identifier: GPL-3.0-or-later
// Every window of the program as a screen reader walks it: each control a user operates has a
// role, a name and the state of its kind, the drawn ones included; and the drawn "Tick all"
// is a check box that shows and changes the ticks of the list, as Qt's own check box would.
#include "appfixture.h"

#include "analysis/entry/splitwindow.h"
#include "analysis/prefproceduredialog.h"
#include "engine/state/analysisstate.h"
#include "analysis/sswindow.h"
#include "controls/form/formtabpanel.h"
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
#include <QTest>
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

// What is wrong with the shown part of the tree under `a`, one line per control.
void walk(QAccessibleInterface* a, QStringList& faults, QStringList* dump, int depth = 0)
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
    if (operable(role) && !(role == QAccessible::MenuItem && a->state().disabled && name.isEmpty())) {
        if (name.isEmpty())
            faults << QStringLiteral("no name: ") + describe(a);
        else if (weak(name))
            faults << QStringLiteral("a name that says nothing: ") + describe(a);
        const QAccessible::State st = a->state();
        if ((role == QAccessible::CheckBox || role == QAccessible::RadioButton) && !st.checkable)
            faults << QStringLiteral("no check state: ") + describe(a);
        QAccessibleActionInterface* actions = a->actionInterface();
        if (widget && (role == QAccessible::Button || role == QAccessible::CheckBox || role == QAccessible::RadioButton)
            && !st.disabled && (!actions || actions->actionNames().isEmpty()))
            faults << QStringLiteral("no action: ") + describe(a);
    }
    // A list's items and a table's cells are its rows: the list itself is checked.
    if (role == QAccessible::List || role == QAccessible::Table || role == QAccessible::Tree || role == QAccessible::ScrollBar)
        return;
    for (int i = 0; i < a->childCount(); ++i)
        walk(a->child(i), faults, dump, depth + 1);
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
        walk(QAccessible::queryAccessibleInterface(window), faults, dumping ? &dump : nullptr);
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

} // namespace
