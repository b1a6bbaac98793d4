// SPDX-License-Identifier: GPL-3.0-or-later
// The list table printer: table and column widths from width specs, shortening with "...",
// the header row, and its two prints (the comparison table and the library list).
#include "reportfixture.h"

#include "reports/listboxprinter.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {

// Handed to printStockComparison as the fill of tagged cells and then compared with the recorded
// fills, whose colours carry no alpha byte.
constexpr QRgb kHighlight = 0xFFFF99;
// A fixed day, so the expected date text depends on the default locale alone and not on the day of
// the run.
const QDate kToday(2024, 3, 15);

// Builds a PrintedList by hand, without a list box behind it. Cell texts name their place, "r3c1"
// for row 3, column 1, so a test can look up a printed cell by its text.
PrintedList listOf(const QStringList& headings, const QString& widths, int rows = 0)
{
    PrintedList l;
    l.headings = headings;
    l.columnWidths = widths;
    l.fontName = QStringLiteral("Arial");
    l.fontSize = 12;
    // Alignment and check marks are indexed by column, so both get one entry for each heading,
    // hidden columns included.
    l.alignment.assign(size_t(headings.size()), PrintedList::Default);
    l.checkColumn.assign(size_t(headings.size()), false);
    for (int r = 0; r < rows; ++r) {
        std::vector<PrintedList::Cell> cells(static_cast<size_t>(headings.size()));
        for (int c = 0; c < headings.size(); ++c)
            cells[size_t(c)].text = QStringLiteral("r%1c%2").arg(r).arg(c);
        l.rows.push_back(cells);
    }
    return l;
}

// Runs parseColumnWidths for one width spec and returns what it leaves in the shared
// ListboxPrinter. The table width is set directly here, without going through resolveTableWidth.
std::vector<int> widthsFor(const QString& spec, int tableWidth, int resolution = 72)
{
    ListboxPrinter& s = listboxPrinter();
    // listboxPrinter() hands out one shared object, so widths from an earlier test are dropped
    // before parsing.
    s.columnWidths.clear();
    s.tableWidth = tableWidth;
    // At 72 dots per inch one unit is one point; a test passes another resolution to see the
    // widths scaled.
    PrintSetup setup{612, 792, resolution};
    QStringList headings;
    // One blank heading for each comma-separated entry keeps the column count equal to the number
    // of widths.
    for (int i = 0; i < spec.split(QLatin1Char(',')).size(); ++i)
        headings << QString();
    parseColumnWidths(setup, listOf(headings, spec));
    return s.columnWidths;
}

// The room is 600 less 2, so 598, and 50% of it is 299. The percentage is cut to a whole number
// first: "12.9%" counts as 12%, and 12% of 598 is 71.76, cut to 71. A plain number is taken as it
// stands, while a star, an empty spec or a word gives the full 598.
TEST(ListTableWidth, ThePercentOfTheRoomLessTwoANumberAsItStandsElseAllTheRoom)
{
    const std::pair<const char*, int> cases[] = {{"100%", 598}, {" 50% ", 299}, {"12.9%", 71}, {"450", 450},
                                                 {"*", 598},    {"", 598},      {"wide", 598}};
    for (const auto& [spec, width] : cases)
        EXPECT_EQ(resolveTableWidth(600, QString::fromLatin1(spec)), width) << spec;
}

// Six entries have five gaps of 4 between them, so 580 leaves 560 to share. 30% of that is 168,
// and the remaining 392 over five stars is 78.4, cut to 78.
TEST(ListColumnWidths, PercentagesShareTheTableLessTheGapsAndStarsShareWhatIsLeft)
{
    // A 612-point page: the table is 580 wide.
    EXPECT_EQ(widthsFor(QStringLiteral("30%,*,*,*,*,*"), 580), (std::vector<int>{168, 78, 78, 78, 78, 78}));
    // A blank entry counts as a star of weight one, so this spec must give the same widths as the
    // one above.
    EXPECT_EQ(widthsFor(QStringLiteral("30%, , , , , "), 580), (std::vector<int>{168, 78, 78, 78, 78, 78}));
}

// A width of zero hides a column, but its gap is still set aside: three entries take two gaps of 4
// from 588, and 50% of the remaining 580 is 290.
TEST(ListColumnWidths, HiddenEntriesTakeNoRoomAndPointsGainTheCellSpacing)
{
    EXPECT_EQ(widthsFor(QStringLiteral("0,50%,0%"), 588), (std::vector<int>{0, 290, 0}));
    // A width in points has the spacing of 4 added to it, and neither the table width nor the gaps
    // change it.
    EXPECT_EQ(widthsFor(QStringLiteral("100"), 580), (std::vector<int>{104}));
    // The spacing scales with the resolution as well: 104 points at 300 dots per inch are 433.33,
    // cut to 433.
    EXPECT_EQ(widthsFor(QStringLiteral("100"), 580, 300), (std::vector<int>{433}));
    // Text that is no number reads as 0 points but still gains the spacing. It differs from a
    // plain "0", which hides the column and gives 0.
    EXPECT_EQ(widthsFor(QStringLiteral("abc"), 580), (std::vector<int>{4}));
}

