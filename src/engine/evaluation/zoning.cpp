// SPDX-License-Identifier: GPL-3.0-or-later
// Section 4: forecast high and calculated low price, buy/hold/sell zones, up/down ratio and
// the zone of the current price; the switch between 33/33/33 and 25/50/25 zoning.
#include "engine/evaluation/evalsupport.h"
#include "engine/evaluation/evaluation.h"

using namespace evalsupport;
using numtext::fmt;
using numtext::num;

namespace {
// Works out the price zones from the form's own fields and writes the captions that show them.
// completeSection4 takes its inputs from the form's text, derives the forecast high and calculated
// low, and then either blanks the zones through resetZoneCaptions or fills in zones, ratio and
// recommendation. The zone limits are kept in mState, and the ratio also goes into the record. The
// two remaining methods choose the zoning type, which completeSection4 reads on its next run. A
// type other than exactly "Normal", even an empty one, counts as 25/50/25.
bool normalZoning(const AnalysisState& cx) { return cx.ZoningType == QLatin1String("Normal"); }
}

void Evaluation::resetZoneCaptions()
{
    // Without a selected low price there are no zones: show the blanks of the empty form
    // rather than the zones of an earlier record.
    FormView& f = mForm;
    f.setText(QStringLiteral("stzoning"), normalZoning(mState)
        ? QString()
        : QStringLiteral("Selected High Price $________ minus Selected Low Price $_________ = $_________  Range.     1/3 of Range = ________"));
    f.setText(QStringLiteral("stBuyZone"), QStringLiteral("Buy Zone= $________"));
    f.setText(QStringLiteral("stHoldZone"), QStringLiteral("Hold Zone = $_______"));
    f.setText(QStringLiteral("stSellZone"), QStringLiteral("Sell Zone= $_______"));
    f.setText(QStringLiteral("stHighPrice"), QStringLiteral("HPrice"));
    f.setText(QStringLiteral("stCurrentPrice"), QStringLiteral("PrPrice"));
    f.setText(QStringLiteral("stCurrentPrice2"), QStringLiteral("PrPrice"));
    f.setText(QStringLiteral("stLowPrice"), QStringLiteral("LPrice"));
    f.setText(QStringLiteral("stUpDown"), QString());
    f.setText(QStringLiteral("stRecommendation"), QStringLiteral("Recommendation"));
    // The limits are cleared together with the captions, so mState does not keep numbers that the
    // form no longer shows.
    mState.BuyZone = 0.0;
    mState.HoldZone = 0.0;
}

