// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/chart/graphcanvas.h"
#include "controls/kinds/drawncontrol.h"

#include "controls/chart/surface.h"
#include "controls/elastic/elasticwindow.h"
#include "engine/core/numtext.h"

#include <QDataStream>
#include <QFile>
#include <QMouseEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QSaveFile>
#include <algorithm>
#include <climits>
#include <cmath>
#include <numbers>

namespace cs = chartsurface;

namespace {

const char* const kFont = "Arial";
const quint32 kFileMagic = 0x4B565247; // "KVRG"
// load() accepts this number alone, so a change to what save() writes needs a new one, or older
// files would be read wrongly.
const quint32 kFileVersion = 1;
const qint64 kMaxFileSize = 16 * 1024 * 1024;

// Pictures hold 1 to 32767 pixels per side.
int pictureSide(int n) { return std::clamp(n, 1, 32767); }

bool blank(const QString& s) { return s.trimmed().isEmpty(); }

// Far outside any picture, yet safely inside an int.
constexpr double kCoordLimit = 1e7;

// Scales the value's distance from low to pixels and steps that far from origin, rightwards or
// down for +1 and up for -1. With length 200 and the range 10 to 20, the value 15 lies 100 pixels
// away: from origin 250 that is 350 for x and 150 for y.
int mapCoord(float value, int length, float low, float high, int origin, int direction)
{
    const float diff = high - low;
    // A range without width (or a value that is not a number) has no place on the axis but its origin.
    if (!std::isfinite(diff) || diff == 0.0f || !std::isfinite(value) || !std::isfinite(low))
        return origin;
    const float scale = float(double(length) / double(diff));
    const float offset = (value - low) * scale;
    if (!std::isfinite(offset))
        return origin;
    const double r = double(origin) + direction * double(offset);
    // The clamp comes before the cast because converting a double that does not fit an int is
    // undefined.
    return int(std::trunc(std::clamp(r, -kCoordLimit, kCoordLimit)));
}

} // namespace

GraphCanvas::GraphCanvas(QWidget* parent) : QWidget(parent)
{
    // Seventeen empty texts, so that a period chart has entries to look up before its labels are
    // set.
    for (int i = 0; i <= 16; ++i)
        prtlabels << QString();
    // Without tracking, Qt reports moves only while a button is held, and the hover labels would
    // not appear.
    setMouseTracking(true);
    // Tells Qt not to clear the background first. This relies on Event_Paint covering the control
    // with the buffer picture.
    setAttribute(Qt::WA_OpaquePaintEvent);
    SetDrawnPicture(this, QAccessible::Chart);
    Event_Open();
}

void GraphCanvas::Event_Open()
{
    // The side is clamped because a QImage with a side of 0 is null and cannot be painted on.
    buffer = QImage(pictureSide(width()), pictureSide(height()), QImage::Format_ARGB32_Premultiplied);
    buffer.fill(Qt::white);
    ox = -1;
    oy = -1;
    _showCaptions = true;
    _showZero = false;
    forceUpdate();
}

// ---- model ----

void GraphCanvas::addSet(const DataSetPtr& set)
{
    // A null set is dropped. There is no repaint here, so a caller adding several sets calls
    // forceUpdate() once at the end, as load() does.
    if (set)
        data.push_back(set);
}

void GraphCanvas::removeSet(int index)
{
    // The sign is tested first, since a negative index cast to size_t would turn into a huge
    // number.
    if (index < 0 || size_t(index) >= data.size())
        throw std::out_of_range("removeSet: no series at that index");
    data.erase(data.begin() + index);
    forceUpdate();
}

std::vector<DataSetPtr>& GraphCanvas::getSets() { return data; }
int GraphCanvas::maxCount() const { return maxItems; }

void GraphCanvas::reset()
{
    // Drops the series and the three texts; colours, tick marks and the caption and zero switches
    // keep their values.
    data.clear();
    xLabel(QString());
    yLabel(QString());
    graphName(QString());
    forceUpdate();
}

// The call is qualified because this class's own repaint(QPainter&) hides the QWidget one.
void GraphCanvas::forceUpdate()
{
    // At once, not deferred; a hidden control has nothing to show yet.
    QWidget::repaint();
}

QImage GraphCanvas::getPicture() const { return buffer; }

