// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/graph/growthgraph.h"
#include "analysis/graph/labelplace.h"

#include "engine/evaluation/formview.h"
#include "engine/record/ssgrecord.h"
#include "controls/chart/dashedline.h"
#include "controls/chart/surface.h"
#include "engine/core/numtext.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <optional>

namespace {

constexpr double kLn10 = 2.302585092994;
// Far outside any picture, well inside what the painter handles.
constexpr double kFar = 1 << 20;
constexpr int kMaxCycles = 64;
// The recent quarterly results box of the printed page: the table's own layout.
constexpr double kPrintedBoxWidth = 201;

const QColor kBlack(0, 0, 0);
const QColor kGrey(160, 160, 160);
const QColor kGreen(0, 200, 0);
const QColor kWhite(255, 255, 255);
const QColor kLeftOutRed(210, 0, 0);
const QColor kRuler(147, 126, 175);
const QColor kEPSTrend(220, 0, 0);
const QColor kRed(255, 0, 0);

double at(const std::vector<double>& a, int i) { return (i >= 0 && size_t(i) < a.size()) ? a[size_t(i)] : 0.0; }

// Rounds half away from zero, as the platform's Round does; a value that is no number lands on 0.
int px(double v)
{
    if (std::isnan(v))
        return 0;
    return int(std::clamp(std::round(v), -kFar, kFar));
}

int truncated(double v)
{
    if (std::isnan(v))
        return 0;
    return int(std::clamp(std::trunc(v), -kFar, kFar));
}

// The picture's drawing state, carried from stage to stage: colour, pen width and height, font.
class Surface {
public:
    Surface(QImage& image, std::vector<GraphOp>* record) : mRecord(record), mPainter(&image)
    {
        mPainter.setRenderHint(QPainter::Antialiasing, false);
        setFont(QStringLiteral("Arial"), 12, false);
    }

    QPainter& painter() { return mPainter; }
    void setColor(const QColor& c) { mColor = c; }
    void setPenWidth(int w) { mPenWidth = std::max(1, w); }
    void setPenHeight(int h) { mPenHeight = std::max(1, h); }
    void setFont(const QString& family, int size, bool bold)
    {
        if (family == mFamily && size == mSize && bold == mBold)
            return;
        mFamily = family;
        mSize = size;
        mBold = bold;
        mPainter.setFont(chartsurface::font(family, size, bold));
        mMetrics = QFontMetricsF(mPainter.font(), mPainter.device());
    }
    void setTextSize(int size) { setFont(mFamily, size, mBold); }
    void setBold(bool bold) { setFont(mFamily, mSize, bold); }

    double stringWidth(const QString& s) const { return mMetrics.horizontalAdvance(s); }
    // The room a text drawn at (x, y) takes, with `gap` pixels more on every side.
    QRectF textBox(const QString& s, int x, int y, double gap) const
    {
        return labelplace::textBox(x, y, stringWidth(s), mMetrics.ascent(), mMetrics.descent(), gap);
    }
    // Where a number's ink stands: its digits sit on the baseline.
    QRectF numberInk(const QString& s, int x, int y) const
    {
        return labelplace::textBox(x, y, stringWidth(s), mMetrics.ascent(), 0, 0);
    }
    void setClip(const QRect& r) { mPainter.setClipRect(r); }
    void noClip() { mPainter.setClipping(false); }
    int textHeight() const { return int(std::ceil(mMetrics.height())); }

    void line(int x1, int y1, int x2, int y2, const QString& pattern = QString())
    {
        log(GraphOp::Line, x1, y1, x2, y2);
        // A pen is a rectangle: a mostly level line is as thick as the pen is high, a mostly
        // upright one as the pen is wide.
        const int thick = std::abs(x2 - x1) >= std::abs(y2 - y1) ? mPenHeight : mPenWidth;
        // Dashes end flat so their gaps stay open.
        QPen pen(mColor, thick == 1 ? 0 : thick, Qt::SolidLine, pattern.isEmpty() ? Qt::SquareCap : Qt::FlatCap);
        mPainter.setPen(pen);
        if (pattern.isEmpty())
            mPainter.drawLine(QPoint(x1, y1), QPoint(x2, y2));
        else
            drawPatternLine(mPainter, x1, y1, x2, y2, pattern);
    }
    void text(const QString& s, int x, int y)
    {
        log(GraphOp::Text, x, y, 0, 0, s);
        mPainter.setPen(QPen(mColor));
        mPainter.drawText(QPoint(x, y), s);
    }
    void fillRect(int x, int y, int w, int h)
    {
        log(GraphOp::FillRect, x, y, w, h);
        mPainter.fillRect(QRect(x, y, w, h), mColor);
    }
    void fillOval(int x, int y, int w, int h)
    {
        log(GraphOp::FillOval, x, y, w, h);
        mPainter.setPen(Qt::NoPen);
        mPainter.setBrush(mColor);
        mPainter.drawEllipse(QRect(x, y, w, h));
        mPainter.setBrush(Qt::NoBrush);
    }
    void rect(int x, int y, int w, int h)
    {
        log(GraphOp::Rect, x, y, w, h);
        mPainter.setPen(QPen(mColor, 0));
        mPainter.setBrush(Qt::NoBrush);
        mPainter.drawRect(QRect(x, y, std::max(0, w - 1), std::max(0, h - 1)));
    }

private:
    void log(GraphOp::Kind kind, int x1, int y1, int x2, int y2, const QString& s = QString())
    {
        if (!mRecord)
            return;
        GraphOp op{kind, x1, y1, x2, y2, s, mColor.rgb(), mPenWidth, mPenHeight, mSize};
        mRecord->push_back(op);
    }

