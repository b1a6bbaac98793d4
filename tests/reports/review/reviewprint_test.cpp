// SPDX-License-Identifier: GPL-3.0-or-later
// The printed review: the empty form of a page and the rows written into it, read back from
// the recorded drawing calls.
#include "controls/print/printsurface.h"
#include "reports/review/reviewprint.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

using namespace review;

namespace {

// A drawing surface over an in-memory image, with each recorded call kept in `ops`. Member order
// matters: the painter needs the image, and `g` needs the painter and holds a pointer to `ops`, so
// all three are built before `g` is used and destroyed after it. The default 720 by 540 leaves a
// margin inside the 760 by 580 image.
struct Page {
    QImage image{760, 580, QImage::Format_RGB32};
    QPainter painter{&image};
    std::vector<PrintOp> ops;
    PrintSurface g;
    Page(double w = 720, double h = 540) : g(painter, w, h) { g.record(&ops); }
};

std::vector<PrintOp> textsOf(const std::vector<PrintOp>& ops, const QString& text)
{
    // Compares the whole string, leading and inner spaces included, so text that was drawn in
    // wrapped pieces is not found under its full wording. Matches keep their drawing order.
    std::vector<PrintOp> out;
    for (const PrintOp& o : ops)
        if (o.kind == PrintOp::Text && o.text == text)
            out.push_back(o);
    return out;
}

std::vector<PrintOp> linesOf(const std::vector<PrintOp>& ops)
{
    std::vector<PrintOp> out;
    for (const PrintOp& o : ops)
        if (o.kind == PrintOp::Line)
            out.push_back(o);
    return out;
}

bool hasLine(const std::vector<PrintOp>& ops, double x1, double y1, double x2, double y2)
{
    // Compares end points exactly and in drawing order: a line drawn from right to left or from
    // bottom to top would not match its mirrored coordinates.
    for (const PrintOp& o : linesOf(ops))
        if (o.x1 == x1 && o.y1 == y1 && o.x2 == x2 && o.y2 == y2)
            return true;
    return false;
}

const QStringList kHeadings{"Div", "Name", "Yld"};

} // namespace

TEST(ReviewForm, FrameAndRulesFollowThePrintableArea)
{
    Page p(720, 540);
    std::array<int, 20> TT{};
    PrintForm(p.g, TT, kHeadings, false, QStringLiteral("3/15/24"));
    // The frame's right edge lies 5 in from the printable width and its bottom 30 up from the
    // height: 720 - 5 = 715 and 540 - 30 = 510.
    EXPECT_TRUE(hasLine(p.ops, 12, 51, 715, 51));
    EXPECT_TRUE(hasLine(p.ops, 12, 51, 12, 510));
    EXPECT_TRUE(hasLine(p.ops, 715, 51, 715, 510));
    EXPECT_TRUE(hasLine(p.ops, 12, 510, 715, 510));
    EXPECT_TRUE(hasLine(p.ops, 12, 94, 715, 94));
    // The rule under the headings is the one thick line. The check above has already proved that
    // it exists, so this loop can't pass by finding nothing.
    for (const PrintOp& o : linesOf(p.ops))
        if (o.y1 == 94 && o.y2 == 94)
            EXPECT_EQ(o.penHeight, 2);
    for (int x : {32, 95, 117, 141, 201, 255, 323, 379, 410, 441, 468, 518, 553, 587, 620, 653, 686})
        EXPECT_TRUE(hasLine(p.ops, x, 51, x, 510)) << x;

    // The light rules between rows are told apart by their grey alone. `last` holds the y of the
    // one drawn last, 478; a further step of 35, the row pitch checked in the row tests, would
    // give 513, below the frame's bottom at 510.
    int grey = 0;
    double last = 0;
    for (const PrintOp& o : linesOf(p.ops))
        if (o.color == qRgb(150, 150, 150)) {
            ++grey;
            EXPECT_EQ(o.x1, 12);
            EXPECT_EQ(o.x2, 715);
            last = o.y1;
        }
    EXPECT_EQ(grey, 11);
    EXPECT_EQ(last, 478);

    // Fractional sizes show that edges are cut down to whole units, not rounded: 755.6 - 5 = 750.6
    // gives 750, and 575.9 - 30 = 545.9 gives 545.
    Page wide(755.6, 575.9);
    PrintForm(wide.g, TT, kHeadings, false, QStringLiteral("3/15/24"));
    EXPECT_TRUE(hasLine(wide.ops, 12, 51, 750, 51));
    EXPECT_TRUE(hasLine(wide.ops, 12, 545, 750, 545));
}

