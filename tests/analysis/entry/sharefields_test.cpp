// SPDX-License-Identifier: GPL-3.0-or-later
// The share-count fields store their text as typed, on a change or when left, and mark the
// window; the hidden last-quarter list takes its first copy of the quarterly figures.
#include "support/analysisformhost.h"
#include "analysis/entry/sharefields.h"
#include "engine/evaluation/memoryformview.h"
#include "engine/record/ssgrecord.h"
#include "controls/kinds/formlistbox.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using R = SSGRecord;

// Fixture for the handlers without any widgets: the fields are texts in a view held in memory and
// the form pointer is null. The title callback only counts its calls. The context refers to the
// other members and so is declared last.
struct MemoryShares : ::testing::Test {
    SSGRecord record;
    MemoryFormView view;
    AnalysisState st;
    bool& TextHasChanged = st.TextHasChanged;
    int titleMarks = 0;
    ShareFieldsContext c{record, view, st, [this] { ++titleMarks; }, nullptr};
};

TEST_F(MemoryShares, EachFieldStoresItsWholeTextInItsLine)
{
    // Three of the six fields also mark the title; the others set only the changed flag.
    const struct {
        const char* field;
        int line;
        bool marksTitle;
    } cases[] = {
        {"efPrefAuth", R::PrefAuth, true},       {"efPrefIssued", R::PrefIssued, false},
        {"efCommonAuth", R::CommonAuth, true},   {"efCommonIssued", R::CommonIssued, false},
        {"efDiluted", R::Diluted, false},        {"efPrefDiv", R::PrefDiv, true},
    };
    // A thousands comma, outer spaces, a text that is no number and an empty text must all reach
    // the record unaltered, so nothing may trim or parse them on the way.
    for (const char* text : {"1,250.5", " 12 ", "n/a", ""}) {
        for (const auto& k : cases) {
            // Line, flag and counter are reset for each case, or the result of the case before
            // could pass for this one.
            record.setLine(k.line, QStringLiteral("old"));
            TextHasChanged = false;
            titleMarks = 0;
            view.setText(QString::fromLatin1(k.field), QString::fromLatin1(text));
            EXPECT_TRUE(ShareFieldStore(c, QString::fromLatin1(k.field)));
            EXPECT_EQ(record.line(k.line), QString::fromLatin1(text)) << k.field << " " << text;
            EXPECT_TRUE(TextHasChanged) << k.field;
            EXPECT_EQ(titleMarks, k.marksTitle ? 1 : 0) << k.field;
        }
    }
    // A name that is not a share field is refused with false, which tells the caller that nothing
    // was stored.
    EXPECT_FALSE(ShareFieldStore(c, QStringLiteral("efCompanyName")));
}

TEST_F(MemoryShares, TheLastQuarterListCopiesLatestAndYearAgoFiguresAsTheyStand)
{
    view.addList(QStringLiteral("lbQTRdata"), 5, 4, QStringLiteral(" "));
    view.addList(QStringLiteral("lbLastQuarter"), 3, 2, QStringLiteral(" "));
    for (int row = 0; row < 5; ++row) {
        // The row number is worked into both texts: row 4 gets sales 1,04.5 and earnings .4, row 0
        // gets 1,00.5 and .0, so a copied cell shows where it came from.
        view.setCell(QStringLiteral("lbQTRdata"), row, 1, QStringLiteral("1,0%1.5").arg(row));   // sales
        view.setCell(QStringLiteral("lbQTRdata"), row, 2, QStringLiteral(".%1").arg(row));       // earnings
    }
    // Row 4, the latest quarter, goes to row 0 of the list and row 0, a year earlier, to row 1.
    // The columns change places: earnings come first, sales second. The third row keeps its blank.
    lbLastQuarter_Open(c);
    const QString list = QStringLiteral("lbLastQuarter");
    EXPECT_EQ(view.cell(list, 0, 0), QStringLiteral(".4"));
    EXPECT_EQ(view.cell(list, 1, 0), QStringLiteral(".0"));
    EXPECT_EQ(view.cell(list, 0, 1), QStringLiteral("1,04.5"));
    EXPECT_EQ(view.cell(list, 1, 1), QStringLiteral("1,00.5"));
    EXPECT_EQ(view.cell(list, 2, 0), QStringLiteral(" "));
}

