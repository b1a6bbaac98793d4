// SPDX-License-Identifier: GPL-3.0-or-later
// Opening the preferences: what the window shows for the shared settings, and the general
// options (name, zoning, chart, update check, help tags, quote refresh).
#include "prefsfixture.h"

#include "app/savedlocation.h"

#include <QDir>
#include <QTemporaryDir>

namespace {

class PrefsOpen : public PrefsFixture {};

TEST_F(PrefsOpen, FirstRunShowsTheDefaults)
{
    // A zero here is not shown as black: the window falls back to 0xFFFF88, as the square and its
    // working copy show below.
    app->CARcolor = 0;   // no preference file read
    open();
    // Each row ties together the three places that must agree on a series colour: the square, the
    // label beside it and the working copy, reached through a pointer to member.
    const std::tuple<const char*, const char*, Color, Color PrefsWorkingCopies::*> series[] = {
        {"eRectangle", "stearnings", 0x007C00, &PrefsWorkingCopies::myEcolor},
        {"sRectangle", "stSales", 0x092BD5, &PrefsWorkingCopies::myScolor},
        {"pRectangle", "stPretax", 0xF5781E, &PrefsWorkingCopies::myPcolor},
        {"cRectangle", "stCash", 0x7E7E7E, &PrefsWorkingCopies::myCcolor},
    };
    for (const auto& [square, label, color, copy] : series) {
        EXPECT_EQ(fill(square), color) << square;
        EXPECT_EQ(labelColor(label), color) << label;
        EXPECT_EQ(Prefs(w).copies().*copy, color) << square;
    }
    EXPECT_EQ(fill("CARrectangle"), 0xFFFF88u);
    EXPECT_EQ(Prefs(w).copies().MyCARcolor, 0xFFFF88u);

    EXPECT_TRUE(radio("rbDatabase", 0)->isChecked());
    EXPECT_EQ(field("efDatabase")->text(), "Custom Database Location");
    EXPECT_EQ(fieldColor("efDatabase"), 0x7E7E7Eu);
    EXPECT_EQ(w->control<FormLabel>("StaticText1")->text(), "/My Documents/StockLibrary.rsd");
    // Member 0 is hidden outside the content area, so on a first run the user sees no service
    // chosen.
    EXPECT_EQ(dataServiceOn(), "0");
    EXPECT_EQ(field("efSSGdataPath")->text(), "Folder of .ssg Data Files");
    EXPECT_EQ(field("efQuandl")->text(), "");
    EXPECT_FALSE(box("cbAAII")->isChecked());
    EXPECT_TRUE(Prefs(w).copies().dbpath.isEmpty());
    EXPECT_TRUE(Prefs(w).copies().ssgpath.isEmpty());
    // Showing the window does not set this flag; activation does.
    EXPECT_FALSE(Prefs(w).copies().iamopen);

    EXPECT_EQ(field("efName")->text(), "");
    EXPECT_TRUE(radio("rbZoning", 0)->isChecked());
    EXPECT_EQ(menu("pmchartpref")->currentIndex(), 0);
    // This box and the next are built checked, so finding them off proves that the settings were
    // applied.
    EXPECT_FALSE(box("cbUpdates")->isChecked());
    EXPECT_FALSE(box("cbHelpTag")->isChecked());
    EXPECT_FALSE(box("cbupdatequote")->isChecked());
    // Always opens on "Stock Data" with its password field shown.
    EXPECT_EQ(w->form().tabPanel()->value(), 1);
    EXPECT_FALSE(field("efPassword2")->isHidden());
}

TEST_F(PrefsOpen, SettingsReachTheirControls)
{
    app->Preparer = "Lee -VIP";
    app->checkupdates = true;
    app->MyHelpTag = true;
    app->updatequote = true;
    // False selects member 1 of the pair, true member 0.
    app->UseDottedLine = false;
    app->PlotCashFlow = true;
    app->AAII = "AAII";
    // In this setting "Blank" is plain text and is shown as it stands, whereas in ssglocation it
    // means that no folder is stored.
    app->Quandl = "Blank";
    app->CARcolor = 0xFFFFFF;
    app->eColor = 0x102030;
    open();
    EXPECT_EQ(field("efName")->text(), "Lee -VIP");
    EXPECT_TRUE(box("cbUpdates")->isChecked());
    EXPECT_TRUE(box("cbHelpTag")->isChecked());
    EXPECT_TRUE(box("cbupdatequote")->isChecked());
    EXPECT_TRUE(radio("rbDotted", 1)->isChecked());
    EXPECT_FALSE(radio("rbDotted", 0)->isChecked());
    EXPECT_TRUE(box("cbCashFlow")->isChecked());
    EXPECT_TRUE(box("cbAAII")->isChecked());
    EXPECT_EQ(field("efQuandl")->text(), "Blank");
    EXPECT_EQ(fill("CARrectangle"), 0xFFFFFFu);
    EXPECT_EQ(fill("eRectangle"), 0x102030u);
    EXPECT_EQ(labelColor("stearnings"), 0x102030u);

    // The setting is text, so the box must not simply test for a non-empty value: "False" leaves
    // it off.
    app->AAII = "False";
    open();
    EXPECT_FALSE(box("cbAAII")->isChecked());
}

TEST_F(PrefsOpen, DataServiceAndStoredFolderDecideWhatShows)
{
    QTemporaryDir dir;
    // This folder exists, so wherever it is not shown below the service is the reason, not a
    // failed lookup.
    const QString folder = MakeSavedLocation(dir.path());
    struct Case {
        const char* service;
        QString ssglocation;
        const char* on;       // members of rbDataService on
        bool folderShown;
        bool allDisabled;
    };
    // Three things are decided here. The service name is matched without regard to case, as
    // "folder" shows. A name not recognised, such as "Other", turns on member 0. The stored folder
    // is shown for "Folder", "Free" and "Corvane", but not for "StockCentral", "NAIC", an empty
    // name or "Other", even though it could be resolved.
    const Case cases[] = {
        {"StockCentral", folder, "1", false, false},
        {"Folder", folder, "2", true, false},
        {"folder", "Blank", "2", false, false},
        {"Folder", "", "2", false, false},
        // Older files' free data: every service the window offers can be chosen.
        {"Free", folder, "0", true, false},
        {"Free", "Blank", "0", false, false},
        {"Corvane", folder, "3", true, false},
        {"NAIC", folder, "0", false, false},
        {"", folder, "0", false, false},
        {"Other", folder, "0", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.service) + " / " + c.ssglocation.toStdString());
        app->DataService = c.service;
        app->ssglocation = c.ssglocation;
        // Leaves out the free data step, so the states below come from building the window and its
        // open handlers alone.
        open(false);
        EXPECT_EQ(dataServiceOn(), c.on);
        EXPECT_EQ(field("efSSGdataPath")->text(),
                  c.folderShown ? QDir::toNativeSeparators(dir.path()) : QString("Folder of .ssg Data Files"));
        EXPECT_EQ(fieldColor("efSSGdataPath"), 0x7E7E7Eu);
        // The record is taken over only together with the text: with "StockCentral" the stored
        // folder resolves, yet ssgpath stays empty.
        EXPECT_EQ(Prefs(w).copies().ssgpath, c.folderShown ? folder : QString());
        // Members 1 and 2 can be chosen whatever the service is, while 0 and 3 stay disabled even
        // when they are the one turned on.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(radio("rbDataService", i)->isEnabled(), !c.allDisabled && (i == 1 || i == 2)) << i;
    }
}

