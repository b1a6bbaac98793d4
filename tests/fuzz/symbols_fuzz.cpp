// SPDX-License-Identifier: GPL-3.0-or-later
// The symbol data files over any text: splitting into records and fields never crashes, and
// no record or field holds the separator it was split at.
#include "fuzzsupport.h"

#include "app/symbolsdb.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const QChar separator = QLatin1Char("\n\r#"[data[0] % 3]);
    const QString text = QString::fromUtf8(fuzz::bytes(data + 1, size - 1));
    for (const QString& record : symbolsdb::records(text, separator)) {
        fuzz::require(!record.contains(separator));
        for (int n = 0; n <= 4; ++n)
            (void)symbolsdb::field(record, n);
    }
    (void)symbolsdb::deliveredVersion(text);
    return 0;
}
