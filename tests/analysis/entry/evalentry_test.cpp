// SPDX-License-Identifier: GPL-3.0-or-later
// The Analysis tab's evaluation inputs over a memory form with the real evaluation: header
// clicks of the management table, the low- and high-price fields, the current dividend and
// the average-payout box.
#include "analysis/entry/evalentry.h"
#include "engine/evaluation/evalfixture.h"

namespace {

const QString kGrid = QStringLiteral("ssGrid");
constexpr int Red = 0xFF0000;
constexpr int Black = 0x000000;

// A real evaluation working on the window's state, with the state's members named as the
// tests read them.
struct EvalEntry : EvalFixture {
    // These references come first because members initialise in declaration order: each of the
    // flags below binds to a member of st, and g is built from it. Moving st below them would bind
    // them through a reference that is not yet set.
    AnalysisState& st = cx;   // the evaluation works on the window's state itself
    std::array<bool, 16>& DontPlot = st.DontPlot;
    bool& highpechange = st.highpechange;
    bool& lowpechange = st.lowpechange;
    bool& highepschange = st.highepschange;
    bool& lowepschange = st.lowepschange;
    bool& TextHasChanged = st.TextHasChanged;
    QString title = QStringLiteral("Acme");
    int repaints = 0;
    EvalEntryContext g{record, form, st};

    EvalEntry()
    {
        // The callback runs at once on the fixture's own evaluation, so its effects on form,
        // record and state are complete when the handler returns and can be checked on the next
        // line.
        g.evaluate = [this](const std::function<void(Evaluation&)>& f) {
            f(eval);
        };
        // The star goes on once: a title that already starts with it is left alone, so several
        // edits in a row still give "*Acme".
        g.ChangeTitle = [this] {
            if (!title.startsWith(u'*'))
                title = u'*' + title;
        };
        g.Repaint = [this] { ++repaints; };
        // The fields' change handlers: the evaluation's, and the dividend's own.
        form.onTextChange = [this](const QString& name) {
            // The name is compared without regard to case. The dividend goes to its own handler,
            // every other field to the evaluation, so setting a field in a test already runs its
            // recomputation before any key or focus handler is called.
            if (name.compare(QLatin1String("efDividend"), Qt::CaseInsensitive) == 0)
                efDividend_TextChange(g);
            else
                g.evaluate([&](Evaluation& e) { e.TextChange(name); });
        };
    }

