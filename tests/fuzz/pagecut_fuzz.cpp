// SPDX-License-Identifier: GPL-3.0-or-later
// Page cutting and the reference decoder over any text: the decoder never lengthens a text and
// runs in one pass (libFuzzer's time-out catches a search per "&"); a record line holds no
// break and is its own record line; a cut is never longer than asked; a field holds no
// separator. The first four bytes choose marker length, offset, length and separator.
#include "fuzzsupport.h"

#include "analysis/webdata/pagecut.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 4)
        return 0;
    const int markerLength = data[0] % 12;
    const int offset = data[1];
    const int length = data[2];
    const QChar separator = QLatin1Char(char(data[3] % 96 + 32));
    const QString text = QString::fromUtf8(fuzz::bytes(data + 4, size - 4));

    const QString decoded = pagecut::decodeReferences(text);
    fuzz::require(decoded.size() <= text.size());

    const QString line = pagecut::recordLine(decoded);
    fuzz::require(line.size() <= decoded.size());
    fuzz::require(!fuzz::breaksLine(line));
    fuzz::require(pagecut::recordLine(line) == line);

    const QString marker = text.left(markerLength);
    if (const auto cut = pagecut::cutAfter(text, marker, offset, length))
        fuzz::require(cut->size() <= length);
    fuzz::require(pagecut::before(text, marker).size() <= text.size());
    for (int k = 0; k <= 3; ++k)
        fuzz::require(!pagecut::field(text, separator, k).contains(separator));
    (void)pagecut::startsWithNumber(text);
    return 0;
}
