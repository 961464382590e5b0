#include "TimeAxis.h"

#include <cmath>
#include <string>

namespace {

// A datetime64 array as float64 seconds after its first value: the
// differences are taken in whole nanoseconds, then divided once.
py::object DatetimeSeconds(const py::object& value)
{
    const py::module_ numpy = py::module_::import("numpy");
    const py::object times = numpy.attr("asarray")(value);
    if (!numpy.attr("issubdtype")(times.attr("dtype"), numpy.attr("datetime64")).cast<bool>())
        return value;
    const py::object ns = times.attr("astype")("datetime64[ns]").attr("view")("int64");
    if (ns.attr("size").cast<py::ssize_t>() == 0)
        return numpy.attr("zeros")(0);
    const py::object first = ns.attr("ravel")()[py::int_(0)];
    return (ns - first).attr("astype")("float64") / py::float_(1e9);
}

} // namespace

TimeAxis TakeTimeAxis(CallArguments& call)
{
    TimeAxis axis;
    if (const auto x = call.Take("x"); x && !x->is_none())
        axis.x = *x;
    if (const auto fs = call.Take("fs"); fs && !fs->is_none()) {
        const double rate = ReadReal(*fs, "fs");
        if (!(std::isfinite(rate) && rate > 0.0))
            throw py::value_error("fs must be a finite rate above 0, got " + py::repr(*fs).cast<std::string>());
        axis.fs = rate;
    }
    if (axis.x && axis.fs)
        throw py::value_error("give x or fs, not both: x holds the times of the samples, fs their rate");
    if (const auto start = call.Take("start")) {
        axis.start = ReadReal(*start, "start");
        if (!axis.fs)
            throw py::value_error("start applies with fs, the time of the first of samples fs apart");
        if (!std::isfinite(axis.start))
            throw py::value_error("start must be finite, got " + py::repr(*start).cast<std::string>());
    }
    return axis;
}

std::optional<SampleArray> Abscissae(const TimeAxis& axis, std::size_t n)
{
    if (axis.x)
        return AsSamples(DatetimeSeconds(*axis.x), "x");
    if (!axis.fs)
        return std::nullopt;
    SampleArray x(static_cast<py::ssize_t>(n));
    double* values = x.mutable_data();
    for (std::size_t i = 0; i < n; ++i)
        values[i] = axis.start + static_cast<double>(i) / *axis.fs;
    return x;
}
