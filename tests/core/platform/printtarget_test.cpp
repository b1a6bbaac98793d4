// Pages painted on the print target come out as PDF whose text reads back.
#include "core/platform/printtarget.h"

#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Runs pdftotext with "-" as the output file, so the text arrives on standard output. If the
// program fails to start, takes over ten seconds or exits with an error, a marker string comes
// back; the searches then miss and the marker shows in the failure message.
QString pdfText(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(10000) || p.exitCode() != 0)
        return QStringLiteral("<pdftotext failed>");
    return QString::fromUtf8(p.readAllStandardOutput());
}
}  // namespace

TEST(PdfPrintTarget, TwoPagesPrintToPdfAndReadBack)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    QTemporaryDir dir;
    PdfPrintTarget target;
    target.setOutputPath(dir.filePath("form.pdf"));
    // A new target accepts both dialogs without a parent window and counts each call.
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
    // The painter stays active across the page change, so the second text lands on the new page.
    ASSERT_TRUE(printer->newPage());
    p.drawText(QPointF(200, 400), QStringLiteral("Page two IBM"));
    // The PDF is completed when painting ends, so this must come before the file is read.
    p.end();

    const QString text = pdfText(target.outputPath());
    const qsizetype first = text.indexOf(QStringLiteral("Stock Selection Guide"));
    // pdftotext ends each page with a form feed, which therefore has to lie between the two texts.
    const qsizetype ff = text.indexOf(QLatin1Char('\f'));
    const qsizetype second = text.indexOf(QStringLiteral("Page two IBM"));
    EXPECT_GE(first, 0) << text.toStdString();
    EXPECT_GT(ff, first) << "a page break between the two texts";
    EXPECT_GT(second, ff);
}

TEST(PdfPrintTarget, DeclinedDialogsSayNo)
{
    PdfPrintTarget target;
    target.setAccept(false);
    EXPECT_FALSE(target.printDialog(nullptr));
    EXPECT_FALSE(target.pageSetup(nullptr));
}
