// SPDX-License-Identifier: GPL-3.0-or-later
// Pages painted on the print target come out as PDF whose text reads back.
#include "platform/printtarget.h"
#include "support/pdftext.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>


// Drives the PDF print target through its dialogs, its printer and the hand-over of that printer
// to a caller, with a new target in each test. The output path is given before the printer is
// asked for, and what the painter draws ends up in that file. The first test reads the pages back
// with the pdftotext tool and skips itself where the tool is not installed. The same printer comes
// back from call to call until takePrinter() gives it away.
TEST(PdfPrintTarget, TwoPagesPrintToPdfAndReadBack)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    QTemporaryDir dir;
    PdfPrintTarget target;
    target.setOutputPath(dir.filePath("form.pdf"));
    ASSERT_TRUE(target.pageSetup(nullptr));
    ASSERT_TRUE(target.printDialog(nullptr));
    EXPECT_EQ(target.printDialogs(), 1);
    EXPECT_EQ(target.pageSetups(), 1);

    QPrinter* printer = target.printer();
    ASSERT_EQ(printer, target.printer()) << "one printer for the target's life";
    QPainter p;
    ASSERT_TRUE(p.begin(printer));
    p.setFont(QFont(QStringLiteral("Liberation Sans"), 14));
    p.drawText(QPointF(200, 400), QStringLiteral("Stock Selection Guide"));
    // Both texts are drawn at the same point, so only this page break puts them on different
    // pages.
    ASSERT_TRUE(printer->newPage());
    p.drawText(QPointF(200, 400), QStringLiteral("Page two IBM"));
    // Ending the painter completes the PDF; read any earlier, the file would be unfinished.
    p.end();

    const QStringList pages = pdfPageTexts(target.outputPath());
    ASSERT_EQ(pages.size(), 2) << pages.join('|').toStdString();
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Stock Selection Guide")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("Page two IBM")));
}

TEST(PdfPrintTarget, DeclinedDialogsSayNo)
{
    PdfPrintTarget target;
    target.setAccept(false);
    EXPECT_FALSE(target.printDialog(nullptr));
    EXPECT_FALSE(target.pageSetup(nullptr));
}

// A web page's print takes the printer with it; the next command's printer is a new one that
// keeps the page set-up and still prints to the target's file.
TEST(PdfPrintTarget, ATakenPrinterLeavesItsPageSetUpToTheNext)
{
    QTemporaryDir out;
    const QString file = out.filePath("page.pdf");
    PdfPrintTarget target(file);
    target.printer()->setPageSize(QPageSize(QPageSize::A5));
    target.printer()->setPageOrientation(QPageLayout::Landscape);
    // The caller owns the taken printer. Keeping it alive here matters for the comparison below:
    // were it freed, the next printer could be given the same address.
    const std::unique_ptr<QPrinter> taken = target.takePrinter();
    ASSERT_TRUE(taken);
    QPrinter* next = target.printer();
    EXPECT_NE(next, taken.get());
    EXPECT_EQ(next->pageLayout().pageSize().id(), QPageSize::A5);
    EXPECT_EQ(next->pageLayout().orientation(), QPageLayout::Landscape);
    EXPECT_EQ(next->outputFormat(), QPrinter::PdfFormat);
    EXPECT_EQ(next->outputFileName(), file);
    EXPECT_EQ(target.printer(), next);
}
