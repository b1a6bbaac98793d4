// SPDX-License-Identifier: GPL-3.0-or-later
// The Data Graphs tab's ratio charts and the series and value lists that mirror a chart's lines.
#include "analysis/performance/ratiocharts.h"

#include "engine/evaluation/formview.h"
#include "engine/record/ssgrecord.h"
#include "controls/chart/graphcanvas.h"
#include "controls/form/formbuilder.h"
#include "controls/kinds/formlistbox.h"
#include "engine/core/numtext.h"
#include "platform/dialogs.h"

#include <QApplication>
#include <QColor>
#include <QLineEdit>
#include <QPainter>
#include <memory>

using R = SSGRecord;

namespace {

// Builds the ratio chart picked in a list and lets the user rename, recolour and edit its lines. A
// click on a chart row empties the series and values lists, then creates each line as a shared
// DataSet that goes both to the canvas and into the tag of its series row. Later events reach the
// line through that tag or through SelectedSet in the context's state, change it in place and
// redraw the canvas. Clicks also leave the old name and the clicked cell in the state, where the
// later edit handlers pick them up.
const QString kSection2 = QStringLiteral("lbSection2");
constexpr int kPretaxRow = 0;
constexpr int kEquityRow = 1;
constexpr int kSetColumn = 0;     // a series row carries its data set as this cell's tag
constexpr int kSwatchColumn = 1;
const QString kNoDebtTitle = QStringLiteral("No Long Term Debt to Plot");

// Texts and colour of one line: rowText is shown in the series list, setName names the data set.
struct Catalogue {
    const char* title;
    const char* yLabel;
    const char* rowText;
    const char* setName;
    quint32 colour;
};

// The order is fixed: the index is the clicked list row and also the chart number that addPoints
// switches on.
const Catalogue kCharts[] = {
    {"Return On Equity", "Percent", "ROE", "ROE", 0x0000CC},
    {"Percent Pretax Income to Sales", "Percent", "%Pretax Profit", "% Pretax Profit", 0xF5781E},
    {"Total Long-Term Debt", "$ Millions", "Long-Term Debt", "Total Debt", 0xCC0000},
    {"Long Term Debt to Shareholders' Equity", "Percent", "Debt to Equity", "Debt to Equity", 0xCC0011},
    {"High and Low PE Ratios", "PE Ratio", "High PE Ratio", "High PE", 0xCC0011},
};
// Joins the High PE line on a chart that already has its title and axis label, so its first two
// texts stay blank.
const Catalogue kLowPE = {"", "", "Low PE Ratio", "Low PE", 0x00CC11};

// Callers test the result for null, so a control that is not found only drops its part of the
// work.
template <typename T> T* find(const RatioChartsContext& c, const char* name)
{
    return c.controls.find<T>(QString::fromLatin1(name));
}

void redrawChart(const RatioChartsContext& c)
{
    if (auto* chart = find<GraphCanvas>(c, "GraphCanvas1"))
        chart->forceUpdate();
}

// A row whose tag holds no data set yields a null pointer, which callers must test.
DataSetPtr setOfRow(const FormListBox& list, int row)
{
    return list.cellTag(row, kSetColumn).value<DataSetPtr>();
}

// A series row with its new data set; the set becomes SelectedSet.
DataSetPtr startSeries(RatioChartsContext& c, FormListBox* series, const Catalogue& entry)
{
    auto set = std::make_shared<DataSet>(QString::fromLatin1(entry.setName), QColor(QRgb(entry.colour)));
    if (series) {
        series->addRow({QString::fromLatin1(entry.rowText), QStringLiteral(" ")});
        series->setCellTag(series->rowCount() - 1, kSetColumn, QVariant::fromValue(set));
    }
    c.state.SelectedSet = set;
    return set;
}

// One add() writes both the list row and the point, so the two stay in step. The text is passed
// separately because the list shows the source's own wording, not the number turned back into
// text.
struct PointSink {
    DataSet& set;
    FormListBox* values;
    void add(double x, double y, const QString& text)
    {
        if (values)
            values->addRow({numtext::dtf(x), text});
        set.addValue(x, y);
    }
};

// Summed over all the years, to tell a record with no debt at all from one that lacks it in some
// years.
double debtTotal(const SSGRecord& rec)
{
    double total = 0;
    for (int i = 0; i < R::Years; ++i)
        total += numtext::num(rec.annual(R::AnnualDebt, i));
    return total;
}

void addPoints(RatioChartsContext& c, int chart, PointSink& sink, GraphCanvas& canvas, int priceBlock)
{
    const SSGRecord& rec = c.ssgdata;
    const double last = numtext::num(rec.line(R::LastFiscalYear));
    const bool debtChart = chart == 2 || chart == 3;
    const double debt = debtChart ? debtTotal(rec) : 0;
    // Replaces the title buildChart set, so this has to run after it. The series row and its set
    // remain, without points.
    if (debtChart && debt == 0)
        canvas.graphName(kNoDebtTitle);
    for (int i = 0; i < R::Years; ++i) {
        // The last point falls on the last fiscal year: with 2020, i = 0 gives 2011 and i = 9
        // gives 2020.
        const double x = last - 9 + i;
        switch (chart) {
        case 0:
        case 1: {
            const QString t = c.form.cell(kSection2, chart == 0 ? kEquityRow : kPretaxRow, i);
            // An "NMF" cell is a ratio without a number; it gets neither a row nor a point.
            if (t != QLatin1String("NMF"))
                sink.add(x, numtext::num(t), t);
            break;
        }
        case 2:
        case 3: {
            const QString d = rec.annual(R::AnnualDebt, i);
            // The break leaves the switch, not the loop, so later years are still tried. A year
            // that states "0" is plotted as long as another year has debt.
            if (d.isEmpty() || debt == 0)
                break;
            if (chart == 2) {
                sink.add(x, numtext::num(d), d);
                break;
            }
            // A year without equity has no ratio to plot.
            const numtext::Guarded ratio =
                numtext::safeDiv(100 * numtext::num(d), numtext::num(rec.annual(R::AnnualSharesOutstanding, i))
                                                            * numtext::num(rec.annual(R::AnnualBookValue, i)));
            // Debt of 50 with 10 shares at a book value of 20 gives 100 * 50 / (10 * 20) = 25
            // percent.
            if (ratio)
                sink.add(x, ratio.value, numtext::dtf(ratio.value));
            break;
        }
        default: {
            // Earnings of zero would make the division below fail, so such a year is left out; a
            // loss is kept and gives a negative ratio.
            const double e = numtext::num(rec.annual(R::AnnualEPS, i));
            if (e == 0)
                break;
            // The point is read back from the rounded text, so line and list agree: 45 / 1.4 is
            // listed and plotted as 32.14.
            const QString t = numtext::fmt(numtext::num(rec.annual(priceBlock, i)) / e, QStringLiteral("#.00"));
            sink.add(x, numtext::num(t), t);
        }
        }
    }
}

// Expects a canvas that was just reset and a chart number within kCharts; ChartListbox_CellClick
// sees to both. Either list may be absent, and the chart is still built.
void buildChart(RatioChartsContext& c, int chart, GraphCanvas& canvas)
{
    auto* series = find<FormListBox>(c, "series");
    auto* values = find<FormListBox>(c, "values");
    if (series && series->rowCount() > 0)
        series->deleteAllRows();
    if (values && values->rowCount() > 0)
        values->deleteAllRows();

    const Catalogue& entry = kCharts[chart];
    DataSetPtr set = startSeries(c, series, entry);
    canvas.addSet(set);
    canvas.graphName(QString::fromLatin1(entry.title));
    canvas.xLabel(QStringLiteral("Year"));
    canvas.yLabel(QString::fromLatin1(entry.yLabel));
    canvas.tickMarks = 10;
    PointSink sink{*set, values};
    addPoints(c, chart, sink, canvas, R::AnnualHighPrice);

    if (chart == 4) {
        // The second line is started after the first one's points, so its rows follow them in the
        // values list, and it is the one left as SelectedSet.
        DataSetPtr low = startSeries(c, series, kLowPE);
        PointSink lowSink{*low, values};
        addPoints(c, chart, lowSink, canvas, R::AnnualLowPrice);
        canvas.addSet(low);
    }
}

// Null when the cell has no line editor open.
QLineEdit* openedEditor(FormListBox& list, int row, int column)
{
    return qobject_cast<QLineEdit*>(list.indexWidget(list.model()->index(row, column)));
}

// The cell is made editable for this one edit and has to become so before editCell; the CellAction
// handlers set it back to Default. Selecting the whole text lets the first key typed replace it.
void editWholeCell(FormListBox& list, int row, int column)
{
    list.setCellType(row, column, FormListBox::CellType::Editable);
    list.editCell(row, column);
    if (QLineEdit* editor = openedEditor(list, row, column))
        editor->setSelection(0, int(editor->text().size()));
}

} // namespace

