// SPDX-License-Identifier: GPL-3.0-or-later
// Page 8 "Extended Data": the quarterly history, the monthly closing prices and the extended
// annual data, each under its caption. Rows in construction order.
#include "analysis/form/formtables.h"

namespace {

// Shared by stCoName, lbExtended and the caption above that list. List and caption need the same
// edges, or they would drift apart when the window is resized.
constexpr std::uint8_t kRightTop = AnchorRight | AnchorTop;
// Keeps the Add Quarter button and the note beside it together at the same distance from the
// bottom.
constexpr std::uint8_t kLeftBottom = AnchorLeft | AnchorBottom;

// Headings, then empty rows: 20 quarters (what a record holds), 30 months, 10 years.
constexpr const char* kQuarterContents =
    "Period\tSales\tPretax Profit\tEPS"
    "\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n";
// Two pairs of month and price side by side. The third heading is a single space: that column is
// just the gap between the pairs, 8% wide against 24% for each of the others.
constexpr const char* kMonthlyContents =
    "Month\tClosing Price\t \tMonth\tClosing Price"
    "\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n"
    "\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n";
// Each line break opens an empty row, so the ten after the headings give ten years.
constexpr const char* kExtendedContents =
    "Year\tDebt($M)\t Shares Outstanding (M)\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n";

// Look of two of the three list titles. StaticText63 repeats these values because it also needs
// anchors, so a new title size has to be entered there too.
constexpr FormLook kTitle = {.fontSize = 18, .bold = true, .align = FormAlign::Centre};

// Rows that name no kind, such as StaticText44, take the default of FormRow. Column widths add up
// to 100%: of 322, lbExtended gives its shares column about 145 instead of 107.
const FormRow kRows[] = {
    {.name = "lbPRTdata", .kind = FormKind::ListBox, .page = 8, .at = {21, 58, 323, 266},
     .text = kQuarterContents, .tabOrder = 110,
     .look = {.columns = 4, .gridH = FormGrid::ThinDotted, .gridV = FormGrid::ThinDotted,
              .multiSelect = true},
     .handlers = "CellAction SortColumn CellKeyDown Open CellBackgroundPaint"},
    {.name = "StaticText44", .page = 8, .at = {45, 36, 274, 20}, .text = "Quarterly History",
     .look = kTitle},
    {.name = "stCoName", .page = 8, .at = {554, 24, 226, 18}, .text = "Company Name",
     .look = {.bold = true, .align = FormAlign::Right, .anchors = kRightTop}},
    {.name = "BevelButton1", .kind = FormKind::BevelButton, .page = 8, .at = {249, 337, 95, 22},
     .text = "Add Quarter", .look = {.anchors = kLeftBottom}, .handlers = "Action"},
    {.name = "StaticText72", .page = 8, .at = {22, 334, 310, 38},
     .text = "The extended quarterly data is used in \r\nthe Company Performance report.",
     .look = {.fontSize = 11, .textColor = 0x000080, .multiline = true, .anchors = kLeftBottom}},
    {.name = "lbExtended", .kind = FormKind::ListBox, .page = 8, .at = {22, 392, 322, 183},
     .text = kExtendedContents, .tabOrder = 166,
     // Shares get the widest column: in a third of the list its heading was cut.
     .look = {.anchors = kRightTop, .columns = 3, .columnWidths = "25%, 30%, 45%", .gridH = FormGrid::ThinDotted,
              .gridV = FormGrid::ThinDotted, .multiSelect = true},
     .handlers = "Open CellBackgroundPaint SortColumn CellKeyDown CellAction"},
    {.name = "StaticText63", .page = 8, .at = {37, 371, 301, 20}, .text = "Extended Annual Data",
     .look = {.fontSize = 18, .bold = true, .align = FormAlign::Centre, .anchors = kRightTop}},
    {.name = "lbmonthly", .kind = FormKind::ListBox, .page = 8, .at = {370, 107, 389, 386},
     .text = kMonthlyContents, .tabOrder = 168,
     .look = {.columns = 5, .columnWidths = "24%,24%,8%,24%,24%", .gridH = FormGrid::ThinDotted,
              .gridV = FormGrid::ThinDotted, .scrollV = true},
     .handlers = "SortColumn Open CellBackgroundPaint CellAction"},
    {.name = "StaticText65", .page = 8, .at = {370, 85, 389, 20}, .text = "Monthly Closing Prices",
     .look = kTitle},
};

}  // namespace

// Returns a view of the static table, not a copy.
std::span<const FormRow> extendedDataTabRows() { return kRows; }
