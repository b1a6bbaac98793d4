// SPDX-License-Identifier: GPL-3.0-or-later
// The preferences window's own controls and the working controls outside its content area.
// The latter are never seen: they carry settings from the opening to Save.
#include "prefs/prefsform.h"

#include "controls/form/formbuilder.h"

namespace {

// Look shared by the plain rows that are neither seen nor usable. A row needing one more property,
// such as bold or password, spells out its whole look, so a change here does not reach it.
constexpr FormLook kHiddenOff = {.fontSize = 0, .hidden = true, .disabled = true};

// Each word in handlers joins the row's name to form the key bound in bindHandlers: "Change Open"
// on TabPanel1 gives TabPanel1_Change and TabPanel1_Open. The "Save" button is named Apply, and
// keyPressEvent looks it up by that name, so renaming the row breaks the Return key.
const FormRow kWindowRows[] = {
    {.name = "TabPanel1", .kind = FormKind::TabPanel, .at = {12, 13, 576, 340},
     .text = "General\r\nStock Data\r\nGraph\r\nComparisons", .tabOrder = 3, .look = {.fontSize = 0},
     .handlers = "Change Open"},
    {.name = "Cancel", .kind = FormKind::PushButton, .at = {69, 360, 114, 20}, .text = "Cancel",
     .tabOrder = 2, .look = {.fontSize = 12}, .handlers = "Action"},
    {.name = "Apply", .kind = FormKind::PushButton, .at = {403, 360, 114, 20}, .text = "Save",
     .tabOrder = 1, .look = {.fontSize = 12, .defaultButton = true}, .handlers = "Action"},
};

// The window is fixed at 600 by 400, and these rows lie beyond it: StaticText11 starts at x 633,
// cbFreeData at y 432. CorvaneWebsite and rbDataService 3 are disabled but not hidden, so position
// alone keeps them out of sight. Event_Open fills efQuandl and cbAAII, and Apply_Action reads them
// back without checking that they were found, so the rows must stay. rbDataService 0 starts on,
// which is why chosenDataService tests it last.
const FormRow kOutsideRows[] = {
    {.name = "StaticText11", .at = {633, 57, 465, 24}, .text = "Enter Your User Name and Password",
     .tabOrder = 4,
     .look = {.fontSize = 0, .bold = true, .align = FormAlign::Centre, .hidden = true, .disabled = true}},
    {.name = "rbDataService", .index = 0, .kind = FormKind::RadioButton, .parent = "StaticText11",
     .at = {675, 60, 80, 20}, .text = "Use NAIC",
     .look = {.bold = true, .hidden = true, .disabled = true, .on = true}, .handlers = "Open"},
    {.name = "StaticText24", .at = {627, 93, 220, 20}, .text = "NAIC Stock Data Service", .tabOrder = 5,
     .look = {.fontSize = 0, .bold = true, .hidden = true, .disabled = true}},
    {.name = "StaticText12", .at = {643, 116, 95, 25}, .text = "User Name:", .tabOrder = 6, .look = kHiddenOff},
    {.name = "efEmail", .kind = FormKind::TextField, .at = {720, 115, 220, 25}, .tabOrder = 7,
     .look = kHiddenOff, .handlers = "Open"},
    {.name = "StaticText13", .at = {643, 146, 95, 25}, .text = "Password:", .tabOrder = 8, .look = kHiddenOff},
    {.name = "efPassword", .kind = FormKind::TextField, .at = {720, 146, 220, 25}, .tabOrder = 9,
     .look = {.fontSize = 0, .hidden = true, .disabled = true, .password = true},
     .handlers = "Open TextChange"},
    {.name = "cbshowtyping", .kind = FormKind::CheckBox, .at = {719, 168, 228, 20},
     .text = "Show Typing (Password)", .tabOrder = 10,
     .look = {.fontSize = 9, .hidden = true, .disabled = true, .noTabStop = true}, .handlers = "Action Open"},
    {.name = "StaticText25", .at = {627, 198, 217, 20}, .text = "StockCentral Data Service", .tabOrder = 11,
     .look = {.fontSize = 0, .bold = true, .hidden = true, .disabled = true}},
    {.name = "cbFreeData", .kind = FormKind::CheckBox, .at = {127, 432, 389, 20},
     .text = " Use Free Internet Stock Data Sources", .tabOrder = 12,
     .tooltip = "Retrieve stock data from free internet sources. Data must be verified by you!",
     .look = kHiddenOff, .handlers = "Action"},
    {.name = "Label1", .at = {28, 458, 103, 20}, .text = "Quandl Token", .tabOrder = 13, .look = kHiddenOff},
    {.name = "efQuandl", .kind = FormKind::TextField, .at = {127, 457, 249, 20}, .tabOrder = 14,
     .look = kHiddenOff},
    {.name = "cbAAII", .kind = FormKind::CheckBox, .at = {434, 458, 100, 20}, .text = "AAII Files",
     .tabOrder = 15, .tooltip = "Use the AAII file structure, e.g. \"A/AAPL.ssg\"", .look = kHiddenOff},
    // Its text, the service's address, is a setting filled in when the window is built.
    {.name = "CorvaneWebsite", .at = {849, 10, 223, 20}, .tabOrder = 16,
     .look = {.fontSize = 0, .underline = true, .textColor = 0x0000FF, .align = FormAlign::Centre,
              .disabled = true},
     .handlers = "MouseDown"},
    {.name = "rbDataService", .index = 3, .kind = FormKind::RadioButton, .at = {691, -42, 222, 20},
     .text = "Stock Corvane Data Service", .tabOrder = 17,
     .look = {.fontSize = 0, .bold = true, .disabled = true}, .handlers = "Open"},
};

}  // namespace

// The span copies nothing; it stays valid because the array lives as long as the program.
std::span<const FormRow> prefsWindowRows()
{
    return kWindowRows;
}

std::span<const FormRow> prefsOutsideRows()
{
    return kOutsideRows;
}

// Runs no Open handler itself: the window's constructor fills the host through bindHandlers before
// this call, and calls runOpenHandlers on the returned form afterwards.
Form* buildPrefsForm(QWidget* window, FormHost& host)
{
    // All tables go into one form because rbDataService is spread over more than one of them, and
    // selectMember must reach the whole set to clear the other members.
    return BuildForm(window,
                     {prefsWindowRows(), prefsGeneralRows(), prefsStockDataRows(), prefsGraphRows(),
                      prefsComparisonsRows(), prefsOutsideRows()},
                     host);
}
