// The one decomposition loop that every face of the engine runs (HHT, Decompose,
// the ensembles' members, the Python module), and the workspace it runs in.
// Private to the engine.
#pragma once

#include "engine/core/SiftLoop.h"
#include "engine/core/SiftPass.h"

#include <emd/Decomposition.h>
#include <emd/Options.h>

#include <cstddef>

namespace emd::detail {

// Where each finished mode goes: straight into the caller's memory (a row of
// a result, an ensemble member's slot, an HHT's own mode table).
class ModeSink {
public:
    // The mode: n values, readable during the call only.
    virtual void TakeMode(const double* mode, std::size_t n, const ModeFacts& facts) = 0;

protected:
    ~ModeSink() = default;
};

struct SiftSummary {
    std::size_t modes;            // modes this call took
    std::size_t residueReversals; // slope reversals of the residue left
};

// The slope reversals of v[0..n-1] by the plateau rule given (see
// emd/Options.h).
std::size_t CountReversals(const double* v, std::size_t n, Plateaus plateaus);

// Owns the working memory of one decomposition of up to Capacity() samples,
// sized once at construction: the component being sifted and its envelopes
// (24 bytes a sample), the two knot lists (28: each holds up to half the
// samples, an index and three doubles a knot) and the two splines'
// coefficients (40: five doubles a knot), about 92 bytes a sample. One
// Sifter serves any number of decompositions, one at a time; a thread that
// sifts in parallel with others needs its own.
class Sifter {
public:
    // Throws std::invalid_argument above 2^31 - 1 samples, the most the knot
    // lists index. `callerRows` rows of `samples` values each are made in the
    // same block, for the caller (see CallerRows).
    explicit Sifter(std::size_t samples, std::size_t callerRows = 0);
    Sifter(const Sifter&) = delete;
    Sifter& operator=(const Sifter&) = delete;

    std::size_t Capacity() const { return capacity_; }

    // Decomposes residue[0..n-1] in place, at abscissae x[0..n-1], by the
    // options (which it does not check): while the residue has more than
    // options.minExtrema slope reversals and fewer than options.maxModes
    // modes exist (modesBefore of them taken earlier), or until exactly
    // options.modes modes exist, a mode is sifted out of it, handed to sink
    // and subtracted from it. The reversals are counted once more after the
    // last mode, so on return residue holds the signal less every mode,
    // subtracted one after the other. With FlatStep::Relative all of this is
    // done at the scale the options describe, and each mode and the residue
    // scaled back. Needs n <= Capacity(). A monitor, if any, is asked after
    // every pass and every mode.
    SiftSummary Decompose(const double* x, std::size_t n, double* residue,
                          const SiftOptions& options, ModeSink& sink,
                          std::size_t modesBefore = 0, SiftMonitor* monitor = nullptr);

    // Sifts one mode out of component[0..n-1] into H(), at the component's
    // own scale with the absolute flat-step limit; Upper() and Lower() keep
    // the envelopes of its last pass and LastMinima() its last knot list of
    // minima. The facts' reversals are left 0: the caller counted them. A
    // monitor, if any, is asked after every pass, with modesDone modes.
    ModeFacts SiftMode(const double* x, std::size_t n, const double* component,
                       const SiftOptions& options, SiftMonitor* monitor = nullptr,
                       std::size_t modesDone = 0);

    // The caller's rows, one after the other: memory of the workspace's own
    // block, so that an object that keeps rows of its own beside a sifter
    // (HHT's residue and modes) frees one block, which the C library's
    // allocator keeps for the next, and not two, whose sum it may hand back
    // to the system.
    double* CallerRows() const { return kernels_.rows + 3 * capacity_; }

    double* H() const { return h_; }
    double* Upper() const { return upper_; }
    double* Lower() const { return lower_; }
    // Empty (count 0) after a pass over fewer than 3 samples.
    const KnotList& LastMinima() const { return kernels_.minima; }

private:
    ModeFacts Sift(const double* x, std::size_t n, const double* component,
                   const SiftOptions& options, double flatLimit, SiftMonitor* monitor,
                   std::size_t modesDone);

    std::size_t capacity_;
    SiftWorkspace kernels_; // with three rows: h, upper and lower
    double* h_;
    double* upper_;
    double* lower_;
};

} // namespace emd::detail
