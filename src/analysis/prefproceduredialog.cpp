// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/prefproceduredialog.h"

#include "engine/evaluation/evalsupport.h"
#include "engine/evaluation/evaluation.h"
#include "analysis/widgetformview.h"
#include "controls/form/formbuilder.h"

#include <QKeyEvent>
#include <QPushButton>
#include <cmath>

using namespace evalsupport;
using numtext::dtf;
using numtext::fmt;
using numtext::num;


namespace {
// Runs a modal dialog whose controls come from a table of rows and whose events go to a
// PreferredProcedureForm, which does the arithmetic. The helpers here make the looks the rows use,
// starting from label() or field() and changing a few members. The constructor fills the handler
// table, builds the controls, and then puts the view and the logic over them, in that order.
// openFor() runs one session: a fresh instance, the target's fill, the modal loop, the deletion
// and a last recomputation.
constexpr FormLook label(int size, FormAlign align, bool bold = false, int color = 0)
{
    FormLook l;
    l.fontSize = size;
    l.align = align;
    l.bold = bold;
    l.textColor = color;
    return l;
}
constexpr FormLook field(int size, FormAlign align = FormAlign::Right, bool bold = false)
{
    FormLook l = label(size, align, bold);
    l.backColor = 0xFFFFFF;
    return l;
}
// For a figure the user cannot type into. It stays out of the tab order, so Tab goes from the
// preferred dividend (5) to the shares (6).
FormLook disabledField()
{
    FormLook l = field(0, FormAlign::Right, true);
    l.disabled = true;
    l.noTabStop = true;
    return l;
}
// Not disabled, unlike the earnings: its row has a tab position and a TextChange handler, so a
// total typed over the computed one reaches the logic.
FormLook totalField()
{
    FormLook l = field(12, FormAlign::Right, true);
    l.textColor = 0xFF0006;
    l.noFocusRing = true;
    return l;
}
FormLook twoLines()
{
    FormLook l = label(0, FormAlign::Right);
    l.multiline = true;
    return l;
}

// The heading sits at the dialog's top edge; centred in its height it keeps a margin above.
FormLook centredTitle()
{
    FormLook l = label(14, FormAlign::Centre, true);
    l.valign = FormVAlign::Centre;
    return l;
}

// A word in `handlers` joins the row's name to give the key the constructor registers: efsales
// with LostFocus is "efsales_LostFocus". Rename a row and its key there must change too. Tab
// numbers differ from the order on screen: the tax rate has 8 and so comes after the total at 7.
const FormRow kRows[] = {
    {.name = "StaticText2", .kind = FormKind::Label, .at = {90, 0, 332, 26},
     .text = "Preferred Projected EPS Calculation", .look = centredTitle()},
    {.name = "StaticText1", .kind = FormKind::Label, .at = {78, 52, 198, 20},
     .text = "Projected 5 Yr. Sales:", .look = label(12, FormAlign::Right)},
    {.name = "efsales", .kind = FormKind::TextField, .at = {373, 51, 97, 22}, .tabOrder = 2,
     .look = field(12), .handlers = "LostFocus"},
    {.name = "StaticText4", .kind = FormKind::Label, .at = {29, 90, 247, 35},
     .text = "Less Ave Expenses:\r\n(Ave 5 yr Pretax Profit Margin * Sales) ", .look = twoLines()},
    {.name = "efexpenses", .kind = FormKind::TextField, .at = {373, 91, 97, 22}, .tabOrder = 3,
     .look = field(12), .handlers = "LostFocus"},
    {.name = "StaticText5", .kind = FormKind::Label, .at = {176, 128, 100, 20}, .text = "Less Taxes:",
     .look = label(0, FormAlign::Right)},
    {.name = "eftaxrate", .kind = FormKind::TextField, .at = {301, 127, 47, 22}, .tabOrder = 8,
     .look = field(0, FormAlign::Left), .handlers = "LostFocus"},
    {.name = "StaticText10", .kind = FormKind::Label, .at = {249, 147, 100, 20}, .text = "Tax Rate",
     .look = label(12, FormAlign::Right, false, 0x4C4C4C)},
    {.name = "eftaxes", .kind = FormKind::TextField, .at = {372, 128, 97, 22}, .tabOrder = 4,
     .look = field(12), .handlers = "LostFocus"},
    {.name = "StaticText6", .kind = FormKind::Label, .at = {111, 166, 165, 20},
     .text = "Less Preferred Dividend:", .look = label(0, FormAlign::Right)},
    {.name = "efprefdiv", .kind = FormKind::TextField, .at = {373, 166, 97, 22}, .tabOrder = 5,
     .look = field(12), .handlers = "LostFocus"},
    {.name = "StaticText7", .kind = FormKind::Label, .at = {69, 204, 207, 20},
     .text = "Projected 5 Yr. Total Earnings:", .look = label(0, FormAlign::Right, true)},
    {.name = "efEarnings", .kind = FormKind::TextField, .at = {372, 203, 97, 22}, .look = disabledField(),
     .handlers = "Open"},
    {.name = "StaticText8", .kind = FormKind::Label, .at = {56, 242, 220, 20},
     .text = "Divided by  shares outstanding:", .look = label(0, FormAlign::Right)},
    {.name = "efnumshares", .kind = FormKind::TextField, .at = {373, 242, 97, 22}, .tabOrder = 6,
     .look = field(12), .handlers = "LostFocus"},
    {.name = "StaticText9", .kind = FormKind::Label, .at = {176, 280, 100, 20}, .text = "Total:",
     .look = label(0, FormAlign::Right, true, 0xFF0000)},
    {.name = "eftotal", .kind = FormKind::TextField, .at = {373, 280, 97, 22}, .tabOrder = 7,
     .look = totalField(), .handlers = "TextChange"},
    {.name = "StaticText3", .kind = FormKind::Label, .at = {310, 301, 160, 20},
     .text = "Tab key updates values", .look = label(9, FormAlign::Right)},
    {.name = "PushButton1", .kind = FormKind::PushButton, .at = {44, 333, 69, 20}, .text = "Cancel",
     .tabOrder = 0, .look = label(12, FormAlign::Default), .handlers = "Action"},
    {.name = "PushButton2", .kind = FormKind::PushButton, .at = {409, 333, 69, 20}, .text = "Use",
     .tabOrder = 1, .look = label(12, FormAlign::Default), .handlers = "Action"},
};
} // namespace

