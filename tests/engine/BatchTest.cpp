// Many signals at once: each result exactly what the signal gives alone,
// whatever the thread count; everything checked before any work, the signal
// at fault named; progress in signal order, and a way to stop.
#include <emd/Batch.h>
#include <emd/Decompose.h>
#include <emd/Ensemble.h>
#include <emd/Errors.h>
#include <emd/Masked.h>
#include "testing/support/DefaultSignal.h"
#include "testing/support/SameBits.h"
#include "testing/support/Signals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

using emd::Decomposition;
using emd::Span;

using support::BitDifference;
using support::SameBits;

void ExpectSame(const Decomposition& batch, const Decomposition& alone, const std::string& what)
{
    EXPECT_EQ(batch.modeCount, alone.modeCount) << what;
    EXPECT_EQ(BitDifference(batch.modes, alone.modes), "") << what << ": modes";
    EXPECT_EQ(BitDifference(batch.residue, alone.residue), "") << what << ": residue";
    EXPECT_EQ(batch.residueReversals, alone.residueReversals) << what;
    ASSERT_EQ(batch.facts.size(), alone.facts.size()) << what;
    for (std::size_t k = 0; k < batch.facts.size(); ++k)
        EXPECT_EQ(batch.facts[k].passes, alone.facts[k].passes) << what << ", mode " << k;
}

// Signals of different lengths and kinds: the default signal's first
// stretches, a sine, a constant, and two too short to have modes.
std::vector<std::vector<double>> MixedSignals()
{
    std::vector<std::vector<double>> signals;
    const SampledSignal s = FirstDefaultSignal(2000);
    for (std::size_t n : {2000u, 1500u, 777u, 64u})
        signals.emplace_back(s.y.begin(), s.y.begin() + static_cast<long>(n));
    signals.push_back(support::Sine(1000, 8.0));
    signals.push_back(std::vector<double>(50, 3.0));
    signals.push_back({1.0, 2.0});
    signals.push_back({});
    return signals;
}

std::vector<Span<const double>> Spans(const std::vector<std::vector<double>>& signals)
{
    return {signals.begin(), signals.end()};
}

emd::BatchOptions Threads(std::size_t threads)
{
    emd::BatchOptions batch;
    batch.threads = threads;
    return batch;
}

TEST(DecomposeMany, EachSignalAsItDecomposesAloneOnAnyNumberOfThreads)
{
    const std::vector<std::vector<double>> signals = MixedSignals();
    const std::vector<Span<const double>> spans = Spans(signals);
    for (std::size_t threads : {1u, 2u, 3u, 16u}) {
        const std::vector<Decomposition> results =
            emd::DecomposeMany(spans, std::nullopt, {}, Threads(threads));
        ASSERT_EQ(results.size(), signals.size());
        for (std::size_t i = 0; i < signals.size(); ++i)
            ExpectSame(results[i], emd::Decompose(signals[i]),
                       "signal " + std::to_string(i) + ", " + std::to_string(threads) + " threads");
    }
}

TEST(DecomposeMany, SharedAbscissaeServeEverySignal)
{
    const SampledSignal a = FirstDefaultSignal(600);
    std::vector<double> b(600);
    for (std::size_t i = 0; i < b.size(); ++i)
        b[i] = std::cos(0.3 * static_cast<double>(i)) + 0.01 * static_cast<double>(i);
    const std::vector<Span<const double>> spans{Span<const double>(a.y), Span<const double>(b)};
    emd::SiftOptions options;
    options.threshold = 0.01;
    const std::vector<Decomposition> results =
        emd::DecomposeMany(spans, Span<const double>(a.x), options, Threads(2));
    ExpectSame(results[0], emd::Decompose(a.y, Span<const double>(a.x), options), "a");
    ExpectSame(results[1], emd::Decompose(b, Span<const double>(a.x), options), "b");
}

