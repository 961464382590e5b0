// The ranges of the masking options, and the checks of a signal to mask.
#include <emd/Masked.h>

#include "engine/core/Checks.h"
#include "engine/masked/MaskPlan.h"

#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>

namespace emd {

namespace {

[[noreturn]] void Reject(const std::string& option, const std::string& rule, const std::string& got)
{
    throw InvalidOption(option, rule, got);
}

std::string Indexed(const char* name, std::size_t k)
{
    return std::string(name) + "[" + std::to_string(k) + "]";
}

const std::pair<MaskFrequencies, std::string_view> kSources[] = {{MaskFrequencies::Given, "given"},
                                                                 {MaskFrequencies::ZeroCrossings, "zero-crossings"},
                                                                 {MaskFrequencies::MeanFrequency, "mean-frequency"}};
const std::pair<MaskAmplitudes, std::string_view> kScales[] = {{MaskAmplitudes::Absolute, "absolute"},
                                                               {MaskAmplitudes::Signal, "signal"},
                                                               {MaskAmplitudes::Mode, "mode"}};

template <typename Choice, std::size_t Count>
std::string_view NameIn(const std::pair<Choice, std::string_view> (&table)[Count], Choice choice)
{
    for (const auto& entry : table)
        if (entry.first == choice)
            return entry.second;
    return {};
}

template <typename Choice, std::size_t Count>
std::optional<Choice> ChoiceIn(const std::pair<Choice, std::string_view> (&table)[Count], std::string_view name)
{
    for (const auto& entry : table)
        if (entry.second == name)
            return entry.first;
    return std::nullopt;
}

} // namespace

std::string_view Name(MaskFrequencies source) { return NameIn(kSources, source); }
std::string_view Name(MaskAmplitudes scale) { return NameIn(kScales, scale); }
std::optional<MaskFrequencies> MaskFrequenciesNamed(std::string_view name) { return ChoiceIn(kSources, name); }
std::optional<MaskAmplitudes> MaskAmplitudesNamed(std::string_view name) { return ChoiceIn(kScales, name); }

void CheckMaskOptions(const MaskOptions& o)
{
    try {
        CheckSiftOptions(o.sifting);
    } catch (const InvalidOption& e) {
        Reject("sifting." + e.Option(), e.Rule(), e.Got());
    }
    const bool given = o.frequencySource == MaskFrequencies::Given;
    if (Name(o.frequencySource).empty())
        Reject("frequencySource", "one of its enumerators", std::to_string(static_cast<int>(o.frequencySource)));
    if (given && o.frequencies.empty())
        Reject("frequencies", "given (at least one) with MaskFrequencies::Given", "none");
    if (!given && !o.frequencies.empty())
        Reject("frequencies", "empty unless MaskFrequencies::Given", std::to_string(o.frequencies.size()) + " values");
    for (std::size_t k = 0; k < o.frequencies.size(); ++k)
        if (!(o.frequencies[k] > 0.0 && std::isfinite(o.frequencies[k])))
            Reject(Indexed("frequencies", k), "positive and finite", detail::NumberText(o.frequencies[k]));
    if (!(o.frequencyFactor > 0.0 && std::isfinite(o.frequencyFactor)))
        Reject("frequencyFactor", "positive and finite", detail::NumberText(o.frequencyFactor));
    if (given && o.masks)
        Reject("masks", "none with MaskFrequencies::Given (the frequencies give the count)",
               std::to_string(*o.masks));
    if (o.masks && *o.masks < 1)
        Reject("masks", "at least 1", "0");
    if (Name(o.amplitudeScale).empty())
        Reject("amplitudeScale", "one of its enumerators", std::to_string(static_cast<int>(o.amplitudeScale)));
    const std::size_t count = given ? o.frequencies.size() : o.masks.value_or(0);
    const bool perMask = o.amplitudes.size() == 1 || (count > 0 && o.amplitudes.size() == count);
    if (!perMask)
        Reject("amplitudes",
               count > 0 ? "one value or one per mask (" + std::to_string(count) + ")"
                         : "one value (the masks are counted from the first sifting)",
               std::to_string(o.amplitudes.size()) + " values");
    for (std::size_t k = 0; k < o.amplitudes.size(); ++k)
        if (!(o.amplitudes[k] >= 0.0 && std::isfinite(o.amplitudes[k])))
            Reject(Indexed("amplitudes", k), "finite and 0 or more", detail::NumberText(o.amplitudes[k]));
    if (o.phases < 2)
        Reject("phases", "at least 2", std::to_string(o.phases));
    if (o.threads && *o.threads < 1)
        Reject("threads", "at least 1", "0");
}

void CheckMaskOptions(const IteratedMaskOptions& o)
{
    CheckMaskOptions(o.masking);
    if (!(o.tolerance >= 0.0 && std::isfinite(o.tolerance)))
        Reject("tolerance", "finite and 0 or more", detail::NumberText(o.tolerance));
    if (o.maxIterations < 1)
        Reject("maxIterations", "at least 1", "0");
}

namespace detail {

Span<const double> CheckMaskInput(Span<const double> y, std::optional<Span<const double>> x,
                                  std::vector<double>& storage)
{
    CheckSampleCount(y.size());
    if (y.size() < 3)
        throw std::invalid_argument("y must have at least 3 samples, not " + std::to_string(y.size()));
    CheckFinite(y, "y");
    return ResolveAbscissae(x, y.size(), storage);
}

} // namespace detail

} // namespace emd
