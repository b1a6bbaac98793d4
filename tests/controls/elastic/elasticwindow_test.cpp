// SPDX-License-Identifier: GPL-3.0-or-later
// Proportional resizing of a window's content area: bounds, text sizes, lines, the ignore set,
// ResetSize, font scaling off, hidden painting during a pass and the failure report.
#include "controls/elastic/elasticcanvas.h"
#include "controls/elastic/elasticwindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// Drives a small ElasticWindow subclass through opening and resizing and compares bounds, text
// sizes and error reports with worked numbers. The window places six controls in an 800 by 600
// content area; showing it captures them as records, and later SetContentSize calls start passes
// that scale from those records, not from the present geometry. Whatever must belong to the
// reference, such as another font, is therefore set before show(). Opened bundles the usual order:
// build, attach the reporter, show. TestWindow also overrides IsBeingIgnored, which a pass calls
// by control name, to observe a running pass or make it fail.
class TestLine : public QWidget, public ElasticLineControl {
public:
    using QWidget::QWidget;
    QLineF LineEnds() const override { return ends; }
    void SetLineEnds(const QLineF& e) override { ends = e; }
    QLineF ends;
};

// The expected values below depend on these numbers: a control moved, added or reordered in the
// constructor changes the order of the records, their count of six and the scaling table.
class TestWindow : public ElasticWindow {
public:
    TestWindow()
    {
        menuBar()->addMenu(QStringLiteral("File"));   // the bar stays out of the scaling
        label = new QLabel(QStringLiteral("Name"), contentArea());
        label->setObjectName(QStringLiteral("lblName"));
        label->setGeometry(10, 20, 75, 30);
        QFont f = label->font();
        f.setPointSize(13);
        label->setFont(f);
        button = new QPushButton(QStringLiteral("OK"), contentArea());
        button->setObjectName(QStringLiteral("pbOK"));
        button->setGeometry(11, 100, 80, 22);
        f.setPointSize(20);
        button->setFont(f);
        canvas = new ElasticCanvas(contentArea());
        canvas->setObjectName(QStringLiteral("cnvGraph"));
        canvas->setGeometry(200, 200, 300, 150);
        line = new TestLine(contentArea());
        line->setObjectName(QStringLiteral("Line1"));
        line->ends = QLineF(100, 50, 400, 50);
        group = new QGroupBox(QStringLiteral("Box"), contentArea());
        group->setObjectName(QStringLiteral("gbBox"));
        group->setGeometry(400, 300, 200, 100);
        inner = new QCheckBox(QStringLiteral("Tick"), group);
        inner->setObjectName(QStringLiteral("cbTick"));
        inner->setGeometry(20, 30, 100, 20);   // content position (420, 330)
        // Before opening, this sets the design size without moving the controls just placed.
        SetContentSize(800, 600);
    }
    // Runs after the capture, so a size set here is scaled against the size the window had when
    // shown. A default QSize is invalid and leaves the size as built.
    void Open() override
    {
        ++opened;
        if (openSize.isValid())
            SetContentSize(openSize.width(), openSize.height());
    }
    void Resized() override { ++resized; }
    // A pass asks this about a named control before moving it, so a throw here stops the pass at
    // exactly that control. An empty failOn matches nothing, because the controls looked up all
    // have names.
    bool IsBeingIgnored(const QString& name) override
    {
        if (name == failOn)
            throw std::out_of_range("no such control");
        // Latches the result: the flag stays true once painting was held during a call, although
        // painting is enabled again after the pass.
        if (mode == ElasticWindowModule::HideWhileResizing)
            paintHeldDuringPass = paintHeldDuringPass || !contentArea()->updatesEnabled();
        return ElasticWindow::IsBeingIgnored(name);
    }
    void SetModeWatch(ElasticWindowResizeMode m) { mode = m; ResizeMode(m); }

    QLabel* label;
    QPushButton* button;
    ElasticCanvas* canvas;
    TestLine* line;
    QGroupBox* group;
    QCheckBox* inner;
    int opened = 0;
    int resized = 0;
    QSize openSize;
    QString failOn;
    ElasticWindowResizeMode mode = ElasticWindowModule::ShowWhileResizing;
    bool paintHeldDuringPass = false;
};

