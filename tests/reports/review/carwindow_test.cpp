// SPDX-License-Identifier: GPL-3.0-or-later
// The Stock Comparison window: opening settings, the filled lines and automatic marks, the two
// toolbar modes, clicks and painting of marks, and its print and page-setup commands.
#include "controls/print/printsurface.h"
#include "app/appfixture.h"
#include "app/menus.h"
#include "controls/form/formfonts.h"
#include "controls/kinds/formlistbox.h"
#include "controls/toolbars/analysistoolbars.h"
#include "reports/review/carwindow.h"
#include "reports/review/reviewfixtures.h"
#include "reports/review/reviewprint.h"
#include "support/pdftext.h"
#include "support/carwindowaccess.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QProcess>
#include <QFileInfo>
#include <QHeaderView>
#include <QTemporaryDir>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QTest>

namespace {

SSGRecord stock(const char* ticker, const char* salesGrowth, const char* pe, const char* price)
{
    SSGRecord r;
    r.setLine(237, QString::fromLatin1(ticker));
    r.setLine(143, QString::fromLatin1(salesGrowth));
    r.setLine(92, QString::fromLatin1(pe));
    r.setLine(91, QString::fromLatin1(price));
    r.setLine(110, QStringLiteral("20"));
    r.setLine(151, QStringLiteral("50"));
    return r;
}

// Each test drives one comparison window, opened through open() or openThree() and reached past
// its public interface through Car(). The application, its resources and the recorded dialogs come
// from AppFixture and are new for each test.
class CARwindowTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        // Each picture is told apart by its red value, so a test learns which one a button carries
        // by reading a colour: 60 and 70 for the pencil, 80 and 90 for the paint bucket. The base
        // SetUp runs first because it prepares the resource directory written to here.
        writePictures(QDir(resources.path()), {{"pencil_off.png", qRgb(60, 0, 0)}, {"pencil_on.png", qRgb(70, 0, 0)},
                                               {"paintbucket_on.png", qRgb(80, 0, 0)},
                                               {"paintbucket_off.png", qRgb(90, 0, 0)}});
        ResetResourceCache();
    }
    void TearDown() override
    {
        // The window goes before the application state it was opened under. When a test has
        // already closed it, the QPointer is null and the delete does nothing.
        delete window.data();
        AppFixture::TearDown();
    }

    // The three-stock comparison printed on A4 through the Print button, its first page at
    // 72 dots per inch.
    QImage printedOnA4(const QTemporaryDir& dir)
    {
        // The caller owns the directory, so the PDF outlives this call; the picture is returned by
        // value and does not depend on the file afterwards.
        PdfPrintTarget& print = pdfPrint(app->services());
        print.setOutputPath(dir.filePath("car.pdf"));
        print.setAccept(true);
        CARwindow& w = openThree();
        // PrinterSettings() gives a reference to the window's own setting, so this assignment has
        // to come after the window is opened and before the button is triggered.
        Car(w).PrinterSettings() = QStringLiteral("A4;portrait;0.0,0.0,0.0,0.0");
        Car(w).CARtoolbar1()->PrintButton->trigger();
        return pdfFirstPage(print.outputPath());
    }

    // Grey runs from 0 for black to 255 for white. The box is clipped to the page, and one that
    // lies wholly outside gives 255, the same as blank paper. QRect's bottom and right are
    // inclusive, hence the <= tests: a box 18 high from 0 covers rows 0 to 17.
    static int darkestIn(const QImage& page, const QRect& box)
    {
        int darkest = 255;
        for (int y = std::max(0, box.top()); y <= box.bottom() && y < page.height(); ++y)
            for (int x = std::max(0, box.left()); x <= box.right() && x < page.width(); ++x)
                darkest = std::min(darkest, qGray(page.pixel(x, y)));
        return darkest;
    }

    // Hands the records over before FillTable() reads them, then runs the pending events so that
    // tests see a settled window. An earlier window is not deleted here: a test that opens a
    // second one deletes the first itself. With no records the stock columns stay empty.
    CARwindow& open(std::vector<SSGRecord> records = {})
    {
        window = new CARwindow();
        window->SetRecords(std::move(records));
        window->show();
        window->FillTable();
        QCoreApplication::processEvents();
        return *window;
    }

    // Three stocks: sales growth 10, 15, 12; PE 20, 15, 18; prices in the buy, hold and buy zone.
    CARwindow& openThree()
    {
        // BBB leads in both sales growth and PE, while AAA and CCC share the buy zone. The
        // expected marks are therefore column 2 in rows 2 and 24, and columns 1 and 3 in row 30.
        return open({stock("AAA", "10", "20", "25"), stock("BBB", "15", "15", "35"), stock("CCC", "12", "18", "22")});
    }

    // Collects the marked cells as (row, column) pairs, row by row and with the label column 0
    // included. The order is fixed, so two snapshots can be compared with == to show that nothing
    // changed.
    std::vector<std::pair<int, int>> marks() const
    {
        std::vector<std::pair<int, int>> out;
        for (int r = 0; r < Car(window).lbCAR()->rowCount(); ++r)
            for (int c = 0; c < 6; ++c)
                if (Car(window).IsMarked(r, c))
                    out.emplace_back(r, c);
        return out;
    }

    static QRgb iconColour(QAction* a) { return iconColourOf(a->icon()); }


    // Becomes null by itself when the window is destroyed, which is how a test sees that closing
    // really deleted it, and what keeps TearDown from deleting it twice.
    QPointer<CARwindow> window;
};

