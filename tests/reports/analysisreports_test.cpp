// SPDX-License-Identifier: GPL-3.0-or-later
// The analysis window's one-page reports: the company data sheet, the quarterly performance
// report, the data-graph print and the price-chart print, drawn from the form as it stands,
// and their commands printing to a PDF through the printer dialog.
#include "reportfixture.h"
#include "support/analysisformhost.h"
#include "support/pdftext.h"

#include "engine/evaluation/memoryformview.h"
#include "controls/kinds/formlistbox.h"
#include "platform/printtarget.h"
#include "reports/analysisreports.h"

#include <QFile>
#include <QPageLayout>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Checks the analysis reports to the point: position, size, font and colour of what they draw. The
// drawing functions paint onto a RecordedReport, whose operations a test then looks up by text or
// kind; each paint starts a new record. ReportSource stands between the form and the reports, and
// most tests fill it from an in-memory form and maps of pictures, sizes and colours. The command
// tests go on to print to a PDF through a simulated dialog and read its text back. The last tests
// bind the same reports to the real form, where mouse clicks set them off.
QImage solid(int w, int h, QColor c = Qt::darkBlue)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(c);
    return img;
}

// src refers to form, the zone values and the zoning type, so they are declared before it, and a
// test can change them after SetUp() and still have the next drawing see it. The pictures are
// handed over by pointer and the maps through callbacks, with the same effect.
struct Reports : ::testing::Test {
    MemoryFormView form;
    double BuyZone = 0, HoldZone = 0;
    QString ZoningType = QStringLiteral("Normal");
    ReportSource src{form, BuyZone, HoldZone, ZoningType};
    std::map<QString, QImage> charts;
    std::map<QString, QSize> sizes;
    std::map<std::tuple<QString, int, int>, QRgb> colours;
    QImage graph, panel, bigchart;
    RecordedReport r;

    void SetUp() override
    {
        // Rows come first, then columns: lbQtrPRT has 16 rows of 8. The trailing table lbYrPRT is
        // one column short, as it borrows the period labels of the other.
        form.addList(QStringLiteral("lbAnnualData"), 10, 10);
        form.addList(QStringLiteral("lbQTRdata"), 5, 4);
        form.addList(QStringLiteral("lbQtrPRT"), 16, 8);
        form.addList(QStringLiteral("lbYrPRT"), 16, 7);
        form.setText(QStringLiteral("efCompanyName"), QStringLiteral("Acme Tools"));
        form.setText(QStringLiteral("efTickerSymbol"), QStringLiteral("ACM"));
        src.exchangeText = [] { return QStringLiteral("NYSE"); };
        src.chartPicture = [this](const QString& n) { return charts.count(n) ? charts[n] : QImage(); };
        src.controlSize = [this](const QString& n) { return sizes.count(n) ? sizes[n] : QSize(); };
        src.cellColor = [this](const QString& l, int row, int c) {
            const auto it = colours.find({l, row, c});
            return it == colours.end() ? QRgb(0) : it->second;
        };
        graph = solid(530, 527);   // as the window's completion drew it
        src.offScrGraph = &graph;
        src.mypic = &panel;
        src.bigchart = &bigchart;
    }
    // 612 by 792 points is US Letter. The header test passes another size, to tell a place
    // computed from the page from a fixed one.
    void sheet(double width = 612, double height = 792)
    {
        r.paint([&](ReportSurface& g) { DrawCompanyDataSheet(src, g); }, width, height);
    }
    void performance(double width = 612)
    {
        r.paint([&](ReportSurface& g) { PrintPerformancePageImage(src, g); }, width, 792);
    }
    static std::tuple<double, double, double, double> box(const ReportOp* o) { return {o->x, o->y, o->w, o->h}; }
};

// ---------------------------------------------------------------- company data sheet

