// SPDX-License-Identifier: GPL-3.0-or-later
// Every menu item name the code gives a bar names an item of it, so a typo fails here rather
// than leaving a command unbound, an item never enabled or a caller of `item` with nothing.
// The windows are worked at run time; the names only rare paths reach are read from the source.
#include "appfixture.h"

#include "analysis/sswindow.h"
#include "app/menus.h"
#include "controls/form/formtabpanel.h"
#include "reports/review/carwindow.h"
#include "reports/review/parwindow.h"
#include "web/feedtestwindow.h"
#include "web/helpwindow.h"
#include "web/readerwindow.h"
#include "web/webwindow.h"

#include <QDirIterator>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QRegularExpression>
#include <map>

namespace {

// Names bound although no bar has the item, each with its reason.
const std::map<QString, const char*> kBoundWithoutItem = {
    {"EditSelectAll", "the viewers bind their select-all under it; no bar carries the item"},
};

// Runs a window's menu refresh as the user reaches it: the window in front, each menu opened.
void workMenus(QMainWindow* window)
{
    window->show();
    window->activateWindow();
    QApplication::processEvents();
    auto* bar = window->findChild<WindowMenuBar*>();
    ASSERT_TRUE(bar) << window->metaObject()->className();
    bar->refresh();
    for (QAction* top : bar->menuBar()->actions())
        if (QMenu* menu = top->menu())
            emit menu->aboutToShow();
}

class MenuNames : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        app->startupPauseMs = 0;
        app->Event_Open();
    }
};

TEST_F(MenuNames, EveryWindowNamesOnlyItemsOfItsBar)
{
    std::vector<QPointer<QMainWindow>> windows;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* main = qobject_cast<QMainWindow*>(w); main && main->findChild<WindowMenuBar*>())
            windows.emplace_back(main);   // the library window the start opened
    auto* analysis = new ssWindow();
    windows.emplace_back(analysis);
    windows.emplace_back(new PARwindow());
    windows.emplace_back(new CARwindow());
    windows.emplace_back(new WebWindow());
    windows.emplace_back(WinHelpWindow::WinHelpWindowInstance());
    windows.emplace_back(new ReaderWindow());
    windows.emplace_back(new ::Test());
    ASSERT_GE(windows.size(), 8u);
    for (const QPointer<QMainWindow>& w : windows)
        workMenus(w);
    // The analysis window enables by its tab in front: each tab once.
    FormTabPanel* tabs = analysis->form().tabPanel();
    ASSERT_TRUE(tabs);
    for (int tab = 0; tab < tabs->count(); ++tab) {
        tabs->setValue(tab);
        workMenus(analysis);
    }
    EXPECT_EQ(MenuNameFaults().join(u'\n').toStdString(), "");
    QStringList withoutItem;
    for (const auto& [name, reason] : kBoundWithoutItem) {
        EXPECT_TRUE(*reason);
        EXPECT_FALSE(Menu().find(name) || MenuPAR().find(name)) << name.toStdString() << " has an item now";
        withoutItem << name;
    }
    EXPECT_EQ(MenuNamesWithoutItem(), withoutItem);
    for (const QPointer<QMainWindow>& w : windows)
        delete w.data();
}

// A name of neither bar is reported and changes nothing; one of the other bar is left alone.
TEST_F(MenuNames, AnUnknownNameIsReported)
{
    QMainWindow w;
    WindowMenuBar bar(MenuPAR(), &w);
    const qsizetype before = MenuNameFaults().size();
    bar.enable(QStringLiteral("FileNew"), true);   // an item of the main bar: the application's enabler does this
    EXPECT_EQ(MenuNameFaults().size(), before);
    bar.enable(QStringLiteral("FilePrintPge"), false);
    EXPECT_EQ(bar.item(QStringLiteral("FileNew")), nullptr);
    bar.bind(QStringLiteral("ViewShowKy"), [] { return true; });
    EXPECT_TRUE(bar.item(QStringLiteral("FilePrintPage"))->isEnabled());
    EXPECT_EQ(MenuNameFaults().mid(before).join(u'\n').toStdString(),
              "enable(\"FilePrintPge\") on any bar\nitem(\"FileNew\") on MenuPAR\nbind(\"ViewShowKy\") on MenuPAR");
}

// The names written in the source as the first argument of a look-up, the menu commands' own
// helpers included (`enableIf`, `set` in a file that builds on the bars), with where each is.
std::vector<std::pair<QString, QString>> namesInSource()
{
    static const QRegularExpression call(
        QStringLiteral(R"re(\b(bind|enable|item|enableIf|set)\(\s*(?:QStringLiteral\(|QString::fromLatin1\(|QLatin1String\()?\s*"(\w+)")re"));
    std::vector<std::pair<QString, QString>> out;
    QDirIterator it(QStringLiteral(KVR_SOURCE_DIR), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.endsWith(QLatin1String("/app/menus.cpp")))
            continue;   // the definitions themselves
        const QString text = QString::fromUtf8(readFile(path));
        const bool buildsOnBars = text.contains(QLatin1String("app/menus.h"));
        const QStringList lines = text.split(u'\n');
        for (qsizetype n = 0; n < lines.size(); ++n) {
            if (lines[n].trimmed().startsWith(QLatin1String("//")))
                continue;
            for (const QRegularExpressionMatch& m : call.globalMatch(lines[n])) {
                const QString fn = m.captured(1);
                if ((fn == QLatin1String("enableIf") || fn == QLatin1String("set")) && !buildsOnBars)
                    continue;
                out.emplace_back(m.captured(2), QStringLiteral("%1:%2").arg(QDir(KVR_SOURCE_DIR).relativeFilePath(path)).arg(n + 1));
            }
        }
    }
    return out;
}

TEST(MenuNamesInSource, EveryLiteralNameIsAnItem)
{
    const auto names = namesInSource();
    ASSERT_GT(names.size(), 50u);   // the scan finds the calls at all
    for (const auto& [name, where] : names)
        EXPECT_TRUE(Menu().find(name) || MenuPAR().find(name) || MenuNamesWithoutItem().contains(name))
            << name.toStdString() << " at " << where.toStdString();
}

} // namespace
