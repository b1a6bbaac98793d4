// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The stock record: 539 text slots addressed by line number, its text form and the checks
// that an outside text must pass before it replaces a record.

#include <QString>
#include <array>

class QByteArray;

class SSGRecord {
public:
    static constexpr int Size = 539;       // slots 0..538
    static constexpr int FirstLine = 1;
    static constexpr int LastLine = 537;   // last line that is written
    static constexpr int OverflowLine = 538; // filled by a long text, never written

    // Block lengths.
    static constexpr int Years = 10;
    static constexpr int LatestQuarters = 8;
    static constexpr int EarlierQuarters = 12;
    static constexpr int Months = 60;
    static constexpr int PositionItems = 6;

    // Annual blocks: first line of ten fiscal years, [0] oldest, [9] = LastFiscalYear.
    static constexpr int AnnualHighPrice = 1;
    static constexpr int AnnualLowPrice = 11;
    static constexpr int AnnualSales = 21;
    static constexpr int AnnualTaxRate = 31;
    static constexpr int AnnualPretaxProfit = 41;
    static constexpr int AnnualNetProfit = 51;
    static constexpr int AnnualBookValue = 61;
    static constexpr int AnnualEPS = 71;
    static constexpr int AnnualDividend = 81;
    static constexpr int AnnualDontPlot = 114;
    static constexpr int AnnualDebt = 165;
    static constexpr int AnnualSharesOutstanding = 175;
    static constexpr int AnnualCashFlow = 185;

    // Price, capital and evaluation values.
    static constexpr int CurrentPrice = 91;
    static constexpr int ProjectedPE = 92;
    static constexpr int CurrentDividend = 93;
    static constexpr int LastFiscalYear = 94;
    static constexpr int DataYearSpan = 95;
    static constexpr int YearHigh = 96;
    static constexpr int YearLow = 97;
    static constexpr int CommonIssued = 98;
    static constexpr int CommonAuth = 99;
    static constexpr int PrefIssued = 100;
    static constexpr int PrefAuth = 101;
    static constexpr int Debt = 102;
    static constexpr int Diluted = 103;
    static constexpr int PerShareValueA = 106;
    static constexpr int PerShareValueB = 107;
    static constexpr int PerShareValueC = 109;
    static constexpr int SelectedLowPrice = 110;
    static constexpr int AverageHighPE = 111;
    static constexpr int AverageLowPE = 112;
    static constexpr int LowEPS = 124;
    static constexpr int QuarterEPSChange = 125;
    static constexpr int EstEPSGrowth = 126;        // fraction
    static constexpr int QuarterSalesChange = 127;
    static constexpr int EstSalesGrowth = 128;      // fraction
    static constexpr int HistoricalEPSGrowth = 131;
    static constexpr int AveragePE = 132;
    static constexpr int UpDownRatio = 133;
    static constexpr int PrefDiv = 137;
    static constexpr int PreferredEPS = 140;
    static constexpr int ProjEPS = 141;
    static constexpr int HistoricalSalesGrowth = 143;
    static constexpr int CalcLow = 145;
    static constexpr int AvePayout = 148;
    static constexpr int EstHighEPS = 150;
    static constexpr int ForecastHighPrice = 151;
    static constexpr int TotCap = 164;

    // Financial position: six items each, then single values.
    static constexpr int PositionCurrent = 152;
    static constexpr int PositionYearAgo = 158;
    static constexpr int TotalAssets = 195;
    static constexpr int InterestCoverage = 196;
    static constexpr int CompoundAnnualReturn = 197;

    // Quarters: the 8 latest ([7] latest) and the 12 before them ([11] = 9th latest).
    static constexpr int QuarterSales = 202;
    static constexpr int QuarterEPS = 210;
    static constexpr int QuarterDividend = 218;
    static constexpr int QuarterPretaxProfit = 315;
    static constexpr int EarlierQuarterSales = 402;
    static constexpr int EarlierQuarterEPS = 414;
    static constexpr int EarlierQuarterPretaxProfit = 426;

    // Sixty monthly closes, [59] (line 537) the current month.
    static constexpr int MonthlyClose = 478;

    // Company facts and bookkeeping.
    static constexpr int Insider = 226;
    static constexpr int Inst = 227;
    static constexpr int ACEestimate = 229;         // fraction
    static constexpr int FiscalYearEnd = 232;
    static constexpr int SustainableGrowth = 233;   // fraction
    static constexpr int CompanyName = 236;
    static constexpr int TickerSymbol = 237;
    static constexpr int Exchange = 238;
    static constexpr int DataSource = 239;
    static constexpr int SourceDate = 240;
    static constexpr int Preparer = 242;
    static constexpr int VersionStamp = 243;
    static constexpr int Industry = 244;
    static constexpr int PrefGrowthRate = 250;      // fraction
    static constexpr int SourceNotes = 251;
    static constexpr int OmittedPEFlags = 252;
    static constexpr int QtrEnds = 255;
    static constexpr int QuarterlyFiscalYearEnd = 270;
    static constexpr int SIC = 279;
    static constexpr int SPStrength = 280;
    static constexpr int TotalScore = 285;
    static constexpr int Beta = 286;
    static constexpr int CurrentYield = 354;        // fraction (percent under the AAII folder setting)
    static constexpr int EPSGrowthR2 = 357;
    static constexpr int SalesGrowthR2 = 365;
    static constexpr int Sector = 401;