bool ChartListbox_CellClick(RatioChartsContext& c, int row)
{
    // Counted from 1, and set before the early returns, so the choice is remembered even when
    // nothing can be drawn.
    c.state.Chartselected = row + 1;
    if (c.ssgdata.line(R::LastFiscalYear).isEmpty())
        return false;
    auto* canvas = find<GraphCanvas>(c, "GraphCanvas1");
    if (!canvas)
        return false;
    canvas->reset();
    // A row outside the catalogue still passes through the reset and the redraw, which leaves an
    // empty chart.
    if (row >= 0 && row < int(std::size(kCharts)))
        buildChart(c, row, *canvas);
    canvas->forceUpdate();
    if (auto* info = find<QWidget>(c, "GraphInfo"))
        info->update();
    return false;
}

bool series_CellTextPaint(RatioChartsContext&, FormListBox& list, QPainter& g, int row, int column, int width,
                          int height)
{
    if (column != kSwatchColumn)
        return false;
    const DataSetPtr set = setOfRow(list, row);
    if (!set)
        return false;
    const QRect swatch(2, 2, width - 6, height - 4);
    g.fillRect(swatch, set->getColor());
    g.setPen(QColor(Qt::black));
    g.setBrush(Qt::NoBrush);
    // A one-pixel outline reaches one pixel past its rectangle at the right and bottom; the
    // adjustment keeps it on the edge of the fill.
    g.drawRect(swatch.adjusted(0, 0, -1, -1));
    return false;
}

