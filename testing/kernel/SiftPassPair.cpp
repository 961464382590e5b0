#include "testing/kernel/SiftPassPair.h"

#include "testing/kernel/FirstDifference.h"

#include "engine/core/EnvelopePair.h"
#include "engine/core/KnotScan.h"
#include "engine/core/SiftPass.h"
#include "testing/support/SameBits.h"

#include <emd/Hht.h>
#include <emd/Spline.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace kernel {
namespace {

int Size(const std::vector<double>& v)
{
    return static_cast<int>(v.size());
}

// What a row holds before a walk copies into it: a sample it missed stays NaN.
const double kNaNRow = std::numeric_limits<double>::quiet_NaN();

// An HHT over x and h whose sifting stops after one pass, whatever the ratio.
struct OnePass {
    OnePass(const std::vector<double>& xIn, const std::vector<double>& hIn)
        : x(xIn), h(hIn), hht(Size(h), x.data(), h.data(), 2, 0.0)
    {
        hht.MaxSiftIter = 0;
    }

    std::vector<double> x;
    std::vector<double> h;
    HHT hht;
};

std::vector<int> Knots(HHT& hht, std::vector<double>& v, int kind)
{
    const int count = hht.FindExtrema(v.data(), kind);
    return std::vector<int>(hht.KnotIdx, hht.KnotIdx + count);
}

std::vector<double> Envelope(std::vector<double> x, std::vector<double> v, std::vector<int> knots)
{
    SPLINE spline(Size(v), static_cast<int>(knots.size()), x.data(), v.data(), knots.data());
    spline.CollectKnots();
    spline.BuildSystem();
    spline.SolveSystem();
    spline.ComputeCoefficients();
    spline.Evaluate();
    return v;
}

// The fast forms for sums of many envelopes: the maxima searched alone (into
// lists of their own, whose room the full search has not written), and the
// envelopes through the scanned lists drawn by being added to rows.
void DrawBySums(const std::vector<double>& x, const std::vector<double>& h, const emd::detail::KnotList& maxima,
                const emd::detail::KnotList& minima, Pass& p)
{
    using namespace emd::detail;
    const int n = Size(h);
    SiftWorkspace work(n, 0);
    ScanMaxima(x.data(), h.data(), n, emd::Plateaus::Sample, emd::kFlatStepLimit, work.maxima, work.minima);
    p.maximaAlone.assign(work.maxima.Index(), work.maxima.Index() + work.maxima.count);

    SplineFit& upper = work.upper;
    SplineFit& lower = work.lower;
    FitEnvelopes(maxima, minima, emd::EnvelopeSpline::Natural, upper, lower);
    p.drawnUpper.assign(h.size(), kNaNRow);
    p.drawnLower.assign(h.size(), kNaNRow);
    AddEnvelopes(x.data(), n, maxima, upper, minima, lower, {p.drawnUpper.data(), true, p.drawnLower.data(), true});
    p.addedToH = h;
    AddEnvelopes(x.data(), n, maxima, upper, minima, lower, {p.addedToH.data(), false, p.addedToH.data(), false});
}

} // namespace

Pass PlainPass(const std::vector<double>& x, const std::vector<double>& h)
{
    OnePass search(x, h);
    std::vector<double> values = h;
    Pass p;
    p.maxima = Knots(search.hht, values, +1);
    p.minima = Knots(search.hht, values, -1);
    p.knotIdx.assign(search.hht.KnotIdx, search.hht.KnotIdx + h.size());
    p.upper = Envelope(x, h, p.maxima);
    p.lower = Envelope(x, h, p.minima);
    p.h = h;
    double meanEnergy = 0.0;
    double componentEnergy = 0.0;
    for (std::size_t i = 0; i < h.size(); ++i) {
        const double mean = (p.upper[i] + p.lower[i]) * 0.5;
        meanEnergy += mean * mean;
        componentEnergy += h[i] * h[i];
        p.h[i] = h[i] - (p.upper[i] + p.lower[i]) * 0.5;
    }
    // An overflowed sum is taken again, with the other, every value scaled by
    // 2^-600 before it is squared.
    const double inf = std::numeric_limits<double>::infinity();
    if (meanEnergy == inf || componentEnergy == inf) {
        const double scale = std::ldexp(1.0, -600);
        meanEnergy = 0.0;
        componentEnergy = 0.0;
        for (std::size_t i = 0; i < h.size(); ++i) {
            // The pass wrote over the component: it is taken as h + mean.
            const double unscaled = (p.upper[i] + p.lower[i]) * 0.5;
            const double mean = unscaled * scale;
            const double component = (p.h[i] + unscaled) * scale;
            meanEnergy += mean * mean;
            componentEnergy += component * component;
        }
    }
    p.ratio = componentEnergy == 0.0 ? 0.0 : meanEnergy / componentEnergy;
    if (h.size() >= 3) {
        p.maximaAlone = p.maxima;
        p.drawnUpper = p.upper;
        p.drawnLower = p.lower;
        p.addedToH = h;
        for (std::size_t i = 0; i < h.size(); ++i)
            p.addedToH[i] = (h[i] + p.upper[i]) + p.lower[i];
    }
    return p;
}

Pass FastPass(const std::vector<double>& x, const std::vector<double>& h)
{
    const int n = Size(h);
    Pass p;
    if (n >= 3) {
        emd::detail::WorkspaceBlock block(2 * emd::detail::KnotList::Bytes(n));
        emd::detail::KnotList maxima(n, block);
        emd::detail::KnotList minima(n, block);
        emd::detail::ScanKnots(x.data(), h.data(), n, emd::Plateaus::Sample, emd::kFlatStepLimit, maxima, minima);
        p.maxima.assign(maxima.Index(), maxima.Index() + maxima.count);
        p.minima.assign(minima.Index(), minima.Index() + minima.count);
        DrawBySums(x, h, maxima, minima, p);
    }

    OnePass sift(x, h);
    std::copy(h.begin(), h.end(), sift.hht.Residue);
    sift.hht.SiftMode();
    const HHT& hht = sift.hht;
    p.upper.assign(hht.Upper, hht.Upper + n);
    p.lower.assign(hht.Lower, hht.Lower + n);
    p.h.assign(hht.Modes[0], hht.Modes[0] + n);
    p.ratio = hht.Ratio;
    p.knotIdx.assign(hht.KnotIdx, hht.KnotIdx + n);
    return p;
}

std::string Difference(const Pass& fast, const Pass& plain)
{
    for (std::string d : {FirstDifference("maxima", fast.maxima, plain.maxima),
                          FirstDifference("minima", fast.minima, plain.minima),
                          FirstDifference("KnotIdx", fast.knotIdx, plain.knotIdx),
                          FirstDifference("upper", fast.upper, plain.upper),
                          FirstDifference("lower", fast.lower, plain.lower), FirstDifference("h", fast.h, plain.h),
                          FirstDifference("maxima alone", fast.maximaAlone, plain.maximaAlone),
                          FirstDifference("drawn upper", fast.drawnUpper, plain.drawnUpper),
                          FirstDifference("drawn lower", fast.drawnLower, plain.drawnLower),
                          FirstDifference("added to h", fast.addedToH, plain.addedToH),
                          FirstDifference("ratio", std::vector<double>{fast.ratio}, std::vector<double>{plain.ratio})}) {
        if (!d.empty())
            return d;
    }
    return {};
}

} // namespace kernel
