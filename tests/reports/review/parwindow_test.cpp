// SPDX-License-Identifier: GPL-3.0-or-later
// The Portfolio Analysis Review window: its size rules, the column key, the filled table with
// its colours, tags and sorting, and its print and page-setup commands.
#include "program/programwindows.h"
#include "controls/print/printsurface.h"
#include "controls/lists/rowlist.h"
#include "app/appfixture.h"
#include "app/menus.h"
#include "controls/kinds/formlistbox.h"
#include "controls/toolbars/analysistoolbars.h"
#include "reports/review/parwindow.h"
#include "reports/review/reviewfixtures.h"
#include "reports/review/reviewlist.h"
#include "reports/review/reviewtable.h"
#include "reports/review/wrapheights.h"
#include "reports/review/reviewprint.h"
#include "support/captionfit.h"
#include "support/pdftext.h"
#include "support/widgetlook.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPageLayout>
#include <QPainter>
#include <QPointer>
#include <QPrinter>
#include <QHelpEvent>
#include <QTest>
#include <QScopeGuard>
#include <QScrollBar>
#include <QToolTip>
#include <QWindow>
#include <map>
#include <numeric>
#include <set>

namespace {

SSGRecord stock(const char* name, const char* eps, const char* change, const char* updown, const char* rv = "20")
{
    SSGRecord r;
    r.setLine(236, QString::fromLatin1(name));
    r.setLine(91, QStringLiteral("40"));
    r.setLine(92, QStringLiteral("18"));
    r.setLine(93, QStringLiteral("1.20"));
    r.setLine(126, QStringLiteral("0.12"));
    r.setLine(132, QString::fromLatin1(rv));
    r.setLine(133, QString::fromLatin1(updown));
    r.setLine(197, QStringLiteral("16"));
    r.setLine(213, QString::fromLatin1(eps));
    r.setLine(217, QString::fromLatin1(change));
    return r;
}

class PARwindowTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        // Pictures of one colour each, so a test can tell which one an item shows.
        writePictures(QDir(resources.path()),
                      {{"keyicon.png", qRgb(40, 0, 0)}, {"Keyicon_down.png", qRgb(50, 0, 0)}, {"PrinterIcon.png", qRgb(30, 0, 0)}});
        ResetResourceCache();
    }
    void TearDown() override
    {
        delete window.data();
        AppFixture::TearDown();
    }

    PARwindow& open(std::vector<SSGRecord> records = {})
    {
        window = new PARwindow();
        window->SetRecords(std::move(records));
        window->show();
        window->FillTable();
        QCoreApplication::processEvents();
        return *window;
    }

    // Three stocks: EPS changes of 10 %, 50 % and 0 %; the second has no up/down ratio.
    PARwindow& openThree()
    {
        return open({stock("Alpha", "0.50", "0.55", "2.5"), stock("Beta", "0.40", "0.60", ""),
                     stock("Gamma", "1.00", "1.00", "3.0", "10")});
    }

    // A table whose columns the figures and names fit: long names, four-digit quarters, an
    // unfinished analysis among complete ones.
    PARwindow& openFull() { return open(fullRecords()); }
    static std::vector<SSGRecord> fullRecords()
    {
        SSGRecord full = stock("Brookfield Gears & Pulleys Incorporated", "0.50", "0.55", "2.5");
        for (int line = 205; line <= 217; ++line)
            full.setLine(line, QStringLiteral("1234.56"));
        full.setLine(111, QStringLiteral("45.5"));
        full.setLine(112, QStringLiteral("12.25"));
        full.setLine(318, QStringLiteral("987.6"));
        full.setLine(322, QStringLiteral("1234.5"));
        full.setLine(255, QStringLiteral("12/31/23"));
        return {full, stock("Northwind Traders Holdings", "0.40", "0.60", ""), stock("Sample Widgets Inc", "1", "1", "3")};
    }

    QStringList names() const
    {
        QStringList out;
        for (int r = 0; r < window->lbPAR()->rowCount(); ++r)
            out << window->lbPAR()->cell(r, 1);
        return out;
    }

    static QRgb iconColour(QAction* a) { return iconColourOf(a->icon()); }


    QPointer<PARwindow> window;
};

} // namespace

TEST_F(PARwindowTest, OpensAtTheDesignSizeUnlessASizeIsKept)
{
    PARwindow& w = open();
    EXPECT_EQ(w.contentArea()->size(), QSize(800, 580));
    EXPECT_EQ(w.windowTitle(), "Portfolio Analysis Review");
    delete window.data();

    app->winwidth = 1000;
    app->winheight = 0;
    EXPECT_EQ(open().contentArea()->size(), QSize(800, 580));
    delete window.data();

    app->winheight = 700;
    EXPECT_EQ(open().contentArea()->size(), QSize(1000, 700));
}

TEST_F(PARwindowTest, RowHeightFollowsTheWindowHeight)
{
    PARwindow& w = open();
    for (const auto& [h, rowHeight] : {std::pair{901, 47}, {900, 42}, {751, 42}, {750, 39}}) {
        w.SetContentSize(900, h);
        QCoreApplication::processEvents();
        EXPECT_EQ(w.lbPAR()->defaultRowHeight(), rowHeight) << h;
    }
}

TEST_F(PARwindowTest, ColumnKeyButtonMakesRoomForTheKey)
{
    PARwindow& w = open();
    w.SetContentSize(800, 700);
    QCoreApplication::processEvents();
    QAction* key = w.PARtoolbar1()->ColumnKey;
    QAction* menu = w.menus()->item(QStringLiteral("ViewShowKey"));

    key->trigger();
    EXPECT_TRUE(key->isChecked());
    EXPECT_EQ(w.lbPAR()->y(), 27);
    EXPECT_EQ(w.lbPAR()->height(), 650);
    EXPECT_EQ(w.lbKey()->y(), 7);
    EXPECT_FALSE(w.lbKey()->isHidden());
    EXPECT_EQ(menu->text(), "Hide Column Key");
    EXPECT_EQ(iconColour(key), qRgb(50, 0, 0));

    key->trigger();
    EXPECT_EQ(w.lbPAR()->y(), 7);
    EXPECT_EQ(w.lbPAR()->height(), 668);
    EXPECT_EQ(w.lbKey()->y(), -10);
    EXPECT_TRUE(w.lbKey()->isHidden());
    EXPECT_EQ(menu->text(), "Show Column Key");
    EXPECT_EQ(iconColour(key), qRgb(40, 0, 0));
}

// Rows of `image` within `area` holding ink darker than the key's grey background.
int inkRows(const QImage& image, const QRect& area)
{
    int rows = 0;
    for (int y = std::max(0, area.top()); y <= std::min(image.height() - 1, area.bottom()); ++y)
        for (int x = std::max(0, area.left()); x <= std::min(image.width() - 1, area.right()); ++x)
            if (qGray(image.pixel(x, y)) < 110) {
                ++rows;
                break;
            }
    return rows;
}

