// SPDX-License-Identifier: GPL-3.0-or-later
// A cell's text laid out once is drawn pixel for pixel where QPainter::drawText draws it, and
// measures what QFontMetrics measures.
#include "controls/lists/celltext.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

// The image is larger than the rectangles, the widest of which ends at x = 106, so pixels that
// stray past an edge are compared too.
QImage blank()
{
    QImage image(130, 26, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has uninitialised pixels. Without the fill two images could differ where
    // nothing was drawn.
    image.fill(Qt::white);
    return image;
}

// Besides plain cell texts these hold blanks at the ends, a line break, a tab, an accent,
// right-to-left letters mixed with Latin ones, and no text at all. They are read back as UTF-8.
const char* const kTexts[] = {
    "12.5", "1,234,567.89", "-3.25%", "T100", "Company 12 Holdings, Inc.", "AVG x", "WAVY", "3/31/2024",
    " 1 ", "trailing  ", "two\nlines", "tab\there", "Caf\u00e9", "\u05e9\u05dc\u05d5\u05dd abc", "",
};

} // namespace

TEST(CellText, IsDrawnWhereDrawTextDrawsIt)
{
    const QRect rects[] = {{3, 2, 60, 17}, {5, 1, 101, 18}, {2, 0, 33, 19}, {0, 3, 47, 16}};
    int cases = 0;
    for (const char* family : {"DejaVu Sans", "Liberation Sans"})
        for (const int px : {10, 11, 13})
            for (const int style : {0, 1, 2, 3}) {
                QFont font{QString::fromLatin1(family)};
                font.setPixelSize(px);
                // The style number is two bits: 1 is bold, 2 italic, 3 both and 0 neither.
                font.setBold(style & 1);
                font.setItalic(style & 2);
                for (const char* t : kTexts) {
                    const QString text = QString::fromUtf8(t);
                    // One laid out line serves all three alignments and four rectangles, so
                    // drawing it must leave nothing behind that shifts the next drawing.
                    const celltext::Line line(text, font);
                    for (const Qt::Alignment h : {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter})
                        for (const QRect& r : rects) {
                            QImage want = blank(), got = blank();
                            {
                                // Each painter lives in its own block, as its destructor ends the
                                // painting before the two images are compared.
                                QPainter p(&want);
                                p.setFont(font);
                                p.drawText(r, int(h | Qt::AlignVCenter) | Qt::TextSingleLine, text);
                            }
                            {
                                QPainter p(&got);
                                // This painter is given no font: the line must draw in the one it
                                // was made with.
                                line.draw(p, r, h);
                            }
                            ++cases;
                            // A mismatch ends the test at once, since one cause would otherwise be
                            // reported for thousands of combinations.
                            ASSERT_TRUE(got == want) << family << " " << px << " style " << style << " align " << int(h)
                                                     << " width " << r.width() << " '" << t << "'";
                        }
                    // Line breaks and tabs are drawn as spaces, and measured so; the font's
                    // measure of other texts is the line's.
                    if (text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\t')))
                        continue;
                    const QFontMetrics fm(font);
                    EXPECT_EQ(line.advance(), fm.horizontalAdvance(text)) << t;
                    // The width up to the decimal point is checked only where something stands
                    // before it. In "12.5" the point is at 2, so the width of "12" is compared; a
                    // text without a point gives -1 and is passed over.
                    if (const qsizetype point = text.indexOf(QLatin1Char('.')); point > 0)
                        EXPECT_EQ(line.advanceTo(point), fm.horizontalAdvance(text, int(point))) << t;
                }
            }
    // Two families, three sizes, four styles, 15 texts, three alignments and four rectangles make
    // 4320 cases. The bound fails if a shortened list leaves the loops nearly empty.
    EXPECT_GT(cases, 1000);
}

TEST(CellText, TheCacheGivesEachTextInEachFontItsOwnLine)
{
    QFont small, large;
    small.setPixelSize(10);
    large.setPixelSize(16);
    celltext::Cache cache;
    // The widths are kept as numbers, so the later comparisons don't depend on a line staying in
    // the cache.
    const int narrow = cache.line(QStringLiteral("1,234.50"), small).advance();
    const int wide = cache.line(QStringLiteral("1,234.50"), large).advance();
    EXPECT_LT(narrow, wide);
    // The small font is asked for again after the large one. A cache that told lines apart by text
    // alone would answer with the wrong font's width here.
    EXPECT_EQ(cache.line(QStringLiteral("1,234.50"), small).advance(), narrow);
    EXPECT_EQ(cache.line(QStringLiteral("1,234.50"), large).advance(), wide);
    EXPECT_EQ(cache.line(QStringLiteral("1"), small).advance(), QFontMetrics(small).horizontalAdvance(QStringLiteral("1")));
    // Past its bound it starts afresh and still answers for every text.
    for (int i = 0; i < 5000; ++i)
        EXPECT_EQ(cache.line(QString::number(i), small).advance(), QFontMetrics(small).horizontalAdvance(QString::number(i)))
            << i;
}
