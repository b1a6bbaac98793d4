// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Printing of the review and comparison windows: the print job with the window's own page
// set-up, the page set-up command, and the review's landscape form and rows.
//
// A window's page set-up is kept as text, "<page size key>;portrait|landscape"; an empty text
// means none yet.
#include <QRgb>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>

class Dialogs;
class PrintSurface;
class PrintTarget;
class QWidget;

namespace review {

// The Preferences command of both windows: a new preferences window, shown without waiting.
void OpenPreferencesWindow();

// The print command: a set-up (landscape when asked), kept in `settings` on the first print and
// loaded from it on later ones; the print dialog; then `draw` on the job's first page. False
// when the dialog was cancelled or the job could not start (`inform` is told then). `jobName`
// names the job.
bool RunPrintJob(PrintTarget& target, QString& settings, bool landscape, QWidget* parent,
                 const std::function<void(PrintSurface&)>& draw, const std::function<void(const QString&)>& inform,
                 const QString& jobName);

// Page setup: the landscape reminder, then the set-up dialog from the defaults; a confirmed
// dialog is kept in `settings`, a cancelled one leaves it.
void RunPageSetup(PrintTarget& target, Dialogs& dialogs, QString& settings, QWidget* parent);
inline const QString kPageSetupReminder = QStringLiteral("Set page to landscape with 0.5 inch margins.");

// Today in the short date form, for the forms' date line.
QString PrintDate();

// Draws `text` from (x, y) on, a line under another at each CR or LF; with wrapWidth > 0 long
// lines also break between words to fit it.
void DrawTextLines(PrintSurface& g, const QString& text, double x, double y, double wrapWidth = 0);

// The empty review form on one page. `headings` are the table's first three headings; the key
// letters print when `keyShown`. Writes TT[0..17]; leaves Arial 8, regular, black, pen 1.
void PrintForm(PrintSurface& g, std::array<int, 20>& TT, const QStringList& headings, bool keyShown,
               const QString& date);

// What the review rows are printed from.
struct ReviewRows {
    int columns = 18;   // the table's columns; the print columns beyond them stay empty
    int Filecount = 0;
    int numpages = 1;   // none prints nothing; the rows themselves take the pages they need
    std::function<QString(int row, int column)> cell;
    std::function<QRgb(int row, int column)> color;   // getcellcolor
    std::function<void(PrintSurface&)> form;           // the form of each further page
};
// The rows, thirteen a page or as many as stand whole inside the page's frame, starting on
// the page the form was drawn on.
void PrintReport(PrintSurface& g, const ReviewRows& rows);

// The comparison's printed form: the same headings over a frame with five column rules. Writes
// TT[0..17]; leaves Arial 8, regular, pen 1 and the colour and italic it found.
void PrintComparisonForm(PrintSurface& g, std::array<int, 20>& TT, const QStringList& headings, const QString& date);
// The comparison's rows 0 to Filecount on each page's thirteen places; the form of each
// further page comes from rows.form.
void PrintComparisonReport(PrintSurface& g, const ReviewRows& rows);

} // namespace review
