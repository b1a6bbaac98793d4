// SPDX-License-Identifier: GPL-3.0-or-later
// Named resources: every delivered item loads by its exact file name, the cache hands back the
// same object without touching the disk, missing pictures are retried and missing texts are not.
#include "app/resources.h"

#include <QBitmap>
#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLockFile>
#include <QPixmap>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Ties a file name, spelled as it must stand on disk, to the accessor that should load it, so one
// loop can check the name and the call together and print the name when a check fails.
struct PictureItem {
    const char* file;
    QPixmap (*get)();
};
// The same pairing for accessors that return text. Failure shows here as an empty string, where a
// picture accessor gives a null pixmap.
struct TextItem {
    const char* file;
    QString (*get)();
};

// The catalogue as delivered, stated here on its own so a misspelt name in the code shows.
const PictureItem pictures[] = {
    {"backdown.gif", BackDownPicture},
    {"backon.gif", BackOnPicture},
    {"backoff.gif", BackOffPicture},
    {"LibrarySelection.tif", LibrarySelectionPicture},
    {"checkmark.png", CheckmarkPicture},
    {"COreport.jpg", COreportPicture},
    {"graphpage.jpg", GraphPagePicture},
    {"analysispage.jpg", AnalysisPagePicture},
    {"pertpage.jpg", PertPagePicture},
    {"plus_off.png", PlusOffPicture},
    {"plus_on.png", PlusOnPicture},
    {"plus_ghost.png", PlusGhostPicture},
    {"minus_off.png", MinusOffPicture},
    {"minus_on.png", MinusOnPicture},
    {"minus_ghost.png", MinusGhostPicture},
    {"library.png", LibraryPicture},
    {"playlist.png", PlaylistPicture},
    {"InvestPortIcon.png", InvestPortIconPicture},
    {"portfoliocase.png", PortfolioCasePicture},
    {"Piggyicon.png", PiggyIconPicture},
    {"portfoliocase_delete.png", PortfolioCaseDeletePicture},
    {"PiggyBankIcon_delete.png", PiggyBankIconDeletePicture},
    {"DeleteStockicon1.png", DeleteStockIcon1Picture},
    {"KVR_toolbar_icon.png", KVRToolbarIconPicture},
    {"CAR_toolbar_icon.png", CARToolbarIconPicture},
    {"PAR_toolbar_icon.png", PARToolbarIconPicture},
    {"GlobeIcon.png", GlobeIconPicture},
    {"QuoteIcon.png", QuoteIconPicture},
    {"PrinterIcon.png", PrinterIconPicture},
    {"pencil_off.png", PencilOffPicture},
    {"pencil_on.png", PencilOnPicture},
    {"paintbucket_on.png", PaintBucketOnPicture},
    {"paintbucket_off.png", PaintBucketOffPicture},
    {"keyicon.png", KeyIconPicture},
    {"Keyicon_down.png", KeyIconDownPicture},
    {"MACcheckmark.png", MACCheckmarkPicture},
    {"WINcheckmark.png", WINCheckmarkPicture},
    {"WINcheckmark_down.png", WINCheckmarkDownPicture},
    {"KVR4icon.png", KVR4iconPicture},
    {"closewidget.png", CloseWidgetPicture},
    {"closewidget_hover.png", CloseWidgetHoverPicture},
    {"closewidget_clicked.png", CloseWidgetClickedPicture},
    {"OrangeArrow.png", OrangeArrowPicture},
    {"OrangeArrow_pressed.png", OrangeArrowPressedPicture},
    {"ZacksLogo.jpg", ZacksLogoPicture},
};

