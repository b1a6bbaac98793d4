// SPDX-License-Identifier: GPL-3.0-or-later
// The orange-arrow buttons on the real form: the preparer's name from the preferences, the
// average-payout box, and the pressed face between press and release.
#include "support/analysisformhost.h"
#include "analysis/entry/arrowbuttons.h"
#include "app/resources.h"
#include "controls/form/formtabpanel.h"
#include "controls/kinds/formcanvas.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Presses the arrow buttons of the built form with real mouse events and checks what the press
// does to the fields and what picture the button shows until the release. The constructor sets the
// picture folder, binds the button handlers and a counter for the preparer field's changes, and
// only then builds the form. Each handler run gets a fresh context made from the current view,
// form and Preparer, so a test may change Preparer after the build and the next press sees it.
struct ArrowWidgets : ::testing::Test, AnalysisFormHost {
    QString Preparer = QStringLiteral("Jane Doe");
    int preparerChanges = 0;

    ArrowWidgets()
    {
        SetResourceFolder(QStringLiteral(KVR_RESOURCES_DIR));
        ResetResourceCache();
        BindArrowButtonHandlers(host, [this](const std::function<void(ArrowButtonsContext&)>& run) {
            ArrowButtonsContext c{*view, *form, Preparer};
            run(c);
        });
        host.add(QStringLiteral("efPreparer_TextChange"), [this](QObject*, FormEvent&) {
            ++preparerChanges;
            return false;
        });
        build();
    }
    ~ArrowWidgets() override
    {
        // The folder and the picture cache are put back so that later tests in the same process do
        // not inherit them.
        SetResourceFolder(QString());
        ResetResourceCache();
    }
    FormCanvas* button(const char* name) { return form->find<FormCanvas>(QString::fromLatin1(name)); }
    QLineEdit* field(const char* name) { return form->find<QLineEdit>(QString::fromLatin1(name)); }
    static QImage face(const QPixmap& p) { return p.toImage(); }
    void press(const char* name) { QTest::mousePress(button(name), Qt::LeftButton, {}, QPoint(6, 6)); }
    void release(const char* name) { QTest::mouseRelease(button(name), Qt::LeftButton, {}, QPoint(6, 6)); }
};

TEST_F(ArrowWidgets, PreparerButtonReplacesTheFieldWithTheSettingAndShowsItsPressedFace)
{
    // Without this check two missing pictures would compare as equal and the face checks below
    // would prove nothing.
    ASSERT_FALSE(OrangeArrowPressedPicture().isNull());
    field("efPreparer")->setText(QStringLiteral("Someone Else"));
    press("btpreparer");
    // The name is already there before the release, so the press alone does the work.
    EXPECT_EQ(field("efPreparer")->text(), QStringLiteral("Jane Doe"));
    // The first change is the test's own setText, the second is the button's.
    EXPECT_EQ(preparerChanges, 2);   // the field's own change handler ran
    EXPECT_EQ(face(button("btpreparer")->backdrop()), face(OrangeArrowPressedPicture()));
    release("btpreparer");
    EXPECT_EQ(face(button("btpreparer")->backdrop()), face(OrangeArrowPicture()));
}

TEST_F(ArrowWidgets, AnEmptyPreparerSettingEmptiesTheField)
{
    // An empty setting is written like any other: the field loses "JD" and does not keep it.
    Preparer.clear();
    field("efPreparer")->setText(QStringLiteral("JD"));
    press("btpreparer");
    release("btpreparer");
    EXPECT_TRUE(field("efPreparer")->text().isEmpty());
}

TEST_F(ArrowWidgets, FiveYearYieldButtonOpensThePayoutBoxWithItsEntrySelected)
{
    // The button and its box are used on tab 2, and a widget on a hidden page could not take the
    // focus checked below.
    form->tabPanel()->setValue(2);
    QApplication::processEvents();
    const char* box[] = {"efAvePayout", "stAvePayoutLabel", "rectAvePayout", "closewidgetcanvas"};
    // The box must start hidden, or the first pass could not show that the press opens it.
    for (const char* name : box)
        EXPECT_FALSE(view->visible(QString::fromLatin1(name))) << name;
    field("efAvePayout")->setText(QStringLiteral("35.0"));
    for (int pass = 0; pass < 2; ++pass) {
        // The second press finds the box open, with the focus elsewhere.
        field("efLowPrice")->setFocus();
        QApplication::processEvents();
        press("bt5yrYield");
        QApplication::processEvents();
        for (const char* name : box)
            EXPECT_TRUE(view->visible(QString::fromLatin1(name))) << name << pass;
        EXPECT_TRUE(field("efAvePayout")->hasFocus()) << pass;
        // The selection equals the whole entry, so typing would replace it.
        EXPECT_EQ(field("efAvePayout")->selectedText(), QStringLiteral("35.0")) << pass;
        EXPECT_EQ(face(button("bt5yrYield")->backdrop()), face(OrangeArrowPressedPicture()));
        release("bt5yrYield");
        EXPECT_EQ(face(button("bt5yrYield")->backdrop()), face(OrangeArrowPicture()));
    }
}

} // namespace
