// SPDX-License-Identifier: GPL-3.0-or-later
// The builder's rules on a small form of its own: two tab pages, a group box with fields and a
// radio set inside, a second radio group, a label with a doubled ampersand.
#include "controls/form/formbuilder.h"
#include "controls/form/formfonts.h"
#include "controls/form/formtabpanel.h"
#include "controls/kinds/formlabel.h"
#include "controls/kinds/formlistbox.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// Builds forms from tables of rows and checks placement, lookup, keyboard order, radio groups,
// events, fonts and rejected tables on the resulting widgets. Built registers a recording handler
// for each method its rows name and then calls BuildForm; the tests act on controls obtained
// through find and read the handler names from calls. Tests of visibility or focus must show the
// window first. PrintTo is in the global namespace, where GoogleTest's argument-dependent lookup
// finds it for QString, so failed comparisons print readable text.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

using K = FormKind;

// Page 0 holds the tab panel, pages 1 and 2 belong to its captions. Positions are relative to the
// window, also inside Box. A handler entry is an event, run by the method name_Event, or an event
// with another method after an equals sign. The order and lookup tests rely on efB (2) standing
// before efA (1) and on the two spellings of rbSet.
const FormRow kRows[] = {
    {.name = "Tabs", .kind = K::TabPanel, .page = 0, .at = {0, 0, 390, 294}, .text = "One\r\nTwo", .tabOrder = 1, .handlers = "Change"},
    {.name = "efLast", .kind = K::TextField, .page = 1, .at = {10, 250, 60, 20}, .tabOrder = 9},
    {.name = "Box", .kind = K::GroupBox, .page = 1, .at = {100, 100, 200, 120}, .text = "Box", .tabOrder = 5},
    {.name = "efB", .kind = K::TextField, .parent = "Box", .page = 1, .at = {120, 130, 60, 20}, .tabOrder = 2},
    {.name = "efA", .kind = K::TextField, .parent = "Box", .page = 1, .at = {200, 130, 60, 20}, .tabOrder = 1},
    {.name = "rbSet", .index = 0, .kind = K::RadioButton, .parent = "Box", .page = 1, .at = {120, 160, 60, 20}, .text = "Zero", .look = {.on = true}, .handlers = "Action"},
    {.name = "RBSET", .index = 1, .kind = K::RadioButton, .parent = "Box", .page = 1, .at = {190, 160, 60, 20}, .text = "One", .handlers = "Action"},
    {.name = "efTop", .kind = K::TextField, .page = 1, .at = {10, 40, 60, 20}, .text = "initial", .tabOrder = 0, .handlers = "TextChange LostFocus=CommonLostFocus"},
    {.name = "stAmp", .kind = K::Label, .page = 1, .at = {10, 70, 120, 20}, .text = "S&&P Strength =\r\nnext"},
    {.name = "pmChoice", .kind = K::PopupMenu, .page = 1, .at = {10, 200, 80, 22}, .text = "A\r\nB", .handlers = "Change Open"},
    {.name = "lbList", .kind = K::ListBox, .page = 1, .at = {10, 100, 80, 80}, .text = "H1\tH2\r\na\tb\r\n", .look = {.columns = 2}, .handlers = "Change Open"},
    {.name = "efOther", .kind = K::TextField, .page = 2, .at = {50, 60, 70, 20}},
    {.name = "rbOther", .kind = K::RadioButton, .page = 2, .at = {50, 90, 70, 20}, .look = {.on = true}},
};

// The window holds the controls, so pointers obtained through get() must not be used once the
// Built object is gone.
struct Built {
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    FormHandlerTable host;
    QStringList calls;
    Form* form = nullptr;

    Built()
    {
        window->resize(400, 300);
        // The set needs one entry, since its members share rbSet_Action. Capturing m by value is
        // enough: it points to a string literal, which outlives the loop.
        for (const char* m : {"Tabs_Change", "rbSet_Action", "efTop_TextChange", "CommonLostFocus", "pmChoice_Change",
                              "pmChoice_Open", "lbList_Change", "lbList_Open"})
            host.add(m, [this, m](QObject*, FormEvent&) {
                calls << QString::fromLatin1(m);
                return false;
            });
        form = BuildForm(window.get(), {std::span<const FormRow>(kRows)}, host);
    }
    template <typename T> T* get(const char* name, int index = -1) { return form->find<T>(name, index); }
};