// The weights are added up and one unit is the room divided by their sum in whole numbers. For
// "2*,*" in 304 the room is 300, a unit is 100, and the columns get 200 and 100.
TEST(ListColumnWidths, StarWeightsShareWholeUnitsAndTheRemainderGoesToNoColumn)
{
    // Two entries leave a gap of 4: 300 and 301 units of room.
    EXPECT_EQ(widthsFor(QStringLiteral("2*,*"), 304), (std::vector<int>{200, 100}));
    // Here the room is 301 and a unit is still 100; the point left over is dropped, so the columns
    // may add up to less than the table.
    EXPECT_EQ(widthsFor(QStringLiteral("2*,*"), 305), (std::vector<int>{200, 100}));
    // A row of fixed columns alone divides nothing.
    EXPECT_EQ(widthsFor(QStringLiteral("40,60"), 305), (std::vector<int>{44, 64}));
}

// A ReportSurface for measuring text only, so the size of the image does not matter. The order of
// the members does: they are destroyed in reverse, the page before the painter it draws with, and
// the painter before the image it is open on.
struct Measured : ::testing::Test {
    QImage image{10, 10, QImage::Format_RGB32};
    QPainter painter;
    std::unique_ptr<ReportSurface> page;
    void SetUp() override
    {
        // 2835 dots per metre are 72 dots per inch, which makes a measured width a width in
        // points. It is set before the painter opens on the image, since the painter takes its
        // resolution from there.
        image.setDotsPerMeterX(2835);
        image.setDotsPerMeterY(2835);
        painter.begin(&image);
        page = std::make_unique<ReportSurface>(painter, 612, 792);
        page->setFamily(QStringLiteral("Arial"));
        page->setSize(9);
    }
};

// Pins the limit at which truncateToWidth starts to cut: the text has to be narrower than the
// width, not just equal to it.
TEST_F(Measured, ATextAsWideAsTheWidthIsShortenedAndOneNarrowerStays)
{
    const QString text = QStringLiteral("Hewlett Packard Enterprise");
    // Rounded up to a whole number. A text measuring 120.4 gives 121, so it stays whole at 122 and
    // is cut at 121.
    const int exact = int(std::ceil(page->stringWidth(text)));
    // Whole widths: a text measured w - 1 or less fits.
    EXPECT_EQ(truncateToWidth(*page, text, exact + 1), text);
    const QString cut = truncateToWidth(*page, text, exact);
    EXPECT_TRUE(cut.endsWith(QStringLiteral("...")));
    // The dots may carry the shortened text a little past the width asked for, hence the allowance
    // of 6.
    EXPECT_LT(page->stringWidth(cut), exact + 6);
    // An empty text stays empty even where there is hardly any room; it does not turn into dots.
    EXPECT_EQ(truncateToWidth(*page, QString(), 1), QString());
    // With no room at all the letters go and the dots stay, so the result can be wider than the
    // width passed in.
    EXPECT_EQ(truncateToWidth(*page, QStringLiteral("MMMM"), 0), QStringLiteral("..."));
}

