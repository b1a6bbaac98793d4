// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/record/recordfile.h"

#include "engine/record/ssgrecord.h"

#include <QFile>
#include <QFileInfo>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Where checkRecordBytes and the parse look for the first line end.
constexpr qsizetype kSeparatorWindow = 538;

qsizetype crLfCount(QStringView text)
{
    return crLfPairs(text);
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

// True when no line of the text, split as parseRecordText splits it, can hold a line break or
// another control character: one pass over the whole text instead of one per line.
bool onlyRecordLines(QStringView text)
{
    const char16_t* p = text.utf16();
    const qsizetype n = text.size();
    qsizetype cr = 0, lf = 0;
    bool other = false;
    qsizetype i = 0;
#if defined(__SSE2__)
    // Eight characters at a time; each lane counts its CR and LF, summed before they overflow.
    const __m128i vCr = _mm_set1_epi16(short(u'\r')), vLf = _mm_set1_epi16(short(u'\n'));
    const __m128i v1F = _mm_set1_epi16(0x1F), v7F = _mm_set1_epi16(0x7F), v20 = _mm_set1_epi16(0x20);
    const __m128i vPair = _mm_set1_epi16(short(0xFFFE)), vSep = _mm_set1_epi16(0x2028), zero = _mm_setzero_si128();
    __m128i crs = zero, lfs = zero, bad = zero;
    int rounds = 0;
    const auto drain = [&] {
        alignas(16) quint16 a[8], b[8];
        _mm_store_si128(reinterpret_cast<__m128i*>(a), crs);
        _mm_store_si128(reinterpret_cast<__m128i*>(b), lfs);
        for (int k = 0; k < 8; ++k) {
            cr += a[k];
            lf += b[k];
        }
        crs = lfs = zero;
        rounds = 0;
    };
    for (; i + 8 <= n; i += 8) {
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const __m128i isCr = _mm_cmpeq_epi16(c, vCr), isLf = _mm_cmpeq_epi16(c, vLf);
        const __m128i control = _mm_andnot_si128(_mm_or_si128(isCr, isLf), _mm_cmpeq_epi16(_mm_subs_epu16(c, v1F), zero));
        const __m128i c1 = _mm_cmpeq_epi16(_mm_subs_epu16(_mm_sub_epi16(c, v7F), v20), zero);
        const __m128i separators = _mm_cmpeq_epi16(_mm_and_si128(c, vPair), vSep);
        bad = _mm_or_si128(bad, _mm_or_si128(control, _mm_or_si128(c1, separators)));
        crs = _mm_sub_epi16(crs, isCr);
        lfs = _mm_sub_epi16(lfs, isLf);
        if (++rounds == 0x7FFF)
            drain();
    }
    drain();
    other = _mm_movemask_epi8(bad) != 0;
#endif
    for (; i < n; ++i) {
        const char16_t c = p[i];
        cr += c == u'\r';
        lf += c == u'\n';
        other |= (c < 0x20 && c != u'\r' && c != u'\n') | (c >= 0x7F && c < 0xA0) | (c == 0x2028) | (c == 0x2029);
    }
    if (other)
        return false;
    if (cr == 0 || lf == 0)
        return true;   // a single kind of line end is the separator
    // Both: only CR LF pairs, the separator when the first begins where the parse looks for it.
    if (cr != lf || crLfCount(text) != cr)
        return false;
    const qsizetype first = text.indexOf(u"\r\n");
    return first >= 0 && first < kSeparatorWindow;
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
    result.bytesAsGiven = check.utf8AsGiven;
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

QString storedText(const QString& text)
{
    if (!onlyRecordLines(text)) {
        SSGRecord record;
        parseRecordText(text, record);
        for (int i = 0; i < SSGRecord::Size; ++i)
            if (!isRecordLine(record.view(i)))
                return recordText(RecordOfText(text));
    }
    const qsizetype end = recordTextEnd(text);
    return end < text.size() ? text.left(end) : text;
}

} // namespace

QString StoredRecordText(const QString& text)
{
    return storedText(text);
}

RecordFileRead CheckLibraryRecord(const QByteArray& bytes)
{
    RecordFileRead check = CheckRecordInput(bytes);
    if (!check.ok())
        return check;
    if (recordLineView(check.text, SSGRecord::TickerSymbol).trimmed().isEmpty()) {
        check.noTicker = true;
        check.refusal = QStringLiteral("This is not a stock record: it holds no ticker symbol.");
        check.text.clear();
        return check;
    }
    QString stored = storedText(check.text);
    check.bytesAsGiven = check.bytesAsGiven && stored.constData() == check.text.constData();
    check.text = std::move(stored);
    return check;
}
