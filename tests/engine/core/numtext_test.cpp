// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/core/numtext.h"

#include <gtest/gtest.h>

#include <charconv>
#include <clocale>
#include <cstring>
#include <random>
#include <cmath>
#include <limits>
#include <string>

using namespace numtext;

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct NumCase {
    const char* text;
    double expected;
};

// A value, the mask to print it under and the exact text expected; the plain-form test reuses the
// type and leaves the mask empty.
struct FmtCase {
    double value;
    const char* mask;
    const char* expected;
};

} // namespace

TEST(NumText, NumReadsTheLeadingNumber)
{
    // Reading skips leading white space, takes one sign, then digits and at most one point, and
    // stops at the first character that does not fit, so "6/30/2020" gives 6. If no digit was
    // taken the result is 0, which makes "NA" and "0" look alike here.
    const NumCase cases[] = {
        {"1,234.5", 1234.5},
        {"1,234,567", 1234567},
        {".85", 0.85},
        {"6/30/2020", 6},
        {"12.3%", 12.3},
        {"12abc", 12},
        {"+3", 3},
        {"-.5", -0.5},
        {"-7.25", -7.25},
        {"12.", 12},
        {"0012", 12},
        {"1.2.3", 1.2},
        {"3 4", 3},
        {"1,2,3", 123},          // a comma between digits is always skipped
        {"1,,2", 1},             // ...but not two in a row
        {"1,", 1},
        {",5", 0},               // nor one before any digit
        {"1.5,5", 1.5},          // and only in the whole part
        {" 12", 12},             // a stored field with a leading blank still reads
        {"\t-7.25", -7.25},
        {"- 5", 0},              // the sign must touch the number
        {"", 0}, {" ", 0}, {"-", 0}, {"+", 0}, {".", 0}, {"-.", 0},
        {"NA", 0}, {"NMF", 0}, {"n/a", 0},
        {"1e5", 1}, {"0x1F", 0}, {"inf", 0}, {"nan", 0}, {"-inf", 0},
        {"0.1", 0.1},
        {"1234567.891", 1234567.891},
    };
    // The comparison is exact, not within a tolerance: 0.1 must come out as the very double the
    // compiler makes of the literal.
    for (const auto& c : cases)
        EXPECT_EQ(num(QString::fromUtf8(c.text)), c.expected) << "text: \"" << c.text << '"';
}

TEST(NumText, NumReadsEveryLengthOfTextToTheNearestDouble)
{
    // Short texts are read without from_chars; every length must give from_chars' double.
    std::mt19937 random(7);
    // The fixed seed makes every run test the same 20000 texts, so a failure can be repeated.
    for (int k = 0; k < 20000; ++k) {
        // Lengths run from 1 to 20 digits, past the 17 significant digits that suffice to identify
        // a double, so the rounding of long texts is covered too.
        const int digits = 1 + int(random() % 20);
        const int point = int(random() % (digits + 1));
        std::string text;
        for (int d = 0; d < digits; ++d) {
            // A point drawn at 0 or at the text's end is never written, which gives whole numbers.
            // With 3 digits and a point at 1 the text has the form "1.23".
            if (d == point && d > 0)
                text += '.';
            text += char('0' + random() % 10);
        }
        double expected = 0;
        std::from_chars(text.data(), text.data() + text.size(), expected);
        const double read = numtext::num(QString::fromStdString(text));
        // Comparing the bytes is stricter than ==, which would accept a negative zero in place of
        // a positive one.
        EXPECT_EQ(std::memcmp(&read, &expected, sizeof read), 0) << text;
    }
}

// num() returns 0 for both "0" and "NA"; this is the call that separates them. It follows the same
// reading rules, so ",5" and "- 5" hold no number either.
TEST(NumText, HoldsNumberTellsAWrittenZeroFromNoNumber)
{
    const std::pair<const char*, bool> cases[] = {
        {"0", true}, {"-.0", true}, {".00", true}, {"1,234", true}, {" 12", true}, {"12abc", true}, {"0.0%", true},
        {"", false}, {" ", false}, {"-", false}, {".", false}, {"NA", false}, {"NMF", false}, {"NMF (P)", false},
        {"n/a", false}, {",5", false}, {"- 5", false},
    };
    for (const auto& [text, holds] : cases)
        EXPECT_EQ(numtext::holdsNumber(QString::fromUtf8(text)), holds) << "text: \"" << text << '"';
}