    std::vector<GraphOp>* mRecord;
    QPainter mPainter;
    QFontMetricsF mMetrics{QFont()};
    QColor mColor = kBlack;
    int mPenWidth = 1, mPenHeight = 1;
    QString mFamily;
    int mSize = 0;
    bool mBold = false;
};

class Drawing {
public:
    Drawing(SSGgraph& plot, SSGRecord& rec, FormView& form, AnalysisState& win, const GraphSettings& app,
            std::vector<GraphOp>* record)
        : P(plot), rec(rec), form(form), win(win), app(app), record(record)
    {
    }

    GraphScale run()
    {
        setUp();
        valueRange();
        fitValueAxis();
        QImage& image = P.offScrGraph;
        Surface g(image, record);
        frameAndGrid(g);
        yearGrid(g);
        ruler(g);
        // Values under the bottom edge or over the top (a scale set far off) draw nothing
        // outside the plot, where the year and value labels stand.
        g.setClip(plotArea());
        seriesLines(g);
        cashFlowLine(g);
        g.noClip();
        valueLabels(g);
        quarterlyPoints(g);
        marks(g);
        // The bars and lines keep to the plot too; their labels are placed once they stand,
        // clear of them.
        g.setClip(plotArea());
        priceBars(g);
        fits(g);
        projections(g);
        g.noClip();
        placeLabels(g);
        FillQuarterlyResultBox(g);
        return s;
    }

private:
    int W() const { return win.plotWidth; }
    int H() const { return win.plotHeight; }
    int bottom() const { return H() - P.Yinset; }
    int right() const { return W() - P.Xinset; }
    QRect plotArea() const { return QRect(QPoint(P.Xoffset, P.Yoffset - 1), QPoint(right() + 1, bottom() + 1)); }
    bool inPlot(int y) const { return y >= P.Yoffset && y <= bottom(); }

    int xOf(double X) const { return P.Xoffset + px((X - s.baseYear) * P.Xscale); }
    // A value at or below zero has no place on the logarithmic axis: it sits on the bottom edge.
    int yOf(double v) const
    {
        const GraphLog l = graphLog10(v);
        if (!l.ok)
            return bottom();
        return bottom() - px((l.value - s.lowCycle) * s.cycleHeight);
    }
    int yOfLog(double L) const { return bottom() - px((L - s.lowCycle) * s.cycleHeight); }

    double X(int i) const { return at(P.Xvalue, i); }
    double sales(int i) const { return at(P.sYvalue, i) / win.sScaleFactor; }
    double profit(int i) const { return at(P.pYvalue, i) / win.pScaleFactor; }
    double cash(int i) const { return at(P.cYvalue, i) * win.cScaleFactor; }
    bool left(int i) const { return i >= 0 && i < int(win.DontPlot.size()) && win.DontPlot[size_t(i)]; }
    int firstYear() const { return 11 - s.dataYears; }

    void setUp()
    {
        s.dataYears = GrowthDataYears(rec, form, win);

        P.Xoffset = 30;
        P.Yoffset = 20;
        P.Xinset = 35;
        P.Yinset = 31;
        P.offScrGraph = QImage(std::max(1, W()), std::max(1, H()), QImage::Format_RGB32);
        P.offScrGraph.fill(Qt::white);

        P.Xscale = double(W() - P.Xoffset - P.Xinset) / 14;
        s.yearStep = yearTickStep(P.Xscale);
        s.stepPixels = P.Xscale * s.yearStep;
        s.baseYear = truncated(std::floor(X(1)));
    }

