// SPDX-License-Identifier: GPL-3.0-or-later
// Every control a user works with in the library and analysis windows has an accessible name,
// the lists read their headings and cells, and the source list reads its rows: what a screen
// reader needs, and what the desktop journeys find controls by.
#include "appfixture.h"

#include "analysis/sswindow.h"
#include "controls/chart/graphcanvas.h"
#include "controls/kinds/bevelbutton.h"
#include "controls/kinds/formcanvas.h"
#include "controls/sourcelist/librarylistbox.h"
#include "controls/sourcelist/librarylistboxlist.h"
#include "library/librarywindow.h"
#include "controls/lists/rowlist.h"
#include "support/librarywindowaccess.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTabBar>
#include <QTextEdit>
#include <QToolBar>
#include <iostream>

namespace {

// A control the user types in, chooses in, presses or reads a list from; not the parts Qt
// builds inside one (a combo box's field, a view's header and scroll bars, a toolbar's
// overflow button).
bool userControl(QWidget* w)
{
    if (qobject_cast<QHeaderView*>(w) || w->objectName().startsWith(QLatin1String("qt_")))
        return false;
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (qobject_cast<QComboBox*>(p) || qobject_cast<QAbstractSpinBox*>(p) || qobject_cast<QAbstractItemView*>(p)
            || qobject_cast<QTabBar*>(p))
            return false;
    return qobject_cast<QLineEdit*>(w) || qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w)
           || qobject_cast<QAbstractItemView*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractButton*>(w)
           || qobject_cast<LibraryListboxList*>(w) || qobject_cast<GraphCanvas*>(w) || qobject_cast<FormCanvas*>(w);
}

QString accessibleName(QWidget* w)
{
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    return a ? a->text(QAccessible::Name).trimmed() : QString();
}

class AccessibleNames : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        startProgram();
        ASSERT_TRUE(app->L);
        app->Event_OpenDocument(QStringLiteral(KVR_FIXTURES_DIR "/sswindow/sample.ssg"));
        analysis = lastTopLevel<ssWindow>();
        ASSERT_TRUE(analysis);
    }
    void TearDown() override
    {
        delete analysis.data();
        AppFixture::TearDown();
    }
    // The window's user controls without a name, and the list of every name given.
    static QStringList unnamed(QWidget* window, QStringList* named)
    {
        QStringList out;
        for (QWidget* w : window->findChildren<QWidget*>()) {
            if (!userControl(w))
                continue;
            const QString name = accessibleName(w);
            const QString who = QStringLiteral("%1 %2").arg(QString::fromLatin1(w->metaObject()->className()), w->objectName());
            if (name.isEmpty())
                out << who;
            else
                *named << who + QStringLiteral(": ") + name;
        }
        return out;
    }

    QPointer<ssWindow> analysis;
};

TEST_F(AccessibleNames, EveryUserControlOfTheLibraryAndAnalysisWindowsHasAName)
{
    QStringList named;
    EXPECT_EQ(unnamed(app->L, &named), QStringList());
    EXPECT_EQ(unnamed(analysis, &named), QStringList());
    if (qEnvironmentVariableIsSet("KVR_LIST_ACCESSIBLE_NAMES"))
        for (const QString& n : named)
            std::cout << n.toStdString() << "\n";
}

TEST_F(AccessibleNames, TheLibraryControlsBearTheNamesAUserGivesThem)
{
    LibraryWindow& w = *app->L;
    const std::pair<QWidget*, const char*> cases[] = {
        {Lib(w).efTickerSymbol(), "Ticker"},
        {Lib(w).DWsearchfield1(), "Search"},
        {Lib(w).StockLibrary(), "Stock list"},
        {Lib(w).lbInvestments(), "Holdings"},
        {Lib(w).libraryList()->LibraryList(), "Portfolios"},
        {Lib(w).pbFetchSSG(), "Fetch SSG"},
    };
    for (const auto& [widget, name] : cases)
        EXPECT_EQ(accessibleName(widget), name) << widget->objectName().toStdString();
}

TEST_F(AccessibleNames, AnalysisFieldsTakeTheCaptionOfTheLabelInFrontOfThem)
{
    // Each field named by its label on the form, the same words a user reads beside it.
    for (const char* field : {"efPreparer", "EstSalesGrowth", "EstEPSGrowth"}) {
        auto* w = analysis->control<QWidget>(QString::fromLatin1(field));
        ASSERT_TRUE(w) << field;
        const QString name = accessibleName(w);
        EXPECT_FALSE(name.isEmpty()) << field;
        EXPECT_NE(name, QString::fromLatin1(field)) << field;
    }
}

TEST_F(AccessibleNames, TheStockListReadsItsHeadingsAndCells)
{
    LibraryWindow& w = *app->L;
    RowListView* list = Lib(w).StockLibrary();
    list->addRow({QStringLiteral("AAPL"), QStringLiteral("Apple Inc.")});
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(list);
    ASSERT_TRUE(a);
    QAccessibleTableInterface* table = a->tableInterface();
    ASSERT_TRUE(table);
    ASSERT_GE(table->columnCount(), 2);
    ASSERT_EQ(table->rowCount(), 1);
    QAccessibleInterface* heading = table->cellAt(0, 0) ? table->cellAt(0, 0)->tableCellInterface()->columnHeaderCells().value(0)
                                                        : nullptr;
    ASSERT_TRUE(heading);
    EXPECT_EQ(heading->text(QAccessible::Name).trimmed(), "Ticker");
    EXPECT_EQ(table->cellAt(0, 0)->text(QAccessible::Name), "AAPL");
    EXPECT_EQ(table->cellAt(0, 1)->text(QAccessible::Name), "Apple Inc.");
}

TEST_F(AccessibleNames, TheSourceListReadsItsRowsAndTheChosenOne)
{
    LibraryListbox* sources = Lib(app->L).libraryList();
    sources->addRow(QStringLiteral("Growth"));
    sources->SetSelectedIndex(sources->LastIndex());
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(sources->LibraryList());
    ASSERT_TRUE(a);
    EXPECT_EQ(a->role(), QAccessible::List);
    ASSERT_EQ(a->childCount(), sources->ListCount());
    EXPECT_EQ(a->child(0)->text(QAccessible::Name), "Stock Library");
    QAccessibleInterface* last = a->child(sources->LastIndex());
    EXPECT_EQ(last->text(QAccessible::Name), "Growth");
    EXPECT_EQ(last->role(), QAccessible::ListItem);
    EXPECT_TRUE(last->state().selected);
    EXPECT_FALSE(a->child(0)->state().selected);
    EXPECT_EQ(a->indexOfChild(last), sources->LastIndex());
    EXPECT_EQ(last->parent(), a);
    // The row's place is where it is drawn: below the heading, one row height each.
    const QRect r = last->rect();
    const QPoint local = sources->LibraryList()->mapFromGlobal(r.topLeft());
    EXPECT_EQ(local.y(), sources->HeaderHeight() + 2 + sources->LastIndex() * sources->RowHeight());
    EXPECT_EQ(r.height(), sources->RowHeight());
}

} // namespace
