// SPDX-License-Identifier: GPL-3.0-or-later
// Single facts from further pages: the company summary of an Australian stock, the next
// earnings date and the exchange, the profile's description and sector, and the analysts'
// five-year growth estimate. A marker that is missing leaves its field alone.
#include "engine/conversions/conversions.h"
#include "engine/evaluation/formview.h"
#include "engine/record/recordcodes.h"
#include "engine/record/ssgrecord.h"
#include "analysis/webdata/freedata.h"
#include "analysis/webdata/pagecut.h"
#include "app/app.h"
#include "app/appwindows.h"
#include "engine/core/numtext.h"

#include <QClipboard>
#include <QGuiApplication>

using freedata::ascii;
using pagecut::before;
using pagecut::cutAfter;

namespace {

// Undoes doubled apostrophes, so "Australia''s" reads "Australia's". The text is a copy, and the
// caller's string stays as it was.
QString singleApostrophes(QString text)
{
    return text.replace(QStringLiteral("''"), QStringLiteral("'"));
}

// The exchange names of the quote page, blanks ignored, and their rows.
int exchangeRowOfName(QString name)
{
    // "NYSE MKT" becomes "NYSEMKT" and finds row 1. Whole names are compared, so it is not taken
    // for "NYSE".
    name.remove(QLatin1Char(' '));
    static const std::pair<const char*, int> names[] = {{"NYSE", 0}, {"NYSEMKT", 1}, {"nasdaq", 2}, {"TSX", 3}};
    for (const auto& [known, row] : names)
        if (name.compare(QLatin1String(known), Qt::CaseInsensitive) == 0)
            return row;
    // No row is negative, so the caller can tell an unknown name from row 0.
    return -1;
}

} // namespace

void HTTPauSocket_PageReceived(FreeDataContext& f, const QByteArray& body)
{
    const std::optional<QString> page = freedata::replyPage(f, ascii("HTTPauSocket"), body);
    if (!page)
        return;
    const auto piece = cutAfter(*page, ascii("companySummary"), 16, 800);
    if (!piece)
        return;
    // The description ends at the first tag. Doubled apostrophes are merged before the references
    // are decoded, so apostrophes that decoding brings in are not merged.
    f.form.setText(ascii("efDescription"), pagecut::decodeReferences(singleApostrophes(before(*piece, ascii("<")))));
    f.cx.state.TextHasChanged = true;
}

void GetDescription_Action(FreeDataContext& f)
{
    const QString ticker = f.form.text(ascii("efTickerSymbol"));
    // Tickers without the "AU:" prefix send nothing. For "AU:BHP" the part after the colon is
    // asked for as "asx%3ABHP", where "%3A" is a colon already encoded; the answer is read by
    // HTTPauSocket_PageReceived.
    if (ticker.left(3).compare(QLatin1String("AU:"), Qt::CaseInsensitive) != 0)
        return;
    freedata::sendFor(f, ascii("HTTPauSocket"),
                      freedata::serviceUrl(ascii("CompanySummaryPage"), ascii("/finance"),
                                           ascii("q=asx%3A") + freedata::encoded(ticker.mid(ticker.indexOf(QLatin1Char(':')) + 1))));
}

void HTTPannounce_PageReceived(FreeDataContext& f, const QByteArray& body)
{
    const std::optional<QString> page = freedata::replyPage(f, ascii("HTTPannounce"), body);
    if (!page)
        return;
    // The raw page opens in a window of its own; a build without the web windows has no hook.
    if (App* app = App::instance())
        app->windows().showPage(*page);
    if (auto date = cutAfter(*page, ascii("EARNINGS_DATE-value"), 65, 19)) {
        QString t = *date;
        // The order matters: the whole tags go before the single characters they contain, and the
        // quote, bracket and blank go as one piece so that no blank is left behind.
        for (const char* tag : {"</td>", "<td", "</span>", "\"> ", "\"", ">", "!"})
            t.remove(QString::fromLatin1(tag), Qt::CaseInsensitive);
        // The cut of 19 characters can end on the "<" of a following tag: "Jan 5, 2025</span><" is
        // down to "Jan 5, 2025<" here and loses its last character.
        if (t.endsWith(QLatin1Char('<')))
            t.chop(1);
        f.form.setText(ascii("stEarnings"), ascii("Earnings: ") + pagecut::recordLine(t));
    } else {
        f.form.setText(ascii("stEarnings"), ascii("No Pending Earnings Announcement"));
    }
    if (const auto dash = cutAfter(*page, ascii("rtq_dash"), 0, 50)) {
        const qsizetype close = dash->indexOf(QStringLiteral("</span>"), 0, Qt::CaseInsensitive);
        // The exchange name stands between the first "</span>", 7 characters long, and the next
        // one. Without the first the name is empty, matches no row and changes nothing.
        QString name = close < 0 ? QString() : before(dash->mid(close + 7), ascii("</span>"));
        name.remove(QLatin1Char(' '));
        // "NasdaqGS" has to lose its suffix to match "nasdaq" in the table, which gives row 2.
        name.remove(QStringLiteral("gs"), Qt::CaseInsensitive);
        const int row = exchangeRowOfName(name);
        if (row >= 0) {
            f.form.setSelectedIndex(ascii("pmExchange"), row);
            f.ssgdata.setLine(SSGRecord::Exchange, exchangeCodeForRow(row));
            f.cx.state.TextHasChanged = true;
        }
    }
}