    void valueRange()
    {
        const GrowthAxis axis = GrowthValueRange(P, win);
        const double low = axis.low;
        const double high = axis.high;
        s.lowCycle = truncated(low);
        const double cycles = high - low + win.ExtraCycles;
        s.cycles = int(std::clamp(cycles, 1.0, double(kMaxCycles)));
        s.cycleHeight = double(H() - P.Yoffset - P.Yinset) / s.cycles;
    }

    // The value labels stand left of the axis; when the widest would run past the picture's
    // left edge (a large scale: 1000K, 10000K) the plot starts further right to make room.
    void fitValueAxis()
    {
        const QFontMetricsF m(chartsurface::font(QStringLiteral("Arial"), 10, false), &P.offScrGraph);
        double widest = 0;
        for (int j = 0; j <= s.cycles; ++j)
            widest = std::max(widest, m.horizontalAdvance(decadeLabel(s.lowCycle + j)));
        // A label ends 4 pixels left of the axis and starts right of the frame's column 0.
        const int needed = int(std::ceil(widest + 4 + 1));
        if (needed <= P.Xoffset || needed > W() / 3)
            return;
        P.Xoffset = needed;
        P.Xscale = double(W() - P.Xoffset - P.Xinset) / 14;
        s.yearStep = yearTickStep(P.Xscale);
        s.stepPixels = P.Xscale * s.yearStep;
    }

    void frameAndGrid(Surface& g)
    {
        g.setColor(kBlack);
        g.line(P.Xoffset, P.Yoffset, P.Xoffset, bottom());
        g.line(P.Xoffset, bottom(), right(), bottom());
        const int boxRight = P.Xoffset + px(6 * s.stepPixels);
        for (int c = 0; c < s.cycles; ++c) {
            for (int k = c > 0 ? 2 : 1; k <= 10; ++k) {
                const int y = bottom() - px(c * s.cycleHeight + graphLog10(k).value * s.cycleHeight);
                g.setColor(kBlack);
                g.line(P.Xoffset - 3, y, P.Xoffset, y);
                const bool edge = (c == 0 && k == 1) || (c == s.cycles - 1 && k == 10);
                g.setColor(edge ? kBlack : kGrey);
                const int x0 = y < P.Yoffset + 155 ? boxRight : P.Xoffset;
                g.line(x0, y, right(), y);
            }
            valueLabel(g, c);
            if (c == s.cycles - 1)
                valueLabel(g, s.cycles);
        }
    }

    void valueLabel(Surface& g, int j)
    {
        const int y = j < s.cycles ? bottom() - px(j * s.cycleHeight) : P.Yoffset;
        g.setFont(QStringLiteral("Arial"), 10, false);
        g.setColor(kBlack);
        const QString text = decadeLabel(s.lowCycle + j);
        const int x = truncated(P.Xoffset - (g.stringWidth(text) + 4));
        g.text(text, x, y + 4);
    }

    void yearGrid(Surface& g)
    {
        int n = 0;
        if (s.stepPixels > 0) {
            // The last gridline sits exactly on the right edge; a rounding error must not lose it.
            const double q = double(W() - P.Xoffset - P.Xinset) / s.stepPixels;
            n = int(std::clamp(std::floor(q + 1e-9), 0.0, 1000.0));
        }
        for (int i = 0; i <= n; ++i) {
            const int x = P.Xoffset + px(i * s.stepPixels);
            g.setColor(kBlack);
            g.line(x, bottom(), x, bottom() + 3);
            if (i == 9) {
                g.setColor(kGreen);
                g.setPenWidth(2);
            } else {
                g.setColor(kGrey);
                g.setPenWidth(1);
            }
            if (i >= 1 && i <= 6) {
                g.line(x, bottom(), x, P.Yoffset + 155);
                if (i == 6) {
                    box = QRect(P.Xoffset, P.Yoffset, x - P.Xoffset + 1, 156);
                    g.setColor(kWhite);
                    g.fillRect(box->x(), box->y(), box->width(), box->height());
                    g.setColor(kBlack);
                    g.rect(box->x(), box->y(), box->width(), box->height());
                    taken.push_back(QRectF(*box));
                }
            } else {
                g.line(x, bottom(), x, P.Yoffset);
            }
            g.setPenWidth(1);
            g.setFont(QStringLiteral("Arial"), 10, false);
            g.setColor(kBlack);
            const double shown = s.baseYear + 1 + i * s.yearStep;
            QString text = numtext::dtf(shown);
            // The red mark belongs to the year the label names, also when the step skips years.
            const double yearIndex = 1 + i * s.yearStep;
            if (yearIndex <= 10 && left(int(yearIndex))) {
                g.setColor(kLeftOutRed);
                text = QStringLiteral("(") + text + QStringLiteral(")");
            }
            const int h = px(g.stringWidth(text) / 2) - 1;
            g.text(text, x - h, bottom() + 2 + g.textHeight());
            taken.push_back(g.textBox(text, x - h, bottom() + 2 + g.textHeight(), 0));
        }
    }

