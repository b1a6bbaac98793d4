// SPDX-License-Identifier: GPL-3.0-or-later
// The Analysis tab's evaluation inputs on the real analysis form: keys as the fields get them,
// the focus and selection they move, pointers and pictures, the management table's header and
// its painting, the candidate buttons and the average-payout box.
#include "support/analysisformhost.h"
#include "analysis/entry/evalentry.h"
#include "engine/evaluation/evaluation.h"
#include "analysis/widgetformview.h"
#include "engine/record/ssgrecord.h"
#include "app/resources.h"
#include "controls/form/formbuilder.h"
#include "controls/form/formtabpanel.h"
#include "controls/kinds/formcanvas.h"
#include "controls/kinds/formlistbox.h"

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

using R = SSGRecord;
// Index handed to the tab panel. The constructor selects this tab because Qt gives keyboard focus
// to a widget only while it is showing, and most tests here type into its fields.
constexpr int kAnalysisTab = 2;

// Fixture that joins a real form to a real evaluation. Key and mouse events go to the widgets, the
// bound handlers build a context from the record, the view and the state, and the tests read the
// result back from those three. The evaluation is declared after the record, state and ops it is
// built from, so it is destroyed before them.
struct EvalEntryWidgets : ::testing::Test, AnalysisFormHost {
    SSGRecord record;
    AnalysisState st;   // the window's state, held once
    AnalysisWindowOps ops;
    std::unique_ptr<Evaluation> eval;
    // Both flags are references into st, so a test that reads or clears one works on the state the
    // handlers were given.
    bool& lowpechange = st.lowpechange;
    bool& lowepschange = st.lowepschange;
    int titleMarks = 0;

    // The flags live in the window's state: no window copies them here.
    void evaluate(const std::function<void(Evaluation&)>& f)
    {
        // A change handler that fires while the form is still being built finds no evaluation yet
        // and does nothing.
        if (eval)
            f(*eval);
    }

    // Order matters here: the handlers go into the host, the form is built, the evaluation is made
    // from the finished view, and the tab is selected last.
    EvalEntryWidgets()
    {
        // Each handler run gets a new context, so whatever must last from one event to the next
        // has to live in the record, the view or st. The view and the form are read when a handler
        // runs, not when it is bound.
        BindEvalEntryHandlers(host, [this](const std::function<void(EvalEntryContext&)>& run) {
            EvalEntryContext g{record, *view, st};
            g.widgets = form;
            g.evaluate = [this](const std::function<void(Evaluation&)>& f) { evaluate(f); };
            // Counts the requests to mark the title, so a test can tell an edit that marks it from
            // one that does not.
            g.ChangeTitle = [this] { ++titleMarks; };
            run(g);
        });
        // The fields' change handlers stay the evaluation's, as the window binds them.
        for (const char* field : {"efAveHighPE", "efAveLowPE", "efHighPrice", "efCalcLow", "efLowPrice", "efLowEPS",
                                  "efProjEPS"}) {
            // The name is copied into the handler below, which outlives this pass of the loop.
            const QString name = QString::fromLatin1(field);
            host.add(name + QStringLiteral("_TextChange"), [this, name](QObject*, FormEvent&) {
                evaluate([&](Evaluation& e) { e.TextChange(name); });
                return false;
            });
        }
        build();
        eval = std::make_unique<Evaluation>(*view, record, st, ops);
        form->tabPanel()->setValue(kAnalysisTab);
        QApplication::processEvents();
    }

