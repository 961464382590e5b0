// What masked sifting and multivariate EMD cost against the plain sifting
// they are made of, measured side by side in the same run.
//
// Every sifting takes exactly 10 passes (the fixed-pass rule), so that the
// work compares pass for pass, and one mode is taken (its masks, or its
// directions, and nothing after). Each benchmark times the method and the
// plain sifting of one channel's mode alternately, iteration by iteration,
// and reports (the masks given, so that no first plain sifting is timed: an
// estimated mask costs one plain decomposition more, whatever the phases):
//   masked: "times_plain" = masked mode / plain mode (the sifting of the
//     signal plus one phase's mask), against "budget" = phases * 1.1 (the
//     phases' siftings plus 10 %);
//   multivariate: "plain_per_pass" = one multivariate pass / one plain pass
//     of one channel's length, against "budget" = D / 2 per channel, D * C / 2
//     in all ("per_channel" divides by C).
// All on one thread, so that the ratio is one of work.
#include <emd/Decompose.h>
#include <emd/Masked.h>
#include <emd/Multivariate.h>

#include "testing/support/DefaultSignal.h"
#include "testing/support/Signals.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <ctime>
#include <utility>
#include <vector>

namespace {

const std::size_t kPasses = 10;

emd::SiftOptions TenPassesOneMode()
{
    emd::SiftOptions o;
    o.stop = emd::StopRule::FixedPasses;
    o.fixedPasses = kPasses;
    o.modes = 1;
    return o;
}

// This thread's processor time in seconds: on a machine shared with other
// work, the wall clock counts the time others take too. Both sides run on
// the calling thread (one thread starts no other).
double ThreadSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// Runs method() and plain() one after the other in every iteration, and
// returns the processor time each took in all. Each runs once untimed just
// before it is timed: the memory one side frees goes back to the system, and
// the other would otherwise pay its page faults afresh (a plain sifting after
// a multivariate one took 1.7 times as long as one after another).
template <typename Method, typename Plain>
std::pair<double, double> TimeSideBySide(benchmark::State& state, Method method, Plain plain)
{
    double methodTime = 0.0;
    double plainTime = 0.0;
    for (auto _ : state) {
        method();
        const double start = ThreadSeconds();
        method();
        const double middle = ThreadSeconds();
        plain();
        const double plainStart = ThreadSeconds();
        plain();
        methodTime += middle - start;
        plainTime += ThreadSeconds() - plainStart;
    }
    return {methodTime, plainTime};
}

// The window's default signal of n samples with noise of its own for each
// channel: a knot every few samples in every channel and every projection,
// so that a multivariate envelope and a plain one cost alike.
std::vector<double> Signal(std::size_t n, unsigned channel)
{
    std::vector<double> y = FirstDefaultSignal(static_cast<int>(n)).y;
    const std::vector<double> noise = support::Noise(n, channel + 1);
    for (std::size_t i = 0; i < n; ++i)
        y[i] = y[i] + 1000.0 * noise[i];
    return y;
}

// Arguments: samples, phases.
void BM_MaskedModeAgainstPlain(benchmark::State& state)
{
    const auto n = static_cast<std::size_t>(state.range(0));
    const auto phases = static_cast<std::size_t>(state.range(1));
    const std::vector<double> y = Signal(n, 0);
    emd::MaskOptions masked;
    masked.frequencySource = emd::MaskFrequencies::Given;
    masked.frequencies = {0.4};
    masked.amplitudeScale = emd::MaskAmplitudes::Absolute;
    masked.amplitudes = {1000.0};
    masked.phases = phases;
    masked.threads = 1;
    masked.sifting = TenPassesOneMode();
    // The plain sifting is of the signal with the mask of phase 0 added: a
    // component of the same knots as each phase sifts.
    const emd::MaskedDecomposition once = emd::MaskSift(y, std::nullopt, masked);
    std::vector<double> withMask(n);
    const double amplitude = once.masks.at(0).amplitude;
    for (std::size_t i = 0; i < n; ++i)
        withMask[i] = y[i] + amplitude * std::sin(2.0 * 3.141592653589793 * 0.4 * static_cast<double>(i));
    const auto [maskedTime, plainTime] = TimeSideBySide(
        state,
        [&] { benchmark::DoNotOptimize(emd::MaskSift(y, std::nullopt, masked).decomposition.modes.data()); },
        [&] { benchmark::DoNotOptimize(emd::Decompose(withMask, std::nullopt, masked.sifting).modes.data()); });
    state.counters["times_plain"] = maskedTime / plainTime;
    state.counters["budget"] = static_cast<double>(phases) * 1.1;
    state.counters["plain_ms"] = 1e3 * plainTime / static_cast<double>(state.iterations());
}
BENCHMARK(BM_MaskedModeAgainstPlain)
    ->ArgNames({"n", "phases"})
    ->Args({2000, 2})
    ->Args({20000, 2})
    ->Args({20000, 4})
    ->Args({200000, 2})
    ->Unit(benchmark::kMillisecond);

// Arguments: samples, channels, directions.
void BM_MultivariatePassAgainstPlain(benchmark::State& state)
{
    const auto n = static_cast<std::size_t>(state.range(0));
    const auto channels = static_cast<std::size_t>(state.range(1));
    const auto directions = static_cast<std::size_t>(state.range(2));
    std::vector<std::vector<double>> data;
    for (std::size_t c = 0; c < channels; ++c)
        data.push_back(Signal(n, static_cast<unsigned>(c)));
    std::vector<emd::Span<const double>> spans(data.begin(), data.end());
    emd::MemdOptions o;
    o.directions = directions;
    o.threads = 1;
    o.sifting = TenPassesOneMode();
    const auto [multivariateTime, plainTime] = TimeSideBySide(
        state, [&] { benchmark::DoNotOptimize(emd::Memd(spans, std::nullopt, o).modes.data()); },
        [&] { benchmark::DoNotOptimize(emd::Decompose(data[0], std::nullopt, o.sifting).modes.data()); });
    const double ratio = multivariateTime / plainTime;
    state.counters["plain_per_pass"] = ratio;
    state.counters["per_channel"] = ratio / static_cast<double>(channels);
    state.counters["budget_per_channel"] = static_cast<double>(directions) / 2.0;
}
BENCHMARK(BM_MultivariatePassAgainstPlain)
    ->ArgNames({"n", "C", "D"})
    ->Args({2000, 1, 2})
    ->Args({20000, 1, 2})
    ->Args({20000, 2, 16})
    ->Args({20000, 2, 64})
    ->Args({20000, 3, 64})
    ->Args({20000, 6, 64})
    ->Unit(benchmark::kMillisecond);

} // namespace
