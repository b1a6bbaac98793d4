// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/form/formtabpanel.h"

#include "controls/kinds/drawncontrol.h"

#include <QEvent>
#include <QHash>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>
#include <algorithm>

namespace {

// Small tabs: a line of caption text with a narrow margin, and as much side padding as the
// panel's width leaves for all tabs.
class SmallTabBar : public QTabBar {
public:
    explicit SmallTabBar(QWidget* parent) : QTabBar(parent) {}

    int tabHeight() const { return fontMetrics().height() + 6; }

protected:
    QSize tabSizeHint(int index) const override
    {
        int captions = 0;
        for (int i = 0; i < count(); ++i)
            captions += captionWidth(tabText(i));
        const int room = width() > 0 ? width() : parentWidget()->width();
        const int pad = count() > 0 ? std::clamp((room - captions) / count(), 8, 24) : 24;
        return {captionWidth(tabText(index)) + pad, tabHeight()};
    }
    QSize minimumTabSizeHint(int index) const override { return tabSizeHint(index); }

    void changeEvent(QEvent* event) override
    {
        if (event->type() == QEvent::FontChange)
            mWidths.clear();
        QTabBar::changeEvent(event);
    }

private:
    // The bar lays out every tab on each insert and each hint sums all captions, so a caption
    // is measured once per font rather than some count-cubed times while the tabs are added.
    int captionWidth(const QString& caption) const
    {
        auto it = mWidths.constFind(caption);
        if (it == mWidths.constEnd())
            it = mWidths.insert(caption, fontMetrics().horizontalAdvance(caption));
        return *it;
    }

    mutable QHash<QString, int> mWidths;
};

}  // namespace

FormTabPanel::FormTabPanel(QWidget* window, const QStringList& tabs) : QWidget(window), mWindow(window)
{
    setFocusPolicy(Qt::NoFocus);
    // The pane the pages lie on; the tabs are the bar's.
    SetDrawnPicture(this, QAccessible::Pane);
    mBar = new SmallTabBar(window);
    mBar->setElideMode(Qt::ElideNone);
    mBar->setDrawBase(false);
    mBar->setExpanding(false);
    mBar->setUsesScrollButtons(false);
    for (const QString& t : tabs)
        mBar->addTab(t);
    for (int i = 0; i < tabs.size(); ++i) {
        // A plain QWidget, so the elastic window treats the page as a container of controls.
        auto* page = new QWidget(window);
        page->setObjectName(QStringLiteral("page%1").arg(i + 1));
        page->setGeometry(0, 0, window->width(), window->height());
        page->setVisible(i == 0);
        mPages.push_back(page);
    }
    window->installEventFilter(this);
    mBar->installEventFilter(this);
    connect(mBar, &QTabBar::currentChanged, this, [this](int tab) {
        showPage(tab);
        emit changed(tab);
    });
}

int FormTabPanel::value() const
{
    return mBar->currentIndex();
}

void FormTabPanel::setValue(int tab)
{
    if (tab >= 0 && tab < count())
        mBar->setCurrentIndex(tab);
}

QWidget* FormTabPanel::page(int tab) const
{
    return tab >= 0 && tab < count() ? mPages[tab] : nullptr;
}

void FormTabPanel::raiseTabBar()
{
    mBar->raise();
}

void FormTabPanel::followWindow(QWidget* window)
{
    mWindow->removeEventFilter(this);
    mWindow = window;
    window->installEventFilter(this);
    for (QWidget* p : mPages)
        p->setGeometry(0, 0, window->width(), window->height());
}

void FormTabPanel::showPage(int tab)
{
    for (int i = 0; i < count(); ++i)
        if (i != tab)
            mPages[i]->hide();
    if (QWidget* p = page(tab))
        p->show();
}

QRect FormTabPanel::barRect() const
{
    return {x(), y(), width(), static_cast<SmallTabBar*>(mBar)->tabHeight()};
}

void FormTabPanel::placeBar()
{
    if (mBar->geometry() != barRect())
        mBar->setGeometry(barRect());
    update();
}

void FormTabPanel::moveEvent(QMoveEvent*)
{
    placeBar();
}

void FormTabPanel::resizeEvent(QResizeEvent*)
{
    placeBar();
}

// A new tab font (the elastic window scales it) changes the tabs' height.
bool FormTabPanel::event(QEvent* event)
{
    if (event->type() == QEvent::LayoutRequest)
        placeBar();
    return QWidget::event(event);
}

bool FormTabPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == mBar) {
        if (event->type() == QEvent::Move || event->type() == QEvent::Resize || event->type() == QEvent::FontChange)
            placeBar();
        return false;
    }
    if (watched == mWindow && event->type() == QEvent::Resize)
        for (QWidget* p : mPages)
            p->setGeometry(0, 0, mWindow->width(), mWindow->height());
    return QWidget::eventFilter(watched, event);
}

void FormTabPanel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QStyleOptionTabWidgetFrame opt;
    opt.initFrom(this);
    const int barHeight = mBar->height() > 0 ? mBar->height() : mBar->sizeHint().height();
    opt.rect = rect().adjusted(0, barHeight - 1, 0, 0);
    opt.shape = QTabBar::RoundedNorth;
    opt.tabBarSize = mBar->size();
    opt.leftCornerWidgetSize = QSize(0, 0);
    opt.rightCornerWidgetSize = QSize(0, 0);
    opt.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    style()->drawPrimitive(QStyle::PE_FrameTabWidget, &opt, &p, this);
}
