// SPDX-License-Identifier: GPL-3.0-or-later
// The library window's print of the list it shows, through the printer dialog to a PDF, and
// what the table printer reads of a real list box.
#include "support/pdftext.h"
#include "reportfixture.h"

#include "controls/kinds/formlistbox.h"
#include "platform/printtarget.h"
#include "controls/lists/rowlist.h"
#include "reports/libraryprint.h"
#include "reports/listboxprinter.h"

#include <QFile>
#include <QImage>
#include <QLocale>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

void tick(FormListBox& list, int row, bool on)
{
    list.setCell(row, 0, list.cell(row, 0));
    QTableWidgetItem* item = list.item(row, 0);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

void tick(RowListView& list, int row, bool on)
{
    list.setCheckColumn(0);
    list.setChecked(row, on);
}

template <typename List>
void setUp(List& list, const QStringList& headings, const QString& widths, int rows)
{
    list.setColumnCount(int(headings.size()));
    list.setHasHeading(true);
    for (int c = 0; c < headings.size(); ++c)
        list.setHeading(c, headings[c]);
    list.setColumnWidths(widths);
    for (int r = 0; r < rows; ++r) {
        list.addRow({QStringLiteral("T%1").arg(r), QStringLiteral("Company %1").arg(r)});
        list.setCellTag(r, 0, qint64(100 + r));   // the row's stock ID
        tick(list, r, r % 2 == 1);
    }
}

struct LibraryPrintCommand : ::testing::Test {
    QTemporaryDir dir;
    PdfPrintTarget target;
    QString settings;
    RowListView stocks, holdings;
    LibraryPrintContext c{target, nullptr, settings, stocks, holdings};

    void SetUp() override
    {
        target.setOutputPath(dir.filePath(QStringLiteral("list.pdf")));
        setUp(stocks,
              {"Ticker", "Name", "KVR Date", "Price  ", "Quote Date", "Up/Down", "Proj. Rtn", "KVR EPS % ", "ACE  % ",
               "Yield  ", "", ""},
              QStringLiteral("9%, 25%, 10%, 9%, 10%, 7%, 7%, 8%, 8%, 8%, 0%, 0%"), 3);
        setUp(holdings,
              {"Ticker", "Name", "Quantity ", "Unit Cost", "Total Cost", "Share Price", "    Date", "Value ", "Gain",
               "% Gain", "Port %  ", ""},
              QStringLiteral("7%, 22%, 7%, 8%, 8%, 8%, 10%, 8%, 8%, 8%, 7%, 0%"), 2);
        c.today = QDate(2024, 3, 15);
    }
    QStringList pages() const { return pdfPageTexts(target.outputPath()); }
};

TEST_F(LibraryPrintCommand, TheLibraryPrintsItsStocksUnderItsTitle)
{
    EXPECT_TRUE(PrintLibrary(c));
    const QStringList p = pages();
    ASSERT_EQ(p.size(), 1);
    EXPECT_TRUE(p[0].contains(QStringLiteral("Stock Library")));
    EXPECT_TRUE(p[0].contains(QStringLiteral("Total Number of Stocks: 3")));
    EXPECT_TRUE(p[0].contains(QStringLiteral("Company 2")));
    EXPECT_TRUE(listboxPrinter().footerText.isEmpty());
}

TEST_F(LibraryPrintCommand, APortfolioAndAnInvestmentPortfolioAreTitledByTheirSourceRow)
{
    c.selectedSource = 2;
    c.selectedSourceText = QStringLiteral("Growth");
    c.portTotal = QStringLiteral("Total: $1,234.00");
    EXPECT_TRUE(PrintLibrary(c));
    QStringList p = pages();
    ASSERT_EQ(p.size(), 1);
    EXPECT_TRUE(p[0].contains(QStringLiteral("Portfolio: Growth")));
    EXPECT_FALSE(p[0].contains(QStringLiteral("Total: $")));   // a stock list has no footer

    c.stockListShown = false;
    c.selectedSourceText = QStringLiteral("Income");
    EXPECT_TRUE(PrintLibrary(c));
    p = pages();
    ASSERT_EQ(p.size(), 1);
    EXPECT_TRUE(p[0].contains(QStringLiteral("Portfolio: Income")));
    EXPECT_TRUE(p[0].contains(QStringLiteral("Total Number of Stocks: 2")));
    EXPECT_TRUE(p[0].contains(QStringLiteral("Total: $1,234.00")));
    EXPECT_TRUE(p[0].contains(QStringLiteral("Share Price")));
}

TEST_F(LibraryPrintCommand, ALongListRunsOverPagesWithTheHeaderOnEach)
{
    stocks.deleteAllRows();
    for (int r = 0; r < 150; ++r)
        stocks.addRow({QStringLiteral("T%1").arg(r), QStringLiteral("Company %1").arg(r)});
    EXPECT_TRUE(PrintLibrary(c));
    const QStringList p = pages();
    ASSERT_GE(p.size(), 2);
    for (const QString& page : p)
        EXPECT_TRUE(page.contains(QStringLiteral("Quote Date")));
    EXPECT_TRUE(p.last().contains(QStringLiteral("Company 149")));
    EXPECT_FALSE(p[1].contains(QStringLiteral("Stock Library")));
}

TEST_F(LibraryPrintCommand, TheFirstPrintKeepsThePrintersSetUpAndACancelPrintsNothing)
{
    target.setAccept(false);
    EXPECT_FALSE(PrintLibrary(c));
    EXPECT_FALSE(QFile::exists(target.outputPath()));
    // The set-up was taken before the dialog and stays for the next print.
    EXPECT_FALSE(settings.isEmpty());
    EXPECT_TRUE(settings.contains(QLatin1Char(';')));

    settings = QStringLiteral("Legal;landscape");
    target.setAccept(true);
    EXPECT_TRUE(PrintLibrary(c));
    EXPECT_EQ(target.printer()->pageLayout().pageSize().id(), QPageSize::Legal);
    EXPECT_EQ(settings, QStringLiteral("Legal;landscape"));
}

TEST(PrintedListOfAListBox, EveryColumnGetsAWidthTicksAreReadAndOnlyTrueTagsMark)
{
    FormListBox list;
    setUp(list, {"", "A", "B", "C", "D", "E"}, QStringLiteral("30%"), 2);
    list.setColumnAlignment(2, FormAlign::Centre);
    list.setCellTag(1, 3, true);
    const PrintedList p = PrintedListOf(list);
    EXPECT_EQ(p.columnWidths.split(QLatin1Char(',')).size(), 6);
    EXPECT_EQ(p.columnCount(), 6);
    EXPECT_EQ(p.listCount(), 2);
    EXPECT_EQ(p.columnAlignment(2), PrintedList::Centre);
    EXPECT_TRUE(p.checkColumn[0]);
    EXPECT_FALSE(p.checkColumn[1]);
    EXPECT_FALSE(p.cell(0, 0).checked);
    EXPECT_TRUE(p.cell(1, 0).checked);
    EXPECT_FALSE(p.cell(1, 0).tag);   // a stock ID is no mark
    EXPECT_TRUE(p.cell(1, 3).tag);
    EXPECT_EQ(p.cell(1, 1).text, QStringLiteral("Company 1"));
    EXPECT_EQ(p.cell(5, 9).text, QString());
    EXPECT_EQ(p.fontName, list.font().family());
}

} // namespace