QColor GraphCanvas::axisColor() const { return _axisColor; }
void GraphCanvas::axisColor(const QColor& value) { _axisColor = value; forceUpdate(); }
QString GraphCanvas::graphName() const { return _graphName; }
void GraphCanvas::graphName(const QString& value) { _graphName = value; forceUpdate(); }
QColor GraphCanvas::labelColor() const { return _labelColor; }
void GraphCanvas::labelColor(const QColor& value) { _labelColor = value; forceUpdate(); }
bool GraphCanvas::showCaptions() const { return _showCaptions; }
void GraphCanvas::showCaptions(bool value) { _showCaptions = value; forceUpdate(); }
bool GraphCanvas::showZero() const { return _showZero; }
void GraphCanvas::showZero(bool value) { _showZero = value; forceUpdate(); }
QString GraphCanvas::xLabel() const { return _xLabel; }
void GraphCanvas::xLabel(const QString& value) { _xLabel = value; forceUpdate(); }
QString GraphCanvas::yLabel() const { return _yLabel; }
void GraphCanvas::yLabel(const QString& value) { _yLabel = value; forceUpdate(); }

QVariantMap GraphCanvas::dictValue() const
{
    // The index is the key as text. The map sorts such keys as text, "10" before "2", so load()
    // looks them up by number to get the drawing order back.
    QVariantMap sets;
    for (size_t i = 0; i < data.size(); ++i)
        if (data[i])
            sets.insert(QString::number(i), data[i]->dictValue());
    QVariantMap d;
    d.insert("objType", QStringLiteral("graphCanvas"));
    d.insert("axesColor", axisColor());
    d.insert("labelColor", labelColor());
    d.insert("graphName", graphName());
    d.insert("xlabel", xLabel());
    d.insert("ylabel", yLabel());
    d.insert("tickMarks", qint64(tickMarks));
    d.insert("sets", sets);
    return d;
}

bool GraphCanvas::save(const QString& path) const
{
    if (path.isEmpty())
        return false;
    // QSaveFile writes beside the target and swaps it in at commit(), so every early return leaves
    // an existing file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QDataStream out(&file);
    // Fixes the stream format so that files stay readable under a later Qt; load() must set the
    // same one.
    out.setVersion(QDataStream::Qt_6_0);
    out << kFileMagic << kFileVersion << dictValue();
    if (out.status() != QDataStream::Ok)
        return false;
    return file.commit();
}

bool GraphCanvas::load(const QString& path)
{
    if (path.isEmpty())
        return false;
    QFile file(path);
    // The size limit is checked before anything is read, so an oversized file costs no memory.
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxFileSize)
        return false;
    QDataStream in(&file);
    in.setVersion(QDataStream::Qt_6_0);
    quint32 magic = 0, version = 0;
    QVariantMap form;
    in >> magic >> version;
    // Checked before the form is read, so a file of another kind is not decoded as a map.
    if (magic != kFileMagic || version != kFileVersion)
        return false;
    in >> form;
    // Nothing on the chart has been touched up to here: a failed load leaves the present one in
    // place.
    if (in.status() != QDataStream::Ok)
        return false;

    axisColor(dictform::color(form, "axesColor"));
    labelColor(dictform::color(form, "labelColor"));
    graphName(dictform::string(form, "graphName"));
    xLabel(dictform::string(form, "xlabel"));
    yLabel(dictform::string(form, "ylabel"));
    // Stored as 64 bits, so it is brought into the range of int before the cast.
    tickMarks = int(std::clamp<qint64>(dictform::integer(form, "tickMarks"), INT_MIN, INT_MAX));
    const QVariantMap sets = dictform::dict(form, "sets");
    data.clear();
    for (int i = 0; i < int(sets.size()); ++i)
        addSet(std::make_shared<DataSet>(dictform::dict(sets, QString::number(i))));
    forceUpdate();
    return true;
}

// ---- mapping and layout ----

int GraphCanvas::mapx(float value, int length, float low, float high, int origin) const
{
    return mapCoord(value, length, low, high, origin, +1);
}

int GraphCanvas::mapy(float value, int length, float low, float high, int origin) const
{
    return mapCoord(value, length, low, high, origin, -1);
}

