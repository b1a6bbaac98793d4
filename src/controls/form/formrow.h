// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A fixed form as data: one FormRow per control, kept in construction order (which is also the
// stacking order: a later row lies in front of an earlier one). A tab page's table is a plain
// array in its own .cpp file, exposed as std::span<const FormRow>:
//
//   static const FormRow kRows[] = {
//       {.name = "efPreparer", .kind = FormKind::TextField, .page = 1, .at = {217, 32, 125, 20},
//        .tabOrder = 1, .handlers = "LostFocus Open TextChange"},
//       {.name = "StaticText16", .kind = FormKind::Label, .parent = "GroupBox4", .page = 1,
//        .at = {642, 117, 60, 20}, .text = "Issued", .look = {.align = FormAlign::Centre}},
//   };
//
// Rules the builder (formbuilder.h) applies:
// - `at` is in WINDOW coordinates at the design size, also for controls inside containers.
// - `page`: 0 the window itself, 1..9 a tab page of the tab panel, -1 a non-visual member.
// - `parent` is the logical parent (nullptr: the tab panel for pages 1..9, the window for page
//   0). It decides the keyboard order and the radio groups, never the Qt parent: every control
//   is a Qt child of its page widget (or of the window for page 0).
// - `index` >= 0 makes the row a member of the control set `name`; all members share the
//   handlers of the set, named after the set's first-made spelling ("rbprojection_Action").
// - `handlers` lists event names separated by blanks; each is bound to the window method
//   "<name>_<Event>". "Event=Method" binds another method name.
// - `look` holds only what differs from the kind's defaults; every field's default IS the
//   kind's default, so an empty look is a default control.
// - Texts are UTF-8, byte-exact as the form shows them in its definition: labels show "&&" as
//   "&" and CR LF as a line break; list contents are lines split by CR LF, cells by tab.
#include <cstdint>

enum class FormKind : std::uint8_t {
    TabPanel, Label, TextField, TextArea, ListBox, Canvas, ChartCanvas, PushButton, BevelButton,
    PopupMenu, RadioButton, CheckBox, Rectangle, RoundRectangle, GroupBox, Separator,
    ProgressWheel,
    // Non-visual members (page -1): the builder makes a placeholder QObject (or a QTimer for a
    // Timer) unless the host makes the member itself (FormHost::makeMember).
    HttpSocket, SecureHttpSocket, UrlConnection, Timer, Toolbar,
};

enum class FormAlign : std::uint8_t { Default = 0, Left = 1, Centre = 2, Right = 3 };
// Where a label's lines sit in its height (labels start at the top).
enum class FormVAlign : std::uint8_t { Top = 0, Centre = 1, Bottom = 2 };

// Edges a control keeps its distance to when the window grows.
enum FormAnchor : std::uint8_t {
    AnchorLeft = 1, AnchorTop = 2, AnchorRight = 4, AnchorBottom = 8,
    AnchorDefault = AnchorLeft | AnchorTop,
};

// List-box grid line styles.
enum class FormGrid : std::uint8_t { None = 0, ThinDotted = 2, ThinSolid = 3 };

struct FormRect {
    int left = 0, top = 0, width = 0, height = 0;
};

// Settings that differ from the kind's defaults. Colours are 0xRRGGBB; -1 is "none".
struct FormLook {
    const char* fontName = nullptr;   // nullptr: "System", the default UI font
    int fontSize = 10;                // points; 0 is the system's default size
    bool bold = false, italic = false, underline = false;
    int textColor = 0x000000;
    int backColor = -1;               // text fields and areas default to white
    FormAlign align = FormAlign::Default;
    bool hidden = false;
    bool disabled = false;
    bool readOnly = false;
    bool multiline = false;           // labels: several lines
    bool opaque = false;              // fills its rectangle with the window background first
    bool noBorder = false;
    bool noTabStop = false;
    bool noFocusRing = false;
    bool tabTypesTab = false;         // text areas: the Tab key types a tab
    bool on = false;                  // radio button / check box / bevel button initially on
    bool defaultButton = false, cancelButton = false;
    std::uint8_t anchors = AnchorDefault;
    const char* mask = nullptr;       // text fields: input mask (">aaaaCaa")
    int limit = 0;                    // text fields: maximum length, 0 none
    bool password = false;
    // List boxes
    int columns = 1;
    const char* columnWidths = nullptr;   // "20%, 80%" or "60, *"; nullptr: equal widths
    bool noHeader = false;
    FormGrid gridH = FormGrid::None, gridV = FormGrid::None;
    int rowHeight = 0;                // 0: automatic
    bool multiSelect = false;
    bool scrollV = false, scrollH = false;
    // Canvases: backdrop picture by its file name ("OrangeArrow.png")
    const char* backdrop = nullptr;
    // Rarely used settings as "key=value;key=value" (timer "period=200", chart "tickMarks=10").
    const char* extra = nullptr;
    FormVAlign valign = FormVAlign::Top;
};

struct FormRow {
    const char* name = nullptr;
    int index = -1;                   // control-set member index, -1 none
    FormKind kind = FormKind::Label;
    const char* parent = nullptr;     // logical parent, see above
    int page = 0;
    FormRect at = {};
    const char* text = nullptr;       // caption / initial text; list boxes and pop-up menus: contents
    int tabOrder = -1;                // within the logical parent; -1 unnumbered (after numbered)
    const char* tooltip = nullptr;
    FormLook look = {};
    const char* handlers = nullptr;   // "LostFocus TextChange KeyDown"
    // What a screen reader calls the control where no caption near it says what it holds.
    const char* accessibleName = nullptr;
};