bool series_CellClick(RatioChartsContext& c, FormListBox& list, int row, int column)
{
    if (column == kSetColumn) {
        // Kept so that series_CellAction can put the name back if the edit leaves the cell blank.
        c.state.LastName = list.cell(row, kSetColumn);
    } else if (column == kSwatchColumn) {
        const DataSetPtr set = setOfRow(list, row);
        if (!set || !c.dialogs)
            return false;
        const std::optional<QColor> chosen =
            c.dialogs->color(set->getColor(), QStringLiteral("Choose a new line color."), list.window());
        // A cancelled dialog returns no colour and changes nothing. Otherwise both the swatches in
        // the list and the line on the canvas need a repaint.
        if (chosen) {
            set->setColor(*chosen);
            list.viewport()->update();
            redrawChart(c);
        }
    }
    return false;
}

void series_DoubleClick(RatioChartsContext&, FormListBox& list)
{
    const int row = list.listIndex();
    if (row >= 0)
        editWholeCell(list, row, kSetColumn);
}

// Ends a rename. A blank text restores LastName and leaves the set alone; any other text becomes
// the set's name and the chart is redrawn. Both ways end with the cell closed to editing again.
void series_CellAction(RatioChartsContext& c, FormListBox& list, int row, int column)
{
    const QString text = list.cell(row, column);
    if (text.trimmed().isEmpty()) {
        list.setCell(row, column, c.state.LastName);
    } else {
        if (const DataSetPtr set = setOfRow(list, row))
            set->name(text);
        redrawChart(c);
    }
    list.setCellType(row, column, FormListBox::CellType::Default);
}

void series_Change(RatioChartsContext& c, FormListBox& list)
{
    const int row = list.listIndex();
    if (row < 0)
        return;
    c.state.SelectedSet = setOfRow(list, row);
    auto* values = find<FormListBox>(c, "values");
    if (!values)
        return;
    // Emptied before the set is tested, so a row without one shows no points of the line selected
    // earlier. After the refill, row i is point i of SelectedSet, which values_CellAction relies
    // on.
    values->deleteAllRows();
    if (!c.state.SelectedSet)
        return;
    for (int i = 0; i < c.state.SelectedSet->count(); ++i)
        values->addRow({numtext::dtf(c.state.SelectedSet->xvalue(i)), numtext::dtf(c.state.SelectedSet->yvalue(i))});
}

// Lets through digits, tab, backspace, return, dot, comma and minus; true refuses the key. An
// empty key text or one of several characters is refused too, with a beep. Only single keys are
// judged, so "1-2" can still be typed.
bool values_CellKeyDown(RatioChartsContext& c, const QString& key)
{
    const char16_t ch = key.isEmpty() ? 0 : key.at(0).unicode();
    const bool accepted = key.size() == 1
                          && ((ch >= '0' && ch <= '9') || ch == 9 || ch == 8 || ch == 13 || ch == '.' || ch == ','
                              || ch == '-');
    if (accepted)
        return false;
    if (c.beep)
        c.beep();
    else
        QApplication::beep();
    return true;
}

bool values_CellClick(RatioChartsContext& c, int row, int column)
{
    // The double click handler gets no cell of its own and opens the one stored here, so the click
    // has to come first.
    c.state.ClickedCellRow = row;
    c.state.ClickedCellColumn = column;
    return false;
}

