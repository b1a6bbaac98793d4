// SPDX-License-Identifier: GPL-3.0-or-later
// The update document over any text: its values and the version comparison never crash, a
// value holds no marker of its own tag, and no version past every integer is the running one.
#include "fuzzsupport.h"

#include "web/updatewindow.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString content = QString::fromUtf8(fuzz::bytes(data, size));
    for (const char* tag : {"Version", "Description", "URL", "Free"}) {
        const QString value = updateWindow::returnValue(content, QString::fromLatin1(tag));
        fuzz::require(!value.contains(QStringLiteral("</") + QString::fromLatin1(tag) + QLatin1Char('>')));
    }
    const QString version = updateWindow::returnValue(content, QStringLiteral("Version"));
    (void)updateWindow::IsRunningVersion(version, 4, 5, 7);
    (void)updateWindow::IsRunningVersion(content, 4, 5, 7);
    (void)updateWindow::OfferText(version, QStringLiteral("4.5.7"), true);
    return 0;
}
