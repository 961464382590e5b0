#include "testing/reference/ReferenceMethods.h"

#include "engine/core/Cycles.h"
#include "engine/ensemble/NoiseStream.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace reference {

namespace {

bool NonZero(double v)
{
    return v > 0.0 || v < 0.0;
}

// The half-waves between successive zero crossings: their count, and the
// sums of their peaks, of peak times duration and of their durations.
struct HalfWaves {
    int count = 0;
    double peaks = 0.0;
    double peakDurations = 0.0;
    double durations = 0.0;
};

HalfWaves CountHalfWaves(const std::vector<double>& v, const std::vector<double>& x)
{
    std::vector<double> crossings;
    std::vector<std::size_t> after; // the first sample after each crossing
    int previous = -1;
    for (std::size_t b = 0; b < v.size(); ++b) {
        if (!NonZero(v[b]))
            continue;
        if (previous >= 0 && (v[static_cast<std::size_t>(previous)] > 0.0) != (v[b] > 0.0)) {
            const std::size_t a = static_cast<std::size_t>(previous);
            crossings.push_back(x[a] + (x[b] - x[a]) * (v[a] / (v[a] - v[b])));
            after.push_back(b);
        }
        previous = static_cast<int>(b);
    }
    HalfWaves w;
    for (std::size_t j = 0; j + 1 < crossings.size(); ++j) {
        double peak = 0.0;
        for (std::size_t i = after[j]; i < after[j + 1]; ++i)
            peak = std::max(peak, std::fabs(v[i]));
        const double duration = crossings[j + 1] - crossings[j];
        ++w.count;
        w.peaks += peak;
        w.peakDurations += peak * duration;
        w.durations += duration;
    }
    return w;
}

int Crossings(const std::vector<double>& v)
{
    int count = 0;
    int sign = 0;
    for (const double value : v) {
        if (!NonZero(value))
            continue;
        const int s = value > 0.0 ? 1 : -1;
        count += sign != 0 && s != sign;
        sign = s;
    }
    return count;
}

bool Exponent(const std::vector<double>& v, int& e)
{
    double largest = 0.0;
    for (const double value : v)
        largest = std::fabs(value) > largest ? std::fabs(value) : largest;
    if (largest == 0.0)
        return false;
    e = std::ilogb(largest);
    return true;
}

std::vector<double> Times2To(std::vector<double> v, int e)
{
    for (double& value : v)
        value = std::ldexp(value, e);
    return v;
}

// The first mode of v by the rules, at v's own scale.
std::vector<double> FirstMode(const std::vector<double>& x, const std::vector<double>& v, Rules rules)
{
    rules.exactModes = 1;
    rules.relativeFlatStep = false;
    rules.residueTolerance = 0.0;
    return Decompose(x, v, rules).modes[0];
}

std::vector<double> MaskedMode(const std::vector<double>& x, const std::vector<double>& r, double f, double a,
                               const MaskSettings& s)
{
    const std::size_t n = r.size();
    std::vector<double> sum;
    for (std::size_t p = 0; p < s.phases; ++p) {
        double sp = 0.0;
        double cp = 0.0;
        emd::detail::SinCosCycles(static_cast<double>(p) / static_cast<double>(s.phases), sp, cp);
        std::vector<double> component(n);
        for (std::size_t i = 0; i < n; ++i) {
            double si = 0.0;
            double ci = 0.0;
            emd::detail::SinCosCycles(f * (x[i] - x[0]), si, ci);
            component[i] = r[i] + a * (si * cp + ci * sp);
        }
        const std::vector<double> h = FirstMode(x, component, s.sifting);
        if (p == 0)
            sum = h;
        else
            for (std::size_t i = 0; i < n; ++i)
                sum[i] = sum[i] + h[i];
    }
    for (double& value : sum)
        value = value / static_cast<double>(s.phases);
    return sum;
}

} // namespace

double CrossingFrequency(const std::vector<double>& v, const std::vector<double>& x)
{
    return static_cast<double>(Crossings(v)) / (2.0 * (x.back() - x.front()));
}