TEST(NumText, NumNeverGivesNegativeZeroOrInfinity)
{
    // -0.0 == 0 is true, so only the sign bit can show a negative zero.
    EXPECT_FALSE(std::signbit(num("-0")));
    EXPECT_FALSE(std::signbit(num("-0.000")));
    // A number of 401 digits, far above the largest double of about 1.8e308. Only a finite result
    // is required, not a particular value.
    const QString huge = "1" + QString(400, u'9');
    EXPECT_TRUE(std::isfinite(num(huge)));
    // This is 1e-401, smaller than the smallest positive double, so it must come out as zero.
    EXPECT_EQ(num("." + QString(400, u'0') + "1"), 0.0);
}

// Zero under "#" prints "0": a mask never gives an empty text (an axis label or a count
// must show something), while a "#" before the point still prints no leading zero
// wherever decimals follow (0 under "#.00" is ".00"). A value that rounds to zero prints
// no minus sign, so the text reads back as the rounded value.
TEST(NumText, FmtAppliesTheMask)
{
    // In a mask, "0" forces a digit while "#" drops a needless zero, a comma anywhere in the whole
    // part groups by thousands, and "%" multiplies by 100 first. Rounding comes before grouping
    // and padding: 999.96 under "0,.0" becomes 1000.0 and then 1,000.0. Digits beyond the mask's
    // whole part are kept, so 12345 under "0000" stays complete.
    const FmtCase cases[] = {
        {1.115, "-#.00", "1.11"},   // the double lies just below 1.115
        {2.675, "-#.00", "2.67"},
        {0.5, "-#.00", ".50"},
        {0, "-#.00", ".00"},
        {-0.5, "-#.00", "-.50"},
        {-100, "-#.00", "-100.00"},
        {1234.567, "-#.00", "1234.57"},
        {-0.001, "-#.00", ".00"},
        {0.125, "-#.00", ".12"},    // an exact half rounds to even, as %.2f does

        {0.05, "#.0", ".1"},
        {-3.27, "#.0", "-3.3"},     // a mask without "-" keeps the minus sign
        {0, "#.0", ".0"},

        {12.3456, "#.000", "12.346"},
        {0.0004, "#.000", ".000"},

        {0.123, "-#.0%", "12.3%"},
        {0.125, "-#.0%", "12.5%"},
        {-0.05, "-#.0%", "-5.0%"},
        {0, "-#.0%", ".0%"},
        {0.001, "-#.0%", ".1%"},
        {0.001, "-0.0%", "0.1%"},
        {-0.123, "-0.0%", "-12.3%"},

        {1234567.89, "0,.0", "1,234,567.9"},
        {999.96, "0,.0", "1,000.0"},
        {999.9, "0,.0", "999.9"},
        {0.04, "0,.0", "0.0"},
        {-1234.56, "-0,.0", "-1,234.6"},
        {-0.04, "-0,.0", "0.0"},
        {1234.5, "-,#.00", "1,234.50"},
        {0.5, "-,#.00", ".50"},
        {-123456.789, "-,#.00", "-123,456.79"},
        {1000, "-#,.00", "1,000.00"},
        {100, "-#,.00", "100.00"},
        {-1234567, "-#,.00", "-1,234,567.00"},

        {2023.6, "0000", "2024"},
        {7, "0000", "0007"},
        {-9, "0000", "-0009"},
        {12345, "0000", "12345"},

        {0, "#", "0"},
        {0.4, "#", "0"},
        {1234.6, "#", "1235"},
        {100, "#", "100"},
        {-2.7, "#", "-3"},
        {1e20, "#", "100000000000000000000"},

        {1.5, "-#.0#", "1.5"},
        {1.25, "-#.0#", "1.25"},
        {1.256, "-#.0#", "1.26"},
        {3, "-#.0#", "3.0"},
        {0.004, "-#.0#", ".0"},
        {-0.25, "-#.0#", "-.25"},

        {3, "-#.##", "3"},
        {0, "-#.##", "0"},
        {0.5, "-#.##", ".5"},
        {0.001, "-#.##", "0"},
        {-12.345, "-#.##", "-12.35"}, // the double lies just above 12.345
        {1.005, "-#.##", "1"},        // ...and this one just below 1.005
        {-1.999, "-#.##", "-2"},

        {0.05, "0.0", "0.1"},
        {0, "0.0", "0.0"},
        {-0.5, "0.0", "-0.5"},
        {0.001, "0.000", "0.001"},
        {1, "0.000", "1.000"},
        {-100, "-0.00", "-100.00"},
        {0, "-0.00", "0.00"},
        {-0.001, "-0.00", "0.00"},

        {kInf, "-#.00", "NMF"},
        {-kInf, "0000", "NMF"},
        {kNaN, "#", "NMF"},
        {1e308, "-#.0%", "NMF"},     // finite until the percent scaling
    };
    for (const auto& c : cases)
        EXPECT_EQ(fmt(c.value, c.mask).toStdString(), c.expected)
            << "value " << c.value << " mask \"" << c.mask << '"';
}

