// SPDX-License-Identifier: GPL-3.0-or-later
// Section 4: forecast high and calculated low price, buy/hold/sell zones, up/down ratio and
// the zone of the current price; the switch between 33/33/33 and 25/50/25 zoning.
#include "engine/evaluation/evalsupport.h"
#include "engine/evaluation/evaluation.h"

using namespace evalsupport;
using numtext::fmt;
using numtext::num;

namespace {
bool normalZoning(const AnalysisState& cx) { return cx.ZoningType == QLatin1String("Normal"); }
}

void Evaluation::resetZoneCaptions()
{
    // Without a selected low price there are no zones: show the blanks of the empty form
    // rather than the zones of an earlier record.
    FormView& f = mForm;
    f.setText(s("stzoning"), normalZoning(mState)
        ? QString()
        : s("Selected High Price $________ minus Selected Low Price $_________ = $_________  Range.     1/3 of Range = ________"));
    f.setText(s("stBuyZone"), s("Buy Zone= $________"));
    f.setText(s("stHoldZone"), s("Hold Zone = $_______"));
    f.setText(s("stSellZone"), s("Sell Zone= $_______"));
    f.setText(s("stHighPrice"), s("HPrice"));
    f.setText(s("stCurrentPrice"), s("PrPrice"));
    f.setText(s("stCurrentPrice2"), s("PrPrice"));
    f.setText(s("stLowPrice"), s("LPrice"));
    f.setText(s("stUpDown"), QString());
    f.setText(s("stRecommendation"), s("Recommendation"));
    mState.BuyZone = 0.0;
    mState.HoldZone = 0.0;
}

void Evaluation::completeSection4()
{
    FormView& f = mForm;
    f.setText(s("stPresentPrice"), s("Present Price = ") + f.text(s("efCurrentPrice")));
    f.setText(s("st52weekHigh"), s("52 Week High= ") + f.text(s("efYearHigh")));
    f.setText(s("st52WeekLow"), s("52 Week Low= ") + f.text(s("efYearLow")));

    // Without an estimated high EPS or an average high P/E there is no forecast high price:
    // the field stays empty rather than showing a price of 0.
    const QString high = fmt(numOf(f, "efProjEPS") * numOf(f, "efAveHighPE"), s("#.0"));
    f.setText(s("efHighPrice"), num(high) != 0.0 ? high : QString());
    f.setText(s("efCalcLow"), fmt(numOf(f, "efLowEPS") * numOf(f, "efAveLowPE"), s("#.00")));

    if (emptyText(f, "efLowPrice")) {
        resetZoneCaptions();
        return;
    }

    const bool normal = normalZoning(mState);
    double H = numOf(f, "efHighPrice");
    double L = numOf(f, "efLowPrice");
    const double R = H - L;
    const double w = normal ? R / 3.0 : R / 4.0;
    f.setText(s("stzoning"), s("Selected High of $") + fmt(H, s("#.00")) + s(" minus Selected Low of $")
                                 + fmt(L, s("#.00")) + s(" = $") + fmt(R, s("#.00"))
                                 + (normal ? s(" Range.   1/3 of Range = $") : s(" Range.   1/4 of Range = $"))
                                 + fmt(w, s("#.000")));

    mState.BuyZone = L + w;
    mState.HoldZone = normal ? mState.BuyZone + w : mState.BuyZone + 2.0 * w;
    f.setText(s("stBuyZone"), s("Buy Zone= $") + f.text(s("efLowPrice")) + s(" to $") + fmt(mState.BuyZone, s("#.0")));
    f.setText(s("stHoldZone"), s("Hold Zone= $") + fmt(mState.BuyZone, s("#.0")) + s(" to $") + fmt(mState.HoldZone, s("#.0")));
    f.setText(s("stSellZone"), s("Sell Zone= $") + fmt(mState.HoldZone, s("#.0")) + s(" to $") + f.text(s("efHighPrice")));

    f.setText(s("stHighPrice"), f.text(s("efHighPrice")));
    f.setText(s("stCurrentPrice"), f.text(s("efCurrentPrice")));
    f.setText(s("stCurrentPrice2"), f.text(s("efCurrentPrice")));
    f.setText(s("stLowPrice"), f.text(s("efLowPrice")));

    H = numOf(f, "efHighPrice");
    L = numOf(f, "efLowPrice");
    const double P = numOf(f, "efCurrentPrice");
    QString updown;
    if (P - L <= 0.0)
        updown = s("99.9+");
    else
        updown = fmt((H - P) / (P - L), s("-#.0"));
    f.setText(s("stUpDown"), updown);
    mRecord.setLine(SSGRecord::UpDownRatio, updown);

    const double C = numOf(f, "stCurrentPrice");
    const QString head = s("Current price of $") + f.text(s("efCurrentPrice"));
    if (C > mState.HoldZone)
        f.setText(s("stRecommendation"), head + s(" is in the SELL zone"));
    else if (C <= mState.BuyZone)
        f.setText(s("stRecommendation"), head + s(" is in the BUY zone"));
    else
        f.setText(s("stRecommendation"), head + s(" is in the HOLD zone"));
}

bool Evaluation::_DataZoning_Action()
{
    if (normalZoning(mState)) {
        mState.ZoningType = s("25");
        mForm.setText(s("DataZoning"), s("Use 33/33/33 Zoning"));
        mForm.setText(s("stZoningType"), s("25%/50%/25% Zoning"));
    } else {
        mState.ZoningType = s("Normal");
        mForm.setText(s("DataZoning"), s("Use 25/50/25 Zoning"));
        mForm.setText(s("stZoningType"), QString());
    }
    CompleteSection3();
    return false;
}

void Evaluation::applyZoningPref()
{
    if (mOps.ZoningPref() == QLatin1String("Normal")) {
        mState.ZoningType = s("Normal");
        mForm.setText(s("DataZoning"), s("Use 25/50/25 Zoning"));
        mForm.setText(s("stzoning"), QString());
        // A window that held 25/50/25 before an imported record switched it back.
        mForm.setText(s("stZoningType"), QString());
    } else {
        mState.ZoningType = s("25");
        mForm.setText(s("stZoningType"), s("25%/50%/25% Zoning"));
        mForm.setText(s("DataZoning"), s("Use 33/33/33 Zoning"));
    }
}
