#include "testing/kernel/OptionsPassPair.h"

#include "engine/core/SiftPass.h"
#include "testing/kernel/FirstDifference.h"

#include <emd/Envelopes.h>

#include <cmath>
#include <limits>

namespace kernel {
namespace {

std::size_t PlainZeroCrossings(const std::vector<double>& v)
{
    std::size_t crossings = 0;
    int sign = 0;
    for (const double value : v) {
        const int s = value > 0.0 ? 1 : value < 0.0 ? -1 : 0;
        if (s == 0)
            continue;
        if (sign != 0 && s != sign)
            ++crossings;
        sign = s;
    }
    return crossings;
}

void Split(const std::vector<emd::Knot>& knots, std::vector<double>& x, std::vector<double>& y)
{
    for (const emd::Knot& k : knots) {
        x.push_back(k.x);
        y.push_back(k.y);
    }
}

const double kInf = std::numeric_limits<double>::infinity();

} // namespace

OptionsPass PlainPass(const std::vector<double>& x, const std::vector<double>& h,
                      const emd::SiftOptions& options, double flatLimit)
{
    const std::size_t n = h.size();
    OptionsPass p;
    p.zeroCrossings = PlainZeroCrossings(h);
    if (n < 3) {
        p.upper = h;
        p.lower = h;
    } else {
        const std::vector<emd::Knot> maxima = emd::FindExtrema(x, h, +1, options.plateaus, flatLimit);
        const std::vector<emd::Knot> minima = emd::FindExtrema(x, h, -1, options.plateaus, flatLimit);
        p.maxima = maxima.size();
        p.minima = minima.size();
        const emd::EnvelopeKnots knots = emd::KnotsWithEnds(x, h, maxima, minima, options.ends);
        Split(knots.upper, p.upperKnotX, p.upperKnotY);
        Split(knots.lower, p.lowerKnotX, p.lowerKnotY);
        p.upper = emd::DrawSpline(knots.upper, options.spline, x);
        p.lower = emd::DrawSpline(knots.lower, options.spline, x);
    }

    const bool sumsChange = options.stop == emd::StopRule::StandardDeviation;
    const bool countsQuiet = options.stop == emd::StopRule::Rilling;
    p.h.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        const double mean = (p.upper[i] + p.lower[i]) * 0.5;
        p.h[i] = h[i] - mean;
        const double change = h[i] - p.h[i];
        p.mean += mean * mean;
        p.component += h[i] * h[i];
        if (sumsChange)
            p.change += change * change;
        if (countsQuiet && i > 0 && i + 1 < n) {
            const double amplitude = (p.upper[i] - p.lower[i]) * 0.5;
            p.loud1 += !(std::fabs(mean) < options.rilling.theta1 * amplitude);
            p.loud2 += !(std::fabs(mean) < options.rilling.theta2 * amplitude);
        }
    }
    // An overflowed sum is taken again, with the others, every value scaled
    // by 2^-600 before it is squared.
    if (p.mean == kInf || p.component == kInf || p.change == kInf) {
        const double scale = std::ldexp(1.0, -600);
        p.mean = p.component = p.change = 0.0;
        for (std::size_t i = 0; i < n; ++i) {
            // The pass wrote over the component: it is taken as h + mean.
            const double unscaled = (p.upper[i] + p.lower[i]) * 0.5;
            const double before = p.h[i] + unscaled;
            const double mean = unscaled * scale;
            const double component = before * scale;
            const double change = (before - p.h[i]) * scale;
            p.mean += mean * mean;
            p.component += component * component;
            if (sumsChange)
                p.change += change * change;
        }
    }
    return p;
}

OptionsPass FastPass(const std::vector<double>& x, const std::vector<double>& h,
                     const emd::SiftOptions& options, double flatLimit)
{
    const int n = static_cast<int>(h.size());
    OptionsPass p;
    p.zeroCrossings = emd::detail::CountZeroCrossings(h.data(), h.size());
    p.h.resize(h.size());
    p.upper.resize(h.size());
    p.lower.resize(h.size());
    emd::detail::SiftWorkspace work(n);
    const emd::detail::PassRules rules = emd::detail::RulesOfEachPass(options, flatLimit);
    const emd::detail::PassOutput out{p.h.data(), p.upper.data(), p.lower.data()};
    const emd::detail::PassSums sums = emd::detail::SiftPass(x.data(), n, rules, work, h.data(), out);
    p.mean = sums.mean;
    p.component = sums.component;
    p.change = sums.change;
    p.loud1 = sums.loud1;
    p.loud2 = sums.loud2;
    if (n >= 3) {
        for (const auto* list : {&work.maxima, &work.minima}) {
            const bool upper = list == &work.maxima;
            std::vector<double>& kx = upper ? p.upperKnotX : p.lowerKnotX;
            std::vector<double>& ky = upper ? p.upperKnotY : p.lowerKnotY;
            kx.assign(list->Xk(), list->Xk() + list->count);
            ky.assign(list->Yk(), list->Yk() + list->count);
        }
        p.maxima = static_cast<std::size_t>(work.maxima.interiorCount);
        p.minima = static_cast<std::size_t>(work.minima.interiorCount);
    }
    return p;
}

std::string Difference(const OptionsPass& fast, const OptionsPass& plain)
{
    const auto counts = [](const OptionsPass& p) {
        return std::vector<double>{static_cast<double>(p.maxima), static_cast<double>(p.minima),
                                   static_cast<double>(p.zeroCrossings), static_cast<double>(p.loud1),
                                   static_cast<double>(p.loud2)};
    };
    for (std::string d : {FirstDifference("upper knot x", fast.upperKnotX, plain.upperKnotX),
                          FirstDifference("upper knot y", fast.upperKnotY, plain.upperKnotY),
                          FirstDifference("lower knot x", fast.lowerKnotX, plain.lowerKnotX),
                          FirstDifference("lower knot y", fast.lowerKnotY, plain.lowerKnotY),
                          FirstDifference("counts (maxima, minima, zero crossings, loud1, loud2)",
                                          counts(fast), counts(plain)),
                          FirstDifference("upper", fast.upper, plain.upper),
                          FirstDifference("lower", fast.lower, plain.lower),
                          FirstDifference("h", fast.h, plain.h),
                          FirstDifference("sums (mean, component, change)",
                                          std::vector<double>{fast.mean, fast.component, fast.change},
                                          std::vector<double>{plain.mean, plain.component, plain.change})}) {
        if (!d.empty())
            return d;
    }
    return {};
}

} // namespace kernel
