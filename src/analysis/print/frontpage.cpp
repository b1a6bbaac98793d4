// SPDX-License-Identifier: GPL-3.0-or-later
// The front page: header, the growth graph at page coordinates (scales, grid, ruler, series,
// marks, price bars, trend lines, projections), the recent quarterly results, the stock prices,
// the share data and the footer.
#include "engine/evaluation/formview.h"
#include "analysis/graph/graphdata.h"
#include "analysis/graph/labelplace.h"
#include "analysis/print/printpages.h"
#include "controls/print/printsurface.h"
#include "analysis/print/twopageprint.h"
#include "engine/record/ssgrecord.h"
#include "engine/core/numtext.h"

#include <QFontMetricsF>
#include <algorithm>
#include <cmath>

using namespace printpages;

namespace {

constexpr int GL = 55;
constexpr int GT = 160;
constexpr int GRM = 35;
constexpr int GB0 = 690;
constexpr int GBM = 31;
constexpr int GB = GB0 - GBM;
constexpr int SX = 70;
constexpr int SY = 100;
constexpr int LH = 10;
constexpr int kPlotHeight = GB0 - GT - GBM;
constexpr int kBoxWidth = 201;
constexpr int kBoxHeight = 155;
// More cycles than any page can show apart; keeps the grid loop bounded on wild data.
constexpr int kMaxCycles = 40;

constexpr QRgb kGreen = 0x00C800;
constexpr QRgb kLeftOutRed = 0xD20000;
constexpr QRgb kPurple = 0x937EAF;
constexpr QRgb kQuarterGreen = 0x65C849;
constexpr QRgb kTrendRed = 0xDC0000;
const QString kArial = QStringLiteral("Arial");

double at(const std::vector<double>& v, int i) { return i >= 0 && size_t(i) < v.size() ? v[size_t(i)] : 0.0; }

struct Point {
    int x = 0, y = 0;
};

struct FrontPage {
    const TwoPageContext& c;
    PrintSurface& g;
    int W = 0, H = 0, NY = 0, GR = 0;
    double YW = 0, LST = 1, TS = 0, CH = 0;
    int X0 = 0, E = 0, N = 1;
    // The room the graph's labels, bars and dots drawn so far take, and its projection lines.
    std::vector<QRectF> taken;
    std::vector<labelplace::Stroke> strokes;
    // Where the texts a projected value keeps clear of stand: the rate labels, the quarterly
    // results box and the values placed before it, each by its ink.
    std::vector<QRectF> texts;
    struct Label {
        QString text;
        double x, y;
        int ownStroke = -1;   // the projection line whose end it names
    };
    // The series' value labels, placed once the bars and lines they keep clear of stand.
    std::vector<Label> pending;

    QString text(const char* name) const { return c.form.text(QString::fromLatin1(name)); }
    double X(int i) const { return at(c.ThePlot.Xvalue, i); }
    double e(int i) const { return at(c.ThePlot.eYvalue, i); }
    double s(int i) const { return at(c.ThePlot.sYvalue, i); }
    double p(int i) const { return at(c.ThePlot.pYvalue, i); }
    double cf(int i) const { return at(c.ThePlot.cYvalue, i); }
    bool left(int i) const { return i >= 0 && i < int(c.state.DontPlot.size()) && c.state.DontPlot[size_t(i)]; }
    bool noCash(int i) const { return i >= 0 && i < int(c.state.cashDontPlot.size()) && c.state.cashDontPlot[size_t(i)]; }
    // The graph's scales; a graph never drawn has none yet and prints at the default ones.
    double sScale() const { return c.state.sScaleFactor == 0 ? 100.0 : double(c.state.sScaleFactor); }
    double pScale() const { return c.state.pScaleFactor == 0 ? 100.0 : double(c.state.pScaleFactor); }
    double cScale() const { return c.state.cScaleFactor == 0 ? 1.0 : double(c.state.cScaleFactor); }
    int firstRow() const { return 11 - NY; }

    int x(double yearValue) const { return toInt(rnd((yearValue - X0) * YW) + GL); }
    int yLog(double L) const { return toInt(GB - rnd((L - E) * CH)); }
    // A value without a logarithm (0 or below) stands on the bottom line.
    int y(double v) const
    {
        const GraphLog l = graphLog10(v);
        return l.ok ? yLog(l.value) : GB;
    }

