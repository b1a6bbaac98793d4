// SPDX-License-Identifier: GPL-3.0-or-later
// Cell editing of the data grids: navigation keys, set-up, and the commit of a finished edit.
#include "analysis/entry/gridentry.h"

#include "engine/conversions/conversions.h"
#include "engine/conversions/convsupport.h"
#include "controls/form/formbuilder.h"
#include "controls/kinds/formlistbox.h"

#include <QColor>
#include <QFont>
#include <QChildEvent>
#include <QHash>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <algorithm>
#include <memory>

using namespace convsupport;
using numtext::fmt;
using numtext::num;
using R = SSGRecord;

namespace {

const QString kAnnual = QStringLiteral("lbAnnualData");
const QString kQuarterly = QStringLiteral("lbQTRdata");
const QString kHistory = QStringLiteral("lbPRTdata");
const QString kPosition = QStringLiteral("lbPosition");
const QString kMonthly = QStringLiteral("lbmonthly");
const QString kExtended = QStringLiteral("lbExtended");

// ---------------------------------------------------------------- shapes and set-up

struct NavShape {
    const char* list;
    int rows, columns, wrapColumn;
};
constexpr NavShape kNavigation[] = {
    {"lbQTRdata", 5, 4, 1},
    {"lbAnnualData", 10, 10, 0},
    {"lbPRTdata", 20, 4, 0},
    {"lbExtended", 10, 3, 1},
};

struct Setup {
    const char* list;
    int rowDivisor, rowLess;          // row height = height / divisor - less; divisor 0: unchanged
    int firstEditable, lastEditable;
    int lastColumn;
    FormAlign firstColumnAlign, otherAlign;
    int offset;
};
constexpr Setup kSetups[] = {
    {"lbAnnualData", 11, 2, 0, 9, 9, FormAlign::Centre, FormAlign::Right, 0},
    {"lbQTRdata", 6, 4, 1, 3, 3, FormAlign::Right, FormAlign::Right, 0},
    {"lbPRTdata", 21, 0, 0, 3, 3, FormAlign::Right, FormAlign::Right, -40},
    {"lbPosition", 0, 0, 1, 3, 3, FormAlign::Default, FormAlign::Right, 0},
    {"lbmonthly", 0, 0, 0, 4, 4, FormAlign::Right, FormAlign::Right, -40},
    {"lbExtended", 11, 0, 1, 2, 2, FormAlign::Centre, FormAlign::Right, -40},
};

template <typename T, std::size_t N> const T* byList(const T (&table)[N], const QString& list)
{
    for (const T& t : table)
        if (list.compare(QLatin1String(t.list), Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

// ---------------------------------------------------------------- cell texts


// A typed text with no number would store nonsense: the cell gets back the text it had when
// its edit began, or else the record's value.
void keepOldValue(GridEntryContext& g, const QString& list, int row, int column, const QString* before,
                  const QString& recordValue)
{
    const QString typed = g.form.cell(list, row, column);
    if (!blankText(typed) && !numtext::holdsNumber(typed.trimmed()))
        g.form.setCell(list, row, column, before ? *before : recordValue);
}

// ---------------------------------------------------------------- record lines of the grids

// Annual columns 1..9: block and commit mask.
constexpr int kAnnualBlocks[] = {R::AnnualHighPrice, R::AnnualLowPrice, R::AnnualEPS,
                                 R::AnnualDividend,  R::AnnualBookValue, R::AnnualSales,
                                 R::AnnualNetProfit, R::AnnualTaxRate,   R::AnnualCashFlow};
constexpr int AnnualRows = 10, AnnualEPSColumn = 3, AnnualSalesColumn = 6;

// Quarterly columns 1..3: row r is quarter r + 3 of the eight.
struct QuarterColumn {
    int block;
    const char* mask;
};
constexpr QuarterColumn kQuarterColumns[] = {
    {R::QuarterSales, "-#.00"}, {R::QuarterEPS, "-#.00"}, {R::QuarterDividend, "-#.000"}};
constexpr int QuarterRows = 5, FirstQuarterShown = 3;

// History columns 1..3: the latest eight and the twelve before them.
struct HistoryColumn {
    int latest, earlier;
    const char* mask;
};
constexpr HistoryColumn kHistoryColumns[] = {
    {R::QuarterSales, R::EarlierQuarterSales, "-#.0"},
    {R::QuarterPretaxProfit, R::EarlierQuarterPretaxProfit, "-#.0"},
    {R::QuarterEPS, R::EarlierQuarterEPS, "-#.00"},
};
constexpr int HistoryRows = 20;

int historyLine(int column, int row)
{
    const HistoryColumn& h = kHistoryColumns[column - 1];
    return R::quarterHistoryLine(h.latest, h.earlier, row);
}

// Position cells stored in the record.
int positionLine(int row, int column)
{
    if (row >= 0 && row < R::PositionItems && (column == 1 || column == 2))
        return (column == 1 ? R::PositionCurrent : R::PositionYearAgo) + row;
    if (column == 1 && row == 6)
        return R::InterestCoverage;
    if (column == 1 && row == 8)
        return R::TotalAssets;
    return -1;
}

constexpr int ExtendedRows = 10;
constexpr int kExtendedBlocks[] = {R::AnnualDebt, R::AnnualSharesOutstanding};   // columns 1 and 2

constexpr int MonthlyRows = 30;
constexpr int NewestMonthLine = R::MonthlyClose + R::Months - 1;

} // namespace


// ---------------------------------------------------------------- navigation and set-up

std::optional<GridCell> NextGridCell(const QString& list, int row, int column, int qtKey)
{
    const NavShape* s = byList(kNavigation, list);
    if (!s)
        return std::nullopt;
    const int lastRow = s->rows - 1, lastColumn = s->columns - 1;
    if (qtKey == Qt::Key_Tab) {
        if (column >= lastColumn)
            return GridCell{row >= lastRow ? 0 : row + 1, s->wrapColumn};
        return GridCell{row, column + 1};
    }
    if (qtKey == Qt::Key_Return || qtKey == Qt::Key_Enter) {
        if (row >= lastRow)
            return GridCell{0, column >= lastColumn ? s->wrapColumn : column + 1};
        return GridCell{row + 1, column};
    }
    return std::nullopt;
}

void SetUpGrid(FormListBox& list, const QString& name)
{
    const Setup* s = byList(kSetups, name);
    if (!s)
        return;
    if (s->rowDivisor > 0)
        list.setDefaultRowHeight(list.height() / s->rowDivisor - s->rowLess);
    for (int c = 0; c <= s->lastColumn; ++c) {
        const bool editable = c >= s->firstEditable && c <= s->lastEditable;
        list.setColumnType(c, editable ? FormListBox::CellType::Editable : FormListBox::CellType::Plain);
        const FormAlign align = c == 0 ? s->firstColumnAlign : s->otherAlign;
        if (align != FormAlign::Default)
            list.setColumnAlignment(c, align);
        // The offset moves right-aligned figures in from the edge; a centred first column
        // (the extended grid's years) stays centred.
        if (c > 0 || s->firstColumnAlign == FormAlign::Right)
            list.setColumnAlignmentOffset(c, s->offset);
    }
}

// ---------------------------------------------------------------- commits

void lbAnnualData_CellAction(GridEntryContext& g, int row, int column, const QString* before)
{
    if (column == 0 && row == AnnualRows - 1)
        keepOldValue(g, kAnnual, row, column, before, g.ssgdata.line(R::LastFiscalYear));
    else if (column >= 1 && column <= 9)
        keepOldValue(g, kAnnual, row, column, before, g.ssgdata.annual(kAnnualBlocks[column - 1], row));

    int complete = 0;
    for (int r = 0; r < AnnualRows; ++r)
        if (!blankText(g.form.cell(kAnnual, r, AnnualEPSColumn)) && !blankText(g.form.cell(kAnnual, r, AnnualSalesColumn)))
            ++complete;
    g.ssgdata.setLine(R::DataYearSpan, QString::number(complete - 1));

    const QString text = g.form.cell(kAnnual, row, column);
    if (blankText(text))
        return;
    if (column >= 1 && column <= 9)
        g.form.setCell(kAnnual, row, column, fmt(num(text), s("-#.000")));
    AnnualtoSSGdata(g.ssgdata, g.form, g.cx);
    call(g.DataToGraphListBox);
    g.cx.state.YearAdded = false;
    g.cx.state.TextHasChanged = true;
    call(g.ChangeTitle);
}

void lbQTRdata_CellAction(GridEntryContext& g, int row, int column, const QString* before)
{
    const bool figure = column >= 1 && column <= 3 && row >= 0 && row < QuarterRows;
    if (figure)
        keepOldValue(g, kQuarterly, row, column, before,
                     g.ssgdata.line(kQuarterColumns[column - 1].block + FirstQuarterShown + row));
    const QString text = g.form.cell(kQuarterly, row, column);
    if (blankText(text))
        return;
    if (figure)
        g.form.setCell(kQuarterly, row, column, fmt(num(text), s(kQuarterColumns[column - 1].mask)));
    QuarterlyToSSGdata(g.ssgdata, g.form);
    SSGdatatoLastQuarter(g.ssgdata, g.form, g.cx);
    call(g.FillQrtlyPRTtable);
    call(g.ExtraQTRs);
    g.cx.state.QuarterAdded = false;
    g.cx.state.TextHasChanged = true;
    call(g.ChangeTitle);
}

void lbPRTdata_CellAction(GridEntryContext& g, int row, int column, const QString* before)
{
    if (column >= 1 && column <= 3 && row >= 0 && row < HistoryRows) {
        keepOldValue(g, kHistory, row, column, before, g.ssgdata.line(historyLine(column, row)));
        const QString text = g.form.cell(kHistory, row, column);
        if (!blankText(text))
            g.form.setCell(kHistory, row, column, fmt(num(text), s(kHistoryColumns[column - 1].mask)));
    }
    // The whole grid, so rows moved by "Add Quarter" reach the record together. An empty cell
    // empties its line in every column: a moved-down history must not keep a stale quarter.
    for (int c = 1; c <= 3; ++c)
        for (int r = 0; r < HistoryRows; ++r) {
            const QString text = g.form.cell(kHistory, r, c);
            g.ssgdata.setLine(historyLine(c, r), blankText(text) ? QString() : text);
        }
    SSGdataToQtrPRT(g.ssgdata, g.form);
    SSGdataToYrPRT(g.ssgdata, g.form);
    call(g.PlotCanvasPRT1);
    call(g.PlotCanvasPRT2);
    // The recent-quarters grid shows what the record now holds, so the comparison and the
    // quarters after the fiscal year read this edit (writing that grid back would undo it).
    SSGdataToQuarterly(g.ssgdata, g.form, g.cx, false);
    SSGdatatoLastQuarter(g.ssgdata, g.form, g.cx);
    call(g.ExtraQTRs);
    g.cx.state.TextHasChanged = true;
}

void BevelButton1_Action(GridEntryContext& g)
{
    for (int r = HistoryRows - 1; r >= 1; --r)
        for (int c = 0; c <= 3; ++c)
            g.form.setCell(kHistory, r, c, g.form.cell(kHistory, r - 1, c));
    for (int c = 1; c <= 3; ++c)
        g.form.setCell(kHistory, 0, c, QString());
    g.form.setCell(kHistory, 0, 0, g.cx.state.NextQTR + u'-' + g.cx.state.NextQTRyy);

    int month = whole(num(g.cx.state.NextQTR)) + 3;
    int year = whole(num(g.cx.state.NextQTRyy));
    if (month > 12) {
        month -= 12;
        ++year;
    }
    g.cx.state.NextQTR = QString::number(month);
    g.cx.state.NextQTRyy = QString::number(year);
}

void lbPosition_CellAction(GridEntryContext& g, int row, int column)
{
    const int line = positionLine(row, column);
    const QString text = g.form.cell(kPosition, row, column);
    if (line > 0 && !numtext::sameText(text, s("n/a")))
        keepOldValue(g, kPosition, row, column, nullptr, g.ssgdata.line(line));
    PositionToSSG(g.ssgdata, g.form, g.cx);
}

void lbmonthly_CellAction(GridEntryContext& g, int row, int column)
{
    Q_UNUSED(column);
    g.cx.state.TextHasChanged = true;
    if (row < 0 || row >= MonthlyRows)
        return;
    const std::pair<int, int> prices[] = {{1, NewestMonthLine - row}, {4, NewestMonthLine - MonthlyRows - row}};
    for (const auto& [c, line] : prices) {
        keepOldValue(g, kMonthly, row, c, nullptr, g.ssgdata.line(line));
        const QString text = g.form.cell(kMonthly, row, c);
        g.ssgdata.setLine(line, blankText(text) ? QString() : text);
    }
}

void lbExtended_CellAction(GridEntryContext& g, int row, int column, const QString* before)
{
    if (column < 1 || column > 2 || row < 0 || row >= ExtendedRows)
        return;
    const int line = kExtendedBlocks[column - 1] + row;
    keepOldValue(g, kExtended, row, column, before, g.ssgdata.line(line));
    const QString text = g.form.cell(kExtended, row, column);
    if (!blankText(text))
        g.form.setCell(kExtended, row, column, fmt(num(text), s("-#.0")));
    // An emptied cell empties its line.
    const QString committed = g.form.cell(kExtended, row, column);
    g.ssgdata.setLine(line, blankText(committed) ? QString() : committed);
    g.cx.state.TextHasChanged = true;
}

QColor GridRowBackground(int row)
{
    return row % 2 == 0 ? QColor(0xED, 0xF3, 0xFE) : QColor(Qt::white);
}

std::optional<int> PositionTextColor(int column, const QString& text)
{
    if (column != 3)
        return std::nullopt;
    return num(text) < 0.0 ? 0xFF0000 : 0x000000;
}

// ---------------------------------------------------------------- binding

namespace {

// The text a cell had when its edit began: taken at the first key typed into it.
struct EditStart {
    int row = -1, column = -1;
    QString text;
};
using EditStarts = QHash<QString, EditStart>;

// Opens the target of a navigation key; the opening ends the current edit, whose CellAction
// commits it first.
bool moveEdit(FormListBox& lb, const QString& list, int row, int column, int key)
{
    const std::optional<GridCell> next = NextGridCell(list, row, column, key);
    if (!next)
        return false;
    lb.editCell(next->row, next->column);
    if (auto* editor = qobject_cast<QLineEdit*>(lb.indexWidget(lb.model()->index(next->row, next->column))))
        editor->setSelection(0, int(editor->text().size()));
    return true;
}

// The cell editor's delegate takes Tab and Return before the list sees them. This filter puts
// itself in front of the delegate on every editor of the list, so the grid's own moves apply.
class EditorKeys : public QObject {
public:
    EditorKeys(FormListBox& list, QString name) : QObject(&list), mList(list), mListObject(&list), mName(std::move(name))
    {
        list.viewport()->installEventFilter(this);
    }
    // Re-installing moves the filter in front of those installed since.
    void watch(QObject* editor) { editor->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        // The editors close as the list is destroyed: once its own part is gone, it is no list.
        if (!qobject_cast<FormListBox*>(mListObject))
            return false;
        if (watched == mList.viewport()) {
            if (e->type() == QEvent::ChildAdded)
                if (QObject* child = static_cast<QChildEvent*>(e)->child(); child && child->isWidgetType())
                    watch(child);
            return false;
        }
        switch (e->type()) {
        case QEvent::Show:
        case QEvent::FocusIn:
            watch(watched);
            return false;
        case QEvent::KeyPress:
            if (mList.editingRow() < 0)
                return false;
            return moveEdit(mList, mName, mList.editingRow(), mList.editingColumn(), static_cast<QKeyEvent*>(e)->key());
        default:
            return false;
        }
    }

private:
    FormListBox& mList;
    QObject* mListObject;   // the same list, asked what it still is without touching its parts
    QString mName;
};

void ensureEditorKeys(FormListBox& lb, const QString& list)
{
    // Found by name: the class has no meta-object of its own to cast by.
    const QString marker = QStringLiteral("gridEditorKeys");
    auto* keys = static_cast<EditorKeys*>(lb.findChild<QObject*>(marker, Qt::FindDirectChildrenOnly));
    if (!keys) {
        keys = new EditorKeys(lb, list);
        keys->setObjectName(marker);
    }
    if (lb.editingRow() >= 0)
        if (QWidget* editor = lb.indexWidget(lb.model()->index(lb.editingRow(), lb.editingColumn())))
            keys->watch(editor);
}

FormHandlerTable::Handler navigation(const QString& list, std::shared_ptr<EditStarts> starts)
{
    return [list, starts](QObject* control, FormEvent& e) {
        auto* lb = qobject_cast<FormListBox*>(control);
        if (!lb)
            return false;
        ensureEditorKeys(*lb, list);
        EditStart& start = (*starts)[list];
        if (start.row != e.row || start.column != e.column)
            start = {e.row, e.column, lb->cell(e.row, e.column)};
        return moveEdit(*lb, list, e.row, e.column, e.key);
    };
}

} // namespace

void BindGridEntryHandlers(FormHandlerTable& host, GridEntryRunner withContext)
{
    auto starts = std::make_shared<EditStarts>();

    for (const char* list : {"lbAnnualData", "lbQTRdata", "lbPRTdata", "lbExtended"})
        host.add(QLatin1String(list) + QLatin1String("_CellKeyDown"), navigation(QLatin1String(list), starts));

    for (const char* list : {"lbAnnualData", "lbQTRdata", "lbPRTdata", "lbPosition", "lbmonthly", "lbExtended"})
        host.add(QLatin1String(list) + QLatin1String("_Open"), [name = QString::fromLatin1(list)](QObject* c, FormEvent&) {
            if (auto* lb = qobject_cast<FormListBox*>(c)) {
                SetUpGrid(*lb, name);
                if (byList(kNavigation, name))
                    ensureEditorKeys(*lb, name);
            }
            return false;
        });

    using Commit = void (*)(GridEntryContext&, int, int, const QString*);
    const std::pair<const char*, Commit> commits[] = {
        {"lbAnnualData", &lbAnnualData_CellAction},
        {"lbQTRdata", &lbQTRdata_CellAction},
        {"lbPRTdata", &lbPRTdata_CellAction},
        {"lbExtended", &lbExtended_CellAction},
    };
    for (const auto& [list, commit] : commits)
        host.add(QLatin1String(list) + QLatin1String("_CellAction"),
                 [name = QString::fromLatin1(list), commit, starts, withContext](QObject*, FormEvent& e) {
                     const EditStart start = starts->take(name);
                     const bool known = start.row == e.row && start.column == e.column;
                     withContext([&](GridEntryContext& g) { commit(g, e.row, e.column, known ? &start.text : nullptr); });
                     return false;
                 });

    host.add(QStringLiteral("lbPosition_CellAction"), [withContext](QObject*, FormEvent& e) {
        withContext([&](GridEntryContext& g) { lbPosition_CellAction(g, e.row, e.column); });
        return false;
    });
    host.add(QStringLiteral("lbmonthly_CellAction"), [withContext](QObject*, FormEvent& e) {
        withContext([&](GridEntryContext& g) { lbmonthly_CellAction(g, e.row, e.column); });
        return false;
    });
    host.add(QStringLiteral("BevelButton1_Action"), [withContext](QObject*, FormEvent&) {
        withContext([](GridEntryContext& g) { BevelButton1_Action(g); });
        return false;
    });

    // The data grids stripe their rows as the library's lists do; the list's own drawing
    // follows.
    for (const char* list : {"lbQTRdata", "lbAnnualData", "lbPosition", "lbPRTdata", "lbmonthly", "lbExtended"})
        host.add(QLatin1String(list) + QLatin1String("_CellBackgroundPaint"), [](QObject*, FormEvent& e) {
            if (e.painter)
                e.painter->fillRect(e.rect, GridRowBackground(e.row));
            return false;
        });

    // The list draws the text itself unless the colour is ours to set: then it is drawn here
    // in that colour, the way the list places it.
    host.add(QStringLiteral("lbPosition_CellTextPaint"), [](QObject* c, FormEvent& e) {
        auto* lb = qobject_cast<FormListBox*>(c);
        if (!lb || !e.painter)
            return false;
        const QString text = lb->cell(e.row, e.column);
        std::optional<int> colour = PositionTextColor(e.column, text);
        if (!colour)
            return false;
        // On the selection's dark blue a pale red reads where red does not; black gives way
        // to the selection's own text colour.
        if (lb->selectionModel() && lb->selectionModel()->isSelected(lb->model()->index(e.row, e.column))) {
            if (*colour == 0x000000)
                return false;
            colour = 0xFFB4B4;
        }
        lb->drawCellText(*e.painter, e.rect, e.row, e.column, QColor::fromRgb(QRgb(*colour)));
        return true;
    });
}
