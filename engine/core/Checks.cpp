// Input checks shared by every face of the engine.
#include "engine/core/Checks.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <system_error>

namespace emd::detail {

namespace {

// Refuses bad input by throwing std::invalid_argument with a message built from the offending
// values. Reject does the throwing for every check here, and NumberText writes the doubles that go
// into the messages. ResolveAbscissae either checks a given x, for length, finiteness and then
// order, or fills the caller's storage with indices.
[[noreturn]] void Reject(const std::string& message)
{
    throw std::invalid_argument(message);
}

} // namespace

// The shortest digits that read back as v (std::to_chars), laid out by
// Python's rule for repr: positional from 1e-4 up to 1e16, with ".0" on a
// whole number, scientific outside.
std::string NumberText(double v)
{
    // NaN and the infinities are handled first, since their text has no exponent for the parsing
    // below to find.
    if (std::isnan(v))
        return "nan";
    if (std::isinf(v))
        return v < 0 ? "-inf" : "inf";
    char scientific[32];
    const auto written = std::to_chars(scientific, scientific + sizeof scientific, v,
                                       std::chars_format::scientific);
    const std::string text(scientific, written.ptr);
    const std::size_t e = text.find('e');
    // atoi reads the sign and skips leading zeros: 1e-05 gives -5 and stays scientific, while
    // 0.0001 gives -4 and goes on to the fixed form.
    const int exponent = std::atoi(text.c_str() + e + 1);
    if (exponent < -4 || exponent >= 16)
        return text;
    char positional[32];
    const auto end = std::to_chars(positional, positional + sizeof positional, v,
                                   std::chars_format::fixed);
    std::string fixed(positional, end.ptr);
    // The shortest fixed text of a whole number has no point, so 3 becomes 3.0 here.
    if (fixed.find('.') == std::string::npos)
        fixed += ".0";
    return fixed;
}

void CheckSampleCount(std::size_t n)
{
    if (n > static_cast<std::size_t>(INT_MAX))
        Reject("y has " + std::to_string(n) + " samples; the engine takes at most 2147483647");
}

void CheckAbscissae(Span<const double> x, std::size_t n)
{
    if (x.size() != n)
        Reject("x must have as many samples as y (" + std::to_string(n) + "), not " +
               std::to_string(x.size()));
    // Finiteness comes before order, because an infinity at either end could pass the comparison
    // below.
    CheckFinite(x, "x");
    for (std::size_t i = 1; i < n; ++i) {
        // Equal neighbours fail too: 0, 1, 1 is refused at i = 2.
        if (!(x[i - 1] < x[i]))
            Reject("x must be strictly increasing, but x[" + std::to_string(i) + "] = " +
                   NumberText(x[i]) + " does not exceed x[" + std::to_string(i - 1) + "] = " +
                   NumberText(x[i - 1]));
    }
}

void CheckFinite(Span<const double> values, const char* name)
{
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (!std::isfinite(values[i]))
            Reject(std::string(name) + " must be finite, but " + name + "[" + std::to_string(i) +
                   "] is " + NumberText(values[i]));
    }
}

Span<const double> ResolveAbscissae(std::optional<Span<const double>> x, std::size_t n,
                                    std::vector<double>& storage)
{
    if (x) {
        CheckAbscissae(*x, n);
        return *x;
    }
    // Storage is touched only when x is absent. The span returned then stays valid only while
    // storage lives and is not resized.
    storage.resize(n);
    for (std::size_t i = 0; i < n; ++i)
        storage[i] = static_cast<double>(i);
    return {storage.data(), n};
}

} // namespace emd::detail
