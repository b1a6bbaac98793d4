// SPDX-License-Identifier: GPL-3.0-or-later
// Cutting fetched pages: bounded cuts, fields and character references.
#include "analysis/webdata/pagecut.h"

#include <gtest/gtest.h>

namespace {

// The offset counts from the start of the marker, not its end. The marker stands at 2 and is 8
// long, so offset 8 reaches the "a" at 10, and offset 12 the "e" at 14, where the text ends after
// two of the 50 characters asked for. An offset past the end gives empty text, while a missing
// marker gives a result that tests false.
TEST(PageCut, CutsAfterMarkerIgnoringCaseAndReportsMissingOnes)
{
    const QString page = QStringLiteral("xx<MARKER>abcdef");
    EXPECT_EQ(pagecut::cutAfter(page, QStringLiteral("<marker>"), 8, 3), QStringLiteral("abc"));
    EXPECT_EQ(pagecut::cutAfter(page, QStringLiteral("<marker>"), 12, 50), QStringLiteral("ef"));
    EXPECT_EQ(pagecut::cutAfter(page, QStringLiteral("<marker>"), 80, 5), QString());
    EXPECT_FALSE(pagecut::cutAfter(page, QStringLiteral("absent"), 0, 5));
}

// Piece 0 and pieces past the last come back empty, just as the truly empty third piece does, so a
// caller cannot tell them apart by the result.
TEST(PageCut, FieldsCountFromOne)
{
    const QString line = QStringLiteral("a,b,,d");
    const std::pair<int, const char*> cases[] = {{0, ""}, {1, "a"}, {2, "b"}, {3, ""}, {4, "d"}, {5, ""}};
    for (const auto& [k, piece] : cases)
        EXPECT_EQ(pagecut::field(line, QLatin1Char(','), k), QLatin1String(piece)) << k;
}

// Blanks, a minus sign and a decimal point may come first, but a digit must follow. The last case
// is U+0663, a digit of another script, which does not count.
TEST(PageCut, NumbersAreRecognisedByTheirStart)
{
    const std::pair<const char*, bool> cases[] = {
        {"12.5", true}, {" 8.50 ", true}, {".85", true}, {"-1.2", true}, {"-.5", true},
        {"", false}, {"N/A", false}, {"-", false}, {"$12", false}, {"\xd9\xa3", false},
    };
    for (const auto& [text, number] : cases)
        EXPECT_EQ(pagecut::startsWithNumber(QString::fromUtf8(text)), number) << text;
}

// Decoded text is not read again, so "&amp;amp;" ends as "&amp;". Curly apostrophes become
// straight ones. Zero, control codes, surrogates, values above 10FFFF and numbers too large to
// hold stay as written, as do unknown or unfinished references.
TEST(PageCut, ReferencesDecodeInOnePass)
{
    const std::pair<const char*, const char*> cases[] = {
        {"A &amp; B", "A & B"},
        {"&AMP;&lt;&gt;&quot;&apos;", "&<>\"'"},
        {"&#65;&#x42;&#X43;", "ABC"},
        {"it&#8217;s it&#x2019;s", "it's it's"},
        {"&amp;amp;", "&amp;"},
        {"&#0; &#x7; &#xD800; &#x110000; &#99999999999;", "&#0; &#x7; &#xD800; &#x110000; &#99999999999;"},
        {"&unknown; & alone &;", "&unknown; & alone &;"},
        {"&#x;&#;&#12a;", "&#x;&#;&#12a;"},
        {"tail &amp", "tail &amp"},
        {"&#233;t&#xe9;", "\xc3\xa9t\xc3\xa9"},
        {"&#x1F600;", "\xf0\x9f\x98\x80"},
    };
    for (const auto& [raw, shown] : cases)
        EXPECT_EQ(pagecut::decodeReferences(QString::fromUtf8(raw)), QString::fromUtf8(shown)) << raw;
}

TEST(PageCut, ReferencesOfAPageOfAmpersandsDecodeInOnePass)
{
    // Each "&" looks no further than a reference's length for its ";": two million of them
    // decode at once (a search of the rest of the text per "&" takes many minutes).
    const QString page = QString(2'000'000, QLatin1Char('&')) + QStringLiteral("amp;");
    // The last "&" joins with "amp;" to give one "&", and the 1,999,999 before it stay, so the
    // length is two million again.
    const QString decoded = pagecut::decodeReferences(page);
    EXPECT_EQ(decoded.size(), 2'000'000);
    EXPECT_EQ(decoded, QString(2'000'000, QLatin1Char('&')));
    // A ";" one character past the longest reference ends nothing.
    EXPECT_EQ(pagecut::decodeReferences(QStringLiteral("&#0000065;&#00000065;")), QStringLiteral("A&#00000065;"));
}

// CR LF counts as one break and gives one blank, while LF CR gives two. Other control characters
// and the Unicode line and paragraph separators give a blank each; a no-break space is kept.
TEST(PageCut, OutsideTextBecomesOneRecordLine)
{
    // The literals are split after some hex escapes because an escape takes in every hex digit
    // that follows: "\x0bc" would be one character.
    const std::pair<const char*, const char*> cases[] = {
        {"Acme & Sons", "Acme & Sons"},
        {"Acme\r\nSons", "Acme Sons"},
        {"Acme\n\rSons", "Acme  Sons"},
        {"Acme\rSons\n", "Acme Sons "},
        {"a\tb\x0b""c\x0c""d\x1b""e\x7f""f", "a b c d e f"},
        {"a\xc2\x85""b\xe2\x80\xa8""c\xe2\x80\xa9""d", "a b c d"},
        {"\xc3\xa9t\xc3\xa9 \xc2\xa0x", "\xc3\xa9t\xc3\xa9 \xc2\xa0x"},
        {"", ""},
    };
    for (const auto& [raw, line] : cases)
        EXPECT_EQ(pagecut::recordLine(QString::fromUtf8(raw)), QString::fromUtf8(line)) << raw;
    // A NUL inside the text is a control character too.
    EXPECT_EQ(pagecut::recordLine(QString::fromUtf8("a\0b", 3)), QStringLiteral("a b"));
}

// The limit itself still passes. One byte more refuses the whole body; it is not cut to fit.
TEST(PageCut, OversizedBodiesAreRefused)
{
    EXPECT_EQ(pagecut::pageText("abc", 3), QStringLiteral("abc"));
    EXPECT_FALSE(pagecut::pageText("abcd", 3));
}

} // namespace
