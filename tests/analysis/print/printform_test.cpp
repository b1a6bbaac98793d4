// SPDX-License-Identifier: GPL-3.0-or-later
// Both pages of a fixture record printed from the real analysis form: the form is filled by
// the record conversions and the evaluation as the window fills it, the print handlers are
// bound on the form, and the pages are printed to a PDF and read back.
#include "printfixture.h"
#include "support/analysisformhost.h"

#include "engine/conversions/conversions.h"
#include "engine/evaluation/evaluation.h"
#include "analysis/figuresettings.h"
#include "analysis/graph/graphdata.h"
#include "engine/core/numtext.h"
#include "platform/printtarget.h"

#include <QComboBox>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using R = SSGRecord;

// The fixture replays the window's path on the real form: handlers bound, form built, record
// parsed and converted into the form, evaluation run, figures completed. What SetUp leaves in the
// form, `state` and `record` is what the tests print, either through a handler to the PDF in `dir`
// or straight onto a RecordedPage.
struct FormPrint : ::testing::Test {
    AnalysisFormHost host;
    SSGRecord record;
    PageState state;
    AnalysisWindowOps ops;
    std::unique_ptr<Evaluation> eval;
    QTemporaryDir dir;
    PdfPrintTarget target;
    QString settings;

    // Builds a new context on each call, over the fixture's own form, record and state, so the
    // pages see whatever the form holds at that moment. Its clock is fixed by PageState at 10:30
    // on 15 March 2024. The exchange text is looked up when asked for, and is empty when the popup
    // is not found or has no selection.
    TwoPageContext pages()
    {
        FormView& form = *host.view;
        TwoPageContext c = state.context(form, record);
        c.exchangeText = [this] {
            auto* m = host.form->find<QComboBox>(QStringLiteral("pmExchange"));
            return m && m->currentIndex() >= 0 ? m->currentText() : QString();
        };
        return c;
    }

    void SetUp() override
    {
        BindTwoPagePrintHandlers(host.host, [this](const std::function<void(PrintCommandContext&)>& run) {
            PrintCommandContext c{target, &host.window, settings};
            // The context is made inside the callback, so a command that never asks for its pages
            // never builds one.
            c.withPages = [this](const std::function<void(const TwoPageContext&)>& page) {
                TwoPageContext p = pages();
                page(p);
            };
            run(c);
        });
        host.build(false);
        target.setOutputPath(dir.filePath(QStringLiteral("form.pdf")));

        QFile f(QStringLiteral(KVR_FIXTURES_DIR "/print/acme.ssg"));
        // A fatal failure here ends SetUp, and GoogleTest then skips the test body, so no test
        // runs on an unparsed record.
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        parseRecordText(QString::fromUtf8(f.readAll()), record);
        FormView& form = *host.view;
        // The conversions work on a state of their own; just the three plot fields copied below
        // reach the state that the evaluation and the pages use.
        AnalysisState st;
        ConversionContext cx{st};
        // A fixed day keeps whatever the conversions derive from today the same on every run.
        cx.today = QDate(2024, 3, 15);
        SSGdataToCompany(record, form, cx);
        SSGdataToAnnual(record, form, cx);
        SSGdataToQuarterly(record, form, cx, false);
        SSGdatatoLastQuarter(record, form, cx);
        state.DontPlot = st.DontPlot;
        state.numQtrs = st.numQtrs;
        state.plotqtrs = st.plotqtrs;
        form.setText(QStringLiteral("efProjEPS"), record.line(R::EstHighEPS));
        // This growth rate is the 1.12 in the projected EPS test; changing it here means changing
        // the expected value there.
        form.setText(QStringLiteral("EstEPSGrowth"), QStringLiteral("12.00"));
        form.setText(QStringLiteral("EstSalesGrowth"), QStringLiteral("8.50"));
        form.setText(QStringLiteral("stDate"), QStringLiteral("3/15/2024"));
        form.setText(QStringLiteral("efPreparer"), QStringLiteral("Ann Lee"));
        state.plotWidth = 600;
        state.plotHeight = 420;
        eval = std::make_unique<Evaluation>(form, record, state, ops);
        // The evaluation reads the graph's EPS as the window hands it over.
        eval->readGraphEps(&state.ThePlot.eYvalue);
        eval->FillSection2();
        eval->FillSection3();
        eval->CompleteSection3();
        // The figures the window completes before it prints.
        FigureSteps steps{record, form, state, state.ThePlot, *eval,
                          [this](const std::function<void(ConversionContext&)>& run) {
                              // Unlike the conversions above, those run while completing the
                              // figures work directly on the shared state, so what they set there
                              // is seen by the pages.
                              ConversionContext cx{state};
                              cx.today = QDate(2024, 3, 15);
                              run(cx);
                          },
                          [this, &form] { PlotSemiLog(state.ThePlot, record, form, state, state.app); }};
        // Runs last because the steps refer to the evaluation, the filled form and the plot
        // prepared above.
        CompleteFigures(steps);
    }

