// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Record texts whose lines a reader of CR LF lines must find as the record reader does: line
// ends of every kind, across eight-byte steps, empty lines, text beyond ASCII.
#include <QStringList>

inline QStringList recordLineCases()
{
    return {
        QStringLiteral("a\r\nb\r\nc\r\n"),
        QStringLiteral("a\r\nb"),                      // no line end after the last line
        QStringLiteral("a\nb\r\nc\rd\r\ne"),           // lone LF and CR are text of their line
        QStringLiteral("\r\n\r\n\r\nx\r\r\ny"),         // empty lines, CR before a line end
        QStringLiteral(""),
        QStringLiteral("Zürich AG\r\n日本\r\n"),          // UTF-8 text
        QStringLiteral("\n\r\nq"),
        // Line ends across the reader's eight-byte steps, and a CR closing one step.
        QStringLiteral("abcdefg\r\n1234567\r\r\n\n\r\nabcdefghijklmnop\r\nq\r\nr\r\ns"),
        QStringLiteral("1234567\r\n89abcde\r\nfghijkl\n\rmnopqrstu\r\nv\r\n\r\nwxyz0123456789\r\n"),
    };
}