TEST(NumText, FmtFloatRoundsTheWidenedSingle)
{
    // Widening a single to a double is exact and keeps the single's own error. The same literal
    // therefore rounds to 1.12 as a float and to 1.11 as a double.
    EXPECT_EQ(fmtFloat(1.115f, "#.00"), "1.12"); // the single lies just above 1.115
    EXPECT_EQ(fmt(1.115, "#.00"), "1.11");
    EXPECT_EQ(fmtFloat(-0.5f, "-#.0"), "-.5");
    EXPECT_EQ(fmtFloat(std::numeric_limits<float>::infinity(), "#.0"), "NMF");
}

TEST(NumText, FmtIgnoresTheUserLocale)
{
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    // The returned pointer belongs to the C library and a later setlocale may overwrite it, so the
    // name is copied before the locale changes.
    const std::string saved = old ? old : "C";
    // A failed setlocale leaves the locale as it was, so the skip needs no restoring.
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "fr_FR.UTF-8"))
        GTEST_SKIP() << "no locale with a decimal comma installed";
    // Both directions run while the decimal comma is in force; their results are kept and checked
    // afterwards.
    const QString text = fmt(1234.5, "-0,.00");
    const double back = num("1234.5");
    // The locale belongs to the whole process, so it goes back before the checks and later tests
    // do not inherit it.
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_EQ(text, "1,234.50");
    EXPECT_EQ(back, 1234.5);
}