    void ruler(Surface& g)
    {
        static constexpr double constants[6] = {0.198, 0.3797, 0.70759, 1.284, 2.274, 3.937};
        static const char* labels[6] = {"5%", "10%", "15%", "20%", "25%", "30%"};
        int rise[6];
        g.setColor(kRuler);
        for (int k = 0; k < 6; ++k) {
            rise[k] = px((graphLog10(constants[k]).value + 1) * s.cycleHeight);
            g.line(P.Xoffset, bottom(), right(), bottom() - rise[k]);
            // The labels placed later keep clear of the fan as of the other lines.
            strokes.push_back({QPointF(P.Xoffset, bottom()), QPointF(right(), bottom() - rise[k]), 1});
        }
        g.setFont(QStringLiteral("Arial"), 10, false);
        for (int k = 0; k < 6; ++k) {
            const QString text = QString::fromLatin1(labels[k]);
            g.text(text, right() + 1, bottom() - rise[k]);
            taken.push_back(g.textBox(text, right() + 1, bottom() - rise[k], 0));
        }
    }

    void seriesLines(Surface& g)
    {
        bool first = true;
        for (int i = firstYear(); i <= 10; ++i) {
            if (left(i))
                continue;
            const int x = xOf(X(i));
            if (first) {
                epsBelow = pretaxBelow = false;
                prev[0] = prev[2] = prev[4] = x;
                const double e = at(P.eYvalue, i);
                if (e <= 0) {
                    prev[0] = xOf(X(i) + 0.2);
                    prev[1] = bottom();
                    epsBelow = true;
                } else {
                    prev[1] = yOf(e);
                }
                prev[3] = yOf(sales(i));
                if (at(P.pYvalue, i) <= 0) {
                    prev[4] = xOf(X(i) + 0.2);
                    prev[5] = bottom();
                    pretaxBelow = true;
                } else {
                    prev[5] = yOf(profit(i));
                }
                first = false;
                // With one plotted year its own points anchor the labels and the quarters.
                newEps = {prev[0], prev[1]};
                newSalesY_ = prev[3];
                newPretaxY_ = prev[5];
                anyPlotted = true;
                continue;
            }
            const double e = at(P.eYvalue, i);
            epsBelow = e <= 0;
            const int newEpsX = epsBelow ? xOf(X(i) - 0.2) : x;
            const int newEpsY = epsBelow ? bottom() : yOf(e);
            const int newSalesY = yOf(sales(i));
            pretaxBelow = at(P.pYvalue, i) <= 0;
            const int newPretaxX = pretaxBelow ? xOf(X(i) - 0.2) : x;
            const int newPretaxY = pretaxBelow ? bottom() : yOf(profit(i));
            newEps = {newEpsX, newEpsY};
            newSalesY_ = newSalesY;
            newPretaxY_ = newPretaxY;

            g.setColor(app.eColor);
            thinOrThick(g, epsBelow, true);
            g.line(prev[0], prev[1], newEpsX, newEpsY);
            g.setColor(app.sColor);
            g.setPenHeight(3);
            g.line(prev[2], prev[3], x, newSalesY);
            g.setColor(app.pColor);
            thinOrThick(g, pretaxBelow, true);
            g.line(prev[4], prev[5], newPretaxX, newPretaxY);

            prev[0] = epsBelow ? xOf(X(i) + 0.4) : newEpsX;
            prev[1] = newEpsY;
            prev[2] = x;
            prev[3] = newSalesY;
            prev[4] = pretaxBelow ? xOf(X(i) + 0.4) : newPretaxX;
            prev[5] = newPretaxY;
        }
    }

    static void thinOrThick(Surface& g, bool thin, bool setsWidth)
    {
        if (thin) {
            g.setPenHeight(1);
        } else {
            g.setPenHeight(3);
            if (setsWidth)
                g.setPenWidth(3);
        }
    }