// Several names are near twins, such as "002 Free Data.html" and "002 Free Data1.html", so a row
// put against the wrong accessor is easy to miss by eye.
const TextItem pages[] = {
    {"001 Introduction.html", IntroductionHelpPage},
    {"002 Help.html", HelpHelpPage},
    {"001 Key Features.html", KeyFeaturesHelpPage},
    {"002 Free Data.html", FreeDataHelpPage},
    {"001 System Requirements.html", SystemRequirementsHelpPage},
    {"002 Installation.html", InstallationHelpPage},
    {"003 Updates.html", UpdatesHelpPage},
    {"001 Analysis.html", AnalysisHelpPage},
    {"003 Stock Analysis.html", StockAnalysisHelpPage},
    {"004 Data Import.html", DataImportHelpPage},
    {"012 troubleshooting.html", TroubleshootingHelpPage},
    {"005 cashflow.html", CashflowHelpPage},
    {"001 KVRPreferences.html", KVRPreferencesHelpPage},
    {"002 Free Data1.html", FreeData1HelpPage},
    {"007 Printing.html", PrintingHelpPage},
    {"008 Stock Clubs.html", StockClubsHelpPage},
    {"009 Support.html", SupportHelpPage},
    {"010 Annual Reports.html", AnnualReportsHelpPage},
    {"001 Version History.html", VersionHistoryHelpPage},
    {"002 Known Limitations.html", KnownLimitationsHelpPage},
    {"001 About Tavrin Software.html", AboutTavrinSoftwareHelpPage},
    {"002 Tavrin Website.html", TavrinWebsiteHelpPage},
    {"blankTemplate.html", BlankTemplateHtml},
    {"itemTemplate.html", ItemTemplateHtml},
};

// Kept apart from the pages because these files may be absent from the delivered folder, and then
// they are skipped rather than failed.
const TextItem dataFiles[] = {
    {"StockSymbols.txt", StockSymbolsText},
    {"KVRindustries.txt", KVRIndustriesText},
    {"corvanetickers.txt", CorvaneTickersText},
};

// The build has to define KVR_RESOURCES_DIR as a string literal, because QStringLiteral accepts
// nothing else.
const QString delivered = QStringLiteral(KVR_RESOURCES_DIR);

// The resource folder and the cache outlive a single test, so the fixture clears the cache before
// and after each one and drops the folder setting at the end. Tests may then run in any order
// within one process.
class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed assertion in SetUp keeps the test body from running, so no test works on a
        // folder that was never made.
        ASSERT_TRUE(temp.isValid());
        ResetResourceCache();
    }
    void TearDown() override
    {
        // An empty name drops the folder set by the test. It must not stay behind, because the
        // temporary folder is deleted together with the fixture right after this.
        SetResourceFolder(QString());
        ResetResourceCache();
    }
    // The folder starts out empty, so a test that calls this finds just the items it copies or
    // writes in.
    void useTemp() { SetResourceFolder(temp.path()); }
    // The tests that place items beside the program share its folder, and CTest runs each in a
    // process of its own at the same time: one waits for the other.
    static std::unique_ptr<QLockFile> besideTheProgram()
    {
        // The lock is released when the returned pointer is destroyed. The caller therefore has to
        // keep the result in a variable to the end of the test; a discarded result would unlock at
        // once.
        auto lock = std::make_unique<QLockFile>(QCoreApplication::applicationDirPath() + "/.resources_test.lock");
        // Zero means a lock is never judged stale by its age, so a slow test cannot lose it to a
        // waiting one. QLockFile can still clear away a lock whose process has died.
        lock->setStaleLockTime(0);
        // This waits without a time limit. It is an EXPECT because a fatal ASSERT returns without
        // a value, which does not compile in a function that returns one.
        EXPECT_TRUE(lock->lock());
        return lock;
    }
    // With the second name empty the copy keeps its own name. QFile::copy refuses to overwrite, so
    // a test must remove an existing target first. A failed ASSERT here leaves just this helper,
    // and the calling test runs on.
    void copyIn(const QString& file, const QString& as = QString())
    {
        ASSERT_TRUE(QFile::copy(delivered + "/" + file, temp.filePath(as.isEmpty() ? file : as))) << qPrintable(file);
    }
    // Opening for writing alone cuts an existing file to nothing first. The bytes reach the disk
    // when f is closed on return, so an accessor called afterwards reads the whole content.
    void writeIn(const QString& file, const QByteArray& bytes)
    {
        QFile f(temp.filePath(file));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QTemporaryDir temp;
};

