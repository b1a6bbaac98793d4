// SPDX-License-Identifier: GPL-3.0-or-later
// The Company Data tab's own fields: write-through on change, commits on leaving or on
// Return/Enter, the opening defaults and the unsaved-changes state.
#include "analysis/entry/companyfields.h"

#include "engine/conversions/conversions.h"
#include "engine/conversions/convsupport.h"
#include "controls/form/formbuilder.h"

#include <QRegularExpression>

using namespace convsupport;
using numtext::fmt;
using numtext::num;
using R = SSGRecord;

namespace {

constexpr int Red = 0xFF0000, Black = 0x000000;

// A numeric line takes a typed text only when it is empty or starts with a number; a word
// ("n/a", "abc") would read as zero wherever the line is used, so the line keeps its value.
bool fitsNumericLine(const QString& t)
{
    static const QRegularExpression start(QStringLiteral("^\\s*[-+]?\\.?\\d"));
    return blankText(t) || start.match(t).hasMatch();
}

void markChanged(CompanyFieldsContext& c, bool title)
{
    c.cx.state.TextHasChanged = true;
    if (title)
        call(c.ChangeTitle);
}

// Sets a field whose change handler sets the flag. In the window that handler runs with a
// context of its own, so the flag is kept here as well.
void setFlagged(CompanyFieldsContext& c, const QString& field, const QString& text)
{
    if (c.form.setText(field, text))
        c.cx.state.TextHasChanged = true;
}

// A field holding a word when it is left shows its record line again. False when nothing is
// left to commit.
bool restoreWord(CompanyFieldsContext& c, const QString& field, int line)
{
    const QString text = c.form.text(field);
    if (fitsNumericLine(text))
        return !text.isEmpty();
    setFlagged(c, field, c.ssgdata.line(line));
    return !c.ssgdata.isEmpty(line);
}

enum class Write { None, Text, Numeric, Thousands };

struct FieldRule {
    const char* field;
    int line;            // 0: none
    Write write;
    bool flag, title;
};
constexpr FieldRule kFields[] = {
    {"efPreparer", 0, Write::None, true, false},
    {"efDescription", 0, Write::None, true, false},    // one body with the preparer's
    {"efCompanyName", R::CompanyName, Write::Text, true, false},
    {"efCurrentPrice", R::CurrentPrice, Write::Numeric, true, false},
    {"efYearHigh", R::YearHigh, Write::Numeric, true, false},
    {"efYearLow", R::YearLow, Write::Numeric, true, false},
    {"efSector", R::Sector, Write::Text, true, true},
    {"efIndustry", R::Industry, Write::Text, false, false},
    {"efTotCap", R::TotCap, Write::Numeric, true, false},
    {"efDebt", R::Debt, Write::Numeric, true, false},
    {"efCapital", 0, Write::None, true, false},
    {"efInsider", R::Insider, Write::Numeric, true, false},
    {"efInst", R::Inst, Write::Thousands, true, false},
    {"efBeta", R::Beta, Write::Numeric, true, false},
    {"efSIC", R::SIC, Write::Text, true, false},
    {"efSourceDate", R::SourceDate, Write::Text, true, false},
};

const FieldRule* ruleOf(const QString& field)
{
    for (const FieldRule& r : kFields)
        if (field.compare(QLatin1String(r.field), Qt::CaseInsensitive) == 0)
            return &r;
    return nullptr;
}

struct PriceField {
    const char* field;
    int line;
    const char* label;     // Analysis-tab label, or nullptr
    const char* prefix;
};
constexpr PriceField kPrices[] = {
    {"efCurrentPrice", R::CurrentPrice, nullptr, nullptr},
    {"efYearHigh", R::YearHigh, "st52weekHigh", "52 Week High= "},
    {"efYearLow", R::YearLow, "st52WeekLow", "52 Week Low= "},
};

bool isPrice(const QString& field)
{
    for (const PriceField& p : kPrices)
        if (field.compare(QLatin1String(p.field), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool commitKey(const QString& key) { return key == QLatin1String("\r") || key == QLatin1String("\x03"); }

// The date fields take "6-30-2023" as "6/30/2023".
QString slashed(CompanyFieldsContext& c, const char* field)
{
    QString text = c.form.text(s(field));
    if (text.contains(u'-')) {
        text.replace(u'-', u'/');
        c.form.setText(s(field), text);
    }
    return text;
}

void fiscalYearCommit(CompanyFieldsContext& c, bool monthOnly)
{
    const QString text = slashed(c, "efFiscalYear");
    if (blankText(text))
        return;
    c.ssgdata.setLine(R::FiscalYearEnd, monthOnly ? dateField(text, 0) : text);
    // A text whose third part is no year (none, or "20x3") would empty or spoil the last
    // fiscal year and the tables' year column: they stay as they are.
    static const QRegularExpression digits(QStringLiteral("^\\d+$"));
    const QString year = dateField(text, 2).trimmed();
    if (digits.match(year).hasMatch())
        c.ssgdata.setLine(R::LastFiscalYear, year);
    SSGdataToQuarterly(c.ssgdata, c.form, c.cx, false);
    SSGdataToAnnual(c.ssgdata, c.form, c.cx);
    markChanged(c, true);
}

void quarterEndCommit(CompanyFieldsContext& c, const QString& text)
{
    if (blankText(text))
        return;
    c.ssgdata.setLine(R::QtrEnds, text);
    SSGdataToQuarterly(c.ssgdata, c.form, c.cx, false);
    markChanged(c, true);
}

} // namespace

// ---------------------------------------------------------------- text changes

bool CompanyFieldTextChange(CompanyFieldsContext& c, const QString& field)
{
    const FieldRule* rule = ruleOf(field);
    if (!rule)
        return false;
    const QString text = c.form.text(field);
    switch (rule->write) {
    case Write::None: break;
    case Write::Text: c.ssgdata.setLine(rule->line, text); break;
    case Write::Numeric:
        // Showing a line fires this too: only a new value is stored, so an unknown (empty)
        // line does not turn into the zero the field shows for it, and a stored text keeps
        // its own form.
        if (fitsNumericLine(text) && num(text) != c.ssgdata.value(rule->line))
            c.ssgdata.setLine(rule->line, text);
        break;
    case Write::Thousands:
        // The field shows the line in thousands with one decimal; showing it must not round
        // the stored count, so only a text other than the line's own form is stored.
        if (fitsNumericLine(text) && !(c.ssgdata.isEmpty(rule->line) && num(text) == 0.0)
            && text != fmt(c.ssgdata.value(rule->line) / 1000.0, s("0,.0")))
            c.ssgdata.setLine(rule->line, fmt(num(QString(text).remove(u',')) * 1000.0, s("0.000")));
        break;
    }
    if (field.compare(QLatin1String("efCapital"), Qt::CaseInsensitive) == 0)
        c.form.setTextColor(field, num(text) > 35.0 ? Red : Black);
    if (rule->flag)
        markChanged(c, rule->title);
    return true;
}

void CompanyPriceTextChange(CompanyFieldsContext& c, const QString& field)
{
    CompanyFieldTextChange(c, field);
}

// ---------------------------------------------------------------- leaving a field

void CompanyPriceLostFocus(CompanyFieldsContext& c, const QString& field)
{
    for (const PriceField& p : kPrices) {
        if (field.compare(QLatin1String(p.field), Qt::CaseInsensitive) != 0)
            continue;
        if (!restoreWord(c, field, p.line))
            return;
        const QString shown = fmt(num(c.form.text(field).remove(u',')), s("#.00"));
        setFlagged(c, field, shown);
        c.ssgdata.setLine(p.line, shown);
        if (p.label)
            c.form.setText(s(p.label), s(p.prefix) + shown);
        return;
    }
}

void efPreparer_LostFocus(CompanyFieldsContext& c)
{
    c.ssgdata.setLine(R::Preparer, c.form.text(s("efPreparer")));
}

void efIndustry_LostFocus(CompanyFieldsContext& c)
{
    c.ssgdata.setLine(R::Industry, c.form.text(s("efIndustry")));
    markChanged(c, true);
}

static void capitalPercent(CompanyFieldsContext& c)
{
    const double totCap = num(c.form.text(s("efTotCap")));
    if (totCap == 0.0)
        return;
    const numtext::Guarded share = numtext::safeDiv(100.0 * num(c.form.text(s("efDebt"))), totCap);
    setFlagged(c, s("efCapital"), fmt(share, s("-#.00")));
}

void efTotCap_LostFocus(CompanyFieldsContext& c)
{
    restoreWord(c, s("efTotCap"), R::TotCap);
    capitalPercent(c);
}

void efDebt_LostFocus(CompanyFieldsContext& c)
{
    restoreWord(c, s("efDebt"), R::Debt);
    capitalPercent(c);
}

void efFiscalYear_LostFocus(CompanyFieldsContext& c) { fiscalYearCommit(c, false); }

void efQtrEnds_LostFocus(CompanyFieldsContext& c) { quarterEndCommit(c, slashed(c, "efQtrEnds")); }

void efACEestimate_LostFocus(CompanyFieldsContext& c)
{
    const QString field = s("efACEestimate");
    const QString text = c.form.text(field);
    if (blankText(text))
        return;
    if (!fitsNumericLine(text)) {
        // A word is not an estimate: the field shows the stored one again.
        const bool stored = !c.ssgdata.isEmpty(R::ACEestimate);
        c.form.setText(field, stored ? fmt(100.0 * c.ssgdata.value(R::ACEestimate), s("-#.0")) : QString());
        return;
    }
    const QString shown = fmt(num(text), s("-#.00"));
    c.form.setText(field, shown);
    c.ssgdata.setLine(R::ACEestimate, fmt(num(shown) / 100.0, s("-#.000")));
    c.form.setText(s("stACEestimate"), s("ACE 5-year EPS Growth Estimate: ") + shown + u'%');
    markChanged(c, true);
}

void efSourceDate_LostFocus(CompanyFieldsContext& c)
{
    const QString text = c.form.text(s("efSourceDate"));
    if (text.contains(u'-'))
        setFlagged(c, s("efSourceDate"), QString(text).replace(u'-', u'/'));
}

// ---------------------------------------------------------------- keys

bool efFiscalYear_KeyDown(CompanyFieldsContext& c, const QString& key)
{
    if (commitKey(key))
        fiscalYearCommit(c, true);
    return false;
}

bool efQtrEnds_KeyDown(CompanyFieldsContext& c, const QString& key)
{
    // The quarterly refill shows line 255 with "/" in place of "-".
    if (commitKey(key))
        quarterEndCommit(c, c.form.text(s("efQtrEnds")));
    return false;
}

bool MarkingKeyDown(CompanyFieldsContext& c)
{
    markChanged(c, true);
    return false;
}

bool efSourceDate_KeyDown(CompanyFieldsContext& c)
{
    markChanged(c, false);
    return false;
}

// ---------------------------------------------------------------- opening

void efPreparer_Open(CompanyFieldsContext& c)
{
    if (!c.appPreparer.isEmpty() && c.form.text(s("efPreparer")).isEmpty())
        setFlagged(c, s("efPreparer"), c.appPreparer);
}

void efSector_Open(CompanyFieldsContext& c)
{
    c.form.setText(s("efSector"), c.ssgdata.line(R::Sector));
}

void stDate_Open(CompanyFieldsContext& c)
{
    const QDate today = c.cx.today.isValid() ? c.cx.today : QDate::currentDate();
    c.form.setText(s("stDate"), today.toString(QStringLiteral("MM/dd/yyyy")));
}

// ---------------------------------------------------------------- binding

void BindCompanyFieldHandlers(FormHandlerTable& host, CompanyFieldsRunner withContext)
{
    const auto plain = [&](const char* method, void (*step)(CompanyFieldsContext&)) {
        host.add(s(method), [withContext, step](QObject*, FormEvent&) {
            withContext([&](CompanyFieldsContext& c) { step(c); });
            return false;
        });
    };
    // The price fields' events are the evaluation's; the window calls their steps itself.
    for (const FieldRule& r : kFields) {
        const QString field = s(r.field);
        if (isPrice(field))
            continue;
        host.add(field + QLatin1String("_TextChange"), [withContext, field](QObject*, FormEvent&) {
            withContext([&](CompanyFieldsContext& c) { CompanyFieldTextChange(c, field); });
            return false;
        });
    }
    plain("efPreparer_Open", &efPreparer_Open);
    plain("efPreparer_LostFocus", &efPreparer_LostFocus);
    plain("efSector_Open", &efSector_Open);
    plain("efIndustry_LostFocus", &efIndustry_LostFocus);
    plain("efTotCap_LostFocus", &efTotCap_LostFocus);
    plain("efDebt_LostFocus", &efDebt_LostFocus);
    plain("efFiscalYear_LostFocus", &efFiscalYear_LostFocus);
    plain("efQtrEnds_LostFocus", &efQtrEnds_LostFocus);
    plain("stDate_Open", &stDate_Open);
    plain("efACEestimate_LostFocus", &efACEestimate_LostFocus);
    plain("efSourceDate_LostFocus", &efSourceDate_LostFocus);

    using Key = bool (*)(CompanyFieldsContext&, const QString&);
    const std::pair<const char*, Key> keys[] = {{"efFiscalYear_KeyDown", &efFiscalYear_KeyDown},
                                                {"efQtrEnds_KeyDown", &efQtrEnds_KeyDown}};
    for (const auto& [method, handler] : keys)
        host.add(s(method), [withContext, handler](QObject*, FormEvent& e) {
            const QString key = e.key == Qt::Key_Return ? s("\r") : e.key == Qt::Key_Enter ? s("\x03") : e.keyText;
            bool taken = false;
            withContext([&](CompanyFieldsContext& c) { taken = handler(c, key); });
            return taken;
        });
    using Mark = bool (*)(CompanyFieldsContext&);
    const std::pair<const char*, Mark> marks[] = {{"efACEestimate_KeyDown", &MarkingKeyDown},
                                                  {"efNotes_KeyDown", &MarkingKeyDown},
                                                  {"efSourceDate_KeyDown", &efSourceDate_KeyDown}};
    for (const auto& [method, handler] : marks)
        host.add(s(method), [withContext, handler](QObject*, FormEvent&) {
            bool taken = false;
            withContext([&](CompanyFieldsContext& c) { taken = handler(c); });
            return taken;
        });
}