TEST_F(PrefsOpen, StockCentralAccountFillsItsFields)
{
    // All four account values differ, so a mix-up between the two accounts, or between address and
    // password, would show.
    app->DataService = "StockCentral";
    app->email = "member@x";
    app->password = "memberpw";
    app->email2 = "sc@x";
    app->password2 = "scpw";
    open();
    EXPECT_EQ(field("efEmail2")->text(), "sc@x");
    EXPECT_EQ(field("efPassword2")->text(), "scpw");
    EXPECT_EQ(field("efEmail")->text(), "member@x");
    EXPECT_EQ(field("efPassword")->text(), "memberpw");
    // This field is built with readable text; with a stored password it must open masked.
    EXPECT_EQ(field("efPassword2")->echoMode(), QLineEdit::Password);
}

TEST_F(PrefsOpen, CustomLibraryShowsItsPathInBlack)
{
    QTemporaryDir dir;
    // The temporary folder exists, and that is enough for the location to resolve and the custom
    // button to come on.
    const QString file = dir.filePath("Mine.rsd");   // need not exist
    app->dblocation = MakeSavedLocation(file);
    open();
    EXPECT_TRUE(radio("rbDatabase", 1)->isChecked());
    EXPECT_FALSE(radio("rbDatabase", 0)->isChecked());
    EXPECT_EQ(field("efDatabase")->text(), QDir::toNativeSeparators(file));
    EXPECT_EQ(fieldColor("efDatabase"), 0x000000u);
    // The record is carried over as stored, not made again from the path.
    EXPECT_EQ(Prefs(w).copies().dbpath, app->dblocation);
}

