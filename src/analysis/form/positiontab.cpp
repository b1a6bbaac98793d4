// SPDX-License-Identifier: GPL-3.0-or-later
// Page 7 "Position": the company's current position against the year before.
#include "analysis/form/formtables.h"

namespace {

// Row 7 stays empty between the interest coverage and the total assets.
constexpr const char* kPositionContents =
    " \tCurrent\tYear Ago\t% Change\r\nCash on Hand\r\nCurrent Accts Receivables\r\nInventories\r\n"
    "Current Assets\r\nShort Term Debt\r\nCurrent Liabilities\r\nInterest Coverage %\r\n\r\n"
    "Total Assets";

const FormRow kRows[] = {
    {.name = "lbPosition", .kind = FormKind::ListBox, .page = 7, .at = {72, 66, 643, 194},
     .text = kPositionContents, .tabOrder = 0, .look = {.columns = 4, .scrollV = true},
     .handlers = "CellBackgroundPaint CellTextPaint Open SortColumn CellAction"},
    {.name = "StaticText95", .page = 7, .at = {322, 34, 141, 20}, .text = "Current Position",
     .look = {.fontSize = 0}},
};

}  // namespace

std::span<const FormRow> positionTabRows() { return kRows; }
