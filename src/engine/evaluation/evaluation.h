// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The evaluation sections of the analysis form: management ratios (section 2), price and
// earnings history (section 3), buy/hold/sell zoning (section 4), yields and returns
// (section 5), projected P/E, relative value and PEG, the weighted-average and zoning switches,
// the EPS projection basis and the preferred-method EPS.
//
// Everything reads and writes the form through a FormView, the record through SSGRecord and
// the window's state (year flags, graph values, zones, trends) in place through AnalysisState;
// settings, the graph's EPS and the graph refresh come through AnalysisWindowOps. The form's
// change reactions that the evaluation relies on (a new forecast high price recomputes
// sections 4 and 5, ...) are in TextChange; the view's change listener must reach it
// (connectTo does that).
#include "engine/state/analysisstate.h"
#include "engine/record/ssgrecord.h"

#include <QString>
#include <array>
#include <functional>
#include <vector>

class FormView;

class Evaluation {
public:
    Evaluation(FormView& form, SSGRecord& record, AnalysisState& state, AnalysisWindowOps& ops);
    ~Evaluation();
    Evaluation(const Evaluation&) = delete;
    Evaluation& operator=(const Evaluation&) = delete;

    // Makes the form's change listener run TextChange.
    void connect();
    // The growth graph's EPS it reads, element k for fiscal year k, kept by the graph's owner;
    // none, or no element for a year: no EPS, like any missing input.
    void readGraphEps(const std::vector<double>* eps) { mGraphEps = eps; }

    // Section 2.
    void FillSection2();
    // Section 3: history table, totals and the low-price candidates.
    void FillSection3();
    void AveHighPE();
    void AveLowPe();
    void AvePEratio();
    // Sections 4 and 5 and the projected ratios, from the form as it stands.
    void CompleteSection3();
    void CalculateRV();
    // Menu switches.
    bool _DataZoning_Action();
    bool _WeightedEPS_Action();
    bool _ProjectionEPS_Action();
    bool _ProjectionQTR_Action();
    bool _ProjectionTrend_Action();
    // Sets ZoningType, the zoning menu text and the zoning captions from ZoningPref
    // (the window opening, an imported record loaded).
    void applyZoningPref();
    // Preferred-method EPS and the growth rate that leads to it (percent, single precision;
    // NaN when it cannot be computed).
    void PreferredProcedure();
    float GetPrefRate();
    // The callers' part: "Preferred EPS Growth Rate = " + rate (+ "%") and record line 250.
    void showPrefRate(float rate, bool withPercent);

    // The change reactions of the fields the evaluation writes. True when `control` has one.
    bool TextChange(const QString& control);

    // What an edit of a control recomputes, for the window's handlers.
    enum class Recompute {
        None,
        Sections3to5,     // CompleteSection3
        History,          // FillSection3, CompleteSection3
        All,              // FillSection2, FillSection3, CompleteSection3
        Zoning,           // _DataZoning_Action
        Weighting,        // _WeightedEPS_Action
    };
    static Recompute recomputeFor(const QString& control);
    // Runs what recomputeFor(control) names.
    void recompute(const QString& control);

    FormView& form() { return mForm; }
    SSGRecord& record() { return mRecord; }
    AnalysisState& state() { return mState; }
    AnalysisWindowOps& ops() { return mOps; }

private:
    void completeSection4();
    void completeSection5();
    void completeRatios();
    void projectionCommand(int type, const char* item, bool guard);
    void peCell(int row, int column, double price, double eps);
    double plainAverage(int column, bool& flag, const char* label, const char* field, bool own);
    // Whether the Analysis menu's switch shows the weighted averages.
    bool weightedMode() const;
    // The weighted averages into the labels, line 91 and (where they are not the user's own)
    // the fields and lines 111, 112.
    void weightedAverages();
    int lastPlottedYear() const;
    double graphEps(int position) const;
    void resetZoneCaptions();

    FormView& mForm;
    SSGRecord& mRecord;
    AnalysisState& mState;
    AnalysisWindowOps& mOps;
    const std::vector<double>* mGraphEps = nullptr;
    int mSection3Depth = 0;
    bool mConnected = false;
};