TEST_F(Reports, SheetHeaderJoinsTheFieldsAndRightAlignsThePriceLinesToThePageWidth)
{
    form.setText(QStringLiteral("efCurrentPrice"), QStringLiteral("41.20"));
    form.setText(QStringLiteral("efYearLow"), QStringLiteral("30.10"));
    form.setText(QStringLiteral("efYearHigh"), QStringLiteral("45.00"));
    sheet(576, 756);
    const ReportOp* name = r.text(QStringLiteral("Acme Tools (NYSE: ACM)"));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(std::tuple(name->x, name->y, name->size, name->bold, name->family),
              std::tuple(25.0, 20.0, 12, true, QStringLiteral("Arial")));
    const ReportOp* price = r.text(QStringLiteral("Current Price: $41.20"));
    ASSERT_NE(price, nullptr);
    EXPECT_EQ(std::tuple(price->size, price->bold, price->y), std::tuple(10, true, 20.0));
    // The right edge lies 30 points inside the page: 576 - 30 = 546. The text's own width is taken
    // off, so longer prices start further left.
    EXPECT_DOUBLE_EQ(price->x, 546 - widthOf(*price));
    const ReportOp* range = r.text(QStringLiteral("52-Wk Range: $30.10 to $45.00"));
    ASSERT_NE(range, nullptr);
    EXPECT_FALSE(range->bold);
    EXPECT_DOUBLE_EQ(range->x, 546 - widthOf(*range));
    // An empty field leaves its label alone.
    EXPECT_NE(r.textAt(QStringLiteral("Sector: "), 32), nullptr);
    const ReportOp* footer = r.text(QStringLiteral("Prepared using Marrowby Software"));
    ASSERT_NE(footer, nullptr);
    EXPECT_EQ(std::tuple(footer->x, footer->y, footer->size), std::tuple(25.0, 753.0, 6));
}

TEST_F(Reports, SheetDescriptionWrapsAt530AndTheEstimatesKeepTheLabelsTrailingBlank)
{
    form.setText(QStringLiteral("efDescription"), QStringLiteral("Makes tools."));
    // The label ends in a blank and the report adds " = " after it, so two blanks are expected
    // before the equals sign.
    form.setText(QStringLiteral("stEstimatedSales"), QStringLiteral("(2) Estimated Sales Growth "));
    form.setText(QStringLiteral("EstSalesGrowth"), QStringLiteral("8.5"));
    sheet();
    const ReportOp* d = r.text(QStringLiteral("Description: Makes tools."));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(std::tuple(d->x, d->y, d->size, d->wrap), std::tuple(25.0, 56.0, 9, 530.0));
    const ReportOp* est = r.text(QStringLiteral("(2) Estimated Sales Growth  = 8.5%"));
    ASSERT_NE(est, nullptr);
    EXPECT_EQ(std::tuple(est->x, est->y, est->size), std::tuple(25.0, 715.0, 8));
}

TEST_F(Reports, SheetZoningTitleFollowsTheZoningTypeAndZoneEdgesUseTwoDecimals)
{
    form.setText(QStringLiteral("efLowPrice"), QStringLiteral("9"));
    form.setText(QStringLiteral("efHighPrice"), QStringLiteral("21"));
    // Edges given as numbers get two decimals and lose a leading zero, so 0.5 prints as $.50 and
    // 12.5 as $12.50. The low and high prices are form text and print as typed, 9 and 21.
    BuyZone = 0.5;
    HoldZone = 12.5;
    for (const auto& [type, title] : {std::pair{"Normal", "ZONING (33/33/33)"}, std::pair{"25", "ZONING (25/50/25)"},
                                      std::pair{"", "ZONING (25/50/25)"}}) {
        ZoningType = QString::fromLatin1(type);
        sheet();
        const ReportOp* t = r.text(QString::fromLatin1(title));
        ASSERT_NE(t, nullptr) << type;
        EXPECT_EQ(std::tuple(t->x, t->y, t->bold), std::tuple(365.0, 527.0, true));
        EXPECT_NE(r.textAt(QStringLiteral("Buy Zone =  $9 to  $.50"), 540), nullptr);
        EXPECT_NE(r.textAt(QStringLiteral("Hold Zone =  $.50 to  $12.50"), 555), nullptr);
        EXPECT_NE(r.textAt(QStringLiteral("Sell Zone =  $12.50 to  $21"), 570), nullptr);
    }
}

