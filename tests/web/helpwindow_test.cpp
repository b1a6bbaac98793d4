// SPDX-License-Identifier: GPL-3.0-or-later
// The help viewer, its topic list and the about box.
#include "../app/appfixture.h"
#include "web/aboutwindow.h"
#include "web/helpwindow.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include "app/menus.h"
#include "support/helpwindowaccess.h"
#include "support/eventloopwait.h"
#include "support/pdftext.h"
#include "platform/printtarget.h"
#include "web/pageprint.h"
#include <QTemporaryDir>
#include <QAction>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWebEngineView>
#include <functional>

namespace {

// Runs the help viewer and the about box inside a full application fixture, with small generated
// pages and pictures in place of the real resources. The tests click rows of the topic list, or
// run menu commands, and compare the page, topic, selection or print settings that result. Both
// windows come from instance functions that hand back the existing window, so a test that needs a
// new one closes the old one and delivers its deferred deletion first.
QByteArray png(const QColor& colour, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

class HelpTest : public AppFixture {
protected:
    void SetUp() override
    {
        // The base fixture goes first, because the pages are written into its resource folder.
        AppFixture::SetUp();
        // Each help page names its own file, so a test sees which one is shown.
        for (const HelpTopic& t : HelpTopics())
            writeFile(resources.filePath(t.file), QByteArray("<html><body><p>") + t.file + "</p></body></html>");
    }
    void TearDown() override
    {
        // The windows go before the application they were opened in. A window already destroyed
        // has left its pointer null, and deleting null does nothing.
        delete help.data();
        delete about.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        AppFixture::TearDown();
    }
    // Must match the text written in SetUp character for character, since tests compare the whole
    // page.
    QString pageOf(const char* file) const { return QStringLiteral("<html><body><p>%1</p></body></html>").arg(file); }
    void click(int row)
    {
        // visualRect answers in viewport coordinates, so the click goes to the viewport and not to
        // the list itself.
        const QRect cell = Help(help).lbHelp1()->visualRect(Help(help).lbHelp1()->model()->index(row, 0));
        QTest::mouseClick(Help(help).lbHelp1()->viewport(), Qt::LeftButton, {}, cell.center());
    }
    int selected() const
    {
        // Gives -1 when no row is selected, as in a new window.
        const auto rows = Help(help).lbHelp1()->selectionModel()->selectedRows();
        return rows.isEmpty() ? -1 : rows.first().row();
    }

    // Guarded pointers turn null when a window deletes itself, which the tests use to see that a
    // closed window is really gone.
    QPointer<WinHelpWindow> help;
    QPointer<AboutWindow> about;
};

TEST(HelpTopics, RowsShowTheirOwnPages)
{
    const auto& topics = HelpTopics();
    // Stops the test here if the table is shorter, since the rows below index it up to 21.
    ASSERT_EQ(topics.size(), 22u);
    const struct {
        int row;
        const char* text;
        const char* file;
    } cases[] = {
        {0, "Introduction", "001 Introduction.html"},
        {3, "  Free Data Sources", "002 Free Data.html"},
        {13, "  Free Data Sources", "002 Free Data1.html"},
        {10, "  Connection Troubleshooting", "012 troubleshooting.html"},
        {11, "  Cash Flow", "005 cashflow.html"},
        {21, "  Tavrin Software Web Site", "002 Tavrin Website.html"},
    };
    // Rows 3 and 13 have the same text but different files, so a page has to be found by its row
    // and not by its text.
    for (const auto& c : cases) {
        EXPECT_STREQ(topics[size_t(c.row)].text, c.text);
        EXPECT_STREQ(topics[size_t(c.row)].file, c.file);
    }
}

TEST_F(HelpTest, ANewWindowShowsTheIntroductionAndAClickShowsTheRowsPage)
{
    help = WinHelpWindow::WinHelpWindowInstance();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(help));
    EXPECT_EQ(help->windowTitle(), "Marrowby Help");
    EXPECT_EQ(Help(help).lbHelp1()->count(), 22);
    EXPECT_EQ(Help(help).ShownPage(), pageOf("001 Introduction.html"));
    // The introduction is shown without its row being selected.
    EXPECT_EQ(selected(), -1);

    click(13);
    EXPECT_EQ(Help(help).ShownPage(), pageOf("002 Free Data1.html"));
    EXPECT_EQ(selected(), 13);
    click(3);
    EXPECT_EQ(Help(help).ShownPage(), pageOf("002 Free Data.html"));
    click(21);
    EXPECT_EQ(Help(help).ShownPage(), pageOf("002 Tavrin Website.html"));
    // Even the web site topic shows a local page, and no address has been handed out to be opened.
    EXPECT_TRUE(recordingUrls(app->services()).opened.isEmpty());

    // A row outside the table shows nothing new; the keyboard moves the highlight only.
    EXPECT_FALSE(Help(help).lbHelp1_CellClick(22, 0, 0, 0));
    // Valid rows run from 0 to 21, so 22 and -1 are the nearest values outside at either end.
    EXPECT_FALSE(Help(help).lbHelp1_CellClick(-1, 0, 0, 0));
    EXPECT_EQ(Help(help).ShownPage(), pageOf("002 Tavrin Website.html"));
    Help(help).lbHelp1()->setFocus();
    QTest::keyClick(Help(help).lbHelp1(), Qt::Key_Up);
    EXPECT_EQ(selected(), 20);
    // The highlight has moved from 21 to 20, but the page shown is still that of row 21.
    EXPECT_EQ(Help(help).ShownTopic(), 21);
}

TEST_F(HelpTest, OneHelpWindowAndANewOneAfterClosing)
{
    help = WinHelpWindow::WinHelpWindowInstance();
    click(5);
    // Showing help again must reuse the open window and leave the chosen topic alone.
    ShowHelpWindow();
    EXPECT_EQ(WinHelpWindow::WinHelpWindowInstance(), help.data());
    EXPECT_EQ(selected(), 5);
    EXPECT_EQ(Help(help).ShownTopic(), 5);

    help->close();
    // Closing only schedules the deletion. Delivering the deferred deletes here destroys the
    // window now, without a running event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(help.isNull());
    help = WinHelpWindow::WinHelpWindowInstance();
    // No topic counts as chosen in a new window, although the introduction is on view.
    EXPECT_EQ(Help(help).ShownTopic(), -1);
    EXPECT_EQ(selected(), -1);
    EXPECT_TRUE(Help(help).PrinterSettings().isEmpty());
}

TEST_F(HelpTest, TheHelpItemOpensTheViewerFromTheApplication)
{
    EXPECT_TRUE(app->menuHandlers().run("HelpKVRHelp"));
    help = WinHelpWindow::WinHelpWindowInstance();
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(Help(help).ShownPage(), pageOf("001 Introduction.html"));
}

TEST_F(HelpTest, TheSelectedRowCarriesThePictureAndWhiteTextWithOrWithoutFocus)
{
    // A 24-high picture in 18-high rows: the row shows it, cut at its lower edge.
    writeFile(resources.filePath("LibrarySelection.tif"), png(QColor(200, 0, 0), 10, 24));
    // Drops pictures loaded earlier, so that the window made next reads the file just written.
    ResetResourceCache();
    help = WinHelpWindow::WinHelpWindowInstance();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(help));
    HelpListBox* list = Help(help).lbHelp1();
    const auto rowImage = [&](int row) {
        // Only this row's rectangle is grabbed, so the colours counted cannot come from its
        // neighbours.
        const QRect cell = list->visualRect(list->model()->index(row, 0));
        return list->viewport()->grab(cell).toImage();
    };
    const auto count = [](const QImage& image, const std::function<bool(QColor)>& match) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += match(image.pixelColor(x, y));
        return n;
    };
    // The limits are loose enough for the picture's 200,0,0 to count as red while white and dark
    // text do not.
    const auto red = [](QColor c) { return c.red() > 150 && c.green() < 60 && c.blue() < 60; };
    const auto white = [](QColor c) { return c.red() > 240 && c.green() > 240 && c.blue() > 240; };
    const auto dark = [](QColor c) { return c.red() < 60 && c.green() < 60 && c.blue() < 60; };

    // No red before the click shows that any red found later comes from the selection.
    EXPECT_EQ(count(rowImage(2), red), 0);
    click(2);
    const QImage chosen = rowImage(2);
    // Stretched across the whole row, white text on it; the row after it keeps its own look.
    EXPECT_GT(count(chosen, red), chosen.width() * chosen.height() * 3 / 4);
    EXPECT_GT(count(chosen, white), 0);
    EXPECT_EQ(count(rowImage(3), red), 0);
    EXPECT_GT(count(rowImage(3), dark), 0);

    click(4);
    EXPECT_EQ(count(rowImage(2), red), 0);
    list->setFocus();
    // The flag follows focus events, so it is polled and not read once.
    QTRY_VERIFY(list->HasFocus);
    Help(help).WinHTMLviewer()->setFocus();
    QTRY_VERIFY(!list->HasFocus);
    const QImage unfocused = rowImage(4);
    // Three quarters of the row, not all of it, since the white text covers some of the picture.
    EXPECT_GT(count(unfocused, red), unfocused.width() * unfocused.height() * 3 / 4);
}

