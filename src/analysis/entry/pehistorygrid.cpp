// SPDX-License-Identifier: GPL-3.0-or-later
// Price and earnings history grid: omitting years and P/E values, colours, pointer, totals box.
#include "analysis/entry/pehistorygrid.h"

#include "engine/evaluation/evaluation.h"
#include "engine/conversions/convsupport.h"
#include "engine/evaluation/formview.h"
#include "engine/record/ssgrecord.h"
#include "app/resources.h"
#include "controls/form/formbuilder.h"
#include "controls/kinds/formlistbox.h"
#include "engine/core/numtext.h"

#include <QCursor>
#include <QHeaderView>
#include <QPainter>

using numtext::fmt;
using numtext::num;

using convsupport::call;

namespace {

const QString kGrid = QStringLiteral("ssGrid");
constexpr int Red = 0xFF0000;
constexpr int Black = 0x000000;
constexpr int Rows = 5;
constexpr int Columns = 9;
constexpr int YearColumn = 0, HighPEColumn = 4, LowPEColumn = 5;
// Grid row r is fiscal year r + 6 of the record's ten.
constexpr int FirstYear = 6;

void evaluate(PeHistoryGridContext& g, const std::function<void(Evaluation&)>& step)
{
    if (g.evaluate)
        g.evaluate(step);
}

void markUnsaved(PeHistoryGridContext& g)
{
    g.state.TextHasChanged = true;
    call(g.ChangeTitle);
}

void setRowItalic(PeHistoryGridContext& g, int row, bool on)
{
    for (int c = 0; c < Columns; ++c)
        g.form.setCellItalic(kGrid, row, c, on);
}

void yearClick(PeHistoryGridContext& g, int row)
{
    bool& out = g.state.DontPlot[std::size_t(row + FirstYear)];
    out = !out;
    // Taking a year back also takes back a single P/E of its row that was left out before.
    g.state.highpechange = out;
    g.state.lowpechange = out;
    // The averages of the years now counted go into both fields.
    g.state.aveHighPEOwn = g.state.aveLowPEOwn = false;
    g.form.setCellTag(kGrid, row, HighPEColumn, out);
    g.form.setCellTag(kGrid, row, LowPEColumn, out);
    setRowItalic(g, row, out);
    g.ssgdata.setLine(SSGRecord::AnnualDontPlot + FirstYear - 1 + row, out ? QStringLiteral("1") : QStringLiteral("0"));
    markUnsaved(g);

    evaluate(g, [](Evaluation& e) {
        e.FillSection2();
        e.FillSection3();
        e.CompleteSection3();
    });
    g.form.setText(QStringLiteral("efAveLowPE"), g.form.text(QStringLiteral("stAveLowPE")));
    g.form.setText(QStringLiteral("efAveHighPE"), g.form.text(QStringLiteral("stAveHighPE")));
}

void peClick(PeHistoryGridContext& g, int row, int column)
{
    const bool high = column == HighPEColumn;
    bool& flag = high ? g.state.highpechange : g.state.lowpechange;
    const QString field = high ? QStringLiteral("efAveHighPE") : QStringLiteral("efAveLowPE");
    const QString label = high ? QStringLiteral("stAveHighPE") : QStringLiteral("stAveLowPE");

    flag = true;
    (high ? g.state.aveHighPEOwn : g.state.aveLowPEOwn) = false;
    const bool omit = !g.form.cellTag(kGrid, row, column);
    g.form.setCellTag(kGrid, row, column, omit);
    g.form.setCellItalic(kGrid, row, column, omit);
    if (omit)
        markUnsaved(g);

    // The same rule as the evaluation's averages, so a click and a refill agree.
    double sum = 0.0;
    int count = 0;
    for (int i = 0; i < Rows; ++i) {
        const QString t = g.form.cell(kGrid, i, column);
        const double v = num(t);
        if (t.isEmpty() || t == QLatin1String("NMF") || v <= 0.0 || g.form.cellTag(kGrid, i, column))
            continue;
        sum += v;
        ++count;
    }
    const double average = numtext::nudgeFive(count > 0 ? sum / count : 0.0);
    if (count == Rows)
        flag = false;

    // The field before the label: its change handler stores the average when it differs from
    // the one shown so far.
    g.form.setText(field, fmt(average, QStringLiteral("-#.0")));
    g.form.setText(label, g.form.text(field));
    const double low = num(g.form.text(QStringLiteral("stAveLowPE")));
    const double highPE = num(g.form.text(QStringLiteral("stAveHighPE")));
    g.form.setText(QStringLiteral("stAvePE"), fmt((low + highPE) / 2.0, QStringLiteral("-#.0")));
}

QString omittedPEFlags(const FormView& form)
{
    QString flags;
    for (int column : {HighPEColumn, LowPEColumn})
        for (int r = 0; r < Rows; ++r)
            flags += form.cellTag(kGrid, r, column) ? QStringLiteral("1,") : QStringLiteral("0,");
    return flags;
}


QWidget* pointerTarget(QObject* control)
{
    if (auto* lb = qobject_cast<FormListBox*>(control))
        return lb->viewport();
    return qobject_cast<QWidget*>(control);
}

} // namespace