    QStringList pdfPages() const { return pdfPageTexts(target.outputPath()); }
    // Runs a control's handler by its method name, with no sender and a blank event, so no mouse
    // position or widget state takes part.
    void press(const char* method)
    {
        FormEvent e;
        host.host.invoke(QString::fromLatin1(method), nullptr, e);
    }
};

TEST_F(FormPrint, TheReportsTabsButtonsPrintTheirPagesOfTheFormsTexts)
{
    press("BevelButton3_Action");
    QStringList pages = pdfPages();
    ASSERT_EQ(pages.size(), 2);
    // Text read back from a PDF may have one or two spaces between name and ticker, so both
    // spellings pass.
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Acme Tools Corp  (ACM)")) || pages[0].contains(QStringLiteral("Acme Tools Corp (ACM)")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Recent Quarterly Results")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Current Price = $42.10")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("52 Week Range = $30.00 to $45.00")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("A.  CALCULATED HIGH PRICE - 5 YEARS")) ||
                pages[1].contains(QStringLiteral("A. CALCULATED HIGH PRICE - 5 YEARS")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("C. BUY/HOLD/SELL ZONES")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("Compounded Annual Return")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("Prepared by: Ann Lee")));

    for (const char* front : {"bbPrintReports_Action", "Canvas1_MouseDown"}) {
        // Without removing the last job's file, a handler that printed nothing would still pass on
        // the old PDF.
        QFile::remove(target.outputPath());
        press(front);
        pages = pdfPages();
        ASSERT_EQ(pages.size(), 1) << front;
        EXPECT_TRUE(pages[0].contains(QStringLiteral("Share Data"))) << front;
    }
    for (const char* back : {"BevelButton2_Action", "Canvas2_MouseDown"}) {
        QFile::remove(target.outputPath());
        press(back);
        pages = pdfPages();
        ASSERT_EQ(pages.size(), 1) << back;
        EXPECT_TRUE(pages[0].contains(QStringLiteral("PRICE & EARNINGS HISTORY"))) << back;
    }
}

TEST_F(FormPrint, PrintingTheFrontPageWritesTheProjectedEpsAndTheGrowthCaptionsIntoTheForm)
{
    TwoPageContext c = pages();
    RecordedPage page;
    // Painting on a recorded page skips the dialog and the PDF; the checks that follow are on what
    // PrintGraph writes back into the form and the state.
    page.paint([&](PrintSurface& g) { PrintGraph(c, &g); });
    EXPECT_TRUE(host.view->text(QStringLiteral("HistoricalEPS")).startsWith(QStringLiteral("(3) Historical EPS Growth = ")));
    EXPECT_TRUE(host.view->text(QStringLiteral("HistoricalSales")).startsWith(QStringLiteral("(1) Historical Sales Growth = ")));
    // Basis 0: the last fiscal year's EPS grown 12% a year over five years.
    const double eps10 = state.ThePlot.eYvalue[10];
    // The factor is 1.12 to the fifth, about 1.7623, so a last EPS of 2.00 would give 3.52. This
    // replaces the record's high EPS estimate that SetUp put in the field.
    EXPECT_EQ(host.view->text(QStringLiteral("efProjEPS")), numtext::fmt(eps10 * std::pow(1.12, 5), QStringLiteral("-#.00")));
    EXPECT_EQ(state.lastyearnumplotted, 10.0f);
    EXPECT_EQ(state.lastepsplotted, eps10);
    EXPECT_EQ(state.sScaleFactor, 100);
    EXPECT_EQ(state.cScaleFactor, 1);
}

TEST_F(FormPrint, PrintedHistoryRowsAreTheGridsTexts)
{
    TwoPageContext c = pages();
    RecordedPage page;
    page.paint([&](PrintSurface& g) { PrintBack(c, g); });
    for (int r = 0; r < 5; ++r) {
        const QString year = host.view->cell(QStringLiteral("ssGrid"), r, 0);
        ASSERT_FALSE(year.isEmpty());
        // The year stands in section 2's headings too; its history row is below 180.
        const auto rows = page.find(PrintOp::Text, [&](const PrintOp& o) { return o.text == year && o.y1 > 180; });
        // Exactly one match is required before rows[0] is read; none would make that access
        // invalid, and two would leave the row in doubt.
        ASSERT_EQ(rows.size(), 1u) << year.toStdString();
        // Rows are 11 points apart: the first grid row is on baseline 209, the fifth on 253.
        EXPECT_EQ(rows[0]->y1, 140 + 58 + (r + 1) * 11);
        EXPECT_EQ(rows[0]->x1, 45);
    }
}

} // namespace