// A QPointer becomes null when the dialog it points to is deleted, which is what lets instance()
// tell that a new one is needed.
QPointer<PreferredScreen> PreferredScreen::sInstance;

PreferredScreen* PreferredScreen::instance()
{
    if (!sInstance)
        sInstance = new PreferredScreen();
    return sInstance;
}

PreferredScreen::PreferredScreen() : mHandlers(std::make_unique<FormHandlerTable>())
{
    setWindowTitle(QStringLiteral("Preferred Procedure"));
    // Only the buttons named here: without the customise hint the platform adds a maximise box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinimizeButtonHint);
    // The size has to hold the table's fixed positions: the "Use" button ends at 409 + 69 = 478
    // across and 333 + 20 = 353 down.
    setFixedSize(514, 373);

    for (const char* name : {"efsales", "efexpenses", "eftaxes", "efprefdiv", "efnumshares", "eftaxrate"}) {
        const QString n = s(name);
        // `n` is captured by value because the loop's string is gone when the event arrives.
        // mLogic does not exist yet either; it is read through `this` when the handler runs.
        mHandlers->add(n + s("_LostFocus"), [this, n](QObject*, FormEvent&) {
            mLogic->LostFocus(n);
            return false;
        });
    }
    mHandlers->add(s("eftotal_TextChange"), [this](QObject*, FormEvent&) {
        mLogic->TextChange(s("eftotal"));
        return false;
    });
    mHandlers->add(s("efEarnings_Open"), [this](QObject*, FormEvent&) {
        mLogic->efEarnings_Open();
        return false;
    });
    mHandlers->add(s("PushButton1_Action"), [this](QObject*, FormEvent&) {
        close();
        return false;
    });
    mHandlers->add(s("PushButton2_Action"), [this](QObject*, FormEvent&) {
        // An empty reason means the total can be used. mTell is tested because openFor() accepts
        // an empty function, and then the refusal is silent.
        if (const QString why = mLogic->whyTotalUnusable(); !why.isEmpty()) {
            if (mTell)
                mTell(why);
            return false;   // the dialog stays, so the user can give the shares or cancel
        }
        mLogic->Use();
        close();
        return false;
    });

    mForm = BuildForm(this, {std::span<const FormRow>(kRows)}, *mHandlers);
    // The form's own bindings raise the change of eftotal, typed or written.
    mView = std::make_unique<WidgetFormView>(*mForm);
    // Must come before runOpenHandlers(), since the Open handler of efEarnings calls mLogic.
    mLogic = std::make_unique<PreferredProcedureForm>(*mView);
    mForm->runOpenHandlers();
    // Return and Escape press neither button.
    for (const char* name : {"PushButton1", "PushButton2"})
        if (auto* b = mForm->find<QPushButton>(s(name))) {
            // A push button inside a QDialog is auto-default unless told otherwise, and Return
            // would then press it.
            b->setAutoDefault(false);
            b->setDefault(false);
        }
}

// QDialog's own handler closes the dialog on Escape and presses a default button on Return or
// Enter. These keys are kept from it; other keys go on to it.
void PreferredScreen::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Defined here because the header only forward-declares FormHandlerTable and WidgetFormView, and
// unique_ptr needs the complete types to delete them.
PreferredScreen::~PreferredScreen() = default;

void PreferredScreen::openFor(Evaluation& target, const QString& stock, std::function<void(const QString&)> tell)
{
    // The one instance may hold the figures another window filled last: this window's own
    // fill goes into a fresh one, empty where this window has nothing to fill.
    delete sInstance.data();
    // Deleting a null pointer does nothing, and sInstance is null after the delete, so this call
    // constructs a new dialog in either case.
    PreferredScreen* screen = instance();
    target.PreferredProcedure();
    // Set before exec(), because the "Use" button can run the logic as soon as the dialog is
    // shown.
    screen->logic().target = &target;
    screen->mTell = std::move(tell);
    screen->setWindowTitle(stock.trimmed().isEmpty() ? s("Preferred Procedure")
                                                     : s("Preferred Procedure: ") + stock.trimmed());
    screen->exec();
    // Closing ends the instance; the next fill makes a fresh one.
    delete screen;
    target.PreferredProcedure();
}
