// SPDX-License-Identifier: GPL-3.0-or-later
// The Company Data fields over a memory form: what each field writes into the record, the
// commits on leaving and on Return/Enter, and the unsaved-changes marks.
#include "engine/conversions/conversions.h"
#include "analysis/entry/companyfields.h"
#include "engine/evaluation/memoryformview.h"
#include "engine/record/ssgrecord.h"
#include "controls/form/formbuilder.h"
#include "engine/core/numtext.h"

#include <gtest/gtest.h>

namespace {

using R = SSGRecord;

// Drives the Company Data handlers over a memory form and checks the record's lines, the texts
// shown, the unsaved flag and the star before the title. Setting a text on the view raises the
// change handler, which writes most fields to their lines at once. The LostFocus and KeyDown
// handlers, called by hand, then format the text, store it and refresh what depends on it. The
// flag and the star are separate marks, and the fields differ in which they set and when. The last
// test checks which handlers are bound and sends Return and Enter through the table.
QString q(const char* t) { return QString::fromUtf8(t); }

// cx and c are built from members declared above them, so that order must be kept. All the
// handlers work on this one record, view and state, and what one call leaves behind is seen by the
// next.
struct CompanyFields : ::testing::Test {
    SSGRecord record;
    MemoryFormView view;
    AnalysisState st;
    ConversionContext cx{st};
    QString title = q("Acme Corp");
    CompanyFieldsContext c{record, view, cx};

    CompanyFields()
    {
        // The tables need enough rows for the commits to fill: the tests read the last row of
        // each, row 9 of the annual table and row 4 of the quarterly one. Cells start as a blank,
        // so any other text was written by a handler.
        view.addList(q("lbAnnualData"), 10, 10, q(" "));
        view.addList(q("lbQTRdata"), 5, 4, q(" "));
        // The star is put on only once, so repeated marks leave a single "*" and the tests can
        // compare the whole title.
        c.ChangeTitle = [this] {
            if (!title.startsWith(u'*'))
                title.prepend(u'*');
        };
        // As the form does: a text set by code raises the field's change handler.
        view.onTextChange = [this](const QString& name) { CompanyFieldTextChange(c, name); };
    }
    // Typing: the field's text changes, the flag starts clear.
    void type(const char* field, const char* text)
    {
        // Only the flag is cleared, not the title. A test that checks the star has to reset the
        // title itself.
        st.TextHasChanged = false;
        view.setText(q(field), q(text));
    }
    bool marked() const { return title.startsWith(u'*'); }
};

TEST_F(CompanyFields, TypedTextReachesItsLineWithTheFieldsMarks)
{
    struct Case {
        const char* field;
        const char* text;
        int line;          // 0: no line written
        QString stored;
        bool flag, title;
    };
    // Most fields set the flag alone, the sector sets both marks and the industry neither. The
    // institutional count is typed in thousands, so "1,234.5" is stored as 1234500, while the
    // other numbers are stored just as typed, commas included.
    const Case cases[] = {
        {"efCompanyName", "Acme Widgets", R::CompanyName, q("Acme Widgets"), true, false},
        {"efSector", "Energy", R::Sector, q("Energy"), true, true},
        {"efIndustry", "Oil & Gas", R::Industry, q("Oil & Gas"), false, false},
        {"efCurrentPrice", "1,234.5", R::CurrentPrice, q("1,234.5"), true, false},
        {"efYearHigh", "50", R::YearHigh, q("50"), true, false},
        {"efYearLow", "30.1", R::YearLow, q("30.1"), true, false},
        {"efTotCap", "1,200", R::TotCap, q("1,200"), true, false},
        {"efDebt", "40", R::Debt, q("40"), true, false},
        {"efInsider", "12%", R::Insider, q("12%"), true, false},
        {"efInst", "1,234.5", R::Inst, numtext::fmt(1234500.0, q("0.000")), true, false},
        {"efInst", "12", R::Inst, numtext::fmt(12000.0, q("0.000")), true, false},
        {"efBeta", "1.15", R::Beta, q("1.15"), true, false},
        {"efSIC", "2834", R::SIC, q("2834"), true, false},
        {"efSourceDate", "3/15/2024", R::SourceDate, q("3/15/2024"), true, false},
        {"efPreparer", "JD", 0, QString(), true, false},
        {"efDescription", "Makes widgets.", 0, QString(), true, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.field) + " " + k.text);
        record.clear();
        title = q("Acme Corp");
        // The field is emptied first so that the typed text is a real change, even when the same
        // field had a text in the case before.
        view.setText(q(k.field), QString());
        type(k.field, k.text);
        if (k.line)
            EXPECT_EQ(record.line(k.line), k.stored);
        // Checked in every case, but meant for efPreparer: typing a name must not reach the record
        // before the field is left.
        EXPECT_EQ(record.line(R::Preparer), QString());
        EXPECT_EQ(st.TextHasChanged, k.flag);
        EXPECT_EQ(marked(), k.title);
    }
}

