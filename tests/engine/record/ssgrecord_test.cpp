// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/record/recordcodes.h"
#include "engine/record/recordfile.h"
#include "engine/record/ssgrecord.h"

#include <QByteArray>
#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

// Every line distinct; some empty, some a single space, some with unicode, tabs and lone
// CR or LF inside, which a CR LF split keeps in place.
SSGRecord fixtureRecord()
{
    SSGRecord r;
    for (int i = SSGRecord::FirstLine; i <= SSGRecord::LastLine; ++i) {
        QString text;
        if (i % 7 == 0)
            text = QString();
        else if (i % 11 == 0)
            text = QStringLiteral(" ");
        else if (i % 13 == 0)
            text = QStringLiteral("Société Générale ✓ 日本 %1").arg(i);
        else if (i % 17 == 0)
            text = QStringLiteral("a\rb\tc %1 ").arg(i);
        else if (i % 19 == 0)
            text = QStringLiteral("x\ny %1").arg(i);
        else
            text = QStringLiteral("%1.25").arg(i);
        r.setLine(i, text);
    }
    return r;
}

// The value carries its line number, so a line that lands in the wrong place shows up as a wrong
// text. Every line, the last included, gets the given end.
QString lines(int count, const QString& end)
{
    QString out;
    for (int i = 1; i <= count; ++i)
        out += QStringLiteral("v%1").arg(i) + end;
    return out;
}

void expectLines(const SSGRecord& r, const std::map<int, QString>& want)
{
    for (int i = 0; i < SSGRecord::Size; ++i) {
        const auto it = want.find(i);
        EXPECT_EQ(r.line(i), it == want.end() ? QString() : it->second) << "line " << i;
    }
}

// The counterpart of lines(): what a record holds after that many lines are parsed, keyed from 1.
std::map<int, QString> numbered(int count)
{
    std::map<int, QString> m;
    for (int i = 1; i <= count; ++i)
        m[i] = QStringLiteral("v%1").arg(i);
    return m;
}

} // namespace

TEST(SSGRecordText, WritesEveryLineWithCrLfAndReadsBackByteExact)
{
    const SSGRecord original = fixtureRecord();
    const QString text = recordText(original);

    ASSERT_TRUE(text.endsWith(QStringLiteral("\r\n")));
    // One end for each line, the last one too, so the count is the number of lines and not one
    // less.
    EXPECT_EQ(text.count(QStringLiteral("\r\n")), SSGRecord::LastLine);
    EXPECT_TRUE(text.startsWith(QStringLiteral("1.25\r\n2.25\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\r\n\r\n"))); // line 7 is empty

    SSGRecord parsed;
    parseRecordText(text, parsed);
    for (int i = 0; i < SSGRecord::Size; ++i)
        EXPECT_EQ(parsed.line(i), original.line(i)) << "line " << i;
    // Writing the parsed record again has to give the same text, which would also show a line that
    // was altered on reading but compares alike.
    EXPECT_EQ(recordText(parsed), text);

    // The same through the bytes a file holds.
    const RecordCheck check = checkRecordBytes(recordBytes(original));
    ASSERT_TRUE(check.ok()) << check.message().toStdString();
    EXPECT_EQ(check.text, text);
}

TEST(SSGRecordText, LineZeroAndOverflowLineAreNeverWritten)
{
    SSGRecord r;
    r.setLine(0, QStringLiteral("zero"));
    r.setLine(SSGRecord::OverflowLine, QStringLiteral("overflow"));
    // Empty lines still write their CR LF, so an otherwise blank record is 537 line ends and
    // nothing else. Positions in the text carry the line numbers, so none may be left out.
    EXPECT_EQ(recordText(r), QStringLiteral("\r\n").repeated(SSGRecord::LastLine));
}

TEST(SSGRecordText, ALineBreakInALinesTextNeverSplitsTheLine)
{
    for (const char* text : {"1.5\r\n2", "1.5\n2", "1.5\r2"}) {
        SCOPED_TRACE(text);
        SSGRecord r;
        r.setLine(SSGRecord::PrefDiv, QString::fromLatin1(text));
        // A CR LF pair turns into one blank, not two, so all three inputs read 1.5 2. Were a break
        // kept, each line after this one would move down by one when the text is read again.
        EXPECT_EQ(r.line(SSGRecord::PrefDiv), QStringLiteral("1.5 2"));
        EXPECT_EQ(recordText(r).count(QStringLiteral("\r\n")), SSGRecord::LastLine);
        EXPECT_EQ(recordText(r).count(QLatin1Char('\n')), SSGRecord::LastLine);
    }
}