// Shares the area out so that the last column ends 20 pixels from the right and the top row lies
// at 40. With Wc 400, H 300, ten positions, ascents 10 and 12, extreme width 25 and both labels: b
// is 12, l 18, w 58, colStep 32.2, firstCol 90.2, rowStep 22.4 and bottomRow 241.6. The last
// column is then 90.2 + 9 * 32.2 = 380 and the top row 241.6 - 9 * 22.4 = 40.
GraphCanvas::Layout GraphCanvas::seriesLayout(int Wc, int H, int count, double entryAscent, double rowAscent,
                                              double extremeWidth, bool hasXLabel, bool hasYLabel)
{
    // Keeps the two divisions by n valid for an empty chart.
    const int n = std::max(1, count);
    Layout L;
    L.b = hasXLabel ? int(entryAscent + 2) : 0;
    L.l = hasYLabel ? int(entryAscent + 8) : 0;
    L.w = extremeWidth + 15 + L.l;
    L.colStep = (Wc - L.w - 20) / n;
    L.firstCol = L.w + L.colStep;
    L.rowStep = (H - 2 * rowAscent - 40 - L.b) / n;
    L.bottomRow = H - 2 * rowAscent - L.rowStep - L.b;
    L.xOrigin = int(L.firstCol);
    L.xSpan = int(Wc - 20 - L.firstCol);
    L.yOrigin = int(L.bottomRow);
    L.ySpan = int(L.bottomRow - 40);
    return L;
}

// Positions count from 1. The step is count / tickMarks rounded up, and the last position is added
// even off the step: 12 positions with tickMarks 4 give step 3 and the captions 1, 4, 7, 10, 12.
std::vector<int> GraphCanvas::captionedPositions(int count, int tickMarks)
{
    std::vector<int> out;
    // No aim (tickMarks below 1) captions only the ends.
    const long long step = tickMarks >= 1 ? (count + tickMarks - 1) / tickMarks : 0;
    long long next = 1;
    for (int k = 1; k <= count; ++k) {
        if (k == next || k == 1 || k == count) {
            out.push_back(k);
            if (step > 0 && k == next)
                next += step;
        }
    }
    return out;
}

QString GraphCanvas::yText(double value)
{
    // The callback is optional; when it is not set or returns an empty text, the plain number is
    // shown.
    QString t = FormatValue ? FormatValue(value, true) : QString();
    return t.isEmpty() ? numtext::fmt(value, "-#.##") : t;
}

QString GraphCanvas::xText(double value)
{
    QString t = FormatXvalue ? FormatXvalue(value, false) : QString();
    return t.isEmpty() ? numtext::fmt(value, "-#") : t;
}

// Finds the smallest step of 1, 2, 2.5, 5 or 10 times a power of ten that covers the range in
// about aim steps, then widens both ends to whole steps. For 3 to 47 with aim 5, raw is 8.8 and
// power 1, so the step is 10 and the scale runs from 0 to 50.
GraphCanvas::RoundScale GraphCanvas::roundScale(double low, double high, int aim)
{
    // Gives a default RoundScale when an end is not finite, since no step can be worked out from
    // it.
    if (!std::isfinite(low) || !std::isfinite(high))
        return {};
    // The ends can arrive reversed: a flat series at -5 reaches here as -5 to -10, because
    // repaint() doubles the single value.
    if (low > high)
        std::swap(low, high);
    double range = high - low;
    // A range of no width takes the size of the value itself, at least 1, so that the logarithm
    // below gets a positive number.
    if (range <= 0)
        range = std::max(std::abs(high), 1.0);
    const double raw = range / std::max(1, aim);
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    // Stands when none of the four multiples reaches raw, as with 8.8 above.
    double step = 10 * power;
    for (double m : {1.0, 2.0, 2.5, 5.0})
        if (m * power >= raw * (1 - 1e-9)) {
            step = m * power;
            break;
        }
    // A hair of tolerance keeps a value that is a whole step from opening one more step.
    RoundScale r;
    r.step = step;
    r.low = std::floor(low / step + 1e-9) * step;
    r.high = std::ceil(high / step - 1e-9) * step;
    // Guarantees at least one step, so that the axis has a width to map onto.
    if (r.high <= r.low)
        r.high = r.low + step;
    return r;
}

int GraphCanvas::RoundScale::steps() const
{
    // Rounded, not cut, because the quotient of two doubles may fall just under the whole number,
    // such as 4.9999999.
    return step > 0 ? int(std::lround((high - low) / step)) : 0;
}

