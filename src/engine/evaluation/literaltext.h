// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The text of a name or mask the code spells as a literal, made once per thread: the figures of
// one record look up and format with the same few hundred literals tens of thousands of times.
// Only for texts that stay as they are while the program runs (literals and tables of them).
// The text returned stays where it is for the rest of the thread.
#include <QString>

#include <cstdint>
#include <unordered_map>

namespace literaltext_detail {
struct Recent {
    const char* text;
    const QString* made;
};
} // namespace literaltext_detail

inline const QString& literalText(const char* text)
{
    // In front of the texts made, the ones asked lately by address: no hashing, no lock.
    constexpr int kRecentBits = 9;
    thread_local literaltext_detail::Recent recent[1 << kRecentBits];
    literaltext_detail::Recent& r =
        recent[(std::uint64_t(reinterpret_cast<std::uintptr_t>(text)) * 0x9E3779B97F4A7C15ull) >> (64 - kRecentBits)];
    if (r.text == text)
        return *r.made;
    // A node keeps its place however many are added, so `recent` may point into it.
    thread_local std::unordered_map<const char*, QString> made;
    auto it = made.find(text);
    if (it == made.end())
        it = made.emplace(text, QString::fromUtf8(text)).first;
    r = {text, &it->second};
    return it->second;
}
