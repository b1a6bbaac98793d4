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