TEST(ReviewForm, TitleHeadingsAndColumnPositions)
{
    Page p;
    std::array<int, 20> TT{};
    // A marker no column position can equal, so the check of index 18 shows that the form fills
    // the first eighteen entries and leaves the next one alone.
    TT.fill(-7);
    PrintForm(p.g, TT, {"Dividend", "Company", "Yield"}, false, QStringLiteral("3/15/24"));
    // `TT` is an output of the form: the x where each column's text starts. The three headings
    // passed in are drawn at the first three of these, 15, 45 and 98.
    const int expected[18] = {15, 45, 98, 121, 146, 205, 262, 327, 384, 417, 450, 469, 516, 555, 591, 625, 655, 688};
    for (int k = 0; k < 18; ++k)
        EXPECT_EQ(TT[size_t(k)], expected[k]) << k;
    EXPECT_EQ(TT[18], -7);

    const auto par = textsOf(p.ops, "PAR");
    // ASSERT rather than EXPECT, because the lines below index the result and must not run on an
    // empty vector.
    ASSERT_EQ(par.size(), 1u);
    EXPECT_EQ(par[0].family, "Times");
    EXPECT_TRUE(par[0].bold);
    EXPECT_EQ(par[0].size, 44);
    EXPECT_EQ(par[0].x1, 25);
    EXPECT_EQ(par[0].y1, 30);
    const auto title = textsOf(p.ops, "Portfolio Analysis Review");
    ASSERT_EQ(title.size(), 1u);
    EXPECT_EQ(title[0].size, 18);
    EXPECT_EQ(title[0].y1, 45);

    // The padding spaces are part of the strings and must match exactly. Headings on two lines
    // appear as two entries with different y values, such as "Pretax" at 62 above "Profit" at 71.
    const struct { const char* text; double x, y; } cases[] = {
        {"Dividend", 15, 80}, {"Company", 45, 80}, {"Yield", 98, 80}, {"Est.", 123, 66},
        {"Qtr         %", 146, 80}, {"End  $  Chg", 146, 90}, {"Sales", 217, 66}, {"Pretax", 270, 62},
        {"Profit", 272, 71}, {" $ Sales Chg", 262, 90}, {"$      %Chg", 327, 90}, {"PE", 387, 80},
        {"  Growth", 516, 80}, {"Comp.", 624, 62}, {"Annual", 622, 71}, {"   5 Yr.", 688, 66}, {" High Pr", 688, 80},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto found = textsOf(p.ops, QString::fromLatin1(c.text));
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0].x1, c.x);
        EXPECT_EQ(found[0].y1, c.y);
        EXPECT_EQ(found[0].family, "Arial");
        EXPECT_EQ(found[0].size, 8);
        EXPECT_FALSE(found[0].bold);
    }
    // Drawn for two columns, so it can't go in the table above, which demands exactly one match.
    EXPECT_EQ(textsOf(p.ops, "EPS").size(), 2u);
    // The form leaves the surface as the rows expect it.
    EXPECT_EQ(p.g.family(), "Arial");
    EXPECT_EQ(p.g.size(), 8);
    EXPECT_FALSE(p.g.bold());
    EXPECT_FALSE(p.g.italic());
    EXPECT_EQ(p.g.color(), qRgb(0, 0, 0));
    EXPECT_EQ(p.g.penHeight(), 1);
}

TEST(ReviewForm, DateEndsOnTheRightEdge)
{
    // Two dates of different length, so a fixed starting x could not satisfy both.
    for (const char* date : {"3/5/24", "12/31/2024"}) {
        Page p(720, 540);
        std::array<int, 20> TT{};
        PrintForm(p.g, TT, kHeadings, false, QString::fromLatin1(date));
        const auto d = textsOf(p.ops, QString::fromLatin1(date));
        ASSERT_EQ(d.size(), 1u);
        EXPECT_EQ(d[0].y1, 41);
        // The width is measured after the form returns, so this relies on the surface still having
        // the font the date was drawn in. The tolerance covers floating-point error in adding the
        // width back.
        EXPECT_NEAR(d[0].x1 + p.g.stringWidth(QString::fromLatin1(date)), 715, 0.001);
    }
}