    void cashFlowLine(Surface& g)
    {
        if (!app.PlotCashFlow)
            return;
        bool first = true;
        for (int i = firstYear(); i <= 10; ++i) {
            if (left(i))
                continue;
            const bool noCash = i >= 1 && i < int(win.cashDontPlot.size()) && win.cashDontPlot[size_t(i)];
            const double c = cash(i);
            if (first) {
                prev[6] = xOf(X(i));
                if (!noCash) {
                    if (c <= 0) {
                        prev[6] = xOf(X(i) + 0.2);
                        prev[7] = bottom();
                    } else {
                        prev[7] = yOf(c);
                    }
                    first = false;
                    newCash = {prev[6], prev[7]};
                    anyCash = true;
                }
                continue;
            }
            if (noCash)
                continue;
            const bool below = c <= 0;
            const int newX = below ? xOf(X(i) - 0.2) : xOf(X(i));
            const int newY = below ? bottom() : yOf(c);
            g.setColor(app.cColor);
            thinOrThick(g, below, false);
            g.line(prev[6], prev[7], newX, newY);
            prev[6] = below ? xOf(X(i) + 0.4) : newX;
            prev[7] = newY;
            newCash = {newX, newY};
        }
    }

    void valueLabels(Surface& g)
    {
        int last = 0, lastCash = 0;
        for (int i = 1; i <= 10; ++i) {
            if (!left(i))
                last = i;
            if (!win.cashDontPlot[size_t(i)])
                lastCash = i;
        }
        if (!anyPlotted || last == 0)
            return; // nothing plotted, nothing to label
        g.setTextSize(12);
        g.setColor(kBlack);
        const double sv = at(P.sYvalue, last), pv = at(P.pYvalue, last), ev = at(P.eYvalue, last);
        std::vector<Label> labels;
        labels.push_back({numtext::fmt(sv, QStringLiteral("#")), newEps.x() + 12, newSalesY_ - 12});
        const bool cashLabel = app.PlotCashFlow && anyCash && lastCash > 0;
        const double cv = at(P.cYvalue, lastCash);
        if (pv < 0 && ev < 0) {
            const QString name = win.PretaxPlotSymbol == QLatin1String("N") ? QStringLiteral("  Net Income")
                                                                             : QStringLiteral("  Pretax Income");
            labels.push_back({numtext::fmt(pv, QStringLiteral("-#")) + name, newEps.x() + 14, newPretaxY_ - 36});
            labels.push_back({numtext::fmt(ev, QStringLiteral("-#.00")) + QStringLiteral("  EPS"), newEps.x() + 20,
                              newEps.y() - 10});
        } else if (lastCash > 0 && cv < 0) {
            if (cashLabel)
                labels.push_back({numtext::fmt(cv, QStringLiteral("-#.00")) + QStringLiteral("  Cash Flow"),
                                  newCash.x() - 24, newCash.y() - 24});
        } else {
            labels.push_back({numtext::fmt(pv, QStringLiteral("-#")), newEps.x() + 14, newPretaxY_ - 12});
            labels.push_back({numtext::fmt(ev, QStringLiteral("-#.00")), newEps.x() + 20, newEps.y() - 25});
            if (cashLabel)
                labels.push_back({numtext::fmt(cv, QStringLiteral("-#.00")), newCash.x() - 24, newCash.y() - 12});
        }
        pending = std::move(labels);
    }

    struct Label {
        QString text;
        int x, y;
        int ownStroke = -1;   // the line it labels, which it may touch
    };

    void placeLabels(Surface& g)
    {
        g.setTextSize(12);
        g.setColor(kBlack);
        for (const Label& l : pending)
            placeText(g, l.text, l.x, l.y);
        pending.clear();
    }

    // Draws a label where it covers no label drawn before it, the ruler's lines and labels,
    // the year labels, the quarterly results box, a price bar or a projection line: moved up
    // or down inside the plot by the least distance that frees it. A projected value may touch
    // its own line, not have it cross its digits (as a steep fall would), and stays beside its
    // end.
    void placeText(Surface& g, const QString& text, int x, int y, int ownStroke = -1)
    {
        constexpr double gap = 2;
        // Inside the plot: below it stand the axis and the years, above it the picture ends.
        const QRectF plot(0, P.Yoffset - gap, W(), bottom() - P.Yoffset + 2 * gap);
        const QPointF d = labelplace::labelShift(g.textBox(text, x, y, gap), taken, strokes, ownStroke, plot,
                                                 ownStroke >= 0 ? g.numberInk(text, x, y) : QRectF());
        const auto away = [](double v) { return v < 0 ? int(std::floor(v)) : int(std::ceil(v)); };
        const int movedX = x + away(d.x()), movedY = y + away(d.y());
        g.text(text, movedX, movedY);
        taken.push_back(g.textBox(text, movedX, movedY, gap));
    }

    QPoint quarterPoint(int q) const { return {xOf(X(10) + 0.25 * q), yOf(win.QTRdata[size_t(q)])}; }

