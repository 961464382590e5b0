#include "SampleArrays.h"

#include <climits>
#include <cmath>
#include <string>

namespace {

using DoubleTable = py::array_t<double, py::array::c_style | py::array::forcecast>;

// numpy's own reading of the value, so that lists, tuples and every array
// type are taken as numpy takes them; its error (ragged nesting, say) is
// re-raised with the argument's name in front.
py::array AsNumpyArray(py::handle value, const char* name)
{
    // Looked up per call (a dictionary lookup once numpy is loaded) rather than
    // kept in a static, whose first initialisation could block on a thread that
    // waits for the interpreter lock.
    try {
        return py::module_::import("numpy").attr("asarray")(value);
    } catch (py::error_already_set& e) {
        const std::string message = std::string(name) + " cannot be read as an array";
        py::raise_from(e, e.matches(PyExc_TypeError) ? PyExc_TypeError : PyExc_ValueError,
                       message.c_str());
        throw py::error_already_set();
    }
}

// Bools, signed and unsigned integers and reals convert to float64 by value;
// complex numbers would lose their imaginary part and everything else
// (strings, objects, dates) is no number at all.
void CheckRealKind(const py::array& a, const char* name)
{
    const char kind = a.dtype().kind();
    if (kind == 'b' || kind == 'i' || kind == 'u' || kind == 'f')
        return;
    throw py::type_error(std::string(name) + " must hold real numbers, not values of dtype " +
                         py::str(a.dtype()).cast<std::string>());
}

std::string ShapeText(const py::array& a)
{
    return py::str(a.attr("shape")).cast<std::string>();
}

} // namespace

SampleArray AsSamples(py::handle value, const char* name)
{
    const py::array a = AsNumpyArray(value, name);
    CheckRealKind(a, name);
    if (a.ndim() != 1)
        throw py::value_error(std::string(name) + " must be one-dimensional, not of shape " +
                              ShapeText(a));
    if (a.shape(0) > INT_MAX)
        throw py::value_error(std::string(name) + " has " + std::to_string(a.shape(0)) +
                              " samples; the engine counts at most " + std::to_string(INT_MAX));
    return SampleArray(a);
}

void CheckAbscissae(const SampleArray& x, py::ssize_t n)
{
    if (x.shape(0) != n)
        throw py::value_error("x must have as many samples as y (" + std::to_string(n) +
                              "), not " + std::to_string(x.shape(0)));
    const double* v = x.data();
    for (py::ssize_t i = 0; i < n; ++i) {
        if (!std::isfinite(v[i]))
            throw py::value_error("x must be finite, but x[" + std::to_string(i) + "] is " +
                                  py::str(py::float_(v[i])).cast<std::string>());
    }
    for (py::ssize_t i = 0; i + 1 < n; ++i) {
        if (!(v[i] < v[i + 1]))
            throw py::value_error("x must be strictly increasing, but x[" + std::to_string(i + 1) +
                                  "] = " + py::str(py::float_(v[i + 1])).cast<std::string>() +
                                  " does not exceed x[" + std::to_string(i) + "] = " +
                                  py::str(py::float_(v[i])).cast<std::string>());
    }
}

DoubleTable AsTable(py::handle value, const char* name, py::ssize_t rows, py::ssize_t columns,
                    const char* rowMeaning)
{
    const py::array a = AsNumpyArray(value, name);
    CheckRealKind(a, name);
    if (a.ndim() != 2 || a.shape(0) != rows || a.shape(1) != columns)
        throw py::value_error(std::string(name) + " must be " + std::to_string(rows) + " " +
                              rowMeaning + " rows, not of shape " + ShapeText(a));
    return DoubleTable(a);
}