// One text and the lines it should fill; lines left out of the map are expected to be empty.
struct ParseCase {
    const char* name;
    QString text;
    std::map<int, QString> want;
};

// The parser is passed in so that both variants run through the same checks. Each case needs a
// fresh record, because parsing leaves a line untouched where its field is empty and would show
// the values of the case before.
void runParseCases(const std::vector<ParseCase>& cases, void (*parse)(const QString&, SSGRecord&))
{
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.name);
        SSGRecord r;
        parse(c.text, r);
        expectLines(r, c.want);
    }
}

TEST(SSGRecordParse, SeparatorAndFieldRules)
{
    const QString a537(537, u'a');
    const QString a538(538, u'a');
    const QString y536(536, u'y');
    const std::vector<ParseCase> cases = {
        {"CR LF beginning at 538 splits at CR LF", a537 + "\r\nb\r\n", {{1, a537}, {2, "b"}}},
        {"CR LF beginning at 539 with a LF earlier splits at LF",
         "x\n" + y536 + "\r\nz", {{1, "x"}, {2, y536 + "\r"}, {3, "z"}}},
        {"CR LF beginning at 539 and no LF splits at CR", a538 + "\r\nb", {{1, a538}, {2, "\nb"}}},
        {"LF only", "a\nb\nc\n", {{1, "a"}, {2, "b"}, {3, "c"}}},
        {"CR only", "a\rb\rc", {{1, "a"}, {2, "b"}, {3, "c"}}},
        {"no line end lands on line 1", "just one line", {{1, "just one line"}}},
        {"mixed, first end CR LF: lone LF stays inside", "a\r\nb\nc\r\nd", {{1, "a"}, {2, "b\nc"}, {3, "d"}}},
        {"a later CR LF wins over an earlier LF", "a\nb\r\nc", {{1, "a\nb"}, {2, "c"}}},
        {"empty line stays empty", "a\r\n\r\nc\r\n", {{1, "a"}, {3, "c"}}},
        {"single space is kept", "a\r\n \r\nc", {{1, "a"}, {2, " "}, {3, "c"}}},
        {"spaces around values are kept", " 12.5 \r\n", {{1, " 12.5 "}}},
        {"empty text", "", {}},
        {"10 lines", lines(10, "\r\n"), numbered(10)},
        {"537 lines", lines(537, "\r\n"), numbered(537)},
        {"540 lines keep 538", lines(540, "\r\n"), numbered(538)},
        {"540 lines without a last end", lines(540, "\n").chopped(1), numbered(538)},
    };
    runParseCases(cases, parseRecordText);
}

TEST(SSGRecordParse, EmptyFieldsLeaveLinesAsTheyWere)
{
    SSGRecord r;
    r.setLine(2, QStringLiteral("kept"));
    r.setLine(5, QStringLiteral("also kept"));
    parseRecordText(QStringLiteral("one\r\n\r\nthree\r\n"), r);
    expectLines(r, {{1, "one"}, {2, "kept"}, {3, "three"}, {5, "also kept"}});

    // A second text parsed over the first keeps the first one's lines where it is empty,
    // also after that first text is gone.
    {
        // This text lives only inside the block. The checks after it read the lines once it is
        // destroyed, so they would show a line that still leaned on its memory.
        const QString second = QStringLiteral("\r\n\r\n\r\nfour\r\n\r\nsix");
        parseRecordTextCrLf(second, r);
    }
    r.setLine(3, QStringLiteral("set"));
    expectLines(r, {{1, "one"}, {2, "kept"}, {3, "set"}, {4, "four"}, {5, "also kept"}, {6, "six"}});
    EXPECT_TRUE(recordText(r).startsWith(QStringLiteral("one\r\nkept\r\nset\r\nfour\r\nalso kept\r\nsix\r\n")));
}

TEST(SSGRecordParse, CrLfOnlyVariantNeverLooksForAnotherSeparator)
{
    const std::vector<ParseCase> cases = {
        {"LF line ends land on line 1", "a\nb\nc", {{1, "a\nb\nc"}}},
        {"CR line ends land on line 1", "a\rb", {{1, "a\rb"}}},
        {"CR LF far into the text still splits", QString(600, u'a') + "\r\nb",
         {{1, QString(600, u'a')}, {2, "b"}}},
        {"540 lines keep 538", lines(540, "\r\n"), numbered(538)},
        {"empty reply", "", {}},
    };
    runParseCases(cases, parseRecordTextCrLf);
}

