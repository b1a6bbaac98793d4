// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/lists/holdingvalues.h"

#include "controls/lists/rowlist.h"
#include "engine/core/numtext.h"
#include "library/lists/listrows.h"
#include "engine/store/portfoliostore.h"

namespace librarylists {

using namespace holdingcol;

namespace {
// Keeps the computed cells of the holdings list in step with the ones they depend on. The cells
// are the only state: figures are read from their text and written back as text, so a rounded
// figure is what later steps see. After an edit, HoldingCellAction updates the edited row, then
// the whole list, then stores the row. Both list-wide functions sum the values first and leave the
// shares to portTotals, which needs the finished sum.
const QString kGrouped = QStringLiteral("-,#.00");
const QString kPlain = QStringLiteral("-#.00");

double number(const RowListView& list, int row, int column)
{
    return numtext::num(list.cell(row, column));
}
double valueOf(const RowListView& list, int row)
{
    return number(list, row, SharePrice) * number(list, row, Quantity);
}
PortTotal portTotals(RowListView& list, double sum);
} // namespace

PortTotal CalculateInvestPort(RowListView& list)
{
    const int rows = list.rowCount();
    double sum = 0;
    for (int r = 0; r < rows; ++r) {
        const double quantity = number(list, r, Quantity);
        // A total already present is kept, because recomputing it from a rounded unit cost could
        // change it: 100 over 30000 shares gives a unit cost of 0.0033, which multiplies back to
        // 99.
        if (list.cell(r, TotalCost).isEmpty())
            list.setCell(r, TotalCost, numtext::fmt(number(list, r, UnitCost) * quantity, kPlain));
        const double value = valueOf(list, r);
        sum += value;
        list.setCell(r, Value, numtext::fmt(value, kGrouped));
        const double totalCost = number(list, r, TotalCost);
        list.setCell(r, Gain, numtext::fmt(value - totalCost, kPlain));
        // From the gain as shown, so the row adds up on screen; a zero cost keeps the old text.
        const numtext::Guarded percent = numtext::safeDiv(number(list, r, Gain) * 100, totalCost);
        if (percent)
            list.setCell(r, PercentGain, numtext::fmt(percent.value, kPlain));
    }

    return portTotals(list, sum);
}

PortTotal FillHoldingTotals(RowListView& list)
{
    double sum = 0;
    for (int r = 0; r < list.rowCount(); ++r)
        sum += valueOf(list, r);
    return portTotals(list, sum);
}

namespace {
PortTotal portTotals(RowListView& list, double sum)
{
    const int rows = list.rowCount();
    PortTotal total;
    // Shares of a zero sum would divide by zero, so the column is emptied, which also clears
    // shares from an earlier pass, and the total stays hidden.
    if (sum == 0) {
        for (int r = 0; r < rows; ++r)
            list.setCell(r, PortPercent, QString());
        return total;
    }
    total.visible = true;
    total.text = QStringLiteral("Total: $") + numtext::fmt(sum, QStringLiteral("-#,.00"));
    // Uses the unrounded value, as the sum does: 250 out of 1000 gives 25.00.
    for (int r = 0; r < rows; ++r)
        list.setCell(r, PortPercent, numtext::fmt(valueOf(list, r) / sum * 100, kPlain));
    return total;
}
} // namespace

void HoldingCellEdited(RowListView& list, int row, int column)
{
    // Each step reads the cells as the steps before it left them.
    const auto quantity = [&] { return number(list, row, Quantity); };
    const auto unitCost = [&] { return number(list, row, UnitCost); };
    // With no unit cost there is nothing to multiply, so the total keeps its text instead of
    // dropping to zero.
    if (column == Quantity && unitCost() != 0)
        list.setCell(row, TotalCost, numtext::fmt(quantity() * unitCost(), kGrouped));
    if (column == Quantity || column == SharePrice)
        list.setCell(row, Value, numtext::fmt(valueOf(list, row), kGrouped));
    if (column == UnitCost && quantity() != 0)
        list.setCell(row, TotalCost, numtext::fmt(unitCost() * quantity(), kGrouped));
    if (column == TotalCost) {
        // The typed total stays as typed; the unit cost follows from it.
        const numtext::Guarded unit = numtext::safeDiv(number(list, row, TotalCost), quantity());
        // A total of 1000 over 40 shares gives 25.0000; with a quantity of 0 the old unit cost
        // stays.
        if (unit)
            list.setCell(row, UnitCost, numtext::fmt(unit.value, QStringLiteral("-#.0000")));
    }
    if (column == Date)
        list.setCell(row, DateKey, DateSortKey(list.cell(row, Date)));
}

bool StoreHoldingRow(const Store& store, const RowListView& list, int row)
{
    if (row < 0 || row >= list.rowCount())
        return false;
    // The tag carries the holding's ID, set when the row is built; without it there is no record
    // to write to.
    const QVariant holding = list.cellTag(row, Name);
    if (!holding.isValid())
        return false;
    librarystore::HoldingValues v;
    v.name = list.cell(row, Name);
    v.shares = list.cell(row, Quantity);
    v.cost = list.cell(row, UnitCost);
    v.price = list.cell(row, SharePrice);
    v.priceDate = list.cell(row, Date);
    return librarystore::WriteHolding(store, holding.toString(), v);
}

PortTotal HoldingCellAction(const Store& store, RowListView& list, int row, int column, bool* stored)
{
    HoldingCellEdited(list, row, column);
    // Must follow HoldingCellEdited: this pass keeps a filled total cost, so after a quantity edit
    // it would otherwise take the gain from the old total.
    const PortTotal total = CalculateInvestPort(list);
    const bool ok = StoreHoldingRow(store, list, row);
    // A failed write is only reported here; the cells keep their new texts.
    if (stored)
        *stored = ok;
    return total;
}

} // namespace librarylists