// The other tests loop over the tables and so prove nothing about a row that was dropped. The
// counts catch that: 3 gif, 5 jpg, 1 tif and 36 png make 45.
TEST_F(ResourcesTest, CatalogueHasFortyFivePicturesOfTheFourKinds)
{
    ASSERT_EQ(std::size(pictures), 45u);
    ASSERT_EQ(std::size(pages), 24u);
    int gif = 0, jpg = 0, tif = 0, png = 0;
    for (const auto& item : pictures) {
        const QString f = QString::fromUtf8(item.file);
        // Each comparison adds 1 or 0. It heeds letter case, so a name ending in ".PNG" would be
        // counted nowhere and the png total would fall short.
        gif += f.endsWith(".gif");
        jpg += f.endsWith(".jpg");
        tif += f.endsWith(".tif");
        png += f.endsWith(".png");
    }
    EXPECT_EQ(gif, 3);
    EXPECT_EQ(jpg, 5);
    EXPECT_EQ(tif, 1);
    EXPECT_EQ(png, 36);
}

TEST_F(ResourcesTest, EveryDeliveredPictureLoads)
{
    SetResourceFolder(delivered);
    // The names are taken from the directory listing because opening a file is no proof of its
    // spelling where the file system ignores letter case.
    const QStringList onDisk = QDir(delivered).entryList(QDir::Files);
    for (const auto& item : pictures) {
        EXPECT_TRUE(onDisk.contains(QString::fromUtf8(item.file))) << item.file; // exact letter case
        const QPixmap pic = item.get();
        EXPECT_FALSE(pic.isNull()) << item.file;
    }
    // A picture that is not null could still be the wrong one, so two known sizes are checked as
    // samples.
    EXPECT_EQ(KVRToolbarIconPicture().size(), QSize(32, 32));
    EXPECT_EQ(CheckmarkPicture().size(), QSize(16, 16));
}

TEST_F(ResourcesTest, EveryDeliveredPageAndTemplateLoadsAsHtml)
{
    SetResourceFolder(delivered);
    for (const auto& item : pages) {
        const QString html = item.get();
        EXPECT_TRUE(html.contains("<html")) << item.file;
        // The closing tag stands near the end of a page, so finding it shows that the text was not
        // cut short.
        EXPECT_TRUE(html.contains("</html>")) << item.file;
    }
    // The markers have to come through loading as they are, since the accessor returns the
    // template unfilled.
    EXPECT_TRUE(ItemTemplateHtml().contains("$$$item$$$"));
    EXPECT_TRUE(ItemTemplateHtml().contains("$$$link$$$"));
    // Two topics of one caption, two different pages.
    EXPECT_NE(FreeDataHelpPage(), FreeData1HelpPage());
}

TEST_F(ResourcesTest, DataFilesLoadWhenDelivered)
{
    SetResourceFolder(delivered);
    for (const auto& item : dataFiles) {
        // A file that is not there is passed over, while one that is there has to give some text.
        if (!QFile::exists(delivered + "/" + item.file))
            continue; // delivered separately
        EXPECT_FALSE(item.get().isEmpty()) << item.file;
    }
}

TEST_F(ResourcesTest, TextIsReadAsUtf8Unchanged)
{
    useTemp();
    // C3 A9 is the two-byte form of é and E2 82 AC the three-byte form of the euro sign, so
    // reading in a one-byte encoding would give five wrong characters. The CR LF is there because
    // a read in text mode would turn it into a bare LF and break the equality.
    const QByteArray bytes = "<html>Caf\xC3\xA9 \xE2\x82\xAC\r\nline two</html>";
    writeIn("002 Help.html", bytes);
    EXPECT_EQ(HelpHelpPage(), QString::fromUtf8(bytes));
}