TEST_F(HelpTest, PageSetupKeepsTheLastAcceptedSettings)
{
    help = WinHelpWindow::WinHelpWindowInstance();
    help->menus()->refresh();
    EXPECT_TRUE(help->menus()->item("FilePrintPage")->isEnabled());
    EXPECT_TRUE(help->menus()->item("FilePageSetup")->isEnabled());
    PdfPrintTarget& print = pdfPrint(app->services());
    // The printer's layout is set beforehand and stands for what the user picks in the dialog.
    print.printer()->setPageSize(QPageSize(QPageSize::A4));
    print.printer()->setPageOrientation(QPageLayout::Portrait);
    EXPECT_TRUE(help->menus()->handlers().run("FilePageSetup"));
    EXPECT_EQ(Help(help).PrinterSettings(), "A4;portrait");
    print.printer()->setPageSize(QPageSize(QPageSize::Letter));
    print.printer()->setPageOrientation(QPageLayout::Landscape);
    help->menus()->handlers().run("FilePageSetup");
    EXPECT_EQ(Help(help).PrinterSettings(), "Letter;landscape");
    print.setAccept(false);
    print.printer()->setPageSize(QPageSize(QPageSize::A5));
    // A refused dialog still counts as a handled command, but A5 must not replace the stored
    // Letter;landscape.
    EXPECT_TRUE(help->menus()->handlers().run("FilePageSetup"));
    EXPECT_EQ(Help(help).PrinterSettings(), "Letter;landscape");
    // Three setups include the refused one, so the dialog did run that time and the settings were
    // kept on purpose.
    EXPECT_EQ(print.pageSetups(), 3);
}

