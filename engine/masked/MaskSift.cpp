// Masked sifting and iterated masking (emd/Masked.h): each masked mode's
// phases sifted on the worker pool by the one sifting loop, summed in phase
// order on the calling thread; the modes after the masked ones by
// Decompose's own loop.
#include <emd/Masked.h>

#include "engine/core/Checks.h"
#include "engine/core/Cycles.h"
#include "engine/core/DecomposeWith.h"
#include "engine/core/PowerOfTwo.h"
#include "engine/core/SiftLoop.h"
#include "engine/ensemble/EnsemblePlan.h"
#include "engine/masked/MaskPlan.h"
#include "engine/parallel/MemberOrder.h"
#include "engine/parallel/WorkerPool.h"

#include <emd/Errors.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace emd {

using namespace detail;

namespace {

// The masks a run starts from, in the signal's units: estimated from a first
// plain sifting where the options ask for one.
struct StartingMasks {
    std::vector<double> frequencies;
    std::vector<double> amplitudes;
    std::vector<double> amplitudeFactors; // amplitudes[k] of the options, for re-estimates
};

// Fixes the masks before the run takes its first mode. Estimated frequencies and Mode amplitudes
// need the modes of a plain sifting of y, done here in the run's own sifter; Given frequencies
// with another amplitude scale skip it. Frequencies, amplitudes and factors come out with one
// entry per mask, in the units of x and y, so RunMaskSift must scale the amplitudes when it scales
// the residue.
StartingMasks Masks(Span<const double> y, Span<const double> x, const MaskOptions& o, Sifter& sifter,
                    const Progress& progress, std::size_t total)
{
    const bool given = o.frequencySource == MaskFrequencies::Given;
    Decomposition first;
    if (!given || o.amplitudeScale == MaskAmplitudes::Mode) {
        // The first plain sifting finishes none of the run's modes.
        ProgressMonitor monitor(progress, total, ProgressMonitor::Counts::None);
        first = DecomposeWith(sifter, y, x, o.sifting, progress ? &monitor : nullptr);
    }
    std::size_t count = o.frequencies.size();
    // No more masks than the first sifting found modes: with masks = 6 and 4 modes, 4 masks are
    // made, and later modes are sifted plainly.
    if (!given)
        count = std::min(o.masks.value_or(first.modeCount), first.modeCount);
    StartingMasks masks;
    for (std::size_t k = 0; k < count; ++k) {
        double f = 0.0;
        if (given)
            f = o.frequencies[k];
        else if (o.frequencySource == MaskFrequencies::ZeroCrossings)
            f = o.frequencyFactor * ZeroCrossingFrequency(first.Mode(k), x);
        else
            f = o.frequencyFactor * MeanFrequency(first.Mode(k), x);
        const double factor = o.amplitudes.size() == 1 ? o.amplitudes[0] : o.amplitudes[k];
        double scale = 1.0;
        if (o.amplitudeScale == MaskAmplitudes::Signal)
            scale = StandardDeviation(y.data(), y.size());
        else if (o.amplitudeScale == MaskAmplitudes::Mode)
            scale = k < first.modeCount ? MeanAmplitude(first.Mode(k), x) : 0.0;
        masks.frequencies.push_back(f);
        masks.amplitudes.push_back(factor * scale);
        masks.amplitudeFactors.push_back(factor);
    }
    return masks;
}

// A mask whose turns over the record, f * (x[N-1] - x[0]), are not finite
// has no values.
bool Usable(double frequency, double amplitude, Span<const double> x)
{
    // A NaN fails the comparisons, so it counts as unusable too.
    return frequency > 0.0 && std::isfinite(frequency * (x[x.size() - 1] - x[0])) && amplitude > 0.0 &&
           std::isfinite(amplitude);
}

// One phase's sifting, from the thread that sifts it to the fold.
struct PhaseSlot {
    std::vector<double> mode;
    std::size_t passes = 0;
};

// The masked modes of one run: the workers' sifting workspaces and
// components, the phases' slots, and the mask's sines and cosines. Worker 0
// sifts in the run's own workspace, which the run leaves alone meanwhile:
// fresh memory costs a page fault a page, as much as a short sifting.
class MaskedModes {
public:
    // threads must be at least 1, and shared must outlive this object. Several threads get up to
    // two slots each, so a finished phase can wait for its turn in the fold; a single thread needs
    // one slot, as each phase is folded before the next is sifted.
    MaskedModes(Span<const double> x, std::size_t phases, std::size_t threads, Sifter& shared)
        : x_(x), n_(x.size()), phases_(phases), sines_(n_), cosines_(n_), sum_(n_),
          slots_(threads > 1 ? std::min(phases, 2 * threads) : 1)
    {
        if (threads > 1)
            pool_ = std::make_unique<WorkerPool>(static_cast<int>(threads));
        sifters_.push_back(&shared);
        for (std::size_t t = 1; t < threads; ++t) {
            own_.push_back(std::make_unique<Sifter>(n_));
            sifters_.push_back(own_.back().get());
        }
        for (std::size_t t = 0; t < threads; ++t)
            components_.emplace_back(n_);
        // A single thread folds from the sifter's own memory, so its slot holds only the pass
        // count.
        for (PhaseSlot& slot : slots_)
            slot.mode.resize(threads > 1 ? n_ : 0);
        // Phase p is shifted by p/P of a turn. With 4 phases the cosines are 1, 0, -1, 0 and the
        // sines 0, 1, 0, -1, so the four masks add up to zero.
        for (std::size_t p = 0; p < phases; ++p) {
            double s = 0.0;
            double c = 0.0;
            SinCosCycles(static_cast<double>(p) / static_cast<double>(phases), s, c);
            phaseCosines_.push_back(c);
            phaseSines_.push_back(s);
        }
    }

