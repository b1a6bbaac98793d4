// SPDX-License-Identifier: GPL-3.0-or-later
// How windows and dialogs look when opened the way a user opens them: the title-bar buttons
// each one offers, the order dialog's stripes, the preferred-procedure heading's margin, the
// review window on the screen, and reports printed before their tab was ever shown.
#include "support/looksfixture.h"

#include "analysis/entry/splitwindow.h"
#include "analysis/prefproceduredialog.h"
#include "analysis/sswindow.h"
#include "engine/store/libraryschema.h"
#include "app/menus.h"
#include "app/resources.h"
#include "controls/form/formfonts.h"
#include "controls/form/formtabpanel.h"
#include "platform/printtarget.h"
#include "library/dialogs/portfolioorderdialog.h"
#include "library/librarywindow.h"
#include "library/lists/listrules.h"
#include "prefs/prefswindow.h"
#include "reports/review/parwindow.h"
#include "support/pdftext.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>


namespace {

// The first page of a PDF as a picture at one pixel a point.
QImage pdfPage(const QString& pdf, const QString& stem)
{
    QProcess p;
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-png"),
                                          QStringLiteral("-singlefile"), QStringLiteral("-f"), QStringLiteral("1"),
                                          QStringLiteral("-l"), QStringLiteral("1"), pdf, stem});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    return QImage(stem + QStringLiteral(".png"));
}

// Pixels in `area` that are neither white nor grey: the coloured lines and points of a chart.
int colouredPixels(const QImage& image, const QRect& area)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom() && y < image.height(); ++y)
        for (int x = area.left(); x <= area.right() && x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()}) > 60)
                ++n;
        }
    return n;
}

class WindowLooks : public LooksFixture {
protected:
    PdfPrintTarget& pdf() { return *dynamic_cast<PdfPrintTarget*>(app->services().print.get()); }

    // A library window and its portfolio order dialog, opened by Edit > Reorder; null when
    // the command did not open exactly one.
    PortfolioListWindow* openOrderDialog()
    {
        auto* library = new LibraryWindow();
        windows << library;
        library->show();
        EXPECT_TRUE(library->menus()->dispatch("EditReorder"));
        const QList<PortfolioListWindow*> order = library->findChildren<PortfolioListWindow*>();
        EXPECT_EQ(order.size(), 1);
        return order.size() == 1 ? order[0] : nullptr;
    }
};

struct TitleBar {
    const char* dialog;
    bool close, minimise;
};

void expectTitleBar(const QWidget* w, const TitleBar& expected)
{
    ASSERT_TRUE(w) << expected.dialog;
    const Qt::WindowFlags f = w->windowFlags();
    // Without the customise hint the platform puts its own buttons on the frame.
    EXPECT_TRUE(f.testFlag(Qt::CustomizeWindowHint)) << expected.dialog;
    EXPECT_TRUE(f.testFlag(Qt::WindowTitleHint)) << expected.dialog;
    EXPECT_FALSE(f.testFlag(Qt::WindowMaximizeButtonHint)) << expected.dialog;
    EXPECT_EQ(f.testFlag(Qt::WindowCloseButtonHint), expected.close) << expected.dialog;
    EXPECT_EQ(f.testFlag(Qt::WindowMinimizeButtonHint), expected.minimise) << expected.dialog;
}

} // namespace

