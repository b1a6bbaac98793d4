// SPDX-License-Identifier: GPL-3.0-or-later
// Clicks on the price and earnings history grid leave years and single P/E values out of the
// averages and take them back; the cells' colours, the pointer zones and the totals box.
#include "analysis/entry/pehistorygrid.h"
#include "engine/evaluation/evalfixture.h"

#include <QImage>
#include <QPainter>

namespace {

// A click on the history grid is followed here from the cell through to the averages, using a real
// evaluation on a form in memory. `click` changes the tags, italics and `DontPlot`, then the
// evaluation recomputes and the record's flags are rewritten. Column 0 toggles a whole year,
// columns 4 and 5 toggle one high or low P/E, and other columns only trigger the recomputation.
// The evaluation and the click handler share one state, so the tests read results from either
// side. The last tests check pointer zones and painting without the fixture.
const QString kGrid = QStringLiteral("ssGrid");

// A real evaluation over a memory form working on the window's state, with the state's members
// named as the tests read them.
struct PeGrid : EvalFixture {
    // Members are initialised in the order they are declared, so `st` has to come before the
    // references bound to its members and before `g`, which is built from it.
    AnalysisState& st = cx;   // the evaluation works on the window's state itself
    std::array<bool, 16>& DontPlot = st.DontPlot;
    bool& highpechange = st.highpechange;
    bool& lowpechange = st.lowpechange;
    bool& TextHasChanged = st.TextHasChanged;
    bool& mousegrid = st.mousegrid;
    int titleMarks = 0, repaints = 0;
    PeHistoryGridContext g{record, form, st};