// Calls setUpTable and then drawHeaderRow, the order in which the header needs them: the first
// works out the column widths and row height that the second draws with. The specs "60,40,0"
// become widths of 64, 44 and 0.
TEST_F(Measured, TheHeaderRowIsOneRowTallGreyBoxesWithCentredHeadingsRaisedByTwo)
{
    RecordedReport r;
    const PrintedList list = listOf({QStringLiteral("Ticker"), QStringLiteral("A very long heading indeed"),
                                     QStringLiteral("Gone")},
                                    QStringLiteral("60,40,0"));
    r.paint([&](ReportSurface& g) {
        ListboxPrinter& s = listboxPrinter();
        // Headings and widths live in the shared printer, so what an earlier test left there is
        // cleared before the table is set up.
        s.headings.clear();
        s.columnWidths.clear();
        setUpTable(g, PrintSetup{612, 792, 72}, list, 0, 60, QStringLiteral("100%"));
        // The header returns the position of the row after it, one row height further down.
        EXPECT_EQ(drawHeaderRow(g, PrintSetup{612, 792, 72}, list), 60 + s.rowHeight);
        // The headings are drawn at size 9, but the surface is left at 7 for the rows that follow.
        EXPECT_EQ(g.size(), 7);
    });
    const int rh = listboxPrinter().rowHeight;
    const auto fills = r.find(ReportOp::Fill);
    ASSERT_EQ(fills.size(), 2u);   // the hidden column has no box
    // A row's position is its lower edge, so the box starts one row height above 60. It is the
    // column's 64 plus the spacing of 4 wide, which makes neighbouring boxes touch.
    EXPECT_EQ(std::tuple(fills[0]->x, fills[0]->y, fills[0]->w, fills[0]->h), std::tuple(15.0, 60.0 - rh, 68.0, double(rh)));
    EXPECT_EQ(fills[1]->x, 15 + 68);
    EXPECT_EQ(fills[0]->color, 0xE0E0E0u);
    const auto frames = r.find(ReportOp::Frame);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0]->color, 0xC0C0C0u);
    const ReportOp* ticker = r.text(QStringLiteral("Ticker"));
    ASSERT_NE(ticker, nullptr);
    EXPECT_EQ(ticker->size, 9);
    EXPECT_EQ(ticker->y, 58);
    // Centred in the column's 64 without the spacing, two points in from the box, with half the
    // free room cut to a whole number. A heading 30 wide would start at 17 + 17 = 34.
    EXPECT_EQ(ticker->x, 15 + 2 + std::trunc(0.5 * (64 - widthOf(*ticker))));
    EXPECT_EQ(ticker->wrap, 64);
    // The long heading is shortened and centred on what is left of it.
    const auto texts = r.texts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_TRUE(texts[1]->text.endsWith(QStringLiteral("...")));
    EXPECT_EQ(texts[1]->x, 83 + 2 + std::trunc(0.5 * (44 - widthOf(*texts[1]))));
}

// ---------------------------------------------------------------- the comparison print

PrintedList comparisonList()
{
    // Forty-four rows of six columns, with the rows the comparison print treats specially given
    // their own text: row 10 has the long label that is replaced, row 42 is the last table row,
    // and row 43 is the empty row that ends the list.
    PrintedList l = listOf({QString(), QStringLiteral("AAA"), QStringLiteral("BBB"), QStringLiteral("CCC"),
                            QStringLiteral("DDD"), QStringLiteral("EEE")},
                           QStringLiteral("30%,,,,,"), 44);
    for (int c = 1; c <= 5; ++c)
        l.alignment[size_t(c)] = PrintedList::Centre;
    for (int r = 0; r < 44; ++r)
        l.rows[size_t(r)][0].text = QStringLiteral("(%1) line").arg(r);
    l.rows[0][0].text.clear();
    l.rows[10][0].text = QStringLiteral("(7) % of Common Owned by Management");
    l.rows[42][0].text = QStringLiteral("(30) Where Traded");
    l.rows[43] = std::vector<PrintedList::Cell>(6);
    return l;
}

// Each test changes its own copy of the list first and then calls print(), which records the
// drawing in r for the checks.
struct ComparisonPrint : ::testing::Test {
    PrintedList list = comparisonList();
    RecordedReport r;
    // A last row of -1 means no limit is given, so the print runs as far as the list allows.
    void print(int firstRow = 0, int lastRow = -1)
    {
        r.paint([&](ReportSurface& g) {
            printStockComparison(g, PrintSetupOf(g), list, 65, QStringLiteral("100%"), firstRow, lastRow, kHighlight,
                                 kToday);
        });
    }
    // The texts of the label column. The second column starts at 187, so x below 100 leaves out
    // the values, and y above 65 leaves out the title, the date and the header, whose baseline is
    // 63.
    std::vector<const ReportOp*> column0() const
    {
        return r.find(ReportOp::Text, [](const ReportOp& o) { return o.x < 100 && o.y > 65; });
    }
};