TEST_F(WindowLooks, DialogsOfferOnlyTheTitleBarButtonsTheyHave)
{
    ssWindow* w = openRecord();
    ASSERT_TRUE(w->menus()->dispatch("DataStockSplit"));
    expectTitleBar(SplitWindow::existing(), {"stock split", false, false});
    SplitWindow::existing()->close();

    // The preferred-procedure link opens its dialog modally; look at it while it runs.
    w->form().tabPanel()->setValue(1);
    QApplication::processEvents();
    bool seen = false;
    QTimer::singleShot(0, [&] {
        if (auto* modal = qobject_cast<PreferredScreen*>(QApplication::activeModalWidget())) {
            seen = true;
            expectTitleBar(modal, {"preferred procedure", true, true});
            modal->close();
        }
    });
    QTest::mousePress(w->control<QWidget>("StaticText2"), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(seen);

    openLibrary();
    PortfolioListWindow* order = openOrderDialog();
    ASSERT_TRUE(order);
    expectTitleBar(order, {"portfolio order", true, true});

    // Message boxes of the program's dialogs.
    bool boxSeen = false;
    QTimer::singleShot(0, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            boxSeen = true;
            expectTitleBar(box, {"message box", true, false});
            box->done(QMessageBox::Ok);
        }
    });
    QtDialogs real;
    static_cast<Dialogs&>(real).inform(QStringLiteral("Saved."));
    EXPECT_TRUE(boxSeen);
}

TEST_F(WindowLooks, OrderDialogStripesGoOnPastTheLastName)
{
    openLibrary();
    ASSERT_TRUE(app->StocksDB->exec(QStringLiteral("INSERT INTO ListOrder (ID, PortfolioName, SortOrder) VALUES (1, 'Growth', 1), (2, 'Income', 2)")));
    ASSERT_TRUE(app->StocksDB->exec(QStringLiteral("INSERT INTO PortfolioList (ID, PortfolioName, IDlist) VALUES (1, 'Growth', ''), (2, 'Income', '')")));
    PortfolioListWindow* order = openOrderDialog();
    ASSERT_TRUE(order);
    QTreeWidget* list = order->PortfolioList();
    ASSERT_EQ(list->topLevelItemCount(), 2);
    QApplication::processEvents();
    const QImage picture = list->viewport()->grab().toImage();
    const QRect first = list->visualItemRect(list->topLevelItem(0));
    const int h = first.height();
    const QColor blue(librarylists::RowBackground(0));
    const QColor white(librarylists::RowBackground(1));
    const int x = list->viewport()->width() - 4;   // right of the names
    // Rows 0 and 1 hold names (row 0 is the current row, drawn highlighted); 2, 3 and 4 are
    // the empty area under them.
    for (int row = 1; row < 5; ++row) {
        const QColor expected = row % 2 == 0 ? blue : white;
        EXPECT_EQ(picture.pixelColor(x, first.top() + row * h + h / 2).rgb(), expected.rgb()) << "row " << row;
    }
}

TEST_F(WindowLooks, PreferredProcedureHeadingKeepsAMarginAboveIt)
{
    PreferredScreen* dialog = PreferredScreen::instance();
    dialog->show();
    QApplication::processEvents();
    const QImage picture = dialog->grab().toImage();
    int firstInk = -1;
    for (int y = 0; y < 26 && firstInk < 0; ++y)
        for (int x = 90; x < 422; ++x)
            if (qGray(picture.pixel(x, y)) < 100) {
                firstInk = y;
                break;
            }
    dialog->hide();
    ASSERT_GE(firstInk, 0) << "no heading drawn";
    EXPECT_GE(firstInk, 5);
}

TEST(ReviewWindowPlace, FitOnScreenMovesAndShrinksAFrameOntoTheScreen)
{
    const QRect screen(0, 0, 1280, 800);
    const struct {
        QRect frame;
        QSize minimum;
        QRect expected;
    } cases[] = {
        {{100, 363, 800, 656}, {800, 600}, {100, 144, 800, 656}},    // falls off the foot: moved up
        {{0, 0, 800, 600}, {800, 600}, {0, 0, 800, 600}},            // fits: left alone
        {{900, 100, 800, 600}, {800, 600}, {480, 100, 800, 600}},    // off the right edge
        {{-50, -20, 800, 600}, {800, 600}, {0, 0, 800, 600}},        // above and left
        {{0, 100, 1400, 1000}, {800, 600}, {0, 0, 1400, 800}},       // taller and wider than the screen
        {{0, 100, 800, 1000}, {800, 900}, {0, 0, 800, 900}},         // never below its minimum
    };
    for (const auto& c : cases)
        EXPECT_EQ(FitOnScreen(c.frame, screen, c.minimum), c.expected) << c.frame.y() << " " << c.frame.height();
}

