// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/graph/scalecommands.h"
#include "graphfixture.h"

#include <gtest/gtest.h>

namespace {

using B = ScaleButton;
using I = ScaleItem;

// A window after its first drawing: sales 100, pretax 10, cash flow 1, graph cycles -1.
struct Scales : GraphFixture {
    // The first drawing is done here, then the counter is zeroed, so a test's expected redraw
    // count covers only its own clicks or menu actions.
    Scales()
    {
        refresh();
        refreshes = 0;
    }
    // The result is a reference into win, so a test can both set a start value and read what the
    // click left. The two buttons of a pair share one field; the two cash-flow buttons take the
    // default branch.
    int& property(B b)
    {
        switch (b) {
        case B::GraphMinus:
        case B::GraphPlus:
            return win.ExtraCycles;
        case B::SalesMinus:
        case B::SalesPlus:
            return win.sScaleFactor;
        case B::PretaxMinus:
        case B::PretaxPlus:
            return win.pScaleFactor;
        default:
            return win.cScaleFactor;
        }
    }
    // Press and release; the picture after the release.
    ButtonPicture click(B b)
    {
        // The press changes the factor in win and the release reports the picture, so the order
        // matters: the picture returned belongs to the value just reached.
        scaleButtonDown(b, win);
        return scaleButtonUp(cx, b);
    }
};

TEST(ScaleButtons, StepsAndLimitPictures)
{
    const auto N = ButtonPicture::Normal, L = ButtonPicture::Limit;
    // Entry n of values and of pictures belongs to press n, so both lists need the same length;
    // the loop takes its bound from values. Plus divides the sales and pretax factors by ten but
    // multiplies the cash-flow one. The limit picture comes with the press that reaches the end:
    // SalesPlus from 1000 gives 100 with Normal, then 10 with Limit, and further presses stay at
    // 10.
    struct Case {
        B button;
        int start;
        std::vector<int> values;
        std::vector<ButtonPicture> pictures;
    } cases[] = {
        {B::SalesPlus, 100, {10, 10, 10}, {L, L, L}},
        {B::SalesPlus, 1000, {100, 10}, {N, L}},
        {B::SalesMinus, 10, {100, 1000, 1000}, {N, L, L}},
        {B::PretaxMinus, 10, {100, 1000, 1000}, {N, L, L}},
        {B::PretaxPlus, 1000, {100, 10, 1, 1}, {N, N, L, L}},
        {B::CashPlus, 1, {10, 100, 100}, {N, L, L}},
        {B::CashMinus, 100, {10, 1, 1}, {N, L, L}},
        {B::GraphPlus, -1, {0, 1, 2, 3, 3}, {N, N, N, L, L}},
        {B::GraphMinus, 1, {0, -1, -2, -3, -3}, {N, N, N, L, L}},
    };
    for (const Case& c : cases) {
        // A new fixture for each case keeps the redraw count and the other factors from carrying
        // over.
        Scales f;
        // Set directly, without a redraw, so the count checked below comes from the clicks alone:
        // three presses must give 6.
        f.property(c.button) = c.start;
        for (size_t n = 0; n < c.values.size(); ++n) {
            const ButtonPicture p = f.click(c.button);
            EXPECT_EQ(f.property(c.button), c.values[n]) << scaleButtonName(c.button).toStdString() << " press " << n;
            EXPECT_EQ(p, c.pictures[n]) << scaleButtonName(c.button).toStdString() << " press " << n;
        }
        // Every release redraws, also at the limit.
        EXPECT_EQ(f.refreshes, int(2 * c.values.size()));
    }
}

TEST(ScaleButtons, PressPicturesAndTheGraphRowBeyondItsLastStep)
{
    Scales f;
    EXPECT_EQ(f.win.cScaleFactor, 1);
    // At its limit a scale button still shows its pressed picture.
    EXPECT_TRUE(scaleButtonDown(B::CashMinus, f.win).pictures);
    EXPECT_EQ(f.win.cScaleFactor, 1);
    EXPECT_EQ(scaleButtonUp(f.cx, B::CashMinus), ButtonPicture::Limit);

    f.win.ExtraCycles = 3;
    // The graph row differs from the scale buttons: at 3 a further press returns false for
    // pictures and leaves the value alone. At -3 only the way outwards is refused; GraphPlus still
    // steps to -2.
    EXPECT_FALSE(scaleButtonDown(B::GraphPlus, f.win).pictures);
    EXPECT_EQ(f.win.ExtraCycles, 3);
    f.win.ExtraCycles = -3;
    EXPECT_FALSE(scaleButtonDown(B::GraphMinus, f.win).pictures);
    EXPECT_TRUE(scaleButtonDown(B::GraphPlus, f.win).pictures);
    EXPECT_EQ(f.win.ExtraCycles, -2);

    EXPECT_EQ(scaleButtonName(B::PretaxMinus), "PretaxMinus");
    EXPECT_EQ(scaleButtonPartner(B::PretaxMinus), B::PretaxPlus);
    EXPECT_EQ(scaleButtonPartner(B::CashPlus), B::CashMinus);
    // The picture name depends on the button's sign and state, not on its row.
    EXPECT_EQ(scaleButtonPicture(B::SalesPlus, ButtonPicture::Normal), "plus_off.png");
    EXPECT_EQ(scaleButtonPicture(B::SalesPlus, ButtonPicture::Pressed), "plus_on.png");
    EXPECT_EQ(scaleButtonPicture(B::CashMinus, ButtonPicture::Limit), "minus_ghost.png");
}

TEST(ScaleButtons, BeforeTheFirstDrawing)
{
    struct Case {
        B button;
        int value;
    } cases[] = {{B::PretaxPlus, 0}, {B::PretaxMinus, 0}, {B::CashPlus, 0}, {B::CashMinus, 0},
                 {B::SalesPlus, 10}, {B::SalesMinus, 1000}};
    // A bare state is used instead of Scales, whose constructor would already have drawn. The
    // pretax and cash-flow factors must be 0 after a press in either direction, while sales lands
    // on an end of its range, 10 or 1000.
    for (const Case& c : cases) {
        AnalysisState w;
        w.ExtraCycles = -1;
        scaleButtonDown(c.button, w);
        EXPECT_EQ(c.button == B::SalesPlus || c.button == B::SalesMinus ? w.sScaleFactor
                  : c.button == B::CashPlus || c.button == B::CashMinus ? w.cScaleFactor
                                                                        : w.pScaleFactor,
                  c.value)
            << scaleButtonName(c.button).toStdString();
    }
}

TEST(ScaleMenu, ChangesAndTheirOwnRanges)
{
    // These are the values the action itself reaches, whether or not the item would be enabled:
    // ViewExpandChart goes from 2 to 3 here, though the enabling test below has it disabled from
    // 1.
    struct Case {
        I item;
        int start, after;
    } cases[] = {
        {I::ViewExpandChart, 2, 3},         {I::ViewExpandChart, 3, 3},         {I::ViewContractChart, -2, -3},
        {I::ViewContractChart, -3, -3},     {I::ViewScalePretaxUp, 100, 10},    {I::ViewScalePretaxDown, 10, 100},
        {I::ViewScaleSalesUp, 1000, 100},   {I::ViewScaleSalesUp, 100, 10},     {I::ViewScaleSalesDown, 10, 100},
        {I::ViewScaleSalesDown, 100, 1000}, {I::ViewScaleCashFlowUp, 100, 1000}, {I::ViewScaleCashFlowDown, 10, 1},
    };
    for (const Case& c : cases) {
        Scales f;
        // v has to be a reference: it sets the start value and, after the action, reads the new
        // one from the same field.
        int& v = c.item == I::ViewExpandChart || c.item == I::ViewContractChart ? f.win.ExtraCycles
                 : c.item == I::ViewScalePretaxUp || c.item == I::ViewScalePretaxDown ? f.win.pScaleFactor
                 : c.item == I::ViewScaleSalesUp || c.item == I::ViewScaleSalesDown  ? f.win.sScaleFactor
                                                                                      : f.win.cScaleFactor;
        v = c.start;
        EXPECT_FALSE(scaleMenuAction(f.cx, c.item));
        EXPECT_EQ(v, c.after) << scaleItemName(c.item).toStdString() << " from " << c.start;
        // One menu action counts two redraws, also when the value is already at its end, as with
        // ViewExpandChart at 3.
        EXPECT_EQ(f.refreshes, 2);
    }
    // Through the menu the cash-flow factor passes what CashPlus reaches; the button then
    // presses without a change and shows its normal picture.
    Scales f;
    f.win.cScaleFactor = 100;
    scaleMenuAction(f.cx, I::ViewScaleCashFlowUp);
    EXPECT_EQ(f.win.cScaleFactor, 1000);
    EXPECT_EQ(f.click(B::CashPlus), ButtonPicture::Normal);
    EXPECT_EQ(f.win.cScaleFactor, 1000);
}

TEST(ScaleMenu, EnabledWhileTheStepIsAllowed)
{
    // The cashFlow flag decides only for the cash-flow items: ViewScaleCashFlowDown at 10 is
    // enabled with it on and disabled with it off, although the step to 1 exists. For the other
    // items the value alone makes the difference, such as pretax down, enabled at 10 and disabled
    // at 100.
    struct Case {
        I item;
        int value;
        bool cashFlow, enabled;
    } cases[] = {
        {I::ViewExpandChart, 0, false, true},         {I::ViewExpandChart, 1, false, false},
        {I::ViewContractChart, -1, false, true},      {I::ViewContractChart, -2, false, false},
        {I::ViewScalePretaxUp, 10, false, true},      {I::ViewScalePretaxUp, 1, false, false},
        {I::ViewScalePretaxDown, 10, false, true},    {I::ViewScalePretaxDown, 100, false, false},
        {I::ViewScaleSalesUp, 100, false, true},      {I::ViewScaleSalesUp, 10, false, false},
        {I::ViewScaleSalesDown, 100, false, true},    {I::ViewScaleSalesDown, 1000, false, false},
        {I::ViewScaleCashFlowUp, 100, true, true},    {I::ViewScaleCashFlowUp, 1000, true, false},
        {I::ViewScaleCashFlowUp, 1, false, false},    {I::ViewScaleCashFlowDown, 10, true, true},
        {I::ViewScaleCashFlowDown, 1, true, false},   {I::ViewScaleCashFlowDown, 10, false, false},
    };
    for (const Case& c : cases) {
        AnalysisState w;
        w.ExtraCycles = -1;
        GraphSettings app;
        app.PlotCashFlow = c.cashFlow;
        // All four fields get the case's value, so the item finds it in whichever field it reads.
        w.ExtraCycles = w.pScaleFactor = w.sScaleFactor = w.cScaleFactor = c.value;
        EXPECT_EQ(scaleMenuEnabled(c.item, w, app), c.enabled) << scaleItemName(c.item).toStdString() << " " << c.value;
    }
    // The cash-flow buttons work with cash flow off.
    AnalysisState w;
        w.ExtraCycles = -1;
    w.cScaleFactor = 1;
    scaleButtonDown(B::CashPlus, w);
    EXPECT_EQ(w.cScaleFactor, 10);
}

TEST(ScaleMenu, TheRedrawUsesTheNewFactor)
{
    Scales f;
    // QImage shares its pixels until one copy is written to, so this keeps the old picture while
    // the plot is redrawn. The comparison at the end is by content; it would fail if the sales
    // factor went from 100 to 1000 without the drawing following.
    const QImage before = f.plot.offScrGraph;
    scaleMenuAction(f.cx, I::ViewScaleSalesDown);
    EXPECT_EQ(f.win.sScaleFactor, 1000);
    EXPECT_NE(before, f.plot.offScrGraph);
}

} // namespace
