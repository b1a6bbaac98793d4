// SPDX-License-Identifier: GPL-3.0-or-later
// The completion without a window gives, for every kind of record and every entry of the
// user's, the record a window opened on the same file exports after the same entries.
#include "recordkeepingfixture.h"
#include "engine/evaluation/figurekinds.h"

#include "analysis/figuresettings.h"
#include "engine/record/recordcodes.h"
#include "engine/record/recordfile.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <functional>

namespace {

using R = SSGRecord;
using namespace recordkeeping;
using namespace figurekinds;

// Runs each record through two roads and compares the results line by line: a real analysis window
// that opens, takes the entries and exports, and CompleteStockFigures, which has no window. Each
// case holds a function that makes the record and the user's entries in two forms, as
// FigureEntries for the completion and as clicks for the window, and the two forms must say the
// same thing. Both roads start from the same bytes. The version stamp and the sector are set on
// the completed record just before the comparison.
struct Case {
    const char* name;
    std::function<SSGRecord()> record;
    FigureEntries entries;
    // The same entries made through the window's controls.
    std::function<void(class CompletionRoads&, ssWindow*)> enter;
};

class CompletionRoads : public RecordKeepingFixture {
public:
    // The same k picks the button here and is the projectionType in basisEntries, which keeps both
    // roads on one basis. The button's tab is brought up before the click, and tab 0 is shown
    // again afterwards.
    void basis(ssWindow* w, int k)
    {
        showTab(w, 1);
        QTest::mouseClick(w->control<QAbstractButton>(QStringLiteral("rbprojection"), k), Qt::LeftButton);
        showTab(w, 0);
    }
    // A click on the heading of the management table's year column `column`.
    void leaveOutByHeading(ssWindow* w, int column)
    {
        showTab(w, 2);
        QHeaderView* headings = w->control<FormListBox>(QStringLiteral("lbSection2"))->horizontalHeader();
        // The point is the middle of the heading, in viewport coordinates: a section at 200 that
        // is 60 wide is clicked at x = 230. The click goes to the viewport because that is the
        // widget of a header view that receives the mouse.
        QTest::mouseClick(headings->viewport(), Qt::LeftButton, {},
                          QPoint(headings->sectionViewportPosition(column) + headings->sectionSize(column) / 2, headings->height() / 2));
        // The flags run one ahead of the table's columns, so column 7 sets DontPlot[8]. This check
        // shows that the click took effect before anything is compared.
        ASSERT_TRUE(w->state().DontPlot[size_t(column + 1)]);
        showTab(w, 0);
    }
    void weighted(ssWindow* w)
    {
        showTab(w, 2);
        command(w, "WeightedEPS");
        showTab(w, 0);
    }
};

FigureEntries basisEntries(int k)
{
    FigureEntries e;
    e.projectionType = k;
    return e;
}

FigureEntries headingEntries(int column)
{
    FigureEntries e;
    // Uses the same shift by one as DontPlot in leaveOutByHeading; the two must change together.
    e.headingLeftOut[size_t(column + 1)] = true;
    return e;
}

// The P/E grid leaves a year out in the record's flags.
SSGRecord gridYearLeftOut()
{
    SSGRecord r = cyclicalRecord();
    r.setLine(R::AnnualDontPlot + 7, QStringLiteral("1"));
    return r;
}

FigureEntries weightedEntries()
{
    FigureEntries e;
    e.weighted = true;
    return e;
}

TEST_F(CompletionRoads, TheCompletionGivesTheRecordTheWindowExports)
{
    // Empty braces in the third place mean default entries, and in the fourth an empty function,
    // so nothing is done in the window.
    const Case cases[] = {
        {"service record", serviceRecord, {}, {}},
        {"typed averages", typedRecord, {}, {}},
        {"weighted", serviceRecord, weightedEntries(), [](CompletionRoads& t, ssWindow* w) { t.weighted(w); }},
        {"never analysed", unanalysedRecord, {}, {}},
        {"zero EPS, last year", pennyRecord, {}, {}},
        {"zero EPS, last quarter", pennyRecord, basisEntries(1), [](CompletionRoads& t, ssWindow* w) { t.basis(w, 1); }},
        {"zero EPS, trend", pennyRecord, basisEntries(2), [](CompletionRoads& t, ssWindow* w) { t.basis(w, 2); }},
        {"zero EPS, last 4 quarters", pennyRecord, basisEntries(3), [](CompletionRoads& t, ssWindow* w) { t.basis(w, 3); }},
        {"last year a loss", lastYearLossRecord, {}, {}},
        {"cyclical", cyclicalRecord, {}, {}},
        {"heading year left out", cyclicalRecord, headingEntries(7), [](CompletionRoads& t, ssWindow* w) { t.leaveOutByHeading(w, 7); }},
        {"P/E grid year left out", gridYearLeftOut, {}, {}},
        {"sample", [] { return fixtureRecord("sample.ssg"); }, {}, {}},
        {"unsettled", unsettledRecord, {}, {}},
        {"mixed line ends, no fiscal year", [] { return fixtureRecord("mixedlineends.ssg"); }, {}, {}},
        {"LF lines, bytes not UTF-8", [] { return fixtureRecord("lfbytesnotutf8.ssg"); }, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray bytes = recordBytes(c.record());
        const QString file = writeRecord(QStringLiteral("in.ssg"), bytes);
        ssWindow* w = openFile(file);
        ASSERT_TRUE(w);
        // With the timer stopped, its ticks cannot run between the entries and the export.
        w->control<QTimer>(QStringLiteral("TimerForWindow"))->stop();
        // An empty std::function tests false here; calling it would throw.
        if (c.enter)
            c.enter(*this, w);
        const QString exported = QString::fromUtf8(readFile(exportAs(w, QStringLiteral("out.ssg"))));
        w->close();

        std::unique_ptr<StockFigures> f = CompleteStockFigures(RecordOfText(QString::fromUtf8(bytes)), c.entries, CurrentFigureSettings());
        // What an export writes besides the figures.
        f->record.setLine(R::VersionStamp, versionStampText());
        // The sector comes from the completed form and not from the record's own line, which may
        // hold something else.
        f->record.setLine(R::Sector, f->form.text(QStringLiteral("efSector")));
        // An empty text means that no line differs; otherwise the differing lines are printed with
        // the case's name.
        EXPECT_EQ(differingLines(recordText(f->record), exported), "");
    }
}

} // namespace