TEST_F(ResourcesTest, SecondCallReturnsTheSameItemWithoutTheFile)
{
    useTemp();
    for (const QString& f : QDir(delivered).entryList(QDir::Files))
        copyIn(f);
    // Two pixmaps loaded from one file get different cache keys, while copies of one pixmap share
    // theirs. Equal keys therefore prove the same object, which equal pixels would not.
    std::vector<qint64> keys;
    for (const auto& item : pictures)
        keys.push_back(item.get().cacheKey());
    // Strings have no such key, so for texts the proof is that the content still comes back once
    // the files are gone.
    std::vector<QString> texts;
    for (const auto& item : pages)
        texts.push_back(item.get());

    // Each removal must succeed, or a file left behind could be read again and pass for a cache
    // hit.
    for (const QString& f : QDir(temp.path()).entryList(QDir::Files))
        ASSERT_TRUE(QFile::remove(temp.filePath(f)));

    for (size_t i = 0; i < std::size(pictures); ++i) {
        const QPixmap again = pictures[i].get();
        EXPECT_FALSE(again.isNull()) << pictures[i].file;
        EXPECT_EQ(again.cacheKey(), keys[i]) << pictures[i].file;
    }
    for (size_t i = 0; i < std::size(pages); ++i)
        EXPECT_EQ(pages[i].get(), texts[i]) << pages[i].file;
}

TEST_F(ResourcesTest, MissingPictureIsAskedForAgainUntilItIsInPlace)
{
    useTemp();
    EXPECT_TRUE(GlobeIconPicture().isNull());
    // The second miss shows that asking again gives the same null result and does no harm. The
    // copy that follows is picked up without a cache reset, so the miss was not remembered.
    EXPECT_TRUE(GlobeIconPicture().isNull());
    copyIn("GlobeIcon.png");
    const QPixmap loaded = GlobeIconPicture();
    ASSERT_FALSE(loaded.isNull());
    // An unreadable file is no picture either, and is retried too.
    writeIn("backon.gif", "not a picture");
    EXPECT_TRUE(BackOnPicture().isNull());
    // The bad file has to go first because the copy does not replace an existing one.
    QFile::remove(temp.filePath("backon.gif"));
    copyIn("backon.gif");
    EXPECT_FALSE(BackOnPicture().isNull());

    // Once loaded, the picture no longer depends on its file: the key stays the same after the
    // removal.
    QFile::remove(temp.filePath("GlobeIcon.png"));
    EXPECT_EQ(GlobeIconPicture().cacheKey(), loaded.cacheKey());
}

TEST_F(ResourcesTest, MissingTextStaysEmptyForTheRun)
{
    useTemp();
    // These first calls matter beyond their own check, because the empty result they get is what
    // the cache then keeps.
    EXPECT_TRUE(IntroductionHelpPage().isEmpty());
    EXPECT_TRUE(ItemTemplateHtml().isEmpty());
    copyIn("001 Introduction.html");
    copyIn("itemTemplate.html");
    // The files are in place now, yet the remembered empty texts are returned. Pictures behave the
    // other way round, so a change to one kind must not be carried over to the other.
    EXPECT_TRUE(IntroductionHelpPage().isEmpty());
    EXPECT_TRUE(ItemTemplateHtml().isEmpty());
    // A page never asked for before is still read when first wanted.
    copyIn("002 Help.html");
    EXPECT_FALSE(HelpHelpPage().isEmpty());
}

