// SPDX-License-Identifier: GPL-3.0-or-later
// The toolbars' items: names, order, captions, kinds, first states and icons, and the Action
// signal after a toggle flips.
#include "app/resources.h"
#include "controls/toolbars/analysistoolbars.h"
#include "controls/toolbars/librarytoolbar.h"

#include <QAction>
#include <QApplication>
#include <QHelpEvent>
#include <QPixmap>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>
#include <QToolTip>
#include <gtest/gtest.h>

namespace {

// Each picture file gets a colour of its own, so a test can tell which picture an item shows.
const struct { const char* file; QRgb colour; } kPictures[] = {
    {"QuoteIcon.png", qRgb(10, 0, 0)},          {"GlobeIcon.png", qRgb(20, 0, 0)},
    {"PrinterIcon.png", qRgb(30, 0, 0)},        {"keyicon.png", qRgb(40, 0, 0)},
    {"Keyicon_down.png", qRgb(50, 0, 0)},       {"pencil_off.png", qRgb(60, 0, 0)},
    {"pencil_on.png", qRgb(70, 0, 0)},          {"paintbucket_on.png", qRgb(80, 0, 0)},
    {"paintbucket_off.png", qRgb(90, 0, 0)},    {"portfoliocase.png", qRgb(100, 0, 0)},
    {"Piggyicon.png", qRgb(110, 0, 0)},         {"portfoliocase_delete.png", qRgb(120, 0, 0)},
    {"PiggyBankIcon_delete.png", qRgb(130, 0, 0)}, {"DeleteStockicon1.png", qRgb(140, 0, 0)},
    {"KVR_toolbar_icon.png", qRgb(150, 0, 0)},  {"CAR_toolbar_icon.png", qRgb(160, 0, 0)},
    {"PAR_toolbar_icon.png", qRgb(170, 0, 0)},
};

// Looks the file name up by an exact, case-sensitive match. An unlisted name gives 0, whose alpha
// is zero; the pixels compared with it have their alpha forced to 255, so a misspelt name fails
// the comparison instead of passing by chance.
QRgb colourOf(const char* file)
{
    for (const auto& p : kPictures)
        if (QString::fromLatin1(p.file) == QString::fromLatin1(file))
            return p.colour;
    return 0;
}

// The picture folder is made once and shared by the whole suite. The toolbars built in the tests
// read their icons from it, so it has to exist until the last test is done.
class Toolbars : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dir = new QTemporaryDir;
        for (const auto& p : kPictures) {
            // A flat fill makes the whole picture one colour, so a single sampled pixel is enough
            // to identify the file. PNG is lossless, so the colour reads back exactly.
            QPixmap pm(16, 16);
            pm.fill(QColor(p.colour));
            pm.save(dir->filePath(QString::fromLatin1(p.file)));
        }
        // The files are written first, then the cache is emptied and the folder switched, so that
        // the first lookup in this suite finds the new pictures.
        ResetResourceCache();
        SetResourceFolder(dir->path());
    }
    static void TearDownTestSuite()
    {
        // The lookup is turned away from the folder before the directory object is deleted, which
        // also removes the files on disk.
        SetResourceFolder(QString());
        ResetResourceCache();
        delete dir;
    }
    // Samples the middle of the 16 x 16 picture and sets the alpha byte to 255, the form qRgb()
    // gives, so the result can be compared with colourOf().
    static QRgb iconColour(QAction* a) { return a->icon().pixmap(16, 16).toImage().pixel(8, 8) | 0xFF000000u; }
    static inline QTemporaryDir* dir = nullptr;
};

// One expected item. The kind is 'p' for a push button, 't' for a toggle and 's' for a separator;
// a separator's caption and icon are not read, so its icon may be null.
struct Row { const char* name; const char* caption; char kind; bool enabled; bool pressed; const char* icon; };

// Checks a bar against its expected rows, position by position. A failed ASSERT leaves only this
// function, so the calling test goes on with its own checks afterwards.
void ExpectItems(KvrToolbarBase& bar, const std::vector<Row>& rows)
{
    const QList<QAction*> items = bar.Items();
    // The sizes must agree before the loop, because the index runs over the expected rows and
    // would go past the end of a shorter item list.
    ASSERT_EQ(items.size(), qsizetype(rows.size()));
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row& r = rows[i];
        QAction* a = items[int(i)];
        SCOPED_TRACE(r.name);
        EXPECT_EQ(a->objectName(), QString::fromLatin1(r.name));
        // Lookup by name must give the very same action as the position does, which also catches
        // two items sharing a name.
        EXPECT_EQ(bar.Item(QString::fromLatin1(r.name)), a);
        EXPECT_EQ(a->isSeparator(), r.kind == 's');
        // A 'p' row is the case where both this check and the separator check expect false.
        EXPECT_EQ(a->isCheckable(), r.kind == 't');
        EXPECT_EQ(a->isEnabled(), r.enabled);
        EXPECT_EQ(a->isChecked(), r.pressed);
        if (r.kind != 's') {
            EXPECT_EQ(a->text(), QString::fromLatin1(r.caption));
            // Stops here on a null icon: its pixmap would be empty, and reading pixel (8, 8) from
            // it would be out of range.
            ASSERT_FALSE(a->icon().isNull());
            // pixmap() defaults to the normal mode, so items that start disabled are compared by
            // their true colour and not by a greyed version.
            EXPECT_EQ(a->icon().pixmap(16, 16).toImage().pixel(8, 8) | 0xFF000000u, colourOf(r.icon));
        } else {
            EXPECT_TRUE(a->icon().isNull());
        }
    }
}

}  // namespace

