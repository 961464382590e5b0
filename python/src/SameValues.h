// Bit equality of the arrays of two results: the same bits are the same
// result, and a result holding NaN equals its copy.
#pragma once

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstring>
#include <optional>
#include <type_traits>

namespace py = pybind11;

// Two values with the same bits, or two NaNs; a complex value part by part.
template <typename T>
bool SameValue(const T& u, const T& v)
{
    if constexpr (std::is_floating_point_v<T>) {
        if (std::isnan(u) && std::isnan(v))
            return true;
    } else if constexpr (std::is_same_v<T, std::complex<double>>) {
        return SameValue(u.real(), v.real()) && SameValue(u.imag(), v.imag());
    }
    return std::memcmp(&u, &v, sizeof u) == 0;
}

// Bit equality of two arrays of one type, except that any NaN equals any
// NaN: the same bits are the same result, and a result holding NaN equals
// its copy.
template <typename T>
bool SameValues(const py::array_t<T>& a, const py::array_t<T>& b)
{
    if (a.ndim() != b.ndim() || !std::equal(a.shape(), a.shape() + a.ndim(), b.shape()))
        return false;
    using Contiguous = py::array_t<T, py::array::c_style | py::array::forcecast>;
    const Contiguous ca = Contiguous::ensure(a);
    const Contiguous cb = Contiguous::ensure(b);
    for (py::ssize_t i = 0; i < ca.size(); ++i)
        if (!SameValue(ca.data()[i], cb.data()[i]))
            return false;
    return true;
}

template <typename T>
bool SameValues(const std::optional<py::array_t<T>>& a, const std::optional<py::array_t<T>>& b)
{
    return a.has_value() == b.has_value() && (!a || SameValues(*a, *b));
}

