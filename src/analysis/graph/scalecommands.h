// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The growth graph's scale choices: the eight buttons of "Graph Adjustment" (a minus and a plus
// per row: graph cycles, sales, pretax income, cash flow) and the eight scale items of the
// Graph menu. The buttons and the menu reach different ranges; each keeps its own limits.

#include "analysis/graph/graphdata.h"

enum class ScaleButton { GraphMinus, GraphPlus, SalesMinus, SalesPlus, PretaxMinus, PretaxPlus, CashMinus, CashPlus };
enum class ButtonPicture { Normal, Pressed, Limit };

// The control name ("CashPlus") and the other button of its row.
QString scaleButtonName(ScaleButton b);
ScaleButton scaleButtonPartner(ScaleButton b);
// The resource name of a button's picture: "plus_off.png", "minus_on.png", "plus_ghost.png" ...
QString scaleButtonPicture(ScaleButton b, ButtonPicture p);

// What a press shows: when `pictures`, the button its pressed picture and its partner its
// normal one; a press of the graph row beyond its last step shows nothing and changes nothing.
struct ScalePress {
    bool pictures = false;
};
// Mouse down: changes the property when the button's condition holds. The caller returns true
// so the release comes to the same button.
ScalePress scaleButtonDown(ScaleButton b, AnalysisState& window);
// Mouse up: the picture the button shows now (its limit picture when the property is at the
// button's limit), after the graph refresh and RefreshCanv.
ButtonPicture scaleButtonUp(GraphContext& cx, ScaleButton b);

// The menu items ViewExpandChart ("Expand Graph") to ViewScaleCashFlowDown.
enum class ScaleItem {
    ViewExpandChart, ViewContractChart, ViewScalePretaxUp, ViewScalePretaxDown,
    ViewScaleSalesUp, ViewScaleSalesDown, ViewScaleCashFlowUp, ViewScaleCashFlowDown
};
QString scaleItemName(ScaleItem item);
// The item's change, then the graph refresh and RefreshCanv; the button pictures stay. Returns false.
bool scaleMenuAction(GraphContext& cx, ScaleItem item);
// Whether the item is enabled (on the Graph tab), from the property it changes.
bool scaleMenuEnabled(ScaleItem item, const AnalysisState& window, const GraphSettings& app);
