// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The x/y line-chart control: a list of series drawn with one common scale, axes, tick
// captions, a captions box, a title and a hover label for the point under the mouse.
// The chart paints into an off-screen picture; render() or grab() draws it without a window.

#include "engine/core/dataset.h"
#include "controls/chart/graphnode.h"

#include <QImage>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <vector>

class QPainter;

class GraphCanvas : public QWidget {
    Q_OBJECT
public:
    explicit GraphCanvas(QWidget* parent = nullptr);

    // Owner's handlers; an empty handler or an empty text leaves the chart's own default text.
    std::function<QString(double value, bool flag)> FormatValue;
    std::function<QString(double value, bool flag)> FormatXvalue;
    std::function<void(QPainter& g)> Paint;

    // Public state
    QImage buffer;
    bool PRTgrapher = false;
    QStringList prtlabels;   // 17 texts, indexes 0 to 16
    int tickMarks = 0;
    int yposition = 0;

    // Canvas events (the Qt overrides forward to these)
    virtual void Event_MouseExit();
    virtual void Event_MouseMove(int X, int Y);
    virtual void Event_Open();
    virtual void Event_Paint(QPainter& g);

    virtual void addSet(const DataSetPtr& set);
    virtual QColor axisColor() const;
    virtual void axisColor(const QColor& value);
    virtual QVariantMap dictValue() const;
    virtual void drawSet(const DataSet& series, QPainter& g, bool longest);
    virtual void drawSet(const DataSet& series, QPainter& g, double ymin, double ymax, double xmin, double xmax,
                         int count, bool longest);
    virtual void forceUpdate();
    virtual QImage getPicture() const;
    virtual std::vector<DataSetPtr>& getSets();
    virtual QString graphName() const;
    virtual void graphName(const QString& value);
    virtual QColor labelColor() const;
    virtual void labelColor(const QColor& value);
    // Reads a chart saved by save(); false when there is no file or it cannot be read.
    // A form that lacks a key throws DictError, keeping what was applied before it.
    virtual bool load(const QString& path);
    virtual int mapx(float value, int length, float low, float high, int origin) const;
    virtual int mapy(float value, int length, float low, float high, int origin) const;
    virtual int maxCount() const;
    // Throws std::out_of_range for an index outside the list (nothing changes then).
    virtual void removeSet(int index);
    using QWidget::repaint;
    virtual void repaint(QPainter& g);
    virtual void reset();
    virtual bool save(const QString& path) const;
    virtual bool showCaptions() const;
    virtual void showCaptions(bool value);
    virtual bool showZero() const;
    virtual void showZero(bool value);
    virtual QString xLabel() const;
    virtual void xLabel(const QString& value);
    virtual QString yLabel() const;
    virtual void yLabel(const QString& value);

    // The fixed layout of one series call, from the text metrics it measured.
    struct Layout {
        int b = 0;            // x-label margin
        int l = 0;            // y-label margin
        double w = 0;         // x of the y axis
        double colStep = 0;
        double firstCol = 0;
        double rowStep = 0;
        double bottomRow = 0;
        int xOrigin = 0, xSpan = 0;
        int yOrigin = 0, ySpan = 0;
    };
    // entryAscent: ascent of the font the call found; rowAscent: ascent when the rows are laid out;
    // extremeWidth: width of the wider formatted y extreme.
    static Layout seriesLayout(int controlWidth, int controlHeight, int count, double entryAscent,
                               double rowAscent, double extremeWidth, bool hasXLabel, bool hasYLabel);
    // Whether tick position k of count carries captions, for a chart aiming at tickMarks captions.
    static std::vector<int> captionedPositions(int count, int tickMarks);

    // A round y scale: the step is 1, 2, 2.5 or 5 times a power of ten, giving about `aim`
    // steps, and the ends are whole steps around [low, high].
    struct RoundScale {
        double low = 0, high = 1, step = 1;
        int steps() const;
    };
    static RoundScale roundScale(double low, double high, int aim = 6);

    // How much larger than designed the chart's text is drawn: the share by which its elastic
    // window has grown, as the window's other text grows; 1 outside such a window.
    double textScale() const;
    // Where the captions box was drawn at the last paint (empty when none).
    QRect captionsBox() const { return _captionsBox; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QString yText(double value);
    QString xText(double value);
    QString prtLabel(double index) const;
    int px(int size) const;
    QRect placeCaptions(const QSize& box, int offset, const std::vector<size_t>& seriesEnds) const;

    std::vector<DataSetPtr> data;
    int maxItems = 0;
    std::vector<GraphNodePtr> nodes;
    GraphNodePtr overNode;
    int ox = -1;
    int oy = -1;
    QColor _axisColor = Qt::black;
    QString _graphName;
    QColor _labelColor = Qt::black;
    bool _showCaptions = true;
    bool _showZero = false;
    QString _xLabel;
    QString _yLabel;
    double _scale = 1.0;     // text scale of the paint in progress
    int _plotBottom = 0;     // y of the x axis, recorded by the longest series
    QRect _captionsBox;
};
