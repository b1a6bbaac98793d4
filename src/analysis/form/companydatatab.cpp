// SPDX-License-Identifier: GPL-3.0-or-later
// Company Data tab (page 1): identification, price, capital, shares and description above
// Separator2, quarterly and annual data below it. Rows in the page's construction order, which
// is also its stacking order (Matchlist last, so it drops down over everything it covers).
#include "analysis/form/formtables.h"

namespace {

using K = FormKind;
// Short name for the align entries in the table. Right does two jobs below: it sets a caption
// close to the field it belongs to, and it lines up the figures in the six share fields of
// GroupBox4. The Symbol caption, for example, starts at 358 and is 80 wide, so its text ends at
// 438, just before efTickerSymbol at 450. Set to the left, the same text would leave a wide gap in
// front of the field.
constexpr FormAlign Right = FormAlign::Right;
// Serves the two section titles, the red stEarnings line and the Issued and Diluted headings. A
// centred heading needs nearly the same left edge and width as its column: Diluted and efDiluted
// both start at 709 and are 60 wide, so the heading sits in the middle of its field. Move or widen
// one and the other has to follow.
constexpr FormAlign Centre = FormAlign::Centre;
// A set of edges, not a text direction: the left, top and right flags joined with OR. Tying both
// side edges lets a member follow the width of the page, and leaving out the bottom keeps its
// height and its distance from the top. The quarterly list, both section titles, Separator2,
// efNotes and GroupBox4 share it, so they react alike when the window is resized. lbAnnualData
// spells out its own set because it holds the bottom edge instead of the top.
constexpr std::uint8_t LTR = AnchorLeft | AnchorTop | AnchorRight;
// Both data lists use this one style for their horizontal and vertical lines, so changing it here
// alters all four entries together and the two lists stay alike. Matchlist names no grid and keeps
// whatever FormLook sets by default.
constexpr FormGrid Dotted = FormGrid::ThinDotted;

// Starting contents of lbQTRdata. A tab separates cells and a line break separates rows. The first
// row supplies the headings, since the list does not set noHeader. Three tabs make four cells,
// which must agree with .columns = 4 in the table. Four line breaks part the blank rows, so there
// are five of them, and the text ends without a break so that no further row is opened. At a
// rowHeight of 13 the five rows take 65 of the list's height of 95, which leaves room for the
// headings.
constexpr const char* kQuarterly =
    "QTR\tSales\tEarnings\tDividend\r\n"
    " \t \t \t \r\n \t \t \t \r\n \t \t \t \r\n \t \t \t \r\n \t \t \t ";

// Ten rows of eight blank cells and two empty ones; the closing line break adds an eleventh row.
#define KVR_ANNUAL_ROW " \t \t \t \t \t \t \t \t\t\r\n"
// The last row ends the text: a line end after it would make an eleventh row.
#define KVR_ANNUAL_LAST_ROW " \t \t \t \t \t \t \t \t\t"
// Starting contents of lbAnnualData: one heading row and ten blank rows, made of nine
// KVR_ANNUAL_ROW and one KVR_ANNUAL_LAST_ROW. Each row has nine tabs and therefore ten cells,
// matching the ten headings and .columns = 10. Adding a column means changing the headings, both
// macros and the column count together, or cells end up under the wrong heading. The rows are
// macros because the compiler joins neighbouring string literals, which it cannot do with const
// char* constants.
constexpr const char* kAnnual =
    "Fiscal Year\tHigh Price\tLow Price\tE/S\tDiv\tBk Val\tSales\tNet Profit\t% Tax\tCashFlow/sh\r\n"
    KVR_ANNUAL_ROW KVR_ANNUAL_ROW KVR_ANNUAL_ROW KVR_ANNUAL_ROW KVR_ANNUAL_ROW
    KVR_ANNUAL_ROW KVR_ANNUAL_ROW KVR_ANNUAL_ROW KVR_ANNUAL_ROW KVR_ANNUAL_LAST_ROW;
#undef KVR_ANNUAL_ROW

// Positions are left, top, width, height, counted from the page even for members of GroupBox4:
// efDiluted at 709 would lie outside a box 262 wide if it were counted from the box. Matchlist
// starts at 52, exactly where efTickerSymbol ends (34 + 18). Tab order is separate from row order:
// efPreparer has 1 but stands after lbAnnualData with 19. StaticText26 and StaticText61 form one
// caption on two lines, which is why efQtrEnds carries an accessibleName. Designated initialisers
// must keep the order in which FormRow declares its members; those left out take their defaults.
const FormRow kRows[] = {
    {.name = "efTickerSymbol", .kind = K::TextField, .page = 1, .at = {450, 34, 65, 18}, .tabOrder = 0, .look = {.mask = ">aaaaCaa"}, .handlers = "KeyDown TextChange LostFocus"},
    {.name = "efCompanyName", .kind = K::TextField, .page = 1, .at = {87, 59, 255, 20}, .tabOrder = 2, .handlers = "TextChange"},
    {.name = "efTotCap", .kind = K::TextField, .page = 1, .at = {278, 174, 61, 20}, .tabOrder = 3, .handlers = "LostFocus TextChange"},
    {.name = "efDebt", .kind = K::TextField, .page = 1, .at = {123, 213, 57, 20}, .tabOrder = 4, .handlers = "LostFocus TextChange"},
    {.name = "efCapital", .kind = K::TextField, .page = 1, .at = {278, 213, 61, 20}, .tabOrder = 5, .handlers = "TextChange"},
    {.name = "efIndustry", .kind = K::TextField, .page = 1, .at = {182, 96, 160, 20}, .tabOrder = 6, .handlers = "TextChange LostFocus"},
    {.name = "efCurrentPrice", .kind = K::TextField, .page = 1, .at = {450, 58, 65, 18}, .tabOrder = 7, .handlers = "LostFocus TextChange"},
    {.name = "efYearHigh", .kind = K::TextField, .page = 1, .at = {450, 81, 65, 18}, .tabOrder = 9, .handlers = "LostFocus TextChange"},
    {.name = "efYearLow", .kind = K::TextField, .page = 1, .at = {568, 81, 70, 18}, .tabOrder = 10, .handlers = "LostFocus TextChange"},
    {.name = "efFiscalYear", .kind = K::TextField, .page = 1, .at = {108, 313, 70, 18}, .tabOrder = 16, .handlers = "LostFocus KeyDown"},
    {.name = "efQtrEnds", .kind = K::TextField, .page = 1, .at = {108, 339, 70, 18}, .tabOrder = 17, .handlers = "LostFocus KeyDown", .accessibleName = "Latest Quarter Ends"},

    {.name = "lbQTRdata", .kind = K::ListBox, .page = 1, .at = {183, 314, 340, 95}, .text = kQuarterly, .tabOrder = 18, .look = {.noFocusRing = true, .anchors = LTR, .columns = 4, .gridH = Dotted, .gridV = Dotted, .rowHeight = 13}, .handlers = "CellAction Open CellKeyDown SortColumn CellBackgroundPaint"},
    {.name = "lbAnnualData", .kind = K::ListBox, .page = 1, .at = {10, 438, 765, 152}, .text = kAnnual, .tabOrder = 19, .look = {.noFocusRing = true, .anchors = AnchorLeft | AnchorRight | AnchorBottom, .columns = 10, .gridH = Dotted, .gridV = Dotted, .multiSelect = true}, .handlers = "CellKeyDown CellAction SortColumn Open CellBackgroundPaint"},
    {.name = "efPreparer", .kind = K::TextField, .page = 1, .at = {217, 32, 125, 20}, .tabOrder = 1, .handlers = "LostFocus Open TextChange"},
    {.name = "StaticText7", .kind = K::Label, .page = 1, .at = {10, 63, 53, 19}, .text = "Company", .look = {.multiline = true}},
    {.name = "StaticText8", .kind = K::Label, .page = 1, .at = {358, 33, 80, 20}, .text = "Symbol", .look = {.align = Right}},
    {.name = "stexchange", .kind = K::Label, .page = 1, .at = {195, 132, 65, 19}, .text = "Exchange"},
    {.name = "StaticText9", .kind = K::Label, .page = 1, .at = {20, 132, 100, 20}, .text = "Data Source"},
    {.name = "StaticText10", .kind = K::Label, .page = 1, .at = {161, 32, 55, 20}, .text = "Preparer"},
    {.name = "StaticText11", .kind = K::Label, .page = 1, .at = {347, 57, 93, 20}, .text = "Current Price", .look = {.align = Right}},
    {.name = "StaticText12", .kind = K::Label, .page = 1, .at = {10, 32, 50, 24}, .text = "Today's\r\nDate", .look = {.multiline = true}},
    {.name = "Separator1", .kind = K::Separator, .page = 1, .at = {346, 37, 5, 240}},
    {.name = "StaticText14", .kind = K::Label, .page = 1, .at = {355, 80, 85, 20}, .text = "52 Week   High", .look = {.align = Right}},
    {.name = "StaticText15", .kind = K::Label, .page = 1, .at = {516, 80, 43, 20}, .text = "Low", .look = {.align = Right}},
    {.name = "StaticText21", .kind = K::Label, .page = 1, .at = {38, 214, 60, 18}, .text = "Debt ($M)", .look = {.align = Right}},
    {.name = "StaticText22", .kind = K::Label, .page = 1, .at = {28, 176, 67, 14}, .text = "Source Date", .look = {.align = Right}},
    {.name = "StaticText23", .kind = K::Label, .page = 1, .at = {240, 414, 305, 20}, .text = "ANNUAL DATA", .look = {.fontSize = 14, .bold = true, .align = Centre, .anchors = LTR}},
    {.name = "StaticText25", .kind = K::Label, .page = 1, .at = {8, 314, 100, 18}, .text = "Fiscal Year Ends:"},
    {.name = "StaticText26", .kind = K::Label, .page = 1, .at = {8, 331, 100, 14}, .text = "Latest"},
    {.name = "Separator2", .kind = K::Separator, .page = 1, .at = {5, 287, 515, 6}, .look = {.anchors = LTR}},

    {.name = "StaticText60", .kind = K::Label, .page = 1, .at = {184, 82, 76, 14}, .text = "Industry"},

    {.name = "pmExchange", .kind = K::PopupMenu, .page = 1, .at = {249, 135, 90, 22}, .text = "NYSE\r\nAMEX\r\nNASDAQ\r\nTSX\r\nOther", .tabOrder = 74, .look = {.fontSize = 9}, .handlers = "Open Change"},
    {.name = "pmDataSource", .kind = K::PopupMenu, .page = 1, .at = {86, 135, 90, 22}, .text = "Value Line\r\nBetterInvesting\r\nStock Central\r\nAAII\r\nCorvane\r\nOther", .tabOrder = 75, .look = {.fontSize = 9}, .handlers = "Open Change"},
    {.name = "StaticText61", .kind = K::Label, .page = 1, .at = {8, 341, 100, 20}, .text = "Quarter Ends:"},
    {.name = "pbFetchSSG", .kind = K::PushButton, .page = 1, .at = {554, 34, 75, 17}, .text = "Fetch SSG", .tabOrder = 100, .look = {.fontSize = 9, .defaultButton = true}, .handlers = "Action Open"},
    {.name = "progresswheel2", .kind = K::ProgressWheel, .page = 1, .at = {528, 35, 16, 16}, .look = {.hidden = true, .noTabStop = true}},
    {.name = "stEarnings", .kind = K::Label, .page = 1, .at = {524, 220, 248, 16}, .look = {.textColor = 0xEB0000, .align = Centre}},
    {.name = "StaticText62", .kind = K::Label, .page = 1, .at = {8, 302, 90, 16}, .text = "Last"},
    {.name = "StaticText67", .kind = K::Label, .page = 1, .at = {195, 211, 60, 18}, .text = "% Tot. Cap", .look = {.align = Right}},

    {.name = "StaticText68", .kind = K::Label, .page = 1, .at = {195, 176, 60, 14}, .text = "Tot. Cap", .look = {.align = Right}},
    {.name = "StaticText75", .kind = K::Label, .page = 1, .at = {524, 216, 84, 20}, .text = "Description"},
    {.name = "efSector", .kind = K::TextField, .page = 1, .at = {7, 96, 160, 20}, .tabOrder = 132, .handlers = "TextChange Open"},
    {.name = "StaticText79", .kind = K::Label, .page = 1, .at = {10, 82, 76, 14}, .text = "Sector"},
    {.name = "stDate", .kind = K::Label, .page = 1, .at = {75, 33, 79, 20}, .text = "Date", .handlers = "Open"},

    {.name = "efQuoteDate", .kind = K::TextField, .page = 1, .at = {568, 58, 70, 18}, .tabOrder = 8},
    {.name = "StaticText76", .kind = K::Label, .page = 1, .at = {516, 57, 43, 20}, .text = "Date", .look = {.align = Right}},

    {.name = "StaticText82", .kind = K::Label, .page = 1, .at = {8, 363, 100, 20}, .text = "Current Dividend:"},
    {.name = "efDividend", .kind = K::TextField, .page = 1, .at = {108, 365, 70, 18}, .tabOrder = 185, .handlers = "LostFocus TextChange KeyDown"},
    {.name = "StaticText91", .kind = K::Label, .page = 1, .at = {8, 376, 100, 16}, .text = "Annual Dividend", .look = {.fontSize = 9, .textColor = 0xA0A0A0}},
    {.name = "efACEestimate", .kind = K::TextField, .page = 1, .at = {108, 391, 70, 18}, .tabOrder = 187, .handlers = "KeyDown LostFocus"},
    {.name = "StaticText83", .kind = K::Label, .page = 1, .at = {8, 390, 93, 20}, .text = "ACE Growth Rate:", .tooltip = "Analysts Concensus Estimate of growth"},
    {.name = "StaticText92", .kind = K::Label, .page = 1, .at = {8, 403, 98, 16}, .text = "Analysts Concensus", .look = {.fontSize = 9, .textColor = 0xA0A0A0}},
    {.name = "efInsider", .kind = K::TextField, .page = 1, .at = {124, 247, 57, 20}, .tabOrder = 190, .handlers = "LostFocus TextChange"},
    {.name = "StaticText1", .kind = K::Label, .page = 1, .at = {0, 246, 97, 20}, .text = "% Inside Ownership", .look = {.align = Right}},
    {.name = "efInst", .kind = K::TextField, .page = 1, .at = {279, 247, 61, 20}, .tabOrder = 192, .handlers = "TextChange"},
    {.name = "StaticText93", .kind = K::Label, .page = 1, .at = {185, 245, 78, 20}, .text = "Inst. Ownership", .look = {.align = Right}},
    {.name = "stInstOwnership", .kind = K::Label, .page = 1, .at = {522, 200, 250, 16}, .text = "Institutional Ownership", .look = {.hidden = true}},
    {.name = "efBeta", .kind = K::TextField, .page = 1, .at = {706, 81, 65, 18}, .tabOrder = 196, .handlers = "TextChange"},
    {.name = "StaticText96", .kind = K::Label, .page = 1, .at = {652, 80, 52, 20}, .text = "Beta"},
    {.name = "efSIC", .kind = K::TextField, .page = 1, .at = {706, 58, 65, 18}, .tabOrder = 198, .handlers = "TextChange"},
    {.name = "StaticText97", .kind = K::Label, .page = 1, .at = {651, 56, 53, 20}, .text = "SIC Code"},
    {.name = "StaticText64", .kind = K::Label, .page = 1, .at = {184, 290, 345, 22}, .text = "QUARTERLY DATA", .look = {.fontSize = 14, .bold = true, .align = Centre, .opaque = true, .anchors = LTR}},

    {.name = "StaticText86", .kind = K::Label, .page = 1, .at = {352, 99, 38, 20}, .text = "Notes", .look = {.align = Right}},
    {.name = "efNotes", .kind = K::TextArea, .page = 1, .at = {356, 116, 153, 159}, .tabOrder = 205, .look = {.fontSize = 9, .tabTypesTab = true, .anchors = LTR}, .handlers = "KeyDown"},
    {.name = "efSourceDate", .kind = K::TextField, .page = 1, .at = {123, 174, 57, 20}, .tabOrder = 2, .look = {.anchors = AnchorLeft | AnchorTop | AnchorBottom}, .handlers = "KeyDown LostFocus TextChange"},
    {.name = "GOOGwarning", .kind = K::Label, .page = 1, .at = {13, 421, 131, 13}, .text = "Annual prices, unadjusted", .look = {.textColor = 0xFF0000, .hidden = true, .opaque = true}},
    {.name = "btpreparer", .kind = K::Canvas, .page = 1, .at = {147, 36, 13, 13}, .tooltip = "Enters preparer's name as set in preferences", .look = {.backdrop = "OrangeArrow.png"}, .handlers = "MouseDown MouseUp MouseEnter MouseExit"},
    {.name = "efDescription", .kind = K::TextArea, .page = 1, .at = {524, 233, 251, 201}, .tabOrder = 403, .look = {.fontSize = 11, .opaque = true}, .handlers = "TextChange"},

    // 262 wide, not 265: the tab panel ends at 785, and its border cut the box's right side.
    {.name = "GroupBox4", .kind = K::GroupBox, .page = 1, .at = {520, 104, 262, 95}, .text = "Shares", .tabOrder = 404, .look = {.anchors = LTR}},
    {.name = "StaticText13", .kind = K::Label, .parent = "GroupBox4", .page = 1, .at = {581, 117, 70, 20}, .text = "Authorized"},
    {.name = "StaticText16", .kind = K::Label, .parent = "GroupBox4", .page = 1, .at = {642, 117, 60, 20}, .text = "Issued", .look = {.align = Centre}},
    {.name = "StaticText17", .kind = K::Label, .parent = "GroupBox4", .page = 1, .at = {709, 136, 60, 20}, .text = "Diluted", .look = {.align = Centre}},
    {.name = "StaticText18", .kind = K::Label, .parent = "GroupBox4", .page = 1, .at = {526, 134, 56, 22}, .text = "Preferred"},
    {.name = "StaticText19", .kind = K::Label, .parent = "GroupBox4", .page = 1, .at = {526, 157, 56, 20}, .text = "Common"},
    {.name = "StaticText20", .kind = K::Label, .parent = "GroupBox4", .page = 1, .at = {526, 179, 113, 20}, .text = "Preferred Stock Div"},
    {.name = "efPrefAuth", .kind = K::TextField, .parent = "GroupBox4", .page = 1, .at = {578, 134, 60, 18}, .tabOrder = 7, .look = {.align = Right}, .handlers = "LostFocus"},
    {.name = "efCommonAuth", .kind = K::TextField, .parent = "GroupBox4", .page = 1, .at = {578, 155, 60, 18}, .tabOrder = 8, .look = {.align = Right}, .handlers = "LostFocus"},
    {.name = "efPrefIssued", .kind = K::TextField, .parent = "GroupBox4", .page = 1, .at = {644, 134, 60, 18}, .tabOrder = 9, .look = {.align = Right}, .handlers = "TextChange"},
    {.name = "efCommonIssued", .kind = K::TextField, .parent = "GroupBox4", .page = 1, .at = {644, 155, 60, 18}, .tabOrder = 10, .look = {.align = Right}, .handlers = "TextChange"},
    {.name = "efPrefDiv", .kind = K::TextField, .parent = "GroupBox4", .page = 1, .at = {644, 177, 60, 18}, .tabOrder = 11, .look = {.align = Right}, .handlers = "LostFocus"},
    {.name = "efDiluted", .kind = K::TextField, .parent = "GroupBox4", .page = 1, .at = {709, 155, 60, 18}, .tabOrder = 12, .look = {.align = Right}, .handlers = "TextChange"},
    {.name = "Matchlist", .kind = K::ListBox, .page = 1, .at = {455, 52, 215, 160}, .look = {.hidden = true, .noTabStop = true, .noFocusRing = true, .anchors = AnchorTop, .columns = 2, .columnWidths = "20%, 80%", .noHeader = true}, .handlers = "CellClick KeyDown GotFocus CellBackgroundPaint Open MouseMove MouseExit"},
};

}  // namespace

// The one name this file gives to the rest of the program. kRows sits in the unnamed namespace, so
// every tab's file can call its own table kRows without a clash at link time. The caller gets a
// read-only view and must not try to change or free the rows. kRows is const but not constexpr, so
// nothing here promises that it is filled before the static initialisers of another file run; call
// this once main has started.
std::span<const FormRow> companyDataTabRows()
{
    // The array turns into a span that holds its address and its length, so no row is copied and
    // no count has to be kept up when rows are added or removed. The view stays valid until the
    // program ends because kRows has static storage. A table built as a local variable here would
    // leave the caller with a dangling span.
    return kRows;
}