// A row's parent is a logical one: efB names Box but becomes a child of the page. The page starts
// at the window's origin and fills its 400 by 300, not the panel's 390 by 294, so efB keeps (120,
// 130) unchanged although Box begins at (100, 100).
TEST(FormBuilder, ControlsArePlacedInWindowCoordinatesOnTheirPage)
{
    Built b;
    auto* efB = b.get<QLineEdit>("efB");
    ASSERT_NE(efB, nullptr);
    EXPECT_EQ(efB->parentWidget(), b.form->page(1));   // not the group box
    EXPECT_EQ(efB->mapTo(b.window.get(), QPoint()), QPoint(120, 130));
    EXPECT_EQ(efB->size(), QSize(60, 20));
    auto* other = b.get<QLineEdit>("efOther");
    EXPECT_EQ(other->parentWidget(), b.form->page(2));
    EXPECT_EQ(other->mapTo(b.window.get(), QPoint()), QPoint(50, 60));
    EXPECT_EQ(b.form->page(1)->geometry(), QRect(0, 0, 400, 300));
}

TEST(FormBuilder, OnlyTheSelectedPageIsShown)
{
    Built b;
    b.window->show();
    EXPECT_TRUE(b.get<QLineEdit>("efB")->isVisible());
    EXPECT_FALSE(b.get<QLineEdit>("efOther")->isVisible());
    // setValue counts tabs from 0 and page() counts pages from 1, so value 1 shows page(2). The
    // single entry in calls shows that the first tab's selection reported nothing.
    b.form->tabPanel()->setValue(1);
    EXPECT_FALSE(b.get<QLineEdit>("efB")->isVisible());
    EXPECT_TRUE(b.get<QLineEdit>("efOther")->isVisible());
    EXPECT_EQ(b.calls, QStringList{"Tabs_Change"});
}

// The index becomes part of a member's object name, which findChild can use, but not of its method
// name: rbSet(1) still leads to rbSet_Action.
TEST(FormBuilder, FindIgnoresCaseAndSetMembersCarryTheirIndex)
{
    Built b;
    EXPECT_EQ(b.form->find("EFA"), b.form->find("efA"));
    EXPECT_NE(b.form->find("efa"), nullptr);
    QObject* one = b.form->find("rbset", 1);
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->objectName(), "rbSet(1)");   // the set keeps its first spelling
    EXPECT_EQ(b.form->find("RbSet", 0)->objectName(), "rbSet(0)");
    EXPECT_EQ(b.form->find("rbSet"), nullptr);   // a set member needs its index
    EXPECT_EQ(b.form->find("rbSet", 2), nullptr);
    EXPECT_EQ(b.window->findChild<QRadioButton*>("rbSet(1)"), one);
    EXPECT_EQ(b.form->members("rbset").size(), 2u);
    EXPECT_EQ(b.form->methodFor(one, "Action"), "rbSet_Action");
}

TEST(FormBuilder, RadioButtonsOfOneParentExcludeEachOther)
{
    Built b;
    auto* zero = b.get<QRadioButton>("rbSet", 0);
    auto* one = b.get<QRadioButton>("rbSet", 1);
    auto* other = b.get<QRadioButton>("rbOther");
    EXPECT_TRUE(zero->isChecked());
    EXPECT_TRUE(other->isChecked());   // another parent, another group
    one->setChecked(true);
    EXPECT_FALSE(zero->isChecked());
    EXPECT_TRUE(other->isChecked());
    // Qt's own exclusive groups refuse to uncheck their checked button, so the form's exclusion
    // has to allow this call explicitly.
    one->setChecked(false);   // the program may turn every member off
    EXPECT_FALSE(one->isChecked());
    EXPECT_FALSE(zero->isChecked());
}