TEST(NumText, DtfWritesThePlainForm)
{
    // The plain form keeps 15 significant digits, drops trailing zeros and never uses an exponent.
    // That turns 0.1 + 0.2 into 0.3 and 14.149999999999999 into 14.15.
    const FmtCase cases[] = {
        {2023, "", "2023"},
        {-1, "", "-1"},
        {0, "", "0"},
        {-0.0, "", "0"},
        {12.25, "", "12.25"},
        {0.1 + 0.2, "", "0.3"},
        {1.0 / 3, "", "0.333333333333333"},
        {-2.0 / 3, "", "-0.666666666666667"},
        {14.149999999999999, "", "14.15"},
        {9.9999999999999982, "", "10"},
        {123456.789, "", "123456.789"},
        {1e20, "", "100000000000000000000"},
        {1.5e-7, "", "0.00000015"},
        {kInf, "", "NMF"},
        {kNaN, "", "NMF"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dtf(c.value).toStdString(), c.expected) << "value " << c.value;

    // The round trip is exact because these values need no more than 15 significant digits; 1.0 /
    // 3 would not come back unchanged.
    for (double v : {0.85, -1234.5, 6.0, 1e-3, 987654321.125})
        EXPECT_EQ(num(dtf(v)), v) << "round trip of " << v;
}

TEST(NumText, NudgeFiveRaisesPositiveValuesWhosePlainTextEndsInFive)
{
    // A final 5 in the plain text adds 0.01, with or without a decimal point: 15 becomes 15.01.
    // Zero, negative values and other endings pass unchanged.
    EXPECT_DOUBLE_EQ(nudgeFive(12.25), 12.26);
    EXPECT_DOUBLE_EQ(nudgeFive(15), 15.01);
    EXPECT_DOUBLE_EQ(nudgeFive(0.5), 0.51);
    EXPECT_EQ(nudgeFive(12.24), 12.24);
    EXPECT_EQ(nudgeFive(0), 0);
    EXPECT_EQ(nudgeFive(-12.25), -12.25);

    // The nudge makes a mean that ends in 5 round up at one decimal: 24.7 / 2 is 12.35, raised to
    // 12.36, printed 12.4.
    EXPECT_EQ(fmt(nudgeFive(24.7 / 2.0), "-#.0"), "12.4");
    // At one decimal the nudge does no harm to 12.5: 12.51 still prints as 12.5.
    EXPECT_EQ(fmt(nudgeFive(25.0 / 2.0), "-#.0"), "12.5");
    // 12.25 is an exact half and would round to the even 12.2 without the nudge.
    EXPECT_EQ(fmt(nudgeFive((12.2 + 12.3) / 2), "-#.0"), "12.3");
    // The mean of 14.1 and 14.2 is just below 14.15 as a double; its plain text still ends in 5.
    EXPECT_EQ(fmt(nudgeFive((14.1 + 14.2) / 2), "-#.0"), "14.2");
}

TEST(NumText, GuardedHelpersRefuseWhatCannotBeComputed)
{
    // Division is refused for a zero divisor of either sign, for an operand that is not finite and
    // for a quotient too large for a double, such as 1e308 / 1e-308.
    EXPECT_FALSE(safeDiv(1, 0));
    EXPECT_FALSE(safeDiv(0, 0));
    EXPECT_FALSE(safeDiv(-1, -0.0));
    EXPECT_FALSE(safeDiv(1e308, 1e-308));
    EXPECT_FALSE(safeDiv(kNaN, 1));
    EXPECT_FALSE(safeDiv(kInf, 2));
    const Guarded q = safeDiv(6, 3);
    // The result converts to true only when a value was computed, so this is asserted before the
    // value is read.
    ASSERT_TRUE(q);
    EXPECT_EQ(q.value, 2);

    // Logarithms need a finite argument above zero; zero itself is refused, not returned as minus
    // infinity.
    EXPECT_FALSE(safeLog(0));
    EXPECT_FALSE(safeLog(-1));
    EXPECT_FALSE(safeLog(kNaN));
    EXPECT_FALSE(safeLog(kInf));
    EXPECT_DOUBLE_EQ(safeLog(std::exp(2.0)).value, 2.0);
    EXPECT_FALSE(safeLog10(0));
    EXPECT_FALSE(safeLog10(-100));
    ASSERT_TRUE(safeLog10(1000));
    EXPECT_DOUBLE_EQ(safeLog10(1000).value, 3.0);

    // A negative base with a fractional exponent has no real result in pow, 0 to the power -1
    // divides by zero, and 10 to the 400 overflows.
    EXPECT_FALSE(safePow(-8, 1.0 / 3));
    EXPECT_FALSE(safePow(0, -1));
    EXPECT_FALSE(safePow(10, 400));
    ASSERT_TRUE(safePow(2, 10));
    EXPECT_EQ(safePow(2, 10).value, 1024);

    // fmt also takes a guarded result directly and prints a refused one as NMF; a default-made one
    // counts as refused.
    EXPECT_EQ(fmt(safeDiv(1, 0), "-#.0"), "NMF");
    EXPECT_EQ(fmt(safeDiv(1, 4), "-#.00"), ".25");
    EXPECT_EQ(fmt(Guarded{}, "#"), "NMF");
}

TEST(NumText, SameTextIgnoresLetterCase)
{
    EXPECT_TRUE(sameText("nmf", "NMF"));
    EXPECT_TRUE(sameText("Na", "nA"));
    EXPECT_TRUE(sameText("", ""));
    // Only letter case is ignored: a trailing blank still makes the texts differ.
    EXPECT_FALSE(sameText("NA", "NMF"));
    EXPECT_FALSE(sameText("NA", "NA "));
}