TEST_F(PrefsOpen, UnresolvableLocationsAreCarriedUnchanged)
{
    const QString goneFile = MakeSavedLocation("/no/such/folder/Lib.rsd");
    const QString goneFolder = MakeSavedLocation("/no/such/folder");
    // Here the folder itself is missing, so neither location can be resolved.
    app->dblocation = goneFile;
    app->DataService = "Folder";
    app->ssglocation = goneFolder;
    open();
    // The default library is the one in use, and the buttons say so; the file not found is
    // named, and its record waits in dbpath.
    EXPECT_TRUE(radio("rbDatabase", 0)->isChecked());
    EXPECT_EQ(field("efDatabase")->text(), QDir::toNativeSeparators("/no/such/folder/Lib.rsd"));
    EXPECT_EQ(Prefs(w).copies().dbpath, goneFile);
    // A missing library is named in its field, but a missing folder is not: the placeholder stays
    // and only ssgpath keeps the record.
    EXPECT_EQ(field("efSSGdataPath")->text(), "Folder of .ssg Data Files");
    EXPECT_EQ(Prefs(w).copies().ssgpath, goneFolder);
}

TEST_F(PrefsOpen, GeneralTabShowsTheLibraryInUseAfterAStartOverAPreferenceFile)
{
    app->startupPauseMs = 0;
    const QString gone = MakeSavedLocation("/no/such/folder/Lib.rsd");
    QStringList lines(26);
    lines[5] = "StockCentral";
    lines[19] = gone;
    writeFile(prefsfile::PrefsFilePath(), (lines.join("\r\n") + "\r\n").toUtf8());
    // Told once, naming the file not found and the library in use; the next start says nothing.
    for (int start = 0; start < 2; ++start) {
        // Cleared before each start, so the messages counted belong to that start alone.
        dialogs().clear();
        // Runs the application's own start, which takes the settings from the file just written
        // and opens the library. Running it again on the same object plays the next start.
        app->Event_Open();
        ASSERT_TRUE(app->StocksDB);
        EXPECT_EQ(app->StocksDB->databaseFile(), App::DefaultLibraryFile());
        if (start == 0) {
            // Must stop the test when there is no message, because first() on an empty list is
            // undefined.
            ASSERT_EQ(dialogs().messages().size(), 1);
            const QString told = dialogs().messages().first();
            EXPECT_TRUE(told.startsWith("Database not found, using default location\r\n")) << told.toStdString();
            EXPECT_TRUE(told.contains(QDir::toNativeSeparators("/no/such/folder/Lib.rsd"))) << told.toStdString();
            EXPECT_TRUE(told.endsWith(QDir::toNativeSeparators(App::DefaultLibraryFile()))) << told.toStdString();
            EXPECT_EQ(dialogs().titles(), QStringList{"KVR"});
        } else {
            EXPECT_EQ(dialogs().messages(), QStringList());
        }
    }
    open();
    showTab(0);
    // The choice in force: "Default", with the chosen file named in grey, not the placeholder.
    EXPECT_TRUE(radio("rbDatabase", 0)->isChecked());
    EXPECT_FALSE(radio("rbDatabase", 1)->isChecked());
    EXPECT_EQ(field("efDatabase")->text(), QDir::toNativeSeparators("/no/such/folder/Lib.rsd"));
    EXPECT_EQ(fieldColor("efDatabase"), 0x7E7E7Eu);
    EXPECT_EQ(Prefs(w).copies().dbpath, gone);
    // Save keeps the choice the user made, for the day the folder comes back; only a click
    // on "Default" chooses the default library.
    QTest::mouseClick(button("Apply"), Qt::LeftButton);
    // "Default" was the checked button when Save was clicked, yet the old record is stored. The
    // checked state alone therefore does not decide what Save writes.
    EXPECT_EQ(app->dblocation, gone);
    EXPECT_EQ(fileLines().value(19), gone);
    EXPECT_EQ(app->StocksDB->databaseFile(), App::DefaultLibraryFile());
    // The order matters: the pass without a click leaves the missing location in place for the
    // second one, while the pass with the click replaces it by "Default".
    for (const bool clickDefault : {false, true}) {
        SCOPED_TRACE(clickDefault ? "Default clicked" : "nothing clicked");
        open();
        showTab(0);
        EXPECT_TRUE(radio("rbDatabase", 0)->isChecked());
        // The button is already on, so this click changes no state and Qt emits clicked but not
        // toggled. The choice has to be noticed from the click itself.
        if (clickDefault)
            QTest::mouseClick(radio("rbDatabase", 0), Qt::LeftButton);
        QTest::mouseClick(button("Apply"), Qt::LeftButton);
        EXPECT_EQ(app->dblocation, clickDefault ? QStringLiteral("Default") : gone);
        EXPECT_EQ(fileLines().value(19), clickDefault ? QStringLiteral("Default") : gone);
    }

    // A custom library that opened is shown as the one in use.
    QTemporaryDir dir;
    // Club.rsd does not exist beforehand, but its folder does, in contrast to the location used
    // above.
    app->dblocation = MakeSavedLocation(dir.filePath("Club.rsd"));
    app->ConnectToDB();
    open();
    showTab(0);
    EXPECT_TRUE(radio("rbDatabase", 1)->isChecked());
    EXPECT_EQ(fieldColor("efDatabase"), 0x000000u);
}

