// The Hilbert-Huang and marginal spectra: where each sample goes, what is
// left out and counted, that the three forms agree bit for bit, and bad
// options.
#include "Signals.h"

#include <emd/Errors.h>
#include <emd/HilbertSpectrum.h>

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using emd::HilbertHuang;
using emd::InstantaneousResult;
using emd::MarginalSpectrum;
using emd::SpectrumOptions;
using emd::SpectrumResult;

const double kNan = std::nan("");
const double kInf = INFINITY;

// Attributes made by hand, one row per mode; the phase plays no part.
InstantaneousResult Attributes(const std::vector<std::vector<double>>& amplitude,
                               const std::vector<std::vector<double>>& frequency)
{
    InstantaneousResult r;
    r.modeCount = amplitude.size();
    r.samples = amplitude[0].size();
    for (std::size_t k = 0; k < r.modeCount; ++k) {
        r.amplitude.insert(r.amplitude.end(), amplitude[k].begin(), amplitude[k].end());
        r.frequency.insert(r.frequency.end(), frequency[k].begin(), frequency[k].end());
    }
    r.phase.assign(r.amplitude.size(), 0.0);
    return r;
}

SpectrumOptions Linear(double low, double high, std::size_t count)
{
    SpectrumOptions options;
    options.frequencies.low = low;
    options.frequencies.high = high;
    options.frequencies.count = count;
    return options;
}

// Two modes with frequencies that move: a chirp and a slower tone.
struct TwoModes {
    std::vector<double> x;
    std::vector<double> modes;
    InstantaneousResult attributes;
};

TwoModes ChirpAndTone()
{
    TwoModes m;
    const KnownSignal chirp = LinearChirp(20.0, 60.0, 4000, 1e-3);
    m.x = chirp.x;
    m.modes = chirp.y;
    for (std::size_t i = 0; i < m.x.size(); ++i)
        m.modes.push_back(0.3 * std::sin(2.0 * 3.141592653589793 * 5.0 * m.x[i]));
    m.attributes = emd::Instantaneous(m.modes, m.x.size(), emd::Span<const double>(m.x));
    return m;
}

// Samples 0 .. 8 at x = 0 .. 8 against bins [0, 1), [1, 2), [2, 3), [3, 4]
// and one time bin around samples 0 .. 6: each left-out sample is counted
// once, for the first reason that applies.
TEST(Spectrum, CountsEachLeftOutSampleOnceForItsFirstReason)
{
    const InstantaneousResult r =
        Attributes({{2, 1, 1, 1, kInf, 3, 1, 1, 1}}, {{kNan, -1, 0.5, 5, 1, 2.5, kInf, 3, -2}});
    SpectrumOptions options = Linear(0.0, 4.0, 4);
    options.timeBins.edges = {-0.5, 6.5};
    const SpectrumResult s = HilbertHuang(r, std::nullopt, options);

    EXPECT_EQ(s.leftOut.notFinite, 3u);          // frequencies NaN and inf, amplitude inf
    EXPECT_EQ(s.leftOut.negative, 2u);           // -1, and -2 outside the time bin too
    EXPECT_EQ(s.leftOut.outsideFrequencies, 1u); // 5
    EXPECT_EQ(s.leftOut.outsideTime, 1u);        // 3 at x = 7
    EXPECT_EQ(s.kept, 2u);
    EXPECT_EQ(s.values, (std::vector<double>{1, 0, 9, 0})); // energies 1 at 0.5, 9 at 2.5
}

// An edge belongs to the bin above it, the last edge to the last bin; the
// same with the edges given and with limits and a count.
TEST(Spectrum, PutsAValueOnAnEdgeInTheBinAboveIt)
{
    const InstantaneousResult r = Attributes({{1, 1, 1, 1}}, {{1, 2, 3, 4}});
    SpectrumOptions given;
    given.frequencies.edges = {1, 2, 4};
    given.power = emd::SpectrumPower::Amplitude;
    EXPECT_EQ(MarginalSpectrum(r, std::nullopt, given).values, (std::vector<double>{1, 3}));
    SpectrumOptions spaced = Linear(0.0, 4.0, 4);
    spaced.power = emd::SpectrumPower::Amplitude;
    EXPECT_EQ(MarginalSpectrum(r, std::nullopt, spaced).values, (std::vector<double>{0, 1, 1, 2}));
}

