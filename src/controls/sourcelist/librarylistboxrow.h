// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One row of the source list and the small picture button a row may carry at its right end.
// Rows never redraw or raise events: their results go back to the list, which decides.
#include <QImage>
#include <QPixmap>
#include <QString>
#include <QVariant>
#include <memory>

class QPainter;

class LibraryListboxRowButton {
public:
    // Three looks (normal, pointer over, pressed) from one image and three grey masks (black
    // opaque, white transparent) of its size.
    LibraryListboxRowButton(const QPixmap& image, const QPixmap& normalMask, const QPixmap& downMask,
                            const QPixmap& overMask);
    virtual ~LibraryListboxRowButton() = default;

    virtual bool mouseDown(int x, int y);
    virtual bool mouseDrag(int x, int y);
    virtual bool mouseMove(int x, int y);
    virtual bool mouseUp(int x, int y);
    virtual void paint(QPainter& g);

    int width() const { return pic.width(); }
    int height() const { return pic.height(); }
    bool isClicked() const { return clicked; }
    bool isHovered() const { return toggle; }

    bool visible = true;
    bool visibleWhenNotSelected = false;
    int x = 0;   // row coordinates, written by the row when it draws the button
    int y = 0;

private:
    bool hit(int px, int py) const;

    bool clicked = false;
    QImage downMask;
    QImage imgData;
    QImage normalMask;
    QImage overMask;
    QImage pic;
    bool toggle = false;
};

class LibraryListboxRow {
public:
    explicit LibraryListboxRow(const QString& text) : text(text) {}
    virtual ~LibraryListboxRow() = default;

    virtual bool MouseDown(int x, int y);
    virtual bool MouseDrag(int x, int y);
    virtual bool MouseMove(int x, int y);
    virtual bool MouseUp(int x, int y);
    // g draws on a picture one row high with the list's font and the row's background set.
    virtual void Paint(QPainter& g);

    std::shared_ptr<LibraryListboxRowButton> button;
    QPixmap rowPicture;
    bool selected = false;
    QVariant tag;
    QString text;
};
