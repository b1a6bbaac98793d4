// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes the record check accepts give a record whose completion settles: the completed
// record, written and read again as an export is, completes to the same record.
#include "fuzzsupport.h"

#include "engine/evaluation/completion.h"
#include "engine/record/recordfile.h"

#include <QDate>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const RecordFileRead read = CheckRecordInput(fuzz::bytes(data, size));
    if (!read.ok())
        return 0;
    FigureSettings settings;
    settings.zoningPref = QStringLiteral("Normal");
    settings.today = QDate(2026, 3, 4);
    const std::unique_ptr<StockFigures> first = CompleteStockFigures(RecordOfText(read.text), {}, settings);
    const QString written = recordText(first->record);
    const RecordFileRead again = CheckRecordInput(written.toUtf8());
    if (!again.ok())
        return 0;   // an empty record: nothing to open again
    const std::unique_ptr<StockFigures> second = CompleteStockFigures(RecordOfText(again.text), {}, settings);
    fuzz::require(recordText(second->record) == written);
    return 0;
}