    // Text of line n; empty outside 0..538.
    QString line(int n) const;
    // Sets line n; ignored outside 0..538.
    void setLine(int n, const QString& text);
    void clear();

    // Numeric value of line n (0 when it does not begin with a number).
    double value(int n) const;
    bool isEmpty(int n) const;

    // Entry i of a block that starts at line `block` and holds `count` entries; outside the
    // block the text is empty and a write is ignored, so a bad index never reaches a neighbour.
    QString entry(int block, int count, int i) const;
    void setEntry(int block, int count, int i, const QString& text);

    // Year i (0..9) of an annual block.
    QString annual(int block, int i) const { return entry(block, Years, i); }
    void setAnnual(int block, int i, const QString& text) { setEntry(block, Years, i, text); }
    // Fiscal year of annual entry i: LastFiscalYear - 9 + i.
    int fiscalYear(int i) const;

    // Month i (0..59) of the monthly closes.
    QString month(int i) const { return entry(MonthlyClose, Months, i); }

    // Line of the k-th quarter of a 20-quarter history, newest first (k = 0 is the latest):
    // k 0..7 run down the latest block, k 8..19 down the earlier block. -1 outside 0..19.
    static int quarterHistoryLine(int latestBlock, int earlierBlock, int k);

    // Flag k (1..10) of OmittedPEFlags: true when that P/E cell is left out of its average.
    bool omittedPEFlag(int k) const;

    // Line n without a copy; valid while the record is neither changed nor destroyed.
    QStringView view(int n) const;

private:
    friend void parseRecordText(const QString& text, SSGRecord& into);
    friend void parseRecordTextCrLf(const QString& text, SSGRecord& into);
    friend QString recordText(const SSGRecord& record);

    // A parsed line stays a slice of the parsed text until it is set, so a parse costs one
    // copy of the text instead of one allocation per line.
    struct Slot {
        QString text;        // the line when `from` < 0
        qsizetype from = -1; // else the line is m_source.mid(from, length)
        qsizetype length = 0;
    };
    void adoptSource(const QString& text);
    void parse(const QString& text, bool crLfOnly);

    QString m_source;
    std::array<Slot, Size> m_slots;
};

// Splits a record text into `into`. The separator is CR LF when a CR LF begins within the
// first 538 characters, else LF when one stands there, else CR. At most 538 fields are
// stored; an empty field leaves its line as it was, so callers clear the record first.
void parseRecordText(const QString& text, SSGRecord& into);
// The same, but split at CR LF only (the data-service reply).
void parseRecordTextCrLf(const QString& text, SSGRecord& into);

// Field n (1-based, so field n is line n) of a text split at CR LF, without building a record.
QString recordField(const QString& text, int n);

// Line n of a record text split as parseRecordText splits it, without building a record.
QStringView recordLineView(QStringView text, int n);

// The number of CR LF pairs in the text.
qsizetype crLfPairs(QStringView text);

// Where the text of the record's lines ends: after the line end of line 537 by the separator
// parseRecordText chooses, or the text's size when it holds no more. What follows is never
// read into a record.
qsizetype recordTextEnd(QStringView text);

// Text form: lines 1..537, each followed by CR LF.
QString recordText(const SSGRecord& record);
// The text form as the bytes written to a file or a library row (UTF-8).
QByteArray recordBytes(const SSGRecord& record);

// Checking an outside text (file, dropped file, reply, library import) before it is parsed.
struct RecordCheck {
    enum Status { Ok, Empty, TooLarge, Binary, NoLineEnd, WebPage, Utf16 };
    Status status = Empty;
    QString text;      // the decoded text, set only when Ok
    bool utf8AsGiven = false; // `text` is the bytes read as UTF-8, nothing dropped or read otherwise
    bool ok() const { return status == Ok; }
    QString message() const; // what to tell the user; empty when Ok
};

// A real record is a few kilobytes even with long notes; 1 MiB leaves ample room for any
// record while keeping a mistaken download or a wrong file from filling memory.
constexpr qsizetype MaxRecordBytes = 1024 * 1024;

// Refuses empty or blank input, input over MaxRecordBytes, binary data (NUL or other control
// bytes) and text with no line end within its first 538 characters (no record starts so).
// UTF-16 text is named as such rather than as binary data; a text that begins with "<" is a
// web page (a record begins with its figures).
// Text is read as UTF-8 (leading byte-order marks dropped); text that is not valid UTF-8 is
// read as Windows-1252, the encoding of records written on older systems.
RecordCheck checkRecordBytes(const QByteArray& bytes);
