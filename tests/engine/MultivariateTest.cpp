// Multivariate EMD: one channel with two directions is Decompose bit for
// bit; a tone two channels share lands in the same mode of both; the results
// are the step-by-step reference's bit for bit at any thread count; the
// directions are the Hammersley points on the sphere; bad input is named.
#include <emd/Decompose.h>
#include <emd/Multivariate.h>

#include "testing/reference/ReferenceMethods.h"
#include "testing/reference/RulesOfOptions.h"
#include "testing/support/SameBits.h"
#include "testing/support/Signals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

const double kPi = 3.141592653589793;

std::vector<double> Tone(std::size_t n, double frequency, double amplitude, double phase = 0.0)
{
    std::vector<double> v(n);
    for (std::size_t i = 0; i < n; ++i)
        v[i] = amplitude * std::sin(2.0 * kPi * frequency * static_cast<double>(i) + phase);
    return v;
}

std::vector<double> Sum(const std::vector<double>& a, const std::vector<double>& b)
{
    std::vector<double> s(a.size());
    for (std::size_t i = 0; i < a.size(); ++i)
        s[i] = a[i] + b[i];
    return s;
}

// A noisy sum of two tones: knots at most samples, no flat step.
std::vector<double> Busy(std::size_t n, unsigned seed)
{
    std::vector<double> v = support::Noise(n, seed);
    for (std::size_t i = 0; i < n; ++i)
        v[i] = 0.1 * v[i] + std::sin(0.05 * static_cast<double>(i)) + 0.3 * std::sin(0.31 * static_cast<double>(i));
    return v;
}

struct OneChannelCase {
    emd::StopRule stop;
    emd::Plateaus plateaus;
    emd::FlatStep flatStep;
};

class OneChannel : public ::testing::TestWithParam<OneChannelCase> {};

// With two directions, +1 and -1, the envelopes are those of the maxima and
// of the minima, and their mean is plain sifting's.
TEST_P(OneChannel, WithTwoDirectionsIsDecomposeBitForBit)
{
    const std::vector<double> y = support::Scaled(Busy(1200, 3), 3.0);
    emd::MemdOptions o;
    o.directions = 2;
    o.sifting.ends = emd::Ends::Pinned;
    o.sifting.stop = GetParam().stop;
    o.sifting.plateaus = GetParam().plateaus;
    o.sifting.flatStep = GetParam().flatStep;
    o.sifting.threshold = 0.01;
    const emd::Span<const double> channels[] = {y};
    const emd::MultivariateDecomposition m = emd::Memd(channels, std::nullopt, o);
    const emd::Decomposition d = emd::Decompose(y, std::nullopt, o.sifting);
    ASSERT_EQ(m.modeCount, d.modeCount);
    ASSERT_GE(m.modeCount, 3u);
    for (std::size_t k = 0; k < d.modeCount; ++k) {
        EXPECT_EQ(support::BitDifference(m.Mode(k, 0), d.Mode(k)), "") << "mode " << k;
        EXPECT_EQ(m.facts[k].passes, d.facts[k].passes) << k;
        EXPECT_TRUE(support::SameBits(m.facts[k].ratio, d.facts[k].ratio)) << k;
        EXPECT_EQ(m.facts[k].reversals, d.facts[k].reversals) << k;
    }
    EXPECT_EQ(support::BitDifference(m.Residue(0), d.residue), "");
}

INSTANTIATE_TEST_SUITE_P(
    EveryStopRule, OneChannel,
    ::testing::Values(OneChannelCase{emd::StopRule::EnergyRatio, emd::Plateaus::Sample, emd::FlatStep::Relative},
                      OneChannelCase{emd::StopRule::StandardDeviation, emd::Plateaus::Centre, emd::FlatStep::Relative},
                      OneChannelCase{emd::StopRule::SNumber, emd::Plateaus::Sample, emd::FlatStep::Absolute},
                      OneChannelCase{emd::StopRule::FixedPasses, emd::Plateaus::Centre, emd::FlatStep::Absolute},
                      OneChannelCase{emd::StopRule::Rilling, emd::Plateaus::Sample, emd::FlatStep::Relative},
                      OneChannelCase{emd::StopRule::Rilling, emd::Plateaus::Centre, emd::FlatStep::Absolute}));