// A tabOrder counts among the children of one parent. Box has 5, so its contents come between
// efTop (0) and efLast (9), and efA's 1 is compared with efB's 2, not with the page's numbers. The
// unnumbered radio members follow in row order. Box itself and the label take no place.
TEST(FormBuilder, KeyboardOrderFollowsTheLogicalParent)
{
    Built b;
    QStringList names;
    for (QWidget* w : b.form->keyboardOrder())
        names << w->objectName();
    // Numbered first, unnumbered (pmChoice, lbList) after; a container's children at its place.
    const QStringList expected = {"Tabs.tabBar", "efTop", "efA", "efB", "rbSet(0)", "rbSet(1)", "efLast",
                                  "pmChoice", "lbList", "efOther", "rbOther"};
    EXPECT_EQ(names, expected);

    b.window->show();
    // Keyboard focus needs an active window and may arrive later, hence the wait below before the
    // first key is sent.
    QApplication::setActiveWindow(b.window.get());
    auto* top = b.get<QLineEdit>("efTop");
    top->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return top->hasFocus(); }));
    QTest::keyClick(top, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), b.get<QLineEdit>("efA"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), b.get<QLineEdit>("efB"));
}

TEST(FormBuilder, TabStopsAtEveryRadioMemberAndLeavesAListBox)
{
    Built b;
    b.window->show();
    QApplication::setActiveWindow(b.window.get());
    auto* efB = b.get<QLineEdit>("efB");
    efB->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return efB->hasFocus(); }));
    QStringList visited;
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
    }
    // The member that is on does not take the others' Tab stops.
    EXPECT_EQ(visited, (QStringList{"rbSet(0)", "rbSet(1)", "efLast"}));

    auto* list = b.get<FormListBox>("lbList");
    // Starting in column 0 makes a wrong move visible: a Tab that went to the next cell would
    // leave column 1 current.
    list->setCurrentCell(0, 0);
    list->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->hasFocus(); }));
    QTest::keyClick(list, Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), list);
    EXPECT_EQ(list->currentColumn(), 0);
}

TEST(FormBuilder, ClickingTheMemberThatIsOnKeepsItOn)
{
    Built b;
    b.window->show();
    auto* zero = b.get<QRadioButton>("rbSet", 0);
    auto* one = b.get<QRadioButton>("rbSet", 1);
    // The point lies at the left end, on the indicator, because a radio button may ignore clicks
    // on the empty part of its rectangle.
    QTest::mouseClick(zero, Qt::LeftButton, {}, QPoint(5, zero->height() / 2));
    EXPECT_TRUE(zero->isChecked());
    EXPECT_FALSE(one->isChecked());
    EXPECT_EQ(b.calls, QStringList{"rbSet_Action"});   // the click still reaches the handler
    QTest::keyClick(one, Qt::Key_Space);
    EXPECT_TRUE(one->isChecked());
    EXPECT_FALSE(zero->isChecked());
}

// Later siblings lie on top in Qt, and childAt returns the topmost. Box and its fields are
// siblings on the page, so Box has to be created first or it would cover them. The point (125,
// 135) lies within both Box and efB.
TEST(FormBuilder, ContainersLieBehindTheirChildren)
{
    Built b;
    const QObjectList kids = b.form->page(1)->children();
    EXPECT_LT(kids.indexOf(b.form->find("Box")), kids.indexOf(b.form->find("efB")));
    EXPECT_LT(kids.indexOf(b.form->find("efLast")), kids.indexOf(b.form->find("Box")));
    b.window->show();
    EXPECT_EQ(b.form->page(1)->childAt(125, 135), b.form->find("efB"));
}

// Initial texts, entries and checked states are set without reaching the handlers; the same kinds
// of change made by the program afterwards do reach them.
TEST(FormBuilder, NoHandlerRunsWhileTheFormIsBuilt)
{
    Built b;
    EXPECT_TRUE(b.calls.isEmpty()) << b.calls.join(",").toStdString();
    EXPECT_EQ(b.get<QLineEdit>("efTop")->text(), "initial");
    // A QComboBox selects its first entry when filled from empty, so the builder has to make sure
    // that nothing is selected.
    EXPECT_EQ(b.get<QComboBox>("pmChoice")->currentIndex(), -1);

    b.get<QLineEdit>("efTop")->setText("changed");
    b.get<QComboBox>("pmChoice")->setCurrentIndex(1);
    b.get<QRadioButton>("rbSet", 1)->click();
    EXPECT_EQ(b.calls, (QStringList{"efTop_TextChange", "pmChoice_Change", "rbSet_Action"}));

    b.calls.clear();
    // Open handlers wait for this call, which the form's user has to make after building.
    b.form->runOpenHandlers();   // in construction order
    EXPECT_EQ(b.calls, (QStringList{"pmChoice_Open", "lbList_Open"}));
}

