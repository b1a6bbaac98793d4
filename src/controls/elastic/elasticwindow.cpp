// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/elastic/elasticwindow.h"

#include "controls/elastic/elasticcanvas.h"
#include "controls/form/formtabpanel.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>
#include <cmath>
#include <stdexcept>
#include <typeinfo>

namespace {

// Captures the position, size and text size of the content area's controls when the window first
// opens, then sets them again in proportion at later sizes. showEvent leads to the capture and a
// forced pass; after that, the event filter on the content area starts a pass when that area is
// resized. A pass computes from the captured records and the starting size, not from the present
// geometry, so rounding does not build up from one pass to the next. Containers are recorded
// before their contents, an order the pass depends on. A failing step is reported and control
// returns normally.
enum Kind : qint64 {
    kBevel = 0, kCheck = 1, kCombo = 2, kTextField = 4, kGroup = 5, kList = 6, kPopup = 7,
    kPush = 8, kRadio = 9, kLabel = 10, kTabPanel = 11, kCanvas = 12, kLine = 13, kTextArea = 14,
    kOther = 999
};

// A tab panel's text size is that of its tabs; the pages keep their own fonts.
QWidget* TextTarget(QWidget* w, qint64 kind)
{
    if (kind != kTabPanel)
        return w;
    if (auto* tw = qobject_cast<QTabWidget*>(w))
        return tw->tabBar();
    if (auto* panel = qobject_cast<FormTabPanel*>(w))
        return panel->tabBar();
    return w;
}

qint64 ReadTextSize(QWidget* w, qint64 kind)
{
    const double pt = TextTarget(w, kind)->font().pointSizeF();
    return pt > 0 ? static_cast<qint64>(std::trunc(pt)) : 0;   // pixel-sized fonts count as default
}

double ReadFractionalTextSize(QWidget* w, qint64 kind)
{
    const double pt = TextTarget(w, kind)->font().pointSizeF();
    // Only a size with a fraction is returned: 12.5 gives 12.5, while 12 gives 0 and leaves the
    // whole size from ReadTextSize to be used.
    return pt > 0 && pt != std::trunc(pt) ? pt : 0;
}

// A positive exactSize takes precedence over size. The font is changed on a copy of the target's
// own, so family and style stay as they were.
void WriteTextSize(QWidget* w, qint64 kind, qint64 size, double exactSize = 0)
{
    QWidget* target = TextTarget(w, kind);
    QFont f = target->font();
    if (exactSize > 0)
        f.setPointSizeF(exactSize);
    else if (size > 0)
        f.setPointSize(int(size));
    else   // a size of 0 means the framework's default size
        f.setPointSizeF(QApplication::font(target).pointSizeF());
    // At 100% (every first show) the size is the one the control has: a font set again still
    // goes through every child widget.
    if (f != target->font())
        target->setFont(f);
    // The tab widget places its pages below the tab bar: place them now, before their controls.
    if (target != w) {
        QEvent relayout(QEvent::LayoutRequest);
        QCoreApplication::sendEvent(w, &relayout);
    }
}

// The division drops the fraction: 33 at 150 percent gives 4950 / 100 = 49.
qint64 Scale(qint64 v, qint64 s) { return v * s / 100; }

}  // namespace

ElasticWindow::ElasticWindow(QWidget* parent) : QMainWindow(parent)
{
    mContent = new QWidget(this);
    mContent->setObjectName(QStringLiteral("contentArea"));
    setCentralWidget(mContent);
    // Watching the content area rather than the window also catches size changes caused by a
    // toolbar or menu bar appearing or going away.
    mContent->installEventFilter(this);
}

ElasticWindow::~ElasticWindow() = default;

void ElasticWindow::SetContentSize(int w, int h)
{
    // A pending layout would leave the content area with an outdated size, and the difference
    // taken next would be wrong.
    if (layout())
        layout()->activate();
    // What the window needs beyond its content area. With a window of 800 x 600 and content of 800
    // x 560, asking for 640 x 480 resizes the window to 640 x 520.
    const QSize extra = size() - mContent->size();
    resize(w + std::max(0, extra.width()), h + std::max(0, extra.height()));
}

