// SPDX-License-Identifier: GPL-3.0-or-later
// Tab "Comparisons": the highlight colour of the Stock Comparison and the score card.
#include "prefs/prefsform.h"

namespace {

constexpr int P = kComparisonsPage;

// Positions are x, y, width and height. The square and the button share a centre line: 288 + 25 /
// 2 and 217 + 167 / 2 both give 300.5. setHighlight finds the square by the name CARrectangle, so
// a new name here needs the same change there.
const FormRow kRows[] = {
    {.name = "stearnings1", .parent = "TabPanel1", .page = P, .at = {24, 78, 544, 47},
     .text = "Highlight Color for Stock Comparison and KVR Score screens", .tabOrder = 41,
     .look = {.fontSize = 0, .bold = true, .align = FormAlign::Centre, .multiline = true}},
    {.name = "CARrectangle", .kind = FormKind::Rectangle, .parent = "TabPanel1", .page = P,
     .at = {288, 137, 25, 25}, .tabOrder = 44, .look = {.fontSize = 0}, .handlers = "MouseDown"},
    {.name = "StaticText28", .parent = "TabPanel1", .page = P, .at = {32, 181, 536, 40},
     .text = "Click the color square to select highlight color.", .tabOrder = 43,
     .look = {.fontSize = 0, .textColor = 0x44433A, .align = FormAlign::Centre, .multiline = true}},
    {.name = "PushButton3", .kind = FormKind::PushButton, .parent = "TabPanel1", .page = P,
     .at = {217, 212, 167, 20}, .text = "Default Color (Yellow)", .tabOrder = 42, .look = {.fontSize = 0},
     .handlers = "Action"},
};

}  // namespace

std::span<const FormRow> prefsComparisonsRows()
{
    // The span copies nothing: it points into the static table and takes its length from it.
    return kRows;
}
