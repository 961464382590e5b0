// The FFT-based Hilbert transform against the DFT taken term by term, for
// every length from 1 to 64: odd, even and prime, with and without a
// Nyquist term.
#include "Signals.h"
#include "spectral/HilbertTransform.h"

#include <emd/Hilbert.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <vector>

namespace {

using Complex = std::complex<long double>;

constexpr long double kPi = 3.141592653589793238462643383279502884L;

// The imaginary part of the analytic signal by the textbook sums, in long
// double: V[k] = sum_j v[j] e^(-2 pi i j k / n), then the one-sided mask
// (1 at k = 0 and k = n/2, 2 for 0 < k < n/2, 0 above) and the inverse sum.
std::vector<double> DirectHilbert(const std::vector<double>& v)
{
    const std::size_t n = v.size();
    std::vector<Complex> analytic(n);
    std::vector<Complex> spectrum(n);
    for (std::size_t k = 0; k < n; ++k) {
        for (std::size_t j = 0; j < n; ++j)
            spectrum[k] += static_cast<long double>(v[j]) *
                           std::polar(1.0L, -2.0L * kPi * static_cast<long double>(j * k % n) /
                                                static_cast<long double>(n));
        const bool edge = k == 0 || 2 * k == n;
        spectrum[k] *= edge ? 1.0L : (2 * k < n ? 2.0L : 0.0L);
    }
    std::vector<double> h(n);
    for (std::size_t j = 0; j < n; ++j) {
        Complex sum = 0.0L;
        for (std::size_t k = 0; k < n; ++k)
            sum += spectrum[k] * std::polar(1.0L, 2.0L * kPi * static_cast<long double>(j * k % n) /
                                                     static_cast<long double>(n));
        h[j] = static_cast<double>(sum.imag() / static_cast<long double>(n));
    }
    return h;
}

// Values with DC, every frequency and (n even) a Nyquist part: the golden
// ratio's fractional parts, shifted off zero mean.
std::vector<double> Record(std::size_t n)
{
    std::vector<double> v(n);
    for (std::size_t j = 0; j < n; ++j) {
        const double golden = 0.6180339887498949 * static_cast<double>(j + 1);
        v[j] = (golden - std::floor(golden)) * 2.0 - 0.7;
    }
    return v;
}

double Largest(const std::vector<double>& a, const std::vector<double>& b)
{
    double largest = 0.0;
    for (std::size_t i = 0; i < a.size(); ++i)
        largest = std::max(largest, std::hypot(a[i], b[i]));
    return largest;
}

TEST(HilbertTransform, AgreesWithTheDirectDftForEveryLengthUpTo64)
{
    for (std::size_t n = 1; n <= 64; ++n) {
        const std::vector<double> v = Record(n);
        const std::vector<double> expected = DirectHilbert(v);
        emd::detail::HilbertTransformer transformer(n);
        std::vector<double> h(n);
        const double* written = transformer.Transform(v.data(), h.data());
        std::copy(written, written + n, h.begin());
        const double scale = Largest(v, expected);
        for (std::size_t j = 0; j < n; ++j)
            ASSERT_NEAR(h[j], expected[j], 1e-12 * scale) << "n = " << n << ", sample " << j;
    }
}

// The public function's amplitude and phase are those of v + i H[v] with the
// H of the term-by-term DFT: the analytic signal's modulus, and its argument
// up to whole turns.
TEST(HilbertTransform, GivesInstantaneousTheDirectDftsAnalyticSignal)
{
    for (std::size_t n = 1; n <= 64; ++n) {
        const std::vector<double> v = Record(n);
        const std::vector<double> h = DirectHilbert(v);
        const emd::InstantaneousResult r = emd::Instantaneous(v, n);
        const double scale = Largest(v, h);
        for (std::size_t j = 0; j < n; ++j) {
            const double modulus = std::hypot(v[j], h[j]);
            ASSERT_NEAR(r.amplitude[j], modulus, 1e-12 * scale) << "n = " << n << ", sample " << j;
            // The phase, as a point on the circle of the analytic signal's
            // radius, against the analytic signal itself.
            ASSERT_NEAR(modulus * std::cos(r.phase[j]), v[j], 1e-12 * scale) << "n = " << n;
            ASSERT_NEAR(modulus * std::sin(r.phase[j]), h[j], 1e-12 * scale) << "n = " << n;
        }
    }
}

} // namespace
