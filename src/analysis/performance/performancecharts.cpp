// SPDX-License-Identifier: GPL-3.0-or-later
// The Performance tab's charts: four percentage lines per chart, drawn from the texts the
// quarterly and trailing four-quarter tables hold.
#include "analysis/performance/performance.h"

#include "engine/evaluation/formview.h"
#include "app/app.h"
#include "controls/chart/graphcanvas.h"
#include "controls/form/formbuilder.h"
#include "controls/kinds/formlistbox.h"
#include "engine/core/numtext.h"

#include <QColor>
#include <QPainter>
#include <QRect>
#include <memory>

namespace {

constexpr int Rows = 16;
constexpr quint32 kMarginGrey = 0x7E7E7E;
const QString kQtrTable = QStringLiteral("lbQtrPRT");
const QString kYrTable = QStringLiteral("lbYrPRT");
// A series row carries its data set as the tag of this column.
constexpr int kSetColumn = 0;

struct Series {
    const char* rowName;
    const char* setName;
    quint32 SeriesColors::*color;   // null: the fixed grey
    int column;
    int rows;                       // rows 0 .. rows-1 are plotted
};

struct ChartShape {
    const char* title;
    const QString& table;
    Series series[4];
};

const ChartShape kQuarterly = {"Quarterly Data", kQtrTable,
                               {{"PTP %Sales", "PTPsales", nullptr, 4, Rows},
                                {"Sales", "Sales", &SeriesColors::sales, 2, Rows},
                                {"PTP", "PTP", &SeriesColors::pretax, 5, Rows},
                                {"EPS", "EPS", &SeriesColors::eps, 7, Rows}}};
// A four-quarter total has one a year earlier only in rows 0 to 11.
const ChartShape kTrailing = {"Trailing 4 Quarters", kYrTable,
                              {{"PTP %Sales", "PTPsales", nullptr, 2, Rows},
                               {"Sales", "Sales", &SeriesColors::sales, 4, Rows - 4},
                               {"PTP", "PTP", &SeriesColors::pretax, 5, Rows - 4},
                               {"EPS", "EPS", &SeriesColors::eps, 6, Rows - 4}}};

// Each rebuild replaces the rows its chart added before, so the lists do not grow without end
// and hold no series of a chart that is gone.
void removeRowsOf(FormListBox* list, const QString& owner)
{
    if (!list)
        return;
    for (int r = list->rowCount() - 1; r >= 0; --r)
        if (list->rowTag(r).toString() == owner)
            list->removeRow(r);
}

int addRow(FormListBox* list, const QString& owner, const QStringList& cells)
{
    if (!list)
        return -1;
    list->addRow(cells);
    const int row = list->rowCount() - 1;
    list->setRowTag(row, owner);
    return row;
}

void plot(PerformanceChart& c, const ChartShape& shape)
{
    if (!c.chart)
        return;
    GraphCanvas& chart = *c.chart;
    // The rows of the hidden lists carry, as their row tag, the title of the chart that added them.
    const QString owner = QString::fromLatin1(shape.title);
    removeRowsOf(c.seriesprt2, owner);
    removeRowsOf(c.valuesprt2, owner);

    chart.reset();
    chart.PRTgrapher = true;
    bool first = true;
    for (const Series& series : shape.series) {
        const quint32 rgb = series.color ? c.colors.*series.color : kMarginGrey;
        auto set = std::make_shared<DataSet>(QString::fromLatin1(series.setName), QColor(QRgb(rgb)));
        const int seriesRow = addRow(c.seriesprt2, owner, {QString::fromLatin1(series.rowName), QStringLiteral(" ")});
        if (seriesRow >= 0)
            c.seriesprt2->setCellTag(seriesRow, kSetColumn, QVariant::fromValue(set));
        if (c.SelectedSet)
            *c.SelectedSet = set;
        chart.addSet(set);
        if (first) {
            chart.graphName(QString::fromLatin1(shape.title));
            chart.xLabel(QStringLiteral("Period"));
            chart.yLabel(QStringLiteral("Percent"));
            chart.tickMarks = 16;
        }
        for (int r = 0; r < series.rows; ++r) {
            const int x = Rows - 1 - r;
            const QString label = c.form.cell(kQtrTable, r, 0);
            const QString text = c.form.cell(shape.table, r, series.column);
            addRow(c.valuesprt2, owner, {label, text});
            set->addValue(x, numtext::num(text));
            if (first && x < chart.prtlabels.size())
                chart.prtlabels[x] = label;
        }
        first = false;
    }
    chart.forceUpdate();
}

} // namespace

SeriesColors PerformanceSeriesColors()
{
    const App* app = App::instance();
    return app ? SeriesColors{app->sColor, app->pColor, app->eColor} : SeriesColors{};
}

void PlotCanvasPRT1(PerformanceChart& c) { plot(c, kQuarterly); }
void PlotCanvasPRT2(PerformanceChart& c) { plot(c, kTrailing); }

void ChartFrame(QPainter& g, const QRect& area)
{
    // The pen's own colour; the outline lies on the outermost pixels.
    g.setBrush(Qt::NoBrush);
    g.drawRect(area.x(), area.y(), area.width() - 1, area.height() - 1);
}

QString ChartValueText(double value) { return numtext::fmt(value, QStringLiteral("-#.0#")); }
QString ChartXValueText(double value) { return numtext::fmt(value, QStringLiteral("#")); }

void BindPerformanceChartHandlers(FormHandlerTable& host)
{
    for (const char* chart : {"GraphCanvas1", "GraphCanvasprt1", "GraphCanvasprt2"}) {
        const QString name = QString::fromLatin1(chart);
        host.add(name + QStringLiteral("_Paint"), [](QObject*, FormEvent& e) {
            if (e.painter)
                ChartFrame(*e.painter, e.rect);
            return false;
        });
        host.add(name + QStringLiteral("_FormatValue"), [](QObject*, FormEvent& e) {
            e.result = ChartValueText(e.value.toDouble());
            return false;
        });
        host.add(name + QStringLiteral("_FormatXvalue"), [](QObject*, FormEvent& e) {
            e.result = ChartXValueText(e.value.toDouble());
            return false;
        });
    }
}
