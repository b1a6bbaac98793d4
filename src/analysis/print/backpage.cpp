// SPDX-License-Identifier: GPL-3.0-or-later
// The back page: the header, sections 2 to 5 and the footer. Every value is the text a control
// of the completed form shows.
#include "engine/evaluation/formview.h"
#include "analysis/print/printpages.h"
#include "controls/print/printsurface.h"
#include "analysis/print/twopageprint.h"
#include "engine/record/ssgrecord.h"
#include "engine/core/numtext.h"

#include <array>

using namespace printpages;

namespace {

// Draws the back page at fixed coordinates, from texts of the completed form and a few values of
// the state and the record. PrintBack() makes one BackPage over the context and the surface and
// runs its parts from the top of the page down. The parts share that surface, so size, weight,
// colour, underline and pen height carry over from one to the next. A part therefore sets what it
// relies on after its title, and styles such as underline are switched off again after use.
constexpr int LM = 35;
constexpr int RM = 45;
constexpr int LS = 11;
constexpr int S2T = 60;
// Distance between neighbouring columns of the section 2 table; its last two columns are wider and
// have offsets of their own.
constexpr int CP = 32;
constexpr int S3T = 140;
// Sections 4 and 5 and the footer hang from section 3: S4T is 140 + 200 = 340 and S4B is 140 + 215
// = 355. Changing S3T moves everything below section 2.
constexpr int S4T = S3T + 200;
constexpr int S4B = S3T + 215;

struct BackPage {
    const TwoPageContext& c;
    PrintSurface& g;
    // Page width, 0 until PrintBack() sets it. The header, the rules and the right-hand edges are
    // computed from it, so it must be set before any part is drawn.
    int PW = 0;

    QString text(const char* name) const { return c.form.text(QString::fromLatin1(name)); }
    // Height of text line n below S4B: row(3) is 355 + 3 * 11 = 388. It takes whole lines, so half
    // lines are written out as S4B + 22.5 * LS.
    static double row(int n) { return double(S4B + n * LS); }

    // Leaves bold on, size 11, dark green and a pen height of 2. The caller has to set its own
    // colour, size and weight before drawing its text.
    void section(const QString& title, double y, double ruleY)
    {
        g.setSize(11);
        g.setColor(kBlue);
        g.setBold(true);
        g.drawText(title, LM, y);
        g.setColor(kDarkGreen);
        g.setPenHeight(2);
        g.drawLine(LM, ruleY, PW - RM + 5, ruleY);
    }

    // Measures `t` in the font set at the moment of the call, so size and weight must be chosen
    // first. With edge 500, a text 40 wide starts at 460; a longer one grows to the left.
    void rightAligned(const QString& t, double edge, double y) { g.drawText(t, edge - g.stringWidth(t), y); }

