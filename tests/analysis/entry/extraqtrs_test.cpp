// SPDX-License-Identifier: GPL-3.0-or-later
// Quarters after the last fiscal year over a form in memory: which quarter the latest one is,
// the trailing-four-quarter sums, and when the quarter projections are offered or withdrawn.
#include "engine/conversions/extraqtrs.h"

#include "engine/evaluation/memoryformview.h"
#include "analysis/widgetformview.h"
#include "analysis/form/formtables.h"
#include "engine/record/ssgrecord.h"
#include "controls/form/formbuilder.h"
#include "controls/kinds/formlistbox.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

using R = SSGRecord;

struct ExtraQtrsTest : ::testing::Test {
    MemoryFormView form;
    SSGRecord record;
    bool plotqtrs = true;
    std::array<double, 5> QTRdata{};

    ExtraQtrsTest()
    {
        form.addList(QStringLiteral("lbQTRdata"), 5, 4, QStringLiteral(" "));
        // Quarterly EPS lines 210..217: 1, 2, 4, 8, 16, 32, 64, 128, so every sum tells its lines.
        for (int i = 0; i < 8; ++i)
            record.setLine(R::QuarterEPS + i, QString::number(1 << i));
    }
    // A latest quarter with an EPS in the table, ending on `qtrEnds`; fiscal year and quarter
    // lines of the record.
    void setUp(const char* qtrEnds, const char* fiscalYearEnd, const char* line255 = "9/30/2021",
               const char* line270 = "", const char* latestEps = "1.25")
    {
        form.setCell(QStringLiteral("lbQTRdata"), 4, 2, QString::fromUtf8(latestEps));
        form.setText(QStringLiteral("efQtrEnds"), QString::fromUtf8(qtrEnds));
        record.setLine(R::FiscalYearEnd, QString::fromUtf8(fiscalYearEnd));
        record.setLine(R::QtrEnds, QString::fromUtf8(line255));
        record.setLine(R::QuarterlyFiscalYearEnd, QString::fromUtf8(line270));
    }
    void run() { ExtraQTRs(record, form, plotqtrs, QTRdata); }
    bool offered() const
    {
        return form.enabled(QStringLiteral("rbprojection(1)")) && form.enabled(QStringLiteral("rbprojection(3)"));
    }
};

TEST_F(ExtraQtrsTest, LatestQuarterMonthDecidesHowManyQuartersAreSummed)
{
    // Sums of lines 212..215 = 4+8+16+32, 213..216 = 8+16+32+64, 214..217 = 16+32+64+128.
    const double s212 = 60, s213 = 120, s214 = 240;
    struct Case {
        const char* qtrEnds;
        const char* fiscalYearEnd;
        const char* line255;
        std::array<double, 3> sums;
        bool plot;
    };
    const Case cases[] = {
        {"9/30/2021", "6/30/2021", "9/30/2021", {s214, 0, 0}, true},       // one quarter after June
        {"12/31/2021", "6/30/2021", "12/31/2021", {s213, s214, 0}, true},  // two
        {"3/31/2022", "6/30/2021", "3/31/2022", {s212, s213, s214}, true}, // three, over the year end
        {"9/30/2021", "12/31/2020", "9/30/2021", {s212, s213, s214}, true},
        {"9/30/2021", "12", "9/30/2021", {s212, s213, s214}, true},        // a bare month number
        {"6/30/2021", "6/30/2021", "6/30/2021", {0, 0, 0}, false},         // the fourth quarter
        {"8/31/2021", "6/30/2021", "8/31/2021", {0, 0, 0}, false},         // months that do not fit
        {"9/30/2015", "6/30/2021", "9/30/2015", {s214, 0, 0}, true},       // years are not compared
        {"6/30/2021", "12/31/2020", "", {s213, s214, 0}, true},            // no quarter ends: f is 0
        {"3/31/2021", "6/30/2021", "", {s214, 0, 0}, true},
        {"", "6/30/2021", "9/30/2021", {0, 0, 0}, false},                  // no quarter end
    };
    for (const Case& c : cases) {
        QTRdata = {7, 7, 7, 7, 7};
        setUp(c.qtrEnds, c.fiscalYearEnd, c.line255);
        run();
        EXPECT_EQ(plotqtrs, c.plot) << c.qtrEnds << " " << c.fiscalYearEnd;
        for (int i = 0; i < 3; ++i)
            EXPECT_DOUBLE_EQ(QTRdata[size_t(i + 1)], c.sums[size_t(i)]) << c.qtrEnds << " " << c.fiscalYearEnd << " " << i;
        // Indexes 0 and 4 are not this routine's.
        EXPECT_EQ(QTRdata[0], 7);
        EXPECT_EQ(QTRdata[4], 7);
    }
}

TEST_F(ExtraQtrsTest, EmptyLatestEpsCellMeansNoQuarter)
{
    for (const char* eps : {"", " "}) {
        setUp("9/30/2021", "6/30/2021", "9/30/2021", "", eps);
        run();
        EXPECT_FALSE(plotqtrs) << '"' << eps << '"';
        EXPECT_EQ(QTRdata[1], 0);
    }
}

