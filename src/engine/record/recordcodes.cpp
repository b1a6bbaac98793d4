// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/record/recordcodes.h"

#include <array>

namespace {

// Translates between pop-up rows, their captions and the codes stored in a record. Row to text
// goes through the two tables, while code to row is a chain of tests returning literal row
// numbers, so reordering a table means changing its chain as well.
struct CodeRow {
    const char16_t* caption;
    const char16_t* code;
};

// A row count larger than this list would still compile and leave null pointers in the extra rows.
constexpr std::array<CodeRow, ExchangeRowCount> Exchanges{{
    {u"NYSE", u"NYSE"},
    {u"AMEX", u"ASE"},
    {u"NASDAQ", u"NASDAQ"},
    {u"TSX", u"TSX"},
    {u"Other", u"Other"},
}};

constexpr std::array<CodeRow, DataSourceRowCount> DataSources{{
    {u"Value Line", u"V"},
    {u"BetterInvesting", u"BI"},
    {u"Stock Central", u"StkCntrl"},
    {u"AAII", u"M"},
    {u"Corvane", u"Corvane"},
    {u"Other", u"Other"},
}};

template <std::size_t N>
QString field(const std::array<CodeRow, N>& rows, int row, bool caption)
{
    // A row outside the table, such as -1, gives an empty string instead of reading past the
    // array.
    if (row < 0 || row >= static_cast<int>(N))
        return QString();
    return QString::fromUtf16(caption ? rows[row].caption : rows[row].code);
}

bool same(const QString& a, QStringView b) { return a.compare(b, Qt::CaseInsensitive) == 0; }
bool begins(const QString& a, QStringView b) { return a.startsWith(b, Qt::CaseInsensitive); }

// Two steps are needed because # does not expand its argument: the outer macro expands the version
// number first, so 4 becomes "4" and not the macro's name.
#define KVR_STAMP_STR2(x) #x
#define KVR_STAMP_STR(x) KVR_STAMP_STR2(x)

} // namespace

QString exchangeCaption(int row) { return field(Exchanges, row, true); }
QString exchangeCodeForRow(int row) { return field(Exchanges, row, false); }

int exchangeRowForCode(const QString& code)
{
    if (begins(code, u"NY"))
        return 0;
    if (begins(code, u"AS"))
        return 1;
    if (begins(code, u"TSX"))
        return 3;
    if (same(code, u"Other"))
        return 4;
    // NASDAQ has no test of its own and arrives here with the unknown codes.
    return 2;
}

QString dataSourceCaption(int row) { return field(DataSources, row, true); }
QString dataSourceCodeForRow(int row) { return field(DataSources, row, false); }

int dataSourceRowForCode(const QString& code)
{
    if (begins(code, u"V"))
        return 0;
    // Three codes share this row, but dataSourceCodeForRow gives back only "BI" for it.
    if (same(code, u"S") || same(code, u"NAIC") || same(code, u"BI"))
        return 1;
    if (same(code, u"StkCntrl"))
        return 2;
    if (same(code, u"M"))
        return 3;
    if (same(code, u"Corvane"))
        return 4;
    return 5;
}

QString versionStampText()
{
    return QStringLiteral("KVR " KVR_STAMP_STR(KVR_VERSION_MAJOR) "." KVR_STAMP_STR(KVR_VERSION_MINOR) "."
                          KVR_STAMP_STR(KVR_VERSION_BUG));
}
