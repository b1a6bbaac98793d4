// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Heights of the review's figure cells as they are drawn, wrapped to the cell's width. A text
// whose lines are all clearly narrower than the cell, in characters the font has itself, wraps
// nowhere: its height is that of as many lines (and empty lines) in that font, measured once.
// Laying out each text to measure it would cost as much as drawing it.
#include "controls/lists/celltext.h"

#include <QFont>
#include <QHash>
#include <QString>
#include <QTextLayout>
#include <memory>
#include <vector>

class QPainter;

namespace review {

class WrapHeights {
public:
    // The height of `text` in the painter's font, wrapped at word ends to `width`.
    double height(const QPainter& g, const QString& text, int width);

private:
    struct Font {
        QFont font;
        celltext::Advances advances;
        QHash<QString, int> heights;   // by the text's lines, each "0" or empty
    };
    Font& of(const QFont& f);
    std::vector<Font> m_fonts;
};

// The same height measured by laying the text out.
double WrappedHeight(const QPainter& g, const QString& text, int width);

} // namespace review

namespace review {

// A figure cell's text laid out once, wrapped at word ends to a width, as
// QPainter::drawText(rect, Qt::TextWordWrap, text) lays it out and draws it; its height is
// WrappedHeight's. The review keeps the layouts of the texts it shows, so a repaint shapes
// nothing.
class WrappedText {
public:
    WrappedText(const QString& text, const QFont& font, int width);
    int height() const { return m_height; }
    // Draws where drawText(rect, Qt::TextWordWrap, text) draws, in the painter's font.
    void draw(QPainter& p, const QRect& rect) const;

private:
    QTextLayout m_layout;
    std::vector<qreal> m_bottoms, m_widths;   // the lines' running height and widest line
    int m_height = 0;
};

// The layouts last drawn, by font and width; a bounded number, dropped all at once when full.
class WrappedTexts {
public:
    // Valid until the next call.
    const WrappedText& text(const QString& text, const QFont& font, int width);

private:
    static constexpr int kMostTexts = 2000;
    struct Key {
        QFont font;
        int width;
        QHash<QString, std::shared_ptr<const WrappedText>> texts;
    };
    std::vector<Key> m_keys;
    int m_count = 0;
};

} // namespace review