TEST(SSGRecordField, TakesFieldNAtCrLf)
{
    // The lone LF after b is part of field 2, and the two pairs after it enclose an empty field 3,
    // so d is field 4. Numbers below 1 or past the end give an empty text.
    const QString text = QStringLiteral("a\r\nb\n\r\n\r\nd");
    const std::vector<std::pair<int, QString>> cases = {
        {1, "a"}, {2, "b\n"}, {3, ""}, {4, "d"}, {5, ""}, {0, ""}, {-3, ""}, {100000, ""}};
    for (const auto& [n, want] : cases)
        EXPECT_EQ(recordField(text, n), want) << "field " << n;

    // Field n of the written text has to be line n of the record, empty lines included, so one
    // value can be taken from a text without parsing all of it.
    const SSGRecord r = fixtureRecord();
    const QString written = recordText(r);
    for (int n = SSGRecord::FirstLine; n <= SSGRecord::LastLine; ++n)
        ASSERT_EQ(recordField(written, n), r.line(n)) << "field " << n;
    EXPECT_EQ(recordField(written, SSGRecord::OverflowLine), QString());
}

TEST(SSGRecordAccess, OutOfRangeLinesReadEmptyAndIgnoreWrites)
{
    SSGRecord r;
    // The indexes just outside the array, one on each side; a write there must leave the written
    // text as that of a blank record.
    r.setLine(-1, QStringLiteral("x"));
    r.setLine(SSGRecord::Size, QStringLiteral("x"));
    EXPECT_EQ(recordText(r), QStringLiteral("\r\n").repeated(SSGRecord::LastLine));
    EXPECT_EQ(r.line(-1), QString());
    EXPECT_EQ(r.line(SSGRecord::Size), QString());
    // An unreadable index counts as no number, and that reads as zero.
    EXPECT_EQ(r.value(SSGRecord::Size), 0.0);

    r.setLine(SSGRecord::AnnualDividend, QStringLiteral("neighbour"));
    r.setAnnual(SSGRecord::AnnualEPS, 10, QStringLiteral("overrun"));
    r.setAnnual(SSGRecord::AnnualEPS, -1, QStringLiteral("underrun"));
    EXPECT_EQ(r.line(SSGRecord::AnnualDividend), QStringLiteral("neighbour"));
    EXPECT_EQ(r.line(SSGRecord::AnnualEPS - 1), QString());
    EXPECT_EQ(r.annual(SSGRecord::AnnualEPS, 10), QString());

    r.clear();
    for (int i = 0; i < SSGRecord::Size; ++i)
        ASSERT_TRUE(r.isEmpty(i));
}

TEST(SSGRecordAccess, BlocksYearsQuartersAndFlags)
{
    SSGRecord r;
    r.setAnnual(SSGRecord::AnnualEPS, 9, QStringLiteral("2.10"));
    r.setLine(SSGRecord::LastFiscalYear, QStringLiteral("2023"));
    r.setLine(SSGRecord::MonthlyClose + 59, QStringLiteral("1,234.5"));
    r.setLine(SSGRecord::OmittedPEFlags, QStringLiteral("0,1,0,0,0,0,0,0,0,1,"));

    EXPECT_EQ(r.line(80), QStringLiteral("2.10"));
    // Index 9 is the last fiscal year itself and index 0 lies nine years before it: 2023 - 9 =
    // 2014.
    EXPECT_EQ(r.fiscalYear(9), 2023);
    EXPECT_EQ(r.fiscalYear(0), 2014);
    EXPECT_EQ(r.month(59), QStringLiteral("1,234.5"));
    EXPECT_EQ(r.value(537), 1234.5);
    EXPECT_EQ(r.month(60), QString());

    // Flags count from 1 and stand between commas, so the second and tenth entries are set. Number
    // 0 and number 11, past the last comma, read as not set.
    const std::vector<std::pair<int, bool>> flags = {{1, false}, {2, true}, {10, true}, {0, false}, {11, false}};
    for (const auto& [k, want] : flags)
        EXPECT_EQ(r.omittedPEFlag(k), want) << "flag " << k;

    const std::vector<std::pair<int, int>> sales = {{0, 209}, {4, 205}, {7, 202}, {8, 413}, {19, 402}, {20, -1}, {-1, -1}};
    for (const auto& [k, want] : sales)
        EXPECT_EQ(SSGRecord::quarterHistoryLine(SSGRecord::QuarterSales, SSGRecord::EarlierQuarterSales, k), want)
            << "quarter " << k;
    // The second block has its own start, 426 here, and quarter 8 is its last line: 426 + 11 =
    // 437.
    EXPECT_EQ(SSGRecord::quarterHistoryLine(SSGRecord::QuarterPretaxProfit, SSGRecord::EarlierQuarterPretaxProfit, 8), 437);
}

