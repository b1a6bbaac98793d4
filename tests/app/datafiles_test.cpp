// SPDX-License-Identifier: GPL-3.0-or-later
// The symbol data files delivered beside the program. Their readers trim
// nothing, so a stray line end or a missing closing "#" silently corrupts or
// drops symbols; these checks read the files the way the loader cuts them.
#include <gtest/gtest.h>

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>
#include <QStringList>

namespace {

// Returns the decoded text, or an empty string if the file can't be opened. Failures are recorded
// without stopping, since gtest's ASSERT macros can't be used in a function that returns a value;
// callers must cope with empty text.
QString readResource(const char *name)
{
    QFile f(QStringLiteral(KVR_RESOURCES_DIR "/") + QLatin1String(name));
    // Opened without the Text flag, so line ends arrive untranslated. The industries file is split
    // at CR, and the stray line end checks depend on this too.
    if (!f.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot open " << name;
        return {};
    }
    const QByteArray bytes = f.readAll();
    // Tested on the raw bytes because the decoder drops a leading byte-order mark, so the text
    // would no longer show it.
    EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF")) << name << " starts with a byte-order mark";
    QStringDecoder utf8(QStringDecoder::Utf8);
    // Decoding takes place when the result is turned into a QString. The error flag below is
    // meaningful only after that.
    const QString text = utf8(bytes);
    EXPECT_FALSE(utf8.hasError()) << name << " is not valid UTF-8";
    return text;
}

bool hasLineEnd(const QString &s)
{
    return s.contains(QLatin1Char('\r')) || s.contains(QLatin1Char('\n'));
}

// Upper-case symbol, optionally with a two-letter market prefix; class
// shares joined by "." (BRK.B) or "-" (CA:RCI-B).
const QRegularExpression tickerForm(QStringLiteral("^(?:[A-Z]{2}:)?[A-Z0-9]+(?:[.-][A-Z0-9]+)*$"));

// `names` keeps one company per ticker, while `order` gets an entry for each record read, in file
// order.
struct Symbols {
    QString version;
    QHash<QString, QString> names;  // ticker -> company
    QStringList order;
};

Symbols readSymbols()
{
    Symbols out;
    const QString text = readResource("StockSymbols.txt");
    const QStringList records = text.split(QLatin1Char('#'));
    // The smallest valid file, "v#A\tB#", splits into three pieces: the version, one record and
    // the empty text after the closing "#".
    if (records.size() < 3) {
        ADD_FAILURE() << "StockSymbols.txt has no symbol records";
        return out;
    }
    out.version = records.first();
    // The text after the last "#" is never loaded: anything there is a lost symbol.
    EXPECT_TRUE(records.last().trimmed().isEmpty())
        << "text after the last '#' is never read: " << records.last().toStdString();
    // Skips the version at index 0 and the piece after the last "#". A file with two symbols gives
    // four pieces, of which 1 and 2 are records.
    for (qsizetype k = 1; k < records.size() - 1; ++k) {
        const QString &rec = records.at(k);
        EXPECT_FALSE(hasLineEnd(rec)) << "line end inside symbol record " << k;
        const QStringList fields = rec.split(QLatin1Char('\t'));
        EXPECT_EQ(fields.size(), 2) << "record " << k << ": " << rec.toStdString();
        // value() gives an empty string for a missing field. That matters because the size check
        // above doesn't stop a malformed record from getting here.
        const QString ticker = fields.value(0);
        const QString name = fields.value(1);
        EXPECT_TRUE(tickerForm.match(ticker).hasMatch()) << "bad ticker '" << ticker.toStdString() << "'";
        EXPECT_FALSE(name.trimmed().isEmpty()) << "no company for " << ticker.toStdString();
        // Must come before the insert, which would silently replace the earlier company.
        EXPECT_FALSE(out.names.contains(ticker)) << "duplicate ticker " << ticker.toStdString();
        out.names.insert(ticker, name);
        out.order << ticker;
    }
    return out;
}

}  // namespace

// The closing "#" is checked inside readSymbols(). The version is the text before the first "#"; a
// tab in it would mean that a symbol record stands in its place.
TEST(DataFiles, StockSymbolsStartsWithAVersionAndEndsWithTheClosingHash)
{
    const Symbols s = readSymbols();
    EXPECT_FALSE(s.version.isEmpty());
    EXPECT_FALSE(hasLineEnd(s.version));
    EXPECT_FALSE(s.version.contains(QLatin1Char('\t')));
}

