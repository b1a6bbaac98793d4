// SPDX-License-Identifier: GPL-3.0-or-later
// Every print job goes by the name of what it prints, as the printer's queue and a PDF printer
// show it: the stock and the page of the analysis window's prints, the list of the library
// window, the review and the comparison. Printed through the menus and buttons a user
// touches, to a PDF whose title is read back.
#include "../recordkeepingfixture.h"

#include "app/menus.h"
#include "platform/printtarget.h"
#include "reports/review/carwindow.h"
#include "reports/review/parwindow.h"
#include "support/librarywindowaccess.h"
#include "support/pdftext.h"

#include <QAction>
#include <QFile>

namespace {

using namespace recordkeeping;

class PrintJobNames : public RecordKeepingFixture {
protected:
    void SetUp() override
    {
        RecordKeepingFixture::SetUp();
        target = dynamic_cast<PdfPrintTarget*>(app->services().print.get());
        ASSERT_TRUE(target);
        pdf = dir.filePath(QStringLiteral("job.pdf"));
        target->setOutputPath(pdf);
    }

    // The title of the PDF the action printed; empty when nothing was printed.
    QString printed(const std::function<void()>& act)
    {
        QFile::remove(pdf);
        act();
        return QFile::exists(pdf) ? pdfTitle(pdf) : QString();
    }
    // A menu command of any window, as the menu bar runs it with the window in front.
    void trigger(QWidget* window, WindowMenuBar* bar, const char* item)
    {
        bringToFront(window);
        bar->refresh();
        QAction* action = bar->item(QString::fromLatin1(item));
        ASSERT_TRUE(action && action->isEnabled()) << item;
        action->trigger();
    }

    PdfPrintTarget* target = nullptr;
    QString pdf;
};

TEST_F(PrintJobNames, EachPrintOfTheAnalysisWindowIsNamedAfterTheStockAndItsPage)
{
    SSGRecord r = sampleRecord();
    r.setLine(R::TickerSymbol, QStringLiteral("STDY"));
    r.setLine(R::CompanyName, QStringLiteral("Steady Growth Industries"));
    ssWindow* w = openFile(writeRecord(QStringLiteral("STDY.ssg"), bytesOf(r)));
    ASSERT_TRUE(w);
    const QString stock = QStringLiteral("Steady Growth Industries (STDY) - ");
    struct Case {
        int tab;
        const char* item;     // a menu item; or
        const char* button;   // a button of the tab
        QString name;
    };
    const Case cases[] = {
        {1, "FilePrintPage", nullptr, stock + "SSG Front Page"},
        {2, "FilePrintPage", nullptr, stock + "SSG Back Page"},
        {1, "FilePrintBoth", nullptr, stock + "SSG Front and Back Pages"},
        {0, "FilePrintPage", nullptr, stock + "Stock Summary Report"},
        {3, "FilePrintPage", nullptr, stock + "Company Performance Report"},
        {4, "FilePrintPage", nullptr, stock + "Data Graphs"},
        {6, nullptr, "bbPrintReports", stock + "SSG Front Page"},
        {6, nullptr, "BevelButton3", stock + "SSG Front and Back Pages"},
        {6, nullptr, "BevelButton5", stock + "Stock Summary Report"},
        {6, nullptr, "BevelButton4", stock + "Company Performance Report"},
    };
    for (const Case& c : cases) {
        const std::string what = std::to_string(c.tab) + " " + (c.item ? c.item : c.button);
        showTab(w, c.tab);
        const QString title = printed([&] {
            if (c.item)
                trigger(w, w->menus(), c.item);
            else
                click(w, c.button);
        });
        EXPECT_EQ(title, c.name) << what;
    }
}

TEST_F(PrintJobNames, TheListsAndTheReviewsAreNamedAfterWhatTheyShow)
{
    storeStock(bytesOf(sampleRecord()));
    LibraryWindow* library = app->L;
    EXPECT_EQ(printed([&] { trigger(library, library->menus(), "FilePrintPage"); }), "Stock Library");

    RowListView* list = Lib(library).StockLibrary();
    list->setChecked(0, true);
    Lib(library).OpenPARdata();
    auto* par = lastTopLevel<PARwindow>();
    ASSERT_TRUE(par);
    EXPECT_EQ(printed([&] { trigger(par, par->menus(), "FilePrintPage"); }), "Portfolio Analysis Review");
    delete par;

    Lib(library).OpenCARdata();
    auto* car = lastTopLevel<CARwindow>();
    ASSERT_TRUE(car);
    EXPECT_EQ(printed([&] { trigger(car, car->menus(), "FilePrintPage"); }), "Stock Comparison");
    delete car;
}

TEST(PrintJobName, JoinsWhatIsPrintedAndThePageOnOneLine)
{
    struct Case {
        const char* subject;
        const char* part;
        const char* name;
    };
    const Case cases[] = {
        {"Steady Corp (STDY)", "SSG Back Page", "Steady Corp (STDY) - SSG Back Page"},
        {"Stock Library", "", "Stock Library"},
        {"", "Printing", "Printing"},
        {"", "", "KVR"},
        {"Two\r\nLines\tCorp", "Data  Graphs", "Two Lines Corp - Data Graphs"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PrintJobName(QString::fromUtf8(c.subject), QString::fromUtf8(c.part)), QString::fromUtf8(c.name))
            << c.subject;
    EXPECT_EQ(StockJobSubject(QStringLiteral("Steady Corp"), QStringLiteral("STDY")), "Steady Corp (STDY)");
    EXPECT_EQ(StockJobSubject(QString(), QStringLiteral("STDY")), "STDY");
    EXPECT_EQ(StockJobSubject(QStringLiteral("Steady Corp"), QStringLiteral(" ")), "Steady Corp");
}

} // namespace