int pt(QWidget* w) { return w->font().pointSize(); }

struct Opened {
    TestWindow w;
    QStringList reports;
    Opened()
    {
        w.SetErrorReporter([this](const QString& t) { reports << t; });
        w.show();
    }
};

}  // namespace

// Records follow creation order, with a container's child after it, and hold content coordinates:
// the check box at x 20 in the group box at x 400 gets Left 420.
TEST(ElasticWindow, captures_the_content_area_not_the_menu_bar)
{
    Opened o;
    EXPECT_EQ(o.w.InitialWidth(), 800);
    EXPECT_EQ(o.w.InitialHeight(), 600);
    EXPECT_EQ(o.w.contentArea()->size(), QSize(800, 600));
    EXPECT_GT(o.w.height(), 600);   // the menu bar lies above the content area
    EXPECT_EQ(o.w.opened, 1);
    ASSERT_EQ(o.w.Records().size(), 6u);
    EXPECT_EQ(o.w.Records()[0].ControlType(), 10);   // label
    EXPECT_EQ(o.w.Records()[1].ControlType(), 8);    // push button
    EXPECT_EQ(o.w.Records()[2].ControlType(), 12);   // canvas
    EXPECT_EQ(o.w.Records()[2].TextSize(), 13);
    EXPECT_EQ(o.w.Records()[3].ControlType(), 13);   // line: end points
    // For a line this is the x of the second end point. The line runs from 100 to 400, so a real
    // width would be 300.
    EXPECT_EQ(o.w.Records()[3].Width(), 400);
    EXPECT_EQ(o.w.Records()[4].ControlType(), 5);    // group box, then its child
    EXPECT_EQ(o.w.Records()[5].ControlType(), 1);
    EXPECT_EQ(o.w.Records()[5].Left(), 420);
    EXPECT_EQ(o.w.Version(), QStringLiteral("2.0"));
}

// The kind follows the widget's class and, for combo boxes, whether they are editable: 2 if so,
// otherwise 7. The plain QWidget matches no kind and gets 999.
TEST(ElasticWindow, kinds_follow_the_capture_order)
{
    QWidget parent;
    auto* editable = new QComboBox(&parent);
    editable->setEditable(true);
    struct Case { QWidget* w; qint64 kind; } cases[] = {
        {new QCheckBox(&parent), 1}, {editable, 2}, {new QComboBox(&parent), 7}, {new QLineEdit(&parent), 4},
        {new QGroupBox(&parent), 5}, {new QPushButton(&parent), 8}, {new QLabel(&parent), 10},
        {new QTabWidget(&parent), 11}, {new ElasticCanvas(&parent), 12}, {new TestLine(&parent), 13},
        {new QWidget(&parent), 999},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ElasticWindow::KindOf(c.w), c.kind) << c.w->metaObject()->className();
    // A text size of 0 reads back as 13, the value the canvas record also shows.
    ElasticWindowControl r;
    r.SetTextSize(0);
    EXPECT_EQ(r.TextSize(), 13);
}

