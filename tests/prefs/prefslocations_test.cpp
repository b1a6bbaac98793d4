// SPDX-License-Identifier: GPL-3.0-or-later
// The library location and the folder of record files: the dialogs, what the fields show, the
// records kept in dbpath and ssgpath, and what Save stores for them.
#include "prefsfixture.h"

#include "app/savedlocation.h"

#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

class PrefsLocations : public PrefsFixture {
protected:
    // The answer has to be queued before the click, because the click runs the dialog at once. An
    // empty name plays a cancelled dialog.
    void chooseLibrary(const QString& file)
    {
        dialogs().queuePath(file);
        button("PushButton4")->click();
    }
    // Sends a real mouse press and release, since a line edit has no click() as the buttons do.
    void clickDatabaseField() { QTest::mouseClick(field("efDatabase"), Qt::LeftButton); }
};

TEST_F(PrefsLocations, BrowseForLibraryKeepsItsRecordAndShowsItsPathInBlack)
{
    QTemporaryDir dir;
    // Long enough that a wrapping Base64 encoder would break the line.
    const QString file = dir.filePath("a folder with a rather long name/and another one inside it/My Library.rsd");
    // The folder is made but the file is not: a location resolves as long as its folder is there.
    QDir().mkpath(QFileInfo(file).absolutePath());
    open();
    showTab(0);
    chooseLibrary(file);
    const ScriptedDialogs::Call call = dialogs().calls().last();
    EXPECT_EQ(call.kind, ScriptedDialogs::Kind::OpenFile);
    EXPECT_EQ(call.text, "Select a Database File");
    // The recorded detail is the starting folder, a bar and then the file filter.
    EXPECT_TRUE(call.detail.startsWith(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + "|"));
    EXPECT_TRUE(call.detail.contains("*.rsd"));

    EXPECT_TRUE(radio("rbDatabase", 1)->isChecked());
    EXPECT_FALSE(radio("rbDatabase", 0)->isChecked());
    EXPECT_EQ(field("efDatabase")->text(), QDir::toNativeSeparators(file));
    EXPECT_EQ(fieldColor("efDatabase"), 0x000000u);
    // MIME encoders break Base64 after 76 characters. A record longer than that makes the newline
    // check below mean something; a short one would pass with a wrapping encoder too.
    EXPECT_GT(Prefs(w).copies().dbpath.size(), 76);
    EXPECT_FALSE(Prefs(w).copies().dbpath.contains('\n'));
    EXPECT_EQ(ResolveSavedLocation(Prefs(w).copies().dbpath).value_or(""), file);
    EXPECT_FALSE(QFileInfo::exists(file));   // only recorded, never opened here

    // A cancelled second Browse keeps the first choice.
    const QString kept = Prefs(w).copies().dbpath;
    chooseLibrary(QString());
    EXPECT_EQ(Prefs(w).copies().dbpath, kept);
    EXPECT_EQ(field("efDatabase")->text(), QDir::toNativeSeparators(file));
    EXPECT_TRUE(radio("rbDatabase", 1)->isChecked());
}

TEST_F(PrefsLocations, ClickInTheDatabaseFieldChoosesTheCustomButton)
{
    open();
    showTab(0);
    clickDatabaseField();
    EXPECT_TRUE(radio("rbDatabase", 1)->isChecked());
    // The click removes the placeholder text "Custom Database Location", as no file has been
    // chosen yet.
    EXPECT_EQ(field("efDatabase")->text(), "");
    EXPECT_EQ(fieldColor("efDatabase"), 0x000000u);
    button("Apply")->click();
    // The custom button is on but dbpath is empty, so Save has no file to store and falls back to
    // "Default".
    EXPECT_EQ(app->dblocation, "Default");
}

TEST_F(PrefsLocations, DefaultKeepsTheChosenFileForLater)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("Lib.rsd");
    open();
    showTab(0);
    chooseLibrary(file);
    // Held for comparison: neither choosing "Default" nor going back to the custom button may
    // alter the record.
    const QString record = Prefs(w).copies().dbpath;

    radio("rbDatabase", 0)->click();
    EXPECT_EQ(field("efDatabase")->text(), QDir::toNativeSeparators(file));
    // Grey marks a path that is remembered but not in force; black marks the one that Save would
    // store.
    EXPECT_EQ(fieldColor("efDatabase"), 0x7E7E7Eu);
    EXPECT_EQ(Prefs(w).copies().dbpath, record);

    clickDatabaseField();   // a path stays
    EXPECT_EQ(field("efDatabase")->text(), QDir::toNativeSeparators(file));
    EXPECT_TRUE(radio("rbDatabase", 1)->isChecked());
    EXPECT_EQ(fieldColor("efDatabase"), 0x000000u);

    radio("rbDatabase", 0)->click();
    button("Apply")->click();
    // The button decides what is stored, not dbpath, which still holds the record at this point.
    EXPECT_EQ(app->dblocation, "Default");

    open();
    showTab(0);
    // Saving "Default" dropped the record along with the first window, so the file is chosen anew
    // for the second half.
    chooseLibrary(file);
    radio("rbDatabase", 0)->click();
    radio("rbDatabase", 1)->click();   // back into force without a dialog
    EXPECT_EQ(fieldColor("efDatabase"), 0x000000u);
    button("Apply")->click();
    // Going back to the custom button is enough to store the same record again.
    EXPECT_EQ(app->dblocation, record);
}

TEST_F(PrefsLocations, BrowseForFolderSelectsTheFolderService)
{
    QTemporaryDir dir;
    // Starts from another service, so that both the switch to the folder service and its absence
    // after a cancel can be seen.
    app->DataService = "StockCentral";
    open();
    EXPECT_EQ(dataServiceOn(), "1");

    // Cancelled: the service, the record and the placeholder text must all stay as they were.
    dialogs().queuePath(QString());
    button("pbSSGdatafiles")->click();
    EXPECT_EQ(dataServiceOn(), "1");
    EXPECT_TRUE(Prefs(w).copies().ssgpath.isEmpty());
    EXPECT_EQ(field("efSSGdataPath")->text(), "Folder of .ssg Data Files");

    dialogs().queuePath(dir.path());
    button("pbSSGdatafiles")->click();
    const ScriptedDialogs::Call call = dialogs().calls().last();
    EXPECT_EQ(call.kind, ScriptedDialogs::Kind::Folder);
    EXPECT_EQ(call.text, "");
    EXPECT_EQ(call.detail, "");
    EXPECT_EQ(dataServiceOn(), "2");
    EXPECT_EQ(field("efSSGdataPath")->text(), QDir::toNativeSeparators(dir.path()));
    // Unlike the library path, the folder path stays grey even while its service is the chosen
    // one.
    EXPECT_EQ(fieldColor("efSSGdataPath"), 0x7E7E7Eu);
    EXPECT_EQ(ResolveSavedLocation(Prefs(w).copies().ssgpath).value_or(""), dir.path());

    // A click in the folder field changes nothing.
    QTest::mouseClick(field("efSSGdataPath"), Qt::LeftButton);
    EXPECT_EQ(dataServiceOn(), "2");
    EXPECT_TRUE(radio("rbDatabase", 0)->isChecked());
    EXPECT_EQ(field("efSSGdataPath")->text(), QDir::toNativeSeparators(dir.path()));

    button("Apply")->click();
    EXPECT_EQ(app->ssglocation, MakeSavedLocation(dir.path()));
    EXPECT_EQ(fileLines().value(20), MakeSavedLocation(dir.path()));
}

} // namespace
