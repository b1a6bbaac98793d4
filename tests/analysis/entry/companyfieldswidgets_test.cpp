// SPDX-License-Identifier: GPL-3.0-or-later
// The Company Data handlers on the real analysis form: opening defaults, typing and leaving
// fields, Return in the fiscal-year field.
#include "support/analysisformhost.h"
#include "engine/conversions/conversions.h"
#include "analysis/entry/companyfields.h"
#include "analysis/widgetformview.h"
#include "analysis/form/formtables.h"
#include "engine/record/ssgrecord.h"
#include "controls/form/formbuilder.h"
#include "controls/form/formtabpanel.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {

using R = SSGRecord;

// Drives the company-data handlers through key presses and focus changes on a built form, then
// compares the field texts with the record lines and the shared state. The constructor binds the
// handlers before it calls build(), so the opening defaults are in place when a test body starts.
// Each event gets a new conversion context over the one st, which is how a flag set by one event
// is still seen after the next. The date is fixed at 4 July 2024 to keep the expected text
// independent of the clock.
struct CompanyFieldWidgets : ::testing::Test, AnalysisFormHost {
    SSGRecord record;
    // As on the window: each event gets a context of its own over the one state.
    AnalysisState st;
    // An alias into st, so clearing it in a test clears the flag the handlers work on.
    bool& TextHasChanged = st.TextHasChanged;
    int titleMarks = 0;

    CompanyFieldWidgets()
    {
        BindCompanyFieldHandlers(host, [this](const std::function<void(CompanyFieldsContext&)>& run) {
            ConversionContext cx{st};
            cx.today = QDate(2024, 7, 4);
            CompanyFieldsContext c{record, *view, cx, QStringLiteral("JD"), [this] { ++titleMarks; }};
            run(c);
        });
        build();
    }
    QLineEdit* field(const char* name) { return form->find<QLineEdit>(QString::fromLatin1(name)); }

    // Types over a field's text; `leaveTo` then takes the focus, so the field is left.
    void type(const char* name, const char* text, const char* leaveTo = nullptr)
    {
        QLineEdit* f = field(name);
        ASSERT_TRUE(f) << name;
        f->setFocus();
        // The focus change has to be delivered before the selection is made; the selection then
        // lets the typed keys replace the old text.
        QApplication::processEvents();
        f->selectAll();
        QTest::keyClicks(f, QString::fromLatin1(text));
        if (leaveTo) {
            field(leaveTo)->setFocus();
            QApplication::processEvents();
        }
    }
};

TEST_F(CompanyFieldWidgets, OpeningPutsTodayAndThePreparerInPlace)
{
    EXPECT_EQ(view->text(QStringLiteral("stDate")), QStringLiteral("07/04/2024"));
    EXPECT_EQ(field("efPreparer")->text(), QStringLiteral("JD"));
    // The initials are only shown as a default; opening the form does not write them to the
    // record.
    EXPECT_EQ(record.line(R::Preparer), QString());
}

TEST_F(CompanyFieldWidgets, LeavingDebtShowsTheShareOfCapitalInRed)
{
    TextHasChanged = false;
    // Capital goes in first because the share is worked out when debt is left: 40 of 100 gives
    // 40.00.
    type("efTotCap", "100", "efCompanyName");
    type("efDebt", "40", "efCompanyName");
    EXPECT_EQ(record.line(R::TotCap), QStringLiteral("100"));
    EXPECT_EQ(record.line(R::Debt), QStringLiteral("40"));
    EXPECT_EQ(field("efCapital")->text(), QStringLiteral("40.00"));
    EXPECT_EQ(view->textColor(QStringLiteral("efCapital")), 0xFF0000);
    EXPECT_TRUE(TextHasChanged);
    // The changed flag is set here without the title callback being run.
    EXPECT_EQ(titleMarks, 0);
}

TEST_F(CompanyFieldWidgets, ReturnInTheFiscalYearStoresTheMonthAndRefillsTheYears)
{
    form->tabPanel()->setValue(0);
    TextHasChanged = false;
    type("efFiscalYear", "6-30-2023");
    QTest::keyClick(field("efFiscalYear"), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(field("efFiscalYear")->text(), QStringLiteral("6/30/2023"));
    // Return splits the date: the month 6 goes to one line and the year 2023 to another, which
    // becomes the last row of the annual table.
    EXPECT_EQ(record.line(R::FiscalYearEnd), QStringLiteral("6"));
    EXPECT_EQ(record.line(R::LastFiscalYear), QStringLiteral("2023"));
    EXPECT_EQ(view->cell(QStringLiteral("lbAnnualData"), 9, 0), QStringLiteral("2023"));
    EXPECT_TRUE(TextHasChanged);
    EXPECT_GE(titleMarks, 1);

    // Leaving the field then stores the whole date.
    field("efQtrEnds")->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(record.line(R::FiscalYearEnd), QStringLiteral("6/30/2023"));
}

TEST_F(CompanyFieldWidgets, LeavingTheSourceDateTurnsDashesIntoSlashes)
{
    type("efSourceDate", "3-15-2024", "efCompanyName");
    EXPECT_EQ(field("efSourceDate")->text(), QStringLiteral("3/15/2024"));
    EXPECT_EQ(record.line(R::SourceDate), QStringLiteral("3/15/2024"));
}

} // namespace