    void header();
    void section2();
    void section3();
    void section4();
    void zones();
    void section5();
};

// Right-aligned to the margin on the same height as the title of section 2, S2T - 10 = 50, which
// starts at the left margin. A long company name therefore grows towards that title.
void BackPage::header()
{
    // Laid out for Arial, the family the front page leaves; printed alone it takes it too.
    g.setFamily(QStringLiteral("Arial"));
    g.setColor(kBlack);
    g.setSize(10);
    const QString h = text("efCompanyName") + QStringLiteral("  (") + text("efTickerSymbol") + QStringLiteral(")") +
                      QStringLiteral("  -  ") + text("efSourceDate");
    g.drawText(h, PW - RM - toInt(g.stringWidth(h)), S2T - 10);
}

void BackPage::section2()
{
    section(QStringLiteral("2  EVALUATING MANAGEMENT"), S2T - 10, S2T - 6);
    g.setBold(false);
    g.setColor(kBlack);
    g.setSize(8);
    const std::pair<const char*, int> captions[] = {{"% Pretax Profit on Sales", 23},
                                                    {"(Net Before Tax/Sales)", 31},
                                                    {"% Earned on Invested", 43},
                                                    {"Capital (EPS/Book Val)", 52},
                                                    {"% Debt to Equity", 69}};
    for (const auto& [t, dy] : captions)
        g.drawText(QString::fromLatin1(t), LM + 3, S2T + dy);

    g.setSize(9);
    const QString list = QStringLiteral("lbSection2");
    // Rows 0 to 2 hold the widths of the cells, row 3 those of the headings. They are taken at
    // size 9, the size the table is drawn in.
    std::array<std::array<int, 12>, 4> widths{};
    for (int col = 0; col < 12; ++col) {
        for (int r = 0; r < 3; ++r)
            widths[r][col] = toInt(g.stringWidth(c.form.cell(list, r, col)));
        widths[3][col] = toInt(g.stringWidth(c.form.heading(list, col)));
    }
    const int rowY[] = {S2T + 27, S2T + 48, S2T + 69};
    // The last column takes its words from the state, not from the list's cells; the order matches
    // rowY.
    const QString* trends[] = {&c.state.salesarrow, &c.state.capitalarrow, &c.state.debtarrow};
    for (int col = 0; col < 12; ++col) {
        g.setColor(kBlack);
        const QString head = c.form.heading(list, col);
        if (col < 10) {
            // Right edge of the column, 6 short of the grid line after it: column 0 ends at 35 +
            // 120 = 155 and its line is at 35 + 94 + 32 = 161.
            const int edge = LM + 120 + col * CP;
            g.drawText(head, edge - widths[3][col], S2T + 10);
            for (int r = 0; r < 3; ++r)
                g.drawText(c.form.cell(list, r, col), edge - widths[r][col], rowY[r]);
        } else if (col == 10) {
            // Column 10 runs from 449 to 495, 46 wide instead of 32, so its edges do not follow
            // the formula above: the heading ends at 486 and the cells at 484.
            g.drawText(head, LM + 131 + 10 * CP - widths[3][col], S2T + 10);
            for (int r = 0; r < 3; ++r)
                g.drawText(c.form.cell(list, r, col), LM + 129 + 10 * CP - widths[r][col], rowY[r]);
        } else {
            g.drawText(head, LM + 124 + 11 * CP - widths[3][col] / 2.0, S2T + 10);
            for (int r = 0; r < 3; ++r) {
                const QString& t = *trends[r];
                // -1 means nothing is left to draw. NMF is drawn in its own branch and keeps -1,
                // so it is not drawn twice; an empty or unknown word prints nothing.
                int x = -1;
                if (t == QLatin1String("UP"))
                    x = LM + 120 + 11 * CP;
                else if (t == QLatin1String("DOWN"))
                    x = LM + 112 + 11 * CP;
                else if (t == QLatin1String("FLAT"))
                    x = LM + 115 + 11 * CP;
                else if (t == QLatin1String("NMF"))   // no trend: centred as the heading is
                    g.drawText(t, LM + 124 + 11 * CP - toInt(g.stringWidth(t)) / 2.0, rowY[r]);
                if (x >= 0)
                    g.drawText(t, x, rowY[r]);
            }
        }
    }

    g.setColor(kDarkGreen);
    g.setPenHeight(1);
    const int right = PW - RM;
    // The top line starts at the first column, not at the margin, because the space above the
    // captions has no box. The left edge likewise starts 14 lower.
    g.drawLine(LM + 94, S2T, right, S2T);
    for (int dy : {14, 34, 55, 76})
        g.drawLine(LM, S2T + dy, right, S2T + dy);
    g.drawLine(LM, S2T + 14, LM, S2T + 76);
    // Closes the wider column 10, which the evenly spaced lines of the loop below cannot do: they
    // stop at 35 + 94 + 320 = 449.
    g.drawLine(LM + 108 + 11 * CP, S2T, LM + 108 + 11 * CP, S2T + 76);
    g.drawLine(right, S2T, right, S2T + 76);
    for (int col = 0; col <= 10; ++col)
        g.drawLine(LM + 94 + col * CP, S2T, LM + 94 + col * CP, S2T + 76);
}

void BackPage::section3()
{
    section(QStringLiteral("3  PRICE & EARNINGS HISTORY"), S3T + 18, S3T + 24);
    g.setBold(false);
    g.setSize(9);
    g.setColor(kBlack);
    g.drawText(QStringLiteral("Current Price: ") + text("efCurrentPrice"), LM, S3T + 40);
    g.drawText(text("st52weekHigh"), LM + 200, S3T + 40);
    g.drawText(text("st52WeekLow"), LM + 400, S3T + 40);

    // The two ratios stand in the strip between gridBottom, 262 + 25.3 = 287.3, and boxBottom, 262
    // + 38.5 = 300.5; this line is at 297.2. The next two texts fall below the box.
    const double peLine = S3T + 122 + 3.2 * LS;
    g.drawText(QStringLiteral("Average Price Earnings Ratio: ") + text("stAvePE"), LM + 5, peLine);
    g.drawText(QStringLiteral("Current Price Earnings Ratio: ") + text("stCurrentPE"), LM + 290, peLine);
    g.drawText(text("stCurrentRatio"), LM + 265, S3T + 122 + 4.4 * LS);
    g.drawText(text("stprojratio"), LM + 265, S3T + 122 + 5.5 * LS);

    const int right = PW - RM;
    const double boxBottom = S3T + 122 + 3.5 * LS;
    const double gridBottom = S3T + 122 + 2.3 * LS;
    g.setColor(kDarkGreen);
    g.setPenHeight(1);
    g.drawLine(LM, S3T + 44, right, S3T + 44);
    g.drawLine(LM, S3T + 59, right, S3T + 59);
    g.drawLine(LM, S3T + 44, LM, boxBottom);
    g.drawLine(right, S3T + 44, right, boxBottom);
    g.setPenHeight(2);
    g.drawLine(LM, S3T + 122, right, S3T + 122);
    g.setPenHeight(1);
    for (double y : {S3T + 122 + 1.2 * LS, gridBottom, boxBottom})
        g.drawLine(LM, y, right, y);
    for (int dx : {45, 105, 167, 220})
        g.drawLine(LM + dx, S3T + 44, LM + dx, gridBottom);
    // Goes on to boxBottom, unlike the other inner lines, and so parts the average ratio from the
    // current one, which starts 5 to its right.
    g.drawLine(LM + 285, S3T + 44, LM + 285, boxBottom);
    for (int dx : {340, 400, 443})
        g.drawLine(LM + dx, S3T + 44, LM + dx, gridBottom);

    g.setBold(false);
    const std::pair<const char*, int> headings[] = {{"Year", 10},    {"High Price", 52}, {"Low Price", 112},
                                                    {"EPS", 185},    {"PE High", 235},   {"PE Low", 295},
                                                    {"Dividend", 352}, {"Payout", 407},  {"High Yield", 447}};
    for (const auto& [t, dx] : headings)
        g.drawText(QString::fromLatin1(t), LM + dx, S3T + 55);

    const QString grid = QStringLiteral("ssGrid");
    std::array<std::array<int, 10>, 6> widths{};
    for (int r = 0; r < 5; ++r)
        for (int col = 0; col < 9; ++col)
            widths[r][col] = toInt(g.stringWidth(c.form.cell(grid, r, col)));

    g.setColor(kBlack);
    g.setSize(9);
    // Sets colour and italics together, so each call fully replaces the style of the one before.
    const auto style = [&](bool leftOut) {
        g.setColor(leftOut ? kRed : kBlack);
        g.setItalic(leftOut);
    };
    for (int r = 0; r < 5; ++r) {
        // Row 0 is at 140 + 58 + 11 = 209 and row 4 at 253, above the thick line at 262. A sixth
        // row would run into the totals.
        const double y = S3T + 58 + (r + 1) * LS;
        // The five grid rows are entries 6 to 10 of DontPlot, so the vector or array behind it
        // must reach index 10.
        const bool leftOut = c.state.DontPlot[size_t(r + 6)];
        style(leftOut);
        g.drawText(c.form.cell(grid, r, 0), LM + 10, y);
        // The leading 0 is a filler that lets columns 1 to 3 index the array directly.
        const int edges[] = {0, LM + 88, LM + 147, LM + 202};
        for (int col = 1; col <= 3; ++col)
            g.drawText(c.form.cell(grid, r, col), edges[col] - widths[r][col], y);
        const int peEdges[] = {LM + 265, LM + 325};
        for (int col = 4; col <= 5; ++col) {
            // A tagged PE cell is printed in red italics even when its row is not left out, so the
            // style is chosen for each cell. The row's own style is set again after the loop.
            style(leftOut || c.form.cellTag(grid, r, col));
            g.drawText(c.form.cell(grid, r, col), peEdges[col - 4] - widths[r][col], y);
        }
        style(leftOut);
        // Columns 6 to 8 are left-aligned: these are starting positions, and the measured widths
        // are not used.
        const int lefts[] = {LM + 360, LM + 415, LM + 468};
        for (int col = 6; col <= 8; ++col)
            g.drawText(c.form.cell(grid, r, col), lefts[col - 6], y);
    }
    // Without this the totals would take the red italics of the last row when that row is left
    // out.
    style(false);
    g.setSize(9);

    const double totalY = S3T + 122 + LS;
    const double aveY = S3T + 123 + 2 * LS;
    g.drawText(QStringLiteral("TOTAL"), LM + 5, totalY);
    g.drawText(QStringLiteral("AVE"), LM + 8, aveY);
    rightAligned(text("stTotalHigh"), LM + 88, totalY);
    rightAligned(text("stTotalLow"), LM + 147, totalY);

    const bool weighted = c.form.visible(QStringLiteral("w1"));
    // The mark is part of the right-aligned text, so it extends to the left and the figures stay
    // in their column. Mark and red apply to the two PE averages; black returns before the price
    // averages.
    const QString mark = weighted ? QStringLiteral("(w) ") : QString();
    g.setColor(weighted ? kRed : kBlack);
    rightAligned(mark + text("stAveHighPE"), LM + 265, aveY);
    rightAligned(mark + text("stAveLowPE"), LM + 325, aveY);
    g.setColor(kBlack);
    rightAligned(text("stAveHighPrice"), LM + 88, aveY);
    rightAligned(text("stAveLowPrice"), LM + 146, aveY);
    g.drawText(text("stAvePayout"), LM + 415, aveY);
}

// Pieces of one line drawn one after another from the left margin; values underlined, and the
// user's own values (their field in exact red) in red italics.
struct InlineLine {
    PrintSurface& g;
    const FormView& form;
    double y;
    // Where the next piece starts, counted from the left margin; piece() moves it on by the width
    // just drawn.
    int offset = 0;