TEST(ReviewForm, KeyLettersOnlyWhileTheKeyShows)
{
    Page hidden, shown;
    std::array<int, 20> TT{};
    PrintForm(hidden.g, TT, kHeadings, false, QString());
    PrintForm(shown.g, TT, kHeadings, true, QString());
    for (const PrintOp& o : hidden.ops)
        EXPECT_NE(o.y1, 555) << o.text.toStdString();
    // Counts drawing calls, not characters: "W   X" is one call and counts once among the
    // eighteen.
    int letters = 0;
    for (const PrintOp& o : shown.ops)
        if (o.kind == PrintOp::Text && o.y1 == 555)
            ++letters;
    EXPECT_EQ(letters, 18);
    ASSERT_EQ(textsOf(shown.ops, "W   X").size(), 1u);
    EXPECT_EQ(textsOf(shown.ops, "W   X")[0].x1, 560);
    EXPECT_EQ(textsOf(shown.ops, "AB")[0].x1, 700);
}

namespace {

// A table of `n` rows whose cells name their place, "r<row>c<column>".
ReviewRows tableOf(int n, int& forms)
{
    ReviewRows rows;
    rows.Filecount = n;
    // Rounds up to whole pages of thirteen, with at least one page: 0 and 13 rows give 1, 14 gives
    // 26 / 13 = 2, and 27 gives 39 / 13 = 3.
    rows.numpages = n >= 13 ? (n + 12) / 13 : 1;
    rows.cell = [](int r, int c) { return QStringLiteral("r%1c%2").arg(r).arg(c); };
    rows.color = [](int, int) { return qRgb(0, 0, 0); };
    // Counts its calls and leaves a findable mark. It captures `forms` by reference, so the
    // caller's counter must outlive the returned rows.
    rows.form = [&forms](PrintSurface& g) {
        ++forms;
        g.drawText(QStringLiteral("FORM"), 0, 0);
    };
    return rows;
}

} // namespace

TEST(ReviewRows, ThirteenRowsAPageInTableOrder)
{
    // Row counts on both sides of each page boundary, plus an empty table, which still takes one
    // page.
    const std::pair<int, int> cases[] = {{0, 1}, {13, 1}, {14, 2}, {26, 2}, {27, 3}};
    for (const auto& [n, pages] : cases) {
        SCOPED_TRACE(n);
        Page p(720, 560);   // a frame that holds thirteen rows of one line
        int forms = 0;
        PrintReport(p.g, tableOf(n, forms));
        // The report draws the form only after a page break; the first page's form is left to its
        // caller, so a single page gives 0 calls.
        EXPECT_EQ(forms, pages - 1);
        int breaks = 0, page = 0;
        std::vector<int> printedRows;
        for (const PrintOp& o : p.ops) {
            if (o.kind == PrintOp::PageBreak) {
                ++breaks;
                ++page;
            } else if (o.kind == PrintOp::Text && o.text.endsWith(QLatin1String("c0"))) {
                // Takes the digits between "r" and "c", so "r13c0" gives 13. The "c0" ending picks
                // one cell per row, since "c10" does not end that way.
                const int r = o.text.mid(1, o.text.indexOf(QLatin1Char('c')) - 1).toInt();
                printedRows.push_back(r);
                EXPECT_EQ(r / 13, page);
                // Positions restart at the top of each page: row 14 is on page index 1 at 105 + 35
                // * 1 = 140.
                EXPECT_EQ(o.y1, 105 + 35 * (r % 13));
                EXPECT_EQ(o.x1, 14);
            }
        }
        EXPECT_EQ(breaks, pages - 1);
        ASSERT_EQ(int(printedRows.size()), n);
        // With the count already equal to `n`, this proves that no row is skipped, repeated or out
        // of order.
        for (int r = 0; r < n; ++r)
            EXPECT_EQ(printedRows[size_t(r)], r);
    }
}

TEST(ReviewRows, CellColoursAndItalicFollowTheTable)
{
    Page p;
    int forms = 0;
    ReviewRows rows = tableOf(14, forms);
    // Row 0 is tested first, so its column 4 is grey and not red. These values have zero alpha
    // while the checks below expect opaque colours, so the alpha must be filled in on the way to
    // the surface.
    rows.color = [](int r, int c) -> QRgb {
        if (r == 0)
            return 0x555555;
        return c == 4 ? 0xFF0000 : 0x000000;
    };
    PrintReport(p.g, rows);
    for (const PrintOp& o : p.ops) {
        if (o.kind != PrintOp::Text || o.text == QLatin1String("FORM"))
            continue;
        SCOPED_TRACE(o.text.toStdString());
        // Includes "r0c4", which must stay upright: being in column 4 does not by itself make a
        // cell italic, whereas the red cells there are.
        if (o.text.startsWith(QLatin1String("r0c"))) {
            EXPECT_EQ(o.color, qRgb(0x55, 0x55, 0x55));
            EXPECT_FALSE(o.italic);
        } else if (o.text.endsWith(QLatin1String("c4"))) {
            EXPECT_EQ(o.color, qRgb(255, 0, 0));
            EXPECT_TRUE(o.italic);
        } else {
            EXPECT_EQ(o.color, qRgb(0, 0, 0));
            EXPECT_FALSE(o.italic);
        }
    }
}