TEST_F(Reports, SheetAnnualRowsKeepTheirSpacingAndLeaveCashFlowOut)
{
    const QString a = QStringLiteral("lbAnnualData");
    for (int c = 0; c < 10; ++c) {
        form.setCell(a, 0, c, QStringLiteral("a%1").arg(c));
        form.setCell(a, 3, c, QStringLiteral("d%1").arg(c));
    }
    sheet();
    // Right edges of columns 1 to 8. Column 0 starts at 25 and is left-aligned, and column 9 is
    // not printed at all.
    const int edges[] = {104, 168, 218, 273, 328, 407, 478, 538};
    for (int c = 1; c <= 8; ++c) {
        const ReportOp* o = r.text(QStringLiteral("d%1").arg(c));
        ASSERT_NE(o, nullptr) << c;
        EXPECT_EQ(o->y, 130 + 33) << c;
        EXPECT_DOUBLE_EQ(o->x, edges[c - 1] - widthOf(*o)) << c;
    }
    EXPECT_EQ(r.text(QStringLiteral("d0"))->x, 25);
    EXPECT_EQ(r.text(QStringLiteral("a0"))->y, 130);
    EXPECT_EQ(r.text(QStringLiteral("a9")), nullptr);
    EXPECT_EQ(r.text(QStringLiteral("d9")), nullptr);
    // The header is found by how it starts and then looked up again at baseline 118. Its captions
    // are spaced with blanks in a single string, so the length check below catches a lost blank.
    const ReportOp* header = r.textAt(r.find(ReportOp::Text, [](const ReportOp& o) { return o.text.startsWith("Year "); })
                                          .front()->text, 118);
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->text.size(), 139);
}

TEST_F(Reports, SheetQuarterCellsEndOnWholePointsAtTheirEdges)
{
    const QString q = QStringLiteral("lbQTRdata");
    for (int c = 0; c < 4; ++c)
        form.setCell(q, 4, c, QStringLiteral("q%1.1").arg(c));
    sheet();
    const int edges[] = {85, 140, 185, 230};
    for (int c = 0; c < 4; ++c) {
        const ReportOp* o = r.text(QStringLiteral("q%1.1").arg(c));
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->y, 330 + 44);
        // The width is cut to whole points before it is taken off, unlike in the annual rows. A
        // text 23.7 wide at edge 85 starts at 85 - 23 = 62, not at 61.3.
        EXPECT_EQ(o->x, edges[c] - std::trunc(widthOf(*o)));
    }
    const ReportOp* header = r.text(QStringLiteral("QTR                 Sales           EPS     Dividend"));
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(std::tuple(header->x, header->y, header->bold), std::tuple(40.0, 315.0, true));
}

TEST_F(Reports, SheetScalesTheCanvasPartOfTheGrowthGraphIntoItsBox)
{
    sizes[QStringLiteral("plotCanv")] = QSize(530, 527);
    sheet();
    const auto pictures = r.find(ReportOp::Picture);
    ASSERT_EQ(pictures.size(), 1u);
    // The box is filled in both directions, without keeping the proportions: 250 / 530 is about
    // 0.47 across and 270 / 527 about 0.51 down.
    EXPECT_EQ(box(pictures[0]), std::tuple(35.0, 425.0, 250.0, 270.0));
    EXPECT_EQ(pictures[0]->source, QRectF(0, 0, 530, 527));
    // The area under "PRICE AND VOLUME" stays empty.
    EXPECT_NE(r.textAt(QStringLiteral("PRICE AND VOLUME"), 265), nullptr);

    // A record that allows no graph leaves the box blank.
    graph = QImage();
    sheet();
    EXPECT_TRUE(r.find(ReportOp::Picture).empty());
}

// ---------------------------------------------------------------- quarterly performance report

