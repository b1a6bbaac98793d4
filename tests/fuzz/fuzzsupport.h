// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the fuzz targets share: the input as bytes and text, a form that refuses a value with a
// line break, and the check that a record writes and re-reads as the same 537 lines.
#include "engine/evaluation/memoryformview.h"
#include "engine/record/ssgrecord.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <cstdlib>

namespace fuzz {

inline QByteArray bytes(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

// A control character or line break: what may never stand inside a record line.
inline bool breaksLine(QStringView text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 || (u >= 0x7F && u < 0xA0) || u == 0x2028 || u == 0x2029)
            return true;
    }
    return false;
}

inline void require(bool ok)
{
    if (!ok)
        std::abort();
}

// The analysis form in memory: every field and cell a page reader fills becomes a record line
// (the description alone is kept in the library row and may keep its breaks).
class OneLineForm : public MemoryFormView {
public:
    OneLineForm()
    {
        addList(QStringLiteral("lbAnnualData"), 10, 10);
        addList(QStringLiteral("lbQTRdata"), 5, 4);
        addList(QStringLiteral("lbLastQuarter"), 3, 2);
        setText(QStringLiteral("efTickerSymbol"), QStringLiteral("ACME"));
    }
    bool setText(const QString& name, const QString& text) override
    {
        require(name.compare(QLatin1String("efDescription"), Qt::CaseInsensitive) == 0 || !breaksLine(text));
        return MemoryFormView::setText(name, text);
    }
    void setCell(const QString& list, int row, int column, const QString& text) override
    {
        require(!breaksLine(text));
        MemoryFormView::setCell(list, row, column, text);
    }
};

// Lines 1..537 written with CR LF, read back the same, nothing left over.
inline void requireWholeRecord(const SSGRecord& record)
{
    const QString text = recordText(record);
    require(text.count(QLatin1Char('\n')) == SSGRecord::LastLine);
    require(text.count(QLatin1Char('\r')) == SSGRecord::LastLine);
    SSGRecord again;
    parseRecordText(text, again);
    for (int i = SSGRecord::FirstLine; i <= SSGRecord::LastLine; ++i)
        require(again.line(i) == record.line(i));
    require(again.line(SSGRecord::OverflowLine).isEmpty());
}

} // namespace fuzz
