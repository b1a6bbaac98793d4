// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/evaluation/completion.h"

#include "engine/conversions/conversions.h"
#include "engine/conversions/extraqtrs.h"
#include "engine/evaluation/leftoutyears.h"
#include "engine/evaluation/literaltext.h"
#include "engine/core/numtext.h"
#include "engine/record/recordcodes.h"
#include "engine/evaluation/evaluation.h"
#include "engine/score/scorecard.h"

#include <tuple>

namespace {

const QString& s(const char* text)
{
    return literalText(text);
}

// The rows the code menus of a new window show.
constexpr int kFreshExchangeRow = 2, kFreshDataSourceRow = 0;

// The form's tables as a new analysis window has them, before a record fills them.
void shapeForm(MemoryFormView& f)
{
    f.addList(QStringLiteral("lbAnnualData"), 10, 10);
    f.addList(QStringLiteral("ssGrid"), 5, 9, QStringLiteral(" "));
    f.addList(QStringLiteral("lbSection2"), 3, 12, QStringLiteral(" "));
    f.addList(QStringLiteral("lbQTRdata"), 5, 4, QStringLiteral(" "));
    f.addList(QStringLiteral("lbLastQuarter"), 3, 2, QStringLiteral(" "));
    f.addList(QStringLiteral("Data"), 10, 8);
    f.addList(QStringLiteral("lbKVRscore"), 35, 8);
    f.addList(QStringLiteral("lbQtrPRT"), 16, 8);
    f.addList(QStringLiteral("lbYrPRT"), 16, 7);
    f.addList(QStringLiteral("lbPRTdata"), 20, 8);
    f.addList(QStringLiteral("lbExtended"), 10, 12);
    f.addList(QStringLiteral("lbmonthly"), 30, 5);
    f.setText(QStringLiteral("WeightedEPS"), QStringLiteral("Weighted Average EPS"));
    f.setSelectedIndex(QStringLiteral("pmExchange"), kFreshExchangeRow);
    f.setSelectedIndex(QStringLiteral("pmDataSource"), kFreshDataSourceRow);
    f.setText(QStringLiteral("stCurrentPE"), QStringLiteral("CurrentPE"));
    f.setText(QStringLiteral("stAvePE"), QStringLiteral("Ave PE"));
}

class Completion : public AnalysisWindowOps {
public:
    Completion(StockFigures& out, const FigureSettings& settings)
        : f(out), settings(settings), eval(f.form, f.record, f.state, *this)
    {
        shapeForm(f.form);
        f.state.ZoningType = settings.zoningPref == QLatin1String("Normal") ? QStringLiteral("Normal") : QStringLiteral("25");
        static const char* const days[] = {"31", "28", "31", "30", "31", "30", "31", "31", "30", "31", "30", "31"};
        for (int m = 1; m <= 12; ++m)
            f.state.MonthDays[size_t(m)] = s(days[m - 1]);
        eval.connect();
        eval.readGraphEps(&f.plot.eYvalue);
    }

    // As a window shows a record it opens, on the basis it holds.
    void load(int projectionType)
    {
        f.state.ProjectionType = projectionType;
        eval.applyZoningPref();
        FigureSteps steps = this->steps();
        ShowRecord(steps);
        // A code menu the record moved writes the code of its row, as a window's does.
        const std::tuple<const char*, int, int, QString (*)(int)> menus[] = {
            {"pmExchange", SSGRecord::Exchange, kFreshExchangeRow, &exchangeCodeForRow},
            {"pmDataSource", SSGRecord::DataSource, kFreshDataSourceRow, &dataSourceCodeForRow},
        };
        for (const auto& [menu, line, fresh, codeForRow] : menus) {
            const int row = f.form.selectedIndex(s(menu));
            if (row != fresh && !codeForRow(row).isEmpty())
                f.record.setLine(line, codeForRow(row));
        }
        TakeStoredAverages(steps);
        ShowRecordTables(steps);
        convert([&](ConversionContext& cx) { SSGdataToMonthly(f.record, f.form, cx); });
    }

    void apply(const FigureEntries& e)
    {
        for (int k = 1; k <= 10; ++k)
            if (e.headingLeftOut[size_t(k)])
                LeaveOutYearByHeading(f.form, f.state, k - 1, [this] {
                    eval.FillSection2();
                    eval.FillSection3();
                    eval.CompleteSection3();
                });
        if (e.weighted)
            eval.recompute(QStringLiteral("WeightedEPS"));
        if (e.aveHighPE) {
            f.form.setText(QStringLiteral("efAveHighPE"), *e.aveHighPE);
            f.state.aveHighPEOwn = true;
        }
        if (e.aveLowPE) {
            f.form.setText(QStringLiteral("efAveLowPE"), *e.aveLowPE);
            f.state.aveLowPEOwn = true;
        }
    }