    // Five years with EPS 1.00 (P/E high 16.8, low 12.0 on average), the sections filled as
    // showing the Analysis tab fills them.
    void analysisTab(const char* dividend = "")
    {
        fiveYears(dividend);
        // Offset 9 is the latest year's EPS line, the one the low-EPS tests below compare against.
        record.setLine(SSGRecord::AnnualEPS + 9, "1.00");
        set("efCurrentPrice", "20");
        g.evaluate([](Evaluation& e) {
            e.FillSection2();
            e.FillSection3();
            e.CompleteSection3();
        });
        // Cleared last, so that a test sees the flag raised by its own steps and not by this
        // setup.
        TextHasChanged = false;
    }
    // Rows 0 to 4 of this grid stand for the five latest years, which are columns 5 to 9 of the
    // management table.
    bool tag(int r, int c) const { return form.cellTag(kGrid, r, c); }
    bool italic(int r, int c) const { return form.cellItalic(kGrid, r, c); }
    QString line(int n) const { return record.line(n); }
};

// ---------------------------------------------------------------- management table

TEST_F(EvalEntry, HeaderClickOnALatestYearLeavesItOutOfEverySectionButTheRecord)
{
    // Table column 7 is the year 2017. It maps to DontPlot[8], one higher than the column, and to
    // history row 2, since the five-year grid starts at column 5 (7 - 5 = 2).
    analysisTab();
    ASSERT_EQ(t("efAveHighPE"), "16.8");
    EXPECT_TRUE(lbSection2_SortColumn(g, 7));
    EXPECT_TRUE(DontPlot[8]);
    EXPECT_EQ(form.heading("lbSection2", 7), "(2017)");
    // Two cells of the row are tagged, while the italics run over all nine of its cells.
    EXPECT_TRUE(tag(2, 4));
    EXPECT_TRUE(tag(2, 5));
    for (int c = 0; c < 9; ++c)
        EXPECT_TRUE(italic(2, c)) << c;
    // A neighbouring row is checked as well, so that italics spreading over the whole grid would
    // not pass.
    EXPECT_FALSE(italic(1, 0));
    // 14, 15.5, 18.5, 20 and 10, 11, 13, 14
    EXPECT_EQ(t("stAveHighPE"), "17.0");
    // The user's field follows the table's new average: 68 / 4 = 17.0, where all five years gave
    // 84 / 5 = 16.8. It turns red although nobody typed in it.
    EXPECT_EQ(t("efAveHighPE"), "17.0");
    EXPECT_EQ(t("efAveLowPE"), "12.0");
    EXPECT_EQ(form.textColor("efAveHighPE"), Red);
    // Both flags go up, even though the low average stays at 12.0: the year left out has a low of
    // 12, so 60 / 5 and 48 / 4 agree. The flag therefore does not depend on the average having
    // moved.
    EXPECT_TRUE(highpechange);
    EXPECT_TRUE(lowpechange);
    EXPECT_EQ(t("efHighPrice"), "") << "no EPS: no forecast high price, rather than one of 0";
    EXPECT_EQ(repaints, 1);
    // Not stored, and the title keeps no mark.
    EXPECT_EQ(line(SSGRecord::AnnualDontPlot + 7), "");
    // Leaving a year out lives in the window's state alone; both record lines stay empty.
    EXPECT_EQ(line(SSGRecord::OmittedPEFlags), "");
    EXPECT_EQ(title, "Acme");
}

TEST_F(EvalEntry, SecondHeaderClickTakesTheYearBack)
{
    analysisTab();
    lbSection2_SortColumn(g, 7);
    // The same call toggles, so the second click has to undo everything the first one did: flag,
    // heading, tags, italics, averages and colour.
    lbSection2_SortColumn(g, 7);
    EXPECT_FALSE(DontPlot[8]);
    EXPECT_EQ(form.heading("lbSection2", 7), "2017");
    EXPECT_FALSE(tag(2, 4));
    EXPECT_FALSE(tag(2, 5));
    for (int c = 0; c < 9; ++c)
        EXPECT_FALSE(italic(2, c)) << c;
    // The override flags fall again too. Left standing, they would keep the fields red at the
    // table's own average.
    EXPECT_FALSE(highpechange);
    EXPECT_FALSE(lowpechange);
    EXPECT_EQ(t("efAveHighPE"), "16.8");
    EXPECT_EQ(form.textColor("efAveHighPE"), Black);
}

TEST_F(EvalEntry, HeaderClickOnAnOldYearTouchesNoHistoryRow)
{
    analysisTab();
    // Column 2 is 2012, before the first history column 5, so there is no row to mark. The year is
    // still bracketed and flagged at index 3.
    lbSection2_SortColumn(g, 2);
    EXPECT_TRUE(DontPlot[3]);
    EXPECT_EQ(form.heading("lbSection2", 2), "(2012)");
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 9; ++c)
            EXPECT_FALSE(tag(r, c) || italic(r, c)) << r << "," << c;
}

TEST_F(EvalEntry, HeaderClickOnAverageOrTrendOnlyRepaints)
{
    analysisTab();
    // The text alone could not tell a recomputation that ends in the same value, so the field's
    // change count is compared instead.
    const int changes = form.changes("efAveHighPE");
    // Both columns still report the click as handled and ask for one repaint each, hence the two
    // repaints below.
    for (int column : {10, 11})
        EXPECT_TRUE(lbSection2_SortColumn(g, column));
    EXPECT_EQ(DontPlot, (std::array<bool, 16>{}));
    EXPECT_EQ(form.changes("efAveHighPE"), changes);
    EXPECT_EQ(repaints, 2);
}