TEST_F(CompanyFields, AWordKeepsANumericLineButEmptyingClearsIt)
{
    const std::pair<const char*, int> numeric[] = {{"efCurrentPrice", R::CurrentPrice}, {"efTotCap", R::TotCap},
                                                   {"efDebt", R::Debt},                 {"efInsider", R::Insider},
                                                   {"efBeta", R::Beta},                 {"efInst", R::Inst}};
    for (const auto& [field, line] : numeric) {
        SCOPED_TRACE(field);
        // The line starts with "5" so that a kept value can be told from a cleared one.
        record.setLine(line, q("5"));
        type(field, "n/a");
        EXPECT_EQ(record.line(line), q("5"));
        // A lone minus sign is what stands in the field while a negative number is being typed; it
        // is not yet a number and must not wipe the line.
        type(field, "-");
        EXPECT_EQ(record.line(line), q("5"));
    }
    // An empty text is a value of its own, no value, and so it does clear the line.
    type("efTotCap", "");
    EXPECT_EQ(record.line(R::TotCap), QString());
    // Text lines take any text.
    type("efCompanyName", "n/a");
    EXPECT_EQ(record.line(R::CompanyName), q("n/a"));
}

TEST_F(CompanyFields, ShowingTheInstitutionalCountKeepsItsLine)
{
    // A record load shows line 227 in thousands ("1,234.6"); the line keeps its own count.
    record.setLine(R::Inst, q("1234567"));
    // Reading the shown text back would give 1234600 and lose the last digits of 1234567. The
    // handler therefore has to see that the text is only the line's own display and leave the line
    // alone.
    view.setText(q("efInst"), numtext::fmt(1234.567, q("0,.0")));
    EXPECT_EQ(view.text(q("efInst")), q("1,234.6"));
    EXPECT_EQ(record.line(R::Inst), q("1234567"));
    // 1,300 is not what the line would show, so it counts as typed and is stored as 1300000.
    type("efInst", "1,300");
    EXPECT_EQ(record.line(R::Inst), numtext::fmt(1300000.0, q("0.000")));
}

