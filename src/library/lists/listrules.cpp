// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/lists/listrules.h"

#include "controls/lists/rowlist.h"
#include "controls/toolbars/librarytoolbar.h"
#include "engine/core/numtext.h"
#include "library/lists/datecount.h"

#include <QAction>
#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <numeric>
#include <vector>

namespace librarylists {

// ---------------------------------------------------------------- sorting

SortKind StockSortKind(int column)
{
    // The hidden key columns 10 and 11 have the same kind as the dates 2 and 4 they stand for, so
    // the answer is the same before and after StockSortColumn.
    switch (column) {
    case 0: case 1: return SortKind::Text;
    case 2: case 4: case 10: case 11: return SortKind::Date;
    default: return SortKind::Number;
    }
}

SortKind HoldingSortKind(int column)
{
    switch (column) {
    case 0: case 1: return SortKind::Text;
    case 6: case 11: return SortKind::Date;
    default: return SortKind::Number;
    }
}

int StockSortColumn(int pressedColumn)
{
    return pressedColumn == 2 ? 10 : pressedColumn == 4 ? 11 : pressedColumn;
}

int HoldingSortColumn(int pressedColumn)
{
    return pressedColumn == 6 ? 11 : pressedColumn;
}

namespace {

template <typename T>
int threeWay(const T& a, const T& b)
{
    // Needs only operator<, so it serves numbers, lengths, bools and the date arrays; arrays
    // compare element by element, which puts year before month before day.
    return a < b ? -1 : b < a ? 1 : 0;
}

// Year, month and day of a month/day/year date or a year-month-day key; none for other texts.
std::optional<std::array<double, 3>> dateValue(const QString& text)
{
    const QString t = text.trimmed();
    // Both spellings end in the same field order: 11/3/2022 and 2022-11-3 each give {2022, 11, 3}.
    // The key "--" has three empty fields and so still counts as a date, while an empty text has
    // one field and gives none.
    if (t.contains(QLatin1Char('/'))) {
        const QStringList f = t.split(QLatin1Char('/'));
        if (f.size() == 3)
            return std::array<double, 3>{numtext::num(f[2]), numtext::num(f[0]), numtext::num(f[1])};
    } else {
        const QStringList f = t.split(QLatin1Char('-'));
        if (f.size() == 3)
            return std::array<double, 3>{numtext::num(f[0]), numtext::num(f[1]), numtext::num(f[2])};
    }
    return std::nullopt;
}

// The order of QString::compare without regard to case; tickers and names are mostly ASCII,
// whose folding is done here inline (a sort of 20,000 rows makes some 300,000 comparisons).
int foldedCompare(QStringView a, QStringView b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        char16_t x = a[i].unicode(), y = b[i].unicode();
        // Reached only while everything before it folded equal, so handing the whole texts to Qt
        // agrees with the part already compared. A non-ASCII character after the first difference
        // is never looked at.
        if (x >= 0x80 || y >= 0x80)
            return a.compare(b, Qt::CaseInsensitive);
        if (x >= u'A' && x <= u'Z')
            x = char16_t(x + 32);
        if (y >= u'A' && y <= u'Z')
            y = char16_t(y + 32);
        if (x != y)
            return x < y ? -1 : 1;
    }
    // One text is the beginning of the other, or they are equal: the shorter comes first.
    return threeWay(a.size(), b.size());
}

} // namespace

int CompareCells(SortKind kind, const QString& a, const QString& b)
{
    switch (kind) {
    case SortKind::Number:
        return threeWay(numtext::num(a), numtext::num(b));
    case SortKind::Date: {
        const auto da = dateValue(a), db = dateValue(b);
        if (da && db)
            return threeWay(*da, *db);
        // False is less than true, so a text that is no date goes before a date, and two such
        // texts are equal.
        return threeWay(bool(da), bool(db));
    }
    case SortKind::Text:
        break;
    }
    const int folded = foldedCompare(a, b);
    // Case only breaks a tie: "abc" and "ABC" fold equal, and the case-sensitive pass then puts
    // "ABC" first.
    const int c = folded != 0 ? folded : a.compare(b, Qt::CaseSensitive);
    // QString::compare promises only a sign, which is cut down here to -1, 0 or 1.
    return threeWay(c, 0);
}