double WeightedFrequency(const std::vector<double>& v, const std::vector<double>& x)
{
    const HalfWaves w = CountHalfWaves(v, x);
    return w.count > 0 && w.peakDurations > 0.0 ? w.peaks / (2.0 * w.peakDurations) : 0.0;
}

double WeightedAmplitude(const std::vector<double>& v, const std::vector<double>& x)
{
    const HalfWaves w = CountHalfWaves(v, x);
    return w.count > 0 && w.durations > 0.0 ? w.peakDurations / w.durations : 0.0;
}

MaskedResult MaskSift(const std::vector<double>& x, const std::vector<double>& y, const MaskSettings& s)
{
    int e = 0;
    if (!(s.sifting.relativeFlatStep && Exponent(y, e)))
        e = 0;
    MaskedResult result;
    std::vector<double> r = Times2To(y, -e);
    const Rules& rules = s.sifting;
    for (std::size_t k = 0; k < s.frequencies.size(); ++k) {
        const int taken = static_cast<int>(result.modes.size());
        const bool done = rules.exactModes > 0
                              ? taken >= rules.exactModes
                              : Reversals(r, rules.plateaus) <= rules.minExtrema || taken >= rules.maxModes;
        if (done)
            break;
        double f = s.frequencies[k];
        double a = std::ldexp(s.amplitudes[k], -e);
        std::vector<double> mode;
        std::size_t iterations = 0;
        const double span = x.back() - x.front();
        // A mask without values: a frequency or amplitude that is not
        // positive, or turns over the record that are not finite.
        const auto usable = [&](double frequency, double amplitude) {
            return frequency > 0.0 && std::isfinite(frequency * span) && amplitude > 0.0 && std::isfinite(amplitude);
        };
        if (!usable(f, a)) {
            mode = FirstMode(x, r, rules);
            f = 0.0;
        }
        while (mode.empty() || (iterations > 0 && iterations < s.maxIterations)) {
            mode = MaskedMode(x, r, f, a, s);
            ++iterations;
            if (iterations >= s.maxIterations)
                break;
            const double next = s.frequencyFactor * WeightedFrequency(mode, x);
            const double nextA = s.amplitudeFromMode ? s.amplitudeFactors[k] * WeightedAmplitude(mode, x) : a;
            if (!(next > 0.0) || std::fabs(next - f) <= s.tolerance * f || !usable(next, nextA))
                break;
            f = next;
            a = nextA;
        }
        for (std::size_t i = 0; i < r.size(); ++i)
            r[i] = r[i] - mode[i];
        result.modes.push_back(Times2To(mode, e));
        result.frequencies.push_back(f);
        result.iterations.push_back(iterations);
    }
    Rules rest = rules;
    const int masked = static_cast<int>(result.modes.size());
    rest.maxModes = rules.maxModes - masked;
    rest.exactModes = rules.exactModes > 0 ? rules.exactModes - masked : 0;
    if (rules.exactModes > 0 && rest.exactModes == 0) {
        result.residue = Times2To(r, e);
        return result;
    }
    const Decomposition tail = Decompose(x, r, rest);
    for (const std::vector<double>& mode : tail.modes)
        result.modes.push_back(Times2To(mode, e));
    result.residue = Times2To(tail.residue, e);
    return result;
}