using Marks = std::vector<std::pair<int, int>>;

} // namespace

// Opens the window twice, first with the preferences untouched and then with a colour and size
// set, to cover both the defaults and the stored values.
TEST_F(CARwindowTest, OpensWithTheFixedRowsAndTheComparisonColour)
{
    CARwindow& w = open();
    EXPECT_EQ(w.size(), QSize(800, 580));
    EXPECT_EQ(Car(w).MyColor(), 0xFFFF88u);
    EXPECT_EQ(w.windowTitle(), "Stock Comparison");
    FormListBox* lb = Car(w).lbCAR();
    ASSERT_EQ(lb->rowCount(), 43);
    ASSERT_EQ(lb->columnCount(), 6);
    EXPECT_EQ(lb->cell(1, 0), "Comparison of Growth");
    EXPECT_EQ(lb->cell(42, 0), "(30) Where Traded");
    // An unused heading is a single space, not an empty string.
    for (int c = 0; c < 6; ++c)
        EXPECT_EQ(lb->heading(c), " ") << c;
    EXPECT_FALSE(lb->isCellEditable(2, 0));
    for (int c = 1; c < 6; ++c) {
        EXPECT_TRUE(lb->isCellEditable(2, c)) << c;
        EXPECT_EQ(lb->columnAlignment(c), FormAlign::Centre);
    }
    EXPECT_EQ(Car(w).numpages(), 1);
    EXPECT_TRUE(marks().empty());
    // The first window has to go before open() points `window` at the next one, or nothing would
    // delete it.
    delete window.data();

    // The preferences are set before the second window is built, since the colour and size are
    // checked straight after opening. The colour is written as 0xRRGGBB.
    app->CARcolor = 0x3366CC;
    app->winwidth = 1000;
    app->winheight = 700;
    CARwindow& sized = open();
    EXPECT_EQ(Car(sized).MyColor(), 0x3366CCu);
    EXPECT_EQ(sized.size(), QSize(1000, 700));
}

// Column 0 holds the labels, so the first stock is in column 1 and columns 4 and 5 stay unused
// with three stocks.
TEST_F(CARwindowTest, FillsOneColumnPerStockAndMarksTheBest)
{
    CARwindow& w = openThree();
    FormListBox* lb = Car(w).lbCAR();
    EXPECT_EQ(lb->heading(1), "   AAA");
    EXPECT_EQ(lb->heading(3), "   CCC");
    EXPECT_EQ(lb->heading(4), " ");
    // Figures and tickers carry three leading spaces in the list, so 15 is stored as "   15"; the
    // zone words in row 30 have none.
    EXPECT_EQ(lb->cell(2, 2), "   15");
    EXPECT_EQ(lb->cell(2, 4), "");
    EXPECT_EQ(lb->cell(30, 1), "BUY");
    EXPECT_EQ(lb->cell(30, 2), "HOLD");
    // Row 10 is left for the user to type in, so filling the table puts nothing there, even for
    // the columns that have a stock.
    for (int c = 1; c < 6; ++c)
        EXPECT_EQ(lb->cell(10, c), "") << c;
    const Marks m = marks();
    const auto has = [&](int row, int column) { return std::find(m.begin(), m.end(), std::pair{row, column}) != m.end(); };
    EXPECT_TRUE(has(2, 2));    // highest sales growth
    EXPECT_TRUE(has(30, 1));   // both stocks in their buy zone
    EXPECT_TRUE(has(30, 3));
    EXPECT_FALSE(has(30, 2));
    // The lowest PE of the three stocks; the empty columns are no rivals.
    EXPECT_TRUE(has(24, 2));
    for (int c : {1, 3, 4, 5})
        EXPECT_FALSE(has(24, c)) << c;
}

