// SPDX-License-Identifier: GPL-3.0-or-later
// "Save to Library" loses no save of another window and no library: a window whose row was
// stored by another window since it opened the stock asks before it overwrites it and can keep
// the other save; a window whose stock came from another library than the one now open says
// where it stores and lets the user choose. Driven through the library list, the fields and
// the menu, with the rows read back from the library files.
#include "engine/state/analysisstate.h"
#include "recordkeepingfixture.h"

#include "app/menus.h"
#include "engine/core/numtext.h"
#include "engine/evaluation/formview.h"
#include "prefs/prefswindow.h"
#include "support/librarywindowaccess.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

using namespace recordkeeping;

QString steadyRecord()
{
    SSGRecord r = sampleRecord();
    r.setLine(R::TickerSymbol, QStringLiteral("STDY"));
    r.setLine(R::CompanyName, QStringLiteral("Steady Growth Industries"));
    return recordText(r);
}

class LibrarySave : public RecordKeepingFixture {
protected:
    // A double-click on the stock's row of the library list; the window it opened.
    ssWindow* doubleClickRow(const QString& id)
    {
        RowListView* list = Lib(app->L).StockLibrary();
        int row = -1;
        for (int r = 0; r < list->rowCount(); ++r)
            if (list->cellTag(r, 0).toString() == id)
                row = r;
        EXPECT_GE(row, 0);
        const QList<QPointer<ssWindow>> before = windows;
        const QPoint at = list->visualRect(list->model()->index(row, 1)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        AddNewTopLevels(windows);
        for (const QPointer<ssWindow>& w : windows)
            if (w && !before.contains(w)) {
                w->control<QTimer>(QStringLiteral("TimerForWindow"))->stop();
                return w;
            }
        ADD_FAILURE() << "the double-click opened no window";
        return nullptr;
    }
    // A growth estimate typed on the Graph tab and entered with Return.
    void enterGrowth(ssWindow* w, const char* field, const QString& percent)
    {
        showTab(w, 1);
        type(w, field, percent);
        QTest::keyClick(w->control<QLineEdit>(QString::fromLatin1(field)), Qt::Key_Return);
    }
    QString stored(const QString& id)
    {
        return store::text(*app->StocksDB, QStringLiteral("SELECT SSG FROM Stocks WHERE ID = ?"), {id});
    }
    static double growth(const QString& record, int line) { return numtext::num(recordField(record, line)); }
};

TEST_F(LibrarySave, ASaveOverAnotherWindowsSaveOfTheStockAsksFirst)
{
    struct Case {
        DialogButton answer;
        double eps, sales;   // the growth estimates stored afterwards
        bool firstStillChanged;
    };
    const Case cases[] = {
        {DialogButton::Yes, 0.20, 0.085, false},      // "Overwrite": the first window's record
        {DialogButton::No, 0.12, 0.15, false},        // "Keep the other save", shown in the first
        {DialogButton::Cancel, 0.12, 0.15, true},     // nothing stored, the edit kept
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.answer));
        app->StocksDB->exec(QStringLiteral("DELETE FROM Stocks"));
        const QString id = storeStock(steadyRecord().toUtf8());
        ssWindow* first = doubleClickRow(id);
        ssWindow* second = doubleClickRow(id);
        ASSERT_TRUE(first && second && first != second);

        enterGrowth(first, "EstEPSGrowth", QStringLiteral("20"));
        enterGrowth(second, "EstSalesGrowth", QStringLiteral("15"));
        dialogs().clear();
        command(second, "SaveToLibrary");
        EXPECT_TRUE(dialogs().messages().isEmpty()) << dialogs().messages().join('|').toStdString();
        EXPECT_DOUBLE_EQ(growth(stored(id), R::EstSalesGrowth), 0.15);