    // Draws a label where it covers no label, bar or projection line drawn before it, moved up
    // or down by the least distance that frees it.
    void place(const QString& label, double lx, double ly)
    {
        constexpr double gap = 1.5;
        const QPointF d = labelplace::labelShift(g.textBox(label, lx, ly, gap), taken, strokes, -1, {});
        lx += d.x();
        ly += d.y();
        g.drawText(label, lx, ly);
        taken.push_back(g.textBox(label, lx, ly, gap));
    }

    // A number's ink, from its baseline up to the top of its digits: two texts on lines of
    // their own stand apart though their line boxes meet.
    QRectF numberInk(const QString& label, double x, double y) const
    {
        const QRectF line = g.textBox(label, x, y, 0);
        QFont f(g.family());
        f.setPointSize(g.size());
        f.setBold(g.bold());
        const QFontMetricsF m(f);
        const double digits = m.ascent() > 0 ? (y - line.top()) * m.capHeight() / m.ascent() : 0;
        return QRectF(line.left(), y - digits, line.width(), digits);
    }

    // A projected value stands on its line's end and moves only to clear another text; moved,
    // it keeps clear of its own line too, beside its end.
    void placeValue(const Label& l)
    {
        constexpr double gap = 1.5;
        // Wider apart beside a rate label on its line, into which it would read on.
        const QRectF room = numberInk(l.text, l.x, l.y).adjusted(-3.5, -gap, 3.5, gap);
        const std::vector<labelplace::Stroke> own{strokes[size_t(l.ownStroke)]};
        const QPointF d = labelplace::labelShift(room, texts, own, 0, {});
        const double x = l.x + d.x(), y = l.y + d.y();
        g.drawText(l.text, x, y);
        taken.push_back(g.textBox(l.text, x, y, gap));
        texts.push_back(numberInk(l.text, x, y));
    }

    void font(int size)
    {
        g.setFamily(kArial);
        g.setSize(size);
        g.setBold(false);
    }

    // A price range from low to high with a short tick at each end.
    void priceBar(int xb, int yL, int yH)
    {
        g.setColor(kBlack);
        g.setPenHeight(1);
        g.setPenWidth(2);
        g.drawLine(xb, yL, xb, yH);
        g.drawLine(xb - 2, yL, xb + 2, yL);
        g.drawLine(xb - 2, yH, xb + 2, yH);
        taken.push_back(QRectF(QPointF(xb - 2.5, std::min(yL, yH) - 0.5), QPointF(xb + 2.5, std::max(yL, yH) + 0.5)));
    }

    // The series, bars and lines stay inside the graph, whatever their values.
    void clipToGraph() { g.setClip(QRectF(QPointF(GL, GT), QPointF(GR, GB))); }
    void placePending()
    {
        font(10);
        g.setColor(kBlack);
        for (const Label& l : pending)
            place(l.text, l.x, l.y);
        pending.clear();
    }