// Exactly one mode is active at a time: editing locks while painting is on and comes back
// afterwards. Switching back and forth must leave the marks as they were.
TEST_F(CARwindowTest, ModesSwitchEditingAndTheIcons)
{
    CARwindow& w = openThree();
    CARtoolbar* tb = Car(w).CARtoolbar1();
    EXPECT_TRUE(tb->EditButton->isChecked());
    EXPECT_FALSE(Car(w).HighlightCells());

    tb->PaintButton->trigger();
    EXPECT_TRUE(Car(w).HighlightCells());
    // The active mode's button shows its "off" picture and the other its "on" picture: in paint
    // mode the pencil reads 70 and the bucket 90, in edit mode 60 and 80.
    EXPECT_EQ(iconColour(tb->EditButton), qRgb(70, 0, 0));
    EXPECT_EQ(iconColour(tb->PaintButton), qRgb(90, 0, 0));
    for (int c = 1; c < 6; ++c)
        EXPECT_FALSE(Car(w).lbCAR()->isCellEditable(5, c)) << c;
    const Marks before = marks();

    tb->EditButton->trigger();
    EXPECT_FALSE(Car(w).HighlightCells());
    EXPECT_EQ(iconColour(tb->EditButton), qRgb(60, 0, 0));
    EXPECT_EQ(iconColour(tb->PaintButton), qRgb(80, 0, 0));
    for (int c = 1; c < 6; ++c)
        EXPECT_TRUE(Car(w).lbCAR()->isCellEditable(5, c)) << c;
    // Returning to edit mode frees the stock columns only; the labels stay locked.
    EXPECT_FALSE(Car(w).lbCAR()->isCellEditable(5, 0));
    EXPECT_EQ(marks(), before);
}

// Calls the click handler directly, without the mouse. In edit mode a click only records the
// selected cell; in paint mode it flips the mark.
TEST_F(CARwindowTest, ClicksToggleMarksOnlyInColourMode)
{
    CARwindow& w = openThree();
    const Marks before = marks();
    Car(w).lbCAR_CellClick(3, 2);
    EXPECT_EQ(marks(), before);
    EXPECT_TRUE(Car(w).isSelected());
    EXPECT_EQ(Car(w).clickedrow(), 3);
    EXPECT_EQ(Car(w).ClickedColumn(), 2);

    Car(w).CARtoolbar1()->PaintButton->trigger();
    // Automatic marks and the user's own share one state, so the first click clears this one and
    // the second sets it again.
    Car(w).lbCAR_CellClick(2, 2);   // the automatic mark
    EXPECT_FALSE(Car(w).IsMarked(2, 2));
    Car(w).lbCAR_CellClick(2, 2);
    EXPECT_TRUE(Car(w).IsMarked(2, 2));
    Car(w).lbCAR_CellClick(1, 0);   // any cell, labels included
    EXPECT_TRUE(Car(w).IsMarked(1, 0));
}

// Paint mode locks the other cells, but a click in row 10 both marks the cell and opens its
// editor.
TEST_F(CARwindowTest, TheOwnershipLineOpensForTypingInEitherMode)
{
    CARwindow& w = openThree();
    Car(w).CARtoolbar1()->PaintButton->trigger();
    Car(w).lbCAR_CellClick(10, 3);
    // Lets pending events run before the editor's position is read, so an editor that opens
    // through the event loop is counted.
    QCoreApplication::processEvents();
    EXPECT_EQ(Car(w).lbCAR()->editingRow(), 10);
    EXPECT_EQ(Car(w).lbCAR()->editingColumn(), 3);
    EXPECT_TRUE(Car(w).IsMarked(10, 3));
}