TEST(SSGRecordFieldMap, NamedLinesAndCarriedLinesCoverEveryLineOnce)
{
    struct Span { int first; int count; };
    using R = SSGRecord;
    // A line that gets a name of its own belongs in this list with its length, and has to leave
    // the carried ranges below. The carried count then drops by the same number.
    const std::vector<Span> named = {
        {R::AnnualHighPrice, 10}, {R::AnnualLowPrice, 10}, {R::AnnualSales, 10}, {R::AnnualTaxRate, 10},
        {R::AnnualPretaxProfit, 10}, {R::AnnualNetProfit, 10}, {R::AnnualBookValue, 10}, {R::AnnualEPS, 10},
        {R::AnnualDividend, 10}, {R::AnnualDontPlot, 10}, {R::AnnualDebt, 10}, {R::AnnualSharesOutstanding, 10},
        {R::AnnualCashFlow, 10},
        {R::CurrentPrice, 1}, {R::ProjectedPE, 1}, {R::CurrentDividend, 1}, {R::LastFiscalYear, 1},
        {R::DataYearSpan, 1}, {R::YearHigh, 1}, {R::YearLow, 1}, {R::CommonIssued, 1}, {R::CommonAuth, 1},
        {R::PrefIssued, 1}, {R::PrefAuth, 1}, {R::Debt, 1}, {R::Diluted, 1}, {R::PerShareValueA, 1},
        {R::PerShareValueB, 1}, {R::PerShareValueC, 1}, {R::SelectedLowPrice, 1}, {R::AverageHighPE, 1},
        {R::AverageLowPE, 1}, {R::LowEPS, 1}, {R::QuarterEPSChange, 1}, {R::EstEPSGrowth, 1},
        {R::QuarterSalesChange, 1}, {R::EstSalesGrowth, 1}, {R::HistoricalEPSGrowth, 1}, {R::AveragePE, 1},
        {R::UpDownRatio, 1}, {R::PrefDiv, 1}, {R::PreferredEPS, 1}, {R::ProjEPS, 1},
        {R::HistoricalSalesGrowth, 1}, {R::CalcLow, 1}, {R::AvePayout, 1}, {R::EstHighEPS, 1},
        {R::ForecastHighPrice, 1}, {R::TotCap, 1},
        {R::PositionCurrent, 6}, {R::PositionYearAgo, 6}, {R::TotalAssets, 1}, {R::InterestCoverage, 1},
        {R::CompoundAnnualReturn, 1},
        {R::QuarterSales, 8}, {R::QuarterEPS, 8}, {R::QuarterDividend, 8}, {R::QuarterPretaxProfit, 8},
        {R::EarlierQuarterSales, 12}, {R::EarlierQuarterEPS, 12}, {R::EarlierQuarterPretaxProfit, 12},
        {R::MonthlyClose, 60},
        {R::Insider, 1}, {R::Inst, 1}, {R::ACEestimate, 1}, {R::FiscalYearEnd, 1}, {R::SustainableGrowth, 1},
        {R::CompanyName, 1}, {R::TickerSymbol, 1}, {R::Exchange, 1}, {R::DataSource, 1}, {R::SourceDate, 1},
        {R::Preparer, 1}, {R::VersionStamp, 1}, {R::Industry, 1}, {R::PrefGrowthRate, 1}, {R::SourceNotes, 1},
        {R::OmittedPEFlags, 1}, {R::QtrEnds, 1}, {R::QuarterlyFiscalYearEnd, 1}, {R::SIC, 1},
        {R::SPStrength, 1}, {R::TotalScore, 1}, {R::Beta, 1}, {R::CurrentYield, 1}, {R::EPSGrowthR2, 1},
        {R::SalesGrowthR2, 1}, {R::Sector, 1},
    };
    // Lines that no part of the program reads or writes one by one.
    const std::vector<std::pair<int, int>> carried = {
        {104, 105}, {108, 108}, {113, 113}, {129, 130}, {134, 136}, {138, 139}, {142, 142}, {144, 144},
        {146, 147}, {149, 149}, {198, 201}, {228, 228}, {230, 231}, {234, 235}, {241, 241}, {245, 249},
        {253, 254}, {256, 269}, {271, 278}, {281, 284}, {287, 314}, {323, 353}, {355, 356}, {358, 364},
        {366, 400}, {438, 477}};

    // One counter for each slot. It is filled through at(), which throws on a span that runs past
    // the record and does not write beyond the vector.
    std::vector<int> uses(SSGRecord::Size, 0);
    int carriedCount = 0;
    for (const Span& s : named)
        for (int i = 0; i < s.count; ++i)
            ++uses.at(s.first + i);
    for (const auto& [from, to] : carried)
        for (int i = from; i <= to; ++i, ++carriedCount)
            ++uses.at(i);
    // Without this total, a field could be dropped from the named list and its line slipped into a
    // carried range, and the loop below would still pass.
    EXPECT_EQ(carriedCount, 202);
    for (int i = SSGRecord::FirstLine; i <= SSGRecord::LastLine; ++i)
        EXPECT_EQ(uses[i], 1) << "line " << i;
    EXPECT_EQ(uses[0], 0);
    EXPECT_EQ(uses[SSGRecord::OverflowLine], 0);
}

