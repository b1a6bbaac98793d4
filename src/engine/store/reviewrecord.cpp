// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/store/reviewrecord.h"

#include "engine/record/ssgrecord.h"
#include "engine/store/listsql.h"

#include <cstring>

namespace review {

namespace {

constexpr int kLastLine = ReviewRecord::kLines.back();
constexpr int kFields = 538;           // a record has at most this many lines
constexpr qsizetype kSeparatorWindow = 538;   // characters in which the separator shows

// Slot of each record line in ReviewRecord::kLines, or -1.
constexpr std::array<signed char, kLastLine + 1> kSlot = [] {
    std::array<signed char, kLastLine + 1> slot{};
    for (auto& s : slot)
        s = -1;
    for (size_t k = 0; k < ReviewRecord::kLines.size(); ++k)
        slot[size_t(ReviewRecord::kLines[k])] = static_cast<signed char>(k);
    return slot;
}();

enum class Sep { CrLf, Lf, Cr };

qsizetype find(const char* data, qsizetype size, qsizetype from, char c)
{
    if (from >= size)
        return -1;
    const void* at = std::memchr(data + from, c, size_t(size - from));
    return at ? static_cast<const char*>(at) - data : -1;
}

// The first CR LF at or after `from`: a LF whose CR stands at `from` or later.
qsizetype findCrLf(const char* data, qsizetype size, qsizetype from)
{
    for (qsizetype lf = find(data, size, from + 1, '\n'); lf >= 0; lf = find(data, size, lf + 1, '\n'))
        if (data[lf - 1] == '\r' && lf - 1 >= from)
            return lf - 1;
    return -1;
}

// The character position of byte `at`: the same for ASCII; else as the decoded text counts.
qsizetype charPosition(const char* data, qsizetype at)
{
    for (qsizetype i = 0; i < at; ++i)
        if (uchar(data[i]) >= 0x80)
            return QString::fromUtf8(data, at).size();
    return at;
}

Sep separatorOf(const char* data, qsizetype size)
{
    // A byte position within the window is a character position within it too.
    const auto within = [&](qsizetype at) {
        return at >= 0 && (at < kSeparatorWindow || charPosition(data, at) < kSeparatorWindow);
    };
    if (within(findCrLf(data, size, 0)))
        return Sep::CrLf;
    if (within(find(data, size, 0, '\n')))
        return Sep::Lf;
    return Sep::Cr;
}

} // namespace

ReviewRecord ReviewRecord::fromText(QByteArray utf8)
{
    ReviewRecord r;
    r.m_text = std::move(utf8);
    const char* const data = r.m_text.constData();
    const qsizetype size = r.m_text.size();
    if (size == 0)
        return r;
    const Sep sep = separatorOf(data, size);
    const qsizetype step = sep == Sep::CrLf ? 2 : 1;
    qsizetype start = 0;
    for (int i = 1; i <= kLastLine && i <= kFields; ++i) {
        const qsizetype end = sep == Sep::CrLf ? findCrLf(data, size, start)
                                               : find(data, size, start, sep == Sep::Lf ? '\n' : '\r');
        const qsizetype stop = end < 0 ? size : end;
        if (const int k = kSlot[size_t(i)]; k >= 0)
            r.m_lines[size_t(k)] = {start, stop - start};
        if (end < 0)
            break;
        start = end + step;
    }
    return r;
}

ReviewRecord ReviewRecord::fromLines(QByteArray lines)
{
    ReviewRecord r;
    r.m_text = std::move(lines);
    std::array<int, kLines.size()> numbers{};
    for (size_t k = 0; k < numbers.size(); ++k)
        numbers[k] = int(k) + 1;
    const auto found = listsql::LineBytes(QByteArrayView(r.m_text), numbers);
    for (size_t k = 0; k < found.size(); ++k)
        r.m_lines[k] = {found[k].data() ? found[k].data() - r.m_text.constData() : 0, found[k].size()};
    return r;
}

ReviewRecord ReviewRecord::of(const SSGRecord& record)
{
    ReviewRecord r;
    for (size_t k = 0; k < kLines.size(); ++k) {
        const QByteArray line = record.line(kLines[k]).toUtf8();
        r.m_lines[k] = {r.m_text.size(), line.size()};
        r.m_text += line;
    }
    return r;
}

QByteArrayView ReviewRecord::bytes(int n) const
{
    if (n < 0 || n > kLastLine || kSlot[size_t(n)] < 0)
        return {};
    const Slice& s = m_lines[size_t(kSlot[size_t(n)])];
    return QByteArrayView(m_text.constData() + s.from, s.length);
}

} // namespace review
