// EEMD and CEEMDAN against their definition computed one member at a time
// (testing/reference/ReferenceEnsemble): the engine's noise, scaling, member
// order and sums, bit for bit, on every thread count.
#include "testing/reference/ReferenceEmd.h"
#include "testing/reference/ReferenceEnsemble.h"
#include "testing/reference/RulesOfOptions.h"
#include "testing/support/DefaultSignal.h"
#include "testing/support/SameBits.h"
#include "testing/support/Signals.h"

#include <emd/Ensemble.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using support::BitDifference;

struct Case {
    const char* name;
    std::function<SampledSignal()> make;
    reference::EnsembleSettings settings; // its sifting rules aside
    emd::SiftOptions sifting = emd::WindowOptions();
};

std::ostream& operator<<(std::ostream& os, const Case& c)
{
    return os << c.name;
}

reference::EnsembleSettings Settings(const Case& c)
{
    reference::EnsembleSettings settings = c.settings;
    settings.sifting = reference::RulesOf(c.sifting);
    return settings;
}

emd::EnsembleOptions Options(const Case& c, std::size_t threads)
{
    const reference::EnsembleSettings& s = c.settings;
    emd::EnsembleOptions options;
    options.sifting = c.sifting;
    options.members = s.members;
    options.noise = s.noise;
    options.modes = s.modes;
    options.seed = s.seed;
    options.threads = threads;
    return options;
}

void ExpectSameBits(const emd::Decomposition& got, const reference::EnsembleDecomposition& expected)
{
    ASSERT_EQ(got.modeCount, expected.modes.size());
    for (std::size_t k = 0; k < got.modeCount; ++k)
        EXPECT_EQ(BitDifference(got.Mode(k), expected.modes[k]), "") << "mode " << k;
    EXPECT_EQ(BitDifference(got.residue, expected.residue), "") << "residue";
}

// Sines of 3 and 20 periods whose faster one fades in, over uneven abscissae.
SampledSignal UnevenSines(std::size_t n)
{
    SampledSignal s{support::IrregularAbscissae(n, 3), support::Sine(n, 3.0)};
    const std::vector<double> fast = support::Sine(n, 20.0);
    for (std::size_t i = 0; i < n; ++i)
        s.y[i] = s.y[i] + 0.5 * fast[i] * static_cast<double>(i) / static_cast<double>(n);
    return s;
}

// A zigzag one unit in the last place high, 16 samples, and its settings:
// 3 members, noise 0.2, up to 8 modes, seed 1.
SampledSignal UlpZigzag()
{
    return support::AtSteps(support::Zigzag(16, 1.0, 1.0 + 0x1p-52));
}

const reference::EnsembleSettings kNoiseRunsOut{3, 0.2, 8, 1};

// 0, 0, 1, 1, 2, 2, ...
std::vector<double> Staircase(std::size_t n)
{
    std::vector<double> v(n);
    for (std::size_t i = 0; i < n; ++i)
        v[i] = static_cast<double>(i / 2);
    return v;
}

// A standard-deviation stop, extrapolated ends, not-a-knot envelopes, flat
// runs' extrema at their centre and the flat step relative to the signal.
emd::SiftOptions OtherSchools()
{
    emd::SiftOptions o;
    o.stop = emd::StopRule::StandardDeviation;
    o.sd = 0.2;
    o.ends = emd::Ends::Extrapolate;
    o.spline = emd::EnvelopeSpline::NotAKnot;
    o.plateaus = emd::Plateaus::Centre;
    o.flatStep = emd::FlatStep::Relative;
    return o;
}