// The centre rule finds the minima of h as the maxima of -h even on flat
// runs, where the sample rule would not.
TEST(OneChannelOnPlateaus, WithTheCentreRuleIsDecomposeBitForBit)
{
    const std::vector<double> y = support::Plateaus(700, 5, 11);
    emd::MemdOptions o;
    o.directions = 2;
    o.sifting.ends = emd::Ends::Pinned;
    o.sifting.plateaus = emd::Plateaus::Centre;
    const emd::Span<const double> channels[] = {y};
    const emd::MultivariateDecomposition m = emd::Memd(channels, std::nullopt, o);
    const emd::Decomposition d = emd::Decompose(y, std::nullopt, o.sifting);
    ASSERT_EQ(m.modeCount, d.modeCount);
    EXPECT_EQ(support::BitDifference(m.modes, d.modes), "");
    EXPECT_EQ(support::BitDifference(m.Residue(0), d.residue), "");
}

// Each channel shares the slow tone and has a faster one of its own, at a
// different frequency in each: the shared tone is one mode, the same in both.
TEST(Memd, ASharedToneLandsInTheSameModeOfBothChannels)
{
    const std::size_t n = 2000;
    const std::vector<double> shared = Tone(n, 0.01, 1.0);
    const std::vector<double> a = Sum(shared, Tone(n, 0.08, 1.0));
    const std::vector<double> b = Sum(shared, Tone(n, 0.03, 0.8, 1.0));
    const emd::Span<const double> channels[] = {a, b};
    const emd::MultivariateDecomposition m = emd::Memd(channels);
    // The fraction of the shared tone's energy that mode k of channel c holds.
    const auto share = [&](std::size_t k, std::size_t c) {
        double along = 0.0;
        double energy = 0.0;
        for (std::size_t i = 200; i + 200 < n; ++i) {
            along += m.Mode(k, c)[i] * shared[i];
            energy += shared[i] * shared[i];
        }
        return along / energy;
    };
    std::size_t best[2] = {0, 0};
    for (std::size_t c = 0; c < 2; ++c)
        for (std::size_t k = 0; k < m.modeCount; ++k)
            if (share(k, c) > share(best[c], c))
                best[c] = k;
    EXPECT_EQ(best[0], best[1]);
    EXPECT_GT(share(best[0], 0), 0.95);
    EXPECT_GT(share(best[1], 1), 0.95);
    // And each channel's own tone is not in that mode.
    EXPECT_LT(share(best[0] > 0 ? best[0] - 1 : best[0] + 1, 0), 0.05);
}

TEST(Directions, AreTheHammersleyPointsOnTheSphere)
{
    // One channel: +1 and -1 in turn.
    EXPECT_EQ(emd::HammersleyDirections(1, 4), (std::vector<double>{1.0, -1.0, 1.0, -1.0}));
    // Two: the circle at even steps; a quarter turn is exact.
    const std::vector<double> circle = emd::HammersleyDirections(2, 8);
    EXPECT_EQ(circle[2 * 2], 0.0);
    EXPECT_EQ(circle[2 * 2 + 1], 1.0);
    for (std::size_t d = 0; d < 8; ++d) {
        EXPECT_NEAR(circle[2 * d], std::cos(2.0 * kPi * static_cast<double>(d) / 8.0), 1e-15);
        EXPECT_NEAR(circle[2 * d + 1], std::sin(2.0 * kPi * static_cast<double>(d) / 8.0), 1e-15);
    }
    // Three: the last component is 1 - 2 u_2, u_2 base 2's radical inverse
    // (3 = 11 in base 2 mirrors to 0.11 = 0.75); four adds base 3's (5 = 12
    // in base 3 mirrors to 0.21 = 7/9).
    const std::vector<double> sphere = emd::HammersleyDirections(3, 16);
    EXPECT_EQ(sphere[3 * 3 + 2], -0.5);
    const std::vector<double> four = emd::HammersleyDirections(4, 16);
    EXPECT_EQ(four[5 * 4 + 3], 1.0 - 2.0 * (7.0 / 9.0));
    for (const std::size_t channels : {2u, 3u, 4u, 6u}) {
        const std::vector<double> u = emd::HammersleyDirections(channels, 64);
        for (std::size_t d = 0; d < 64; ++d) {
            double length = 0.0;
            for (std::size_t c = 0; c < channels; ++c)
                length += u[d * channels + c] * u[d * channels + c];
            EXPECT_NEAR(length, 1.0, 1e-15) << channels << " " << d;
        }
    }
}