// Without limits: linear bins from 0 to the greatest frequency, logarithmic
// ones from the least positive frequency, with every ratio of neighbouring
// edges the same.
TEST(Spectrum, TakesMissingLimitsFromTheModes)
{
    const InstantaneousResult r = Attributes({{1, 1, 1, 1, 1}}, {{kNan, -3, 0, 0.25, 16}});
    SpectrumOptions linear;
    linear.frequencies.count = 8;
    const SpectrumResult l = HilbertHuang(r, std::nullopt, linear);
    EXPECT_EQ(l.frequencyEdges, (std::vector<double>{0, 2, 4, 6, 8, 10, 12, 14, 16}));
    EXPECT_EQ(l.kept, 3u); // 0, 0.25 and 16

    SpectrumOptions logarithmic;
    logarithmic.frequencies.count = 3;
    logarithmic.frequencies.logarithmic = true;
    const SpectrumResult g = HilbertHuang(r, std::nullopt, logarithmic);
    ASSERT_EQ(g.frequencyEdges.size(), 4u);
    EXPECT_EQ(g.frequencyEdges.front(), 0.25);
    EXPECT_EQ(g.frequencyEdges.back(), 16.0);
    EXPECT_NEAR(g.frequencyEdges[1], 1.0, 1e-14);
    EXPECT_NEAR(g.frequencyEdges[2], 4.0, 1e-14);
    EXPECT_EQ(g.leftOut.outsideFrequencies, 1u); // 0 is below every logarithmic bin
}

// Time bins: one per sample (edges halfway between samples), a count of
// equal bins from the first abscissa to the last, or edges given.
TEST(Spectrum, CutsTimeAsAsked)
{
    const std::vector<double> x = {10, 12, 14, 16, 18};
    const InstantaneousResult r = Attributes({{1, 2, 3, 4, 5}}, {{1, 1, 1, 1, 1}});
    SpectrumOptions options = Linear(0.0, 2.0, 1);
    options.power = emd::SpectrumPower::Amplitude;

    const SpectrumResult perSample = HilbertHuang(r, emd::Span<const double>(x), options);
    EXPECT_EQ(perSample.timeEdges, (std::vector<double>{9, 11, 13, 15, 17, 19}));
    EXPECT_EQ(perSample.values, (std::vector<double>{1, 2, 3, 4, 5}));

    options.timeBins.count = 2;
    const SpectrumResult halves = HilbertHuang(r, emd::Span<const double>(x), options);
    EXPECT_EQ(halves.timeEdges, (std::vector<double>{10, 14, 18}));
    EXPECT_EQ(halves.values, (std::vector<double>{1 + 2, 3 + 4 + 5}));

    options.timeBins.count.reset();
    options.timeBins.edges = {11, 15, 16};
    const SpectrumResult given = HilbertHuang(r, emd::Span<const double>(x), options);
    EXPECT_EQ(given.values, (std::vector<double>{2 + 3, 4}));
    EXPECT_EQ(given.leftOut.outsideTime, 2u);
}

// Every sample's energy lands in some cell: the cells add up to the sum of
// the squared amplitudes of the samples kept (amplitudes for power 1).
TEST(Spectrum, AddsUpToTheEnergyOfTheSamplesKept)
{
    const TwoModes m = ChirpAndTone();
    for (const emd::SpectrumPower power : {emd::SpectrumPower::Amplitude, emd::SpectrumPower::Energy}) {
        SpectrumOptions options = Linear(4.0, 50.0, 60);
        options.power = power;
        options.timeBins.count = 25;
        const SpectrumResult s = HilbertHuang(m.attributes, emd::Span<const double>(m.x), options);

        double expected = 0.0;
        std::size_t kept = 0;
        for (std::size_t i = 0; i < m.attributes.frequency.size(); ++i) {
            const double f = m.attributes.frequency[i];
            if (f >= 4.0 && f <= 50.0) {
                const double a = m.attributes.amplitude[i];
                expected += power == emd::SpectrumPower::Amplitude ? a : a * a;
                ++kept;
            }
        }
        double total = 0.0;
        for (const double v : s.values)
            total += v;
        ASSERT_GT(kept, 0u);
        ASSERT_LT(kept, m.attributes.frequency.size()); // the limits leave some out
        EXPECT_EQ(s.kept, kept);
        EXPECT_EQ(s.kept + s.leftOut.Total(), m.attributes.frequency.size());
        EXPECT_NEAR(total, expected, 1e-12 * expected) << "power " << emd::Name(power);
    }
}