TEST_F(PARwindowTest, TheKeyIsWholeAtEverySize)
{
    // The key's letters as the window shows them against the key's heading drawn on its own,
    // after the window is made taller, wider or both with the key shown, and shown after.
    PARwindow& w = openFull();
    const auto expectWhole = [&](const char* when) {
        QCoreApplication::processEvents();
        QHeaderView* key = w.lbKey()->horizontalHeader();
        ASSERT_FALSE(w.lbKey()->isHidden()) << when;
        const QImage shown = w.grab().toImage();
        const QImage alone = key->grab().toImage();
        const QRect content(w.contentArea()->mapTo(&w, QPoint()), w.contentArea()->size());
        const QPoint at = key->mapTo(&w, QPoint());
        for (int c : {0, 4, 17}) {
            const QRect section(key->sectionViewportPosition(c) + 2, 0, key->sectionSize(c) - 4, key->height());
            const int whole = inkRows(alone, section);
            ASSERT_GT(whole, 5) << when;
            EXPECT_EQ(inkRows(shown, section.translated(at).intersected(content)), whole)
                << when << ": letters of key column " << c << " cut";
        }
        // And the table's headings stand below the key.
        EXPECT_GE(w.lbPAR()->y(), w.lbKey()->y() + w.lbKey()->height()) << when;
    };
    w.PARtoolbar1()->ColumnKey->trigger();
    expectWhole("design size");
    for (const QSize size : {QSize(1200, 700), QSize(800, 900), QSize(1600, 580), QSize(800, 580)}) {
        w.resize(size);
        expectWhole(qPrintable(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height())));
    }
    // Hidden, resized, shown again from the menu.
    w.PARtoolbar1()->ColumnKey->trigger();
    w.resize(1200, 700);
    QCoreApplication::processEvents();
    w.menus()->dispatch(QStringLiteral("ViewShowKey"));
    expectWhole("shown after a resize");
}

TEST_F(PARwindowTest, ViewMenuShowsAndHidesTheKeyAndLeavesTheButton)
{
    PARwindow& w = open();
    w.menus()->refresh();
    QAction* menu = w.menus()->item(QStringLiteral("ViewShowKey"));
    EXPECT_TRUE(menu->isEnabled());
    EXPECT_TRUE(w.menus()->dispatch(QStringLiteral("ViewShowKey")));
    EXPECT_FALSE(w.lbKey()->isHidden());
    EXPECT_GT(w.lbPAR()->y(), w.lbKey()->y() + w.lbKey()->height() - 1);
    EXPECT_EQ(menu->text(), "Hide Column Key");
    EXPECT_FALSE(w.PARtoolbar1()->ColumnKey->isChecked());
    w.menus()->dispatch(QStringLiteral("ViewShowKey"));
    EXPECT_TRUE(w.lbKey()->isHidden());
    EXPECT_EQ(w.lbPAR()->y(), 7);
    EXPECT_EQ(menu->text(), "Show Column Key");
}

namespace {
// A window as the user meets it: every widget with what it shows and how, its menus, and its
// picture.
struct WindowLook {
    QStringList widgets, menus;
    QImage picture;
};

WindowLook lookOf(PARwindow& w)
{
    WindowLook look;
    look.widgets = widgetsOf(&w);
    for (QAction* a : w.menus()->findChildren<QAction*>())
        look.menus << QStringLiteral("%1 %2 %3 %4").arg(a->objectName(), a->text()).arg(a->isEnabled()).arg(a->isChecked());
    look.picture = w.grab().toImage();
    return look;
}
} // namespace

// A review window made ahead while the program is idle, and taken when the user opens a
// review, opens as one made at once: widget for widget and pixel for pixel, filled or empty.
// Only a kept one is made, one at a time and hidden; the next follows while the program is
// idle, and the keeping's end takes it away.
TEST_F(PARwindowTest, AReviewMadeAheadOpensAsOneMadeAtOnce)
{
    const auto hiddenReviews = [] {
        QList<PARwindow*> hidden;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* r = qobject_cast<PARwindow*>(top); r && !r->isVisible())
                hidden << r;
        return hidden;
    };
    QTest::qWait(500);
    EXPECT_FALSE(PARwindow::OneIsReady());
    EXPECT_TRUE(hiddenReviews().isEmpty());
    PARwindow::KeepOneReady(true);
    auto keeping = qScopeGuard([] { PARwindow::KeepOneReady(false); });

    const auto opened = [](PARwindow* w, std::vector<SSGRecord> records) {
        w->setWindowTitle(QStringLiteral("Portfolio Analysis Review"));
        w->SetRecords(std::move(records));
        w->show();
        w->FillTable();
        QTest::qWait(50);
        WindowLook look = lookOf(*w);
        delete w;
        return look;
    };
    for (const std::vector<SSGRecord>& records : {fullRecords(), std::vector<SSGRecord>{}}) {
        SCOPED_TRACE(records.empty() ? "empty" : "filled");
        ASSERT_TRUE(WaitForReadyReview());
        const QList<PARwindow*> hidden = hiddenReviews();
        ASSERT_EQ(hidden.size(), 1);
        PARwindow* taken = PARwindow::Make();
        EXPECT_EQ(taken, hidden[0]);
        EXPECT_FALSE(PARwindow::OneIsReady());
        const WindowLook ahead = opened(taken, records);
        const WindowLook atOnce = opened(new PARwindow(), records);
        expectSameLines(ahead.widgets, atOnce.widgets, "widgets");
        expectSameLines(ahead.menus, atOnce.menus, "menus");
        EXPECT_TRUE(ahead.picture == atOnce.picture);
    }

    // Deleted by something else, it leaves nothing to take: the open makes its own.
    ASSERT_TRUE(WaitForReadyReview());
    delete hiddenReviews().value(0);
    QPointer<PARwindow> own = PARwindow::Make();
    ASSERT_TRUE(own);
    EXPECT_FALSE(own->isVisible());
    delete own.data();
    ASSERT_TRUE(WaitForReadyReview());
    PARwindow::KeepOneReady(false);
    EXPECT_FALSE(PARwindow::OneIsReady());
    EXPECT_TRUE(hiddenReviews().isEmpty());
}

TEST_F(PARwindowTest, FillsOneRowPerStockAndMarksUnfinishedAnalyses)
{
    PARwindow& w = openThree();
    EXPECT_EQ(w.numpages, 1);
    EXPECT_EQ(names(), QStringList({"Alpha", "Beta", "Gamma"}));
    EXPECT_EQ(w.lbPAR()->cell(0, 18), "10.00");
    EXPECT_TRUE(w.lbPAR()->cellBold(1, 1));
    EXPECT_TRUE(w.lbPAR()->cellItalic(1, 1));
    EXPECT_FALSE(w.lbPAR()->cellBold(0, 1));

    w.lbPAR()->setCellTag(1, 10, QStringLiteral("Red"));
    w.lbPAR()->setCellTag(0, 10, QStringLiteral("Red"));
    EXPECT_EQ(w.getcellcolor(1, 10), 0x555555u);
    EXPECT_EQ(w.getcellcolor(0, 10), 0xFF0000u);
    EXPECT_EQ(w.getcellcolor(0, 9), 0x000000u);

    // A second window starts from its own records.
    delete window.data();
    EXPECT_EQ(open().lbPAR()->rowCount(), 0);
    EXPECT_EQ(window->numpages, 1);
}

