// Complete ensemble EMD with adaptive noise: one mode per round of members,
// each sifting the first mode of the residue with its own noise's next mode
// added.
#include "engine/Ensemble.h"

#include "engine/EnsemblePlan.h"
#include "engine/Hht.h"
#include "engine/MemberOrder.h"
#include "engine/NoiseStream.h"
#include "engine/WorkerPool.h"

#include <algorithm>
#include <memory>
#include <vector>

using namespace emd::detail;

namespace {

// One member's share of a round, from the thread that sifts it to the fold
// that adds it to the mode, kept until the slot's next member starts. The HHT
// borrows signal.
struct CeemdanSlot {
    std::vector<double> signal;  // the residue with this member's noise added
    std::vector<double> noise;   // the noise added, before scaling
    std::unique_ptr<HHT> firstMode;
};

bool HasReversalsLeft(EnsemblePlan& plan, std::vector<double>& residue)
{
    HHT counter(plan.samples, plan.x.data(), residue.data(), plan.minExtrema,
                plan.threshold);
    return counter.CountExtrema(residue.data()) > plan.minExtrema;
}

// Sifts the next mode of a member's noise out of noiseResidue (w(i) less the
// modes taken before) into slot.noise, and takes it from noiseResidue: the
// steps of HHT::Decompose, one mode per round. False, and nothing changed, when
// noiseResidue has no reversals left: that mode and all later ones are zero.
bool NextNoiseMode(EnsemblePlan& plan, double* noiseResidue, CeemdanSlot& slot)
{
    const int n = plan.samples;
    // The sifting borrows its input for its whole life, so it works on a copy
    // and noiseResidue may take the new residue at once.
    std::copy(noiseResidue, noiseResidue + n, slot.signal.data());
    HHT noise(n, plan.x.data(), slot.signal.data(), plan.minExtrema,
              plan.threshold);
    SiftModes(noise, 1);
    if (noise.ModesQty == 0)
        return false;
    std::copy(noise.Modes[0], noise.Modes[0] + n, slot.noise.data());
    std::copy(noise.Residue, noise.Residue + n, noiseResidue);
    return true;
}

} // namespace

EnsembleResult Ceemdan(int n, const double* x, const double* y, const EnsembleOptions& options,
                       const EnsembleProgress& progress)
{
    EnsemblePlan plan = PlanEnsemble(n, x, y, options);
    const int modeLimit = plan.modes;
    const std::size_t length = static_cast<std::size_t>(n);

    EnsembleResult result;
    result.samples = n;
    result.modes.resize(static_cast<std::size_t>(modeLimit) * length);
    result.residue.assign(plan.y, plan.y + n);
    std::vector<double>& residue = result.residue;

    // Each member's noise residue carries its noise modes from round to round,
    // so that each is sifted once. Only rounds after the first use them.
    const bool noisy = plan.noise != 0.0;
    std::vector<double> noiseResidues;
    if (noisy && modeLimit > 1)
        noiseResidues.resize(static_cast<std::size_t>(plan.members) * length);

    std::vector<CeemdanSlot> slots(static_cast<std::size_t>(plan.slots));
    for (CeemdanSlot& slot : slots) {
        slot.signal.resize(length);
        slot.noise.resize(length);
    }

    WorkerPool pool(plan.threads);
    const int total = plan.members * modeLimit;
    for (int k = 0; k < modeLimit; ++k) {
        if (!HasReversalsLeft(plan, residue))
            break;
        const double scale = plan.noise * StandardDeviation(residue.data(), n);
        double* mode = result.modes.data() + static_cast<std::size_t>(k) * length;

        MemberRun run;
        run.Members = plan.members;
        run.Slots = plan.slots;
        run.Compute = [&](int member, int s) {
            CeemdanSlot& slot = slots[static_cast<std::size_t>(s)];
            slot.firstMode.reset(); // before its signal is rewritten
            double* noiseResidue = nullptr;
            if (!noiseResidues.empty())
                noiseResidue = noiseResidues.data() + static_cast<std::size_t>(member) * length;
            bool addNoise = noisy;
            if (noisy && k == 0) {
                NoiseStream stream(NoiseKey(plan.seed, static_cast<std::uint64_t>(member)));
                stream.Fill(slot.noise.data(), n);
                if (noiseResidue != nullptr)
                    std::copy(slot.noise.begin(), slot.noise.end(), noiseResidue);
            } else if (noisy) {
                addNoise = NextNoiseMode(plan, noiseResidue, slot);
            }
            if (addNoise) {
                for (int i = 0; i < n; ++i)
                    slot.signal[i] = residue[i] + scale * slot.noise[i];
            } else {
                std::copy(residue.begin(), residue.end(), slot.signal.begin());
            }
            slot.firstMode = std::make_unique<HHT>(n, plan.x.data(), slot.signal.data(),
                                                   plan.minExtrema, plan.threshold);
            SiftModes(*slot.firstMode, 1);
        };
        run.Fold = [&](int member, int s) {
            const HHT& firstMode = *slots[static_cast<std::size_t>(s)].firstMode;
            if (firstMode.ModesQty == 1)
                Accumulate(mode, firstMode.Modes[0], n, member == 0);
            else if (member == 0)
                std::fill(mode, mode + n, 0.0);
        };
        run.Proceed = [&](int folded) {
            return ReportProgress(progress, k * plan.members + folded, total);
        };
        if (!RunInMemberOrder(pool, run))
            throw EnsembleCancelled();

        const double members = static_cast<double>(plan.members);
        for (int i = 0; i < n; ++i) {
            mode[i] = mode[i] / members;
            residue[i] = residue[i] - mode[i];
        }
        ++result.modeCount;
    }
    result.modes.resize(static_cast<std::size_t>(result.modeCount) * length);
    return result;
}