// Width and height scale by separate whole percentages and results are truncated, while text uses
// the smaller percentage. At 1000 by 600 these are 125 and 100: the label's width becomes 75 * 125
// / 100 = 93 and its text stays at 13.
TEST(ElasticWindow, scaling_rules_table)
{
    struct Case { int w, h; QRect label; int labelPt; QRect button; int buttonPt; QLineF line; QRect inner; };
    const Case cases[] = {
        // width doubled, height kept: text sizes stay
        {1600, 600, {20, 20, 150, 30}, 13, {22, 100, 160, 22}, 20, {200, 50, 800, 50}, {840, 330, 200, 20}},
        // 150 % by 80 %: font scale 80 (13 -> 10, 20 -> 16); 11 * 1.5 truncates to 16
        {1200, 480, {15, 16, 112, 24}, 10, {16, 80, 120, 17}, 16, {150, 40, 600, 40}, {630, 264, 150, 16}},
        // 1000 wide: sw 125 -> left 12, width 93
        {1000, 600, {12, 20, 93, 30}, 13, {13, 100, 100, 22}, 20, {125, 50, 500, 50}, {525, 330, 125, 20}},
        // tiny: 13 pt at sf 7 -> framework default size
        {56, 42, {0, 1, 5, 2}, -1, {0, 7, 5, 1}, 1, {7, 3, 28, 3}, {29, 23, 7, 1}},
    };
    for (const Case& c : cases) {
        Opened o;
        o.w.SetContentSize(c.w, c.h);
        SCOPED_TRACE(QString("%1x%2").arg(c.w).arg(c.h).toStdString());
        EXPECT_EQ(o.w.label->geometry(), c.label);
        // A labelPt of -1 marks the case where 13 * 7 / 100 truncates to 0, which is no usable
        // size. The button's 20 * 7 / 100 gives 1 and is still applied.
        if (c.labelPt > 0)
            EXPECT_EQ(pt(o.w.label), c.labelPt);
        else
            EXPECT_EQ(o.w.label->font().pointSizeF(), QApplication::font(o.w.label).pointSizeF());
        EXPECT_EQ(o.w.button->geometry(), c.button);
        EXPECT_EQ(pt(o.w.button), c.buttonPt);
        EXPECT_EQ(o.w.line->ends, c.line);
        // a group box's child keeps its place in content coordinates
        EXPECT_EQ(QRect(o.w.inner->mapTo(o.w.contentArea(), QPoint()), o.w.inner->size()), c.inner);
        EXPECT_TRUE(o.reports.isEmpty());
    }
}

// Scaling from the records keeps truncation from adding up over several sizes. At 333 wide the
// button's x is 11 * 41 / 100 = 4, and scaling onward from 4 could not bring back 11.
TEST(ElasticWindow, returning_to_the_design_size_restores_every_control_exactly)
{
    Opened o;
    for (QSize s : {QSize(1013, 577), QSize(333, 901), QSize(799, 601), QSize(1234, 987)})
        o.w.SetContentSize(s.width(), s.height());
    o.w.SetContentSize(800, 600);
    EXPECT_EQ(o.w.label->geometry(), QRect(10, 20, 75, 30));
    EXPECT_EQ(pt(o.w.label), 13);
    EXPECT_EQ(o.w.button->geometry(), QRect(11, 100, 80, 22));
    EXPECT_EQ(pt(o.w.button), 20);
    EXPECT_EQ(o.w.canvas->geometry(), QRect(200, 200, 300, 150));
    EXPECT_EQ(o.w.line->ends, QLineF(100, 50, 400, 50));
    EXPECT_EQ(o.w.inner->geometry(), QRect(20, 30, 100, 20));
}

// Names match without regard to case. An ignored control is skipped but keeps its record, so after
// its release the button goes to 11 * 200 / 100 = 22.
TEST(ElasticWindow, ignored_controls_keep_bounds_and_text_until_released)
{
    Opened o;
    o.w.Ignore(QStringLiteral("pbOK"), true);
    o.w.Ignore(QStringLiteral("Line1"), true);   // lines are never looked up
    EXPECT_TRUE(o.w.IsBeingIgnored(QStringLiteral("pbok")));
    EXPECT_FALSE(o.w.IsBeingIgnored(QStringLiteral("lblName")));
    o.w.SetContentSize(1200, 480);
    EXPECT_EQ(o.w.button->geometry(), QRect(11, 100, 80, 22));
    EXPECT_EQ(pt(o.w.button), 20);
    EXPECT_EQ(o.w.line->ends, QLineF(150, 40, 600, 40));
    o.w.Ignore(QStringLiteral("pbOK"), false);
    o.w.SetContentSize(1600, 600);
    EXPECT_EQ(o.w.button->geometry(), QRect(22, 100, 160, 22));
}

TEST(ElasticWindow, ignore_marked_while_building_holds_after_opening)
{
    TestWindow w;
    w.Ignore(QStringLiteral("lblName"), true);
    w.show();
    w.SetContentSize(1600, 600);
    EXPECT_EQ(w.label->geometry(), QRect(10, 20, 75, 30));
}

// ResetSize captures truncated values, and what was lost stays lost: 11 * 150 / 100 = 16 becomes
// the reference, and at 800 wide the button lands on 16 * 66 / 100 = 10, not 11.
TEST(ElasticWindow, reset_size_makes_the_present_state_the_reference)
{
    Opened o;
    o.w.SetContentSize(1200, 900);
    EXPECT_EQ(o.w.button->x(), 16);
    o.w.ResetSize();
    EXPECT_EQ(o.w.InitialWidth(), 1200);
    o.w.ResizeFonts(true, true);   // forced pass at the new reference changes nothing
    EXPECT_EQ(o.w.button->geometry(), QRect(16, 150, 120, 33));
    o.w.SetContentSize(800, 600);   // sw = 66
    EXPECT_EQ(o.w.button->x(), 10);
}

