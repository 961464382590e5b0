#include "testing/support/Signals.h"

#include <cmath>
#include <utility>

namespace support {

namespace {

// The C library's classic rand() recurrence, written out so that it does not
// depend on the library or disturb its sequence.
unsigned NextState(unsigned state)
{
    return state * 1103515245u + 12345u;
}

} // namespace

std::vector<double> Abscissae(std::size_t n, double step)
{
    std::vector<double> x(n);
    for (std::size_t i = 1; i < n; ++i)
        x[i] = x[i - 1] + step;
    return x;
}

std::vector<double> IrregularAbscissae(std::size_t n, unsigned seed)
{
    std::vector<double> x = Noise(n, seed);
    double at = 0.0;
    for (double& step : x) {
        const double next = at + 0.5 + step;
        step = at;
        at = next;
    }
    return x;
}

emd::SampledSignal AtSteps(std::vector<double> y, double step)
{
    std::vector<double> x = Abscissae(y.size(), step);
    return {std::move(x), std::move(y)};
}

std::vector<double> Noise(std::size_t n, unsigned seed)
{
    std::vector<double> v(n);
    unsigned state = seed;
    for (double& value : v) {
        state = NextState(state);
        value = static_cast<double>((state >> 8) % 1000003) / 1000003.0;
    }
    return v;
}

std::vector<double> Scaled(std::vector<double> v, double scale, double offset)
{
    for (double& value : v)
        value = value * scale + offset;
    return v;
}

std::vector<double> Zigzag(std::size_t n, double low, double high)
{
    std::vector<double> v(n);
    for (std::size_t i = 0; i < n; ++i)
        v[i] = i % 2 ? high : low;
    return v;
}

std::vector<double> Sine(std::size_t n, double periods, double phase)
{
    std::vector<double> v(n);
    for (std::size_t i = 0; i < n; ++i)
        v[i] = std::sin(2.0 * 3.141592653589793 * periods * static_cast<double>(i) / static_cast<double>(n) +
                        phase);
    return v;
}

std::vector<double> RepeatingPeaks(std::size_t n, double period)
{
    std::vector<double> v(n);
    for (std::size_t i = 0; i < n; ++i)
        v[i] = std::sin(2.0 * 3.141592653589793 * (static_cast<double>(i) + 0.5) / period);
    return v;
}

std::vector<double> Plateaus(std::size_t n, unsigned levels, unsigned seed)
{
    std::vector<double> v(n);
    unsigned state = seed;
    for (double& value : v) {
        state = NextState(state);
        value = static_cast<double>((state >> 16) % levels);
    }
    return v;
}

std::vector<double> TinySteps(std::size_t n)
{
    std::vector<double> v(n);
    for (std::size_t i = 0; i < n; ++i)
        v[i] = 1e-25 * static_cast<double>((i * 7919) % 13) + ((i / 50) % 2 ? 1.0 : 0.0);
    return v;
}

std::vector<double> FlatRunsAcrossBlocks(std::size_t n)
{
    std::vector<double> v = Noise(n, 7);
    for (std::size_t i = 0; i < n; ++i) {
        if (i >= 58 && i <= 64)
            v[i] = 0.5;
        if (i >= 128 && i <= 140)
            v[i] = 2.0;
        if (i >= 192 && i <= 196)
            v[i] = 0.25 + 1e-22 * static_cast<double>(i);
        if (i >= 230 && i <= 400)
            v[i] = 0.75 - 1e-25 * static_cast<double>(i % 3);
        if (i + 6 >= n)
            v[i] = 0.125;
    }
    return v;
}

std::vector<double> ClimbingTops(std::size_t n, const std::vector<double>& steps, bool repeatedValley)
{
    std::vector<double> v;
    for (std::size_t period = 0; v.size() < n; ++period) {
        const double e = steps[period % steps.size()];
        const double valley = -1.0 - 0.25 * static_cast<double>(period % 5);
        if (repeatedValley)
            v.push_back(valley);
        for (const double value : {valley, 0.0, e, e + e, e})
            v.push_back(value);
    }
    v.resize(n);
    return v;
}

} // namespace support
