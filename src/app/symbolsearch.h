#pragma once
// What the ticker look-ups of the library window and of the analysis window share: the LIKE
// escaping of a typed text, the symbol table a data service reads, the query for the symbols a
// text matches, the shown form of a stored company name, and the match lists' look and
// pointer tracking.

#include <QColor>
#include <QString>
#include <QVariantList>

class FormListBox;

namespace symbolsearch {

// A text as a literal part of a LIKE pattern with "\" as its ESCAPE character: "%", "_" and
// "\" match themselves.
QString LikeEscaped(const QString& text);

// "CORVANESymbolsList" for the data service "Corvane", else "SymbolsList".
QString TableFor(const QString& dataService);

struct Statement {
    QString sql;
    QVariantList values;
};
// SELECT StockSymbol, CompanyName of `table` (one of TableFor's): the symbols that begin with
// the upper-cased text and, from five characters on, the company names that contain it.
// No ordering: rows come in the table's stored order. A caller may append " LIMIT ?" and
// its value.
Statement MatchingSymbols(const QString& table, const QString& text);

// A company name as stored (every apostrophe doubled) as it is shown.
QString ShownName(const QString& stored);

// The background of every match-list cell.
QColor MatchlistBackground();
// The pointer at `y` (in the list's viewport) over a match list: only the row under it is
// selected. MatchlistLeft: the pointer left the list, no row is selected.
void MatchlistPointerAt(FormListBox& list, int y);
void MatchlistLeft(FormListBox& list);

} // namespace symbolsearch
