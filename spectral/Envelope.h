// The upper envelope of a record's magnitude, for the empirical AM-FM split.
// Private to the spectral library.
#pragma once

#include <cstddef>
#include <vector>

namespace emd::detail {

// One thread's envelope fitter for records of n samples, positions counted in
// samples (the records are uniformly sampled, and a natural cubic spline
// stays one under an affine change of its abscissa).
class MagnitudeEnvelope {
public:
    explicit MagnitudeEnvelope(std::size_t n);

    // envelope[i], i < n: the natural cubic spline through the crests of |v|,
    // held at each end at the larger of the end sample's |v| and the nearest
    // crest; without any local maximum inside, max |v| everywhere. A local
    // maximum of one sample becomes the crest of the sinusoid through it and
    // its neighbours (SinusoidPeak); two equal samples, the crest halfway
    // between them (SinusoidCrestBetween); a longer run of equal samples, a
    // knot at its middle of their value. The fits are made only where the
    // samples they use share one sign.
    void Fit(const double* v, double* envelope);

private:
    // One interval's cubic about its left knot: value + u (slope + u
    // (halfCurvature + u curvatureStep / sixWidths)), u the position less
    // left.
    struct Cubic {
        double left;
        double value;
        double slope;
        double halfCurvature;
        double curvatureStep;
        double sixWidths;
    };

    void FindPeaks(const double* v);
    void SolveSecondDerivatives();
    void Evaluate(double* envelope) const;

    std::size_t n_;
    // The knots: positions t (strictly increasing, t[0] = 0, t[m-1] = n-1),
    // values y and the spline's second derivatives there, s; c is the
    // elimination's scratch. The crests FindPeaks finds are knots 1 on.
    std::vector<double> t_, y_, s_, c_;
};

// The peak (position offset from the middle sample, and value) of the
// sinusoid A cos(w t + theta) through magnitudes (a, b, c) at t = -1, 0, 1,
// where b is a local maximum: a, c <= b, not both equal to it. Used where
// the three samples have one sign; exact for a sampled sine.
struct Peak {
    double offset; // within [-1/2, 1/2]
    double value;  // at least b
};
Peak SinusoidPeak(double a, double b, double c);

// The crest of the sinusoid symmetric about the middle of two equal samples
// b, where `outer` is the mean of the samples next beyond them (outer < b).
double SinusoidCrestBetween(double b, double outer);

} // namespace emd::detail
