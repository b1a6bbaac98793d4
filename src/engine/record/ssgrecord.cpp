// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/record/ssgrecord.h"

#include "engine/core/numtext.h"

#include <QByteArray>
#include <QList>
#include <QStringDecoder>
#include <QStringView>

#include <algorithm>
#include <bit>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <array>

namespace {

constexpr QStringView CrLf = u"\r\n";
// A separator is recognised only when it begins within the first 538 characters.
constexpr qsizetype SeparatorWindow = 538;

bool validLine(int n) { return n >= 0 && n < SSGRecord::Size; }

enum class Sep { CrLf, Lf, Cr };

// Position of the next separator at or after `from`, or -1. Fields are short, so a plain
// loop beats a library search call per field.
qsizetype findSep(QStringView text, qsizetype from, Sep sep)
{
    const char16_t* const begin = text.utf16();
    const char16_t* const end = begin + text.size();
    for (const char16_t* p = begin + from; p < end; ++p) {
        switch (sep) {
        case Sep::Lf:
            if (*p == u'\n')
                return p - begin;
            break;
        case Sep::Cr:
            if (*p == u'\r')
                return p - begin;
            break;
        case Sep::CrLf:
            if (*p == u'\r' && p + 1 < end && p[1] == u'\n')
                return p - begin;
            break;
        }
    }
    return -1;
}

qsizetype sepLength(Sep sep) { return sep == Sep::CrLf ? 2 : 1; }

// Calls store(i, from, length) for the non-empty fields 1..538 of `text` split at `sep`;
// empty fields are skipped, so they leave their line alone. The text is scanned once for the
// separator's first character, eight characters at a time where the processor can.
template <typename Store>
void splitFields(QStringView text, Sep sep, Store store)
{
    const char16_t* const b = text.utf16();
    const qsizetype n = text.size();
    const qsizetype step = sepLength(sep);
    const char16_t target = sep == Sep::Lf ? u'\n' : u'\r';
    int field = 1;
    qsizetype start = 0;
    // A separator at `at` ends the field in hand; false once the last field is stored.
    const auto ends = [&](qsizetype at) {
        if (sep == Sep::CrLf && !(at + 1 < n && b[at + 1] == u'\n'))
            return true;   // a CR of its own
        if (at > start)
            store(field, start, at - start);
        start = at + step;
        return ++field <= SSGRecord::OverflowLine;
    };
    qsizetype i = 0;
#if defined(__SSE2__)
    const __m128i wanted = _mm_set1_epi16(short(target));
    for (; i + 8 <= n; i += 8) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
        auto mask = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi16(chunk, wanted)));
        while (mask) {
            const int bit = std::countr_zero(mask);
            mask &= ~(3u << bit);   // a character is two bits of the mask
            if (!ends(i + bit / 2))
                return;
        }
    }
#endif
    for (; i < n; ++i)
        if (b[i] == target && !ends(i))
            return;
    if (n > start)
        store(field, start, n - start);   // the last field, which no separator ends
}

Sep separatorOf(QStringView text)
{
    const QStringView head = text.left(SeparatorWindow + 1); // a CR LF may begin at 538
    const qsizetype crlf = findSep(head, 0, Sep::CrLf);
    if (crlf >= 0 && crlf < SeparatorWindow)
        return Sep::CrLf;
    const qsizetype lf = head.indexOf(u'\n');
    if (lf >= 0 && lf < SeparatorWindow)
        return Sep::Lf;
    return Sep::Cr;
}

} // namespace

QStringView SSGRecord::view(int n) const
{
    if (!validLine(n))
        return {};
    const Slot& slot = m_slots[n];
    if (slot.from >= 0)
        return QStringView(m_source).mid(slot.from, slot.length);
    return slot.text;
}

QString SSGRecord::line(int n) const
{
    if (!validLine(n))
        return QString();
    const Slot& slot = m_slots[n];
    return slot.from >= 0 ? m_source.mid(slot.from, slot.length) : slot.text;
}

void SSGRecord::setLine(int n, const QString& text)
{
    if (!validLine(n))
        return;
    // A line break would split the line in two and move every later line of the record: a
    // text of several lines (pasted into a field, say) keeps to its line, each break a blank.
    if (text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'))) {
        QString one = text;
        one.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        one.replace(QLatin1Char('\r'), QLatin1Char(' '));
        one.replace(QLatin1Char('\n'), QLatin1Char(' '));
        m_slots[n].text = one;
    } else {
        m_slots[n].text = text;
    }
    m_slots[n].from = -1;
}

bool SSGRecord::isEmpty(int n) const
{
    return view(n).isEmpty();
}

void SSGRecord::clear()
{
    for (Slot& slot : m_slots) {
        if (!slot.text.isNull())
            slot.text = QString();
        slot.from = -1;
    }
    m_source = QString();
}

