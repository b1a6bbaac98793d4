// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The list windows' prints: the library window's list (the stock list of the library or of a
// portfolio, or an investment portfolio's holdings) as a table over as many pages as it needs,
// and the comparison window's table on one page.
//
// The window needs a member `QString PrinterSettings;` (its page set-up, kept for the next
// print) and its File > Print handler becomes:
//   bool LibraryWindow::_FilePrintPage_Action()
//   {
//       App* app = App::instance();
//       if (!app || !app->services().print)
//           return true;
//       LibraryPrintContext c{*app->services().print, this, PrinterSettings, *m_StockLibrary, *m_lbInvestments};
//       c.stockListShown = m_StockLibrary->isVisible();
//       c.selectedSource = m_libraryList->SelectedIndex();
//       c.selectedSourceText = <the text of the selected row of m_libraryList>;
//       c.portTotal = m_stPortTotal->text();
//       c.today = app->services().clock->today();
//       c.inform = [this, app](const QString& t) { app->dialogs().inform(t, this); };
//       PrintLibrary(c);
//       return true;
//   }
#include <QDate>
#include <QString>
#include <functional>

class FormListBox;
class RowListView;
class PrintTarget;
class QWidget;

struct LibraryPrintContext {
    PrintTarget& target;
    QWidget* parent;
    // The window's page set-up; an empty one takes the printer's defaults and keeps them.
    QString& PrinterSettings;
    const RowListView& StockLibrary;
    const RowListView& lbInvestments;
    bool stockListShown = true;   // else the holdings list is shown
    int selectedSource = 0;       // the source list's selected row, 0 the library
    QString selectedSourceText;
    QString portTotal;            // the caption of stPortTotal
    QDate today;
    std::function<void(const QString&)> inform;   // the job could not start; may be empty
};

// True when the list was printed; false when the dialog was cancelled or the job failed.
bool PrintLibrary(LibraryPrintContext& c);

// The comparison window's print of its table, for File > Print and the toolbar's PrintButton:
//   PrintComparisonTable(*app->services().print, this, PrinterSettings, *lbCAR,
//                        [this, app](const QString& t) { app->dialogs().inform(t, this); }, windowTitle());
// Like the library's print it keeps the printer's defaults as the window's page set-up when it
// has none, then prints the table on one page with today's date and the comparison colour.
// `jobName` names the print job.
bool PrintComparisonTable(PrintTarget& target, QWidget* parent, QString& PrinterSettings, const FormListBox& lbCAR,
                          const std::function<void(const QString&)>& inform, const QString& jobName);
