// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the ticker look-ups of the library window and of the analysis window share: the LIKE
// escaping of a typed text, the symbol table a data service reads, the query for the symbols a
// text matches, the shown form of a stored company name (the match lists' look is in
// controls/kinds/matchlist.h).

#include <QString>
#include <QVariantList>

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

} // namespace symbolsearch
