// SPDX-License-Identifier: GPL-3.0-or-later
// What the print and page set-up dialogs of the analysis window start from: a page set-up
// keeps its margins for that window's prints, and what a print dialog chose for one job
// (copies, page range) never shows in the next one, in this window or another.
#include "support/sswindowaccess.h"
#include "../../app/appfixture.h"

#include "analysis/sswindow.h"
#include "app/menus.h"
#include "controls/form/formbuilder.h"
#include "controls/form/formtabpanel.h"
#include "platform/printtarget.h"

#include <QAction>
#include <QPageLayout>
#include <QPageSize>
#include <QPointer>
#include <QPrinter>

namespace {

class PrintChoices : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        app->startupPauseMs = 0;
        app->Event_Open();
        target = dynamic_cast<PdfPrintTarget*>(app->services().print.get());
        ASSERT_TRUE(target);
        target->setOutputPath(dir.filePath(QStringLiteral("out.pdf")));
    }
    void TearDown() override
    {
        for (const QPointer<ssWindow>& w : windows)
            delete w.data();
        AppFixture::TearDown();
    }
    ssWindow* newWindow()
    {
        auto* w = new ssWindow();
        windows << w;
        w->show();
        return w;
    }
    // The print job's dialog as the user meets it; `choose` then makes the user's choices.
    struct Seen {
        int copies = 0;
        QPrinter::PrintRange range = QPrinter::AllPages;
        int from = 0;
        QPageLayout layout;
        QString file;
    };
    Seen print(ssWindow* w, const std::function<void(QPrinter&)>& choose = {})
    {
        Seen seen;
        target->choose = [&](QPrinter& p) {
            seen = {p.copyCount(), p.printRange(), p.fromPage(), p.pageLayout(), p.outputFileName()};
            if (choose)
                choose(p);
        };
        w->form().tabPanel()->setValue(1);   // "Print Both" belongs to the Graph and Analysis tabs
        ssWindowAccess::Event_EnableMenuItems(*w, *w->menus());
        QAction* item = w->menus()->item(QStringLiteral("FilePrintBoth"));
        EXPECT_TRUE(item->isEnabled());
        item->trigger();
        target->choose = nullptr;
        return seen;
    }

    QTemporaryDir dir;
    PdfPrintTarget* target = nullptr;
    QList<QPointer<ssWindow>> windows;
};

TEST_F(PrintChoices, PageSetupMarginsReachThatWindowsPrintsOnly)
{
    ssWindow* a = newWindow();
    ssWindow* b = newWindow();
    target->choose = [](QPrinter& p) {
        QPageLayout layout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(50, 40, 30, 20), QPageLayout::Point);
        p.setPageLayout(layout);
    };
    ssWindowAccess::Event_EnableMenuItems(*a, *a->menus());
    a->menus()->item(QStringLiteral("FilePageSetup"))->trigger();
    target->choose = nullptr;

    const Seen inA = print(a);
    EXPECT_EQ(inA.layout.pageSize().id(), QPageSize::A4);
    EXPECT_EQ(inA.layout.orientation(), QPageLayout::Landscape);
    const QMarginsF m = inA.layout.margins(QPageLayout::Point);
    EXPECT_NEAR(m.left(), 50, 0.5);
    EXPECT_NEAR(m.top(), 40, 0.5);
    EXPECT_NEAR(m.right(), 30, 0.5);
    EXPECT_NEAR(m.bottom(), 20, 0.5);
    // The page painted on is the one set up.
    EXPECT_NEAR(target->printer()->pageLayout().paintRect(QPageLayout::Point).left(), 50, 0.5);

    // Another window prints on the default page.
    const QPageLayout defaults = QPrinter().pageLayout();
    const Seen inB = print(b);
    EXPECT_EQ(inB.layout.pageSize().id(), defaults.pageSize().id());
    EXPECT_EQ(inB.layout.orientation(), defaults.orientation());
    EXPECT_NEAR(inB.layout.margins(QPageLayout::Point).left(), defaults.margins(QPageLayout::Point).left(), 0.5);
}

TEST_F(PrintChoices, CopiesAndRangeChosenForOneJobAreNotKept)
{
    ssWindow* a = newWindow();
    ssWindow* b = newWindow();
    const Seen first = print(a, [](QPrinter& p) {
        p.setCopyCount(3);
        p.setPrintRange(QPrinter::PageRange);
        p.setFromTo(2, 2);
    });
    EXPECT_EQ(first.copies, 1);
    for (ssWindow* w : {a, b}) {
        const Seen next = print(w);
        EXPECT_EQ(next.copies, 1);
        EXPECT_EQ(next.range, QPrinter::AllPages);
        EXPECT_EQ(next.from, 0);
    }
}

TEST_F(PrintChoices, AFileChosenForOneJobIsNotOfferedToTheNext)
{
    ssWindow* a = newWindow();
    ssWindow* b = newWindow();
    const QString chosen = dir.filePath(QStringLiteral("chosen.pdf"));
    print(a, [&](QPrinter& p) { p.setOutputFileName(chosen); });
    EXPECT_TRUE(QFileInfo(chosen).size() > 0);
    for (ssWindow* w : {a, b}) {
        const Seen next = print(w);
        EXPECT_NE(next.file, chosen);
        // The dialog opened on the system's printer, not on the last job's file.
        ASSERT_FALSE(target->offeredFiles().isEmpty());
        EXPECT_EQ(target->offeredFiles().last(), QString());
    }
}

} // namespace