    void quarterlyPoints(Surface& g)
    {
        if (!win.plotqtrs)
            return;
        const int quarters = std::clamp(win.numQtrs, 0, 4);
        if (!left(10) && anyPlotted) {
            for (int q = 1; q <= quarters; ++q) {
                if (!(win.QTRdata[size_t(q)] > 0))
                    continue;
                const QPoint from = newEps;
                newEps = quarterPoint(q);
                g.setColor(app.eColor);
                g.setPenHeight(3);
                g.line(from.x(), from.y(), newEps.x(), newEps.y());
            }
        }
        for (int q = 1; q <= quarters; ++q) {
            if (!(win.QTRdata[size_t(q)] > 0))
                continue;
            newEps = quarterPoint(q);
            g.setFont(QStringLiteral("Arial"), 12, false);
            g.setColor(kBlack);
            if (inPlot(newEps.y()))
                g.text(QStringLiteral("e"), newEps.x() - 3, newEps.y() + 3);
        }
    }

    void marks(Surface& g)
    {
        const bool net = win.PretaxPlotSymbol == QLatin1String("N");
        for (int i = firstYear(); i <= 10; ++i) {
            const int x = xOf(X(i)) - 3;
            g.setFont(QStringLiteral("Arial"), 12, false);
            g.setColor(kBlack);
            // A letter whose point lies outside the plot (a scale set far off) would stand on
            // the year or value labels: it is left out.
            const auto mark = [&](const QString& letter, double v) {
                if (inPlot(yOf(v)))
                    g.text(letter, x, yOf(v) + 3);
            };
            if (at(P.eYvalue, i) > 0)
                mark(QStringLiteral("e"), at(P.eYvalue, i));
            if (app.PlotCashFlow && at(P.cYvalue, i) > 0)
                mark(QStringLiteral("c"), cash(i));
            if (sales(i) > 0) // sales without a place on the axis get no letter
                mark(QStringLiteral("s"), sales(i));
            if (at(P.pYvalue, i) > 0)
                mark(net ? QStringLiteral("n") : QStringLiteral("p"), profit(i));
        }
    }

    void priceBar(Surface& g, int x, double low, double high)
    {
        // A price at or below zero has no place on the scale: no bar for it.
        if (!(low > 0) || !(high > 0))
            return;
        const int yl = yOf(low), yh = yOf(high);
        g.setColor(kBlack);
        g.setPenHeight(1);
        g.setPenWidth(2);
        g.line(x, yl, x, yh);
        g.line(x - 2, yl, x + 2, yl);
        g.line(x - 2, yh, x + 2, yh);
        taken.push_back(QRectF(QPointF(x - 3, std::min(yl, yh) - 1), QPointF(x + 3, std::max(yl, yh) + 1)));
    }

    void priceBars(Surface& g)
    {
        for (int i = firstYear(); i <= 10; ++i)
            if (at(P.YrLowPrice, i) > 0 && at(P.YrHighPrice, i) > 0)
                priceBar(g, xOf(X(i)), at(P.YrLowPrice, i), at(P.YrHighPrice, i));
        // The 52-week bar and the current price stand in the first projection year.
        const int xc = xOf(X(10) + 1);
        if (!form.text(QStringLiteral("efYearHigh")).isEmpty() && !form.text(QStringLiteral("efYearLow")).isEmpty())
            priceBar(g, xc, rec.value(SSGRecord::YearLow), rec.value(SSGRecord::YearHigh));
        if (!rec.line(SSGRecord::CurrentPrice).isEmpty()) {
            const double price = rec.value(SSGRecord::CurrentPrice);
            if (price > 0) {
                g.setColor(kRed);
                g.setPenHeight(1);
                g.setPenWidth(2);
                g.fillOval(xc - 2, yOf(price) - 2, 6, 6);
                taken.push_back(QRectF(xc - 2, yOf(price) - 2, 6, 6));
            }
        }
    }

    // The fitted line from the oldest to the latest year, each end moved up to where it meets
    // the bottom edge when it lies below it.
    void trendLine(Surface& g, const GrowthSeries::Trend& r, const QColor& colour)
    {
        const double b = r.intercept;
        const double m = r.slope;
        double X1 = X(1);
        double L1 = b + m * X1;
        bool hidden = false;
        if (s.lowCycle > L1) {
            if (m != 0) {
                X1 = (s.lowCycle - b) / m;
                L1 = b + m * X1;
            } else {
                hidden = true; // level below the bottom edge: it never enters the plot
            }
        }
        double X2 = X(10);
        double L2 = b + m * X2;
        if (s.lowCycle > L2) {
            if (m != 0) {
                X2 = (s.lowCycle - b) / m;
                L2 = b + m * X2;
            } else {
                hidden = true;
            }
        }
        g.setColor(colour);
        g.setPenWidth(1);
        g.setPenHeight(1);
        if (!hidden)
            g.line(xOf(X1), yOfLog(L1), xOf(X2), yOfLog(L2));
    }

