// SPDX-License-Identifier: GPL-3.0-or-later
// A printed text placed by its measured width ends where the measure says, in every family the
// pages name, whether or not a font of that name is installed.
#include "controls/print/printsurface.h"
#include "controls/form/formfonts.h"
#include "support/pdftext.h"

#include <QApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The rightmost column of the page with a dark dot in it, or -1.
int rightmostInk(const QImage& page)
{
    for (int x = page.width() - 1; x >= 0; --x)
        for (int y = 0; y < page.height(); ++y)
            if (qGray(page.pixel(x, y)) < 128)
                return x;
    return -1;
}

TEST(PrintSurface, ATextEndsWhereItsMeasuredWidthSays)
{
    // As the program starts: the application's font is the forms' sans serif.
    ApplyFormFonts();
    for (const char* family : {"Times", "Arial", "Courier"}) {
        for (const int size : {11, 36}) {
            QTemporaryDir dir;
            const QString pdf = dir.filePath(QStringLiteral("text.pdf"));
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(36, 36, 36, 36),
                                              QPageLayout::Point));
            QPainter painter(&printer);
            const QRectF area = printer.pageLayout().paintRect(QPageLayout::Point);
            PrintSurface page(painter, area.width(), area.height());
            page.setFamily(QString::fromLatin1(family));
            page.setSize(size);
            const QString text = QStringLiteral("15 Mar 2024 Stock");
            page.drawText(text, page.width() - page.stringWidth(text), 100);
            painter.end();

            const QImage image = pdfFirstPage(pdf);
            ASSERT_FALSE(image.isNull());
            // One dot is one point: the area's right edge is 36 dots from the paper's.
            const int edge = image.width() - 36;
            const int ink = rightmostInk(image);
            EXPECT_LE(ink, edge + 1) << family << " " << size;
            EXPECT_GE(ink, edge - 1 - size / 4) << family << " " << size;   // a letter's own side bearing
        }
    }
}

} // namespace
