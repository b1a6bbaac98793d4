// SPDX-License-Identifier: GPL-3.0-or-later
// A help page printed while its window closes or while the program quits: the print ends
// whole, or the user is told it was cancelled, and the run ends cleanly. Each case runs as a
// program of its own (this test program started again), so its standard error and its end
// are the ones a user's run has.
#include "../app/appfixture.h"
#include "app/menus.h"
#include "program/endofrun.h"
#include "support/pdftext.h"
#include "web/helpwindow.h"

#include <QAction>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPointer>
#include <QPrinter>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWebEngineView>
#include <cstdio>

namespace {

const char* const kModeVariable = "KVR_PAGEPRINT_CASE";
const char* const kOutVariable = "KVR_PAGEPRINT_OUT";

// The page the help window opens with: a black block a printed page shows plainly.
const char* const kPage =
    "<html><body style='margin:0'><div style='width:480px;height:320px;background:#000'></div>"
    "<p>Introduction</p></body></html>";

bool waitUntil(const std::function<bool()>& done, int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms)
        QTest::qWait(20);
    return done();
}

class PagePrintChild : public AppFixture {};

// The child's run: opens the help window, prints its page through File > Print, then closes
// the window ("close") or quits ("quit <ms>", waiting that long for the print at the end);
// "long" makes the page long.
TEST_F(PagePrintChild, Run)
{
    const QString mode = qEnvironmentVariable(kModeVariable);
    if (mode.isEmpty())
        GTEST_SKIP() << "started by PagePrint tests only";
    // "long" pages take the engine a while to make into a PDF.
    QByteArray page = kPage;
    if (mode.endsWith(QLatin1String(" long")))
        page.replace("</body>", QByteArray("<p>A line of the help page that goes on and on.</p>").repeated(6000) + "</body>");
    for (const HelpTopic& t : HelpTopics())
        writeFile(resources.filePath(t.file), page);
    PdfPrintTarget& target = pdfPrint(app->services());
    target.setOutputPath(qEnvironmentVariable(kOutVariable));
    // The engine paints each page as a picture at the printer's resolution: a low one is quick.
    target.choose = [](QPrinter& printer) { printer.setResolution(96); };

    QPointer<WinHelpWindow> help = WinHelpWindow::WinHelpWindowInstance();
    auto* view = help->findChild<QWebEngineView*>();
    ASSERT_TRUE(view);
    QSignalSpy loaded(view, &QWebEngineView::loadFinished);
    ASSERT_TRUE(waitUntil([&] { return loaded.count() > 0; }, 30000));

    QAction* print = help->menus()->item(QStringLiteral("FilePrintPage"));
    ASSERT_TRUE(print);
    if (mode == QLatin1String("close")) {
        print->trigger();
        help->close();
        EXPECT_TRUE(waitUntil([&] { return help.isNull(); }, 60000)) << "the closed window never went";
        EndOfRun(*app);
    } else {
        const int waitMs = mode.section(QLatin1Char(' '), 1, 1).toInt();
        QTimer::singleShot(0, [&] {
            print->trigger();
            app->RequestQuit();
        });
        QApplication::exec();
        EndOfRun(*app, waitMs);
    }
    for (const QString& m : dialogs().messages())
        std::printf("message: %s\n", qPrintable(m));
    std::fflush(stdout);
}

struct Case {
    const char* mode;
    bool mayCancel;   // the print may be cancelled, when the user is told
};

class PagePrintEnd : public ::testing::TestWithParam<Case> {};

std::string caseName(const ::testing::TestParamInfo<Case>& info)
{
    const char* const names[] = {"WindowClosed", "QuitWaits", "QuitDoesNotWait", "QuitCancelsALongPage"};
    return names[info.index];
}

TEST_P(PagePrintEnd, EndsWithAWholePrintOrAToldCancelAndAQuietExit)
{
    const Case c = GetParam();
    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("page.pdf"));
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kModeVariable), QString::fromLatin1(c.mode));
    env.insert(QString::fromLatin1(kOutVariable), pdf);
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=PagePrintChild.Run")});
    ASSERT_TRUE(child.waitForFinished(120000));
    const QString stdErr = QString::fromLocal8Bit(child.readAllStandardError());
    const QString stdOut = QString::fromLocal8Bit(child.readAllStandardOutput());

    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << qPrintable(stdErr);
    EXPECT_EQ(child.exitCode(), 0) << qPrintable(stdOut) << qPrintable(stdErr);
    EXPECT_TRUE(stdOut.contains(QLatin1String("[  PASSED  ] 1 test"))) << qPrintable(stdOut);
    for (const char* warning : {"Cannot destroy paint device", "Release of profile requested", "QThread: Destroyed",
                                "Already printing"})
        EXPECT_FALSE(stdErr.contains(QLatin1String(warning))) << qPrintable(stdErr);

    const bool told = stdOut.contains(QLatin1String("message: ") + QLatin1String(PrintCancelledAtQuitText()));
    if (!c.mayCancel)
        EXPECT_FALSE(told) << qPrintable(stdOut);
    if (told) {
        // Nothing was begun on the printer: no file, not an empty one.
        EXPECT_FALSE(QFileInfo::exists(pdf));
    } else {
        // The whole page: the block is on the printed page.
        const QImage page = pdfFirstPage(pdf);
        ASSERT_FALSE(page.isNull()) << "no whole PDF";
        int dark = 0;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x)
                dark += qGray(page.pixel(x, y)) < 64;
        EXPECT_GT(dark, 20000);
    }
}

INSTANTIATE_TEST_SUITE_P(CloseAndQuit, PagePrintEnd,
                         ::testing::Values(Case{"close", false},        // the window waits for its print
                                           Case{"quit 60000", false},   // the quit waits for it
                                           Case{"quit 0", true},        // the quit does not wait
                                           Case{"quit 0 long", true}),  // nor for a page still being made
                         caseName);

}  // namespace
