// SPDX-License-Identifier: GPL-3.0-or-later
// Pages that reach the analysis window's announcement and profile sockets: the announcement page
// opens in a raw-page window, the profile's description becomes the description field's tooltip.
#include "support/sswindowaccess.h"
#include "support/analysiswindowfixture.h"

#include "engine/evaluation/formview.h"
#include "support/loopbackserver.h"
#include "support/toplevels.h"
#include "web/feedtestwindow.h"
#include "support/smallwindowsaccess.h"

#include <QPlainTextEdit>
#include <QTest>
#include <QTextEdit>

namespace {

using RawPageWindow = ::Test;

// Fixture for tests that count raw-page windows: before holds the ones found right after the
// analysis window is shown, so newTestWindows() yields just those that a test's own socket traffic
// opened.
class PageWindows : public AnalysisWindowFixture {
protected:
    void SetUp() override
    {
        AnalysisWindowFixture::SetUp();
        window = new ssWindow();
        window->show();
        AddNewTopLevels(before);
    }
    void TearDown() override
    {
        // The raw-page windows are deleted first, while the base fixture is still set up; its
        // TearDown runs last.
        QList<QPointer<RawPageWindow>> all;
        AddNewTopLevels(all);
        DeleteAll(all);
        AnalysisWindowFixture::TearDown();
    }
    QList<RawPageWindow*> newTestWindows()
    {
        QList<RawPageWindow*> found;
        // A window deleted in the meantime leaves a null entry in before, which cannot match here
        // because t is known to be non-null.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* t = qobject_cast<RawPageWindow*>(top); t && !before.contains(t))
                found << t;
        return found;
    }

    LoopbackServer server;
    QList<QPointer<RawPageWindow>> before;
};

TEST_F(PageWindows, AnnouncementPageOpensInARawPageWindow)
{
    // The page does two jobs: the EARNINGS_DATE cell feeds the stEarnings field, and the bold tags
    // show that the text area holds the source as plain text. Rendered as HTML, the tags would be
    // missing from toPlainText().
    const QByteArray page = "<td>EARNINGS_DATE-value</td> <b>raw</b> page";
    server.addRoute(QStringLiteral("/announce"), 200, {}, page);
    ssWindowAccess::sendOnSocket(*window, QStringLiteral("HTTPannounce"), server.url(QStringLiteral("/announce")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !newTestWindows().isEmpty(); }, 5000));
    const QList<RawPageWindow*> opened = newTestWindows();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened.first()->isVisible());
    EXPECT_EQ(Tester(opened.first()).TextArea1()->toPlainText(), QString::fromLatin1(page));
    // The window still reads the page for its own fields.
    EXPECT_TRUE(window->view().text(QStringLiteral("stEarnings")).startsWith(QStringLiteral("Earnings: ")));

    // Every page gets a window of its own.
    ssWindowAccess::sendOnSocket(*window, QStringLiteral("HTTPannounce"), server.url(QStringLiteral("/announce")));
    // The first window is still open, so the count must reach 2; reusing it would leave the count
    // at 1 and time out.
    ASSERT_TRUE(QTest::qWaitFor([&] { return newTestWindows().size() == 2; }, 5000));
}

TEST_F(PageWindows, ProfileDescriptionBecomesTheFieldsTooltip)
{
    // The twenty spaces after the label and the doubled quotes are what the field has to tidy up:
    // the padding goes and each '' becomes a single ', giving Makes 'widgets'.
    server.addRoute(QStringLiteral("/profile"), 200, {},
                    "<td>Description:" + QByteArray(20, ' ') + "Makes ''widgets''.</td>");
    ssWindowAccess::sendOnSocket(*window, QStringLiteral("HTTPSocket4"), server.url(QStringLiteral("/profile")));
    auto* field = window->findChild<QWidget*>(QStringLiteral("efDescription"));
    ASSERT_NE(field, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !field->toolTip().isEmpty(); }, 5000));
    EXPECT_EQ(field->toolTip(), QStringLiteral("Makes 'widgets'."));
    EXPECT_EQ(window->view().toolTip(QStringLiteral("efDescription")), QStringLiteral("Makes 'widgets'."));
    EXPECT_TRUE(newTestWindows().isEmpty());
}

} // namespace