void values_DoubleClick(RatioChartsContext& c, FormListBox& list)
{
    if (list.listIndex() >= 0)
        editWholeCell(list, int(c.state.ClickedCellRow), int(c.state.ClickedCellColumn));
}

void values_CellAction(RatioChartsContext& c, FormListBox& list, int row, int column)
{
    if (list.cell(row, column).trimmed().isEmpty())
        list.setCell(row, column, QStringLiteral("0"));
    // Read again after the blank was turned into "0", so an emptied cell sets its value to zero.
    const double value = numtext::num(list.cell(row, column));
    // The list may hold points of another line (both PE lines): only a point of SelectedSet changes.
    if (c.state.SelectedSet && row >= 0 && row < c.state.SelectedSet->count()) {
        if (column == 0)
            c.state.SelectedSet->xvalue(row, value);
        else
            c.state.SelectedSet->yvalue(row, value);
    }
    list.setCellType(row, column, FormListBox::CellType::Default);
    redrawChart(c);
}

namespace {

// A handler of a list's event: runs `step` with the list that raised it.
template <typename Step> FormHandlerTable::Handler onList(const RatioChartsRunner& withContext, Step step)
{
    // The runner and the step are captured by value, so the handler does not depend on the
    // lifetime of the arguments given here. A sender that is not a list is ignored, and the step's
    // own result is dropped.
    return [withContext, step](QObject* o, FormEvent& e) {
        if (auto* list = qobject_cast<FormListBox*>(o))
            withContext([&](RatioChartsContext& c) { step(c, *list, e); });
        return false;
    };
}

} // namespace

// Handlers keep no context; each asks withContext for one when its event arrives. The bodies are
// shared by the ratio chart's lists and the "prt2" pair, told apart by the list that raised the
// event.
void BindRatioChartHandlers(FormHandlerTable& host, RatioChartsRunner withContext)
{
    host.add(QStringLiteral("ChartListbox_CellClick"), [withContext](QObject*, FormEvent& e) {
        withContext([&](RatioChartsContext& c) { ChartListbox_CellClick(c, e.row); });
        return false;
    });
    host.add(QStringLiteral("GraphInfo_Paint"), [withContext](QObject*, FormEvent& e) {
        if (e.painter)
            withContext([&](RatioChartsContext& c) { GraphInfo_Paint(c, *e.painter, e.rect.width(), e.rect.height()); });
        return false;
    });

    using C = RatioChartsContext;
    using L = FormListBox;
    for (const char* prefix : {"series", "seriesprt2"}) {
        const QString p = QString::fromLatin1(prefix);
        host.add(p + QStringLiteral("_CellTextPaint"), onList(withContext, [](C& c, L& list, FormEvent& e) {
                     if (e.painter)
                         series_CellTextPaint(c, list, *e.painter, e.row, e.column, e.rect.width(), e.rect.height());
                 }));
        host.add(p + QStringLiteral("_CellClick"),
                 onList(withContext, [](C& c, L& list, FormEvent& e) { series_CellClick(c, list, e.row, e.column); }));
        host.add(p + QStringLiteral("_DoubleClick"),
                 onList(withContext, [](C& c, L& list, FormEvent&) { series_DoubleClick(c, list); }));
        host.add(p + QStringLiteral("_CellAction"),
                 onList(withContext, [](C& c, L& list, FormEvent& e) { series_CellAction(c, list, e.row, e.column); }));
        host.add(p + QStringLiteral("_Change"),
                 onList(withContext, [](C& c, L& list, FormEvent&) { series_Change(c, list); }));
    }

    for (const char* prefix : {"values", "valuesprt2"}) {
        const QString p = QString::fromLatin1(prefix);
        host.add(p + QStringLiteral("_CellKeyDown"), [withContext](QObject*, FormEvent& e) {
            // The answer has to be carried out of the inner lambda by reference; it stays false,
            // letting the key through, if the runner does not call the step.
            bool refused = false;
            withContext([&](C& c) { refused = values_CellKeyDown(c, e.keyText); });
            return refused;
        });
        host.add(p + QStringLiteral("_CellClick"), [withContext](QObject*, FormEvent& e) {
            withContext([&](C& c) { values_CellClick(c, e.row, e.column); });
            return false;
        });
        host.add(p + QStringLiteral("_DoubleClick"),
                 onList(withContext, [](C& c, L& list, FormEvent&) { values_DoubleClick(c, list); }));
        host.add(p + QStringLiteral("_CellAction"),
                 onList(withContext, [](C& c, L& list, FormEvent& e) { values_CellAction(c, list, e.row, e.column); }));
    }
}
