// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Report pages painted on a picture in points (letter size unless told), every drawing call
// recorded in order, so tests read back each text, box, line and picture with its style.
#include "reports/reportsurface.h"

#include <QImage>
#include <QPainter>
#include <functional>
#include <vector>

struct RecordedReport {
    QImage image;
    std::vector<ReportOp> ops;

    void paint(const std::function<void(ReportSurface&)>& draw, double width = 612, double height = 792)
    {
        ops.clear();
        image = QImage(int(width), int(height), QImage::Format_RGB32);
        image.setDotsPerMeterX(2835);   // 72 dots per inch: one pixel a point
        image.setDotsPerMeterY(2835);
        image.fill(Qt::white);
        QPainter painter(&image);
        ReportSurface g(painter, width, height);
        g.record(&ops);
        draw(g);
    }

    std::vector<const ReportOp*> find(ReportOp::Kind kind, const std::function<bool(const ReportOp&)>& match = {}) const
    {
        std::vector<const ReportOp*> out;
        for (const ReportOp& o : ops)
            if (o.kind == kind && (!match || match(o)))
                out.push_back(&o);
        return out;
    }
    // The first text drawn that reads `t`; nullptr when none.
    const ReportOp* text(const QString& t) const
    {
        const auto found = find(ReportOp::Text, [&](const ReportOp& o) { return o.text == t; });
        return found.empty() ? nullptr : found.front();
    }
    const ReportOp* textAt(const QString& t, double y) const
    {
        const auto found = find(ReportOp::Text, [&](const ReportOp& o) { return o.text == t && o.y == y; });
        return found.empty() ? nullptr : found.front();
    }
    std::vector<const ReportOp*> texts() const { return find(ReportOp::Text); }
    int pageBreaks() const { return int(find(ReportOp::PageBreak).size()); }
};

// The width of a recorded text in the style it was drawn in.
inline double widthOf(const ReportOp& o)
{
    QImage img(10, 10, QImage::Format_RGB32);
    img.setDotsPerMeterX(2835);
    img.setDotsPerMeterY(2835);
    QPainter painter(&img);
    ReportSurface g(painter, 612, 792);
    g.setFamily(o.family);
    g.setSize(o.size);
    g.setBold(o.bold);
    g.setUnderline(o.underline);
    return g.stringWidth(o.text);
}