double GraphCanvas::textScale() const
{
    const auto* w = qobject_cast<const ElasticWindow*>(window());
    // Until the window has opened with a known starting size there is nothing to scale against, so
    // text keeps its plain size.
    if (!w || !w->HasOpened() || w->InitialWidth() <= 0 || w->InitialHeight() <= 0)
        return 1.0;
    // In whole percent, as the window scales the text of its other controls.
    return std::max<qint64>(1, w->FontScale()) / 100.0;
}

// Font size at the current scale, cut to whole pixels: px(12) at 1.25 gives 15. The lower bound
// matters because Qt rejects pixel sizes of 0. _scale is set at the start of each frame.
int GraphCanvas::px(int size) const { return std::max(1, int(size * _scale)); }

QString GraphCanvas::prtLabel(double index) const
{
    // An index outside the texts shows no text.
    if (!std::isfinite(index) || index < 0 || index >= prtlabels.size())
        return QString();
    // A fraction is cut off, so index 3.9 shows entry 3.
    return prtlabels.at(int(index));
}

// ---- series drawing ----

void GraphCanvas::drawSet(const DataSet& series, QPainter& g, bool longest)
{
    // Returns before the minimum and maximum of a series without points are asked for.
    if (series.count() == 0)
        return;
    drawSet(series, g, series.miny(), series.maxy(), series.minx(), series.maxx(), series.count(), longest);
}

