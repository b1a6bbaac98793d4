// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the library's web roads (the record fetch, the batch update, the quote update) work on
// of the library window: the controls they show progress in and fill, the two records the window
// assembles, and what the window lends them of its own. The window owns one for its lifetime and
// hands it to the roads by reference; a reply's handler reaches it only while the window lives.

#include "engine/record/ssgrecord.h"

#include <QList>
#include <functional>

class FormLabel;
class FormListBox;
class LibraryListbox;
class LibraryWindow;
class ProgressWheel;
class QLineEdit;
class RowListView;

struct LibraryWebParts {
    // The requests' owner and the dialogs' parent; its refill after a change.
    LibraryWindow* window = nullptr;
    RowListView* StockLibrary = nullptr;
    RowListView* lbInvestments = nullptr;
    LibraryListbox* libraryList = nullptr;
    QLineEdit* efTickerSymbol = nullptr;
    FormListBox* Matchlist = nullptr;
    ProgressWheel* ProgressWheel1 = nullptr;
    FormLabel* STworking = nullptr;

    // The record the window assembles from the web for a new library stock.
    SSGRecord ssgdata;
    // The record of the window's own free-data road (quote reply, price-history table).
    SSGRecord ssgTemp;

    // The ticked rows of a list (column 0), in row order.
    QList<int> (*TickedRows)(const RowListView* list) = nullptr;
    // Rows rewritten in place: the list is sorted again by its sort column.
    std::function<void(RowListView* list)> ListRowsChanged;
};