    // Mode k of residue with the mask (f, a) into mode; the passes of its
    // phases, summed. proceed(phases folded) may cancel.
    std::size_t Sift(const double* residue, double f, double a, const SiftOptions& options, double* mode,
                     const std::function<bool(std::size_t)>& proceed)
    {
        // The mask's sine and cosine are computed once per call; each phase then gets its shifted
        // mask from them by sin(t + q) = sin t cos q + cos t sin q.
        SinCosOfTurns(f, x_.data(), n_, sines_.data(), cosines_.data());
        std::size_t passes = 0;
        MemberRun run;
        run.Members = phases_;
        run.Slots = slots_.size();
        // Each worker writes only its own component and sifter, and slot s; residue, sines_ and
        // cosines_ are only read, so phases can run at the same time.
        run.Compute = [&](std::size_t p, std::size_t s, int worker) {
            const auto w = static_cast<std::size_t>(worker);
            Sifter& sifter = *sifters_[w];
            double* component = components_[w].data();
            const double cp = phaseCosines_[p];
            const double sp = phaseSines_[p];
            for (std::size_t i = 0; i < n_; ++i)
                component[i] = residue[i] + a * (sines_[i] * cp + cosines_[i] * sp);
            slots_[s].passes = sifter.SiftMode(x_.data(), n_, component, options).passes;
            // One thread folds each phase before the next: straight from
            // its workspace.
            if (pool_)
                std::copy(sifter.H(), sifter.H() + n_, slots_[s].mode.begin());
        };
        // The sum in phase order, the last phase's addition and the division
        // by P in one step.
        run.Fold = [&](std::size_t p, std::size_t s) {
            const double* sifted = pool_ ? slots_[s].mode.data() : sifters_[0]->H();
            passes += slots_[s].passes;
            // The first phase overwrites sum_, which clears what the last call left. With one
            // phase this branch is not taken, and sum_ still holds the zeros of its construction.
            if (p + 1 < phases_) {
                Accumulate(sum_.data(), sifted, n_, p == 0);
                return;
            }
            const double count = static_cast<double>(phases_);
            for (std::size_t i = 0; i < n_; ++i)
                mode[i] = (sum_[i] + sifted[i]) / count;
        };
        run.Proceed = proceed;
        if (!(pool_ ? RunInMemberOrder(*pool_, run) : RunInMemberOrder(run)))
            throw Cancelled();
        return passes;
    }

private:
    Span<const double> x_;
    std::size_t n_;
    std::size_t phases_;
    std::unique_ptr<WorkerPool> pool_; // none where one thread serves
    std::vector<std::unique_ptr<Sifter>> own_;
    std::vector<Sifter*> sifters_;
    std::vector<std::vector<double>> components_;
    std::vector<double> sines_;
    std::vector<double> cosines_;
    std::vector<double> phaseCosines_;
    std::vector<double> phaseSines_;
    std::vector<double> sum_;
    std::vector<PhaseSlot> slots_;
};

// Each plain mode after the masked ones, scaled back and appended.
class ScaledRows final : public ModeSink {
public:
    ScaledRows(Decomposition& result, int exponent) : result_(result), exponent_(exponent) {}