// Draws one series onto axes shared by all: the ranges and count come from the caller, not from S.
// The first pass of the loop works out the layout and, for the longest series alone, draws the
// frame. Each pass then adds that column's ticks and captions, the line from the previous point,
// and a node that the hover code searches later.
void GraphCanvas::drawSet(const DataSet& S, QPainter& g, double ymin, double ymax, double xmin, double xmax,
                          int count, bool longest)
{
    const int n = S.count();
    const int H = height();
    const int Wc = width();
    const int positions = std::max(1, count);
    Layout L;
    // Indexed by position from 1, hence larger than the number of positions.
    std::vector<char> captioned(size_t(positions) + 2, 0);
    double ycap = 0, xcap = 0, rowPos = 0, colPos = 0;
    // Value between neighbouring rows: 5 positions over 0 to 20 give 5. A single position has no
    // neighbour, and the test avoids dividing by 0.
    const double yStep = positions > 1 ? (ymax - ymin) / (positions - 1) : 0.0;
    // Period charts step their y axis in round numbers rather than one step per point.
    const bool roundSteps = PRTgrapher;
    const RoundScale rs = roundScale(ymin, ymax);
    // The points, the zero line and the tick marks must all use these ends; mixing them with ymin
    // and ymax would shift the points against the axis.
    const double ylo = roundSteps ? rs.low : ymin;
    const double yhi = roundSteps ? rs.high : ymax;
    auto roundTick = [&](int k) {
        const double v = rs.low + k * rs.step;
        // Adding up steps may leave a tiny remainder where 0 is meant; snapping it keeps the label
        // a plain 0.
        return std::abs(v) < rs.step * 1e-9 ? 0.0 : v;
    };
    const double xStep = positions > 1 ? (xmax - xmin) / (positions - 1) : 0.0;
    QPointF prev;

    for (int i = 0; i < n; ++i) {
        if (i == 0) {
            const bool hasX = !blank(xLabel());
            const bool hasY = !blank(yLabel());
            const double entryAscent = cs::ascent(g);
            // The left margin must hold the widest y label. Round ticks can be wider than the two
            // extremes, so they are measured as well.
            double extremeWidth = std::max(cs::textWidth(g, numtext::fmt(ymin, "-#.##")),
                                           cs::textWidth(g, numtext::fmt(ymax, "-#.##")));
            if (roundSteps)
                for (int k = 0; k <= rs.steps(); ++k)
                    extremeWidth = std::max(extremeWidth, cs::textWidth(g, yText(roundTick(k))));
            // w, b and l come from the entry font; the rows from the font the frame leaves.
            L = seriesLayout(Wc, H, positions, entryAscent, entryAscent, extremeWidth, hasX, hasY);
            const int b = L.b;
            const double w = L.w;
            // Kept for placeCaptions(), which needs the left edge of the plot after the series are
            // drawn.
            yposition = int(w);

            // One series draws the frame, so that axes and captions are not painted again for each
            // of the others.
            if (longest) {
                cs::setColor(g, axisColor());
                cs::setTextSize(g, px(12));
                cs::setBold(g, true);
                cs::setPenSize(g, 2);
                const double A = cs::ascent(g);
                // The height of the x axis; the captions box is kept above it.
                _plotBottom = int(H - 2 * A - b);
                cs::line(g, QPointF(w, 0), QPointF(w, H - 2 * A - b));
                cs::line(g, QPointF(w, H - 2 * A - b), QPointF(g.device()->width(), H - 2 * A - b));
                for (int k : captionedPositions(positions, tickMarks))
                    captioned[size_t(k)] = 1;
                if (hasX) {
                    cs::setColor(g, labelColor());
                    cs::text(g, xLabel(), QPointF(Wc / 2.0 - cs::textWidth(g, xLabel()) / 2, H - A + 7));
                }
                if (hasY) {
                    // Reads bottom to top along the left edge, centred on half the height.
                    g.save();
                    // Moves the origin to the label's place before turning by about 270 degrees,
                    // so that the text can be centred on x = 0. The save and restore around it
                    // keep the turn away from the rest of the drawing.
                    g.translate(A / 2 + 7, H / 2.0);
                    g.rotate(4.712384999999999 * 180.0 / std::numbers::pi);
                    cs::setFont(g, g.font().family(), px(12), true);
                    g.setPen(labelColor());
                    cs::text(g, yLabel(), QPointF(-cs::textWidth(g, yLabel()) / 2, 0));
                    g.restore();
                }
                cs::setBold(g, false);
                cs::setTextSize(g, px(12));
            }

            // Worked out again because the frame has changed the font; the rows depend on the
            // ascent in force now, while the margins keep the entry ascent.
            L = seriesLayout(Wc, H, positions, entryAscent, cs::ascent(g), extremeWidth, hasX, hasY);
            ycap = ymin;
            xcap = xmin;
            rowPos = L.bottomRow;
            colPos = L.firstCol;

            if (longest && roundSteps) {
                // The smaller tick font is put back afterwards, since the code below measures with
                // the font in force.
                const QFont before = g.font();
                cs::setTextSize(g, px(9));
                cs::setBold(g, false);
                const double A = cs::ascent(g);
                for (int k = 0; k <= rs.steps(); ++k) {
                    const double v = roundTick(k);
                    // Ticks go through the same mapping as the points, so a point at a tick's
                    // value lies level with it.
                    const int y = mapy(float(v), L.ySpan, float(ylo), float(yhi), L.yOrigin);
                    cs::setColor(g, axisColor());
                    cs::line(g, QPointF(L.w, y), QPointF(L.w + 2, y));
                    const QString yt = yText(v);
                    cs::setColor(g, labelColor());
                    cs::text(g, yt, QPointF(L.l + (L.w - L.l) / 2 - cs::textWidth(g, yt) / 2, y + A / 2));
                }
                g.setFont(before);
            }

            // Marks value 0 on both axes, a level line and an upright one, through the same
            // mapping as the points.
            if (showZero()) {
                cs::setColor(g, QColor(221, 221, 221));
                const double A = cs::ascent(g);
                const int zy = mapy(0.0f, L.ySpan, float(ylo), float(yhi), L.yOrigin);
                cs::line(g, QPointF(L.w, zy), QPointF(Wc, zy));
                const int zx = mapx(0.0f, L.xSpan, float(xmin), float(xmax), L.xOrigin);
                cs::line(g, QPointF(zx, 0), QPointF(zx, H - 2 * A - L.b));
            }
        }

        if (longest) {
            QString xt;
            if (PRTgrapher) {
                xt = prtLabel(i);
                cs::setTextSize(g, px(9));
                cs::setBold(g, false);
            } else {
                xt = xText(xcap);
                cs::setBold(g, true);
            }
            const int k = i + 1;
            // The bound covers a series with more points than positions, which would read past the
            // end.
            bool capt = k < int(captioned.size()) && captioned[size_t(k)];
            if (PRTgrapher && capt) {
                // Period labels are wider than a column: every n-th one, counted back from
                // the latest, so no two run into each other.
                double widest = 0;
                for (const QString& label : prtlabels)
                    widest = std::max(widest, cs::textWidth(g, label));
                // Columns between labels, with 4 pixels of air: a widest label of 36 and columns
                // of 15 give 40 / 15, rounded up to 3. A chart too narrow for any column width
                // skips the division.
                const int every = L.colStep > 0 ? std::max(1, int(std::ceil((widest + 4) / L.colStep))) : 1;
                // A label needs both its place from captionedPositions() and this spacing; the
                // last position gives 0 and passes.
                capt = (positions - k) % every == 0;
            }
            // Measured after the font change above, so that tick and caption fit the font in use.
            double A = cs::ascent(g);
            cs::setColor(g, axisColor());
            cs::line(g, QPointF(colPos, H - 2 * A - 2 - L.b), QPointF(colPos, H - 2 * A - L.b));
            cs::setColor(g, labelColor());
            if (capt)
                cs::text(g, xt, QPointF(colPos - cs::textWidth(g, xt) / 2, H - A + 2 - L.b));
            // With round steps the y labels were already drawn in the first pass, so the per-row
            // ticks and texts are left out.
            const QString yt = roundSteps ? QString() : yText(ycap);
            cs::setColor(g, axisColor());
            if (!roundSteps)
                cs::line(g, QPointF(L.w, rowPos), QPointF(L.w + 2, rowPos));
            cs::setColor(g, labelColor());
            if (capt && !roundSteps) {
                A = cs::ascent(g);
                cs::text(g, yt, QPointF(L.l + (L.w - L.l) / 2 - cs::textWidth(g, yt) / 2, rowPos + A / 2));
            }
            cs::setBold(g, false);
        }

        cs::setPenSize(g, 2);
        const double yv = S.yvalue(i);
        const double xv = S.xvalue(i);
        const int py = mapy(float(yv), L.ySpan, float(ylo), float(yhi), L.yOrigin);
        // From here to the end of the pass this name hides the member px(), so no font size can be
        // scaled below it.
        const int px = mapx(float(xv), L.xSpan, float(xmin), float(xmax), L.xOrigin);
        cs::setColor(g, S.getColor());
        // The first point has no predecessor to be joined to.
        if (i > 0)
            cs::line(g, prev, QPointF(px, py));
        prev = QPointF(px, py);
        const QString ytext = yText(yv);
        // For period charts the x value itself is the index into the labels, whereas the axis
        // captions go by the point's position.
        const QString xtext = PRTgrapher ? prtLabel(xv) : xText(xv);
        // The marker is 6 pixels wide, so going back 3 centres it on the point.
        auto node = std::make_shared<GraphNode>(xtext, ytext, px - 3, py - 3, 6, S.getColor());
        nodes.push_back(node);
        // These move on to the next column and row whether or not this series draws the axis.
        ycap += yStep;
        xcap += xStep;
        rowPos -= L.rowStep;
        colPos += L.colStep;
        node->paint(g);
    }
}

