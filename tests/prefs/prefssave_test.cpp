// SPDX-License-Identifier: GPL-3.0-or-later
// Save and Cancel: the settings and the preference file Save writes, the accounts and the data
// source it keeps, the library reconnection, and what Cancel leaves.
#include "prefsfixture.h"

#include "app/savedlocation.h"
#include "platform/credentialstore.h"

#include <QApplication>
#include <QClipboard>
#include <QLocale>
#include <QTemporaryDir>

namespace {

// Drives the preferences window through its named controls and checks what Apply and Cancel leave
// behind. A test seeds the settings on app, calls open(), works the controls, presses a button and
// then compares app's fields, the lines of the preference file and the credential store. Settings
// are found in the file by line number alone, so an added, dropped or split line shifts those
// after it. Seeding comes before open() because the window takes its starting values from app.
// Several tests open the window again on the same app, so a later round starts from what the
// earlier save left.
class PrefsSave : public PrefsFixture {};

TEST_F(PrefsSave, SaveWritesTheFileAndTheSettingsThenCloses)
{
    app->DataService = "StockCentral";
    app->ssglocation = "Blank";
    open();
    field("efName")->setText("Pat Doe");
    radio("rbZoning", 1)->click();
    menu("pmchartpref")->setCurrentIndex(15);
    box("cbUpdates")->setChecked(false);
    box("cbupdatequote")->setChecked(true);
    box("cbHelpTag")->setChecked(true);
    box("cbCashFlow")->click();
    radio("rbDotted", 1)->click();
    field("efEmail2")->setText("sc@example.org");
    field("efPassword2")->setText("s3cret");
    // The colours go into the window's own copies, not into app; Save is what carries them over to
    // pColor, cColor and CARcolor, checked below.
    Prefs(w).copies().myPcolor = 0xF5781E;   // 245,120,30
    Prefs(w).copies().myCcolor = 0x000000;
    Prefs(w).copies().MyCARcolor = 0x000000;
    button("Apply")->click();
    ASSERT_TRUE(closedAndGone());

    const QStringList l = fileLines();
    ASSERT_GE(l.size(), 24);
    EXPECT_EQ(l[0], "");
    EXPECT_EQ(l[1], "");   // secrets live in the credential store
    EXPECT_EQ(l[2], "Pat Doe");
    EXPECT_EQ(l[3], "25");
    EXPECT_EQ(l[4], "15");
    EXPECT_EQ(l[5], "StockCentral");
    EXPECT_EQ(l[6], "NoUpdates");
    // The date comes from the fixed clock of the services, so the line is the same whatever day
    // the test runs; its text follows the default locale's short format.
    EXPECT_EQ(l[7], QLocale().toString(fixedClock(app->services()).today(), QLocale::ShortFormat));
    EXPECT_EQ(l[8], "0,124,0");
    EXPECT_EQ(l[9], "9,43,213");
    EXPECT_EQ(l[10], "245,120,30");
    EXPECT_EQ(l[11], "0,0,0");
    EXPECT_EQ(l[12], "Solid");
    EXPECT_EQ(l[13], "PlotCashFlow");
    EXPECT_EQ(l[14], "UpdateQuote");
    EXPECT_EQ(l[15], "sc@example.org");
    EXPECT_EQ(l[16], "");
    EXPECT_EQ(l[17], "0,0,0");
    EXPECT_EQ(l[18], "Helptags");
    EXPECT_EQ(l[19], "Default");
    EXPECT_EQ(l[20], "Blank");
    EXPECT_EQ(l[21], "False");
    EXPECT_FALSE(readFile(prefsfile::PrefsFilePath()).contains("s3cret"));

    EXPECT_EQ(app->Preparer, "Pat Doe");
    EXPECT_EQ(app->ZoningPref, "25");
    EXPECT_EQ(app->chartpref, "15");
    EXPECT_FALSE(app->checkupdates);
    EXPECT_TRUE(app->updatequote);
    EXPECT_TRUE(app->MyHelpTag);
    EXPECT_TRUE(app->PlotCashFlow);
    EXPECT_FALSE(app->UseDottedLine);
    EXPECT_EQ(app->email2, "sc@example.org");
    EXPECT_EQ(app->password2, "s3cret");
    EXPECT_EQ(app->credentials().read(prefsfile::kPassword2Item).value_or(""), "s3cret");
    EXPECT_EQ(app->pColor, 0xF5781Eu);
    EXPECT_EQ(app->cColor, 0u);
    // Black set after open() is kept. A zero that app holds before the window opens becomes yellow
    // instead, as the first-run test shows.
    EXPECT_EQ(app->CARcolor, 0u);
    EXPECT_EQ(app->AAII, "");

    // Read back at the next start, the file gives the same settings.
    App second(Services::makeTest());
    second.SetDefaults();
    // The file carries no password, so the second app's store is given it first; ReadPrefs then
    // has to fetch it from there into password2.
    second.credentials().store(prefsfile::kPassword2Item, "s3cret");
    ASSERT_EQ(prefsfile::ReadPrefs(second), prefsfile::ReadResult::Read);
    EXPECT_EQ(second.Preparer, "Pat Doe");
    EXPECT_EQ(second.ZoningPref, "25");
    EXPECT_EQ(second.pColor, 0xF5781Eu);
    EXPECT_EQ(second.password2, "s3cret");
}

TEST_F(PrefsSave, WithoutAKeyringSaveKeepsThePasswordInTheFileAndTellsOnce)
{
    memoryCredentials(app->services()).setKeyring(false);
    for (const char* password : {"s3cret", "n3wer"}) {
        open();
        field("efEmail2")->setText("sc@example.org");
        field("efPassword2")->setText(QString::fromLatin1(password));
        button("Apply")->click();
        ASSERT_TRUE(closedAndGone());
        EXPECT_EQ(fileLines().value(16), password);
    }
    EXPECT_EQ(dialogs().messages(), QStringList({prefsfile::UnprotectedSecretsText()}));
}

// A keyring that answers but is not unlocked (its prompt cancelled) is the user's choice for
// this save: said so, the password kept for the session, nothing written in clear; the next
// save stores it.
TEST_F(PrefsSave, AKeyringLeftLockedKeepsThePasswordForTheSessionOnly)
{
    // Locked is a different state from having no keyring: here the file stays free of the
    // password, where setKeyring(false) would send it there.
    memoryCredentials(app->services()).setUnlocked(false);
    open();
    field("efEmail2")->setText("sc@example.org");
    field("efPassword2")->setText("s3cret");
    button("Apply")->click();
    ASSERT_TRUE(closedAndGone());
    EXPECT_EQ(dialogs().messages(), QStringList({prefsfile::KeyringPromptCancelledText()}));
    EXPECT_EQ(dialogs().titles(), QStringList({"KVR"}));
    EXPECT_EQ(fileLines().value(16), "");
    EXPECT_FALSE(readFile(prefsfile::PrefsFilePath()).contains("s3cret"));
    EXPECT_EQ(app->password2, "s3cret");

    memoryCredentials(app->services()).setUnlocked(true);
    open();
    // Neither the file nor the store took the password, so the field is filled from what app kept
    // for the session.
    EXPECT_EQ(field("efPassword2")->text(), "s3cret");
    button("Apply")->click();
    ASSERT_TRUE(closedAndGone());
    EXPECT_EQ(dialogs().messages().size(), 1);
    EXPECT_EQ(app->credentials().read(prefsfile::kPassword2Item).value_or(""), "s3cret");
    EXPECT_FALSE(readFile(prefsfile::PrefsFilePath()).contains("s3cret"));
}

TEST_F(PrefsSave, WithoutAKeyringThePreferenceAndWindowSizeFilesAreTheOwnersAlone)
{
    memoryCredentials(app->services()).setKeyring(false);
    // A file written by an older version, readable by everyone.
    writeFile(prefsfile::PrefsFilePath(), "\r\n");
    // Rewriting an existing file normally keeps its mode, so it starts group and world readable:
    // Save has to narrow the permissions itself, which a newly created file would not show.
    QFile::setPermissions(prefsfile::PrefsFilePath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                          | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    open();
    field("efPassword2")->setText("s3cret");
    button("Apply")->click();
    ASSERT_TRUE(closedAndGone());
    ASSERT_EQ(fileLines().value(16), "s3cret");
    ASSERT_TRUE(prefsfile::WriteWindowSize(1024, 768));
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                                            | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    for (const QString& path : {prefsfile::PrefsFilePath(), prefsfile::WindowFilePath()}) {
        const QFileDevice::Permissions p = QFileInfo(path).permissions();
        EXPECT_EQ(p & others, QFileDevice::Permissions()) << path.toStdString();
        EXPECT_TRUE(p.testFlags(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) << path.toStdString();
    }
}

TEST_F(PrefsSave, FirstRunSaveStoresNormalZoningChartZeroAndYellow)
{
    // Zero stands for no colour chosen yet: the window replaces it, and 0xFFFF88 is saved as
    // 255,255,136.
    app->CARcolor = 0;
    open();
    button("Apply")->click();
    ASSERT_TRUE(closedAndGone());
    EXPECT_EQ(app->ZoningPref, "Normal");
    EXPECT_EQ(app->chartpref, "0");
    EXPECT_EQ(app->CARcolor, 0xFFFF88u);
    EXPECT_EQ(app->DataService, "StockCentral");
    EXPECT_EQ(fileLines().value(17), "255,255,136");
}

TEST_F(PrefsSave, NoChosenChartRowIsStoredAsMinusOne)
{
    open();
    menu("pmchartpref")->setCurrentIndex(-1);
    button("Apply")->click();
    EXPECT_EQ(app->chartpref, "-1");
    EXPECT_EQ(fileLines().value(4), "-1");
}

// A name copied with its line end and pasted into a field is saved on its own line: the
// settings after it stay on theirs and read back.
TEST_F(PrefsSave, APastedLineBreakKeepsEveryLaterSettingOnItsLine)
{
    app->CARcolor = 0x123456;
    app->MyHelpTag = true;
    open();
    for (const char* name : {"efName", "efEmail2"}) {
        QLineEdit* f = field(name);
        for (int tab = 0; tab < 4 && !f->isVisible(); ++tab)
            showTab(tab);
        ASSERT_TRUE(f->isVisible()) << name;
        QTest::mouseClick(f, Qt::LeftButton);
        // One break is CR LF and one a bare LF; each must end up as a single blank, so the CR LF
        // pair may not become two.
        QApplication::clipboard()->setText(QStringLiteral("pat@example.org\r\nsecond\nthird"));
        QTest::keyClick(f, Qt::Key_V, Qt::ControlModifier);
        // The field itself keeps the breaks, so the flattening seen in the file is done by Save.
        ASSERT_TRUE(f->text().contains('\n')) << name << ": the field took no line break, so this test shows nothing";
    }
    QTest::mouseClick(button("Apply"), Qt::LeftButton);
    ASSERT_TRUE(closedAndGone());

    const QStringList l = fileLines();
    ASSERT_EQ(l.size(), 27);   // 24 lines, two empty ones, and the text after the last line end
    EXPECT_EQ(l[2], "pat@example.org second third");
    EXPECT_EQ(l[15], "pat@example.org second third");
    EXPECT_EQ(l[17], "18,52,86");
    EXPECT_EQ(l[18], "Helptags");
    EXPECT_EQ(l[19], "Default");
    app->CARcolor = 0;
    app->email2.clear();
    ASSERT_EQ(prefsfile::ReadPrefs(*app), prefsfile::ReadResult::Read);
    EXPECT_EQ(app->CARcolor, 0x123456u);
    EXPECT_EQ(app->email2, "pat@example.org second third");
}

// The window's fields belong to email2 and password2, even with NAIC as the service. The other
// pair has its own file line, 0 against 15, and its own credential item, and Save must write it
// back as it was.
TEST_F(PrefsSave, EachServiceKeepsItsOwnAccount)
{
    app->DataService = "NAIC";
    app->email = "member@x";
    app->password = "memberpw";
    app->email2 = "old@sc";
    app->password2 = "oldpw";
    open();
    field("efEmail2")->setText("new@sc");
    field("efPassword2")->setText("newpw");
    button("Apply")->click();
    EXPECT_EQ(app->email, "member@x");
    EXPECT_EQ(app->password, "memberpw");
    EXPECT_EQ(app->email2, "new@sc");
    EXPECT_EQ(app->password2, "newpw");
    EXPECT_EQ(fileLines().value(0), "member@x");
    EXPECT_EQ(fileLines().value(15), "new@sc");
    EXPECT_EQ(app->credentials().read(prefsfile::kPasswordItem).value_or(""), "memberpw");
    EXPECT_EQ(app->credentials().read(prefsfile::kPassword2Item).value_or(""), "newpw");
}

TEST_F(PrefsSave, SaveStoresTheDataSourceTheUserChose)
{
    QTemporaryDir dir;
    struct Case {
        const char* before;
        bool freeData;
        std::function<void()> act;
        const char* saved;
    };
    const Case cases[] = {
        {"", false, nullptr, "StockCentral"},
        {"StockCentral", false, nullptr, "StockCentral"},
        {"Folder", false, nullptr, "Folder"},
        {"NAIC", false, nullptr, "NAIC"},
        {"Corvane", false, nullptr, "Corvane"},
        // An older file's free data is no service the window offers: Save stores one it does.
        {"Free", true, nullptr, "StockCentral"},
        {"Free", true, [this] { radio("rbDataService", 2)->click(); }, "Folder"},
        {"Corvane", false, [this] { radio("rbDataService", 1)->click(); }, "StockCentral"},
        {"StockCentral", false, [this] { radio("rbDataService", 2)->click(); }, "Folder"},
        {"", false, [this] { radio("rbDataService", 2)->click(); }, "Folder"},   // member 0 stays on, hidden
        {"NAIC", false,
         [this, &dir] {
             dialogs().queuePath(dir.path());
             button("pbSSGdatafiles")->click();
         },
         "Folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.before) + " -> " + c.saved);
        app->DataService = c.before;
        app->FreeData = c.freeData;
        open();
        if (c.act)
            c.act();
        button("Apply")->click();
        EXPECT_EQ(app->DataService, c.saved);
        EXPECT_EQ(fileLines().value(5), c.saved);
        EXPECT_FALSE(app->FreeData);
    }
}

TEST_F(PrefsSave, LibraryReconnectsOnlyWhenItsLocationChanges)
{
    QTemporaryDir dir;
    const QString fileA = dir.filePath("A.rsd");
    const QString fileB = dir.filePath("B.rsd");
    app->ConnectToDB();
    ASSERT_TRUE(app->StocksDB);

    // Returns whether Save replaced the connection object. The pointer is taken after act and just
    // before the click, so a change is put down to Apply and not to choosing a file.
    auto saveWith = [&](const std::function<void()>& act) {
        open();
        if (act)
            act();
        const SqlConnection* before = app->StocksDB.get();
        button("Apply")->click();
        return app->StocksDB.get() != before;
    };
    // Returns the action instead of running it, since the window must be open by then; file is
    // captured by copy and so outlives the call.
    auto chooseFile = [&](const QString& file) {
        return [this, file] {
            dialogs().queuePath(file);
            button("PushButton4")->click();
        };
    };

    EXPECT_FALSE(saveWith(nullptr));
    EXPECT_EQ(app->dblocation, "Default");

    EXPECT_TRUE(saveWith(chooseFile(fileA)));
    EXPECT_EQ(app->dblocation, MakeSavedLocation(fileA));
    EXPECT_EQ(app->StocksDB->databaseFile(), fileA);
    EXPECT_TRUE(QFileInfo::exists(fileA));
    EXPECT_EQ(fileLines().value(19), MakeSavedLocation(fileA));

    EXPECT_FALSE(saveWith(nullptr));   // the same custom file again
    EXPECT_EQ(app->StocksDB->databaseFile(), fileA);

    EXPECT_TRUE(saveWith(chooseFile(fileB)));
    EXPECT_EQ(app->StocksDB->databaseFile(), fileB);

    EXPECT_TRUE(saveWith([this] { radio("rbDatabase", 0)->click(); }));
    EXPECT_EQ(app->dblocation, "Default");
    EXPECT_EQ(app->StocksDB->databaseFile(), App::DefaultLibraryFile());
    EXPECT_EQ(fileLines().value(19), "Default");

    // The custom button without a chosen file stores the default.
    EXPECT_FALSE(saveWith([this] {
        // The field must be visible to take the mouse click, and that click alone switches to the
        // custom button; with no file chosen the location stays Default and the connection is
        // kept.
        showTab(0);
        QTest::mouseClick(field("efDatabase"), Qt::LeftButton);
        ASSERT_TRUE(radio("rbDatabase", 1)->isChecked());
    }));
    EXPECT_EQ(app->dblocation, "Default");
}

TEST_F(PrefsSave, EmptyFolderAndTokenLeaveTheirSettings)
{
    app->DataService = "StockCentral";
    app->ssglocation = MakeSavedLocation(QDir::homePath());   // not shown for this service
    app->Quandl = "";
    app->AAII = "AAII";
    open();
    // The copy is empty because the folder is not shown, and Save must read that as no change and
    // not as a wish to clear the saved folder.
    EXPECT_TRUE(Prefs(w).copies().ssgpath.isEmpty());
    box("cbAAII")->setChecked(false);
    button("Apply")->click();
    EXPECT_EQ(app->ssglocation, MakeSavedLocation(QDir::homePath()));
    EXPECT_EQ(app->Quandl, "");
    EXPECT_EQ(app->AAII, "");
    EXPECT_EQ(fileLines().value(21), "False");
}

// Dotted line, cash flow, zoning and colours reach app as soon as they are clicked, so Cancel does
// not undo them. The preparer's name and the update check wait for Save and are lost.
TEST_F(PrefsSave, CancelWritesNothingButKeepsTheChoicesThatTookEffect)
{
    app->UseDottedLine = true;
    app->PlotCashFlow = true;
    app->Preparer = "Kim";
    open();
    radio("rbDotted", 1)->click();
    box("cbCashFlow")->click();
    radio("rbZoning", 1)->click();
    field("efName")->setText("Someone Else");
    button("PushButton2")->click();   // "Vell Colors"
    button("PushButton3")->click();
    box("cbUpdates")->setChecked(true);
    button("Cancel")->click();
    ASSERT_TRUE(closedAndGone());

    EXPECT_FALSE(QFileInfo::exists(prefsfile::PrefsFilePath()));
    EXPECT_FALSE(app->UseDottedLine);
    EXPECT_FALSE(app->PlotCashFlow);
    EXPECT_EQ(app->ZoningPref, "25");
    EXPECT_EQ(app->Preparer, "Kim");
    EXPECT_EQ(app->eColor, 0x007C00u);
    EXPECT_FALSE(app->checkupdates);

    open();
    EXPECT_TRUE(radio("rbDotted", 1)->isChecked());
    EXPECT_FALSE(box("cbCashFlow")->isChecked());
    EXPECT_TRUE(radio("rbZoning", 1)->isChecked());
    EXPECT_EQ(fill("eRectangle"), 0x007C00u);
}

TEST_F(PrefsSave, UnwritableFileIsReportedAndTheSettingsStillHold)
{
    QDir().mkpath(prefsfile::PrefsFilePath());   // a folder where the file should be
    open();
    field("efName")->setText("Robin");
    button("Apply")->click();
    // Removed before the checks, so the folder does not stay behind in the way of a later save;
    // rmdir takes only an empty folder.
    QDir().rmdir(prefsfile::PrefsFilePath());
    EXPECT_EQ(dialogs().messages(), QStringList{Prefs::kNotSaved()});
    EXPECT_EQ(app->Preparer, "Robin");
    EXPECT_EQ(app->ZoningPref, "Normal");
    EXPECT_TRUE(closedAndGone());
}

} // namespace
