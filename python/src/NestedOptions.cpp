#include "NestedOptions.h"

#include <string_view>
#include <utility>

namespace {

// The C++ names a rule may hold, and how the Python keywords say them.
const std::pair<std::string_view, std::string_view> kSpelledInPython[] = {
    {"MaskFrequencies::Given", "frequency_source='given'"},
};

} // namespace

void RejectAsKeyword(const emd::InvalidOption& e, const std::string& keyword)
{
    std::string rule = e.Rule();
    for (const auto& [cpp, python] : kSpelledInPython)
        for (std::size_t at = rule.find(cpp); at != std::string::npos; at = rule.find(cpp, at + python.size()))
            rule.replace(at, cpp.size(), python);
    throw py::value_error(keyword + " must be " + rule + ", got " + e.Got());
}

std::optional<std::vector<double>> ReadReals(const py::handle& value, const char* name)
{
    if (value.is_none())
        return std::nullopt;
    if (!py::isinstance<py::sequence>(value) && !py::hasattr(value, "__array__"))
        return std::vector<double>{ReadReal(value, name)};
    if (py::isinstance<py::str>(value))
        throw py::type_error(std::string(name) + " must be a real number or a sequence of them, not str");
    const py::object items = py::module_::import("numpy").attr("atleast_1d")(value);
    if (py::len(items.attr("shape")) != 1)
        throw py::value_error(std::string(name) + " must be one-dimensional, not of shape " +
                              py::repr(items.attr("shape")).cast<std::string>());
    std::vector<double> reals;
    std::size_t i = 0;
    for (const py::handle item : items.attr("tolist")())
        reals.push_back(ReadReal(item, (std::string(name) + "[" + std::to_string(i++) + "]").c_str()));
    return reals;
}