TEST_F(WindowLooks, ReviewWindowOpensOnTheScreenWhateverItsKeptSize)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_TRUE(screen);
    const QRect available = screen->availableGeometry();
    auto* w = new PARwindow();
    windows << w;
    w->move(available.left() + 10, available.top() + available.height() / 2);
    w->show();
    QApplication::processEvents();
    const QRect frame = w->frameGeometry();
    EXPECT_GE(frame.top(), available.top());
    EXPECT_GE(frame.left(), available.left());
    // Where its minimum allows, the foot is on the screen too.
    if (w->minimumHeight() <= available.height())
        EXPECT_LE(frame.bottom(), available.bottom());
}

TEST_F(WindowLooks, CompanySheetPrintedFirstCarriesTheAnalysisFigures)
{
    ssWindow* w = openRecord();
    ASSERT_EQ(w->currentTab(), 0);
    pdf().setOutputPath(dir.filePath(QStringLiteral("sheet.pdf")));
    ASSERT_TRUE(w->menus()->dispatch("FilePrintPage"));
    const QStringList pages = pdfPageTexts(pdf().outputPath());
    ASSERT_EQ(pages.size(), 1);
    const QString page = pages[0];
    const QRegularExpression projected(QStringLiteral("Projected PE Ratio of \\[\\d+\\.\\d\\] Based on Projected EPS \\[\\$\\d+\\.\\d\\]"));
    EXPECT_TRUE(projected.match(page).hasMatch()) << page.toStdString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("Proj Rel Value = \\d+\\.\\d%")).match(page).hasMatch()) << page.toStdString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("Proj PEG = \\d*\\.\\d\\d")).match(page).hasMatch()) << page.toStdString();
}

TEST_F(WindowLooks, PerformanceReportPrintedFromTheReportsTabHasItsCharts)
{
    ssWindow* w = openRecord();
    w->form().tabPanel()->setValue(5);   // the Reports tab; the Performance tab never shown
    QApplication::processEvents();
    pdf().setOutputPath(dir.filePath(QStringLiteral("performance.pdf")));
    auto* button = w->control<QAbstractButton>("BevelButton4");
    ASSERT_TRUE(button);
    QTest::mouseClick(button, Qt::LeftButton);
    const QImage page = pdfPage(pdf().outputPath(), dir.filePath(QStringLiteral("performance")));
    ASSERT_FALSE(page.isNull());
    const int pw = page.width();
    EXPECT_GT(colouredPixels(page, QRect(35, 50, int(pw / 2.3), int(pw / 3.18))), 50);
    EXPECT_GT(colouredPixels(page, QRect(300, 50, int(pw / 2.3), int(pw / 3.18))), 50);
}

TEST_F(WindowLooks, ScoreLabelsFillWithThePagesWhite)
{
    ssWindow* w = openRecord();
    w->form().tabPanel()->setValue(8);
    QApplication::processEvents();
    QWidget* page = w->form().page(9);
    const QImage picture = w->grab().toImage();
    const QRgb pageColour = picture.pixel(page->mapTo(w, QPoint(5, 30)));   // left of every label
    for (const char* name : {"stTotalScore", "Label2", "stStockScore", "stStockDiscussion", "Label1"}) {
        auto* label = w->control<QWidget>(name);
        ASSERT_TRUE(label) << name;
        // The label's last column holds no text; it shows the fill.
        const QPoint at = label->mapTo(w, QPoint(label->width() - 1, 1));
        // The page is drawn a shade off white; the window grey is far darker.
        const QColor got(picture.pixel(at)), want(pageColour);
        EXPECT_LE(std::abs(got.red() - want.red()) + std::abs(got.green() - want.green()) + std::abs(got.blue() - want.blue()), 15)
            << name << " " << got.name().toStdString() << " on " << want.name().toStdString();
    }
}

