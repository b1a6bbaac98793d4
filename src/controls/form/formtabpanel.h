// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Tab panel of a form: a tab bar over a pane, and one page widget per tab. Each page covers the
// whole window at 0,0, so that controls on a page are placed in window coordinates; only the
// selected tab's page is shown. The pages and the tab bar are children of the window (the tab
// bar lies in front of the pages so that it stays clickable); the panel itself draws the pane.
// The panel owns the bar's place: small tabs along its top edge, as wide as the panel, whoever
// else (an elastic window) moves or resizes the bar.
#include <QWidget>
#include <vector>

class QTabBar;

class FormTabPanel : public QWidget {
    Q_OBJECT
public:
    FormTabPanel(QWidget* window, const QStringList& tabs);

    int value() const;            // the selected tab, from 0
    void setValue(int tab);
    int count() const { return int(mPages.size()); }
    QWidget* page(int tab) const;  // tab from 0
    QTabBar* tabBar() const { return mBar; }
    // Puts the tab bar in front again (after controls were added to the window).
    void raiseTabBar();
    // The panel, its bar and its pages are now children of `window` (a form made ahead and
    // taken by its window): the pages follow that window's size from here on.
    void followWindow(QWidget* window);

signals:
    void changed(int tab);

protected:
    void paintEvent(QPaintEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;

private:
    void showPage(int tab);
    void placeBar();
    QRect barRect() const;

    QWidget* mWindow;
    QTabBar* mBar;
    std::vector<QWidget*> mPages;
};
