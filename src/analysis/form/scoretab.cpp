// SPDX-License-Identifier: GPL-3.0-or-later
// Page 9 "KVR Score": total, grade and message over the score table, a note at the foot.
// Rows in construction order: the opaque labels of the top line overlap, later in front.
#include "analysis/form/formtables.h"

namespace {

// One line per row: criterion, empty value, the bands earning 0 to 4 points, empty score.
#define KVR_GROWTH(name) name "\t\t< 7\t7.1 to 10\t10.1 to 12\t12.1 to 14.9\t>= 15\t\r\n"
#define KVR_PERCENT(name) name "\t\t< 10\t10.1 to 12\t12.1 to 15\t15.1 to 20\t> 20\t\r\n"
#define KVR_R2(name) name "\t\t<0.80\t0.81 to 0.84\t0.85 to 0.89\t0.9 to 0.94\t> 0.95\t\r\n"
#define KVR_RATIO(name) name "\t\t< 1.0\t1.0 to 1.5\t1.6 to 2.0\t2.1 to 2.9\t> 3.0\t\r\n"
constexpr const char* kScoreContents =
    " \tValue  \t0\t1\t2\t3\t4\tScore\r\n"
    "EVALUATION OF GROWTH\r\n"
    KVR_GROWTH("Historical Sales Growth %")
    KVR_GROWTH("Estimated Sales Growth %")
    KVR_GROWTH("Historical EPS Growth %")
    KVR_GROWTH("Estimated EPS Growth %")
    KVR_GROWTH("Quarterly Sales %")
    KVR_GROWTH("Quarterly EPS %")
    KVR_GROWTH("12 Month EPS Growth %")
    KVR_GROWTH("Quarterly Pretax Profit %")
    KVR_GROWTH("Sustainable Growth %")
    KVR_GROWTH("Preferred EPS Growth %")
    KVR_GROWTH("ACE Growth Rate %")
    "\r\n"
    "STRENGTH & STABILITY\r\n"
    KVR_PERCENT("Pretax Profit as % of Sales")
    KVR_PERCENT("Return on Equity %")
    KVR_R2("Sales R^2")
    KVR_R2("EPS R^2")
    "Debt to Equity %\t\t> 40\t30 to 39\t21 to 29\t10.1 to 20\t<= 10\t\r\n"
    KVR_RATIO("Current Ratio")
    KVR_RATIO("Interest Coverage Ratio")
    "Dividend Yield %\t\t0\t0.1 to 1.0\t1.1 to 2.0\t2.1 to 3.0\t> 3.0\t\r\n"
    "Payout Ratio %\t\t> 65\t61 to 65\t56 to 60\t50 to 55\t< 50\t\r\n"
    "\r\n"
    "EVALUATION OF PRICE\r\n"
    "Up/Down Ratio\t\t< 2.0\t2.0 to 2.4\t2.5 to 2.9\t3.0 to 3.9\t> 4.0\t\r\n"
    "Current PE\t\t> 30\t25 to 30\t20 to 25\t15 to 20\t< 15\t\r\n"
    "Projected PEG Ratio\t\t> 1.30\t1.21 to 1.30\t1.11 to 1.20\t1.01 to 1.10\t<= 1.00\t\r\n"
    "Projected Relative Value\t\t>120\t110 to 119\t100 to 109\t90 to 99\t< 90\t\r\n"
    KVR_PERCENT("Annual Return %")
    "\r\n"
    "EVALUATION OF MANAGEMENT\r\n"
    "% Pretax Profit\t\tDOWN\tFLAT\tUP\r\n"
    "Return on Equity\t\tDOWN\tFLAT\tUP\r\n"
    "% Debt to Equity\t\tUP\tFLAT\tDOWN";
#undef KVR_GROWTH
#undef KVR_PERCENT
#undef KVR_R2
#undef KVR_RATIO

// The opaque labels fill with the page's white, not the window grey, so no box shows.
constexpr int kPage = 0xFFFFFF;
constexpr FormLook kTopLine = {.fontSize = 0, .backColor = kPage, .opaque = true};

const FormRow kRows[] = {
    {.name = "stTotalScore", .page = 9, .at = {17, 24, 126, 20}, .text = "Total Score = ",
     .look = kTopLine},
    {.name = "stStockDiscussion", .page = 9, .at = {275, 24, 490, 20}, .text = "Untitled",
     .look = {.fontSize = 0, .backColor = kPage, .align = FormAlign::Right, .opaque = true}},
    {.name = "Label2", .page = 9, .at = {204, 24, 103, 20}, .text = "Stock Grade =", .look = kTopLine},
    // 60 wide, not 100: a grade is one letter, and a wider opaque box hid the start of the
    // message under it.
    {.name = "stStockScore", .page = 9, .at = {290, 23, 60, 22}, .text = "Untitled",
     .look = {.fontSize = 18, .bold = true, .italic = true, .textColor = 0x0C5F11, .backColor = kPage, .opaque = true}},
    {.name = "lbKVRscore", .kind = FormKind::ListBox, .page = 9, .at = {10, 45, 765, 520},
     .text = kScoreContents, .tabOrder = 0,
     .look = {.fontSize = 12, .anchors = AnchorLeft | AnchorTop | AnchorRight | AnchorBottom,
              .columns = 8, .columnWidths = "30%, 10%, 10%,10%,10%,10%,10%,10%",
              .gridH = FormGrid::ThinDotted, .gridV = FormGrid::ThinSolid, .rowHeight = 17,
              .multiSelect = true, .scrollV = true},
     .handlers = "CellTextPaint Open CellBackgroundPaint CellClick", .accessibleName = "KVR Score"},
    {.name = "Label1", .page = 9, .at = {9, 565, 762, 25},
     .text = "KVR Score is not a substitute for performing your own analysis. Your analysis "
             "affects the grade assigned.\r\nYou must visit the Graph Tab and the Analysis Tab to "
             "complete the calculations used in KVR Score.",
     .look = {.italic = true, .textColor = 0xFF0000, .backColor = kPage, .align = FormAlign::Centre, .opaque = true}},
};

}  // namespace

std::span<const FormRow> scoreTabRows() { return kRows; }
