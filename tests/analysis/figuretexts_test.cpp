// SPDX-License-Identifier: GPL-3.0-or-later
// One figure, one text on every road, driven through the controls a user touches: a loss
// year's pretax margin whether or not a row of the annual grid was ever edited, a management
// trend that cannot be computed, and the years an added year moves up the annual grid.
#include "recordkeepingfixture.h"
#include "support/pdftext.h"

#include "analysis/sswindow.h"
#include "controls/kinds/formlistbox.h"
#include "engine/core/numtext.h"
#include "engine/evaluation/formview.h"
#include "engine/record/ssgrecord.h"
#include "engine/score/scorecard.h"
#include "platform/printtarget.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <functional>

namespace {

using R = SSGRecord;
using namespace recordkeeping;

} // namespace

// Readable texts in failure messages.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace {

const QString kAnnual = QStringLiteral("lbAnnualData");
const QString kSection2 = QStringLiteral("lbSection2");
constexpr int PretaxScoreRow = 14;

SSGRecord lossRecord(const char* name)
{
    SSGRecord r;
    parseRecordText(QString::fromLatin1(readFile(QStringLiteral(KVR_FIXTURES_DIR "/losses/%1.ssg").arg(QString::fromLatin1(name)))), r);
    return r;
}

class FigureTexts : public RecordKeepingFixture {
protected:
    ssWindow* open(const SSGRecord& record)
    {
        ssWindow* w = openFile(writeRecord(record.line(R::TickerSymbol) + QStringLiteral(".ssg"), bytesOf(record)));
        if (w)
            w->control<QTimer>(QStringLiteral("TimerForWindow"))->stop();
        return w;
    }

    // A double-click on the cell of the annual grid, the text typed over it, then Return.
    void typeInAnnualGrid(ssWindow* w, int row, int column, const QString& text)
    {
        bringToFront(w);
        showTab(w, 0);
        auto* grid = w->control<FormListBox>(kAnnual);
        ASSERT_TRUE(grid);
        const QPoint at = grid->visualRect(grid->model()->index(row, column)).center();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_TRUE(editor) << "no editor opened on " << row << "," << column;
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
    }

    // The back page as "Print Page" on the Analysis tab prints it.
    QString printBackPage(ssWindow* w)
    {
        PdfPrintTarget& printer = pdfPrint(app->services());
        const QString path = dir.filePath(QStringLiteral("back.pdf"));
        printer.setOutputPath(path);
        printer.setAccept(true);
        showTab(w, 2);
        command(w, "FilePrintPage");
        return pdfPageTexts(path).join(QLatin1Char('\f'));
    }
};

// ---------------------------------------------------------------- loss years

// What section 2, the score card and the preferred-method EPS show of the pretax profits.
struct PretaxFigures {
    QStringList margins;   // the ten years and the five-year average
    QString scored;        // score row 14's value
    QString preferred;     // line 140 once the Graph tab has shown
    QString latestPretax;  // line 50

    bool operator==(const PretaxFigures&) const = default;
};

void PrintTo(const PretaxFigures& f, std::ostream* os)
{
    *os << f.margins.join(QLatin1Char(' ')).toStdString() << " | " << f.scored.toStdString() << " | "
        << f.preferred.toStdString() << " | " << f.latestPretax.toStdString();
}

TEST_F(FigureTexts, ALossYearsMarginIsTheSameBeforeAndAfterAnEditOfAnotherRow)
{
    for (const char* kind : {"cyclicalloss", "lastyearloss", "turnaround"}) {
        SCOPED_TRACE(kind);
        const SSGRecord data = lossRecord(kind);
        ssWindow* w = open(data);
        ASSERT_TRUE(w);
        const auto figures = [&] {
            PretaxFigures f;
            showTab(w, 1);
            f.preferred = w->record().line(R::PreferredEPS);
            showTab(w, 2);
            for (int i = 0; i <= 10; ++i)
                f.margins << w->view().cell(kSection2, 0, i);
            f.scored = scoreValues(w).value(PretaxScoreRow);
            f.latestPretax = w->record().annual(R::AnnualPretaxProfit, 9);
            return f;
        };
        const PretaxFigures shown = figures();

        // The oldest year's high price, a figure no margin reads.
        typeInAnnualGrid(w, 0, 1, QStringLiteral("21"));
        ASSERT_EQ(w->record().annual(R::AnnualHighPrice, 0), "21.000");
        EXPECT_EQ(figures(), shown);

        // Each year's margin is the one its net profit and tax rate give, not the data's pretax.
        for (int i = 0; i < 10; ++i) {
            const double pretax = data.value(R::AnnualNetProfit + i) / (1.0 - data.value(R::AnnualTaxRate + i) / 100.0);
            EXPECT_EQ(shown.margins.value(i), numtext::fmt(100.0 * pretax / data.value(R::AnnualSales + i), "-#.0")) << i;
        }
        EXPECT_EQ(shown.scored, numtext::fmt(numtext::num(shown.margins.value(9)), "-#.00"));
        ASSERT_NE(numtext::num(shown.preferred), 0.0);
        w->close();
    }
}