TEST(RecordCodes, ExchangeRowFromCode)
{
    // Case does not matter. The first two letters decide for rows 0 and 1 and the first three for
    // row 3, so longer codes match as well, while row 4 needs the whole word. Everything else
    // lands on row 2: an empty code, a leading blank, a prefix that is too short.
    const std::vector<std::pair<QString, int>> cases = {
        {"NYSE", 0}, {"NYS", 0}, {"nyse", 0}, {"ny", 0}, {"ASE", 1}, {"as", 1}, {"TSX", 3}, {"TSXV", 3},
        {"tsx", 3}, {"Other", 4}, {"OTHER", 4}, {"Others", 2}, {"", 2}, {"NASDAQ", 2}, {"AMEX", 2},
        {" NYSE", 2}, {"N", 2}, {"TS", 2}, {"NYSE Arca", 0}, {"TSX-V", 3}};
    for (const auto& [code, row] : cases)
        EXPECT_EQ(exchangeRowForCode(code), row) << code.toStdString();
}

TEST(RecordCodes, DataSourceRowFromCode)
{
    // Anything that begins with V is row 0; the other codes have to match whole, though in any
    // case. A trailing blank or a second letter therefore sends BI and M to row 5, the fallback of
    // this list, where the exchanges fall back to row 2.
    const std::vector<std::pair<QString, int>> cases = {
        {"V", 0}, {"VL", 0}, {"v", 0}, {"Value Line", 0}, {"S", 1}, {"s", 1}, {"NAIC", 1}, {"naic", 1},
        {"BI", 1}, {"bi", 1}, {"StkCntrl", 2}, {"STKCNTRL", 2}, {"M", 3}, {"m", 3}, {"Corvane", 4},
        {"corvane", 4}, {"Free", 5}, {"Other", 5}, {"", 5}, {"SC", 5}, {"MM", 5}, {"BI ", 5}, {"BetterInvesting", 5}};
    for (const auto& [code, row] : cases)
        EXPECT_EQ(dataSourceRowForCode(code), row) << code.toStdString();
}

TEST(RecordCodes, RowsCaptionsAndCodes)
{
    const std::vector<std::pair<QString, QString>> exchanges = {
        {"NYSE", "NYSE"}, {"AMEX", "ASE"}, {"NASDAQ", "NASDAQ"}, {"TSX", "TSX"}, {"Other", "Other"}};
    // The loop below indexes the table by row, so a difference in length has to end the test here.
    ASSERT_EQ(static_cast<int>(exchanges.size()), ExchangeRowCount);
    for (int row = 0; row < ExchangeRowCount; ++row) {
        EXPECT_EQ(exchangeCaption(row), exchanges[row].first);
        EXPECT_EQ(exchangeCodeForRow(row), exchanges[row].second);
        // A code that is written has to lead back to its row. Captions do not promise that: the
        // caption of row 1 gives row 2 when it is read as a code.
        EXPECT_EQ(exchangeRowForCode(exchangeCodeForRow(row)), row);
    }
    const std::vector<std::pair<QString, QString>> sources = {
        {"Value Line", "V"}, {"BetterInvesting", "BI"}, {"Stock Central", "StkCntrl"}, {"AAII", "M"},
        {"Corvane", "Corvane"}, {"Other", "Other"}};
    ASSERT_EQ(static_cast<int>(sources.size()), DataSourceRowCount);
    for (int row = 0; row < DataSourceRowCount; ++row) {
        EXPECT_EQ(dataSourceCaption(row), sources[row].first);
        EXPECT_EQ(dataSourceCodeForRow(row), sources[row].second);
        // The same holds for sources: the caption of row 1 is not a code and would read as row 5,
        // so the code has to be stored and not the caption.
        EXPECT_EQ(dataSourceRowForCode(dataSourceCodeForRow(row)), row);
    }
    // One row below the range and one far above it; both must give an empty text and not read
    // outside the tables.
    for (const int bad : {-1, 99}) {
        EXPECT_EQ(exchangeCodeForRow(bad), QString());
        EXPECT_EQ(dataSourceCaption(bad), QString());
    }
}

