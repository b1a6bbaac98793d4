// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Base of the resizable main windows. The controls of the window's content area (not the frame,
// the menu bar or the toolbars) are captured when the window first opens; every later size of
// the content area moves, resizes and rescales their text in proportion to that reference.
// Windows built on it place their controls in contentArea() by coordinates and use no layouts.
#include "controls/elastic/elasticwindowcontrol.h"

#include <QHash>
#include <QMainWindow>
#include <functional>
#include <vector>

namespace ElasticWindowModule {
enum ElasticWindowResizeMode { ShowWhileResizing = 1, HideWhileResizing = 2 };
}
using ElasticWindowResizeMode = ElasticWindowModule::ElasticWindowResizeMode;

class ElasticWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit ElasticWindow(QWidget* parent = nullptr);
    ~ElasticWindow() override;

    // The area whose controls follow the window; place every control here (or in its
    // containers: plain widgets, group boxes, frames, tab widget pages).
    QWidget* contentArea() const { return mContent; }
    // Sizes the window so that its content area is w x h.
    void SetContentSize(int w, int h);

    virtual void Ignore(const QString& controlName, bool flag);
    virtual bool IsBeingIgnored(const QString& controlName);
    virtual void ResetSize();
    virtual void ResizeFonts(bool resize, bool applyNow);
    virtual void ResizeMode(ElasticWindowResizeMode mode);
    virtual QString Version();

    // Where failures are reported; a modal message box unless set (tests set it).
    void SetErrorReporter(std::function<void(const QString&)> reporter) { mReporter = std::move(reporter); }
    static QString ErrorText(const QString& kind, const QString& message);

    // Kind code of a control as the capture classifies it.
    static qint64 KindOf(QWidget* control);
    static bool IsTextKind(qint64 kind);

    const std::vector<ElasticWindowControl>& Records() const { return m_aControls; }
    qint64 InitialWidth() const { return m_iInitialWidth; }
    qint64 InitialHeight() const { return m_iInitialHeight; }
    ElasticWindowResizeMode CurrentResizeMode() const { return m_Mode; }
    bool HasOpened() const { return m_bVisible; }
    // The percentage the window scales its controls' text by at its present size: the smaller
    // of its width and height against the size it opened with; 100 when fonts do not resize.
    qint64 FontScale() const;

protected:
    // The window's own events, raised after the base class's work.
    virtual void Open() {}
    virtual void Resized() {}
    virtual void Resizing() {}

    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Event_Open();
    void Event_Resized();
    void InitWin();
    void GrabAllWindowControls();
    void AddControl(QWidget* c);
    void AddBlankControl();
    void RemoveAllControls();
    void ResizeWindow(bool force);
    void ResizeHandleError(std::exception_ptr failure);
    template <typename F> void Guarded(F&& steps);
    void CollectControls(QWidget* container, std::vector<QWidget*>& out) const;
    QPoint OriginOf(QWidget* container) const;

    QWidget* mContent = nullptr;
    std::vector<ElasticWindowControl> m_aControls;
    bool m_bResizeFonts = true;
    bool m_bVisible = false;
    QHash<QString, bool> m_dictIgnore;
    qint64 m_iInitialWidth = 0;
    qint64 m_iInitialHeight = 0;
    ElasticWindowResizeMode m_Mode = ElasticWindowResizeMode(0);
    qint64 rs_WindowWidth = 0;
    qint64 rs_WindowHeight = 0;
    std::function<void(const QString&)> mReporter;
};