// Emits the header's signal directly, so whatever is connected to it runs without mouse handling.
// A sort would move the blank row 0, the section title in row 1 or the figure in row 2, so these
// three cells show that the order held.
TEST_F(CARwindowTest, HeadingClicksSortNothing)
{
    CARwindow& w = openThree();
    QHeaderView* header = Car(w).lbCAR()->horizontalHeader();
    emit header->sectionClicked(0);
    emit header->sectionClicked(2);
    EXPECT_EQ(Car(w).lbCAR()->cell(0, 0), "");
    EXPECT_EQ(Car(w).lbCAR()->cell(1, 0), "Comparison of Growth");
    EXPECT_EQ(Car(w).lbCAR()->cell(2, 2), "   15");
    EXPECT_FALSE(header->isSortIndicatorShown());
}

// Repeats the click and heading checks with real mouse events, which also covers the way from the
// list's viewport to the handler.
TEST_F(CARwindowTest, RealClicksOnCellsAndHeadingsMarkInPaintModeAndSortNothing)
{
    CARwindow& w = openThree();
    FormListBox* lb = Car(w).lbCAR();
    // visualItemRect() is in viewport coordinates, so the click has to go to the viewport and not
    // to the list itself.
    const auto click = [lb](int row, int column) {
        QTest::mouseClick(lb->viewport(), Qt::LeftButton, {}, lb->visualItemRect(lb->item(row, column)).center());
    };
    const Marks before = marks();
    click(3, 2);
    EXPECT_EQ(marks(), before);
    EXPECT_EQ(Car(w).clickedrow(), 3);
    EXPECT_EQ(Car(w).ClickedColumn(), 2);
    Car(w).CARtoolbar1()->PaintButton->trigger();
    // Two clicks on a cell that was already marked bring the mark back, so both must have been
    // counted.
    click(2, 2);
    click(2, 2);
    EXPECT_TRUE(Car(w).IsMarked(2, 2));
    click(1, 0);
    EXPECT_TRUE(Car(w).IsMarked(1, 0));

    QHeaderView* header = lb->horizontalHeader();
    // Aims at the middle of each section: its left edge in the viewport plus half its width,
    // halfway down the header.
    for (int section : {0, 2})
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(section) + header->sectionSize(section) / 2, header->height() / 2));
    EXPECT_EQ(lb->cell(1, 0), "Comparison of Growth");
    EXPECT_EQ(lb->cell(2, 2), "   15");
    EXPECT_FALSE(header->isSortIndicatorShown());
}

TEST_F(CARwindowTest, MarkedCellsPaintInTheComparisonColour)
{
    CARwindow& w = openThree();
    QImage cell(60, 30, QImage::Format_RGB32);
    // The cell starts black, so a white or coloured pixel proves that the handler painted there.
    // The painter ends with the lambda, before the test reads the image.
    const auto paint = [&](int row, int column) {
        cell.fill(Qt::black);
        QPainter g(&cell);
        g.setFont(Car(w).lbCAR()->font());
        Car(w).lbCAR_CellBackgroundPaint(g, row, column, cell.size());
    };
    paint(2, 2);
    EXPECT_EQ(cell.pixel(30, 15), qRgb(0xFF, 0xFF, 0x88));
    paint(2, 1);
    EXPECT_EQ(cell.pixel(30, 15), qRgb(255, 255, 255));

    // After a click the clicked cell carries the highlight strip, a marked one stays coloured.
    Car(w).lbCAR_CellClick(15, 1);
    paint(15, 1);
    // In a cell 30 pixels high, y = 2 falls in the strip along the top and y = 25 well below it,
    // so only part of the cell takes the highlight colour.
    EXPECT_EQ(cell.pixel(30, 25), qRgb(255, 255, 255));
    EXPECT_EQ(cell.pixel(30, 2), Car(w).lbCAR()->palette().color(QPalette::Highlight).rgb());
    // The window is still in edit mode, so this click selects the cell without clearing its mark.
    // The mark's colour then takes the place of the strip at y = 2.
    Car(w).lbCAR_CellClick(2, 2);
    paint(2, 2);
    EXPECT_EQ(cell.pixel(30, 2), qRgb(0xFF, 0xFF, 0x88));
}

