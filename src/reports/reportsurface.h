// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The page surface of the reports: the print surface of the two-page form (one drawing state,
// texts, lines, frames, page breaks) with what the reports draw besides: filled boxes, texts
// wrapped to a width and pictures scaled into a box. Every call can be recorded, in order, so
// tests read back a page without a printer.
#include "controls/print/printsurface.h"

#include <QRectF>
#include <QSize>
#include <vector>

class QImage;

struct ReportOp {
    enum Kind { Text, Line, Frame, Fill, Picture, PageBreak };
    Kind kind = Text;
    // Text: left end and baseline (x, y). Line: (x, y)-(x2, y2). Frame, Fill, Picture: the box
    // at (x, y), w wide and h high.
    double x = 0, y = 0, x2 = 0, y2 = 0, w = 0, h = 0;
    QString text;
    double wrap = 0;   // a text's wrap width; 0: one line
    QRgb color = 0;
    QString family;
    int size = 0;
    bool bold = false, underline = false;
    QSize pictureSize;   // Picture: the whole picture
    QRectF source;       // Picture: the part drawn
};

class ReportSurface : public PrintSurface {
public:
    explicit ReportSurface(QPainter& painter, double width = 0, double height = 0)
        : PrintSurface(painter, width, height), m_painter(painter)
    {
    }

    void record(std::vector<ReportOp>* ops) { m_ops = ops; }

    void nextPage();
    // One line of text with its left end at x and its baseline at y.
    void drawText(const QString& text, double x, double y);
    // The text broken at blanks into lines no wider than `wrap` (a word wider than that on a
    // line of its own), one line height apart; 0 or less draws one line.
    void drawText(const QString& text, double x, double y, double wrap);
    void drawLine(double x1, double y1, double x2, double y2);
    void drawRect(double x, double y, double w, double h);
    void fillRect(double x, double y, double w, double h);
    // The part `source` of `picture` scaled into the box; a null picture draws nothing.
    void drawPicture(const QImage& picture, const QRectF& box, const QRectF& source);

    // The lines `text` breaks into at `wrap` in the current style.
    QStringList wrapLines(const QString& text, double wrap) const;

private:
    ReportOp op(ReportOp::Kind kind) const;
    ReportOp boxOp(ReportOp::Kind kind, const QRectF& box) const;
    void put(const ReportOp& o);

    QPainter& m_painter;
    std::vector<ReportOp>* m_ops = nullptr;
};