// The first matching test decides, so the order counts for a class that would pass more than one.
// The code returned here selects how AddControl reads a control and how ResizeWindow writes it
// back.
qint64 ElasticWindow::KindOf(QWidget* c)
{
    // The class is matched by its name as text, so its declaration is not needed here.
    if (c->inherits("BevelButton") || qobject_cast<QToolButton*>(c))
        return kBevel;
    if (qobject_cast<QCheckBox*>(c))
        return kCheck;
    if (auto* combo = qobject_cast<QComboBox*>(c))
        return combo->isEditable() ? kCombo : kPopup;
    if (qobject_cast<QLineEdit*>(c))
        return kTextField;
    if (qobject_cast<QTextEdit*>(c) || qobject_cast<QPlainTextEdit*>(c))
        return kTextArea;
    if (qobject_cast<QGroupBox*>(c))
        return kGroup;
    if (qobject_cast<QAbstractItemView*>(c))
        return kList;
    if (qobject_cast<QPushButton*>(c))
        return kPush;
    if (qobject_cast<QRadioButton*>(c))
        return kRadio;
    if (qobject_cast<QLabel*>(c))
        return kLabel;
    if (qobject_cast<QTabWidget*>(c) || qobject_cast<FormTabPanel*>(c))
        return kTabPanel;
    if (dynamic_cast<ElasticLineControl*>(c))
        return kLine;
    if (qobject_cast<ElasticCanvas*>(c))
        return kCanvas;
    return kOther;
}

bool ElasticWindow::IsTextKind(qint64 kind)
{
    switch (kind) {
    case kBevel: case kCheck: case kCombo: case kTextField: case kTextArea: case kGroup: case kList:
    case kPopup: case kPush: case kRadio: case kLabel: case kTabPanel:
        return true;
    default:
        return false;
    }
}

QString ElasticWindow::ErrorText(const QString& kind, const QString& message)
{
    const QString eol = QStringLiteral("\n");
    return QStringLiteral("An Elastic Window error occurred.") + eol + eol + QStringLiteral("Type: ") + kind + eol
           + QStringLiteral("Message: ") + message + eol;
}

void ElasticWindow::ResizeHandleError(std::exception_ptr failure)
{
    QString kind;
    QString message;
    try {
        // Rethrowing lets the handlers sort the failure by type. The specific types must stand
        // before std::exception, their common base, which would otherwise catch them first.
        // Something thrown that is not a std::exception is reported with an empty message.
        std::rethrow_exception(failure);
    } catch (const std::bad_cast& e) {
        kind = QStringLiteral("Illegal Cast Exception");
        message = QString::fromLocal8Bit(e.what());
    } catch (const std::out_of_range& e) {
        kind = QStringLiteral("Out Of Bounds Exception");
        message = QString::fromLocal8Bit(e.what());
    } catch (const std::bad_alloc& e) {
        kind = QStringLiteral("Out Of Memory Exception");
        message = QString::fromLocal8Bit(e.what());
    } catch (const std::exception& e) {
        kind = QStringLiteral("Runtime Exception");
        message = QString::fromLocal8Bit(e.what());
    } catch (...) {
        kind = QStringLiteral("Unknown Exception");
    }
    const QString text = ErrorText(kind, message);
    if (mReporter)
        mReporter(text);
    else
        QMessageBox::warning(this, windowTitle(), text);
}

// Each operation reports its own failure once and returns normally.
template <typename F> void ElasticWindow::Guarded(F&& steps)
{
    try {
        steps();
    } catch (...) {
        ResizeHandleError(std::current_exception());
    }
}

void ElasticWindow::Ignore(const QString& controlName, bool flag)
{
    // Names are lower-cased here and in IsBeingIgnored, so case does not matter. Passing false
    // makes the control follow the window again.
    m_dictIgnore.insert(controlName.toLower(), flag);
}

bool ElasticWindow::IsBeingIgnored(const QString& controlName)
{
    return m_dictIgnore.value(controlName.toLower(), false);
}

// Makes the present size the new 100 percent. The controls are captured again together with it,
// because records taken at another size would be scaled from the wrong reference.
void ElasticWindow::ResetSize()
{
    Guarded([&] {
        m_iInitialWidth = mContent->width();
        m_iInitialHeight = mContent->height();
        RemoveAllControls();
        GrabAllWindowControls();
    });
}

void ElasticWindow::ResizeFonts(bool resize, bool applyNow)
{
    Guarded([&] {
        m_bResizeFonts = resize;
        // The window's size has not changed, so an unforced pass would return early. Without
        // applyNow the setting takes effect at the next pass.
        if (applyNow)
            ResizeWindow(true);
    });
}