// Amplitudes of 1e200 whose squares overflow: no spectrum holds them, and
// every form says so, naming power and the amplitudes, where it once
// returned infinities. Of the amplitudes themselves (power 1) the spectrum is
// finite. Amplitudes of 1e153 over 400 samples fit one cell per sample, but
// not their frequency bin's sum: the marginal, which the spectrum carries
// too, throws for both.
TEST(Spectrum, ThrowsOverflowWhereItsCellsCannotBeHeld)
{
    const std::vector<double> huge(8, 1e200);
    const InstantaneousResult attributes = Attributes({huge}, {std::vector<double>(8, 1.0)});
    SpectrumOptions options = Linear(0.0, 2.0, 4);
    for (const bool sparse : {false, true}) {
        options.sparse = sparse;
        try {
            HilbertHuang(attributes, std::nullopt, options);
            ADD_FAILURE() << "no overflow";
        } catch (const emd::Overflow& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find("power=2"), std::string::npos) << what;
            EXPECT_NE(what.find("1e+200"), std::string::npos) << what;
        }
    }
    EXPECT_THROW(MarginalSpectrum(attributes, std::nullopt, options), emd::Overflow);
    options.power = emd::SpectrumPower::Amplitude;
    EXPECT_EQ(HilbertHuang(attributes, std::nullopt, options).cells.value.front(), 1e200);

    options.power = emd::SpectrumPower::Energy;
    options.sparse = false;
    const InstantaneousResult large = Attributes({std::vector<double>(400, 1e153)}, {std::vector<double>(400, 1.0)});
    for (const bool sparse : {false, true}) {
        options.sparse = sparse;
        try {
            HilbertHuang(large, std::nullopt, options);
            ADD_FAILURE() << "no overflow";
        } catch (const emd::Overflow& e) {
            EXPECT_NE(std::string(e.what()).find("a frequency bin"), std::string::npos) << e.what();
        }
    }
    EXPECT_THROW(MarginalSpectrum(large, std::nullopt, options), emd::Overflow);
}

// Bins that keep no sample give zeros and say why each sample was left out,
// in every form, as numpy.histogram does: a window over quiet data is no
// fault.
TEST(Spectrum, BinsThatKeepNothingGiveZerosAndTheCounts)
{
    const InstantaneousResult r = Attributes({{1, 1, 1, 1}}, {{1, 2, 3, 4}});
    SpectrumOptions byFrequency = Linear(10.0, 20.0, 5);
    SpectrumOptions byTime;
    byTime.timeBins.edges = {10, 20};
    for (const SpectrumOptions& options : {byFrequency, byTime}) {
        const SpectrumResult s = HilbertHuang(r, std::nullopt, options);
        EXPECT_EQ(s.kept, 0u);
        EXPECT_EQ(s.leftOut.Total(), 4u);
        EXPECT_EQ(s.leftOut.outsideFrequencies + s.leftOut.outsideTime, 4u);
        EXPECT_EQ(s.values, std::vector<double>(s.frequencyBins * s.timeBins, 0.0));
        EXPECT_EQ(s.marginal, std::vector<double>(s.frequencyBins, 0.0));
        const emd::MarginalResult m = MarginalSpectrum(r, std::nullopt, options);
        EXPECT_EQ(m.values, std::vector<double>(s.frequencyBins, 0.0));
        EXPECT_EQ(m.leftOut.Total(), 4u);
    }
    byFrequency.sparse = true;
    const SpectrumResult sparse = HilbertHuang(r, std::nullopt, byFrequency);
    EXPECT_TRUE(sparse.cells.value.empty());
    EXPECT_EQ(sparse.leftOut.outsideFrequencies, 4u);
}

