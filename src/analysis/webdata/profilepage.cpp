// SPDX-License-Identifier: GPL-3.0-or-later
// The company profile page: description, time of the last quote and current price, each
// cut at its marker. A missing marker leaves its field alone.
#include "engine/conversions/conversions.h"
#include "engine/evaluation/formview.h"
#include "engine/record/ssgrecord.h"
#include "analysis/webdata/pagecut.h"
#include "analysis/webdata/quoterefresh.h"
#include "engine/core/numtext.h"

#include <array>

namespace {

using pagecut::before;
using pagecut::cutAfter;

QString s(const char* text)
{
    return QString::fromLatin1(text);
}

// 1 for "Jan" to 12 for "Dec" (letter case ignored); 0 for anything else.
int monthOf(const QString& abbreviation)
{
    static const std::array<const char*, 12> months = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    for (int m = 0; m < 12; ++m)
        if (abbreviation.compare(QLatin1String(months[m]), Qt::CaseInsensitive) == 0)
            return m + 1;
    return 0;
}

// Digits with at most one point: the page's price as the field keeps it.
bool plainFigure(const QString& text)
{
    int digits = 0, points = 0;
    for (QChar c : text) {
        if (c == QLatin1Char('.'))
            ++points;
        else if (c.isDigit() && c.unicode() < 128)
            ++digits;
        else
            return false;
    }
    return digits > 0 && points <= 1;
}

} // namespace

void HTTPDescription_ContentReceived(WebQuoteContext& q, const QByteArray& body)
{
    const std::optional<QString> page = pagecut::pageText(body);
    if (!page)
        return;
    bool changed = false;

    // The first paragraph, cut before decoding so an encoded "</p>" stays text.
    if (const auto piece = cutAfter(*page, s("description__text"), 19, 2800)) {
        q.form.setText(s("efDescription"), pagecut::decodeReferences(before(*piece, s("</p>"))));
        changed = true;
    }

    // "Jan 5, 2018 4:00 p.m.": month from the first, day and year from the second piece.
    const auto stamp = cutAfter(*page, s("quoteTime"), 20, 14);
    const auto dayYear = cutAfter(*page, s("quoteTime"), 24, 9);
    if (stamp && dayYear && dayYear->contains(QLatin1Char(','))) {
        const qsizetype comma = dayYear->indexOf(QLatin1Char(','));
        q.form.setText(s("efQuoteDate"), pagecut::recordLine(numtext::dtf(monthOf(stamp->left(3))) + QLatin1Char('/') +
                                                                 pagecut::field(*dayYear, QLatin1Char(','), 1) +
                                                                 QLatin1Char('/') + dayYear->mid(comma + 2, 5)));
        changed = true;
    }

    if (const auto piece = cutAfter(*page, s("price\" content"), 17, 15)) {
        QString price = before(*piece, s("\""));
        price.remove(QLatin1Char(','));
        if (plainFigure(price)) {
            q.form.setText(s("efCurrentPrice"), price);
            q.ssgdata.setLine(SSGRecord::CurrentPrice, price);
            changed = true;
        }
    }

    if (changed)
        q.cx.state.TextHasChanged = true;
}
