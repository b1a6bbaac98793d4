// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/widgetformview.h"

#include "controls/form/formbuilder.h"

#include <QAbstractButton>
#include <QAction>
#include <QLineEdit>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Builds a small form from these rows and drives it through WidgetFormView by control name alone,
// comparing the view's answers with the real widgets. The rows give one sample each of a text
// field, a label and a grid, plus a two-member radio set whose first button starts on. One test
// covers reading, writing and change reports; the other covers how names and indexes are resolved.
const FormRow kRows[] = {
    {.name = "efHighPrice", .kind = FormKind::TextField, .at = {0, 0, 60, 20}, .handlers = "TextChange"},
    {.name = "stUpDown", .kind = FormKind::Label, .at = {0, 30, 60, 20}, .text = "x"},
    {.name = "ssGrid", .kind = FormKind::ListBox, .at = {0, 60, 200, 100}, .text = "A\tB\r\n \t \r\n \t ",
     .look = {.columns = 2}},
    {.name = "rbprojection", .index = 0, .kind = FormKind::RadioButton, .at = {0, 170, 60, 20}, .look = {.on = true}},
    {.name = "rbprojection", .index = 1, .kind = FormKind::RadioButton, .at = {0, 190, 60, 20}},
};

TEST(WidgetFormView, ReachesControlsMenuItemsAndReportsChangesOnce)
{
    QWidget window;
    FormHandlerTable host;
    int bound = 0;
    // The key joins the control's name and the event from its row's handlers entry, which is how
    // the form finds this counter.
    host.add("efHighPrice_TextChange", [&](QObject*, FormEvent&) { ++bound; return false; });
    Form* form = BuildForm(&window, {std::span<const FormRow>(kRows)}, host);
    QAction zoning("Use 25/50/25 Zoning");
    // DataZoning is in no row of the form, so the view can reach it only through this lookup.
    WidgetFormView view(*form, [&](const QString& n) { return n == "DataZoning" ? &zoning : nullptr; });
    int reported = 0;
    view.onTextChange = [&](const QString&) { ++reported; };

    // The name matches in any case, and the result says whether the text changed: writing 50.0
    // again returns false.
    EXPECT_TRUE(view.setText("EFHIGHPRICE", "50.0"));
    EXPECT_FALSE(view.setText("efHighPrice", "50.0"));
    EXPECT_EQ(form->find<QLineEdit>("efHighPrice")->text(), "50.0");
    // Two writes but one change, so the form's handler and the view's callback have each run once.
    EXPECT_EQ(bound, 1);
    EXPECT_EQ(reported, 1);

    view.setText("stUpDown", "2.7");
    EXPECT_EQ(view.text("stUpDown"), "2.7");
    view.setTextColor("stUpDown", 0xFF0000);
    EXPECT_EQ(view.textColor("stUpDown"), 0xFF0000);

    view.setText("DataZoning", "Use 33/33/33 Zoning");
    EXPECT_EQ(zoning.text(), "Use 33/33/33 Zoning");
    view.setEnabled("DataZoning", false);
    EXPECT_FALSE(zoning.isEnabled());

    // The grid's text has three lines but two rows, as the first line, A and B, is not counted
    // among them.
    EXPECT_EQ(view.rowCount("ssGrid"), 2);
    EXPECT_EQ(view.columnCount("ssGrid"), 2);
    view.setCell("ssGrid", 1, 1, "NMF");
    view.setCellTag("ssGrid", 1, 1, true);
    view.setCellItalic("ssGrid", 1, 1, true);
    EXPECT_EQ(view.cell("ssGrid", 1, 1), "NMF");
    EXPECT_TRUE(view.cellTag("ssGrid", 1, 1));
    // A tag belongs to a single cell, so tagging 1, 1 leaves 0, 1 untagged.
    EXPECT_FALSE(view.cellTag("ssGrid", 0, 1));
    EXPECT_TRUE(view.cellItalic("ssGrid", 1, 1));
    view.setHeadings("ssGrid", "2018\t(2019)");
    // Headings are split at the tab and counted from zero, so index 1 is the second one.
    EXPECT_EQ(view.heading("ssGrid", 1), "(2019)");

    EXPECT_TRUE(view.checked("rbprojection(0)"));
    view.setChecked("rbprojection(1)", true);
    EXPECT_TRUE(view.checked("rbprojection(1)"));
    // Turning on member 1 through the view also turns off member 0, which the row table had
    // started on.
    EXPECT_FALSE(view.checked("rbprojection(0)"));
    view.setChecked("rbprojection(1)", false);
    EXPECT_FALSE(view.checked("rbprojection(1)"));
}

// However the caller spells a set member's name and index, the view reaches that member; a set's
// bare name, an index it lacks or a plain control's name with an index reach nothing.
TEST(WidgetFormView, FindsSetMembersByNameAndIndexInAnySpelling)
{
    QWidget window;
    FormHandlerTable host;
    Form* form = BuildForm(&window, {std::span<const FormRow>(kRows)}, host);
    WidgetFormView view(*form, [](const QString&) { return nullptr; });
    auto* zero = form->find<QAbstractButton>("rbprojection", 0);
    auto* one = form->find<QAbstractButton>("rbprojection", 1);
    struct Case {
        const char* name;
        // The button the name should lead to, or null where it should reach neither.
        QAbstractButton* reached;
    };
    for (const Case c : {Case{"rbprojection(1)", one}, Case{"RBProjection(1)", one}, Case{"rbprojection(01)", one},
                         Case{"rbProjection(0)", zero}, Case{"rbprojection(000)", zero}, Case{"rbprojection", nullptr},
                         Case{"rbprojection(2)", nullptr}, Case{"rbprojection()", nullptr}}) {
        // Both start off, so a button left on by the previous spelling cannot pass for this one's
        // result.
        zero->setChecked(false);
        one->setChecked(false);
        view.setChecked(QString::fromLatin1(c.name), true);
        // With a null expectation both comparisons are false, so neither button may have been
        // turned on.
        EXPECT_EQ(zero->isChecked(), c.reached == zero) << c.name;
        EXPECT_EQ(one->isChecked(), c.reached == one) << c.name;
        // A name that reaches nothing reads as unchecked. Digits are compared as a number, so 01
        // finds member 1 and 000 finds member 0.
        EXPECT_EQ(view.checked(QString::fromLatin1(c.name)), c.reached != nullptr) << c.name;
    }
    view.setText("efHighPrice", "12");
    // The field holds 12, yet adding an index gives empty text, even index 0; the next check shows
    // the value is still there under the plain name.
    EXPECT_EQ(view.text("efhighprice(0)"), "");
    EXPECT_EQ(view.text("EFHIGHPRICE"), "12");
}

} // namespace