// ---- frame painting ----

namespace {
// Height of one legend entry in the painter's font.
double legendLine(QPainter& g)
{
    return std::ceil(QFontMetricsF(g.font(), g.device()).height());
}
} // namespace

// Paints a whole frame in a fixed order: common ranges, series, captions, the notice when nothing
// was plotted, and the title. The captions must follow the series because their place depends on
// the nodes and plot edges that drawSet() leaves behind.
void GraphCanvas::repaint(QPainter& g)
{
    // Read afresh for each frame, before the first px() call, so that a resized window gets its
    // new text size.
    _scale = textScale();
    _captionsBox = QRect();
    {
        QFont f = g.font();
        f.setFamily(kFont);
        f.setPixelSize(px(10));
        g.setFont(f);
    }
    // The hover code searches this list, so it must hold the nodes of the latest frame alone.
    nodes.clear();
    const int gw = g.device()->width();
    const int gh = g.device()->height();
    g.fillRect(QRect(0, 0, gw, gh), Qt::white);
    bool plotted = false;

    auto values = [](const DataSetPtr& s) { return s ? s->count() : 0; };
    auto nameOf = [](const DataSetPtr& s) { return s ? s->name() : QString(); };

    if (!data.empty()) {
        float ymin = 0, ymax = 0, xmin = 0, xmax = 0;
        int longestIndex = -1;
        auto take = [&](size_t i) {
            ymin = float(data[i]->miny());
            ymax = float(data[i]->maxy());
            xmin = float(data[i]->minx());
            xmax = float(data[i]->maxx());
            maxItems = data[i]->count();
            longestIndex = int(i);
        };
        // Takes each leading series that can be drawn, at least two points, and keeps the values
        // of the last one; they only seed the ranges, which the loop over all series widens.
        for (size_t i = 0; i < data.size() && values(data[i]) >= 2; ++i)
            take(i);
        // Reached when the first series is too short: the first drawable one further on supplies
        // the seed.
        if (longestIndex < 0) {
            for (size_t i = 0; i < data.size(); ++i)
                if (values(data[i]) >= 2) {
                    take(i);
                    break;
                }
        }

        float widest = float(cs::textWidth(g, nameOf(data[0])));
        for (size_t i = 0; i < data.size(); ++i) {
            const DataSetPtr& s = data[i];
            if (values(s) >= 2) {
                ymax = std::max(ymax, float(s->maxy()));
                ymin = std::min(ymin, float(s->miny()));
                xmax = std::max(xmax, float(s->maxx()));
                xmin = std::min(xmin, float(s->minx()));
                // Strictly greater, so among series of equal length the one already chosen keeps
                // drawing the frame.
                if (s->count() > maxItems) {
                    maxItems = s->count();
                    longestIndex = int(i);
                }
            }
            // Outside the test above because series too short to plot are still listed in the
            // captions.
            widest = std::max(widest, float(cs::textWidth(g, nameOf(s))));
        }

        // A single value spans from itself to its double: 7 gives 7 to 14.
        if (xmin == xmax)
            xmax = 2 * xmin;
        if (ymin == ymax)
            ymax = 2 * ymin;
        // All values 0 on an axis: give it the range 0 to 1 rather than no width.
        if (xmin == xmax)
            xmax = xmin + 1;
        // Reached with equal ends only when the value was 0, as doubling changes nothing there.
        if (ymin == ymax)
            ymax = ymin + 1;

        const int offset = blank(xLabel()) ? 0 : int(cs::ascent(g) + 4);

        std::vector<size_t> seriesEnds;   // where each plotted series' points end in `nodes`
        for (size_t i = 0; i < data.size(); ++i) {
            const DataSetPtr& s = data[i];
            if (values(s) >= 2) {
                // Every series gets the same ranges and the same number of positions, so equal
                // values fall on the same spot; a shorter series simply ends earlier.
                drawSet(*s, g, ymin, ymax, xmin, xmax, maxItems, int(i) == longestIndex);
                plotted = true;
                // An end index, not a count: series of 5 and 4 points give 5 and 9.
                seriesEnds.push_back(nodes.size());
            }
        }
        if (showCaptions()) {
            // The captions come after every series, on white, in the corner of the plot that
            // hides the fewest points; one entry per text line so they do not run together.
            cs::setTextSize(g, px(10));
            const double A = legendLine(g);
            // Rounded up to whole pixels for the placing test, so that the box tested is no
            // smaller than the one drawn. Three entries of height 12 give 3 * 12 + 10 = 46.
            const QSize size(int(std::ceil(widest + 15)), int(std::ceil(data.size() * A + 10)));
            const QRect box = placeCaptions(size, offset, seriesEnds);
            g.fillRect(QRectF(box.x(), box.y(), widest + 15, data.size() * A + 10), Qt::white);
            for (size_t i = 0; i < data.size(); ++i) {
                const DataSetPtr& s = data[i];
                // A null set keeps its line in the list, with a black mark and no name, so the
                // entries stay in step with the data.
                cs::setColor(g, s ? s->getColor() : QColor(Qt::black));
                cs::fillOval(g, box.x() + 3, box.y() + 10 + i * A - 3, 6, 6);
                cs::setColor(g, Qt::black);
                cs::drawOval(g, box.x() + 3, box.y() + 10 + i * A - 3, 6, 6);
                cs::text(g, nameOf(s), QPointF(box.x() + 11, box.y() + 10 + (i + 1) * A - 5));
            }
            cs::setColor(g, Qt::black);
            cs::drawRect(g, box.x(), box.y(), widest + 15, data.size() * A + 10);
            _captionsBox = QRect(box.topLeft(), size);
        }
    }

    // Also covers sets that are present but have fewer than two points.
    if (!plotted) {
        cs::setBold(g, true);
        const QString t = QStringLiteral("Select Graph for Display.");
        cs::setColor(g, Qt::black);
        cs::text(g, t, QPointF(gw / 2.0 - cs::textWidth(g, t) / 2, gh / 2.0));
        cs::setBold(g, false);
    }

    if (!graphName().isEmpty()) {
        cs::setBold(g, true);
        cs::setTextSize(g, px(16));
        const float tw = float(cs::textWidth(g, graphName()));
        cs::setColor(g, Qt::black);
        cs::text(g, graphName(), QPointF(width() / 2.0 - tw / 2, cs::ascent(g) + 5));
        cs::setBold(g, false);
        // Back to the size the frame started with, so the title's large font does not carry over.
        cs::setTextSize(g, px(10));
    }
}

