// emd::Instantaneous: the modes shared among threads, each mode computed
// whole by one of them, in the arrays of a workspace.
#include <emd/Errors.h>
#include <emd/Hilbert.h>
#include <emd/OptionTable.h>

#include "engine/core/FreshMemory.h"
#include "engine/parallel/SharedWork.h"
#include "spectral/InputChecks.h"
#include "spectral/ModeAttributes.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <string>
#include <vector>

namespace emd {

namespace detail {

// One ModeAttributes per thread of a call, kept between calls.
struct InstantaneousSlots {
    std::vector<std::unique_ptr<ModeAttributes>> threads;

    static InstantaneousSlots& Of(InstantaneousWorkspace& workspace) { return *workspace.slots_; }

    // Room for `count` threads, made on the calling thread before they start.
    void Prepare(std::size_t count)
    {
        if (threads.size() < count)
            threads.resize(count);
    }

    // Thread `worker`'s attributes for the method and length, made anew only
    // where they differ from the last call's.
    ModeAttributes& For(std::size_t worker, FrequencyMethod method, std::size_t n)
    {
        std::unique_ptr<ModeAttributes>& slot = threads[worker];
        if (!slot || slot->Method() != method || slot->Length() != n) {
            slot.reset();
            slot = std::make_unique<ModeAttributes>(method, n);
        }
        return *slot;
    }
};

} // namespace detail

namespace {

void CheckRows(const InstantaneousRows& out, std::size_t values)
{
    if (out.amplitude.size() != values || out.phase.size() != values || out.frequency.size() != values)
        throw std::invalid_argument("out must hold " + std::to_string(values) +
                                    " values (one per sample of every mode) in each of amplitude, "
                                    "phase and frequency");
}

// The attributes of every mode into out, whose rows hold as many values as
// modes, checked.
void ComputeInto(Span<const double> modes, std::size_t samples, std::size_t modeCount, double step,
                 const InstantaneousRows& out, InstantaneousWorkspace& workspace,
                 const InstantaneousOptions& options)
{
    detail::InstantaneousSlots& slots = detail::InstantaneousSlots::Of(workspace);
    if (options.threads == std::size_t{0})
        throw InvalidOption("threads", "at least 1", "0");
    const std::size_t threads = detail::SharedThreadCount(options.threads, modeCount, modes.size());
    slots.Prepare(threads);

    // Whichever thread takes a mode, the mode's values are computed the same
    // way from the same input, so the thread count changes no bit.
    std::atomic<std::size_t> next{0};
    // Which modes' amplitudes overflowed, so that the error names the first
    // of them whichever thread found it.
    std::vector<char> overflowed(modeCount, 0);
    const auto work = [&](int worker) {
        detail::ModeAttributes& attributes =
            slots.For(static_cast<std::size_t>(worker), options.method, samples);
        for (std::size_t k = next++; k < modeCount; k = next++) {
            const std::size_t row = k * samples;
            overflowed[k] = !attributes.Compute(modes.data() + row, step, out.amplitude.data() + row,
                                                out.phase.data() + row, out.frequency.data() + row);
        }
    };
    detail::RunShared(threads, work);
    const auto first = std::find(overflowed.begin(), overflowed.end(), 1);
    if (first != overflowed.end())
        throw Overflow("the instantaneous amplitude of mode " + std::to_string(first - overflowed.begin()) +
                       " is beyond the largest double (about 1.8e308); scale the modes down");
}

} // namespace

InstantaneousWorkspace::InstantaneousWorkspace() : slots_(std::make_unique<detail::InstantaneousSlots>()) {}
InstantaneousWorkspace::~InstantaneousWorkspace() = default;
InstantaneousWorkspace::InstantaneousWorkspace(InstantaneousWorkspace&&) noexcept = default;
InstantaneousWorkspace& InstantaneousWorkspace::operator=(InstantaneousWorkspace&&) noexcept = default;

void InstantaneousInto(Span<const double> modes, std::size_t samples,
                       std::optional<Span<const double>> x, const InstantaneousRows& out,
                       InstantaneousWorkspace& workspace, const InstantaneousOptions& options)
{
    const std::size_t modeCount = detail::CheckModes(modes, samples);
    const double step = detail::UniformStep(x, samples);
    CheckRows(out, modes.size());
    for (const Span<double>& row : {out.amplitude, out.phase, out.frequency})
        detail::PrepareFreshMemory(row.data(), row.size() * sizeof(double));
    ComputeInto(modes, samples, modeCount, step, out, workspace, options);
}

InstantaneousResult Instantaneous(Span<const double> modes, std::size_t samples,
                                  std::optional<Span<const double>> x,
                                  const InstantaneousOptions& options,
                                  InstantaneousWorkspace& workspace)
{
    const std::size_t modeCount = detail::CheckModes(modes, samples);
    const double step = detail::UniformStep(x, samples);

    InstantaneousResult result;
    result.samples = samples;
    result.modeCount = modeCount;
    result.amplitude = detail::FreshZeros(modes.size());
    result.phase = detail::FreshZeros(modes.size());
    result.frequency = detail::FreshZeros(modes.size());
    ComputeInto(modes, samples, modeCount, step, {result.amplitude, result.phase, result.frequency},
                workspace, options);
    return result;
}

InstantaneousResult Instantaneous(Span<const double> modes, std::size_t samples,
                                  std::optional<Span<const double>> x,
                                  const InstantaneousOptions& options)
{
    InstantaneousWorkspace workspace;
    return Instantaneous(modes, samples, x, options, workspace);
}

InstantaneousResult Instantaneous(const Decomposition& decomposition,
                                  std::optional<Span<const double>> x,
                                  const InstantaneousOptions& options)
{
    return Instantaneous(decomposition.modes, decomposition.samples, x, options);
}

} // namespace emd
