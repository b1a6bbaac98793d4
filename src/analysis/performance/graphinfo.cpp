// SPDX-License-Identifier: GPL-3.0-or-later
// The information panel under the ratio chart: the chart's title, the ten fiscal years with
// the chart's figure for each, the five-year average and the company name.
#include "analysis/performance/ratiocharts.h"

#include "engine/evaluation/formview.h"
#include "engine/record/ssgrecord.h"
#include "controls/form/formbuilder.h"
#include "controls/chart/surface.h"
#include "engine/core/numtext.h"

#include <QFontMetricsF>
#include <QHelpEvent>
#include <QToolTip>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <QStringList>
#include <cmath>

using R = SSGRecord;
namespace cs = chartsurface;

namespace {

const QColor kWhite(0xFF, 0xFF, 0xFF);
const QColor kTitleBand(0xED, 0xF3, 0xFE);
const QColor kLatestYears(0xD0, 0xFF, 0xCD);
const QColor kGrid(0xCC, 0xCC, 0xCC);
const QColor kBlack(0, 0, 0);
const QColor kHighPE(0xCC, 0x00, 0x11);
const QColor kLowPE(0x00, 0xFF, 0x11);
const QString kFont = QStringLiteral("Arial");
const QString kSection2 = QStringLiteral("lbSection2");
constexpr int kYears = 10;
constexpr int kFirstYearColumn = 3;
constexpr int kLatestFive = 5;   // years 5 to 9
constexpr int kSmallestName = 7;  // text size below which a name is no longer readable
constexpr int kSmallestFigure = 9;   // a figure shrinks no further to fit its column; it is cut
constexpr int kFigureInset = 2;      // between a figure and its column's lines

struct Geometry {
    int W, H;
    int c;             // column width: the panel is 16 columns
    int upperBand;     // lower edge of the title band
    int lowerBand;     // upper edge of the value band
    int unit;          // line unit
    int valueBaseline;

    Geometry(int w, int h)
        : W(w), H(h), c(w / 16), upperBand(int(h / 3.3)), lowerBand(int(h / 1.8)), unit(h / 10),
          valueBaseline(h - h / 10 - 8)
    {
    }
};

struct Panel {
    QPainter& g;
    Geometry geo;
    std::vector<GraphInfoCut>* cut = nullptr;

