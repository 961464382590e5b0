// The envelopes of one sifting pass, step by step: each rule as its
// description reads, rows built before they are eliminated, every knot list
// an ordinary vector. The numeric one-liners are those every path shares
// (engine/core/SiftRules.h).
#include <emd/Envelopes.h>

#include "engine/core/Checks.h"
#include "engine/core/SiftRules.h"

#include <cfloat>
#include <cmath>
#include <cstddef>
#include <stdexcept>

namespace emd {

namespace {

using detail::Falling;
using detail::FirstStepFlat;
using detail::NearlyFlat;
using detail::Rising;
using detail::SlopeSign;

std::vector<Knot> SampleRuleExtrema(Span<const double> x, Span<const double> v, int kind, double flatLimit)
{
    const std::size_t n = v.size();
    std::vector<Knot> knots;
    int previous = SlopeSign(v[1] - v[0]);
    int flat = FirstStepFlat(v[0], v[1]) ? 1 : 0;
    std::size_t lastKnot = 0;
    for (std::size_t j = 1; j + 1 < n; ++j) {
        const double d = v[j + 1] - v[j];
        const int s = SlopeSign(d);
        flat = NearlyFlat(d, flatLimit) ? flat + 1 : 0;
        if (s != previous) {
            if (s != kind) {
                const std::size_t knot = j - static_cast<std::size_t>(flat / 2);
                if (knot > lastKnot) {
                    knots.push_back({x[knot], v[knot]});
                    lastKnot = knot;
                }
            }
            previous = s;
        }
    }
    return knots;
}

std::vector<Knot> CentreRuleExtrema(Span<const double> x, Span<const double> v, int kind)
{
    std::vector<Knot> knots;
    int slope = 0; // unknown until the first step that is not flat
    std::size_t flat = 0;
    for (std::size_t j = 0; j + 1 < v.size(); ++j) {
        const double d = v[j + 1] - v[j];
        const int s = Rising(d) ? 1 : Falling(d) ? -1 : 0;
        if (s == 0) {
            ++flat;
            continue;
        }
        // A rise after a fall ends a minimum, a fall after a rise a maximum.
        if (slope != 0 && s != slope && s != kind)
            knots.push_back({detail::PlateauCentre(x[j - flat], x[j]), v[j]});
        slope = s;
        flat = 0;
    }
    return knots;
}

// The k-th knot of a list counted from the start, or from the end.
const Knot& Nth(const std::vector<Knot>& list, std::size_t k, bool fromEnd)
{
    return fromEnd ? list[list.size() - 1 - k] : list[k];
}

// The knots of one end of an envelope, nearest the end first, each kept only
// where it lies beyond the one inward of it (the first being the list's
// first knot from that end).
std::vector<Knot> Outward(const std::vector<Knot>& list, const std::vector<Knot>& candidates, bool fromEnd)
{
    std::vector<Knot> kept;
    double inward = Nth(list, 0, fromEnd).x;
    for (const Knot& knot : candidates) {
        if (detail::Beyond(knot.x, inward, fromEnd)) {
            kept.push_back(knot);
            inward = knot.x;
        }
    }
    return kept;
}

// Knots k and k + 1 of a list (those that exist), counted from the end at
// which the mirror stands, reflected about xs.
std::vector<Knot> Reflections(const std::vector<Knot>& list, std::size_t k, bool fromEnd, double xs)
{
    std::vector<Knot> reflected;
    for (std::size_t j = k; j < k + 2 && j < list.size(); ++j) {
        const Knot& knot = Nth(list, j, fromEnd);
        reflected.push_back({detail::Reflect(xs, knot.x), knot.y});
    }
    return Outward(list, reflected, fromEnd);
}

bool ReachesTheEnd(const std::vector<Knot>& reflected, bool atEnd, double xEnd)
{
    return !reflected.empty() && (atEnd ? reflected.back().x >= xEnd : reflected.back().x <= xEnd);
}

// The knots each envelope gets at one end, nearest the end first.
struct EndKnots {
    std::vector<Knot> upper;
    std::vector<Knot> lower;
};

EndKnots MirrorEnd(const std::vector<Knot>& maxima, const std::vector<Knot>& minima, Knot end, bool atEnd)
{
    if (maxima.empty() || minima.empty())
        return {{end}, {end}};
    const Knot& firstMaximum = Nth(maxima, 0, atEnd);
    const Knot& firstMinimum = Nth(minima, 0, atEnd);
    const bool maximumNearest = atEnd ? firstMaximum.x >= firstMinimum.x : firstMaximum.x <= firstMinimum.x;
    const std::vector<Knot>& nearest = maximumNearest ? maxima : minima;
    const std::vector<Knot>& other = maximumNearest ? minima : maxima;
    const Knot& e = Nth(nearest, 0, atEnd);
    const Knot& f = Nth(other, 0, atEnd);
    const bool endBeyondF = maximumNearest ? end.y < f.y : end.y > f.y;

    std::vector<Knot> nearestKnots;
    std::vector<Knot> otherKnots;
    if (!endBeyondF) {
        nearestKnots = Reflections(nearest, 1, atEnd, e.x);
        otherKnots = Reflections(other, 0, atEnd, e.x);
    }
    if (endBeyondF || !ReachesTheEnd(nearestKnots, atEnd, end.x) || !ReachesTheEnd(otherKnots, atEnd, end.x)) {
        nearestKnots = Reflections(nearest, 0, atEnd, end.x);
        const Knot& firstOther = Nth(other, 0, atEnd);
        otherKnots = Outward(other, {end, {detail::Reflect(end.x, firstOther.x), firstOther.y}}, atEnd);
    }
    return maximumNearest ? EndKnots{nearestKnots, otherKnots} : EndKnots{otherKnots, nearestKnots};
}

std::vector<Knot> Framed(const std::vector<Knot>& before, const std::vector<Knot>& interior,
                         const std::vector<Knot>& after)
{
    std::vector<Knot> knots(before.rbegin(), before.rend());
    knots.insert(knots.end(), interior.begin(), interior.end());
    knots.insert(knots.end(), after.begin(), after.end());
    return knots;
}

// Wu and Huang's end value for one envelope (upper or not) at one end.
double ExtrapolatedEnd(const std::vector<Knot>& interior, bool upper, bool atEnd, const Knot& end)
{
    if (interior.size() < 2)
        return end.y;
    const Knot& a = Nth(interior, 0, atEnd);
    const Knot& b = Nth(interior, 1, atEnd);
    const double line = detail::LineAt(a.x, a.y, b.x, b.y, end.x);
    return (upper ? line > end.y : line < end.y) ? line : end.y;
}

// The second derivatives M[0..m-1] of the spline at its knots, from the
// system whose row r belongs to knot r + 1, eliminated from the top and
// solved from the bottom (see Spline.h for the natural rows).
std::vector<double> SecondDerivatives(const std::vector<double>& h, const std::vector<double>& s,
                                      EnvelopeSpline spline)
{
    const std::size_t m = s.size() + 1;
    std::vector<double> second(m, 0.0);
    if (m == 2)
        return second;
    const bool notAKnot = spline == EnvelopeSpline::NotAKnot;
    if (m == 3 && notAKnot) {
        const double parabola = detail::ParabolaSecondDerivative(s[0], s[1], h[0], h[1]);
        return std::vector<double>(3, parabola);
    }

    const std::size_t rows = m - 2;
    const std::size_t last = rows - 1;
    std::vector<double> mu(rows), diag(rows), lambda(rows), rhs(rows);
    for (std::size_t r = 0; r < rows; ++r) {
        const double width = h[r] + h[r + 1];
        mu[r] = h[r] / width;
        diag[r] = detail::kDiagonal;
        lambda[r] = h[r + 1] / width;
        rhs[r] = 6.0 * ((s[r + 1] - s[r]) / (h[r + 1] + h[r]));
    }
    if (notAKnot) {
        diag[0] = detail::NotAKnotDiagonal(h[0], h[1]);
        lambda[0] = detail::NotAKnotOffDiagonal(h[0], h[1]);
        diag[last] = detail::NotAKnotDiagonal(h[m - 2], h[m - 3]);
        mu[last] = detail::NotAKnotOffDiagonal(h[m - 2], h[m - 3]);
    }

    std::vector<double> cp(rows), dp(rows);
    cp[0] = -lambda[0] / diag[0];
    dp[0] = rhs[0] / diag[0];
    for (std::size_t r = 1; r < last; ++r) {
        const double den = mu[r] * cp[r - 1] + diag[r];
        cp[r] = -lambda[r] / den;
        dp[r] = (rhs[r] - mu[r] * dp[r - 1]) / den;
    }
    if (last > 0)
        second[last + 1] = (rhs[last] - mu[last] * dp[last - 1]) / (mu[last] * cp[last - 1] + diag[last]);
    else
        second[1] = dp[0];
    for (std::size_t r = last; r-- > 0;)
        second[r + 1] = cp[r] * second[r + 2] + dp[r];

    if (notAKnot) {
        second[0] = detail::NotAKnotEnd(second[1], second[2], h[0], h[1]);
        second[m - 1] = detail::NotAKnotEnd(second[m - 2], second[m - 3], h[m - 2], h[m - 3]);
    }
    return second;
}

// The plain forms read x and v side by side: a shorter x would be read past
// its end.
void CheckSameLength(Span<const double> x, Span<const double> v)
{
    if (x.size() != v.size())
        throw std::invalid_argument("x must have one value per sample (" + std::to_string(v.size()) + "), not " +
                                    std::to_string(x.size()));
}

} // namespace

std::vector<Knot> FindExtrema(Span<const double> x, Span<const double> v, int kind, Plateaus plateaus,
                              double flatLimit)
{
    CheckSameLength(x, v);
    if (v.size() < 3)
        return {};
    return plateaus == Plateaus::Centre ? CentreRuleExtrema(x, v, kind)
                                        : SampleRuleExtrema(x, v, kind, flatLimit);
}

EnvelopeKnots KnotsWithEnds(Span<const double> x, Span<const double> v, const std::vector<Knot>& maxima,
                            const std::vector<Knot>& minima, Ends ends)
{
    CheckSameLength(x, v);
    const std::size_t n = v.size();
    if (n < 3)
        throw std::invalid_argument("the knots with ends need at least 3 samples, got " + std::to_string(n));
    const Knot start{x[0], v[0]};
    const Knot end{x[n - 1], v[n - 1]};
    switch (ends) {
    case Ends::Mirror: {
        const EndKnots before = MirrorEnd(maxima, minima, start, false);
        const EndKnots after = MirrorEnd(maxima, minima, end, true);
        return {Framed(before.upper, maxima, after.upper), Framed(before.lower, minima, after.lower)};
    }
    case Ends::Extrapolate:
        return {Framed({{start.x, ExtrapolatedEnd(maxima, true, false, start)}}, maxima,
                       {{end.x, ExtrapolatedEnd(maxima, true, true, end)}}),
                Framed({{start.x, ExtrapolatedEnd(minima, false, false, start)}}, minima,
                       {{end.x, ExtrapolatedEnd(minima, false, true, end)}})};
    case Ends::Pinned:
        break;
    }
    return {Framed({start}, maxima, {end}), Framed({start}, minima, {end})};
}

namespace {

// A spline's cubics through knot values y at widths h: on interval k, written
// about its right knot, y[k+1] + b[k]*t + second[k+1]*t^2/2 + d[k]*t^3/6.
struct Cubics {
    std::vector<double> second;
    std::vector<double> b;
    std::vector<double> d;
};

Cubics FitCubics(const std::vector<double>& y, const std::vector<double>& h, EnvelopeSpline spline)
{
    const std::size_t intervals = h.size();
    std::vector<double> s(intervals);
    for (std::size_t k = 0; k < intervals; ++k)
        s[k] = (y[k + 1] - y[k]) / h[k];
    Cubics f{SecondDerivatives(h, s, spline), std::vector<double>(intervals), std::vector<double>(intervals)};
    for (std::size_t k = 0; k < intervals; ++k) {
        const double left = f.second[k];
        const double right = f.second[k + 1];
        if (k == 0 && spline == EnvelopeSpline::Natural) {
            f.d[0] = right / h[0];
            f.b[0] = right * h[0] * detail::kOneThird + s[0];
            continue;
        }
        f.d[k] = (right - left) / h[k];
        double sum = right * h[k] * detail::kOneThird;
        sum += left * h[k] * detail::kOneSixth;
        sum += s[k];
        f.b[k] = sum;
    }
    return f;
}

bool AllFinite(const std::vector<double>& v)
{
    for (const double value : v)
        if (!std::isfinite(value))
            return false;
    return true;
}

} // namespace

std::vector<double> DrawSpline(const std::vector<Knot>& knots, EnvelopeSpline spline, Span<const double> x)
{
    const std::size_t m = knots.size();
    if (m < 2)
        throw std::invalid_argument("a spline needs at least 2 knots, got " + std::to_string(m));
    std::vector<double> h(m - 1), y(m);
    for (std::size_t k = 0; k < m; ++k)
        y[k] = knots[k].y;
    for (std::size_t k = 0; k + 1 < m; ++k)
        h[k] = knots[k + 1].x - knots[k].x;
    Cubics f = FitCubics(y, h, spline);

    // Differences of values near the top of the double range, or between
    // knots close together, can overflow where the spline itself does not:
    // it is then fitted through the values at their own scale.
    int exponent = 0;
    const bool rescaled = !(AllFinite(f.b) && AllFinite(f.d)) && detail::SplineRefitExponent(y, exponent);
    if (rescaled) {
        for (double& value : y)
            value = std::ldexp(value, -exponent);
        f = FitCubics(y, h, spline);
    }

    // The abscissae ascend, so each one's interval is found by walking on
    // from the last one's.
    std::vector<double> envelope(x.size());
    std::size_t k = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        if (!(x[i] > knots.front().x)) {
            envelope[i] = knots.front().y;
            continue;
        }
        if (!(x[i] < knots.back().x)) {
            envelope[i] = knots.back().y;
            continue;
        }
        while (!(x[i] <= knots[k + 1].x))
            ++k;
        const double value = detail::CubicAt(x[i] - knots[k + 1].x, y[k + 1], f.b[k], f.second[k + 1], f.d[k]);
        envelope[i] = rescaled ? std::ldexp(value, exponent) : value;
    }
    return envelope;
}