// ---------------------------------------------------------------- trends without a value

TEST_F(FigureTexts, ATrendOverARowWithoutAComputableRatioIsNMFOnTheTabThePrintAndTheCard)
{
    struct Case {
        const char* what;
        int row;
        std::function<void(SSGRecord&)> make;
    };
    const Case cases[] = {
        {"negative equity every year", 2,
         [](SSGRecord& r) {
             for (int i = 0; i < R::Years; ++i) {
                 r.setAnnual(R::AnnualDebt, i, QStringLiteral("50"));
                 r.setAnnual(R::AnnualSharesOutstanding, i, QStringLiteral("100"));
                 r.setAnnual(R::AnnualBookValue, i, QStringLiteral("-5.00"));
             }
         }},
        {"no sales in any year", 0,
         [](SSGRecord& r) {
             for (int i = 0; i < R::Years; ++i)
                 r.setAnnual(R::AnnualSales, i, QStringLiteral("0"));
         }},
    };
    const char* captions[] = {"% Pretax Profit", "Return on Equity", "% Debt to Equity"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SSGRecord record = sampleRecord();
        c.make(record);
        ssWindow* w = open(record);
        ASSERT_TRUE(w);

        showTab(w, 2);
        EXPECT_EQ(w->view().cell(kSection2, c.row, 10), "NMF");
        EXPECT_EQ(w->view().cell(kSection2, c.row, 11), "NMF");

        // The printed row: ten years, the average and the trend, each "NMF".
        const QString page = printBackPage(w);
        QString printed;
        for (const QString& line : page.split(QLatin1Char('\n')))
            if (line.contains(QString::fromLatin1(captions[c.row])) && line.contains(QStringLiteral("NMF")))
                printed = line;
        EXPECT_EQ(printed.count(QStringLiteral("NMF")), 12) << printed.toStdString() << "\n" << page.toStdString();
        for (const char* word : {"UP", "DOWN", "FLAT"})
            EXPECT_FALSE(printed.contains(QString::fromLatin1(word))) << printed.toStdString();

        const QStringList values = scoreValues(w);
        EXPECT_EQ(values.value(32 + c.row), "NMF");
        EXPECT_EQ(w->control<FormListBox>(QStringLiteral("lbKVRscore"))->cell(32 + c.row, 7), "0");
        w->close();
    }
}

// ---------------------------------------------------------------- an added year

TEST_F(FigureTexts, AnAddedYearShowsTheMovedYearsAsTheGridShowedThem)
{
    SSGRecord record = sampleRecord();
    record.setAnnual(R::AnnualDividend, 8, QStringLiteral("0.505"));
    record.setAnnual(R::AnnualDividend, 9, QStringLiteral("1.027"));
    record.setAnnual(R::AnnualEPS, 9, QStringLiteral("2.8"));
    record.setAnnual(R::AnnualSales, 9, QStringLiteral("1,900"));
    ssWindow* w = open(record);
    ASSERT_TRUE(w);
    showTab(w, 0);
    ASSERT_EQ(w->view().cell(kAnnual, 8, 4), ".505");
    QList<QStringList> before;
    for (int row = 0; row < R::Years; ++row) {
        QStringList cells;
        for (int column = 1; column <= 9; ++column)
            cells << w->view().cell(kAnnual, row, column);
        before << cells;
    }

    command(w, "DataAdd1Year");

    for (int row = 0; row < R::Years - 1; ++row)
        for (int column = 1; column <= 9; ++column)
            EXPECT_EQ(w->view().cell(kAnnual, row, column), before[row + 1][column - 1]) << row << "," << column;
    EXPECT_EQ(w->view().cell(kAnnual, 7, 4), ".505");
    EXPECT_EQ(w->view().cell(kAnnual, 8, 4), "1.027");
    EXPECT_EQ(w->view().cell(kAnnual, 8, 3), "2.80");
    EXPECT_EQ(w->view().cell(kAnnual, 8, 6), "1900.000");
    for (int column = 1; column <= 9; ++column)
        EXPECT_EQ(w->view().cell(kAnnual, 9, column), "") << column;
}

} // namespace