TEST_F(Reports, PerformanceChartsShareThePageWidthSideBySide)
{
    charts[QStringLiteral("GraphCanvasprt1")] = solid(380, 295);
    charts[QStringLiteral("GraphCanvasprt2")] = solid(500, 200);
    // The sizes follow the page width: 612 / 2.3 = 266.09 and 612 / 3.18 = 192.45, and 595 gives
    // 258.70 and 187.11 the same way. performance() holds the page height at 792, yet the charts
    // get lower on the narrower page.
    for (const auto& [width, w, h] : {std::tuple{612.0, 266.09, 192.45}, std::tuple{595.0, 258.70, 187.11}}) {
        performance(width);
        const auto pictures = r.find(ReportOp::Picture);
        ASSERT_EQ(pictures.size(), 2u);
        EXPECT_EQ(pictures[0]->x, 35);
        EXPECT_EQ(pictures[1]->x, 300);
        for (const ReportOp* p : pictures) {
            EXPECT_EQ(p->y, 50);
            EXPECT_NEAR(p->w, w, 0.005);
            EXPECT_NEAR(p->h, h, 0.005);
        }
        EXPECT_EQ(pictures[1]->source, QRectF(0, 0, 500, 200));
    }
}

TEST_F(Reports, PerformanceHeaderCaptionsAndTitlesStandWhereTheyBelong)
{
    form.setText(QStringLiteral("efCompanyName"), QString());
    performance();
    EXPECT_NE(r.textAt(QStringLiteral("Company: "), 20), nullptr);
    const ReportOp* symbol = r.text(QStringLiteral("Symbol: ACM"));
    ASSERT_NE(symbol, nullptr);
    EXPECT_EQ(std::tuple(symbol->x, symbol->bold, symbol->size), std::tuple(250.0, true, 10));
    const auto quarterly = r.find(ReportOp::Text, [](const ReportOp& o) { return o.text == QStringLiteral("Quarterly Performance"); });
    ASSERT_EQ(quarterly.size(), 2u);
    EXPECT_EQ(std::tuple(quarterly[0]->x, quarterly[0]->y, quarterly[0]->size), std::tuple(90.0, 265.0, 10));
    EXPECT_EQ(std::tuple(quarterly[1]->x, quarterly[1]->y, quarterly[1]->size), std::tuple(200.0, 320.0, 14));
    const ReportOp* sales = r.text(QStringLiteral("S A L E S"));
    ASSERT_NE(sales, nullptr);
    EXPECT_DOUBLE_EQ(sales->x, 195 - widthOf(*sales));
    const ReportOp* change = r.text(QStringLiteral("PERCENT CHANGE"));
    ASSERT_NE(change, nullptr);
    EXPECT_EQ(change->y, 550);
    EXPECT_DOUBLE_EQ(change->x, 440 - widthOf(*change));
}

