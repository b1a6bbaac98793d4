// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/graph/scalecommands.h"

namespace {

// Changes the graph's scale factors and its extra cycle count from button presses and menu items,
// using two tables indexed by the enum values, so table order and enum order must agree. A row
// holds a pointer to the AnalysisState field, the step and its conditions, which lets the same
// code serve every control. A button takes two calls: the press changes the value, then the
// release picks the picture and redraws. A menu item changes and redraws in one call.
int salesUp(int s) { return s == 1000 ? 100 : 10; }
// Both sales steps stay put at their own end (1000 stays 1000 here, 10 stays 10 in salesUp), so
// the sales buttons can allow every press.
int salesDown(int s) { return s == 10 ? 100 : 1000; }
int divide(int v) { return v / 10; }
int multiply(int v) { return v * 10; }
int plusOne(int v) { return v + 1; }
int minusOne(int v) { return v - 1; }

struct ButtonRule {
    const char* name;
    bool plus;
    int AnalysisState::*property;
    int (*change)(int);
    bool (*allowed)(int);
    // Compared only for equality on release; `allowed` tests the value before the step, so
    // GraphMinus still accepts -2 and lands on its limit -3.
    int limit;
};

// In the order of ScaleButton.
const ButtonRule kButtons[8] = {
    {"GraphMinus", false, &AnalysisState::ExtraCycles, minusOne, [](int e) { return e >= -2; }, -3},
    {"GraphPlus", true, &AnalysisState::ExtraCycles, plusOne, [](int e) { return e <= 2; }, 3},
    {"SalesMinus", false, &AnalysisState::sScaleFactor, salesDown, [](int) { return true; }, 1000},
    {"SalesPlus", true, &AnalysisState::sScaleFactor, salesUp, [](int) { return true; }, 10},
    {"PretaxMinus", false, &AnalysisState::pScaleFactor, multiply, [](int p) { return p < 101; }, 1000},
    {"PretaxPlus", true, &AnalysisState::pScaleFactor, divide, [](int p) { return p > 9; }, 1},
    {"CashMinus", false, &AnalysisState::cScaleFactor, divide, [](int c) { return c > 9; }, 1},
    {"CashPlus", true, &AnalysisState::cScaleFactor, multiply, [](int c) { return c < 11; }, 100},
};

const ButtonRule& rule(ScaleButton b) { return kButtons[int(b)]; }

bool graphRow(ScaleButton b) { return b == ScaleButton::GraphMinus || b == ScaleButton::GraphPlus; }

struct ItemRule {
    const char* name;
    int AnalysisState::*property;
    int (*change)(int);
    bool (*allowed)(int); // only the two graph items test the value
    bool cashFlow;        // enabled only while the graph plots cash flow
    // Can be stricter than `allowed`: ViewExpandChart is enabled only below 1, though its step is
    // accepted up to 2.
    bool (*enabled)(int);
};

// In the order of ScaleItem.
const ItemRule kItems[8] = {
    {"ViewExpandChart", &AnalysisState::ExtraCycles, plusOne, [](int e) { return e < 3; }, false,
     [](int e) { return e < 1; }},
    {"ViewContractChart", &AnalysisState::ExtraCycles, minusOne, [](int e) { return e >= -2; }, false,
     [](int e) { return e > -2; }},
    {"ViewScalePretaxUp", &AnalysisState::pScaleFactor, divide, nullptr, false, [](int p) { return p > 1; }},
    {"ViewScalePretaxDown", &AnalysisState::pScaleFactor, multiply, nullptr, false, [](int p) { return p < 100; }},
    {"ViewScaleSalesUp", &AnalysisState::sScaleFactor, salesUp, nullptr, false, [](int s) { return s >= 100; }},
    {"ViewScaleSalesDown", &AnalysisState::sScaleFactor, salesDown, nullptr, false, [](int s) { return s < 1000; }},
    {"ViewScaleCashFlowUp", &AnalysisState::cScaleFactor, multiply, nullptr, true, [](int c) { return c <= 100; }},
    {"ViewScaleCashFlowDown", &AnalysisState::cScaleFactor, divide, nullptr, true, [](int c) { return c > 1; }},
};

void redraw(GraphContext& cx)
{
    cx.graphData();
    cx.refreshCanv();
}

} // namespace

QString scaleButtonName(ScaleButton b) { return QString::fromLatin1(rule(b).name); }

// Flipping the lowest bit swaps the two buttons of a row, e.g. SalesPlus 3 and SalesMinus 2; this
// needs each minus at an even enum value with its plus next.
ScaleButton scaleButtonPartner(ScaleButton b) { return ScaleButton(int(b) ^ 1); }

QString scaleButtonPicture(ScaleButton b, ButtonPicture p)
{
    // Indexed by ButtonPicture, so the order must stay Normal, Pressed, Limit.
    static const char* const states[3] = {"off", "on", "ghost"};
    return QString::fromLatin1(rule(b).plus ? "plus_" : "minus_") + QString::fromLatin1(states[int(p)]) +
           QStringLiteral(".png");
}

ScalePress scaleButtonDown(ScaleButton b, AnalysisState& window)
{
    const ButtonRule& r = rule(b);
    int& value = window.*r.property;
    if (graphRow(b) && !r.allowed(value))
        return {};
    // Rows other than the graph row get here even at their end: the value stays, but the pressed
    // picture is still shown.
    if (r.allowed(value))
        value = r.change(value);
    return {true};
}

ButtonPicture scaleButtonUp(GraphContext& cx, ScaleButton b)
{
    const ButtonRule& r = rule(b);
    // Judged by the value the press left, before the redraw runs.
    const ButtonPicture shown = cx.window.*r.property == r.limit ? ButtonPicture::Limit : ButtonPicture::Normal;
    redraw(cx);
    return shown;
}

QString scaleItemName(ScaleItem item) { return QString::fromLatin1(kItems[int(item)].name); }

bool scaleMenuAction(GraphContext& cx, ScaleItem item)
{
    const ItemRule& r = kItems[int(item)];
    int& value = cx.window.*r.property;
    // A null `allowed` means the step is unconditional; the range then rests on scaleMenuEnabled,
    // which is not called here.
    if (!r.allowed || r.allowed(value))
        value = r.change(value);
    redraw(cx);
    return false;
}

bool scaleMenuEnabled(ScaleItem item, const AnalysisState& window, const GraphSettings& app)
{
    const ItemRule& r = kItems[int(item)];
    if (r.cashFlow && !app.PlotCashFlow)
        return false;
    return r.enabled(window.*r.property);
}
