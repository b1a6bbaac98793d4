// SPDX-License-Identifier: GPL-3.0-or-later
// The "Stock Data" tab's account and data-source handlers: password masking, the free-data
// option, the page's password field, the Corvane link and the application's command.
#include "prefsfixture.h"

#include "platform/endpoints.h"
#include "support/toplevels.h"

namespace {

class PrefsAccounts : public PrefsFixture {};

TEST_F(PrefsAccounts, StoredPasswordIsNeverShownInClear)
{
    app->password2 = "stored";
    open();
    QLineEdit* pw = field("efPassword2");
    QCheckBox* show = box("cbshowtyping2");
    EXPECT_EQ(pw->echoMode(), QLineEdit::Password);
    EXPECT_FALSE(show->isEnabled());

    // Deleting the whole text enables the box.
    pw->setFocus();
    pw->selectAll();
    QTest::keyClick(pw, Qt::Key_Delete);
    EXPECT_TRUE(show->isEnabled());
    EXPECT_EQ(pw->echoMode(), QLineEdit::Password);

    show->click();
    EXPECT_EQ(pw->echoMode(), QLineEdit::Normal);   // what is typed from now on shows
    QTest::keyClicks(pw, "new");
    EXPECT_EQ(pw->echoMode(), QLineEdit::Normal);
    show->click();
    EXPECT_FALSE(show->isChecked());
    EXPECT_EQ(pw->echoMode(), QLineEdit::Password);

    // Ticked while the field holds text: unticked at once, still masked.
    show->click();
    EXPECT_FALSE(show->isChecked());
    EXPECT_EQ(pw->echoMode(), QLineEdit::Password);

    // Deleting the last character enables the box whether ticked or not.
    QTest::keyClick(pw, Qt::Key_End);
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(pw, Qt::Key_Backspace);
    EXPECT_TRUE(pw->text().isEmpty());
    EXPECT_TRUE(show->isEnabled());
}

TEST_F(PrefsAccounts, NoStoredPasswordMasksTypingFromTheFirstCharacter)
{
    open();
    QLineEdit* pw = field("efPassword2");
    EXPECT_TRUE(pw->text().isEmpty());
    EXPECT_TRUE(box("cbshowtyping2")->isEnabled());
    EXPECT_EQ(pw->echoMode(), QLineEdit::Normal);   // as built, nothing to show yet
    pw->setFocus();
    QTest::keyClick(pw, 'x');
    EXPECT_EQ(pw->echoMode(), QLineEdit::Password);
}

TEST_F(PrefsAccounts, FreeDataSwitchesTheDataSourceControlsAndWarnsOnlyOnceShown)
{
    app->email = "member@x";
    app->DataService = "StockCentral";
    app->FreeData = true;
    const std::pair<const char*, int> controls[] = {
        {"efEmail", -1},       {"efPassword", -1},       {"efEmail2", -1},     {"efPassword2", -1},
        {"rbDataService", 0},  {"rbDataService", 1},     {"rbDataService", 2}, {"rbDataService", 3},
        {"efSSGdataPath", -1}, {"pbSSGdatafiles", -1}};
    // The box lies outside the pages, out of the user's reach: the command leaves it unticked, so
    // the user can choose a data service.
    open();
    EXPECT_FALSE(box("cbFreeData")->isChecked());
    EXPECT_TRUE(radio("rbDataService", 1)->isEnabled());
    EXPECT_TRUE(radio("rbDataService", 2)->isEnabled());
    EXPECT_EQ(app->email, "member@x");

    w->SetFreeData(true);   // before the window is shown: no warning
    EXPECT_TRUE(dialogs().messages().isEmpty());
    EXPECT_TRUE(app->email.isEmpty());
    for (const auto& [name, i] : controls)
        EXPECT_FALSE(w->control<QWidget>(name, i)->isEnabled()) << name << i;
    EXPECT_TRUE(box("cbshowtyping2")->isEnabled());

    w->SetFreeData(false);
    EXPECT_FALSE(app->FreeData);
    for (const auto& [name, i] : controls)
        EXPECT_TRUE(w->control<QWidget>(name, i)->isEnabled()) << name << i;
    EXPECT_TRUE(app->email.isEmpty());
    EXPECT_EQ(app->DataService, "StockCentral");
    EXPECT_TRUE(radio("rbDataService", 1)->isChecked());

    QApplication::setActiveWindow(w);
    ASSERT_TRUE(Prefs(w).copies().iamopen);
    w->SetFreeData(true);
    w->SetFreeData(false);
    w->SetFreeData(true);
    EXPECT_EQ(dialogs().messages(), QStringList({Prefs::kFreeDataWarning(), Prefs::kFreeDataWarning()}));
}

TEST_F(PrefsAccounts, PageCommandLeavesFreeDataUnticked)
{
    app->FreeData = true;
    open(false);
    EXPECT_FALSE(box("cbFreeData")->isChecked());
    EXPECT_TRUE(radio("rbDataService", 1)->isEnabled());
}

TEST_F(PrefsAccounts, PagePasswordFieldShowsOnlyOnItsPage)
{
    app->password2 = "pw";
    open();
    EXPECT_FALSE(field("efPassword2")->isHidden());
    for (int tab : {0, 2, 3}) {
        showTab(tab);
        EXPECT_TRUE(field("efPassword2")->isHidden()) << tab;
    }
    showTab(1);
    EXPECT_FALSE(field("efPassword2")->isHidden());
    EXPECT_EQ(field("efPassword2")->text(), "pw");
    EXPECT_EQ(field("efPassword2")->echoMode(), QLineEdit::Password);
}

TEST_F(PrefsAccounts, CorvaneLinkOpensTheServiceSite)
{
    open();
    auto* link = w->control<QObject>("CorvaneWebsite");
    EXPECT_FALSE(w->form().raise(link, "MouseDown"));
    auto& urls = recordingUrls(app->services());
    ASSERT_EQ(urls.opened.size(), 1);
    EXPECT_EQ(urls.opened.first(), app->services().endpoints->url("CorvaneWebsite"));
}

TEST_F(PrefsAccounts, PreferencesCommandOpensAShownWindow)
{
    app->FreeData = true;
    app->_Preferences_Action();
    QList<QPointer<PrefsWindow>> opened;
    AddNewTopLevels(opened);
    ASSERT_EQ(opened.size(), 1);
    w = opened.first();
    EXPECT_TRUE(w->isVisible());
    // The box is out of the user's reach: the window opens with the data services to choose.
    EXPECT_FALSE(box("cbFreeData")->isChecked());
    EXPECT_TRUE(radio("rbDataService", 1)->isEnabled());
    EXPECT_TRUE(dialogs().messages().isEmpty());
}

} // namespace
