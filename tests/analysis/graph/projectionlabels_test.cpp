// SPDX-License-Identifier: GPL-3.0-or-later
// The projected values at the right edge of the growth graph as the analysis window shows and
// prints them: each beside its line's end, moved only to clear another text, clear of its own
// line too once moved, and never on another value.
#include "drawnline.h"
#include "support/analysiswindowfixture.h"
#include "support/pdftext.h"
#include "support/sswindowaccess.h"

#include "analysis/graph/growthgraph.h"
#include "analysis/sswindow.h"
#include "app/menus.h"
#include "controls/chart/surface.h"
#include "controls/form/formtabpanel.h"
#include "engine/record/ssgrecord.h"
#include "engine/state/analysisstate.h"
#include "platform/printtarget.h"
#include "platform/testdoubles.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

namespace {

constexpr QRgb kRed = 0xFFFF0000;

bool isRed(QRgb p) { return qRed(p) > 200 && qGreen(p) < 90 && qBlue(p) < 90; }

class ProjectionLabels : public AnalysisWindowFixture {
protected:
    ssWindow* openLook(const char* name)
    {
        const QString path = dir.filePath(QString::fromLatin1(name));
        EXPECT_TRUE(QFile::copy(QStringLiteral(KVR_FIXTURES_DIR "/looks/") + QString::fromLatin1(name), path));
        app->Event_OpenDocument(path);
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* s = qobject_cast<ssWindow*>(top); s && s->document() == path)
                window = s;
        if (!window)
            return nullptr;
        window->show();
        QApplication::setActiveWindow(window);
        showTab(1);
        return window;
    }
    void showTab(int tab)
    {
        QTabBar* bar = window->form().tabPanel()->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
        settle();
    }
    static void settle()
    {
        for (int i = 0; i < 5; ++i) {
            QApplication::processEvents();
            QTest::qWait(20);
        }
    }
    // A rate typed into a growth field, replacing its text; Tab ends the entry.
    void typeRate(const char* field, const QString& rate)
    {
        auto* edit = window->control<QLineEdit>(QString::fromLatin1(field));
        ASSERT_TRUE(edit) << field;
        QTest::mouseClick(edit, Qt::LeftButton);
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, rate);
        QTest::keyClick(edit, Qt::Key_Tab);
        settle();
    }
    QImage onScreen()
    {
        auto* canvas = window->control<QWidget>(QStringLiteral("plotCanv"));
        const QPoint at = canvas->mapTo(window, QPoint(0, 0));
        return window->screen()
            ->grabWindow(window->winId(), at.x(), at.y(), canvas->width(), canvas->height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }

    // The window's graph drawn once more from what the window holds, each drawing call kept.
    struct Drawing {
        std::vector<GraphOp> ops;
        QImage image;
    };
    Drawing redrawn()
    {
        SSGgraph plot = *ssWindowAccess::ThePlot(*window);
        SSGRecord record = ssWindowAccess::ssgdata(*window);
        AnalysisState state = window->state();
        Drawing d;
        PlotSemiLog(plot, record, window->view(), state, ssWindowAccess::graphSettings(*window), &d.ops);
        d.image = plot.offScrGraph.convertToFormat(QImage::Format_RGB32);
        return d;
    }

    QTemporaryDir dir;
};

struct Placed {
    const GraphOp* text = nullptr;
    const GraphOp* line = nullptr;
    QRectF box, ink;   // the text's room, and its digits', which stand on the baseline
};