namespace {

const std::size_t kBlock = 8;

double RadicalInverse(std::size_t d, std::size_t b)
{
    std::size_t mirrored = 0;
    std::size_t power = 1;
    while (d > 0) {
        mirrored = mirrored * b + d % b;
        power *= b;
        d /= b;
    }
    return static_cast<double>(mirrored) / static_cast<double>(power);
}

std::vector<std::vector<double>> Directions(std::size_t channels, std::size_t count)
{
    std::vector<std::vector<double>> u;
    const std::size_t primes[] = {2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37};
    for (std::size_t d = 0; d < count; ++d) {
        if (channels == 1) {
            u.push_back({d % 2 == 0 ? 1.0 : -1.0});
            continue;
        }
        std::vector<double> w(2);
        emd::detail::SinCosCycles(static_cast<double>(d) / static_cast<double>(count), w[1], w[0]);
        for (std::size_t j = 2; j < channels; ++j) {
            const double uj = RadicalInverse(d, primes[j - 2]);
            const double s = 2.0 * std::sqrt(uj * (1.0 - uj));
            for (double& value : w)
                value = s * value;
            w.push_back(1.0 - 2.0 * uj);
        }
        u.push_back(w);
    }
    return u;
}

// The last sample at or before abscissa at.
std::size_t SampleAt(const std::vector<double>& x, double at)
{
    std::size_t j = 0;
    while (j + 1 < x.size() && x[j + 1] <= at)
        ++j;
    return j;
}

// The knots of one direction as (abscissa, sample).
struct SourceKnot {
    double x;
    std::size_t sample;
};

std::vector<SourceKnot> DirectionKnots(const std::vector<double>& x, const std::vector<Knot>& maxima, EndRule ends)
{
    const std::size_t n = x.size();
    std::vector<SourceKnot> interior;
    for (const Knot& k : maxima)
        interior.push_back({k.x, SampleAt(x, k.x)});
    std::vector<SourceKnot> knots;
    if (ends == EndRule::Mirror && !interior.empty()) {
        std::vector<SourceKnot> before;
        double inward = interior.front().x;
        for (std::size_t j = 0; j < 2 && j < interior.size(); ++j) {
            const double r = x[0] - (interior[j].x - x[0]);
            if (std::isfinite(r) && r < inward) {
                before.push_back({r, interior[j].sample});
                inward = r;
            }
        }
        knots.assign(before.rbegin(), before.rend());
        knots.insert(knots.end(), interior.begin(), interior.end());
        inward = interior.back().x;
        for (std::size_t j = 0; j < 2 && j < interior.size(); ++j) {
            const SourceKnot& from = interior[interior.size() - 1 - j];
            const double r = x[n - 1] - (from.x - x[n - 1]);
            if (std::isfinite(r) && r > inward) {
                knots.push_back({r, from.sample});
                inward = r;
            }
        }
        return knots;
    }
    knots.push_back({x[0], 0});
    knots.insert(knots.end(), interior.begin(), interior.end());
    knots.push_back({x[n - 1], n - 1});
    return knots;
}

struct PassTotals {
    double mean = 0.0;
    double component = 0.0;
    double change = 0.0;
    int loud1 = 0;
    int loud2 = 0;
};

// One pass over the channels h, in place.
PassTotals Pass(const std::vector<double>& x, std::vector<std::vector<double>>& h,
                const std::vector<std::vector<double>>& u, const Rules& rules, double flatLimit)
{
    const std::size_t n = x.size();
    const std::size_t channels = h.size();
    const std::size_t count = u.size();
    std::vector<std::vector<double>> total(channels);
    std::vector<double> totalAlong;
    for (std::size_t first = 0; first < count; first += kBlock) {
        std::vector<std::vector<double>> block(channels);
        std::vector<double> blockAlong;
        for (std::size_t d = first; d < std::min(count, first + kBlock); ++d) {
            std::vector<double> p(n);
            for (std::size_t i = 0; i < n; ++i) {
                p[i] = u[d][0] * h[0][i];
                for (std::size_t c = 1; c < channels; ++c)
                    p[i] = p[i] + u[d][c] * h[c][i];
            }
            const std::vector<SourceKnot> knots =
                DirectionKnots(x, Extrema(x, p, 1, rules.plateaus, flatLimit), rules.ends);
            std::vector<double> along(n);
            for (std::size_t c = 0; c < channels; ++c) {
                std::vector<Knot> through;
                for (const SourceKnot& k : knots)
                    through.push_back({k.x, h[c][k.sample]});
                const std::vector<double> e = Spline(through, rules.spline, x);
                for (std::size_t i = 0; i < n; ++i)
                    along[i] = c == 0 ? u[d][0] * e[i] : along[i] + u[d][c] * e[i];
                if (d == first)
                    block[c] = e;
                else
                    for (std::size_t i = 0; i < n; ++i)
                        block[c][i] = block[c][i] + e[i];
            }
            if (d == first)
                blockAlong = along;
            else
                for (std::size_t i = 0; i < n; ++i)
                    blockAlong[i] = blockAlong[i] + along[i];
        }
        for (std::size_t c = 0; c < channels; ++c) {
            if (first == 0)
                total[c] = block[c];
            else
                for (std::size_t i = 0; i < n; ++i)
                    total[c][i] = total[c][i] + block[c][i];
        }
        if (first == 0)
            totalAlong = blockAlong;
        else
            for (std::size_t i = 0; i < n; ++i)
                totalAlong[i] = totalAlong[i] + blockAlong[i];
    }

    const double D = static_cast<double>(count);
    PassTotals t;
    std::vector<std::vector<double>> mean(channels, std::vector<double>(n));
    for (std::size_t c = 0; c < channels; ++c) {
        for (std::size_t i = 0; i < n; ++i) {
            const double m = total[c][i] / D;
            const double next = h[c][i] - m;
            t.mean += m * m;
            t.component += h[c][i] * h[c][i];
            t.change += (h[c][i] - next) * (h[c][i] - next);
            h[c][i] = next;
            mean[c][i] = m;
        }
    }
    std::vector<double> ubar(channels);
    for (std::size_t c = 0; c < channels; ++c) {
        double sum = u[0][c];
        for (std::size_t d = 1; d < count; ++d)
            sum += u[d][c];
        ubar[c] = sum / D;
    }
    for (std::size_t i = 1; i + 1 < n; ++i) {
        double squares = 0.0;
        double towards = 0.0;
        for (std::size_t c = 0; c < channels; ++c) {
            squares = c == 0 ? mean[0][i] * mean[0][i] : squares + mean[c][i] * mean[c][i];
            towards = c == 0 ? ubar[0] * mean[0][i] : towards + ubar[c] * mean[c][i];
        }
        const double amplitude = totalAlong[i] / D - towards;
        const double length = std::sqrt(squares);
        t.loud1 += !(length < rules.theta1 * amplitude);
        t.loud2 += !(length < rules.theta2 * amplitude);
    }
    return t;
}

struct Counts {
    int maxima;
    int minima;
    int crossings;
};

// sigma(v) at v's own scale: the values times 2^-e, 2^e the largest
// magnitude's power of two, their mean, the root of the mean squared
// deviation, times 2^e; so that the squares of values near the top of the
// range do not overflow.
double Spread(const std::vector<double>& v)
{
    int e = 0;
    if (!Exponent(v, e))
        e = 0;
    const std::vector<double> scaled = Times2To(v, -e);
    double sum = 0.0;
    for (const double value : scaled)
        sum += value;
    const double mean = sum / static_cast<double>(v.size());
    double squares = 0.0;
    for (const double value : scaled)
        squares += (value - mean) * (value - mean);
    return std::ldexp(std::sqrt(squares / static_cast<double>(v.size())), e);
}

double Energy(const std::vector<std::vector<double>>& channels, std::size_t signal)
{
    double total = 0.0;
    for (std::size_t c = 0; c < signal; ++c) {
        double s[4] = {0.0, 0.0, 0.0, 0.0};
        for (std::size_t i = 0; i < channels[c].size(); ++i)
            s[i % 4] += channels[c][i] * channels[c][i];
        total += (s[0] + s[1]) + (s[2] + s[3]);
    }
    return total;
}

} // namespace

