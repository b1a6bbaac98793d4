// SPDX-License-Identifier: GPL-3.0-or-later
// The members on the window itself rather than on a tab page: hidden working controls, the
// "Fetch Data" button, the toolbar, and the non-visual sockets, URL connection and timers.
// Rows in construction order.
#include "analysis/form/formtables.h"

namespace {

constexpr std::uint8_t kAllSides = AnchorLeft | AnchorTop | AnchorRight | AnchorBottom;

constexpr FormLook kHiddenList(const char* columnWidths = nullptr)
{
    return {.hidden = true, .columns = 2, .columnWidths = columnWidths};
}
constexpr const char* kValuesEvents = "CellKeyDown CellAction CellClick DoubleClick";
constexpr const char* kReply = "PageReceived";

// The hidden lists get the charts' points and series as text; they are never shown, so their
// place does not matter.
constexpr FormRect kListPlace = {0, 0, 100, 100};

// lbLastQuarter keeps the latest-quarter figures for printing and SmallGraph is the size
// reference of the growth graph's reduced copies; both stay hidden outside the design area.
const FormRow kRows[] = {
    {.name = "lbLastQuarter", .kind = FormKind::ListBox, .at = {-47, 1199, 128, 63},
     .text = "Earnings\tSales\r\n \t \r\n \t \r\n \t ", .tabOrder = 2,
     .look = {.hidden = true, .noFocusRing = true, .anchors = AnchorRight | AnchorBottom,
              .columns = 2, .gridH = FormGrid::ThinDotted, .gridV = FormGrid::ThinDotted},
     .handlers = "Open SortColumn"},
    {.name = "HTTPquote", .kind = FormKind::SecureHttpSocket, .page = -1,
     .handlers = "Error PageReceived"},
    {.name = "HTTPannounce", .kind = FormKind::HttpSocket, .page = -1, .handlers = kReply},
    {.name = "HTTPSocket4", .kind = FormKind::HttpSocket, .page = -1, .handlers = kReply},
    {.name = "HTTPDATA", .kind = FormKind::HttpSocket, .page = -1, .handlers = kReply},
    {.name = "SmallGraph", .kind = FormKind::Canvas, .at = {406, 903, 300, 380}, .tabOrder = 12,
     .look = {.hidden = true, .anchors = kAllSides},
     .handlers = "MouseExit MouseDown MouseMove Paint"},
    {.name = "HistoricalQuotes", .kind = FormKind::HttpSocket, .page = -1, .handlers = kReply},
    {.name = "HTTPDescription", .kind = FormKind::UrlConnection, .page = -1,
     .look = {.extra = "certificateValidation=on"}, .handlers = "ContentReceived"},
    {.name = "values", .kind = FormKind::ListBox, .at = kListPlace, .text = "Year\tValue",
     .look = kHiddenList(), .handlers = kValuesEvents},
    {.name = "seriesprt2", .kind = FormKind::ListBox, .at = kListPlace, .text = "Graph\tColor",
     .look = kHiddenList("70%"), .handlers = "CellTextPaint CellAction DoubleClick CellClick Change"},
    {.name = "valuesprt2", .kind = FormKind::ListBox, .at = kListPlace, .text = "Year\tValue",
     .look = kHiddenList(), .handlers = kValuesEvents},
    {.name = "HTTPAnalyst", .kind = FormKind::HttpSocket, .page = -1, .handlers = kReply},
    {.name = "HttpStockData", .kind = FormKind::HttpSocket, .page = -1, .handlers = "Error PageReceived"},
    {.name = "TimerForWindow", .kind = FormKind::Timer, .page = -1, .look = {.extra = "period=200"},
     .handlers = "Action"},
    {.name = "KVRtoolbar1", .kind = FormKind::Toolbar, .page = -1, .handlers = "Action"},
    {.name = "TimerProgressWheel", .kind = FormKind::Timer, .page = -1,
     .look = {.extra = "period=2000"}, .handlers = "Action"},
    {.name = "HTTPauSocket", .kind = FormKind::HttpSocket, .page = -1, .handlers = kReply},
    {.name = "GetDescription", .kind = FormKind::Timer, .page = -1, .look = {.extra = "period=1000"},
     .handlers = "Action"},
    {.name = "HTTPDATABal", .kind = FormKind::HttpSocket, .page = -1, .handlers = kReply},
    {.name = "HTTPDATAdiv", .kind = FormKind::HttpSocket, .page = -1, .handlers = kReply},
    {.name = "HTTPDATAcurrent", .kind = FormKind::HttpSocket, .page = -1, .handlers = kReply},
    {.name = "HTTPguru", .kind = FormKind::HttpSocket, .page = -1, .handlers = "Error PageReceived"},
    {.name = "HTTPQUANDL", .kind = FormKind::HttpSocket, .page = -1, .handlers = kReply},
    {.name = "HTTPQUANDLlow", .kind = FormKind::HttpSocket, .page = -1, .handlers = kReply},
    {.name = "HTTPQUANDLGOOGHigh", .kind = FormKind::HttpSocket, .page = -1, .handlers = kReply},
    {.name = "HTTPQUANDLGOOGlow", .kind = FormKind::HttpSocket, .page = -1, .handlers = kReply},
    {.name = "AUstocks", .kind = FormKind::HttpSocket, .page = -1, .handlers = kReply},
    {.name = "AUstocksProcess", .kind = FormKind::HttpSocket, .page = -1, .handlers = "Error PageReceived"},
    {.name = "AUstockPrices", .kind = FormKind::HttpSocket, .page = -1, .handlers = "Error PageReceived"},
    {.name = "TimerProgressWheel2", .kind = FormKind::Timer, .page = -1,
     .look = {.extra = "period=3500"}, .handlers = "Action"},
    {.name = "TimerProgressWheelAU", .kind = FormKind::Timer, .page = -1,
     .look = {.extra = "period=3500"}, .handlers = "Action"},
    // On the Company Data page right of "Fetch SSG", where the ticker is typed: on the window
    // itself it would lie over the other tabs' controls, and right of the design width it
    // would stay outside the window at every size.
    {.name = "pbFreeData", .kind = FormKind::PushButton, .page = 1, .at = {636, 34, 86, 18},
     .text = "Fetch Data", .tabOrder = 34, .look = {.fontSize = 9, .defaultButton = true},
     .handlers = "Open Action"},
};

}  // namespace

std::span<const FormRow> windowMemberRows() { return kRows; }
