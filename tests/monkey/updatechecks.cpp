// SPDX-License-Identifier: GPL-3.0-or-later
#include "updatechecks.h"

#include "analysis/figuresettings.h"
#include "engine/evaluation/completion.h"

namespace monkeychecks {

namespace {

using R = SSGRecord;

// The lines the service's record gives; every other line is the analyst's and stays.
bool fromService(int n)
{
    static const std::pair<int, int> taken[] = {{1, 109},   {129, 132}, {134, 149}, {152, 196}, {202, 241},
                                                {255, 255}, {270, 271}, {278, 282}, {286, 286}, {315, 331},
                                                {354, 356}, {358, 358}, {401, 537}};
    for (const auto& [from, to] : taken)
        if (n >= from && n <= to)
            return true;
    return false;
}

// The left-out-year flags follow their calendar years, which a new last fiscal year moves.
bool yearFlag(int n) { return (n >= R::AnnualDontPlot && n < R::AnnualDontPlot + R::Years) || n == R::OmittedPEFlags; }

// Cuts the text for the message only; checkUpdatedRecord compares whole lines, so two texts that
// look alike here can still differ past 50 characters.
QString shown(const QString& text) { return QLatin1Char('"') + text.left(50) + QLatin1Char('"'); }

} // namespace

SSGRecord mergedRecord(const SSGRecord& served, const SSGRecord& before)
{
    // Starting from the stored record keeps the analyst's lines without listing them; a served
    // line is copied over even when it is empty.
    SSGRecord merged = before;
    for (int n = R::FirstLine; n <= R::LastLine; ++n)
        if (fromService(n))
            merged.setLine(n, served.line(n));
    return merged;
}

QString checkUpdatedRecord(const QString& ticker, const SSGRecord& served, const SSGRecord& before, const SSGRecord& after,
                           int projection)
{
    const SSGRecord merged = mergedRecord(served, before);
    FigureEntries entries;
    entries.projectionType = projection;
    // Completion uses the projection basis passed in and the settings current at this call, so
    // both must be those the update worked with.
    const SSGRecord want = CompleteStockFigures(merged, entries, CurrentFigureSettings())->record;
    const bool yearsMoved = served.line(R::LastFiscalYear).trimmed() != before.line(R::LastFiscalYear).trimmed();
    for (int n = R::FirstLine; n <= R::LastLine; ++n) {
        // With a changed last fiscal year the flag lines go unchecked; with the same year they
        // must match like the rest.
        if (yearsMoved && yearFlag(n))
            continue;
        // Compared as exact text with no rounding allowance, so 1.5 against 1.50 is a mismatch.
        if (after.line(n) != want.line(n))
            return QStringLiteral("after Update Data line %1 of %2's stored record holds %3, not the %4 that the merge of the "
                                  "served %5 and the stored %6 completes to")
                .arg(n).arg(ticker, shown(after.line(n)), shown(want.line(n)), shown(served.line(n)), shown(before.line(n)));
    }
    return {};
}

} // namespace monkeychecks