TEST_F(ComparisonPrint, TitleDateHeaderAndTheFortyThreeTableRowsOnOnePage)
{
    print();
    const ReportOp* title = r.text(QStringLiteral("Stock Comparison"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(std::tuple(title->x, title->y, title->size, title->bold, title->family),
              std::tuple(20.0, 30.0, 36, true, QStringLiteral("Times")));
    const ReportOp* date = r.text(QLocale().toString(kToday, QLocale::ShortFormat));
    ASSERT_NE(date, nullptr);
    EXPECT_EQ(std::tuple(date->x, date->y, date->size, date->bold), std::tuple(552.0, 45.0, 11, false));
    EXPECT_EQ(r.pageBreaks(), 0);

    const int rh = listboxPrinter().rowHeight;
    const auto labels = column0();
    // Row 0's label is empty but is still recorded as a text, so rows 0 to 42 count as 43.
    ASSERT_EQ(labels.size(), 43u);   // the list's final empty row is left out
    EXPECT_EQ(labels.back()->text, QStringLiteral("(30) Where Traded"));
    // Row n has its lower edge at 65 + (n + 1) row heights and its text two points above that.
    EXPECT_EQ(labels.back()->y, 65 + 43 * rh - 2);
    // A grey line closes the table under row 42, across all six boxes to x 597.
    const double bottom = 65 + 43 * rh;
    const auto closing = r.find(ReportOp::Line, [&](const ReportOp& o) { return o.y == bottom && o.y2 == bottom; });
    ASSERT_EQ(closing.size(), 6u);
    EXPECT_EQ(closing.front()->x, 15);
    // The boxes are the widths plus 4: 15 + 172 + 5 * 82 = 597.
    EXPECT_EQ(closing.back()->x2, 597);
    EXPECT_EQ(closing.back()->color, 0xA0A0A0u);
    // No horizontal rule between unmarked rows.
    EXPECT_EQ(r.find(ReportOp::Line, [](const ReportOp& o) { return o.y == o.y2; }).size(), 6u);
}

// The long label of row 10 is swapped for a shorter wording instead of being cut with dots. Text
// sizes hang on the row and column, with 7 as the base: labels are 8, and the value columns are 7,
// 8 or 9 by row.
TEST_F(ComparisonPrint, RowTenPrintsTheShortLabelAndSizesFollowTheRow)
{
    list.rows[10][1].text = QStringLiteral("12%");
    print();
    const int rh = listboxPrinter().rowHeight;
    const ReportOp* mgt = r.text(QStringLiteral("(7) % of Common Owned by Mgt"));
    ASSERT_NE(mgt, nullptr);
    EXPECT_EQ(mgt->size, 8);   // the first column at fs + 1
    const ReportOp* value = r.text(QStringLiteral("12%"));
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->size, 9);   // other rows at fs + 2
    for (const auto& [row, size] : {std::pair{0, 8}, std::pair{14, 7}, std::pair{27, 7}, std::pair{30, 9}}) {
        const ReportOp* cell = r.textAt(QStringLiteral("r%1c3").arg(row), 65 + (row + 1) * rh - 2);
        // Row 0 is looked up by its text alone, so this test checks its size and not its position.
        if (row == 0)
            cell = r.find(ReportOp::Text, [&](const ReportOp& o) { return o.text == QStringLiteral("r0c3"); }).front();
        ASSERT_NE(cell, nullptr) << row;
        EXPECT_EQ(cell->size, size) << row;
    }
    // Centred columns are centred on the cell's text width measured at the size left before it.
    const ReportOp* centred = r.text(QStringLiteral("r30c3"));
    ASSERT_NE(centred, nullptr);
    // Column 3 starts at 15 + 172 + 2 * 82 = 351, and the room is its 78 less 2. A text 21.4 wide
    // would go at 351 + 27 = 378, as the text width and the half are both cut to whole numbers.
    EXPECT_EQ(centred->x, 15 + 172 + 2 * 82 + std::trunc((76 - std::trunc(widthOf(*centred))) / 2));
}

TEST_F(ComparisonPrint, MarkedCellsUpToRow42AreFilledAndFramedInBlack)
{
    list.rows[5][2].tag = true;
    list.rows[5][0].tag = true;
    list.rows[43][2].tag = true;
    list.rows.push_back(std::vector<PrintedList::Cell>(6));   // so row 43 prints
    // The last row asked for lies past the end of the list, whose last index is now 44.
    print(0, 45);
    const int rh = listboxPrinter().rowHeight;
    const auto marked = r.find(ReportOp::Fill, [](const ReportOp& o) { return o.color == kHighlight; });
    // Three cells are tagged but two are filled: the tag in row 43 lies below the table's last row
    // and has no effect.
    ASSERT_EQ(marked.size(), 2u);
    EXPECT_EQ(std::tuple(marked[0]->x, marked[0]->y, marked[0]->w), std::tuple(15.0, 65.0 + 5 * rh, 172.0));
    EXPECT_EQ(std::tuple(marked[1]->x, marked[1]->y, marked[1]->w), std::tuple(15.0 + 172 + 82, 65.0 + 5 * rh, 82.0));
    const auto frames = r.find(ReportOp::Frame, [](const ReportOp& o) { return o.color == 0; });
    EXPECT_EQ(frames.size(), 2u);
    // Row 43's cell keeps its white box with side lines.
    const auto row43 = r.find(ReportOp::Fill, [&](const ReportOp& o) { return o.y == 65 + 43 * rh && o.x == 269; });
    ASSERT_EQ(row43.size(), 1u);
    EXPECT_EQ(row43[0]->color, 0xFFFFFFu);
}

// Labels are cut to stay on one line, while values are passed on whole and left to wrap within
// their column.
TEST_F(ComparisonPrint, ALongLabelIsShortenedInTheFirstColumnOnlyAndHiddenColumnsLeaveNoGap)
{
    list.rows[3][0].text = QStringLiteral("(2) A label that goes on far beyond the width of its column here");
    list.rows[3][2].text = QStringLiteral("a value much wider than its column that wraps");
    list.columnWidths = QStringLiteral("30%,0,,,,");
    print();
    EXPECT_NE(r.text(QStringLiteral("a value much wider than its column that wraps")), nullptr);
    const auto shortened = r.find(ReportOp::Text, [](const ReportOp& o) { return o.text.startsWith(QStringLiteral("(2) A")); });
    ASSERT_EQ(shortened.size(), 1u);
    EXPECT_TRUE(shortened[0]->text.endsWith(QStringLiteral("...")));
    // Column 2 follows column 0 directly; the four star columns share the room column 1 left.
    EXPECT_EQ(listboxPrinter().columnWidths, (std::vector<int>{168, 0, 98, 98, 98, 98}));
    const auto header = r.find(ReportOp::Fill, [](const ReportOp& o) { return o.color == 0xE0E0E0; });
    ASSERT_EQ(header.size(), 5u);
    EXPECT_EQ(header[1]->x, 15 + 172);
}

// The last row of a list is left out of the print, so a list of one row has nothing to show under
// its header.
TEST_F(ComparisonPrint, AListWithFewerThanTwoRowsPrintsTitleDateAndHeaderOnly)
{
    list.rows.resize(1);
    print();
    EXPECT_NE(r.text(QStringLiteral("Stock Comparison")), nullptr);
    EXPECT_NE(r.text(QStringLiteral("AAA")), nullptr);
    EXPECT_EQ(column0().size(), 0u);
}

// The date normally starts at 552, which is 60 points from the right edge. A wider one moves left
// until it ends at the edge: at a width of 70.5 it would start at 541, the whole number below
// 541.5.
TEST_F(ComparisonPrint, ADateWiderThanItsPlaceEndsAtThePrintableEdge)
{
    // A short date in Bengali digits is wider than the 60 points the date is given; one in
    // the C locale is not.
    for (const QLocale& locale : {QLocale(QLocale::Bengali, QLocale::Bangladesh), QLocale::c()}) {
        // The print writes the date in the default locale, which is global to the program, so it
        // is set back after the loop for the tests that follow.
        QLocale::setDefault(locale);
        r = RecordedReport();
        print();
        const ReportOp* date = r.text(QLocale().toString(kToday, QLocale::ShortFormat));
        ASSERT_NE(date, nullptr) << locale.name().toStdString();
        const double w = widthOf(*date);
        // Makes sure the Bengali date really is too wide here; otherwise the case would pass
        // without moving anything.
        if (locale.language() == QLocale::Bengali)
            ASSERT_GT(w, 60);
        EXPECT_LE(date->x + w, 612 + 0.5) << locale.name().toStdString();
        EXPECT_EQ(date->x, std::min(552.0, double(int(612 - w)))) << locale.name().toStdString();
    }
    QLocale::setDefault(QLocale::system());
}

// ---------------------------------------------------------------- the library list print

PrintedList stockList(int rows)
{
    // Twelve columns, of which the last two have a width of 0% and no heading, so ten are printed.
    PrintedList l = listOf({QStringLiteral("Ticker"), QStringLiteral("Name"), QStringLiteral("KVR Date"),
                            QStringLiteral("Price  "), QStringLiteral("Quote Date"), QStringLiteral("Up/Down"),
                            QStringLiteral("Proj. Rtn"), QStringLiteral("KVR EPS % "), QStringLiteral("ACE  % "),
                            QStringLiteral("Yield  "), QString(), QString()},
                           QStringLiteral("9%, 25%, 10%, 9%, 10%, 7%, 7%, 8%, 8%, 8%, 0%, 0%"), rows);
    l.checkColumn[0] = true;
    return l;
}

// Prints a list through printLibraryList on a page whose height a test can reduce to force page
// breaks. Title and footer are not arguments but fields of the shared printer, so they have to be
// set before printing.
struct LibraryPrint : ::testing::Test {
    RecordedReport r;
    void print(const PrintedList& list, double height = 792, int firstRow = 0, int lastRow = -1)
    {
        r.paint(
            [&](ReportSurface& g) {
                printLibraryList(g, PrintSetupOf(g), list, 60, QStringLiteral("100%"), firstRow, lastRow, kToday);
            },
            612, height);
    }
    void SetUp() override
    {
        listboxPrinter().reportTitle = QStringLiteral("Stock Library");
        // Another test sets a footer, and the shared printer would carry it over into the next
        // print.
        listboxPrinter().footerText.clear();
    }
};

// Prints rows 1 and 2 out of five. The count under the title comes from the whole list, not from
// the range printed.
TEST_F(LibraryPrint, TitleCountOfAllRowsDateAndTenPrintedColumns)
{
    PrintedList list = stockList(5);
    list.rows[1][0].checked = true;
    print(list, 792, 1, 2);
    const ReportOp* title = r.text(QStringLiteral("Stock Library"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(std::tuple(title->x, title->y, title->size, title->bold), std::tuple(20.0, 30.0, 24, true));
    const ReportOp* count = r.text(QStringLiteral("Total Number of Stocks: 5"));
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(std::tuple(count->x, count->y, count->size, count->bold), std::tuple(20.0, 45.0, 11, false));
    EXPECT_NE(r.textAt(QLocale().toString(kToday, QLocale::ShortFormat), 45), nullptr);
    // Twelve entries take eleven gaps, 44 points, from 580. Of the 536 left, 9% is 48.24, cut to
    // 48, and 25% is 134.
    EXPECT_EQ(listboxPrinter().columnWidths,
              (std::vector<int>{48, 134, 53, 48, 53, 37, 37, 42, 42, 42, 0, 0}));
    // The header: ten boxes at the table's size, from 15 to 591.
    const auto header = r.find(ReportOp::Fill, [](const ReportOp& o) { return o.color == 0xE0E0E0; });
    ASSERT_EQ(header.size(), 10u);
    EXPECT_EQ(header.back()->x + header.back()->w, 591);
    EXPECT_EQ(r.text(QStringLiteral("Ticker"))->size, 7);
    // Rows 1 and 2 only; row 1 striped white, row 2 blue-grey.
    EXPECT_EQ(r.text(QStringLiteral("r0c1")), nullptr);
    EXPECT_EQ(r.text(QStringLiteral("r3c1")), nullptr);
    // The first cell of each row, found by the table's left edge, with the header's own box left
    // out by its colour.
    const auto cells = r.find(ReportOp::Fill, [](const ReportOp& o) { return o.x == 15 && o.color != 0xE0E0E0; });
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_EQ(cells[0]->color, 0xFFFFFFu);
    EXPECT_EQ(cells[1]->color, 0xEDF3FEu);
}

// The ticker column shares its cell with a check box. The ticker starts after a space as wide as
// the row is high, with two points on either side of it.
TEST_F(LibraryPrint, TheTickerFollowsItsCheckMarkAndOtherColumnsStartTwoIn)
{
    PrintedList list = stockList(2);
    list.rows[0][0].text = QStringLiteral("ABCDEFGHIJKLMNOP");
    list.rows[1][0].text = QStringLiteral("KO");
    list.rows[1][0].checked = true;
    print(list);
    const int rh = listboxPrinter().rowHeight;
    const ReportOp* ko = r.text(QStringLiteral("KO"));
    ASSERT_NE(ko, nullptr);
    EXPECT_EQ(ko->x, 15 + 2 + rh + 2);
    const double y1 = 60 + 2 * rh;   // row 1's position
    EXPECT_EQ(ko->y, y1 - 2);
    // The check box hangs from (x + 2 + 4, row position - 4): its black sides keep a point of
    // paper under the rule above the row (the header's, on row 0) and a point before the
    // ticker, down to the ticker's baseline; only the ticked row gets the tick's two strokes.
    for (int row : {0, 1}) {
        const double y = 60 + (row + 1) * rh, top = y - rh;
        // The box is drawn as four thin black fills, one for each side, so they are found as fills
        // and not as a frame. The limits keep to this row and to the part left of the ticker.
        const auto sides = r.find(ReportOp::Fill, [&](const ReportOp& o) {
            return o.color == 0x000000 && o.x < 15 + 2 + rh + 2 && o.y >= top - 1 && o.y < y;
        });
        ASSERT_EQ(sides.size(), 4u) << row;
        // Gathers the four sides into the rectangle they enclose, starting from values that any
        // side will replace.
        double left = 1e9, right = -1e9, high = 1e9, low = -1e9;
        for (const ReportOp* o : sides) {
            left = std::min(left, o->x);
            right = std::max(right, o->x + o->w);
            high = std::min(high, o->y);
            low = std::max(low, o->y + o->h);
        }
        EXPECT_GE(high, top + 0.5 + 0.5) << row;   // the rule's pen reaches half a point down
        EXPECT_LE(right, 15 + 2 + rh + 2 - 1) << row;
        EXPECT_GE(left, 15 + 0.5 + 2) << row;   // and clear of the cell's left rule
        EXPECT_LE(low, y) << row;
        EXPECT_GE(low, y - 2) << row;   // down to the baseline
        EXPECT_GE(right - left, 4) << row;   // big enough to read
        // The strokes of the tick are lines, and they have to lie wholly inside the box's outline.
        const auto ticks = r.find(ReportOp::Line, [&](const ReportOp& o) {
            return o.color == 0x000000 && o.x >= left && o.x2 <= right && o.y >= high && o.y <= low;
        });
        EXPECT_EQ(ticks.size(), row == 1 ? 2u : 0u) << row;
    }
    // A ticker too long for the column is shortened.
    const auto longTicker = r.find(ReportOp::Text, [](const ReportOp& o) { return o.text.startsWith(QStringLiteral("ABC")); });
    ASSERT_EQ(longTicker.size(), 1u);
    EXPECT_TRUE(longTicker[0]->text.endsWith(QStringLiteral("...")));
    // The first box is 48 + 4 = 52 wide, and the name starts two points into the next one.
    EXPECT_EQ(r.text(QStringLiteral("r1c1"))->x, 15 + 52 + 2);
}

// A row is printed only if another band of the same height would still fit below it. On this page
// of 60 + 5 row heights, row 3 ends at 60 + 4 and passes exactly; row 4 would need 60 + 6.
TEST_F(LibraryPrint, ARowThatWouldEndBelowThePageStartsANewPageWithAHeaderAtTheTop)
{
    // Printed once to have the row height worked out, because the height of the next page is
    // computed from it. The checks below see the second print alone.
    print(stockList(2));
    const int rh = listboxPrinter().rowHeight;
    // Rows 0 to 3 fit (row 3's next band ends exactly on the page bottom), row 4 moves on.
    print(stockList(8), 60 + 5 * rh);
    ASSERT_EQ(r.pageBreaks(), 1);
    const auto breakAt = std::find_if(r.ops.begin(), r.ops.end(), [](const ReportOp& o) { return o.kind == ReportOp::PageBreak; });
    // The operations are kept in drawing order, so a text found ahead of the page break stands on
    // the first page.
    const auto before = [&](const QString& t) {
        const auto it = std::find_if(r.ops.begin(), r.ops.end(), [&](const ReportOp& o) { return o.text == t; });
        return it < breakAt;
    };
    EXPECT_TRUE(before(QStringLiteral("r3c1")));
    EXPECT_FALSE(before(QStringLiteral("r4c1")));
    // The new page: header band from its top edge, headings two larger, then row 4.
    const auto header = std::find_if(breakAt, r.ops.end(), [](const ReportOp& o) { return o.kind == ReportOp::Fill; });
    ASSERT_NE(header, r.ops.end());
    EXPECT_EQ(header->y, 0);
    EXPECT_EQ(header->color, 0xE0E0E0u);
    const auto heading = std::find_if(breakAt, r.ops.end(), [](const ReportOp& o) { return o.text == QStringLiteral("Name"); });
    ASSERT_NE(heading, r.ops.end());
    EXPECT_EQ(heading->size, 9);
    const ReportOp* row4 = r.text(QStringLiteral("r4c1"));
    // The header takes the first row height of the new page, so row 4 ends at two row heights,
    // with its text two points higher.
    EXPECT_EQ(row4->y, 2 * rh - 2);
    // Stripes follow the list's row index across the break; the title is on page one only.
    const auto stripe = r.find(ReportOp::Fill, [&](const ReportOp& o) { return o.x == 15 && o.y == rh; });
    ASSERT_EQ(stripe.size(), 1u);
    EXPECT_EQ(stripe[0]->color, 0xEDF3FEu);
    EXPECT_EQ(r.find(ReportOp::Text, [](const ReportOp& o) { return o.text == QStringLiteral("Stock Library"); }).size(), 1u);
}

TEST_F(LibraryPrint, EveryHeadingStaysOnOneLineInItsBandOnEveryPage)
{
    // The later pages' headings are two sizes larger: "KVR EPS % " is shortened there, and its
    // "..." must not break onto a line under the band.
    print(stockList(2));
    // Twenty rows on a page that holds seven, so the larger headings of later pages are drawn too.
    print(stockList(20), 60 + 8 * listboxPrinter().rowHeight);
    ASSERT_GE(r.pageBreaks(), 1);
    // Beginnings of the headings, since a shortened one keeps just its start; "KVR" stands for two
    // columns.
    const QStringList headings = {"Ticker", "Name", "KVR Date", "Price", "Quote Date", "Up/Down", "Proj. Rtn", "KVR", "ACE", "Yield"};
    int laterPages = 0;
    for (const ReportOp* o : r.texts()) {
        // Headings are drawn with a wrap width. Texts without one, such as the title, cannot break
        // and are passed over.
        if (o->wrap <= 0 || !std::any_of(headings.begin(), headings.end(), [&](const QString& h) { return o->text.startsWith(h); }))
            continue;
        EXPECT_LE(widthOf(*o), o->wrap) << o->text.toStdString() << " at size " << o->size;
        // Adds one for each heading at size 9, the size used after a page break. Ten are needed to
        // show that a full later header was checked.
        laterPages += o->size == 9;
    }
    EXPECT_GE(laterPages, 10);
    const auto breakAt = std::find_if(r.ops.begin(), r.ops.end(), [](const ReportOp& o) { return o.kind == ReportOp::PageBreak; });
    // Searched from the break onward, and with the "E" to tell this heading from "KVR Date".
    const auto shortened = std::find_if(breakAt, r.ops.end(), [](const ReportOp& o) { return o.text.startsWith(QStringLiteral("KVR E")); });
    ASSERT_NE(shortened, r.ops.end());
    EXPECT_TRUE(shortened->text.endsWith(QStringLiteral("..."))) << shortened->text.toStdString();
}

// The print stops at row 3 of six, so the closing line and the footer belong to the last row
// printed and not to the end of the list.
TEST_F(LibraryPrint, TheLastPrintedRowGetsTheClosingLineAndTheFooterUnderIt)
{
    listboxPrinter().footerText = QStringLiteral("Total: $12,345.00");
    print(stockList(6), 792, 0, 3);
    const int rh = listboxPrinter().rowHeight;
    const double bottom = 60 + 4 * rh;   // row 3 is drawn while the row position is there
    const auto lines = r.find(ReportOp::Line, [&](const ReportOp& o) { return o.y == bottom && o.y2 == bottom; });
    // One piece of line under each of the ten visible columns.
    EXPECT_EQ(lines.size(), 10u);
    const auto footers = r.find(ReportOp::Text, [](const ReportOp& o) { return o.text == QStringLiteral("Total: $12,345.00"); });
    ASSERT_EQ(footers.size(), 1u);
    EXPECT_EQ(std::tuple(footers[0]->x, footers[0]->y), std::tuple(412.0, 60 + 4 * rh + 9.0));
    EXPECT_EQ(r.text(QStringLiteral("r4c1")), nullptr);
}

// The other list of the window, with eleven visible columns. Its widths come from the same 536
// points: 22% is 117.92, cut to 117, and 7% is 37.
TEST_F(LibraryPrint, HoldingsPrintElevenColumnsWithTheDateCentred)
{
    PrintedList list = listOf({QStringLiteral("Ticker"), QStringLiteral("Name"), QStringLiteral("Quantity "),
                               QStringLiteral("Unit Cost"), QStringLiteral("Total Cost"), QStringLiteral("Share Price"),
                               QStringLiteral("    Date"), QStringLiteral("Value "), QStringLiteral("Gain"),
                               QStringLiteral("% Gain"), QStringLiteral("Port %  "), QString()},
                              QStringLiteral("7%, 22%, 7%, 8%, 8%, 8%, 10%, 8%, 8%, 8%, 7%, 0%"), 1);
    list.checkColumn[0] = true;
    list.alignment[6] = PrintedList::Centre;
    list.rows[0][6].text = QStringLiteral("3/1/2024");
    print(list);
    EXPECT_EQ(listboxPrinter().columnWidths, (std::vector<int>{37, 117, 37, 42, 42, 42, 53, 42, 42, 42, 37, 0}));
    const ReportOp* date = r.text(QStringLiteral("3/1/2024"));
    ASSERT_NE(date, nullptr);
    // The left edge of the date column: the six columns before it, each with its spacing of 4, add
    // up to 341, so it starts at 356.
    const double x6 = 15 + 41 + 121 + 41 + 46 + 46 + 46;
    // Centred in the column's 53 less 2, with the text width and the half cut to whole numbers as
    // in the comparison print.
    EXPECT_EQ(date->x, x6 + std::trunc((51 - std::trunc(widthOf(*date))) / 2));
    const auto header = r.find(ReportOp::Fill, [](const ReportOp& o) { return o.color == 0xE0E0E0; });
    ASSERT_EQ(header.size(), 11u);
    EXPECT_EQ(header.back()->x + header.back()->w, 592);
}

TEST_F(LibraryPrint, AnEmptyListPrintsTitleCountDateAndHeaderOnly)
{
    print(stockList(0));
    EXPECT_NE(r.text(QStringLiteral("Total Number of Stocks: 0")), nullptr);
    EXPECT_NE(r.text(QStringLiteral("Ticker")), nullptr);
    // With no rows there is no closing line either; the header is made of fills and frames and
    // draws no lines.
    EXPECT_EQ(r.find(ReportOp::Line).size(), 0u);
}

} // namespace
