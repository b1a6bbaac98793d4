#pragma once
// The evaluation sections of the analysis form: management ratios (section 2), price and
// earnings history (section 3), buy/hold/sell zoning (section 4), yields and returns
// (section 5), projected P/E, relative value and PEG, the weighted-average and zoning switches,
// the EPS projection basis and the preferred-method EPS.
//
// Everything reads and writes the form through a FormView and the record through SSGRecord;
// what other parts of the window own (year flags, graph values, settings) comes in through
// EvalContext. The form's change reactions that the evaluation relies on (a new forecast high
// price recomputes sections 4 and 5, ...) are in TextChange; the view's change listener must
// reach it (connectTo does that).
#include "analysis/record/ssgrecord.h"

#include <QString>
#include <array>
#include <functional>
#include <vector>

class FormView;
class PreferredProcedureForm;

struct EvalContext {
    // Settings of the application.
    QString ZoningPref;      // "Normal": 33/33/33 when the window opens
    QString AAII;            // "AAII" or "False"
    QString DataService;     // "Folder", "StockCentral", ...
    // Zoning in force in this window: "Normal" is 33/33/33, any other text 25/50/25.
    QString ZoningType = QStringLiteral("Normal");

    // Kept by other parts of the window.
    std::array<bool, 16> DontPlot{};     // entry i (1..10): fiscal year i left out
    std::vector<double> eYvalue;         // the growth graph's EPS, entry i for year i
    std::array<double, 5> QTRdata{};     // four-quarter EPS after the last fiscal year
    int numQtrs = 0;
    bool plotqtrs = false;
    int ProjectionType = 0;              // 0 last FY, 1 last quarter, 2 trend line, 3 last 4 quarters
    double ProjSales = 0.0;
    double lastepsplotted = 0.0;
    float lastyearnumplotted = 0.0f;
    bool TextHasChanged = false;
    bool highpechange = false, lowpechange = false;
    bool lowepschange = false, highepschange = false;

    // Rebuilds and redraws the growth graph (the graph's own work); may be empty.
    std::function<void()> GraphData;
    // Redraws the graph canvases; may be empty.
    std::function<void()> RefreshCanv;
    // The program's one preferred procedure dialog, made hidden on first use; may be empty.
    std::function<PreferredProcedureForm*()> PreferredScreen;
};

class Evaluation {
public:
    Evaluation(FormView& form, SSGRecord& record, EvalContext& context);
    ~Evaluation();
    Evaluation(const Evaluation&) = delete;
    Evaluation& operator=(const Evaluation&) = delete;

    // Makes the form's change listener run TextChange.
    void connect();

    // Window values this part owns.
    double BuyZone = 0.0, HoldZone = 0.0;
    double pr5YrYield = 0.0;
    QString RV, PEGratio;
    double Trend1 = 0.0, Trend2 = 0.0, Trend3 = 0.0;
    QString salesarrow, capitalarrow, debtarrow;
    float preferred = 0.0f;
    int Prefyears = 0;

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
    EvalContext& context() { return mCx; }

private:
    void completeSection4();
    void completeSection5();
    void completeRatios();
    void projectionCommand(int type, const char* item, bool guard);
    void peCell(int row, int column, double price, double eps);
    double plainAverage(int column, bool& flag, const char* label, const char* field);
    int lastPlottedYear() const;
    double graphEps(int position) const;
    void resetZoneCaptions();

    FormView& mForm;
    SSGRecord& mRecord;
    EvalContext& mCx;
    int mSection3Depth = 0;
    bool mConnected = false;
};
