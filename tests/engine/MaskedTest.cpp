// Masked sifting and iterated masking: two tones within an octave that plain
// sifting mixes come apart; the iterated masks settle on the tones; the
// results are the step-by-step reference's bit for bit, at any thread count
// and scale; bad options are named.
#include <emd/Decompose.h>
#include <emd/Masked.h>

#include "testing/reference/ReferenceMethods.h"
#include "testing/reference/RulesOfOptions.h"
#include "testing/support/SameBits.h"
#include "testing/support/Signals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

const double kPi = 3.141592653589793;

// Two tones of equal amplitude, 0.05 and 0.035 cycles a sample: the slower
// at 0.7 of the faster, well within an octave, where plain sifting cannot
// tell them apart.
struct TwoTones {
    explicit TwoTones(std::size_t n = 2000) : fast(n), slow(n), y(n)
    {
        for (std::size_t i = 0; i < n; ++i) {
            const double t = static_cast<double>(i);
            fast[i] = std::sin(2.0 * kPi * 0.05 * t);
            slow[i] = std::sin(2.0 * kPi * 0.035 * t + 0.3);
            y[i] = fast[i] + slow[i];
        }
    }

    // The energy of mode - tone relative to the tone's, away from the ends.
    static double Misfit(emd::Span<const double> mode, const std::vector<double>& tone)
    {
        double miss = 0.0;
        double energy = 0.0;
        for (std::size_t i = 200; i + 200 < tone.size(); ++i) {
            miss += (mode[i] - tone[i]) * (mode[i] - tone[i]);
            energy += tone[i] * tone[i];
        }
        return miss / energy;
    }

    std::vector<double> fast, slow, y;
};

emd::MaskOptions GivenMask(std::vector<double> frequencies, std::vector<double> amplitudes, std::size_t phases)
{
    emd::MaskOptions o;
    o.frequencySource = emd::MaskFrequencies::Given;
    o.frequencies = std::move(frequencies);
    o.amplitudeScale = emd::MaskAmplitudes::Absolute;
    o.amplitudes = std::move(amplitudes);
    o.phases = phases;
    return o;
}

TEST(MaskedSifting, PlainSiftingMixesTwoTonesWithinAnOctave)
{
    const TwoTones s;
    const emd::Decomposition d = emd::Decompose(s.y);
    ASSERT_GE(d.modeCount, 2u);
    // The first mode is both tones: it misses the fast one by the slow one's
    // whole energy.
    EXPECT_GT(TwoTones::Misfit(d.Mode(0), s.fast), 0.8);
    EXPECT_GT(TwoTones::Misfit(d.Mode(1), s.slow), 0.8);
}

class MaskedPhases : public ::testing::TestWithParam<std::size_t> {};

TEST_P(MaskedPhases, AMaskAboveTheFastToneSplitsTheTones)
{
    const TwoTones s;
    const emd::MaskedDecomposition r = emd::MaskSift(s.y, std::nullopt, GivenMask({0.07}, {2.0}, GetParam()));
    ASSERT_GE(r.decomposition.modeCount, 2u);
    EXPECT_LT(TwoTones::Misfit(r.decomposition.Mode(0), s.fast), 0.03);
    EXPECT_LT(TwoTones::Misfit(r.decomposition.Mode(1), s.slow), 0.03);
    ASSERT_EQ(r.masks.size(), 1u);
    EXPECT_EQ(r.masks[0].frequency, 0.07);
    EXPECT_EQ(r.masks[0].amplitude, 2.0);
    EXPECT_EQ(r.masks[0].iterations, 1u);
    EXPECT_GE(r.masks[0].passes, GetParam());
    EXPECT_NEAR(r.masks[0].modeFrequency, 0.05, 0.001);
}

INSTANTIATE_TEST_SUITE_P(TwoFourAndEight, MaskedPhases, ::testing::Values(2u, 4u, 8u));