TEST_F(CARwindowTest, PrintPrintsTheComparisonListWithTheWindowsPageSetup)
{
    QTemporaryDir dir;
    PdfPrintTarget& print = pdfPrint(app->services());
    print.setOutputPath(dir.filePath("car.pdf"));
    CARwindow& w = openThree();

    // A refused print writes no file, yet the window already holds page settings afterwards.
    print.setAccept(false);
    w.menus()->dispatch(QStringLiteral("FilePrintPage"));
    EXPECT_FALSE(QFileInfo::exists(print.outputPath()));
    EXPECT_FALSE(Car(w).PrinterSettings().isEmpty());

    print.setAccept(true);
    // Replaces the settings left by the refused print, so the landscape layout checked below can
    // only come from the window's own string.
    Car(w).PrinterSettings() = QStringLiteral("A4;landscape");
    Car(w).CARtoolbar1()->PrintButton->trigger();
    EXPECT_EQ(print.printer()->pageLayout().orientation(), QPageLayout::Landscape);
    const QStringList pages = pdfPageTexts(print.outputPath());
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].contains(Car(w).lbCAR()->heading(1))) << pages[0].toStdString();
    EXPECT_TRUE(dialogs().messages().isEmpty());
}

TEST_F(CARwindowTest, PrintButtonKeepsAQuarterInchOfPaperClearOnA4)
{
    QTemporaryDir dir;
    const QImage page = printedOnA4(dir);
    ASSERT_FALSE(page.isNull());
    // A quarter inch is 18 dots; nothing is printed in that band along any edge.
    const int W = page.width(), H = page.height();
    // The four bands overlap at the corners and together frame the page. For the right one, x from
    // W - 18 with a width of 18 ends at W - 1, the last column.
    const QRect edges[] = {{0, 0, W, 18}, {0, 0, 18, H}, {W - 18, 0, 18, H}, {0, H - 18, W, 18}};
    // The limit of 200 lets very light grey through but catches any real ink.
    for (const QRect& edge : edges)
        EXPECT_GT(darkestIn(page, edge), 200) << "edge " << edge.x() << "," << edge.y();
}

TEST_F(CARwindowTest, UnderTheProgramsOwnFontThePrintedDateEndsInsideTheMargin)
{
    // The program's application font is a sans serif; the printed title and date ask for
    // "Times", and must be measured and drawn in one font. The long date form is the widest.
    const QFont before = QApplication::font();
    // Changes the font of the whole application, which is why the old one is kept above and put
    // back below.
    ApplyFormFonts();
    QLocale::setDefault(QLocale::c());
    QTemporaryDir dir;
    const QImage page = printedOnA4(dir);
    // The locale and font are restored before the first assertion, because a failing ASSERT leaves
    // the test at once and would pass them on to later tests.
    QLocale::setDefault(QLocale::system());
    QApplication::setFont(before);
    ASSERT_FALSE(page.isNull());
    const int W = page.width();
    EXPECT_GT(darkestIn(page, QRect(W - 18, 0, 18, 80)), 200);   // the date's quarter inch of paper
    // The first check alone would also pass with no date at all, so this one looks for dark ink
    // right beside the clear band. On a page 595 wide it covers x from 505 to 576, and the band
    // starts at 577.
    EXPECT_LT(darkestIn(page, QRect(W - 90, 30, 72, 30)), 60);   // and the date is there
}

TEST_F(CARwindowTest, PageSetupRemindsOfLandscapeAndClosingAsksNothing)
{
    CARwindow& w = openThree();
    pdfPrint(app->services()).setAccept(false);
    w.menus()->dispatch(QStringLiteral("FilePageSetup"));
    // The reminder is the only message, and it comes even though the setup is then refused. Unlike
    // a refused print, a refused setup leaves the settings empty.
    EXPECT_EQ(dialogs().messages(), QStringList{review::kPageSetupReminder});
    EXPECT_TRUE(Car(w).PrinterSettings().isEmpty());
    w.menus()->refresh();
    EXPECT_TRUE(w.menus()->item(QStringLiteral("FilePrintPage"))->isEnabled());
    EXPECT_TRUE(w.menus()->item(QStringLiteral("FilePageSetup"))->isEnabled());

    EXPECT_TRUE(w.menus()->dispatch(QStringLiteral("FileClose")));
    // Deferred deletions are not carried out by an ordinary processEvents() call here, so they are
    // sent explicitly before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
    // The count is still the one reminder from above, so closing raised no question.
    EXPECT_EQ(dialogs().messages().size(), 1);
}

