// The envelope rules on fixtures whose answers are worked out by hand: the
// knots each end rule gives, the extrema of the centre rule for plateaus,
// and the not-a-knot spline through 3, 5 and 6 knots. Each fixture is checked
// on the plain forms (emd/Envelopes.h) and, where the fast pass draws it, on
// the fast pass too, so that a rule written wrongly in both fails here.
#include "testing/kernel/OptionsPassPair.h"

#include <emd/Envelopes.h>

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

// Where the comparisons of knot lists find them.
namespace emd {

std::ostream& operator<<(std::ostream& os, const Knot& k)
{
    return os << "(" << k.x << ", " << k.y << ")";
}

bool operator==(const Knot& a, const Knot& b)
{
    return a.x == b.x && a.y == b.y;
}

} // namespace emd

namespace {

using Knots = std::vector<emd::Knot>;

std::vector<double> Indices(std::size_t n)
{
    std::vector<double> x(n);
    for (std::size_t i = 0; i < n; ++i)
        x[i] = static_cast<double>(i);
    return x;
}

Knots Zip(const std::vector<double>& x, const std::vector<double>& y)
{
    Knots knots;
    for (std::size_t k = 0; k < x.size(); ++k)
        knots.push_back({x[k], y[k]});
    return knots;
}

struct EndCase {
    const char* name;
    std::vector<double> v;
    emd::Ends ends;
    Knots upper;
    Knots lower;
};

std::ostream& operator<<(std::ostream& os, const EndCase& c)
{
    return os << c.name;
}

// v = 0.5 2 -1 3 -2 4 -1 1 0.8: maxima at 1, 3, 5, 7 (2, 3, 4, 1), minima at
// 2, 4, 6 (-1, -2, -1).
const std::vector<double> kZigzag = {0.5, 2, -1, 3, -2, 4, -1, 1, 0.8};

const EndCase kEndCases[] = {
    {"PinnedFramesByTheEndSamples", kZigzag, emd::Ends::Pinned,
     {{0, 0.5}, {1, 2}, {3, 3}, {5, 4}, {7, 1}, {8, 0.8}},
     {{0, 0.5}, {2, -1}, {4, -2}, {6, -1}, {8, 0.8}}},
    // Upper start: the line through (1, 2) and (3, 3) is 1.5 at 0, above 0.5.
    // Upper end: through (7, 1) and (5, 4), -0.5 at 8, not above 0.8. Lower
    // start: through (2, -1) and (4, -2), 0 at 0, below 0.5; lower end:
    // through (6, -1) and (4, -2), 0 at 8, below 0.8.
    {"ExtrapolateTakesTheLineWhereItLiesBeyond", kZigzag, emd::Ends::Extrapolate,
     {{0, 1.5}, {1, 2}, {3, 3}, {5, 4}, {7, 1}, {8, 0.8}},
     {{0, 0}, {2, -1}, {4, -2}, {6, -1}, {8, 0}}},
    // Start: the nearest extremum is the maximum at 1, and 0.5 is not below
    // the first minimum (-1): the axis is 1. The maxima at 3 and 5 reflect to
    // -1 and -3, the minima at 2 and 4 to 0 and -2. End: the nearest is the
    // maximum at 7, 0.8 is not below the last minimum: the axis is 7; the
    // maxima at 5 and 3 reflect to 9 and 11, the minima at 6 and 4 to 8 and 10.
    {"MirrorAboutTheNearestExtremum", kZigzag, emd::Ends::Mirror,
     {{-3, 4}, {-1, 3}, {1, 2}, {3, 3}, {5, 4}, {7, 1}, {9, 4}, {11, 3}},
     {{-2, -2}, {0, -1}, {2, -1}, {4, -2}, {6, -1}, {8, -1}, {10, -2}}},
    // Start: -3 lies below the first minimum (-1): the axis is sample 0,
    // which becomes a minimum knot; the maxima at 1 and 3 reflect to -1 and
    // -3, the minimum at 2 to -2. End: the nearest is the minimum at 6 and 5
    // lies above the last maximum (4): the axis is sample 8, a maximum knot;
    // the minima at 6 and 4 reflect to 10 and 12, the maximum at 5 to 11.
    {"MirrorAboutTheEndSampleBeyondTheOtherKind", {-3, 2, -1, 3, -2, 4, -1, 1, 5}, emd::Ends::Mirror,
     {{-3, 3}, {-1, 2}, {1, 2}, {3, 3}, {5, 4}, {8, 5}, {11, 4}},
     {{-2, -1}, {0, -3}, {2, -1}, {4, -2}, {6, -1}, {10, -1}, {12, -2}}},
    // Maxima at 4 and 6, a minimum at 5. Start: the axis 4 would reflect the
    // maximum at 6 to 2 and the minimum to 3, neither at or before 0: the axis
    // is sample 0 instead (maxima to -4 and -6, the minimum to -5, sample 0 a
    // minimum knot). End: about 6, the maximum at 4 reflects to 8, at the end,
    // but the minimum only to 7: the axis is sample 8.
    {"MirrorFallsBackToTheEndWhereReflectionsStopShort", {0.2, 0.4, 0.6, 0.8, 1, 0, 1, 0.5, 0.3},
     emd::Ends::Mirror,
     {{-6, 1}, {-4, 1}, {4, 1}, {6, 1}, {10, 1}, {12, 1}},
     {{-5, 0}, {0, 0.2}, {5, 0}, {8, 0.3}, {11, 0}}},
    // Steps below the flat-step limit put the minimum that a rise ends at
    // sample 1 and the maximum that the next fall ends at sample 1 too: both
    // kinds' first extremum is sample 1 (the maximum counts as nearer). About
    // that axis the maxima at 5 and 7 reflect to -3 and -5; the minimum at 1
    // would reflect onto itself and is left out, the one at 4 reflects to -2.
    // End: the maximum at 7 is the axis; the maxima at 5 and 1 reflect to 9
    // and 13, the minima at 6 and 4 to 8 and 10.
    {"MirrorLeavesOutAReflectionOntoItsOwnKnot",
     {0, -4e-20, -3.5e-20, -4e-20, -1e-19, 1e-19, -1e-19, 5e-20, 3e-20}, emd::Ends::Mirror,
     {{-5, 5e-20}, {-3, 1e-19}, {1, -4e-20}, {5, 1e-19}, {7, 5e-20}, {9, 1e-19}, {13, -4e-20}},
     {{-2, -1e-19}, {1, -4e-20}, {4, -1e-19}, {6, -1e-19}, {8, -1e-19}, {10, -1e-19}}},
    // One maximum and no minimum: both envelopes are pinned.
    {"MirrorPinsWhereAKindHasNoExtremum", {0, 1, 3, 2, 1.5}, emd::Ends::Mirror,
     {{0, 0}, {2, 3}, {4, 1.5}},
     {{0, 0}, {4, 1.5}}},
};

class EndRules : public ::testing::TestWithParam<EndCase> {};

TEST_P(EndRules, GiveTheKnotsWorkedOutByHand)
{
    const EndCase& c = GetParam();
    const std::vector<double> x = Indices(c.v.size());
    const emd::EnvelopeKnots knots = emd::KnotsWithEnds(
        x, c.v, emd::FindExtrema(x, c.v, +1, emd::Plateaus::Sample, emd::kFlatStepLimit),
        emd::FindExtrema(x, c.v, -1, emd::Plateaus::Sample, emd::kFlatStepLimit), c.ends);
    EXPECT_EQ(knots.upper, c.upper);
    EXPECT_EQ(knots.lower, c.lower);

    emd::SiftOptions options;
    options.ends = c.ends;
    const kernel::OptionsPass fast = kernel::FastPass(x, c.v, options, emd::kFlatStepLimit);
    EXPECT_EQ(Zip(fast.upperKnotX, fast.upperKnotY), c.upper);
    EXPECT_EQ(Zip(fast.lowerKnotX, fast.lowerKnotY), c.lower);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, EndRules, ::testing::ValuesIn(kEndCases),
                         [](const auto& test) { return std::string(test.param.name); });

// libeemd's rule: flat steps keep the slope, and a flat run's extremum is at
// its centre. 0 1 1 1 0: a maximum at 2; 0 1 1 0: at 1.5, between samples.
// 3 3 2 2 5 4 4 4 4 6: the run at the start comes before any slope, so the
// fall after it marks nothing; the run of samples 2 and 3 ends in a rise, a
// minimum at 2.5; sample 4 is a maximum; the run of samples 5 to 8 ends in a
// rise, a minimum at 6.5. A constant has none.
struct PlateauCase {
    std::vector<double> v;
    Knots maxima;
    Knots minima;
};

TEST(CentrePlateaus, ExtremaAtTheCentreOfTheirRuns)
{
    const PlateauCase cases[] = {
        {{0, 1, 1, 1, 0}, {{2, 1}}, {}},
        {{0, 1, 1, 0}, {{1.5, 1}}, {}},
        {{3, 3, 2, 2, 5, 4, 4, 4, 4, 6}, {{4, 5}}, {{2.5, 2}, {6.5, 4}}},
        {{1, 1, 1, 1}, {}, {}},
    };
    for (const PlateauCase& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.v));
        const std::vector<double> x = Indices(c.v.size());
        EXPECT_EQ(emd::FindExtrema(x, c.v, +1, emd::Plateaus::Centre, 0.0), c.maxima);
        EXPECT_EQ(emd::FindExtrema(x, c.v, -1, emd::Plateaus::Centre, 0.0), c.minima);
        emd::SiftOptions options;
        options.ends = emd::Ends::Pinned;
        options.plateaus = emd::Plateaus::Centre;
        const kernel::OptionsPass fast = kernel::FastPass(x, c.v, options, 0.0);
        const Knots upper = Zip(fast.upperKnotX, fast.upperKnotY);
        ASSERT_EQ(upper.size(), c.maxima.size() + 2);
        EXPECT_EQ(Knots(upper.begin() + 1, upper.end() - 1), c.maxima);
    }
}

