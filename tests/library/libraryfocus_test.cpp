// SPDX-License-Identifier: GPL-3.0-or-later
// The keyboard in the library window when its activation comes and goes: a message box or
// another window takes it away; the keys must go on acting where the user left them.
#include "libraryappfixture.h"

#include "controls/sourcelist/librarylistbox.h"
#include "controls/sourcelist/librarylistboxlist.h"
#include "library/librarywindow.h"
#include "controls/lists/rowlist.h"
#include "support/librarywindowaccess.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

namespace {

class LibraryFocusTest : public LibraryAppFixture {
protected:
    void SetUp() override
    {
        LibraryAppFixture::SetUp();
        apple = addStock(QStringLiteral("AAPL"), QStringLiteral("Apple Inc."));
        exec("INSERT INTO PortfolioList (ID, PortfolioName, IDlist) VALUES (1, 'Growth', ?)", {QString::number(apple)});
        exec("INSERT INTO PortfolioList (ID, PortfolioName, IDlist) VALUES (2, 'Income', ?)", {QString::number(apple)});
        app->NumberofStocks = 1;
        window = new LibraryWindow();
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }
    void TearDown() override
    {
        delete window.data();
        LibraryAppFixture::TearDown();
    }
    LibraryListboxList* sources() const { return Lib(window).libraryList()->LibraryList(); }

    // Another window takes the activation, as a message box does, and is closed again; the
    // window manager then gives the activation back to the library window.
    void takeActivationAway()
    {
        QDialog other;
        other.setWindowTitle(QStringLiteral("Question"));
        other.show();
        other.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
        other.hide();
        QApplication::processEvents();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }

    qint64 apple = 0;
    QPointer<LibraryWindow> window;
};

TEST_F(LibraryFocusTest, TheSourceListKeepsTheKeysAcrossADeactivation)
{
    Lib(window).libraryList()->SetSelectedIndex(1);
    QTest::mouseClick(sources(), Qt::LeftButton, {}, QPoint(40, 15 + 4 + 18 + 9));
    ASSERT_EQ(QApplication::focusWidget(), sources());
    ASSERT_EQ(Lib(window).libraryList()->SelectedIndex(), 1);
    ASSERT_GT(Lib(window).StockLibrary()->rowCount(), 0);

    takeActivationAway();
    EXPECT_EQ(QApplication::focusWidget(), sources());
    // Down moves on to the next portfolio; Backspace asks about the portfolio, not a stock.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(Lib(window).libraryList()->SelectedIndex(), 2);
    dialogs().clear();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    ASSERT_EQ(dialogs().messages().size(), 1);
    EXPECT_FALSE(dialogs().messages().first().contains(QStringLiteral("stock"))) << dialogs().messages().first().toStdString();
    EXPECT_EQ(rows("SELECT IDlist FROM PortfolioList WHERE ID = 2"), QStringList{QString::number(apple)});
}

TEST_F(LibraryFocusTest, AMessageBoxAnsweredNoGivesTheKeysBackToTheSourceList)
{
    Lib(window).libraryList()->SetSelectedIndex(1);
    sources()->setFocus(Qt::MouseFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), sources());
    // The box the Backspace asks takes the activation while it is up.
    dialogs().whileShown = [this](ScriptedDialogs::Kind) { takeActivationAway(); };
    dialogs().queueButton(DialogButton::No);
    QTest::keyClick(sources(), Qt::Key_Backspace);
    dialogs().whileShown = nullptr;
    ASSERT_EQ(dialogs().messages().size(), 1);
    EXPECT_EQ(QApplication::focusWidget(), sources());
    EXPECT_EQ(rows("SELECT ID FROM PortfolioList ORDER BY ID"), (QStringList{"1", "2"}));
}

TEST_F(LibraryFocusTest, TabReachesTheSourceList)
{
    Lib(window).efTickerSymbol()->setFocus(Qt::OtherFocusReason);
    QList<QWidget*> seen;
    for (int i = 0; i < 12 && !seen.contains(QApplication::focusWidget()); ++i) {
        seen << QApplication::focusWidget();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QStringList names;
    for (QWidget* w : seen)
        names << (w ? w->objectName() : QStringLiteral("-"));
    EXPECT_TRUE(seen.contains(sources())) << names.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(seen.contains(Lib(window).StockLibrary()));
    EXPECT_TRUE(seen.contains(Lib(window).DWsearchfield1()));
}

} // namespace