// Draws the form and the report on one recording surface and checks where the texts land, without
// going through a printer.
TEST_F(CARwindowTest, OwnPrintedFormCarriesTheFirstRowsOfTheList)
{
    CARwindow& w = openThree();
    QImage image(800, 600, QImage::Format_RGB32);
    QPainter painter(&image);
    std::vector<PrintOp> ops;
    PrintSurface g(painter, 720, 540);
    // Recording has to start before anything is drawn; `ops` is declared ahead of the surface and
    // so outlives it.
    g.record(&ops);
    Car(w).PrintForm(g);
    Car(w).PrintReport(g);
    // Finds the first recorded text that matches exactly, leading spaces included. (-1, -1) stands
    // for "not drawn", which the check on the third numbered label uses.
    const auto at = [&](const QString& text) {
        for (const PrintOp& o : ops)
            if (o.kind == PrintOp::Text && o.text == text)
                return QPointF(o.x1, o.y1);
        return QPointF(-1, -1);
    };
    EXPECT_EQ(at("Stock Comparison"), QPointF(30, 30));
    EXPECT_EQ(at("   AAA"), QPointF(100, 80));
    EXPECT_EQ(at("   BBB"), QPointF(130, 80));
    // Three stocks: rows 0 to 3 of the list, labels at the left, values in the stock columns.
    EXPECT_EQ(at("Comparison of Growth"), QPointF(15, 140));
    // List rows are 35 apart: row 1 at 140, row 2 with the figure 15 at 175, row 3 at 210. The
    // next label would be past row 3 and is not drawn.
    EXPECT_EQ(at("(2) Projected Sales Growth %"), QPointF(15, 210));
    EXPECT_EQ(at("   15"), QPointF(100, 175));
    EXPECT_EQ(at("(3) Historical EPS Growth %"), QPointF(-1, -1));
    for (const PrintOp& o : ops)
        EXPECT_NE(o.kind, PrintOp::PageBreak);
}

namespace {

// A stock that was fetched but never analysed: ticker and price, nothing evaluated.
SSGRecord neverAnalysed(const char* ticker)
{
    return recordOf({{237, ticker}, {91, "30"}});
}

// A complete stock with its five latest years of prices and its exchange.
SSGRecord traded(const char* ticker, const char* pe, const char* exchange)
{
    SSGRecord r = stock(ticker, "10", pe, "25");
    r.setLine(238, QString::fromLatin1(exchange));
    // Offsets 5 to 9 are the five latest years. Each gets the same high and low, so the price
    // range prints as "$9.00 - $30.00".
    for (int k = 5; k <= 9; ++k) {
        r.setLine(SSGRecord::AnnualHighPrice + k, QStringLiteral("30"));
        r.setLine(SSGRecord::AnnualLowPrice + k, QStringLiteral("9"));
    }
    return r;
}

} // namespace

// An empty figure must not compete as a zero: the new stock's missing PE would otherwise be the
// lowest and take the mark from AAA's 20.
TEST_F(CARwindowTest, AStockNeverAnalysedShowsNoVerdictAndIsNeverMarked)
{
    CARwindow& w = open({stock("AAA", "10", "20", "25"), neverAnalysed("NEW")});
    FormListBox* lb = Car(w).lbCAR();
    EXPECT_EQ(lb->heading(2), "   NEW");
    EXPECT_EQ(lb->cell(15, 2), "   $30.00");   // what the record holds
    // Zone word, up/down, P/E, zones, returns: nothing the record holds, so nothing shown.
    for (int row : {2, 3, 5, 13, 14, 18, 22, 24, 26, 27, 28, 30, 31, 32, 39, 40})
        EXPECT_EQ(lb->cell(row, 2), "") << row;
    // The lowest P/E is the analysed stock's, not the empty one of the new stock.
    EXPECT_TRUE(Car(w).IsMarked(24, 1));
    // Goes through all 43 rows, so the price the new stock does have earns no mark either.
    for (int row = 0; row < 43; ++row)
        EXPECT_FALSE(Car(w).IsMarked(row, 2)) << row;
}