    FigureSteps steps()
    {
        return FigureSteps{f.record, f.form, f.state, f.plot, eval,
                           [this](const std::function<void(ConversionContext&)>& run) { convert(run); }, {}};
    }

    void complete()
    {
        FigureSteps steps = this->steps();
        CompleteFigures(steps);
    }

    // ---- what the evaluation asks of its window
    void DataToGraphListBox() override { ::DataToGraphListBox(f.record, f.form, f.state); }
    void GraphData() override
    {
        FillPlot(f.plot, f.form);
        GrowthFiguresOnly(f.plot, f.record, f.form, f.state);
    }
    QString ZoningPref() const override { return settings.zoningPref; }
    QString AAII() const override { return settings.aaii; }
    QString DataService() const override { return settings.dataService; }

private:
    void convert(const std::function<void(ConversionContext&)>& steps)
    {
        ConversionContext cx{f.state};
        cx.today = settings.today;
        steps(cx);
    }
    StockFigures& f;
    const FigureSettings& settings;
    Evaluation eval;
};

double annualEpsTotal(const FormView& form)
{
    double eps = 0;
    for (int row = 0; row < 10; ++row)
        eps += numtext::num(form.cell(QStringLiteral("lbAnnualData"), row, 3));
    return eps;
}

} // namespace

void ShowRecord(FigureSteps& st)
{
    ClearScoreCard(st.form);
    st.convert([&](ConversionContext& cx) {
        SSGdataToCompany(st.record, st.form, cx);
        SSGdataToAnnual(st.record, st.form, cx);
        SSGdataToQuarterly(st.record, st.form, cx, false);
    });
    DataToGraphListBox(st.record, st.form, st.state);
    st.state.ExtraCycles = -1;
    // Section 3 stores the estimated high EPS field into the record: the field shows the
    // record's value first, so loading keeps it.
    st.form.setText(QStringLiteral("efProjEPS"), st.record.line(SSGRecord::EstHighEPS));
    st.eval.FillSection3();
    st.eval.CompleteSection3();
}

void TakeStoredAverages(FigureSteps& st)
{
    // A stored average apart from the history's own is the user's, and stays.
    const auto ownAverage = [&](int line, const char* label) {
        const QString stored = st.record.line(line);
        return !stored.trimmed().isEmpty() && numtext::fmt(numtext::num(stored), QStringLiteral("-#.0")) != st.form.text(s(label));
    };
    st.state.aveHighPEOwn = ownAverage(SSGRecord::AverageHighPE, "stAveHighPE");
    st.state.aveLowPEOwn = ownAverage(SSGRecord::AverageLowPE, "stAveLowPE");
    // The user's own average shows red, as it did when it was typed.
    st.state.highpechange = st.state.highpechange || st.state.aveHighPEOwn;
    st.state.lowpechange = st.state.lowpechange || st.state.aveLowPEOwn;
    // Under the mask the completion stores them with, so the figures of this opening are those
    // of the next.
    const auto stored = [&](int line) {
        const QString text = st.record.line(line);
        return numtext::holdsNumber(text) ? numtext::fmt(numtext::num(text), QStringLiteral("-#.0")) : text;
    };
    st.form.setText(QStringLiteral("efAveHighPE"), stored(SSGRecord::AverageHighPE));
    st.form.setText(QStringLiteral("efAveLowPE"), stored(SSGRecord::AverageLowPE));
    st.form.setText(QStringLiteral("efProjEPS"), st.record.line(SSGRecord::EstHighEPS));
}

void ShowRecordTables(FigureSteps& st)
{
    st.eval.FillSection2();
    st.convert([&](ConversionContext& cx) { SSGdatatoLastQuarter(st.record, st.form, cx); });
    ExtraQTRs(st.record, st.form, st.state.plotqtrs, st.state.QTRdata);
    // An empty line empties its field: the previous stock's estimate is not this one's. The EPS
    // estimate is shown as the completion stores it (a fraction to three places), so this
    // opening projects what the next one does.
    for (const auto& [line, field] : {std::pair{SSGRecord::EstEPSGrowth, "EstEPSGrowth"},
                                      std::pair{SSGRecord::EstSalesGrowth, "EstSalesGrowth"}}) {
        double rate = st.record.value(line);
        if (line == SSGRecord::EstEPSGrowth)
            rate = numtext::num(numtext::fmt(rate, QStringLiteral("-#.000")));
        st.form.setText(s(field), st.record.isEmpty(line) ? QString() : numtext::fmt(100.0 * rate, QStringLiteral("-#.00")));
    }
    SSGdataToQtrPRT(st.record, st.form);
    SSGdataToYrPRT(st.record, st.form);
}

