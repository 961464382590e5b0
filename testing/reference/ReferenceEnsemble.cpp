#include "testing/reference/ReferenceEnsemble.h"

#include "engine/ensemble/NoiseStream.h"
#include "testing/reference/ReferenceEmd.h"

#include <cmath>

namespace reference {

namespace {

// sigma(v): the mean, then the root of the mean of the squared deviations,
// each sum in sample order.
double Spread(const std::vector<double>& v)
{
    const double n = static_cast<double>(v.size());
    double sum = 0.0;
    for (const double value : v)
        sum += value;
    const double mean = sum / n;
    double squares = 0.0;
    for (const double value : v)
        squares += (value - mean) * (value - mean);
    return std::sqrt(squares / n);
}

// v + scale * w, value by value.
std::vector<double> WithNoise(const std::vector<double>& v, double scale, const std::vector<double>& w)
{
    std::vector<double> sum(v.size());
    for (std::size_t i = 0; i < v.size(); ++i)
        sum[i] = v[i] + scale * w[i];
    return sum;
}

// <.>: a running sum from member 0 in member order, then one division by I.
// Member 0's row starts the sum (zeros where it has none); a later member
// without the row adds nothing.
class MemberMean {
public:
    explicit MemberMean(std::size_t n) : sum_(n, 0.0) {}

    void Add(std::size_t member, const std::vector<double>* row)
    {
        if (row == nullptr)
            return;
        if (member == 0) {
            sum_ = *row;
            return;
        }
        for (std::size_t i = 0; i < sum_.size(); ++i)
            sum_[i] = sum_[i] + (*row)[i];
    }

    std::vector<double> Mean(std::size_t members) const
    {
        std::vector<double> mean = sum_;
        for (double& value : mean)
            value = value / static_cast<double>(members);
        return mean;
    }

private:
    std::vector<double> sum_;
};

const std::vector<double>* Row(const Decomposition& d, std::size_t k)
{
    return k < d.modes.size() ? &d.modes[k] : nullptr;
}

// y decomposed by the rules into at most `modes` modes.
Decomposition AtMostModes(const std::vector<double>& x, const std::vector<double>& y, Rules rules,
                          std::size_t modes)
{
    rules.maxModes = static_cast<int>(modes);
    return Decompose(x, y, rules);
}

} // namespace

std::vector<double> MemberNoise(std::size_t n, std::uint64_t seed, std::size_t member)
{
    emd::detail::NoiseStream stream(emd::detail::NoiseKey(seed, member));
    std::vector<double> w(n);
    for (double& value : w)
        value = stream.Next();
    return w;
}

// Member i decomposes y + eps sigma(y) w(i) into K modes (zero rows past
// its own count); mode k and the residue are the members' means.
EnsembleDecomposition Eemd(const std::vector<double>& x, const std::vector<double>& y,
                           const EnsembleSettings& s)
{
    const std::size_t n = y.size();
    const double scale = s.noise * Spread(y);
    std::vector<MemberMean> modeSums(s.modes, MemberMean(n));
    MemberMean residueSum(n);
    for (std::size_t member = 0; member < s.members; ++member) {
        const std::vector<double> signal =
            s.noise == 0.0 ? y : WithNoise(y, scale, MemberNoise(n, s.seed, member));
        const Decomposition d = AtMostModes(x, signal, s.sifting, s.modes);
        for (std::size_t k = 0; k < s.modes; ++k)
            modeSums[k].Add(member, Row(d, k));
        residueSum.Add(member, &d.residue);
    }
    EnsembleDecomposition result;
    for (const MemberMean& sum : modeSums)
        result.modes.push_back(sum.Mean(s.members));
    result.residue = residueSum.Mean(s.members);
    return result;
}

// Round k (from 0) adds eps sigma(r) times w(i) itself in round 0, and w(i)'s
// own mode k - 1 later, or nothing once w(i) has no such mode; the mode is the
// mean of the members' first modes E_1, and r loses it. The rounds stop at K
// modes or at a residue with at most minExtrema reversals.
EnsembleDecomposition Ceemdan(const std::vector<double>& x, const std::vector<double>& y,
                              const EnsembleSettings& s)
{
    const std::size_t n = y.size();
    const bool noisy = s.noise != 0.0;
    std::vector<std::vector<double>> noises;
    std::vector<Decomposition> noiseModes;
    for (std::size_t member = 0; noisy && member < s.members; ++member) {
        noises.push_back(MemberNoise(n, s.seed, member));
        if (s.modes > 1)
            noiseModes.push_back(AtMostModes(x, noises.back(), s.sifting, s.modes - 1));
    }

    EnsembleDecomposition result;
    std::vector<double> r = y;
    for (std::size_t k = 0; k < s.modes && Reversals(r, s.sifting.plateaus) > s.sifting.minExtrema; ++k) {
        const double scale = s.noise * Spread(r);
        MemberMean modeSum(n);
        for (std::size_t member = 0; member < s.members; ++member) {
            const std::vector<double>* noise = nullptr;
            if (noisy)
                noise = k == 0 ? &noises[member] : Row(noiseModes[member], k - 1);
            const std::vector<double> signal = noise != nullptr ? WithNoise(r, scale, *noise) : r;
            const Decomposition first = AtMostModes(x, signal, s.sifting, 1);
            modeSum.Add(member, Row(first, 0));
        }
        result.modes.push_back(modeSum.Mean(s.members));
        for (std::size_t i = 0; i < n; ++i)
            r[i] = r[i] - result.modes.back()[i];
    }
    result.residue = r;
    return result;
}

} // namespace reference