TEST(RecordCodes, VersionStampNamesTheProgramVersion)
{
    // Built from the version macros, so a new version number needs no change here.
    EXPECT_EQ(versionStampText(), QStringLiteral("KVR %1.%2.%3").arg(KVR_VERSION_MAJOR).arg(KVR_VERSION_MINOR).arg(KVR_VERSION_BUG));
}

TEST(RecordCheckBytes, RefusesWhatIsNotARecord)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        RecordCheck::Status want;
    };
    // The length is given because the bytes contain NULs, at the first of which a plain string
    // literal would end.
    const QByteArray png("\x89PNG\r\n\x1a\n\x00\x00\x00\x0dIHDR", 16);
    // The first line end must begin no later than position 538, the limit parseRecordText uses, so
    // 600 digits before it are refused and 537 are accepted. UTF-16 text is full of NULs but is
    // reported as Utf16, not Binary. The mark FF FE stands in a literal of its own because the
    // digit after it would be read into the hex escape. The cap is inclusive: 3 + (MaxRecordBytes
    // - 3) bytes still pass.
    const std::vector<Case> cases = {
        {"empty", QByteArray(), RecordCheck::Empty},
        {"only line ends and blanks", "\r\n\r\n  \t\r\n", RecordCheck::Empty},
        {"over the cap", QByteArray(MaxRecordBytes + 1, 'a'), RecordCheck::TooLarge},
        {"picture", png, RecordCheck::Binary},
        {"NUL inside text", QByteArray("12.5\r\n\0\r\n", 8), RecordCheck::Binary},
        {"UTF-16 text", QByteArray("1\0\r\0\n\0", 6), RecordCheck::Utf16},
        {"UTF-16 text with its mark", QByteArray("\xFF\xFE" "1\0\r\0\n\0", 8), RecordCheck::Utf16},
        {"web page", "<!DOCTYPE html>\r\n<html>\r\n", RecordCheck::WebPage},
        {"web page after blank lines", "\r\n\r\n  <html><body>1</body></html>\r\n", RecordCheck::WebPage},
        {"escape byte", "12.5\r\n\x1b[0m\r\n", RecordCheck::Binary},
        {"delete byte", "12.5\r\n\x7f\r\n", RecordCheck::Binary},
        {"no line end", "Ticker not known", RecordCheck::NoLineEnd},
        {"first line end past 538", QByteArray(600, '1') + "\r\n2\r\n", RecordCheck::NoLineEnd},
        {"line end at 538", QByteArray(537, '1') + "\r\n2\r\n", RecordCheck::Ok},
        {"record at the cap", QByteArray("1\r\n") + QByteArray(MaxRecordBytes - 3, 'a'), RecordCheck::Ok},
        {"LF record", "1\n2\n", RecordCheck::Ok},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RecordCheck check = checkRecordBytes(c.bytes);
        EXPECT_EQ(check.status, c.want);
        EXPECT_EQ(check.ok(), c.want == RecordCheck::Ok);
        // The message is empty exactly when the check passes, so a refusal can always be
        // explained.
        EXPECT_EQ(check.message().isEmpty(), check.ok());
        // Refused bytes hand out no text, so nobody who skips ok() can parse half of a picture or
        // a web page.
        if (!check.ok())
            EXPECT_TRUE(check.text.isEmpty());
    }
}