TEST_F(Reports, PerformanceCellsEndAtTheirEdgesInTheColoursTheTablesKept)
{
    const QString q = QStringLiteral("lbQtrPRT"), y = QStringLiteral("lbYrPRT");
    form.setCell(q, 0, 0, QStringLiteral("12-21"));
    form.setCell(q, 0, 2, QStringLiteral("-3.0%"));
    form.setCell(q, 0, 5, QStringLiteral("22.0%"));
    form.setCell(q, 0, 7, QStringLiteral("5.0%"));   // never painted: black
    form.setCell(q, 15, 1, QStringLiteral("-1,204.5"));
    form.setCell(y, 0, 0, QStringLiteral("4,900.1"));
    form.setCell(y, 3, 6, QStringLiteral("12.5%"));
    colours[{q, 0, 2}] = 0xFF0000;
    colours[{q, 0, 5}] = 0x009900;
    colours[{y, 3, 6}] = 0x0000FF;
    performance();

    const auto periods = r.find(ReportOp::Text, [](const ReportOp& o) { return o.text == QStringLiteral("12-21"); });
    ASSERT_EQ(periods.size(), 2u);   // the trailing table repeats the period labels
    EXPECT_EQ(periods[0]->y, 360);
    EXPECT_EQ(periods[1]->y, 570);
    for (const ReportOp* p : periods)
        EXPECT_EQ(p->x, 110 - std::trunc(widthOf(*p)));

    // Looks a cell up by its text and checks where it ends, its baseline and its colour; each text
    // is used once, so the lookup is unambiguous. A failed ASSERT leaves only this lambda, and the
    // later calls still run.
    const auto check = [&](const char* text, double edge, double baseline, QRgb colour) {
        const ReportOp* o = r.text(QString::fromLatin1(text));
        ASSERT_NE(o, nullptr) << text;
        EXPECT_EQ(o->x, edge - std::trunc(widthOf(*o))) << text;
        EXPECT_EQ(o->y, baseline) << text;
        EXPECT_EQ(o->color, colour) << text;
        EXPECT_FALSE(o->bold) << text;
    };
    // Columns of the quarterly table end 50 points apart from 110, and rows are 10 apart from 360:
    // column 2 ends at 210, and row 15 stands at 360 + 15 * 10 = 510.
    check("-3.0%", 210, 360, 0xFF0000);
    check("22.0%", 360, 360, 0x009900);
    check("5.0%", 460, 360, 0x000000);
    check("-1,204.5", 160, 510, 0x000000);
    // The trailing table starts at baseline 570, with its first column at 160, as the repeated
    // period labels take the place at 110. Column 6 thus ends at 160 + 6 * 50 = 460, and row 3
    // stands at 600.
    check("4,900.1", 160, 570, 0x000000);
    check("12.5%", 460, 600, 0x0000FF);
}

// ---------------------------------------------------------------- data graph and price chart

TEST_F(Reports, DataGraphFitsTheChartInsideThePageAndThePanelUnderIt)
{
    charts[QStringLiteral("GraphCanvas1")] = solid(607, 435);
    sizes[QStringLiteral("GraphCanvas1")] = QSize(607, 435);
    panel = solid(759, 90, Qt::yellow);
    r.paint([&](ReportSurface& g) { PrintDataGraph(src, g); }, 576, 756);
    const auto pictures = r.find(ReportOp::Picture);
    ASSERT_EQ(pictures.size(), 2u);
    // The chart ends 35 points inside the right edge; the panel starts 10 under the chart.
    EXPECT_EQ(box(pictures[0]), std::tuple(35.0, 75.0, 506.0, 379.5));
    EXPECT_EQ(pictures[0]->source, QRectF(0, 0, 607, 435));
    // The panel's top follows from the chart's box: 75 + 379.5 + 10 = 464.5. The chart's width
    // leaves 35 points on each side, 576 - 70 = 506.
    EXPECT_EQ(box(pictures[1]), std::tuple(133.0, 464.5, 309.5, 45.0));
    EXPECT_TRUE(r.texts().empty());

    // Either picture missing: the other is still drawn.
    charts.clear();
    r.paint([&](ReportSurface& g) { PrintDataGraph(src, g); }, 576, 756);
    ASSERT_EQ(r.find(ReportOp::Picture).size(), 1u);
    // With no chart picture the panel does not move up: the size recorded for GraphCanvas1 is
    // still there, and the chart's place stays reserved.
    EXPECT_EQ(r.find(ReportOp::Picture)[0]->y, 464.5);
}