    void piece(const QString& t)
    {
        g.drawText(t, LM + offset, y);
        offset = toInt(offset + g.stringWidth(t));
    }
    // The style is set before piece() so that the italic width is what moves the offset.
    // Afterwards the line is upright, black and not underlined again, ready for a plain piece.
    // Without a markedField the colour test is skipped, as for the projected high price.
    void value(const QString& t, const QString& markedField = {})
    {
        g.setUnderline(true);
        if (!markedField.isEmpty() && QRgb(form.textColor(markedField)) == kRed) {
            g.setItalic(true);
            g.setColor(kRed);
        }
        piece(t);
        g.setItalic(false);
        g.setColor(kBlack);
        g.setUnderline(false);
    }
};

// Each price calculation is one InlineLine, so a longer figure pushes the rest of its line to the
// right. The low prices under them are right-aligned to 313 and 463 instead, which keeps their
// figures in columns.
void BackPage::section4()
{
    const QString spacer = QStringLiteral("  ");
    section(QStringLiteral("4  EVALUATING BUY, HOLD, & SELL"), S4T, S4T + 3);
    g.setColor(kBlack);
    g.setSize(9);
    g.setBold(true);
    g.drawText(text("StaticTextA"), LM, S4T + 15);
    g.setBold(false);

    const auto field = [&](const char* name) { return text(name); };
    InlineLine high{g, c.form, double(S4T + 2 * LS + 6)};
    high.piece(QStringLiteral("Ave High PE  "));
    // The spacers belong to the value, so the underline runs on beyond the figure at both ends.
    high.value(spacer + field("efAveHighPE") + spacer, QStringLiteral("efAveHighPE"));
    high.piece(QStringLiteral("  X  Estimated High Earnings/Share   "));
    high.value(spacer + field("efProjEPS") + spacer, QStringLiteral("efProjEPS"));
    high.piece(QStringLiteral("     Projected High Price =      $"));
    high.value(spacer + spacer + field("efHighPrice") + spacer + spacer);

    g.setBold(true);
    g.drawText(text("StaticTextB"), LM, row(3));
    g.setBold(false);
    InlineLine low{g, c.form, row(4)};
    low.piece(text("stLowAvePE") + spacer);
    low.value(spacer + field("efAveLowPE") + spacer, QStringLiteral("efAveLowPE"));
    low.piece(QStringLiteral("    X    Estimated Low Earnings/Share    "));
    low.value(spacer + field("efLowEPS") + spacer, QStringLiteral("efLowEPS"));
    low.piece(QStringLiteral("   =        $"));
    low.value(SP(3) + field("efCalcLow") + SP(3));

    const QString dollar = QStringLiteral("  $");
    rightAligned(text("stAveLow") + dollar + field("efAveLowPrice"), LM + 278, row(5));
    rightAligned(text("stPriceVariant") + dollar + field("efPriceVariant"), LM + 428, row(5));
    rightAligned(text("stSevereLow") + dollar + field("efSevereLow"), LM + 278, row(6));
    const QString support = field("efDivSupport");
    if (!support.isEmpty()) {
        rightAligned(text("stDivSupport") + dollar + support, LM + 278, row(7));
    } else {
        // A blank to fill in by hand, with the label ending where the underline begins.
        g.setUnderline(true);
        const QString blank = SP(10);
        rightAligned(blank, LM + 278, row(7));
        // With a blank 30 wide, the underline covers 283 to 313 and the label ends at 283.
        const int b = toInt(g.stringWidth(blank));
        g.setUnderline(false);
        rightAligned(text("stDivSupport") + dollar, LM + 278 - b, row(7));
    }

    const QString selected = text("stSelectedLow");
    // Placed from the right edge of the page, and the underlined price follows at the measured end
    // of the label.
    g.drawText(selected, PW - 250, row(8));
    const int offset = toInt(g.stringWidth(selected));
    g.setUnderline(true);
    g.drawText(SP(2) + field("efLowPrice") + SP(2), PW - 250 + offset, row(8));
    g.setUnderline(false);
}

void BackPage::zones()
{
    g.setBold(true);
    g.drawText(text("StaticTextC"), LM, row(10));
    g.setBold(false);
    g.drawText(text("stzoning"), LM, row(11));
    // Any value other than "25" prints the labels for thirds and leaves out the zoning text.
    const bool quarters = c.state.ZoningType == QLatin1String("25");
    if (quarters) {
        g.setBold(true);
        g.drawText(text("stZoningType"), 450, row(12) + 3);
        g.setBold(false);
    }
    g.setUnderline(false);
    const auto bound = [](double v) { return numtext::fmt(v, QStringLiteral("#.00")); };
    struct Zone {
        const char* label;
        const char* quarterLabel;
        QString from, to;
        const char* tag;
    };
    // Each zone starts where the one before ends. With a low of 10, BuyZone 20, HoldZone 30 and a
    // high of 40, the lines read 10 to 20, 20 to 30 and 30 to 40. The outer two prices are form
    // texts; the inner ones are state numbers and need formatting.
    const Zone zonesList[] = {
        {"Lower 1/3 = ", "Lower 1/4 = ", text("efLowPrice"), bound(c.state.BuyZone), "(Buy)"},
        {"Center 1/3 = ", "Center 1/2 = ", bound(c.state.BuyZone), bound(c.state.HoldZone), "(Hold)"},
        {"Upper 1/3 = ", "Upper 1/4 = ", bound(c.state.HoldZone), text("efHighPrice"), "(Sell)"},
    };
    for (int i = 0; i < 3; ++i) {
        const Zone& z = zonesList[i];
        const double y = row(12 + i) + 3;
        g.drawText(QString::fromLatin1(quarters ? z.quarterLabel : z.label), LM, y);
        g.setUnderline(true);
        g.drawText(SP(3) + QStringLiteral("$") + z.from + SP(3), LM + 60, y);
        g.setUnderline(false);
        // This and the two positions after it are fixed and do not follow the width of the prices.
        g.drawText(QStringLiteral("  To  "), 138, y);
        g.setUnderline(true);
        g.drawText(SP(3) + QStringLiteral("$") + z.to + SP(3), 160, y);
        g.setUnderline(false);
        g.drawText(SP(4) + QString::fromLatin1(z.tag), 210, y);
    }

    g.setBold(true);
    g.drawText(text("StaticTextD"), LM, row(17));
    g.setBold(false);

    // The up/down ratio as a fraction: the prices over and under a bar, the ratio beside it.
    const auto fraction = [&](double y, const QString& first, const QString& firstPrice, const QString& second,
                              const QString& secondPrice) {
        // Labels are size 8 and prices size 9, so each piece is measured before the size changes.
        // The returned width ends at the second label and leaves out the second price, which the
        // caller has to allow for.
        int w = 0;
        g.setSize(8);
        g.drawText(first, LM + 10 + w, y);
        w = toInt(g.stringWidth(first));
        g.setSize(9);
        g.setUnderline(true);
        const QString p1 = SP(2) + firstPrice + SP(2);
        g.drawText(p1, LM + 10 + w, y);
        w = toInt(w + g.stringWidth(p1));
        g.setUnderline(false);
        g.setSize(8);
        g.drawText(second, LM + 10 + w, y);
        w = toInt(w + g.stringWidth(second));
        g.setSize(9);
        g.setUnderline(true);
        g.drawText(SP(2) + secondPrice + SP(2), LM + 10 + w, y);
        g.setUnderline(false);
        return w;
    };
    const int w = fraction(row(18), QStringLiteral("High Price "), text("stHighPrice"), QStringLiteral(" - Current Price "),
                           text("stCurrentPrice"));
    g.setPenHeight(1);
    g.setColor(kBlack);
    g.drawLine(LM, row(18) + 6, LM + 195, row(18) + 6);
    g.setBold(true);
    // Half a line below the upper prices, at 355 + 203.5 = 558.5, which is level with the bar at
    // 559.
    const double ratioY = S4B + 18.5 * LS;
    // The second price starts at LM + w + 10, so the 60 here leaves 50 for it before the equals
    // sign.
    g.drawText(QStringLiteral(" = "), LM + w + 60, ratioY);
    g.setColor(kRed);
    // The ratio kept in the record comes first; the form's text is used when the record's line is
    // empty.
    const QString ratio = c.ssgdata.line(SSGRecord::UpDownRatio);
    g.drawText(ratio.isEmpty() ? text("stUpDown") : ratio, LM + w + 80, ratioY);
    g.setColor(kBlack);
    g.drawText(QStringLiteral(" to 1"), LM + w + 110, ratioY);
    g.drawText(text("stRecommendation"), LM + 295, ratioY);
    g.setBold(false);
    g.setSize(9);
    g.drawText(text("stPEG"), LM + 295, row(20));
    g.drawText(text("stProjPEG"), LM + 295, row(21));
    // The returned width is not needed, because the ratio has already been placed from the upper
    // line.
    fraction(S4B + 19.5 * LS, QStringLiteral("Current Price "), text("stCurrentPrice"), QStringLiteral(" - Low Price "),
             text("stLowPrice"));
    g.setSize(9);
    g.drawText(text("stRelValue"), LM + 380, row(20));
    g.drawText(text("stProjRV"), LM + 380, row(21));
}

void BackPage::section5()
{
    section(QStringLiteral("5  YIELD ANALYSIS"), row(22), S4B + 22.5 * LS);
    g.setColor(kBlack);
    g.setSize(9);
    g.setBold(false);
    g.drawText(text("stCurrentYield"), LM, row(24));
    // Printed in the colour the control has on the form; black is set again for the lines after
    // it.
    g.setColor(QRgb(c.form.textColor(QStringLiteral("st5YrYield"))));
    g.drawText(text("st5YrYield"), LM, row(25));
    g.setColor(kBlack);
    g.drawText(text("stPriceTarget"), LM, row(27));
    g.drawText(text("stAveTotReturn"), LM, row(28));
    g.drawText(text("stHeader1"), 475, row(27));
    g.drawText(text("stHeader2"), 516, row(27));
    // The labels end at 465 and the two columns of figures at 500 and 550, so the figures line up
    // whatever their length.
    rightAligned(text("stYieldLabel"), 465, row(28));
    rightAligned(text("stAppLabel"), 465, row(29));
    rightAligned(text("stRtnLabel"), 465, row(30) + 2);
    // The colour of stAveYield serves both columns of this row.
    g.setColor(QRgb(c.form.textColor(QStringLiteral("stAveYield"))));
    rightAligned(text("stAveYield"), 500, row(28));
    rightAligned(text("stAveYield1"), 550, row(28));
    g.setColor(kBlack);
    rightAligned(text("stAveReturn"), 500, row(29));
    rightAligned(text("stAppreciation"), 550, row(29));
    g.setUnderline(true);
    // Underlined blanks make the sum lines between the two addends and the result. They end 4
    // beyond the column edge, at 504 and 554, and the result row is set 2 lower to clear them.
    const QString rule = SP(12);
    const double w = g.stringWidth(rule);
    g.drawText(rule, 500 - w + 4, row(29) + 2);
    g.drawText(rule, 550 - w + 4, row(29) + 2);
    g.setUnderline(false);
    rightAligned(text("stPAR"), 500, row(30) + 2);
    rightAligned(text("stReturn"), 550, row(30) + 2);
}

} // namespace

// The header has to run first, because it sets the font family for the whole page. The footer is
// drawn last, at 355 + 34 * 11 = 729.
void PrintBack(const TwoPageContext& c, PrintSurface& g)
{
    BackPage p{c, g};
    p.PW = toInt(g.width());
    p.header();
    p.section2();
    p.section3();
    p.section4();
    p.zones();
    p.section5();
    drawFooter(c, g, LM, S4B + 34 * LS);
}