TEST_F(CompanyFields, ShowingANumericLineKeepsItAsStored)
{
    // A load shows an empty line as zero and a stored text in the field's own form; neither
    // showing may change the line, only a new value does.
    const struct {
        const char* field;
        int line;
        const char* stored;
        const char* shown;
    } cases[] = {
        {"efDebt", R::Debt, "", ".00"},       {"efTotCap", R::TotCap, "", ".00"},
        {"efBeta", R::Beta, "", "0.00"},      {"efInsider", R::Insider, "", ".0"},
        {"efDebt", R::Debt, "1.5", "1.50"},   {"efInst", R::Inst, "", "0.0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        record.setLine(c.line, q(c.stored));
        // This raises the change handler just as typing does; the handler can tell the two apart
        // only by the value. "1.50" is the same number as the stored "1.5", and ".00" is the zero
        // shown for an empty line.
        view.setText(q(c.field), q(c.shown));
        EXPECT_EQ(record.line(c.line), q(c.stored));
    }
    // 2.25 differs from the stored 1.5, so this time the line follows.
    type("efDebt", "2.25");
    EXPECT_EQ(record.line(R::Debt), q("2.25"));
}

TEST_F(CompanyFields, LeavingAPriceFieldFormatsItAndSetsTheAnalysisLabel)
{
    struct Case {
        const char* field;
        const char* typed;
        int line;
        const char* shown;
        const char* label;
        const char* labelText;
    };
    const Case cases[] = {
        {"efCurrentPrice", "1,234.5", R::CurrentPrice, "1234.50", nullptr, nullptr},
        {"efYearHigh", "45.5", R::YearHigh, "45.50", "st52weekHigh", "52 Week High= 45.50"},
        {"efYearLow", "2,001", R::YearLow, "2001.00", "st52WeekLow", "52 Week Low= 2001.00"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.field);
        type(k.field, k.typed);
        // Typing has set the flag already; it is cleared so that the check below is about leaving
        // the field.
        st.TextHasChanged = false;
        // Leaving drops the comma and fixes two decimals in both the field and the line: "1,234.5"
        // becomes "1234.50". For the yearly high and low the same text also goes into a label.
        CompanyPriceLostFocus(c, q(k.field));
        EXPECT_EQ(view.text(q(k.field)), q(k.shown));
        EXPECT_EQ(record.line(k.line), q(k.shown));
        EXPECT_TRUE(st.TextHasChanged);
        if (k.label)
            EXPECT_EQ(view.text(q(k.label)), q(k.labelText));
    }
    // Neither typing nor leaving a price puts the star on the title; only the flag is set.
    EXPECT_FALSE(marked());
}

TEST_F(CompanyFields, APriceFieldLeftEmptyOrWithAWord)
{
    // Emptying by typing has already emptied the line; leaving changes nothing more.
    view.setText(q("st52weekHigh"), q("52 Week High= 9.00"));
    type("efYearHigh", "");
    // The empty field is not turned into 0.00, and the label keeps its old 9.00 because there is
    // no new price to show.
    CompanyPriceLostFocus(c, q("efYearHigh"));
    EXPECT_EQ(view.text(q("efYearHigh")), QString());
    EXPECT_EQ(record.line(R::YearHigh), QString());
    EXPECT_EQ(view.text(q("st52weekHigh")), q("52 Week High= 9.00"));

    // A word gives back the stored price.
    type("efCurrentPrice", "12");
    CompanyPriceLostFocus(c, q("efCurrentPrice"));
    // Typing a word leaves the numeric line alone, so it still holds the "12.00" of the first
    // commit, and that is what leaving the field can show again.
    type("efCurrentPrice", "twelve");
    CompanyPriceLostFocus(c, q("efCurrentPrice"));
    EXPECT_EQ(view.text(q("efCurrentPrice")), q("12.00"));
    EXPECT_EQ(record.line(R::CurrentPrice), q("12.00"));
}

TEST_F(CompanyFields, DebtShareOfCapitalAndItsColour)
{
    struct Case {
        const char* totCap;
        const char* debt;
        const char* shown;
        int colour;
    };
    // The share is 100 * debt / capitalisation: 350.5 of 1,000 gives 35.05. The colour turns red
    // only above 35, so exactly 35.00 stays black and 35.05 is red.
    const Case cases[] = {
        {"100", "40", "40.00", 0xFF0000},
        {"100", "35", "35.00", 0x000000},
        {"1,000", "350.5", "35.05", 0xFF0000},
        {"", "40", "7.00", 0x000000},     // no capitalisation: the share stays
        {"0", "40", "7.00", 0x000000},
        {"n/a", "40", "7.00", 0x000000},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.totCap) + " / " + k.debt);
        record.clear();
        // 7.00 is no result of the cases, so finding it afterwards means that no share was worked
        // out. It matters for the cases whose capitalisation is empty, zero or a word, where there
        // is nothing to divide by.
        view.setText(q("efCapital"), q("7.00"));
        type("efTotCap", k.totCap);
        type("efDebt", k.debt);
        // Leaving either field can refresh the share, so both handlers are run; the second must
        // not spoil the result of the first.
        efDebt_LostFocus(c);
        efTotCap_LostFocus(c);
        EXPECT_EQ(view.text(q("efCapital")), q(k.shown));
        EXPECT_EQ(view.textColor(q("efCapital")), k.colour);
        EXPECT_EQ(view.text(q("efDebt")), q(k.debt));   // stored as typed, not formatted
    }
}

TEST_F(CompanyFields, FiscalYearCommitOnLeavingAndOnReturn)
{
    record.setLine(R::LastFiscalYear, q("2020"));
    view.setText(q("efFiscalYear"), q("6-30-2023"));
    // The dashes become slashes, the whole date is stored, and the part after the last slash
    // becomes the last fiscal year. That year also goes into the last row of the annual table, in
    // place of the old 2020.
    efFiscalYear_LostFocus(c);
    EXPECT_EQ(view.text(q("efFiscalYear")), q("6/30/2023"));
    EXPECT_EQ(record.line(R::FiscalYearEnd), q("6/30/2023"));
    EXPECT_EQ(record.line(R::LastFiscalYear), q("2023"));
    EXPECT_EQ(view.cell(q("lbAnnualData"), 9, 0), q("2023"));
    EXPECT_TRUE(st.TextHasChanged);
    EXPECT_EQ(title, q("*Acme Corp"));

    // Return stores only the month, the "6" of 6/30/2023, where leaving the field stores the whole
    // date. The year is taken from the text in the field, so it is still 2023. The result false
    // means that the key is passed on.
    EXPECT_FALSE(efFiscalYear_KeyDown(c, q("\r")));
    EXPECT_EQ(record.line(R::FiscalYearEnd), q("6"));
    EXPECT_EQ(record.line(R::LastFiscalYear), q("2023"));
    EXPECT_FALSE(efFiscalYear_KeyDown(c, q("\x03")));
    EXPECT_EQ(record.line(R::FiscalYearEnd), q("6"));
    // The field still shows the full date, so leaving it puts the full date back into the line.
    efFiscalYear_LostFocus(c);
    EXPECT_EQ(record.line(R::FiscalYearEnd), q("6/30/2023"));
    EXPECT_EQ(title, q("*Acme Corp"));   // one mark however often
}

