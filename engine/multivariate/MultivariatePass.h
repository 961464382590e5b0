// One pass of multivariate sifting (emd/Multivariate.h): the projections onto
// every direction, their maxima, each channel's envelope through them and
// the mean of the envelopes, run on the worker pool in blocks of directions.
// The passes of SiftLoop.h for many channels. Private to the engine.
#pragma once

#include "engine/core/SiftLoop.h"
#include "engine/core/SiftPass.h"

#include <emd/Options.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace emd::detail {

class WorkerPool;

// The directions in blocks of this many, each block summed on one thread.
inline constexpr std::size_t kDirectionBlock = 8;

// What every pass of a run shares.
struct MultivariateRules {
    PassRules pass;
    std::size_t channels;      // C, noise channels included
    std::size_t directions;    // D
    std::vector<double> u;     // D unit vectors of C components
    std::vector<double> ubar;  // their mean, componentwise
};

MultivariateRules RulesOfMultivariatePasses(const SiftOptions& options, double flatLimit, std::size_t channels,
                                            std::size_t directions);

// The knots of one direction: positions as in a KnotList (engine/core/KnotScan.h),
// with the sample each knot takes its channel values from, and the
// projection's bits of interior knots.
struct DirectionKnots {
    explicit DirectionKnots(int n);

    std::vector<int> index;
    std::vector<double> xk;
    std::vector<int> source;
    std::vector<std::uint64_t> interior;
    int first = 0;
    int count = 0;
    int interiorCount = 0;
    bool framed = true;
};

// One thread's memory for its blocks of directions.
struct DirectionWorkspace {
    explicit DirectionWorkspace(int n);

    std::vector<double> projection;
    SiftWorkspace scan; // the projection's knot lists
    SiftWorkspace pair; // two envelopes' knot lists and splines
    DirectionKnots knots[2]; // this direction's, and the one before it
    std::vector<double> upper;  // the first channel of a pair's envelope
    std::vector<double> lower;  // the second's
    std::vector<double> along;  // sum over channels of u_c * e_c, one direction; or a lone envelope's twin
};

// A block's sums: its envelopes per channel (C x N) and, for the Rilling-like
// rule, A (N).
struct BlockSums {
    std::vector<double> envelopes;
    std::vector<double> along;
};

// The memory of a run's passes: one workspace per thread, the blocks' slots,
// the block totals and the mean.
class MultivariateMemory {
public:
    MultivariateMemory(int n, std::size_t channels, std::size_t threads, std::size_t blocks, bool along);

    std::vector<std::unique_ptr<DirectionWorkspace>> workspaces;
    std::vector<BlockSums> slots;
    BlockSums total;
};

// The passes over the channels h (C x N, channel c from c * n), at
// abscissae x, by SiftLoop.h's protocol.
class MultivariatePasses {
public:
    // pool: none where one thread serves, which then runs every block.
    MultivariatePasses(const double* x, int n, double* h, const MultivariateRules& rules, WorkerPool* pool,
                       MultivariateMemory& memory);

    CountsSearch FindKnots(bool counts);
    PassSums SubtractMean();

private:
    void SumBlock(std::size_t block, BlockSums& sums, DirectionWorkspace& work) const;
    DirectionKnots& Knots(std::size_t d, DirectionWorkspace& work) const;
    void SumBlockAlong(std::size_t block, BlockSums& sums, DirectionWorkspace& work) const;

    const double* x_;
    int n_;
    double* h_;
    const MultivariateRules& rules_;
    WorkerPool* pool_;
    MultivariateMemory& memory_;
    std::vector<ExtremumCounts> before_;
};

} // namespace emd::detail