TEST(DataFiles, StockSymbolsHoldsTheMainListsWithoutDuplicates)
{
    const Symbols s = readSymbols();
    EXPECT_GE(s.order.size(), 600);
    const struct { const char *ticker, *name; } known[] = {
        {"AAPL", "Apple Inc."},
        {"MSFT", "Microsoft Corp"},
        {"BRK.B", "Berkshire Hathaway Class B"},
        {"MCD", "McDonald's Corp"},
        {"CA:RY", "Royal Bank of Canada"},
        {"CA:RCI-B", "Rogers Communications"},
        {"AU:BHP", "BHP Group"},
    };
    // A ticker that isn't in the file yields an empty name, so a lost symbol fails here as well.
    for (const auto &k : known)
        EXPECT_EQ(s.names.value(QLatin1String(k.ticker)), QString::fromUtf8(k.name)) << k.ticker;
}

TEST(DataFiles, IndustriesAreIdentifierAndNamePairs)
{
    const QString text = readResource("KVRindustries.txt");
    const QStringList records = text.split(QLatin1Char('\r'));
    EXPECT_GE(records.size(), 100);
    QSet<QString> ids;
    for (const QString &rec : records) {
        // Every CR-separated record becomes a row, so an empty one (a final CR) is an empty industry.
        ASSERT_FALSE(rec.isEmpty()) << "empty industry record";
        // With CR LF line ends the LF would stay at the front of the next record and become part
        // of its identifier.
        EXPECT_FALSE(rec.contains(QLatin1Char('\n'))) << "line feed in " << rec.toStdString();
        const QStringList fields = rec.split(QLatin1Char('\t'));
        // Fatal, unlike in readSymbols(), because the fields are indexed directly below.
        ASSERT_EQ(fields.size(), 2) << rec.toStdString();
        EXPECT_FALSE(fields[0].isEmpty());
        EXPECT_FALSE(fields[1].trimmed().isEmpty());
        EXPECT_FALSE(ids.contains(fields[0])) << "duplicate industry id " << fields[0].toStdString();
        ids.insert(fields[0]);
    }
}

TEST(DataFiles, CorvaneRecordsHaveFourFieldsMatchingTheOtherFiles)
{
    QSet<QString> industries;
    // Collects the names, not the identifiers: "20\tBanks" adds "Banks".
    for (const QString &rec : readResource("KVRindustries.txt").split(QLatin1Char('\r')))
        industries.insert(rec.section(QLatin1Char('\t'), 1));
    const QSet<QString> sectors = {
        "Information Technology", "Communication Services", "Consumer Discretionary",
        "Consumer Staples", "Energy", "Financials", "Health Care", "Industrials",
        "Materials", "Real Estate", "Utilities"};
    // Reading the symbols repeats their own checks, so a faulty symbol file fails this test too.
    const Symbols symbols = readSymbols();

    QStringList records = readResource("corvanetickers.txt").split(QLatin1Char('#'));
    ASSERT_FALSE(records.isEmpty());
    // Removes just one empty piece. A doubled "#" at the end leaves an empty record, which fails
    // the field count below.
    if (records.last().isEmpty())
        records.removeLast();  // closing "#"
    EXPECT_GE(records.size(), 500);
    QSet<QString> seen;
    for (const QString &rec : records) {
        EXPECT_FALSE(hasLineEnd(rec)) << "line end inside corvane record " << rec.toStdString();
        const QStringList f = rec.split(QLatin1Char('\t'));
        ASSERT_EQ(f.size(), 4) << rec.toStdString();
        const QString &ticker = f[0];
        EXPECT_TRUE(tickerForm.match(ticker).hasMatch()) << "bad ticker '" << ticker.toStdString() << "'";
        EXPECT_FALSE(seen.contains(ticker)) << "duplicate ticker " << ticker.toStdString();
        seen.insert(ticker);
        // The company must match the symbol list exactly. A ticker missing there compares against
        // an empty name.
        EXPECT_EQ(f[1], symbols.names.value(ticker)) << ticker.toStdString() << " differs from the symbol list";
        EXPECT_TRUE(sectors.contains(f[2])) << ticker.toStdString() << ": sector " << f[2].toStdString();
        EXPECT_TRUE(industries.contains(f[3])) << ticker.toStdString() << ": industry " << f[3].toStdString();
    }
    EXPECT_TRUE(seen.contains(QStringLiteral("AAPL")));
    EXPECT_TRUE(seen.contains(QStringLiteral("BRK.B")));
}
