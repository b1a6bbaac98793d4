// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/resources.h"

#include <QBitmap>
#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPixmap>
#include <QStandardPaths>

#include <array>
#include <optional>

// The catalogue: accessor name and the delivered file's exact name.
#define KVR_PICTURES(X)                                                  \
    X(BackDownPicture, "backdown.gif")                                   \
    X(BackOnPicture, "backon.gif")                                       \
    X(BackOffPicture, "backoff.gif")                                     \
    X(LibrarySelectionPicture, "LibrarySelection.tif")                   \
    X(CheckmarkPicture, "checkmark.png")                                 \
    X(COreportPicture, "COreport.jpg")                                   \
    X(GraphPagePicture, "graphpage.jpg")                                 \
    X(AnalysisPagePicture, "analysispage.jpg")                           \
    X(PertPagePicture, "pertpage.jpg")                                   \
    X(PlusOffPicture, "plus_off.png")                                    \
    X(PlusOnPicture, "plus_on.png")                                      \
    X(PlusGhostPicture, "plus_ghost.png")                                \
    X(MinusOffPicture, "minus_off.png")                                  \
    X(MinusOnPicture, "minus_on.png")                                    \
    X(MinusGhostPicture, "minus_ghost.png")                              \
    X(LibraryPicture, "library.png")                                     \
    X(PlaylistPicture, "playlist.png")                                   \
    X(InvestPortIconPicture, "InvestPortIcon.png")                       \
    X(PortfolioCasePicture, "portfoliocase.png")                         \
    X(PiggyIconPicture, "Piggyicon.png")                                 \
    X(PortfolioCaseDeletePicture, "portfoliocase_delete.png")            \
    X(PiggyBankIconDeletePicture, "PiggyBankIcon_delete.png")            \
    X(DeleteStockIcon1Picture, "DeleteStockicon1.png")                   \
    X(KVRToolbarIconPicture, "KVR_toolbar_icon.png")                     \
    X(CARToolbarIconPicture, "CAR_toolbar_icon.png")                     \
    X(PARToolbarIconPicture, "PAR_toolbar_icon.png")                     \
    X(GlobeIconPicture, "GlobeIcon.png")                                 \
    X(QuoteIconPicture, "QuoteIcon.png")                                 \
    X(PrinterIconPicture, "PrinterIcon.png")                             \
    X(PencilOffPicture, "pencil_off.png")                                \
    X(PencilOnPicture, "pencil_on.png")                                  \
    X(PaintBucketOnPicture, "paintbucket_on.png")                        \
    X(PaintBucketOffPicture, "paintbucket_off.png")                      \
    X(KeyIconPicture, "keyicon.png")                                     \
    X(KeyIconDownPicture, "Keyicon_down.png")                            \
    X(MACCheckmarkPicture, "MACcheckmark.png")                           \
    X(WINCheckmarkPicture, "WINcheckmark.png")                           \
    X(WINCheckmarkDownPicture, "WINcheckmark_down.png")                  \
    X(KVR4iconPicture, "KVR4icon.png")                                   \
    X(CloseWidgetPicture, "closewidget.png")                             \
    X(CloseWidgetHoverPicture, "closewidget_hover.png")                  \
    X(CloseWidgetClickedPicture, "closewidget_clicked.png")              \
    X(OrangeArrowPicture, "OrangeArrow.png")                             \
    X(OrangeArrowPressedPicture, "OrangeArrow_pressed.png")              \
    X(ZacksLogoPicture, "ZacksLogo.jpg")

// The list applies X to one accessor name and file name at a time, so each expansion below decides
// what an entry becomes. The enum, the file table and the accessors all come from the same list
// and cannot get out of step; a new entry needs only its declaration in the header besides.
#define KVR_TEXTS(X)                                                     \
    X(IntroductionHelpPage, "001 Introduction.html")                     \
    X(HelpHelpPage, "002 Help.html")                                     \
    X(KeyFeaturesHelpPage, "001 Key Features.html")                      \
    X(FreeDataHelpPage, "002 Free Data.html")                            \
    X(SystemRequirementsHelpPage, "001 System Requirements.html")        \
    X(InstallationHelpPage, "002 Installation.html")                     \
    X(UpdatesHelpPage, "003 Updates.html")                               \
    X(AnalysisHelpPage, "001 Analysis.html")                             \
    X(StockAnalysisHelpPage, "003 Stock Analysis.html")                  \
    X(DataImportHelpPage, "004 Data Import.html")                        \
    X(TroubleshootingHelpPage, "012 troubleshooting.html")               \
    X(CashflowHelpPage, "005 cashflow.html")                             \
    X(KVRPreferencesHelpPage, "001 KVRPreferences.html")                 \
    X(FreeData1HelpPage, "002 Free Data1.html")                          \
    X(PrintingHelpPage, "007 Printing.html")                             \
    X(StockClubsHelpPage, "008 Stock Clubs.html")                        \
    X(SupportHelpPage, "009 Support.html")                               \
    X(AnnualReportsHelpPage, "010 Annual Reports.html")                  \
    X(VersionHistoryHelpPage, "001 Version History.html")                \
    X(KnownLimitationsHelpPage, "002 Known Limitations.html")            \
    X(AboutTavrinSoftwareHelpPage, "001 About Tavrin Software.html")     \
    X(TavrinWebsiteHelpPage, "002 Tavrin Website.html")                  \
    X(BlankTemplateHtml, "blankTemplate.html")                           \
    X(ItemTemplateHtml, "itemTemplate.html")                             \
    X(StockSymbolsText, "StockSymbols.txt")                              \
    X(KVRIndustriesText, "KVRindustries.txt")                            \
    X(CorvaneTickersText, "corvanetickers.txt")