TEST_F(CompanyFields, FiscalYearTextsThatCommitNothingOrNoYear)
{
    record.setLine(R::FiscalYearEnd, q("6/30/2020"));
    record.setLine(R::LastFiscalYear, q("2020"));
    // An empty text or a single space is not a date to commit, and the stored date stays.
    for (const char* text : {"", " "}) {
        view.setText(q("efFiscalYear"), q(text));
        efFiscalYear_LostFocus(c);
        EXPECT_EQ(record.line(R::FiscalYearEnd), q("6/30/2020"));
    }
    // Other keys do nothing.
    view.setText(q("efFiscalYear"), q("9/30/2021"));
    EXPECT_FALSE(efFiscalYear_KeyDown(c, q("a")));
    EXPECT_FALSE(efFiscalYear_KeyDown(c, q("\t")));
    EXPECT_EQ(record.line(R::FiscalYearEnd), q("6/30/2020"));
    // Neither setting the text, nor leaving a blank field, nor pressing another key has marked
    // anything so far.
    EXPECT_FALSE(st.TextHasChanged);
    EXPECT_FALSE(marked());
    // A text without a year keeps the last fiscal year and the table's years.
    view.setText(q("efFiscalYear"), q("2021"));
    // "2021" has no slash, so it is stored as the text of the date but gives no year; the last
    // fiscal year stays 2020.
    efFiscalYear_LostFocus(c);
    EXPECT_EQ(record.line(R::FiscalYearEnd), q("2021"));
    EXPECT_EQ(record.line(R::LastFiscalYear), q("2020"));
    // Three ways to lack a year: a year that is not a number, nothing after the last slash, and no
    // second slash. The table is still filled, from the year that was kept.
    for (const char* text : {"9/30/20x1", "9/30/", "9/30"}) {
        view.setText(q("efFiscalYear"), q(text));
        efFiscalYear_LostFocus(c);
        EXPECT_EQ(record.line(R::LastFiscalYear), q("2020")) << text;
        EXPECT_EQ(view.cell(q("lbAnnualData"), 9, 0), q("2020")) << text;
    }
}

TEST_F(CompanyFields, QuarterEndCommitOnReturnAndOnLeaving)
{
    record.setLine(R::FiscalYearEnd, q("12/31/2023"));
    record.setLine(R::LastFiscalYear, q("2023"));
    // Line QuarterEPS + 7 is the one shown in row 4, column 2 of the quarterly table. The 1.50
    // found there below shows that the commit fills the table from the record as well as storing
    // the date.
    record.setLine(R::QuarterEPS + 7, q("1.5"));
    view.setText(q("efQtrEnds"), q("3-31-2024"));
    // Unlike the fiscal year, Return here stores the whole date, just as leaving does.
    EXPECT_FALSE(efQtrEnds_KeyDown(c, q("\r")));
    EXPECT_EQ(record.line(R::QtrEnds), q("3/31/2024"));
    EXPECT_EQ(view.text(q("efQtrEnds")), q("3/31/2024"));
    EXPECT_EQ(view.cell(q("lbQTRdata"), 4, 2), q("1.50"));
    EXPECT_EQ(title, q("*Acme Corp"));

    view.setText(q("efQtrEnds"), q("6-30-2024"));
    efQtrEnds_LostFocus(c);
    EXPECT_EQ(record.line(R::QtrEnds), q("6/30/2024"));
    // A blank commits nothing, so the June date stays.
    view.setText(q("efQtrEnds"), q(" "));
    efQtrEnds_LostFocus(c);
    EXPECT_EQ(record.line(R::QtrEnds), q("6/30/2024"));
    EXPECT_EQ(title, q("*Acme Corp"));
}

