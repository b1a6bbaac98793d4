// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/prefproceduredialog.h"

#include "engine/evaluation/formview.h"
#include "controls/form/formbuilder.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The screen is shared through instance(), so a test deletes it at its end; the next call then has
// to make a new one, and no field text carries over into another test.
TEST(PreferredScreen, OneHiddenInstanceWithItsFields)
{
    PreferredScreen* screen = PreferredScreen::instance();
    EXPECT_EQ(PreferredScreen::instance(), screen);
    EXPECT_FALSE(screen->isVisible());
    EXPECT_EQ(screen->windowTitle(), "Preferred Procedure");
    EXPECT_EQ(screen->size(), QSize(514, 373));
    Form* form = screen->form();
    auto* total = form->find<QLineEdit>("eftotal");
    auto* earnings = form->find<QLineEdit>("efEarnings");
    ASSERT_TRUE(total && earnings);
    EXPECT_FALSE(earnings->isEnabled());
    EXPECT_EQ(earnings->text(), ".00");   // made with empty fields
    EXPECT_EQ(total->geometry(), QRect(373, 280, 97, 22));
    auto* use = form->find<QPushButton>("PushButton2");
    ASSERT_TRUE(use);
    EXPECT_FALSE(use->autoDefault());
    // The keyboard order starts at the buttons.
    ASSERT_GE(form->keyboardOrder().size(), 3u);
    EXPECT_EQ(form->keyboardOrder()[0]->objectName(), "PushButton1");
    EXPECT_EQ(form->keyboardOrder()[2]->objectName(), "efsales");
    delete screen;
}

TEST(PreferredScreen, TypingIntoTheTotalShowsItMasked)
{
    PreferredScreen* screen = PreferredScreen::instance();
    auto* total = screen->form()->find<QLineEdit>("eftotal");
    // The mask completes the entry while it is typed: a single 5 already reads 5.00.
    QTest::keyClicks(total, "5");
    EXPECT_EQ(total->text(), "5.00");
    // Leaving the sales field recalculates from the fields.
    screen->logic().fields().setText("efsales", "100");
    screen->logic().fields().setText("efnumshares", "4");
    // The hidden window gets no focus change of its own, so the handler is called directly, after
    // the fields are filled. 100 divided by 4 gives 25.00, which replaces the total typed above.
    screen->logic().LostFocus("efsales");
    EXPECT_EQ(total->text(), "25.00");
    delete screen;
}

} // namespace