// A tone lands in one frequency bin: its whole energy, at every sample, in
// the bin that holds its frequency, and nothing anywhere else.
TEST(Spectrum, PutsAToneInOneFrequencyBin)
{
    const KnownSignal tone = Tone(7.3, 2.0, 0.4, 25.0, 50.0);
    SpectrumOptions options = Linear(0.0, 20.0, 40); // 7.3 is inside [7, 7.5)
    options.sparse = true;
    const SpectrumResult s = HilbertHuang(tone.y, tone.y.size(), emd::Span<const double>(tone.x), options);
    EXPECT_EQ(s.kept, tone.y.size());
    ASSERT_EQ(s.cells.value.size(), tone.y.size());
    for (std::size_t c = 0; c < s.cells.value.size(); ++c) {
        ASSERT_EQ(s.cells.frequencyBin[c], 14u) << "sample " << c;
        ASSERT_NEAR(s.cells.value[c], 4.0, 1e-9) << "sample " << c;
    }
}

// The sparse cells, put in a table, are the dense table; the marginal is
// each frequency row of it summed in time order. Bit for bit.
TEST(Spectrum, SparseDenseAndMarginalAgreeBitForBit)
{
    const TwoModes m = ChirpAndTone();
    for (const std::optional<std::size_t> timeBins : {std::optional<std::size_t>{}, std::optional<std::size_t>{37}}) {
        SpectrumOptions options = Linear(0.0, 70.0, 50);
        options.timeBins.count = timeBins;
        const SpectrumResult dense = HilbertHuang(m.attributes, emd::Span<const double>(m.x), options);
        options.sparse = true;
        const SpectrumResult sparse = HilbertHuang(m.attributes, emd::Span<const double>(m.x), options);
        const emd::MarginalResult marginal = MarginalSpectrum(m.attributes, emd::Span<const double>(m.x), options);

        EXPECT_TRUE(sparse.values.empty());
        std::vector<double> table(dense.values.size(), 0.0);
        for (std::size_t c = 0; c < sparse.cells.value.size(); ++c) {
            if (c > 0) {
                const bool ordered = sparse.cells.timeBin[c - 1] < sparse.cells.timeBin[c] ||
                                     (sparse.cells.timeBin[c - 1] == sparse.cells.timeBin[c] &&
                                      sparse.cells.frequencyBin[c - 1] < sparse.cells.frequencyBin[c]);
                ASSERT_TRUE(ordered) << "cell " << c;
            }
            table[sparse.cells.frequencyBin[c] * dense.timeBins + sparse.cells.timeBin[c]] = sparse.cells.value[c];
        }
        EXPECT_TRUE(SameBits(table, dense.values)) << timeBins.value_or(0) << " time bins";

        std::vector<double> rows(dense.frequencyBins, 0.0);
        for (std::size_t f = 0; f < dense.frequencyBins; ++f)
            for (std::size_t t = 0; t < dense.timeBins; ++t)
                rows[f] += dense.values[f * dense.timeBins + t];
        EXPECT_TRUE(SameBits(marginal.values, rows)) << timeBins.value_or(0) << " time bins";
        EXPECT_EQ(marginal.frequencyEdges, dense.frequencyEdges);
        EXPECT_EQ(marginal.kept, dense.kept);
        // The marginal each form of the spectrum sums in its own pass.
        EXPECT_TRUE(SameBits(dense.marginal, marginal.values)) << timeBins.value_or(0) << " time bins";
        EXPECT_TRUE(SameBits(sparse.marginal, marginal.values)) << timeBins.value_or(0) << " time bins";
    }
}

// The modes chosen, in the order chosen: the same as the spectrum of
// attributes that hold those modes only.
TEST(Spectrum, TakesTheChosenModesOnly)
{
    const TwoModes m = ChirpAndTone();
    const std::size_t n = m.x.size();
    SpectrumOptions options = Linear(0.0, 70.0, 30);
    options.modes = {1};
    const SpectrumResult chosen = HilbertHuang(m.modes, n, emd::Span<const double>(m.x), options);
    const SpectrumResult fromAttributes = HilbertHuang(m.attributes, emd::Span<const double>(m.x), options);

    options.modes.clear();
    const emd::Span<const double> toneOnly(m.modes.data() + n, n);
    const SpectrumResult alone = HilbertHuang(toneOnly, n, emd::Span<const double>(m.x), options);
    EXPECT_TRUE(SameBits(chosen.values, alone.values));
    EXPECT_TRUE(SameBits(fromAttributes.values, alone.values));
    EXPECT_EQ(chosen.kept, n);
}

