#include "controls/form/formtabpanel.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>

FormTabPanel::FormTabPanel(QWidget* window, const QStringList& tabs) : QWidget(window), mWindow(window)
{
    setFocusPolicy(Qt::NoFocus);
    mBar = new QTabBar(window);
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

void FormTabPanel::showPage(int tab)
{
    for (int i = 0; i < count(); ++i)
        if (i != tab)
            mPages[i]->hide();
    if (QWidget* p = page(tab))
        p->show();
}

void FormTabPanel::placeBar()
{
    const QSize hint = mBar->sizeHint();
    mBar->setGeometry(x() + 2, y(), std::min(hint.width(), std::max(0, width() - 4)), hint.height());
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

bool FormTabPanel::eventFilter(QObject* watched, QEvent* event)
{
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