namespace {

#define KVR_ENUM(name, file) name,
// Count follows the last entry, so it equals the number of entries and sizes both the file table
// and the cache arrays. For pictures, BackDownPicture is 0, BackOnPicture is 1, and so on in list
// order.
enum class Pic { KVR_PICTURES(KVR_ENUM) Count };
enum class Txt { KVR_TEXTS(KVR_ENUM) Count };
#undef KVR_ENUM

#define KVR_FILE(name, file) file,
// File names indexed by enum value: pictureFiles[size_t(Pic::BackOnPicture)] is "backon.gif",
// because both expansions walk the list in the same order.
constexpr std::array<const char*, size_t(Pic::Count)> pictureFiles = {KVR_PICTURES(KVR_FILE)};
constexpr std::array<const char*, size_t(Txt::Count)> textFiles = {KVR_TEXTS(KVR_FILE)};
#undef KVR_FILE

// The check-mark cursor record: 16 image rows, 16 mask rows (big-endian words, leftmost pixel
// in the top bit), then the hot spot as vertical, horizontal.
constexpr unsigned char checkmarkCursorRecord[68] = {
    0x00, 0x07, 0x00, 0x0E, 0x00, 0x0E, 0x00, 0x1C, 0x00, 0x1C, 0x00, 0x3C, 0x00, 0x38, 0x00, 0x78,
    0x00, 0x70, 0x00, 0xF0, 0x70, 0xF0, 0x78, 0xE0, 0x3D, 0xE0, 0x1F, 0xE0, 0x0F, 0xC0, 0x07, 0xC0,
    0x00, 0x07, 0x00, 0x0E, 0x00, 0x0E, 0x00, 0x1C, 0x00, 0x1C, 0x00, 0x3C, 0x00, 0x38, 0x00, 0x78,
    0x00, 0x70, 0x00, 0xF0, 0x70, 0xF0, 0x78, 0xE0, 0x3D, 0xE0, 0x1F, 0xE0, 0x0F, 0xC0, 0x07, 0xC0,
    0x00, 0x0E, 0x00, 0x06,
};

// Everything loaded so far, indexed by Pic and Txt. Pictures carry no flag of their own because a
// null pixmap already marks an empty slot. A text needs one, since an empty string may be a file
// that failed to open or one with nothing in it.
struct Cache {
    std::array<QPixmap, size_t(Pic::Count)> pictures;
    std::array<QString, size_t(Txt::Count)> texts;
    std::array<bool, size_t(Txt::Count)> textTried{};
    std::optional<QCursor> cursor;
    bool cursorTried = false;
};

// The cache is a local static, so it is built at the first accessor call and not during program
// start-up. The reference lets callers change the one shared instance.
Cache& cache()
{
    static Cache c;
    return c;
}

// Empty means no override. SetResourceFolder writes through this reference and resourceFolder
// reads it at each load.
QString& folderOverride()
{
    static QString folder;
    return folder;
}

// Works out the folder anew for each load from disk; the result is not kept. Candidates are tried
// in order and the first existing directory wins, so a folder beside the program takes precedence
// over an installed one.
QString resourceFolder()
{
    // An override is taken as it stands, without a test that it exists. With a wrong folder the
    // loads fail and nothing falls back to the usual places.
    if (!folderOverride().isEmpty())
        return folderOverride();
    // Beside the program first (the build folder, a folder copied whole), then the data folder of
    // an installed prefix, wherever that prefix was moved, then the system's data folders.
    const QString exeDir = QCoreApplication::applicationDirPath();
    QString exeName = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    // Only a lower-case ".exe" is cut, so "kvr.exe" and "kvr" both lead to "kvr Resources".
    if (exeName.endsWith(QLatin1String(".exe")))
        exeName.chop(4);
    const QString beside = exeDir + QLatin1String("/Resources");
    // cleanPath resolves the ".." textually: "/opt/x/bin" gives "/opt/x/share/kvr/Resources". The
    // path is relative to the executable, which is why the prefix can be moved.
    for (const QString& folder : {exeDir + QLatin1Char('/') + exeName + QLatin1String(" Resources"), beside,
                                  QDir::cleanPath(exeDir + QLatin1String("/../share/kvr/Resources"))})
        if (QFileInfo(folder).isDir())
            return folder;
    const QString installed =
        QStandardPaths::locate(QStandardPaths::GenericDataLocation, QStringLiteral("kvr/Resources"),
                               QStandardPaths::LocateDirectory);
    // When no candidate exists the path beside the program is returned all the same, so callers
    // get a usable path string and the failure shows up later as a null pixmap or an empty text.
    return installed.isEmpty() ? beside : installed;
}

// The file name is joined as given: no subfolders, letter case as catalogued.
QString resourcePath(const char* file)
{
    return resourceFolder() + QLatin1Char('/') + QString::fromUtf8(file);
}

// Returns a copy of the slot, which shares its pixel data with the cache; a caller that paints on
// its copy detaches it and leaves the cached picture as it was.
QPixmap picture(Pic item)
{
    QPixmap& slot = cache().pictures[size_t(item)];
    // The slot's own null state decides whether to load, so a failed load leaves it null and the
    // next call builds the path again.
    if (slot.isNull())
        slot = QPixmap(resourcePath(pictureFiles[size_t(item)]));
    return slot;
}

// Gives the cached text, or an empty string when the file could not be opened. That empty result
// stays until ResetResourceCache clears the flag, even if the file appears in the meantime.
QString text(Txt item)
{
    Cache& c = cache();
    const size_t i = size_t(item);
    if (!c.textTried[i]) {
        // The flag goes up before the load, so a failed read is not repeated.
        c.textTried[i] = true;
        QFile file(resourcePath(textFiles[i]));
        if (file.open(QIODevice::ReadOnly))
            c.texts[i] = QString::fromUtf8(file.readAll());
    }
    return c.texts[i];
}

// Builds a cursor from a 68-byte record: image at bytes 0 to 31, mask at 32 to 63, hot spot at 64
// to 67. The record must have the full length, as nothing here checks it.
QCursor makeCursor(const unsigned char* record)
{
    const QSize size(16, 16);
    // Format_Mono takes the top bit as the leftmost pixel, matching the record. A row is two
    // bytes, so the first row, 0x00 0x07, sets the three rightmost pixels.
    const QBitmap image = QBitmap::fromData(size, record, QImage::Format_Mono);
    // The mask starts after 16 rows of 2 bytes. Qt draws a pixel black where image and mask are
    // both 1 and leaves it transparent where both are 0; with the two halves alike, the check mark
    // is black on a transparent ground.
    const QBitmap mask = QBitmap::fromData(size, record + 32, QImage::Format_Mono);
    // The vertical value comes first in the record, while QCursor takes x first. Bytes 0x00 0x0E
    // give y 14, and 0x00 0x06 give x 6.
    const int hotY = qint16((record[64] << 8) | record[65]);
    const int hotX = qint16((record[66] << 8) | record[67]);
    return QCursor(image, mask, hotX, hotY);
}

} // namespace

// Affects later loads only: items already cached keep coming from the former folder until
// ResetResourceCache is called.
void SetResourceFolder(const QString& folder)
{
    folderOverride() = folder;
}

// Clears pictures, texts, cursor and flags together, but leaves a folder override in force. Copies
// already handed out stay valid, because they hold their own share of the data.
void ResetResourceCache()
{
    cache() = Cache{};
}

#define KVR_PICTURE_ACCESSOR(name, file) QPixmap name() { return picture(Pic::name); }
// Expands to one public function per entry, each passing its own enum value to picture().
KVR_PICTURES(KVR_PICTURE_ACCESSOR)
#undef KVR_PICTURE_ACCESSOR

#define KVR_TEXT_ACCESSOR(name, file) QString name() { return text(Txt::name); }
KVR_TEXTS(KVR_TEXT_ACCESSOR)
#undef KVR_TEXT_ACCESSOR

QCursor CheckmarkCursor()
{
    Cache& c = cache();
    // Built at the first call and then reused; the flag is what keeps later calls from making the
    // bitmaps again.
    if (!c.cursorTried) {
        c.cursorTried = true;
        c.cursor = makeCursor(checkmarkCursorRecord);
    }
    return c.cursor.value_or(QCursor());
}