// The real form: typing into the fields and leaving them.
struct ShareWidgets : ::testing::Test, AnalysisFormHost {
    SSGRecord record;
    AnalysisState st;
    bool& TextHasChanged = st.TextHasChanged;
    int titleMarks = 0;

    ShareWidgets()
    {
        // Each handler run gets a new context over the same record, state and counter, so effects
        // add up across the events of a test.
        BindShareFieldHandlers(host, [this](const std::function<void(ShareFieldsContext&)>& run) {
            ShareFieldsContext c{record, *view, st, [this] { ++titleMarks; }, form};
            run(c);
        });
        build();
    }
    QLineEdit* field(const char* name) { return form->find<QLineEdit>(QString::fromLatin1(name)); }
    void enter(const char* name)
    {
        // Moving the focus is also what leaves the previous field; pending events are processed so
        // that its handler is done before a test looks at the record.
        field(name)->setFocus();
        QApplication::processEvents();
    }
};

TEST_F(ShareWidgets, IssuedSharesAreStoredWhileTypedWithoutMarkingTheTitle)
{
    enter("efCommonIssued");
    QTest::keyClicks(field("efCommonIssued"), QStringLiteral("1,250.5"));
    EXPECT_EQ(record.line(R::CommonIssued), QStringLiteral("1,250.5"));
    EXPECT_TRUE(TextHasChanged);
    EXPECT_EQ(titleMarks, 0);
}

TEST_F(ShareWidgets, AuthorizedSharesAreStoredOnlyWhenLeftAndMarkTheTitle)
{
    // The record's line is set without touching the field, so 500 can still be told from the typed
    // 750 while the field has the focus.
    record.setLine(R::PrefAuth, QStringLiteral("500"));
    enter("efPrefAuth");
    QTest::keyClicks(field("efPrefAuth"), QStringLiteral("750"));
    EXPECT_EQ(record.line(R::PrefAuth), QStringLiteral("500"));
    EXPECT_FALSE(TextHasChanged);
    // Clearing before leaving shows that an empty text is stored as well and replaces the 500.
    field("efPrefAuth")->clear();
    enter("efCommonAuth");
    EXPECT_EQ(record.line(R::PrefAuth), QString());
    EXPECT_TRUE(TextHasChanged);
    EXPECT_EQ(titleMarks, 1);
}

TEST_F(ShareWidgets, LeavingThePreferredDividendUnchangedStillStoresAndMarks)
{
    // The text is set by code and no key is pressed. The single title mark checked below therefore
    // comes from leaving the field, not from a change in it.
    view->setText(QStringLiteral("efPrefDiv"), QStringLiteral("2.5"));
    enter("efPrefDiv");
    enter("efDiluted");
    EXPECT_EQ(record.line(R::PrefDiv), QStringLiteral("2.5"));
    EXPECT_TRUE(TextHasChanged);
    EXPECT_EQ(titleMarks, 1);
}

TEST_F(ShareWidgets, TheLastQuarterListStartsWithPlainColumnsAndBlanks)
{
    auto* list = form->find<FormListBox>(QStringLiteral("lbLastQuarter"));
    ASSERT_TRUE(list);
    for (int column : {0, 1}) {
        EXPECT_EQ(list->columnType(column), FormListBox::CellType::Plain);
        EXPECT_EQ(list->columnAlignment(column), FormAlign::Default);
        EXPECT_EQ(list->cell(0, column), QStringLiteral(" "));
    }
}

} // namespace