// The queue and a PDF printer show the job by the help topic it prints.
TEST_F(HelpTest, APrintedHelpPageIsNamedAfterItsTopic)
{
    writeFile(resources.filePath(QStringLiteral("007 Printing.html")),
              "<html><head><title>Printing</title></head><body><p>How to print</p></body></html>");
    QTemporaryDir out;
    PdfPrintTarget& print = pdfPrint(app->services());
    help = WinHelpWindow::WinHelpWindowInstance();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(help));
    QWebEngineView* view = Help(help).WinHTMLviewer();
    click(14);
    // The page loads asynchronously, and printing before its title arrives could not give the job
    // the right name.
    ASSERT_TRUE(waitFor([&] { return view->title() == QStringLiteral("Printing"); }, 20000));
    print.setOutputPath(out.filePath(QStringLiteral("help.pdf")));
    // The name the printer carries into the job, as the print dialog gets it.
    QString name = QStringLiteral("<no dialog>");
    // Stays at its "<no dialog>" start value if the print target never calls this, so a missing
    // dialog shows up in the comparison below.
    print.choose = [&](QPrinter& p) { name = p.docName(); };
    help->menus()->refresh();
    QAction* item = help->menus()->item(QStringLiteral("FilePrintPage"));
    // Triggering a disabled action does nothing, so the test would otherwise fail later with a
    // less clear cause.
    ASSERT_TRUE(item && item->isEnabled());
    item->trigger();
    // The job goes on after trigger returns, so the name and messages are read only when no print
    // is running.
    ASSERT_TRUE(waitFor([] { return PagePrint::Running() == 0; }, 30000));
    // The callback refers to a local variable, and the print target belongs to the application,
    // which outlives this test body.
    print.choose = nullptr;
    EXPECT_EQ(name, "Printing");
    EXPECT_TRUE(dialogs().messages().isEmpty()) << dialogs().messages().join(" | ").toStdString();
}