// The projected values of a drawing with their lines, in the order they were drawn.
std::vector<Placed> projectedValues(const std::vector<GraphOp>& ops, const QPaintDevice* device)
{
    std::vector<const GraphOp*> lines, texts;
    for (const GraphOp& op : ops) {
        if (op.kind == GraphOp::Line && op.color == kRed && op.penHeight == 4)
            lines.push_back(&op);
        if (op.kind == GraphOp::Text && op.color == kRed && op.textSize == 14)
            texts.push_back(&op);
    }
    std::vector<Placed> out;
    const QFontMetricsF fm(chartsurface::font(QStringLiteral("Arial"), 14, false), device);
    for (size_t k = 0; k < texts.size() && k < lines.size(); ++k) {
        Placed p{texts[k], lines[k]};
        const double w = fm.horizontalAdvance(p.text->text);
        p.box = QRectF(p.text->x1, p.text->y1 - fm.ascent(), w, fm.ascent() + fm.descent());
        p.ink = QRectF(p.text->x1, p.text->y1 - fm.ascent(), w, fm.ascent());
        out.push_back(p);
    }
    return out;
}

// Red pixels of the picture among a value's digits that are not its own: a line or another
// value over them.
int foreignRed(const QImage& shown, const Placed& v)
{
    QImage alone(shown.size(), QImage::Format_RGB32);
    alone.fill(Qt::white);
    {
        QPainter g(&alone);
        g.setFont(chartsurface::font(QStringLiteral("Arial"), 14, false));
        g.setPen(QColor(kRed));
        g.drawText(QPoint(v.text->x1, v.text->y1), v.text->text);
    }
    int n = 0;
    const QRect box = v.ink.toRect() & shown.rect();
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            n += isRed(shown.pixel(x, y)) && qGray(alone.pixel(x, y)) > 250;
    return n;
}

} // namespace

TEST_F(ProjectionLabels, AValueMovedOffItsPlaceKeepsClearOfItsOwnLineAndOfTheOtherValue)
{
    // A steady grower projected falling, typed into the Graph tab; then Data > Add 1 Year,
    // which leaves the new year empty, so both lines end on the bottom edge at 0.
    ASSERT_TRUE(openLook("steady.ssg"));
    struct Step {
        const char* what;
        std::function<void()> run;
    };
    const Step steps[] = {
        {"EPS growth -3", [&] { typeRate("EstEPSGrowth", QStringLiteral("-3")); }},
        {"EPS growth -8", [&] { typeRate("EstEPSGrowth", QStringLiteral("-8")); }},
        {"EPS growth -15", [&] { typeRate("EstEPSGrowth", QStringLiteral("-15")); }},
        {"Add 1 Year",
         [&] {
             showTab(0);   // where the command is offered, over the annual table
             QAction* add = menuItem(QStringLiteral("DataAdd1Year"));
             ASSERT_TRUE(add && add->isEnabled());
             add->trigger();
             showTab(1);
         }},
    };
    for (const Step& step : steps) {
        step.run();
        const Drawing d = redrawn();
        const QImage shown = onScreen();
        // What is shown is the drawing whose calls are read below.
        ASSERT_EQ(d.image.copy(shown.rect()), shown) << step.what;
        const auto values = projectedValues(d.ops, &d.image);
        ASSERT_EQ(values.size(), 2u) << step.what;
        for (const Placed& v : values) {
            const std::string t = std::string(step.what) + ": " + v.text->text.toStdString();
            // Its own line may touch it at its end, never cross its digits.
            EXPECT_FALSE(crosses(*v.line, v.ink)) << t << " on its own line";
            EXPECT_EQ(foreignRed(shown, v), 0) << t;
        }
        EXPECT_FALSE(values[0].box.intersects(values[1].box))
            << step.what << ": " << values[0].text->text.toStdString() << " and " << values[1].text->text.toStdString();
    }
}