TEST(IteratedMasking, TheMasksSettleOnTheTones)
{
    const TwoTones s;
    emd::IteratedMaskOptions o;
    o.masking.masks = 2;
    o.masking.frequencyFactor = 1.4;
    const emd::MaskedDecomposition r = emd::IteratedMaskSift(s.y, std::nullopt, o);
    ASSERT_EQ(r.masks.size(), 2u);
    const double tones[] = {0.05, 0.035};
    for (std::size_t k = 0; k < 2; ++k) {
        const emd::MaskFacts& m = r.masks[k];
        EXPECT_GE(m.iterations, 2u) << k;
        EXPECT_LT(m.iterations, o.maxIterations) << k;
        EXPECT_NEAR(m.modeFrequency, tones[k], 0.01 * tones[k]) << k;
        EXPECT_NEAR(m.frequency, 1.4 * m.modeFrequency, o.tolerance * m.frequency) << k;
    }
    EXPECT_LT(TwoTones::Misfit(r.decomposition.Mode(0), s.fast), 0.05);
    EXPECT_LT(TwoTones::Misfit(r.decomposition.Mode(1), s.slow), 0.05);
    // The first plain sifting's mixed mode is where it started from.
    const emd::Decomposition plain = emd::Decompose(s.y);
    EXPECT_GT(std::fabs(1.4 * emd::MeanFrequency(plain.Mode(0), support::Abscissae(2000, 1.0)) - r.masks[0].frequency),
              0.005);
}

TEST(MaskEstimates, APureToneGivesItsFrequencyAndAmplitude)
{
    const std::size_t n = 3000;
    std::vector<double> x = support::Abscissae(n, 0.01);
    std::vector<double> v(n);
    for (std::size_t i = 0; i < n; ++i)
        v[i] = 2.5 * std::sin(2.0 * kPi * 3.0 * x[i] + 0.1);
    EXPECT_NEAR(emd::MeanFrequency(v, x), 3.0, 0.003);
    EXPECT_NEAR(emd::ZeroCrossingFrequency(v, x), 3.0, 0.05);
    EXPECT_NEAR(emd::MeanAmplitude(v, x), 2.5, 0.01);
    const std::vector<double> ramp = {0.0, 1.0, 2.0, 3.0};
    const std::vector<double> at = {0.0, 1.0, 2.0, 3.0};
    EXPECT_EQ(emd::MeanFrequency(ramp, at), 0.0);
    EXPECT_EQ(emd::MeanAmplitude(ramp, at), 0.0);
    EXPECT_EQ(emd::ZeroCrossingFrequency(ramp, at), 0.0);
}

TEST(MaskEstimates, AgreeWithTheReference)
{
    const std::vector<double> v = support::Scaled(support::Noise(500, 3), 1.0, -0.5);
    const std::vector<double> x = support::IrregularAbscissae(500, 4);
    EXPECT_EQ(emd::MeanFrequency(v, x), reference::WeightedFrequency(v, x));
    EXPECT_EQ(emd::MeanAmplitude(v, x), reference::WeightedAmplitude(v, x));
    EXPECT_EQ(emd::ZeroCrossingFrequency(v, x), reference::CrossingFrequency(v, x));
}

// Against the step-by-step reference, bit for bit, under the rules a mask
// run can meet: estimated masks (the reference given the masks it estimates
// itself from its own plain decomposition), iterated masks, every stop rule,
// exact mode counts, both flat steps.
struct ReferenceCase {
    std::string name;
    emd::StopRule stop;
    bool iterated;
    std::size_t phases;
    bool exactModes;
    emd::FlatStep flatStep;
};

std::ostream& operator<<(std::ostream& os, const ReferenceCase& c)
{
    return os << c.name;
}

class MaskedReference : public ::testing::TestWithParam<ReferenceCase> {};

