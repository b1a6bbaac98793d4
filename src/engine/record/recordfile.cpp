// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/record/recordfile.h"

#include "engine/record/ssgrecord.h"

#include <QFile>
#include <QFileInfo>

namespace {

// Where checkRecordBytes and the parse look for the first line end.
constexpr qsizetype kSeparatorWindow = 538;

// CR LF pairs, counted in one pass: a search per line end costs a call per line.
qsizetype crLfCount(QStringView text)
{
    const char16_t* p = text.utf16();
    const qsizetype last = text.size() - 1;
    qsizetype n = 0;
    for (qsizetype i = 0; i < last; ++i)
        n += (p[i] == u'\r') & (p[i + 1] == u'\n');
    return n;
}

// The number of line ends of the text by the separator its parse uses.
qsizetype lineEnds(const QString& text, bool crLfOnly)
{
    if (crLfOnly)
        return crLfCount(text);
    // As parseRecordText chooses: CR LF when one begins within the first 538 characters, else
    // LF when one stands there, else CR.
    const QStringView head = QStringView(text).left(kSeparatorWindow + 1);
    const qsizetype crlf = head.indexOf(u"\r\n");
    if (crlf >= 0 && crlf < kSeparatorWindow)
        return crLfCount(text);
    const qsizetype lf = head.indexOf(u'\n');
    if (lf >= 0 && lf < kSeparatorWindow)
        return text.count(QLatin1Char('\n'));
    return text.count(QLatin1Char('\r'));
}

bool isRecordLine(QStringView line)
{
    for (const QChar ch : line) {
        const char16_t c = ch.unicode();
        if (c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0x2028 || c == 0x2029)
            return false;
    }
    return true;
}

} // namespace

RecordFileRead CheckRecordInput(const QByteArray& bytes, bool crLfOnly)
{
    RecordFileRead result;
    RecordCheck check = checkRecordBytes(bytes);
    if (!check.ok()) {
        result.refusal = check.message();
        return result;
    }
    if (crLfOnly) {
        const qsizetype first = check.text.indexOf(QLatin1String("\r\n"));
        if (first < 0 || first >= kSeparatorWindow) {
            check.status = RecordCheck::NoLineEnd;
            result.refusal = check.message();
            return result;
        }
    }
    if (lineEnds(check.text, crLfOnly) < SSGRecord::TickerSymbol) {
        result.refusal = QStringLiteral("This is not a stock record: it ends before the line of its ticker symbol.");
        return result;
    }
    result.text = std::move(check.text);
    return result;
}

RecordFileRead ReadRecordFile(const QString& path)
{
    const QString importError = QStringLiteral("Import Error\r\n\r\nThere was an error when opening the  file.");
    RecordFileRead result;
    QFile f(path);
    if (path.isEmpty() || QFileInfo(path).isDir() || !f.open(QIODevice::ReadOnly)) {
        result.refusal = importError;
        return result;
    }
    // One byte past the cap tells a file that is too large without reading it whole.
    const QByteArray bytes = f.read(MaxRecordBytes + 1);
    if (f.error() != QFileDevice::NoError) {
        result.refusal = importError;
        return result;
    }
    return CheckRecordInput(bytes);
}

QString recordLine(const QString& text)
{
    if (isRecordLine(text))
        return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        const bool control = c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0x2028 || c == 0x2029;
        if (!control) {
            out += QChar(c);
            continue;
        }
        if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
            ++i;   // a CR LF pair is one break
        out += QLatin1Char(' ');
    }
    return out;
}

SSGRecord RecordOfText(const QString& text, bool crLfOnly)
{
    SSGRecord record;
    if (crLfOnly)
        parseRecordTextCrLf(text, record);
    else
        parseRecordText(text, record);
    for (int i = 0; i < SSGRecord::Size; ++i)
        if (!isRecordLine(record.view(i)))
            record.setLine(i, recordLine(record.line(i)));
    return record;
}

namespace {

QString storedText(const QString& text, const SSGRecord& record)
{
    for (int i = 0; i < SSGRecord::Size; ++i)
        if (!isRecordLine(record.view(i)))
            return recordText(RecordOfText(text));
    const qsizetype end = recordTextEnd(text);
    return end < text.size() ? text.left(end) : text;
}

} // namespace

QString StoredRecordText(const QString& text)
{
    SSGRecord record;
    parseRecordText(text, record);
    return storedText(text, record);
}

RecordFileRead CheckLibraryRecord(const QByteArray& bytes)
{
    RecordFileRead check = CheckRecordInput(bytes);
    if (!check.ok())
        return check;
    SSGRecord record;
    parseRecordText(check.text, record);
    if (record.view(SSGRecord::TickerSymbol).trimmed().isEmpty()) {
        check.noTicker = true;
        check.refusal = QStringLiteral("This is not a stock record: it holds no ticker symbol.");
        check.text.clear();
        return check;
    }
    check.text = storedText(check.text, record);
    return check;
}
