// The fast sifting pass against the plain one under every rule of the
// options: each plateau rule and flat-step limit, each end rule, each spline
// and what each stop rule sums or counts, bit for bit, for one pass over the
// same component. The components are chosen where the rules meet their edge
// cases (few knots, flat runs at the ends and across the 64-step blocks of
// the scan, ties between an end sample and the extrema near it, reflections
// landing on the end sample) and where the fast path takes shortcuts (dense
// and sparse knots, sizes about the block edges up to 10^5 samples).
#include "testing/kernel/OptionsPassPair.h"
#include "testing/support/Signals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

namespace {

using support::Noise;
using support::Scaled;
using support::Sine;

struct Component {
    std::vector<double> x;
    std::vector<double> h;
};

struct Case {
    std::string name;
    std::function<Component()> make;
    // Long components run a set of rules that has each rule once, rather
    // than every combination: they are there for the walks' shortcuts.
    bool large = false;
};

std::ostream& operator<<(std::ostream& os, const Case& c)
{
    return os << c.name;
}

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

Component AtIndices(std::vector<double> h)
{
    std::vector<double> x(h.size());
    for (std::size_t i = 0; i < x.size(); ++i)
        x[i] = static_cast<double>(i);
    return {std::move(x), std::move(h)};
}

// A slow wave with a flat top of samples end - 5 to end, falling from
// sample end on.
std::vector<double> PlateauEndingAt(std::size_t end, std::size_t n)
{
    std::vector<double> v = Sine(n, 3.0);
    for (std::size_t i = end - 5; i <= end; ++i)
        v[i] = 2.0;
    v[end + 1] = -2.0;
    return v;
}

// Noise whose runs of steps far below 1e-20, and exactly flat runs, cross
// the 64-step blocks of the scan and reach both ends.
std::vector<double> FlatRunsAcrossBlocks(std::size_t n)
{
    std::vector<double> v = Noise(n, 11);
    for (std::size_t i = 0; i < n; ++i) {
        if (i < 5)
            v[i] = 0.375;
        if (i >= 60 && i <= 64)
            v[i] = 0.5;
        if (i >= 128 && i <= 131)
            v[i] = 0.25 + 1e-22 * static_cast<double>(i);
        if (i >= 250 && i <= 400)
            v[i] = 0.75 - 1e-25 * static_cast<double>(i % 3);
        if (i + 7 >= n)
            v[i] = 0.125;
    }
    return v;
}

Component Irregular(std::vector<double> h)
{
    std::vector<double> x = Noise(h.size(), 5);
    double at = -3.0;
    for (double& step : x) {
        const double next = at + 0.5 + step;
        step = at;
        at = next;
    }
    return {std::move(x), std::move(h)};
}

std::vector<Case> Cases()
{
    std::vector<Case> cases = {
        {"Constant", [] { return AtIndices(std::vector<double>(300, 4.0)); }},
        {"Ramp", [] { return AtIndices({0, 1, 2, 3, 4, 5, 6, 7}); }},
        {"OneHump", [] { return AtIndices(Sine(100, 0.5)); }},
        {"HumpAndDip", [] { return AtIndices(Sine(100, 1.0)); }},
        // One maximum and one minimum: lists of 3 knots, then mirrors of one.
        {"ThreeReversals", [] { return AtIndices({0, 2, 1, 3, 2.5}); }},
        {"FiveKnots", [] { return AtIndices({0, 3, 1, 4, 0.5, 3.5, 1, 2}); }},
        // The first sample equals the first minimum, and the last the last
        // maximum: the boundary of "beyond".
        {"EndsTieTheExtrema", [] { return AtIndices({-1, 2, -1, 3, -2, 2, 0, 2}); }},
        // The first extremum at sample 1 and the next of its kind at 2: the
        // reflections about it land on sample 0 and past it.
        {"ReflectionsLandOnTheEnd", [] { return AtIndices({0, 5, -1, 4, -2, 6, -1, 3, 0}); }},
        // The first sample beyond the first minimum; the last beyond the
        // last maximum.
        {"EndsBeyondTheExtrema", [] { return AtIndices({-9, 1, 0, 2, -1, 1, 0, 9}); }},
        {"FlatEnds", [] { return AtIndices({1, 1, 1, 3, 0, 3, 0, 2, 2, 2}); }},
        {"FlatTopsOfEveryParity", [] { return AtIndices({0, 1, 1, 0, 2, 2, 2, -1, 3, 3, 3, 3, 0, 1}); }},
        {"RepeatingPeaks1000", [] { return AtIndices(support::RepeatingPeaks(1000, 50.0)); }},
        // A flat top whose run ends on the last step of a 64-step block, the
        // fall after it starting the next block.
        {"PlateauEndingAtABlockEdge", [] { return AtIndices(PlateauEndingAt(64, 200)); }},
        {"PlateauEndingAtTheSecondBlockEdge", [] { return AtIndices(PlateauEndingAt(128, 200)); }},
        {"Plateaus600", [] { return AtIndices(support::Plateaus(600, 4, 2024)); }},
        {"FlatRunsAcrossBlocks700", [] { return AtIndices(FlatRunsAcrossBlocks(700)); }},
        {"IrregularAbscissae", [] { return Irregular(Noise(1000, 17)); }},
        {"IrregularPlateaus", [] { return Irregular(support::Plateaus(500, 4, 3)); }},
        {"Infinities", [] { return AtIndices({0, kInf, 0, 1, -kInf, 2, 0, 3, 1, kNaN, 2, 0}); }},
        {"ZerosAndNaNs", [] { return AtIndices({0, 0, 1, 0, 0, -1, kNaN, -1, 0, 2, 0, 0}); }},
        {"HugeValuesWhoseEnergiesOverflow", [] { return AtIndices(Scaled(Sine(500, 7.3, 0.4), 1e200)); }},
        {"Denormals", [] { return AtIndices(Scaled(Noise(300, 13), 1e-310)); }},
        {"DenseKnots100000", [] { return AtIndices(Noise(100000, 19)); }, true},
        {"SparseKnots100000", [] { return AtIndices(Sine(100000, 25, 1.0)); }, true},
        {"Plateaus100001", [] { return AtIndices(support::Plateaus(100001, 4, 7)); }, true},
    };
    // The smallest sizes, and sizes about the edges of the 64-step blocks.
    std::vector<std::size_t> sizes;
    for (std::size_t n = 0; n <= 9; ++n)
        sizes.push_back(n);
    for (const std::size_t edge : {64, 128})
        for (std::size_t n = edge - 2; n <= edge + 3; ++n)
            sizes.push_back(n);
    for (const std::size_t n : sizes)
        cases.push_back({"Noise" + std::to_string(n), [n] { return AtIndices(Noise(n, static_cast<unsigned>(n))); }});
    return cases;
}

// Every combination of the rules that change a pass: the statistic each stop
// rule takes (the energy ratio, the S-number and fixed passes take the
// energies alone), the ends, the spline, the plateau rule and, for the
// window's plateau rule, the flat-step limit at two scales.
struct Rules {
    emd::SiftOptions options;
    double flatLimit;
    std::string name;
};

std::vector<Rules> EveryRule()
{
    std::vector<Rules> rules;
    for (const emd::StopRule stop : {emd::StopRule::EnergyRatio, emd::StopRule::StandardDeviation, emd::StopRule::Rilling})
        for (const emd::Ends ends : {emd::Ends::Pinned, emd::Ends::Mirror, emd::Ends::Extrapolate})
            for (const emd::EnvelopeSpline spline : {emd::EnvelopeSpline::Natural, emd::EnvelopeSpline::NotAKnot})
                for (const emd::Plateaus plateaus : {emd::Plateaus::Sample, emd::Plateaus::Centre})
                    for (const double flatLimit : {1e-20, 0.25}) {
                        emd::SiftOptions o;
                        o.stop = stop;
                        o.ends = ends;
                        o.spline = spline;
                        o.plateaus = plateaus;
                        rules.push_back({o, flatLimit,
                                         std::string(emd::Name(stop)) + " " + std::string(emd::Name(ends)) + " " +
                                             std::string(emd::Name(spline)) + " " +
                                             std::string(emd::Name(plateaus)) + " flat " +
                                             std::to_string(flatLimit)});
                    }
    return rules;
}

// Each stop statistic, end rule, spline and plateau rule at least once.
std::vector<Rules> EachRule()
{
    std::vector<Rules> rules;
    const std::vector<Rules> every = EveryRule();
    for (const Rules& r : every) {
        const emd::SiftOptions& o = r.options;
        const int stop = static_cast<int>(o.stop == emd::StopRule::StandardDeviation) +
                         2 * static_cast<int>(o.stop == emd::StopRule::Rilling);
        const int ends = static_cast<int>(o.ends);
        const int spline = static_cast<int>(o.spline);
        const int plateaus = static_cast<int>(o.plateaus);
        // The combinations where the ends run through the stop statistics,
        // and the splines and plateau rules alternate.
        if (stop == ends && spline == (ends + plateaus) % 2 && (r.flatLimit == 1e-20) == (ends != 1))
            rules.push_back(r);
    }
    return rules;
}

class SiftOptionsKernel : public ::testing::TestWithParam<Case> {};

TEST_P(SiftOptionsKernel, FastPassEqualsThePlainPassBitForBitUnderEveryRule)
{
    const Component c = GetParam().make();
    for (const Rules& r : GetParam().large ? EachRule() : EveryRule()) {
        const kernel::OptionsPass fast = kernel::FastPass(c.x, c.h, r.options, r.flatLimit);
        const kernel::OptionsPass plain = kernel::PlainPass(c.x, c.h, r.options, r.flatLimit);
        ASSERT_EQ(kernel::Difference(fast, plain), "") << r.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Components, SiftOptionsKernel, ::testing::ValuesIn(Cases()),
                         [](const auto& test) { return test.param.name; });

} // namespace
