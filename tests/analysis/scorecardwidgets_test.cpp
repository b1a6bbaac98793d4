// SPDX-License-Identifier: GPL-3.0-or-later
// The score card on the real form: the list's set-up, what its painting shows (values,
// highlight, section heads, Score column, total and grade), that painting comes to rest, and
// the editing of a Value cell.
#include "support/analysisformhost.h"
#include "engine/record/ssgrecord.h"
#include "analysis/scorecardbinding.h"
#include "controls/form/formtabpanel.h"
#include "controls/kinds/formlistbox.h"

#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using R = SSGRecord;
constexpr int Highlight = 0x88CCFF;

struct ScoreCardWidgets : ::testing::Test, AnalysisFormHost {
    SSGRecord record;
    AnalysisState state;   // PEGratio and RV as the Analysis tab leaves them
    int calls = 0;

    void SetUp() override
    {
        BindScoreCardHandlers(host, [this](const std::function<void(ScoreCardContext&)>& run) {
            ++calls;
            ScoreCardContext c{record, *view, state, [] { return Highlight; }};
            run(c);
        });
    }
    void open()
    {
        build();
        showTab();
    }
    void showTab()
    {
        form->tabPanel()->setValue(8);
        settle();
    }
    // Lets the list paint until nothing more is asked of it.
    void settle()
    {
        for (int i = 0; i < 5; ++i)
            QTest::qWait(20);
    }
    FormListBox* list() const { return form->find<FormListBox>(QStringLiteral("lbKVRscore")); }
    QImage picture() const
    {
        QImage image(list()->viewport()->size(), QImage::Format_RGB32);
        image.fill(Qt::darkGray);
        list()->viewport()->render(&image);
        return image;
    }
    // Pixels of the cell drawn in `rgb`.
    static int pixelsOf(const QImage& image, const QRect& cell, int rgb)
    {
        int n = 0;
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = cell.left(); x <= cell.right(); ++x)
                if ((image.pixel(x, y) & 0xFFFFFF) == QRgb(rgb))
                    ++n;
        return n;
    }
    static int bluePixels(const QImage& image, const QRect& cell)
    {
        int n = 0;
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = cell.left(); x <= cell.right(); ++x) {
                const QColor c = QColor::fromRgb(image.pixel(x, y));
                if (c.blue() > 150 && c.red() < 100 && c.green() < 100)
                    ++n;
            }
        return n;
    }
    QRect cellRect(int row, int column) const { return list()->visualRect(list()->model()->index(row, column)); }
    QString label(const char* name) const { return view->text(QString::fromLatin1(name)); }
};

TEST_F(ScoreCardWidgets, OpeningSetsRowHeightByScreenAndTheColumns)
{
    build();
    FormListBox* lb = list();
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(lb->defaultRowHeight(), screen->geometry().height() < 900 ? 15 : 18);
    lbKVRscore_Open(*lb, 899);
    EXPECT_EQ(lb->rowHeight(3), 15);
    lbKVRscore_Open(*lb, 900);
    EXPECT_EQ(lb->rowHeight(3), 18);
    EXPECT_TRUE(lb->isCellEditable(5, 1));
    EXPECT_FALSE(lb->isCellEditable(5, 2));
    EXPECT_EQ(lb->columnAlignmentOffset(1), -25);
    for (int column = 2; column <= 7; ++column)
        EXPECT_EQ(lb->columnAlignment(column), FormAlign::Centre) << column;
    EXPECT_EQ(lb->columnAlignment(0), FormAlign::Default);
}

TEST_F(ScoreCardWidgets, ShowingTheTabFillsValuesScoresTotalAndGrade)
{
    record.setLine(R::HistoricalSalesGrowth, QStringLiteral("12.3"));   // 3 points
    record.setLine(R::EstSalesGrowth, QStringLiteral("0.2"));           // 4
    record.setLine(R::QuarterEPSChange, QStringLiteral("NMF (P)"));      // 2
    build();
    EXPECT_EQ(label("stTotalScore"), QStringLiteral("Total Score = "));
    EXPECT_EQ(label("stStockScore"), QStringLiteral("Untitled"));
    showTab();
    FormListBox* lb = list();
    EXPECT_EQ(lb->cell(1, 1), QStringLiteral("12.3"));
    EXPECT_EQ(lb->cell(2, 1), QStringLiteral("20.00"));
    EXPECT_EQ(lb->cell(6, 1), QStringLiteral("NMF (P)"));
    EXPECT_EQ(lb->cell(1, 7), QStringLiteral("3"));
    EXPECT_EQ(lb->cell(2, 7), QStringLiteral("4"));
    EXPECT_EQ(lb->cell(6, 7), QStringLiteral("2"));
    // The band texts and criteria stay as the form made them.
    EXPECT_EQ(lb->cell(1, 0), QStringLiteral("Historical Sales Growth %"));
    EXPECT_EQ(lb->cell(1, 5), QStringLiteral("12.1 to 14.9"));
    // The rest of an empty record: no debt to equity and no payout can be computed, and like
    // the empty P/E, PEG and relative value they earn nothing; the trends show the blank
    // Analysis cells and score none.
    EXPECT_EQ(lb->cell(26, 1), QString());
    EXPECT_EQ(lb->cell(26, 7), QStringLiteral("0"));
    for (int row : {18, 22})
        EXPECT_EQ(lb->cell(row, 7), QStringLiteral("0")) << row;
    EXPECT_EQ(label("stTotalScore"), QStringLiteral("Total Score = 9"));
    EXPECT_EQ(record.line(R::TotalScore), QStringLiteral("9"));
    EXPECT_EQ(label("stStockScore"), QStringLiteral("F"));
    EXPECT_EQ(label("stStockDiscussion"),
              QStringLiteral("This stock's score is an F. You should further investigate problem areas."));
}