// The not-a-knot spline through a cubic's values is that cubic: here
// p(x) = x^3 - 2x^2 + 3 at six unevenly spaced knots, evaluated between
// them. (A natural spline is not, since p'' is not 0 at the ends.)
TEST(NotAKnot, ReproducesACubic)
{
    const auto p = [](double x) { return x * x * x - 2 * x * x + 3; };
    Knots knots;
    for (const double x : {-1.5, -0.5, 0.0, 1.25, 2.0, 3.5})
        knots.push_back({x, p(x)});
    const std::vector<double> at = {-1.5, -1.0, -0.25, 0.5, 1.0, 1.75, 2.5, 3.0, 3.5};
    const std::vector<double> spline = emd::DrawSpline(knots, emd::EnvelopeSpline::NotAKnot, at);
    for (std::size_t i = 0; i < at.size(); ++i)
        EXPECT_NEAR(spline[i], p(at[i]), 1e-12) << "x = " << at[i];
    const std::vector<double> natural = emd::DrawSpline(knots, emd::EnvelopeSpline::Natural, at);
    EXPECT_GT(std::fabs(natural[1] - p(at[1])), 0.1);
}

// Knots (0, 0), (1, 1), (2, 0), (3, 1), (4, 0). With equal widths the first
// row reads 3 M1 = -6 and the last 3 M3 = -6, so M1 = M3 = -2; the middle
// row M1/2 + 2 M2 + M3/2 = 6 gives M2 = 4; the ends are tied to them:
// M0 = M1 - (M2 - M1) = -8 = M4. Between the knots the spline is then
// 27/24 = 1.125 at 0.5 and 3.5, and 9/24 = 0.375 at 1.5 and 2.5.
TEST(NotAKnot, FiveKnotsWorkedOutByHand)
{
    const Knots knots = {{0, 0}, {1, 1}, {2, 0}, {3, 1}, {4, 0}};
    const std::vector<double> at = {0.0, 0.5, 1.0, 1.5, 2.0, 2.5, 3.0, 3.5, 4.0};
    const std::vector<double> expected = {0, 1.125, 1, 0.375, 0, 0.375, 1, 1.125, 0};
    const std::vector<double> spline = emd::DrawSpline(knots, emd::EnvelopeSpline::NotAKnot, at);
    for (std::size_t i = 0; i < at.size(); ++i)
        EXPECT_NEAR(spline[i], expected[i], 1e-15) << "x = " << at[i];
}

