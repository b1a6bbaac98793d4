// SPDX-License-Identifier: GPL-3.0-or-later
// Tab "General": the preparer's name, the library location, the zoning, the default price chart,
// the update check and the help tags. Rows in construction order.
#include "prefs/prefsform.h"

namespace {

// The grey of the hints. rbDatabase_Action gives efDatabase the same shade, 0x7E for red, green
// and blue, when the default location is chosen, so a change here needs one there too.
constexpr int kGrey = 0x7E7E7E;
// Puts each row below on the General page. The other tab tables use the same short name for their
// own pages, and the unnamed namespace keeps them apart.
constexpr int P = kGeneralPage;

// One menu row to a line, counted from 0, with the title and the dashed separators counted as
// well: "Charts" is 0, "1 Day" is 2, "1 Year" is 11 and "200 Day MA" is 24. That makes 25 rows,
// which kChartRowCount must match, since pmchartpref_Open selects no row for a number outside the
// range. The setting is read as a row number, so a row inserted or moved here would make a stored
// 11 select something else.
constexpr const char* kChartRows =
    "Charts\r\n----------\r\n1 Day\r\n5 Days\r\n10 Days\r\n----------\r\n1 Month\r\n2 Months\r\n"
    "3 Months\r\n6 Months\r\nYTD\r\n1 Year\r\n2 Years\r\n3 Years\r\n4 Years\r\n5 Years\r\n10 Years\r\n"
    "All Data\r\n----------\r\n5 Day MA\r\n10 Day MA\r\n20 Day MA\r\n50 Day MA\r\n100 Day MA\r\n200 Day MA";

// Positions are measured from the window, not from the parent: cbUpdates starts at x 334 inside
// GroupBox6, which is only 250 wide but itself starts at 322. PrefsWindow looks controls up by
// name, and by index where a name is shared, as rbZoning 0 and 1 are. The states set here are
// starting values. With an empty ZoningPref, rbZoning_Open returns early and the 33% button stays
// on; "Normal" selects that button too, and other text selects index 1. StaticText1 likewise shows
// its text here only until StaticText1_Open replaces it.
const FormRow kRows[] = {
    {.name = "GroupBox4", .kind = FormKind::GroupBox, .parent = "TabPanel1", .page = P,
     .at = {24, 51, 284, 70}, .text = "Enter Your Name", .tabOrder = 5, .look = {.fontSize = 0}},
    {.name = "efName", .kind = FormKind::TextField, .parent = "GroupBox4", .page = P, .at = {44, 74, 250, 25},
     .tabOrder = 1, .look = {.fontSize = 0}, .handlers = "Open"},
    {.name = "StaticText15", .parent = "GroupBox4", .page = P, .at = {58, 93, 221, 20},
     .text = "Used in the SSG \"Prepared By\" field", .tabOrder = 2,
     // The name field above reaches into the hint's top: its text sits at the foot.
     .look = {.textColor = kGrey, .align = FormAlign::Centre, .valign = FormVAlign::Bottom}},
    {.name = "GroupBox9", .kind = FormKind::GroupBox, .parent = "TabPanel1", .page = P,
     .at = {24, 125, 284, 119}, .text = "Database Location", .tabOrder = 3, .look = {.fontSize = 0}},
    {.name = "rbDatabase", .index = 0, .kind = FormKind::RadioButton, .parent = "GroupBox9", .page = P,
     .at = {30, 152, 81, 20}, .text = "Default", .tabOrder = 3, .look = {.fontSize = 0, .on = true},
     .handlers = "Action"},
    {.name = "StaticText1", .parent = "GroupBox9", .page = P, .at = {146, 152, 154, 20},
     .text = "/Documents/StockLibrary.rsd", .tabOrder = 5, .look = {.textColor = kGrey}, .handlers = "Open"},
    {.name = "rbDatabase", .index = 1, .kind = FormKind::RadioButton, .parent = "GroupBox9", .page = P,
     .at = {30, 183, 21, 20}, .tabOrder = 4, .look = {.fontSize = 0}, .handlers = "Action"},
    {.name = "efDatabase", .kind = FormKind::TextField, .parent = "GroupBox9", .page = P,
     .at = {52, 184, 243, 20}, .text = "Custom Database Location", .tabOrder = 1,
     .tooltip = "Allows the use of a different database file other than the default location. You need "
                "to copy or move a database file to the desired location before setting this preference.",
     .look = {.textColor = kGrey, .readOnly = true}, .handlers = "MouseDown"},
    {.name = "PushButton4", .kind = FormKind::PushButton, .parent = "GroupBox9", .page = P,
     .at = {54, 214, 80, 20}, .text = "Browse", .tabOrder = 2, .look = {.fontSize = 0}, .handlers = "Action"},
    {.name = "GroupBox3", .kind = FormKind::GroupBox, .parent = "TabPanel1", .page = P,
     .at = {24, 256, 284, 83}, .text = "Analysis Zoning", .tabOrder = 4, .look = {.fontSize = 0}},
    {.name = "rbZoning", .index = 0, .kind = FormKind::RadioButton, .parent = "GroupBox3", .page = P,
     .at = {67, 275, 157, 27}, .text = "33%/33%/33%", .tabOrder = 2,
     .tooltip = "Standard Buy/Hold/Sell zoning used in stock club analysis", .look = {.fontSize = 0, .on = true},
     .handlers = "Open Action"},
    {.name = "rbZoning", .index = 1, .kind = FormKind::RadioButton, .parent = "GroupBox3", .page = P,
     .at = {67, 305, 157, 23}, .text = "25%/50%/25%", .tabOrder = 1, .tooltip = "Alternate Buy/Sell/Hold zoning",
     .look = {.fontSize = 0}, .handlers = "Open Action"},
    {.name = "GroupBox5", .kind = FormKind::GroupBox, .parent = "TabPanel1", .page = P,
     .at = {322, 51, 250, 80}, .text = "Company Stock Price Chart", .tabOrder = 6, .look = {.fontSize = 0}},
    {.name = "pmchartpref", .kind = FormKind::PopupMenu, .parent = "GroupBox5", .page = P,
     .at = {382, 87, 109, 20}, .text = kChartRows, .tabOrder = 2,
     .tooltip = "Default Price History graph printed on the Stock Summary Report", .look = {.fontSize = 9},
     .handlers = "Open"},
    {.name = "StaticText20", .parent = "GroupBox5", .page = P, .at = {332, 112, 229, 20},
     .text = "Default for the Stock Summary Report", .tabOrder = 1,
     .look = {.textColor = kGrey, .align = FormAlign::Centre}},
    {.name = "GroupBox6", .kind = FormKind::GroupBox, .parent = "TabPanel1", .page = P,
     .at = {322, 136, 250, 94}, .text = "KVR Updates", .tabOrder = 7, .look = {.fontSize = 0}},
    {.name = "cbUpdates", .kind = FormKind::CheckBox, .parent = "GroupBox6", .page = P,
     .at = {334, 171, 236, 36}, .text = "Automatically Check For Updates", .tabOrder = 1,
     .tooltip = "Check the Tavrin Software Website for the most recent version of KVR",
     .look = {.fontSize = 12, .on = true}, .handlers = "Open"},
    {.name = "GroupBox8", .kind = FormKind::GroupBox, .parent = "TabPanel1", .page = P,
     .at = {322, 236, 250, 80}, .text = "Help Tags", .tabOrder = 1, .look = {.fontSize = 0}},
    {.name = "cbHelpTag", .kind = FormKind::CheckBox, .parent = "GroupBox8", .page = P,
     .at = {334, 267, 188, 36}, .text = "Use Help Tags", .tabOrder = 1, .look = {.fontSize = 0, .on = true},
     .handlers = "Open"},
    {.name = "StaticText27", .parent = "TabPanel1", .page = P, .at = {322, 320, 258, 40},
     .text = "Help Tags are yellow help boxes that appear\r\nwhen the mouse hovers over certain controls.",
     .tabOrder = 2, .look = {.fontSize = 9, .textColor = 0x7D7D7D, .align = FormAlign::Centre, .multiline = true}},
};

}  // namespace

// Gives out a view of the table, not a copy. The table has static storage, so the view stays good
// for the whole run, and its length follows the rows without a count to keep in step.
std::span<const FormRow> prefsGeneralRows()
{
    return kRows;
}