TEST_P(MaskedReference, IsTheStepByStepDecompositionBitForBit)
{
    const ReferenceCase& c = GetParam();
    const std::size_t n = 300;
    std::vector<double> x = support::IrregularAbscissae(n, 9);
    std::vector<double> y(n);
    const std::vector<double> noise = support::Noise(n, 21);
    for (std::size_t i = 0; i < n; ++i)
        y[i] = 3.0 * std::sin(0.9 * x[i]) + 2.0 * std::sin(0.6 * x[i] + 1.0) + noise[i];

    emd::MaskOptions o;
    o.masks = 2;
    o.phases = c.phases;
    o.frequencyFactor = 1.3;
    o.sifting.stop = c.stop;
    o.sifting.maxPasses = 12;
    o.sifting.flatStep = c.flatStep;
    if (c.exactModes)
        o.sifting.modes = 4;
    emd::IteratedMaskOptions iterated;
    iterated.masking = o;
    iterated.maxIterations = 4;
    iterated.tolerance = 0.001;
    o.threads = 2;
    iterated.masking.threads = 3;
    const emd::MaskedDecomposition r = c.iterated ? emd::IteratedMaskSift(y, emd::Span<const double>(x), iterated)
                                                  : emd::MaskSift(y, emd::Span<const double>(x), o);

    reference::Rules rules = reference::RulesOf(o.sifting);
    const reference::Decomposition first = reference::Decompose(x, y, rules);
    reference::MaskSettings s;
    s.phases = c.phases;
    s.sifting = rules;
    s.frequencyFactor = 1.3;
    for (std::size_t k = 0; k < 2; ++k) {
        s.frequencies.push_back(1.3 * reference::WeightedFrequency(first.modes[k], x));
        s.amplitudes.push_back(1.6 * reference::WeightedAmplitude(first.modes[k], x));
        s.amplitudeFactors.push_back(1.6);
    }
    s.amplitudeFromMode = true;
    if (c.iterated) {
        s.maxIterations = 4;
        s.tolerance = 0.001;
    }
    const reference::MaskedResult expected = reference::MaskSift(x, y, s);

    ASSERT_EQ(r.decomposition.modeCount, expected.modes.size());
    for (std::size_t k = 0; k < expected.modes.size(); ++k)
        EXPECT_EQ(support::BitDifference(r.decomposition.Mode(k), expected.modes[k]), "") << "mode " << k;
    EXPECT_EQ(support::BitDifference(r.decomposition.residue, expected.residue), "");
    ASSERT_EQ(r.masks.size(), expected.frequencies.size());
    for (std::size_t k = 0; k < r.masks.size(); ++k) {
        EXPECT_TRUE(support::SameBits(r.masks[k].frequency, expected.frequencies[k])) << k;
        EXPECT_EQ(r.masks[k].iterations, expected.iterations[k]) << k;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rules, MaskedReference,
    ::testing::Values(ReferenceCase{"Ratio", emd::StopRule::EnergyRatio, false, 2, false, emd::FlatStep::Relative},
                      ReferenceCase{"RatioIterated", emd::StopRule::EnergyRatio, true, 3, false, emd::FlatStep::Relative},
                      ReferenceCase{"SdAbsolute", emd::StopRule::StandardDeviation, false, 4, false, emd::FlatStep::Absolute},
                      ReferenceCase{"SNumberIterated", emd::StopRule::SNumber, true, 2, true, emd::FlatStep::Relative},
                      ReferenceCase{"FixedExact", emd::StopRule::FixedPasses, false, 2, true, emd::FlatStep::Relative},
                      ReferenceCase{"RillingIterated", emd::StopRule::Rilling, true, 4, false, emd::FlatStep::Absolute}),
    [](const ::testing::TestParamInfo<ReferenceCase>& c) { return c.param.name; });

bool SameResult(const emd::MaskedDecomposition& a, const emd::MaskedDecomposition& b)
{
    if (a.decomposition.modeCount != b.decomposition.modeCount || a.masks.size() != b.masks.size())
        return false;
    for (std::size_t k = 0; k < a.masks.size(); ++k)
        if (a.masks[k].frequency != b.masks[k].frequency || a.masks[k].passes != b.masks[k].passes)
            return false;
    return !support::FirstBitDifference(a.decomposition.modes, b.decomposition.modes) &&
           !support::FirstBitDifference(a.decomposition.residue, b.decomposition.residue);
}

TEST(MaskedSifting, EveryThreadCountGivesTheSameBits)
{
    const TwoTones s(1500);
    emd::IteratedMaskOptions o;
    o.masking.masks = 3;
    o.masking.phases = 5;
    o.masking.threads = 1;
    const emd::MaskedDecomposition one = emd::IteratedMaskSift(s.y, std::nullopt, o);
    for (const std::size_t threads : {2u, 3u, 8u}) {
        o.masking.threads = threads;
        EXPECT_TRUE(SameResult(one, emd::IteratedMaskSift(s.y, std::nullopt, o))) << threads;
    }
}

TEST(MaskedSifting, APowerOfTwoTimesTheSignalGivesThatTimesItsModes)
{
    const TwoTones s(800);
    const std::vector<double> y8 = support::Scaled(s.y, 8.0);
    const emd::MaskedDecomposition r = emd::MaskSift(s.y);
    const emd::MaskedDecomposition r8 = emd::MaskSift(y8);
    ASSERT_EQ(r.decomposition.modeCount, r8.decomposition.modeCount);
    EXPECT_EQ(support::BitDifference(support::Scaled(r.decomposition.modes, 8.0), r8.decomposition.modes), "");
    EXPECT_EQ(r8.masks[0].amplitude, 8.0 * r.masks[0].amplitude);
}

TEST(MaskedSifting, ModesAfterTheMasksAreDecomposesOwnAndAddUpToTheSignal)
{
    const TwoTones s(1000);
    const emd::MaskedDecomposition r = emd::MaskSift(s.y, std::nullopt, GivenMask({0.07}, {2.0}, 2));
    std::vector<double> rest = s.y;
    for (std::size_t i = 0; i < rest.size(); ++i)
        rest[i] = rest[i] - r.decomposition.Mode(0)[i];
    emd::SiftOptions later;
    const emd::Decomposition tail = emd::Decompose(rest, std::nullopt, later);
    ASSERT_EQ(r.decomposition.modeCount, tail.modeCount + 1);
    for (std::size_t k = 0; k < tail.modeCount; ++k)
        EXPECT_EQ(support::BitDifference(r.decomposition.Mode(k + 1), tail.Mode(k)), "") << k;
    EXPECT_EQ(support::BitDifference(r.decomposition.residue, tail.residue), "");
    EXPECT_EQ(r.decomposition.residueReversals, tail.residueReversals);
}

TEST(MaskedSifting, ABatchIsEachSignalAlone)
{
    const TwoTones a(600);
    const std::vector<double> b = support::Scaled(support::Noise(600, 5), 1.0, -0.5);
    const emd::Span<const double> signals[] = {a.y, b};
    emd::MaskOptions o;
    o.masks = 2;
    emd::BatchOptions batch;
    batch.threads = 2;
    const std::vector<emd::MaskedDecomposition> many = emd::MaskSiftMany(signals, std::nullopt, o, batch);
    ASSERT_EQ(many.size(), 2u);
    EXPECT_TRUE(SameResult(many[0], emd::MaskSift(a.y, std::nullopt, o)));
    EXPECT_TRUE(SameResult(many[1], emd::MaskSift(b, std::nullopt, o)));
    emd::IteratedMaskOptions it;
    it.masking = o;
    const std::vector<emd::MaskedDecomposition> iterated = emd::IteratedMaskSiftMany(signals, std::nullopt, it, batch);
    EXPECT_TRUE(SameResult(iterated[1], emd::IteratedMaskSift(b, std::nullopt, it)));
}

TEST(MaskedSifting, ProgressCountsModesAndCancels)
{
    const TwoTones s(600);
    std::size_t calls = 0;
    std::size_t lastDone = 0;
    emd::MaskOptions o;
    o.masks = 2;
    emd::MaskSift(s.y, std::nullopt, o, [&](std::size_t done, std::size_t total) {
        EXPECT_EQ(total, o.sifting.maxModes);
        EXPECT_GE(done, lastDone);
        lastDone = done;
        ++calls;
        return true;
    });
    EXPECT_GT(calls, 4u);
    EXPECT_THROW(emd::MaskSift(s.y, std::nullopt, o, [](std::size_t, std::size_t) { return false; }),
                 emd::Cancelled);
}

// The first plain sifting, which the masks are estimated from, is asked
// after every pass and mode too, with no mode of the run finished: a cancel
// during it takes effect there, and a progress bar does not move.
TEST(MaskedSifting, TheFirstPlainSiftingReportsNoneDoneAndMayBeCancelled)
{
    const TwoTones s(600);
    emd::MaskOptions o;
    o.masks = 1;
    const emd::Decomposition first = emd::Decompose(s.y, std::nullopt, o.sifting);
    std::size_t firstCalls = first.modeCount;
    for (const emd::ModeFacts& facts : first.facts)
        firstCalls += facts.passes;
    std::size_t noneDone = 0;
    emd::MaskSift(s.y, std::nullopt, o, [&](std::size_t done, std::size_t) {
        noneDone += done == 0 ? 1 : 0;
        return true;
    });
    // Besides the first sifting's calls, one a phase of the first mode.
    EXPECT_EQ(noneDone, firstCalls + o.phases);

    std::size_t calls = 0;
    EXPECT_THROW(emd::MaskSift(s.y, std::nullopt, o,
                               [&](std::size_t, std::size_t) {
                                   ++calls;
                                   return calls < 3;
                               }),
                 emd::Cancelled);
    EXPECT_EQ(calls, 3u) << "asked again after it cancelled";
}

struct BadOptions {
    std::string name;
    std::function<void(emd::IteratedMaskOptions&)> spoil;
    std::string message;
};

std::ostream& operator<<(std::ostream& os, const BadOptions& c)
{
    return os << c.name;
}

class MaskedBadOptions : public ::testing::TestWithParam<BadOptions> {};

TEST_P(MaskedBadOptions, AreNamedBeforeAnyWork)
{
    emd::IteratedMaskOptions o;
    GetParam().spoil(o);
    const std::vector<double> y = support::Noise(100, 1);
    try {
        emd::IteratedMaskSift(y, std::nullopt, o);
        FAIL() << "accepted";
    } catch (const std::invalid_argument& e) {
        EXPECT_EQ(std::string(e.what()), GetParam().message);
    }
}

const double kNaN = std::numeric_limits<double>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    Table, MaskedBadOptions,
    ::testing::Values(
        BadOptions{"NonPositiveFrequency",
                   [](emd::IteratedMaskOptions& o) {
                       o.masking.frequencySource = emd::MaskFrequencies::Given;
                       o.masking.frequencies = {0.1, -2.0};
                   },
                   "frequencies[1] must be positive and finite, got -2.0"},
        BadOptions{"AmplitudesOfTheWrongCount",
                   [](emd::IteratedMaskOptions& o) {
                       o.masking.frequencySource = emd::MaskFrequencies::Given;
                       o.masking.frequencies = {0.1, 0.05, 0.02};
                       o.masking.amplitudes = {1.0, 2.0};
                   },
                   "amplitudes must be one value or one per mask (3), got 2 values"},
        BadOptions{"NoGivenFrequencies",
                   [](emd::IteratedMaskOptions& o) { o.masking.frequencySource = emd::MaskFrequencies::Given; },
                   "frequencies must be given (at least one) with MaskFrequencies::Given, got none"},
        BadOptions{"MaskCountWithGivenFrequencies",
                   [](emd::IteratedMaskOptions& o) {
                       o.masking.frequencySource = emd::MaskFrequencies::Given;
                       o.masking.frequencies = {0.1};
                       o.masking.masks = 2;
                   },
                   "masks must be none with MaskFrequencies::Given (the frequencies give the count), got 2"},
        BadOptions{"FrequencyWhoseTurnsOverflow",
                   [](emd::IteratedMaskOptions& o) {
                       o.masking.frequencySource = emd::MaskFrequencies::Given;
                       o.masking.frequencies = {1e308};
                   },
                   "frequencies[0] must be small enough that its turns over x, frequency * (x[N-1] - x[0]), are "
                   "finite, got 1e+308"},
        BadOptions{"OnePhase", [](emd::IteratedMaskOptions& o) { o.masking.phases = 1; },
                   "phases must be at least 2, got 1"},
        BadOptions{"NegativeAmplitude", [](emd::IteratedMaskOptions& o) { o.masking.amplitudes = {-1.0}; },
                   "amplitudes[0] must be finite and 0 or more, got -1.0"},
        BadOptions{"NaNTolerance", [](emd::IteratedMaskOptions& o) { o.tolerance = kNaN; },
                   "tolerance must be finite and 0 or more, got nan"},
        BadOptions{"SiftingOption", [](emd::IteratedMaskOptions& o) { o.masking.sifting.maxPasses = 0; },
                   "sifting.maxPasses must be at least 1, got 0"},
        BadOptions{"NoThreads", [](emd::IteratedMaskOptions& o) { o.masking.threads = 0; },
                   "threads must be at least 1, got 0"}),
    [](const ::testing::TestParamInfo<BadOptions>& c) { return c.param.name; });