// The label keeps two texts: text() returns the caption as given, while the base class holds what
// is shown, with && reduced to & and the carriage return dropped. Seeing the second takes the
// explicit QLabel::text().
TEST(FormBuilder, LabelShowsDoubledAmpersandAsOneAndKeepsTheCaption)
{
    Built b;
    auto* label = b.get<FormLabel>("stAmp");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->QLabel::text(), "S&P Strength =\nnext");
    EXPECT_EQ(label->text(), "S&&P Strength =\r\nnext");
    label->setText("PRICE && ");
    EXPECT_EQ(label->QLabel::text(), "PRICE & ");
}

// Line breaks separate rows, tabs separate columns, and the first line gives the headings. The
// contents split into the headings, a with b, and an empty line after the last break, which leaves
// two rows.
TEST(FormBuilder, ListContentsGiveHeadingsAndATrailingBreakAddsARow)
{
    Built b;
    auto* list = b.get<FormListBox>("lbList");
    EXPECT_EQ(list->heading(0), "H1");
    EXPECT_EQ(list->heading(1), "H2");
    ASSERT_EQ(list->rowCount(), 2);
    EXPECT_EQ(list->cell(0, 1), "b");
    EXPECT_EQ(list->cell(1, 0), "");
    list->setCellTag(0, 0, 42);
    list->setCellItalic(0, 1, true);
    EXPECT_EQ(list->cellTag(0, 0).toInt(), 42);
    EXPECT_TRUE(list->cellItalic(0, 1));
    EXPECT_EQ(list->cell(7, 7), "");   // out of range reads empty
}

// A column's type has to reach rows made before and after it is set. After the insertion the rows
// are x y, a b and the empty one, so row 0 tests a later row and rows 1 and 2 test earlier ones.
TEST(FormBuilder, ListCellsOpenAnEditorOnlyWhereTheirColumnIsEditable)
{
    Built b;
    b.window->show();
    QApplication::setActiveWindow(b.window.get());
    auto* list = b.get<FormListBox>("lbList");
    list->setColumnType(1, FormListBox::CellType::Editable);
    list->insertRowAt(0, {"x", "y"});   // a row made after the column became editable
    struct Case {
        int row, column;
        bool edits;
    };
    for (const Case c : {Case{0, 1, true}, Case{1, 0, false}, Case{2, 1, true}, Case{1, 1, true}, Case{0, 0, false}}) {
        // A click makes the cell current (each on another row, so no click lands on a selected
        // row); the edit key opens its editor where the cell may be edited.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(c.row, c.column)).center());
        QTest::keyClick(list, Qt::Key_F2);
        EXPECT_EQ(list->editingRow(), c.edits ? c.row : -1) << c.row << "," << c.column;
        // Escape goes to the editor, which has the focus, and closes it so that the next case
        // starts without one.
        if (list->editingRow() >= 0)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_EQ(list->editingRow(), -1);
    }
}

// A new font on the bar must lead to new widths. The sizes go up and then down, so a width left
// over from an earlier font fails in either direction.
TEST(FormBuilder, TabsAreAsWideAsTheirCaptionsInTheBarsPresentFont)
{
    Built b;
    QTabBar* bar = b.form->tabPanel()->tabBar();
    for (const int pixels : {10, 30, 14}) {
        QFont f = bar->font();
        f.setPixelSize(pixels);
        bar->setFont(f);
        const QFontMetrics fm(f);
        // The bar is 390 wide, far more than the two captions need: each gets the widest padding.
        EXPECT_EQ(bar->tabRect(0).width(), fm.horizontalAdvance("One") + 24) << pixels;
        EXPECT_EQ(bar->tabRect(1).width(), fm.horizontalAdvance("Two") + 24) << pixels;
    }
}

