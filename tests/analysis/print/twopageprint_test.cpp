// SPDX-License-Identifier: GPL-3.0-or-later
// The print commands (printer dialog with the window's page set-up, one job of one or two
// pages), the footer of both pages and the two page headers.
#include "printfixture.h"

#include "platform/printtarget.h"

#include <QFile>
#include <QLocale>
#include <QPageLayout>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using R = SSGRecord;

// A lighter fixture than the real form: an in-memory form with the printed lists and ten years of
// plot data, and an empty record. The context `c` is initialised from the three members above it,
// so they must stay declared before it. It refers to them rather than copying the form, which is
// why a test can set texts afterwards and still see them printed.
struct PrintPages : ::testing::Test {
    MemoryFormView form;
    SSGRecord record;
    PageState state;
    TwoPageContext c = state.context(form, record);

    void SetUp() override
    {
        addPrintedLists(form);
        // EPS starts at 1.00 and sales at 1000, both growing 10% a year, so the second year has
        // 1.10 and 1100. The arrays are filled from index 1 to 10, with index 0 left at zero.
        fillTenYears(state.ThePlot, 2010, 1.0, 1000, 0.1);
    }
};

TEST(PrintSpaces, SpGivesNSpacesAndNothingForZeroOrLess)
{
    EXPECT_EQ(SP(3), QStringLiteral("   "));
    EXPECT_EQ(SP(1), QStringLiteral(" "));
    EXPECT_EQ(SP(0), QString());
    // A negative count must give an empty string just as zero does.
    EXPECT_EQ(SP(-2), QString());
}

TEST_F(PrintPages, FooterReadsDateTimePreparerAndProductLine)
{
    form.setText(QStringLiteral("stDate"), QStringLiteral("3/15/2024"));
    form.setText(QStringLiteral("efPreparer"), QStringLiteral("Ann Lee"));
    // The expected time is formatted with the machine's own locale, since its short form may be
    // 10:30 or 10:30 AM; the moment itself comes from the context's fixed clock.
    const QString time = QLocale().toString(QTime(10, 30), QLocale::ShortFormat);
    EXPECT_EQ(FooterText(c), QStringLiteral("Printed: 3/15/2024   ") + time +
                                 QStringLiteral("      Prepared by: Ann Lee      Using The Marrowby by Tavrin Software"));
}

TEST_F(PrintPages, AnEmptyPreparerLeavesBothFixedPiecesSideBySide)
{
    // One space after the colon and six before the product line make seven in a row. Just the end
    // is compared, because the date is not set here.
    EXPECT_TRUE(FooterText(c).endsWith(
        QStringLiteral("      Prepared by:       Using The Marrowby by Tavrin Software")));
}

TEST_F(PrintPages, FrontFooterStandsThreeAboveThePageBottomAndTheBackFooterAt729)
{
    RecordedPage front, back;
    // Neither page has the usual 792 points of height, which tells a position tied to the page
    // from a fixed one: the front footer moves to 756 - 3 = 753, while the back one stays at 729
    // on a page of 1008.
    front.paint([&](PrintSurface& g) { PrintGraph(c, &g); }, 612, 756);
    back.paint([&](PrintSurface& g) { PrintBack(c, g); }, 612, 1008);
    for (const auto& [page, x, y] : {std::tuple{&front, 15.0, 753.0}, std::tuple{&back, 35.0, 729.0}}) {
        const PrintOp* f = page->textStarting(QStringLiteral("Printed: "));
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->x1, x);
        EXPECT_EQ(f->y1, y);
        EXPECT_EQ(f->size, 8);
        EXPECT_FALSE(f->bold);
        EXPECT_EQ(f->color, qRgb(0, 0, 0));
    }
    // The axes are drawn again over everything, after the footer.
    const auto& ops = front.ops;
    // Guards the unsigned subtractions below, which would wrap round to a huge index on a shorter
    // list.
    ASSERT_GE(ops.size(), 3u);
    EXPECT_EQ(ops[ops.size() - 3].kind, PrintOp::Text);
    const PrintOp& left = ops[ops.size() - 2];
    const PrintOp& bottom = ops.back();
    EXPECT_EQ(std::tuple(left.x1, left.y1, left.x2, left.y2), std::tuple(55.0, 160.0, 55.0, 659.0));
    EXPECT_EQ(std::tuple(bottom.x1, bottom.y1, bottom.x2, bottom.y2), std::tuple(55.0, 659.0, 557.0, 659.0));
    EXPECT_EQ(bottom.color, qRgb(0, 0, 0));
}