struct BadOptions {
    std::string name;
    SpectrumOptions options;
    std::string message;
};

SpectrumOptions Options(void (*change)(SpectrumOptions&))
{
    SpectrumOptions options;
    change(options);
    return options;
}

class RefusedOptions : public ::testing::TestWithParam<BadOptions> {};

TEST_P(RefusedOptions, ThrowNamingTheArgument)
{
    const BadOptions& c = GetParam();
    const InstantaneousResult r = Attributes({{1, 1, 1, 1}}, {{1, 2, 3, 4}});
    try {
        HilbertHuang(r, std::nullopt, c.options);
        ADD_FAILURE() << "no exception";
    } catch (const std::invalid_argument& e) {
        EXPECT_EQ(std::string(e.what()), c.message);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Options, RefusedOptions,
    ::testing::Values(
        BadOptions{"Power", Options([](SpectrumOptions& o) { o.power = static_cast<emd::SpectrumPower>(3); }),
                   "power must be 1 (amplitude) or 2 (energy), not 3"},
        BadOptions{"NoBins", Options([](SpectrumOptions& o) { o.frequencies.count = 0; }),
                   "frequencies must have a bin count of at least 1, not 0"},
        BadOptions{"LimitsOutOfOrder",
                   Options([](SpectrumOptions& o) { o.frequencies.low = 3.0, o.frequencies.high = 2.0; }),
                   "frequencies must have low below high, but low is 3.0 and high 2.0"},
        BadOptions{"LimitNotFinite", Options([](SpectrumOptions& o) { o.frequencies.high = kNan; }),
                   "frequencies must have finite limits, but high is nan"},
        BadOptions{"LogFromZero",
                   Options([](SpectrumOptions& o) { o.frequencies.logarithmic = true, o.frequencies.low = 0.0; }),
                   "frequencies must have a low limit above 0 for logarithmic bins, not 0.0"},
        BadOptions{"EdgesOutOfOrder", Options([](SpectrumOptions& o) { o.frequencies.edges = {1, 3, 2}; }),
                   "frequencies must be strictly increasing, but frequencies[2] = 2.0 does not exceed "
                   "frequencies[1] = 3.0"},
        BadOptions{"OneEdge", Options([](SpectrumOptions& o) { o.frequencies.edges = {1}; }),
                   "frequencies must have at least 2 edges, not 1"},
        BadOptions{"EdgesAndCount",
                   Options([](SpectrumOptions& o) { o.frequencies.edges = {1, 2}, o.frequencies.count = 4; }),
                   "frequencies are either edges or limits and a count, not both"},
        BadOptions{"NoTimeBins", Options([](SpectrumOptions& o) { o.timeBins.count = 0; }),
                   "time bins must have a bin count of at least 1, not 0"},
        BadOptions{"TimeEdgesAndCount",
                   Options([](SpectrumOptions& o) { o.timeBins.edges = {0, 1}, o.timeBins.count = 4; }),
                   "time bins are either a count or edges, not both"},
        BadOptions{"TimeEdgesOutOfOrder", Options([](SpectrumOptions& o) { o.timeBins.edges = {0, 2, 2}; }),
                   "time bin edges must be strictly increasing, but edges[2] = 2.0 does not exceed "
                   "edges[1] = 2.0"},
        BadOptions{"ModeBeyondTheLast", Options([](SpectrumOptions& o) { o.modes = {0, 1}; }),
                   "modes[1] = 1 is beyond the last mode (there are 1)"},
        BadOptions{"ModeTwice", Options([](SpectrumOptions& o) { o.modes = {0, 0}; }),
                   "modes must name each mode once, but mode 0 comes twice"},
        BadOptions{"NoDefaultLimit",
                   Options([](SpectrumOptions& o) { o.frequencies.low = 5.0; }),
                   "frequencies: the modes have no frequency above the low limit 5.0 to take the high "
                   "limit from; give it"}),
    [](const auto& test) { return test.param.name; });

} // namespace
