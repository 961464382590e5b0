// Peaks of |v| and the natural cubic spline through them.
#include "spectral/Envelope.h"

#include <algorithm>
#include <cmath>

namespace emd::detail {

Peak SinusoidPeak(double a, double b, double c)
{
    // With a = A cos(theta - w), b = A cos(theta), c = A cos(theta + w):
    // a + c = 2 b cos(w) and c - a = -2 A sin(theta) sin(w). Everything is
    // taken relative to b, so that no square overflows or underflows, and
    // 1 - cos(w) from the differences to b, which keeps it accurate when the
    // wave is finely sampled and w is small.
    const double oneLessCos = ((b - a) / b + (b - c) / b) / 2.0;
    const double sine = std::sqrt(oneLessCos * (2.0 - oneLessCos));
    const double w = std::atan2(sine, 1.0 - oneLessCos);
    const double tangent = -((c - a) / b) / (2.0 * sine); // tan(theta)
    // The crest is where w t + theta = 0. A sampled sinusoid has it within
    // half a sample of its highest sample; the clamp only guards rounding.
    const double offset = std::clamp(-std::atan(tangent) / w, -0.5, 0.5);
    return {offset, b * std::sqrt(1.0 + tangent * tangent)};
}

double SinusoidCrestBetween(double b, double outer)
{
    // b = A cos(w / 2) and outer = A cos(3 w / 2) = b (4 cos^2(w / 2) - 3).
    return b / std::sqrt((outer / b + 3.0) / 4.0);
}

MagnitudeEnvelope::MagnitudeEnvelope(std::size_t n) : n_(n)
{
    // At most one peak every other sample, and the two ends.
    const std::size_t knots = n / 2 + 2;
    t_.reserve(knots);
    y_.reserve(knots);
    s_.reserve(knots);
    c_.reserve(knots);
}

void MagnitudeEnvelope::FindPeaks(const double* v)
{
    // Entry 0 is the room for the knot at the first sample, which Fit sets
    // once the crests are known.
    t_.assign(1, 0.0);
    y_.assign(1, 0.0);
    const auto m = [v](std::size_t i) { return std::fabs(v[i]); };
    std::size_t i = 1;
    while (i + 1 < n_) {
        if (!(m(i) > m(i - 1))) {
            ++i;
            continue;
        }
        std::size_t last = i; // the run of samples equal to m(i)
        while (last + 1 < n_ && m(last + 1) == m(i))
            ++last;
        if (last + 1 < n_ && m(last + 1) < m(i)) {
            // The sinusoid through |v| fits only where the samples around
            // the crest share v's sign; across a zero crossing, and on a top
            // flatter than a sinusoid's, the samples stand.
            const double sign = v[i] > 0.0 ? 1.0 : -1.0;
            const double a = sign * v[i - 1];
            const double c = sign * v[last + 1];
            const bool oneSign = a >= 0.0 && c >= 0.0;
            if (last == i) {
                const Peak peak = oneSign ? SinusoidPeak(a, m(i), c) : Peak{0.0, m(i)};
                t_.push_back(static_cast<double>(i) + peak.offset);
                y_.push_back(peak.value);
            } else {
                t_.push_back(0.5 * static_cast<double>(i + last));
                y_.push_back(oneSign && last == i + 1 ? SinusoidCrestBetween(m(i), (a + c) / 2.0)
                                                      : m(i));
            }
        }
        i = last + 1;
    }
}

void MagnitudeEnvelope::Fit(const double* v, double* envelope)
{
    FindPeaks(v);
    if (t_.size() == 1) {
        double largest = 0.0;
        for (std::size_t i = 0; i < n_; ++i)
            largest = std::max(largest, std::fabs(v[i]));
        std::fill(envelope, envelope + n_, largest);
        return;
    }
    const double first = std::max(std::fabs(v[0]), y_[1]);
    const double last = std::max(std::fabs(v[n_ - 1]), y_.back());
    y_[0] = first;
    t_.push_back(static_cast<double>(n_ - 1));
    y_.push_back(last);
    SolveSecondDerivatives();
    Evaluate(envelope);
}

// The natural spline's second derivatives s at the knots: s = 0 at both ends
// and, at each inner knot k, with h the knot spacings and d the slopes
// between knots,
//   h[k-1] s[k-1] + 2 (h[k-1] + h[k]) s[k] + h[k] s[k+1] = 6 (d[k] - d[k-1]),
// solved by elimination down the tridiagonal system and substitution back.
void MagnitudeEnvelope::SolveSecondDerivatives()
{
    const std::size_t m = t_.size();
    s_.assign(m, 0.0);
    c_.assign(m, 0.0);
    for (std::size_t k = 1; k + 1 < m; ++k) {
        const double hBefore = t_[k] - t_[k - 1];
        const double hAfter = t_[k + 1] - t_[k];
        const double dBefore = (y_[k] - y_[k - 1]) / hBefore;
        const double dAfter = (y_[k + 1] - y_[k]) / hAfter;
        const double pivot = 2.0 * (hBefore + hAfter) - hBefore * c_[k - 1];
        c_[k] = hAfter / pivot;
        s_[k] = (6.0 * (dAfter - dBefore) - hBefore * s_[k - 1]) / pivot;
    }
    for (std::size_t k = m - 2; k >= 1; --k)
        s_[k] -= c_[k] * s_[k + 1];
}

// Each sample from the cubic of its interval, written about the interval's
// left knot so that equal knot values with no curvature give that value
// exactly. What does not depend on the sample is worked out once, when the
// walk enters the interval (the same operations on the same values as for
// every sample, so the same bits), the slope's division among it.
void MagnitudeEnvelope::Evaluate(double* envelope) const
{
    const std::size_t intervals = t_.size() - 1;
    std::size_t k = 0;
    double next = t_[1];
    const auto coefficients = [this](std::size_t j) {
        const double h = t_[j + 1] - t_[j];
        return Cubic{t_[j], y_[j], (y_[j + 1] - y_[j]) / h - h * (2.0 * s_[j] + s_[j + 1]) / 6.0,
                     s_[j] / 2.0, s_[j + 1] - s_[j], 6.0 * h};
    };
    Cubic cubic = coefficients(0);
    for (std::size_t i = 0; i < n_; ++i) {
        const double position = static_cast<double>(i);
        if (k + 1 < intervals && position > next) {
            while (k + 1 < intervals && position > t_[k + 1])
                ++k;
            next = t_[k + 1];
            cubic = coefficients(k);
        }
        const double u = position - cubic.left;
        envelope[i] = cubic.value +
                      u * (cubic.slope + u * (cubic.halfCurvature + u * cubic.curvatureStep / cubic.sixWidths));
    }
}

} // namespace emd::detail