TEST_F(PrintPages, FrontTitleIsCentredInTheDefaultFontAndTheDateEndsOnePrefixPastTheSpan)
{
    form.setText(QStringLiteral("efCompanyName"), QStringLiteral("Acme Tools"));
    form.setText(QStringLiteral("efTickerSymbol"), QStringLiteral("ACM"));
    form.setText(QStringLiteral("stDate"), QStringLiteral("3/15/2024"));
    RecordedPage page;
    QFont defaultFont;
    page.paint([&](PrintSurface& g) {
        defaultFont = QFont(g.family());
        PrintGraph(c, &g);
    });
    const PrintOp* title = page.text(QStringLiteral("Acme Tools  (ACM)"));
    ASSERT_NE(title, nullptr);
    EXPECT_NE(title->family, QStringLiteral("Arial"));
    EXPECT_EQ(title->y1, 40);
    // W = 592: centred on 55 .. 55 + 461.76.
    EXPECT_EQ(title->x1, std::trunc(55 + 230.88 - widthOf(*title) / 2));

    const PrintOp* date = page.text(QStringLiteral("Date: 3/15/2024"));
    ASSERT_NE(date, nullptr);
    EXPECT_EQ(date->family, QStringLiteral("Arial"));
    EXPECT_EQ(date->size, 10);
    // A copy of the drawn text with its prefix removed keeps the family, size and weight, so the
    // caption is measured in the style it was printed in.
    PrintOp caption = *date;
    caption.text = QStringLiteral("3/15/2024");
    // Only the date itself is used for right alignment. The drawn text also holds \"Date: \", so
    // it runs past 516.76 by the width of that prefix.
    EXPECT_EQ(date->x1, std::trunc(55 + 461.76 - widthOf(caption)));
}

TEST_F(PrintPages, AnEmptyDateCaptionPutsDateAt516AndAnEmptyTickerLeavesTheParentheses)
{
    form.setText(QStringLiteral("efCompanyName"), QStringLiteral("Acme"));
    RecordedPage page;
    page.paint([&](PrintSurface& g) { PrintGraph(c, &g); });
    const PrintOp* date = page.text(QStringLiteral("Date: "));
    ASSERT_NE(date, nullptr);
    // An empty caption has no width, so the start is the span's end, 516.76, truncated.
    EXPECT_EQ(date->x1, 516);
    EXPECT_NE(page.text(QStringLiteral("Acme  ()")), nullptr);
}

TEST_F(PrintPages, BackHeaderEndsAtTheRightMarginOnTheSectionTitlesBaseline)
{
    form.setText(QStringLiteral("efCompanyName"), QStringLiteral("Acme Tools"));
    form.setText(QStringLiteral("efTickerSymbol"), QStringLiteral("ACM"));
    RecordedPage page;
    page.paint([&](PrintSurface& g) { PrintBack(c, g); });
    const PrintOp* header = page.text(QStringLiteral("Acme Tools  (ACM)  -  "));
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->y1, 50);
    EXPECT_EQ(header->size, 10);
    // Here the width is truncated before it is subtracted, unlike the front title, where the
    // finished position is. A header 150.7 points wide starts at 567 - 150 = 417.
    EXPECT_EQ(header->x1, 612 - 45 - std::trunc(widthOf(*header)));
    const PrintOp* title = page.text(QStringLiteral("2  EVALUATING MANAGEMENT"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->y1, 50);
}

// ---------------------------------------------------------------- the commands

struct PrintCommands : PrintPages {
    QTemporaryDir dir;
    PdfPrintTarget target;
    QString settings;
    // Refers to `target` and `settings`, so both must be declared before it, and a test that
    // changes `settings` later changes what the next command sees. There is no parent window.
    PrintCommandContext cmd{target, nullptr, settings};
    QStringList told;
    int handedOver = 0;   // the figures the window handed over to a job

