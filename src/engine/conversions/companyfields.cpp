// SPDX-License-Identifier: GPL-3.0-or-later
// Company Data fields from the record: company facts, prices, share counts, codes, dates,
// ownership, the information labels, then the Position tab.
#include "engine/conversions/conversions.h"
#include "engine/conversions/convsupport.h"
#include "engine/record/recordcodes.h"

using namespace convsupport;
using numtext::fmt;
using numtext::num;

namespace {

// A label hidden until the record supplies its value: hidden again, with its design caption,
// when the record has none.
void infoLabel(FormView& f, const char* label, const char* designCaption, const QString* caption)
{
    if (caption) {
        f.setText(s(label), *caption);
        f.setVisible(s(label), true);
    } else {
        f.setText(s(label), s(designCaption));
        f.setVisible(s(label), false);
    }
}

} // namespace

QString fiscalYearEndText(const QString& fiscalYearEnd, const QString& lastFiscalYear)
{
    const QString entry = fiscalYearEnd.section(u'\n', 0, 0);
    if (entry.contains(u'/'))
        return entry;
    const double month = num(entry);
    if (month > 0.0 && month < 13.0) {
        // A month number: completed to the month's last day of the last fiscal year, February
        // with its 29th in a leap year. A month below 1 (0.5) has no day.
        static constexpr int kMonthDays[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        const int m = whole(month);
        const int year = whole(num(lastFiscalYear));
        const int days = year > 0 ? QDate(year, m, 1).daysInMonth() : kMonthDays[m];
        return entry + u'/' + (days > 0 ? QString::number(days) : QString()) + u'/' + lastFiscalYear;
    }
    return lastFiscalYear;
}

void SSGdataToCompany(SSGRecord& ssgdata, FormView& form, ConversionContext& /*cx*/)
{
    // Fields that only a non-empty line fills are emptied by an empty one, so they never show
    // the previous stock's value; the library puts its own notes in after the load.
    const SSGRecord& r = ssgdata;
    using R = SSGRecord;

    form.setText(s("efPreparer"), r.line(R::Preparer));
    form.setText(s("efCompanyName"), r.line(R::CompanyName));
    // The user's own spelling of the same ticker stays.
    if (!numtext::sameText(form.text(s("efTickerSymbol")), r.line(R::TickerSymbol)))
        form.setText(s("efTickerSymbol"), r.line(R::TickerSymbol));
    form.setSelectedIndex(s("pmExchange"), exchangeRowForCode(r.line(R::Exchange)));
    form.setSelectedIndex(s("pmDataSource"), dataSourceRowForCode(r.line(R::DataSource)));

    form.setText(s("efCurrentPrice"), fmt(r.value(R::CurrentPrice), s("#.00")));
    form.setText(s("efYearHigh"), fmt(r.value(R::YearHigh), s("#.00")));
    form.setText(s("efYearLow"), fmt(r.value(R::YearLow), s("#.00")));
    form.setText(s("efPrefAuth"), r.line(R::PrefAuth));
    form.setText(s("efPrefIssued"), r.line(R::PrefIssued));
    form.setText(s("efCommonAuth"), r.line(R::CommonAuth));
    form.setText(s("efCommonIssued"), r.line(R::CommonIssued));
    form.setText(s("efDiluted"), r.line(R::Diluted));
    form.setText(s("efPrefDiv"), r.line(R::PrefDiv));
    form.setText(s("efDebt"), fmt(r.value(R::Debt), s("#.00")));
    form.setText(s("efTotCap"), fmt(r.value(R::TotCap), s("#.00")));
    const double totCap = r.value(R::TotCap);
    form.setText(s("efCapital"), totCap != 0.0 ? fmt(100.0 * num(form.text(s("efDebt"))) / totCap, s("-#.00"))
                                               : QString());

    QString sourceDate = r.line(R::SourceDate);
    if (sourceDate.contains(u'-')) {
        sourceDate.replace(u'-', u'/');
        ssgdata.setLine(R::SourceDate, sourceDate);
    }
    form.setText(s("efSourceDate"), sourceDate);

    form.setText(s("efFiscalYear"), fiscalYearEndText(r.line(R::FiscalYearEnd), r.line(R::LastFiscalYear)));

    form.setText(s("efInsider"), r.line(R::Insider));

    const QString inst = r.line(R::Inst);
    form.setText(s("efInst"), inst.isEmpty() ? QString() : fmt(num(inst) / 1000.0, s("0,.0")));
    const double common = r.value(R::CommonIssued);
    if (!inst.isEmpty() && common != 0.0) {
        const QString caption = s("Institutional Ownership = ") +
                                fmt((10.0 * num(inst)) / (common * 100.0), s("0.0")) + u'%';
        infoLabel(form, "stInstOwnership", "Institutional Ownership", &caption);
    } else {
        infoLabel(form, "stInstOwnership", "Institutional Ownership", nullptr);
    }

    const QString ace = r.line(R::ACEestimate);
    if (!ace.isEmpty()) {
        const QString percent = fmt(num(ace) * 100.0, s("-#.0"));
        const QString caption = s("ACE 5-year EPS Growth Estimate: ") + percent + u'%';
        infoLabel(form, "stACEestimate", "ACE Estimate =", &caption);
        form.setText(s("efACEestimate"), percent);
    } else {
        infoLabel(form, "stACEestimate", "ACE Estimate =", nullptr);
        form.setText(s("efACEestimate"), QString());
    }

    const QString strength = r.line(R::SPStrength);
    const QString strengthCaption = s("S&&P Strength Rating: ") + strength;
    infoLabel(form, "stSPstrength", "S&&P Strength =", strength.isEmpty() ? nullptr : &strengthCaption);

    form.setText(s("efNotes"), r.line(R::SourceNotes));
    form.setText(s("efIndustry"), r.line(R::Industry));
    const QString sector = r.line(R::Sector);
    form.setText(s("efSector"), sector.size() > 2 ? sector : QString());
    form.setText(s("efDividend"), r.line(R::CurrentDividend));

    SSGtoPosition(ssgdata, form);
    form.setVisible(s("Matchlist"), false);
}