void ssGrid_Open(FormListBox& grid)
{
    grid.setDefaultRowHeight(grid.height() / 7);
    grid.setColumnAlignment(YearColumn, FormAlign::Centre);
    // The list aligns by column; its five rows are all the grid has.
    for (int c = 1; c < Columns; ++c) {
        grid.setColumnType(c, FormListBox::CellType::Plain);
        grid.setColumnAlignment(c, FormAlign::Right);
        grid.setColumnAlignmentOffset(c, -40);
    }
    grid.setColumnType(YearColumn, FormListBox::CellType::Plain);
}

bool ssGrid_CellClick(PeHistoryGridContext& g, int row, int column)
{
    if (row >= 0 && row < Rows) {
        if (column == YearColumn)
            yearClick(g, row);
        else if (column == HighPEColumn || column == LowPEColumn)
            peClick(g, row, column);
    }
    evaluate(g, [](Evaluation& e) { e.CompleteSection3(); });
    call(g.Repaint);
    g.ssgdata.setLine(SSGRecord::OmittedPEFlags, omittedPEFlags(g.form));
    return true;
}

int ssGrid_CellTextColor(PeHistoryGridContext& g, int row, int column)
{
    int colour = Black;
    if (g.form.cell(kGrid, row, column) == QLatin1String("NMF"))
        colour = Red;
    if (row >= 0 && row < Rows && g.state.DontPlot[std::size_t(row + FirstYear)])
        colour = Red;
    const bool tagged = g.form.cellTag(kGrid, row, column);
    if (column == HighPEColumn)
        colour = tagged ? Red : Black;
    if (column == LowPEColumn) {
        colour = tagged ? Red : Black;
        if (tagged)
            g.form.setTextColor(QStringLiteral("efAveLowPE"), Red);
    }
    return colour;
}

bool ssGridClickable(double x, double y, int W, int H)
{
    const bool overColumn = (0 < x && x < 0.11127 * W) || (0.44089 * W < x && x < 0.66203 * W);
    return overColumn && 0.12 * H < y && y < 0.96 * H;
}

void Canvas7_Paint(QPainter& g, int W, int H)
{
    const int c = int(W / 9.01);
    const int b = H / 3;
    g.fillRect(QRect(0, 0, W, H), QColor(0xED, 0xF3, 0xFE));
    const QColor average(0xF6, 0xFF, 0xA3);
    for (const QRect& r : {QRect(c, b, c, b), QRect(2 * c, b, c, b), QRect(4 * c, b, 2 * c, b), QRect(7 * c, b, c, b)})
        g.fillRect(r, average);
    g.setPen(QColor(0, 0, 0));
    g.setBrush(Qt::NoBrush);
    g.drawRect(QRect(0, 0, W - 1, H - 1));
    g.drawLine(0, b, W, b);
    g.drawLine(0, 2 * b, W, 2 * b);
    g.drawLine(W / 2, 2 * b, W / 2, H);
    for (int i = 1; i <= 8; ++i)
        g.drawLine(i * c, 0, i * c, 2 * b);
}