// Through three knots, the parabola: (0, 0), (1, 1), (3, 9) lie on x^2.
TEST(NotAKnot, ThreeKnotsAreAParabola)
{
    const Knots knots = {{0, 0}, {1, 1}, {3, 9}};
    const std::vector<double> at = {0.5, 2.0, 2.5};
    const std::vector<double> spline = emd::DrawSpline(knots, emd::EnvelopeSpline::NotAKnot, at);
    for (std::size_t i = 0; i < at.size(); ++i)
        EXPECT_NEAR(spline[i], at[i] * at[i], 1e-14) << "x = " << at[i];
}

// The same spline drawn by the fast pass: the upper envelope of a component
// whose maxima are the five knots above, with pinned ends at their values,
// sampled every half step.
TEST(NotAKnot, TheFastPassDrawsTheSameSpline)
{
    // Maxima at samples 2, 4 and 6 (values 1, 0, 1) between minima far
    // below, and the ends pinned at 0: at abscissae half a step apart, the
    // upper knots are those of the fixture above.
    const std::vector<double> v = {0, -5, 1, -5, 0, -5, 1, -5, 0};
    const std::vector<double> x = {0, 0.5, 1, 1.5, 2, 2.5, 3, 3.5, 4};
    emd::SiftOptions options;
    options.ends = emd::Ends::Pinned;
    options.spline = emd::EnvelopeSpline::NotAKnot;
    const kernel::OptionsPass fast = kernel::FastPass(x, v, options, emd::kFlatStepLimit);
    const std::vector<double> expected = {0, 1.125, 1, 0.375, 0, 0.375, 1, 1.125, 0};
    for (std::size_t i = 0; i < x.size(); ++i)
        EXPECT_NEAR(fast.upper[i], expected[i], 1e-15) << "x = " << x[i];
}

} // namespace