        dialogs().queueButton(c.answer);
        command(first, "SaveToLibrary");
        ASSERT_EQ(dialogs().calls().size(), 1);
        const ScriptedDialogs::Call& asked = dialogs().calls().first();
        EXPECT_TRUE(asked.text.startsWith(QStringLiteral("Steady Growth Industries (STDY) has been saved to the library "
                                                         "since this window opened it")))
            << asked.text.toStdString();
        EXPECT_EQ(asked.labels.yes, "Overwrite");
        EXPECT_EQ(asked.labels.no, "Keep the other save");
        EXPECT_EQ(asked.labels.cancel, "Cancel");

        const QString now = stored(id);
        EXPECT_DOUBLE_EQ(growth(now, R::EstEPSGrowth), c.eps);
        EXPECT_DOUBLE_EQ(growth(now, R::EstSalesGrowth), c.sales);
        EXPECT_EQ(first->state().TextHasChanged, c.firstStillChanged);
        EXPECT_EQ(first->windowTitle().startsWith(QLatin1Char('*')), c.firstStillChanged);
        if (c.answer == DialogButton::No) {
            // The first window shows the other window's save as stored.
            EXPECT_EQ(first->view().text(QStringLiteral("EstSalesGrowth")), "15.00");
            EXPECT_EQ(first->view().text(QStringLiteral("EstEPSGrowth")), "12.00");
        }
        EXPECT_EQ(rows(*app->StocksDB, QStringLiteral("SELECT COUNT(*) FROM Stocks")), QStringList{"1"});

        if (c.answer != DialogButton::Cancel) {
            // The first window now knows the row as stored: its next save asks nothing, and
            // the second one, whose save was overwritten or kept, is asked in turn.
            dialogs().clear();
            enterGrowth(first, "EstEPSGrowth", QStringLiteral("21"));
            command(first, "SaveToLibrary");
            EXPECT_TRUE(dialogs().messages().isEmpty()) << dialogs().messages().join('|').toStdString();
            enterGrowth(second, "EstEPSGrowth", QStringLiteral("9"));
            dialogs().queueButton(DialogButton::Cancel);
            command(second, "SaveToLibrary");
            EXPECT_EQ(dialogs().messages().size(), 1);
            EXPECT_DOUBLE_EQ(growth(stored(id), R::EstEPSGrowth), 0.21);
        }
        for (ssWindow* w : {first, second}) {
            w->state().TextHasChanged = false;
            w->close();
        }
    }
}

// The question on closing saves through the same check: "Keep the other save" closes the
// window, Cancel keeps it open with its edit.
TEST_F(LibrarySave, ClosingWithChangesChecksTheOtherWindowsSaveToo)
{
    for (const DialogButton answer : {DialogButton::No, DialogButton::Cancel}) {
        SCOPED_TRACE(int(answer));
        app->StocksDB->exec(QStringLiteral("DELETE FROM Stocks"));
        const QString id = storeStock(steadyRecord().toUtf8());
        QPointer<ssWindow> first = doubleClickRow(id);
        ssWindow* second = doubleClickRow(id);
        ASSERT_TRUE(first && second);
        enterGrowth(first, "EstEPSGrowth", QStringLiteral("20"));
        enterGrowth(second, "EstSalesGrowth", QStringLiteral("15"));
        command(second, "SaveToLibrary");
        dialogs().clear();
        dialogs().queueButton(DialogButton::Yes);   // "Do you want to save changes to the Library?"
        dialogs().queueButton(answer);
        first->close();
        EXPECT_EQ(dialogs().messages().size(), 2);
        EXPECT_DOUBLE_EQ(growth(stored(id), R::EstSalesGrowth), 0.15);
        EXPECT_DOUBLE_EQ(growth(stored(id), R::EstEPSGrowth), 0.12);
        EXPECT_EQ(first && first->isVisible(), answer == DialogButton::Cancel);
        for (ssWindow* w : {first.data(), second})
            if (w) {
                w->state().TextHasChanged = false;
                w->close();
            }
    }
}

} // namespace