    QLineEdit* field(const char* name) const { return form->find<QLineEdit>(QString::fromLatin1(name)); }
    // The index picks one control out of a set that shares a name, such as RadioButton1 with 1 to
    // 5. The default of -1 is for a control that stands alone.
    template <typename T> T* find(const char* name, int index = -1) const
    {
        return form->find<T>(QString::fromLatin1(name), index);
    }
    QString text(const char* name) const { return view->text(QString::fromLatin1(name)); }
    void focus(const char* name)
    {
        field(name)->setFocus();
        QApplication::processEvents();
    }
    // The history of five years with EPS 1.00, and the sections filled.
    void fiveYears()
    {
        // The last year is 2019 and the loop fills offsets 5 to 9, so r = 0 is 2015 and r = 2 is
        // 2017, the year whose header a test clicks.
        record.setLine(R::LastFiscalYear, "2019");
        record.setLine(R::DataYearSpan, "9");
        const char* highs[] = {"14", "15.5", "16", "18.5", "20"};
        const char* lows[] = {"10", "11", "12", "13", "14"};
        for (int r = 0; r < 5; ++r) {
            record.setLine(R::AnnualHighPrice + 5 + r, highs[r]);
            record.setLine(R::AnnualLowPrice + 5 + r, lows[r]);
            // With an EPS of 1.00 each P/E equals its price, so the averages can be checked by
            // hand: the highs add up to 84 and give 16.8, the lows to 60 and give 12.
            record.setLine(R::AnnualEPS + 5 + r, "1.00");
        }
        evaluate([](Evaluation& e) {
            e.FillSection2();
            e.FillSection3();
            e.CompleteSection3();
        });
    }
    // False means that at least one part is hidden, not that the whole box is gone, so the tests
    // that close the box check each part themselves. isHidden tells a part's own state, whatever
    // its parents show.
    bool boxShown() const
    {
        for (const char* part : {"efAvePayout", "stAvePayoutLabel", "rectAvePayout", "closewidgetcanvas"})
            if (find<QWidget>(part)->isHidden())
                return false;
        return true;
    }
    // Sends the move straight to the widget, in its own coordinates and with no button down. It is
    // handled before this returns, and the real pointer stays where it is.
    static void moveTo(QWidget* w, QPoint at)
    {
        QMouseEvent move(QEvent::MouseMove, at, w->mapToGlobal(at), Qt::NoButton, Qt::NoButton, {});
        QApplication::sendEvent(w, &move);
    }
};