MultivariateResult Memd(const std::vector<double>& x, const std::vector<std::vector<double>>& channels,
                        const MultivariateSettings& s)
{
    const std::size_t n = x.size();
    const std::size_t signal = channels.size();
    std::vector<std::vector<double>> r = channels;
    double spread = 0.0;
    for (const std::vector<double>& channel : channels)
        spread = std::max(spread, Spread(channel));
    for (std::size_t l = 0; l < s.noiseChannels; ++l) {
        emd::detail::NoiseStream stream(emd::detail::NoiseKey(s.seed, l));
        std::vector<double> w(n);
        for (double& value : w)
            value = s.noise * spread * stream.Next();
        r.push_back(w);
    }
    std::vector<double> all;
    for (const std::vector<double>& channel : r)
        all.insert(all.end(), channel.begin(), channel.end());
    int e = 0;
    if (!Exponent(all, e))
        e = 0;
    for (std::vector<double>& channel : r)
        channel = Times2To(channel, -e);
    const Rules& rules = s.sifting;
    const double flatLimit = rules.relativeFlatStep ? 1e-20 : std::ldexp(1e-20, -e);
    const double limit = rules.residueTolerance * rules.residueTolerance * Energy(r, signal);
    const std::vector<std::vector<double>> u = Directions(r.size(), s.directions);

    MultivariateResult result;
    for (;;) {
        const int taken = static_cast<int>(result.modes.size());
        int reversals = 0;
        for (std::size_t c = 0; c < signal; ++c)
            reversals = std::max(reversals, Reversals(r[c], rules.plateaus));
        const bool negligible = rules.residueTolerance > 0.0 && Energy(r, signal) < limit;
        const bool done = rules.exactModes > 0 ? taken >= rules.exactModes
                                               : reversals <= rules.minExtrema || negligible || taken >= rules.maxModes;
        if (done)
            break;
        std::vector<std::vector<double>> h = r;
        int passes = 0;
        int settled = 0;
        std::vector<Counts> before(h.size(), Counts{0, 0, 0});
        for (;;) {
            if (rules.stop == Stop::SNumber) {
                bool allSettled = true;
                bool ofAMode = true;
                for (std::size_t c = 0; c < h.size(); ++c) {
                    const Counts now{static_cast<int>(Extrema(x, h[c], 1, rules.plateaus, flatLimit).size()),
                                     static_cast<int>(Extrema(x, h[c], -1, rules.plateaus, flatLimit).size()),
                                     Crossings(h[c])};
                    allSettled = allSettled && std::abs(now.maxima - before[c].maxima) +
                                                       std::abs(now.minima - before[c].minima) +
                                                       std::abs(now.crossings - before[c].crossings) <=
                                                   1;
                    ofAMode = ofAMode && std::abs(now.maxima + now.minima - now.crossings) <= 1;
                    before[c] = now;
                }
                if (passes > 0)
                    settled = allSettled ? settled + 1 : 0;
                if (settled >= rules.s && ofAMode)
                    break;
            }
            const PassTotals t = Pass(x, h, u, rules, flatLimit);
            ++passes;
            bool finished = t.component == 0.0 || passes >= rules.maxPasses;
            const double ratio = t.component == 0.0 ? 0.0 : t.mean / t.component;
            switch (rules.stop) {
            case Stop::EnergyRatio:
                finished = finished || ratio < rules.threshold;
                break;
            case Stop::StandardDeviation:
                finished = finished || (t.component == 0.0 ? 0.0 : t.change / t.component) < rules.sd;
                break;
            case Stop::FixedPasses:
                finished = finished || passes >= rules.fixedPasses;
                break;
            case Stop::Rilling:
                finished = finished || (t.loud2 == 0 && t.loud1 <= rules.alpha * static_cast<double>(n - 2));
                break;
            case Stop::SNumber:
                break;
            }
            if (finished)
                break;
        }
        std::vector<std::vector<double>> mode;
        for (std::size_t c = 0; c < h.size(); ++c) {
            for (std::size_t i = 0; i < n; ++i)
                r[c][i] = r[c][i] - h[c][i];
            if (c < signal)
                mode.push_back(Times2To(h[c], e));
        }
        result.modes.push_back(mode);
        result.passes.push_back(passes);
    }
    for (std::size_t c = 0; c < signal; ++c)
        result.residue.push_back(Times2To(r[c], e));
    return result;
}

} // namespace reference