    // The figures of the graph, then the lines of its fits.
    void fits(Surface& g)
    {
        figures = GrowthFigures(P, rec, form, win, s.dataYears, s.lowCycle);
        if (win.ProjectionType == 2)
            s.TrendLineEPS = figures.trendLineEps;
        trendLine(g, P.epsTrend, kEPSTrend);
        trendLine(g, P.salesTrend, kRed);
    }

    // The line now, its label once both lines stand.
    void projectionLine(Surface& g, int x1, int y1, int x2, int y2, const QString& label)
    {
        g.setColor(kRed);
        g.setPenWidth(3);
        g.setPenHeight(4);
        g.setTextSize(14);
        g.line(x1, y1, x2, y2, app.UseDottedLine ? QStringLiteral("1111000000") : QString());
        // A mostly level line is as thick as the pen is high.
        strokes.push_back({QPointF(x1, y1), QPointF(x2, y2), 4});
        projectionLabels.push_back({label, truncated(right() - g.stringWidth(label) - 5), y2 - 5, int(strokes.size()) - 1});
    }

    void projections(Surface& g)
    {
        const int endX = xOf(std::trunc(X(10) + 5));
        if (figures.eps)
            projectionLine(g, xOf(figures.epsStartX), yOf(figures.epsStart), endX, yOf(figures.epsEnd), figures.epsLabel);
        if (figures.sales)
            projectionLine(g, xOf(X(figures.salesYear)), yOf(figures.salesStart), endX, yOf(figures.salesEnd),
                           figures.salesLabel);
        g.noClip();
        g.setColor(kRed);
        g.setTextSize(14);
        for (const Label& l : projectionLabels)
            placeText(g, l.text, l.x, l.y, l.ownStroke);
        projectionLabels.clear();
    }

    void FillQuarterlyResultBox(Surface& g)
    {
        const int X = P.Xoffset, Y = P.Yoffset;
        const int w = P.offScrGraph.width(), h = P.offScrGraph.height();
        // A sunken frame round the picture, then the axes again over everything drawn so far.
        g.setColor(QColor(128, 128, 128));
        g.line(0, 0, 0, h - 1);
        g.line(0, 0, w - 1, 0);
        g.setColor(QColor(224, 224, 224));
        g.line(w - 1, 0, w - 1, h - 1);
        g.line(w - 1, h - 1, 0, h - 1);
        g.setColor(kBlack);
        g.line(X, Y, X, bottom());
        g.line(X, bottom(), right(), bottom());
        // The box again, over the series, bars and lines that crossed it, so that its figures
        // can be read whatever the graph holds.
        if (box) {
            g.setPenWidth(1);
            g.setPenHeight(1);
            g.setColor(kWhite);
            g.fillRect(box->x(), box->y(), box->width(), box->height());
            g.setColor(kBlack);
            g.rect(box->x(), box->y(), box->width(), box->height());
        }
        // The underlines are hairlines whatever pen the projections left: a taller pen would
        // cross the figures standing on them.
        g.setPenWidth(1);
        g.setPenHeight(1);

        // The table of the printed page, whose box is 201 pixels wide, scaled to this box so
        // that a wider graph gets a larger table and none spills onto the grid.
        const double boxWidth = s.stepPixels > 0 ? px(6 * s.stepPixels) + 1 : kPrintedBoxWidth;
        const double k = std::clamp(boxWidth / kPrintedBoxWidth, 0.5, 1.35);
        const auto at = [&](double x) { return X + truncated(x * k); };
        const int size = std::max(6, truncated(9 * k + 0.05));
        const int lineStep = std::max(10, size + 1);
        const auto right = [&](const QString& t, double edge, int y) { g.text(t, truncated(at(edge) - g.stringWidth(t)), y); };

        g.setFont(QStringLiteral("Arial"), std::max(7, truncated(10 * k + 0.05)), true);
        g.text(QStringLiteral("Recent Quarterly Results"), at(50), Y + 15);
        g.setFont(QStringLiteral("Arial"), size, false);
        g.text(QStringLiteral("Earnings"), at(158), Y + 40);
        g.text(QStringLiteral("Sales          Per Share"), at(108), Y + 40 + lineStep);
        g.text(QStringLiteral(" ($M)                ($)   "), at(108), Y + 40 + 2 * lineStep);
        static const char* labels[3] = {"Latest Quarter", "Year Ago Quarter", "Percentage Change"};
        static constexpr int baselines[3] = {80, 100, 120};
        // Right edges of the sales and EPS figures; the percentages stand a little apart.
        static constexpr double salesEdges[3] = {135, 135, 133};
        static constexpr double epsEdges[3] = {185, 185, 190};
        const QString list = QStringLiteral("lbLastQuarter");
        for (int r = 0; r < 3; ++r) {
            const int y = Y + baselines[r];
            g.text(QString::fromLatin1(labels[r]), X + 5, y);
            g.line(at(95), y + 1, at(140), y + 1);
            g.line(at(152), y + 1, at(197), y + 1);
            right(form.cell(list, r, 1), salesEdges[r], y);
            right(form.cell(list, r, 0), epsEdges[r], y);
        }
        g.text(QStringLiteral("Latest Quarter: ") + form.text(QStringLiteral("efQtrEnds")), X + 5, Y + 145);
    }

