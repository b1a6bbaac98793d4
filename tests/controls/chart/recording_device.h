// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A paint device that records what is drawn on it: lines, ellipses, rectangles and texts
// with their baselines, so tests check positions instead of pixels.

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QTextItem>
#include <memory>
#include <vector>

// QPainter calls land in an engine that stores each supported primitive in its own list, with
// geometry already mapped to device coordinates. The painter pushes pen, brush and transform
// changes through updateState, and the draw calls that follow read those cached values. The device
// owns one engine for its whole life, so records from successive painters accumulate in drawing
// order within each list.
struct RecordedLine { QLineF line; QColor color; qreal width; };
struct RecordedText { QString text; QPointF baseline; QFont font; QColor color; QTransform transform; };
struct RecordedEllipse { QRectF rect; QColor color; bool filled; };
struct RecordedRect { QRectF rect; QColor color; };

class RecordingEngine : public QPaintEngine {
public:
    // Claiming all features makes QPainter leave transforms to the engine, so every recording
    // method has to map its own coordinates.
    RecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }
    void updateState(const QPaintEngineState& s) override
    {
        // Only the parts flagged dirty are copied; the rest keep their earlier values.
        if (s.state() & DirtyPen) pen = s.pen();
        if (s.state() & DirtyBrush) brush = s.brush();
        if (s.state() & DirtyTransform) transform = s.transform();
    }
    void drawLines(const QLineF* l, int n) override
    {
        // The endpoints are mapped but the width is not: under a scale of 2, a pen of width 3 is
        // still recorded as 3.
        for (int i = 0; i < n; ++i) lines.push_back({transform.map(l[i]), pen.color(), pen.widthF()});
    }
    void drawEllipse(const QRectF& r) override
    {
        const bool filled = brush.style() != Qt::NoBrush;
        // A filled ellipse keeps the brush colour and drops its outline colour.
        ellipses.push_back({transform.mapRect(r), filled ? brush.color() : pen.color(), filled});
    }
    void drawRects(const QRectF* r, int n) override
    {
        // Filled rectangles are skipped, so the list holds outlines only.
        for (int i = 0; i < n; ++i)
            if (brush.style() == Qt::NoBrush) rects.push_back({transform.mapRect(r[i]), pen.color()});
    }
    void drawTextItem(const QPointF& p, const QTextItem& ti) override
    {
        texts.push_back({ti.text(), transform.map(p), ti.font(), pen.color(), transform});
    }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawImage(const QRectF& r, const QImage&, const QRectF&, Qt::ImageConversionFlags) override
    {
        images.push_back(transform.mapRect(r));
    }
    // Polygons and paths leave no record.
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPath(const QPainterPath&) override {}

    std::vector<RecordedLine> lines;
    std::vector<RecordedText> texts;
    std::vector<RecordedEllipse> ellipses;
    std::vector<RecordedRect> rects;
    std::vector<QRectF> images;

private:
    QPen pen;
    QBrush brush;
    QTransform transform;
};

class RecordingDevice : public QPaintDevice {
public:
    RecordingDevice(int w, int h) : m_w(w), m_h(h), engine(std::make_unique<RecordingEngine>()) {}
    QPaintEngine* paintEngine() const override { return engine.get(); }
    RecordingEngine& rec() { return *engine; }
    // Returns the first exact match or null. The pointer goes into the vector, so drawing more
    // text can invalidate it.
    const RecordedText* findText(const QString& t) const
    {
        for (const auto& x : engine->texts)
            if (x.text == t) return &x;
        return nullptr;
    }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth: return m_w;
        case PdmHeight: return m_h;
        // At 72 dpi, millimetres are pixels * 25.4 / 72, kept in integers: 720 pixels give 254.
        case PdmWidthMM: return m_w * 254 / 720;
        case PdmHeightMM: return m_h * 254 / 720;
        case PdmDepth: return 32;
        case PdmNumColors: return INT_MAX;
        case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return 72;
        case PdmDevicePixelRatio: return 1;
        // Fixed-point form of the ratio 1 above; the two must agree.
        case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
        default: return 0;
        }
    }

private:
    int m_w, m_h;
    std::unique_ptr<RecordingEngine> engine;
};