void SortRows(RowListView& list, int column, SortKind kind, Qt::SortOrder order)
{
    SortRows(*list.listModel(), column, kind, order);
}

void SortRows(RowListModel& model, int column, SortKind kind, Qt::SortOrder order)
{
    // The lambda names its reference return type because SortedOrder keeps pointers to the texts;
    // returning a copy would leave them dangling. The order is complete before permute moves any
    // row.
    model.permute(SortedOrder(model.rowCount(), [&](int r) -> const QString& { return model.cell(r, column); }, kind, order));
}

std::vector<int> SortedOrder(int rows, const std::function<const QString&(int row)>& cell, SortKind kind, Qt::SortOrder order)
{
    std::vector<int> from(size_t(std::max(rows, 0)));
    std::iota(from.begin(), from.end(), 0);
    const auto sortBy = [&](auto less) {
        // Descending swaps the arguments rather than reversing the result, so equal rows keep
        // their order both ways. Cells 5, 7, 5 sort descending to rows 1, 0, 2; a reversed
        // ascending order would give 1, 2, 0.
        std::stable_sort(from.begin(), from.end(), [&](int x, int y) {
            return order == Qt::AscendingOrder ? less(x, y) : less(y, x);
        });
    };
    // Keys are read once per row, not once per comparison.
    if (kind == SortKind::Number) {
        std::vector<double> keys(from.size());
        for (int r = 0; r < rows; ++r)
            keys[size_t(r)] = numtext::num(cell(r));
        sortBy([&](int x, int y) { return keys[size_t(x)] < keys[size_t(y)]; });
    } else if (kind == SortKind::Date) {
        std::vector<std::optional<std::array<double, 3>>> keys(from.size());
        for (int r = 0; r < rows; ++r)
            keys[size_t(r)] = dateValue(cell(r));
        sortBy([&](int x, int y) {
            const auto& a = keys[size_t(x)];
            const auto& b = keys[size_t(y)];
            // The same rule as in CompareCells: texts that are no date come first and are equal
            // among themselves.
            return a && b ? *a < *b : !a && b;
        });
    } else {
        // An ASCII text's key is its folded bytes, side by side with the others': names that
        // share a long beginning are compared by memcmp, not character by character through
        // rows spread over the heap. Other texts are compared as CompareCells does.
        struct TextKey {
            // Points at the caller's own text, so `cell` must return references that stay valid
            // and unchanged until the sort ends.
            const QString* text;
            size_t at;   // of its folded bytes in `folded`; npos: not ASCII
        };
        std::vector<TextKey> keys(from.size());
        std::string folded;
        for (int r = 0; r < rows; ++r) {
            const QString& text = cell(r);
            // An offset, not a pointer, because `folded` may move in memory as it grows.
            const size_t at = folded.size();
            bool ascii = true;
            for (const QChar ch : text) {
                const char16_t u = ch.unicode();
                if (u >= 0x80) {
                    ascii = false;
                    break;
                }
                folded.push_back(char(u >= u'A' && u <= u'Z' ? u + 32 : u));
            }
            // Drops the bytes already written for a text that turned out not to be ASCII.
            if (!ascii)
                folded.resize(at);
            keys[size_t(r)] = {&text, ascii ? at : std::string::npos};
        }
        // Taken only after the last key is appended, when the buffer no longer moves.
        const char* const bytes = folded.data();
        sortBy([&](int x, int y) {
            const TextKey& a = keys[size_t(x)];
            const TextKey& b = keys[size_t(y)];
            if (a.at == std::string::npos || b.at == std::string::npos)
                return CompareCells(kind, *a.text, *b.text) < 0;
            // An ASCII text has one byte per character, so its size is also its byte length. The
            // bytes have no separator between texts, and the shorter length keeps memcmp from
            // running into the neighbouring key. "Ab" and "ABC" match over 2 bytes, then length
            // puts "Ab" first.
            const qsizetype n = std::min(a.text->size(), b.text->size());
            int c = std::memcmp(bytes + a.at, bytes + b.at, size_t(n));
            if (c == 0)
                c = threeWay(a.text->size(), b.text->size());
            if (c == 0)
                c = a.text->compare(*b.text, Qt::CaseSensitive);
            return c < 0;
        });
    }
    return from;
}