TEST_F(PrefsOpen, AnUnusableLibraryIsToldOfOnceAndShownAsNotInUse)
{
    app->startupPauseMs = 0;
    QTemporaryDir dir;
    // Two ways to be unusable: junk.rsd is no database at all, while recipes.rsd is a valid SQLite
    // database with somebody else's table in it.
    const QString junk = dir.filePath("junk.rsd"), foreign = dir.filePath("recipes.rsd");
    writeFile(junk, QByteArray(4096, 'x'));
    {
        // The inner block closes this connection before the application tries the same file.
        SqlConnection db("recipes", foreign);
        ASSERT_TRUE(db.createDatabaseFile());
        ASSERT_TRUE(db.exec("CREATE TABLE Recipes (Name varchar)"));
    }
    // 26 is SQLite's code for a file that is not a database. The second file opens without an
    // SQLite error and is turned down for its contents, so its message carries no code.
    const std::pair<QString, const char*> cases[] = {
        {junk, "Database Error: 26\r\n\r\nfile is not a database"},
        {foreign, "Database Error\r\n\r\nThe file is not a Stock Library:"},
    };
    for (const auto& [file, told] : cases) {
        SCOPED_TRACE(file.toStdString());
        const QString location = MakeSavedLocation(file);
        QStringList lines(26);
        lines[19] = location;
        writeFile(prefsfile::PrefsFilePath(), (lines.join("\r\n") + "\r\n").toUtf8());
        // Told at the first start, not at the next; the default library serves both times.
        for (int start = 0; start < 2; ++start) {
            dialogs().clear();
            app->Event_Open();
            ASSERT_TRUE(app->StocksDB);
            EXPECT_EQ(app->StocksDB->databaseFile(), App::DefaultLibraryFile());
            // The failed library remains the user's setting although the default one is in use.
            EXPECT_EQ(app->dblocation, location);
            if (start == 0) {
                // Checked first, since the lines below read the first message.
                ASSERT_EQ(dialogs().messages().size(), 1);
                EXPECT_TRUE(dialogs().messages().first().startsWith(QString::fromLatin1(told)))
                    << dialogs().messages().first().toStdString();
                EXPECT_TRUE(dialogs().messages().first().contains(QDir::toNativeSeparators(file)));
                EXPECT_TRUE(dialogs().messages().first().endsWith(QDir::toNativeSeparators(App::DefaultLibraryFile())));
            } else {
                EXPECT_EQ(dialogs().messages(), QStringList());
            }
            open();
            showTab(0);
            EXPECT_TRUE(radio("rbDatabase", 0)->isChecked());
            EXPECT_EQ(fieldColor("efDatabase"), 0x7E7E7Eu);
            EXPECT_EQ(Prefs(w).copies().dbpath, location);
        }
    }
    // The file changed since it was told of: told again.
    writeFile(foreign, QByteArray(8192, 'y'));
    dialogs().clear();
    app->Event_Open();
    EXPECT_EQ(dialogs().messages().size(), 1);
    EXPECT_EQ(app->StocksDB->databaseFile(), App::DefaultLibraryFile());
}