    void centred(const QString& s, int column, double baseline)
    {
        const int t = int(std::trunc((geo.c - cs::textWidth(g, s)) / 2));
        cs::text(g, s, QPointF(column * geo.c + t, baseline));
    }
    // A year's figure, centred in its column and kept inside it: drawn smaller where it does
    // not fit, and cut with "..." where even the smallest size does not.
    void figure(const QString& s, int column, double baseline)
    {
        const QFont own = g.font();
        const double room = geo.c - 2 * kFigureInset;
        QString shown = s;
        for (int size = own.pixelSize(); cs::textWidth(g, shown) > room; --size) {
            if (size <= kSmallestFigure) {
                while (!shown.isEmpty() && cs::textWidth(g, shown + QStringLiteral("...")) > room)
                    shown.chop(1);
                shown += QStringLiteral("...");
                if (cut) {
                    const QFontMetricsF m(g.font(), g.device());
                    cut->push_back({QRect(column * geo.c, int(baseline - m.ascent()), geo.c, int(std::ceil(m.height()))), s});
                }
                break;
            }
            cs::setTextSize(g, size - 1);
        }
        centred(shown, column, baseline);
        g.setFont(own);
    }
    void atAverage(const QString& s) { cs::text(g, s, QPointF(14 * geo.c, geo.valueBaseline)); }
    void title(const char* s)
    {
        cs::setBold(g, true);
        cs::text(g, QString::fromUtf8(s), QPointF(geo.c / 2.0, 2 * geo.unit));
        cs::setBold(g, false);
    }
    // Lines broken at blanks (a word wider than the width on its own line).
    QStringList wrapLines(const QString& s, double width) const
    {
        const QFontMetricsF m(g.font(), g.device());
        QStringList lines;
        QString line;
        for (const QString& word : s.split(u' ')) {
            const QString candidate = line.isEmpty() ? word : line + u' ' + word;
            if (!line.isEmpty() && m.horizontalAdvance(candidate) > width) {
                lines << line;
                line = word;
            } else {
                line = candidate;
            }
        }
        lines << line;
        return lines;
    }
    // The company name in the columns left of the years, from `baseline` down. A name whose
    // lines would run below the panel moves up, as far as the title band; one that still does
    // not fit, or has a word wider than the columns, is drawn smaller until it fits.
    void companyName(const QString& s, int size, double baseline, double width)
    {
        const double right = kFirstYearColumn * geo.c - 3;
        width = std::min(width, right - 5);
        const double top = geo.upperBand + 2;
        const double bottom = geo.H - 2;
        QStringList lines;
        for (;; --size) {
            cs::setTextSize(g, size);
            const QFontMetricsF m(g.font(), g.device());
            lines = wrapLines(s, width);
            double widest = 0;
            for (const QString& l : lines)
                widest = std::max(widest, m.horizontalAdvance(l));
            const double first = std::max(top + m.ascent(),
                                          std::min(baseline, bottom - m.descent() - (lines.size() - 1) * m.lineSpacing()));
            const bool fits = widest <= width && first + (lines.size() - 1) * m.lineSpacing() + m.descent() <= bottom;
            if (fits || size <= kSmallestName) {
                for (int i = 0; i < lines.size(); ++i)
                    cs::text(g, lines[i], QPointF(5, first + i * m.lineSpacing()));
                return;
            }
        }
    }
};

QString average(double sum) { return numtext::fmt(sum / kLatestFive, QStringLiteral("-#.00")); }

// Charts 1 and 2: a row of the management table as the Analysis tab shows it.
void section2Chart(Panel& p, const FormView& form, int row)
{
    double sum = 0;
    int counted = 0;
    for (int i = kYears - 1; i >= kYears - kLatestFive; --i) {
        const QString t = form.cell(kSection2, row, i);
        if (t == QLatin1String("NMF"))
            continue;
        sum += numtext::num(t);
        ++counted;
    }
    if (counted > 0)
        p.atAverage(average(sum));
    for (int i = 0; i < kYears; ++i)
        p.figure(form.cell(kSection2, row, i), kFirstYearColumn + i, p.geo.valueBaseline);
}

void debtChart(Panel& p, const SSGRecord& rec)
{
    const QString mask = QStringLiteral("#.0");
    for (int i = 0; i < kYears; ++i)
        if (numtext::fmt(numtext::num(rec.annual(R::AnnualDebt, i)), mask).size() > 5)
            cs::setTextSize(p.g, 14);
    double sum = 0;
    for (int i = 0; i < kYears; ++i) {
        const double v = numtext::num(rec.annual(R::AnnualDebt, i));
        if (i >= kLatestFive)
            sum += v;
        const QString t = numtext::fmt(v, mask);
        if (t.size() > 7)
            cs::setTextSize(p.g, 13);
        p.figure(t, kFirstYearColumn + i, p.geo.valueBaseline);
    }
    cs::setTextSize(p.g, 16);
    p.atAverage(average(sum));
}

void debtToEquityChart(Panel& p, const SSGRecord& rec)
{
    double sum = 0;
    for (int i = 0; i < kYears; ++i) {
        const QString debt = rec.annual(R::AnnualDebt, i);
        if (debt.isEmpty())
            continue;
        const double equity =
            numtext::num(rec.annual(R::AnnualSharesOutstanding, i)) * numtext::num(rec.annual(R::AnnualBookValue, i));
        // A year without equity shows "NMF" and stays out of the average.
        const numtext::Guarded ratio = numtext::safeDiv(numtext::num(debt) * 100, equity);
        p.figure(numtext::fmt(ratio, QStringLiteral("-#.00")), kFirstYearColumn + i, p.geo.valueBaseline);
        if (ratio && i >= kLatestFive)
            sum += ratio.value;
    }
    cs::setTextSize(p.g, 16);
    p.atAverage(average(sum));
}

// "NA" when price and earnings are both missing; "NMF" for a price without earnings.
QString peText(double price, double eps)
{
    if (eps == 0)
        return price == 0 ? QStringLiteral("NA") : QStringLiteral("NMF");
    return numtext::fmt(price / eps, QStringLiteral("#.00"));
}

void peChart(Panel& p, const SSGRecord& rec)
{
    // Two rows share the value band under the years, each in a size that fits its half, so
    // the high figures stay below the year row's line.
    const int rowHeight = std::max(1, (p.geo.H - p.geo.lowerBand) / 2);
    cs::setFont(p.g, kFont, std::clamp(rowHeight - 4, 8, 16), false);
    const QFontMetricsF m(p.g.font(), p.g.device());
    const auto baseline = [&](int row) {
        return p.geo.lowerBand + row * rowHeight + (rowHeight + m.ascent() - m.descent()) / 2.0;
    };
    for (int i = 0; i < kYears; ++i) {
        const double eps = numtext::num(rec.annual(R::AnnualEPS, i));
        cs::setColor(p.g, kHighPE);
        p.figure(peText(numtext::num(rec.annual(R::AnnualHighPrice, i)), eps), kFirstYearColumn + i, baseline(0));
        cs::setColor(p.g, kLowPE);
        p.figure(peText(numtext::num(rec.annual(R::AnnualLowPrice, i)), eps), kFirstYearColumn + i, baseline(1));
    }
    const double x = 13 * p.geo.c + 8;
    cs::setColor(p.g, kHighPE);
    cs::text(p.g, QStringLiteral("High PE"), QPointF(x, baseline(0)));
    cs::setColor(p.g, kLowPE);
    cs::text(p.g, QStringLiteral("Low PE "), QPointF(x, baseline(1)));
}

} // namespace