// Turning font scaling off puts the captured sizes back instead of freezing the present ones: the
// label goes from 13 * 50 / 100 = 6 to 13. The second argument forces a pass, needed because the
// size has not changed.
TEST(ElasticWindow, fonts_stay_at_captured_sizes_when_font_scaling_is_off)
{
    Opened o;
    o.w.SetContentSize(400, 300);
    EXPECT_EQ(pt(o.w.label), 6);
    o.w.ResizeFonts(false, true);
    EXPECT_EQ(pt(o.w.label), 13);
    EXPECT_EQ(pt(o.w.button), 20);
    EXPECT_EQ(o.w.label->geometry(), QRect(5, 10, 37, 15));
}

TEST(ElasticWindow, same_size_does_no_pass_but_resized_still_runs)
{
    Opened o;
    o.w.SetContentSize(1000, 600);
    o.w.button->move(1, 1);   // a pass would put it back
    const int before = o.w.resized;
    // Sent by hand, since Qt sends no resize event to a widget that is given the size it already
    // has.
    QResizeEvent same(o.w.contentArea()->size(), o.w.contentArea()->size());
    QApplication::sendEvent(o.w.contentArea(), &same);
    EXPECT_EQ(o.w.resized, before + 1);
    EXPECT_EQ(o.w.button->pos(), QPoint(1, 1));
}

// The records are taken at 1600 by 1200, then Open cuts the height to 600. The pass thus runs at
// 100 and 50 percent: the button's y goes from 100 to 50 and its height from 22 to 11.
TEST(ElasticWindow, resize_before_opening_does_no_pass)
{
    TestWindow w;
    w.openSize = QSize(1600, 600);   // the window sets its size in Open
    w.SetErrorReporter([](const QString&) {});
    w.SetContentSize(1600, 1200);
    EXPECT_EQ(w.button->geometry(), QRect(11, 100, 80, 22));
    w.show();
    // the reference is the size at opening; the forced pass fits the size Open chose
    EXPECT_EQ(w.InitialWidth(), 1600);
    EXPECT_EQ(w.contentArea()->size(), QSize(1600, 600));
    EXPECT_EQ(w.button->geometry(), QRect(11, 50, 80, 11));
}

TEST(ElasticWindow, hide_mode_holds_painting_during_the_pass)
{
    Opened o;
    EXPECT_EQ(o.w.CurrentResizeMode(), ElasticWindowModule::ShowWhileResizing);
    o.w.SetModeWatch(ElasticWindowModule::HideWhileResizing);
    o.w.SetContentSize(900, 700);
    EXPECT_TRUE(o.w.paintHeldDuringPass);
    EXPECT_TRUE(o.w.contentArea()->updatesEnabled());
}

// The exception does not leave SetContentSize but becomes one text for the reporter. Controls are
// handled in record order, so the label has moved while the canvas, which comes after the button,
// has not.
TEST(ElasticWindow, a_failing_pass_reports_once_and_stops_at_that_control)
{
    Opened o;
    o.w.failOn = QStringLiteral("pbOK");
    o.w.SetContentSize(1600, 600);
    ASSERT_EQ(o.reports.size(), 1);
    EXPECT_EQ(o.reports[0], QStringLiteral("An Elastic Window error occurred.\n\nType: Out Of Bounds Exception\n"
                                           "Message: no such control\n"));
    EXPECT_EQ(o.w.label->x(), 20);               // before the failure: applied
    EXPECT_EQ(o.w.canvas->x(), 200);             // after it: not
    // The size counts as handled although its pass stopped halfway. Repeating the event does not
    // resume it, so the canvas stays at 200 where a full pass would give 400.
    o.w.failOn.clear();
    QResizeEvent same(o.w.contentArea()->size(), o.w.contentArea()->size());
    QApplication::sendEvent(o.w.contentArea(), &same);
    EXPECT_EQ(o.w.canvas->x(), 200);             // same size: still no pass
}

