// H[v] by one real DFT, a quarter turn of each frequency, and the inverse.
#include "spectral/HilbertTransform.h"

#include "engine/core/FreshMemory.h"

#include <algorithm>

namespace emd::detail {

namespace {

// An array that every transform writes in full: mapped at once (see
// FreshMemory.h) rather than faulted in by the first transform.
template <typename T>
std::unique_ptr<FftwArray<T>> WrittenArray(std::size_t count)
{
    auto array = std::make_unique<FftwArray<T>>(count);
    PrepareFreshMemory(array->data(), sizeof(T) * count);
    return array;
}

} // namespace

HilbertTransformer::HilbertTransformer(std::size_t n)
    : n_(n), plans_(RealTransformPair::ForLength(n)), spectrum_(WrittenArray<fftw_complex>(n / 2 + 1))
{
}

double* HilbertTransformer::Input()
{
    if (!input_)
        input_ = WrittenArray<double>(n_);
    return input_->data();
}

double* HilbertTransformer::Output()
{
    if (!output_)
        output_ = WrittenArray<double>(n_);
    return output_->data();
}

const double* HilbertTransformer::Transform(const double* v, double* h)
{
    // The forward plan leaves its input as it is (FFTW preserves the input
    // of real-to-complex plans unless told otherwise), so the caller's row
    // is read where it lies.
    double* input = const_cast<double*>(v);
    if (fftw_alignment_of(input) != 0) {
        input = Input();
        std::copy(v, v + n_, input);
    }
    fftw_complex* const spectrum = spectrum_->data();
    plans_->Forward(input, spectrum);

    // Multiplying by -i sign(k) turns cos into sin at each frequency. The
    // 1/n of the inverse DFT is taken here, on half as many values. DC and
    // (n even) the Nyquist term have no quadrature: both go to 0.
    const double n = static_cast<double>(n_);
    const std::size_t positiveEnd = (n_ - 1) / 2 + 1; // one past the last 0 < k < n/2
    spectrum[0][0] = 0.0;
    spectrum[0][1] = 0.0;
    for (std::size_t k = 1; k < positiveEnd; ++k) {
        const double re = spectrum[k][0];
        const double im = spectrum[k][1];
        spectrum[k][0] = im / n;
        spectrum[k][1] = -re / n;
    }
    if (n_ % 2 == 0 && n_ > 0) {
        spectrum[n_ / 2][0] = 0.0;
        spectrum[n_ / 2][1] = 0.0;
    }

    double* output = h != nullptr && fftw_alignment_of(h) == 0 ? h : Output();
    plans_->Backward(spectrum, output);
    return output;
}

} // namespace emd::detail