TEST_F(CARwindowTest, PrintedTableEndsWithWhereTradedUnderItsClosingRule)
{
    QTemporaryDir dir;
    PdfPrintTarget& print = pdfPrint(app->services());
    const QString pdf = dir.filePath("car.pdf");
    print.setOutputPath(pdf);
    CARwindow& w = open({traded("AAA", "20", "NYSE"), traded("BBB", "15", "NASDAQ"), traded("CCC", "18", "TSX")});
    Car(w).CARtoolbar1()->PrintButton->trigger();

    const QStringList pages = pdfPageTexts(pdf);
    ASSERT_EQ(pages.size(), 1);
    const QStringList lines = pages[0].split(QLatin1Char('\n'));
    // Returns the first printed line that contains the text, with runs of spaces collapsed so that
    // column gaps do not matter. When no line matches the result is empty and the comparison
    // fails.
    const auto lineWith = [&](const QString& text) {
        for (const QString& l : lines)
            if (l.contains(text))
                return l.simplified();
        return QString();
    };
    EXPECT_EQ(lineWith("(30) Where Traded"), "(30) Where Traded NYSE NASDAQ TSX");
    // These stocks have no source date, so the line must print its label and nothing more.
    EXPECT_EQ(lineWith("(29) Date of Source Material"), "(29) Date of Source Material");

    // The closing rule: in the empty fifth stock column the lowest grey line of the page lies
    // right under the last line's text.
    const std::vector<PdfWord> words = pdfWords(pdf);
    const PdfWord* last = findWord(words, QStringLiteral("NYSE"));
    const PdfWord* first = findWord(words, QStringLiteral("AAA"));
    const PdfWord* second = findWord(words, QStringLiteral("BBB"));
    ASSERT_TRUE(last && first && second);
    const QImage page = pdfPageImage(pdf, dir.filePath("car"));
    ASSERT_FALSE(page.isNull());
    // Steps three column widths on from the second stock to reach the fifth. With centres at 200
    // and 280 the width is 80, and x becomes 280 + 240 = 520.
    const int x = int(second->box.center().x() + 3 * (second->box.center().x() - first->box.center().x()));
    ASSERT_LT(x, page.width());
    int lowestGrey = -1;
    for (int y = 0; y < page.height(); ++y) {
        const QRgb p = page.pixel(x, y);
        // Takes only neutral greys from 100 to 235, which leaves out white paper, black text and
        // coloured marks. The scan runs downwards, so the last hit is the lowest; with none the
        // value stays -1 and the check below fails.
        if (qRed(p) == qGreen(p) && qGreen(p) == qBlue(p) && qRed(p) >= 100 && qRed(p) <= 235)
            lowestGrey = y;
    }
    // The rule may lie from 2 above to 6 below the bottom of the word's box, which allows for
    // rounding and a small gap.
    EXPECT_GE(lowestGrey, int(last->box.bottom()) - 2);
    EXPECT_LE(lowestGrey, int(last->box.bottom()) + 6);
}