TEST_F(PARwindowTest, PaintingTagsCompleteRowsAndShowsTheWarningForUnfinishedOnes)
{
    PARwindow& w = openThree();
    // Alpha: EPS change 10 below its 12 % rate, RV 90; Gamma: change 0, RV 180.
    EXPECT_EQ(w.StyleCell(0, 4).color, 0xFF0000u);
    EXPECT_TRUE(w.StyleCell(0, 4).italic);
    EXPECT_EQ(w.StyleCell(0, 10).color, 0x000000u);
    EXPECT_EQ(w.StyleCell(2, 10).color, 0xFF0000u);
    EXPECT_EQ(w.lbPAR()->cellTag(0, 4).toString(), "Red");
    EXPECT_EQ(w.lbPAR()->cellTag(0, 10).toString(), "Black");

    const PARwindow::CellStyle grey = w.StyleCell(1, 4);
    EXPECT_EQ(grey.color, 0x555555u);
    EXPECT_FALSE(grey.italic);
    EXPECT_FALSE(w.lbPAR()->cellTag(1, 4).isValid());

    // Real painting tags every shown cell of the complete rows.
    w.lbPAR()->grab();
    EXPECT_FALSE(w.stwarning()->isHidden());
    for (int c = 0; c < 18; ++c) {
        EXPECT_FALSE(w.lbPAR()->cellTag(2, c).toString().isEmpty()) << c;
        EXPECT_FALSE(w.lbPAR()->cellTag(1, c).isValid()) << c;
    }
}

TEST_F(PARwindowTest, PaintingCutsLongNamesOnce)
{
    PARwindow& w = open({stock("ABCDEFGHIJKLMNOPQRSTUVWXYZ", "1", "1", "1")});
    // The table holds the name cut to 23 and dots; the first painting cuts that to 25.
    w.lbPAR()->grab();
    EXPECT_EQ(w.lbPAR()->cell(0, 1), "ABCDEFGHIJKLMNOPQRSTUVW.....");
    w.StyleCell(0, 6);
    EXPECT_EQ(w.lbPAR()->cell(0, 1), "ABCDEFGHIJKLMNOPQRSTUVW.....");
    EXPECT_TRUE(w.stwarning()->isHidden());   // every analysis is complete
}

TEST_F(PARwindowTest, PaintingChangesNoCellAndTheWarningFollowsTheData)
{
    // Many complete rows, a long name, and an unfinished analysis far below the shown rows.
    std::vector<SSGRecord> records;
    records.push_back(stock("ABCDEFGHIJKLMNOPQRSTUVWXYZ", "0.50", "0.55", "2.5"));
    for (int i = 0; i < 40; ++i)
        records.push_back(stock(QStringLiteral("Stock %1").arg(i).toLatin1().constData(), "1", "1", "2"));
    records.push_back(stock("Unfinished", "1", "1", ""));
    window = new PARwindow();
    window->SetRecords(std::move(records));
    window->FillTable();
    RowListView* list = window->lbPAR();
    // The warning shows when the table is filled, before any row is painted.
    EXPECT_FALSE(window->stwarning()->isHidden());
    const auto snapshot = [list] {
        QStringList out;
        for (int r = 0; r < list->rowCount(); ++r)
            for (int c = 0; c < list->columnCount(); ++c)
                out << list->cell(r, c) + QLatin1Char('|') + list->cellTag(r, c).toString();
        return out;
    };
    const QStringList before = snapshot();
    EXPECT_EQ(list->cell(0, 1), "ABCDEFGHIJKLMNOPQRSTUVW.....");
    window->show();
    list->grab();
    QCoreApplication::processEvents();
    EXPECT_EQ(snapshot(), before);
}

TEST_F(PARwindowTest, RowsNeverShownPrintTheirWeakFiguresRed)
{
    std::vector<SSGRecord> records;
    for (int i = 0; i < 30; ++i)
        records.push_back(stock(QStringLiteral("Stock %1").arg(i).toLatin1().constData(), "1", "1", "2", "20"));   // RV 90
    records.push_back(stock("Weak", "1", "1", "2", "10"));   // RV 180
    PARwindow& w = open(std::move(records));
    RowListView* list = w.lbPAR();
    const int last = list->rowCount() - 1;
    ASSERT_FALSE(list->viewport()->rect().intersects(list->visualRect(list->model()->index(last, 10))));
    EXPECT_EQ(w.getcellcolor(last, 10), 0xFF0000u);
    EXPECT_EQ(w.getcellcolor(0, 10), 0x000000u);
}

TEST_F(PARwindowTest, TheListPaintsTheColoursAndTheHighlightTheModelGives)
{
    PARwindow& w = openThree();
    RowListView* list = w.lbPAR();
    list->setRowSelected(0, true);
    const auto shot = [list] { return list->viewport()->grab().toImage(); };
    const auto cellOf = [list](int row, int column) { return list->visualRect(list->model()->index(row, column)); };
    const auto count = [](const QImage& image, const QRect& r, auto test) {
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                n += test(image.pixelColor(x, y));
        return n;
    };
    const auto darkest = [&](const QImage& image, const QRect& r) {
        int least = 255;
        count(image, r, [&](const QColor& c) { least = std::min(least, c.red()); return false; });
        return least;
    };
    const auto red = [](const QColor& c) { return c.red() > 200 && c.green() < 80 && c.blue() < 80; };
    QImage image = shot();
    // Alpha's EPS is weak: red; Beta is unfinished: grey, not black; Alpha's price black.
    EXPECT_GT(count(image, cellOf(0, 4), red), 5);
    EXPECT_EQ(count(image, cellOf(1, 4), red), 0);
    EXPECT_NEAR(darkest(image, cellOf(1, 9)), 0x55, 0x10);
    EXPECT_LT(darkest(image, cellOf(0, 9)), 0x30);
    // The selected row is highlighted until a click on it hides the highlight.
    const QPoint corner = cellOf(0, 9).topLeft() + QPoint(3, 3);
    EXPECT_EQ(image.pixelColor(corner), QColor(0xF7, 0xFD, 0x95));
    EXPECT_EQ(image.pixelColor(cellOf(2, 9).topLeft() + QPoint(3, 3)), QColor(Qt::white));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cellOf(0, 2).center());
    ASSERT_TRUE(w.RowToggle);
    image = shot();
    EXPECT_EQ(image.pixelColor(corner), QColor(Qt::white));
}