TEST_F(ResourcesTest, FileNamesMatchOnlyWithTheirExactLetterCase)
{
    useTemp();
    struct Case {
        const char* right;
        const char* wrong;
    };
    // In each pair the names differ in letter case alone, so a look-up that ignores case would
    // find the wrong file and fail the test.
    const Case cases[] = {
        {"keyicon.png", "KeyIcon.png"},
        {"Keyicon_down.png", "keyicon_down.png"},
        {"Piggyicon.png", "PiggyIcon.png"},
        {"PiggyBankIcon_delete.png", "Piggybankicon_delete.png"},
        {"DeleteStockicon1.png", "DeleteStockIcon1.png"},
    };
    for (const Case& c : cases)
        copyIn(c.right, c.wrong);
    copyIn("012 troubleshooting.html", "012 Troubleshooting.html");
    // This name is wrong by an added space, not by letter case.
    copyIn("002 Free Data1.html", "002 Free Data 1.html");

    EXPECT_TRUE(KeyIconPicture().isNull());
    EXPECT_TRUE(KeyIconDownPicture().isNull());
    EXPECT_TRUE(PiggyIconPicture().isNull());
    EXPECT_TRUE(PiggyBankIconDeletePicture().isNull());
    EXPECT_TRUE(DeleteStockIcon1Picture().isNull());
    EXPECT_TRUE(TroubleshootingHelpPage().isEmpty());
    EXPECT_TRUE(FreeData1HelpPage().isEmpty());

    // The right names now go in beside the wrong ones, which takes a file system that tells the
    // two spellings apart. The pictures load without a cache reset because their misses are not
    // kept; the two texts are not asked for again, since theirs are.
    for (const Case& c : cases)
        copyIn(c.right);
    EXPECT_FALSE(KeyIconPicture().isNull());
    EXPECT_FALSE(KeyIconDownPicture().isNull());
    EXPECT_FALSE(PiggyIconPicture().isNull());
    EXPECT_FALSE(PiggyBankIconDeletePicture().isNull());
    EXPECT_FALSE(DeleteStockIcon1Picture().isNull());
}

TEST_F(ResourcesTest, FolderNamedAfterTheProgramIsPreferred)
{
    const auto lock = besideTheProgram();
    // For a program file called "demo" this gives the folder "demo Resources" next to it.
    const QString own = QCoreApplication::applicationDirPath() + "/"
                        + QFileInfo(QCoreApplication::applicationFilePath()).fileName() + " Resources";
    // The test deletes this folder later, so it must not start with one that was already there.
    ASSERT_FALSE(QFileInfo::exists(own));
    ASSERT_TRUE(QDir().mkpath(own));
    {
        QFile f(own + "/001 Introduction.html");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<html>own folder</html>");
    }
    // An empty name hands the choice of folder back to the look-up.
    SetResourceFolder(QString());
    const QString page = IntroductionHelpPage();
    // The page is already held in a string, so the folder can go before the check and is removed
    // even when that check fails.
    QDir(own).removeRecursively();
    EXPECT_EQ(page, "<html>own folder</html>");
}

