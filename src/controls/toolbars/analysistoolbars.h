// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "controls/toolbars/toolbaritems.h"

// The analysis window's toolbar.
class KVRtoolbar : public KvrToolbarBase {
    Q_OBJECT
public:
    explicit KVRtoolbar(QWidget* parent = nullptr);
    QAction* QuoteButton;
    QAction* WebButton;
    QAction* ToolItem3;
    QAction* PrintButton;
};

// The Portfolio Analysis Review window's toolbar.
class PARtoolbar : public KvrToolbarBase {
    Q_OBJECT
public:
    explicit PARtoolbar(QWidget* parent = nullptr);
    QAction* ColumnKey;
    QAction* ToolItem2;
    QAction* Print;
};

// The Stock Comparison window's toolbar; its first state is that of edit mode.
class CARtoolbar : public KvrToolbarBase {
    Q_OBJECT
public:
    explicit CARtoolbar(QWidget* parent = nullptr);
    QAction* EditButton;
    QAction* PaintButton;
    QAction* ToolItem3;
    QAction* PrintButton;
};