TEST(AboutBox, TheVersionLineWritesEachNumberPlainly)
{
    EXPECT_EQ(AboutWindow::VersionLine(4, 5, 7), "Version 4.5.7");
    // A two-digit minor number must stay 10, and a zero at the end is still written.
    EXPECT_EQ(AboutWindow::VersionLine(4, 10, 0), "Version 4.10.0");
}

TEST_F(HelpTest, TheAboutBoxShowsTheRunningVersionBeforeItIsSeen)
{
    // Set before the box is built, so the text checked comes from these numbers and not from a
    // fixed string.
    app->MinorVersion = 10;
    app->BugVersion = 0;
    about = AboutWindow::instance();
    EXPECT_FALSE(about->isVisible());
    EXPECT_EQ(About(about).versionText()->text(), "Version 4.10.0");
    EXPECT_EQ(About(about).StaticText1()->text(), "Marrowby");
    EXPECT_EQ(About(about).StaticText2()->text(), "KVR");
    // Two line breaks make three lines.
    EXPECT_EQ(About(about).StaticText3()->text().count('\n'), 2);
    EXPECT_EQ(about->windowTitle(), "");
    // Equal minimum and maximum sizes mean the user cannot resize the box.
    EXPECT_EQ(about->minimumSize(), QSize(288, 233));
    EXPECT_EQ(about->maximumSize(), QSize(288, 233));
    EXPECT_FALSE(about->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(About(about).Canvas1()->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(About(about).Canvas1()->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(AboutWindow::instance(), about.data());
}

TEST_F(HelpTest, TheAboutBoxDrawsTheIconInItsOwnColours)
{
    const QColor red(210, 30, 40);
    QImage icon(48, 48, QImage::Format_ARGB32);
    icon.fill(red);
    // The icon has to be on disk before the box is made and drawn.
    ASSERT_TRUE(icon.save(resources.filePath("KVR4icon.png")));
    about = AboutWindow::instance();
    const QImage shown = about->grab().toImage();
    const QRect canvas = About(about).Canvas1()->geometry();
    // The corner points lie 4 pixels inside the canvas, away from its very edge.
    for (const QPoint p : {canvas.center(), canvas.topLeft() + QPoint(4, 4), canvas.bottomRight() - QPoint(4, 4)}) {
        const QColor c = shown.pixelColor(p);
        // Adds up the differences of the three channels: 206,34,44 against 210,30,40 gives 4 + 4 +
        // 4 = 12 and just passes.
        EXPECT_LE(qAbs(c.red() - red.red()) + qAbs(c.green() - red.green()) + qAbs(c.blue() - red.blue()), 12)
            << p.x() << "," << p.y() << " " << c.name().toStdString();
    }
}

TEST_F(HelpTest, TheAboutCommandWaitsUntilTheBoxIsClosed)
{
    bool wasShown = false;
    // Must be set before the command, which blocks: the timer fires inside the box's own event
    // loop. The visibility check matters because instance() would build a hidden box if none were
    // open.
    QTimer::singleShot(100, [&] {
        if (AboutWindow* box = AboutWindow::instance(); box->isVisible()) {
            wasShown = box->isModal();
            box->close();
        }
    });
    QTimer safety;   // ends the wait should the box not be closed above
    safety.setSingleShot(true);
    // Looks through the existing windows instead of calling instance(), which could create a box
    // just to close it.
    QObject::connect(&safety, &QTimer::timeout, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<AboutWindow*>(w))
                w->close();
    });
    safety.start(5000);
    // Returns only once the box is closed, so wasShown is settled by the next line.
    EXPECT_FALSE(app->_FileAboutMarrowby_Action());
    EXPECT_TRUE(wasShown);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    about = AboutWindow::instance();
    EXPECT_FALSE(about->isVisible());   // a new box, built again
}

}  // namespace