Envelopes SiftingEnvelopes(Span<const double> v, std::optional<Span<const double>> x,
                           const SiftOptions& options)
{
    const std::size_t n = v.size();
    if (x)
        CheckSameLength(*x, v);
    detail::CheckFinite(v, "v");
    CheckSiftOptions(options);
    std::vector<double> indices;
    x = detail::ResolveAbscissae(x, n, indices);
    if (n < 3)
        return {{}, std::vector<double>(v.begin(), v.end()), std::vector<double>(v.begin(), v.end())};

    double flatLimit = kFlatStepLimit;
    if (options.flatStep == FlatStep::Relative) {
        double largest = 0.0;
        for (const double value : v)
            if (std::fabs(value) > largest && std::fabs(value) <= DBL_MAX)
                largest = std::fabs(value);
        if (largest > 0.0)
            flatLimit = std::ldexp(kFlatStepLimit, std::ilogb(largest));
    }
    const std::vector<Knot> maxima = FindExtrema(*x, v, +1, options.plateaus, flatLimit);
    const std::vector<Knot> minima = FindExtrema(*x, v, -1, options.plateaus, flatLimit);
    Envelopes e;
    e.knots = KnotsWithEnds(*x, v, maxima, minima, options.ends);
    e.upper = DrawSpline(e.knots.upper, options.spline, *x);
    e.lower = DrawSpline(e.knots.lower, options.spline, *x);
    return e;
}

} // namespace emd
