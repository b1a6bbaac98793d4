// SPDX-License-Identifier: GPL-3.0-or-later
// The exchange and data-source menus: which row a stored code shows when the window opens,
// which code a chosen row stores, and the unsaved-changes flag; on memory and on the real form.
#include "support/analysisformhost.h"
#include "engine/conversions/conversions.h"
#include "analysis/entry/codemenus.h"
#include "engine/evaluation/memoryformview.h"
#include "engine/record/ssgrecord.h"

#include <QComboBox>
#include <gtest/gtest.h>

namespace {

using R = SSGRecord;
// Checks the two menus in both directions: opening turns a stored code into a row, and a change
// turns the row into a code and sets TextHasChanged. The row lookups are tested alone first, then
// the open and change handlers on a memory view, where the tests call them by hand. Last comes the
// built form, where the handlers run from the combo boxes themselves. The menus differ on an
// unknown code: the exchange falls back to NASDAQ, while the data source selects nothing new.
const QString kExchange = QStringLiteral("pmExchange");
const QString kSource = QStringLiteral("pmDataSource");

// A row of -1 stands for no row at all.
struct OpenCase {
    const char* code;
    int row;
};

TEST(CodeMenus, ExchangeOpenShowsTheWholeCodesRowAndNasdaqForAnythingElse)
{
    // The case of the letters does not matter, but the whole code must match: "TSX" gives row 3,
    // while "TSXV" drops to the fallback, row 2.
    const OpenCase cases[] = {
        {"NYSE", 0}, {"nyse", 0}, {"ASE", 1}, {"ase", 1}, {"TSX", 3}, {"Other", 4}, {"OTHER", 4},
        {"NASDAQ", 2}, {"", 2}, {" ", 2},
        // Prefixes that the record load accepts are not whole codes here.
        {"NYS", 2}, {"AS", 2}, {"TSXV", 2}, {"AMEX", 2},
    };
    for (const auto& k : cases)
        EXPECT_EQ(exchangeOpenRow(QString::fromLatin1(k.code)), k.row) << k.code;
}

TEST(CodeMenus, DataSourceOpenShowsTheWholeCodesRowOrNone)
{
    // Two codes share row 5, "Other" and "Free". There is no fallback row here, so an empty or
    // unknown code gives -1.
    const OpenCase cases[] = {
        {"V", 0}, {"v", 0}, {"BI", 1}, {"bi", 1}, {"StkCntrl", 2}, {"STKCNTRL", 2}, {"M", 3},
        {"Corvane", 4}, {"Other", 5}, {"Free", 5}, {"free", 5},
        {"", -1}, {" ", -1}, {"S", -1}, {"NAIC", -1}, {"Value Line", -1}, {"VL", -1},
    };
    for (const auto& k : cases)
        EXPECT_EQ(dataSourceOpenRow(QString::fromLatin1(k.code)), k.row) << k.code;
}

// The order of the members matters: cx refers to st, and c is built from record, view and cx, so
// each must be declared after what it uses.
struct MemoryMenus : ::testing::Test {
    SSGRecord record;
    MemoryFormView view;
    AnalysisState st;
    ConversionContext cx{st};
    CodeMenusContext c{record, view, cx};
};

TEST_F(MemoryMenus, ExchangeOpenClearsAnOldRowBeforeItSelects)
{
    // Row 4 is neither the expected row nor the fallback, so ending on row 3 shows that the stored
    // "tsx" decided it.
    view.setSelectedIndex(kExchange, 4);
    record.setLine(R::Exchange, QStringLiteral("tsx"));
    pmExchange_Open(c);
    EXPECT_EQ(view.selectedIndex(kExchange), 3);
}

TEST_F(MemoryMenus, DataSourceOpenLeavesTheRowForAnUnknownCode)
{
    // The lookup gives -1 for "NAIC", and the open handler then leaves row 3 as it was instead of
    // clearing the selection.
    view.setSelectedIndex(kSource, 3);
    record.setLine(R::DataSource, QStringLiteral("NAIC"));
    pmDataSource_Open(c);
    EXPECT_EQ(view.selectedIndex(kSource), 3);

    record.setLine(R::DataSource, QStringLiteral("Free"));
    pmDataSource_Open(c);
    EXPECT_EQ(view.selectedIndex(kSource), 5);
}

TEST_F(MemoryMenus, ChangeWritesTheRowsCodeAndMarksTheWindow)
{
    // The change handlers write the codes in one fixed spelling. Row 5 of the source menu stores
    // "Other", although "Free" also opens on that row.
    const struct {
        const QString& menu;
        void (*change)(CodeMenusContext&);
        int line;
        int row;
        const char* code;
    } cases[] = {
        {kExchange, &pmExchange_Change, R::Exchange, 0, "NYSE"},
        {kExchange, &pmExchange_Change, R::Exchange, 1, "ASE"},
        {kExchange, &pmExchange_Change, R::Exchange, 2, "NASDAQ"},
        {kExchange, &pmExchange_Change, R::Exchange, 3, "TSX"},
        {kExchange, &pmExchange_Change, R::Exchange, 4, "Other"},
        {kSource, &pmDataSource_Change, R::DataSource, 0, "V"},
        {kSource, &pmDataSource_Change, R::DataSource, 1, "BI"},
        {kSource, &pmDataSource_Change, R::DataSource, 2, "StkCntrl"},
        {kSource, &pmDataSource_Change, R::DataSource, 3, "M"},
        {kSource, &pmDataSource_Change, R::DataSource, 4, "Corvane"},
        {kSource, &pmDataSource_Change, R::DataSource, 5, "Other"},
    };
    for (const auto& k : cases) {
        // Both the line and the flag are reset in each round, so a handler that did nothing would
        // fail here instead of passing on the last round's values.
        record.setLine(k.line, QStringLiteral("old"));
        st.TextHasChanged = false;
        // Nothing is attached to the memory view in this fixture, so setting the row runs no
        // handler and the next line has to call it.
        view.setSelectedIndex(k.menu, k.row);
        k.change(c);
        EXPECT_EQ(record.line(k.line), QString::fromLatin1(k.code)) << qPrintable(k.menu) << k.row;
        EXPECT_TRUE(st.TextHasChanged) << qPrintable(k.menu) << k.row;
    }
}

TEST_F(MemoryMenus, ChangeToNoRowKeepsTheLineButStillMarksTheWindow)
{
    // The lines hold real codes, and "Free" is one that no row writes, so a handler that stored
    // some row's code by mistake would show.
    record.setLine(R::Exchange, QStringLiteral("ASE"));
    record.setLine(R::DataSource, QStringLiteral("Free"));
    view.setSelectedIndex(kExchange, -1);
    view.setSelectedIndex(kSource, -1);
    pmExchange_Change(c);
    EXPECT_TRUE(st.TextHasChanged);
    // Cleared between the two calls so that each handler has to set the flag itself.
    st.TextHasChanged = false;
    pmDataSource_Change(c);
    EXPECT_TRUE(st.TextHasChanged);
    EXPECT_EQ(record.line(R::Exchange), QStringLiteral("ASE"));
    EXPECT_EQ(record.line(R::DataSource), QStringLiteral("Free"));
}

// The real form: the menus' own signals run the handlers.
struct CodeMenuWidgets : ::testing::Test, AnalysisFormHost {
    SSGRecord record;
    AnalysisState st;   // held once, as the window holds it
    bool& TextHasChanged = st.TextHasChanged;