FigureTips::FigureTips(QWidget* panel) : QObject(panel)
{
    setObjectName(QStringLiteral("FigureTips"));
    panel->installEventFilter(this);
}

FigureTips& FigureTips::of(QWidget* panel)
{
    if (auto* tips = panel->findChild<FigureTips*>(QStringLiteral("FigureTips"), Qt::FindDirectChildrenOnly))
        return *tips;
    return *new FigureTips(panel);
}

QString FigureTips::tipAt(QPoint at) const
{
    for (const GraphInfoCut& c : m_cut)
        if (c.where.contains(at))
            return c.text;
    return {};
}

bool FigureTips::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        if (const QString tip = tipAt(help->pos()); !tip.isEmpty()) {
            QToolTip::showText(help->globalPos(), tip, static_cast<QWidget*>(watched));
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void DrawGraphInfo(QPainter& g, int width, int height, const SSGRecord& ssgdata, const FormView& form,
                   qint64 Chartselected, std::vector<GraphInfoCut>* cut)
{
    Panel p{g, Geometry(width, height), cut};
    const Geometry& geo = p.geo;
    g.save();
    g.setRenderHint(QPainter::Antialiasing, false);
    g.fillRect(QRect(0, 0, width, height), kWhite);

    g.setPen(Qt::NoPen);
    g.setBrush(kTitleBand);
    g.drawRoundedRect(QRectF(0, 0, width, geo.upperBand), 5, 5);
    g.setBrush(Qt::NoBrush);
    g.fillRect(QRect(8 * geo.c, geo.lowerBand, 5 * geo.c, height - geo.lowerBand), kLatestYears);

    g.setPen(QPen(kGrid, 1));
    g.drawRoundedRect(QRectF(0, 0, width - 1, height - 1), 5, 5);
    g.drawLine(0, geo.lowerBand, width, geo.lowerBand);
    g.drawLine(0, geo.upperBand, width, geo.upperBand);
    for (int k = kFirstYearColumn; k <= 13; ++k)
        g.drawLine(k * geo.c, geo.upperBand, k * geo.c, height);

    cs::setColor(g, kBlack);
    cs::setFont(g, kFont, 16, true);
    const int yearBaseline = 5 * geo.unit;
    p.centred(QStringLiteral("5 Year Average"), 14, yearBaseline);
    const int lastYear = int(numtext::num(ssgdata.line(R::LastFiscalYear)));
    for (int i = 0; i < kYears; ++i)
        p.centred(QString::number(lastYear - 9 + i), kFirstYearColumn + i, yearBaseline);

    cs::setBold(g, false);
    const QString name = form.text(QStringLiteral("efCompanyName"));
    if (name.size() >= 20)
        p.companyName(name, 12, geo.valueBaseline - 5, 2 * geo.c + 36);
    else
        p.companyName(name, 16, geo.valueBaseline, 2 * geo.c + 35);

    cs::setTextSize(g, 16);
    switch (Chartselected) {
    case 1:
        p.title("Return on Equity (%)  -  (Percent Earned on Capital)");
        section2Chart(p, form, 1);
        break;
    case 2:
        p.title("Percent Pretax Profit (%)");
        section2Chart(p, form, 0);
        break;
    case 3:
        p.title("Long-Term Debt  ($ Millions)");
        debtChart(p, ssgdata);
        break;
    case 4:
        p.title("Long Term Debt to Shareholders' Equity (%)");
        debtToEquityChart(p, ssgdata);
        break;
    case 5:
        p.title("High PE Ratios & Low PE Ratios");
        peChart(p, ssgdata);
        break;
    default:
        break;
    }
    g.restore();
}

void GraphInfo_Paint(RatioChartsContext& c, QPainter& g, int width, int height)
{
    if (width <= 0 || height <= 0)
        return;
    c.state.mypic = QImage(width, height, QImage::Format_ARGB32_Premultiplied);
    std::vector<GraphInfoCut> cut;
    {
        QPainter pic(&c.state.mypic);
        DrawGraphInfo(pic, width, height, c.ssgdata, c.form, c.state.Chartselected, &cut);
    }
    g.drawImage(QRect(0, 0, width, height), c.state.mypic);
    if (auto* panel = c.controls.find<QWidget>(QStringLiteral("GraphInfo")))
        FigureTips::of(panel).show(std::move(cut));
}