TEST_F(Reports, PriceChartCentresItsTitleAndScalesTheChartsFixedRectangle)
{
    bigchart = solid(700, 400);
    r.paint([&](ReportSurface& g) { DrawPriceChart(src, g); });
    const ReportOp* title = r.text(QStringLiteral("Acme Tools  (ACM)"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(std::tuple(title->y, title->size, title->bold), std::tuple(30.0, 14, true));
    // Centred on 306, half of 612, with half the text's width cut to a whole number: a title 101.4
    // wide starts at 306 - 50 = 256.
    EXPECT_EQ(title->x, 306 - std::trunc(widthOf(*title) / 2));
    const auto pictures = r.find(ReportOp::Picture);
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(box(pictures[0]), std::tuple(25.0, 50.0, 525.0, 304.0));
    // The source is a fixed 579 by 335, even though the picture is 700 by 400, so only its upper
    // left part is printed. Both directions shrink by about 0.907, 525 / 579 and 304 / 335.
    EXPECT_EQ(pictures[0]->source, QRectF(0, 0, 579, 335));

    form.setText(QStringLiteral("efCompanyName"), QString());
    bigchart = QImage();
    r.paint([&](ReportSurface& g) { DrawPriceChart(src, g); });
    EXPECT_NE(r.text(QStringLiteral("  (ACM)")), nullptr);
    EXPECT_TRUE(r.find(ReportOp::Picture).empty());
}

// ---------------------------------------------------------------- commands

struct ReportCommands : Reports {
    QTemporaryDir dir;
    PdfPrintTarget target;
    QString settings;
    // cmd refers to target and settings, so both are declared before it; a test may change
    // settings later and the next command uses the new text.
    ReportCommand cmd{target, nullptr, settings};
    QStringList told;

    void SetUp() override
    {
        // This override replaces the base SetUp(), so the lists, texts and callbacks exist only if
        // it is called here.
        Reports::SetUp();
        target.setOutputPath(dir.filePath(QStringLiteral("job.pdf")));
        cmd.inform = [this](const QString& t) { told << t; };
    }
    QStringList pages() const { return pdfPageTexts(target.outputPath()); }
};

TEST_F(ReportCommands, EachReportPrintsOnePage)
{
    const std::pair<bool (*)(ReportCommand&, ReportSource&), const char*> reports[] = {
        {&PrintCompanyData, "ANNUAL DATA"},
        {&PrintPerformanceReport, "Trailing Twelve Months"},
        {&PrintPriceChart, "Acme Tools (ACM)"},
    };
    for (const auto& [command, text] : reports) {
        // Without this the PDF of the previous round would still be there and could satisfy the
        // checks.
        QFile::remove(target.outputPath());
        EXPECT_TRUE(command(cmd, src));
        const QStringList p = pages();
        ASSERT_EQ(p.size(), 1) << text;
        // simplified() folds runs of white space into one blank, so the price chart's title with
        // its two blanks matches here with one.
        EXPECT_TRUE(p[0].simplified().contains(QString::fromLatin1(text))) << text << p[0].toStdString();
    }
    charts[QStringLiteral("GraphCanvas1")] = solid(607, 435);
    EXPECT_TRUE(PrintDataGraphPage(cmd, src));
    EXPECT_EQ(pages().size(), 1);
    EXPECT_EQ(target.printDialogs(), 4);
}

TEST_F(ReportCommands, ACancelledDialogPrintsNothing)
{
    target.setAccept(false);
    // Tabs 0, 3 and 4 each have a report. Their three dialogs and the price chart's make the four
    // counted below.
    for (int tab : {0, 3, 4})
        EXPECT_FALSE(PrintTabReport(cmd, src, tab));
    EXPECT_FALSE(PrintPriceChart(cmd, src));
    EXPECT_EQ(target.printDialogs(), 4);
    EXPECT_FALSE(QFile::exists(target.outputPath()));
    EXPECT_TRUE(told.isEmpty());
}

TEST_F(ReportCommands, TheWindowsPageSetupPresetsThePrintAndIsNotWrittenBack)
{
    settings = QStringLiteral("Legal;landscape");
    EXPECT_TRUE(PrintCompanyData(cmd, src));
    EXPECT_EQ(target.printer()->pageLayout().pageSize().id(), QPageSize::Legal);
    EXPECT_EQ(target.printer()->pageLayout().orientation(), QPageLayout::Landscape);
    EXPECT_EQ(settings, QStringLiteral("Legal;landscape"));
}

TEST_F(ReportCommands, OtherTabsHaveNoReportAndAFailedJobIsTold)
{
    EXPECT_FALSE(PrintTabReport(cmd, src, 1));
    EXPECT_EQ(target.printDialogs(), 0);
    // The parent folders do not exist, so the PDF cannot be created; the command returns false and
    // tells the user once, unlike a cancelled dialog.
    target.setOutputPath(dir.filePath(QStringLiteral("missing/folder/job.pdf")));
    EXPECT_FALSE(PrintCompanyData(cmd, src));
    EXPECT_EQ(told.size(), 1);
}

// ---------------------------------------------------------------- on the real form

struct FormReports : ::testing::Test, AnalysisFormHost {
    QTemporaryDir dir;
    PdfPrintTarget target;
    QString settings;
    double BuyZone = 10, HoldZone = 20;
    QString ZoningType = QStringLiteral("Normal");
    QImage graph, mypic;
    int runs = 0;

    void SetUp() override
    {
        target.setOutputPath(dir.filePath(QStringLiteral("job.pdf")));
        // form and view are read inside the callback, when a press runs it, and not while binding,
        // which comes before build(). Each print gets a new command and source, so it sees the
        // form and zone values of that moment.
        BindReportPrintHandlers(host, [this](const std::function<void(ReportCommand&, ReportSource&)>& run) {
            ++runs;
            ReportCommand cmd{target, &window, settings};
            ReportSource src{*view, BuyZone, HoldZone, ZoningType};
            // Fills in the callbacks that the Reports fixture writes by hand: chart pictures,
            // control sizes and cell colours now come from the real controls. The two images are
            // pointed to afterwards.
            ReadControlsOf(src, *form);
            src.offScrGraph = &graph;
            src.mypic = &mypic;
            run(cmd, src);
        });
        build();
    }
    template <typename T> T* widget(const char* name) { return form->find<T>(QString::fromLatin1(name)); }
};

TEST_F(FormReports, TheReportsTabsButtonsAndPicturesPrintTheSheetAndThePerformanceReport)
{
    view->setText(QStringLiteral("efCompanyName"), QStringLiteral("Acme Tools"));
    const std::pair<const char*, const char*> presses[] = {{"BevelButton5", "ANNUAL DATA"},
                                                           {"Canvas6", "PE RATIO ANALYSIS"},
                                                           {"BevelButton4", "Trailing Twelve Months"},
                                                           {"Canvas5", "PERCENT CHANGE"}};
    for (const auto& [control, text] : presses) {
        QFile::remove(target.outputPath());
        QWidget* w = widget<QWidget>(control);
        ASSERT_NE(w, nullptr) << control;
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(5, 5));
        const QStringList p = pdfPageTexts(target.outputPath());
        ASSERT_EQ(p.size(), 1) << control;
        EXPECT_TRUE(p[0].contains(QString::fromLatin1(text))) << control;
        EXPECT_TRUE(p[0].contains(QStringLiteral("Acme Tools"))) << control;
    }
    // One run for each press rules out a control that is wired twice, which the page count could
    // miss because a second job would overwrite the first.
    EXPECT_EQ(runs, 4);
}

TEST_F(FormReports, ThePrintReadsTheColoursTheTablesTaggedAndTheChartsOnScreenHeight)
{
    auto* table = widget<FormListBox>("lbQtrPRT");
    ASSERT_NE(table, nullptr);
    table->setCell(1, 2, QStringLiteral("7.5%"));
    table->setCellTag(1, 2, int(0x0000FF));
    table->setCell(1, 5, QStringLiteral("9.1%"));
    // A tag that cannot be read as a colour must fall back to black instead of stopping the print
    // or giving a stray colour.
    table->setCellTag(1, 5, QStringLiteral("not a colour"));
    ReportSource src{*view, BuyZone, HoldZone, ZoningType};
    ReadControlsOf(src, *form);
    RecordedReport r;
    r.paint([&](ReportSurface& g) { PrintPerformancePageImage(src, g); });
    EXPECT_EQ(r.text(QStringLiteral("7.5%"))->color, 0x0000FFu);
    EXPECT_EQ(r.text(QStringLiteral("9.1%"))->color, 0u);
    EXPECT_EQ(src.controlSize(QStringLiteral("GraphCanvas1")), widget<QWidget>("GraphCanvas1")->size());
    EXPECT_FALSE(src.chartPicture(QStringLiteral("GraphCanvasprt1")).isNull());
}

} // namespace
