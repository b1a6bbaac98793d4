// SPDX-License-Identifier: GPL-3.0-or-later
// The Performance tab's quarterly and trailing four-quarter tables: set-up, colours and presses.
#include "analysis/performance/performancetables.h"

#include "controls/form/formbuilder.h"
#include "controls/form/formtabpanel.h"
#include "controls/kinds/formlistbox.h"
#include "engine/core/numtext.h"

#include <QLineEdit>
#include <QPainter>
#include <QRect>

namespace {

// Sets up, colours and shades the two performance tables and routes mouse presses on them.
// BindPerformanceTableHandlers registers small lambdas under "control_Event" names; they check the
// sender or painter and pass on to the functions above them. The colour chosen for a percent
// change is worked out from the cell's text at each paint and stored as the cell's tag. A
// handler's true result means the event was dealt with here, false leaves it to the control.
const QString kQtrTable = QStringLiteral("lbQtrPRT");
const QString kYrTable = QStringLiteral("lbYrPRT");
constexpr int kExtendedDataTab = 7;
constexpr int kFirstRowWithoutYearAgo = 12;
constexpr int kTableRows = 16;
const QColor kNoYearAgo(0xC8, 0xC8, 0xC8);


} // namespace

void PerformanceTable_Open(FormListBox& table)
{
    // Integer division: a height of 350 gives rows of 20 pixels and leaves 10 over.
    table.setDefaultRowHeight(table.height() / 17);
    for (int column = 0; column < table.columnCount(); ++column)
        table.setColumnAlignment(column, FormAlign::Right);
}

bool IsPercentChangeColumn(const QString& table, int column)
{
    if (table.compare(kQtrTable, Qt::CaseInsensitive) == 0)
        return column == 2 || column == 5 || column == 7;
    if (table.compare(kYrTable, Qt::CaseInsensitive) == 0)
        return column == 4 || column == 5 || column == 6;
    return false;
}

int PercentChangeColor(const QString& text)
{
    // The tests run in rising order, so each one needs only its upper bound: 0 is red, 9.9 blue,
    // 10 and 15 black, 15.1 green.
    const double v = numtext::num(text);
    if (v <= 0)
        return 0xFF0000;
    if (v < 10)
        return 0x0000FF;
    if (v <= 15)
        return 0x000000;
    return 0x009900;
}

bool PerformanceTable_CellTextPaint(FormListBox& table, QPainter& g, const QRect& cell, int row, int column)
{
    if (!IsPercentChangeColumn(table.objectName(), column))
        return false;
    const int rgb = PercentChangeColor(table.cell(row, column));
    // Setting the same tag again changes nothing, so the paint does not bring another paint.
    if (table.cellTag(row, column) != QVariant(rgb))
        table.setCellTag(row, column, rgb);
    table.drawCellText(g, cell, row, column, QColor::fromRgb(QRgb(rgb)));
    return true;
}

bool lbYrPRT_CellBackgroundPaint(QPainter& g, const QRect& cell, int row, int column)
{
    // The upper bound keeps the shading off rows past the sixteenth, should the list have more.
    if (row >= kFirstRowWithoutYearAgo && row < kTableRows && column >= 4 && column <= 6)
        g.fillRect(cell, kNoYearAgo);
    return false;
}

bool stEditData_MouseDown(FormTabPanel* TabPanel1)
{
    if (TabPanel1)
        TabPanel1->setValue(kExtendedDataTab);
    return false;
}

void BindPerformanceTableHandlers(FormHandlerTable& host)
{
    for (const QString& table : {kQtrTable, kYrTable}) {
        host.add(table + QStringLiteral("_Open"), [](QObject* o, FormEvent&) {
            if (auto* list = qobject_cast<FormListBox*>(o))
                PerformanceTable_Open(*list);
            return false;
        });
        host.add(table + QStringLiteral("_CellTextPaint"), [](QObject* o, FormEvent& e) {
            auto* list = qobject_cast<FormListBox*>(o);
            // Without a list or a painter the answer is false, the same as for a column that holds
            // no percent changes.
            return list && e.painter && PerformanceTable_CellTextPaint(*list, *e.painter, e.rect, e.row, e.column);
        });
    }
    host.add(QStringLiteral("lbYrPRT_CellBackgroundPaint"), [](QObject*, FormEvent& e) {
        return e.painter && lbYrPRT_CellBackgroundPaint(*e.painter, e.rect, e.row, e.column);
    });
    // The press is consumed: no row is selected and no caret goes into a header field (the
    // press gave the field the focus before it arrived here).
    for (const char* control : {"lbQtrPRT", "lbYrPRT", "SalesHeader", "PretaxHeader", "EPSheader", "EditField1",
                                "EditField2", "EditField3", "EditField4"})
        host.add(QString::fromLatin1(control) + QStringLiteral("_MouseDown"), [](QObject* o, FormEvent&) {
            // The same body serves the lists and the header fields; the cast picks out the fields,
            // and only one that holds the focus gives it up.
            if (auto* field = qobject_cast<QLineEdit*>(o); field && field->hasFocus())
                field->clearFocus();
            return true;
        });
    host.add(QStringLiteral("stEditData_MouseDown"), [](QObject* o, FormEvent&) {
        FormTabPanel* panel = nullptr;
        // The panel is looked up by name in the sender's window at each press, so no pointer to it
        // is kept; when it is not found, the press does nothing.
        if (auto* w = qobject_cast<QWidget*>(o))
            panel = w->window()->findChild<FormTabPanel*>(QStringLiteral("TabPanel1"));
        return stEditData_MouseDown(panel);
    });
}
