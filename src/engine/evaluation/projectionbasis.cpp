// SPDX-License-Identifier: GPL-3.0-or-later
// The basis of the growth graph's EPS projection (Graph menu) and the preferred EPS growth
// rate that leads from the projection's base to the preferred-method EPS.
#include "engine/evaluation/evalsupport.h"
#include "engine/evaluation/evaluation.h"

#include <cmath>
#include <limits>

using namespace evalsupport;
using numtext::fmt;

namespace {
const char* const kItems[3] = {"ProjectionEPS", "ProjectionQTR", "ProjectionTrend"};
}

void Evaluation::projectionCommand(int type, const char* item, bool guard)
{
    if (guard) {
        mState.ProjectionType = type;
        for (int i = 0; i <= 2; ++i)
            mForm.setChecked(QStringLiteral("rbprojection(%1)").arg(i), i == type);
        for (const char* name : kItems)
            mForm.setEnabled(s(name), qstrcmp(name, item) != 0);
    }
    CompleteSection3();
    mOps.GraphData();
}

bool Evaluation::_ProjectionEPS_Action()
{
    projectionCommand(0, kItems[0], true);
    return true;
}

bool Evaluation::_ProjectionQTR_Action()
{
    projectionCommand(1, kItems[1], mState.numQtrs > 0);
    return true;
}

bool Evaluation::_ProjectionTrend_Action()
{
    projectionCommand(2, kItems[2], true);
    return true;
}

float Evaluation::GetPrefRate()
{
    double base = 0.0;
    if (mState.ProjectionType == 1 && mState.numQtrs > 0) {
        const int q = std::min(mState.numQtrs, 4);
        mState.lastyearnumplotted = 10.0f + 0.25f * float(q);
        base = mState.QTRdata[std::size_t(q)];
        mState.lastepsplotted = base;
    } else {
        const int k = lastPlottedYear();
        mState.lastyearnumplotted = float(k);
        base = graphEps(k);
    }
    // No preferred-method EPS for this record: no rate (not a fall to nothing).
    if (mState.preferred == 0.0f)
        return std::numeric_limits<float>::quiet_NaN();
    const float B = float(base);
    const float R = float(double(mState.preferred) / double(B));
    const int n = 15 - mState.Prefyears;
    const float G = float(std::pow(double(R), 1.0 / double(n)));
    const float rate = float((double(G) - 1.0) * 100.0);
    // A base of 0, a negative ratio or no span: no rate.
    if (!std::isfinite(rate) || n == 0)
        return std::numeric_limits<float>::quiet_NaN();
    return rate;
}

void Evaluation::showPrefRate(float rate, bool withPercent)
{
    const QString shown = fmt(double(rate), QStringLiteral("-#.00"));
    mForm.setText(QStringLiteral("stPrefGrowthRate"), QStringLiteral("Preferred EPS Growth Rate = ") + shown
                                             + (withPercent && shown != QLatin1String("NMF") ? QStringLiteral("%") : QString()));
    // Without a rate the stored one stays as it was.
    if (std::isfinite(rate))
        mRecord.setLine(SSGRecord::PrefGrowthRate, fmt(double(rate) / 100.0, QStringLiteral("-#.0000")));
}