// A file saved again by a tool that adds its own mark holds several; text never starts with one,
// so what is written reads back as it was read.
TEST(RecordCheckBytes, LeadingMarksAreDroppedAndWrittenBytesReadBackAlike)
{
    // Marks are dropped only at the very start: the one after two blanks stays in the line. In the
    // last case the bytes after the marks are not valid UTF-8, and the marks must be gone in that
    // reading too.
    const std::vector<std::pair<QByteArray, QString>> cases = {
        {"\xEF\xBB\xBF\xEF\xBB\xBF" "12.5\r\n", QStringLiteral("12.5\r\n")},
        {"\xEF\xBB\xBF\xEF\xBB\xBF\xEF\xBB\xBF  \xEF\xBB\xBF  \r\n", QStringLiteral("  \uFEFF  \r\n")},
        {"\xEF\xBB\xBF\xEF\xBB\xBF" "Soci\xE9t\xE9\r\n", QStringLiteral("Soci\u00e9t\u00e9\r\n")},
    };
    for (const auto& [bytes, want] : cases) {
        SCOPED_TRACE(bytes.toStdString());
        const RecordCheck check = checkRecordBytes(bytes);
        ASSERT_TRUE(check.ok()) << check.message().toStdString();
        EXPECT_EQ(check.text, want);
        SSGRecord record;
        parseRecordText(check.text, record);
        const RecordCheck again = checkRecordBytes(recordBytes(record));
        ASSERT_TRUE(again.ok());
        // Compared with the record's own text, not with the text first read: writing fills up all
        // 537 lines, while these inputs have just one.
        EXPECT_EQ(again.text, recordText(record));
    }
}

TEST(RecordCheckBytes, DecodesUtf8WithoutMarkAndOlderSingleByteText)
{
    // A lone E9 followed by a letter is not valid UTF-8, so the whole text is then read with one
    // byte for each character. Byte 80 becomes the euro sign, as in Windows-1252; in Latin-1 it
    // would be a control character. The last case shows that a UTF-8 mark does not force UTF-8 on
    // what follows.
    const std::vector<std::pair<QByteArray, QString>> cases = {
        {"12.5\r\nSoci\xC3\xA9t\xC3\xA9\r\n", QStringLiteral("12.5\r\nSociété\r\n")},
        {"\xEF\xBB\xBF" "12.5\r\n", QStringLiteral("12.5\r\n")},
        {"12.5\r\nSoci\xE9t\xE9 \x80\r\n", QStringLiteral("12.5\r\nSociété €\r\n")},
        {"\xEF\xBB\xBF" "Soci\xE9t\xE9\r\n", QStringLiteral("Société\r\n")},
    };
    for (const auto& [bytes, want] : cases) {
        const RecordCheck check = checkRecordBytes(bytes);
        ASSERT_TRUE(check.ok()) << check.message().toStdString();
        EXPECT_EQ(check.text, want);
    }
}

namespace {

// No line is empty or holds a break, so this text is stored unchanged. It has a ticker because the
// library check refuses a record without one.
QString plainRecordText()
{
    SSGRecord r;
    for (int i = SSGRecord::FirstLine; i <= SSGRecord::LastLine; ++i)
        r.setLine(i, QStringLiteral("%1.25").arg(i));
    r.setLine(SSGRecord::TickerSymbol, QStringLiteral("ACME"));
    return recordText(r);
}

} // namespace

// A break or another control inside a line is found wherever it stands (the scan takes eight
// characters at a time), and the text stored is then the record's text form with blanks in
// their place; a text without one is stored as it came.
TEST(StoredRecordText, ALineBreakInsideALineIsFoundWhereverItStands)
{
    const QString base = plainRecordText();
    EXPECT_EQ(StoredRecordText(base), base);
    QString lf = base;
    lf.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // LF line ends alone are no reason to rewrite a text; it keeps them.
    EXPECT_EQ(StoredRecordText(lf), lf);
    const char16_t intruders[] = {u'\n', u'\r', u'\t', u'\x7F', u'\x85', u'\x2028', u'\x2029', u'\x1F'};
    for (const QString& text : {base, lf}) {
        for (const char16_t c : intruders) {
            // Offsets on both sides of the edges at 8 and 16, one in the middle, and two near the
            // end, where fewer than eight characters may be left for the last step.
            for (const qsizetype at : {qsizetype(0), qsizetype(1), qsizetype(7), qsizetype(8), qsizetype(9), qsizetype(15),
                                       qsizetype(16), text.size() / 2 + 3, text.size() - 9, text.size() - 3}) {
                // Into the line that `at` falls in, never onto a line end of its own.
                qsizetype p = at;
                while (p > 0 && (text[p - 1] == u'\r' || text[p - 1] == u'\n' || text[p] == u'\r' || text[p] == u'\n'))
                    --p;
                const QString broken = text.left(p) + QChar(c) + text.mid(p);
                if ((c == u'\n' && text == lf) || broken.left(8).contains(QLatin1Char('<')))
                    continue;   // an LF is the separator of that text
                SCOPED_TRACE(testing::Message() << "char " << int(c) << " at " << p << (text == lf ? " LF" : " CR LF"));
                const QString stored = StoredRecordText(broken);
                EXPECT_NE(stored, broken);
                // A text that has to be cleaned comes back in the record's written form, so an LF
                // text then has CR LF ends and all 537 lines.
                EXPECT_EQ(stored, recordText(RecordOfText(broken)));
                SSGRecord back;
                parseRecordText(stored, back);
                // Storing has to settle after one pass: reading the stored text and writing it
                // again changes nothing more.
                EXPECT_EQ(recordText(back), stored);
            }
        }
    }
}