// Tries the four corners in order, top left, top right, bottom left, bottom right, and scores what
// the box would hide in each. One hidden point and seven hidden line samples score 100007. The
// lowest score wins, and a tie goes to the earlier corner.
QRect GraphCanvas::placeCaptions(const QSize& box, int offset, const std::vector<size_t>& seriesEnds) const
{
    // Relies on yposition and _plotBottom as set by drawSet() in this frame.
    const int left = yposition + 5;
    const int right = width() - 4 - box.width();
    const int top = offset - 10;
    const int bottom = _plotBottom - 4 - box.height();
    const QPoint corners[] = {{left, top}, {right, top}, {left, bottom}, {right, bottom}};
    auto centre = [this](size_t k) { return QRectF(nodes[k]->rect()).center(); };
    QRect best;
    long long bestScore = -1;
    for (const QPoint& corner : corners) {
        const QRect r(corner, box);
        // A hidden point weighs more than any length of line under the box.
        long long score = 0;
        // Start of the current series in nodes. With ends 5 and 9 the series are nodes 0 to 4 and
        // 5 to 8.
        size_t first = 0;
        for (size_t end : seriesEnds) {
            for (size_t k = first; k < end; ++k) {
                // Grown by a pixel on each side, so a marker that just touches the box counts as
                // hidden.
                if (r.intersects(nodes[k]->rect().adjusted(-1, -1, 1, 1)))
                    score += 100000;
                // Skips the first point of a series; otherwise the last point of one would be
                // joined to the first of the next. The 15 samples between two points stand in for
                // the line.
                if (k > first)
                    for (int t = 1; t < 16; ++t) {
                        const QPointF p = centre(k - 1) + (centre(k) - centre(k - 1)) * (t / 16.0);
                        if (r.contains(p.toPoint()))
                            ++score;
                    }
            }
            first = end;
        }
        if (bestScore < 0 || score < bestScore) {
            bestScore = score;
            best = r;
        }
        // No corner can do better than hiding nothing, so the rest need no test.
        if (score == 0)
            break;
    }
    return best;
}