// Where an installed program finds its items: each place is made in turn with its own page, and
// the first existing one in the look-up order must serve it.
TEST_F(ResourcesTest, LookUpTriesBesideTheProgramThenThePrefixThenTheDataFolders)
{
    const auto lock = besideTheProgram();
    const QString exeDir = QCoreApplication::applicationDirPath();
    const QString beside = exeDir + "/Resources";
    // The path is tidied as text: with the program in /opt/x/bin it becomes
    // /opt/x/share/kvr/Resources.
    const QString prefix = QDir::cleanPath(exeDir + "/../share/kvr/Resources");
    QTemporaryDir dataDirs;
    ASSERT_TRUE(dataDirs.isValid());
    const QString system = dataDirs.filePath("share/kvr/Resources");
    // An item already in either place would answer before its turn and spoil the order being
    // tested.
    for (const QString& folder : {beside, prefix})
        ASSERT_FALSE(QFileInfo::exists(folder)) << qPrintable(folder);
    const QByteArray oldDirs = qgetenv("XDG_DATA_DIRS");
    // The first entry names a folder that is never made, so the look-up has to go past it to the
    // second one.
    qputenv("XDG_DATA_DIRS", QFile::encodeName(dataDirs.filePath("empty") + ":" + dataDirs.filePath("share")));

    // Gives true only if the whole page was written, so a full disk shows up as a failed placement
    // and not as a wrong look-up order.
    auto place = [](const QString& folder, const QByteArray& page) {
        QDir().mkpath(folder);
        QFile f(folder + "/001 Introduction.html");
        return f.open(QIODevice::WriteOnly) && f.write(page) == page.size();
    };
    // The reset is needed before each look-up, because a text is kept after the first request even
    // when it was empty. Without it the first empty answer would come back every time.
    auto found = [] {
        ResetResourceCache();
        SetResourceFolder(QString());
        return IntroductionHelpPage();
    };
    EXPECT_EQ(found(), QString()) << "nothing placed yet";
    // The places are filled from the last in the order to the first. Each new page must therefore
    // win over those already there, which proves the precedence and not just that each place is
    // searched.
    ASSERT_TRUE(place(system, "system"));
    EXPECT_EQ(found(), "system");
    ASSERT_TRUE(place(prefix, "prefix"));
    EXPECT_EQ(found(), "prefix");
    ASSERT_TRUE(place(beside, "beside"));
    EXPECT_EQ(found(), "beside");

    QDir(beside).removeRecursively();
    QDir(exeDir + "/../share").removeRecursively();
    // qgetenv gives an empty value both for a variable that is unset and for one set to nothing,
    // and both end up unset here.
    if (oldDirs.isEmpty())
        qunsetenv("XDG_DATA_DIRS");
    else
        qputenv("XDG_DATA_DIRS", oldDirs);
}

TEST_F(ResourcesTest, CheckmarkCursorIsTheBlackTick)
{
    const QCursor cursor = CheckmarkCursor();
    EXPECT_EQ(cursor.hotSpot(), QPoint(6, 14));
    const QImage image = cursor.bitmap().toImage();
    // A cursor reads two bits per pixel: bitmap 1 with mask 1 is black, bitmap 0 with mask 1 is
    // white, and 0 with 0 lets the screen through.
    const QImage mask = cursor.mask().toImage();
    ASSERT_EQ(image.size(), QSize(16, 16));
    ASSERT_EQ(mask.size(), QSize(16, 16));
    // A set bit of the bitmap turns into opaque black in the image, and qRgb also yields full
    // opacity, so the two values can be compared directly.
    auto set = [](const QImage& img, int x, int y) { return img.pixel(x, y) == qRgb(0, 0, 0); };

    EXPECT_TRUE(set(image, 6, 14) && set(mask, 6, 14)) << "hot spot on a black pixel";
    // Short stroke at row 10, long stroke reaching the top right, the point at the bottom.
    for (int x : {1, 2, 3})
        EXPECT_TRUE(set(image, x, 10));
    for (int x : {13, 14, 15})
        EXPECT_TRUE(set(image, x, 0));
    for (int x = 4; x <= 9; ++x)
        EXPECT_TRUE(set(image, x, 14));
    // The samples above fix parts of the outline; the total over all 256 pixels catches a stray or
    // lost pixel elsewhere.
    int black = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // Mask equals image: black inside the tick, the screen everywhere else, never white.
            EXPECT_EQ(set(mask, x, y), set(image, x, y)) << x << "," << y;
            black += set(image, x, y);
        }
    // Three corners outside the tick must be clear. The fourth, top right, is left out because the
    // long stroke reaches it.
    EXPECT_TRUE(!set(mask, 0, 0) && !set(mask, 15, 15) && !set(mask, 0, 15));
    EXPECT_EQ(black, 74);

    const QCursor again = CheckmarkCursor();
    // The equal key shows that the second cursor shares the first one's bitmap instead of drawing
    // it anew.
    EXPECT_EQ(again.bitmap().cacheKey(), cursor.bitmap().cacheKey());
}

} // namespace