    void prepare();
    void header();
    void scales();
    void frame();
    void series();
    void priceAndTrend();
    void trendLine(const SSGgraph::Trend& fit, QRgb color);
    void projections();
    void boxes();
};

void FrontPage::prepare()
{
    // At most ten years can be plotted, whatever line 95 holds.
    NY = std::clamp(toInt(numtext::num(c.ssgdata.line(SSGRecord::DataYearSpan)) + 1), 0, 10);
    W = toInt(g.width() - 20);
    H = toInt(g.height());
    GR = W - GRM;
}

void FrontPage::header()
{
    g.setColor(kBlack);
    const QString title = text("efCompanyName") + QStringLiteral("  (") + text("efTickerSymbol") + QStringLiteral(")");
    g.drawText(title, toInt(GL + (W * 0.78) / 2 - g.stringWidth(title) / 2), 40);
    g.setFamily(kArial);
    g.setSize(10);
    const QString date = text("stDate");
    g.drawText(QStringLiteral("Date: ") + date, toInt(GL + 0.78 * W - g.stringWidth(date)), 40);
}

void FrontPage::scales()
{
    YW = (W - 55 - 35) / 14.0;
    LST = yearTickStep(YW);
    TS = YW * LST;

    double largest = -1000000000.0;
    double smallest = 1000000000.0;
    for (int i = 1; i <= 10; ++i) {
        if (p(i) > 0 && p(i) > largest)
            largest = p(i);
        if (s(i) > largest)
            largest = s(i);
        if (e(i) > 0 && e(i) < smallest)
            smallest = e(i);
        if (c.app.PlotCashFlow && cf(i) > 0 && cf(i) * cScale() < smallest)
            smallest = cf(i) * cScale();
    }
    X0 = toInt(std::floor(X(1)));
    // Data with no positive largest or smallest value takes the other bound; with neither, one
    // cycle from 1 to 10. The graph always keeps at least one cycle.
    const GraphLog top = graphLog10(largest);
    const GraphLog bottom = graphLog10(smallest < 1000000000.0 ? smallest : -1);
    double topLog = top.ok ? top.value : (bottom.ok ? bottom.value : 0.0);
    double bottomLog = bottom.ok ? bottom.value : topLog;
    E = toInt(std::floor(bottomLog));
    N = toInt(std::ceil(topLog) - std::floor(bottomLog) + double(c.state.ExtraCycles));
    N = std::clamp(N, 1, kMaxCycles);
    CH = double(kPlotHeight) / N;
}

QString scaleLabel(double v, int n)
{
    if (v > 1000)
        return QString::number(qint64(rnd(v / 1000))) + QStringLiteral("K");
    const QString mask = n >= 0 ? QStringLiteral("#") : QStringLiteral("0.") + QString(-n, QLatin1Char('0'));
    return numtext::fmt(v, mask);
}

void FrontPage::frame()
{
    g.setColor(kBlack);
    g.drawLine(GL, GT, GL, GB);
    g.drawLine(GL, GB, GR, GB);

    for (int cyc = 0; cyc < N; ++cyc) {
        for (int k = cyc > 0 ? 2 : 1; k <= 10; ++k) {
            const int yk = toInt(GB - rnd(cyc * CH + Log10(k) * CH));
            g.setColor(kBlack);
            g.drawLine(GL - 3, yk, GL, yk);
            const bool edge = (cyc == 0 && k == 1) || (cyc == N - 1 && k == 10);
            g.setColor(edge ? kBlack : kGrey);
            g.drawLine(yk < GT + kBoxHeight ? GL + kBoxWidth : GL, yk, GR, yk);
        }
        g.setColor(kBlack);
        g.drawRect(GL, GT, kBoxWidth, kBoxHeight);
        font(10);
        g.setColor(kBlack);
        const QString label = scaleLabel(std::exp((E + cyc) * 2.3026), E + cyc);
        const int yc = toInt(GB - rnd(cyc * CH));
        g.drawText(label, toInt(GL - (g.stringWidth(label) + 7)), yc + 4);
        if (cyc == N - 1) {
            const QString topLabel = scaleLabel(std::exp((E + N) * 2.3026), E + N);
            g.drawText(topLabel, toInt(GL - (g.stringWidth(topLabel) + 7)), GT + 4);
        }
    }

    const double lastTick = std::floor((W - 55 - 35) / TS);
    for (int j = 0; j <= lastTick && j <= 1000; ++j) {
        const int xj = toInt(rnd(TS * j) + GL);
        g.setColor(kBlack);
        g.drawLine(xj, GB, xj, GB + 3);
        if (j == 9) {
            g.setColor(kGreen);
            g.setPenWidth(2);
        } else {
            g.setColor(kGrey);
            g.setPenWidth(1);
        }
        g.drawLine(xj, GB, xj, j > 0 && j < 7 ? GT + kBoxHeight : GT);
        g.setPenWidth(1);
        QString label = numtext::dtf(X0 + 1 + j * LST);
        font(11);
        g.setColor(kBlack);
        if (left(j + 1)) {
            g.setColor(kLeftOutRed);
            label = QStringLiteral("(") + label + QStringLiteral(")");
        }
        const double w = g.stringWidth(label);
        g.drawText(label, xj - rnd(w / 2) + 1, GB + 2 + g.textHeight());
    }

    struct Rate {
        double constant;
        const char* label;
    };
    const Rate rates[] = {{0.198, "5%"}, {0.3797, "10%"}, {0.70759, "15%"}, {1.284, "20%"}, {2.274, "25%"}, {3.937, "30%"}};
    g.setColor(kPurple);
    const auto rateY = [&](double constant) { return GB - rnd((Log10(constant) + 1) * CH); };
    for (const Rate& r : rates)
        g.drawLine(GL, GB, GR, rateY(r.constant));
    g.setFamily(kArial);
    g.setSize(10);
    for (const Rate& r : rates) {
        g.drawText(QString::fromLatin1(r.label), GR + 1, rateY(r.constant));
        // A label right-aligned at the graph's edge would otherwise read on into the rate.
        taken.push_back(g.textBox(QString::fromLatin1(r.label), GR + 1, rateY(r.constant), 2));
        texts.push_back(numberInk(QString::fromLatin1(r.label), GR + 1, rateY(r.constant)));
    }
    taken.push_back(QRectF(GL, GT, kBoxWidth, kBoxHeight));
    texts.push_back(taken.back());
}

void FrontPage::series()
{
    const int first = firstRow();
    Point startE, startS, startP, curE, curS, curP;
    bool firstPoint = true, eBottom = false, pBottom = false, haveLine = false;
    clipToGraph();
    for (int i = first; i <= 10; ++i) {
        if (left(i))
            continue;
        if (firstPoint) {
            const int xi = x(X(i));
            startE = e(i) < 0 ? Point{x(X(i) + 0.2), GB} : Point{xi, y(e(i))};
            startS = {xi, y(s(i) / sScale())};
            startP = p(i) < 0 ? Point{x(X(i) + 0.2), GB} : Point{xi, y(p(i) / pScale())};
            // A single plotted year puts its labels at its own point.
            curE = {xi, startE.y};
            curS = startS;
            curP = {xi, startP.y};
            firstPoint = false;
            haveLine = true;
            continue;
        }
        eBottom = e(i) < 0;
        curE = eBottom ? Point{x(X(i) - 0.2), GB} : Point{x(X(i)), y(e(i))};
        curS = {x(X(i)), y(s(i) / sScale())};
        pBottom = p(i) < 0;
        curP = pBottom ? Point{x(X(i) - 0.2), GB} : Point{x(X(i)), y(p(i) / pScale())};
        g.setColor(c.app.eColor.rgb());
        g.setPenHeight(eBottom ? 1 : 3);
        g.drawLine(startE.x, startE.y, curE.x, curE.y);
        g.setColor(c.app.sColor.rgb());
        g.setPenHeight(3);
        g.drawLine(startS.x, startS.y, curS.x, curS.y);
        g.setColor(c.app.pColor.rgb());
        g.setPenHeight(pBottom ? 1 : 3);
        g.drawLine(startP.x, startP.y, curP.x, curP.y);
        startE = eBottom ? Point{x(X(i) + 0.4), curE.y} : curE;
        startS = curS;
        startP = pBottom ? Point{x(X(i) + 0.4), curP.y} : curP;
    }

    Point startC, curC;
    bool haveCash = false;
    if (c.app.PlotCashFlow) {
        firstPoint = true;
        for (int i = first; i <= 10; ++i) {
            if (left(i) || noCash(i))
                continue;
            if (firstPoint) {
                startC = cf(i) <= 0 ? Point{x(X(i) + 0.2), GB} : Point{x(X(i)), y(cf(i) * cScale())};
                curC = {x(X(i)), startC.y};
                firstPoint = false;
                haveCash = true;
                continue;
            }
            const bool bottom = cf(i) <= 0;
            curC = bottom ? Point{x(X(i) - 0.2), GB} : Point{x(X(i)), y(cf(i) * cScale())};
            g.setColor(c.app.cColor.rgb());
            g.setPenHeight(bottom ? 1 : 3);
            g.drawLine(startC.x, startC.y, curC.x, curC.y);
            startC = bottom ? Point{x(X(i) + 0.4), curC.y} : curC;
        }
    }

    int L = 0, LC = 0;
    for (int i = 1; i <= 10; ++i) {
        if (!left(i))
            L = i;
        if (!noCash(i))
            LC = i;
    }
    g.setColor(kBlack);
    if (haveLine && L > 0) {
        const auto label = [&](const QString& t, double lx, double ly) { pending.push_back({t, lx, ly}); };
        label(numtext::fmt(s(L), QStringLiteral("#")), curE.x + 12, curS.y - 12);
        const double cLC = LC > 0 ? cf(LC) : 0.0;
        if (p(L) < 0 && e(L) < 0) {
            label(numtext::fmt(p(L), QStringLiteral("-#")) + QStringLiteral(" Pretax Inc"), curE.x + 14, curP.y - 36);
            label(numtext::fmt(e(L), QStringLiteral("-#.00")) + QStringLiteral(" EPS"), curE.x + 14, curE.y - 12);
        } else if (cLC < 0) {
            if (c.app.PlotCashFlow && haveCash)
                label(numtext::fmt(cLC, QStringLiteral("-#.00")) + QStringLiteral("  Cash Flow"), curC.x - 24,
                      curC.y - 24);
        } else {
            label(numtext::fmt(p(L), QStringLiteral("-#")), curE.x + 14, curP.y - 12);
            label(numtext::fmt(e(L), QStringLiteral("-#.00")), curE.x + 14, curE.y - 12);
            if (c.app.PlotCashFlow && haveCash)
                label(numtext::fmt(cLC, QStringLiteral("-#.00")), curC.x - 24, curC.y - 12);
        }
    }

    const int quarters = std::clamp(int(c.state.numQtrs), 0, int(c.state.QTRdata.size()) - 1);
    if (!left(10) && c.state.plotqtrs) {
        bool from = haveLine;
        for (int q = 1; q <= quarters; ++q) {
            const double v = c.state.QTRdata[size_t(q)];
            if (v <= 0)
                continue;
            const Point to{x(X(10) + 0.25 * q), y(v)};
            if (from) {
                g.setColor(kQuarterGreen);
                g.setPenHeight(3);
                g.drawLine(curE.x, curE.y, to.x, to.y);
            }
            curE = to;
            from = true;
        }
    }
    g.noClip();
    if (c.state.plotqtrs)
        for (int q = 1; q <= quarters; ++q) {
            const double v = c.state.QTRdata[size_t(q)];
            if (v <= 0)
                continue;
            font(12);
            g.setColor(kBlack);
            g.drawText(QStringLiteral("e"), x(X(10) + 0.25 * q) - 3, y(v) + 3);
        }

    for (int i = first; i <= 10; ++i) {
        const int mx = x(X(i)) - 3;
        font(12);
        g.setColor(kBlack);
        // A letter whose point lies outside the graph (a scale set far off) would stand on the
        // year or scale labels: it is left out.
        const auto mark = [&](const QString& letter, int my) {
            if (my >= GT && my <= GB)
                g.drawText(letter, mx, my + 3);
        };
        if (e(i) > 0)
            mark(QStringLiteral("e"), y(e(i)));
        if (c.app.PlotCashFlow && cf(i) > 0)
            mark(QStringLiteral("c"), y(cf(i) * cScale()));
        mark(QStringLiteral("s"), y(s(i) / sScale()));
        if (p(i) > 0)
            mark(c.state.PretaxPlotSymbol == QLatin1String("N") ? QStringLiteral("n") : QStringLiteral("p"),
                 y(p(i) / pScale()));
    }

    clipToGraph();
    for (int i = first; i <= 10; ++i) {
        const double lo = at(c.ThePlot.YrLowPrice, i), hi = at(c.ThePlot.YrHighPrice, i);
        if (lo <= 0 || hi <= 0)
            continue;
        priceBar(x(X(i)), y(lo), y(hi));
    }
    g.noClip();
}

// Draws the graph's fitted line from row 1 to row 10, each end moved up to where the line meets
// the bottom when it lies below it.
void FrontPage::trendLine(const SSGgraph::Trend& fit, QRgb color)
{
    const auto L = [&](double xv) { return fit.intercept + fit.slope * xv; };
    const auto clampEnd = [&](double xv) {
        // A level line below the bottom has no crossing: it is drawn on the bottom line.
        if (L(xv) < E && fit.slope != 0)
            return (E - fit.intercept) / fit.slope;
        return xv;
    };
    const double X1 = clampEnd(X(1));
    const double X2 = clampEnd(X(10));
    const double L1 = std::max(L(X1), double(E));
    const double L2 = std::max(L(X2), double(E));
    g.setColor(color);
    g.setPenWidth(1);
    g.setPenHeight(1);
    g.drawLine(x(X1), yLog(L1), x(X2), yLog(L2));
}

void FrontPage::priceAndTrend()
{
    const int x52 = x(X(10) + 1);
    clipToGraph();
    if (!text("efYearHigh").isEmpty() && !text("efYearLow").isEmpty()) {
        priceBar(x52, y(c.ssgdata.value(SSGRecord::YearLow)), y(c.ssgdata.value(SSGRecord::YearHigh)));
    }
    if (!c.ssgdata.isEmpty(SSGRecord::CurrentPrice)) {
        const int yp = y(c.ssgdata.value(SSGRecord::CurrentPrice));
        g.setColor(kRed);
        g.fillOval(x52 - 2, yp - 2, 6, 6);
        taken.push_back(QRectF(x52 - 2, yp - 2, 6, 6));
    }

    // The lines of the graph's fits.
    trendLine(c.ThePlot.epsTrend, kTrendRed);
    trendLine(c.ThePlot.salesTrend, kRed);
    g.noClip();
}

void FrontPage::projections()
{
    int k = 10;
    for (int i = 10; i >= 1; --i)
        if (!left(i)) {
            k = i;
            break;
        }
    const int xe = x(X(10) + 5);
    const auto power = [](double f, double years) {
        const numtext::Guarded r = numtext::safePow(f, years);
        return r ? r.value : 0.0;
    };
    // The lines first, then their labels, clear of both lines.
    std::vector<Label> labels;
    const auto draw = [&](int xs, int ys, int ye, const QString& label) {
        g.setColor(kRed);
        g.setPenWidth(1);
        g.setPenHeight(2);
        g.setFamily(kArial);
        g.setSize(10);
        clipToGraph();
        if (c.app.UseDottedLine && xe > xs)
            g.drawPatternLine(xs, ys, xe, ye, QStringLiteral("110000"));
        else
            g.drawLine(xs, ys, xe, ye);
        g.noClip();
        strokes.push_back({QPointF(xs, ys), QPointF(xe, ye), 2});
        labels.push_back({label, GR - g.stringWidth(label) - 1, double(ye), int(strokes.size()) - 1});
    };

    const QString epsGrowth = text("EstEPSGrowth");
    if (!epsGrowth.isEmpty()) {
        // The projection of the graph, from its start to its projected EPS.
        const double S = c.state.lastyearnumplotted;
        const double E0 = c.state.lastepsplotted;
        const QString T = c.ssgdata.line(SSGRecord::ProjEPS);
        draw(x(X(10) + (S - 10)), y(E0), y(numtext::num(T)), T);
    }

    const QString salesGrowth = text("EstSalesGrowth");
    if (!salesGrowth.isEmpty()) {
        const double f = 1 + numtext::num(salesGrowth) / 100;
        const double F = power(f, 15 - k);
        const QString T = numtext::fmt(s(k) * F, QStringLiteral("-#.0"));
        draw(x(X(k)), y(s(k) / sScale()), y(s(k) / sScale() * F), T);
    }
    g.setColor(kRed);
    for (const Label& l : labels)
        placeValue(l);
    placePending();

    font(9);
    g.setColor(kBlack);
    g.drawText(text("HistoricalSales"), 70, 693);
    g.drawText(text("HistoricalEPS"), 300, 693);
    g.drawText(text("stEstimatedSales") + QStringLiteral("= ") + salesGrowth + QStringLiteral("%"), 70, 703);
    g.drawText(text("stEstimatedEPS") + QStringLiteral("= ") + epsGrowth + QStringLiteral("%"), 300, 703);
    g.drawText(text("stACEestimate"), 300, 717);
}

void FrontPage::boxes()
{
    const QString q = QStringLiteral("lbLastQuarter");
    // The box over the series, bars and lines that crossed it, so that its figures can be
    // read.
    // Filled inside its frame, which the grid drew.
    g.setColor(0xFFFFFF);
    g.fillRect(GL + 0.5, GT + 0.5, kBoxWidth - 1, kBoxHeight - 1);
    g.setColor(kBlack);
    // The rules under the figures are hairlines whatever pen the projections left: a taller
    // one runs through the figures' feet.
    g.setPenWidth(1);
    g.setPenHeight(1);
    const auto right = [&](const QString& t, double edge, double yy) { g.drawText(t, edge - g.stringWidth(t), yy); };
    const auto rules = [&](int yy) {
        g.drawLine(GL + 95, yy, GL + 140, yy);
        g.drawLine(GL + 152, yy, GL + 197, yy);
    };
    g.setBold(true);
    g.drawText(QStringLiteral("Recent Quarterly Results"), GL + 50, GT + 15);
    g.setBold(false);
    g.setSize(9);
    g.drawText(QStringLiteral("Earnings"), GL + 158, GT + 40);
    g.drawText(QStringLiteral("Sales          Per Share"), GL + 108, GT + 50);
    g.drawText(QStringLiteral(" ($M)                ($)   "), GL + 108, GT + 60);
    g.drawText(QStringLiteral("Latest Quarter"), GL + 5, GT + 80);
    rules(GT + 81);
    right(c.form.cell(q, 0, 1), GL + 135, GT + 80);
    right(c.form.cell(q, 0, 0), GL + 185, GT + 80);
    g.drawText(QStringLiteral("Year Ago Quarter"), GL + 5, GT + 100);
    rules(GT + 101);
    right(c.form.cell(q, 1, 1), GL + 135, GT + 100);
    right(c.form.cell(q, 1, 0), GL + 185, GT + 100);
    g.drawText(QStringLiteral("Percentage Change"), GL + 5, GT + 120);
    rules(GT + 121);
    right(c.form.cell(q, 2, 1), GL + 133, GT + 120);
    right(c.form.cell(q, 2, 0), GL + 190, GT + 120);
    g.drawText(QStringLiteral("Latest Quarter: ") + text("efQtrEnds"), GL + 5, GT + 145);

    const auto price = [&](const char* field) { return numtext::fmt(numtext::num(text(field)), QStringLiteral("#.00")); };
    g.setBold(true);
    g.drawText(QStringLiteral("Stock Prices"), 70, SY - 5 * LH);
    g.setBold(false);
    g.drawText(QStringLiteral("Current Price = $") + price("efCurrentPrice"), SX, SY - 4 * LH);
    g.drawText(QStringLiteral("52 Week Range = $") + price("efYearLow") + QStringLiteral(" to $") + price("efYearHigh"), 200,
               SY - 4 * LH);
    g.drawText(QStringLiteral("Exchange: ") + (c.exchangeText ? c.exchangeText() : QString()), SX, SY - 3 * LH);
    g.drawText(QStringLiteral("Industry: ") + text("efIndustry"), SX, SY - 2 * LH);

    g.setBold(true);
    g.drawText(QStringLiteral("Share Data"), SX, SY + LH);
    g.setPenHeight(1);
    g.setColor(kGrey);
    for (int yy : {SY + LH + 2, SY + LH + 15, SY + LH + 30, GT - 6})
        g.drawLine(SX - 5, yy, 400, yy);
    g.drawLine(SX - 5, SY + LH + 2, SX - 5, GT - 6);
    g.drawLine(400, SY + LH + 2, 400, GT - 6);
    g.setColor(kBlack);
    g.setBold(false);
    g.drawText(QStringLiteral("Authorized"), SX + 80, SY + LH);
    g.drawText(QStringLiteral("Issued"), SX + 150, SY + LH);
    g.drawText(QStringLiteral("Preferred:"), SX, SY + 2 * LH + 2);
    g.drawText(text("efPrefAuth"), SX + 80, SY + 2 * LH + 2);
    g.drawText(text("efPrefIssued"), SX + 150, SY + 2 * LH + 2);
    g.drawText(QStringLiteral("Common:"), SX, SY + 3 * LH + 5);
    g.drawText(text("efCommonAuth"), SX + 80, SY + 3 * LH + 5);
    g.drawText(text("efCommonIssued"), SX + 150, SY + 3 * LH + 5);
    g.drawText(QStringLiteral("Dilution: ") + text("efDiluted"), SX + 210, SY + 5 * LH);
    g.drawText(QStringLiteral("Preferred Stock Dividend: ") + text("efPrefDiv"), SX, SY + 5 * LH);
    g.drawText(QStringLiteral("Debt ($M): ") + text("efDebt"), W - 240, SY);
    g.drawText(QStringLiteral("% Total Cap.: ") + text("efCapital") + QStringLiteral("%"), W - 240, SY + LH);
    g.setSize(8);
}

} // namespace

void PrintGraph(const TwoPageContext& c, PrintSurface* g)
{
    if (!g)
        return;
    FrontPage p{c, *g};
    p.prepare();
    p.header();
    p.scales();
    p.frame();
    p.series();
    p.priceAndTrend();
    p.projections();
    p.boxes();
    drawFooter(c, *g, 15, p.H - 3);
    g->setColor(kBlack);
    g->drawLine(GL, GT, GL, GB0 - GBM);
    g->drawLine(GL, GB0 - GBM, p.W - GRM, GB0 - GBM);
}
