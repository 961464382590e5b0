// Text to number and back: a strict grammar check, then std::from_chars, which
// never looks at the locale (QApplication sets the locale from the
// environment, so strtod could expect ',' as the separator).
#include "platform/Conversions.h"

#include "platform/Exception.h"

#include <charconv>
#include <string_view>
#include <system_error>

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The text without surrounding blanks.
std::string_view Trimmed(const std::string& text)
{
    std::string_view view(text);
    while (!view.empty() && IsBlank(view.front()))
        view.remove_prefix(1);
    while (!view.empty() && IsBlank(view.back()))
        view.remove_suffix(1);
    return view;
}

// Skips a run of digits from position i; returns how many there were.
std::size_t SkipDigits(std::string_view view, std::size_t& i)
{
    const std::size_t start = i;
    while (i < view.size() && IsDigit(view[i]))
        ++i;
    return i - start;
}

// from_chars takes a '-' but no '+'; the sign was checked by the caller.
std::string_view WithoutPlus(std::string_view number)
{
    if (!number.empty() && number.front() == '+')
        number.remove_prefix(1);
    return number;
}

bool IsDecimalNumber(std::string_view view)
{
    std::size_t i = 0;
    if (i < view.size() && (view[i] == '+' || view[i] == '-'))
        ++i;
    std::size_t digits = SkipDigits(view, i);
    if (i < view.size() && view[i] == '.') {
        ++i;
        digits += SkipDigits(view, i);
    }
    if (digits == 0)
        return false;
    if (i < view.size() && (view[i] == 'e' || view[i] == 'E')) {
        ++i;
        if (i < view.size() && (view[i] == '+' || view[i] == '-'))
            ++i;
        if (SkipDigits(view, i) == 0)
            return false;
    }
    return i == view.size();
}

bool IsDecimalInteger(std::string_view view)
{
    std::size_t i = 0;
    if (i < view.size() && (view[i] == '+' || view[i] == '-'))
        ++i;
    return SkipDigits(view, i) > 0 && i == view.size();
}

} // namespace

double StrToFloat(const std::string& text)
{
    const std::string_view trimmed = Trimmed(text);
    const std::string_view number = WithoutPlus(trimmed);
    double value = 0.0;
    // The grammar check comes first: from_chars alone would stop at trailing
    // junk and would take "inf" and "nan". It reports result_out_of_range for
    // a value that overflows to infinity or underflows to zero.
    if (!IsDecimalNumber(trimmed)
        || std::from_chars(number.data(), number.data() + number.size(), value).ec != std::errc())
        throw Exception("'" + text + "' is not a valid number");
    return value;
}

int StrToInt(const std::string& text)
{
    const std::string_view trimmed = Trimmed(text);
    const std::string_view number = WithoutPlus(trimmed);
    int value = 0;
    if (!IsDecimalInteger(trimmed)
        || std::from_chars(number.data(), number.data() + number.size(), value).ec != std::errc())
        throw Exception("'" + text + "' is not a valid integer value");
    return value;
}

std::string IntToStr(int value)
{
    return std::to_string(value);
}