// What follows line 537 is cut, by the line end the text's parse uses; a text that ends with
// line 537 or before keeps every character.
TEST(StoredRecordText, LinesPastTheLastAreCut)
{
    const QString record = plainRecordText();
    QString lf = record;
    lf.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // A missing last line end is not added, so the second case comes back two characters shorter
    // than the first. The long case makes 537 + 9463 = 10,000 lines, and the LF case shows that
    // the cut counts the ends that text uses.
    const struct {
        const char* what;
        QString text;
        QString stored;
    } cases[] = {
        {"537 lines, each ended", record, record},
        {"the last line not ended", record.chopped(2), record.chopped(2)},
        {"an empty line 538", record + QStringLiteral("\r\n"), record},
        {"a line 538", record + QStringLiteral("extra"), record},
        {"9,463 lines more", record + QStringLiteral("1.5\r\n").repeated(9463), record},
        {"LF line ends and more", lf + QStringLiteral("a\nb\n"), lf},
        {"fewer lines", record.left(record.indexOf(QStringLiteral("237.25"))), record.left(record.indexOf(QStringLiteral("237.25")))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(StoredRecordText(c.text), c.stored);
    }
}

TEST(StoredRecordText, CrLfPairsAreCountedAcrossEveryBoundary)
{
    // Three pieces make five characters with one pair among them. Five and eight share no factor,
    // so the pair comes to start at every offset of a block of eight. Every third length ends in a
    // lone CR, where a counter must not look past the end.
    for (int n = 0; n < 40; ++n) {
        QString text;
        for (int i = 0; i < n; ++i)
            text += (i % 3 == 0) ? QStringLiteral("\r\n") : (i % 3 == 1) ? QStringLiteral("\r") : QStringLiteral("x\n");
        qsizetype expected = 0;
        // A plain count to compare with. The bound is signed, so the empty text and a single
        // character give no step at all.
        for (qsizetype i = 0; i + 1 < text.size(); ++i)
            expected += text[i] == u'\r' && text[i + 1] == u'\n';
        EXPECT_EQ(crLfPairs(text), expected) << n;
    }
}

// Every road into the library checks alike: a text that ends before its ticker line, or whose
// ticker line is empty, is no record; one with a break in a line is stored without it.
TEST(StoredRecordText, TheLibraryCheckRefusesWhatNoRowCanShow)
{
    QString noTicker = plainRecordText();
    // The line ends are part of the search, so only the ticker line itself matches. It is replaced
    // by a blank, not by nothing, which shows that a ticker of blanks counts as none.
    noTicker.replace(QStringLiteral("\r\nACME\r\n"), QStringLiteral("\r\n \r\n"));
    EXPECT_TRUE(CheckLibraryRecord(noTicker.toUtf8()).noTicker);
    EXPECT_FALSE(CheckLibraryRecord(QByteArray("ACME\r\nAcme Corp\r\n")).ok());
    const RecordFileRead plain = CheckLibraryRecord(plainRecordText().toUtf8());
    ASSERT_TRUE(plain.ok());
    // Nothing had to be cleaned or cut, so the given bytes and the checked text still agree.
    EXPECT_TRUE(plain.bytesAsGiven);
    QString broken = plainRecordText();
    // A lone LF in a CR LF text does not split the line; it stays inside it until the check puts a
    // blank in its place.
    broken.replace(QStringLiteral("236.25"), QStringLiteral("Line\nBreak"));
    const RecordFileRead cleaned = CheckLibraryRecord(broken.toUtf8());
    ASSERT_TRUE(cleaned.ok());
    // The given bytes still hold the break, so a caller has to store the cleaned text and not what
    // it passed in.
    EXPECT_FALSE(cleaned.bytesAsGiven);
    EXPECT_TRUE(cleaned.text.contains(QStringLiteral("\r\nLine Break\r\n")));
}
