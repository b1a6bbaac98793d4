// SPDX-License-Identifier: GPL-3.0-or-later
// The ticker field's symbol look-up and the match list under it.
#include "analysis/entry/tickerentry.h"

#include "engine/evaluation/formview.h"
#include "engine/record/ssgrecord.h"
#include "engine/core/sqlconnection.h"
#include "app/symbolsearch.h"
#include "controls/kinds/matchlist.h"
#include "controls/form/formbuilder.h"
#include "controls/kinds/formlistbox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>

namespace {

const QString kTicker = QStringLiteral("efTickerSymbol");
const QString kList = QStringLiteral("Matchlist");

// At most this many rows are read; from kManyMatches on, rows without a symbol are left out.
constexpr int kShownRows = 12;
constexpr int kManyMatches = 10;

FormListBox* listOf(const TickerEntryContext& c) { return c.controls.find<FormListBox>(kList); }

void hideList(TickerEntryContext& c) { c.form.setVisible(kList, false); }

// Hides the list after a choice in it. A hidden list cannot keep the focus, and the platform
// would pass it on to whatever control comes next, so it goes back to the ticker field first.
void closeList(TickerEntryContext& c)
{
    FormListBox* list = listOf(c);
    if (list && list->hasFocus())
        if (auto* ticker = c.controls.find<QWidget>(kTicker))
            ticker->setFocus(Qt::OtherFocusReason);
    hideList(c);
}

// The symbol of a list row becomes the ticker text; its change handler looks it up again.
void takeSymbol(TickerEntryContext& c, const QString& symbol) { c.form.setText(kTicker, symbol); }

bool isKey(const QString& key, const char* one) { return key == QLatin1String(one); }

// The fetch button the window shows for the data service in use: "Fetch Data" under free
// data, "Fetch SSG" otherwise; the other one is hidden.
QAbstractButton* shownFetchButton(const TickerEntryContext& c)
{
    auto* freeData = c.controls.find<QAbstractButton>(QStringLiteral("pbFreeData"));
    auto* fetchSsg = c.controls.find<QAbstractButton>(QStringLiteral("pbFetchSSG"));
    if (freeData && !freeData->isHidden() && (!fetchSsg || fetchSsg->isHidden()))
        return freeData;
    return fetchSsg;
}

} // namespace

bool LooksUpTicker(const QString& text)
{
    if (text.isEmpty())
        return false;
    return !text.contains(QLatin1Char(':')) || text.startsWith(QLatin1String("AU:"));
}

QList<QStringList> SymbolMatches(SqlConnection& db, const QString& table, const QString& text, bool* ok)
{
    symbolsearch::Statement st = symbolsearch::MatchingSymbols(table, text);
    // Reading 12 rows tells "fewer than 10" from "10 or more" as well as reading them all.
    st.sql += QStringLiteral(" LIMIT ?");
    st.values << kShownRows;
    QSqlQuery q = db.select(st.sql, st.values);
    if (ok)
        *ok = q.isActive();
    if (!q.isActive()) {
        // Nothing is shown for a failed look-up; the next keystroke asks again.
        db.clearError();
        return {};
    }
    QList<QStringList> rows;
    while (q.next())
        rows.append({q.value(0).toString(), symbolsearch::ShownName(q.value(1).toString())});
    if (rows.size() >= kManyMatches)
        rows.removeIf([](const QStringList& row) { return row.at(0).isEmpty(); });
    return rows;
}

// ---------------------------------------------------------------- the ticker field

void efTickerSymbol_TextChange(TickerEntryContext& c)
{
    c.state.TextHasChanged = true;
    FormListBox* list = listOf(c);
    c.form.setVisible(kList, true);
    if (list)
        list->deleteAllRows();
    const QString text = c.form.text(kTicker);
    if (!list || !LooksUpTicker(text) || !c.symbols || !c.symbols->isOpen()) {
        hideList(c);
        return;
    }
    bool ok = false;
    const QList<QStringList> rows = SymbolMatches(*c.symbols, symbolsearch::TableFor(c.DataService), text, &ok);
    if (!ok) {
        hideList(c);
        return;
    }
    for (const QStringList& row : rows)
        list->addRow(row);
    const int column = list->horizontalHeader()->sortIndicatorSection();
    list->sortItems(column >= 0 && column < list->columnCount() ? column : 0, Qt::AscendingOrder);
}

bool efTickerSymbol_KeyDown(TickerEntryContext& c, const QString& key)
{
    // The text as it stands before the key takes effect.
    const QString before = c.form.text(kTicker);
    const bool hide = isKey(key, "\t") || isKey(key, "\r") || isKey(key, "\x03") || before.isEmpty()
                      || before == QLatin1String(" ") || before.contains(QLatin1Char(':'));
    // The focus moves only into a list that stays shown; in a hidden one it would be lost.
    if (isKey(key, "\x1F") && !hide)
        if (FormListBox* list = listOf(c)) {
            if (list->rowCount() > 0)
                list->setListIndex(0);
            list->setFocus(Qt::OtherFocusReason);
        }
    if (hide)
        hideList(c);
    return false;
}