// Besides the item table, this checks that the public member points to the first item and that a
// click reaches the Action signal with the clicked item as its argument.
TEST_F(Toolbars, analysis_toolbar_items_in_order_without_tooltips)
{
    KVRtoolbar bar;
    ExpectItems(bar, {{"QuoteButton", "Update Quote", 'p', true, false, "QuoteIcon.png"},
                      {"WebButton", "Web Window", 'p', true, false, "GlobeIcon.png"},
                      {"ToolItem3", "", 's', true, false, nullptr},
                      {"PrintButton", "Print", 'p', true, false, "PrinterIcon.png"}});
    EXPECT_EQ(bar.QuoteButton, bar.Items()[0]);
    bar.show();
    auto* button = qobject_cast<QToolButton*>(bar.widgetForAction(bar.QuoteButton));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    // The help event is sent straight to the button instead of hovering and waiting for the timer.
    // Qt normally falls back to an action's text as its tooltip, so having no tip takes deliberate
    // handling in the toolbar.
    QHelpEvent tip(QEvent::ToolTip, QPoint(5, 5), button->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(button, &tip);
    EXPECT_FALSE(QToolTip::isVisible());
    QSignalSpy action(&bar, &KvrToolbarBase::Action);
    button->click();
    ASSERT_EQ(action.count(), 1);
    EXPECT_EQ(action[0][0].value<QAction*>()->objectName(), QStringLiteral("QuoteButton"));
}

// Plays the part of the window: a handler on Action picks the picture from the item's checked
// state, which works only if the state has flipped before the signal goes out.
TEST_F(Toolbars, par_column_key_toggles_and_the_handler_reads_the_new_state)
{
    PARtoolbar bar;
    ExpectItems(bar, {{"ColumnKey", "Column Key", 't', true, false, "keyicon.png"},
                      {"ToolItem2", "", 's', true, false, nullptr},
                      {"Print", "Print", 'p', true, false, "PrinterIcon.png"}});
    std::vector<bool> seen;
    // The first click must read true here and the second false. If the signal came before the
    // flip, the list would be false, true and both pictures would be the wrong way round.
    QObject::connect(&bar, &KvrToolbarBase::Action, [&](QAction* item) {
        seen.push_back(item->isChecked());
        KvrToolbarBase::SetIcon(item, item->isChecked() ? KeyIconDownPicture() : KeyIconPicture());
    });
    bar.show();
    auto* button = qobject_cast<QToolButton*>(bar.widgetForAction(bar.ColumnKey));
    button->click();
    EXPECT_EQ(iconColour(bar.ColumnKey), colourOf("Keyicon_down.png"));
    button->click();
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
    EXPECT_FALSE(bar.ColumnKey->isChecked());
    EXPECT_EQ(iconColour(bar.ColumnKey), colourOf("keyicon.png"));
}

// The edit toggle starts pressed yet shows pencil_off.png, and the paint toggle starts released
// yet shows paintbucket_on.png, so the on and off in the file names do not follow the checked
// state.
TEST_F(Toolbars, comparison_toolbar_starts_in_edit_mode)
{
    CARtoolbar bar;
    ExpectItems(bar, {{"EditButton", "Edit Cell", 't', true, true, "pencil_off.png"},
                      {"PaintButton", "Toggle Color", 't', true, false, "paintbucket_on.png"},
                      {"ToolItem3", "", 's', true, false, nullptr},
                      {"PrintButton", "Print", 'p', true, false, "PrinterIcon.png"}});
}

// Four items start disabled: the three deletes and UpdateData. UpdateData and Web share one
// picture, so the icon check cannot tell those two apart; their names and captions do.
TEST_F(Toolbars, library_toolbar_has_thirteen_items_with_first_states)
{
    LibraryToolbar bar;
    ExpectItems(bar, {{"NewPortfolio", "New Portfolio", 'p', true, false, "portfoliocase.png"},
                      {"Investment", "New Invest", 'p', true, false, "Piggyicon.png"},
                      {"DeletePortfolio", "Delete Portfolio", 'p', false, false, "portfoliocase_delete.png"},
                      {"DeleteInvestments", "Delete Invest", 'p', false, false, "PiggyBankIcon_delete.png"},
                      {"Separator1", "", 's', true, false, nullptr},
                      {"DeleteStock", "Delete Stock", 'p', false, false, "DeleteStockicon1.png"},
                      {"ToolItem4", "", 's', true, false, nullptr},
                      {"Analysis", "Analysis", 'p', true, false, "KVR_toolbar_icon.png"},
                      {"CAR", "Comparison", 'p', true, false, "CAR_toolbar_icon.png"},
                      {"PAR", "PAR", 'p', true, false, "PAR_toolbar_icon.png"},
                      {"ToolItem1", "", 's', true, false, nullptr},
                      {"UpdateData", "Update Data", 'p', false, false, "GlobeIcon.png"},
                      {"Web", "Web", 'p', true, false, "GlobeIcon.png"}});
    // Names go into the set in lower case, so two that differ only by case would collapse and
    // leave fewer than 13. Separators count too, since they also carry names.
    QSet<QString> names;
    for (QAction* a : bar.Items())
        names.insert(a->objectName().toLower());
    EXPECT_EQ(names.size(), 13);
}
