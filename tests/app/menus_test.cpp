// SPDX-License-Identifier: GPL-3.0-or-later
// The two menu bars: every item in order with caption, shortcut, auto-enable and role; one copy
// per window; commands reach the window's handler first, then the application's.
#include "appfixture.h"

#include "analysis/sswindow.h"
#include "app/menus.h"

#include <QMenu>
#include <QMenuBar>
#include <QMainWindow>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <QTest>

namespace {

// "name|caption|shortcut|auto|role" for every entry of a built bar, menus as "#name|caption".
QStringList layout(const WindowMenuBar& bar)
{
    // Flattens the bar into one list, a line for each top menu followed by a line for each of its
    // entries, in the order Qt holds them. Comparing the whole list at once means a lost, added or
    // swapped entry fails just as a changed caption does.
    QStringList out;
    for (QAction* top : bar.menuBar()->actions()) {
        QMenu* menu = top->menu();
        out << "#" + menu->objectName() + "|" + top->text();
        for (QAction* a : menu->actions()) {
            // A separator shows "-" for caption and auto-enable, so it can't pass for an item with
            // an empty caption. Its object name and role are still reported: UntitledSeparator3
            // comes out as "UntitledSeparator3|-||-|" and then the role number.
            const QString caption = a->isSeparator() ? "-" : a->text();
            out << QStringList{a->objectName(), caption, a->shortcut().toString(),
                               a->isSeparator() ? "-" : (a->property("autoEnable").toBool() ? "yes" : "no"),
                               QString::number(int(a->menuRole()))}.join("|");
        }
    }
    return out;
}

// Roles are compared as numbers taken from the enum, so the expected lists don't depend on Qt's
// values. Separators are expected to have NoRole too, although a new QAction starts with
// TextHeuristicRole, so the bar has to set the role on each entry it makes.
const QString N = QString::number(int(QAction::NoRole));
const QString About = QString::number(int(QAction::AboutRole));
const QString Prefs = QString::number(int(QAction::PreferencesRole));
const QString QuitR = QString::number(int(QAction::QuitRole));

class Menus : public AppFixture {};

TEST_F(Menus, MainBarHasEveryItem)
{
    // The window is declared before the bar so that the bar is destroyed first and leaves its
    // parent. The other way round, the window would try to delete a child that lives on the stack.
    QMainWindow w;
    WindowMenuBar bar(Menu(), &w);
    // Captions keep their "&" mnemonics, and shortcuts are in the portable text that
    // QKeySequence::toString gives by default, so "Ctrl+N" reads the same on every platform. A
    // "no" marks an item that stays disabled until a routine enables it.
    const QStringList expected = {
        "#Filemenu|File",
        "FileAboutMarrowby|About KVR||yes|" + About, "UntitledSeparator3|-||-|" + N,
        "FileNew|New Analysis|Ctrl+N|no|" + N, "NewPortfolio|New Portfolio||yes|" + N,
        "FileImportSSG|Open...|Ctrl+O|no|" + N, "UntitledSeparator4|-||-|" + N,
        "FileClose|Close|Ctrl+W|yes|" + N, "SaveToLibrary|Save to Library|Ctrl+S|no|" + N,
        "UntitledSeparator5|-||-|" + N, "ImportSSG|Import .ssg|Ctrl+I|yes|" + N,
        "FileExportSSG|Export .ssg|Ctrl+E|no|" + N, "FileSaveAs|Export As...||no|" + N,
        "UntitledSeparator7|-||-|" + N, "FileImportDatabase|Import Database...||yes|" + N,
        "FileExportDatabase|Export Database...||yes|" + N, "UntitledSeparator6|-||-|" + N,
        "FilePageSetup|Page Setup...||yes|" + N, "FilePrintPage|Print|Ctrl+P|yes|" + N,
        "FilePrintBoth|Print Both|Ctrl+B|no|" + N, "FileQuit|E&xit|Ctrl+Q|yes|" + QuitR,
        "#EditMenu|Edit",
        "EditUndo|Undo|Ctrl+Z|no|" + N, "UntitledMenu1|-||-|" + N, "EditCut|Cut|Ctrl+X|yes|" + N,
        "EditCopy|Copy|Ctrl+C|yes|" + N, "EditPaste|Paste|Ctrl+V|yes|" + N, "EditClear|Clear||no|" + N,
        "Preferences|&KVR Options...|Ctrl+,|yes|" + Prefs, "UntitledSeparator8|-||-|" + N,
        "EditReorder|Reorder Portfolios||yes|" + N,
        "#DataMenu|Data",
        "DataAdd1Quarter|Add 1 Quarter||no|" + N, "DataAdd1Year|Add 1 Year||no|" + N,
        "UntitledSeparator1|-||-|" + N, "DataUndoAdd1Qtr|Undo Add 1 Qtr||no|" + N,
        "DataUndoAdd1Yr|Undo Add 1 Yr||no|" + N, "UntitledSeparator2|-||-|" + N,
        "DataStockSplit|Stock Split||no|" + N, "HelpStockQuote|Stock Quotes|Ctrl+U|yes|" + N,
        "#ViewMenu|Graph",
        "ViewExpandChart|Expand Graph|Ctrl++|no|" + N, "ViewContractChart|Contract Graph|Ctrl+-|no|" + N,
        "UntitledSeparator|-||-|" + N, "ViewScalePretaxUp|Scale Pretax Inc Up||no|" + N,
        "ViewScalePretaxDown|Scale Pretax Inc Down||no|" + N, "ViewScaleSalesUp|Scale Sales Up||no|" + N,
        "ViewScaleSalesDown|Scale Sales Down||no|" + N, "ViewScaleCashFlowUp|Scale Cash Flow Up||no|" + N,
        "ViewScaleCashFlowDown|Scale Cash Flow Down||no|" + N, "UntitledSeparator0|-||-|" + N,
        "ProjectionEPS|Proj From Last EPS||no|" + N, "ProjectionQTR|Proj From QTR Data||no|" + N,
        "ProjectionTrend|Proj From Trend Line||no|" + N,
        "#AnalysisMenu|Analysis",
        "DataZoning|Use 25/50/25 Zoning||no|" + N, "WeightedEPS|Weighted Average EPS||no|" + N,
        "#HelpMenu|Help",
        "HelpKVRHelp|Marrowby Help|Ctrl+?|yes|" + N, "HelpNewsReader|News Reader||yes|" + N,
        "HelpTavrinWebsite|Tavrin Software Website||yes|" + N,
        "HelpEmailTavrinSoftware|Email Tavrin Software||yes|" + N, "HelpCheckforUpdates|Check for Updates||yes|" + N,
    };
    EXPECT_EQ(layout(bar), expected);
    // The layout lines don't carry visibility or tick marks, so these are checked apart: a newly
    // built bar hides nothing, separators included, and has nothing ticked.
    for (QAction* top : bar.menuBar()->actions())
        for (QAction* a : top->menu()->actions()) {
            EXPECT_TRUE(a->isVisible());
            EXPECT_FALSE(a->isChecked());
        }
}

TEST_F(Menus, ParBarHasEveryItem)
{
    QMainWindow w;
    WindowMenuBar bar(MenuPAR(), &w);
    // WindowMenu has no entries, so its "#" line is followed directly by that of HelpMenu: an
    // empty menu must still be on the bar. Many item names are the same as on the main bar, which
    // is why a name has to be looked up on a particular bar.
    const QStringList expected = {
        "#UntitledMenu2|File",
        "FileAboutMarrowby|About KVR||yes|" + About, "UntitledSeparator3|-||-|" + N,
        "FileClose|Close|Ctrl+W|yes|" + N, "UntitledSeparator5|-||-|" + N,
        "FilePageSetup|Page Setup...||yes|" + N, "FilePrintPage|Print|Ctrl+P|yes|" + N,
        "FileQuit|E&xit|Ctrl+Q|yes|" + QuitR,
        "#UntitledMenu0|Edit",
        "EditUndo|Undo|Ctrl+Z|no|" + N, "UntitledMenu1|-||-|" + N, "EditCut|Cut|Ctrl+X|yes|" + N,
        "EditCopy|Copy|Ctrl+C|yes|" + N, "EditPaste|Paste|Ctrl+V|yes|" + N, "EditClear|Clear||no|" + N,
        "Preferences|&KVR Options...|Ctrl+,|yes|" + Prefs,
        "#ViewMenu|View",
        "ViewShowKey|Show Column Key|Ctrl+K|no|" + N,
        "#WindowMenu|Window",
        "#HelpMenu|Help",
        "HelpKVRHelp|Marrowby Help|Ctrl+?|yes|" + N, "HelpNewsReader|News Reader||yes|" + N,
        "HelpTavrinWebsite|Tavrin Software Website||yes|" + N,
        "HelpEmailTavrinSoftware|Email Tavrin Software||yes|" + N, "HelpCheckforUpdates|Check for Updates||yes|" + N,
    };
    EXPECT_EQ(layout(bar), expected);
}

TEST_F(Menus, NoTwoItemsOfABarShareAShortcut)
{
    // Works on the definitions, without building a bar. The list of seen shortcuts starts anew for
    // each bar, because both may use the same one, as they do with Ctrl+W. Within one window Qt
    // treats a shortcut shared by two enabled actions as ambiguous and triggers neither.
    for (const MenuBarDef* def : {&Menu(), &MenuPAR()}) {
        QStringList seen;
        for (const MenuDef& m : def->menus)
            for (const MenuItemDef& i : m.items)
                if (!i.shortcut.isEmpty()) {
                    EXPECT_FALSE(seen.contains(i.shortcut)) << i.shortcut.toStdString();
                    seen << i.shortcut;
                }
    }
}

TEST_F(Menus, CommandGoesToTheWindowFirstThenTheApplication)
{
    QMainWindow w;
    WindowMenuBar bar(Menu(), &w);
    int windowCalls = 0;
    int appCalls = 0;
    // A handler's return value tells whether it took the command. This flag lets one window
    // handler play both parts: true ends the command there, false passes it on to the application.
    bool windowTakesIt = true;
    // Bound in lower case and looked up below in mixed and upper case: item names must match
    // whatever their letter case.
    bar.bind("filepagesetup", [&] { ++windowCalls; return windowTakesIt; });
    app->menuHandlers().bind("FilePageSetup", [&] { ++appCalls; return false; });

    bar.item("FilePageSetup")->trigger();
    EXPECT_EQ(windowCalls, 1);
    EXPECT_EQ(appCalls, 0);

    windowTakesIt = false;
    // Both counters move this time: the window's handler runs first and declines, then the
    // application's runs, giving 2 and 1.
    bar.item("FILEPAGESETUP")->trigger();
    EXPECT_EQ(windowCalls, 2);
    EXPECT_EQ(appCalls, 1);

    // No window handler at all: straight to the application.
    app->menuHandlers().bind("EditReorder", [&] { ++appCalls; return true; });
    // Calls the dispatcher without going through an action, so that its result can be seen: true
    // when some handler took the command.
    EXPECT_TRUE(bar.dispatch("EditReorder"));
    EXPECT_EQ(appCalls, 2);
    // A separator fires nothing.
    EXPECT_FALSE(bar.dispatch("UntitledSeparator4"));
}

// A command that waits in a loop of its own (a modal window), while its window is closed in a
// loop nested deeper: the window stays until the command returns, then goes. It used to go
// under the command and the menu that ran it (heap corruption, found by the monkey).
TEST_F(Menus, AWindowClosedWhileItsCommandWaitsGoesWhenTheCommandReturns)
{
    // The window is on the heap because WA_DeleteOnClose deletes it, and the bar goes with it as
    // its child. The QPointer turns null at that moment, which is how the test sees when the
    // window goes.
    QPointer<QMainWindow> w = new QMainWindow;
    w->setAttribute(Qt::WA_DeleteOnClose);
    auto* bar = new WindowMenuBar(Menu(), w);
    w->show();
    bool aliveAfterTheClose = false;
    // Three levels are nested here: the command, its modal loop, and a deeper loop in which the
    // window is closed. Qt holds back a deferred deletion until control returns to a loop outside
    // the one that asked for it, so a deletion asked for in the deeper loop would be due in the
    // modal loop, with the command still on the stack.
    bar->bind("HelpCheckforUpdates", [&] {
        QEventLoop modal;
        QTimer::singleShot(0, [&] {
            QEventLoop deeper;
            QTimer::singleShot(0, &deeper, [&] {
                w->close();
                deeper.quit();
            });
            deeper.exec();
            // Keeps the modal loop turning for 20 ms after the close. A deletion that was due at
            // this level would run in that time and show in the check below; quitting at once
            // could hide it.
            QTimer::singleShot(20, &modal, &QEventLoop::quit);
        });
        modal.exec();
        aliveAfterTheClose = !w.isNull() && w->menuBar();
        return true;
    });

    // Returns after the modal loop has ended, so the flag is already set when it is checked.
    bar->item("HelpCheckforUpdates")->trigger();
    EXPECT_TRUE(aliveAfterTheClose);
    // The deletion needs a running event loop, which qWait provides. The loop stops as soon as the
    // pointer is null and gives up after 50 rounds of 10 ms.
    for (int i = 0; i < 50 && w; ++i)
        QTest::qWait(10);
    EXPECT_TRUE(w.isNull()) << "the closed window never went";
}

TEST_F(Menus, EnablingFollowsAutoEnableWindowAndApplication)
{
    QMainWindow w;
    WindowMenuBar bar(Menu(), &w);
    bool windowEnablesSave = false;
    // The enabler reads the flag each time it runs, so a changed flag shows on the item after the
    // next refresh and not before.
    bar.setEnabler([&](WindowMenuBar& b) { b.enable("SaveToLibrary", windowEnablesSave); });

    bar.refresh();
    EXPECT_TRUE(bar.item("FileNew")->isEnabled());          // the application's routine alone
    EXPECT_FALSE(bar.item("FileImportSSG")->isEnabled());   // no analysis window active yet
    EXPECT_FALSE(bar.item("SaveToLibrary")->isEnabled());
    // No routine enables this item here and its auto-enable is off, so it stays disabled.
    // NewPortfolio below is the opposite case: auto-enable alone turns it on.
    EXPECT_FALSE(bar.item("FilePrintBoth")->isEnabled());
    EXPECT_TRUE(bar.item("NewPortfolio")->isEnabled());

    windowEnablesSave = true;
    // Both inputs have now changed, the window's flag and the application's, with no call of
    // refresh. The menu's aboutToShow signal has to bring the two items up to date.
    app->OpenMenuToggle = true;
    // Before a menu shows, the states are recomputed.
    emit bar.menuBar()->findChild<QMenu*>("Filemenu")->aboutToShow();
    EXPECT_TRUE(bar.item("SaveToLibrary")->isEnabled());
    EXPECT_TRUE(bar.item("FileImportSSG")->isEnabled());
}

TEST_F(Menus, ShortcutFiresAfterTheEnablingIsRecomputed)
{
    QMainWindow w;
    WindowMenuBar bar(Menu(), &w);
    // Qt delivers shortcuts to the active window, so the key press below would be lost if the
    // window were not shown and active first.
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    int opened = 0;
    app->menuHandlers().bind("FileImportSSG", [&] { ++opened; return true; });
    app->OpenMenuToggle = false;
    bar.refresh();
    // Makes sure the item starts out disabled. Qt doesn't fire the shortcut of a disabled action,
    // so the one call counted below proves that the states were recomputed before the key was
    // matched.
    ASSERT_FALSE(bar.item("FileImportSSG")->isEnabled());

    app->OpenMenuToggle = true;   // changed since the last refresh
    QTest::keyClick(&w, Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(opened, 1);
}

TEST_F(Menus, EachWindowHasItsOwnCopy)
{
    ssWindow a;
    ssWindow b;
    // Changes the caption on one window's action. If the two windows shared actions, the other
    // window's caption would change with it.
    a.menus()->item("DataZoning")->setText("Use 33/33/33 Zoning");
    EXPECT_EQ(b.menus()->item("DataZoning")->text(), "Use 25/50/25 Zoning");
    EXPECT_NE(a.menus()->item("DataZoning"), b.menus()->item("DataZoning"));
}

} // namespace