    void open(const char* exchange, const char* source)
    {
        // The lines must be filled before build(), because the open handlers read them while the
        // form is being built.
        record.setLine(R::Exchange, QString::fromLatin1(exchange));
        record.setLine(R::DataSource, QString::fromLatin1(source));
        BindCodeMenuHandlers(host, [this](const std::function<void(CodeMenusContext&)>& run) {
            // The contexts live for one handler run only; what has to last, the record and st,
            // belongs to the fixture.
            ConversionContext cx{st};
            CodeMenusContext c{record, *view, cx};
            run(c);
        });
        build();
    }
    QComboBox* menu(const QString& name) { return form->find<QComboBox>(name); }
};

TEST_F(CodeMenuWidgets, EmptyLinesOpenAsNasdaqAndNoSource)
{
    open("", "");
    EXPECT_EQ(menu(kExchange)->currentText(), QStringLiteral("NASDAQ"));
    EXPECT_EQ(menu(kSource)->currentIndex(), -1);
    // Showing NASDAQ went through the change handler, which stores its code.
    EXPECT_EQ(record.line(R::Exchange), QStringLiteral("NASDAQ"));
    // The source menu stays on no row, so no code is stored and the line is still empty.
    EXPECT_EQ(record.line(R::DataSource), QString());
}

TEST_F(CodeMenuWidgets, StoredCodesOpenOnTheirRows)
{
    // The lower-case code and the shared row are also accepted on the real widgets: "Free" is
    // shown under the text "Other".
    open("nyse", "Free");
    EXPECT_EQ(menu(kExchange)->currentText(), QStringLiteral("NYSE"));
    EXPECT_EQ(menu(kSource)->currentText(), QStringLiteral("Other"));
}

TEST_F(CodeMenuWidgets, ChoosingARowStoresItsCodeAndMarksTheWindow)
{
    open("NYSE", "V");
    // Building the form can already have set the flag through the change handler, so it is cleared
    // before the choice under test.
    TextHasChanged = false;
    // The chosen row must differ from the one shown, since a combo box sends no change signal when
    // its current index is set again. Here NYSE is row 0 and the choice is row 1.
    menu(kExchange)->setCurrentIndex(1);
    EXPECT_EQ(record.line(R::Exchange), QStringLiteral("ASE"));
    EXPECT_TRUE(TextHasChanged);

    TextHasChanged = false;
    menu(kSource)->setCurrentIndex(3);
    EXPECT_EQ(record.line(R::DataSource), QStringLiteral("M"));
    EXPECT_TRUE(TextHasChanged);

    menu(kSource)->setCurrentIndex(4);
    EXPECT_EQ(record.line(R::DataSource), QStringLiteral("Corvane"));
}

} // namespace