TEST_F(CARwindowTest, PrintedPriceRangesAreReadableAndSectionTitlesBold)
{
    QTemporaryDir dir;
    PdfPrintTarget& print = pdfPrint(app->services());
    const QString pdf = dir.filePath("car.pdf");
    print.setOutputPath(pdf);
    CARwindow& w = open({traded("AAA", "20", "NYSE")});
    Car(w).CARtoolbar1()->PrintButton->trigger();

    // The price range "$9.00 - $30.00" prints at the table's size less two, the present price
    // "$25.00" at the size plus two: about 7 and 9 points of a 12-pixel list.
    const std::vector<PdfWord> words = pdfWords(pdf);
    const PdfWord* range = findWord(words, QStringLiteral("$9.00"));
    const PdfWord* present = findWord(words, QStringLiteral("$25.00"));
    ASSERT_TRUE(range && present);
    EXPECT_GE(range->box.height(), 7.0);
    EXPECT_GE(present->box.height(), 9.0);

    QProcess fonts;
    // Needs the pdffonts command-line tool on the path. If it cannot start or takes longer than 30
    // seconds, the assertion stops the test.
    fonts.start(QStringLiteral("pdffonts"), {pdf});
    ASSERT_TRUE(fonts.waitForFinished(30000));
    const QString listed = QString::fromUtf8(fonts.readAllStandardOutput());
    // Font names inside a PDF have no spaces, so "DejaVu Sans" is looked for as "DejaVuSans-Bold".
    // An embedded subset puts a prefix before the name, hence contains() and not an exact match.
    const QString family = QString(Car(w).lbCAR()->font().family()).remove(QLatin1Char(' '));
    EXPECT_TRUE(listed.contains(family + QStringLiteral("-Bold"))) << listed.toStdString();
}

TEST_F(CARwindowTest, EditMenuPastesIntoTheCellBeingTyped)
{
    CARwindow& w = openThree();
    // focusWidget() below finds the editor only when its window is the active one.
    QApplication::setActiveWindow(&w);
    FormListBox* lb = Car(w).lbCAR();
    QTest::mouseClick(lb->viewport(), Qt::LeftButton, {}, lb->visualItemRect(lb->item(10, 1)).center());
    QCoreApplication::processEvents();
    ASSERT_EQ(lb->editingRow(), 10);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_TRUE(editor);
    QApplication::clipboard()->setText(QStringLiteral("12.5"));
    QAction* paste = w.menus()->item(QStringLiteral("EditPaste"));
    // The refresh comes after the editor has focus and the clipboard has text, because the Paste
    // item's enabled state depends on both.
    w.menus()->refresh();
    ASSERT_TRUE(paste->isEnabled());
    paste->trigger();
    EXPECT_EQ(editor->text(), "12.5");
    // Until Return is pressed the text is only in the editor; the key commits it to the cell.
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();   // the edit ends after the key
    EXPECT_EQ(lb->cell(10, 1), "12.5");
}

TEST_F(CARwindowTest, MarkedCellsPrintInTheComparisonColour)
{
    QTemporaryDir dir;
    PdfPrintTarget& print = pdfPrint(app->services());
    const QString pdf = dir.filePath("car.pdf");
    print.setOutputPath(pdf);
    // A preference of 0 means none was chosen and gives the default yellow; any other value is
    // used as the colour itself.
    const std::pair<int, QRgb> cases[] = {{0, qRgb(0xFF, 0xFF, 0x88)}, {0x3366CC, qRgb(0x33, 0x66, 0xCC)}};
    for (const auto& [preference, colour] : cases) {
        SCOPED_TRACE(preference);
        app->CARcolor = preference;
        // Each round needs a window built after its preference was set. In the first round the
        // pointer is still null and the delete does nothing.
        delete window.data();
        CARwindow& w = openThree();   // the second stock has the highest sales growth
        ASSERT_TRUE(Car(w).IsMarked(2, 2));
        Car(w).CARtoolbar1()->PrintButton->trigger();
        const std::vector<PdfWord> words = pdfWords(pdf);
        // No text is looked up in the cell itself: the row's height on the page comes from the
        // label's first word and the column from the heading, and the two cross in the marked
        // cell.
        const PdfWord* label = findWord(words, QStringLiteral("Historical"));
        const PdfWord* stock = findWord(words, QStringLiteral("BBB"));
        ASSERT_TRUE(label && stock);
        const QImage page = pdfPageImage(pdf, dir.filePath("car"));
        // Beside the cell's centred text, inside its box.
        const QRgb p = page.pixel(int(stock->box.center().x() - 20), int(label->box.center().y()));
        // Adds up the differences of the three channels and accepts up to 12 in total, enough for
        // rounding in the PDF and its picture but far less than the gap between the two colours
        // tested.
        EXPECT_LE(std::abs(qRed(p) - qRed(colour)) + std::abs(qGreen(p) - qGreen(colour)) + std::abs(qBlue(p) - qBlue(colour)), 12)
            << std::hex << p;
    }
}
