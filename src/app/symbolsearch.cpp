// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/symbolsearch.h"

namespace symbolsearch {

// A single pass puts one backslash before each special character, so the added backslashes are not
// escaped again: A_B% becomes A\_B\%.
QString LikeEscaped(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

QString TableFor(const QString& dataService)
{
    return dataService == QLatin1String("Corvane") ? QStringLiteral("CORVANESymbolsList") : QStringLiteral("SymbolsList");
}

Statement MatchingSymbols(const QString& table, const QString& text)
{
    const QString term = LikeEscaped(text.toUpper());
    Statement st;
    // A placeholder cannot stand for a table name, so the name is spliced into the SQL and must
    // come from TableFor; the typed term is bound.
    st.sql = QStringLiteral("SELECT StockSymbol, CompanyName FROM %1 WHERE UPPER(StockSymbol) LIKE ? ESCAPE '\\'").arg(table);
    st.values << term + QLatin1Char('%');
    if (text.size() >= 5) {
        st.sql += QStringLiteral(" OR UPPER(CompanyName) LIKE ? ESCAPE '\\'");
        // Bound in the order of the question marks: "apple" gives APPLE%, then %APPLE%.
        st.values << QLatin1Char('%') + term + QLatin1Char('%');
    }
    return st;
}

QString ShownName(const QString& stored)
{
    return QString(stored).replace(QStringLiteral("''"), QStringLiteral("'"));
}

} // namespace symbolsearch
