// SPDX-License-Identifier: GPL-3.0-or-later
// The review's record lines: taken from the stored bytes by the same reading rule as a whole
// record, so every line a review row reads is the line the analysis window would show.
#include "engine/record/ssgrecord.h"
#include "engine/store/reviewrecord.h"

#include <gtest/gtest.h>

using review::ReviewRecord;

namespace {

// Lines 1..count, line i holding "v<i>" (or `blank` lines left empty), each followed by `sep`.
QString textOf(int count, const QString& sep, const QString& first = QString(), std::initializer_list<int> blank = {})
{
    QString text;
    for (int i = 1; i <= count; ++i) {
        if (i == 1 && !first.isNull())
            text += first;
        else if (std::find(blank.begin(), blank.end(), i) == blank.end())
            text += QStringLiteral("v%1").arg(i);
        text += sep;
    }
    return text;
}

} // namespace

TEST(ReviewRecordLines, TakeTheLinesARecordWouldHold)
{
    const QString crlf = QStringLiteral("\r\n");
    const QString longAscii(560, u'x');        // the first line end lies past the separator's window
    const QString longAccented(300, u'\u00e9');   // 600 bytes, but 300 characters: within it
    struct Case {
        const char* what;
        QString text;
    } cases[] = {
        {"CR LF", textOf(537, crlf)},
        {"LF", textOf(537, QStringLiteral("\n"))},
        {"CR", textOf(537, QStringLiteral("\r"))},
        {"LF lines holding CR", textOf(400, QStringLiteral("\n")).replace(QStringLiteral("v9"), QStringLiteral("v\r9"))},
        {"CR LF lines holding a lone CR or LF",
         textOf(400, crlf).replace(QStringLiteral("v2"), QStringLiteral("\r\nv\r2\n"))},
        {"a CR before the CR LF", textOf(400, QStringLiteral("\r\r\n"))},
        {"first CR LF past 538 characters", textOf(400, crlf, longAscii)},
        {"first CR LF past 538 bytes, within 538 characters", textOf(400, crlf, longAccented)},
        {"first LF past 538 characters: split at CR", textOf(400, QStringLiteral("\n\r"), longAscii)},
        {"blank lines stay empty", textOf(400, crlf, QString(), {91, 133, 213, 236, 322})},
        {"fewer lines than the review reads", textOf(200, crlf)},
        {"no line end after the last line", textOf(322, crlf).chopped(2)},
        {"600 lines", textOf(600, crlf)},
        {"names beyond ASCII", textOf(400, crlf).replace(QStringLiteral("v236"), QStringLiteral("Søren & Zoë Œuvres 株式会社"))},
        {"empty", QString()},
    };
    for (const Case& c : cases) {
        SSGRecord whole;
        parseRecordText(c.text, whole);
        const ReviewRecord lines = ReviewRecord::fromText(c.text.toUtf8());
        for (int line : ReviewRecord::kLines)
            EXPECT_EQ(lines.line(line), whole.line(line)) << c.what << ", line " << line;
    }
    // A spot check that the cases hold what they claim.
    SSGRecord accented;
    parseRecordText(textOf(400, crlf, longAccented), accented);
    EXPECT_EQ(accented.line(SSGRecord::CompanyName), "v236");
}

TEST(ReviewRecordLines, OfAWholeRecordAndOnlyTheReviewsLines)
{
    SSGRecord r;
    for (int line = 1; line <= SSGRecord::LastLine; ++line)
        r.setLine(line, QStringLiteral("L%1").arg(line));
    r.setLine(SSGRecord::CompanyName, QStringLiteral("Brøndby\r\nHoldings"));   // a text set by hand keeps its line end
    const ReviewRecord lines = ReviewRecord::of(r);
    for (int line : ReviewRecord::kLines)
        EXPECT_EQ(lines.line(line), r.line(line)) << line;
    // Lines a review does not read are not kept.
    EXPECT_EQ(lines.line(SSGRecord::TickerSymbol), "");
    EXPECT_EQ(ReviewRecord::fromText(recordText(r).toUtf8()).line(SSGRecord::TickerSymbol), "");
}
