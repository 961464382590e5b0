// The spectrum from the library, once per setting.
#include "explorer/analysis/SpectrumSettings.h"

#include <algorithm>

namespace explorer {

emd::SpectrumOptions SpectrumOptionsOf(const SpectrumSettings& settings, std::size_t samples)
{
    emd::SpectrumOptions options;
    options.frequencies.count = settings.frequencyBins;
    options.frequencies.logarithmic = settings.logarithmic;
    if (settings.timeBins > 0)
        options.timeBins.count = std::min(settings.timeBins, samples);
    options.modes = settings.modes;
    options.instantaneous.method = settings.method;
    return options;
}

SpectrumFigures ComputeSpectrum(const Signal& signal, const emd::Decomposition& decomposition,
                                const SpectrumSettings& settings)
{
    const emd::Span<const double> x(signal.x);
    const emd::SpectrumOptions options = SpectrumOptionsOf(settings, signal.x.size());
    SpectrumFigures figures;
    figures.attributes = emd::Instantaneous(decomposition, x, options.instantaneous);
    figures.spectrum = emd::HilbertHuang(figures.attributes, x, options);
    figures.marginal = emd::MarginalSpectrum(figures.attributes, x, options);
    return figures;
}

std::string FrequencyUnit(const std::string& timeUnit)
{
    if (timeUnit == "s")
        return "Hz";
    if (timeUnit == "sample")
        return "cycles per sample";
    if (timeUnit.empty())
        return "cycles per unit of time";
    return "1/" + timeUnit;
}

std::string MethodName(emd::FrequencyMethod method)
{
    return std::string(emd::Name(method));
}

} // namespace explorer
