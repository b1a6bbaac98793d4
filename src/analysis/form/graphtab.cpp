// SPDX-License-Identifier: GPL-3.0-or-later
// Page 2 "Graph": the growth graph with its legend, growth rates, estimates and the graph
// adjustment box. Rows in construction order (later rows lie in front).
#include "analysis/form/formtables.h"

namespace {

// For the legend box and its four captions. The captions repeat the box's anchors so that they
// stay inside it when the window changes size.
constexpr std::uint8_t kRightTop = AnchorRight | AnchorTop;
// For the column of growth rates and most of the scale rows. A field and its caption need the same
// edges: EstSalesGrowth at 703 belongs to stEstimatedSales at 555, and the two would part if just
// one of them followed the window.
constexpr std::uint8_t kRightBottom = AnchorRight | AnchorBottom;
constexpr std::uint8_t kLeftBottom = AnchorLeft | AnchorBottom;
// For GraphTitle, which has to stay centred over the graph. It follows the width of plotCanv, but
// with no bottom edge it keeps its height of 18.
constexpr std::uint8_t kLeftTopRight = AnchorLeft | AnchorTop | AnchorRight;
// For plotCanv, which takes up the room gained when the window grows. At design size it ends at
// 541, 12 short of the right-hand column at 553, and its bottom at 584 is level with that of
// GroupBox5 (377 + 207).
constexpr std::uint8_t kAllSides = AnchorLeft | AnchorTop | AnchorRight | AnchorBottom;

// Colours are written as red, green and blue bytes, so this is green at 0x7C, or 124 of 255, with
// no red or blue. The estimate captions share it. stEPSlegend writes the same value out, so a
// change here does not reach the legend, and the titles use another green, 0x009527.
constexpr int kGreen = 0x007C00;

// Ten graph-data rows of eight cells: seven single blanks and an empty last cell.
#define KVR_DATA_ROW " \t \t \t \t \t \t \t"
// Contents of the hidden list Data. Ten rows need nine line breaks between them, and seven tabs
// give the eight cells that .columns = 8 expects. There is no heading row because the list sets
// noHeader, so the first row is already data. Adding a cell means changing both the macro and the
// column count.
constexpr const char* kDataRows =
    KVR_DATA_ROW "\r\n" KVR_DATA_ROW "\r\n" KVR_DATA_ROW "\r\n" KVR_DATA_ROW "\r\n" KVR_DATA_ROW
    "\r\n" KVR_DATA_ROW "\r\n" KVR_DATA_ROW "\r\n" KVR_DATA_ROW "\r\n" KVR_DATA_ROW "\r\n" KVR_DATA_ROW;
#undef KVR_DATA_ROW

// Shown on EstEPSGrowth. The line break sets the first two words apart as a heading. The 15% is
// advice to the user; nothing in this table limits what can be typed.
constexpr const char* kEstEpsTip =
    "Projected EPS\r\nA company typically has trouble sustaining very high growth rates over longer "
    "periods of time. A rule of thumb is to use a maximum of 15%.";
// Shared by stSalesR2 and stEPSr2 so that both explain the figure in the same words. As a worked
// case, if the curve leaves 10 of a total variation of 100 unexplained, R^2 is 1 - 10/100 = 0.9.
constexpr const char* kR2Tip =
    "R^2 is the statistical measure of how successful the curve fit (for the historical growth "
    "rate lines) that explains the variation in the data. A value closer to 1.0 indicates a better "
    "fit.\r\n";
// Shared by stACEestimate and stSPstrength. The ampersand is single in a tooltip, while the
// caption of stSPstrength doubles it to show one.
constexpr const char* kAnalystsTip = "Analysts Estimates, part of S&P data files.";
// With a return on equity of 20% and a payout ratio of 40%, the formula gives 20% * (1 - 0.4) =
// 12%. This is explanatory text, so it has to be edited by hand if the calculation behind
// stSusGrowth changes.
constexpr const char* kSusGrowthTip =
    "Sustainable Growth = ROE * (1 - Payout Ratio)\r\n\r\nCalculates how much a company can grow "
    "without having to borrow.";
// Event names are separated by a space. The eight plus and minus buttons are canvases showing a
// picture, so they listen for the press and the release of the mouse instead of the Action event
// that the radio buttons use.
constexpr const char* kScaleButton = "MouseDown MouseUp";

// Members of a group box are placed from the page's corner, not the box's. The captions numbered
// (1) to (4) read in order down the page, at 139, 156, 194 and 211, although their rows stand in
// another order. The projection buttons are told apart by index, 0 to 3, and index 0 alone starts
// on. The scale buttons step down by 23, from 403 to 472, and each plus starts at 605, one unit
// inside the minus that ends at 606, so the pair looks joined. Captions marked hidden stay unseen
// until other code shows them.
const FormRow kRows[] = {
    {.name = "EstSalesGrowth", .kind = FormKind::TextField, .page = 2, .at = {703, 154, 60, 18},
     .tabOrder = 33, .look = {.anchors = kRightBottom}, .handlers = "LostFocus KeyDown"},
    {.name = "EstEPSGrowth", .kind = FormKind::TextField, .page = 2, .at = {703, 208, 60, 18},
     .tabOrder = 34, .tooltip = kEstEpsTip, .look = {.anchors = kRightBottom},
     .handlers = "LostFocus KeyDown"},
    {.name = "plotCanv", .kind = FormKind::Canvas, .page = 2, .at = {11, 57, 530, 527},
     .tooltip = "Click the year labels to ignore a data point", .look = {.anchors = kAllSides},
     .handlers = "Open Paint MouseDown MouseMove MouseExit ConstructContextualMenu "
                 "ContextualMenuAction",
     .accessibleName = "Growth graph"},
    {.name = "Data", .kind = FormKind::ListBox, .page = 2, .at = {11, 21, 1, 33}, .text = kDataRows,
     .tabOrder = 42,
     .look = {.fontSize = 12, .hidden = true, .noFocusRing = true, .columns = 8, .noHeader = true},
     .handlers = "Open"},
    {.name = "GraphTitle", .page = 2, .at = {26, 36, 502, 18}, .text = "Company Name",
     .look = {.fontSize = 12, .bold = true, .textColor = 0x009527, .align = FormAlign::Centre,
              .hidden = true, .anchors = kLeftTopRight}},
    {.name = "HistoricalEPS", .page = 2, .at = {555, 194, 220, 14},
     .text = "(3) Historical EPS Growth", .look = {.anchors = kRightBottom}},
    {.name = "stEstimatedSales", .page = 2, .at = {555, 156, 146, 14},
     .text = "(2) Estimated Sales Growth ", .look = {.anchors = kRightBottom}},
    {.name = "stEstimatedEPS", .page = 2, .at = {555, 211, 136, 14},
     .text = "(4) Estimated EPS Growth ", .look = {.anchors = kRightBottom}},
    {.name = "stACEestimate", .page = 2, .at = {561, 267, 215, 20}, .text = "ACE Estimate =",
     .tooltip = kAnalystsTip,
     .look = {.textColor = kGreen, .hidden = true, .anchors = kRightBottom}, .handlers = "Open"},
    {.name = "StaticText36", .page = 2, .at = {568, 117, 195, 21}, .text = "Growth Rates",
     .look = {.fontSize = 14, .bold = true, .textColor = 0x009527, .align = FormAlign::Centre,
              .anchors = kRightBottom}},
    {.name = "HistoricalSales", .page = 2, .at = {555, 139, 220, 14},
     .text = "(1) Historical Sales Growth", .look = {.anchors = kRightBottom}},
    {.name = "stpreferred", .page = 2, .at = {560, 320, 202, 20}, .text = "Preferred Method = ",
     .look = {.textColor = kGreen, .hidden = true, .anchors = kRightBottom}},
    {.name = "stPrefGrowthRate", .page = 2, .at = {560, 335, 215, 20},
     .text = "Preferred Growth Rate =",
     .look = {.textColor = kGreen, .hidden = true, .anchors = kRightBottom}},
    {.name = "stSPstrength", .page = 2, .at = {561, 282, 215, 20}, .text = "S&&P Strength =",
     .tooltip = kAnalystsTip, .look = {.textColor = kGreen, .hidden = true, .anchors = kRightBottom}},
    {.name = "StaticText2", .page = 2, .at = {561, 350, 214, 20},
     .text = "Preferred EPS Procedure Calculation",
     .look = {.underline = true, .textColor = 0x0000FF, .anchors = kRightBottom},
     .handlers = "MouseDown"},
    {.name = "stSalesR2", .page = 2, .at = {555, 173, 120, 14}, .text = "Untitled", .tooltip = kR2Tip,
     .look = {.hidden = true, .anchors = kRightBottom}},
    {.name = "stEPSr2", .page = 2, .at = {555, 228, 136, 14}, .text = "Untitled", .tooltip = kR2Tip,
     .look = {.anchors = kRightBottom}},
    {.name = "stSusGrowth", .page = 2, .at = {561, 297, 204, 20}, .text = "Sustainable Growth",
     .tooltip = kSusGrowthTip, .look = {.textColor = kGreen, .anchors = kRightBottom}},

    // Legend
    {.name = "GroupBox1", .kind = FormKind::GroupBox, .page = 2, .at = {553, 39, 221, 81},
     .text = "Legend", .look = {.anchors = kRightTop}},
    {.name = "stEPSlegend", .parent = "GroupBox1", .page = 2, .at = {573, 55, 140, 20},
     .text = "e - EPS", .look = {.bold = true, .textColor = 0x007C00, .anchors = kRightTop},
     .handlers = "Open"},
    {.name = "stSaleslegend", .parent = "GroupBox1", .page = 2, .at = {573, 70, 140, 20},
     .text = "s - Sales", .look = {.bold = true, .textColor = 0x092BD5, .anchors = kRightTop},
     .handlers = "Open"},
    {.name = "stPretax", .parent = "GroupBox1", .page = 2, .at = {573, 85, 140, 20},
     .text = "p - Pretax Income", .look = {.bold = true, .textColor = 0xF5781E, .anchors = kRightTop}},
    {.name = "stCashFlow", .parent = "GroupBox1", .page = 2, .at = {573, 100, 140, 20},
     .text = "c - Cash Flow Per Share",
     .look = {.bold = true, .textColor = 0x7E7E7E, .anchors = kRightTop}},

    // Graph adjustment: projection choice and the four scale rows
    {.name = "GroupBox5", .kind = FormKind::GroupBox, .page = 2, .at = {553, 377, 221, 207},
     .text = "Graph Adjustment", .tabOrder = 165, .look = {.fontSize = 0}},
    {.name = "rbprojection", .index = 0, .kind = FormKind::RadioButton, .parent = "GroupBox5",
     .page = 2, .at = {570, 537, 82, 20}, .text = "Last FY", .tabOrder = 0,
     .tooltip = "Project from last fiscal year EPS", .look = {.on = true}, .handlers = "Action"},
    {.name = "rbprojection", .index = 1, .kind = FormKind::RadioButton, .parent = "GroupBox5",
     .page = 2, .at = {657, 537, 109, 20}, .text = "Last QTR", .tabOrder = 1,
     .tooltip = "Projection t from quarterly data points for Q1, Q2, or Q3 for 4.75, 4.5, or 4.15 "
                "years. If KVR has 4 quarters of data, this option is not available (it is time to "
                "update the annual data).",
     .handlers = "Action"},
    {.name = "StaticText41", .parent = "GroupBox5", .page = 2, .at = {583, 517, 150, 20},
     .text = "Graph Projection", .look = {.fontSize = 0, .align = FormAlign::Centre}},
    {.name = "rbProjection", .index = 2, .kind = FormKind::RadioButton, .parent = "GroupBox5",
     .page = 2, .at = {570, 560, 82, 20}, .text = "Trend Line", .tabOrder = 3,
     .tooltip = "Project from the growth Trend Line", .handlers = "Action"},
    {.name = "rbProjection", .index = 3, .kind = FormKind::RadioButton, .parent = "GroupBox5",
     // As wide as the choice above it: the caption needs the room, and the box has it.
     .page = 2, .at = {657, 560, 109, 20}, .text = "Last 4 QTR EPS", .tabOrder = 4,
     .tooltip = "Projects from last 4 quarters EPS for 5 years", .handlers = "Action"},
    {.name = "StaticText43", .parent = "GroupBox5", .page = 2, .at = {638, 472, 100, 20},
     .text = "Cash Flow Scale", .look = {.fontSize = 0, .anchors = kRightBottom}},
    {.name = "StaticText42", .parent = "GroupBox5", .page = 2, .at = {638, 450, 100, 20},
     .text = "Pretax Scale", .look = {.fontSize = 0, .anchors = kRightBottom}},
    {.name = "StaticText40", .parent = "GroupBox5", .page = 2, .at = {638, 426, 100, 20},
     .text = "Sales Scale", .look = {.fontSize = 0, .anchors = kRightBottom}},
    {.name = "CashPlus", .kind = FormKind::Canvas, .parent = "GroupBox5", .page = 2,
     .at = {605, 472, 23, 20}, .look = {.anchors = kRightBottom, .backdrop = "plus_off.png"},
     .handlers = kScaleButton},
    {.name = "CashMinus", .kind = FormKind::Canvas, .parent = "GroupBox5", .page = 2,
     .at = {583, 472, 23, 20}, .look = {.anchors = kRightBottom, .backdrop = "minus_ghost.png"},
     .handlers = kScaleButton},
    {.name = "PretaxPlus", .kind = FormKind::Canvas, .parent = "GroupBox5", .page = 2,
     .at = {605, 449, 23, 20}, .look = {.anchors = kRightBottom, .backdrop = "plus_off.png"},
     .handlers = kScaleButton},
    {.name = "PretaxMinus", .kind = FormKind::Canvas, .parent = "GroupBox5", .page = 2,
     .at = {583, 449, 23, 20}, .look = {.anchors = kRightBottom, .backdrop = "minus_off.png"},
     .handlers = kScaleButton},
    {.name = "SalesPlus", .kind = FormKind::Canvas, .parent = "GroupBox5", .page = 2,
     .at = {605, 426, 23, 20}, .look = {.anchors = kRightBottom, .backdrop = "plus_off.png"},
     .handlers = kScaleButton},
    {.name = "SalesMinus", .kind = FormKind::Canvas, .parent = "GroupBox5", .page = 2,
     .at = {583, 426, 23, 20}, .look = {.anchors = kRightBottom, .backdrop = "minus_off.png"},
     .handlers = kScaleButton},
    {.name = "GraphMinus", .kind = FormKind::Canvas, .parent = "GroupBox5", .page = 2,
     .at = {583, 403, 23, 20}, .look = {.anchors = kLeftBottom, .backdrop = "minus_off.png"},
     .handlers = kScaleButton},
    {.name = "GraphPlus", .kind = FormKind::Canvas, .parent = "GroupBox5", .page = 2,
     .at = {605, 403, 23, 20}, .look = {.anchors = kLeftBottom, .backdrop = "plus_off.png"},
     .handlers = kScaleButton},
    {.name = "StaticText39", .parent = "GroupBox5", .page = 2, .at = {638, 403, 100, 20},
     .text = "Graph Scale", .look = {.fontSize = 0, .anchors = kRightBottom}},
};

}  // namespace

// The span refers to the static table itself, so it can be kept as long as the program runs, and
// its length follows the number of rows.
std::span<const FormRow> graphTabRows() { return kRows; }