void ElasticWindow::ResizeMode(ElasticWindowResizeMode mode)
{
    // InitWin sets the mode when the window opens, so one chosen before then is replaced.
    Guarded([&] { m_Mode = mode; });
}

QString ElasticWindow::Version() { return QStringLiteral("2.0"); }

void ElasticWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored. m_bVisible stays true once set, so hiding and showing the window again does not
    // repeat the capture.
    if (!m_bVisible && !event->spontaneous())
        Event_Open();
}

bool ElasticWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == mContent && event->type() == QEvent::Resize)
        Event_Resized();
    // The event is only observed here; the base class's answer decides whether it goes on to the
    // content area.
    return QMainWindow::eventFilter(watched, event);
}

void ElasticWindow::Event_Open()
{
    // The capture comes before Open, so a size set in Open is already scaled against the
    // reference: content captured at 800 wide and made 1200 wide there is drawn at 150 percent.
    // m_bVisible must be true before the pass, which otherwise returns at once.
    InitWin();
    Open();
    m_bVisible = true;
    ResizeWindow(true);
}

// Qt reports one kind of resize event, so the pass runs once per size change and raises Resized.
void ElasticWindow::Event_Resized()
{
    ResizeWindow(false);
    // Raised even when the pass had nothing to do, including for resizes before the window has
    // opened.
    Resized();
}

void ElasticWindow::InitWin()
{
    Guarded([&] {
        // Names marked before the opening stay marked, so a window may call Ignore while it builds.
        m_Mode = ElasticWindowModule::ShowWhileResizing;
        // The starting size and the records must describe the same moment, as every scale is a
        // ratio to this size.
        m_iInitialHeight = mContent->height();
        m_iInitialWidth = mContent->width();
        GrabAllWindowControls();
    });
}

void ElasticWindow::CollectControls(QWidget* container, std::vector<QWidget*>& out) const
{
    for (QObject* o : container->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        // Dialogs and other top-level children have screen positions of their own and do not
        // belong to the content area.
        if (!w || w->isWindow())
            continue;
        // A container enters the list before its children, so ResizeWindow has already moved it
        // when it reaches them.
        out.push_back(w);
        // Inside containers the children are controls of the window too; composite widgets
        // (lists, combo boxes, our own controls) keep their insides to themselves.
        if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
            // The pages are fetched through the tab widget because they sit inside its internal
            // stack; hidden pages are included.
            for (int i = 0; i < tabs->count(); ++i)
                CollectControls(tabs->widget(i), out);
        } else if (w->metaObject() == &QWidget::staticMetaObject || w->metaObject() == &QFrame::staticMetaObject
                   || qobject_cast<QGroupBox*>(w)) {
            CollectControls(w, out);
        }
    }
}

// Content-area position of a container's origin. All pages of a tab widget share the origin of
// the page shown, which is the only one the tab widget keeps placed.
QPoint ElasticWindow::OriginOf(QWidget* container) const
{
    if (container == mContent)
        return {};
    // A page's parent is the tab widget's internal stack, and the stack's parent is the tab widget
    // itself; both must match before the shown page stands in for this one.
    if (auto* stack = qobject_cast<QStackedWidget*>(container->parentWidget()))
        if (auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget()))
            if (QWidget* shown = tabs->currentWidget())
                return shown->mapTo(mContent, QPoint());
    return container->mapTo(mContent, QPoint());
}

void ElasticWindow::GrabAllWindowControls()
{
    Guarded([&] {
        // Starting from an empty list keeps a repeated capture from recording controls twice.
        m_aControls.clear();
        std::vector<QWidget*> controls;
        CollectControls(mContent, controls);
        for (QWidget* c : controls)
            AddControl(c);
    });
}

void ElasticWindow::AddControl(QWidget* c)
{
    // Guarded per control: if one cannot be captured, that failure is reported and the remaining
    // controls are still recorded.
    Guarded([&] {
        ElasticWindowControl r;
        r.control = c;
        // Positions are kept relative to the content area, whatever the nesting. A check box at
        // 10, 20 in a group box at 100, 50 is recorded at 110, 70.
        const QPoint at = OriginOf(c->parentWidget()) + c->pos();
        r.SetLeft(at.x());
        r.SetTop(at.y());
        r.SetHeight(c->height());
        r.SetWidth(c->width());
        r.SetNotARec(false);
        const qint64 kind = KindOf(c);
        if (IsTextKind(kind)) {
            r.SetTextSize(ReadTextSize(c, kind));
            r.fractionalPointSize = ReadFractionalTextSize(c, kind);
        } else if (kind == kLine) {
            const QLineF ends = dynamic_cast<ElasticLineControl&>(*c).LineEnds();
            // For a line the four fields hold its two ends: left and top are the first point,
            // width and height are the x and y of the second, not a size.
            r.SetLeft(qint64(std::trunc(ends.x1())));
            r.SetTop(qint64(std::trunc(ends.y1())));
            r.SetHeight(qint64(std::trunc(ends.y2())));
            r.SetWidth(qint64(std::trunc(ends.x2())));
        } else {
            r.SetTextSize(0);
        }
        r.SetControlType(kind);
        m_aControls.push_back(r);
    });
}

