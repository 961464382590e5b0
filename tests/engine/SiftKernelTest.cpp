// The fast sifting pass against the plain one, kernel by kernel: the knots of
// the one-scan extremum search against FindExtrema for each kind, and the
// envelopes, the updated component and the energy ratio against SPLINE's
// steps and the mean, bit for bit, for one pass over the same component (and
// the maxima-only search and the envelope walk that adds into rows, which sum
// many envelopes, against the same plain forms). The
// components are chosen where the fast path takes shortcuts: 64-step blocks
// with and without nearly flat steps, block edges, sparse and dense knots.
#include "testing/kernel/SiftPassPair.h"
#include "testing/reference/ReferenceEmd.h"
#include "testing/support/Signals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

namespace {

using support::ClimbingTops;
using support::FlatRunsAcrossBlocks;
using support::Noise;
using support::Scaled;
using support::Sine;
using support::Zigzag;

struct Component {
    std::vector<double> x;
    std::vector<double> h;
};

struct Case {
    std::string name;
    std::function<Component()> make;
};

std::ostream& operator<<(std::ostream& os, const Case& c)
{
    return os << c.name;
}

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();
// The largest step that still counts as nearly flat.
const double kBelowFlatLimit = std::nextafter(1e-20, 0.0);

Component AtSteps(std::vector<double> h)
{
    emd::SampledSignal s = support::AtSteps(std::move(h));
    return {std::move(s.x), std::move(s.y)};
}

// A rising trend with one NaN whose step is the only "flat" one of its block
// (a NaN difference counts as nearly flat), followed by a true run of tiny
// steps: the minimum the run ends is at the NaN.
std::vector<double> NaNAmidBlock()
{
    std::vector<double> v(200);
    for (std::size_t i = 0; i < v.size(); ++i)
        v[i] = std::sin(0.7 * static_cast<double>(i)) + 0.01 * static_cast<double>(i);
    v[127] = kNaN;
    v[128] = 0.0;
    v[129] = 1e-30;
    v[130] = 1.0;
    return v;
}

std::vector<Case> Cases()
{
    std::vector<Case> cases = {
        {"Constant", [] { return AtSteps(std::vector<double>(300, 4.0)); }},
        {"Zeros", [] { return AtSteps(std::vector<double>(130, 0.0)); }},
        {"TinyStepsOnly", [] { return AtSteps(Scaled(Noise(300, 3), 1e-21)); }},
        {"Ramp", [] { return AtSteps(Scaled(support::Abscissae(500), 3.0)); }},
        {"SingleHump", [] { return AtSteps(Sine(257, 0.5)); }},
        {"SingleDip", [] { return AtSteps(Scaled(Sine(257, 0.5), -1.0)); }},
        {"FlatRunsAcrossBlocks", [] { return AtSteps(FlatRunsAcrossBlocks(700)); }},
        {"TopsClimbedByTheFlatLimit", [] { return AtSteps(ClimbingTops(400, {1e-20}, true)); }},
        {"TopsClimbedJustBelowTheFlatLimit", [] { return AtSteps(ClimbingTops(400, {kBelowFlatLimit}, true)); }},
        {"BlocksWithoutPlateausAtTheFlatLimit", [] { return AtSteps(ClimbingTops(400, {1e-20}, false)); }},
        {"BlocksWithoutPlateausBelowTheFlatLimit",
         [] { return AtSteps(ClimbingTops(400, {kBelowFlatLimit}, false)); }},
        {"NaNAmidBlock", [] { return AtSteps(NaNAmidBlock()); }},
        // A flat first step moves a knot back onto sample 0, where it is
        // dropped; a tiny first step that is not zero is not flat.
        {"PlateauAtStart", [] { return AtSteps({0, 0, 1e-30, 1, 0, 1, 0, 1, 0}); }},
        {"TinyFirstStep", [] { return AtSteps({0, 1e-30, 0, 5, 0, 5, 0}); }},
        // A first step from a NaN cannot be compared: it is flat, and the
        // run of tiny steps it starts moves the first minimum back onto
        // sample 0.
        {"NaNFirstStep", [] { return AtSteps({kNaN, 0, 1e-30, 1, 0, 1, 0}); }},
        {"Infinities", [] { return AtSteps({0, kInf, 0, 1, -kInf, 2, 0, 3, 1, kNaN, 2, 0}); }},
        {"HugeZigzag", [] { return AtSteps(Scaled(Noise(300, 9), 1.7e308, -8.5e307)); }},
        {"EndsWhoseSumOverflows", [] { return Component{{0, 1e10, 2e10}, {8.99e307, 0, 8.99e307}}; }},
        {"Denormals", [] { return AtSteps(Scaled(Noise(300, 13), 1e-310)); }},
        {"IrregularAbscissae", [] { return Component{support::IrregularAbscissae(1000, 5), Noise(1000, 17)}; }},
        {"DenseKnots100000", [] { return AtSteps(Noise(100000, 19)); }},
        {"SparseKnots100000", [] { return AtSteps(Sine(100000, 25)); }},
        {"FlatRuns100001", [] { return AtSteps(FlatRunsAcrossBlocks(100001)); }},
    };
    // Zigzags and noise of the smallest sizes and of sizes about the edges of
    // the 64-step blocks (n - 1 steps, from step 1 on), so that the last
    // block of the scan is full, a step short or a step long, and the dense
    // and sparse walks end on either parity.
    std::vector<std::size_t> sizes;
    for (std::size_t n = 0; n <= 9; ++n)
        sizes.push_back(n);
    for (const std::size_t edge : {64, 128, 192})
        for (std::size_t n = edge - 2; n <= edge + 3; ++n)
            sizes.push_back(n);
    for (const std::size_t n : sizes) {
        cases.push_back({"Zigzag" + std::to_string(n), [n] { return AtSteps(Zigzag(n, -1.0, 2.0)); }});
        cases.push_back({"Noise" + std::to_string(n), [n] { return AtSteps(Noise(n, static_cast<unsigned>(n))); }});
    }
    return cases;
}

class SiftKernel : public ::testing::TestWithParam<Case> {};

TEST_P(SiftKernel, FastPassEqualsThePlainPassBitForBit)
{
    const Component c = GetParam().make();
    const kernel::Pass fast = kernel::FastPass(c.x, c.h);
    const kernel::Pass plain = kernel::PlainPass(c.x, c.h);
    EXPECT_EQ(kernel::Difference(fast, plain), "");
}

// Both searches share the engine's rules; the step-by-step reference, which
// shares no code with the engine, must find the same knots.
TEST_P(SiftKernel, KnotsAreTheStepByStepReferencesKnots)
{
    const Component c = GetParam().make();
    const std::vector<int> maxima = reference::FindExtrema(c.h, +1);
    const std::vector<int> minima = reference::FindExtrema(c.h, -1);
    for (const kernel::Pass& pass : {kernel::FastPass(c.x, c.h), kernel::PlainPass(c.x, c.h)}) {
        EXPECT_EQ(pass.maxima, maxima);
        EXPECT_EQ(pass.minima, minima);
    }
}

INSTANTIATE_TEST_SUITE_P(Components, SiftKernel, ::testing::ValuesIn(Cases()),
                         [](const auto& test) { return test.param.name; });

// Fixtures with the answer written out, for faults that would move the fast
// and the plain path together (a rule both read from one place).
TEST(SiftKernelFixtures, AStepJustBelowTheFlatLimitIsFlat)
{
    const double b = kBelowFlatLimit;
    const Component c = AtSteps({-1, 0, b, 2 * b, b, -1});
    EXPECT_EQ(kernel::FastPass(c.x, c.h).maxima, (std::vector<int>{0, 2, 5}));
    EXPECT_EQ(kernel::PlainPass(c.x, c.h).maxima, (std::vector<int>{0, 2, 5}));
}

TEST(SiftKernelFixtures, TheFirstStepIsFlatOnlyWhenItsSamplesAreEqual)
{
    const Component tiny = AtSteps({0, 1e-30, 0, 5, 0, 5, 0});
    EXPECT_EQ(kernel::FastPass(tiny.x, tiny.h).maxima, (std::vector<int>{0, 1, 3, 5, 6}));
    const Component equal = AtSteps({0, 0, 1e-30, 1, 0, 1, 0, 1, 0});
    EXPECT_EQ(kernel::FastPass(equal.x, equal.h).minima, (std::vector<int>{0, 4, 6, 8}));
}

TEST(SiftKernelFixtures, ANaNStepEndsAFlatRun)
{
    const Component c = AtSteps(NaNAmidBlock());
    for (const auto& pass : {kernel::FastPass(c.x, c.h), kernel::PlainPass(c.x, c.h)}) {
        EXPECT_NE(std::find(pass.minima.begin(), pass.minima.end(), 127), pass.minima.end());
    }
}

// The end samples' mean is (u + l) * 0.5: where u + l overflows, the mean is
// infinite and the mode's ends are -inf (u * 0.5 + l * 0.5 would be finite).
TEST(SiftKernelFixtures, EndMeanIsTheHalvedSum)
{
    const Component c{{0, 1e10, 2e10}, {8.99e307, 0, 8.99e307}};
    const kernel::Pass fast = kernel::FastPass(c.x, c.h);
    EXPECT_EQ(fast.h.front(), -kInf);
    EXPECT_EQ(fast.h.back(), -kInf);
}

} // namespace
