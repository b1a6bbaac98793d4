// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The captured state of one control of an ElasticWindow: its bounds (or a line's end points) and
// its text size at capture. Every pass computes from these values, never from the control's
// present bounds, so no rounding error builds up over many resizes.
#include <QPointer>
#include <QWidget>

class ElasticWindowControl {
public:
    qint64 ControlType() const { return mControlType; }
    void SetControlType(qint64 v) { mControlType = v; }
    // For a line these hold X1, Y1, X2, Y2 instead.
    qint64 Left() const { return mLeft; }
    void SetLeft(qint64 v) { mLeft = v; }
    qint64 Top() const { return mTop; }
    void SetTop(qint64 v) { mTop = v; }
    qint64 Width() const { return mWidth; }
    void SetWidth(qint64 v) { mWidth = v; }
    qint64 Height() const { return mHeight; }
    void SetHeight(qint64 v) { mHeight = v; }
    // Points; 0 (the framework's default size) is kept as 13.
    qint64 TextSize() const { return mTextSize; }
    void SetTextSize(qint64 v) { mTextSize = v == 0 ? 13 : v; }
    bool NotARec() const { return mNotARec; }
    void SetNotARec(bool v) { mNotARec = v; }

    // The widget the record describes. Records are matched to widgets by this pointer, so a
    // control closed after the capture is skipped instead of shifting every later record.
    QPointer<QWidget> control;
    // The exact point size at capture when it is not a whole number (forms sized in pixels):
    // such a font is scaled from this value, so it survives the pass at design size unchanged.
    double fractionalPointSize = 0;

private:
    qint64 mControlType = 0;
    qint64 mLeft = 0;
    qint64 mTop = 0;
    qint64 mWidth = 0;
    qint64 mHeight = 0;
    qint64 mTextSize = 0;
    bool mNotARec = false;
};

// A control drawn as a line between two end points in content-area coordinates. Line widgets
// implement this so the window scales their end points rather than their bounds.
class ElasticLineControl {
public:
    virtual ~ElasticLineControl() = default;
    virtual QLineF LineEnds() const = 0;
    virtual void SetLineEnds(const QLineF& ends) = 0;
};
