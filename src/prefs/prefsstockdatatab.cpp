// SPDX-License-Identifier: GPL-3.0-or-later
// Tab "Stock Data": the folder of record files, the data-service account and the quote refresh.
// Rows in construction order. The two lines are canvases drawn corner to corner.
#include "prefs/prefsform.h"

namespace {

// Builder page 2, which the tab panel counts as 1; code that asks the panel which page is in front
// compares with kStockDataTab instead.
constexpr int P = kStockDataPage;

// The index of rbDataService, not its place in the table, says which service it is:
// rbDataService_Open selects 1 for "StockCentral" and 2 for "Folder", though 2 is built first.
// efPassword2 starts hidden, and TabPanel1_Change shows it only while this tab is in front. Its
// masking is not set here: passwordOpen and passwordTextChange do that. A line's far corner is its
// start plus its size less 1, so Line2 ends at x 36 + 529 - 1 = 564 and covers y 322 to 325, while
// Line1, 1 high, is level.
const FormRow kRows[] = {
    {.name = "rbDataService", .index = 2, .kind = FormKind::RadioButton, .parent = "TabPanel1", .page = P,
     .at = {209, 69, 222, 20}, .text = "Use Folder of Data Files", .tabOrder = 14,
     .look = {.fontSize = 0, .bold = true}, .handlers = "Open"},
    {.name = "pbSSGdatafiles", .kind = FormKind::PushButton, .parent = "TabPanel1", .page = P,
     .at = {80, 92, 80, 20}, .text = "Browse", .tabOrder = 15, .look = {.fontSize = 0}, .handlers = "Action"},
    {.name = "efSSGdataPath", .kind = FormKind::TextField, .parent = "TabPanel1", .page = P,
     .at = {172, 91, 296, 25}, .text = "Folder of .ssg Data Files", .tabOrder = 16,
     .look = {.fontSize = 0, .textColor = 0x7E7E7E, .readOnly = true}, .handlers = "MouseDown"},
    {.name = "Line1", .kind = FormKind::Canvas, .parent = "TabPanel1", .page = P, .at = {36, 164, 529, 1},
     .tabOrder = 12, .look = {.fontSize = 0}, .handlers = "Paint=DrawLine"},
    {.name = "rbDataService", .index = 1, .kind = FormKind::RadioButton, .parent = "TabPanel1", .page = P,
     .at = {36, 212, 183, 20}, .text = "Data Service", .tabOrder = 19, .look = {.fontSize = 0, .bold = true},
     .handlers = "Open"},
    {.name = "StaticText23", .parent = "TabPanel1", .page = P, .at = {145, 237, 102, 25}, .text = "User Name:",
     .tabOrder = 20, .look = {.fontSize = 0}},
    {.name = "efEmail2", .kind = FormKind::TextField, .parent = "TabPanel1", .page = P, .at = {271, 237, 220, 20},
     .tabOrder = 18, .look = {.fontSize = 0, .noTabStop = true}, .handlers = "Open"},
    {.name = "StaticText22", .parent = "TabPanel1", .page = P, .at = {145, 279, 102, 25}, .text = "Password:",
     .tabOrder = 21, .look = {.fontSize = 0}},
    {.name = "efPassword2", .kind = FormKind::TextField, .parent = "TabPanel1", .page = P,
     .at = {272, 280, 220, 20}, .tabOrder = 22, .look = {.fontSize = 0, .hidden = true, .noTabStop = true},
     .handlers = "Open TextChange"},
    {.name = "cbshowtyping2", .kind = FormKind::CheckBox, .parent = "TabPanel1", .page = P,
     .at = {272, 302, 228, 20}, .text = "Show Typing (Password)", .tabOrder = 17,
     .look = {.fontSize = 9, .noTabStop = true}, .handlers = "Action Open"},
    // From (36, 325) up to (564, 322): not level.
    {.name = "Line2", .kind = FormKind::Canvas, .parent = "TabPanel1", .page = P, .at = {36, 322, 529, 4},
     .tabOrder = 13, .look = {.fontSize = 0}, .handlers = "Paint=DrawLine"},
    {.name = "cbupdatequote", .kind = FormKind::CheckBox, .parent = "TabPanel1", .page = P,
     .at = {119, 329, 381, 20}, .text = "Update Stock Quotes When Opening Data Files", .tabOrder = 11,
     .tooltip = "Automatically retrieve the latest price, 52-week high and low, and earning report news "
                "when opening saved files.",
     .look = {.fontSize = 0}, .handlers = "Open"},
};

}  // namespace

// Callers get a read-only view, so a change to a control while the window is open has to go to the
// built control and not to its row.
std::span<const FormRow> prefsStockDataRows()
{
    return kRows;
}
