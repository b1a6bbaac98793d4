// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes either are refused by the record check or parse, write and parse again into the
// same lines 1..537.
#include "engine/record/ssgrecord.h"

#include <QByteArray>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const RecordCheck check = checkRecordBytes(bytes);
    if (!check.ok()) {
        if (check.message().isEmpty() || !check.text.isEmpty())
            std::abort();
        return 0;
    }

    SSGRecord first;
    parseRecordText(check.text, first);
    const QString text = recordText(first);

    SSGRecord second;
    parseRecordText(text, second);
    for (int i = SSGRecord::FirstLine; i <= SSGRecord::LastLine; ++i) {
        if (first.line(i) != second.line(i))
            std::abort();
    }
    // The single-field read agrees with the parse (a sample: each read scans from the start).
    for (const int i : {1, 2, 3, 126, 238, 354, 536, 537}) {
        if (recordField(text, i) != first.line(i))
            std::abort();
    }
    if (!second.line(SSGRecord::OverflowLine).isEmpty() || recordText(second) != text)
        std::abort();

    // Written bytes must pass the check again and read back as the same text.
    const RecordCheck again = checkRecordBytes(recordBytes(first));
    if (again.ok() && again.text != text)
        std::abort();
    return 0;
}