    PeGrid()
    {
        fiveYears("0.25");
        g.evaluate = [this](const std::function<void(Evaluation&)>& f) {
            f(eval);
        };
        g.ChangeTitle = [this] { ++titleMarks; };
        g.Repaint = [this] { ++repaints; };
        // A field's change handler runs through the window's hand-over too.
        form.onTextChange = [this](const QString& name) { g.evaluate([&](Evaluation& e) { e.TextChange(name); }); };
        // Sections 3 are filled once up front so the averages have a starting value: highs of 14,
        // 15.5, 16, 18.5 and 20 give 16.8, and lows of 10 to 14 give 12.0.
        g.evaluate([](Evaluation& e) {
            e.FillSection3();
            e.CompleteSection3();
        });
        // The setup itself can mark the state as changed, so the flag is cleared to let each test
        // see only its own clicks.
        TextHasChanged = false;
    }
    bool click(int row, int column) { return ssGrid_CellClick(g, row, column); }
    bool tag(int r, int c) const { return form.cellTag(kGrid, r, c); }
    bool italic(int r, int c) const { return form.cellItalic(kGrid, r, c); }
};

TEST_F(PeGrid, YearClickLeavesTheRowOutEverywhere)
{
    ASSERT_EQ(t("efAveHighPE"), "16.8");
    EXPECT_TRUE(click(2, 0));
    // Grid row 2 is element 8 of `DontPlot` (row + 6) but offset 7 in the record (row + 5),
    // because the array is indexed one higher than the record's years.
    EXPECT_TRUE(DontPlot[8]);
    EXPECT_TRUE(tag(2, 4));
    EXPECT_TRUE(tag(2, 5));
    for (int c = 0; c < 9; ++c)
        EXPECT_TRUE(italic(2, c)) << c;
    EXPECT_FALSE(italic(1, 0));
    EXPECT_EQ(record.line(SSGRecord::AnnualDontPlot + 7), "1");   // line 121
    // The ten flags are the five high P/Es followed by the five low ones, so leaving out row 2
    // sets positions 2 and 7.
    EXPECT_EQ(record.line(SSGRecord::OmittedPEFlags), "0,0,1,0,0,0,0,1,0,0,");
    EXPECT_EQ(titleMarks, 1);
    EXPECT_TRUE(TextHasChanged);
    EXPECT_TRUE(highpechange);
    EXPECT_TRUE(lowpechange);
    // 14, 15.5, 18.5, 20 and 10, 11, 13, 14
    EXPECT_EQ(t("efAveHighPE"), "17.0");
    EXPECT_EQ(t("stAveHighPE"), "17.0");
    // The low average does not move, since the row left out holds 12, exactly the mean.
    // `lowpechange` and the tag are what show that the low P/E was dropped.
    EXPECT_EQ(t("efAveLowPE"), "12.0");
    EXPECT_EQ(form.textColor("efAveHighPE"), 0xFF0000);
    EXPECT_EQ(ssGrid_CellTextColor(g, 2, 1), 0xFF0000);
    EXPECT_EQ(repaints, 1);
}

TEST_F(PeGrid, SecondYearClickRestoresEvenASinglePeLeftOutBefore)
{
    // The single P/E is left out first, then the year goes out and comes back. Restoring the year
    // clears both tags and does not bring back the earlier single omission.
    click(2, 4);
    click(2, 0);
    click(2, 0);
    EXPECT_FALSE(DontPlot[8]);
    EXPECT_FALSE(tag(2, 4));
    EXPECT_FALSE(tag(2, 5));
    for (int c = 0; c < 9; ++c)
        EXPECT_FALSE(italic(2, c)) << c;
    EXPECT_EQ(record.line(SSGRecord::AnnualDontPlot + 7), "0");
    EXPECT_EQ(record.line(SSGRecord::OmittedPEFlags), "0,0,0,0,0,0,0,0,0,0,");
    EXPECT_FALSE(highpechange);
    EXPECT_FALSE(lowpechange);
    EXPECT_EQ(t("efAveHighPE"), "16.8");
    EXPECT_EQ(form.textColor("efAveHighPE"), 0x000000);
}

TEST_F(PeGrid, PeClickInALeftOutYearTakesThatPeBack)
{
    click(1, 0);
    ASSERT_EQ(t("efAveHighPE"), "17.1");   // 14, 16, 18.5, 20 = 17.125
    click(1, 4);
    // The year stays out although one of its P/Es counts again. The averages follow the cell tags,
    // so 15.5 is back and the result returns to 16.8, while position 6, the row's low P/E, remains
    // flagged.
    EXPECT_TRUE(DontPlot[7]);
    EXPECT_FALSE(tag(1, 4));
    EXPECT_FALSE(italic(1, 4));
    EXPECT_TRUE(italic(1, 3));
    EXPECT_EQ(ssGrid_CellTextColor(g, 1, 4), 0x000000);
    EXPECT_EQ(ssGrid_CellTextColor(g, 1, 3), 0xFF0000);
    EXPECT_EQ(t("efAveHighPE"), "16.8");
    EXPECT_EQ(record.line(SSGRecord::OmittedPEFlags), "0,0,0,0,0,0,1,0,0,0,");
}

TEST_F(PeGrid, LeavingAPeOutMarksTheTitleTakingItBackDoesNot)
{
    click(3, 5);
    EXPECT_TRUE(tag(3, 5));
    EXPECT_TRUE(italic(3, 5));
    EXPECT_EQ(titleMarks, 1);
    EXPECT_TRUE(lowpechange);
    // 47 / 4 = 11.75, which is shown as 11.8.
    EXPECT_EQ(t("efAveLowPE"), "11.8");   // 10, 11, 12, 14
    EXPECT_EQ(t("stAveLowPE"), "11.8");
    EXPECT_EQ(t("stAvePE"), "14.3");      // (11.8 + 16.8) / 2
    // The field changed before the label, so the user's average is stored.
    EXPECT_EQ(record.line(SSGRecord::AverageLowPE), "11.8");
    EXPECT_EQ(form.textColor("efAveLowPE"), 0xFF0000);
    EXPECT_EQ(record.line(SSGRecord::OmittedPEFlags), "0,0,0,0,0,0,0,0,1,0,");

    // Cleared again so that the check after the second click cannot pass on the first click's
    // mark.
    TextHasChanged = false;
    click(3, 5);
    EXPECT_FALSE(tag(3, 5));
    EXPECT_FALSE(italic(3, 5));
    EXPECT_EQ(titleMarks, 1);
    EXPECT_TRUE(TextHasChanged);   // the field's own change handler
    EXPECT_FALSE(lowpechange);
    EXPECT_EQ(form.textColor("efAveLowPE"), 0x000000);
    EXPECT_EQ(t("efAveLowPE"), "12.0");
    EXPECT_EQ(record.line(SSGRecord::OmittedPEFlags), "0,0,0,0,0,0,0,0,0,0,");
}

TEST_F(PeGrid, AverageRuleSkipsUnusableCellsAndNudgesFivesUp)
{
    struct Case {
        std::array<const char*, 4> cells;   // rows 0..3; row 4 holds 99 and is clicked out
        const char* shown;
    };
    // Only positive numbers enter the average: 20 and 10 with two unusable cells give 30 / 2 =
    // 15.0, and a column with none gives .0. A five in the second decimal goes up, so 16.25 shows
    // as 16.3.
    const Case cases[] = {
        {{"16.25", "16.25", "16.25", "16.25"}, "16.3"},
        {{"16.35", "16.35", "16.35", "16.35"}, "16.4"},
        {{"16.34", "16.34", "16.34", "16.34"}, "16.3"},
        {{"15", "15", "15", "15"}, "15.0"},
        {{"20", "NMF", " ", "10"}, "15.0"},
        {{"NMF", "", "0", "-3"}, ".0"},
        {{"abc", "12", "-12", "18"}, "15.0"},
    };
    for (int column : {4, 5})
        for (const Case& c : cases) {
            for (int r = 0; r < 4; ++r) {
                form.setCell(kGrid, r, column, QString::fromLatin1(c.cells[size_t(r)]));
                form.setCellTag(kGrid, r, column, false);
            }
            form.setCell(kGrid, 4, column, "99");
            // The click toggles, so row 4 must start untagged in each case. A tag left from the
            // case before would bring 99 back in, and four cells of 15 would then average 31.8.
            form.setCellTag(kGrid, 4, column, false);
            click(4, column);
            const char* field = column == 4 ? "efAveHighPE" : "efAveLowPE";
            EXPECT_EQ(t(field), c.shown) << column << " " << c.cells[0];
        }
}

TEST_F(PeGrid, OtherColumnsOnlyRecomputeRepaintAndRewriteTheFlags)
{
    // Text that is no flag list shows that the line is rebuilt from the grid and not edited in
    // place.
    record.setLine(SSGRecord::OmittedPEFlags, "garbage");
    const auto listener = form.onTextChange;
    // The listener is taken off while the two fields are set, so blanking the high price starts no
    // evaluation of its own. It is put back before the clicks.
    form.onTextChange = nullptr;
    set("efHighPrice", "");
    set("efProjEPS", "2.00");
    form.onTextChange = listener;
    for (int column : {1, 3, 7}) {
        EXPECT_TRUE(click(0, column));
        EXPECT_FALSE(tag(0, 4));
        EXPECT_FALSE(italic(0, column));
    }
    EXPECT_EQ(titleMarks, 0);
    EXPECT_FALSE(DontPlot[6]);
    EXPECT_EQ(repaints, 3);
    EXPECT_EQ(record.line(SSGRecord::OmittedPEFlags), "0,0,0,0,0,0,0,0,0,0,");
    // Sections 3 to 5 ran: the forecast high price is back.
    EXPECT_FALSE(t("efHighPrice").isEmpty());
}

TEST_F(PeGrid, TextColours)
{
    struct Case {
        int row, column;
        const char* text;
        bool yearOut, tagged;
        int colour;
    };
    // Outside the P/E columns, NMF or a left-out year turns the text red. Columns 4 and 5 look
    // only at the cell's own tag, so a P/E taken back in a left-out year stays black.
    const Case cases[] = {
        {0, 1, "NMF", false, false, 0xFF0000}, {0, 1, "12.0", false, false, 0x000000},
        {0, 3, "1.00", true, false, 0xFF0000}, {0, 4, "NMF", false, false, 0x000000},
        {0, 4, "14.0", true, false, 0x000000}, {0, 4, "14.0", false, true, 0xFF0000},
        {0, 5, "10.0", false, true, 0xFF0000}, {0, 5, "10.0", true, false, 0x000000},
    };
    for (const Case& c : cases) {
        DontPlot[size_t(c.row + 6)] = c.yearOut;
        form.setCell(kGrid, c.row, c.column, QString::fromLatin1(c.text));
        form.setCellTag(kGrid, c.row, c.column, c.tagged);
        // Asking for the colour of a tagged cell in column 5 also turns the low average field red,
        // so the field is reset before each case.
        form.setTextColor("efAveLowPE", 0x000000);
        EXPECT_EQ(ssGrid_CellTextColor(g, c.row, c.column), c.colour) << c.column << " " << c.text;
        const bool lowFieldRed = c.column == 5 && c.tagged;
        EXPECT_EQ(form.textColor("efAveLowPE"), lowFieldRed ? 0xFF0000 : 0x000000) << c.column;
    }
}

TEST(PeGridPointer, ClickablePlacesAreTheYearAndPeColumnsBelowTheHeader)
{
    struct Case {
        double x, y;
        bool clickable;
    };
    // The x limits fit a column width of 719 / 9 = 79 in whole pixels: the year zone ends at 80,
    // and the P/E zone runs from 4 x 79 + 1 = 317 to 6 x 79 + 1 = 475. Vertically, 13 to 102 are
    // accepted.
    const Case cases[] = {
        {10, 50, true},   {80, 50, true},   {81, 50, false},  {200, 50, false}, {316, 50, false},
        {317, 50, true},  {475, 50, true},  {476, 50, false}, {600, 50, false}, {10, 12, false},
        {10, 13, true},   {10, 102, true},  {10, 103, false}, {0, 50, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ssGridClickable(c.x, c.y, 719, 107), c.clickable) << c.x << "," << c.y;
}

TEST(TotalsBox, BandsAverageCellsAndLines)
{
    QImage image(719, 46, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The inner block ends the painter before any pixel of the image is read.
        QPainter p(&image);
        Canvas7_Paint(p, 719, 46);
    }
    const QRgb back = qRgb(0xED, 0xF3, 0xFE), yellow = qRgb(0xF6, 0xFF, 0xA3), black = qRgb(0, 0, 0);
    struct Case {
        int x, y;
        QRgb colour;
    };
    // c = 79, b = 15
    const Case cases[] = {
        {40, 7, back},     {120, 22, yellow}, {200, 22, yellow}, {280, 22, back},  {350, 22, yellow},
        {430, 22, yellow}, {500, 22, back},   {600, 22, yellow}, {40, 40, back},   {0, 20, black},
        {718, 20, black},  {40, 15, black},   {40, 30, black},   {79, 7, black},   {632, 22, black},
        {79, 38, back},    {359, 38, black},  {40, 45, black},
    };
    for (const Case& c : cases)
        EXPECT_EQ(image.pixel(c.x, c.y), c.colour) << c.x << "," << c.y;
}

} // namespace