TEST(EnsembleMany, EachSignalGetsTheNoiseItGetsAlone)
{
    const std::vector<std::vector<double>> signals = {FirstDefaultSignal(400).y,
                                                      FirstDefaultSignal(300).y};
    emd::EnsembleOptions options;
    options.members = 6;
    options.seed = 11;
    using Many = std::vector<Decomposition> (*)(Span<const Span<const double>>,
                                                std::optional<Span<const double>>,
                                                const emd::EnsembleOptions&, const emd::BatchOptions&,
                                                const emd::Progress&);
    using Alone = Decomposition (*)(Span<const double>, std::optional<Span<const double>>,
                                    const emd::EnsembleOptions&, const emd::Progress&);
    const struct {
        const char* name;
        Many many;
        Alone alone;
    } methods[] = {{"EEMD", emd::EemdMany, emd::Eemd}, {"CEEMDAN", emd::CeemdanMany, emd::Ceemdan}};
    for (const auto& method : methods) {
        const std::vector<Decomposition> results =
            method.many(Spans(signals), std::nullopt, options, Threads(2), {});
        for (std::size_t i = 0; i < signals.size(); ++i)
            ExpectSame(results[i], method.alone(signals[i], std::nullopt, options, {}),
                       std::string(method.name) + ", signal " + std::to_string(i));
    }
}

// Options that depend on a signal's length (libeemd's mode count) given
// signal by signal.
TEST(DecomposeManyPerSignal, EachSignalWithItsOwnOptions)
{
    const std::vector<std::vector<double>> signals = {FirstDefaultSignal(900).y,
                                                      FirstDefaultSignal(300).y, support::Sine(500, 9.0)};
    std::vector<emd::SiftOptions> sifting;
    for (const std::vector<double>& y : signals)
        sifting.push_back(emd::LibeemdOptions(y.size()));
    sifting[2] = emd::WindowOptions();
    const std::vector<Decomposition> results =
        emd::DecomposeManyPerSignal(Spans(signals), std::nullopt, sifting, Threads(2));
    for (std::size_t i = 0; i < signals.size(); ++i)
        ExpectSame(results[i], emd::Decompose(signals[i], std::nullopt, sifting[i]),
                   "signal " + std::to_string(i));

    std::vector<emd::EnsembleOptions> ensembles(signals.size());
    for (std::size_t i = 0; i < signals.size(); ++i) {
        ensembles[i].members = 3;
        ensembles[i].modes = i + 1;
    }
    const std::vector<Decomposition> eemd =
        emd::EemdManyPerSignal(Spans(signals), std::nullopt, ensembles, Threads(2));
    const std::vector<Decomposition> ceemdan =
        emd::CeemdanManyPerSignal(Spans(signals), std::nullopt, ensembles, Threads(2));
    for (std::size_t i = 0; i < signals.size(); ++i) {
        ExpectSame(eemd[i], emd::Eemd(signals[i], std::nullopt, ensembles[i]), "EEMD " + std::to_string(i));
        ExpectSame(ceemdan[i], emd::Ceemdan(signals[i], std::nullopt, ensembles[i]),
                   "CEEMDAN " + std::to_string(i));
    }
}

TEST(DecomposeManyPerSignal, WantsOptionsForEverySignal)
{
    const std::vector<std::vector<double>> signals = {support::Sine(100, 3.0), support::Sine(100, 5.0)};
    const std::vector<emd::SiftOptions> one(1);
    EXPECT_THROW(emd::DecomposeManyPerSignal(Spans(signals), std::nullopt, one), std::invalid_argument);
    std::vector<emd::SiftOptions> badSecond(2);
    badSecond[1].threshold = -1.0;
    try {
        emd::DecomposeManyPerSignal(Spans(signals), std::nullopt, badSecond);
        ADD_FAILURE() << "no exception";
    } catch (const emd::SignalError& e) {
        EXPECT_EQ(e.Signal(), 1u);
        EXPECT_EQ(std::string(e.what()).rfind("signal 1: threshold", 0), 0u) << e.what();
    }
    // Every kind of batch names the signal the same way.
    const std::vector<std::vector<double>> withShort = {support::Sine(100, 3.0), support::Sine(100, 5.0), {1.0, 2.0}};
    const auto signalAtFault = [](const auto& run) -> std::size_t {
        try {
            run();
        } catch (const emd::SignalError& e) {
            return e.Signal();
        }
        return SIZE_MAX;
    };
    EXPECT_EQ(signalAtFault([&] { emd::EemdMany(Spans(withShort), std::nullopt, {}); }), 2u);
    EXPECT_EQ(signalAtFault([&] { emd::MaskSiftMany(Spans(withShort), std::nullopt, {}); }), 2u);
    EXPECT_TRUE(emd::EemdMany({}, std::nullopt, {}, Threads(2)).empty());
}