// A cell's text drawn plainly, each text laid out afresh by the painter: the figures' lines
// wrapped to the cell, their first baseline placed by the wrapped height; the other texts on
// one line, cut with dots where they do not fit.
void paintPlainly(QPainter& g, QSize size, int column, QString text, const QFont& font, const QColor& colour,
                  bool wholeName)
{
    g.setFont(font);
    g.setPen(colour);
    if ((column >= review::EPS && column <= review::TwelveMoEPS) || column == review::AvePE) {
        text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        const double t = review::WrappedHeight(g, text, size.width() - 2);
        const int y = int(std::trunc(size.height() / 2.0 - std::trunc(t) / 4));
        g.drawText(QRect(2, y - g.fontMetrics().ascent(), size.width() - 2, size.height()), Qt::TextWordWrap, text);
    } else {
        const QRect room(2, 0, size.width() - 4, size.height());
        QString shown = g.fontMetrics().elidedText(text, Qt::ElideRight, std::max(0, room.width()));
        if (column == review::Name && g.fontMetrics().horizontalAdvance(text) + 1 >= room.width()) {
            // A name keeps its start and ends in three dots; one the table cut short loses its dots first.
            QString start = text;
            if (!wholeName && start.endsWith(QLatin1String("...")))
                start.chop(3);
            while (!start.isEmpty() && g.fontMetrics().horizontalAdvance(start + QStringLiteral("...")) > room.width())
                start.chop(1);
            shown = start + QStringLiteral("...");
        }
        g.drawText(room, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
    }
}

TEST_F(PARwindowTest, EveryCellPaintsTheSamePixelsAsItsTextLaidOutAfresh)
{
    // Names cut to dots at the design width and whole in a wider window, red and grey figures,
    // a selected row, the grid lines: painted first, painted again, and after each change of
    // width.
    PARwindow& w = openFull();
    RowListView* list = w.lbPAR();
    list->setRowSelected(0, true);
    const auto differences = [&] {
        QStringList found;
        const QImage shot = list->viewport()->grab().toImage();
        int compared = 0;
        for (int r = 0; r < list->rowCount(); ++r)
            for (int c = 0; c < review::kShownColumns; ++c) {
                const QModelIndex i = list->model()->index(r, c);
                const QRect cell = list->visualRect(i);
                if (cell.isEmpty() || !shot.rect().contains(cell))
                    continue;
                // At the list's resolution, which sizes its fonts.
                QImage plain(cell.size(), shot.format());
                plain.setDotsPerMeterX(qRound(list->viewport()->logicalDpiX() / 0.0254));
                plain.setDotsPerMeterY(qRound(list->viewport()->logicalDpiY() / 0.0254));
                const int fill = list->rowSelected(r) ? int(RowListModel::SelectedBackgroundRole) : int(Qt::BackgroundRole);
                plain.fill(RowListDelegate::colourOf(i.data(fill), Qt::white));
                // The font as the list's painter has it, resolved against the list's own; this
                // painter's own font is another.
                QFont f = list->font();
                if (const QVariant styled = i.data(Qt::FontRole); styled.isValid())
                    f = styled.value<QFont>().resolve(f);
                f = f.resolve(list->viewport()->font());
                f.setResolveMask(QFont::AllPropertiesResolved);
                QPainter g(&plain);
                g.setClipRect(plain.rect());
                paintPlainly(g, cell.size(), c, list->cell(r, c), f, RowListDelegate::colourOf(i.data(Qt::ForegroundRole), Qt::black),
                             c == 1 && list->rowTag(r).toString() == list->cell(r, c));
                // Over the text, dotted grey lines along the cell's foot and right edge, their
                // dots counted from the cell's own corner.
                g.setClipping(false);
                g.setPen(QPen(QColor(0xA0, 0xA0, 0xA0), 1, Qt::DotLine));
                g.drawLine(0, cell.height() - 1, cell.width() - 1, cell.height() - 1);
                g.drawLine(cell.width() - 1, 0, cell.width() - 1, cell.height() - 1);
                g.end();
                int differ = 0;
                for (int y = 0; y < cell.height(); ++y)
                    for (int x = 0; x < cell.width(); ++x)
                        differ += shot.pixel(cell.left() + x, cell.top() + y) != plain.pixel(x, y);
                if (differ > 0 && qEnvironmentVariableIsSet("DUMP_CELLS")) {
                    shot.copy(cell).save(QStringLiteral("/tmp/cell_%1_%2_shot.png").arg(r).arg(c));
                    plain.save(QStringLiteral("/tmp/cell_%1_%2_plain.png").arg(r).arg(c));
                }
                if (differ > 0)
                    found << QStringLiteral("row %1 column %2 (%3): %4 pixels").arg(r).arg(c).arg(list->cell(r, c)).arg(differ);
                ++compared;
            }
        EXPECT_GE(compared, 3 * review::kShownColumns);
        return found.join(QLatin1Char('\n')).toStdString();
    };
    EXPECT_EQ(differences(), "") << "first paint";
    EXPECT_EQ(differences(), "") << "painted again";
    w.resize(1100, w.height());
    QCoreApplication::processEvents();
    EXPECT_EQ(differences(), "") << "wider";
    w.resize(w.minimumWidth(), w.height());
    QCoreApplication::processEvents();
    EXPECT_EQ(differences(), "") << "narrow again";
}

TEST_F(PARwindowTest, NamesAndFiguresAreWholeInTheirColumns)
{
    // Prices, lows and highs of 100 to 99,999 beside full quarters, under generated names of 40
    // characters that differ only at their end: at the design size, made larger and made
    // smaller again, every figure is whole in the font it is drawn in; a name is cut only where
    // its column cannot hold it, and then its whole text is the cell's tooltip.
    QFile file(QStringLiteral(KVR_FIXTURES_DIR "/looks/quarters.ssg"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    SSGRecord full;
    parseRecordText(QString::fromLatin1(file.readAll()), full);
    std::vector<SSGRecord> records;
    const char* prices[] = {"100", "999.99", "12345.67", "99999"};
    // Complete analyses, more than a screenful: every column holds a figure, beside a scroll bar.
    full.setLine(92, QStringLiteral("18.5"));
    full.setLine(133, QStringLiteral("2.50"));
    full.setLine(197, QStringLiteral("16.2"));
    for (int i = 0; i < 30; ++i) {
        SSGRecord r = full;
        r.setLine(236, QStringLiteral("Company Generated Holdings Number %1").arg(100101 + i));
        r.setLine(91, QString::fromLatin1(prices[i % 4]));
        r.setLine(110, QString::fromLatin1(prices[(i + 1) % 4]));
        r.setLine(151, QString::fromLatin1(prices[(i + 2) % 4]));
        records.push_back(r);
    }
    records.push_back(stock("Company 115", "1", "1", ""));   // unfinished: its name bold italic
    PARwindow& w = open(records);
    RowListView* list = w.lbPAR();
    std::vector<int> figures(18);
    std::iota(figures.begin(), figures.end(), 0);
    figures.erase(figures.begin() + 1);
    const auto fontOf = [&](int row, int column) {
        QFont f = list->font();
        f.setBold(list->cellBold(row, column));
        f.setItalic(list->cellItalic(row, column) || list->cellTag(row, column).toString() == "Red");
        return f;
    };
    const auto expectWhole = [&](const char* when) {
        QCoreApplication::processEvents();
        list->grab();
        const QStringList cut = captionfit::cutCells(*list, figures, fontOf, 4);
        EXPECT_TRUE(cut.isEmpty()) << when << "\n" << cut.join('\n').toStdString();
        // The columns fill the list's width.
        int total = 0;
        for (int c = 0; c < 18; ++c)
            total += list->columnWidth(c);
        EXPECT_LE(std::abs(total - list->viewport()->width()), 2) << when;
        // Names: whole where the column holds them; else the tooltip holds the whole name.
        for (int r = 0; r < list->rowCount(); ++r) {
            const QString whole = r < 30 ? QStringLiteral("Company Generated Holdings Number %1").arg(100101 + r)
                                        : QStringLiteral("Company 115");
            const QRect cell = list->visualRect(list->model()->index(r, 1));
            if (!list->viewport()->rect().contains(cell.center()))
                continue;
            const bool fits = QFontMetrics(fontOf(r, 1)).horizontalAdvance(list->cell(r, 1)) <= cell.width() - 4;
            QHelpEvent help(QEvent::ToolTip, cell.center(), list->viewport()->mapToGlobal(cell.center()));
            QApplication::sendEvent(list->viewport(), &help);
            const QString tip = QToolTip::isVisible() ? QToolTip::text() : QString();
            QToolTip::hideText();
            if (list->cell(r, 1) != whole || !fits)
                EXPECT_EQ(tip.toStdString(), whole.toStdString()) << when << ": row " << r;
        }
    };
    expectWhole("design size");
    w.resize(1200, 700);
    expectWhole("1200 x 700");
    // Wide enough, the names stand whole as the table holds them.
    const QStringList wider = captionfit::cutCells(*list, {1}, fontOf, 4);
    EXPECT_TRUE(wider.isEmpty()) << wider.join('\n').toStdString();
    w.resize(800, 580);
    expectWhole("design size again");
    w.resize(800, 900);
    expectWhole("800 x 900");
}

TEST_F(PARwindowTest, TheWidestNameIsWholeWhateverItsLength)
{
    // The widest name in pixels is neither the longest in characters nor, for two equal texts,
    // the one in the plain font.
    std::vector<SSGRecord> narrowAndWide;   // many long narrow names and one short wide one
    for (int i = 0; i < 300; ++i)
        narrowAndWide.push_back(stock(QStringLiteral("ilji il lilt fill %1").arg(i).toLatin1().constData(), "1", "1", "2"));
    narrowAndWide.push_back(stock("WWWWMMMMWWWWMM", "1", "1", "2"));
    std::vector<SSGRecord> plainAndBold;    // an unfinished analysis draws its name bold
    plainAndBold.push_back(stock("Mammoth Mowers & Mills", "1", "1", "2"));
    plainAndBold.push_back(stock("Mammoth Mowers & Mills", "1", "1", ""));
    plainAndBold.push_back(stock("Lilliput Ltd", "1", "1", "2"));

    for (std::vector<SSGRecord>* records : {&narrowAndWide, &plainAndBold}) {
        delete window.data();
        PARwindow& w = open(*records);
        // Wide enough for the figures and the widest name beside the scroll bar.
        w.resize(1000, w.height());
        QCoreApplication::processEvents();
        RowListView* list = w.lbPAR();
        list->grab();
        const auto fontOf = [&](int row, int column) {
            QFont f = list->font();
            f.setBold(list->cellBold(row, column));
            f.setItalic(list->cellItalic(row, column));
            return f;
        };
        const QStringList cut = captionfit::cutCells(*list, {1}, fontOf, 4);
        EXPECT_TRUE(cut.isEmpty()) << cut.join('\n').toStdString();
        // And no wider than the widest name needs.
        int widest = 0;
        for (int r = 0; r < list->rowCount(); ++r)
            widest = std::max(widest, QFontMetrics(fontOf(r, 1)).horizontalAdvance(list->cell(r, 1)));
        EXPECT_LE(list->columnWidth(1), widest + 5 + 4);
    }
}

TEST_F(PARwindowTest, HeaderClicksSortByValueAndCarryTheTags)
{
    PARwindow& w = openThree();
    w.lbPAR()->setCellTag(0, 4, QStringLiteral("Red"));
    QHeaderView* header = w.lbPAR()->horizontalHeader();
    // The header's click signal, as a click on a heading sends it.
    const auto clickHeading = [&](int column) { emit header->sectionClicked(column); };
    // EPS sorts by its hidden change: Gamma 0 %, Alpha 10 %, Beta 50 %.
    clickHeading(4);
    EXPECT_EQ(names(), QStringList({"Gamma", "Alpha", "Beta"}));
    EXPECT_EQ(w.lbPAR()->cellTag(1, 4).toString(), "Red");
    clickHeading(4);
    EXPECT_EQ(names(), QStringList({"Beta", "Alpha", "Gamma"}));
    clickHeading(1);
    EXPECT_EQ(names(), QStringList({"Alpha", "Beta", "Gamma"}));

    // A column without a sort sorts nothing and drops the highlight.
    EXPECT_TRUE(w.lbPAR_HeaderPressed(9));
    const QStringList before = names();
    EXPECT_FALSE(w.RowToggle);
    clickHeading(0);
    EXPECT_EQ(names(), before);
    EXPECT_TRUE(w.RowToggle);
    EXPECT_FALSE(header->isSortIndicatorShown());
}

TEST_F(PARwindowTest, SortPutsNmfWithTheZeros)
{
    PARwindow& w = openThree();
    w.lbPAR()->setCell(0, 8, QStringLiteral("NMF"));
    w.lbPAR()->setCell(1, 8, QStringLiteral(" 5.0"));
    w.lbPAR()->setCell(2, 8, QStringLiteral(" -1.0"));
    w.lbPAR_HeaderPressed(8);
    EXPECT_EQ(names(), QStringList({"Gamma", "Alpha", "Beta"}));
}

TEST_F(PARwindowTest, ClickingAHighlightedRowTogglesItsHighlight)
{
    PARwindow& w = openThree();
    w.lbPAR()->setRowSelected(0, true);
    w.lbPAR_CellClick(0, 2);
    EXPECT_TRUE(w.RowToggle);
    w.lbPAR_CellClick(0, 2);
    EXPECT_FALSE(w.RowToggle);
    w.lbPAR_CellClick(1, 2);   // not selected
    EXPECT_FALSE(w.RowToggle);

    QImage cell(20, 20, QImage::Format_RGB32);
    {
        QPainter g(&cell);
        w.lbPAR_CellBackgroundPaint(g, 0, 3, cell.size());
    }
    EXPECT_EQ(cell.pixel(10, 10), qRgb(0xF7, 0xFD, 0x95));
    w.RowToggle = true;
    {
        QPainter g(&cell);
        w.lbPAR_CellBackgroundPaint(g, 0, 3, cell.size());
    }
    EXPECT_EQ(cell.pixel(10, 10), qRgb(255, 255, 255));
}

TEST_F(PARwindowTest, RealClicksOnAHighlightedRowToggleItsHighlight)
{
    PARwindow& w = openThree();
    RowListView* list = w.lbPAR();
    list->setRowSelected(0, true);
    const auto click = [list](int row) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(row, 2)).center());
    };
    click(0);
    EXPECT_TRUE(w.RowToggle);
    click(0);
    EXPECT_FALSE(w.RowToggle);
}