// The picture is stretched without keeping its proportions: 100 by 50 fills 300 by 300, so
// opposite corners are both red. A Paint handler that returns true replaces the picture.
TEST(ElasticCanvas, stretches_its_picture_unless_the_handler_drew)
{
    ElasticCanvas c;
    c.resize(300, 300);
    QImage blank(300, 300, QImage::Format_ARGB32);
    blank.fill(Qt::white);
    QImage out = blank;
    // Empty flags leave out the background that render() draws by default and that would cover the
    // white fill these checks rely on.
    c.render(&out, QPoint(), QRegion(), QWidget::RenderFlags());
    EXPECT_EQ(out.pixel(150, 150), qRgb(255, 255, 255));   // no picture: nothing drawn
    QPixmap pic(100, 50);
    pic.fill(Qt::red);
    c.SetSourceImage(pic);
    out = blank;
    c.render(&out, QPoint(), QRegion(), QWidget::RenderFlags());
    EXPECT_EQ(out.pixel(299, 299), qRgb(255, 0, 0));
    EXPECT_EQ(out.pixel(0, 0), qRgb(255, 0, 0));
    c.Paint = [](QPainter&) { return true; };
    out = blank;
    c.render(&out, QPoint(), QRegion(), QWidget::RenderFlags());
    EXPECT_EQ(out.pixel(150, 150), qRgb(255, 255, 255));
}

TEST(ElasticWindow, controls_on_tab_pages_scale_in_content_coordinates)
{
    struct TabWindow : ElasticWindow {
        QTabWidget* tabs;
        QLineEdit* field;
        TabWindow()
        {
            tabs = new QTabWidget(contentArea());
            tabs->setObjectName(QStringLiteral("tabs"));
            tabs->setGeometry(0, 0, 800, 600);
            auto* page = new QWidget;
            tabs->addTab(page, QStringLiteral("Company Data"));
            tabs->addTab(new QWidget, QStringLiteral("Graph"));
            field = new QLineEdit(page);
            field->setObjectName(QStringLiteral("efTickerSymbol"));
            field->setGeometry(100, 100, 60, 20);
            SetContentSize(800, 600);
        }
    } w;
    w.show();
    const QPoint origin = w.tabs->currentWidget()->mapTo(w.contentArea(), QPoint());
    const QPoint at = w.field->mapTo(w.contentArea(), QPoint());
    ASSERT_EQ(w.Records().size(), 2u);
    EXPECT_EQ(w.Records()[0].ControlType(), 11);
    EXPECT_EQ(w.Records()[1].Left(), at.x());
    w.SetContentSize(1600, 1200);
    const QPoint scaled = w.field->mapTo(w.contentArea(), QPoint());
    // The page's own offset counts in the doubling: the expected x is 2 * (origin.x() + 100), not
    // origin.x() + 200.
    EXPECT_EQ(scaled, QPoint(at.x() * 2, at.y() * 2));
    EXPECT_EQ(w.field->size(), QSize(120, 40));
    w.SetContentSize(800, 600);
    EXPECT_EQ(w.field->mapTo(w.contentArea(), QPoint()), at);
    EXPECT_EQ(w.tabs->currentWidget()->mapTo(w.contentArea(), QPoint()), origin);
}

TEST(ElasticWindow, fractional_font_sizes_scale_exactly_and_return_unchanged)
{
    // Forms sized in pixels give fractional point sizes; truncating them would shrink every
    // caption as soon as the window opened.
    TestWindow w;
    QFont f = w.label->font();
    f.setPointSizeF(7.5);
    w.label->setFont(f);
    w.show();
    EXPECT_DOUBLE_EQ(w.label->font().pointSizeF(), 7.5);
    // Both dimensions double because text follows the smaller percentage; with the height kept at
    // 600 the label would stay at 7.5.
    w.SetContentSize(1600, 1200);
    EXPECT_DOUBLE_EQ(w.label->font().pointSizeF(), 15.0);
    EXPECT_EQ(pt(w.button), 40);   // whole sizes keep their whole-number rule
    w.SetContentSize(800, 600);
    EXPECT_DOUBLE_EQ(w.label->font().pointSizeF(), 7.5);
}