struct ReferenceCase {
    std::string name;
    std::size_t channels;
    std::size_t directions;
    emd::StopRule stop;
    emd::Ends ends;
    emd::Plateaus plateaus;
    std::size_t noiseChannels;
};

std::ostream& operator<<(std::ostream& os, const ReferenceCase& c)
{
    return os << c.name;
}

class MemdReference : public ::testing::TestWithParam<ReferenceCase> {};

TEST_P(MemdReference, IsTheStepByStepDecompositionBitForBitAtAnyThreadCount)
{
    const ReferenceCase& c = GetParam();
    const std::size_t n = 160;
    std::vector<std::vector<double>> data;
    std::vector<emd::Span<const double>> channels;
    for (std::size_t ch = 0; ch < c.channels; ++ch)
        data.push_back(Sum(support::Scaled(Busy(n, static_cast<unsigned>(ch + 2)), 1.0 + static_cast<double>(ch)),
                           Tone(n, 0.02, 1.0, static_cast<double>(ch))));
    for (const std::vector<double>& channel : data)
        channels.emplace_back(channel);
    const std::vector<double> x = support::IrregularAbscissae(n, 7);
    emd::MemdOptions o;
    o.directions = c.directions;
    o.noiseChannels = c.noiseChannels;
    o.seed = 5;
    o.sifting.stop = c.stop;
    o.sifting.ends = c.ends;
    o.sifting.plateaus = c.plateaus;
    o.sifting.maxPasses = 10;
    o.sifting.maxModes = 6;
    o.threads = 1;
    const emd::MultivariateDecomposition m = emd::Memd(channels, emd::Span<const double>(x), o);

    reference::MultivariateSettings s;
    s.directions = c.directions;
    s.sifting = reference::RulesOf(o.sifting);
    s.noiseChannels = c.noiseChannels;
    s.noise = o.noise;
    s.seed = 5;
    const reference::MultivariateResult expected = reference::Memd(x, data, s);
    ASSERT_EQ(m.modeCount, expected.modes.size());
    for (std::size_t k = 0; k < m.modeCount; ++k) {
        EXPECT_EQ(m.facts[k].passes, static_cast<std::size_t>(expected.passes[k])) << k;
        for (std::size_t ch = 0; ch < c.channels; ++ch)
            EXPECT_EQ(support::BitDifference(m.Mode(k, ch), expected.modes[k][ch]), "") << k << " " << ch;
    }
    for (std::size_t ch = 0; ch < c.channels; ++ch)
        EXPECT_EQ(support::BitDifference(m.Residue(ch), expected.residue[ch]), "") << ch;

    for (const std::size_t threads : {2u, 3u}) {
        o.threads = threads;
        const emd::MultivariateDecomposition again = emd::Memd(channels, emd::Span<const double>(x), o);
        EXPECT_EQ(support::BitDifference(again.modes, m.modes), "") << threads;
        EXPECT_EQ(support::BitDifference(again.residue, m.residue), "") << threads;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rules, MemdReference,
    ::testing::Values(
        ReferenceCase{"TwoChannelsRatioMirror", 2, 16, emd::StopRule::EnergyRatio, emd::Ends::Mirror,
                      emd::Plateaus::Sample, 0},
        ReferenceCase{"ThreeChannelsRillingPinned", 3, 20, emd::StopRule::Rilling, emd::Ends::Pinned,
                      emd::Plateaus::Sample, 0},
        ReferenceCase{"ThreeChannelsSNumberMirror", 3, 9, emd::StopRule::SNumber, emd::Ends::Mirror,
                      emd::Plateaus::Centre, 0},
        ReferenceCase{"FourChannelsSd", 4, 24, emd::StopRule::StandardDeviation, emd::Ends::Mirror,
                      emd::Plateaus::Sample, 0},
        ReferenceCase{"NoiseAssistedFixed", 2, 17, emd::StopRule::FixedPasses, emd::Ends::Mirror,
                      emd::Plateaus::Sample, 2},
        ReferenceCase{"OneChannelManyDirections", 1, 10, emd::StopRule::EnergyRatio, emd::Ends::Mirror,
                      emd::Plateaus::Sample, 0}),
    [](const ::testing::TestParamInfo<ReferenceCase>& c) { return c.param.name; });

TEST(Memd, APowerOfTwoTimesTheChannelsGivesThatTimesTheirModes)
{
    const std::vector<double> a = Busy(500, 1);
    const std::vector<double> b = Busy(500, 2);
    const std::vector<double> a4 = support::Scaled(a, 0.25);
    const std::vector<double> b4 = support::Scaled(b, 0.25);
    const emd::Span<const double> one[] = {a, b};
    const emd::Span<const double> quarter[] = {a4, b4};
    emd::MemdOptions o;
    o.directions = 16;
    const emd::MultivariateDecomposition m = emd::Memd(one, std::nullopt, o);
    const emd::MultivariateDecomposition q = emd::Memd(quarter, std::nullopt, o);
    ASSERT_EQ(m.modeCount, q.modeCount);
    EXPECT_EQ(support::BitDifference(support::Scaled(m.modes, 0.25), q.modes), "");
}

TEST(Memd, AComplexSignalIsItsRealAndImaginaryParts)
{
    const std::size_t n = 400;
    std::vector<std::complex<double>> z(n);
    std::vector<double> re(n), im(n);
    for (std::size_t i = 0; i < n; ++i) {
        z[i] = std::polar(1.0 + 0.3 * std::sin(0.01 * static_cast<double>(i)), 0.2 * static_cast<double>(i)) +
               std::polar(0.5, -0.05 * static_cast<double>(i));
        re[i] = z[i].real();
        im[i] = z[i].imag();
    }
    emd::MemdOptions o;
    o.directions = 8;
    const emd::MultivariateDecomposition bivariate = emd::BivariateEmd(z, std::nullopt, o);
    const emd::Span<const double> parts[] = {re, im};
    const emd::MultivariateDecomposition m = emd::Memd(parts, std::nullopt, o);
    EXPECT_EQ(bivariate.channels, 2u);
    EXPECT_EQ(support::BitDifference(bivariate.modes, m.modes), "");
    EXPECT_GE(m.modeCount, 2u);
}

TEST(Memd, ABatchIsEachSignalAloneAndCountsSignals)
{
    const std::vector<double> a = Busy(300, 1);
    const std::vector<double> b = Busy(300, 2);
    const std::vector<double> c = Busy(300, 3);
    const std::vector<std::vector<emd::Span<const double>>> signals = {{a, b}, {c, a}, {b, c}};
    emd::MemdOptions o;
    o.directions = 8;
    emd::BatchOptions batch;
    batch.threads = 2;
    std::size_t reported = 0;
    const std::vector<emd::MultivariateDecomposition> many =
        emd::MemdMany(signals, std::nullopt, o, batch, [&](std::size_t done, std::size_t total) {
            EXPECT_EQ(total, 3u);
            reported = done;
            return true;
        });
    EXPECT_EQ(reported, 3u);
    ASSERT_EQ(many.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        const emd::MultivariateDecomposition alone = emd::Memd(signals[i], std::nullopt, o);
        EXPECT_EQ(support::BitDifference(many[i].modes, alone.modes), "") << i;
    }
}

TEST(Memd, ProgressCancels)
{
    const std::vector<double> a = Busy(300, 1);
    const emd::Span<const double> channels[] = {a, a};
    EXPECT_THROW(emd::Memd(channels, std::nullopt, {}, [](std::size_t, std::size_t) { return false; }),
                 emd::Cancelled);
}

struct BadInput {
    std::string name;
    std::function<void()> run;
    std::string message;
};

std::ostream& operator<<(std::ostream& os, const BadInput& c)
{
    return os << c.name;
}

class MemdBadInput : public ::testing::TestWithParam<BadInput> {};

TEST_P(MemdBadInput, IsNamedBeforeAnyWork)
{
    try {
        GetParam().run();
        FAIL() << "accepted";
    } catch (const std::invalid_argument& e) {
        EXPECT_EQ(std::string(e.what()), GetParam().message);
    }
}

const std::vector<double> kTen = support::Noise(10, 1);
const std::vector<double> kNine = support::Noise(9, 2);

emd::MultivariateDecomposition RunOn(std::vector<std::vector<double>> data, const emd::MemdOptions& o)
{
    std::vector<emd::Span<const double>> channels;
    for (const std::vector<double>& channel : data)
        channels.emplace_back(channel);
    return emd::Memd(channels, std::nullopt, o);
}

emd::MemdOptions WithDirections(std::size_t d, std::size_t noise = 0)
{
    emd::MemdOptions o;
    o.directions = d;
    o.noiseChannels = noise;
    return o;
}

INSTANTIATE_TEST_SUITE_P(
    Table, MemdBadInput,
    ::testing::Values(
        BadInput{"ChannelsOfDifferentLengths", [] { RunOn({kTen, kTen, kNine}, {}); },
                 "channels[2] must have 10 samples, as channels[0] has, not 9"},
        BadInput{"FewerDirectionsThanChannels", [] { RunOn({kTen, kTen, kTen}, WithDirections(2)); },
                 "directions must be at least the channels (3, noise channels included) and 2, got 2"},
        BadInput{"FewerDirectionsThanNoiseAndChannels", [] { RunOn({kTen, kTen}, WithDirections(3, 2)); },
                 "directions must be at least the channels (4, noise channels included) and 2, got 3"},
        BadInput{"OneDirection", [] { RunOn({kTen}, WithDirections(1)); },
                 "directions must be at least the channels (1, noise channels included) and 2, got 1"},
        BadInput{"NoChannels", [] { RunOn({}, {}); }, "channels must hold at least one channel"},
        BadInput{"ExtrapolatedEnds",
                 [] {
                     emd::MemdOptions o;
                     o.sifting.ends = emd::Ends::Extrapolate;
                     RunOn({kTen}, o);
                 },
                 "sifting.ends must be pinned or mirror for multivariate sifting, got extrapolate"},
        BadInput{"NotFinite",
                 [] {
                     std::vector<double> bad = kTen;
                     bad[4] = std::numeric_limits<double>::infinity();
                     RunOn({kTen, bad}, {});
                 },
                 "channels[1] must be finite, but channels[1][4] is inf"},
        BadInput{"BatchSignal",
                 [] {
                     const std::vector<std::vector<emd::Span<const double>>> signals = {{kTen}, {kTen, kNine}};
                     emd::MemdMany(signals, std::nullopt, {});
                 },
                 "signal 1: channels[1] must have 10 samples, as channels[0] has, not 9"}),
    [](const ::testing::TestParamInfo<BadInput>& c) { return c.param.name; });

} // namespace