TEST_F(PARwindowTest, CheckmarkCursorOverTheSortableHeadings)
{
    PARwindow& w = open();
    QHeaderView* header = w.lbPAR()->horizontalHeader();
    const auto over = [&](int column, int dx) {
        return header->mapTo(w.lbPAR(), QPoint(header->sectionViewportPosition(column) + dx, header->height() / 2));
    };
    QPoint at = over(1, 3);
    w.lbPAR_MouseMove(at.x(), at.y());
    EXPECT_EQ(header->cursor().shape(), Qt::BitmapCursor);
    at = over(3, 3);   // "Est EPS" does not sort
    w.lbPAR_MouseMove(at.x(), at.y());
    EXPECT_EQ(header->cursor().shape(), Qt::ArrowCursor);
    at = over(1, 3);
    w.lbPAR_MouseMove(at.x(), header->mapTo(w.lbPAR(), QPoint(0, header->height())).y() + 2);   // over the rows
    EXPECT_EQ(header->cursor().shape(), Qt::ArrowCursor);
    w.lbPAR_MouseMove(at.x(), at.y());
    w.lbPAR_MouseExit();
    EXPECT_EQ(header->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(PARwindowTest, TheCheckmarkFollowsTheHeadingsAsDrawn)
{
    // The columns are fitted to the figures, far from the design's widths: over every heading
    // of the filled table, near both its ends, the mouse shows the check mark where a click
    // sorts and the arrow where it does not.
    PARwindow& w = openFull();
    QHeaderView* header = w.lbPAR()->horizontalHeader();
    QWindow* window = w.windowHandle();
    ASSERT_TRUE(window);
    const std::set<int> sortable = {1, 2, 4, 5, 6, 7, 8, 9, 10, 12, 13, 14, 15};
    for (int c = 0; c < 18; ++c)
        for (int dx : {3, header->sectionSize(c) / 2, header->sectionSize(c) - 3}) {
            QTest::mouseMove(window, header->viewport()->mapTo(&w, QPoint(header->sectionViewportPosition(c) + dx, 8)));
            QCoreApplication::processEvents();
            EXPECT_EQ(header->cursor().shape(), sortable.count(c) ? Qt::BitmapCursor : Qt::ArrowCursor)
                << "heading " << c << " at " << dx;
        }
}

// The real mouse: the check mark over a sortable heading goes when the mouse moves on over
// the rows, and when it leaves the list.
TEST_F(PARwindowTest, TheCheckmarkGoesWhenTheMouseMovesOnToTheRowsOrAway)
{
    PARwindow& w = openFull();
    QHeaderView* header = w.lbPAR()->horizontalHeader();
    QWindow* window = w.windowHandle();
    ASSERT_TRUE(window);
    const QPoint heading = header->viewport()->mapTo(&w, QPoint(header->sectionViewportPosition(1) + 3, 8));
    const auto moveTo = [&](QPoint p) {
        QTest::mouseMove(window, p);
        QCoreApplication::processEvents();
    };
    moveTo(heading);
    EXPECT_EQ(header->cursor().shape(), Qt::BitmapCursor);
    moveTo(heading + QPoint(0, header->height() + 10));   // over the rows
    EXPECT_EQ(header->cursor().shape(), Qt::ArrowCursor);
    moveTo(heading);
    EXPECT_EQ(header->cursor().shape(), Qt::BitmapCursor);
    moveTo(w.lbPAR()->mapTo(&w, QPoint(0, 0)) - QPoint(0, 5));   // off the list
    EXPECT_EQ(header->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(PARwindowTest, TheKeyStandsOverTheColumnsAsDrawn)
{
    // Each letter of the key over the column that carries it on the printed form, at the
    // design size, when the window is wider and after a column is dragged wider by hand.
    PARwindow& w = openFull();
    w.PARtoolbar1()->ColumnKey->trigger();
    QCoreApplication::processEvents();
    QHeaderView* table = w.lbPAR()->horizontalHeader();
    QHeaderView* key = w.lbKey()->horizontalHeader();
    const auto edges = [&](QHeaderView* h, int c) {
        const int left = h->viewport()->mapTo(&w, QPoint(h->sectionViewportPosition(c), 0)).x();
        return std::make_pair(left, left + h->sectionSize(c));
    };
    const auto expectOver = [&](const char* when) {
        // What lies past the table's edge is not drawn, in the table or in the key.
        const int edge = table->viewport()->mapTo(&w, QPoint(table->viewport()->width(), 0)).x();
        for (int c = 0; c < 18; ++c) {
            auto [tl, tr] = edges(table, c);
            auto [kl, kr] = edges(key, c);
            tl = std::min(tl, edge), tr = std::min(tr, edge), kl = std::min(kl, edge), kr = std::min(kr, edge);
            if (c > 0)
                EXPECT_LE(std::abs(kl - tl), 1) << when << ": column " << c;
            EXPECT_LE(std::abs(kr - tr), 1) << when << ": column " << c;
        }
    };
    ASSERT_GT(std::abs(table->sectionSize(1) - int(0.08 * w.lbPAR()->viewport()->width())), 10)
        << "the names should have widened their column";
    expectOver("design size");
    w.resize(1200, w.height());
    QCoreApplication::processEvents();
    expectOver("wider window");
    table->resizeSection(4, table->sectionSize(4) + 30);
    QCoreApplication::processEvents();
    expectOver("a column dragged wider");
}

TEST_F(PARwindowTest, EveryHeadingStandsWholeOverItsFittedColumn)
{
    // Wide figures and names take room from the other columns; no heading is cut or drawn
    // smaller for it, not even beside the sort arrow of its own column.
    PARwindow& w = openFull();
    RowListView* list = w.lbPAR();
    QHeaderView* header = list->horizontalHeader();
    const QFont own = header->font();
    const int ownSize = QFontInfo(own).pixelSize();
    for (int c = 0; c < 18; ++c) {
        const bool sorts = c == 1 || c == 2 || (c >= 4 && c <= 10) || (c >= 12 && c <= 15);
        if (sorts) {
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                              QPoint(header->sectionViewportPosition(c) + header->sectionSize(c) / 2, header->height() / 2));
            QCoreApplication::processEvents();
            ASSERT_EQ(header->sortIndicatorSection(), c);
        }
        // The room the header gives a heading: its section less the margins and the arrow.
        const int room = header->sectionSize(c) - 2 * 3 - (sorts ? 12 : 0);
        const QFont drawn = list->headingFont(c, room);
        EXPECT_EQ(QFontInfo(drawn).pixelSize(), ownSize) << list->heading(c).toStdString() << " drawn smaller";
        EXPECT_LE(QFontMetrics(own).horizontalAdvance(list->heading(c).trimmed()), room)
            << list->heading(c).toStdString() << " cut";
    }
}

TEST_F(PARwindowTest, TheRealMouseOverTheRowsAndHeadingsSetsTheCursor)
{
    PARwindow& w = openThree();
    RowListView* list = w.lbPAR();
    QHeaderView* header = list->horizontalHeader();
    QWindow* window = w.windowHandle();
    ASSERT_TRUE(window);
    // Through the window, as the window system delivers a move: to the widget under the point.
    const auto moveTo = [&](QWidget* widget, QPoint at) {
        QTest::mouseMove(window, widget->mapTo(&w, at));
        QCoreApplication::processEvents();
    };
    // Across every row of the table, as a hand moves the mouse down the list.
    for (int r = 0; r < list->rowCount(); ++r)
        for (int c : {1, 5, 12})
            moveTo(list->viewport(), list->visualRect(list->model()->index(r, c)).center());
    EXPECT_EQ(header->cursor().shape(), Qt::ArrowCursor);
    // Over a sortable heading the check mark shows; over "Div" it does not.
    const int y = 8;   // the cursor rule looks at the top 15 pixel rows only
    moveTo(header, QPoint(header->sectionViewportPosition(1) + header->sectionSize(1) / 2, y));
    EXPECT_EQ(header->cursor().shape(), Qt::BitmapCursor);
    moveTo(header, QPoint(header->sectionViewportPosition(0) + 2, y));
    EXPECT_EQ(header->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(PARwindowTest, DraggingARowDropsTheHighlightAndMovesNothing)
{
    PARwindow& w = openThree();
    RowListView* list = w.lbPAR();
    list->setRowSelected(0, true);
    QWidget* vp = list->viewport();
    const QPoint from = list->visualRect(list->model()->index(0, 2)).center();
    const QPoint to = list->visualRect(list->model()->index(2, 2)).center();
    const QStringList before = names();
    QTest::mousePress(vp, Qt::LeftButton, {}, from);   // a press on the highlighted row hides it
    ASSERT_TRUE(w.RowToggle);
    QTest::mouseMove(vp, from + QPoint(0, QApplication::startDragDistance() + 2));
    QTest::mouseMove(vp, to);
    QTest::mouseRelease(vp, Qt::LeftButton, {}, to);
    EXPECT_FALSE(w.RowToggle);
    EXPECT_EQ(names(), before);
}

TEST_F(PARwindowTest, PrintKeepsTheLandscapeSetUpAndPrintsEveryRow)
{
    QTemporaryDir dir;
    PdfPrintTarget& print = pdfPrint(app->services());
    print.setOutputPath(dir.filePath("par.pdf"));
    std::vector<SSGRecord> records;
    for (int i = 0; i < 14; ++i)
        records.push_back(stock(QStringLiteral("Stock %1").arg(i).toLatin1().constData(), "1", "1", "2"));
    PARwindow& w = open(std::move(records));
    std::vector<PrintOp> ops;
    w.printRecord = &ops;

    print.setAccept(false);
    w.PARtoolbar1()->Print->trigger();
    EXPECT_TRUE(ops.empty());
    EXPECT_TRUE(w.PrinterSettings.endsWith(";landscape")) << w.PrinterSettings.toStdString();

    print.setAccept(true);
    EXPECT_TRUE(w.menus()->dispatch(QStringLiteral("FilePrintPage")));
    EXPECT_EQ(print.printer()->pageLayout().orientation(), QPageLayout::Landscape);
    int breaks = 0, titles = 0;
    for (const PrintOp& o : ops) {
        breaks += o.kind == PrintOp::PageBreak;
        titles += o.kind == PrintOp::Text && o.text == QLatin1String("PAR");
    }
    EXPECT_EQ(breaks, 1);
    EXPECT_EQ(titles, 2);
    const QStringList pages = pdfPageTexts(print.outputPath());
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(pages[0].contains("Portfolio Analysis Review"));
    // Rows of three lines: eleven stand inside the letter page's frame.
    EXPECT_TRUE(pages[0].contains("Stock 10"));
    EXPECT_FALSE(pages[0].contains("Stock 11"));
    EXPECT_TRUE(pages[1].contains("Stock 11"));
    EXPECT_TRUE(pages[1].contains("Stock 13"));
    EXPECT_TRUE(dialogs().messages().isEmpty());

    // A kept set-up is loaded for the next print.
    w.PrinterSettings = QStringLiteral("A4;portrait");
    w._FilePrintPage_Action();
    EXPECT_EQ(print.printer()->pageLayout().orientation(), QPageLayout::Portrait);
    EXPECT_EQ(print.printer()->pageLayout().pageSize().id(), QPageSize::A4);
}

TEST_F(PARwindowTest, EveryPrintedRowStandsInsideThePageFrame)
{
    // Rows of three lines, more than two pages' worth, on papers of different heights: every
    // row's ink lies above the frame's foot, and a page ends only where its next row would not.
    QTemporaryDir dir;
    PdfPrintTarget& print = pdfPrint(app->services());
    print.setAccept(true);
    std::vector<SSGRecord> records;
    for (int i = 0; i < 30; ++i)
        records.push_back(stock(QStringLiteral("Stock %1").arg(i).toLatin1().constData(), "1", "1", "2"));
    PARwindow& w = open(std::move(records));
    QImage scratch(10, 10, QImage::Format_RGB32);
    QPainter measure(&scratch);
    PrintSurface metrics(measure);
    for (const char* paper : {"Letter;landscape", "A4;landscape", "Legal;landscape"}) {
        SCOPED_TRACE(paper);
        std::vector<PrintOp> ops;
        w.printRecord = &ops;
        w.PrinterSettings = QString::fromLatin1(paper);
        print.setOutputPath(dir.filePath(QStringLiteral("%1.pdf").arg(QString::fromLatin1(paper).left(2))));
        ASSERT_TRUE(w.menus()->dispatch(QStringLiteral("FilePrintPage")));
        // Each page's frame foot, and the lowest ink of each row on it.
        struct Page { double foot = 0; std::vector<std::pair<int, double>> rows; };
        std::vector<Page> pages(1);
        std::map<int, double> lowest;   // printed row by its first line's baseline
        for (const PrintOp& o : ops) {
            if (o.kind == PrintOp::PageBreak) {
                pages.emplace_back();
            } else if (o.kind == PrintOp::Line && o.x1 == 12 && o.y1 == o.y2 && o.y1 > 94 && o.penHeight == 1
                       && (o.color & 0xFFFFFF) == 0) {
                pages.back().foot = o.y1;
            } else if (o.kind == PrintOp::Text && o.size == 8 && o.y1 >= 105 && o.x1 < 40 && o.text.startsWith("Stock")) {
                metrics.setFamily(o.family);
                metrics.setSize(o.size);
                pages.back().rows.push_back({o.text.mid(6).toInt(), 0});
            }
            if (o.kind == PrintOp::Text && o.y1 >= 105 && !pages.back().rows.empty()) {
                metrics.setFamily(o.family);
                metrics.setSize(o.size);
                metrics.setItalic(o.italic);
                double& low = pages.back().rows.back().second;
                low = std::max(low, metrics.textBox(o.text, o.x1, o.y1, 0).bottom());
            }
        }
        int next = 0;
        for (size_t k = 0; k < pages.size(); ++k) {
            ASSERT_GT(pages[k].foot, 0) << "page " << k;
            for (const auto& [row, low] : pages[k].rows) {
                EXPECT_EQ(row, next++);
                EXPECT_LE(low, pages[k].foot) << "row " << row << " on page " << k << " reaches below the frame";
            }
            // A row fewer than thirteen: the next one would not have fitted below the last.
            if (k + 1 < pages.size() && pages[k].rows.size() < 13) {
                const double depth = pages[k].rows.back().second - (105 + 35 * (pages[k].rows.size() - 1));
                EXPECT_GT(105 + 35 * pages[k].rows.size() + depth, pages[k].foot) << "page " << k << " ended early";
            }
        }
        EXPECT_EQ(next, 30);
    }
}

TEST_F(PARwindowTest, PageSetupRemindsOfLandscapeAndKeepsAConfirmedSetUp)
{
    PARwindow& w = open();
    PdfPrintTarget& print = pdfPrint(app->services());
    print.setAccept(false);
    w.PrinterSettings = QStringLiteral("A4;landscape");
    w.menus()->dispatch(QStringLiteral("FilePageSetup"));
    EXPECT_EQ(dialogs().messages(), QStringList{review::kPageSetupReminder});
    EXPECT_EQ(w.PrinterSettings, "A4;landscape");
    print.setAccept(true);
    w._FilePageSetup_Action();
    EXPECT_EQ(print.pageSetups(), 2);
    EXPECT_EQ(dialogs().messages().size(), 2);
    EXPECT_FALSE(w.PrinterSettings.isEmpty());
    EXPECT_NE(w.PrinterSettings, "A4;landscape");
}

TEST_F(PARwindowTest, ClosesWithoutAQuestionAndOpensPreferencesEachTime)
{
    // The program's windows, but each preferences window is a plain widget the test counts.
    struct CountedPreferences : ProgramWindowSet {
        CountedPreferences(App& a, QList<QPointer<QWidget>>& made) : ProgramWindowSet(a), made(made) {}
        QWidget* newPreferences() override
        {
            made << new QWidget;
            return made.last();
        }
        QList<QPointer<QWidget>>& made;
    };
    QList<QPointer<QWidget>> prefs;
    app->setWindows(std::make_unique<CountedPreferences>(*app, prefs));
    PARwindow& w = open();
    w.menus()->dispatch(QStringLiteral("Preferences"));
    w._Preferences_Action();
    ASSERT_EQ(prefs.size(), 2);
    EXPECT_TRUE(prefs[0]->isVisible());
    EXPECT_NE(prefs[0], prefs[1]);
    qDeleteAll(prefs);

    EXPECT_TRUE(w.menus()->dispatch(QStringLiteral("FileClose")));
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
    EXPECT_TRUE(dialogs().messages().isEmpty());
}

TEST_F(PARwindowTest, AStockNeverAnalysedShowsNoValueItsRecordLacks)
{
    SSGRecord fresh;
    fresh.setLine(236, QStringLiteral("Fresh Fetch"));
    fresh.setLine(91, QStringLiteral("30"));
    SSGRecord noReturn = stock("Alpha", "0.50", "0.55", "2.5", "0");   // no average P/E: no RV
    noReturn.setLine(197, QString());
    PARwindow& w = open({fresh, noReturn});
    RowListView* lb = w.lbPAR();
    EXPECT_EQ(lb->cell(0, 9), " 30.00");
    for (int c : {0, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21})
        EXPECT_EQ(lb->cell(0, c), "") << c;

    // In a complete row an empty RV or return is no verdict: painted black, not red.
    lb->grab();
    EXPECT_EQ(lb->cell(1, 10), "");
    EXPECT_EQ(lb->cell(1, 15), "");
    EXPECT_EQ(lb->cellTag(1, 10).toString(), "Black");
    EXPECT_EQ(lb->cellTag(1, 15).toString(), "Black");
}

TEST_F(PARwindowTest, PrintedTitleStandsClearOfThePaperEdge)
{
    QTemporaryDir dir;
    PdfPrintTarget& print = pdfPrint(app->services());
    const QString pdf = dir.filePath("par.pdf");
    print.setOutputPath(pdf);
    PARwindow& w = openThree();
    w.PARtoolbar1()->Print->trigger();
    const std::vector<PdfWord> words = pdfWords(pdf);
    const PdfWord* title = findWord(words, QStringLiteral("PAR"));
    const PdfWord* subtitle = findWord(words, QStringLiteral("Portfolio"));
    ASSERT_TRUE(title && subtitle);
    // A quarter inch at least between the paper's top and the title, and the form within
    // half-inch margins at the left.
    EXPECT_GE(title->box.top(), 18.0);
    EXPECT_GE(title->box.left(), 36.0 + 20);
    EXPECT_GT(subtitle->box.top(), title->box.top());
}

namespace {

// The review's toolbar and scroll bar reuse the pictures of their looks: each must show what
// the program's style draws of it in the state it is in, also after other states were drawn.
TEST_F(PARwindowTest, TheToolbarAndScrollBarShowWhatTheStyleDrawsInEachState)
{
    std::vector<SSGRecord> many;
    for (int i = 0; i < 40; ++i)
        many.push_back(stock("Stock", "0.50", "0.55", "2.5"));
    PARwindow& w = open(std::move(many));
    QScrollBar* bar = w.lbPAR()->verticalScrollBar();
    ASSERT_TRUE(bar->isVisible());
    QWidget* toolbar = w.PARtoolbar1();
    const auto plainGrab = [](QWidget* widget) {
        QStyle* kept = widget->style();
        widget->setStyle(QApplication::style());
        const QImage plain = widget->grab().toImage();
        widget->setStyle(kept);
        return plain;
    };
    EXPECT_EQ(bar->grab().toImage(), plainGrab(bar));
    EXPECT_EQ(toolbar->grab().toImage(), plainGrab(toolbar));
    // Down the table by the keys a user presses: the slider's new place is drawn, not the old.
    w.lbPAR()->setFocus();
    QTest::keyClick(w.lbPAR(), Qt::Key_End, Qt::ControlModifier);
    QCoreApplication::processEvents();
    ASSERT_GT(bar->value(), 0);
    EXPECT_EQ(bar->grab().toImage(), plainGrab(bar));
}

} // namespace
