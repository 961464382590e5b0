// How long the engine and the test signal take on the sizes a person meets,
// and how the cost of a sifting pass grows with the sample count.
#include <emd/Hht.h>
#include <emd/TestSignal.h>
#include "testing/support/DefaultSignal.h"
#include "testing/support/Signals.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

using Samples = SampledSignal;

// Decomposes s as the window's Calculate does, once per iteration.
void DecomposeAsTheWindowDoes(benchmark::State& state, Samples& s, double threshold = 0.0015)
{
    int modes = 0;
    for (auto _ : state) {
        HHT hht(static_cast<int>(s.y.size()), s.x.data(), s.y.data(), 2, threshold);
        hht.Decompose();
        modes = hht.ModesQty;
    }
    state.counters["modes"] = modes;
}

// The window's signal at its own 2000 samples and at longer records: each
// iteration constructs an HHT, so that the cost of its working memory, new
// or kept by the allocator from the iteration before, is part of the time.
void BM_DecomposeDefaultSignal(benchmark::State& state)
{
    Samples s = FirstDefaultSignal(static_cast<int>(state.range(0)));
    DecomposeAsTheWindowDoes(state, s);
}
BENCHMARK(BM_DecomposeDefaultSignal)->Arg(2000)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The signal of n samples at the window's step with one sine of 50 periods:
// few knots, so the per-sample work dominates where the window's signal is
// dominated by its knots.
Samples PureSine(int n)
{
    return support::AtSteps(support::Sine(static_cast<std::size_t>(n), 50.0));
}

void ReportPerSamplePass(benchmark::State& state, int n, int passes)
{
    state.counters["ns_per_sample_pass"] = benchmark::Counter(
        static_cast<double>(n) * passes * 1e-9,
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The first mode alone, with threshold 0: no pass ever satisfies the stop
// rule, so the mode takes exactly MaxSiftIter + 1 passes. The first mode is
// the densest in knots and dominates long records. Reported per sample and
// pass, which should stay flat as the sample count grows.
void SiftFirstMode(benchmark::State& state, Samples& s)
{
    const int n = static_cast<int>(s.y.size());
    int passes = 0;
    for (auto _ : state) {
        HHT hht(n, s.x.data(), s.y.data(), 2, 0.0);
        passes = hht.MaxSiftIter + 1;
        std::copy(s.y.begin(), s.y.end(), hht.Residue);
        hht.SiftMode();
        benchmark::DoNotOptimize(hht.Modes[0][n / 2]);
    }
    ReportPerSamplePass(state, n, passes);
}

void BM_SiftPassPerSample(benchmark::State& state)
{
    Samples s = FirstDefaultSignal(static_cast<int>(state.range(0)));
    SiftFirstMode(state, s);
}
BENCHMARK(BM_SiftPassPerSample)->Arg(2000)->Arg(20000)->Arg(100000)->Arg(1000000)
    ->Unit(benchmark::kMillisecond);

void BM_SiftPassPerSamplePureSine(benchmark::State& state)
{
    Samples s = PureSine(static_cast<int>(state.range(0)));
    SiftFirstMode(state, s);
}
BENCHMARK(BM_SiftPassPerSamplePureSine)->Arg(2000)->Arg(20000)->Arg(100000)->Arg(1000000)
    ->Unit(benchmark::kMillisecond);

// The whole decomposition with threshold 0: every mode takes 101 passes, and
// the later modes, with few knots, weigh as much as the first. Per sample and
// pass over all modes.
void BM_FixedPassDecomposition(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    Samples s = FirstDefaultSignal(n);
    int passes = 0;
    for (auto _ : state) {
        HHT hht(n, s.x.data(), s.y.data(), 2, 0.0);
        hht.Decompose();
        passes = hht.ModesQty * (hht.MaxSiftIter + 1);
        state.counters["modes"] = hht.ModesQty;
    }
    ReportPerSamplePass(state, n, passes);
}
BENCHMARK(BM_FixedPassDecomposition)->Arg(2000)->Arg(20000)->Arg(100000)->Arg(1000000)
    ->Unit(benchmark::kMillisecond);

// The most work a 2000-sample decomposition can be made to do: a zigzag one
// unit in the last place high, decomposed with threshold 0, so that every
// mode runs the full 101 passes, and the rounding noise left in the residue
// keeps reversing its slope until all 100 modes are taken. (Values near 1e200
// did the same with the window's threshold while their energy sums
// overflowed, which made every ratio NaN; the sums are now rescaled.)
void BM_DecomposeWorstCase(benchmark::State& state)
{
    Samples s = support::AtSteps(support::Zigzag(2000, 1.0, 1.0 + 0x1p-52));
    DecomposeAsTheWindowDoes(state, s, 0.0);
}
BENCHMARK(BM_DecomposeWorstCase)->Unit(benchmark::kMillisecond);

// Values near 1e200, whose energy sums overflow in every pass and are summed
// again at a smaller scale.
void BM_DecomposeHugeAmplitudes(benchmark::State& state)
{
    Samples s = FirstDefaultSignal();
    for (double& v : s.y)
        v *= 1e200;
    DecomposeAsTheWindowDoes(state, s);
}
BENCHMARK(BM_DecomposeHugeAmplitudes)->Unit(benchmark::kMillisecond);

void BM_GenerateTestSignal(benchmark::State& state)
{
    std::vector<double> x(2000), y(2000);
    for (auto _ : state) {
        GenerateTestSignal(kDefaultComponents.data(), 2000, x.data(), y.data());
        benchmark::DoNotOptimize(y.data());
    }
}
BENCHMARK(BM_GenerateTestSignal)->Unit(benchmark::kMicrosecond);

} // namespace
