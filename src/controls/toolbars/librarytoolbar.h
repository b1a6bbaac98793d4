// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "controls/toolbars/toolbaritems.h"

// The library window's toolbar.
class LibraryToolbar : public KvrToolbarBase {
    Q_OBJECT
public:
    // The constructor creates the items and sets the pointers below.
    explicit LibraryToolbar(QWidget* parent = nullptr);

    // The toolbar is the parent of these actions and deletes them with itself, so the pointers
    // must not outlive it.
    QAction* NewPortfolio;
    QAction* Investment;
    QAction* DeletePortfolio;
    QAction* DeleteInvestments;
    QAction* Separator1;
    QAction* DeleteStock;
    QAction* ToolItem4;
    QAction* Analysis;
    QAction* CAR;
    QAction* PAR;
    QAction* ToolItem1;
    QAction* UpdateData;
    QAction* Web;
};
