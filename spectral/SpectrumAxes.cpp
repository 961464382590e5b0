// Bin edges from the options, and the bin of a value.
#include "spectral/SpectrumAxes.h"

#include "engine/core/Checks.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

namespace emd::detail {

namespace {

[[noreturn]] void Reject(const std::string& message)
{
    throw std::invalid_argument(message);
}

// Given edges: at least 2, finite, strictly increasing. `name` is what the
// caller calls them, `element` what one of them is called.
void CheckEdges(const std::vector<double>& edges, const std::string& name,
                const std::string& element)
{
    if (edges.size() < 2)
        Reject(name + " must have at least 2 edges, not " + std::to_string(edges.size()));
    const auto at = [&](std::size_t i) { return element + "[" + std::to_string(i) + "]"; };
    for (std::size_t i = 0; i < edges.size(); ++i) {
        if (!std::isfinite(edges[i]))
            Reject(name + " must be finite, but " + at(i) + " is " + NumberText(edges[i]));
        if (i > 0 && !(edges[i - 1] < edges[i]))
            Reject(name + " must be strictly increasing, but " + at(i) + " = " +
                   NumberText(edges[i]) + " does not exceed " + at(i - 1) + " = " +
                   NumberText(edges[i - 1]));
    }
}

// count + 1 edges from low to high, edge j at low + (high - low) j / count in
// the scale `to` maps to (the identity or log) and back by `from`; the ends
// are the limits themselves.
template <typename To, typename From>
std::vector<double> SpacedEdges(double low, double high, std::size_t count, To to, From from,
                                const std::string& name)
{
    std::vector<double> edges(count + 1);
    const double start = to(low);
    const double width = (to(high) - start) / static_cast<double>(count);
    edges.front() = low;
    for (std::size_t j = 1; j < count; ++j)
        edges[j] = from(start + width * static_cast<double>(j));
    edges.back() = high;
    for (std::size_t j = 1; j <= count; ++j) {
        if (!(edges[j - 1] < edges[j]))
            Reject(name + " from " + NumberText(low) + " to " + NumberText(high) +
                   " cannot be cut into " + std::to_string(count) + " bins of distinct edges");
    }
    return edges;
}

double Identity(double v)
{
    return v;
}

double Log(double v)
{
    return std::log(v);
}

double Exp(double v)
{
    return std::exp(v);
}

} // namespace

FrequencyRange RangeOfFrequencies(const InstantaneousResult& attributes,
                                  const std::vector<std::size_t>& rows)
{
    FrequencyRange range;
    double leastPositive = std::numeric_limits<double>::infinity();
    for (const std::size_t k : rows) {
        for (const double f : attributes.Frequency(k)) {
            if (!std::isfinite(f))
                continue;
            range.greatest = std::max(range.greatest, f);
            if (f > 0.0)
                leastPositive = std::min(leastPositive, f);
        }
    }
    if (std::isfinite(leastPositive))
        range.leastPositive = leastPositive;
    return range;
}

void CheckFrequencyBins(const FrequencyBins& bins)
{
    const std::string name = "frequencies";
    if (!bins.edges.empty()) {
        if (bins.low || bins.high || bins.count || bins.logarithmic)
            Reject(name + " are either edges or limits and a count, not both");
        CheckEdges(bins.edges, name, name);
        return;
    }
    if (bins.count && *bins.count < 1)
        Reject(name + " must have a bin count of at least 1, not 0");
    for (const auto& [limit, label] : {std::pair{bins.low, "low"}, std::pair{bins.high, "high"}}) {
        if (limit && !std::isfinite(*limit))
            Reject(name + " must have finite limits, but " + label + " is " + NumberText(*limit));
    }
    if (bins.logarithmic && bins.low && !(*bins.low > 0.0))
        Reject(name + " must have a low limit above 0 for logarithmic bins, not " +
               NumberText(*bins.low));
    if (bins.low && bins.high && !(*bins.low < *bins.high))
        Reject(name + " must have low below high, but low is " + NumberText(*bins.low) +
               " and high " + NumberText(*bins.high));
}

FrequencyAxis::FrequencyAxis(const FrequencyBins& bins, const FrequencyRange& range)
{
    CheckFrequencyBins(bins);
    const std::string name = "frequencies";
    if (!bins.edges.empty()) {
        edges_ = bins.edges;
        spacing_ = Spacing::Given;
        return;
    }
    const std::size_t count = bins.count.value_or(kDefaultFrequencyBins);
    double low = 0.0;
    if (bins.low) {
        low = *bins.low;
    } else if (bins.logarithmic) {
        if (!(range.leastPositive > 0.0))
            Reject(name + ": the modes have no positive frequency to take the low limit of "
                          "logarithmic bins from; give it");
        low = range.leastPositive;
    }
    double high = 0.0;
    if (bins.high) {
        high = *bins.high;
    } else {
        if (!(range.greatest > low))
            Reject(name + ": the modes have no frequency above the low limit " + NumberText(low) +
                   " to take the high limit from; give it");
        high = range.greatest;
    }
    if (!(low < high))
        Reject(name + " must have low below high, but low is " + NumberText(low) +
               " and high " + NumberText(high));

    if (bins.logarithmic) {
        edges_ = SpacedEdges(low, high, count, Log, Exp, name);
        spacing_ = Spacing::Logarithmic;
        origin_ = std::log(low);
        scale_ = static_cast<double>(count) / (std::log(high) - origin_);
    } else {
        edges_ = SpacedEdges(low, high, count, Identity, Identity, name);
        spacing_ = Spacing::Linear;
        origin_ = low;
        scale_ = static_cast<double>(count) / (high - low);
    }
}

TimeAxis::TimeAxis(const TimeBins& bins, Span<const double> x, double step)
{
    const std::string name = "time bins";
    const std::size_t n = x.size();
    if (bins.count && !bins.edges.empty())
        Reject(name + " are either a count or edges, not both");
    if (bins.count && *bins.count < 1)
        Reject(name + " must have a bin count of at least 1, not 0");
    if (!bins.count && bins.edges.empty()) {
        // One bin per sample, from halfway to one neighbour to halfway to
        // the other.
        edges_.resize(n + 1);
        edges_.front() = x[0] - step / 2.0;
        for (std::size_t i = 1; i < n; ++i)
            edges_[i] = (x[i - 1] + x[i]) / 2.0;
        edges_.back() = x[n - 1] + step / 2.0;
        first_.resize(n + 1);
        for (std::size_t j = 0; j <= n; ++j)
            first_[j] = j;
        return;
    }
    if (bins.count) {
        if (n < 2)
            Reject(name + ": one sample spans no time to cut into " + std::to_string(*bins.count) +
                   " bins");
        edges_ = SpacedEdges(x[0], x[n - 1], *bins.count, Identity, Identity, name);
    } else {
        CheckEdges(bins.edges, "time bin edges", "edges");
        edges_ = bins.edges;
    }
    // x increases, so each bin's samples are one run: the first at or after
    // its lower edge, and the last bin keeps a sample on its upper edge.
    const std::size_t count = Count();
    first_.resize(count + 1);
    for (std::size_t j = 0; j < count; ++j)
        first_[j] = static_cast<std::size_t>(std::lower_bound(x.begin(), x.end(), edges_[j]) -
                                             x.begin());
    first_[count] =
        static_cast<std::size_t>(std::upper_bound(x.begin(), x.end(), edges_[count]) - x.begin());
}

} // namespace emd::detail
