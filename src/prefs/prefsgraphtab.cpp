// SPDX-License-Identifier: GPL-3.0-or-later
// Tab "Graph": the series colours of the growth graph, the projection line style and the
// cash-flow plot. Rows in construction order.
#include "prefs/prefsform.h"

namespace {

// The builder page, which counts from 1, so this is one more than the tab's own number in the
// panel.
constexpr int P = kGraphPage;
// The look of the rows that need nothing beyond this font size. A row that also sets bold, a
// colour or a state has to write fontSize = 0 again, because an initializer that names its members
// starts from the defaults of FormLook and not from this constant.
constexpr FormLook kSystem = {.fontSize = 0};

// The square and label names are the ones kSeries in prefscolors.cpp looks up, so the two must
// change together. The label colours repeat kDefaultColors, for example 0x007C00 for stearnings,
// and setSeriesColor replaces them when it runs; the squares have no colour in this table. Each
// square sits 31 below the one before, at 89, 120, 151 and 182, with its label 2 lower. The index
// of rbDotted carries meaning: rbDotted_Action stores UseDottedLine as true for index 0 and false
// for 1, so swapping the indexes would turn the setting round.
const FormRow kRows[] = {
    {.name = "GroupBox1", .kind = FormKind::GroupBox, .parent = "TabPanel1", .page = P, .at = {42, 66, 250, 247},
     .text = "Colors for Graph Plot", .tabOrder = 33, .look = kSystem},
    {.name = "eRectangle", .kind = FormKind::Rectangle, .parent = "GroupBox1", .page = P, .at = {62, 89, 25, 25},
     .tabOrder = 11, .look = kSystem, .handlers = "MouseDown", .accessibleName = "Earnings Per Share colour"},
    {.name = "stearnings", .parent = "GroupBox1", .page = P, .at = {110, 91, 158, 20},
     .text = "Earnings Per Share", .tabOrder = 7, .look = {.fontSize = 0, .bold = true, .textColor = 0x007C00}},
    {.name = "sRectangle", .kind = FormKind::Rectangle, .parent = "GroupBox1", .page = P, .at = {62, 120, 25, 25},
     .tabOrder = 10, .look = kSystem, .handlers = "MouseDown", .accessibleName = "Sales colour"},
    {.name = "stSales", .parent = "GroupBox1", .page = P, .at = {110, 122, 158, 20}, .text = "Sales",
     .tabOrder = 6, .look = {.fontSize = 0, .bold = true, .textColor = 0x092BD5}},
    {.name = "pRectangle", .kind = FormKind::Rectangle, .parent = "GroupBox1", .page = P, .at = {62, 151, 25, 25},
     .tabOrder = 9, .look = kSystem, .handlers = "MouseDown", .accessibleName = "Pretax Income colour"},
    {.name = "stPretax", .parent = "GroupBox1", .page = P, .at = {110, 153, 158, 20}, .text = "Pretax Income",
     .tabOrder = 5, .look = {.fontSize = 0, .bold = true, .textColor = 0xF5781E}},
    {.name = "cRectangle", .kind = FormKind::Rectangle, .parent = "GroupBox1", .page = P, .at = {62, 182, 25, 25},
     .tabOrder = 8, .look = kSystem, .handlers = "MouseDown", .accessibleName = "Cash Flow Per Share colour"},
    {.name = "stCash", .parent = "GroupBox1", .page = P, .at = {110, 184, 158, 20}, .text = "Cash Flow Per Share",
     .tabOrder = 4, .look = {.fontSize = 0, .bold = true, .textColor = 0x7E7E7E}},
    {.name = "PushButton1", .kind = FormKind::PushButton, .parent = "GroupBox1", .page = P,
     .at = {100, 222, 112, 20}, .text = "Default Colors", .tabOrder = 3, .look = kSystem, .handlers = "Action"},
    {.name = "PushButton2", .kind = FormKind::PushButton, .parent = "GroupBox1", .page = P,
     .at = {101, 254, 112, 20}, .text = "Vell Colors", .tabOrder = 1, .look = kSystem, .handlers = "Action"},
    {.name = "StaticText21", .parent = "GroupBox1", .page = P, .at = {46, 283, 244, 20},
     .text = "To edit colors, click on the color samples.", .tabOrder = 2,
     // A darker grey than the pale one first chosen, which could hardly be read.
     .look = {.fontSize = 9, .textColor = 0x666666, .disabled = true}},
    {.name = "GroupBox2", .kind = FormKind::GroupBox, .parent = "TabPanel1", .page = P,
     .at = {313, 66, 250, 113}, .text = "Graph Projection Lines", .tabOrder = 34, .look = kSystem},
    {.name = "rbDotted", .index = 0, .kind = FormKind::RadioButton, .parent = "GroupBox2", .page = P,
     .at = {333, 95, 148, 25}, .text = "Use Dotted Line", .tabOrder = 2,
     .tooltip = "Used a dotted line for the Sale and EPS projections on the graph",
     .look = {.fontSize = 0, .on = true}, .handlers = "Action Open"},
    {.name = "rbDotted", .index = 1, .kind = FormKind::RadioButton, .parent = "GroupBox2", .page = P,
     .at = {333, 134, 148, 25}, .text = "Use Solid Line", .tabOrder = 1, .tooltip = "Use Solid Line",
     .look = kSystem, .handlers = "Action Open"},
    {.name = "GroupBox7", .kind = FormKind::GroupBox, .parent = "TabPanel1", .page = P,
     .at = {313, 194, 250, 119}, .text = "Cash Flow Per Share", .tabOrder = 31, .look = kSystem},
    // Inside the frame of GroupBox7, but a control of the page itself.
    {.name = "cbCashFlow", .kind = FormKind::CheckBox, .parent = "TabPanel1", .page = P,
     .at = {339, 244, 216, 20}, .text = "Plot Cash Flow Per Share", .tabOrder = 32, .look = kSystem,
     .handlers = "Open Action"},
};

}  // namespace

// The rows come back in table order, which matters to the builder: GroupBox1 and GroupBox2 have to
// exist before the controls that name them as parent. A new control belongs after its container.
std::span<const FormRow> prefsGraphRows()
{
    return kRows;
}