TEST_F(WindowLooks, SharesBoxLiesInsideThePanelWithItsCaptionsInsideTheFrame)
{
    ssWindow* w = openRecord();
    QApplication::processEvents();
    auto* box = w->control<QWidget>("GroupBox4");
    auto* authorized = w->control<QLabel>("StaticText13");
    ASSERT_TRUE(box && authorized);
    EXPECT_LT(box->geometry().right(), w->form().tabPanel()->geometry().right());
    // The frame's top line: the first row of the box, under its title, dark across the
    // middle of the box's width.
    const QImage picture = box->grab().toImage();
    int frameTop = -1;
    for (int y = 0; y < picture.height() && frameTop < 0; ++y) {
        int dark = 0;
        for (int x = picture.width() / 2; x < picture.width() - 10; ++x)
            dark += qGray(picture.pixel(x, y)) < 200;
        if (dark > (picture.width() / 2 - 10) * 3 / 4)
            frameTop = y;
    }
    ASSERT_GE(frameTop, 0);
    const QFontMetrics fm(authorized->font());
    const int captionInkTop = authorized->y() - box->y() + fm.ascent() - fm.tightBoundingRect(authorized->text()).height();
    EXPECT_LT(frameTop, captionInkTop);
}

TEST_F(WindowLooks, ReportThumbnailsShowTheirWholePicture)
{
    for (const char* picture : {"COreport.jpg", "graphpage.jpg"})
        ASSERT_TRUE(QFile::copy(QStringLiteral(KVR_RESOURCES_DIR "/") + QLatin1String(picture),
                                resources.filePath(QLatin1String(picture))));
    ResetResourceCache();
    ssWindow* w = openRecord();
    w->form().tabPanel()->setValue(5);
    QApplication::processEvents();
    auto* canvas = w->control<QWidget>("Canvas6");
    ASSERT_TRUE(canvas);
    const QImage picture = canvas->grab().toImage();
    // The picture's own frame shows on all four sides inside the canvas: some dark pixel in
    // the bottom rows and in the right-hand columns of the drawn picture.
    const auto darkInRow = [&](int y) {
        for (int x = 0; x < picture.width(); ++x)
            if (qGray(picture.pixel(x, y)) < 160)
                return true;
        return false;
    };
    int lastDarkRow = -1;
    for (int y = 0; y < picture.height(); ++y)
        if (darkInRow(y))
            lastDarkRow = y;
    // Scaled to fit, the 124-high picture ends above the canvas foot, and the next
    // thumbnail (8 pixels lower down the page) does not cover it.
    EXPECT_GE(lastDarkRow, 0);
    EXPECT_LT(canvas->y() + lastDarkRow, w->control<QWidget>("Canvas1")->y());
}

TEST_F(WindowLooks, PreferencesLineIsSmoothAndTheChartHeadingIsNoChoice)
{
    auto* prefs = qobject_cast<PrefsWindow*>(app->windows().newPreferences());
    ASSERT_TRUE(prefs);
    windows << prefs;
    prefs->show();
    prefs->form().tabPanel()->setValue(1);
    QApplication::processEvents();
    auto* line = prefs->control<QWidget>("Line2");
    ASSERT_TRUE(line);
    const QImage picture = line->grab().toImage();
    int partial = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const int g = qGray(picture.pixel(x, y));
            partial += g > 40 && g < 180;
        }
    EXPECT_GT(partial, 20) << "a rising line drawn without smoothing shows hard steps only";

    // Up from the first period row passes the dashed row and the heading: neither is chosen.
    prefs->form().tabPanel()->setValue(0);
    QApplication::processEvents();
    auto* charts = prefs->control<QComboBox>("pmchartpref");
    ASSERT_TRUE(charts);
    charts->setCurrentIndex(2);   // "1 Day"
    charts->setFocus();
    QTest::keyClick(charts, Qt::Key_Up);
    QTest::keyClick(charts, Qt::Key_Up);
    EXPECT_EQ(charts->currentIndex(), 2);
    QTest::keyClick(charts, Qt::Key_Home);
    EXPECT_EQ(charts->currentIndex(), 2);
}
