// The time axis of a call: its abscissae x, or a sampling rate fs (and the
// time of the first sample, start), exactly one of the two; x may be numpy
// datetime64, read as seconds. Every function that takes x reads it so.
#pragma once

#include "CallArguments.h"
#include "SampleArrays.h"

#include <pybind11/pybind11.h>

#include <cstddef>
#include <optional>

namespace py = pybind11;

struct TimeAxis {
    std::optional<py::object> x;
    std::optional<double> fs;
    double start = 0.0;
};

// Takes x, fs and start out of the call, raising TypeError or ValueError for
// x and fs both given, start without fs, or a rate that is not a positive
// finite number.
TimeAxis TakeTimeAxis(CallArguments& call);

// The abscissae of n samples on the axis: x as numbers (datetime64 as the
// seconds after its first value, so that nanoseconds keep their digits),
// start + i / fs for a rate, none for neither.
std::optional<SampleArray> Abscissae(const TimeAxis& axis, std::size_t n);
