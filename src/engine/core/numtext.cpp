// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/core/numtext.h"

#include <QVarLengthArray>

#include <algorithm>
#include <array>
#include <memory>
#include <charconv>
#include <cstdint>
#include <iterator>
#include <cmath>
#include <cstring>

// std::from_chars / std::to_chars rather than strtod / snprintf: the C library follows the
// user's locale (Qt sets it at start-up), and a "," for a decimal point would corrupt records.

namespace numtext {

namespace {

// What a mask asks for. Only the characters that carry meaning are read; others are ignored.
struct Mask {
    int minIntDigits = 0;   // "0" places before the point
    int fixedDecimals = 0;  // "0" places after the point
    int optionalDecimals = 0; // "#" places after the point (trailing zeros dropped)
    bool group = false;     // "," before the point
    bool percent = false;   // trailing "%"
};

Mask parseMask(const QString& mask)
{
    Mask m;
    bool afterPoint = false;
    for (const QChar ch : mask) {
        switch (ch.unicode()) {
        case u'.': afterPoint = true; break;
        case u'0': afterPoint ? ++m.fixedDecimals : ++m.minIntDigits; break;
        case u'#': if (afterPoint) ++m.optionalDecimals; break;
        case u',': if (!afterPoint) m.group = true; break;
        case u'%': m.percent = true; break;
        default: break;
        }
    }
    return m;
}

constexpr int kMaxDecimals = 40;

// Up to 15 digits make a whole number below 2^53; 10^0 .. 10^22 are exact doubles.
constexpr int kExactDigits = 15;
constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                   1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

constexpr std::uint64_t kPow10[] = {1ull, 10ull, 100ull, 1000ull, 10000ull, 100000ull, 1000000ull,
                                    10000000ull, 100000000ull, 1000000000ull, 10000000000ull,
                                    100000000000ull, 1000000000000ull, 10000000000000ull,
                                    100000000000000ull, 1000000000000000ull, 10000000000000000ull,
                                    100000000000000000ull, 1000000000000000000ull,
                                    10000000000000000000ull};

} // namespace

// Most figures are short: their scaled value is found exactly in 128-bit integers.
bool fixedParts(double value, int decimals, std::uint64_t& whole, std::uint64_t& places)
{
    if (decimals >= int(std::size(kPow10)))
        return false;
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    const int biased = int(bits >> 52) & 0x7ff;
    std::uint64_t mantissa = bits & ((std::uint64_t(1) << 52) - 1);
    int exponent = -1074;   // value = mantissa * 2^exponent
    if (biased != 0) {
        mantissa |= std::uint64_t(1) << 52;
        exponent = biased - 1075;
    }
    if (exponent > 10)
        return false;
    using U128 = unsigned __int128;
    const U128 pow = kPow10[decimals];
    U128 scaled = 0;   // value * 10^decimals, rounded
    if (exponent >= 0) {
        scaled = U128(mantissa << exponent) * pow;
    } else {
        const U128 exact = U128(mantissa) * pow;   // below 2^117
        const int shift = -exponent;
        if (shift < 128) {   // else below half a unit of the last place
            scaled = exact >> shift;
            const U128 rest = exact - (scaled << shift);
            const U128 half = U128(1) << (shift - 1);
            if (rest > half || (rest == half && (scaled & 1) != 0))
                ++scaled;
        }
    }
    if ((scaled >> 64) != 0)
        return false;
    whole = std::uint64_t(scaled) / kPow10[decimals];
    places = std::uint64_t(scaled) % kPow10[decimals];
    return true;
}

namespace {
// The number of digits (with a point and separators) too long to read in integers.
[[gnu::noinline]] double longNumber(const char16_t* begin, const char16_t* end)
{
    // The digits and the point, without the separators.
    QVarLengthArray<char, 64> digits;
    for (const char16_t* q = begin; q != end; ++q)
        if (*q != u',')
            digits.append(char(*q));
    double v = 0.0;
    const auto res = std::from_chars(digits.data(), digits.data() + digits.size(), v);
    if (res.ec != std::errc())
        return 0.0; // beyond the range of a double reads as 0, never an infinity
    return v;
}

// The leading number as num() reads it; `found` tells whether the text held one at all.
[[gnu::always_inline]] inline double leadingNumber(QStringView text, bool& found)
{
    const char16_t* p = text.utf16();
    const char16_t* const end = p + text.size();
    while (p != end && (*p == u' ' || *p == u'\t'))
        ++p;

    bool negative = false;
    if (p != end && (*p == u'-' || *p == u'+')) {
        negative = *p == u'-';
        ++p;
    }

    // The digits as a whole number: a short text (the usual field) needs no from_chars, so
    // the characters are only copied for it when the number is long.
    const char16_t* const numberBegin = p;
    std::uint64_t whole = 0;
    int count = 0, decimals = 0;
    for (; p != end; ++p) {
        const unsigned digit = unsigned(*p) - u'0';
        if (digit <= 9) {
            if (++count <= kExactDigits)
                whole = whole * 10 + digit;
        } else if (*p == u',' && count > 0 && p + 1 != end && unsigned(p[1]) - u'0' <= 9) {
            continue; // thousands separator
        } else {
            break;
        }
    }
    if (p != end && *p == u'.') {
        for (++p; p != end; ++p) {
            const unsigned digit = unsigned(*p) - u'0';
            if (digit > 9)
                break;
            if (++count <= kExactDigits)
                whole = whole * 10 + digit;
            ++decimals;
        }
    }
    found = count > 0;
    if (count == 0)
        return 0.0;

    double v = 0.0;
    if (count <= kExactDigits && decimals < int(std::size(kPowersOfTen))) {
        // Both exact in a double, so the one division rounds as from_chars does.
        v = double(whole) / kPowersOfTen[decimals];
    } else {
        v = longNumber(numberBegin, p);
    }
    if (v == 0.0)
        return 0.0; // no "-0"
    return negative ? -v : v;
}
} // namespace

double num(const QString& text)
{
    bool found = false;
    return leadingNumber(text, found);
}

double num(QStringView text)
{
    bool found = false;
    return leadingNumber(text, found);
}

bool holdsNumber(const QString& text)
{
    bool found = false;
    leadingNumber(text, found);
    return found;
}

namespace {
// A value under a mask (already read), as fmt writes it.
QString format(double value, const Mask& m)
{
    if (m.percent)
        value *= 100.0;
    if (!std::isfinite(value))
        return QStringLiteral("NMF");

    const int decimals = std::min(m.fixedDecimals + m.optionalDecimals, kMaxDecimals);
    // The text is counted first and written into one allocation: fmt runs for every figure.
    std::uint64_t whole = 0, places = 0;
    if (fixedParts(std::fabs(value), decimals, whole, places)) {
        int fracLen = decimals;
        while (fracLen > m.fixedDecimals && places % 10 == 0) {
            places /= 10;
            --fracLen;
        }
        int intLen = 0;
        for (std::uint64_t w = whole; w != 0; w /= 10)
            ++intLen;
        const bool minus = value < 0 && (whole != 0 || places != 0);
        int intDigits = std::max(intLen, m.minIntDigits);
        if (intDigits == 0 && fracLen == 0)
            intDigits = 1; // never an empty text: zero under "#" is "0"
        const int groups = m.group && intDigits > 0 ? (intDigits - 1) / 3 : 0;
        const qsizetype length = qsizetype(minus) + intDigits + groups + (fracLen > 0 ? 1 + fracLen : 0) + qsizetype(m.percent);
        QString out(length, Qt::Uninitialized);
        // Written from the right.
        char16_t* o = reinterpret_cast<char16_t*>(out.data()) + length;
        if (m.percent)
            *--o = u'%';
        if (fracLen > 0) {
            for (int i = 0; i < fracLen; ++i, places /= 10)
                *--o = char16_t(u'0' + places % 10);
            *--o = u'.';
        }
        for (int k = 0; k < intDigits; ++k, whole /= 10) {
            if (m.group && k > 0 && k % 3 == 0)
                *--o = u',';
            *--o = char16_t(u'0' + whole % 10);
        }
        if (minus)
            *--o = u'-';
        return out;
    }

    char fixed[400 + kMaxDecimals];
    const auto res = std::to_chars(fixed, fixed + sizeof fixed, std::fabs(value),
                                   std::chars_format::fixed, decimals);
    const char* const fixedEnd = res.ptr;

    const char* point = std::find(static_cast<const char*>(fixed), fixedEnd, '.');
    const char* intBegin = fixed;
    while (intBegin != point && *intBegin == '0')
        ++intBegin;
    const int intLen = int(point - intBegin);

    const char* fracBegin = point == fixedEnd ? fixedEnd : point + 1;
    const char* fracEnd = fixedEnd;
    while (fracEnd - fracBegin > m.fixedDecimals && fracEnd[-1] == '0')
        --fracEnd;
    const int fracLen = int(fracEnd - fracBegin);

    const bool nonZero = std::any_of(intBegin, point, [](char c) { return c != '0'; })
        || std::any_of(fracBegin, fracEnd, [](char c) { return c != '0'; });

    int intDigits = std::max(intLen, m.minIntDigits);
    if (intDigits == 0 && fracLen == 0)
        intDigits = 1; // never an empty text: zero under "#" is "0"

    const bool minus = value < 0 && nonZero;
    const int groups = m.group && intDigits > 0 ? (intDigits - 1) / 3 : 0;
    const qsizetype length = qsizetype(minus) + intDigits + groups + (fracLen > 0 ? 1 + fracLen : 0) + qsizetype(m.percent);
    QString out(length, Qt::Uninitialized);
    char16_t* o = reinterpret_cast<char16_t*>(out.data());
    if (minus)
        *o++ = u'-';
    for (int i = 0; i < intDigits; ++i) {
        if (m.group && i > 0 && (intDigits - i) % 3 == 0)
            *o++ = u',';
        const int src = i - (intDigits - intLen);
        *o++ = char16_t(src >= 0 ? intBegin[src] : '0');
    }
    if (fracLen > 0) {
        *o++ = u'.';
        for (const char* q = fracBegin; q != fracEnd; ++q)
            *o++ = char16_t(*q);
    }
    if (m.percent)
        *o++ = u'%';
    return out;
}

// The evaluation formats the same figures under the same masks again at every change of a
// field it reads: the texts made lately are kept per thread, by value and kind (a mask, or the
// plain form). A text is handed out shared; a caller that changes its copy detaches it.
template <class Make>
QString madeText(double value, std::uint64_t kind, const Make& make)
{
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    struct Made {
        std::uint64_t bits = 0, kind = 0;
        QString text;   // null: not made yet (no text made here is null)
    };
    constexpr int kMadeBits = 10;
    // Made on a thread's first figure: the threads that never format keep no table.
    thread_local std::unique_ptr<std::array<Made, 1 << kMadeBits>> made;
    if (!made)
        made = std::make_unique<std::array<Made, 1 << kMadeBits>>();
    Made& e = (*made)[((bits ^ (kind * 0xD6E8FEB86659FD93ull)) * 0x9E3779B97F4A7C15ull) >> (64 - kMadeBits)];
    if (e.bits == bits && e.kind == kind && !e.text.isNull())
        return e.text;
    e.bits = bits;
    e.kind = kind;
    e.text = make();
    return e.text;
}

// The kind of dtf's texts, apart from every mask's (bits 0 to 25).
constexpr std::uint64_t kPlainKind = std::uint64_t(1) << 32;

} // namespace

QString fmt(double value, const QString& mask)
{
    const Mask m = parseMask(mask);
    if (m.minIntDigits > 0xff || m.fixedDecimals > 0xff || m.optionalDecimals > 0xff)
        return format(value, m);
    const std::uint64_t kind = std::uint64_t(m.minIntDigits) | std::uint64_t(m.fixedDecimals) << 8
        | std::uint64_t(m.optionalDecimals) << 16 | std::uint64_t(m.group) << 24 | std::uint64_t(m.percent) << 25;
    return madeText(value, kind, [&] { return format(value, m); });
}

QString fmtFloat(float value, const QString& mask)
{
    return fmt(double(value), mask);
}

namespace {
// dtf's text, made.
QString plainText(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("NMF");
    if (value == 0.0)
        return QStringLiteral("0");

    // 15 significant digits as d.dddddddddddddde±x, then written out without the exponent.
    char sci[64];
    const auto res = std::to_chars(sci, sci + sizeof sci, std::fabs(value),
                                   std::chars_format::scientific, 14);
    const char* e = std::find(static_cast<const char*>(sci), static_cast<const char*>(res.ptr), 'e');
    int exponent = 0;
    std::from_chars(e + 1 + (e[1] == '+'), res.ptr, exponent);

    char mant[16];
    int n = 0;
    for (const char* q = sci; q != e; ++q)
        if (*q != '.')
            mant[n++] = *q;
    while (n > 1 && mant[n - 1] == '0')
        --n;

    const bool minus = value < 0;
    const int intDigits = exponent < 0 ? 0 : exponent + 1;
    const qsizetype length = exponent < 0 ? qsizetype(minus) + 2 + (-exponent - 1) + n
                                          : qsizetype(minus) + intDigits + (n > intDigits ? 1 + n - intDigits : 0);
    QString out(length, Qt::Uninitialized);
    char16_t* o = reinterpret_cast<char16_t*>(out.data());
    if (minus)
        *o++ = u'-';
    if (exponent < 0) {
        *o++ = u'0';
        *o++ = u'.';
        o = std::fill_n(o, -exponent - 1, u'0');
        for (int i = 0; i < n; ++i)
            *o++ = char16_t(mant[i]);
    } else {
        for (int i = 0; i < intDigits; ++i)
            *o++ = char16_t(i < n ? mant[i] : '0');
        if (n > intDigits) {
            *o++ = u'.';
            for (int i = intDigits; i < n; ++i)
                *o++ = char16_t(mant[i]);
        }
    }
    return out;
}
} // namespace

QString dtf(double value)
{
    return madeText(value, kPlainKind, [value] { return plainText(value); });
}

double nudgeFive(double value)
{
    if (value > 0.0 && dtf(value).endsWith(u'5'))
        return value + 0.01;
    return value;
}

Guarded safeDiv(double numerator, double denominator)
{
    if (denominator == 0.0)
        return {};
    const double r = numerator / denominator;
    return std::isfinite(r) ? Guarded{r, true} : Guarded{};
}

Guarded safeLog(double x)
{
    if (!(x > 0.0) || !std::isfinite(x))
        return {};
    return {std::log(x), true};
}

Guarded safeLog10(double x)
{
    if (!(x > 0.0) || !std::isfinite(x))
        return {};
    return {std::log10(x), true};
}

Guarded safePow(double base, double exponent)
{
    const double r = std::pow(base, exponent);
    return std::isfinite(r) ? Guarded{r, true} : Guarded{};
}

QString fmt(const Guarded& g, const QString& mask)
{
    return g.ok ? fmt(g.value, mask) : QStringLiteral("NMF");
}

bool sameText(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace numtext
