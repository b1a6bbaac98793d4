// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small records, toolbar pictures and waits for the review and comparison tests.
#include "engine/record/ssgrecord.h"
#include "reports/review/parwindow.h"
#include "support/pdftext.h"

#include <QColor>
#include <QDir>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QTest>
#include <initializer_list>
#include <utility>
#include <vector>

// Lets the event loop run until the program has made a review window ahead; false after 5 s
// without one.
inline bool WaitForReadyReview()
{
    return QTest::qWaitFor([] { return PARwindow::OneIsReady(); }, 5000);
}

// A record holding only the given lines.
inline SSGRecord recordOf(std::initializer_list<std::pair<int, const char*>> lines)
{
    SSGRecord r;
    for (const auto& [n, text] : lines)
        r.setLine(n, QString::fromLatin1(text));
    return r;
}

// One picture file of one colour each in `folder`, so a test can tell which picture an item
// shows; the caller resets the resource cache.
inline void writePictures(const QDir& folder, std::initializer_list<std::pair<const char*, QRgb>> pictures)
{
    for (const auto& [file, colour] : pictures) {
        QPixmap pm(16, 16);
        pm.fill(QColor(colour));
        pm.save(folder.filePath(QString::fromLatin1(file)));
    }
}

inline QRgb iconColourOf(const QIcon& icon) { return icon.pixmap(16, 16).toImage().pixel(8, 8) | 0xFF000000u; }

// A printed PDF page as a picture at 72 pixels an inch, one pixel a point.
inline QImage pdfPageImage(const QString& path, const QString& stem, int page = 1)
{
    QProcess p;
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-f"),
                                         QString::number(page), QStringLiteral("-l"), QString::number(page),
                                         QStringLiteral("-singlefile"), QStringLiteral("-png"), path, stem});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    return QImage(stem + QStringLiteral(".png"));
}