TEST_F(EvalEntryWidgets, HeaderClickLeavesTheYearOutWithoutSorting)
{
    fiveYears();
    auto* lb = find<FormListBox>("lbSection2");
    QHeaderView* header = lb->horizontalHeader();
    // Kept from before the click, to show afterwards that the rows have not been reordered.
    const QString before = lb->cell(0, 7);
    // The middle of the section is used because a press near a section's edge can start a resize
    // instead of a click.
    const QPoint at(header->sectionViewportPosition(7) + header->sectionSize(7) / 2, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    // The flag's index is one more than the column: column 7 sets entry 8.
    EXPECT_TRUE(st.DontPlot[8]);
    EXPECT_EQ(lb->heading(7), "(2017)");
    EXPECT_TRUE(find<FormListBox>("ssGrid")->cellItalic(2, 0));
    // Without 2017 and its P/E of 16, the other four are 14, 15.5, 18.5 and 20. They add up to 68,
    // and a quarter of that is 17.0.
    EXPECT_EQ(text("efAveHighPE"), "17.0");
    EXPECT_FALSE(header->isSortIndicatorShown());
    EXPECT_EQ(lb->cell(0, 7), before);
    // Leaving a year out does not mark the title.
    EXPECT_EQ(titleMarks, 0);
}

TEST_F(EvalEntryWidgets, CheckmarkOverTheYearHeadersArrowElsewhere)
{
    auto* lb = find<FormListBox>("lbSection2");
    // Five rows share the height of the list, in whole pixels.
    EXPECT_EQ(lb->defaultRowHeight(), lb->height() / 5);
    QWidget* strip = lb->horizontalHeader()->viewport();
    const QPoint overYear(lb->horizontalHeader()->sectionViewportPosition(3) + 5, 3);
    moveTo(strip, overYear);
    EXPECT_NE(strip->cursor().shape(), Qt::ArrowCursor);
    moveTo(strip, QPoint(lb->horizontalHeader()->sectionViewportPosition(11) + 5, 3));
    EXPECT_EQ(strip->cursor().shape(), Qt::ArrowCursor);
    // The pointer goes back over a year first, so the move into the rows starts from the checkmark
    // and not from the arrow. Header strip and row area are separate widgets, each with its own
    // cursor.
    moveTo(strip, overYear);
    moveTo(lb->viewport(), QPoint(20, lb->viewport()->height() / 2));
    EXPECT_EQ(lb->viewport()->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(EvalEntryWidgets, LatestYearsAreShadedAndTrendsColoured)
{
    auto* lb = find<FormListBox>("lbSection2");
    // Rows 0 and 2 get the same word, so a difference in colour can come only from the row.
    lb->setCell(0, 11, "UP");
    lb->setCell(2, 11, "UP");
    lb->setColumnAlignment(11, FormAlign::Centre);
    const QImage shot = lb->grab().toImage();
    // Whether a pixel of the cell matches; text is smoothed, so its colour is told by its hue.
    const auto pixelIn = [&](int row, int column, const std::function<bool(QColor)>& match) {
        // visualRect answers in the coordinates of the row area, while the picture covers the
        // whole list with its header, hence the shift on the next line.
        QRect r = lb->visualRect(lb->model()->index(row, column));
        r.translate(lb->viewport()->mapTo(lb, QPoint(0, 0)));
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (match(QColor::fromRgb(shot.pixel(x, y))))
                    return true;
        return false;
    };
    // The shading is a flat colour and can be compared exactly. The mask drops the alpha byte that
    // rgb() carries.
    const auto shade = [](QColor c) { return (c.rgb() & 0xFFFFFF) == 0xEDF3FE; };
    const auto green = [](QColor c) { return c.green() > 150 && c.red() < 100 && c.blue() < 100; };
    const auto red = [](QColor c) { return c.red() > 150 && c.green() < 100 && c.blue() < 100; };
    EXPECT_TRUE(pixelIn(1, 6, shade));
    EXPECT_FALSE(pixelIn(1, 2, shade));
    EXPECT_TRUE(pixelIn(0, 11, green));   // up is good for margins
    EXPECT_FALSE(pixelIn(0, 11, red));
    EXPECT_TRUE(pixelIn(2, 11, red));     // and bad for debt
}

TEST_F(EvalEntryWidgets, TabInTheLowPriceMovesToTheAverageHighPESelected)
{
    // Fourteen characters, longer than the part expected to be selected.
    field("efAveHighPE")->setText("16.83456789012");
    focus("efLowPrice");
    QTest::keyClicks(field("efLowPrice"), "24");
    QTest::keyClick(field("efLowPrice"), Qt::Key_Tab);
    EXPECT_TRUE(field("efAveHighPE")->hasFocus());
    EXPECT_EQ(field("efAveHighPE")->selectionStart(), 0);
    // The selection covers the first ten characters of the text and stops there.
    EXPECT_EQ(field("efAveHighPE")->selectedText(), "16.8345678");
    // Leaving the low price committed it.
    EXPECT_EQ(text("efLowPrice"), "24.0");
    EXPECT_EQ(record.line(R::SelectedLowPrice), "24.0");
}

TEST_F(EvalEntryWidgets, TypingALowPriceTurnsTheCandidatesOffAClickTakesOne)
{
    fiveYears();
    // The second of the five candidates. The lows of 10 to 14 average 12, which shows as 12.0.
    auto* button = find<QRadioButton>("RadioButton1", 2);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(button->isChecked());
    EXPECT_EQ(record.line(R::SelectedLowPrice), "12.0");   // the average low price
    EXPECT_EQ(text("efLowPrice"), "12.0");
    focus("efLowPrice");
    // One typed key is enough to clear all five, a state that clicks on exclusive radio buttons do
    // not reach.
    QTest::keyClick(field("efLowPrice"), Qt::Key_1);
    for (int i = 1; i <= 5; ++i)
        EXPECT_FALSE(find<QRadioButton>("RadioButton1", i)->isChecked()) << i;
}

TEST_F(EvalEntryWidgets, EnterInTheLowEpsShowsThreeDecimals)
{
    focus("efLowEPS");
    // With everything selected, the typed 12 replaces the old text instead of adding to it.
    field("efLowEPS")->selectAll();
    QTest::keyClicks(field("efLowEPS"), "12");
    QTest::keyClick(field("efLowEPS"), Qt::Key_Enter);
    EXPECT_EQ(text("efLowEPS"), "12.000");
    EXPECT_TRUE(lowepschange);
    EXPECT_EQ(view->textColor(QStringLiteral("efLowEPS")), 0xFF0000);
}

TEST_F(EvalEntryWidgets, AModifierAloneIsNoTyping)
{
    focus("efAveLowPE");
    // Cleared after the field has the focus, so whatever taking the focus did to the flag does not
    // count.
    lowpechange = false;
    QTest::keyClick(field("efAveLowPE"), Qt::Key_Shift);
    EXPECT_FALSE(lowpechange);
    // Backtab leaves the field, and moving on is not typing either.
    QTest::keyClick(field("efAveLowPE"), Qt::Key_Backtab);
    EXPECT_FALSE(lowpechange);
}

TEST_F(EvalEntryWidgets, FieldsShowTheCheckmarkThenTheTextCursor)
{
    for (const char* name : {"efAveLowPE", "efLowEPS", "efLowPrice", "efAveHighPE", "efProjEPS"}) {
        QLineEdit* f = field(name);
        form->raise(f, QStringLiteral("MouseEnter"));
        // BitmapCursor is the shape Qt reports for a cursor made from a picture. The test tells
        // that a picture is set, not which one.
        EXPECT_EQ(f->cursor().shape(), Qt::BitmapCursor) << name;
        QTest::mousePress(f, Qt::LeftButton);
        EXPECT_EQ(f->cursor().shape(), Qt::IBeamCursor) << name;
        QTest::mouseRelease(f, Qt::LeftButton);
        form->raise(f, QStringLiteral("MouseExit"));
        EXPECT_EQ(f->cursor().shape(), Qt::ArrowCursor) << name;
    }
    // The flag is expected up although this test has sent no key.
    EXPECT_TRUE(lowpechange);
    for (const char* name : {"st5YrYield", "bt5yrYield", "btpreparer"}) {
        auto* w = find<QWidget>(name);
        form->raise(w, QStringLiteral("MouseEnter"));
        EXPECT_EQ(w->cursor().shape(), Qt::BitmapCursor) << name;
        form->raise(w, QStringLiteral("MouseExit"));
        EXPECT_EQ(w->cursor().shape(), Qt::ArrowCursor) << name;
    }
}

TEST_F(EvalEntryWidgets, TheYieldLineOpensThePayoutBoxTabSetsIt)
{
    fiveYears();
    QTest::mouseClick(find<QWidget>("st5YrYield"), Qt::LeftButton);
    EXPECT_TRUE(boxShown());
    QLineEdit* entry = field("efAvePayout");
    EXPECT_TRUE(entry->hasFocus());
    // The whole text is selected, so the 40 typed next replaces it.
    EXPECT_EQ(entry->selectedText(), entry->text());
    QTest::keyClicks(entry, "40");
    QTest::keyClick(entry, Qt::Key_Tab);
    for (const char* part : {"efAvePayout", "stAvePayoutLabel", "rectAvePayout", "closewidgetcanvas"})
        EXPECT_TRUE(find<QWidget>(part)->isHidden()) << part;
    // Tab commits the entry as well as closing the box: the typed 40 is stored with one decimal.
    EXPECT_EQ(record.line(R::AvePayout), "40.0");
    EXPECT_EQ(view->textColor(QStringLiteral("st5YrYield")), 0xFF0000);
}

TEST_F(EvalEntryWidgets, TheCloseWidgetShowsItsStatesAndClosesTheBox)
{
    QTest::mouseClick(find<QWidget>("st5YrYield"), Qt::LeftButton);
    ASSERT_TRUE(boxShown());
    QTest::keyClicks(field("efAvePayout"), "50");
    auto* widget = find<FormCanvas>("closewidgetcanvas");
    form->raise(widget, QStringLiteral("MouseEnter"));
    // Equal cache keys mean the same shared pixmap, not just the same look. The picture functions
    // must therefore hand out one stored picture on each call, as a fresh load would get another
    // key.
    EXPECT_EQ(widget->backdrop().cacheKey(), CloseWidgetHoverPicture().cacheKey());
    QTest::mousePress(widget, Qt::LeftButton);
    EXPECT_EQ(widget->backdrop().cacheKey(), CloseWidgetClickedPicture().cacheKey());
    // The press just changes the picture; the box is checked closed after the release.
    QTest::mouseRelease(widget, Qt::LeftButton);
    for (const char* part : {"efAvePayout", "stAvePayoutLabel", "rectAvePayout", "closewidgetcanvas"})
        EXPECT_TRUE(find<QWidget>(part)->isHidden()) << part;
    // Closing this way does not commit: the record line stays empty while the field keeps the
    // typed 50. Tab, in contrast, stores the value.
    EXPECT_EQ(record.line(R::AvePayout), "");
    EXPECT_EQ(text("efAvePayout"), "50");
    // The widget is hidden by now, but leaving it must still bring back the resting picture for
    // the next time the box opens.
    form->raise(widget, QStringLiteral("MouseExit"));
    EXPECT_EQ(widget->backdrop().cacheKey(), CloseWidgetPicture().cacheKey());
}

TEST_F(EvalEntryWidgets, ReturnInTheDividendCommitsIt)
{
    // The dividend field is on the first tab, which has to be showing before the field can take
    // the focus.
    form->tabPanel()->setValue(0);
    QApplication::processEvents();
    focus("efDividend");
    QTest::keyClicks(field("efDividend"), "1.5");
    // The record follows the typing, with the text exactly as entered. Return then rewrites both
    // field and record with three decimals.
    EXPECT_EQ(record.line(R::CurrentDividend), "1.5");
    QTest::keyClick(field("efDividend"), Qt::Key_Return);
    EXPECT_EQ(text("efDividend"), "1.500");
    EXPECT_EQ(record.line(R::CurrentDividend), "1.500");
    EXPECT_TRUE(st.TextHasChanged);
    // Typing and committing may each mark the title, so the count has a lower bound and no exact
    // value.
    EXPECT_GE(titleMarks, 1);
}

} // namespace