Qt::SortOrder SortState::press(int column)
{
    // Compares with the previously pressed column, so it must run before m_column is replaced.
    // After start(0), a first press on column 0 already gives descending; a press on column 1
    // gives ascending.
    m_order = column == m_column && m_order == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    m_column = column;
    return m_order;
}

void SortStockList(RowListView& list, SortState& state, int pressedColumn)
{
    // The state remembers the pressed column, not the hidden key, so a second press on a date
    // header is recognised and reverses the order.
    const Qt::SortOrder order = state.press(pressedColumn);
    const int key = StockSortColumn(pressedColumn);
    SortRows(list, key, StockSortKind(key), order);
}

void SortHoldingsList(RowListView& list, SortState& state, int pressedColumn)
{
    const Qt::SortOrder order = state.press(pressedColumn);
    const int key = HoldingSortColumn(pressedColumn);
    SortRows(list, key, HoldingSortKind(key), order);
}

// ---------------------------------------------------------------- check marks

bool AnyChecked(const RowListView& list)
{
    for (const ListRow& r : list.listModel()->rows())
        if (r.checked)
            return true;
    return false;
}

void SetAllChecked(RowListView& list, bool on)
{
    list.listModel()->setAllChecked(on);
}

// ---------------------------------------------------------------- colours

namespace {
const QColor kRed(0xFF, 0x00, 0x00);
const QColor kBlue(0x00, 0x00, 0xFF);
const QColor kGreen(0x00, 0x99, 0x00);
const QColor kBlack(0x00, 0x00, 0x00);
} // namespace

QColor RowBackground(int row)
{
    return row % 2 == 0 ? QColor(0xED, 0xF3, 0xFE) : QColor(0xFF, 0xFF, 0xFF);
}

std::optional<QColor> StockTextColour(int column, const QString& text, const QDateTime& now)
{
    if (column == 2) {
        const std::optional<qint64> age = DaysSince(text, now);
        // A record exactly 120 days old is still black.
        return !age || *age > 120 ? kRed : kBlack;
    }
    // A text without a number counts as 0 and so turns red in column 5 and in columns 6 to 8.
    const double v = numtext::num(text);
    if (column == 5)
        return v <= 0.5 ? kRed : v < 2 ? kBlue : kGreen;
    // Values from 10 to just under 15 match neither test and fall through to the list's own
    // colour.
    if (column >= 6 && column <= 8) {
        if (v >= 15)
            return kGreen;
        if (v < 10)
            return kRed;
    }
    return std::nullopt;
}

std::optional<QColor> HoldingTextColour(int column, const QString& gain, const QString& percentGain)
{
    if (column != 8 && column != 9)
        return std::nullopt;
    // Tests both values whichever column is asked for, so the two cells of a row share one colour.
    return numtext::num(gain) < 0 || numtext::num(percentGain) < 0 ? kRed : kBlack;
}

// ---------------------------------------------------------------- stock list

std::optional<QString> StockHelpTag(int column)
{
    if (column == 0)
        return QStringLiteral("Checkbox select stocks for quote and data updates");
    if (column == 5 || column == 6)
        return std::nullopt;
    return QStringLiteral("Listing of stock data");
}

// ---------------------------------------------------------------- holdings editing

bool HoldingCellEditable(int column)
{
    return column >= 1 && column <= 6;
}

