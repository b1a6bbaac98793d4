// SPDX-License-Identifier: GPL-3.0-or-later
// A record loaded into a window that is already open, by whichever road (opened from the
// library, File > Open... into the front window, a drop), shows as a window started on the
// record shows it: every named control's text, visibility and colour; and so does the printed
// back page.
#include "recordkeepingfixture.h"
#include "engine/evaluation/figurekinds.h"
#include "support/pdftext.h"
#include "support/widgetlook.h"

#include "platform/printtarget.h"
#include "platform/testdoubles.h"

#include <QTimer>

namespace {

using R = SSGRecord;
using namespace recordkeeping;

enum class Road { Library, OpenIntoFront, Drop };

class LoadRoads : public RecordKeepingFixture {
protected:
    // The window as a user sees it on the tab in front and on the Analysis tab, which completes
    // the figures again.
    QStringList lookOf(ssWindow* w)
    {
        QStringList look = namedControlsOf(w->form().controls());
        showTab(w, 2);
        look << namedControlsOf(w->form().controls());
        return look;
    }

    QString printBack(ssWindow* w, const QString& name)
    {
        PdfPrintTarget& printer = pdfPrint(app->services());
        const QString path = dir.filePath(name);
        printer.setOutputPath(path);
        printer.setAccept(true);
        command(w, "FilePrintBoth");
        const QStringList pages = pdfPageTexts(path);
        return pages.value(1);
    }

    ssWindow* load(Road road, const QString& file, const QString& other)
    {
        switch (road) {
        case Road::Library:
            return openFromLibrary(storeStock(readFile(file)));
        case Road::OpenIntoFront: {
            ssWindow* w = openFile(other);
            if (!w)
                return nullptr;
            w->control<QTimer>(QStringLiteral("TimerForWindow"))->stop();
            dialogs().queuePath(file);
            command(w, "FileImportSSG");
            return w;
        }
        case Road::Drop: {
            ssWindow* w = openFile(other);
            if (!w)
                return nullptr;
            w->control<QTimer>(QStringLiteral("TimerForWindow"))->stop();
            drop(w, file);
            return w;
        }
        }
        return nullptr;
    }
};

TEST_F(LoadRoads, ARecordLoadedByAnyRoadShowsAsAWindowStartedOnIt)
{
    // Averages the user typed (shown red), quarter zoning from the preferences or thirds.
    const QString file = writeRecord(QStringLiteral("STDY.ssg"), bytesOf(figurekinds::typedRecord()));
    const QString other = writeRecord(QStringLiteral("CYC.ssg"), bytesOf(figurekinds::cyclicalRecord()));
    const std::pair<Road, const char*> roads[] = {
        {Road::Library, "library"}, {Road::OpenIntoFront, "File > Open"}, {Road::Drop, "drop"}};
    for (const char* zoning : {"", "Normal"}) {
        SCOPED_TRACE(zoning);
        app->ZoningPref = QString::fromLatin1(zoning);
        ssWindow* started = openFile(file);
        ASSERT_TRUE(started);
        started->control<QTimer>(QStringLiteral("TimerForWindow"))->stop();
        const QStringList expected = lookOf(started);
        // The averages the user typed are the user's: red, as when they were typed.
        for (const char* field : {"efAveHighPE", "efAveLowPE"})
            EXPECT_EQ(started->control<QWidget>(QString::fromLatin1(field))->palette().color(QPalette::Text).name(),
                      QStringLiteral("#ff0000"))
                << field;
        const QString expectedBack = printBack(started, QStringLiteral("started.pdf"));
        ASSERT_EQ(expectedBack.contains(QStringLiteral("25%/50%/25% Zoning")), app->ZoningPref != "Normal");
        started->close();

        for (const auto& [road, name] : roads) {
            SCOPED_TRACE(name);
            ssWindow* w = load(road, file, other);
            ASSERT_TRUE(w);
            ASSERT_EQ(w->record().line(R::TickerSymbol), "STDY");
            w->control<QTimer>(QStringLiteral("TimerForWindow"))->stop();
            QStringList shown = lookOf(w);
            if (road == Road::Library)
                // The quote date, the description and the notes are the library row's own
                // columns, which the library puts in after the load.
                for (qsizetype i = 0; i < shown.size() && i < expected.size(); ++i)
                    for (const char* own : {"efQuoteDate ", "efDescription ", "efNotes "})
                        if (shown[i].startsWith(QLatin1String(own)) && expected[i].startsWith(QLatin1String(own)))
                            shown[i] = expected[i];
            expectSameLines(shown, expected, "the loaded window's controls");
            EXPECT_EQ(printBack(w, QStringLiteral("loaded.pdf")).toStdString(), expectedBack.toStdString());
            w->state().TextHasChanged = false;
            w->close();
        }
    }
}

} // namespace