    void TakeMode(const double* mode, std::size_t n, const ModeFacts&) override
    {
        // Kept as an offset, since the insertion may move the buffer.
        const std::size_t at = result_.modes.size();
        result_.modes.insert(result_.modes.end(), mode, mode + n);
        ScaleByPowerOfTwo(result_.modes.data() + at, n, exponent_);
        ++result_.modeCount;
    }

private:
    Decomposition& result_;
    int exponent_;
};

} // namespace

namespace detail {

// Takes the masked modes off the residue one by one, then lets the sifter take the rest plainly
// from what remains. Expects input and options already checked by CheckMaskInput and
// CheckMaskOptions.
MaskedDecomposition RunMaskSift(Span<const double> y, Span<const double> x, const MaskOptions& o,
                                const MaskIteration& iteration, std::size_t threads, const Progress& progress)
{
    const std::size_t n = y.size();
    const SiftOptions& sifting = o.sifting;
    // Only frequencies the caller gave are refused here; an estimate with infinite turns is caught
    // by Usable and its mode sifted without a mask.
    for (std::size_t k = 0; k < o.frequencies.size(); ++k)
        if (!std::isfinite(o.frequencies[k] * (x[n - 1] - x[0])))
            throw InvalidOption("frequencies[" + std::to_string(k) + "]",
                                "small enough that its turns over x, frequency * (x[N-1] - x[0]), are finite",
                                NumberText(o.frequencies[k]));
    Sifter sifter(n);
    const std::size_t total = sifting.modes ? *sifting.modes : sifting.maxModes;
    const StartingMasks masks = Masks(y, x, o, sifter, progress, total);

    MaskedDecomposition out;
    Decomposition& result = out.decomposition;
    result = ResultFor(y);
    std::vector<double>& residue = result.residue;
    int exponent = 0;
    // The residue is rescaled only for relative flat steps; otherwise, or if no exponent is found,
    // exponent 0 leaves the values as they are in each later scaling.
    const bool scaled = sifting.flatStep == FlatStep::Relative && LargestExponent(residue.data(), n, exponent);
    if (!scaled)
        exponent = 0;
    ScaleByPowerOfTwo(residue.data(), n, -exponent);

    MaskedModes masked(x, o.phases, std::min(threads, o.phases), sifter);
    std::vector<double> mode(n);
    for (std::size_t k = 0; k < masks.frequencies.size(); ++k) {
        const std::size_t reversals = CountReversals(residue.data(), n, sifting.plateaus);
        // With a set number of modes only k counts; otherwise the masks also stop once the residue
        // has too few reversals or maxModes is reached. Masks left over are dropped.
        const bool done = sifting.modes ? k >= *sifting.modes
                                        : static_cast<long long>(reversals) <= sifting.minExtrema ||
                                              k >= sifting.maxModes;
        if (done)
            break;
        double f = masks.frequencies[k];
        // The masks were measured in the signal's units, while the residue is 2^-exponent times
        // the signal, so the amplitude follows it. With exponent 3 an amplitude of 8 becomes 1.
        double a = TimesPowerOfTwo(masks.amplitudes[k], -exponent);
        MaskFacts facts{0.0, 0.0, 0, 0, 0.0};
        for (;;) {
            // Taken on the first round only, since later masks are tested before they are taken
            // up. facts keeps its zeros for frequency, amplitude and iterations, which tells a
            // mode sifted without a mask from a masked one.
            if (!Usable(f, a, x)) {
                facts.passes = sifter.SiftMode(x.data(), n, residue.data(), sifting).passes;
                std::copy(sifter.H(), sifter.H() + n, mode.begin());
                break;
            }
            const auto proceed = [&](std::size_t) { return ReportProgress(progress, k, total); };
            // Overwritten each round, so the passes are those of the last round, while iterations
            // counts on. The amplitude is reported in the signal's units.
            facts = {f, TimesPowerOfTwo(a, exponent), facts.iterations + 1,
                     masked.Sift(residue.data(), f, a, sifting, mode.data(), proceed), 0.0};
            // Plain masking comes with maxIterations 1 and leaves here after its one round.
            if (facts.iterations >= iteration.maxIterations)
                break;
            const double next = o.frequencyFactor * MeanFrequency(mode, x);
            // Written so that a NaN also ends the iteration. With f = 0.10 and a tolerance of
            // 0.05, a next of 0.104 ends it (0.004 <= 0.005), and 0.11 goes on.
            if (!(next > 0.0) || std::fabs(next - f) <= iteration.tolerance * f)
                break;
            // The new amplitude is measured on the scaled mode, so it is already in the units of a
            // and needs no scaling.
            const double nextAmplitude = o.amplitudeScale == MaskAmplitudes::Mode
                                             ? masks.amplitudeFactors[k] * MeanAmplitude(mode, x)
                                             : a;
            if (!Usable(next, nextAmplitude, x))
                break;
            f = next;
            a = nextAmplitude;
        }
        facts.modeFrequency = MeanFrequency(mode, x);
        // Done before the mode is scaled back, while both are in the same units.
        for (std::size_t i = 0; i < n; ++i)
            residue[i] = residue[i] - mode[i];
        ScaleByPowerOfTwo(mode.data(), n, exponent);
        result.modes.insert(result.modes.end(), mode.begin(), mode.end());
        ++result.modeCount;
        out.masks.push_back(facts);
        if (!ReportProgress(progress, result.modeCount, total))
            throw Cancelled();
    }

    const std::size_t masksTaken = result.modeCount;
    SiftOptions rest = sifting;
    // The loop stops at k = modes at the latest, so this cannot wrap below 0.
    if (sifting.modes)
        rest.modes = *sifting.modes - masksTaken;
    // Once the masked modes fill the number asked for, nothing is left to sift, and only the
    // residue's reversals are counted.
    if (!rest.modes || *rest.modes > 0) {
        ScaledRows rows(result, exponent);
        ProgressMonitor monitor(progress, total);
        const SiftSummary summary = sifter.Decompose(x.data(), n, residue.data(), rest, rows, masksTaken,
                                                     progress ? &monitor : nullptr);
        result.residueReversals = summary.residueReversals;
    } else {
        result.residueReversals = CountReversals(residue.data(), n, sifting.plateaus);
    }
    ScaleByPowerOfTwo(residue.data(), n, exponent);
    // Scaling back can overflow although the input was finite, so the test comes after it.
    if (!AllFinite(result.modes.data(), result.modes.size()) || !AllFinite(residue.data(), n))
        throw Overflow("the masked modes of this finite signal do not fit in a double (beyond about 1.8e308)");
    return out;
}

} // namespace detail

MaskedDecomposition MaskSift(Span<const double> y, std::optional<Span<const double>> x,
                             const MaskOptions& options, const Progress& progress)
{
    std::vector<double> indices;
    const Span<const double> abscissae = CheckMaskInput(y, x, indices);
    CheckMaskOptions(options);
    return RunMaskSift(y, abscissae, options, {0.0, 1}, options.threads.value_or(CoreCount()), progress);
}

MaskedDecomposition IteratedMaskSift(Span<const double> y, std::optional<Span<const double>> x,
                                     const IteratedMaskOptions& options, const Progress& progress)
{
    std::vector<double> indices;
    const Span<const double> abscissae = CheckMaskInput(y, x, indices);
    CheckMaskOptions(options);
    return RunMaskSift(y, abscissae, options.masking, {options.tolerance, options.maxIterations},
                       options.masking.threads.value_or(CoreCount()), progress);
}

} // namespace emd