TEST_F(CompanyFields, PreparerDefaultReachesTheRecordOnlyWhenLeft)
{
    c.appPreparer = q("JD");
    // The default goes only into the field, and the flag is set by the text change. The record
    // gets the name from the field when it is left, not from the setting.
    efPreparer_Open(c);
    EXPECT_EQ(view.text(q("efPreparer")), q("JD"));
    EXPECT_EQ(record.line(R::Preparer), QString());
    EXPECT_TRUE(st.TextHasChanged);
    efPreparer_LostFocus(c);
    EXPECT_EQ(record.line(R::Preparer), q("JD"));
    // A field already filled keeps its name; an empty setting sets nothing.
    view.setText(q("efPreparer"), q("MG"));
    // The setting is still "JD", so keeping "MG" shows that a filled field is not overwritten.
    efPreparer_Open(c);
    EXPECT_EQ(view.text(q("efPreparer")), q("MG"));
    c.appPreparer.clear();
    view.setText(q("efPreparer"), QString());
    efPreparer_Open(c);
    EXPECT_EQ(view.text(q("efPreparer")), QString());
}

TEST_F(CompanyFields, IndustryMarksTheTitleOnlyWhenLeft)
{
    type("efIndustry", "Chemicals");
    // Typing has already written the line, but both marks wait until the field is left, unlike the
    // sector, which sets them while typing.
    EXPECT_FALSE(marked());
    EXPECT_FALSE(st.TextHasChanged);
    efIndustry_LostFocus(c);
    EXPECT_EQ(record.line(R::Industry), q("Chemicals"));
    EXPECT_TRUE(st.TextHasChanged);
    EXPECT_TRUE(marked());
}

TEST_F(CompanyFields, GrowthEstimateOnLeaving)
{
    view.setText(q("stACEestimate"), q("ACE Estimate ="));
    // Hidden on purpose: the handler has to renew the label's text without making it visible.
    view.setVisible(q("stACEestimate"), false);
    view.setText(q("efACEestimate"), q("12.5"));
    // The percentage is shown with two decimals but stored as a fraction, so 12.5 becomes 12.50 in
    // the field and 0.125 in the record. The label is built from the shown form.
    efACEestimate_LostFocus(c);
    EXPECT_EQ(view.text(q("efACEestimate")), q("12.50"));
    EXPECT_EQ(record.line(R::ACEestimate), numtext::fmt(0.125, q("-#.000")));
    EXPECT_EQ(view.text(q("stACEestimate")), q("ACE 5-year EPS Growth Estimate: 12.50%"));
    EXPECT_FALSE(view.visible(q("stACEestimate")));
    EXPECT_TRUE(marked());

    // More precision than a tenth of a percent is rounded when stored.
    view.setText(q("efACEestimate"), q("7.2468"));
    efACEestimate_LostFocus(c);
    EXPECT_EQ(record.line(R::ACEestimate), numtext::fmt(0.0725, q("-#.000")));

    const QString stored = record.line(R::ACEestimate);
    const QString label = view.text(q("stACEestimate"));
    // A blank leaves both the stored estimate and the label as the 7.2468 commit made them.
    for (const char* text : {"", " "}) {
        view.setText(q("efACEestimate"), q(text));
        efACEestimate_LostFocus(c);
        EXPECT_EQ(record.line(R::ACEestimate), stored);
        EXPECT_EQ(view.text(q("stACEestimate")), label);
    }
    // A word shows the stored estimate again.
    title = q("Acme");
    st.TextHasChanged = false;
    view.setText(q("efACEestimate"), q("high"));
    efACEestimate_LostFocus(c);
    EXPECT_EQ(record.line(R::ACEestimate), stored);
    // The field is filled from the line, as 100 times the stored fraction with one decimal, so it
    // shows the rounded value and not the digits typed earlier. Nothing was changed by this, and
    // so the flag stays clear.
    EXPECT_EQ(view.text(q("efACEestimate")), numtext::fmt(100.0 * record.value(R::ACEestimate), q("-#.0")));
    EXPECT_FALSE(st.TextHasChanged);
}