// Straight into padded arrays: each row what DecomposeMany gives, the rows
// past a signal's count left as they were; signal i's rows start at row
// i * rows whatever the mode limit, which may be below the rows.
TEST(DecomposeManyInto, WritesEachModeIntoItsRow)
{
    const SampledSignal s = FirstDefaultSignal(1200);
    const std::vector<std::vector<double>> signals = {s.y, support::Sine(1200, 7.0),
                                                      std::vector<double>(1200, 2.5)};
    const std::size_t n = 1200, rows = 12;
    emd::SiftOptions options;
    const std::pair<std::size_t, std::size_t> limitsAndThreads[] = {{12, 1}, {12, 2}, {4, 1}, {4, 2}};
    for (const auto& [limit, threads] : limitsAndThreads) {
        SCOPED_TRACE("at most " + std::to_string(limit) + " modes, " + std::to_string(threads) + " threads");
        options.maxModes = limit;
        std::vector<double> modes(signals.size() * rows * n, 7.0);
        std::vector<double> residues(signals.size() * n);
        std::vector<std::size_t> counts(signals.size());
        emd::DecomposeManyInto(Spans(signals), Span<const double>(s.x), options,
                               {modes, residues, counts, rows}, Threads(threads));
        const std::vector<Decomposition> expected =
            emd::DecomposeMany(Spans(signals), Span<const double>(s.x), options);
        for (std::size_t i = 0; i < signals.size(); ++i) {
            ASSERT_EQ(counts[i], expected[i].modeCount) << "signal " << i;
            const std::size_t written = counts[i] * n;
            EXPECT_EQ(BitDifference({modes.data() + i * rows * n, written}, expected[i].modes), "")
                << "signal " << i;
            EXPECT_EQ(BitDifference({residues.data() + i * n, n}, expected[i].residue), "")
                << "signal " << i;
            for (std::size_t j = written; j < rows * n; ++j)
                ASSERT_EQ(modes[i * rows * n + j], 7.0) << "signal " << i << ", past its modes";
        }
    }
}

// With fewer rows than the options allow: a signal's first rows, its facts
// and its residue are what DecomposeMany gives, its count all its modes, and
// the rows past a shorter signal's modes zeros.
TEST(DecomposeManyInto, KeepsTheFirstRowsOfSignalsWithMoreModes)
{
    const SampledSignal s = FirstDefaultSignal(1200);
    const std::vector<std::vector<double>> signals = {s.y, support::Sine(1200, 7.0),
                                                      std::vector<double>(1200, 2.5)};
    const emd::SiftOptions options;
    const std::vector<Decomposition> expected =
        emd::DecomposeMany(Spans(signals), Span<const double>(s.x), options);
    ASSERT_GT(expected[0].modeCount, 3u);
    const std::size_t n = 1200, rows = 3;
    for (std::size_t threads : {1u, 2u}) {
        std::vector<double> modes(signals.size() * rows * n, 7.0);
        std::vector<double> residues(signals.size() * n);
        std::vector<std::size_t> counts(signals.size()), reversals(signals.size());
        std::vector<emd::ModeFacts> facts(signals.size() * rows);
        emd::PaddedModes out{modes, residues, counts, rows};
        out.facts = facts;
        out.residueReversals = reversals;
        out.zeroUnusedRows = true;
        out.moreModesThanRows = true;
        emd::DecomposeManyInto(Spans(signals), Span<const double>(s.x), options, out, Threads(threads));
        for (std::size_t i = 0; i < signals.size(); ++i) {
            SCOPED_TRACE(::testing::Message() << "signal " << i << ", " << threads << " threads");
            const Decomposition& e = expected[i];
            ASSERT_EQ(counts[i], e.modeCount);
            const std::size_t kept = std::min(e.modeCount, rows);
            EXPECT_EQ(BitDifference({modes.data() + i * rows * n, kept * n}, {e.modes.data(), kept * n}), "");
            EXPECT_EQ(BitDifference({residues.data() + i * n, n}, e.residue), "");
            EXPECT_EQ(reversals[i], e.residueReversals.value());
            for (std::size_t k = 0; k < kept; ++k) {
                EXPECT_EQ(facts[i * rows + k].passes, e.facts[k].passes);
                EXPECT_TRUE(SameBits(facts[i * rows + k].ratio, e.facts[k].ratio));
                EXPECT_EQ(facts[i * rows + k].reversals, e.facts[k].reversals);
            }
            for (std::size_t j = kept * n; j < rows * n; ++j)
                ASSERT_TRUE(SameBits(modes[i * rows * n + j], 0.0)) << "past its modes";
        }
    }
}

