// The discrete Hilbert transform of real records of one length. Private to
// the spectral library.
#pragma once

#include "spectral/FourierPlans.h"

#include <cstddef>
#include <memory>

namespace emd::detail {

// One thread's transformer: the shared plans and a half spectrum of its own.
class HilbertTransformer {
public:
    explicit HilbertTransformer(std::size_t n);

    std::size_t Length() const { return n_; }

    // H[v], the imaginary part of v's analytic signal: the inverse DFT of
    // -i sign(k) V[k], where V is v's DFT and sign(k) is 1 for the positive
    // frequencies 0 < k < n/2, -1 for the negative ones and 0 at k = 0 and
    // (n even) k = n/2. v holds n values; H goes to h (room for n values,
    // apart from v) where h is given and lies as FFTW's own arrays lie
    // (fftw_alignment_of 0: 16-byte boundaries), else to an array of the
    // transformer's own,
    // made at the first need and valid until the next call. Returns where it
    // went. v is read where it lies if it lies so, else copied first. The
    // plans, and so the values, are the same either way.
    const double* Transform(const double* v, double* h);

private:
    double* Input();
    double* Output();

    std::size_t n_;
    std::shared_ptr<const RealTransformPair> plans_;
    std::unique_ptr<FftwArray<fftw_complex>> spectrum_;
    std::unique_ptr<FftwArray<double>> input_;
    std::unique_ptr<FftwArray<double>> output_;
};

} // namespace emd::detail