// Can be run again after any input changes, since it rebuilds its captions from the fields each
// time. The forecast high and calculated low are written before the low price is tested, so they
// appear even while no low price has been selected.
void Evaluation::completeSection4()
{
    FormView& f = mForm;
    f.setText(QStringLiteral("stPresentPrice"), QStringLiteral("Present Price = ") + f.text(QStringLiteral("efCurrentPrice")));
    f.setText(QStringLiteral("st52weekHigh"), QStringLiteral("52 Week High= ") + f.text(QStringLiteral("efYearHigh")));
    f.setText(QStringLiteral("st52WeekLow"), QStringLiteral("52 Week Low= ") + f.text(QStringLiteral("efYearLow")));

    // Without an estimated high EPS or an average high P/E there is no forecast high price:
    // the field stays empty rather than showing a price of 0.
    const QString high = fmt(numOf(f, "efProjEPS") * numOf(f, "efAveHighPE"), QStringLiteral("#.0"));
    f.setText(QStringLiteral("efHighPrice"), num(high) != 0.0 ? high : QString());
    f.setText(QStringLiteral("efCalcLow"), fmt(numOf(f, "efLowEPS") * numOf(f, "efAveLowPE"), QStringLiteral("#.00")));

    if (emptyText(f, "efLowPrice")) {
        // A ratio worked out from a low price the user has since cleared goes with it; a
        // record's own ratio, shown without a low price, stays.
        if (mState.upDownOfLowPrice)
            mRecord.setLine(SSGRecord::UpDownRatio, QString());
        mState.upDownOfLowPrice = false;
        resetZoneCaptions();
        return;
    }

    const bool normal = normalZoning(mState);
    // The high is read back from the field written above, so the zones rest on the price as
    // displayed, to one decimal, and not on the full product. The low is the selected one in
    // efLowPrice, not the calculated one in efCalcLow.
    double H = numOf(f, "efHighPrice");
    double L = numOf(f, "efLowPrice");
    const double R = H - L;
    // Width of the buy zone and of the sell zone. With a high of 60 and a low of 30 it is 10 for
    // thirds and 7.5 for quarters.
    const double w = normal ? R / 3.0 : R / 4.0;
    f.setText(QStringLiteral("stzoning"), QStringLiteral("Selected High of $") + fmt(H, QStringLiteral("#.00")) + QStringLiteral(" minus Selected Low of $")
                                 + fmt(L, QStringLiteral("#.00")) + QStringLiteral(" = $") + fmt(R, QStringLiteral("#.00"))
                                 + (normal ? QStringLiteral(" Range.   1/3 of Range = $") : QStringLiteral(" Range.   1/4 of Range = $"))
                                 + fmt(w, QStringLiteral("#.000")));

    // BuyZone and HoldZone are the upper limits of their zones. For 60 and 30 they are 40 and 50
    // with thirds, or 37.5 and 52.5 with quarters, where the hold zone is two widths wide.
    mState.BuyZone = L + w;
    mState.HoldZone = normal ? mState.BuyZone + w : mState.BuyZone + 2.0 * w;
    f.setText(QStringLiteral("stBuyZone"), QStringLiteral("Buy Zone= $") + f.text(QStringLiteral("efLowPrice")) + QStringLiteral(" to $") + fmt(mState.BuyZone, QStringLiteral("#.0")));
    f.setText(QStringLiteral("stHoldZone"), QStringLiteral("Hold Zone= $") + fmt(mState.BuyZone, QStringLiteral("#.0")) + QStringLiteral(" to $") + fmt(mState.HoldZone, QStringLiteral("#.0")));
    f.setText(QStringLiteral("stSellZone"), QStringLiteral("Sell Zone= $") + fmt(mState.HoldZone, QStringLiteral("#.0")) + QStringLiteral(" to $") + f.text(QStringLiteral("efHighPrice")));

    f.setText(QStringLiteral("stHighPrice"), f.text(QStringLiteral("efHighPrice")));
    f.setText(QStringLiteral("stCurrentPrice"), f.text(QStringLiteral("efCurrentPrice")));
    f.setText(QStringLiteral("stCurrentPrice2"), f.text(QStringLiteral("efCurrentPrice")));
    f.setText(QStringLiteral("stLowPrice"), f.text(QStringLiteral("efLowPrice")));

    H = numOf(f, "efHighPrice");
    L = numOf(f, "efLowPrice");
    const double P = numOf(f, "efCurrentPrice");
    QString updown;
    // A price at or below the low leaves no downside to divide by, so a fixed text replaces the
    // ratio and avoids a zero or negative divisor. Otherwise, a high of 60, a low of 30 and a
    // price of 36 give 24 / 6 = 4.
    if (P - L <= 0.0)
        updown = QStringLiteral("99.9+");
    else
        updown = fmt((H - P) / (P - L), QStringLiteral("-#.0"));
    f.setText(QStringLiteral("stUpDown"), updown);
    mRecord.setLine(SSGRecord::UpDownRatio, updown);
    // Marks the ratio as worked out here, which lets a later run with an empty low price erase it
    // from the record.
    mState.upDownOfLowPrice = true;

    const double C = numOf(f, "stCurrentPrice");
    const QString head = QStringLiteral("Current price of $") + f.text(QStringLiteral("efCurrentPrice"));
    // Compares with the unrounded limits, although the captions show one decimal. A price exactly
    // on a limit belongs to the lower zone: with limits 40 and 50, 40 is a buy and 50 is a hold.
    if (C > mState.HoldZone)
        f.setText(QStringLiteral("stRecommendation"), head + QStringLiteral(" is in the SELL zone"));
    else if (C <= mState.BuyZone)
        f.setText(QStringLiteral("stRecommendation"), head + QStringLiteral(" is in the BUY zone"));
    else
        f.setText(QStringLiteral("stRecommendation"), head + QStringLiteral(" is in the HOLD zone"));
}

// Switches between the two zonings. The DataZoning caption names the zoning that the next press
// would bring, while stZoningType names the one in force and stays blank for thirds.
bool Evaluation::_DataZoning_Action()
{
    if (normalZoning(mState)) {
        mState.ZoningType = QStringLiteral("25");
        mForm.setText(QStringLiteral("DataZoning"), QStringLiteral("Use 33/33/33 Zoning"));
        mForm.setText(QStringLiteral("stZoningType"), QStringLiteral("25%/50%/25% Zoning"));
    } else {
        mState.ZoningType = QStringLiteral("Normal");
        mForm.setText(QStringLiteral("DataZoning"), QStringLiteral("Use 25/50/25 Zoning"));
        mForm.setText(QStringLiteral("stZoningType"), QString());
    }
    // Must follow the change of ZoningType, so that whatever is recalculated from here sees the
    // new type.
    CompleteSection3();
    return false;
}

// Sets the type and its captions from the preference but recalculates nothing. Limits already in
// mState stay as they were until completeSection4 runs again.
void Evaluation::applyZoningPref()
{
    if (mOps.ZoningPref() == QLatin1String("Normal")) {
        mState.ZoningType = QStringLiteral("Normal");
        mForm.setText(QStringLiteral("DataZoning"), QStringLiteral("Use 25/50/25 Zoning"));
        mForm.setText(QStringLiteral("stzoning"), QString());
        // A window that held 25/50/25 before an imported record switched it back.
        mForm.setText(QStringLiteral("stZoningType"), QString());
    } else {
        mState.ZoningType = QStringLiteral("25");
        mForm.setText(QStringLiteral("stZoningType"), QStringLiteral("25%/50%/25% Zoning"));
        mForm.setText(QStringLiteral("DataZoning"), QStringLiteral("Use 33/33/33 Zoning"));
    }
}