// Draws the frame into the buffer first and copies it to the control. The hover label and the
// Paint callback go on the control alone, so getPicture() returns the chart without them.
void GraphCanvas::Event_Paint(QPainter& g)
{
    // Made anew each time so that the picture follows the size of the control.
    buffer = QImage(pictureSide(width()), pictureSide(height()), QImage::Format_ARGB32_Premultiplied);
    {
        QPainter p(&buffer);
        repaint(p);
    }
    g.drawImage(0, 0, buffer);
    if (overNode) {
        const QImage& label = overNode->composedLabel();
        const double A = cs::ascent(g);
        // Near the right edge the label moves further left to stay in view: at width 400, ox 380
        // gives 320, while ox 200 gives 196.
        const int lx = ox > g.device()->width() - 30 ? ox - 60 : ox - 4;
        g.drawImage(QPointF(lx, oy - A - 3), label);
    }
    if (Paint)
        Paint(g);
}

// ---- hover ----

void GraphCanvas::Event_MouseMove(int X, int Y)
{
    // The pointer is shared, so the chosen node stays valid when the repaint below clears and
    // refills the list.
    overNode.reset();
    for (const GraphNodePtr& node : nodes)
        if (node->over(X, Y))
            overNode = node;
    // Stored before the repaint, which places the label by them.
    ox = X;
    oy = Y;
    if (overNode)
        QWidget::repaint();
}

void GraphCanvas::Event_MouseExit()
{
    ox = -1;
    oy = -1;
    QWidget::repaint();
}

void GraphCanvas::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    Event_Paint(p);
}

void GraphCanvas::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    Event_MouseMove(pos.x(), pos.y());
}

void GraphCanvas::leaveEvent(QEvent*)
{
    Event_MouseExit();
}