bool SuppressSortColumn(FormListBox& list)
{
    list.horizontalHeader()->setSortIndicatorShown(false);
    list.horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    return true;
}

void BindPeHistoryGridHandlers(FormHandlerTable& host, PeHistoryGridRunner withContext)
{
    const auto add = [&host](const QString& method, FormHandlerTable::Handler h) {
        if (!host.has(method))
            host.add(method, std::move(h));
    };

    add(QStringLiteral("ssGrid_Open"), [](QObject* c, FormEvent&) {
        if (auto* lb = qobject_cast<FormListBox*>(c))
            ssGrid_Open(*lb);
        return false;
    });
    add(QStringLiteral("ssGrid_CellClick"), [withContext](QObject*, FormEvent& e) {
        withContext([&](PeHistoryGridContext& g) { ssGrid_CellClick(g, e.row, e.column); });
        return true;
    });
    add(QStringLiteral("ssGrid_CellBackgroundPaint"), [](QObject*, FormEvent&) { return false; });
    // The list would draw its text in its own colour, so the chosen one is drawn here.
    add(QStringLiteral("ssGrid_CellTextPaint"), [withContext](QObject* c, FormEvent& e) {
        auto* lb = qobject_cast<FormListBox*>(c);
        if (!lb || !e.painter)
            return false;
        int colour = Black;
        withContext([&](PeHistoryGridContext& g) { colour = ssGrid_CellTextColor(g, e.row, e.column); });
        lb->drawCellText(*e.painter, e.rect, e.row, e.column, QColor::fromRgb(QRgb(colour)));
        return true;
    });

    for (const char* list : {"ssGrid", "lbSection2"}) {
        add(QLatin1String(list) + QLatin1String("_MouseEnter"), [withContext](QObject*, FormEvent&) {
            withContext([](PeHistoryGridContext& g) { g.state.mousegrid = true; });
            return false;
        });
        add(QLatin1String(list) + QLatin1String("_MouseExit"), [withContext](QObject* c, FormEvent&) {
            withContext([](PeHistoryGridContext& g) { g.state.mousegrid = false; });
            if (QWidget* w = pointerTarget(c))
                w->setCursor(Qt::ArrowCursor);
            return false;
        });
    }
    add(QStringLiteral("ssGrid_MouseMove"), [withContext](QObject* c, FormEvent& e) {
        auto* lb = qobject_cast<FormListBox*>(c);
        bool over = false;
        withContext([&](PeHistoryGridContext& g) { over = g.state.mousegrid; });
        if (!lb || !over)
            return false;
        // Mouse events come in the list's viewport; the clickable places are measured on the grid.
        const QPoint at = lb->viewport()->mapTo(lb, e.pos);
        if (ssGridClickable(at.x(), at.y(), lb->width(), lb->height())) {
            const QPixmap tick = CheckmarkPicture();
            lb->viewport()->setCursor(tick.isNull() ? QCursor(Qt::PointingHandCursor) : QCursor(tick, 7, 15));
        } else {
            lb->viewport()->setCursor(Qt::ArrowCursor);
        }
        return false;
    });

    add(QStringLiteral("Canvas7_Paint"), [](QObject*, FormEvent& e) {
        if (e.painter)
            Canvas7_Paint(*e.painter, e.rect.width(), e.rect.height());
        return false;
    });

    for (const char* list : {"ssGrid", "lbQTRdata", "lbAnnualData", "lbPRTdata", "lbExtended", "lbPosition",
                             "lbmonthly", "lbLastQuarter"})
        add(QLatin1String(list) + QLatin1String("_SortColumn"), [](QObject* c, FormEvent&) {
            if (auto* lb = qobject_cast<FormListBox*>(c))
                return SuppressSortColumn(*lb);
            return true;
        });
}