TEST(DecomposeManyInto, RefusesTooFewRowsAndSignalsOfOtherLengths)
{
    const std::vector<std::vector<double>> signals = {support::Sine(100, 3.0), support::Sine(90, 3.0)};
    std::vector<double> modes(2 * 4 * 100), residues(2 * 100);
    std::vector<std::size_t> counts(2);
    emd::SiftOptions options;
    options.maxModes = 5;
    EXPECT_THROW(emd::DecomposeManyInto(Spans(signals), std::nullopt, options,
                                        {modes, residues, counts, 4}),
                 std::invalid_argument);
    options.maxModes = 4;
    try {
        emd::DecomposeManyInto(Spans(signals), std::nullopt, options, {modes, residues, counts, 4});
        ADD_FAILURE() << "no exception";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "signal 1: every signal must have 100 samples, as signal 0 has, not 90");
    }
    const std::vector<std::vector<double>> same = {support::Sine(100, 3.0), support::Sine(100, 5.0)};
    std::vector<emd::ModeFacts> tooFewFacts(7);
    emd::PaddedModes out{modes, residues, counts, 4};
    out.facts = tooFewFacts;
    EXPECT_THROW(emd::DecomposeManyInto(Spans(same), std::nullopt, options, out), std::invalid_argument);
}

TEST(DecomposeMany, NamesTheSignalAtFaultBeforeAnyWork)
{
    const std::vector<std::vector<double>> signals = {std::vector<double>(10, 1.0),
                                                      std::vector<double>(10, 2.0),
                                                      std::vector<double>(12, 3.0)};
    std::vector<double> x(10);
    for (std::size_t i = 0; i < x.size(); ++i)
        x[i] = static_cast<double>(i);
    int calls = 0;
    const emd::Progress count = [&](std::size_t, std::size_t) {
        ++calls;
        return true;
    };
    try {
        emd::DecomposeMany(Spans(signals), Span<const double>(x), {}, {}, count);
        ADD_FAILURE() << "no exception";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "signal 2: x must have as many samples as y (12), not 10");
    }
    const std::vector<std::vector<double>> tooShort = {std::vector<double>(10, 1.0), {1.0, 2.0}};
    try {
        emd::EemdMany(Spans(tooShort), std::nullopt, {}, {}, count);
        ADD_FAILURE() << "no exception";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "signal 1: y must have at least 3 samples, got 2");
    }
    EXPECT_EQ(calls, 0);
}

TEST(DecomposeMany, ReportsEachSignalInOrderAndStopsWhenAsked)
{
    const std::vector<std::vector<double>> signals(12, FirstDefaultSignal(300).y);
    std::vector<std::size_t> done;
    emd::DecomposeMany(Spans(signals), std::nullopt, {}, Threads(3), [&](std::size_t d, std::size_t total) {
        EXPECT_EQ(total, 12u);
        done.push_back(d);
        return true;
    });
    ASSERT_EQ(done.size(), 12u);
    for (std::size_t i = 0; i < done.size(); ++i)
        EXPECT_EQ(done[i], i + 1);

    std::size_t calls = 0;
    EXPECT_THROW(emd::DecomposeMany(Spans(signals), std::nullopt, {}, Threads(2),
                                    [&](std::size_t d, std::size_t) {
                                        ++calls;
                                        return d < 4;
                                    }),
                 emd::Cancelled);
    EXPECT_EQ(calls, 4u);
}

} // namespace