// Makes `text` the record's source. Lines still sliced from an earlier source become
// texts of their own first, since a parse keeps the lines that its empty fields skip.
void SSGRecord::adoptSource(const QString& text)
{
    if (!m_source.isNull()) {
        for (Slot& slot : m_slots) {
            if (slot.from >= 0) {
                slot.text = m_source.mid(slot.from, slot.length);
                slot.from = -1;
            }
        }
    }
    // A text with data of its own is shared, not copied; raw data, which may not outlive the
    // call, is copied.
    if (text.data_ptr().isMutable())
        m_source = text;
    else
        m_source = QString(text.constData(), text.size());
}

double SSGRecord::value(int n) const
{
    return validLine(n) ? numtext::num(view(n)) : 0.0;   // read in place, no copy of the line
}

QString SSGRecord::entry(int block, int count, int i) const
{
    return (i >= 0 && i < count) ? line(block + i) : QString();
}

void SSGRecord::setEntry(int block, int count, int i, const QString& text)
{
    if (i >= 0 && i < count)
        setLine(block + i, text);
}

int SSGRecord::fiscalYear(int i) const
{
    return static_cast<int>(value(LastFiscalYear)) - (Years - 1) + i;
}

int SSGRecord::quarterHistoryLine(int latestBlock, int earlierBlock, int k)
{
    if (k >= 0 && k < LatestQuarters)
        return latestBlock + LatestQuarters - 1 - k;
    k -= LatestQuarters;
    if (k >= 0 && k < EarlierQuarters)
        return earlierBlock + EarlierQuarters - 1 - k;
    return -1;
}

bool SSGRecord::omittedPEFlag(int k) const
{
    if (k < 1 || k > 10)
        return false;
    return view(OmittedPEFlags).split(u',').value(k - 1) == u"1";
}

void SSGRecord::parse(const QString& text, bool crLfOnly)
{
    adoptSource(text);
    const QStringView source(m_source);
    splitFields(source, crLfOnly ? Sep::CrLf : separatorOf(source), [this](int i, qsizetype from, qsizetype length) {
        Slot& slot = m_slots[i];
        slot.text = QString();
        slot.from = from;
        slot.length = length;
    });
}

void parseRecordText(const QString& text, SSGRecord& into)
{
    into.parse(text, false);
}

void parseRecordTextCrLf(const QString& text, SSGRecord& into)
{
    into.parse(text, true);
}

QString recordField(const QString& text, int n)
{
    if (n < 1)
        return QString();
    const QStringView view(text);
    qsizetype start = 0;
    for (int i = 1; i < n; ++i) {
        const qsizetype end = findSep(view, start, Sep::CrLf);
        if (end < 0)
            return QString();
        start = end + CrLf.size();
    }
    const qsizetype end = findSep(view, start, Sep::CrLf);
    return view.mid(start, end < 0 ? -1 : end - start).toString();
}

qsizetype crLfPairs(QStringView text)
{
    const char16_t* p = text.utf16();
    const qsizetype n = text.size();
    qsizetype count = 0;
    qsizetype i = 0;
#if defined(__SSE2__)
    // Each lane counts its pairs; the lanes are summed before they can overflow.
    const __m128i cr = _mm_set1_epi16(short(u'\r'));
    const __m128i lf = _mm_set1_epi16(short(u'\n'));
    __m128i lanes = _mm_setzero_si128();
    int rounds = 0;
    const auto drain = [&] {
        alignas(16) quint16 part[8];
        _mm_store_si128(reinterpret_cast<__m128i*>(part), lanes);
        for (const quint16 v : part)
            count += v;
        lanes = _mm_setzero_si128();
        rounds = 0;
    };
    for (; i + 9 <= n; i += 8) {
        const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 1));
        lanes = _mm_sub_epi16(lanes, _mm_and_si128(_mm_cmpeq_epi16(here, cr), _mm_cmpeq_epi16(next, lf)));
        if (++rounds == 0x7FFF)
            drain();
    }
    drain();
#endif
    for (; i + 1 < n; ++i)
        count += (p[i] == u'\r') & (p[i + 1] == u'\n');
    return count;
}

QStringView recordLineView(QStringView text, int n)
{
    if (n < 1)
        return {};
    const Sep sep = separatorOf(text);
    qsizetype start = 0;
    for (int i = 1; i < n; ++i) {
        const qsizetype end = findSep(text, start, sep);
        if (end < 0)
            return {};
        start = end + sepLength(sep);
    }
    const qsizetype end = findSep(text, start, sep);
    return text.mid(start, end < 0 ? -1 : end - start);
}

qsizetype recordTextEnd(QStringView text)
{
    const Sep sep = separatorOf(text);
    // Counted first: a text of no more than 537 line ends, the last ending it, holds no more.
    const qsizetype ends = sep == Sep::CrLf ? crLfPairs(text) : text.count(sep == Sep::Lf ? u'\n' : u'\r');
    if (ends < SSGRecord::LastLine)
        return text.size();
    if (ends == SSGRecord::LastLine && text.endsWith(sep == Sep::CrLf ? u"\r\n" : sep == Sep::Lf ? u"\n" : u"\r"))
        return text.size();
    qsizetype at = 0;
    for (int i = SSGRecord::FirstLine; i <= SSGRecord::LastLine; ++i) {
        const qsizetype end = findSep(text, at, sep);
        if (end < 0)
            return text.size();
        at = end + sepLength(sep);
    }
    return at;
}