TEST_F(CompanyFields, SourceDateNotesAndEstimateKeys)
{
    type("efSourceDate", "3-15-2024");
    efSourceDate_LostFocus(c);
    EXPECT_EQ(view.text(q("efSourceDate")), q("3/15/2024"));
    EXPECT_EQ(record.line(R::SourceDate), q("3/15/2024"));

    st.TextHasChanged = false;
    // A key in the source date sets only the flag. MarkingKeyDown below sets the flag and the
    // star, and both return false so that the key still reaches the field.
    EXPECT_FALSE(efSourceDate_KeyDown(c));
    EXPECT_TRUE(st.TextHasChanged);
    EXPECT_FALSE(marked());

    st.TextHasChanged = false;
    EXPECT_FALSE(MarkingKeyDown(c));
    EXPECT_TRUE(st.TextHasChanged);
    EXPECT_EQ(title, q("*Acme Corp"));
    // A second key must not add a second star.
    EXPECT_FALSE(MarkingKeyDown(c));
    EXPECT_EQ(title, q("*Acme Corp"));
}

TEST_F(CompanyFields, OpeningShowsTodayAndTheRecordsSector)
{
    // The date comes from the context and not from the clock, which makes the result fixed. Month
    // and day are padded to two digits, so March 5 reads 03/05/2024.
    cx.today = QDate(2024, 3, 5);
    stDate_Open(c);
    EXPECT_EQ(view.text(q("stDate")), q("03/05/2024"));
    cx.today = QDate(2023, 11, 28);
    stDate_Open(c);
    EXPECT_EQ(view.text(q("stDate")), q("11/28/2023"));

    record.setLine(R::Sector, q("Utilities"));
    efSector_Open(c);
    EXPECT_EQ(view.text(q("efSector")), q("Utilities"));
}

TEST_F(CompanyFields, BindingLeavesThePriceFieldsToTheWindow)
{
    FormHandlerTable host;
    int runs = 0;
    // The binder gets no context of its own; each bound handler asks this function for one.
    // Counting the calls shows at the end that the events really came this way.
    BindCompanyFieldHandlers(host, [&](const std::function<void(CompanyFieldsContext&)>& run) {
        ++runs;
        run(c);
    });
    for (const char* method :
         {"efPreparer_TextChange", "efPreparer_LostFocus", "efPreparer_Open", "efCompanyName_TextChange",
          "efSector_TextChange", "efSector_Open", "efIndustry_TextChange", "efIndustry_LostFocus",
          "efTotCap_TextChange", "efTotCap_LostFocus", "efDebt_TextChange", "efDebt_LostFocus",
          "efCapital_TextChange", "efFiscalYear_LostFocus", "efFiscalYear_KeyDown", "efQtrEnds_LostFocus",
          "efQtrEnds_KeyDown", "stDate_Open", "efACEestimate_KeyDown", "efACEestimate_LostFocus",
          "efInsider_TextChange", "efInst_TextChange", "efBeta_TextChange", "efSIC_TextChange",
          "efSourceDate_KeyDown", "efSourceDate_LostFocus", "efSourceDate_TextChange", "efNotes_KeyDown"})
        EXPECT_TRUE(host.has(q(method))) << method;
    // The price fields have handlers in the code, tested above, but this binder must leave their
    // names free in the table.
    for (const char* method : {"efCurrentPrice_TextChange", "efCurrentPrice_LostFocus", "efYearHigh_TextChange",
                               "efYearHigh_LostFocus", "efYearLow_TextChange", "efYearLow_LostFocus"})
        EXPECT_FALSE(host.has(q(method))) << method;

    // Return reaches the commit; the key is never consumed.
    record.setLine(R::LastFiscalYear, q("2020"));
    view.setText(q("efFiscalYear"), q("9/30/2022"));
    FormEvent e;
    e.event = q("KeyDown");
    e.key = Qt::Key_Return;
    e.keyText = q("\r");
    // The bound handler passes the event's key on to the same commit as a direct call: the month
    // "9" goes into the date line and 2022 becomes the last fiscal year.
    EXPECT_FALSE(host.invoke(q("efFiscalYear_KeyDown"), nullptr, e));
    EXPECT_EQ(record.line(R::FiscalYearEnd), q("9"));
    EXPECT_EQ(record.line(R::LastFiscalYear), q("2022"));
    // The Enter key comes without any key text here, so the binding must recognise it by its key
    // code for the commit to run.
    e.key = Qt::Key_Enter;
    e.keyText.clear();
    view.setText(q("efFiscalYear"), q("10/31/2022"));
    EXPECT_FALSE(host.invoke(q("efFiscalYear_KeyDown"), nullptr, e));
    EXPECT_EQ(record.line(R::FiscalYearEnd), q("10"));
    EXPECT_GT(runs, 0);
}

} // namespace