TEST_F(ExtraQtrsTest, ButtonsAreOfferedByAMatchAndKeptWhenNothingMatches)
{
    form.setEnabled(QStringLiteral("rbprojection(1)"), false);
    form.setEnabled(QStringLiteral("rbprojection(3)"), false);
    setUp("9/30/2021", "6/30/2021");
    run();
    EXPECT_TRUE(offered());

    // The fourth quarter matches nothing: the buttons keep what they had.
    setUp("6/30/2021", "6/30/2021");
    run();
    EXPECT_FALSE(plotqtrs);
    EXPECT_TRUE(offered());
    form.setEnabled(QStringLiteral("rbprojection(1)"), false);
    run();
    EXPECT_FALSE(form.enabled(QStringLiteral("rbprojection(1)")));
    EXPECT_TRUE(form.enabled(QStringLiteral("rbprojection(3)")));
}

TEST_F(ExtraQtrsTest, QuarterlyFiscalYearEqualToTheAnnualOneWithdrawsTheQuarters)
{
    struct Case {
        const char* fiscalYearEnd;
        const char* line270;
        bool withdrawn;
    };
    const Case cases[] = {
        {"6/30/2021", "6", true},   // compared as numbers: 6 = 6
        {"6/30/2021", "", false},
        {"6/30/2021", "12", false},
        {"", "", true},             // both read 0
    };
    for (const Case& c : cases) {
        form.setEnabled(QStringLiteral("rbprojection(1)"), true);
        form.setEnabled(QStringLiteral("rbprojection(3)"), true);
        // With an empty fiscal-year end, f is 0 and a September quarter is the third.
        setUp("9/30/2021", c.fiscalYearEnd, "9/30/2021", c.line270);
        run();
        EXPECT_EQ(plotqtrs, !c.withdrawn) << c.fiscalYearEnd << " " << c.line270;
        EXPECT_EQ(offered(), !c.withdrawn) << c.fiscalYearEnd << " " << c.line270;
        EXPECT_EQ(form.enabled(QStringLiteral("rbprojection(3)")), !c.withdrawn);
        // The sums stay as step 6 found them.
        EXPECT_GT(QTRdata[1], 0) << c.fiscalYearEnd << " " << c.line270;
    }
}

TEST_F(ExtraQtrsTest, NonNumberEpsLinesAddNothingAndTheRecordIsLeftAlone)
{
    record.setLine(R::QuarterEPS + 5, QStringLiteral("NA"));   // line 215
    record.setLine(R::QuarterEPS + 6, QString());              // line 216
    setUp("9/30/2021", "6/30/2021");
    const SSGRecord before = record;
    run();
    EXPECT_DOUBLE_EQ(QTRdata[1], 16 + 128);
    for (int line = 0; line <= 538; ++line)
        EXPECT_EQ(record.line(line), before.line(line)) << line;
}

TEST_F(ExtraQtrsTest, PlotFlagIsClearedFirstEvenWithoutAMatch)
{
    setUp("", "6/30/2021", "9/30/2021", "12");
    plotqtrs = true;
    QTRdata = {0, 5, 5, 5, 0};
    run();
    EXPECT_FALSE(plotqtrs);
    EXPECT_EQ(QTRdata[1], 0);
    EXPECT_EQ(QTRdata[3], 0);
}

} // namespace

// On the real Graph tab: the two quarter projections are the ones switched, the others stay.
namespace {

TEST(ExtraQtrsWidgets, SwitchesTheQuarterProjectionButtonsOfTheGraphTab)
{
    QWidget window;
    FormHandlerTable host;
    Form* form = buildAnalysisForm(&window, host);
    WidgetFormView view(*form);
    SSGRecord record;
    bool plotqtrs = false;
    std::array<double, 5> QTRdata{};
    const auto button = [&](int i) { return form->find<QRadioButton>(QStringLiteral("rbprojection"), i); };
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(button(i)) << i;

    form->find<FormListBox>(QStringLiteral("lbQTRdata"))->setCell(4, 2, QStringLiteral(".85"));
    form->find<QLineEdit>(QStringLiteral("efQtrEnds"))->setText(QStringLiteral("9/30/2021"));
    record.setLine(SSGRecord::FiscalYearEnd, QStringLiteral("6/30/2021"));
    record.setLine(SSGRecord::QtrEnds, QStringLiteral("9/30/2021"));
    record.setLine(SSGRecord::QuarterlyFiscalYearEnd, QStringLiteral("6"));
    ExtraQTRs(record, view, plotqtrs, QTRdata);
    EXPECT_FALSE(plotqtrs);
    EXPECT_FALSE(button(1)->isEnabled());
    EXPECT_FALSE(button(3)->isEnabled());
    EXPECT_TRUE(button(0)->isEnabled());
    EXPECT_TRUE(button(2)->isEnabled());
    EXPECT_TRUE(button(0)->isChecked());   // the choice is never changed here

    record.setLine(SSGRecord::QuarterlyFiscalYearEnd, QString());
    ExtraQTRs(record, view, plotqtrs, QTRdata);
    EXPECT_TRUE(plotqtrs);
    EXPECT_TRUE(button(1)->isEnabled());
    EXPECT_TRUE(button(3)->isEnabled());
}

} // namespace
