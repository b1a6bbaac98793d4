// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The text of a name or mask the code spells as a literal, made once per thread: the figures of
// one record look up and format with the same few hundred literals tens of thousands of times.
// Only for texts that stay as they are while the program runs (literals and tables of them).
#include <QHash>
#include <QString>

inline QString literalText(const char* text)
{
    thread_local QHash<const char*, QString> made;
    const auto it = made.constFind(text);
    if (it != made.constEnd())
        return *it;
    return *made.insert(text, QString::fromUtf8(text));
}