TEST(ReviewRows, LaterFormsAreDrawnBlackAndUpright)
{
    Page p;
    int forms = 0;
    ReviewRows rows = tableOf(14, forms);
    // Every cell is red, so the surface is red and italic when the first page ends. The form for
    // row 14's page comes out right only if both are reset before it is called.
    rows.color = [](int, int) -> QRgb { return 0xFF0000; };
    PrintReport(p.g, rows);
    const auto form = textsOf(p.ops, "FORM");
    ASSERT_EQ(form.size(), 1u);
    EXPECT_EQ(form[0].color, qRgb(0, 0, 0));
    EXPECT_FALSE(form[0].italic);
}

TEST(ReviewRows, NamesAndSeveralLineCells)
{
    Page p;
    int forms = 0;
    ReviewRows rows = tableOf(3, forms);
    const QString name25 = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXY");
    rows.cell = [&](int r, int c) -> QString {
        // Row 0 has exactly 25 characters and is kept whole. Row 1 has 23 letters and three dots,
        // 26 in all, so it is cut to its first 22, ending at "V".
        if (c == 1)
            return r == 0 ? name25 : r == 1 ? QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVW...") : QStringLiteral("Ab");
        // Carriage returns separate the lines of a cell.
        if (c == 4)
            return QStringLiteral("3/23   0.55\r3/22   0.50\r    10.00%");
        return QString();
    };
    PrintReport(p.g, rows);
    // 25 characters print whole in one piece or wrapped; longer ones as their first 22.
    QString row0, row1;
    // Joins the pieces drawn at the name column's x, sorted into rows by the 35-unit band they
    // fall in, so the result is the same whether or not a name was wrapped.
    for (const PrintOp& o : p.ops)
        if (o.kind == PrintOp::Text && o.x1 == 36) {
            if (o.y1 >= 105 && o.y1 < 140)
                row0 += o.text;
            else if (o.y1 >= 140 && o.y1 < 175)
                row1 += o.text;
        }
    EXPECT_EQ(row0, name25);
    EXPECT_EQ(row1, "ABCDEFGHIJKLMNOPQRSTUV");
    const auto first = textsOf(p.ops, "3/23   0.55");
    const auto third = textsOf(p.ops, "    10.00%");
    ASSERT_EQ(first.size(), 3u);
    ASSERT_EQ(third.size(), 3u);
    EXPECT_EQ(first[0].x1, 145);
    EXPECT_EQ(first[0].y1, 105);
    // The third line sits two text heights below the first, with half a unit of slack.
    EXPECT_GT(third[0].y1, first[0].y1 + 2 * p.g.textHeight() - 0.5);
}

TEST(ReviewRows, WrappedTextBreaksBetweenWords)
{
    Page p;
    // No form has run on this page, so the font is set here; both the wrapping and the width
    // checks below depend on it.
    p.g.setFamily(QStringLiteral("Arial"));
    p.g.setSize(8);
    // The width of 59 is the room from the name's x of 36 to the column rule at 95.
    DrawTextLines(p.g, QStringLiteral("General Widget Holdings Co"), 36, 105, 59);
    ASSERT_GE(p.ops.size(), 2u);
    QStringList pieces;
    for (const PrintOp& o : p.ops) {
        pieces << o.text;
        EXPECT_EQ(o.x1, 36);
        EXPECT_LE(p.g.stringWidth(o.text), 59.0 + 0.001) << o.text.toStdString();
    }
    // Joining with single spaces restores the text only if each break replaced a space; a break
    // inside a word would add one.
    EXPECT_EQ(pieces.join(QLatin1Char(' ')), "General Widget Holdings Co");
    EXPECT_EQ(p.ops[0].y1, 105);
    EXPECT_GT(p.ops[1].y1, 105);
}