namespace {

// The darkest grey level in a box of the first page, rendered at 72 dots per inch.
int darkestIn(const QString& pdf, const QRect& box)
{
    const QImage page = pdfFirstPage(pdf);
    if (page.isNull())
        return -1;
    int darkest = 255;
    for (int y = box.top(); y <= box.bottom() && y < page.height(); ++y)
        for (int x = box.left(); x <= box.right() && x < page.width(); ++x)
            darkest = std::min(darkest, qGray(page.pixel(x, y)));
    return darkest;
}

TEST_F(LibraryPrintCommand, ASecondPrintOnTheSamePrinterStartsInBlackNotInTheLastJobsGrey)
{
    EXPECT_TRUE(PrintLibrary(c));   // ends on the grey rules of its table
    EXPECT_TRUE(PrintLibrary(c));
    // The title, at (20, 30) of the printable area, a quarter inch in from the paper's edge.
    const int level = darkestIn(target.outputPath(), QRect(30, 20, 150, 25));
    EXPECT_GE(level, 0);
    EXPECT_LT(level, 60);
}

} // namespace

namespace {

TEST(ComparisonTableCommand, PrintsTheTableOnOnePageAndKeepsThePrintersSetUp)
{
    QTemporaryDir dir;
    PdfPrintTarget target(dir.filePath(QStringLiteral("car.pdf")));
    QString settings;
    FormListBox lbCAR;
    setUp(lbCAR, {"", "AAA", "BBB", "CCC", "DDD", "EEE"}, QStringLiteral("30%"), 0);
    // The window's 43 rows, the last of them line (30), which prints too.
    for (int r = 0; r < 43; ++r)
        lbCAR.addRow({r == 42 ? QStringLiteral("(30) Where Traded") : QStringLiteral("(%1) line").arg(r),
                      QStringLiteral("v%1").arg(r)});
    EXPECT_TRUE(PrintComparisonTable(target, nullptr, settings, lbCAR, {}, QStringLiteral("Stock Comparison")));
    const QStringList p = pdfPageTexts(target.outputPath());
    ASSERT_EQ(p.size(), 1);
    EXPECT_TRUE(p[0].contains(QStringLiteral("Stock Comparison")));
    EXPECT_TRUE(p[0].contains(QStringLiteral("(30) Where Traded")));
    EXPECT_TRUE(p[0].contains(QStringLiteral("v41")));
    EXPECT_TRUE(p[0].contains(QStringLiteral("v42")));
    EXPECT_FALSE(settings.isEmpty());
}

int darkest(const QImage& page, const QRect& box)
{
    int level = 255;
    for (int y = std::max(0, box.top()); y <= box.bottom() && y < page.height(); ++y)
        for (int x = std::max(0, box.left()); x <= box.right() && x < page.width(); ++x)
            level = std::min(level, qGray(page.pixel(x, y)));
    return level;
}

TEST(ComparisonTableCommand, TitleAndDateStayAQuarterInchInsideThePaper)
{
    // A date in the long form of the C locale ("17 Dec 2026") is wider than the 60 points the
    // date was given.
    QLocale::setDefault(QLocale::c());
    // A saved set-up without margins, and the printer's own.
    for (const QString& saved : {QStringLiteral("Letter;portrait;0.0,0.0,0.0,0.0"), QStringLiteral("A4;portrait;0.0,0.0,0.0,0.0"), QString()}) {
        QTemporaryDir dir;
        PdfPrintTarget target(dir.filePath(QStringLiteral("car.pdf")));
        QString settings = saved;
        FormListBox lbCAR;
        setUp(lbCAR, {"", "AAA", "BBB", "CCC", "DDD", "EEE"}, QStringLiteral("30%"), 0);
        for (int r = 0; r < 43; ++r)
            lbCAR.addRow({QStringLiteral("(%1) line").arg(r), QStringLiteral("v%1").arg(r)});
        ASSERT_TRUE(PrintComparisonTable(target, nullptr, settings, lbCAR, {}, QStringLiteral("Stock Comparison")));
        const QImage page = pdfFirstPage(target.outputPath());
        ASSERT_FALSE(page.isNull());
        const int W = page.width(), H = page.height();
        // A quarter inch is 18 dots.
        const QRect edges[] = {{0, 0, W, 18}, {0, 0, 18, H}, {W - 18, 0, 18, H}, {0, H - 18, W, 18}};
        for (const QRect& edge : edges)
            EXPECT_GT(darkest(page, edge), 200) << saved.toStdString() << " edge " << edge.x() << "," << edge.y();
        // The title and the date are printed, just inside.
        EXPECT_LT(darkest(page, QRect(18, 18, 300, 40)), 60) << saved.toStdString();
        EXPECT_LT(darkest(page, QRect(W - 140, 18, 122, 45)), 60) << saved.toStdString();
        // The window's own set-up is kept as it was.
        if (saved.isEmpty())
            EXPECT_FALSE(settings.isEmpty());
        else
            EXPECT_EQ(settings, saved);
    }
    QLocale::setDefault(QLocale::system());
}

TEST_F(LibraryPrintCommand, DateStaysAQuarterInchInsideThePaper)
{
    QLocale::setDefault(QLocale::c());
    settings = QStringLiteral("Letter;portrait;0.0,0.0,0.0,0.0");
    ASSERT_TRUE(PrintLibrary(c));
    QLocale::setDefault(QLocale::system());
    const QImage page = pdfFirstPage(target.outputPath());
    ASSERT_FALSE(page.isNull());
    const int W = page.width(), H = page.height();
    EXPECT_GT(darkest(page, QRect(W - 18, 0, 18, H)), 200);   // a quarter inch is 18 dots
    EXPECT_LT(darkest(page, QRect(W - 140, 18, 122, 40)), 60);   // the date, just inside
}

TEST_F(LibraryPrintCommand, LongNameStaysOnItsOwnRow)
{
    holdings.setCell(0, 1, QStringLiteral("Brookfield Gears & Pulleys Holdings Corporation of the Americas"));
    c.stockListShown = false;
    c.selectedSourceText = QStringLiteral("Retirement");
    ASSERT_TRUE(PrintLibrary(c));
    const QStringList p = pages();
    ASSERT_EQ(p.size(), 1);
    // One line, ended with "...": its words past the column are not printed under the next row.
    EXPECT_FALSE(p[0].contains(QStringLiteral("Americas")));
    EXPECT_TRUE(p[0].contains(QStringLiteral("...")));
}

// Light paper or a row's pale stripe; the rules, the box and the letters are darker.
bool light(const QImage& page, int x, int y) { return qGray(page.pixel(x, y)) > 225; }
bool ink(const QImage& page, int x, int y) { return qGray(page.pixel(x, y)) < 100; }

TEST_F(LibraryPrintCommand, CheckBoxKeepsClearOfTheHeaderRuleAndOfTheTicker)
{
    // Row 0 without a ticker shows where its box ends; row 2 has the same box and a ticker whose
    // "H" starts with its stem, so a box touching its ticker touches it.
    stocks.setCell(0, 0, QString());
    stocks.setCell(2, 0, QStringLiteral("HLFC"));
    settings = QStringLiteral("Letter;portrait;0.0,0.0,0.0,0.0");
    ASSERT_TRUE(PrintLibrary(c));
    const QImage page = pdfFirstPage(target.outputPath(), 300);
    ASSERT_FALSE(page.isNull());
    // The header band: the first pixel row with a long run of its grey fill.
    int headerTop = -1, tableLeft = -1;
    for (int y = 0; y < page.height() / 3 && headerTop < 0; ++y) {
        int run = 0;
        for (int x = 0; x < page.width(); ++x) {
            const int g = qGray(page.pixel(x, y));
            run = g >= 220 && g <= 228 ? run + 1 : 0;
            if (run == 200) {
                headerTop = y;
                tableLeft = x - 199;
                break;
            }
        }
    }
    ASSERT_GE(headerTop, 0);
    // Row 0's box: the left-most ink under the header, in the first column.
    const double rowPx = listboxPrinter().rowHeight * 300 / 72.0;
    const QRect firstRow(tableLeft, headerTop + int(rowPx / 2), 45 * 300 / 72, int(2 * rowPx));
    int boxLeft = -1;
    for (int x = firstRow.left(); x <= firstRow.right() && boxLeft < 0; ++x)
        for (int y = firstRow.top(); y <= firstRow.bottom(); ++y)
            if (ink(page, x, y)) {
                boxLeft = x;
                break;
            }
    ASSERT_GE(boxLeft, 0);
    const int column = boxLeft + 1;
    int boxTop = -1, boxBottom = -1;
    for (int y = firstRow.top(); y <= firstRow.bottom(); ++y)
        if (ink(page, column, y)) {
            if (boxTop < 0)
                boxTop = y;
            boxBottom = y;
        } else if (boxTop >= 0) {
            break;
        }
    ASSERT_GE(boxTop, 0);
    EXPECT_GT(boxBottom - boxTop, 8);   // a box, not a speck
    // Up from the box's top to the header rule: paper first.
    int paper = 0;
    for (int y = boxTop - 1; y > headerTop && light(page, column + 4, y); --y)
        ++paper;
    EXPECT_GE(paper, 2) << "between the header rule and the box";
    // The box's right side: the last ink along its middle in row 0, which has no ticker.
    const int mid = (boxTop + boxBottom) / 2;
    int boxRight = -1;
    for (int x = boxLeft; x < boxLeft + 3 * (boxBottom - boxTop); ++x)
        if (ink(page, x, mid))
            boxRight = x;
    // Row 2: paper from there to the ticker's "H".
    const int mid2 = mid + int(std::lround(2 * rowPx));
    ASSERT_TRUE(ink(page, boxLeft + 1, mid2));   // row 2's box, where row 0's is
    int x = boxRight + 1;
    int gap = 0;
    for (; x < boxRight + 40 && !ink(page, x, mid2); ++x)
        gap += light(page, x, mid2) ? 1 : 0;
    EXPECT_GE(gap, 3) << "between the box and the ticker";
    EXPECT_LT(x, boxRight + 40);   // the ticker follows it
}

TEST_F(LibraryPrintCommand, DecimalColumnsPrintTwoPointsFromTheirLeftAndRightColumnsAtTheirRight)
{
    holdings.setColumnAlignment(2, RowListView::Align::Decimal);
    holdings.setColumnAlignment(3, RowListView::Align::Right);
    holdings.setCell(0, 2, QStringLiteral("1500"));
    holdings.setCell(0, 3, QStringLiteral("48.10"));
    const PrintedList list = PrintedListOf(holdings);
    RecordedReport r;
    r.paint([&](ReportSurface& g) {
        printLibraryList(g, PrintSetupOf(g), list, 60, QStringLiteral("100%"), 0, -1, c.today);
    });
    const std::vector<int>& w = listboxPrinter().columnWidths;
    ASSERT_GE(w.size(), 4u);
    const double left2 = 15 + w[0] + 4 + w[1] + 4, left3 = left2 + w[2] + 4;
    const ReportOp* quantity = r.text(QStringLiteral("1500"));
    const ReportOp* cost = r.text(QStringLiteral("48.10"));
    ASSERT_TRUE(quantity && cost);
    EXPECT_EQ(quantity->x, left2 + 2);
    EXPECT_GT(cost->x, left3 + 2);   // a right-aligned column stays right-aligned
    EXPECT_NEAR(cost->x + widthOf(*cost), left3 + w[3] - 2 - 1, 1.5);
}

} // namespace