    void SetUp() override
    {
        PrintPages::SetUp();
        target.setOutputPath(dir.filePath(QStringLiteral("job.pdf")));
        // Counting the calls lets a test show that a job which never started did not ask the
        // window for its figures.
        cmd.withPages = [this](const std::function<void(const TwoPageContext&)>& page) {
            ++handedOver;
            page(c);
        };
        // Messages are collected instead of shown, so a failed job cannot stop the test on a
        // dialog.
        cmd.inform = [this](const QString& t) { told << t; };
        form.setText(QStringLiteral("efCompanyName"), QStringLiteral("Acme Tools"));
        form.setText(QStringLiteral("efTickerSymbol"), QStringLiteral("ACM"));
    }

    QStringList pageTexts() const { return pdfPageTexts(target.outputPath()); }
};

TEST_F(PrintCommands, PrintBothIsOneJobOfTwoPagesFrontFirst)
{
    EXPECT_TRUE(Print2Pages(cmd));
    // Two dialogs would mean the pages went out as separate jobs.
    EXPECT_EQ(target.printDialogs(), 1);
    const QStringList pages = pageTexts();
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Recent Quarterly Results")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Acme Tools (ACM)")) || pages[0].contains(QStringLiteral("Acme Tools  (ACM)")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("EVALUATING MANAGEMENT")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("YIELD ANALYSIS")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("Using The Marrowby by Tavrin Software")));
}

TEST_F(PrintCommands, FrontAndBackCommandsPrintOnePageEach)
{
    EXPECT_TRUE(Printing(cmd));
    QStringList pages = pageTexts();
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Share Data")));
    EXPECT_TRUE(PrintBackPage(cmd));
    pages = pageTexts();
    // Both commands write to the same path; a single page here shows that the second job replaced
    // the first file and was not added to it.
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("PRICE & EARNINGS HISTORY")));
}

TEST_F(PrintCommands, ACancelledDialogPrintsAndRecomputesNothing)
{
    target.setAccept(false);
    EXPECT_FALSE(Print2Pages(cmd));
    EXPECT_FALSE(Printing(cmd));
    EXPECT_FALSE(PrintBackPage(cmd));
    // Each of the three commands asked once and stopped at its own refusal; the zero below shows
    // that the figures are requested only after the dialog is accepted.
    EXPECT_EQ(target.printDialogs(), 3);
    EXPECT_EQ(handedOver, 0);
    EXPECT_FALSE(QFile::exists(target.outputPath()));
    EXPECT_TRUE(settings.isEmpty());
}

TEST_F(PrintCommands, TheWindowsPageSetupPresetsEveryPrintAndAChoiceInTheDialogIsForgotten)
{
    settings = QStringLiteral("Legal;landscape");
    EXPECT_TRUE(Printing(cmd));
    QPageLayout layout = target.printer()->pageLayout();
    EXPECT_EQ(layout.pageSize().id(), QPageSize::Legal);
    EXPECT_EQ(layout.orientation(), QPageLayout::Landscape);

    // Something chosen in the dialog last time does not carry over to the next command.
    target.printer()->setPageSize(QPageSize(QPageSize::A5));
    EXPECT_TRUE(Printing(cmd));
    // Legal again, not the A5 set on the printer in between: the set-up is applied afresh for each
    // command.
    EXPECT_EQ(target.printer()->pageLayout().pageSize().id(), QPageSize::Legal);

    // A window without a page set-up prints with the defaults.
    settings.clear();
    EXPECT_TRUE(Printing(cmd));
    // Compared with a newly made QPrinter instead of a named size, because the default page
    // depends on the system.
    EXPECT_EQ(target.printer()->pageLayout().pageSize().id(), QPrinter().pageLayout().pageSize().id());
}

TEST_F(PrintCommands, APrinterThatCannotStartTheJobIsReportedAndNothingIsRecomputed)
{
    target.setOutputPath(dir.filePath(QStringLiteral("missing/folder/job.pdf")));
    // The dialog is accepted this time, but the output folder does not exist, so the job cannot
    // begin.
    EXPECT_FALSE(Print2Pages(cmd));
    // The whole list is compared, so the failure must be told exactly once for a two-page job.
    EXPECT_EQ(told, QStringList{PrintJobFailedText()});
    EXPECT_EQ(handedOver, 0);
}

} // namespace
