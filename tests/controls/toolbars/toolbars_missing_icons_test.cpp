// SPDX-License-Identifier: GPL-3.0-or-later
// With no picture files at all the toolbars still build every item with its caption.
#include "app/resources.h"
#include "controls/toolbars/analysistoolbars.h"
#include "controls/toolbars/librarytoolbar.h"

#include <QAction>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Points the resource lookup at an empty folder, builds the four toolbars and checks that no item
// has an icon, while the library's push items still have captions and every bar keeps its item
// count.
TEST(ToolbarsWithoutPictures, every_item_is_built_without_an_icon)
{
    QTemporaryDir empty;
    // Emptied before the toolbars are built, since pictures cached by an earlier test in the same
    // process could otherwise still turn up as icons.
    ResetResourceCache();
    SetResourceFolder(empty.path());
    LibraryToolbar library;
    KVRtoolbar analysis;
    PARtoolbar par;
    CARtoolbar car;
    int push = 0, separators = 0;
    for (QAction* a : library.Items()) {
        EXPECT_TRUE(a->icon().isNull());
        if (a->isSeparator()) {
            ++separators;
        } else {
            ++push;
            EXPECT_FALSE(a->text().isEmpty());
        }
    }
    EXPECT_EQ(push, 10);
    EXPECT_EQ(separators, 3);
    for (KvrToolbarBase* bar : std::initializer_list<KvrToolbarBase*>{&analysis, &par, &car})
        for (QAction* a : bar->Items())
            EXPECT_TRUE(a->icon().isNull());
    EXPECT_EQ(analysis.Items().size(), 4);
    EXPECT_EQ(par.Items().size(), 3);
    EXPECT_EQ(car.Items().size(), 4);
    EXPECT_TRUE(car.EditButton->isChecked());
    // The folder setting outlives this test but the temporary directory does not, so the setting
    // is cleared.
    SetResourceFolder(QString());
}
