// What the Hilbert half costs beside the decomposition it follows, on the
// window's test signal at a million samples. Each iteration decomposes the
// signal and then runs the step being measured, so that the two alternate
// and meet the same moments of a busy machine; "share_pct" is the step's
// time as a percentage of the decomposition's.
//
// A decomposition writes about 8 bytes per sample and mode; the Hilbert step
// writes 24 (amplitude, phase and frequency), and memory that is new to the
// process costs far more to write the first time than ever after (the system
// faults it in and zeroes it; on a virtual machine a fault costs tens of
// microseconds). The C library's allocator hands large blocks back to the
// system when they are freed, so fresh result vectors are new memory in
// every iteration; arrays the caller keeps are not.
#include <emd/Decompose.h>
#include <emd/Hilbert.h>
#include <emd/HilbertSpectrum.h>
#include "testing/support/DefaultSignal.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <vector>

namespace {

constexpr int kSamples = 1000000;

double SecondsOf(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Runs decompose and then step in every iteration; the iteration's time is
// the step's.
void TimeBesideDecomposition(benchmark::State& state, const std::function<void()>& decompose,
                             const std::function<void()>& step)
{
    double decomposing = 0.0;
    double stepping = 0.0;
    for (auto _ : state) {
        decomposing += SecondsOf(decompose);
        const double seconds = SecondsOf(step);
        stepping += seconds;
        state.SetIterationTime(seconds);
    }
    state.counters["decompose_ms"] =
        1e3 * decomposing / static_cast<double>(state.iterations());
    state.counters["share_pct"] = 100.0 * stepping / decomposing;
}

const SampledSignal& Signal()
{
    static const SampledSignal signal = FirstDefaultSignal(kSamples);
    return signal;
}

emd::Decomposition DecomposeSignal(std::size_t maxModes = emd::kDefaultMaxModes)
{
    emd::SiftOptions options;
    options.maxModes = maxModes;
    return emd::Decompose(Signal().y, emd::Span<const double>(Signal().x), options);
}

// Every mode's amplitude, phase and frequency after a decomposition of 10
// modes, by the method given (0 Hilbert, 1 normalised, 2 quadrature), into
// fresh result vectors (Instantaneous, second argument 0) or into arrays and
// a workspace the caller keeps from call to call (InstantaneousInto, 1).
void BM_HilbertStepOfTenModes(benchmark::State& state)
{
    emd::InstantaneousOptions options;
    options.method = static_cast<emd::FrequencyMethod>(state.range(0));
    const bool kept = state.range(1) == 1;
    const auto x = emd::Span<const double>(Signal().x);
    emd::Decomposition d;
    emd::InstantaneousWorkspace workspace;
    std::vector<double> amplitude, phase, frequency;
    const auto intoKept = [&] {
        amplitude.resize(d.modes.size());
        phase.resize(d.modes.size());
        frequency.resize(d.modes.size());
        emd::InstantaneousInto(d.modes, d.samples, x, {amplitude, phase, frequency}, workspace, options);
    };
    if (kept) {
        // Once before the timing, as a caller that keeps them has done: the
        // arrays' first zeros fault their pages in one by one, which the
        // few timed rounds would otherwise share.
        d = DecomposeSignal(10);
        intoKept();
    }
    TimeBesideDecomposition(
        state, [&] { d = DecomposeSignal(10); },
        [&] {
            if (kept) {
                intoKept();
                benchmark::DoNotOptimize(frequency.data());
            } else {
                const emd::InstantaneousResult r = emd::Instantaneous(d, x, options);
                benchmark::DoNotOptimize(r.frequency.data());
            }
        });
    state.counters["modes"] = static_cast<double>(d.modeCount);
}
BENCHMARK(BM_HilbertStepOfTenModes)->ArgsProduct({{0, 1, 2}, {0, 1}})->Iterations(3)->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The spectrum of 10 modes from their attributes, against the decomposition
// that stops at 10 modes: sparse with one time bin per sample (0), dense
// with 1000 time bins (1), logarithmic frequency bins and one time bin per
// sample, sparse (2), and the marginal spectrum (3).
void BM_SpectrumOfTenModes(benchmark::State& state)
{
    const auto x = emd::Span<const double>(Signal().x);
    emd::SpectrumOptions options;
    options.sparse = state.range(0) == 0 || state.range(0) == 2;
    if (state.range(0) == 1)
        options.timeBins.count = 1000;
    options.frequencies.logarithmic = state.range(0) == 2;
    emd::Decomposition d;
    emd::InstantaneousResult attributes;
    TimeBesideDecomposition(
        state,
        [&] {
            d = DecomposeSignal(10);
            attributes = emd::Instantaneous(d, x);
        },
        [&] {
            if (state.range(0) == 3) {
                const emd::MarginalResult m = emd::MarginalSpectrum(attributes, x, options);
                benchmark::DoNotOptimize(m.values.data());
            } else {
                const emd::SpectrumResult s = emd::HilbertHuang(attributes, x, options);
                benchmark::DoNotOptimize(s.cells.value.data());
                benchmark::DoNotOptimize(s.values.data());
            }
        });
}
BENCHMARK(BM_SpectrumOfTenModes)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Iterations(3)->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// One mode's Hilbert step at lengths of small factors and at a prime: FFTW
// is O(N log N) for any length, with a larger constant where a large prime
// divides it. The first call at each length plans it; these time the calls
// after, into arrays and a workspace kept from call to call: the work alone.
void BM_HilbertStepOfOneMode(benchmark::State& state)
{
    const auto n = static_cast<std::size_t>(state.range(0));
    std::vector<double> mode(n);
    for (std::size_t i = 0; i < n; ++i)
        mode[i] = std::sin(0.05 * static_cast<double>(i) + 1e-7 * static_cast<double>(i * i) / 1e3);
    emd::InstantaneousOptions options;
    options.threads = 1;
    emd::InstantaneousWorkspace workspace;
    std::vector<double> amplitude(n), phase(n), frequency(n);
    for (auto _ : state) {
        emd::InstantaneousInto(mode, n, std::nullopt, {amplitude, phase, frequency}, workspace, options);
        benchmark::DoNotOptimize(phase.data());
    }
}
BENCHMARK(BM_HilbertStepOfOneMode)->Arg(1000000)->Arg(1048576)->Arg(999983)->Arg(65536)->Arg(65537)
    ->Unit(benchmark::kMillisecond);

} // namespace
