// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A canvas that a subclass draws completely in Paint on an off-screen picture, copied to the
// screen in one piece, so a control that redraws itself on every change does not flicker.
#include <QImage>
#include <QWidget>

class QPainter;

class SimpleDoubleBufferCanvas : public QWidget {
    Q_OBJECT
public:
    explicit SimpleDoubleBufferCanvas(QWidget* parent = nullptr);

    // Repaints the whole control at once rather than at the next idle moment.
    void Redraw();
    bool IsDoubleBuffered() const { return mDoubleBuffer; }

protected:
    // Events for subclasses.
    virtual void AboutToUpdateBufferSize() {}
    virtual void BufferSizeChanged() {}
    virtual void Open() {}
    // g is as large as the control; in buffered mode it starts filled with the window
    // background colour and drawing in black.
    virtual void Paint(QPainter& g) { Q_UNUSED(g); }

    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void CheckBackBuffer();

    int lastHeight = 0;
    int lastWidth = 0;
    QImage mBackBuffer;
    bool mDoubleBuffer = false;
    bool mOpened = false;
};
