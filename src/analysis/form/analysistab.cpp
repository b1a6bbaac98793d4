// SPDX-License-Identifier: GPL-3.0-or-later
// Page 3 "Analysis": management ratios, price and earnings history, the buy/hold/sell
// evaluation and the return analysis with its pop-up payout box. Rows in construction order
// (later rows lie in front), so the sections interleave.
#include "analysis/form/formtables.h"

namespace {

// Describes the page as data: one array of rows, each giving a control's name and place and, where
// needed, its kind, parent, text, look and events, which the function at the end hands out as a
// span. The constants before the array are the pieces its rows refer to: anchor sets, colours,
// starting table texts, tips, event lists and looks. No control is created and no figure computed
// here; the texts are only what the controls hold at first. Names, parents and events are plain
// strings, so a misspelt one still compiles and has to be checked by eye.
constexpr std::uint8_t kRightTop = AnchorRight | AnchorTop;
// Holding the left and the right edge together makes a control's width follow the page, where the
// set above keeps the width and moves the control with the right edge. Long result lines need this
// one, as their text grows once figures are put in.
constexpr std::uint8_t kLeftTopRight = AnchorLeft | AnchorTop | AnchorRight;

// Written as red, green and blue bytes, so this is 7C of green alone. The buy zone, the present
// price and the prices put into the upside formula share it, so a change here recolours all of
// them.
constexpr int kGreen = 0x007C00;
// Serves the page's main headings and the hold zone as well. The three zones are told apart by
// colour, green for buy, this blue for hold and a red written in the sell row, so a new shade must
// stay distinct from the other two.
constexpr int kHeadingBlue = 0x092BD5;

// Five history rows: four with six blank cells and three empty ones, then the empty row the
// closing line break adds.
#define KVR_GRID_ROW " \t \t \t \t \t \t\t\t\r\n"
// The first line holds the column captions. Tabs part the cells and line breaks part the rows:
// each line has eight tabs and so nine cells, which must agree with the 9 in the grid row's
// .columns. Adding a column means changing the captions, the row macro and that number together.
// The macro works because neighbouring string literals are joined into one, and it is undefined
// right after so that its name cannot reach other code.
constexpr const char* kGridRows =
    "Year\tHigh Price\tLow Price\tEPS\tPE High\tPE Low\tDividend\tPayout\tHigh Yield\r\n"
    KVR_GRID_ROW KVR_GRID_ROW KVR_GRID_ROW KVR_GRID_ROW;
#undef KVR_GRID_ROW

// A blank header and two blank rows of twelve cells, then the empty row the closing line
// break adds.
#define KVR_RATIO_ROW " \t \t \t \t \t \t \t \t \t \t \t \r\n"
// Eleven tabs make the twelve cells that .columns = 12 of the ratio table expects. The same macro
// serves the header because it starts blank too, unlike the history grid with its fixed captions.
// The row captions are not cells of this table: they are separate labels to its left, so adding a
// ratio row also needs a label placed level with it.
constexpr const char* kRatioRows = KVR_RATIO_ROW KVR_RATIO_ROW KVR_RATIO_ROW;
#undef KVR_RATIO_ROW

// Belongs to the caption of the first ratio row, not to the table, which has a tip of its own
// about leaving out years. The pair of line breaks makes an empty line between the two paragraphs;
// the other breaks in the source are only joined literals, so each piece must end with its own
// space where a word follows.
constexpr const char* kPretaxTip =
    "The first measure of management's efficiency is the % earned on sales or pre-tax profit "
    "margin. This measures how efficienctly management was able to convert sales into profit."
    "\r\n\r\n"
    "In other words, for every dollar of sales, how many cents were produced for profit. Look for "
    "an even or upward trend to the numbers. With these cases the company has the possibility of "
    "EPS growing at the same rate or faster than sales.";
// Shown on the caption of the second ratio row. The numbered list at the end depends on the single
// line breaks inside the literals, while the double ones part the paragraphs.
constexpr const char* kRoeTip =
    "Return on equity (ROE), the second measure of management's efficiency, is the percentage "
    "earned on book value. This measures management's ability to efficiently generate a return on "
    "the dollars shareholders have entrusted to the company's management."
    "\r\n\r\n"
    "Look at the values  and trends of these numbers."
    "\r\n\r\n"
    "Better Investing mentions the best companies will have values in the 15% range. Look for an "
    "even or upward trend here also. Be sure to compare the numbers to an industry average or to a "
    "few competitor's numbers."
    "\r\n\r\n"
    "So the way a company can increase its ROE is to:\r\n1. Increase its Profit Margin\r\n"
    "2. Sell More with the same Assets\r\n3. Leverage itself by taking on Debt";
// Shown on the caption of the third ratio row. The apostrophe is written as an escape, which keeps
// the source in plain ASCII whatever encoding an editor assumes; the division sign in the upside
// formula is written the same way.
constexpr const char* kDebtTip =
    "Shareholder Equity = Book Value Per Share * Number "
    "\r\n\r\n"
    "Shares SSG %Debt to Equity = Long Term Debt / Shareholder Equity"
    "\r\n\r\n"
    "Debt ratios offer a valuable method for assessing a company\u2019s fundamental health. Large "
    "increased in the Debt to Equity ratio could be used to fuel increases ROE, but at the price of "
    "increasing debt loads.";
// Shared by the field of candidate (e) and its radio button, so both explain the figure alike; the
// caption beside them has its own wording of the same formula. With a 52-week high of 60, low
// prices adding up to 200 and high prices adding up to 300, the formula gives 60 x 200 / 300 = 40.
constexpr const char* kPriceVariantTip = "52 Week High x (Sum Low Prices)/(Sum High Prices)";
// Used twice, on the heading of the right-hand return column and on the figure at its foot, so the
// two cannot drift apart. The left-hand column's heading and total carry their own texts, because
// they rest on average earnings and an average P/E instead of the selected high price.
constexpr const char* kTotalReturnTip =
    "Compounded growth rate to reach selected high price in analysis plus the 5-year stock yield";
// Events of the fields for the average high P/E and the high and low earnings estimates.
// TextChange has to stay in the list, since the evaluation relies on change reactions to recompute
// what follows from an estimate. The average low P/E and the selected low price write out the same
// list with Open added, so an event added here must be added there by hand.
constexpr const char* kEstimateField = "MouseEnter MouseExit MouseDown KeyDown TextChange LostFocus";
// Used by the ratio table alone. The history grid needs the same events plus CellTextChange, and
// therefore writes out its own list; a change meant for both tables has to be made in both places.
constexpr const char* kGridEvents =
    "Open CellBackgroundPaint CellTextPaint CellClick SortColumn MouseEnter MouseMove MouseExit";

// Look of the labels in the totals box and of the value fields of the evaluation.
// Centred in their height, so the figures sit inside the box's bands, clear of its lines.
constexpr FormLook kTotal = {.fontSize = 11, .bold = true, .align = FormAlign::Centre,
                             .anchors = kRightTop, .valign = FormVAlign::Centre};
// The same as the look above but not bold, which sets the sums apart from the averages below them.
// The boxes of the two lines overlap: a sum at 206 is 18 high and ends at 224, while most averages
// start at 219. Centring puts the figures at about 215 and 229, so they stay 14 pixels apart;
// aligned otherwise, they could come closer or touch the box's lines.
constexpr FormLook kSum = {.fontSize = 11, .align = FormAlign::Centre, .anchors = kRightTop,
                           .valign = FormVAlign::Centre};
// For the average high P/E, the high earnings estimate and the selected low price, which keep the
// focus ring to show where typing goes. The average low P/E has the same look with a text colour
// added, so it is written out in its row and does not follow a change made here.
constexpr FormLook kValueField = {.fontSize = 11, .align = FormAlign::Centre};
// Differs from the look above only in leaving out the focus ring. It is used for the five
// low-price candidates and the forecast high price, which are mostly results, and also for the low
// earnings estimate, which does take mouse and key events. The look therefore does not tell
// whether a field can be edited; the row's handlers give a better hint.
constexpr FormLook kCandidateField = {.fontSize = 11, .align = FormAlign::Centre,
                                      .noFocusRing = true};
// Sets the anchors and leaves the rest at the defaults of FormLook. Designated initializers must
// follow the order in which the members are declared, here and in the rows, or the code does not
// compile.
constexpr FormLook kStretch = {.anchors = kLeftTopRight};
// 9 pixels: with its two figures the projected P/E line is wider than its 256 pixels at 10.
constexpr FormLook kStretch9 = {.fontSize = 9, .anchors = kLeftTopRight};
// The ratio table's row captions: at the foot of their 20 pixels they stand level with the
// rows the table lays out, where at the top they sat half a row above them.
constexpr FormLook kRowCaption = {.bold = true, .valign = FormVAlign::Bottom};
// The last one only centred: at the foot it would run into the heading below it.
constexpr FormLook kLastRowCaption = {.bold = true, .valign = FormVAlign::Centre};
// For the lines of the return analysis and the two relative values. Their starting texts spell out
// the formula with no figures in it, so the width must leave room for longer text later.
constexpr FormLook kStretch11 = {.fontSize = 11, .anchors = kLeftTopRight};
// For the six figures of the return table. Both columns are 38 pixels wide, from 632 to 670 and
// from 701 to 739, and right alignment lets figures with equal decimals line up at 670 and 739.
// Moving one figure means moving its whole column, with the heading and the rule above the total.
constexpr FormLook kGridValue = {.align = FormAlign::Right, .anchors = kLeftTopRight};
// Right-aligned so that names of different length end next to the figures. The boxes start at 520,
// 500 and 471 but end at 620, 620 and 621, just short of the first figures at 632; a wider box
// must start further left by the same amount.
constexpr FormLook kRowName = {.align = FormAlign::Right};
// For the fixed words of the upside formula, which share one line with the four prices and the
// result. The boxes there are packed so closely that some overlap, and a larger font would run the
// words into the prices.
constexpr FormLook kSmall = {.fontSize = 9};
// Titles of sections A, B and C. Section D's title writes out the same font without the anchors,
// so it keeps its width when the page grows.
constexpr FormLook kSectionTitle = {.fontSize = 11, .bold = true, .anchors = kLeftTopRight};
// For the buttons that choose the low price. They carry no text, as the caption and field beside
// each one name the candidate. All five share one name and are told apart by .index, which follows
// the letters: 1 is (a), 2 is (b), 3 is (c), 4 is (d) and 5 is (e). The rows stand in the order 2,
// 3, 4, 5, 1, so the index must be used and never the position in the table.
constexpr FormLook kCandidateRadio = {.fontSize = 0};

// Places are left, top, width and height in page coordinates, also for rows with a parent: the
// average P/E caption at top 238 lies inside its box, which runs from 206 to 252. Moving a box
// therefore means moving its children too. Each parent stands before its children. Order also
// decides what covers what: the totals box starts at 206, five pixels above the grid's foot at
// 211, and lies in front. The payout box comes near the end for that reason, since it opens over
// the return lines. Pages count from 1, so Analysis, the third tab, is 3.
const FormRow kRows[] = {
    {.name = "ssGrid", .kind = FormKind::ListBox, .page = 3, .at = {27, 104, 719, 107},
     .text = kGridRows, .tabOrder = 56, .tooltip = "Click the years to omit a row from calculations.",
     .look = {.fontSize = 11, .noFocusRing = true, .columns = 9, .gridH = FormGrid::ThinDotted,
              .gridV = FormGrid::ThinDotted},
     .handlers = "Open CellBackgroundPaint CellTextPaint CellClick CellTextChange SortColumn "
                 "MouseEnter MouseMove MouseExit"},

    // Totals and averages box under the grid
    {.name = "Canvas7", .kind = FormKind::Canvas, .page = 3, .at = {27, 206, 719, 46},
     .handlers = "Paint", .accessibleName = "Totals and averages"},
    {.name = "StaticText27", .parent = "Canvas7", .page = 3, .at = {41, 238, 221, 14},
     .text = "AVERAGE PRICE EARNINGS RATIO="},
    {.name = "StaticText87", .parent = "Canvas7", .page = 3, .at = {409, 236, 221, 16},
     .text = "CURRENT PRICE EARNINGS RATIO="},
    {.name = "stAvePE", .parent = "Canvas7", .page = 3, .at = {219, 236, 100, 16}, .text = "Ave PE",
     .look = {.fontSize = 11, .bold = true}},
    {.name = "stCurrentPE", .parent = "Canvas7", .page = 3, .at = {587, 236, 100, 16},
     .text = "CurrentPE", .look = {.fontSize = 11, .bold = true}},
    {.name = "StaticText4", .parent = "Canvas7", .page = 3, .at = {41, 209, 65, 14}, .text = "TOTAL",
     .look = {.valign = FormVAlign::Centre}},
    {.name = "StaticText5", .parent = "Canvas7", .page = 3, .at = {41, 223, 71, 14},
     .text = "AVERAGE"},
    {.name = "stAveLowPrice", .parent = "Canvas7", .page = 3, .at = {186, 219, 71, 20},
     .text = "Ave Low", .look = kTotal},
    {.name = "stAveHighPE", .parent = "Canvas7", .page = 3, .at = {345, 219, 105, 20},
     .text = "Ave High PE", .look = kTotal},
    {.name = "stAveLowPE", .parent = "Canvas7", .page = 3, .at = {427, 219, 100, 20},
     .text = "Ave Low PE", .look = kTotal},
    {.name = "stAvePayout", .parent = "Canvas7", .page = 3, .at = {566, 219, 100, 20},
     .text = "Ave Payout", .look = kTotal},
    {.name = "stTotalLow", .parent = "Canvas7", .page = 3, .at = {187, 206, 71, 18},
     .text = "Sum Low ", .look = kSum},
    {.name = "w1", .parent = "Canvas7", .page = 3, .at = {353, 218, 29, 20}, .text = "(w)",
     .look = {.fontSize = 0, .textColor = 0xFF0000, .hidden = true}},
    {.name = "w2", .parent = "Canvas7", .page = 3, .at = {442, 218, 29, 20}, .text = "(w)",
     .look = {.fontSize = 0, .textColor = 0xFF0000, .hidden = true}},
    {.name = "stTotalHigh", .parent = "Canvas7", .page = 3, .at = {107, 206, 71, 18},
     .text = "Sum High", .look = kSum},
    {.name = "stAveHighPrice", .parent = "Canvas7", .page = 3, .at = {107, 220, 71, 20},
     .text = "Ave High", .look = kTotal},

    {.name = "lbSection2", .kind = FormKind::ListBox, .page = 3, .at = {157, 25, 617, 65},
     .text = kRatioRows, .tabOrder = 54,
     .tooltip = "Clicking a column header omits the year from calculations.",
     .look = {.fontSize = 11, .noFocusRing = true, .columns = 12, .gridH = FormGrid::ThinDotted,
              .gridV = FormGrid::ThinDotted, .rowHeight = 11},
     .handlers = kGridEvents},
    {.name = "stPresentPrice", .page = 3, .at = {161, 90, 150, 13}, .text = "Present Price = ",
     .look = {.fontSize = 11, .bold = true, .textColor = kGreen}},
    {.name = "StaticText3", .page = 3, .at = {7, 76, 120, 28},
     .text = "PRICE && \r\nEARNINGS HISTORY",
     .look = {.bold = true, .textColor = kHeadingBlue, .multiline = true}},
    {.name = "st52weekHigh", .page = 3, .at = {377, 90, 150, 13}, .text = "52 Week High =",
     .look = {.fontSize = 11}},
    {.name = "st52WeekLow", .page = 3, .at = {578, 90, 150, 13}, .text = "52 Week Low = ",
     .look = {.fontSize = 11}},

    // B. calculated low price and its five candidates
    {.name = "Rectangle2", .kind = FormKind::Rectangle, .page = 3, .at = {34, 333, 705, 76},
     .tabOrder = 48},
    {.name = "stLowAvePE", .parent = "Rectangle2", .page = 3, .at = {41, 337, 100, 18},
     .text = "(a) Avg. Low P/E", .look = {.textColor = 0x030000}},
    {.name = "StaticText37", .parent = "Rectangle2", .page = 3, .at = {245, 337, 173, 18},
     .text = "x Estimated Low Earnings/Share",
     .look = {.textColor = 0x020000, .anchors = kLeftTopRight}},
    {.name = "StaticText38", .parent = "Rectangle2", .page = 3, .at = {563, 337, 26, 18},
     .text = "=$", .look = {.textColor = 0x020000, .anchors = kLeftTopRight}},
    {.name = "efCalcLow", .kind = FormKind::TextField, .parent = "Rectangle2", .page = 3,
     .at = {585, 337, 80, 16}, .tabOrder = 3, .tooltip = "Change by modifying Avg Low P/E",
     .look = kCandidateField, .handlers = "TextChange"},
    {.name = "stAveLow", .parent = "Rectangle2", .page = 3, .at = {41, 357, 210, 16},
     .text = "(b) Avg. Low Price of Last 5 Years = ",
     .look = {.textColor = 0x010000, .anchors = kLeftTopRight}},
    {.name = "efAveLowPrice", .kind = FormKind::TextField, .parent = "Rectangle2", .page = 3,
     .at = {242, 356, 80, 16}, .tabOrder = 5, .look = kCandidateField},
    {.name = "stSevereLow", .parent = "Rectangle2", .page = 3, .at = {41, 372, 172, 16},
     .text = "(c) Recent Market Low =", .look = {.textColor = 0x030000, .anchors = kLeftTopRight}},
    {.name = "efSevereLow", .kind = FormKind::TextField, .parent = "Rectangle2", .page = 3,
     .at = {242, 372, 80, 16}, .tabOrder = 7, .look = kCandidateField},
    {.name = "stDivSupport", .parent = "Rectangle2", .page = 3, .at = {41, 389, 210, 16},
     .text = "(d) Dividend Price Support =",
     .look = {.textColor = 0x010000, .anchors = kLeftTopRight}},
    {.name = "stSelectedLow", .parent = "Rectangle2", .page = 3, .at = {468, 384, 198, 16},
     .text = "Selected Estimated Low Price   $",
     .look = {.bold = true, .textColor = 0x030000, .anchors = kLeftTopRight}},
    {.name = "efAveLowPE", .kind = FormKind::TextField, .parent = "Rectangle2", .page = 3,
     .at = {150, 337, 80, 16}, .tabOrder = 11, .tooltip = "Average from table above",
     .look = {.fontSize = 11, .textColor = 0x090100, .align = FormAlign::Centre},
     .handlers = "Open MouseEnter MouseExit MouseDown KeyDown TextChange LostFocus"},
    {.name = "efLowEPS", .kind = FormKind::TextField, .parent = "Rectangle2", .page = 3,
     .at = {434, 337, 80, 16}, .tabOrder = 12, .tooltip = "Last year's EPS",
     .look = kCandidateField, .handlers = kEstimateField},
    {.name = "efLowPrice", .kind = FormKind::TextField, .parent = "Rectangle2", .page = 3,
     .at = {651, 382, 80, 17}, .tabOrder = 13, .tooltip = "Use Your Best Judgement",
     .look = kValueField,
     .handlers = "Open MouseEnter MouseExit MouseDown KeyDown TextChange LostFocus"},
    {.name = "efDivSupport", .kind = FormKind::TextField, .parent = "Rectangle2", .page = 3,
     .at = {242, 388, 80, 16}, .tabOrder = 9, .tooltip = "Only valid if co. pays dividends",
     .look = kCandidateField},
    {.name = "RadioButton1", .index = 2, .kind = FormKind::RadioButton, .parent = "Rectangle2",
     .page = 3, .at = {326, 353, 21, 20}, .tabOrder = 14, .look = kCandidateRadio,
     .handlers = "Action"},
    {.name = "RadioButton1", .index = 3, .kind = FormKind::RadioButton, .parent = "Rectangle2",
     .page = 3, .at = {326, 370, 21, 20}, .tabOrder = 15, .look = kCandidateRadio,
     .handlers = "Action"},
    {.name = "RadioButton1", .index = 4, .kind = FormKind::RadioButton, .parent = "Rectangle2",
     .page = 3, .at = {326, 387, 21, 20}, .tabOrder = 1, .look = kCandidateRadio,
     .handlers = "Action"},
    {.name = "RadioButton1", .index = 5, .kind = FormKind::RadioButton, .parent = "Rectangle2",
     .page = 3, .at = {549, 354, 21, 20}, .tabOrder = 1, .tooltip = kPriceVariantTip,
     .look = {.fontSize = 0, .bold = true}, .handlers = "Action"},
    {.name = "RadioButton1", .index = 1, .kind = FormKind::RadioButton, .parent = "Rectangle2",
     .page = 3, .at = {672, 337, 21, 20}, .tabOrder = 18, .look = kCandidateRadio,
     .handlers = "Action"},

    // The ratio line above reaches five pixels into this heading and the next section's title
    // its foot: centred, its text stays clear of both.
    {.name = "stEvalZones", .page = 3, .at = {6, 258, 337, 20}, .text = "EVALUATING BUY, HOLD, SELL",
     .look = {.bold = true, .textColor = kHeadingBlue, .anchors = kLeftTopRight, .valign = FormVAlign::Centre}},
    {.name = "StaticText30", .page = 3, .at = {7, 19, 90, 20}, .text = "PERFORMANCE",
     .look = {.bold = true, .textColor = kHeadingBlue}},
    {.name = "StaticTextB", .page = 3, .at = {25, 318, 250, 14},
     .text = "B. CALCULATED LOW PRICE - 5 YEARS", .look = kSectionTitle},

    // A. calculated high price
    {.name = "Rectangle5", .kind = FormKind::Rectangle, .page = 3, .at = {37, 289, 705, 30},
     .tabOrder = 53},
    {.name = "efHighPrice", .kind = FormKind::TextField, .parent = "Rectangle5", .page = 3,
     .at = {654, 296, 80, 17}, .tabOrder = 0, .tooltip = "Change by modifying High PE or Proj. EPS",
     .look = kCandidateField, .handlers = "Open TextChange LostFocus"},
    {.name = "StaticText32", .parent = "Rectangle5", .page = 3, .at = {44, 295, 100, 20},
     .text = "Avg. High P/E", .look = {.textColor = 0x020000}},
    {.name = "efAveHighPE", .kind = FormKind::TextField, .parent = "Rectangle5", .page = 3,
     .at = {131, 296, 75, 17}, .tabOrder = 2, .tooltip = "From table above", .look = kValueField,
     .handlers = kEstimateField},
    {.name = "efProjEPS", .kind = FormKind::TextField, .parent = "Rectangle5", .page = 3,
     .at = {408, 296, 75, 17}, .tabOrder = 3, .tooltip = "From Graph projection",
     .look = kValueField, .handlers = kEstimateField},
    {.name = "StaticText33", .parent = "Rectangle5", .page = 3, .at = {230, 295, 170, 21},
     .text = "x  Estimated High Earnings/Share",
     .look = {.textColor = 0x030000, .anchors = kLeftTopRight}},
    {.name = "StaticText34", .parent = "Rectangle5", .page = 3, .at = {510, 295, 142, 22},
     .text = "= Forecast High Price  $",
     .look = {.bold = true, .textColor = 0x020000, .anchors = kLeftTopRight}},
    {.name = "StaticTextD", .page = 3, .at = {25, 454, 250, 14}, .text = "D. UPSIDE RISK ANALYSIS",
     .look = {.fontSize = 11, .bold = true}},

    // C. buy/hold/sell zones
    {.name = "Rectangle3", .kind = FormKind::Rectangle, .page = 3, .at = {37, 424, 705, 30},
     .tabOrder = 55},
    {.name = "stBuyZone", .parent = "Rectangle3", .page = 3, .at = {44, 437, 217, 16},
     .text = "Buy Zone= $________", .look = {.textColor = kGreen, .anchors = kLeftTopRight}},
    {.name = "stHoldZone", .parent = "Rectangle3", .page = 3, .at = {196, 437, 177, 16},
     .text = "Hold Zone = $_______", .look = {.textColor = kHeadingBlue, .anchors = kLeftTopRight}},
    {.name = "stSellZone", .parent = "Rectangle3", .page = 3, .at = {353, 437, 188, 16},
     .text = "Sell Zone= $_______", .look = {.textColor = 0xFF0000, .anchors = kLeftTopRight}},
    {.name = "stzoning", .parent = "Rectangle3", .page = 3, .at = {44, 426, 698, 16},
     .text = "Selected High Price $________ minus Selected Low Price $_________ = $_________  Range."
             "     1/3 of Range = ________",
     .look = kStretch},
    {.name = "stZoningType", .parent = "Rectangle3", .page = 3, .at = {614, 424, 125, 14},
     .look = {.fontSize = 9, .textColor = 0xFF2800, .align = FormAlign::Right}},

    // D. upside risk analysis: the formula line with a rule under each value
    {.name = "Rectangle4", .kind = FormKind::Rectangle, .page = 3, .at = {37, 468, 705, 26},
     .tabOrder = 57},
    {.name = "StaticText45", .parent = "Rectangle4", .page = 3, .at = {39, 470, 100, 20},
     .text = "(Forcast High Price", .look = kSmall},
    {.name = "Separator3", .kind = FormKind::Separator, .parent = "Rectangle4", .page = 3,
     .at = {125, 486, 40, 4}},
    {.name = "stHighPrice", .parent = "Rectangle4", .page = 3, .at = {112, 470, 65, 20},
     // Not filled: its box reaches over the end of the caption before it, and a fill cut that
     // caption off; the centred value stays clear of it.
     .text = "HPrice", .look = {.textColor = kGreen, .align = FormAlign::Centre}},
    {.name = "stCurrentPrice", .parent = "Rectangle4", .page = 3, .at = {253, 470, 50, 20},
     .text = "PrPrice", .look = {.textColor = kGreen}},
    {.name = "StaticText47", .parent = "Rectangle4", .page = 3, .at = {174, 470, 74, 20},
     .text = "-  Current Price", .look = kSmall},
    {.name = "stCurrentPrice2", .parent = "Rectangle4", .page = 3, .at = {365, 470, 65, 20},
     .text = "PrPrice", .look = {.textColor = kGreen, .align = FormAlign::Centre}},
    {.name = "Separator11", .kind = FormKind::Separator, .parent = "stCurrentPrice2", .page = 3,
     .at = {378, 486, 40, 4}},
    {.name = "stLowPrice", .parent = "Rectangle4", .page = 3, .at = {524, 470, 45, 20},
     .text = "LPrice", .look = {.textColor = kGreen}},
    {.name = "Separator12", .kind = FormKind::Separator, .parent = "stLowPrice", .page = 3,
     .at = {518, 486, 40, 4}},
    {.name = "StaticText50", .parent = "Rectangle4", .page = 3, .at = {420, 470, 105, 20},
     .text = "- Estimated Low Price", .look = kSmall},
    {.name = "StaticText51", .parent = "Rectangle4", .page = 3, .at = {562, 470, 19, 20},
     .text = ") =", .look = {.fontSize = 12}},
    {.name = "stUpDown", .parent = "Rectangle4", .page = 3, .at = {586, 470, 44, 21},
     .tooltip = "Buy: Over 2.5\r\nHold: Over .5\r\nSell: Under .5\r\nA guide only, use your judgement",
     .look = {.textColor = 0xEC0000, .align = FormAlign::Centre}},
    {.name = "Separator4", .kind = FormKind::Separator, .parent = "stUpDown", .page = 3,
     .at = {588, 486, 40, 4}},
    {.name = "Separator10", .kind = FormKind::Separator, .parent = "Rectangle4", .page = 3,
     .at = {248, 486, 40, 4}},
    {.name = "StaticText48", .parent = "Rectangle4", .page = 3, .at = {300, 470, 100, 20},
     .text = ") \u00F7 (Current Price", .look = kSmall},

    {.name = "StaticTextA", .page = 3, .at = {25, 276, 250, 13},
     .text = "A.  CALCULATED HIGH PRICE - 5 YEARS", .look = kSectionTitle},
    {.name = "StaticText53", .page = 3, .at = {6, 494, 229, 18}, .text = "RETURN ANALYSIS",
     .look = {.bold = true, .textColor = kHeadingBlue, .anchors = kLeftTopRight}},
    {.name = "StaticText54", .page = 3, .at = {56, 37, 89, 20}, .text = "% Pretax Profit",
     .tooltip = kPretaxTip, .look = kRowCaption},
    {.name = "StaticText55", .page = 3, .at = {56, 53, 99, 20}, .text = "Return on Equity",
     .tooltip = kRoeTip, .look = kRowCaption},
    {.name = "stCurrentRatio", .page = 3, .at = {278, 252, 227, 11},
     .text = "Current PE Ratio Based on Current EPS [ ]", .look = kStretch},
    {.name = "stprojratio", .page = 3, .at = {515, 252, 256, 11},
     .text = "Projected PE Ratio of [ ] Based on Projected EPS [ ]",
     .tooltip = "Projected EPS based on Projected EPS Growth", .look = kStretch9},

    // Return analysis
    {.name = "stCurrentYield", .page = 3, .at = {27, 512, 439, 20},
     .text = "Current Yield = (100 * Current Dividend)/Current Price", .look = kStretch11},
    {.name = "st5YrYield", .page = 3, .at = {27, 529, 500, 17},
     .text = "Average 5 Year Yield = (Ave. EPS (5 Yrs) * Ave. Payout) / Current Price",
     .look = kStretch11, .handlers = "MouseDown MouseEnter MouseExit"},
    {.name = "stAppreciation", .page = 3, .at = {701, 540, 38, 18}, .text = "0.0",
     .tooltip = "Projected High Price/Current Price", .look = kGridValue},
    {.name = "Separator7", .kind = FormKind::Separator, .page = 3, .at = {5, 273, 750, 4}},
    {.name = "Separator6", .kind = FormKind::Separator, .page = 3, .at = {5, 512, 750, 1}},
    {.name = "stReturn", .page = 3, .at = {701, 558, 38, 18}, .text = "0.0",
     .tooltip = kTotalReturnTip, .look = kGridValue},

    {.name = "stPEG", .page = 3, .at = {27, 252, 104, 11}, .text = "PEG Ratio",
     .tooltip = "PE to Growth Ratio", .look = kStretch},
    {.name = "stProjPEG", .page = 3, .at = {146, 252, 102, 11}, .text = "PEG Proj Ratio",
     .tooltip = "Projected PE to Growth Ratio", .look = kStretch},
    // Candidate (e) lies inside the frame of section B but belongs to the page.
    {.name = "stPriceVariant", .page = 3, .at = {367, 356, 113, 16}, .text = "(e) Price Variant =",
     .tooltip = "52 Week High x Sum Low Prices/Sum High Prices",
     .look = {.textColor = 0x020000, .anchors = kLeftTopRight}},
    {.name = "efPriceVariant", .kind = FormKind::TextField, .page = 3, .at = {465, 355, 80, 16},
     .tabOrder = 176, .tooltip = kPriceVariantTip, .look = kCandidateField},
    {.name = "StaticText90", .page = 3, .at = {56, 71, 95, 20}, .text = "% Debt to Equity",
     .tooltip = kDebtTip, .look = kLastRowCaption},
    {.name = "stRecommendation", .page = 3, .at = {518, 436, 215, 14}, .text = "Recommendation",
     .look = {.bold = true, .textColor = 0x020000, .anchors = kLeftTopRight}},
    {.name = "StaticText52", .page = 3, .at = {643, 470, 70, 20}, .text = "to 1", .look = kStretch},
    {.name = "stRelValue", .page = 3, .at = {399, 494, 170, 14}, .text = "Relative Value",
     .look = kStretch11},
    {.name = "stProjRV", .page = 3, .at = {599, 494, 140, 14}, .text = "Projected RV",
     .look = kStretch11},
    {.name = "stPriceTarget", .page = 3, .at = {27, 543, 439, 20},
     .text = "Price Appreciation = 100*Projected High Price/Current Price - 100", .look = kStretch11},
    {.name = "stAveTotReturn", .page = 3, .at = {27, 558, 439, 20},
     .text = "Average Total Return = Price Appreciation + Ave. 5 Yr. Yield", .look = kStretch11},
    {.name = "stHeader1", .page = 3, .at = {645, 514, 43, 14}, .text = "P.A.R",
     .tooltip = "The expected annual return if the average EPS at an average PE is achieved + the "
                "average 5-year yield"},
    {.name = "stHeader2", .page = 3, .at = {706, 514, 43, 14}, .text = "Tot. Ret.",
     .tooltip = kTotalReturnTip},
    {.name = "stAveYield", .page = 3, .at = {632, 526, 38, 20}, .text = "0.0",
     .tooltip = "(AvePayout%*AveEPS)/(AvePE * AveEPS)", .look = kGridValue},
    {.name = "stAveYield1", .page = 3, .at = {701, 526, 38, 20}, .text = "0.0",
     .tooltip = "(AvePayout%*ProjectedEPS)/Projected High Price", .look = kGridValue},
    {.name = "Separator5", .kind = FormKind::Separator, .page = 3, .at = {636, 556, 40, 4}},
    {.name = "stAveReturn", .page = 3, .at = {632, 540, 38, 18}, .text = "0.0",
     .tooltip = "(ProjectedEPS * AvePE)/Current Price", .look = kGridValue},
    {.name = "stPAR", .page = 3, .at = {632, 558, 38, 18}, .text = "0.0",
     .tooltip = "The expected annual return if the average EPS at an average PE is achieved + an "
                "5-year average yield",
     .look = kGridValue},
    {.name = "stYieldLabel", .page = 3, .at = {520, 526, 100, 18}, .text = "Average Yield",
     .look = kRowName},
    {.name = "stAppLabel", .page = 3, .at = {500, 540, 120, 18}, .text = "Annual Appreciation",
     .look = kRowName},
    {.name = "stRtnLabel", .page = 3, .at = {471, 558, 150, 18}, .text = "Compounded Annual Return",
     .look = kRowName},
    {.name = "Separator13", .kind = FormKind::Separator, .page = 3, .at = {705, 556, 40, 4}},

    // Average-payout box, shown by the five-year-yield line
    {.name = "rectAvePayout", .kind = FormKind::RoundRectangle, .page = 3, .at = {67, 481, 121, 52},
     .tabOrder = 189, .look = {.backColor = 0x585858, .hidden = true}},
    {.name = "efAvePayout", .kind = FormKind::TextField, .parent = "rectAvePayout", .page = 3,
     .at = {87, 509, 80, 14}, .tabOrder = 0,
     .look = {.backColor = 0xE7E7E7, .hidden = true, .noBorder = true}, .handlers = "KeyDown"},
    {.name = "stAvePayoutLabel", .parent = "rectAvePayout", .page = 3, .at = {77, 484, 100, 26},
     .text = "Ave Payout\r\n(Tab key to set)", .tabOrder = 1,
     // Opaque in the box's own grey, so that the white caption stands on dark.
     .look = {.fontSize = 9, .bold = true, .textColor = 0xFFFFFF, .backColor = 0x585858, .align = FormAlign::Centre,
              .hidden = true, .multiline = true, .opaque = true}},
    {.name = "closewidgetcanvas", .kind = FormKind::Canvas, .parent = "rectAvePayout", .page = 3,
     .at = {70, 483, 13, 13}, .tabOrder = 2,
     .look = {.hidden = true, .backdrop = "closewidget.png"},
     .handlers = "MouseDown MouseEnter MouseExit MouseUp"},
    {.name = "bt5yrYield", .kind = FormKind::Canvas, .page = 3, .at = {9, 532, 13, 13},
     .look = {.backdrop = "OrangeArrow.png"}, .handlers = "MouseDown MouseEnter MouseExit MouseUp"},

    {.name = "StaticTextC", .page = 3, .at = {25, 409, 250, 14}, .text = "C. BUY/HOLD/SELL ZONES",
     .look = kSectionTitle},
};

}  // namespace

// The array has static storage, so the span stays valid for the whole run and may be kept without
// copying the rows. Its length comes from the array itself: a row added above is included with no
// count to update. The rows are const and shared by every form built from them, so what changes in
// one window must be kept in its controls, not here.
std::span<const FormRow> analysisTabRows() { return kRows; }
