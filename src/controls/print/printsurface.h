// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The drawing surface of a print job in page points (1/72 inch, origin at the top left of the
// printable area). It keeps the drawing state the pages rely on (family, size, bold, italic,
// underline, one colour, pen width and pen height) from one item to the next and across a page
// break, as a printer's graphics object does. Every call can be recorded, so tests read the
// positions and texts of a page without a printer.
#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>
#include <functional>
#include <vector>

class QPainter;

struct PrintOp {
    enum Kind { Text, Line, Rect, FillOval, PageBreak, FillRect };
    Kind kind = Text;
    // Text: baseline start (x1, y1). Line: (x1, y1)-(x2, y2). Rect and FillOval: corner (x1, y1),
    // width x2 and height y2.
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    QString text;
    QRgb color = 0;
    QString family;
    int size = 0;
    bool bold = false, italic = false, underline = false;
    int penWidth = 1, penHeight = 1;
    bool dashed = false;   // a line drawn along a dash pattern
};

class PrintSurface {
public:
    // Draws on `painter`, whose device gives the scale from points to device pixels. `width`
    // and `height` are the drawable size in points (0: the device's size). The painter's font
    // at this moment is the surface's default font.
    explicit PrintSurface(QPainter& painter, double width = 0, double height = 0);

    double width() const { return m_width; }
    double height() const { return m_height; }

    // Appends every later call to `ops`.
    void record(std::vector<PrintOp>* ops) { m_ops = ops; }
    // Ends the page; `newPage` is what starts the next one on the device.
    void setPageBreaker(std::function<void()> newPage) { m_newPage = std::move(newPage); }
    void nextPage();

    void setFamily(const QString& family);
    void setSize(int points);
    void setBold(bool on);
    void setItalic(bool on);
    void setUnderline(bool on);
    void setColor(QRgb rgb);
    void setPenWidth(int w);
    void setPenHeight(int h);

    QString family() const { return m_family; }
    int size() const { return m_size; }
    bool bold() const { return m_bold; }
    bool italic() const { return m_italic; }
    bool underline() const { return m_underline; }
    QRgb color() const { return m_color; }
    int penWidth() const { return m_penWidth; }
    int penHeight() const { return m_penHeight; }

    // Width of a text in the current style, spaces included.
    double stringWidth(const QString& text) const;
    // Line height of the current style.
    double textHeight() const;
    // The room a text drawn at (x, y) in the current style takes, `gap` more on every side.
    QRectF textBox(const QString& text, double x, double y, double gap) const;

    void drawText(const QString& text, double x, double y);
    void drawLine(double x1, double y1, double x2, double y2);
    // The line along a pattern of "1" (drawn) and other characters (gaps), one unit each.
    void drawPatternLine(qint64 x1, qint64 y1, qint64 x2, qint64 y2, const QString& pattern);
    void drawRect(double x, double y, double w, double h);
    void fillOval(double x, double y, double w, double h);
    void fillRect(double x, double y, double w, double h);
    // Later drawing shows only inside `area` until noClip().
    void setClip(const QRectF& area);
    void noClip();

private:
    QFont font() const;
    void applyPen(double x1, double y1, double x2, double y2);
    PrintOp op(PrintOp::Kind kind, double x1, double y1, double x2, double y2, const QString& text = {}) const;
    void put(const PrintOp& o);

    QPainter& m_painter;
    double m_width = 0, m_height = 0;
    std::vector<PrintOp>* m_ops = nullptr;
    std::function<void()> m_newPage;
    QString m_family;
    int m_size = 12;
    bool m_bold = false, m_italic = false, m_underline = false;
    QRgb m_color = 0;
    int m_penWidth = 1, m_penHeight = 1;
};