void CompleteFigures(FigureSteps& st)
{
    const auto annualToRecord = [&] {
        st.convert([&](ConversionContext& cx) { AnnualtoSSGdata(st.record, st.form, cx, true); });
    };
    const auto plotFromRecord = [&] {
        DataToGraphListBox(st.record, st.form, st.state);
        FillPlot(st.plot, st.form);
        if (st.drawGraph)
            st.drawGraph();
        else
            GrowthFiguresOnly(st.plot, st.record, st.form, st.state);
    };
    // Without a fiscal year there is no history to evaluate: an empty record stays empty.
    const bool history = !st.record.isEmpty(SSGRecord::LastFiscalYear);
    // The graph's projected EPS goes into the field (the first time) or the field's into the
    // record (the second), before sections 2 and 3 read it.
    const auto analysisFigures = [&](bool intoField) {
        annualToRecord();
        plotFromRecord();
        if (intoField)
            st.form.setText(QStringLiteral("efProjEPS"), st.record.line(SSGRecord::ProjEPS));
        else
            st.record.setLine(SSGRecord::ProjEPS, st.form.text(QStringLiteral("efProjEPS")));
        st.eval.FillSection2();
        st.eval.FillSection3();
    };
    if (annualEpsTotal(st.form) != 0) {
        annualToRecord();
        plotFromRecord();
        // Section 2 was filled from the pretax profits as stored; the record now holds those
        // of its net profits and tax rates, which the next opening reads.
        st.eval.FillSection2();
    }
    if (history) {
        analysisFigures(true);
        st.eval.CompleteSection3();
    }
    // Without an estimated sales growth the preferred rate and its line keep what they held.
    if (!st.record.isEmpty(SSGRecord::EstSalesGrowth)) {
        st.form.setText(QStringLiteral("EstSalesGrowth"), numtext::fmt(100.0 * st.record.value(SSGRecord::EstSalesGrowth), QStringLiteral("-#.00")));
        FillPlot(st.plot, st.form);
        st.eval.PreferredProcedure();
        st.eval.showPrefRate(st.eval.GetPrefRate(), true);
        st.form.setVisible(QStringLiteral("stPrefGrowthRate"), true);
    }
    for (const auto& [line, field] : {std::pair{SSGRecord::AverageHighPE, "efAveHighPE"},
                                      std::pair{SSGRecord::AverageLowPE, "efAveLowPE"}})
        st.record.setLine(line, numtext::fmt(numtext::num(st.form.text(s(field))), QStringLiteral("-#.0")));
    // The growth estimate under its mask, whatever text the record brought; none stays none, so
    // the next opening projects nothing either.
    const QString growth = st.form.text(QStringLiteral("EstEPSGrowth"));
    st.record.setLine(SSGRecord::EstEPSGrowth,
                      growth.trimmed().isEmpty() ? QString() : numtext::fmt(numtext::num(growth) / 100.0, QStringLiteral("-#.000")));
    if (history)
        analysisFigures(false);
    // CompleteSection3 last: it sets the five-year yield the row stores.
    st.eval.CompleteSection3();
    // The forecast high price as the field shows it, also when no change of the field wrote it.
    st.record.setLine(SSGRecord::ForecastHighPrice, st.form.text(QStringLiteral("efHighPrice")));
    // The score card and its total (line 285) from these figures, shown or not.
    ScoreCardContext score{st.record, st.form, st.state};
    ScoreTheCard(score);
}

FigureEntries StoredStockEntries(const QString& projectionColumn)
{
    FigureEntries e;
    e.projectionType = int(numtext::num(projectionColumn));
    return e;
}

std::unique_ptr<StockFigures> CompleteStockFigures(const SSGRecord& record, const FigureEntries& entries,
                                                   const FigureSettings& settings)
{
    auto out = std::make_unique<StockFigures>();
    out->record = record;
    Completion run(*out, settings);
    run.load(entries.projectionType);
    run.apply(entries);
    run.complete();
    return out;
}