namespace {

// A printed word's ink, as a text of digits and signs has it: from its baseline up to the height
// of its digits, in the proportions of the printed font (Arial's, or Liberation Sans' for it).
struct PrintedText {
    QRectF ink;
    double baseline = 0;
};
PrintedText printedText(const PdfWord& w)
{
    const double size = w.box.height() / (0.905 + 0.212);
    const double baseline = w.box.bottom() - 0.212 * size;
    return {QRectF(w.box.left(), baseline - 0.716 * size, w.box.width(), 0.716 * size), baseline};
}

// The middle of the red line nearest to `y` down column `x` of a page picture, in points.
double redLineAt(const QImage& page, double k, double x, double y)
{
    const int column = int(std::round(x * k));
    double best = -1;
    for (int row = 0; row < page.height(); ++row) {
        if (!isRed(page.pixel(column, row)))
            continue;
        int end = row;
        while (end + 1 < page.height() && isRed(page.pixel(column, end + 1)))
            ++end;
        const double middle = (row + end + 1) / 2.0 / k;
        if (best < 0 || std::abs(middle - y) < std::abs(best - y))
            best = middle;
        row = end;
    }
    return best;
}

} // namespace

TEST_F(ProjectionLabels, APrintedValueStandsOnItsLinesEndUnlessAnotherTextIsThere)
{
    // A penny stock printed from the Graph tab at rising and falling estimates: its values at
    // the graph's right edge stand among the rate labels there. Each stands on its line's end,
    // right-aligned a point inside the edge, unless a text stands there; moved, it is clear of
    // every text.
    ASSERT_TRUE(openLook("pennystock.ssg"));
    PdfPrintTarget& printer = pdfPrint(app->services());
    printer.setAccept(true);
    int still = 0, printed = 0;
    for (const char* rate : {"12", "-3", "20", "35", "60"}) {
        typeRate("EstEPSGrowth", QString::fromLatin1(rate));
        std::vector<QString> values;
        const Drawing d = redrawn();
        for (const Placed& v : projectedValues(d.ops, &d.image))
            values.push_back(v.text->text);
        ASSERT_EQ(values.size(), 2u) << rate;
        const QString path = dir.filePath(QStringLiteral("front%1.pdf").arg(QString::fromLatin1(rate)));
        printer.setOutputPath(path);
        QAction* print = menuItem(QStringLiteral("FilePrintPage"));
        ASSERT_TRUE(print && print->isEnabled());
        print->trigger();
        settle();
        const std::vector<PdfWord> words = pdfWords(path);
        const double k = 4;   // pixels a point
        const QImage page = pdfPage(path, 1, int(72 * k));
        ASSERT_FALSE(page.isNull()) << rate;
        // The rate labels start a point right of the graph's edge.
        const PdfWord* top = findWord(words, QStringLiteral("30%"));
        ASSERT_TRUE(top) << rate;
        const double edge = top->box.left() - 1;
        for (const QString& value : values) {
            const std::string what = std::string("rate ") + rate + ": " + value.toStdString();
            const PdfWord* word = nullptr;
            for (const PdfWord& w : words)
                if (w.text == value && std::abs(w.box.right() - (edge - 1)) < 8
                    && (!word || std::abs(w.box.right() - edge) < std::abs(word->box.right() - edge)))
                    word = &w;
            ASSERT_TRUE(word) << what;
            ++printed;
            const PrintedText shown = printedText(*word);
            const double lineY = redLineAt(page, k, edge - 0.4, shown.baseline);
            ASSERT_GT(lineY, 0) << what;
            const QRectF atItsPlace = shown.ink.translated(edge - 1 - word->box.right(), lineY - shown.baseline);
            bool met = false;
            for (const PdfWord& w : words)
                if (&w != word && printedText(w).ink.intersects(atItsPlace.adjusted(-3, -1, 3, 1)))
                    met = true;
            if (!met) {
                ++still;
                EXPECT_NEAR(word->box.right(), edge - 1, 0.3) << what << " left its place for nothing";
                EXPECT_NEAR(shown.baseline, lineY, 0.75) << what << " left its line's end for nothing";
            } else {
                for (const PdfWord& w : words)
                    EXPECT_TRUE(&w == word || !printedText(w).ink.intersects(shown.ink.adjusted(-1, -1, 1, 1)))
                        << what << " on " << w.text.toStdString();
            }
        }
    }
    EXPECT_EQ(printed, 10);
    EXPECT_GT(still, 0);
}
