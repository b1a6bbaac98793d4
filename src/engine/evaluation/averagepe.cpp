// SPDX-License-Identifier: GPL-3.0-or-later
// Average high, low and overall P/E of the history table.
#include "engine/evaluation/evalsupport.h"
#include "engine/evaluation/evaluation.h"
#include "engine/conversions/conversions.h"

using namespace evalsupport;
using numtext::fmt;
using numtext::num;

double Evaluation::plainAverage(int column, bool& flag, const char* label, const char* field, bool own)
{
    return ShowHistoryPEAverage(mForm, column, flag, s(label), s(field), own);
}

void Evaluation::AveHighPE()
{
    plainAverage(4, mState.highpechange, "stAveHighPE", "efAveHighPE", mState.aveHighPEOwn);
}

void Evaluation::AveLowPe()
{
    plainAverage(5, mState.lowpechange, "stAveLowPE", "efAveLowPE", mState.aveLowPEOwn);
}

void Evaluation::AvePEratio()
{
    // From the averages as shown, one decimal; no nudge here.
    const double high = numOf(mForm, "stAveHighPE");
    const double low = numOf(mForm, "stAveLowPE");
    mForm.setText(QStringLiteral("stAvePE"), fmt((low + high) / 2.0, QStringLiteral("-#.0")));
    mRecord.setLine(SSGRecord::AveragePE, mForm.text(QStringLiteral("stAvePE")));
    CompleteSection3();
}
