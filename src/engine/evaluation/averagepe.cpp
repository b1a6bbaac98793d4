// SPDX-License-Identifier: GPL-3.0-or-later
// Average high, low and overall P/E of the history table.
#include "engine/evaluation/evalsupport.h"
#include "engine/evaluation/evaluation.h"

using namespace evalsupport;
using numtext::fmt;
using numtext::num;

double Evaluation::plainAverage(int column, bool& flag, const char* label, const char* field, bool own)
{
    double sum = 0.0;
    int count = 0;
    for (int row = 0; row <= 4; ++row) {
        const QString t = mForm.cell(QStringLiteral("ssGrid"), row, column);
        if (t.isEmpty() || t == QLatin1String("NMF") || mForm.cellTag(QStringLiteral("ssGrid"), row, column))
            continue;
        const double v = num(t);
        if (v <= 0.0)
            continue;
        sum += v;
        ++count;
    }
    const double average = numtext::nudgeFive(count != 0 ? sum / count : 0.0);
    if (count == 5)
        flag = false;
    // The label first: the field's change reaction stores a line only when the two differ.
    mForm.setText(s(label), fmt(average, QStringLiteral("-#.0")));
    if (!own)
        mForm.setText(s(field), fmt(average, QStringLiteral("-#.0")));
    return average;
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