TEST(ManagementTable, TrendWordsAreColouredByWhetherTheTrendIsGood)
{
    struct Case {
        int row, column;
        const char* text;
        int colour;
    };
    // Row 2 reverses the meaning: there UP is red and DOWN green. FLAT is black in either case. A
    // result of -1 means no colour of its own, given for other words and for columns other than
    // 11.
    const Case cases[] = {
        {0, 11, "UP", 0x00FF00},  {1, 11, "UP", 0x00FF00},  {2, 11, "UP", Red},
        {0, 11, "DOWN", Red},     {1, 11, "DOWN", Red},     {2, 11, "DOWN", 0x00FF00},
        {0, 11, "FLAT", Black},   {2, 11, "FLAT", Black},   {0, 11, "NMF", -1},
        {0, 10, "UP", -1},        {2, 9, "DOWN", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(lbSection2_CellTextColor(c.row, c.column, QString::fromLatin1(c.text)), c.colour)
            << c.row << "," << c.column << " " << c.text;
}

TEST(ManagementTable, FiveLatestYearsAreShaded)
{
    // These are the same columns 5 to 9 whose years also have a row in the history grid.
    for (int column = 0; column < 12; ++column)
        EXPECT_EQ(lbSection2_CellBackgroundColor(column), column >= 5 && column <= 9 ? 0xEDF3FE : 0xFFFFFF) << column;
}

TEST(ManagementTable, CheckmarkAreaIsTheHeaderOverTheYears)
{
    EXPECT_TRUE(lbSection2Clickable(0, 0, 617));
    // The last accepted point in both directions at once. The two refusals below each step over
    // one limit by one, 507 across and 17 down, while the other coordinate stays well inside.
    EXPECT_TRUE(lbSection2Clickable(506, 16, 617));
    EXPECT_FALSE(lbSection2Clickable(507, 5, 617));
    EXPECT_FALSE(lbSection2Clickable(100, 17, 617));
}

// ---------------------------------------------------------------- section B

TEST_F(EvalEntry, AverageLowPEOpensAsTheStoredValueWhenItDiffersFromTheTable)
{
    // An empty record has no value of its own: the field stays empty and black.
    set("stAveLowPE", "Ave Low PE");
    efAveLowPE_Open(g);
    EXPECT_EQ(t("efAveLowPE"), "");
    EXPECT_EQ(form.textColor("efAveLowPE"), Black);
    EXPECT_FALSE(lowpechange);

    // The stored 9 differs from what the table shows, so the field takes it with one decimal,
    // turns red and raises the flag.
    record.setLine(SSGRecord::AverageLowPE, "9");
    efAveLowPE_Open(g);
    EXPECT_EQ(t("efAveLowPE"), "9.0");
    EXPECT_EQ(form.textColor("efAveLowPE"), Red);
    EXPECT_TRUE(lowpechange);

    set("stAveLowPE", "12.0");
    set("efAveLowPE", "12");
    // The flag is still up from the step before, so this also proves that opening lowers it when
    // the stored value equals the table's average.
    record.setLine(SSGRecord::AverageLowPE, "12.0");
    efAveLowPE_Open(g);
    EXPECT_EQ(t("efAveLowPE"), "12.0");
    EXPECT_EQ(form.textColor("efAveLowPE"), Black);
    EXPECT_FALSE(lowpechange);
}

TEST_F(EvalEntry, AverageLowPEIsStoredOnlyWhenItDiffersFromTheTable)
{
    analysisTab();
    set("efLowEPS", "2.00");
    set("efAveLowPE", "12");
    // A marker that no handler would write: if it survives, leaving the field did not touch the
    // line.
    record.setLine(SSGRecord::AverageLowPE, "stored");
    efAveLowPE_LostFocus(g);
    EXPECT_EQ(t("efAveLowPE"), "12.0");
    EXPECT_EQ(line(SSGRecord::AverageLowPE), "stored");
    // The product is recomputed even though nothing was stored: 2.00 * 12.0 = 24.00.
    EXPECT_EQ(t("efCalcLow"), "24.00");

    set("efAveLowPE", "11");
    // Return with a value unlike the table's 12.0 stores it. The product 2.00 * 11.0 is shown with
    // two decimals but recorded with one.
    EXPECT_FALSE(efAveLowPE_KeyDown(g, "\r"));
    EXPECT_EQ(t("efAveLowPE"), "11.0");
    EXPECT_EQ(line(SSGRecord::AverageLowPE), "11.0");
    EXPECT_EQ(t("efCalcLow"), "22.00");
    EXPECT_EQ(line(SSGRecord::CalcLow), "22.0");
}

TEST_F(EvalEntry, TypingInTheAverageLowPEMakesItTheUsersOwn)
{
    // Tab, Return and character 3 commit or move on and are not typing, so they must not mark the
    // value as the user's.
    for (const char* key : {"\t", "\r", "\x03"}) {
        efAveLowPE_KeyDown(g, QString::fromLatin1(key));
        EXPECT_FALSE(lowpechange) << int(key[0]);
    }
    EXPECT_FALSE(efAveLowPE_KeyDown(g, "7"));
    EXPECT_TRUE(lowpechange);
    // Lowered by hand so that the mouse press alone has to raise it again.
    lowpechange = false;
    EXPECT_FALSE(efAveLowPE_MouseDown(g));
    EXPECT_TRUE(lowpechange);
    // Even the table's own average is then drawn as the user's.
    set("stAveLowPE", "12.0");
    set("efAveLowPE", "12.0");
    EXPECT_EQ(form.textColor("efAveLowPE"), Red);
}

TEST_F(EvalEntry, LowEpsReturnRecomputesWithoutStoringLeavingStoresAnotherValue)
{
    analysisTab();
    set("efAveLowPE", "10");
    set("efLowEPS", "12");
    // Return formats with three decimals and recomputes 12 * 10 = 120.00, but leaves the record
    // alone. Leaving the field then formats with two and stores, because 12.00 is not last year's
    // 1.00.
    EXPECT_FALSE(efLowEPS_KeyDown(g, "\r"));
    EXPECT_EQ(t("efLowEPS"), "12.000");
    EXPECT_EQ(t("efCalcLow"), "120.00");
    EXPECT_EQ(line(SSGRecord::LowEPS), "");
    efLowEPS_LostFocus(g);
    EXPECT_EQ(t("efLowEPS"), "12.00");
    EXPECT_EQ(line(SSGRecord::LowEPS), "12.00");
}

TEST_F(EvalEntry, LeavingLowEpsAtLastYearsTextStoresNothing)
{
    analysisTab();
    record.setLine(SSGRecord::AnnualEPS + 9, "2.35");
    set("efAveLowPE", "10");
    set("efLowEPS", "2.35");
    // The count is taken after both fields are set, since setting them may recompute by itself;
    // any later change would come from leaving the field.
    const int recomputed = form.changes("efCalcLow");
    efLowEPS_LostFocus(g);
    EXPECT_EQ(line(SSGRecord::LowEPS), "");
    EXPECT_EQ(form.changes("efCalcLow"), recomputed);

    // The stored text decides: 2.50 is not "2.5".
    record.setLine(SSGRecord::AnnualEPS + 9, "2.5");
    set("efLowEPS", "2.5");
    // The field is first formatted to 2.50, which as text differs from the stored 2.5, so it
    // counts as the user's own and the low becomes 2.50 * 10 = 25.00.
    efLowEPS_LostFocus(g);
    EXPECT_EQ(line(SSGRecord::LowEPS), "2.50");
    EXPECT_EQ(t("efCalcLow"), "25.00");
}

TEST_F(EvalEntry, LowEpsOnceRedStaysRed)
{
    record.setLine(SSGRecord::AnnualEPS + 9, "1.00");
    set("efLowEPS", "1.00");
    EXPECT_EQ(form.textColor("efLowEPS"), Black);
    set("efLowEPS", "1.5");
    // Once another value has been entered, going back to last year's text does not restore black.
    EXPECT_EQ(form.textColor("efLowEPS"), Red);
    set("efLowEPS", "1.00");
    EXPECT_EQ(form.textColor("efLowEPS"), Red);
    // Lowered by hand to tell the keys apart: Tab leaves the flag down, a character raises it.
    lowepschange = false;
    efLowEPS_KeyDown(g, "\t");
    EXPECT_FALSE(lowepschange);
    efLowEPS_KeyDown(g, "4");
    EXPECT_TRUE(lowepschange);
}

TEST_F(EvalEntry, SelectedLowPriceCommitsWithOneDecimalAndSetsTheZones)
{
    analysisTab();
    set("efProjEPS", "3.00");
    set("efAveHighPE", "20");
    // The empty string stands for leaving the field; the other two are the committing keys. All
    // three ways must end in the same result.
    for (const char* key : {"", "\r", "\x03"}) {
        // Emptied on each pass, so that the 23.5 stored by the pass before cannot satisfy the
        // check.
        record.setLine(SSGRecord::SelectedLowPrice, "");
        set("efLowPrice", "23.456");
        if (*key)
            EXPECT_FALSE(efLowPrice_KeyDown(g, QString::fromLatin1(key)));
        else
            efLowPrice_LostFocus(g);
        EXPECT_EQ(t("efLowPrice"), "23.5") << int(key[0]);
        EXPECT_EQ(line(SSGRecord::SelectedLowPrice), "23.5");
        // The forecast high is 3.00 * 20 = 60. The buy zone is the lowest third of the range: (60
        // - 23.5) / 3 = 12.17, and 23.5 + 12.17 gives 35.7.
        EXPECT_EQ(t("stBuyZone"), "Buy Zone= $23.5 to $35.7");
    }
}

TEST_F(EvalEntry, EmptySelectedLowPriceStaysEmptyAndClearsTheZones)
{
    analysisTab();
    set("efProjEPS", "3.00");
    set("efAveHighPE", "20");
    set("efLowPrice", "");
    // An empty field is not read as zero: neither 0.0 nor a zone starting at zero may appear.
    efLowPrice_LostFocus(g);
    EXPECT_EQ(t("efLowPrice"), "");
    EXPECT_EQ(line(SSGRecord::SelectedLowPrice), "");
    EXPECT_EQ(t("stBuyZone"), "Buy Zone= $________");

    // Emptying a stored price takes it away.
    set("efLowPrice", "24");
    efLowPrice_LostFocus(g);
    ASSERT_EQ(line(SSGRecord::SelectedLowPrice), "24.0");
    set("efLowPrice", " ");
    // A single blank counts as empty, so the commit clears the stored 24.0 and the field as well.
    efLowPrice_KeyDown(g, "\r");
    EXPECT_EQ(t("efLowPrice"), "");
    EXPECT_EQ(line(SSGRecord::SelectedLowPrice), "");
    EXPECT_EQ(t("stBuyZone"), "Buy Zone= $________");
}

TEST_F(EvalEntry, OpeningShowsTheStoredLowPrice)
{
    efLowPrice_Open(g);
    EXPECT_EQ(t("efLowPrice"), "");
    record.setLine(SSGRecord::SelectedLowPrice, "21.46");
    efLowPrice_Open(g);
    EXPECT_EQ(t("efLowPrice"), "21.5");
}

TEST_F(EvalEntry, TypingInTheLowPriceTurnsTheCandidatesOffTabMovesOn)
{
    form.setChecked("RadioButton1(3)", true);
    // Tab is the one key here answered with true, and it leaves the chosen candidate alone. A
    // typed character gets false, so it still reaches the field, and clears all five buttons.
    EXPECT_TRUE(efLowPrice_KeyDown(g, "\t"));
    EXPECT_TRUE(form.checked("RadioButton1(3)"));
    EXPECT_FALSE(efLowPrice_KeyDown(g, "2"));
    for (int i = 1; i <= 5; ++i)
        EXPECT_FALSE(form.checked(QStringLiteral("RadioButton1(%1)").arg(i))) << i;
}

TEST_F(EvalEntry, ACandidateBecomesTheSelectedLowPrice)
{
    analysisTab();
    set("efLowEPS", "2.00");
    set("efAveLowPE", "10.73");
    set("efProjEPS", "3.00");
    set("efAveHighPE", "20");
    // 2.00 * 10.73, chosen with a second decimal so that stored and shown values can be told
    // apart.
    ASSERT_EQ(t("efCalcLow"), "21.46");
    RadioButton1_Action(g, 1);
    // A candidate is stored with its full text, 21.46, while the field shows 21.5. A price typed
    // by hand is instead stored as rounded.
    EXPECT_EQ(line(SSGRecord::SelectedLowPrice), "21.46");
    EXPECT_EQ(t("efLowPrice"), "21.5");
    EXPECT_TRUE(TextHasChanged);

    set("efSevereLow", "9.5");
    RadioButton1_Action(g, 3);
    EXPECT_EQ(line(SSGRecord::SelectedLowPrice), "9.5");
    EXPECT_EQ(t("efLowPrice"), "9.5");
    // The range is again cut in three: (60 - 9.5) / 3 = 16.83, and 9.5 + 16.83 gives 26.3.
    EXPECT_EQ(t("stBuyZone"), "Buy Zone= $9.5 to $26.3");
}

TEST_F(EvalEntry, ACandidateWithoutAValueLeavesNoSelectedLowPrice)
{
    analysisTab();
    set("efLowPrice", "12.0");
    record.setLine(SSGRecord::SelectedLowPrice, "12.0");
    set("efDivSupport", "NMF");
    // NMF is not a number, so choosing this candidate also removes the price selected before, and
    // with it the zones.
    RadioButton1_Action(g, 4);
    EXPECT_EQ(t("efLowPrice"), "");
    EXPECT_EQ(line(SSGRecord::SelectedLowPrice), "");
    EXPECT_EQ(t("stBuyZone"), "Buy Zone= $________");

    // No such candidate: the field's own text is taken.
    set("efLowPrice", "8");
    RadioButton1_Action(g, 0);
    EXPECT_EQ(line(SSGRecord::SelectedLowPrice), "8");
    EXPECT_EQ(t("efLowPrice"), "8.0");
}

// ---------------------------------------------------------------- section A

TEST_F(EvalEntry, TypingTheAverageHighPERecomputesTheForecastAtOnce)
{
    analysisTab();
    set("efProjEPS", "2.00");
    // The key handler only marks the value as the user's and lets the key through; the text
    // changes in the next line, as the memory form does no typing.
    EXPECT_FALSE(efAveHighPE_KeyDown(g, "2"));
    EXPECT_TRUE(highpechange);
    set("efAveHighPE", "2");
    EXPECT_EQ(t("efHighPrice"), "4.0");
    EXPECT_EQ(form.textColor("efAveHighPE"), Red);
    set("efAveHighPE", "20");
    EXPECT_EQ(t("efHighPrice"), "40.0");
    // While typing, the record gets the raw text, 20; the decimal is added when the field is left.
    EXPECT_EQ(line(SSGRecord::AverageHighPE), "20");
    EXPECT_EQ(line(SSGRecord::ForecastHighPrice), "40.0");
}

TEST_F(EvalEntry, LeavingTheAverageHighPECommitsTheLine)
{
    analysisTab();
    set("efProjEPS", "3.46");
    set("efAveHighPE", "20");
    efAveHighPE_LostFocus(g);
    EXPECT_EQ(t("efAveHighPE"), "20.0");
    EXPECT_EQ(line(SSGRecord::AverageHighPE), "20.0");
    // The EPS is recorded as 3.5, but the forecast uses the field's 3.46: 3.46 * 20 = 69.2, where
    // the rounded value would give 70.0.
    EXPECT_EQ(line(SSGRecord::ProjEPS), "3.5");
    EXPECT_EQ(line(SSGRecord::ForecastHighPrice), "69.2");
    EXPECT_EQ(t("efHighPrice"), "69.2");

    // The table's average is not the user's: leaving stores nothing, Return stores it.
    record.setLine(SSGRecord::AverageHighPE, "");
    set("efAveHighPE", "16.8");
    efAveHighPE_LostFocus(g);
    EXPECT_EQ(line(SSGRecord::AverageHighPE), "");
    // Return stores even the table's own average and gives 3.46 * 16.8 = 58.1.
    EXPECT_FALSE(efAveHighPE_KeyDown(g, "\x03"));
    EXPECT_EQ(line(SSGRecord::AverageHighPE), "16.8");
    EXPECT_EQ(line(SSGRecord::EstHighEPS), "3.5");
    EXPECT_EQ(line(SSGRecord::ForecastHighPrice), "58.1");
}

TEST_F(EvalEntry, LeavingTheEstimatedEpsAtTheProjectionChangesNothing)
{
    analysisTab();
    st.lastepsplotted = 1.0;
    st.lastyearnumplotted = 10.0f;
    record.setLine(SSGRecord::ProjEPS, "1.5");
    record.setLine(SSGRecord::EstEPSGrowth, "0.1");
    set("EstEPSGrowth", "10.00");
    set("efAveHighPE", "20");
    set("efProjEPS", "1.50");
    // Taken after the fields are set, because setting the P/E already writes this line.
    const QString forecast = line(SSGRecord::ForecastHighPrice);
    // The field's 1.50 and the stored 1.5 are the same number, so nothing is committed and even
    // the second decimal stays. The low EPS above compares texts instead.
    efProjEPS_LostFocus(g);
    EXPECT_EQ(t("efProjEPS"), "1.50");
    EXPECT_EQ(t("EstEPSGrowth"), "10.00");
    EXPECT_EQ(line(SSGRecord::EstEPSGrowth), "0.1");
    EXPECT_EQ(line(SSGRecord::ProjEPS), "1.5");
    EXPECT_EQ(line(SSGRecord::ForecastHighPrice), forecast);
}

TEST_F(EvalEntry, ReturnInTheEstimatedEpsSetsTheGrowthThenLeavingCommitsTheProjection)
{
    analysisTab();
    st.lastepsplotted = 1.0;
    st.lastyearnumplotted = 10.0f;
    record.setLine(SSGRecord::ProjEPS, "1.80");
    set("efAveHighPE", "20");
    set("efProjEPS", "2");
    EXPECT_FALSE(efProjEPS_KeyDown(g, "\r"));
    EXPECT_EQ(t("efProjEPS"), "2.00");
    // From the plotted 1.00 to 2.00 over five years: the fifth root of 2 is 1.1487, so 14.87 % a
    // year. Return records it rounded, as .15.
    EXPECT_EQ(t("EstEPSGrowth"), "14.87");
    EXPECT_EQ(line(SSGRecord::EstEPSGrowth), ".15");
    EXPECT_EQ(line(SSGRecord::EstHighEPS), "2.00");
    // Return leaves the old projection in the record. That difference from the field's 2.00 is
    // what makes leaving the field commit afterwards.
    EXPECT_EQ(line(SSGRecord::ProjEPS), "1.80");
    EXPECT_EQ(line(SSGRecord::ForecastHighPrice), "40.0");
    EXPECT_EQ(line(SSGRecord::AverageHighPE), "20.0");

    efProjEPS_LostFocus(g);
    EXPECT_EQ(t("EstEPSGrowth"), "14.9");
    EXPECT_NEAR(numtext::num(line(SSGRecord::EstEPSGrowth)), 0.148698, 1e-6);
    // Leaving replaces the rounded .15 with the full fraction, though the field now shows one
    // decimal less.
    EXPECT_GT(line(SSGRecord::EstEPSGrowth).size(), 8);
    EXPECT_EQ(line(SSGRecord::ProjEPS), "2.00");
    EXPECT_EQ(t("efProjEPS"), "2.0");
    EXPECT_EQ(t("efHighPrice"), "40.0");
}

TEST_F(EvalEntry, EstimatedEpsWithoutAProjectionOrARealRateKeepsTheGrowth)
{
    analysisTab();
    set("EstEPSGrowth", "10.00");
    record.setLine(SSGRecord::EstEPSGrowth, "0.1");
    set("efAveHighPE", "20");

    // No projection drawn yet: Return commits the value alone, leaving does nothing.
    set("efProjEPS", "2");
    efProjEPS_KeyDown(g, "\r");
    EXPECT_EQ(t("efProjEPS"), "2.00");
    EXPECT_EQ(line(SSGRecord::EstHighEPS), "2.00");
    efProjEPS_LostFocus(g);
    EXPECT_EQ(line(SSGRecord::ProjEPS), "");

    // A loss against a profit has no yearly rate.
    st.lastepsplotted = 1.0;
    st.lastyearnumplotted = 10.0f;
    set("efProjEPS", "-1");
    efProjEPS_LostFocus(g);
    EXPECT_EQ(t("EstEPSGrowth"), "10.00");
    EXPECT_EQ(line(SSGRecord::EstEPSGrowth), "0.1");
    // The loss itself is still committed, and the forecast follows it below zero: -1 * 20 = -20.0.
    // Just the growth keeps its old value.
    EXPECT_EQ(line(SSGRecord::ProjEPS), "-1.00");
    EXPECT_EQ(t("efHighPrice"), "-20.0");
}

TEST_F(EvalEntry, TypingInTheEstimatedEpsRecomputesNothingUntilCommitted)
{
    analysisTab();
    set("efAveHighPE", "20");
    set("efProjEPS", "1.00");
    // Unlike the P/E field, changing this one does not recompute the forecast, so the product
    // shown before must still stand after the 5.
    const QString high = t("efHighPrice");
    EXPECT_FALSE(efProjEPS_KeyDown(g, "5"));
    EXPECT_TRUE(highepschange);
    set("efProjEPS", "5");
    EXPECT_EQ(t("efHighPrice"), high);
    EXPECT_EQ(form.textColor("efProjEPS"), Red);
}

TEST_F(EvalEntry, ForecastHighPriceIsAlwaysTheProduct)
{
    analysisTab();
    set("efAveHighPE", "20");
    set("efProjEPS", "3.00");
    set("efHighPrice", "9");
    // A number typed here does not last: the field's change handler puts back 3.00 * 20.
    EXPECT_EQ(t("efHighPrice"), "60.0");
    record.setLine(SSGRecord::ForecastHighPrice, "");
    efHighPrice_LostFocus(g);
    EXPECT_EQ(line(SSGRecord::ForecastHighPrice), "60.0");
}

TEST_F(EvalEntry, ForecastHighPriceOpensFromItsLineOrTheFactors)
{
    // The open handler alone; in the form the field's change handler then puts the product.
    form.onTextChange = nullptr;
    efHighPrice_Open(g);
    EXPECT_EQ(t("efHighPrice"), "");
    EXPECT_EQ(line(SSGRecord::ForecastHighPrice), "");

    set("efAveHighPE", "20");
    set("efProjEPS", "2.5");
    form.setText("efHighPrice", "");
    record.setLine(SSGRecord::ForecastHighPrice, "");
    efHighPrice_Open(g);
    // With no stored line the factors supply the value, 20 * 2.5, and opening also writes it to
    // the record.
    EXPECT_EQ(t("efHighPrice"), "50.0");
    EXPECT_EQ(line(SSGRecord::ForecastHighPrice), "50.0");

    // A stored line wins over the factors: 45.7 appears, not the product 50.0.
    record.setLine(SSGRecord::ForecastHighPrice, "45.67");
    efHighPrice_Open(g);
    EXPECT_EQ(t("efHighPrice"), "45.7");
}

// ---------------------------------------------------------------- dividend and payout box

TEST_F(EvalEntry, DividendIsWrittenThroughAndCommittedWithThreeDecimals)
{
    set("efDividend", "1");
    set("efDividend", "1.5");
    // Each change writes the text as typed; the three decimals come with the commit below.
    EXPECT_EQ(line(SSGRecord::CurrentDividend), "1.5");
    EXPECT_TRUE(TextHasChanged);
    EXPECT_EQ(title, "*Acme");
    efDividend_LostFocus(g);
    EXPECT_EQ(t("efDividend"), "1.500");
    EXPECT_EQ(line(SSGRecord::CurrentDividend), "1.500");
    EXPECT_EQ(title, "*Acme");

    set("efDividend", "2");
    EXPECT_FALSE(efDividend_KeyDown(g, "\x03"));
    EXPECT_EQ(t("efDividend"), "2.000");
    // An ordinary key neither commits nor reformats.
    EXPECT_FALSE(efDividend_KeyDown(g, "7"));
    EXPECT_EQ(t("efDividend"), "2.000");
}

TEST_F(EvalEntry, EmptyDividendKeepsTheLastText)
{
    set("efDividend", "1.");
    set("efDividend", " ");
    set("efDividend", "");
    // Blank and empty texts are not written through, so the last real text stays, unfinished as it
    // is. Leaving the field then keeps it empty rather than showing 0.000.
    EXPECT_EQ(line(SSGRecord::CurrentDividend), "1.");
    efDividend_LostFocus(g);
    EXPECT_EQ(t("efDividend"), "");
    EXPECT_EQ(line(SSGRecord::CurrentDividend), "1.");
}

// The base constructor has already installed the handlers, so the fields set here recompute at
// once. The P/E comes after the EPS because its change is what works out the forecast high of 60.
struct PayoutBox : EvalEntry {
    PayoutBox()
    {
        for (const char* part : {"efAvePayout", "stAvePayoutLabel", "rectAvePayout", "closewidgetcanvas"})
            form.setVisible(QString::fromLatin1(part), false);
        // Payout 35 %, forecast high 60, current price 20.
        analysisTab("0.35");
        set("EstEPSGrowth", "10.00");
        ops.eYvalue = std::vector<double>(11, 1.0);
        set("efProjEPS", "3.00");
        set("efAveHighPE", "20");
        // Cleared again after the setup, so that the tests can tell whether a payout entry raises
        // it.
        TextHasChanged = false;
    }
    bool boxShown() const
    {
        for (const char* part : {"efAvePayout", "stAvePayoutLabel", "rectAvePayout", "closewidgetcanvas"})
            if (!form.visible(QString::fromLatin1(part)))
                return false;
        return true;
    }
    // Not the negation of boxShown: with some of the four parts visible and others hidden, both
    // return false.
    bool boxHidden() const
    {
        for (const char* part : {"efAvePayout", "stAvePayoutLabel", "rectAvePayout", "closewidgetcanvas"})
            if (form.visible(QString::fromLatin1(part)))
                return false;
        return true;
    }
    int yieldColour() const
    {
        // The three yield labels must share one colour; if any differs the result is -1, which
        // matches neither Red nor Black.
        const int c = form.textColor("st5YrYield");
        return c == form.textColor("stAveYield") && c == form.textColor("stAveYield1") ? c : -1;
    }
};

TEST_F(PayoutBox, AnOwnPayoutIsKeptMarkedAndUsed)
{
    ASSERT_EQ(t("stAvePayout"), "35.0");
    ASSERT_EQ(t("efAvePayout"), "35.0");
    ASSERT_EQ(t("stAveYield1"), "1.8%");   // 35 * 3 / 60
    EXPECT_FALSE(st5YrYield_MouseDown(g));
    EXPECT_TRUE(boxShown());
    set("efAvePayout", "40");
    // Tab commits here as Return does, but is answered with false, unlike in the low-price field.
    EXPECT_FALSE(efAvePayout_KeyDown(g, "\t"));
    EXPECT_TRUE(boxHidden());
    EXPECT_EQ(t("efAvePayout"), "40.0");
    EXPECT_EQ(line(SSGRecord::AvePayout), "40.0");
    EXPECT_EQ(yieldColour(), Red);
    EXPECT_EQ(t("stAveYield1"), "2.0%");   // 40 * 3 / 60
    // The payout goes into the record without raising the changed flag or starring the title.
    EXPECT_FALSE(TextHasChanged);
    EXPECT_EQ(title, "Acme");
}

TEST_F(PayoutBox, TheComputedPayoutTypedAgainIsNoOverride)
{
    set("efAvePayout", "40");
    // An override is put in force first, so that the second entry has something to take back.
    efAvePayout_KeyDown(g, "\r");
    ASSERT_EQ(yieldColour(), Red);
    st5YrYield_MouseDown(g);
    set("efAvePayout", "35");
    // 35 equals the computed 35.0, so the stored line is emptied rather than set to 35.0, and the
    // yields return to black.
    EXPECT_FALSE(efAvePayout_KeyDown(g, "\x03"));
    EXPECT_EQ(line(SSGRecord::AvePayout), "");
    EXPECT_EQ(yieldColour(), Black);
    EXPECT_EQ(t("stAveYield1"), "1.8%");
}

TEST_F(PayoutBox, OtherKeysOnlyReachTheEntry)
{
    st5YrYield_MouseDown(g);
    set("efAvePayout", "4");
    EXPECT_FALSE(efAvePayout_KeyDown(g, "4"));
    EXPECT_TRUE(boxShown());
    // Without a committing key the entry keeps its raw form and the box stays open.
    EXPECT_EQ(t("efAvePayout"), "4");
    EXPECT_EQ(line(SSGRecord::AvePayout), "");
}

TEST_F(PayoutBox, TheCloseWidgetTakesNothing)
{
    st5YrYield_MouseDown(g);
    set("efAvePayout", "50");
    closewidgetcanvas_MouseUp(g);
    EXPECT_TRUE(boxHidden());
    EXPECT_EQ(line(SSGRecord::AvePayout), "");
    EXPECT_EQ(yieldColour(), Black);
    // Closing does not restore the earlier 35.0; the typed text remains in the hidden field.
    EXPECT_EQ(t("efAvePayout"), "50");
    // The entry is still the payout in force for the next recomputation.
    g.evaluate([](Evaluation& e) { e.CompleteSection3(); });
    EXPECT_EQ(t("stAveYield1"), "2.5%");   // 50 * 3 / 60
}

} // namespace