QString recordText(const SSGRecord& record)
{
    qsizetype total = 0;
    for (int i = SSGRecord::FirstLine; i <= SSGRecord::LastLine; ++i)
        total += record.view(i).size() + CrLf.size();
    QString out(total, Qt::Uninitialized);
    QChar* p = out.data();
    for (int i = SSGRecord::FirstLine; i <= SSGRecord::LastLine; ++i) {
        const QStringView s = record.view(i);
        std::copy(s.begin(), s.end(), p);
        p += s.size();
        *p++ = u'\r';
        *p++ = u'\n';
    }
    return out;
}

QByteArray recordBytes(const SSGRecord& record)
{
    return recordText(record).toUtf8();
}

QString RecordCheck::message() const
{
    switch (status) {
    case Ok:
        return QString();
    case Empty:
        return QStringLiteral("This is not a stock record: it is empty.");
    case TooLarge:
        return QStringLiteral("This is not a stock record: it is larger than 1 MB.");
    case Binary:
        return QStringLiteral("This is not a stock record: it holds binary data, not text.");
    case NoLineEnd:
        return QStringLiteral("This is not a stock record: its text is not divided into lines.");
    case WebPage:
        return QStringLiteral("This is not a stock record: it is a web page (HTML).");
    case Utf16:
        return QStringLiteral("This is not a stock record: it is UTF-16 text. A record saved as UTF-16 opens once it "
                              "is saved again as UTF-8 or ANSI text.");
    }
    return QString();
}

namespace {

// UTF-16 by its byte-order mark, or by the zero high bytes of its Latin characters: one byte
// of each pair zero throughout the head, the other never.
bool isUtf16(const QByteArray& bytes)
{
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))
        return true;
    const qsizetype n = std::min<qsizetype>(bytes.size(), 1024) & ~qsizetype(1);
    if (n < 4)
        return false;
    qsizetype zeros[2] = {0, 0};
    for (qsizetype i = 0; i < n; ++i)
        zeros[i & 1] += bytes[i] == '\0';
    const qsizetype pairs = n / 2;
    return (zeros[0] == 0 && zeros[1] * 2 >= pairs) || (zeros[1] == 0 && zeros[0] * 2 >= pairs);
}

} // namespace

RecordCheck checkRecordBytes(const QByteArray& bytes)
{
    RecordCheck result;
    if (bytes.size() > MaxRecordBytes) {
        result.status = RecordCheck::TooLarge;
        return result;
    }
    if (isUtf16(bytes)) {
        result.status = RecordCheck::Utf16;
        return result;
    }
    // Tab, line ends, vertical tab and form feed may stand in text; other controls do not.
    // A byte's kind is looked up, branch-free, so that the scan of a whole file stays cheap.
    static constexpr auto kinds = [] {
        std::array<unsigned char, 256> k{};
        for (int u = 0; u < 256; ++u)
            k[size_t(u)] = ((u < 0x09) | (u >= 0x0E && u < 0x20) | (u == 0x7F) ? 1 : 0) | (u > 0x20 ? 2 : 0);
        return k;
    }();
    unsigned char seen = 0;
    for (const char c : bytes)
        seen |= kinds[static_cast<unsigned char>(c)];
    const bool control = seen & 1;
    const bool printable = seen & 2;
    if (control) {
        result.status = RecordCheck::Binary;
        return result;
    }
    if (!printable) {
        result.status = RecordCheck::Empty;
        return result;
    }

    // Every leading mark goes (tools that add their own when saving leave several): a text that
    // kept one would start with the bytes of a mark when written, and read back without it.
    QByteArrayView raw(bytes);
    while (raw.startsWith("\xEF\xBB\xBF"))
        raw = raw.sliced(3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(raw);
    result.utf8AsGiven = !utf8.hasError() && raw.size() == bytes.size();
    if (utf8.hasError()) {
        QStringDecoder legacy("windows-1252", QStringDecoder::Flag::Stateless);
        if (!legacy.isValid())
            legacy = QStringDecoder(QStringDecoder::Latin1, QStringDecoder::Flag::Stateless);
        text = legacy.decode(raw);
    }

    const QStringView head = QStringView(text).left(SeparatorWindow);
    if (head.trimmed().startsWith(u'<')) {
        result.status = RecordCheck::WebPage;
        return result;
    }
    if (!head.contains(u'\n') && !head.contains(u'\r')) {
        result.status = RecordCheck::NoLineEnd;
        return result;
    }
    result.status = RecordCheck::Ok;
    result.text = std::move(text);
    return result;
}