// Most controls of a page share one font; the page's odd ones keep theirs, and none follows a
// later change of the application's font.
TEST(FormBuilder, EveryControlHasTheFontOfItsRow)
{
    // On each page two controls share a font and a third differs: c on page 1, f on page 2. Row a
    // gives no size and is expected at 10, a different case from the explicit 0 of d and e.
    const FormRow rows[] = {
        {.name = "T", .kind = K::TabPanel, .page = 0, .at = {0, 0, 300, 200}, .text = "One\r\nTwo"},
        {.name = "a", .kind = K::Label, .page = 1, .at = {10, 30, 80, 20}, .text = "a"},
        {.name = "b", .kind = K::TextField, .page = 1, .at = {10, 60, 80, 20}},
        {.name = "c", .kind = K::ListBox, .page = 1, .at = {10, 90, 80, 60}, .text = "H\r\nv", .look = {.fontName = "Liberation Serif", .fontSize = 14, .bold = true}},
        {.name = "d", .kind = K::PopupMenu, .page = 2, .at = {10, 30, 80, 20}, .text = "x", .look = {.fontSize = 0}},
        {.name = "e", .kind = K::Label, .page = 2, .at = {10, 60, 80, 20}, .look = {.fontSize = 0}},
        {.name = "f", .kind = K::Label, .page = 2, .at = {10, 90, 80, 20}, .look = {.fontSize = 9, .italic = true}},
    };
    auto fontOf = [](const char* family, int size, bool bold, bool italic) {
        QFont f = FormFont(family, size);
        f.setBold(bold);
        f.setItalic(italic);
        return f;
    };
    // Worked out before the application's font changes, so the second round still compares with
    // the fonts from the time of building.
    const std::pair<const char*, QFont> expected[] = {
        {"a", fontOf(nullptr, 10, false, false)},  {"b", fontOf(nullptr, 10, false, false)},
        {"c", fontOf("Liberation Serif", 14, true, false)}, {"d", fontOf(nullptr, 0, false, false)},
        {"e", fontOf(nullptr, 0, false, false)},   {"f", fontOf(nullptr, 9, false, true)},
    };
    QWidget window;
    window.resize(300, 200);
    FormHandlerTable host;
    Form* form = BuildForm(&window, {std::span<const FormRow>(rows)}, host);
    const QFont appFont = QApplication::font();
    // Qt passes a new application font on to widgets for the attributes they have not set
    // themselves, so the second round fails for a control whose font was left partly unset.
    for (const bool afterAppChange : {false, true}) {
        if (afterAppChange) {
            QFont other(QStringLiteral("Liberation Mono"));
            other.setPixelSize(23);
            QApplication::setFont(other);
        }
        for (const auto& [name, font] : expected) {
            auto* w = form->find<QWidget>(name);
            ASSERT_NE(w, nullptr) << name;
            EXPECT_EQ(w->font().family(), font.family()) << name << afterAppChange;
            EXPECT_DOUBLE_EQ(w->font().pointSizeF(), font.pointSizeF()) << name << afterAppChange;
            EXPECT_EQ(w->font().bold(), font.bold()) << name << afterAppChange;
            EXPECT_EQ(w->font().italic(), font.italic()) << name << afterAppChange;
        }
        // The header is a widget of its own with its own font, which the checks on the list do not
        // cover.
        auto* list = form->find<FormListBox>("c");
        EXPECT_EQ(list->horizontalHeader()->font().family(), "Liberation Serif") << afterAppChange;
        EXPECT_TRUE(list->horizontalHeader()->font().bold()) << afterAppChange;
    }
    // Tests in this process share the application's font, so it is put back for those that run
    // later.
    QApplication::setFont(appFont);
}

// In the first table x names a parent that no row defines. In the second, x and X are one name
// because case is ignored, and neither has an index that would make them members of a set.
TEST(FormBuilder, BadTablesEndTheBuild)
{
    const FormRow unknownParent[] = {
        {.name = "T", .kind = K::TabPanel, .page = 0, .at = {0, 0, 10, 10}, .text = "One"},
        {.name = "x", .kind = K::Label, .parent = "NoSuchBox", .page = 1},
    };
    const FormRow twice[] = {
        {.name = "T", .kind = K::TabPanel, .page = 0, .at = {0, 0, 10, 10}, .text = "One"},
        {.name = "x", .kind = K::Label, .page = 1},
        {.name = "X", .kind = K::Label, .page = 1},
    };
    FormHandlerTable host;
    // Each build gets its own window, so controls left by the first failed build cannot affect the
    // second.
    QWidget w1, w2;
    EXPECT_THROW(BuildForm(&w1, {std::span<const FormRow>(unknownParent)}, host), std::runtime_error);
    EXPECT_THROW(BuildForm(&w2, {std::span<const FormRow>(twice)}, host), std::runtime_error);
}

}  // namespace
