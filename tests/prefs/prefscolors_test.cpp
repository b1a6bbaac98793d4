// SPDX-License-Identifier: GPL-3.0-or-later
// The "Graph" and "Comparisons" tabs: colour picks, the colour sets, the yellow highlight, and
// the line style and cash-flow plot that take effect at once.
#include "prefsfixture.h"

namespace {

// Clicks the colour squares, colour-set buttons and plot options of a preferences window and
// compares what it shows, its working copies and the shared settings in app. A picked colour goes
// from the scripted dialog to the square, its label and the working copy, and reaches app and the
// settings file only through the Apply button. The line style and cash-flow options skip the
// working copy and change app directly. What a test puts in app before open() is what the window
// starts from.
class PrefsColors : public PrefsFixture {};

struct Square {
    const char* square;
    const char* label;   // nullptr: the highlight has none
    int tab;
    // A pointer to a member, so one loop can read a different field for each square through
    // copies().*s.copy.
    Color PrefsWorkingCopies::*copy;
};

const Square kSquares[] = {
    {"eRectangle", "stearnings", 2, &PrefsWorkingCopies::myEcolor},
    {"sRectangle", "stSales", 2, &PrefsWorkingCopies::myScolor},
    {"pRectangle", "stPretax", 2, &PrefsWorkingCopies::myPcolor},
    {"cRectangle", "stCash", 2, &PrefsWorkingCopies::myCcolor},
    {"CARrectangle", nullptr, 3, &PrefsWorkingCopies::MyCARcolor},
};

TEST_F(PrefsColors, PickColoursSquareLabelAndWorkingCopyAndCancelChangesNothing)
{
    open();
    for (const Square& s : kSquares) {
        SCOPED_TRACE(s.square);
        showTab(s.tab);
        const Color before = fill(s.square);
        // Each round opens the colour dialog twice. Without clearing, the second square would find
        // three calls where one is expected.
        dialogs().clear();
        // An empty answer stands for a cancelled dialog.
        dialogs().queueColor(std::nullopt);
        QTest::mouseClick(w->control<QWidget>(s.square), Qt::LeftButton);
        ASSERT_EQ(dialogs().count(ScriptedDialogs::Kind::Color), 1);
        EXPECT_EQ(dialogs().calls().last().text, "Select a Color");
        EXPECT_EQ(dialogs().calls().last().detail, "#000000");   // starts on black whatever it shows
        EXPECT_EQ(fill(s.square), before);
        EXPECT_EQ(Prefs(w).copies().*s.copy, before);

        // The three channels differ, so a mix-up of red and blue would give 0x563412 and fail.
        dialogs().queueColor(QColor(0x12, 0x34, 0x56));
        QTest::mouseClick(w->control<QWidget>(s.square), Qt::LeftButton);
        EXPECT_EQ(fill(s.square), 0x123456u);
        EXPECT_EQ(Prefs(w).copies().*s.copy, 0x123456u);
        if (s.label)
            EXPECT_EQ(labelColor(s.label), 0x123456u);
    }
    // The shared settings wait for Save.
    EXPECT_EQ(app->eColor, 0x007C00u);
    EXPECT_EQ(app->CARcolor, 0xFFFF88u);
}

TEST_F(PrefsColors, ConfirmingBlackAppliesBlack)
{
    open();
    showTab(3);
    // Black has the value 0 and must still count as a choice; only an empty answer means
    // cancelled.
    dialogs().queueColor(QColor(Qt::black));
    QTest::mouseClick(w->control<QWidget>("CARrectangle"), Qt::LeftButton);
    EXPECT_EQ(Prefs(w).copies().MyCARcolor, 0u);
    button("Apply")->click();
    EXPECT_EQ(app->CARcolor, 0u);
    // The file keeps the colour as decimal red, green and blue, so the black itself is saved; only
    // the reopened window turns it into yellow.
    EXPECT_EQ(fileLines().value(17), "0,0,0");
    open();
    EXPECT_EQ(fill("CARrectangle"), 0xFFFF88u);   // black is shown and carried as yellow
}

TEST_F(PrefsColors, ColourSetsChangeTheFourSeriesOnly)
{
    open();
    // A colour no button sets: it has to survive both colour sets, and only the third button may
    // replace it.
    Prefs(w).copies().MyCARcolor = 0x010203;
    button("PushButton2")->click();   // "Vell Colors"
    const std::pair<const char*, Color> vell[] = {
        {"eRectangle", 0x0000FF}, {"sRectangle", 0x008000}, {"pRectangle", 0xFF00FF}, {"cRectangle", 0x7E7E7E}};
    for (const auto& [square, c] : vell)
        EXPECT_EQ(fill(square), c) << square;
    EXPECT_EQ(labelColor("stSales"), 0x008000u);
    EXPECT_EQ(Prefs(w).copies().myPcolor, 0xFF00FFu);

    button("PushButton1")->click();   // "Default Colors"
    EXPECT_EQ(Prefs(w).copies().myEcolor, 0x007C00u);
    EXPECT_EQ(Prefs(w).copies().myScolor, 0x092BD5u);
    EXPECT_EQ(Prefs(w).copies().myPcolor, 0xF5781Eu);
    EXPECT_EQ(Prefs(w).copies().myCcolor, 0x7E7E7Eu);
    EXPECT_EQ(labelColor("stPretax"), 0xF5781Eu);
    EXPECT_EQ(Prefs(w).copies().MyCARcolor, 0x010203u);

    button("PushButton3")->click();   // "Default Color (Yellow)"
    EXPECT_EQ(Prefs(w).copies().MyCARcolor, 0xFFFF88u);
    EXPECT_EQ(fill("CARrectangle"), 0xFFFF88u);
    EXPECT_EQ(Prefs(w).copies().myEcolor, 0x007C00u);
}

TEST_F(PrefsColors, LineStyleAndCashFlowTakeEffectAtOnce)
{
    app->UseDottedLine = true;
    open();
    EXPECT_TRUE(radio("rbDotted", 0)->isChecked());
    // Clicking the button that is already on must leave the setting as it is; a handler that
    // simply flipped it would fail here.
    radio("rbDotted", 0)->click();   // already on
    EXPECT_TRUE(app->UseDottedLine);
    radio("rbDotted", 1)->click();
    EXPECT_FALSE(app->UseDottedLine);
    EXPECT_FALSE(radio("rbDotted", 0)->isChecked());
    radio("rbDotted", 0)->click();
    EXPECT_TRUE(app->UseDottedLine);

    EXPECT_FALSE(box("cbCashFlow")->isChecked());
    box("cbCashFlow")->click();
    EXPECT_TRUE(app->PlotCashFlow);
    box("cbCashFlow")->click();
    EXPECT_FALSE(app->PlotCashFlow);
}

} // namespace
