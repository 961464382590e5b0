// Ensemble EMD: the mean decomposition of the signal under many draws of noise.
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

// One member's decomposition, from the thread that sifts it to the fold that
// adds it to the ensemble, kept until the slot's next member starts. The HHT
// borrows signal.
struct EemdSlot {
    std::vector<double> signal;
    std::unique_ptr<HHT> decomposition;
};

// signal = y + scale * w(member); just y when eps is 0.
void MemberSignal(const EnsemblePlan& plan, double scale, int member, double* signal)
{
    const int n = plan.samples;
    if (plan.noise == 0.0) {
        std::copy(plan.y, plan.y + n, signal);
        return;
    }
    NoiseStream noise(NoiseKey(plan.seed, static_cast<std::uint64_t>(member)));
    noise.Fill(signal, n);
    for (int i = 0; i < n; ++i)
        signal[i] = plan.y[i] + scale * signal[i];
}

} // namespace

EnsembleResult Eemd(int n, const double* x, const double* y, const EnsembleOptions& options,
                    const EnsembleProgress& progress)
{
    EnsemblePlan plan = PlanEnsemble(n, x, y, options);
    const int modeCount = plan.modes;
    const double scale = plan.noise * StandardDeviation(plan.y, n);
    const std::size_t length = static_cast<std::size_t>(n);

    EnsembleResult result;
    result.samples = n;
    result.modeCount = modeCount;
    result.modes.resize(static_cast<std::size_t>(modeCount) * length);
    result.residue.resize(length);

    std::vector<EemdSlot> slots(static_cast<std::size_t>(plan.slots));
    for (EemdSlot& slot : slots)
        slot.signal.resize(length);

    MemberRun run;
    run.Members = plan.members;
    run.Slots = plan.slots;
    run.Compute = [&](int member, int s) {
        EemdSlot& slot = slots[static_cast<std::size_t>(s)];
        // The slot's last decomposition goes on this thread, which hands its
        // sifting workspace straight to the next one.
        slot.decomposition.reset();
        MemberSignal(plan, scale, member, slot.signal.data());
        slot.decomposition = std::make_unique<HHT>(n, plan.x.data(), slot.signal.data(),
                                                   plan.minExtrema, plan.threshold);
        SiftModes(*slot.decomposition, modeCount);
    };
    run.Fold = [&](int member, int s) {
        EemdSlot& slot = slots[static_cast<std::size_t>(s)];
        const HHT& decomposition = *slot.decomposition;
        const bool first = member == 0;
        for (int k = 0; k < modeCount; ++k) {
            double* sum = result.modes.data() + static_cast<std::size_t>(k) * length;
            if (k < decomposition.ModesQty)
                Accumulate(sum, decomposition.Modes[k], n, first);
            else if (first)
                std::fill(sum, sum + n, 0.0);
        }
        Accumulate(result.residue.data(), decomposition.Residue, n, first);
    };
    run.Proceed = [&](int folded) { return ReportProgress(progress, folded, plan.members); };

    WorkerPool pool(plan.threads);
    if (!RunInMemberOrder(pool, run))
        throw EnsembleCancelled();

    const double members = static_cast<double>(plan.members);
    for (double& v : result.modes)
        v = v / members;
    for (double& v : result.residue)
        v = v / members;
    return result;
}
