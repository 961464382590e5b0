// emd::Decompose: the sifting core with a sink that appends each mode to the
// result's own rows.
#include <emd/Decompose.h>

#include "engine/core/Checks.h"
#include "engine/core/DecomposeWith.h"

#include <cstddef>
#include <vector>

namespace emd {

namespace detail {

namespace {

class ResultRows final : public ModeSink {
public:
    explicit ResultRows(Decomposition& result) : result_(result) {}

    void TakeMode(const double* mode, std::size_t n, const ModeFacts& facts) override
    {
        result_.modes.insert(result_.modes.end(), mode, mode + n);
        result_.facts.push_back(facts);
        ++result_.modeCount;
    }

private:
    Decomposition& result_;
};

} // namespace

Decomposition ResultFor(Span<const double> y)
{
    const std::size_t n = y.size();
    Decomposition result;
    result.samples = n;
    // Room for the modes a signal is likely to have is reserved up front,
    // which costs no memory until a row is written, so that the rows are not
    // moved as they come.
    result.modes.reserve(TypicalModeCount(n) * n);
    result.residue.assign(y.begin(), y.end());
    return result;
}

Decomposition DecomposeWith(Sifter& sifter, Span<const double> y, Span<const double> x,
                            const SiftOptions& options, SiftMonitor* monitor)
{
    Decomposition result = ResultFor(y);
    DecomposeInto(sifter, result, x, options, monitor);
    return result;
}

void DecomposeInto(Sifter& sifter, Decomposition& result, Span<const double> x,
                   const SiftOptions& options, SiftMonitor* monitor)
{
    const std::size_t n = result.samples;
    ResultRows rows(result);
    const SiftSummary summary =
        sifter.Decompose(x.data(), n, result.residue.data(), options, rows, 0, monitor);
    result.residueReversals = summary.residueReversals;
}

} // namespace detail

Decomposition Decompose(Span<const double> y, std::optional<Span<const double>> x,
                        const SiftOptions& options, const Progress& progress)
{
    std::vector<double> indices;
    const Span<const double> abscissae = detail::ResolveAbscissae(x, y.size(), indices);
    CheckSiftOptions(options);
    detail::Sifter sifter(y.size());
    detail::ProgressMonitor monitor(progress, options.modes ? *options.modes : options.maxModes);
    return detail::DecomposeWith(sifter, y, abscissae, options, progress ? &monitor : nullptr);
}

std::size_t TypicalModeCount(std::size_t samples)
{
    std::size_t modes = 2;
    for (std::size_t rest = samples; rest > 1; rest /= 2)
        ++modes;
    return modes;
}

void CheckFinite(Span<const double> values, const char* name)
{
    detail::CheckFinite(values, name);
}

} // namespace emd