TEST_F(PrefsOpen, AnOlderFilesFreeDataLeavesEveryOfferedServiceToChoose)
{
    QStringList lines(26);
    lines[5] = "Free";
    writeFile(prefsfile::PrefsFilePath(), (lines.join("\r\n") + "\r\n").toUtf8());
    // Reads the settings without a full start, as no library is needed here.
    ASSERT_EQ(prefsfile::ReadPrefs(*app), prefsfile::ReadResult::Read);
    open();
    for (const char* name : {"efEmail2", "efPassword2", "pbSSGdatafiles"})
        EXPECT_TRUE(w->control<QWidget>(name)->isEnabled()) << name;
    for (int i : {1, 2})
        EXPECT_TRUE(radio("rbDataService", i)->isEnabled()) << i;
    // No folder has been picked, yet the service is stored as "Folder": the choice does not depend
    // on a path.
    radio("rbDataService", 2)->click();
    button("Apply")->click();
    EXPECT_EQ(fileLines().value(5), "Folder");
    // A second application object reads the saved file, which shows that the free data state is
    // gone from the file and not just from memory.
    App next(Services::makeTest());
    ASSERT_EQ(prefsfile::ReadPrefs(next), prefsfile::ReadResult::Read);
    EXPECT_FALSE(next.FreeData);

    // The help names the choices the window offers, and no "Free" one.
    open();
    // The captions are taken from the window, so renaming a button without changing the help makes
    // this test fail.
    const QString offered[] = {radio("rbDataService", 1)->text(), radio("rbDataService", 2)->text()};
    for (const char* page : {"001 KVRPreferences.html", "002 Free Data1.html"}) {
        const QString text = QString::fromUtf8(readFile(QStringLiteral(KVR_RESOURCES_DIR "/") + page));
        // An empty text would pass the check that "Free" is absent.
        ASSERT_FALSE(text.isEmpty()) << page;
        for (const QString& caption : offered)
            EXPECT_TRUE(text.contains(u'"' + caption + u'"')) << page << " " << caption.toStdString();
        EXPECT_FALSE(text.contains("\"Free\"")) << page;
    }
}

TEST_F(PrefsOpen, ActivationMarksTheWindowShown)
{
    open();
    EXPECT_FALSE(Prefs(w).copies().iamopen);
    // Makes Qt deliver the activation to the window without relying on a window system to do it.
    QApplication::setActiveWindow(w);
    EXPECT_TRUE(Prefs(w).copies().iamopen);
    // A further activation must leave the flag set rather than toggle it.
    Prefs(w).Event_Activate();
    EXPECT_TRUE(Prefs(w).copies().iamopen);
    open();
    // The flag belongs to one window's working copies, so a new window starts with it off.
    EXPECT_FALSE(Prefs(w).copies().iamopen);
}

TEST_F(PrefsOpen, ChartSettingChoosesItsRow)
{
    // The text is read as a leading number with its fraction dropped: "3.9" gives 3, "7 words"
    // gives 7, and "abc", having no number, gives 0. Rows run from 0 to 24, so "25" and "-2" lie
    // outside and give -1, which in a combo box means no selection. "5" is a hyphen row and is
    // accepted all the same.
    const std::pair<const char*, int> cases[] = {
        {"11", 11}, {"24", 24}, {"5", 5},      {"0", 0},   {"", 0},   {"-1", -1},
        {"3.9", 3}, {"-1.5", -1}, {"7 words", 7}, {"abc", 0}, {"25", -1}, {"-2", -1},
    };
    for (const auto& [setting, row] : cases) {
        app->chartpref = setting;
        open();
        EXPECT_EQ(menu("pmchartpref")->currentIndex(), row) << setting;
    }
}

TEST_F(PrefsOpen, ZoningSettingSelectsItsButton)
{
    // An empty setting counts as "Normal", and letter case does not matter. Both "25" and "33"
    // turn on member 1.
    const std::pair<const char*, int> cases[] = {{"", 0}, {"Normal", 0}, {"normal", 0}, {"25", 1}, {"33", 1}};
    for (const auto& [setting, on] : cases) {
        app->ZoningPref = setting;
        open();
        EXPECT_TRUE(radio("rbZoning", on)->isChecked()) << setting;
        // 1 - on is the other member of the pair: 1 for 0 and 0 for 1.
        EXPECT_FALSE(radio("rbZoning", 1 - on)->isChecked()) << setting;
    }
}

TEST_F(PrefsOpen, ZoningChoiceTakesEffectAtOnce)
{
    open();
    // Opening turns on member 0 but writes nothing back, so the setting is still empty until a
    // button is clicked.
    EXPECT_EQ(app->ZoningPref, "");
    radio("rbZoning", 1)->click();
    // Stored by the click itself, without Save. Member 1 writes "25", so an older "33" would not
    // come back through this button.
    EXPECT_EQ(app->ZoningPref, "25");
    EXPECT_FALSE(radio("rbZoning", 0)->isChecked());
    radio("rbZoning", 0)->click();
    EXPECT_EQ(app->ZoningPref, "Normal");
    // Clicking the member that is already on must write the same value again or nothing, not
    // switch the zoning.
    radio("rbZoning", 0)->click();
    EXPECT_EQ(app->ZoningPref, "Normal");
}

} // namespace