// The description goes to the window's state, the field and its tooltip, but to no record line;
// the sector is also stored in the record. Either one may be missing without holding up the other.
void HTTPSocket4_PageReceived(FreeDataContext& f, const QByteArray& body)
{
    const std::optional<QString> page = freedata::replyPage(f, ascii("HTTPSocket4"), body);
    if (!page)
        return;
    if (const auto piece = cutAfter(*page, ascii("Description:"), 32, 400)) {
        // A cell cut off before its end gives an empty description.
        const qsizetype end = piece->indexOf(QStringLiteral("</td>"), 0, Qt::CaseInsensitive);
        const QString description = end < 0 ? QString() : pagecut::decodeReferences(singleApostrophes(piece->left(end)));
        f.state.CompanyDescription = description;
        f.form.setText(ascii("efDescription"), description);
        f.form.setToolTip(ascii("efDescription"), description);
        f.cx.state.TextHasChanged = true;
    }
    if (const auto piece = cutAfter(*page, ascii("Sector:"), 27, 100)) {
        const qsizetype end = piece->indexOf(QStringLiteral("</td>"), 0, Qt::CaseInsensitive);
        // As with the description, a sector cell without its "</td>" counts as empty and
        // overwrites the old sector in the state, the field and the record.
        const QString sector = end < 0 ? QString() : pagecut::recordLine(pagecut::decodeReferences(piece->left(end)));
        f.state.CompanySector = sector;
        f.form.setText(ascii("efSector"), sector);
        f.ssgdata.setLine(SSGRecord::Sector, sector);
        f.cx.state.TextHasChanged = true;
    }
}

void HTTPAnalyst_PageReceived(FreeDataContext& f, const QByteArray& body)
{
    const std::optional<QString> page = freedata::replyPage(f, ascii("HTTPAnalyst"), body);
    if (!page)
        return;
    // The whole page replaces what the clipboard held, even when no estimate is found further
    // down.
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(*page);
    const auto row = cutAfter(*page, ascii("EPS next 5Y"), 0, 130);
    if (!row)
        return;   // no estimate on the page: the field keeps its own
    const qsizetype bold = row->indexOf(QStringLiteral("<b>"), 0, Qt::CaseInsensitive);
    QString g = bold < 0 ? *row : row->mid(bold + 3, 40);
    // A coloured figure sits in a span, whose opening tag is skipped. If that tag does not close
    // within the 40 characters, indexOf gives -1, the text stays as it is and the number test
    // below turns it away.
    if (g.left(5).compare(QLatin1String("<span"), Qt::CaseInsensitive) == 0)
        g = g.mid(g.indexOf(QLatin1Char('>')) + 1, 40);
    const QString figure = before(g, ascii("%"));
    if (!pagecut::startsWithNumber(figure))
        return;
    // The page's figure is raised by 2 per cent: 10% is shown as 10.2.
    const double x = numtext::num(figure) * 1.02;
    const QString shown = numtext::fmt(x, ascii("-#.0"));
    f.form.setText(ascii("efACEestimate"), shown);
    // The record takes the estimate as a fraction, worked out from the unrounded x and not from
    // the text shown: 10.2 per cent is stored as 0.102.
    f.ssgdata.setLine(SSGRecord::ACEestimate, numtext::fmt(x / 100.0, ascii("-#.000")));
    f.form.setText(ascii("stACEestimate"), ascii("ACE 5-year EPS Growth Estimate: ") + shown + ascii("%"));
    f.cx.state.TextHasChanged = true;
}
