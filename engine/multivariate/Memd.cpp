// Multivariate EMD (emd/Multivariate.h): the mode loop of Decompose over
// every channel at once, each mode sifted by the one sifting loop with the
// multivariate pass.
#include <emd/Multivariate.h>

#include "engine/core/Checks.h"
#include "engine/core/PowerOfTwo.h"
#include "engine/core/SiftLoop.h"
#include "engine/core/Sifter.h"
#include "engine/ensemble/EnsemblePlan.h"
#include "engine/ensemble/NoiseStream.h"
#include "engine/multivariate/MemdPlan.h"
#include "engine/multivariate/MultivariatePass.h"
#include "engine/parallel/WorkerPool.h"

#include <emd/Errors.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>

namespace emd {

using namespace detail;

namespace {

[[noreturn]] void Reject(const std::string& option, const std::string& rule, const std::string& got)
{
    throw InvalidOption(option, rule, got);
}

// The signal's channels followed by the noise channels, in the signal's units.
std::vector<double> AllChannels(Span<const Span<const double>> channels, const MemdOptions& o)
{
    const std::size_t n = channels[0].size();
    std::vector<double> all;
    all.reserve((channels.size() + o.noiseChannels) * n);
    double spread = 0.0;
    for (const Span<const double>& channel : channels) {
        all.insert(all.end(), channel.begin(), channel.end());
        spread = std::max(spread, StandardDeviation(channel.data(), n));
    }
    // One scale for all noise channels, taken from the largest deviation among the signal's
    // channels.
    const double scale = o.noise * spread;
    for (std::size_t l = 0; l < o.noiseChannels; ++l) {
        // Each noise channel draws from its own stream, keyed by the seed and l, so asking for
        // more noise channels leaves the earlier ones as they were.
        NoiseStream stream(NoiseKey(o.seed, l));
        for (std::size_t i = 0; i < n; ++i)
            all.push_back(scale * stream.Next());
    }
    return all;
}

// Sums over the first channels only; RunMemd passes the signal's count, which leaves the noise out
// of the residue test.
double SignalEnergy(const std::vector<double>& all, std::size_t channels, std::size_t n)
{
    double energy = 0.0;
    for (std::size_t c = 0; c < channels; ++c)
        energy = energy + EnergyAtScale(all.data() + c * n, n, 0);
    return energy;
}

} // namespace

void CheckMemdOptions(const MemdOptions& o, std::size_t channels)
{
    try {
        CheckSiftOptions(o.sifting);
    } catch (const InvalidOption& e) {
        Reject("sifting." + e.Option(), e.Rule(), e.Got());
    }
    if (o.sifting.ends != Ends::Pinned && o.sifting.ends != Ends::Mirror)
        Reject("sifting.ends", "pinned or mirror for multivariate sifting", std::string(Name(o.sifting.ends)));
    const std::size_t all = channels + o.noiseChannels;
    // Noise channels count too: 3 signal channels with 2 noise channels need at least 5
    // directions, and a single channel needs 2.
    if (o.directions < std::max<std::size_t>(2, all))
        Reject("directions",
               "at least the channels (" + std::to_string(all) + ", noise channels included) and 2",
               std::to_string(o.directions));
    CheckOptions(kMemdOptionTable, o);
    if (o.threads && *o.threads < 1)
        Reject("threads", "at least 1", "0");
}

namespace detail {

Span<const double> CheckMemdInput(Span<const Span<const double>> channels, std::optional<Span<const double>> x,
                                  std::vector<double>& storage)
{
    // Must come first, as the length is read from channels[0].
    if (channels.empty())
        throw std::invalid_argument("channels must hold at least one channel");
    const std::size_t n = channels[0].size();
    CheckSampleCount(n);
    if (n < 3)
        throw std::invalid_argument("channels[0] must have at least 3 samples, not " + std::to_string(n));
    for (std::size_t c = 0; c < channels.size(); ++c) {
        const std::string name = "channels[" + std::to_string(c) + "]";
        if (channels[c].size() != n)
            throw std::invalid_argument(name + " must have " + std::to_string(n) + " samples, as channels[0] has, not " +
                                        std::to_string(channels[c].size()));
        CheckFinite(channels[c], name.c_str());
    }
    return ResolveAbscissae(x, n, storage);
}

// Sifts all channels together, the noise included, and takes each mode off the residue until a
// stop test holds. The channels lie one after another in residue and h, signal first, so channel c
// starts at c * n and cutting a buffer at signalChannels * n drops the noise. Input and options
// must have passed CheckMemdInput and CheckMemdOptions.
MultivariateDecomposition RunMemd(Span<const Span<const double>> channels, Span<const double> x,
                                  const MemdOptions& o, std::size_t threads, const Progress& progress)
{
    const std::size_t n = channels[0].size();
    const std::size_t signalChannels = channels.size();
    const std::size_t count = signalChannels + o.noiseChannels;
    const SiftOptions& sifting = o.sifting;

    std::vector<double> residue = AllChannels(channels, o);
    int exponent = 0;
    // One exponent for all channels keeps their proportions, on which the projections depend. If
    // none is found, the values stay as they are.
    if (!LargestExponent(residue.data(), residue.size(), exponent))
        exponent = 0;
    ScaleByPowerOfTwo(residue.data(), residue.size(), -exponent);
    // An absolute flat step is in the signal's units and must be scaled with the samples; the
    // relative one is passed on as it is.
    const double flatLimit =
        sifting.flatStep == FlatStep::Relative ? kFlatStepLimit : TimesPowerOfTwo(kFlatStepLimit, -exponent);
    const bool residueTest = !sifting.modes && sifting.residueTolerance > 0.0;
    // The tolerance is on amplitude and the test on energy, so it is squared: 0.1 stops the run
    // once the residue's energy is below 0.01 of the signal's. Both energies are taken in the
    // scaled units.
    const double limit = residueTest ? sifting.residueTolerance * sifting.residueTolerance *
                                           SignalEnergy(residue, signalChannels, n)
                                     : 0.0;

    const MultivariateRules rules = RulesOfMultivariatePasses(sifting, flatLimit, count, o.directions);
    // Rounded up, so the last block may be short: 10 directions in blocks of 4 would make (10 + 3)
    // / 4 = 3. Workers beyond the number of blocks would find no work.
    const std::size_t blocks = (o.directions + kDirectionBlock - 1) / kDirectionBlock;
    const std::size_t workers = std::max<std::size_t>(1, std::min(threads, blocks));
    std::unique_ptr<WorkerPool> pool;
    if (workers > 1)
        pool = std::make_unique<WorkerPool>(static_cast<int>(workers));
    // Built once and reused by the passes of every mode; the sums along the directions are kept
    // only for the Rilling rule.
    MultivariateMemory memory(static_cast<int>(n), count, workers, blocks,
                              sifting.stop == StopRule::Rilling);
    const std::size_t total = sifting.modes ? *sifting.modes : sifting.maxModes;
    ProgressMonitor monitor(progress, total);
    SiftMonitor* watching = progress ? &monitor : nullptr;

    MultivariateDecomposition result;
    result.samples = n;
    result.channels = signalChannels;
    std::vector<double> h(residue.size());
    for (;;) {
        const std::size_t taken = result.modeCount;
        std::size_t reversals = 0;
        // The largest count decides, so one signal channel with more than minExtrema reversals is
        // enough for this test to let the sifting go on. Noise channels have no say.
        for (std::size_t c = 0; c < signalChannels; ++c)
            reversals = std::max(reversals, CountReversals(residue.data() + c * n, n, sifting.plateaus));
        const bool done = sifting.modes ? taken >= *sifting.modes
                                        : static_cast<long long>(reversals) <= sifting.minExtrema ||
                                              (residueTest && SignalEnergy(residue, signalChannels, n) < limit) ||
                                              taken >= sifting.maxModes;
        if (done)
            break;
        std::copy(residue.begin(), residue.end(), h.begin());
        MultivariatePasses passes(x.data(), static_cast<int>(n), h.data(), rules, pool.get(), memory);
        // The passes sift h in place and leave the mode there; residue is untouched until the
        // subtraction.
        ModeFacts facts = SiftPasses(sifting, n - 2, passes, watching, taken);
        facts.reversals = reversals;
        for (std::size_t j = 0; j < residue.size(); ++j)
            residue[j] = residue[j] - h[j];
        // After the subtraction, which needs h in the scaled units. The noise rows are not stored
        // and need no scaling, as h is refilled from residue in the next round.
        ScaleByPowerOfTwo(h.data(), signalChannels * n, exponent);
        // Mode m, channel c, sample i ends up at (m * signalChannels + c) * n + i.
        result.modes.insert(result.modes.end(), h.begin(), h.begin() + static_cast<std::ptrdiff_t>(signalChannels * n));
        result.facts.push_back(facts);
        ++result.modeCount;
        if (watching != nullptr && !watching->Proceed(result.modeCount, 0))
            throw Cancelled();
    }
    residue.resize(signalChannels * n);
    ScaleByPowerOfTwo(residue.data(), residue.size(), exponent);
    result.residue = std::move(residue);
    // Tested after scaling back, a step that can overflow.
    if (!AllFinite(result.modes.data(), result.modes.size()) || !AllFinite(result.residue.data(), result.residue.size()))
        throw Overflow("the multivariate modes of this finite signal do not fit in a double (beyond about 1.8e308)");
    return result;
}

} // namespace detail

MultivariateDecomposition Memd(Span<const Span<const double>> channels, std::optional<Span<const double>> x,
                               const MemdOptions& options, const Progress& progress)
{
    std::vector<double> indices;
    const Span<const double> abscissae = CheckMemdInput(channels, x, indices);
    CheckMemdOptions(options, channels.size());
    return RunMemd(channels, abscissae, options, options.threads.value_or(CoreCount()), progress);
}

// The real parts become channel 0 and the imaginary parts channel 1, so input errors name
// channels[0] and channels[1].
MultivariateDecomposition BivariateEmd(Span<const std::complex<double>> z, std::optional<Span<const double>> x,
                                       const MemdOptions& options, const Progress& progress)
{
    std::vector<double> re(z.size());
    std::vector<double> im(z.size());
    for (std::size_t i = 0; i < z.size(); ++i) {
        re[i] = z[i].real();
        im[i] = z[i].imag();
    }
    // The spans point into re and im, which live until Memd returns.
    const Span<const double> parts[] = {re, im};
    return Memd(parts, x, options, progress);
}

} // namespace emd
