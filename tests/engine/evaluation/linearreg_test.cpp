// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/evaluation/linearreg.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

// Points at positions 7, 8, 9 with the given flags; positions 0..6 hold junk that must not count.
LinearReg threePoints()
{
    LinearReg r;
    // Ten year positions, 0 to 9, plus one element past them.
    r.Xdata.assign(11, 0.0);
    r.Ydata.assign(11, 0.0);
    for (int k = 0; k < 7; ++k) {
        r.Xdata[k] = 100 + k;
        r.Ydata[k] = -50.0 * k;
    }
    r.Xdata[7] = 1; r.Ydata[7] = 2;
    r.Xdata[8] = 2; r.Ydata[8] = 4;
    r.Xdata[9] = 3; r.Ydata[9] = 5;
    // Position 10 lies past the ten years; a fit that ran one too far would be thrown off by this
    // huge value.
    r.Xdata[10] = 1e9; r.Ydata[10] = 1e9;
    // The years are the last ones of the ten positions, so 3 selects 10 - 3 = 7 up to 9.
    r.nYears = 3;
    return r;
}

TEST(LinearReg, FitCases)
{
    struct Case { const char* what; std::function<void(LinearReg&)> setup; double slope, intercept, r2; };
    // By hand for all three points: the means are 2 and 11/3, the slope is 3 / 2 = 1.5, the
    // intercept 11/3 - 3 = 2/3, and R2 is 9 / (2 x 14/3) = 27/28. Flags sit one above their
    // position, so DontPlot[9] drops position 8.
    const std::vector<Case> cases = {
        {"three points", [](LinearReg&) {}, 1.5, 2.0 / 3.0, 27.0 / 28.0},
        {"middle point left out", [](LinearReg& r) { r.DontPlot[9] = true; }, 1.5, 0.5, 1.0},
        {"flags outside the years read nothing", [](LinearReg& r) {
             // Positions 7 to 9 answer to flags 8 to 10, so none of the flags set here may change
             // the fit.
             for (int j = 0; j <= 7; ++j) r.DontPlot[j] = true;
             r.DontPlot[11] = true; }, 1.5, 2.0 / 3.0, 27.0 / 28.0},
        {"a logarithm of zero takes no part", [](LinearReg& r) {
             r.Ydata[8] = -std::numeric_limits<double>::infinity(); }, 1.5, 0.5, 1.0},
    };
    for (const auto& c : cases) {
        LinearReg r = threePoints();
        c.setup(r);
        r.doLinReg();
        EXPECT_NEAR(r.slope, c.slope, 1e-12) << c.what;
        EXPECT_NEAR(r.intercept, c.intercept, 1e-12) << c.what;
        EXPECT_NEAR(r.R2, c.r2, 1e-12) << c.what;
    }
}

TEST(LinearReg, TenYearsOfTenPercentGrowth)
{
    LinearReg r;
    r.Xdata.assign(11, 0.0);
    r.Ydata.assign(11, 0.0);
    for (int k = 0; k < 10; ++k) {
        r.Xdata[k] = 2010 + k;
        // The logarithm turns steady growth into a straight line: each year adds log10(1.1), which
        // is the slope, and the fit is perfect.
        r.Ydata[k] = std::log10(std::pow(1.1, k));
    }
    r.nYears = 10;
    r.doLinReg();
    EXPECT_NEAR(r.slope, std::log10(1.1), 1e-9);
    EXPECT_NEAR(r.R2, 1.0, 1e-9);
}

TEST(LinearReg, UnformableResultsKeepPreviousValues)
{
    struct Case { const char* what; std::function<void(LinearReg&)> setup; bool slopeKept, r2Kept; };
    // Equal y values still give a slope, 0, but R2 would be 0 / 0 and keeps its old value. In the
    // other cases no line can be formed, so both stay.
    const std::vector<Case> cases = {
        {"no years", [](LinearReg& r) { r.nYears = 0; }, true, true},
        {"negative years", [](LinearReg& r) { r.nYears = -4; }, true, true},
        {"every year left out", [](LinearReg& r) { r.DontPlot[8] = r.DontPlot[9] = r.DontPlot[10] = true; }, true, true},
        {"a single point", [](LinearReg& r) { r.DontPlot[8] = r.DontPlot[9] = true; }, true, true},
        {"one shared x", [](LinearReg& r) { r.Xdata[7] = r.Xdata[8] = r.Xdata[9] = 4; }, true, true},
        {"all the same y", [](LinearReg& r) { r.Ydata[7] = r.Ydata[8] = r.Ydata[9] = 6; }, false, true},
        {"all values not numbers", [](LinearReg& r) { r.Ydata[7] = r.Ydata[8] = r.Ydata[9] = std::nan(""); }, true, true},
    };
    for (const auto& c : cases) {
        LinearReg r = threePoints();
        // Recognisable old values: none of the cases computes a slope of 7 or an R2 of 0.25, so
        // finding them means they were kept.
        r.slope = 7; r.intercept = 8; r.R2 = 0.25;
        c.setup(r);
        r.doLinReg();
        EXPECT_TRUE(std::isfinite(r.slope) && std::isfinite(r.intercept) && std::isfinite(r.R2)) << c.what;
        EXPECT_EQ(r.slope == 7, c.slopeKept) << c.what;
        EXPECT_EQ(r.R2 == 0.25, c.r2Kept) << c.what;
    }
    LinearReg sameY = threePoints();
    sameY.Ydata[7] = sameY.Ydata[8] = sameY.Ydata[9] = 6;
    sameY.doLinReg();
    EXPECT_EQ(sameY.slope, 0);
    EXPECT_EQ(sameY.intercept, 6);
}

TEST(LinearReg, FreshObjectAndShortArraysAreSafe)
{
    LinearReg r;          // arrays of one element, as created
    // Ten years are claimed over arrays of one element, so the fit must check the array length
    // before it reads.
    r.nYears = 10;
    r.doLinReg();
    EXPECT_EQ(r.slope, 0);
    EXPECT_EQ(r.intercept, 0);
    EXPECT_EQ(r.R2, 0);
    LinearReg big = threePoints();
    // Unclamped, the first position would be 10 - 25 = -15, before the start of the arrays.
    big.nYears = 25;      // clamped to the ten positions
    big.Xdata[0] = 1; big.Ydata[0] = 2;
    big.doLinReg();
    EXPECT_TRUE(std::isfinite(big.slope));
}

} // namespace
