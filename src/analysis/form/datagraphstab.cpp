// SPDX-License-Identifier: GPL-3.0-or-later
// Page 5 "Data Graphs": the ratio chart with its list of ratios, the list of the chart's lines
// and the info panel under the chart. Rows in construction order.
#include "analysis/form/formtables.h"

namespace {

const FormRow kRows[] = {
    {.name = "GraphCanvas1", .kind = FormKind::ChartCanvas, .page = 5, .at = {165, 39, 607, 435},
     .look = {.anchors = AnchorLeft | AnchorTop | AnchorRight | AnchorBottom},
     .handlers = "Paint FormatValue FormatXvalue ConstructContextualMenu ContextualMenuAction"},
    {.name = "series", .kind = FormKind::ListBox, .page = 5, .at = {13, 425, 141, 49},
     .text = "Graph\tColor", .tabOrder = 163,
     .look = {.fontSize = 11, .anchors = AnchorLeft | AnchorBottom, .columns = 2, .columnWidths = "70%"},
     .handlers = "CellTextPaint CellAction DoubleClick CellClick Change"},
    {.name = "GraphInfo", .kind = FormKind::Canvas, .page = 5, .at = {13, 486, 759, 90},
     .handlers = "Paint"},
    {.name = "StaticText89", .page = 5, .at = {32, 31, 100, 20}, .text = "Graphs",
     .look = {.fontSize = 0, .bold = true, .align = FormAlign::Centre, .opaque = true}},
    {.name = "ChartListbox", .kind = FormKind::ListBox, .page = 5, .at = {13, 54, 141, 246},
     .text = "Return on Equity\r\n% Pretax Profit\r\nLong-Term Debt\r\n% Debt to Equity\r\nHigh & Low PE",
     .tabOrder = 170, .look = {.fontSize = 0, .noFocusRing = true, .noHeader = true},
     .handlers = "CellClick"},
};

}  // namespace

std::span<const FormRow> dataGraphsTabRows() { return kRows; }
