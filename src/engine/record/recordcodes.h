// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Code tables of the record's exchange and data-source lines, and the version stamp text.

#include <QString>

// Exchange (line 238): rows of the exchange pop-up.
constexpr int ExchangeRowCount = 5;
QString exchangeCaption(int row);      // "NYSE", "AMEX", "NASDAQ", "TSX", "Other"
QString exchangeCodeForRow(int row);   // "NYSE", "ASE", "NASDAQ", "TSX", "Other"
// Row shown for a stored code, letter case ignored; anything unknown shows as NASDAQ.
int exchangeRowForCode(const QString& code);

// Data source (line 239): rows of the data-source pop-up.
constexpr int DataSourceRowCount = 6;
QString dataSourceCaption(int row);    // "Value Line", "BetterInvesting", ... "Other"
QString dataSourceCodeForRow(int row); // "V", "BI", "StkCntrl", "M", "Corvane", "Other"
// Row shown for a stored code, letter case ignored; anything unknown shows as Other.
int dataSourceRowForCode(const QString& code);

// Text of the version stamp line: "KVR " and the program's version, e.g. "KVR 4.5.7".
QString versionStampText();
