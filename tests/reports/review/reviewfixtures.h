#pragma once
// Small records and toolbar pictures for the review and comparison tests.
#include "analysis/record/ssgrecord.h"

#include <QColor>
#include <QDir>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <initializer_list>
#include <utility>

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
