// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A list cell's text laid out once in one font, so that fitting, aligning and drawing it read
// the same glyphs instead of shaping the text again for each. Drawn exactly where
// QPainter::drawText(rect, horizontal | Qt::AlignVCenter | Qt::TextSingleLine, text) draws.
// The lists keep the lines of the texts they show, so a repaint shapes nothing.
#include <QFont>
#include <QHash>
#include <QRect>
#include <QString>
#include <QTextLayout>
#include <array>
#include <memory>
#include <vector>

class QFontMetrics;
class QPainter;

namespace celltext {

class Line {
public:
    Line(const QString& text, const QFont& font);
    // Widths in whole pixels, as QFontMetrics gives them.
    int advance() const { return qRound(m_advance); }
    int advanceTo(qsizetype position) const;
    void draw(QPainter& p, const QRect& r, Qt::Alignment horizontal) const;
    // `text` (this line's) as `fm` elides it at its right end to `width`. The last cut is
    // kept: a list repaints its texts at the widths it painted them.
    const QString& elided(const QString& text, const QFontMetrics& fm, int width, int dpi) const;

private:
    QTextLayout m_layout;
    qreal m_natural = 0, m_advance = 0, m_height = 0;
    mutable QString m_elided;
    mutable int m_elidedWidth = -1, m_elidedDpi = 0;
};

// A font's advances of the Latin-1 characters it has glyphs for, so that a width can be
// estimated without shaping: a line's width is at most the sum of its advances, since kerning
// in these letters only narrows.
class Advances {
public:
    explicit Advances(const QFont& font);
    // Whether `c` is a Latin-1 character of the font's own, whose advance is known.
    bool has(char16_t c) const { return c <= 0xFF && m_own[c]; }
    // The advance of a character that `has`.
    float of(char16_t c) const { return m_advance[c]; }

private:
    std::array<float, 256> m_advance{};
    std::array<bool, 256> m_own{};
};

// The lines of the texts last shown, by font; a bounded number, dropped all at once when full.
class Cache {
public:
    // Valid until the next call.
    const Line& line(const QString& text, const QFont& font);
    void clear();

private:
    static constexpr int kMostLines = 3000;
    struct Font {
        QFont font;
        QHash<QString, std::shared_ptr<const Line>> lines;
    };
    std::vector<Font> m_fonts;
    int m_count = 0;
};

} // namespace celltext