const Case kCases[] = {
    {"DefaultSignal", [] { return FirstDefaultSignal(160); }, {3, 0.2, 3, 5}},
    // Seven members through four slots on two threads: slots are reused.
    {"SevenMembers", [] { return FirstDefaultSignal(120); }, {7, 0.2, 2, 1}},
    {"UnevenAbscissaeStrongNoise", [] { return UnevenSines(150); }, {4, 0.5, 4, 0xffffffffffffffffu}},
    // Without noise every member sifts the signal itself: the mean of equal
    // rows, a sum of I copies divided by I.
    {"NoNoise", [] { return UnevenSines(100); }, {3, 0.0, 3, 9}},
    {"OneMember", [] { return FirstDefaultSignal(128); }, {1, 0.3, 3, 2}},
    // No mode to take: a one-member ensemble is its member exactly, down to
    // the sign of its zeros (0.0 + -0.0 would be +0.0).
    // A zigzag one unit in the last place high: the rounding left in its
    // residue reverses again and again, so CEEMDAN takes all K modes, while
    // the noise of 16 samples runs out of modes after two or four. The later
    // rounds add no noise to some members (see NoiseRunsOutBeforeTheSignal).
    {"NoiseRunsOutFirst", UlpZigzag, kNoiseRunsOut},
    {"SignedZerosWithoutAMode", [] { return support::AtSteps({-0.0, 1.0, -0.0, -0.0, 2.0}); }, {1, 0.0, 2, 0}},
    // Members sifted by the library's defaults (mirrored ends), and by the
    // rules of other schools, which also count a plateau's turn once.
    {"LibraryDefaults", [] { return UnevenSines(150); }, {4, 0.3, 4, 7}, emd::SiftOptions{}},
    {"OtherSchools", [] { return support::AtSteps(support::Plateaus(140, 5, 3)); }, {3, 0.2, 3, 11},
     OtherSchools()},
    // A rising staircase: slope reversals at every step by the sample rule,
    // none by the centre rule, so CEEMDAN has no round to run.
    {"StaircaseWithoutAModeToTake", [] { return support::AtSteps(Staircase(40)); }, {3, 0.2, 3, 4},
     OtherSchools()},
};

class AgainstTheSerialDefinition : public ::testing::TestWithParam<Case> {};

TEST_P(AgainstTheSerialDefinition, EemdAndCeemdanGiveItsBitsOnAnyThreadCount)
{
    const Case& c = GetParam();
    const SampledSignal s = c.make();
    const reference::EnsembleDecomposition eemd = reference::Eemd(s.x, s.y, Settings(c));
    const reference::EnsembleDecomposition ceemdan = reference::Ceemdan(s.x, s.y, Settings(c));
    for (const std::size_t threads : {1, 2, 3}) {
        SCOPED_TRACE(std::to_string(threads) + " threads");
        const emd::EnsembleOptions options = Options(c, threads);
        {
            SCOPED_TRACE("EEMD");
            ExpectSameBits(emd::Eemd(s.y, emd::Span<const double>(s.x), options), eemd);
        }
        {
            SCOPED_TRACE("CEEMDAN");
            ExpectSameBits(emd::Ceemdan(s.y, emd::Span<const double>(s.x), options), ceemdan);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Signals, AgainstTheSerialDefinition, ::testing::ValuesIn(kCases),
                         [](const auto& test) { return std::string(test.param.name); });

// The fixture above must hold what it is there for: a round of CEEMDAN past
// the last mode of some member's noise.
TEST(AgainstTheSerialDefinition, NoiseRunsOutBeforeTheSignal)
{
    const SampledSignal s = UlpZigzag();
    const reference::EnsembleSettings& settings = kNoiseRunsOut;
    const std::size_t rounds = reference::Ceemdan(s.x, s.y, settings).modes.size();
    std::size_t fewestNoiseModes = settings.modes;
    reference::Rules sifting = settings.sifting;
    sifting.maxModes = static_cast<int>(settings.modes) - 1;
    for (std::size_t member = 0; member < settings.members; ++member) {
        const reference::Decomposition noise = reference::Decompose(
            s.x, reference::MemberNoise(s.y.size(), settings.seed, member), sifting);
        fewestNoiseModes = std::min(fewestNoiseModes, noise.modes.size());
    }
    // Round k (from 0) adds noise mode k - 1.
    EXPECT_GT(rounds - 1, fewestNoiseModes);
}

} // namespace
