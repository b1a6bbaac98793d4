// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Named resources: every delivered picture, help page, HTML template and data file, and the
// check-mark cursor, each behind an accessor of its own. The first call loads the item from the
// resources folder; later calls hand back the cached item without touching the disk.
//
// Pictures: a null QPixmap means "did not load"; a missing picture is looked for again on the
// next call, a loaded one is the same shared QPixmap (same cacheKey()) for the rest of the run.
// Texts (UTF-8) and the cursor are attempted once per run, whatever the outcome.
// Only the GUI thread calls these; the cache has no lock.

#include <QString>

class QPixmap;
class QCursor;

// Resource folder: "<exe name less .exe> Resources" beside the executable, else "Resources" beside
// it, else "../share/kvr/Resources" from the executable's folder (an installed prefix), else
// "kvr/Resources" in the first of the system's data folders (XDG_DATA_HOME, XDG_DATA_DIRS) that has it.
// SetResourceFolder overrides the look-up (tests, tools); an empty folder restores it.
void SetResourceFolder(const QString& folder);
// Forgets every loaded item and every first-use flag. Tests only.
void ResetResourceCache();

// Pictures
QPixmap BackDownPicture();
QPixmap BackOnPicture();
QPixmap BackOffPicture();
QPixmap LibrarySelectionPicture();
QPixmap CheckmarkPicture();
QPixmap COreportPicture();
QPixmap GraphPagePicture();
QPixmap AnalysisPagePicture();
QPixmap PertPagePicture();
QPixmap PlusOffPicture();
QPixmap PlusOnPicture();
QPixmap PlusGhostPicture();
QPixmap MinusOffPicture();
QPixmap MinusOnPicture();
QPixmap MinusGhostPicture();
QPixmap LibraryPicture();
QPixmap PlaylistPicture();
QPixmap InvestPortIconPicture();
QPixmap PortfolioCasePicture();
QPixmap PiggyIconPicture();
QPixmap PortfolioCaseDeletePicture();
QPixmap PiggyBankIconDeletePicture();
QPixmap DeleteStockIcon1Picture();
QPixmap KVRToolbarIconPicture();
QPixmap CARToolbarIconPicture();
QPixmap PARToolbarIconPicture();
QPixmap GlobeIconPicture();
QPixmap QuoteIconPicture();
QPixmap PrinterIconPicture();
QPixmap PencilOffPicture();
QPixmap PencilOnPicture();
QPixmap PaintBucketOnPicture();
QPixmap PaintBucketOffPicture();
QPixmap KeyIconPicture();
QPixmap KeyIconDownPicture();
QPixmap MACCheckmarkPicture();
QPixmap WINCheckmarkPicture();
QPixmap WINCheckmarkDownPicture();
QPixmap KVR4iconPicture();
QPixmap CloseWidgetPicture();
QPixmap CloseWidgetHoverPicture();
QPixmap CloseWidgetClickedPicture();
QPixmap OrangeArrowPicture();
QPixmap OrangeArrowPressedPicture();
QPixmap ZacksLogoPicture();

// Help pages, in the order of the help window's topic list
QString IntroductionHelpPage();
QString HelpHelpPage();
QString KeyFeaturesHelpPage();
QString FreeDataHelpPage();
QString SystemRequirementsHelpPage();
QString InstallationHelpPage();
QString UpdatesHelpPage();
QString AnalysisHelpPage();
QString StockAnalysisHelpPage();
QString DataImportHelpPage();
QString TroubleshootingHelpPage();
QString CashflowHelpPage();
QString KVRPreferencesHelpPage();
QString FreeData1HelpPage();
QString PrintingHelpPage();
QString StockClubsHelpPage();
QString SupportHelpPage();
QString AnnualReportsHelpPage();
QString VersionHistoryHelpPage();
QString KnownLimitationsHelpPage();
QString AboutTavrinSoftwareHelpPage();
QString TavrinWebsiteHelpPage();

// HTML templates of the news reader's item page
QString BlankTemplateHtml();
QString ItemTemplateHtml();   // holds "$$$item$$$" and "$$$link$$$"

// Data files of the symbol database
QString StockSymbolsText();
QString KVRIndustriesText();
QString CorvaneTickersText();

// The check-mark cursor: 16 x 16, hot spot x 6, y 14
QCursor CheckmarkCursor();
