// SPDX-License-Identifier: GPL-3.0-or-later
// Page 4 "Performance": the quarterly and trailing-four-quarter charts over their tables, with
// the group headers above the tables. Rows in construction order (later rows lie in front).
#include "analysis/form/formtables.h"

namespace {

// On this page only the two charts are anchored to all sides. The tables, headers and captions
// name no anchors and keep the default.
constexpr std::uint8_t kAllSides = AnchorLeft | AnchorTop | AnchorRight | AnchorBottom;
// One string serves both charts. The window's graph code registers its menu handlers under row
// name, underscore and event, as in GraphCanvasprt1_ConstructContextualMenu, so a name changed
// here must change there too.
constexpr const char* kChartEvents =
    "Paint FormatValue FormatXvalue ConstructContextualMenu ContextualMenuAction";

// Both tables start with their headings and 17 empty rows.
constexpr const char* kQtrContents = "Period\t$mil\t% Chg\t$mil\t% Sales\t% Chg\t$\t% Chg"
                                     "\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n";
// Tabs part the cells and CR LF the rows; the seven headings must match .columns = 7 below. There
// is no Period column: equal top, row height and row count keep each row level with its quarter in
// the left table.
constexpr const char* kYrContents = "$mil\t$mil\t% Sales\t$\tSales\tPTP\tEPS"
                                    "\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n";

// Each header spans the columns it names. An eighth of the quarterly table's 375 is about 47, so
// Period ends near x = 60, where SALES starts and covers two columns; PRETAX PROFIT covers the
// next three from 153. Changing a column count or table width means moving these too.
constexpr FormLook kHeader = {.align = FormAlign::Centre, .noBorder = true, .noFocusRing = true};
// The captions start at y = 324, just where the charts end (29 + 295).
constexpr FormLook kCaption = {.fontSize = 13, .bold = true, .align = FormAlign::Centre};

// stEditData must stay after StaticText29: it is opaque and overlaps that caption by two pixels
// (342 to 344). It ends at x = 56, short of SALES at 60.
const FormRow kRows[] = {
    {.name = "lbQtrPRT", .kind = FormKind::ListBox, .page = 4, .at = {13, 358, 375, 234},
     .text = kQtrContents, .tabOrder = 81,
     .look = {.noFocusRing = true, .columns = 8, .gridH = FormGrid::ThinDotted, .rowHeight = 12},
     .handlers = "MouseDown Open CellTextPaint"},
    {.name = "SalesHeader", .kind = FormKind::TextField, .page = 4, .at = {60, 342, 90, 17},
     .text = "SALES", .tabOrder = 82, .look = kHeader, .handlers = "MouseDown"},
    {.name = "PretaxHeader", .kind = FormKind::TextField, .page = 4, .at = {153, 342, 135, 17},
     .text = "PRETAX PROFIT", .tabOrder = 83, .look = kHeader, .handlers = "MouseDown"},
    {.name = "EPSheader", .kind = FormKind::TextField, .page = 4, .at = {291, 342, 95, 17},
     .text = "EARNINGS", .tabOrder = 84, .look = kHeader, .handlers = "MouseDown"},
    {.name = "lbYrPRT", .kind = FormKind::ListBox, .page = 4, .at = {405, 358, 365, 234},
     .text = kYrContents, .tabOrder = 85,
     .look = {.noFocusRing = true, .columns = 7, .gridH = FormGrid::ThinDotted, .rowHeight = 12},
     .handlers = "CellBackgroundPaint MouseDown Open CellTextPaint"},
    {.name = "EditField1", .kind = FormKind::TextField, .page = 4, .at = {406, 342, 51, 17},
     .text = "SALES", .tabOrder = 86, .look = kHeader, .handlers = "MouseDown"},
    {.name = "EditField2", .kind = FormKind::TextField, .page = 4, .at = {459, 342, 102, 17},
     .text = "PRETAX PROFIT", .tabOrder = 87, .look = kHeader, .handlers = "MouseDown"},
    {.name = "EditField3", .kind = FormKind::TextField, .page = 4, .at = {563, 342, 50, 17},
     .text = "EPS", .tabOrder = 88, .look = kHeader, .handlers = "MouseDown"},
    {.name = "StaticText29", .page = 4, .at = {16, 324, 373, 20}, .text = "Quarterly",
     .look = kCaption},
    {.name = "StaticText31", .page = 4, .at = {404, 324, 365, 20},
     .text = "Trailing Four Quarters", .look = kCaption},
    {.name = "EditField4", .kind = FormKind::TextField, .page = 4, .at = {615, 342, 154, 17},
     .text = "Percent Change", .tabOrder = 91, .look = kHeader, .handlers = "MouseDown"},
    {.name = "stEditData", .page = 4, .at = {0, 342, 56, 15}, .text = "Edit Data",
     .look = {.underline = true, .textColor = 0x0000FF, .align = FormAlign::Right, .opaque = true},
     .handlers = "MouseDown"},
    {.name = "GraphCanvasprt2", .kind = FormKind::ChartCanvas, .page = 4, .at = {398, 29, 380, 295},
     .look = {.anchors = kAllSides}, .handlers = kChartEvents},
    {.name = "GraphCanvasprt1", .kind = FormKind::ChartCanvas, .page = 4, .at = {8, 29, 380, 295},
     .look = {.anchors = kAllSides}, .handlers = kChartEvents},
};

}  // namespace

// The span only refers to kRows, which lives as long as the program, so callers may keep it.
std::span<const FormRow> performanceTabRows() { return kRows; }
