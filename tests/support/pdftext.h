// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The text of each page of a printed PDF, read back with pdftotext (poppler-utils).
#include <QImage>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QString>
#include <QStringList>
#include <vector>

inline QStringList pdfPageTexts(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {QStringLiteral("<pdftotext failed>")};
    QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// Page `page` (from 1) of a printed PDF as a picture at 72 (or `dpi`) dots per inch (pdftoppm);
// null on failure.
inline QImage pdfPage(const QString& pdf, int page, int dpi = 72)
{
    QTemporaryDir out;
    QProcess p;
    const QString n = QString::number(page);
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"), n,
                                         QStringLiteral("-l"), n, QStringLiteral("-singlefile"),
                                         QStringLiteral("-png"), pdf, out.filePath(QStringLiteral("page"))});
    // -singlefile: the page's name does not depend on the document's page count (page-001.png).
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    return QImage(out.filePath(QStringLiteral("page.png")));
}

inline QImage pdfFirstPage(const QString& pdf, int dpi = 72)
{
    return pdfPage(pdf, 1, dpi);
}

// The title of a PDF's document information (pdfinfo), empty when it has none.
inline QString pdfTitle(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QStringLiteral("<pdfinfo failed>");
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("Title:")))
            return line.mid(6).trimmed();
    return {};
}

// The words of a printed PDF page with their boxes in points, as pdftotext -bbox reads them.
struct PdfWord {
    QString text;
    QRectF box;
};
inline std::vector<PdfWord> pdfWords(const QString& path, int page = 1)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"), QString::number(page),
                                          QStringLiteral("-l"), QString::number(page), path, QStringLiteral("-")});
    std::vector<PdfWord> out;
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return out;
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    const QString xml = QString::fromUtf8(p.readAllStandardOutput());
    for (auto m = word.globalMatch(xml); m.hasNext();) {
        const auto w = m.next();
        out.push_back({w.captured(5).replace(QStringLiteral("&amp;"), QStringLiteral("&")),
                       QRectF(QPointF(w.captured(1).toDouble(), w.captured(2).toDouble()),
                              QPointF(w.captured(3).toDouble(), w.captured(4).toDouble()))});
    }
    return out;
}
inline const PdfWord* findWord(const std::vector<PdfWord>& words, const QString& text)
{
    for (const PdfWord& w : words)
        if (w.text == text)
            return &w;
    return nullptr;
}
