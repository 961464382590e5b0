// One multivariate pass: every direction's projection, its maxima and the
// channels' envelopes through them, fitted and walked by the one-channel
// pass's kernels two envelopes at a time, summed in blocks of directions.
#include "engine/multivariate/MultivariatePass.h"

#include "engine/core/EnvelopePair.h"
#include "engine/core/KnotScan.h"
#include "engine/core/SiftRules.h"
#include "engine/ensemble/EnsemblePlan.h"
#include "engine/parallel/MemberOrder.h"
#include "engine/parallel/WorkerPool.h"

#include <emd/Multivariate.h>

#include <algorithm>
#include <cmath>

namespace emd::detail {

namespace {

std::size_t Words(int n)
{
    // One bit a sample, rounded up: 64 samples take 1 word, 65 take 2.
    return (static_cast<std::size_t>(n) + 63) / 64;
}

// The knots of one direction from the maxima of its projection (as the scan
// lays them out: end sample, interior maxima, end sample), with the end rule
// of emd/Multivariate.h.
void ShapeKnots(const KnotList& maxima, const double* x, int n, Ends ends, DirectionKnots& k)
{
    const int interior = maxima.interiorCount;
    const int firstInterior = KnotList::kFront + 1;
    const int lastInterior = firstInterior + interior - 1;
    // The slots line up with the scan's: the left end sample is at kFront, the interior maxima
    // follow, and the right end sample is at lastInterior + 1.
    for (int p = KnotList::kFront; p <= lastInterior + 1; ++p) {
        k.index[p] = maxima.index[p];
        k.xk[p] = maxima.xk[p];
        // source says which sample gives the knot its value; it differs from index only for
        // reflected knots, which lie outside the record.
        k.source[p] = maxima.index[p];
    }
    std::copy(maxima.interior, maxima.interior + Words(n), k.interior.begin());
    k.first = KnotList::kFront;
    k.count = interior + 2;
    k.interiorCount = interior;
    k.framed = true;
    // Without a maximum to reflect, the end samples stay as the outer knots.
    if (ends != Ends::Mirror || interior == 0)
        return;

    // Up to two maxima nearest the left end are reflected about x[0] and stored outwards from
    // kFront, the first taking the place of the end sample. With x[0] = 0 and maxima at 2 and 5,
    // -2 goes to kFront and -5 to kFront - 1, so first becomes kFront - 1.
    int before = 0;
    double inward = k.xk[firstInterior];
    for (int j = 0; j < std::min(2, interior); ++j) {
        const int from = firstInterior + j;
        const double reflected = Reflect(x[0], k.xk[from]);
        // The knots must stay strictly ordered, as ChannelKnots divides by their distances; a
        // reflection that does not lie beyond the last knot is left out.
        if (!Beyond(reflected, inward, false))
            continue;
        const int at = KnotList::kFront - before;
        // Index -1 stands for a knot left of the record, and n for one right of it.
        k.index[at] = -1;
        k.xk[at] = reflected;
        k.source[at] = k.source[from];
        inward = reflected;
        ++before;
    }
    // The right end the same way, outwards from lastInterior + 1 and about x[n - 1].
    int after = 0;
    inward = k.xk[lastInterior];
    for (int j = 0; j < std::min(2, interior); ++j) {
        const int from = lastInterior - j;
        const double reflected = Reflect(x[n - 1], k.xk[from]);
        if (!Beyond(reflected, inward, true))
            continue;
        const int at = lastInterior + 1 + after;
        k.index[at] = n;
        k.xk[at] = reflected;
        k.source[at] = k.source[from];
        inward = reflected;
        ++after;
    }
    // Where no reflection was kept, the end sample remains the outer knot on that side. framed
    // holds only if it remained on both.
    const int last = after > 0 ? lastInterior + after : lastInterior + 1;
    k.first = before > 0 ? KnotList::kFront + 1 - before : KnotList::kFront;
    k.count = last - k.first + 1;
    k.framed = before == 0 && after == 0;
}

// One channel's knot list through the knots of a direction: the direction's
// positions and interior bits, read where they are, and the channel's values
// v at the knots' samples with their slopes, written into the room of
// storage.
KnotList ChannelKnots(const KnotList& storage, DirectionKnots& k, const double* v)
{
    // Only yk and slope stay in the storage's room; the positions and bits point into k, so the
    // list is good until k is shaped again. Channels of one direction share k and differ in their
    // values.
    KnotList list = storage;
    list.index = k.index.data();
    list.xk = k.xk.data();
    list.interior = k.interior.data();
    list.first = k.first;
    list.count = k.count;
    list.interiorCount = k.interiorCount;
    list.framed = k.framed;
    const int end = k.first + k.count;
    double* yk = list.yk;
    double* slope = list.slope;
    const double* xk = list.xk;
    const int* source = k.source.data();
    // A reflected knot takes the value at the maximum it came from, through source.
    for (int p = k.first; p < end; ++p)
        yk[p] = v[source[p]];
    // Apart from the gather, so that the divisions go two at a time.
    for (int p = k.first; p + 1 < end; ++p)
        slope[p] = (yk[p + 1] - yk[p]) / (xk[p + 1] - xk[p]);
    return list;
}

} // namespace

MultivariateRules RulesOfMultivariatePasses(const SiftOptions& options, double flatLimit, std::size_t channels,
                                            std::size_t directions)
{
    // u holds one value per channel for each direction, direction after direction; ubar is the
    // mean direction, channel by channel, which SubtractMean needs for the amplitude.
    MultivariateRules rules{RulesOfEachPass(options, flatLimit), channels, directions,
                            HammersleyDirections(channels, directions), std::vector<double>(channels)};
    for (std::size_t c = 0; c < channels; ++c) {
        double sum = rules.u[c];
        for (std::size_t d = 1; d < directions; ++d)
            sum = sum + rules.u[d * channels + c];
        rules.ubar[c] = sum / static_cast<double>(directions);
    }
    return rules;
}

DirectionKnots::DirectionKnots(int n)
    : index(KnotCapacity(n) + KnotList::kFront + KnotList::kBack),
      xk(KnotCapacity(n) + KnotList::kFront + KnotList::kBack),
      source(KnotCapacity(n) + KnotList::kFront + KnotList::kBack), interior(Words(n))
{
}

DirectionWorkspace::DirectionWorkspace(int n)
    : projection(static_cast<std::size_t>(n)), scan(n), pair(n), knots{DirectionKnots(n), DirectionKnots(n)},
      upper(static_cast<std::size_t>(n)), lower(static_cast<std::size_t>(n)), along(static_cast<std::size_t>(n))
{
}

MultivariateMemory::MultivariateMemory(int n, std::size_t channels, std::size_t threads, std::size_t blocks,
                                       bool along)
{
    const auto samples = static_cast<std::size_t>(n);
    for (std::size_t t = 0; t < threads; ++t)
        workspaces.push_back(std::make_unique<DirectionWorkspace>(n));
    // Two slots a thread let finished blocks wait for their turn in the ordered sum; more slots
    // than blocks would stay empty.
    slots.resize(std::min(blocks, 2 * threads));
    for (BlockSums& sums : slots) {
        sums.envelopes.resize(channels * samples);
        // An empty along is the sign for SumBlock and SubtractMean to leave out the sums along the
        // directions.
        sums.along.resize(along ? samples : 0);
    }
    total.envelopes.resize(channels * samples);
    total.along.resize(along ? samples : 0);
}

MultivariatePasses::MultivariatePasses(const double* x, int n, double* h, const MultivariateRules& rules,
                                       WorkerPool* pool, MultivariateMemory& memory)
    : x_(x), n_(n), h_(h), rules_(rules), pool_(pool), memory_(memory), before_(rules.channels, {0, 0, 0})
{
}

CountsSearch MultivariatePasses::FindKnots(bool counts)
{
    // The knots come from the projections in SubtractMean, so a pass that needs no counts scans
    // nothing here.
    if (!counts)
        return {false, false};
    const auto n = static_cast<std::size_t>(n_);
    // Worker 0's scan serves as scratch here; SubtractMean overwrites it later, and only the
    // counts are kept.
    SiftWorkspace& scan = memory_.workspaces[0]->scan;
    bool settled = true;
    bool ofAMode = true;
    // No early exit: before_ must take the new counts of each channel for the next pass. Each of
    // the two answers is true only if it is true for every channel.
    for (std::size_t c = 0; c < rules_.channels; ++c) {
        const double* v = h_ + c * n;
        ScanKnots(x_, v, n_, rules_.pass.plateaus, rules_.pass.flatLimit, scan.maxima, scan.minima);
        const ExtremumCounts now{static_cast<std::size_t>(scan.maxima.interiorCount),
                                 static_cast<std::size_t>(scan.minima.interiorCount), CountZeroCrossings(v, n)};
        settled = CountsSettled(now, before_[c]) && settled;
        ofAMode = CountsOfAMode(now) && ofAMode;
        before_[c] = now;
    }
    return {settled, ofAMode};
}

// Direction d's projection, its maxima and its knots, in the workspace's
// buffer for d's parity (the knots of d - 1 stay in the other).
DirectionKnots& MultivariatePasses::Knots(std::size_t d, DirectionWorkspace& work) const
{
    const auto n = static_cast<std::size_t>(n_);
    const std::size_t channels = rules_.channels;
    const double* u = rules_.u.data() + d * channels;
    // Channel by channel over the samples, so that the loops vectorise; each
    // sample still sums u_0 h_0 + u_1 h_1 + ... in channel order.
    double* projection = work.projection.data();
    for (std::size_t i = 0; i < n; ++i)
        projection[i] = u[0] * h_[i];
    for (std::size_t c = 1; c < channels; ++c) {
        const double uc = u[c];
        const double* hc = h_ + c * n;
        for (std::size_t i = 0; i < n; ++i)
            projection[i] = projection[i] + uc * hc[i];
    }
    ScanMaxima(x_, work.projection.data(), n_, rules_.pass.plateaus, rules_.pass.flatLimit, work.scan.maxima,
               work.scan.minima);
    // Only two directions' knots exist at a time in a workspace: shaping d overwrites those of d -
    // 2.
    DirectionKnots& knots = work.knots[d % 2];
    ShapeKnots(work.scan.maxima, x_, n_, rules_.pass.ends, knots);
    return knots;
}

// The envelopes of the block's directions, every channel's, two at a time
// as they come (direction by direction, channel by channel within one), each
// added to its channel's row as it is drawn: so every row takes its
// directions in order.
void MultivariatePasses::SumBlock(std::size_t block, BlockSums& sums, DirectionWorkspace& work) const
{
    if (!sums.along.empty()) {
        SumBlockAlong(block, sums, work);
        return;
    }
    const auto n = static_cast<std::size_t>(n_);
    const std::size_t channels = rules_.channels;
    // The block borders depend only on the number of directions, so the order of additions, and
    // with it the rounding, does not change with the number of threads.
    const std::size_t first = block * kDirectionBlock;
    const std::size_t last = std::min(rules_.directions, first + kDirectionBlock);
    struct Envelope {
        DirectionKnots* knots;
        std::size_t channel;
        bool copy;
    };
    Envelope waiting{nullptr, 0, false};
    for (std::size_t d = first; d < last; ++d) {
        DirectionKnots& knots = Knots(d, work);
        for (std::size_t c = 0; c < channels; ++c) {
            // The first direction copies into the rows instead of adding, so a slot needs no
            // clearing after its last use.
            const Envelope now{&knots, c, d == first};
            // Envelopes are paired across directions. With 3 channels the pairs are (d0 c0, d0
            // c1), (d0 c2, d1 c0), (d1 c1, d1 c2); the second needs the knots of d0 while d1 is
            // current, hence the two buffers.
            if (waiting.knots == nullptr) {
                waiting = now;
                continue;
            }
            // Both lists run through maxima of projections; the pair's maxima and minima are only
            // two places to write values and slopes.
            const KnotList a = ChannelKnots(work.pair.maxima, *waiting.knots, h_ + waiting.channel * n);
            const KnotList b = ChannelKnots(work.pair.minima, knots, h_ + c * n);
            FitEnvelopes(a, b, rules_.pass.spline, work.pair.upper, work.pair.lower);
            AddEnvelopes(x_, n_, a, work.pair.upper, b, work.pair.lower,
                         {sums.envelopes.data() + waiting.channel * n, waiting.copy, sums.envelopes.data() + c * n,
                          now.copy});
            waiting.knots = nullptr;
        }
    }
    if (waiting.knots == nullptr)
        return;
    // An envelope left over: walked beside itself, its twin copied to a row
    // of no account.
    const KnotList a = ChannelKnots(work.pair.maxima, *waiting.knots, h_ + waiting.channel * n);
    const KnotList b = ChannelKnots(work.pair.minima, *waiting.knots, h_ + waiting.channel * n);
    FitEnvelopes(a, b, rules_.pass.spline, work.pair.upper, work.pair.lower);
    // work.along can take the twin, since the sums along the directions are not made on this path.
    AddEnvelopes(x_, n_, a, work.pair.upper, b, work.pair.lower,
                 {sums.envelopes.data() + waiting.channel * n, waiting.copy, work.along.data(), true});
}

// The same for the Rilling-like rule, which also sums each direction's
// envelopes along it, u_0 e_0 + u_1 e_1 + ...: each direction's envelopes
// are drawn out, two channels at a time, and summed from there.
void MultivariatePasses::SumBlockAlong(std::size_t block, BlockSums& sums, DirectionWorkspace& work) const
{
    const auto n = static_cast<std::size_t>(n_);
    const std::size_t channels = rules_.channels;
    const std::size_t first = block * kDirectionBlock;
    const std::size_t last = std::min(rules_.directions, first + kDirectionBlock);
    for (std::size_t d = first; d < last; ++d) {
        const double* u = rules_.u.data() + d * channels;
        DirectionKnots& knots = Knots(d, work);
        const bool firstOfBlock = d == first;
        for (std::size_t a = 0; a < channels; a += 2) {
            // With an odd number of channels the last one is paired with itself (3 channels give
            // 0-1 and 2-2), and its twin is left out of the sums.
            const std::size_t b = std::min(a + 1, channels - 1);
            const KnotList ofA = ChannelKnots(work.pair.maxima, knots, h_ + a * n);
            const KnotList ofB = ChannelKnots(work.pair.minima, knots, h_ + b * n);
            FitEnvelopes(ofA, ofB, rules_.pass.spline, work.pair.upper, work.pair.lower);
            AddEnvelopes(x_, n_, ofA, work.pair.upper, ofB, work.pair.lower,
                         {work.upper.data(), true, work.lower.data(), true});
            Accumulate(sums.envelopes.data() + a * n, work.upper.data(), n, firstOfBlock);
            if (b != a)
                Accumulate(sums.envelopes.data() + b * n, work.lower.data(), n, firstOfBlock);
            for (std::size_t i = 0; i < n; ++i) {
                // Channel 0 starts the sum afresh for each direction; later pairs add to it in
                // channel order.
                double t = a == 0 ? u[a] * work.upper[i] : work.along[i] + u[a] * work.upper[i];
                if (b != a)
                    t = t + u[b] * work.lower[i];
                work.along[i] = t;
            }
        }
        Accumulate(sums.along.data(), work.along.data(), n, firstOfBlock);
    }
}

// Runs SumBlock over the blocks, folds them in block order into memory_.total, then subtracts the
// mean envelope from h_ and gathers the sums the pass statistics ask for.
PassSums MultivariatePasses::SubtractMean()
{
    const auto n = static_cast<std::size_t>(n_);
    const std::size_t channels = rules_.channels;
    const std::size_t blocks = (rules_.directions + kDirectionBlock - 1) / kDirectionBlock;
    BlockSums& total = memory_.total;
    MemberRun run;
    run.Members = blocks;
    run.Slots = memory_.slots.size();
    run.Compute = [&](std::size_t block, std::size_t slot, int worker) {
        SumBlock(block, memory_.slots[slot], *memory_.workspaces[static_cast<std::size_t>(worker)]);
    };
    run.Fold = [&](std::size_t block, std::size_t slot) {
        const BlockSums& sums = memory_.slots[slot];
        // Block 0 overwrites what the last pass left in the total.
        Accumulate(total.envelopes.data(), sums.envelopes.data(), channels * n, block == 0);
        if (!total.along.empty())
            Accumulate(total.along.data(), sums.along.data(), n, block == 0);
    };
    if (pool_ != nullptr)
        RunInMemberOrder(*pool_, run);
    else
        RunInMemberOrder(run);

    const double directions = static_cast<double>(rules_.directions);
    const PassStatistics statistics = rules_.pass.statistics;
    PassSums sums;
    double* mean = total.envelopes.data();
    for (std::size_t j = 0; j < channels * n; ++j) {
        const double m = mean[j] / directions;
        const double hi = h_[j];
        const double hNew = hi - m;
        sums.mean = sums.mean + m * m;
        sums.component = sums.component + hi * hi;
        if (statistics == PassStatistics::Change) {
            // The change as rounding made it, which can differ from m.
            const double change = hi - hNew;
            sums.change = sums.change + change * change;
        }
        h_[j] = hNew;
        // The sums give way to the means, which the loop below reads.
        mean[j] = m;
    }
    if (statistics != PassStatistics::Quiet)
        return sums;
    // Reads total.along, so these statistics need a memory built with along. The two end samples
    // are left out.
    for (std::size_t i = 1; i + 1 < n; ++i) {
        double length = mean[i] * mean[i];
        double along = rules_.ubar[0] * mean[i];
        for (std::size_t c = 1; c < channels; ++c) {
            const double m = mean[c * n + i];
            length = length + m * m;
            along = along + rules_.ubar[c] * m;
        }
        // The mean over the directions of u_d . (e_d - m), that is mean(u_d . e_d) - ubar . m. For
        // one channel with directions 1 and -1 and envelope values 3 and -1, m is 1, ubar is 0 and
        // the amplitude is (3 + 1) / 2 - 0 = 2, half the distance between the envelopes.
        const double amplitude = total.along[i] / directions - along;
        length = std::sqrt(length);
        sums.loud1 += !Quiet(length, amplitude, rules_.pass.theta1);
        sums.loud2 += !Quiet(length, amplitude, rules_.pass.theta2);
    }
    return sums;
}

} // namespace emd::detail
