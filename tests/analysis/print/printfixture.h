// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window state the printed pages read, owned by a test, and the pages recorded on a
// letter-size picture (612 x 792 points) so tests read back every text and line with its
// position and style.
#include "engine/evaluation/memoryformview.h"
#include "analysis/graph/growthgraph.h"
#include "controls/print/printsurface.h"
#include "analysis/print/twopageprint.h"
#include "engine/record/ssgrecord.h"
#include "support/pdftext.h"

#include <QImage>
#include <QPainter>
#include <QProcess>
#include <functional>
#include <vector>

struct PageState : AnalysisState {
    SSGgraph ThePlot;
    GraphSettings app;

    TwoPageContext context(FormView& form, SSGRecord& record)
    {
        TwoPageContext c{form, record, ThePlot, app, *this};
        c.now = QDateTime(QDate(2024, 3, 15), QTime(10, 30));
        return c;
    }
};

// A form with the lists the pages read, sized as the analysis form builds them.
inline void addPrintedLists(MemoryFormView& form)
{
    form.addList(QStringLiteral("lbSection2"), 3, 12);
    form.addList(QStringLiteral("ssGrid"), 5, 9);
    form.addList(QStringLiteral("lbLastQuarter"), 3, 2);
    form.setVisible(QStringLiteral("w1"), false);
}

// Ten consecutive years from `firstYear`, every series from a start value growing by `growth`.
inline void fillTenYears(SSGgraph& plot, int firstYear, double eps, double sales, double growth)
{
    plot.Xvalue.assign(11, 0.0);
    plot.eYvalue.assign(11, 0.0);
    plot.sYvalue.assign(11, 0.0);
    plot.pYvalue.assign(11, 0.0);
    plot.cYvalue.assign(11, 0.0);
    plot.YrHighPrice.assign(11, 0.0);
    plot.YrLowPrice.assign(11, 0.0);
    double f = 1;
    for (int i = 1; i <= 10; ++i) {
        plot.Xvalue[size_t(i)] = firstYear + i - 2;   // one less than the fiscal year
        plot.eYvalue[size_t(i)] = eps * f;
        plot.sYvalue[size_t(i)] = sales * f;
        plot.pYvalue[size_t(i)] = sales * f / 10;
        f *= 1 + growth;
    }
}

// What `measure` finds of a recorded text on a surface set to the style it was drawn in.
template <class Measure>
auto measuredInItsStyle(const PrintOp& o, Measure measure)
{
    QImage img(10, 10, QImage::Format_RGB32);
    QPainter painter(&img);
    PrintSurface g(painter, 612, 792);
    g.setFamily(o.family);
    g.setSize(o.size);
    g.setBold(o.bold);
    g.setItalic(o.italic);
    g.setUnderline(o.underline);
    return measure(g);
}

// The width of a recorded text in the style it was drawn in.
inline double widthOf(const PrintOp& o)
{
    return measuredInItsStyle(o, [&](PrintSurface& g) { return g.stringWidth(o.text); });
}

struct RecordedPage {
    QImage image;
    std::vector<PrintOp> ops;

    // Paints `draw` on a page `width` x `height` points, at `dpi` dots per inch.
    void paint(const std::function<void(PrintSurface&)>& draw, double width = 612, double height = 792, int dpi = 72)
    {
        image = QImage(int(width * dpi / 72), int(height * dpi / 72), QImage::Format_RGB32);
        image.setDotsPerMeterX(int(dpi / 0.0254 + 0.5));
        image.setDotsPerMeterY(int(dpi / 0.0254 + 0.5));
        image.fill(Qt::white);
        QPainter painter(&image);
        PrintSurface g(painter, width, height);
        g.record(&ops);
        draw(g);
    }

    std::vector<const PrintOp*> find(PrintOp::Kind kind, const std::function<bool(const PrintOp&)>& match = {}) const
    {
        std::vector<const PrintOp*> out;
        for (const PrintOp& o : ops)
            if (o.kind == kind && (!match || match(o)))
                out.push_back(&o);
        return out;
    }
    // The first text drawn that reads `text` exactly; nullptr when none.
    const PrintOp* text(const QString& text) const
    {
        for (const PrintOp& o : ops)
            if (o.kind == PrintOp::Text && o.text == text)
                return &o;
        return nullptr;
    }
    const PrintOp* textStarting(const QString& start) const
    {
        for (const PrintOp& o : ops)
            if (o.kind == PrintOp::Text && o.text.startsWith(start))
                return &o;
        return nullptr;
    }
    // The first text reading `t` on baseline y; nullptr when none.
    const PrintOp* textAt(const QString& t, double y) const
    {
        const auto found = find(PrintOp::Text, [&](const PrintOp& o) { return o.text == t && o.y1 == y; });
        return found.empty() ? nullptr : found.front();
    }
    // The lines from (x1, y1) to (x2, y2).
    std::vector<const PrintOp*> lines(double x1, double y1, double x2, double y2) const
    {
        return find(PrintOp::Line, [&](const PrintOp& o) { return o.x1 == x1 && o.y1 == y1 && o.x2 == x2 && o.y2 == y2; });
    }
};

