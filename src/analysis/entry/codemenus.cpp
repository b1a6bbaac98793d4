// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/entry/codemenus.h"

#include "engine/conversions/conversions.h"
#include "engine/evaluation/formview.h"
#include "engine/record/recordcodes.h"
#include "engine/record/ssgrecord.h"
#include "controls/form/formbuilder.h"

namespace {

const QString kExchangeMenu = QStringLiteral("pmExchange");
const QString kDataSourceMenu = QStringLiteral("pmDataSource");

// The row whose code equals `code` whole, letter case ignored; -1 when none does.
int rowWithCode(const QString& code, int rows, QString (*codeForRow)(int))
{
    // The first matching row wins if two rows carry the same code.
    for (int row = 0; row < rows; ++row)
        if (code.compare(codeForRow(row), Qt::CaseInsensitive) == 0)
            return row;
    return -1;
}

// Rows count from 0, as in the search above, so 2 is the third row. Both constants must follow the
// row order of the code tables.
constexpr int kNasdaqRow = 2;
constexpr int kOtherSourceRow = 5;

} // namespace

int exchangeOpenRow(const QString& code)
{
    // A failed search, -1, becomes row 2, so the exchange menu gets a row for every code.
    const int row = rowWithCode(code, ExchangeRowCount, &exchangeCodeForRow);
    return row < 0 ? kNasdaqRow : row;
}

int dataSourceOpenRow(const QString& code)
{
    // Tested before the search, so "free" or "FREE" gives row 5 whatever the table holds.
    if (code.compare(QLatin1String("Free"), Qt::CaseInsensitive) == 0)
        return kOtherSourceRow;
    // Here -1 is passed on as it is, and pmDataSource_Open relies on it to leave the menu alone.
    return rowWithCode(code, DataSourceRowCount, &dataSourceCodeForRow);
}

void pmExchange_Open(CodeMenusContext& c)
{
    // Clearing the selection first means the next call goes from no row to the found one, even if
    // that row was already selected.
    c.form.setSelectedIndex(kExchangeMenu, -1);
    c.form.setSelectedIndex(kExchangeMenu, exchangeOpenRow(c.ssgdata.line(SSGRecord::Exchange)));
}

void pmDataSource_Open(CodeMenusContext& c)
{
    // An unknown source keeps whatever the menu shows.
    const int row = dataSourceOpenRow(c.ssgdata.line(SSGRecord::DataSource));
    if (row >= 0)
        c.form.setSelectedIndex(kDataSourceMenu, row);
}

void pmExchange_Change(CodeMenusContext& c)
{
    // The row is read back from the menu, so the selection must already be the new one when this
    // runs. A row with an empty code leaves the stored line as it was.
    const QString code = exchangeCodeForRow(c.form.selectedIndex(kExchangeMenu));
    if (!code.isEmpty())
        c.ssgdata.setLine(SSGRecord::Exchange, code);
    // Set on each call, even when the code written equals the stored one.
    c.cx.state.TextHasChanged = true;
}

void pmDataSource_Change(CodeMenusContext& c)
{
    // Works as pmExchange_Change does, on the data-source line.
    const QString code = dataSourceCodeForRow(c.form.selectedIndex(kDataSourceMenu));
    if (!code.isEmpty())
        c.ssgdata.setLine(SSGRecord::DataSource, code);
    c.cx.state.TextHasChanged = true;
}

void BindCodeMenuHandlers(FormHandlerTable& host, CodeMenusRunner withContext)
{
    const std::pair<const char*, void (*)(CodeMenusContext&)> handlers[] = {
        {"pmExchange_Open", &pmExchange_Open},
        {"pmExchange_Change", &pmExchange_Change},
        {"pmDataSource_Open", &pmDataSource_Open},
        {"pmDataSource_Change", &pmDataSource_Change},
    };
    // Each handler keeps its own copy of the runner and of the step, since the table is local to
    // this function.
    for (const auto& [method, step] : handlers)
        host.add(QString::fromLatin1(method), [withContext, step](QObject*, FormEvent&) {
            withContext([&](CodeMenusContext& c) { step(c); });
            return false;
        });
}
