// SPDX-License-Identifier: GPL-3.0-or-later
// Closing the library window by its close box ends the program; the analysis windows are asked
// about their unsaved changes first, as File > Exit asks them.
#include "libraryappfixture.h"
#include "engine/state/analysisstate.h"

#include "analysis/sswindow.h"
#include "app/prefsfile.h"
#include "library/librarywindow.h"
#include "support/toplevels.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

namespace {

class LibraryCloseTest : public LibraryAppFixture {
protected:
    void SetUp() override
    {
        LibraryAppFixture::SetUp();
        QFile::remove(prefsfile::WindowFilePath());
    }
    void TearDown() override
    {
        AddNewTopLevels(analyses);
        DeleteAll(analyses);
        delete library.data();
        LibraryAppFixture::TearDown();
    }

    void openLibrary()
    {
        library = new LibraryWindow();
        app->L = library.data();
        library->show();
    }
    // A new analysis window with a company typed into it, as a user edits one.
    ssWindow* editedAnalysis()
    {
        app->_FileNew_Action();
        AddNewTopLevels(analyses);
        ssWindow* w = analyses.last();
        auto* ticker = w->control<QLineEdit>(QStringLiteral("efTickerSymbol"));
        auto* name = w->control<QLineEdit>(QStringLiteral("efCompanyName"));
        QTest::keyClicks(ticker, QStringLiteral("ACME"));
        QTest::keyClicks(name, QStringLiteral("Acme Tools"));
        return w;
    }
    int stockCount() { return rows(QStringLiteral("SELECT COUNT(*) FROM Stocks")).value(0).toInt(); }

    QPointer<LibraryWindow> library;
    QList<QPointer<ssWindow>> analyses;
};

TEST_F(LibraryCloseTest, AnEditedAnalysisWindowIsAskedAndCancelKeepsEveryWindowOpen)
{
    struct Case {
        DialogButton answer;
        bool closes;
        int stocksAfter;
    };
    // Cancel first: the program has not been told to quit before it.
    const Case cases[] = {{DialogButton::Cancel, false, 0}, {DialogButton::No, true, 0}, {DialogButton::Yes, true, 1}};
    for (const Case& c : cases) {
        openLibrary();
        const QPointer<ssWindow> analysis = editedAnalysis();
        ASSERT_TRUE(analysis->state().TextHasChanged) << "typing marks the window changed";
        dialogs().clear();
        dialogs().queueButton(c.answer);

        EXPECT_EQ(library->close(), c.closes) << int(c.answer);

        EXPECT_EQ(dialogs().messages(), QStringList({"Do you want to save changes to the Library?"})) << int(c.answer);
        EXPECT_EQ(library->isVisible(), !c.closes) << int(c.answer);
        EXPECT_EQ(analysis && analysis->isVisible(), !c.closes) << int(c.answer);
        EXPECT_EQ(app->quitRequested(), c.closes) << int(c.answer);
        EXPECT_EQ(stockCount(), c.stocksAfter) << int(c.answer);
        // The window kept open still holds its edits; the closed library wrote its size.
        if (!c.closes)
            EXPECT_TRUE(analysis->state().TextHasChanged);
        EXPECT_EQ(QFileInfo::exists(prefsfile::WindowFilePath()), c.closes) << int(c.answer);

        AddNewTopLevels(analyses);
        DeleteAll(analyses);
        analyses.clear();
        delete library.data();
        QFile::remove(prefsfile::WindowFilePath());
    }
}

TEST_F(LibraryCloseTest, WindowsWithoutChangesCloseWithTheLibraryWithoutAQuestion)
{
    openLibrary();
    app->_FileNew_Action();
    AddNewTopLevels(analyses);
    ASSERT_EQ(analyses.size(), 1);
    const QPointer<ssWindow> analysis = analyses.first();
    EXPECT_TRUE(library->close());
    EXPECT_TRUE(dialogs().messages().isEmpty());
    EXPECT_FALSE(analysis && analysis->isVisible());
    EXPECT_TRUE(app->quitRequested());
}

} // namespace