void ElasticWindow::AddBlankControl()
{
    Guarded([&] {
        ElasticWindowControl r;
        r.SetNotARec(true);
        r.SetTextSize(0);
        m_aControls.push_back(r);
    });
}

void ElasticWindow::RemoveAllControls()
{
    Guarded([&] { m_aControls.clear(); });
}

qint64 ElasticWindow::FontScale() const
{
    // Here 100 means unscaled, so captured text sizes are written back as they were.
    if (!m_bResizeFonts || !mContent)
        return 100;
    const qint64 width = mContent->width();
    const qint64 height = mContent->height();
    // Whole percentages, rounded down. A window opened at 800 x 600 and now 1200 x 750 gives 150
    // and 125, and the smaller, 125, keeps text from outgrowing its controls. The test for zero
    // prevents a division by zero.
    const qint64 sw = m_iInitialWidth == 0 ? width : width * 100 / m_iInitialWidth;
    const qint64 sh = m_iInitialHeight == 0 ? height : height * 100 / m_iInitialHeight;
    return std::min(sw, sh);
}

void ElasticWindow::ResizeWindow(bool force)
{
    // Kept outside the guarded steps so that painting is switched on again below even when a step
    // fails partway.
    bool hidden = false;
    Guarded([&] {
        if (!m_bVisible)
            return;
        const qint64 width = mContent->width();
        const qint64 height = mContent->height();
        // Skips the work when the size is the one last applied; force is for changes other than
        // size, such as the font setting.
        if (!force && width == rs_WindowWidth && height == rs_WindowHeight)
            return;
        rs_WindowWidth = width;
        rs_WindowHeight = height;
        const qint64 sw = m_iInitialWidth == 0 ? width : width * 100 / m_iInitialWidth;
        const qint64 sh = m_iInitialHeight == 0 ? height : height * 100 / m_iInitialHeight;
        const qint64 sf = FontScale();
        // Painting is held back rather than hiding the window, which would take the focus
        // from the control being edited.
        if (m_Mode == ElasticWindowModule::HideWhileResizing) {
            mContent->setUpdatesEnabled(false);
            hidden = true;
        }
        const size_t count = m_aControls.size();
        for (size_t i = 0; i < count; ++i) {
            const ElasticWindowControl& r = m_aControls[i];
            if (r.NotARec())
                continue;
            QWidget* c = r.control.data();
            if (!c)   // closed since the capture
                continue;
            // A line is placed by its end points rather than by a rectangle. This test comes
            // before the ignore list, so lines are scaled even when their name is on it.
            if (r.ControlType() == kLine) {
                auto& line = dynamic_cast<ElasticLineControl&>(*c);
                line.SetLineEnds(QLineF(Scale(r.Left(), sw), Scale(r.Top(), sh), Scale(r.Width(), sw),
                                        Scale(r.Height(), sh)));
                continue;
            }
            if (IsBeingIgnored(c->objectName()))
                continue;
            // Read afresh for each control, because its container may have just moved. At 150
            // percent a container at 100 is now at 150; its child recorded at 110 scales to 165
            // and is placed at 165 - 150 = 15 inside it.
            const QPoint origin = OriginOf(c->parentWidget());
            c->setGeometry(int(Scale(r.Left(), sw) - origin.x()), int(Scale(r.Top(), sh) - origin.y()),
                           int(std::max<qint64>(0, Scale(r.Width(), sw))),
                           int(std::max<qint64>(0, Scale(r.Height(), sh))));
            if (IsTextKind(r.ControlType()))
                WriteTextSize(c, r.ControlType(), Scale(r.TextSize(), sf),
                              r.fractionalPointSize * double(sf) / 100.0);
        }
    });
    if (hidden)
        mContent->setUpdatesEnabled(true);
}
