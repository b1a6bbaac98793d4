// SPDX-License-Identifier: GPL-3.0-or-later
// The review's figure cells are measured without laying each text out, or from a layout kept
// for the text; the height must be the one the laid-out text has, wrapped or not, and the kept
// layout must draw the pixels drawText draws.
#include "controls/form/formfonts.h"
#include "reports/review/wrapheights.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

using review::WrapHeights;
using review::WrappedHeight;

namespace {

struct Case {
    const char* text;
    int width;
};
const Case cases[] = {
    {"12.50", 60},
    {"3/23: 1.25\n3/22: 1.10\n13.6%", 70},
    {"3/23: 1.25\n3/22: 1.10\n13.6%", 40},   // wraps at the spaces
    {"1.25\n\n13.6%", 60},                   // an empty line in between
    {"1.25\n13.6%\n", 60},                   // and one at the end
    {"\n", 60},
    {"", 60},
    {"NMF\nn/a", 60},
    {"Company Holdings Incorporated", 50},   // wider than the cell
    {"Caf\u00e9 \u00fcber", 80},             // Latin-1 beyond ASCII
    {"1.25 \u2191", 80},                     // a character from beyond Latin-1
    {"12345678", 1},
    };

} // namespace

TEST(WrapHeights, AreTheHeightsOfTheLaidOutTexts)
{
    QImage canvas(200, 100, QImage::Format_ARGB32_Premultiplied);
    QPainter g(&canvas);
    WrapHeights heights;
    for (const bool bold : {false, true})
        for (const bool italic : {false, true}) {
            QFont f = FormFont("Arial", 10);
            f.setBold(bold);
            f.setItalic(italic);
            g.setFont(f);
            for (const Case& c : cases) {
                const QString text = QString::fromUtf8(c.text);
                // Twice: the second answer comes from what the first measured.
                for (int k = 0; k < 2; ++k)
                    EXPECT_EQ(heights.height(g, text, c.width), WrappedHeight(g, text, c.width))
                        << c.text << " width " << c.width << " bold " << bold << " italic " << italic;
            }
        }
}

TEST(WrappedText, DrawsTheTextAsDrawTextDoesAndMeasuresItsHeight)
{
    // Rectangles as the review's cells give them: some shorter than the text, some starting
    // above the cell, where drawText lays out fewer lines or clips.
    const QRect rects[] = {{2, 4, 0, 37}, {2, -6, 0, 37}, {2, 0, 0, 14}, {3, 1, 0, 100}};
    review::WrappedTexts kept;
    for (const bool italic : {false, true}) {
        QFont f = FormFont("Arial", 10);
        f.setItalic(italic);
        for (const Case& c : cases) {
            const QString text = QString::fromUtf8(c.text);
            if (text.isEmpty() || c.width < 1)
                continue;   // the cell draws those through drawText itself
            for (QRect r : rects) {
                r.setWidth(c.width);
                QImage want(120, 60, QImage::Format_ARGB32_Premultiplied), got = want;
                want.fill(Qt::white);
                got.fill(Qt::white);
                QPainter a(&want), b(&got);
                for (QPainter* g : {&a, &b}) {
                    g->setFont(f);
                    g->setClipRect(QRect(0, 0, 100, 40));
                }
                a.drawText(r, Qt::TextWordWrap, text);
                const review::WrappedText& laid = kept.text(text, b.font(), c.width);
                laid.draw(b, r);
                EXPECT_EQ(laid.height(), WrappedHeight(a, text, c.width)) << c.text;
                a.end();
                b.end();
                EXPECT_EQ(got, want) << c.text << " width " << c.width << " italic " << italic << " at " << r.y();
            }
        }
    }
}