void efTickerSymbol_LostFocus(TickerEntryContext& c)
{
    c.ssgdata.setLine(SSGRecord::TickerSymbol, c.form.text(kTicker));
    // Moving into the list (the Down arrow, a click on a row) leaves it open: hidden now, it
    // would pass the focus on and never get the click.
    FormListBox* list = listOf(c);
    if (!list || QApplication::focusWidget() != list)
        hideList(c);
}

// ---------------------------------------------------------------- the match list

bool Matchlist_CellClick(TickerEntryContext& c, int row)
{
    FormListBox* list = listOf(c);
    if (!list)
        return false;
    takeSymbol(c, list->cell(row, 0));
    if (QAbstractButton* fetch = shownFetchButton(c))
        fetch->click();
    // Setting the text showed the list again.
    closeList(c);
    return false;
}

bool Matchlist_KeyDown(TickerEntryContext& c, const QString& key)
{
    FormListBox* list = listOf(c);
    if (!list)
        return false;
    if (isKey(key, "\x1B")) {
        closeList(c);
        list->clearSelection();
    } else if (isKey(key, "\r") || isKey(key, "\n") || isKey(key, "\x03")) {
        const int row = list->listIndex();
        takeSymbol(c, row >= 0 ? list->cell(row, 0) : QString());
        closeList(c);
    }
    return false;
}

void Matchlist_GotFocus(TickerEntryContext& c) { c.form.setVisible(kList, true); }

void Matchlist_Open(TickerEntryContext& c)
{
    // Sorting the list orders it by symbol.
    if (FormListBox* list = listOf(c))
        list->horizontalHeader()->setSortIndicator(0, Qt::AscendingOrder);
}

bool Matchlist_CellBackgroundPaint(QPainter& g, const QRect& cell)
{
    g.fillRect(cell, symbolsearch::MatchlistBackground());
    return false;
}

void Matchlist_MouseMove(TickerEntryContext& c, int y)
{
    if (FormListBox* list = listOf(c))
        symbolsearch::MatchlistPointerAt(*list, y);
}

void Matchlist_MouseExit(TickerEntryContext& c)
{
    if (FormListBox* list = listOf(c))
        symbolsearch::MatchlistLeft(*list);
}

// ---------------------------------------------------------------- binding

QString TickerKeyText(int qtKey, const QString& typed)
{
    switch (qtKey) {
    case Qt::Key_Down: return QStringLiteral("\x1F");
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return QStringLiteral("\t");
    case Qt::Key_Return: return QStringLiteral("\r");
    case Qt::Key_Enter: return QStringLiteral("\x03");
    case Qt::Key_Escape: return QStringLiteral("\x1B");
    default: return typed;
    }
}

void BindTickerEntryHandlers(FormHandlerTable& host, TickerEntryRunner withContext)
{
    using Step = void (*)(TickerEntryContext&);
    const std::pair<const char*, Step> plain[] = {
        {"efTickerSymbol_TextChange", &efTickerSymbol_TextChange},
        {"efTickerSymbol_LostFocus", &efTickerSymbol_LostFocus},
        {"Matchlist_GotFocus", &Matchlist_GotFocus},
        {"Matchlist_Open", &Matchlist_Open},
        {"Matchlist_MouseExit", &Matchlist_MouseExit},
    };
    for (const auto& [method, step] : plain)
        host.add(QString::fromLatin1(method), [withContext, step](QObject*, FormEvent&) {
            withContext([&](TickerEntryContext& c) { step(c); });
            return false;
        });
    using Key = bool (*)(TickerEntryContext&, const QString&);
    const std::pair<const char*, Key> keys[] = {
        {"efTickerSymbol_KeyDown", &efTickerSymbol_KeyDown},
        {"Matchlist_KeyDown", &Matchlist_KeyDown},
    };
    for (const auto& [method, handler] : keys)
        host.add(QString::fromLatin1(method), [withContext, handler](QObject*, FormEvent& e) {
            bool taken = false;
            const QString key = TickerKeyText(e.key, e.keyText);
            withContext([&](TickerEntryContext& c) { taken = handler(c, key); });
            return taken;
        });
    host.add(QStringLiteral("Matchlist_CellClick"), [withContext](QObject*, FormEvent& e) {
        bool taken = false;
        withContext([&](TickerEntryContext& c) { taken = Matchlist_CellClick(c, e.row); });
        return taken;
    });
    host.add(QStringLiteral("Matchlist_MouseMove"), [withContext](QObject*, FormEvent& e) {
        withContext([&](TickerEntryContext& c) { Matchlist_MouseMove(c, e.pos.y()); });
        return false;
    });
    host.add(QStringLiteral("Matchlist_CellBackgroundPaint"), [](QObject*, FormEvent& e) {
        return e.painter ? Matchlist_CellBackgroundPaint(*e.painter, e.rect) : false;
    });
}
