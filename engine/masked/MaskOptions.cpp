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
    // Indexed("frequencies", 2) gives "frequencies[2]", so the error names the entry at fault.
    return std::string(name) + "[" + std::to_string(k) + "]";
}

} // namespace

std::string_view Name(MaskFrequencies source) { return Name<MaskFrequencies>(source); }
std::string_view Name(MaskAmplitudes scale) { return Name<MaskAmplitudes>(scale); }
std::optional<MaskFrequencies> MaskFrequenciesNamed(std::string_view name) { return ChoiceNamed<MaskFrequencies>(name); }
std::optional<MaskAmplitudes> MaskAmplitudesNamed(std::string_view name) { return ChoiceNamed<MaskAmplitudes>(name); }

namespace ranges {

bool PositiveFinite(const double& value)
{
    // NaN fails the comparison, so it is refused along with zero, negative values and infinity.
    return value > 0.0 && std::isfinite(value);
}

bool AtLeastTwo(const std::size_t& value)
{
    return value >= 2;
}

} // namespace ranges

// Throws InvalidOption at the first rule broken, so the order of the checks decides which of
// several bad options is reported.
void CheckMaskOptions(const MaskOptions& o)
{
    // The error of a nested option is thrown again with its path, so option X of the sifting is
    // reported as sifting.X.
    try {
        CheckSiftOptions(o.sifting);
    } catch (const InvalidOption& e) {
        Reject("sifting." + e.Option(), e.Rule(), e.Got());
    }
    const bool given = o.frequencySource == MaskFrequencies::Given;
    if (given && o.frequencies.empty())
        Reject("frequencies", "given (at least one) with MaskFrequencies::Given", "none");
    if (!given && !o.frequencies.empty())
        Reject("frequencies", "empty unless MaskFrequencies::Given", std::to_string(o.frequencies.size()) + " values");
    for (std::size_t k = 0; k < o.frequencies.size(); ++k)
        if (!ranges::PositiveFinite(o.frequencies[k]))
            Reject(Indexed("frequencies", k), "positive and finite", detail::NumberText(o.frequencies[k]));
    if (given && o.masks)
        Reject("masks", "none with MaskFrequencies::Given (the frequencies give the count)",
               std::to_string(*o.masks));
    CheckOptions(kMaskOptionTable, o);
    // 0 means the count is not known before the first sifting has run.
    const std::size_t count = given ? o.frequencies.size() : o.masks.value_or(0);
    // Masks in MaskSift.cpp reads amplitudes[0] or amplitudes[k], so other lengths must stop here.
    // With 4 masks, 1 or 4 amplitudes pass and 3 are refused; with no count known, only 1 passes.
    const bool perMask = o.amplitudes.size() == 1 || (count > 0 && o.amplitudes.size() == count);
    if (!perMask)
        Reject("amplitudes",
               count > 0 ? "one value or one per mask (" + std::to_string(count) + ")"
                         : "one value (the masks are counted from the first sifting)",
               std::to_string(o.amplitudes.size()) + " values");
    // 0 is allowed: such a mask adds nothing, and RunMaskSift sifts its mode plainly.
    for (std::size_t k = 0; k < o.amplitudes.size(); ++k)
        if (!ranges::FiniteNotNegative(o.amplitudes[k]))
            Reject(Indexed("amplitudes", k), "finite and 0 or more", detail::NumberText(o.amplitudes[k]));
    if (o.threads && *o.threads < 1)
        Reject("threads", "at least 1", "0");
}

void CheckMaskOptions(const IteratedMaskOptions& o)
{
    CheckMaskOptions(o.masking);
    CheckOptions(kIteratedMaskOptionTable, o);
}

namespace detail {

// The size is checked before the values and the abscissae. The caller keeps storage alive as long
// as the returned span, which may point into it.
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
