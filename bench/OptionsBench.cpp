// What each sifting option costs per sample and pass, against the window's
// rules, one option changed at a time. Every run sifts the first mode of the
// window's default signal through exactly 101 passes (each stop rule is given
// a parameter it never meets), so that the times compare pass for pass.
#include <emd/Decompose.h>
#include "testing/support/DefaultSignal.h"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>

namespace {

const std::size_t kPasses = 101;

// The window's rules, sifting one mode through all its passes.
emd::SiftOptions AllPasses()
{
    emd::SiftOptions o = emd::WindowOptions();
    o.threshold = 0.0;
    o.maxPasses = kPasses;
    o.modes = 1;
    return o;
}

void SiftFirstMode(benchmark::State& state, emd::SiftOptions options)
{
    const int n = static_cast<int>(state.range(0));
    const SampledSignal s = FirstDefaultSignal(n);
    std::size_t passes = 0;
    for (auto _ : state) {
        const emd::Decomposition d = emd::Decompose(s.y, emd::Span<const double>(s.x), options);
        passes = d.facts.at(0).passes;
        benchmark::DoNotOptimize(d.modes.data());
    }
    if (passes != kPasses)
        state.SkipWithError(("took " + std::to_string(passes) + " passes").c_str());
    state.counters["ns_per_sample_pass"] = benchmark::Counter(
        static_cast<double>(n) * static_cast<double>(passes) * 1e-9,
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_Window(benchmark::State& state)
{
    SiftFirstMode(state, AllPasses());
}

void BM_StandardDeviation(benchmark::State& state)
{
    emd::SiftOptions o = AllPasses();
    o.stop = emd::StopRule::StandardDeviation;
    o.sd = 0.0;
    SiftFirstMode(state, o);
}

void BM_SNumber(benchmark::State& state)
{
    emd::SiftOptions o = AllPasses();
    o.stop = emd::StopRule::SNumber;
    o.sNumber = 1000;
    SiftFirstMode(state, o);
}

void BM_FixedPasses(benchmark::State& state)
{
    emd::SiftOptions o = AllPasses();
    o.stop = emd::StopRule::FixedPasses;
    o.fixedPasses = kPasses;
    SiftFirstMode(state, o);
}

void BM_Rilling(benchmark::State& state)
{
    emd::SiftOptions o = AllPasses();
    o.stop = emd::StopRule::Rilling;
    o.rilling = {0.0, 0.0, 0.0};
    SiftFirstMode(state, o);
}

void BM_MirrorEnds(benchmark::State& state)
{
    emd::SiftOptions o = AllPasses();
    o.ends = emd::Ends::Mirror;
    SiftFirstMode(state, o);
}

void BM_ExtrapolatedEnds(benchmark::State& state)
{
    emd::SiftOptions o = AllPasses();
    o.ends = emd::Ends::Extrapolate;
    SiftFirstMode(state, o);
}

void BM_NotAKnot(benchmark::State& state)
{
    emd::SiftOptions o = AllPasses();
    o.spline = emd::EnvelopeSpline::NotAKnot;
    SiftFirstMode(state, o);
}

void BM_CentrePlateaus(benchmark::State& state)
{
    emd::SiftOptions o = AllPasses();
    o.plateaus = emd::Plateaus::Centre;
    SiftFirstMode(state, o);
}

void BM_RelativeFlatStep(benchmark::State& state)
{
    emd::SiftOptions o = AllPasses();
    o.flatStep = emd::FlatStep::Relative;
    SiftFirstMode(state, o);
}

// The library's defaults (mirrored ends, relative flat step) and libeemd's
// preset, whose S-number is given an S it never meets.
void BM_LibraryDefaults(benchmark::State& state)
{
    emd::SiftOptions o;
    o.threshold = 0.0;
    o.maxPasses = kPasses;
    o.modes = 1;
    SiftFirstMode(state, o);
}

void BM_Libeemd(benchmark::State& state)
{
    emd::SiftOptions o = emd::LibeemdOptions(static_cast<std::size_t>(state.range(0)));
    o.sNumber = 1000;
    o.maxPasses = kPasses;
    o.modes = 1;
    SiftFirstMode(state, o);
}

#define EMD_OPTION_BENCHMARK(name) \
    BENCHMARK(name)->Arg(2000)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond)

EMD_OPTION_BENCHMARK(BM_Window);
EMD_OPTION_BENCHMARK(BM_StandardDeviation);
EMD_OPTION_BENCHMARK(BM_SNumber);
EMD_OPTION_BENCHMARK(BM_FixedPasses);
EMD_OPTION_BENCHMARK(BM_Rilling);
EMD_OPTION_BENCHMARK(BM_MirrorEnds);
EMD_OPTION_BENCHMARK(BM_ExtrapolatedEnds);
EMD_OPTION_BENCHMARK(BM_NotAKnot);
EMD_OPTION_BENCHMARK(BM_CentrePlateaus);
EMD_OPTION_BENCHMARK(BM_RelativeFlatStep);
EMD_OPTION_BENCHMARK(BM_LibraryDefaults);
EMD_OPTION_BENCHMARK(BM_Libeemd);

} // namespace