std::optional<CellPos> NextHoldingEditCell(CellPos at, int rowCount, int qtKey)
{
    const bool lastRow = at.row >= rowCount - 1;
    if (qtKey == Qt::Key_Tab) {
        // Tab stays within columns 1 to 6 and wraps at the end: with 3 rows, row 2 column 6 leads
        // to row 0 column 1.
        if (at.column < 6)
            return CellPos{at.row, at.column + 1};
        return CellPos{lastRow ? 0 : at.row + 1, 1};
    }
    if (qtKey == Qt::Key_Return || qtKey == Qt::Key_Enter) {
        if (!lastRow)
            return CellPos{at.row + 1, at.column};
        // From the last row the edit goes to the top of the next column: with 3 rows, row 2 column
        // 4 leads to row 0 column 5. After column 6 it continues at column 2, whereas Tab wraps to
        // column 1.
        return CellPos{0, at.column + 1 > 6 ? 2 : at.column + 1};
    }
    return std::nullopt;
}

// ---------------------------------------------------------------- toolbar states

void ToolbarStates::applyTo(LibraryToolbar& toolbar) const
{
    // Skips an item the toolbar lacks as well as an unset state. portListGotFocus belongs to no
    // toolbar item and is not applied here.
    const auto set = [](QAction* item, const std::optional<bool>& on) {
        if (item && on)
            item->setEnabled(*on);
    };
    set(toolbar.DeletePortfolio, deletePortfolio);
    set(toolbar.DeleteInvestments, deleteInvestments);
    set(toolbar.DeleteStock, deleteStock);
    set(toolbar.UpdateData, updateData);
    set(toolbar.Web, web);
}

ToolbarStates StockCellClicked()
{
    ToolbarStates s;
    s.deletePortfolio = s.deleteInvestments = false;
    return s;
}

ToolbarStates StockCheckChanged(bool anyChecked, const QString& dataService)
{
    ToolbarStates s;
    if (anyChecked) {
        s.deletePortfolio = s.deleteInvestments = false;
        s.updateData = true;
        // Left unset for "Free" rather than set to false; clearing the last mark below disables it
        // for every service.
        if (dataService != QLatin1String("Free"))
            s.web = true;
    } else {
        s.updateData = s.web = false;
    }
    return s;
}

ToolbarStates StockLostFocus()
{
    ToolbarStates s;
    s.deleteStock = s.updateData = false;
    s.portListGotFocus = true;
    return s;
}

ToolbarStates ListGotFocus()
{
    ToolbarStates s;
    s.deletePortfolio = s.deleteInvestments = false;
    s.portListGotFocus = false;
    return s;
}

std::pair<ToolbarStates, bool> CheckAllPressed(bool anyChecked, bool holdings)
{
    ToolbarStates s;
    // The states describe the list after the press: with nothing checked before, all rows become
    // checked and the items are enabled; otherwise they are disabled.
    s.deleteStock = s.web = !anyChecked;
    s.updateData = !anyChecked && !holdings;
    return {s, !anyChecked};
}

ToolbarStates HoldingLostFocus()
{
    // Unlike StockLostFocus, this leaves portListGotFocus unset.
    ToolbarStates s;
    s.deleteStock = s.updateData = false;
    return s;
}

ToolbarStates HoldingCellClicked()
{
    ToolbarStates s;
    s.deletePortfolio = false;
    s.deleteInvestments = true;
    return s;
}

ToolbarStates HoldingCheckChanged(bool anyTicked)
{
    ToolbarStates s;
    if (anyTicked) {
        // Ticking turns off the deletion that HoldingCellClicked enables and offers deleteStock
        // instead. Removing the last tick leaves both portfolio deletions as they were.
        s.deletePortfolio = s.deleteInvestments = false;
        s.deleteStock = true;
        s.updateData = false;
        s.portListGotFocus = false;
    } else {
        s.deleteStock = s.updateData = s.web = false;
    }
    return s;
}

} // namespace librarylists
