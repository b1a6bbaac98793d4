// SPDX-License-Identifier: GPL-3.0-or-later
// Page 6 "Reports": a thumbnail, a "Print" button and a caption per report. A thumbnail prints
// like its button. Rows in construction order: overlapping thumbnails stack in this order, so a
// click in an overlap goes to the later one.
#include "analysis/form/formtables.h"

namespace {

// Used by the thumbnails alone, through kThumb.
constexpr std::uint8_t kAllSides = AnchorLeft | AnchorTop | AnchorRight | AnchorBottom;
// Leaves out the bottom edge, for the two text rows that name their own anchors.
constexpr std::uint8_t kLeftTopRight = AnchorLeft | AnchorTop | AnchorRight;

// Pictures are shared: both front pages show graphpage.jpg and both back pages analysispage.jpg.
// The two thumbnails of the 2-page report therefore carry accessible names that tell them apart.
constexpr FormLook kThumb(const char* picture) { return {.anchors = kAllSides, .backdrop = picture}; }
// StaticText73 repeats this size instead of using the constant, because it also sets anchors.
constexpr FormLook kLarge = {.fontSize = 12};

// The thumbnails are 108 high but stand about 97 to 100 apart, so neighbours overlap by 8 to 11
// pixels. Canvas6 ends at 166 and Canvas1 starts at 158; Canvas6 comes later in the list, so it
// takes clicks in that strip. Moving a row can thus change which report a click prints. There are
// six thumbnails but five buttons, since Canvas3 and Canvas4 are the two pages of one report. Keep
// the name Canvas1: the window's refreshCanvases looks it up and passes its size to RefreshCanv,
// or an empty size if it finds none.
const FormRow kRows[] = {
    {.name = "bbPrintReports", .kind = FormKind::BevelButton, .page = 6, .at = {352, 186, 60, 22},
     .text = "Print", .look = kLarge, .handlers = "Action"},
    {.name = "Canvas1", .kind = FormKind::Canvas, .page = 6, .at = {254, 158, 76, 108},
     .look = kThumb("graphpage.jpg"), .handlers = "MouseDown"},
    {.name = "BevelButton2", .kind = FormKind::BevelButton, .page = 6, .at = {353, 286, 60, 22},
     .text = "Print", .look = kLarge, .handlers = "Action"},
    {.name = "Canvas2", .kind = FormKind::Canvas, .page = 6, .at = {254, 256, 76, 108},
     .look = kThumb("analysispage.jpg"), .handlers = "MouseDown"},
    {.name = "BevelButton3", .kind = FormKind::BevelButton, .page = 6, .at = {352, 383, 60, 22},
     .text = "Print", .look = kLarge, .handlers = "Action"},
    {.name = "Canvas3", .kind = FormKind::Canvas, .page = 6, .at = {253, 353, 76, 108},
     .look = kThumb("analysispage.jpg"), .handlers = "MouseDown", .accessibleName = "2-Page Marrowby, back page"},
    {.name = "StaticText71", .page = 6, .at = {434, 385, 209, 20}, .text = "2-Page Marrowby",
     .look = kLarge},
    {.name = "Canvas4", .kind = FormKind::Canvas, .page = 6, .at = {168, 353, 76, 108},
     .look = kThumb("graphpage.jpg"), .handlers = "MouseDown", .accessibleName = "2-Page Marrowby, front page"},
    {.name = "BevelButton4", .kind = FormKind::BevelButton, .page = 6, .at = {352, 476, 60, 22},
     .text = "Print", .look = kLarge, .handlers = "Action"},
    {.name = "StaticText73", .page = 6, .at = {434, 478, 193, 20},
     .text = "Company Performance Report", .look = {.fontSize = 12, .anchors = kLeftTopRight}},
    {.name = "Canvas5", .kind = FormKind::Canvas, .page = 6, .at = {253, 450, 76, 108},
     .look = kThumb("pertpage.jpg"), .handlers = "MouseDown"},
    {.name = "BevelButton5", .kind = FormKind::BevelButton, .page = 6, .at = {352, 84, 60, 22},
     .text = "Print", .look = kLarge, .handlers = "Action"},
    {.name = "Canvas6", .kind = FormKind::Canvas, .page = 6, .at = {254, 58, 76, 108},
     .look = kThumb("COreport.jpg"), .handlers = "MouseDown"},
    {.name = "StaticText69", .page = 6, .at = {434, 187, 260, 20},
     .text = "Front Page Only (Visual Analysis)", .look = kLarge},
    {.name = "StaticText74", .page = 6, .at = {434, 84, 260, 20},
     .text = "Stock Summary Report (SSR)", .look = kLarge},
    {.name = "StaticText70", .page = 6, .at = {435, 288, 233, 20},
     .text = "Back Page Only (Analysis Page)", .look = kLarge},
    {.name = "StaticText81", .page = 6, .at = {16, 74, 228, 72},
     .text = "Note: Internet connection required for the\r\nstock price chart. You also need to\r\n"
             "complete the SSG analysis for this report.",
     .look = {.fontSize = 9, .multiline = true, .anchors = kLeftTopRight}},
    {.name = "cbperformanceimage", .kind = FormKind::CheckBox, .page = 6, .at = {434, 533, 321, 20},
     .text = "Print with reduced sized graphs", .tabOrder = 161, .look = {.hidden = true}},
};

}  // namespace

// The rows are handed out in place, in the order above; a caller that sorted them would lose the
// stacking of the thumbnails.
std::span<const FormRow> reportsTabRows() { return kRows; }