TEST(MaskOptions, ChoicesGoByTheirNames)
{
    for (const emd::MaskFrequencies source :
         {emd::MaskFrequencies::Given, emd::MaskFrequencies::ZeroCrossings, emd::MaskFrequencies::MeanFrequency})
        EXPECT_EQ(emd::MaskFrequenciesNamed(emd::Name(source)), source);
    for (const emd::MaskAmplitudes scale :
         {emd::MaskAmplitudes::Absolute, emd::MaskAmplitudes::Signal, emd::MaskAmplitudes::Mode})
        EXPECT_EQ(emd::MaskAmplitudesNamed(emd::Name(scale)), scale);
    EXPECT_EQ(emd::Name(emd::MaskFrequencies::ZeroCrossings), "zero-crossings");
    EXPECT_FALSE(emd::MaskAmplitudesNamed("relative"));
    emd::MaskOptions o;
    o.amplitudeScale = static_cast<emd::MaskAmplitudes>(7);
    EXPECT_THROW(emd::CheckMaskOptions(o), emd::InvalidOption);
}

TEST(MaskedSifting, RefusesSignalsItCannotMask)
{
    const std::vector<double> shortSignal = {1.0, 2.0};
    EXPECT_THROW(emd::MaskSift(shortSignal), std::invalid_argument);
    std::vector<double> y = support::Noise(50, 2);
    y[7] = kNaN;
    try {
        emd::MaskSift(y);
        FAIL() << "accepted";
    } catch (const std::invalid_argument& e) {
        EXPECT_EQ(std::string(e.what()), "y must be finite, but y[7] is nan");
    }
    const std::vector<double> fine = support::Noise(50, 2);
    const emd::Span<const double> signals[] = {fine, y};
    try {
        emd::MaskSiftMany(signals, std::nullopt, {});
        FAIL() << "accepted";
    } catch (const std::invalid_argument& e) {
        EXPECT_EQ(std::string(e.what()), "signal 1: y must be finite, but y[7] is nan");
    }
}

} // namespace