TEST(ComparisonForm, TitleFrameAndFiveColumnRules)
{
    Page p(720, 540);
    // Settings unlike the defaults, so the checks at the end can tell whether the form gave them
    // back.
    p.g.setColor(qRgb(0, 0, 255));
    p.g.setItalic(true);
    std::array<int, 20> TT{};
    PrintComparisonForm(p.g, TT, {" ", "   AAA", " "}, QStringLiteral("3/15/24"));
    // From index 8 on, each position is 5 more than in the review form, for example 389 against
    // 384; the earlier ones are specific to this form.
    const int expected[18] = {20, 100, 130, 160, 190, 220, 250, 280, 389, 422, 455, 474, 521, 560, 596, 630, 660, 693};
    for (int k = 0; k < 18; ++k)
        EXPECT_EQ(TT[size_t(k)], expected[k]) << k;
    const auto title = textsOf(p.ops, "Stock Comparison");
    ASSERT_EQ(title.size(), 1u);
    EXPECT_EQ(title[0].family, "Times");
    EXPECT_EQ(title[0].size, 36);
    EXPECT_TRUE(title[0].bold);
    EXPECT_EQ(title[0].x1, 30);
    EXPECT_TRUE(textsOf(p.ops, "PAR").empty());
    ASSERT_EQ(textsOf(p.ops, "   AAA").size(), 1u);
    EXPECT_EQ(textsOf(p.ops, "   AAA")[0].x1, 100);
    EXPECT_EQ(textsOf(p.ops, "Est.")[0].x1, 162);
    EXPECT_EQ(textsOf(p.ops, "Comp.")[0].x1, 629);
    const auto date = textsOf(p.ops, "3/15/24");
    ASSERT_EQ(date.size(), 1u);
    EXPECT_NEAR(date[0].x1 + p.g.stringWidth("3/15/24"), 710, 0.001);

    EXPECT_TRUE(hasLine(p.ops, 17, 51, 710, 51));
    EXPECT_TRUE(hasLine(p.ops, 17, 51, 17, 510));
    EXPECT_TRUE(hasLine(p.ops, 710, 51, 710, 510));
    EXPECT_TRUE(hasLine(p.ops, 17, 510, 710, 510));
    EXPECT_TRUE(hasLine(p.ops, 17, 81, 710, 81));
    int rules = 0;
    // Counts vertical lines other than the frame's sides at 17 and 710.
    for (const PrintOp& o : linesOf(p.ops))
        if (o.x1 == o.x2 && o.x1 != 17 && o.x1 != 710) {
            ++rules;
            EXPECT_EQ(o.y2, 510);
        }
    EXPECT_EQ(rules, 5);
    // The form keeps the colour and italic it was given.
    EXPECT_EQ(p.g.color(), qRgb(0, 0, 255));
    EXPECT_TRUE(p.g.italic());
    EXPECT_EQ(p.g.family(), "Arial");
    EXPECT_EQ(p.g.penHeight(), 1);
}

TEST(ComparisonRows, RowsThroughTheStockCountOnOnePage)
{
    Page p;
    int forms = 0;
    // Rows run from 0 through the stock count inclusive, so one stock prints rows 0 and 1: 2 * 6
    // columns = 12 texts, and "r2c0" must not appear.
    ReviewRows rows = tableOf(1, forms);
    rows.columns = 6;
    rows.numpages = 1;
    PrintComparisonReport(p.g, rows);
    QStringList texts;
    for (const PrintOp& o : p.ops)
        if (o.kind == PrintOp::Text)
            texts << o.text;
    // One stock: the blank top row and the first title row, six columns each.
    EXPECT_EQ(texts.size(), 12);
    EXPECT_TRUE(texts.contains("r1c5"));
    EXPECT_FALSE(texts.contains("r2c0"));
    EXPECT_EQ(textsOf(p.ops, "r1c0")[0].x1, 15);
    EXPECT_EQ(textsOf(p.ops, "r1c1")[0].x1, 37);
    EXPECT_EQ(textsOf(p.ops, "r1c0")[0].y1, 140);
    EXPECT_EQ(forms, 0);

    Page none;
    // Zero pages prints nothing, even though the table still has a stock.
    rows.numpages = 0;
    PrintComparisonReport(none.g, rows);
    EXPECT_TRUE(none.ops.empty());
}

TEST(ComparisonRows, TheFifteenthColumnPrintsNarrow)
{
    Page p;
    int forms = 0;
    // With no stocks, row 0 is still printed, which is enough to compare neighbouring columns.
    ReviewRows rows = tableOf(0, forms);
    PrintComparisonReport(p.g, rows);
    const auto narrow = textsOf(p.ops, "r0c14");
    ASSERT_EQ(narrow.size(), 1u);
    EXPECT_EQ(narrow[0].family, "Arial Narrow");
    EXPECT_EQ(narrow[0].size, 7);
    EXPECT_EQ(narrow[0].x1, 595);
    // The next column is back in the normal font, so the narrow one applies to a single cell and
    // does not leak into those after it.
    EXPECT_EQ(textsOf(p.ops, "r0c15")[0].family, "Arial");
    EXPECT_EQ(textsOf(p.ops, "r0c15")[0].size, 8);
}