// The plain forms read x beside v: each one given an x of another length, or
// bad values, says so instead of reading past the end or drawing NaN.
TEST(PlainEnvelopes, RefuseWhatTheyCannotRead)
{
    const std::vector<double> v = {0, 1, 0, -1, 0, 1, 0};
    const std::vector<double> shortX = {0, 1, 2};
    const auto throws = [](const auto& call, const std::string& message) {
        try {
            call();
            ADD_FAILURE() << "no exception, expected: " << message;
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(std::string(e.what()), message);
        }
    };
    throws([&] { emd::SiftingEnvelopes(v, emd::Span<const double>(shortX)); },
           "x must have one value per sample (7), not 3");
    throws([&] { emd::FindExtrema(shortX, v, +1, emd::Plateaus::Sample, 0.0); },
           "x must have one value per sample (7), not 3");
    throws([&] { emd::KnotsWithEnds(shortX, v, {}, {}, emd::Ends::Pinned); },
           "x must have one value per sample (7), not 3");
    const std::vector<double> two = {0, 1};
    throws([&] { emd::KnotsWithEnds(two, two, {}, {}, emd::Ends::Pinned); },
           "the knots with ends need at least 3 samples, got 2");
    const std::vector<double> withNan = {0, 1, NAN, -1, 0, 1, 0};
    throws([&] { emd::SiftingEnvelopes(withNan); }, "v must be finite, but v[2] is nan");
    const std::vector<double> falling = {0, 1, 2, 3, 2, 5, 6};
    throws([&] { emd::SiftingEnvelopes(v, emd::Span<const double>(falling)); },
           "x must be strictly increasing, but x[4] = 2.0 does not exceed x[3] = 3.0");
}