    SSGgraph& P;
    SSGRecord& rec;
    FormView& form;
    AnalysisState& win;
    const GraphSettings& app;
    std::vector<GraphOp>* record;
    GraphScale s;
    GrowthProjections figures;
    int prev[8] = {};
    bool epsBelow = false, pretaxBelow = false;
    // The last points the series loops drew: anchors of the value labels and the quarters.
    QPoint newEps, newCash;
    int newSalesY_ = 0, newPretaxY_ = 0;
    bool anyPlotted = false, anyCash = false;
    // The quarterly results box, and the room the labels drawn so far take.
    std::optional<QRect> box;
    std::vector<QRectF> taken;
    std::vector<labelplace::Stroke> strokes;
    // Labels waiting for the bars and lines they keep clear of.
    std::vector<Label> pending, projectionLabels;
};

} // namespace

double yearTickStep(double unit)
{
    double step = 1;
    // 1, 2, 5, 10, 20, 50 ... A canvas too narrow for any year keeps the step 1.
    if (unit > 0) {
        static constexpr double factors[3] = {2, 2.5, 2};
        for (int k = 0; step * unit < 25 && step < 1e12; ++k)
            step *= factors[k % 3];
    }
    return step;
}

GraphLog graphLog10(double v)
{
    const numtext::Guarded l = numtext::safeLog(v);
    if (!l)
        return {};
    return {l.value / kLn10, true};
}

QString decadeLabel(int k)
{
    if (k >= 3)
        return numtext::dtf(std::pow(10.0, k - 3)) + QStringLiteral("K");
    if (k >= 0)
        return numtext::fmt(std::pow(10.0, k), QStringLiteral("#"));
    return numtext::fmt(std::pow(10.0, k), QStringLiteral("0.") + QString(-k, QLatin1Char('0')));
}

GraphScale PlotSemiLog(SSGgraph& ThePlot, SSGRecord& ssgdata, FormView& form, AnalysisState& window,
                       const GraphSettings& app, std::vector<GraphOp>* record)
{
    return Drawing(ThePlot, ssgdata, form, window, app, record).run();
}

QRect RefreshCanv(QImage& P, const QImage& offScrGraph, int x, int y, int w, int h, const GraphCanvases& canvases,
                  const std::function<void()>& invalidatePlot, const std::function<void()>& invalidateSmall)
{
    QRect reduced;
    // The canvases show the new graph whatever happens to the backdrop copy.
    if (P.isNull() || offScrGraph.isNull()) {
        if (invalidatePlot)
            invalidatePlot();
    } else {
        QPainter g(&P);
        g.drawImage(QRect(x, y, w, h), offScrGraph);
        const QSize plot = canvases.plotCanv, small = canvases.smallGraph, thumb = canvases.canvas1;
        // A plot canvas without size has nothing to reduce.
        if (plot.width() > 0 && plot.height() > 0) {
            const double r = 1.2 * std::min(double(small.width()) / plot.width(), double(small.height()) / plot.height());
            const int offX = truncated((thumb.width() - small.width() * r) / 2);
            const int offY = truncated((thumb.height() - small.height() * r) / 2);
            if (invalidatePlot)
                invalidatePlot();
            reduced = QRect(offX, offY, truncated(plot.width() * r), truncated(plot.height() * r));
            g.drawImage(reduced, offScrGraph, QRect(0, 0, plot.width(), plot.height()));
        } else if (invalidatePlot) {
            invalidatePlot();
        }
    }
    if (invalidateSmall)
        invalidateSmall();
    return reduced;
}