TEST_F(ScoreCardWidgets, TheMatchingBandCellIsDrawnInTheHighlightColour)
{
    record.setLine(R::HistoricalSalesGrowth, QStringLiteral("12.3"));
    record.setLine(R::QuarterEPSChange, QStringLiteral("NMF (L)"));
    open();
    const QImage image = picture();
    const QRect band = cellRect(1, 5);
    ASSERT_TRUE(image.rect().contains(band));
    // The text and the thick border take part of the cell, the highlight much of the rest.
    EXPECT_GT(pixelsOf(image, band, Highlight), band.width() * band.height() / 3);
    for (int column : {0, 1, 2, 3, 4, 6, 7}) {
        const QRect other = cellRect(1, column);
        EXPECT_EQ(pixelsOf(image, other, Highlight), 0) << column;
        EXPECT_GT(pixelsOf(image, other, 0xFFFFFF), other.width() * other.height() / 2) << column;
    }
    // The quarterly EPS turned to a loss: its Value cell is the highlighted one.
    EXPECT_GT(pixelsOf(image, cellRect(6, 1), Highlight), 0);
    EXPECT_EQ(pixelsOf(image, cellRect(6, 2), Highlight), 0);
    // Black border lines at the highlighted cell's edges.
    EXPECT_EQ(image.pixel(band.left(), band.center().y()) & 0xFFFFFF, 0u);
    EXPECT_EQ(image.pixel(band.center().x(), band.top()) & 0xFFFFFF, 0u);
}

TEST_F(ScoreCardWidgets, SectionHeadsAreDrawnBlueAndCriteriaNot)
{
    open();
    const QImage image = picture();
    EXPECT_GT(bluePixels(image, cellRect(0, 0)), 0);
    EXPECT_GT(bluePixels(image, cellRect(13, 0)), 0);
    EXPECT_EQ(bluePixels(image, cellRect(1, 0)), 0);
    EXPECT_EQ(bluePixels(image, cellRect(14, 0)), 0);
}

TEST_F(ScoreCardWidgets, PaintingComesToRest)
{
    record.setLine(R::HistoricalEPSGrowth, QStringLiteral("9.5"));
    open();
    settle();
    const int before = calls;
    settle();
    EXPECT_EQ(calls, before);
}

TEST_F(ScoreCardWidgets, AClickOpensOnlyAValueCellAndLeavesNoRowSelected)
{
    open();
    FormListBox* lb = list();
    QTest::mouseClick(lb->viewport(), Qt::LeftButton, {}, cellRect(3, 4).center());
    EXPECT_EQ(lb->editingRow(), -1);
    EXPECT_EQ(lb->viewport()->findChild<QLineEdit*>(), nullptr);
    EXPECT_FALSE(lb->rowSelected(3));

    QTest::mouseClick(lb->viewport(), Qt::LeftButton, {}, cellRect(3, 1).center());
    auto* editor = lb->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(lb->editingRow(), 3);
    EXPECT_EQ(lb->editingColumn(), 1);
    EXPECT_FALSE(lb->rowSelected(3));
}

TEST_F(ScoreCardWidgets, ATypedValueGivesWayToItsSourceAndLeavesTheRecord)
{
    record.setLine(R::HistoricalEPSGrowth, QStringLiteral("9.5"));
    open();
    FormListBox* lb = list();
    QTest::mouseClick(lb->viewport(), Qt::LeftButton, {}, cellRect(3, 1).center());
    auto* editor = lb->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("25"));
    QTest::keyClick(editor, Qt::Key_Return);
    settle();
    EXPECT_EQ(lb->cell(3, 1), QStringLiteral("9.5"));
    EXPECT_EQ(lb->cell(3, 7), QStringLiteral("1"));
    EXPECT_EQ(record.line(R::HistoricalEPSGrowth), QStringLiteral("9.5"));
}

TEST_F(ScoreCardWidgets, ClearingForANewRecordLeavesNothingOfTheLastOne)
{
    record.setLine(R::HistoricalSalesGrowth, QStringLiteral("12.3"));
    for (int i = 0; i < 8; ++i)
        record.setLine(R::QuarterEPS + i, QStringLiteral("1.00"));
    open();
    EXPECT_EQ(list()->cell(7, 1), QStringLiteral(".00"));
    // The next stock has no quarters: its 12-month growth would otherwise keep the last one's.
    form->tabPanel()->setValue(0);
    record.clear();
    ClearScoreCard(*view);
    form->tabPanel()->setValue(8);
    settle();
    EXPECT_EQ(list()->cell(7, 1), QString());
    EXPECT_EQ(list()->cell(1, 1), QString());
    EXPECT_EQ(list()->cell(1, 7), QStringLiteral("0"));
}

} // namespace
