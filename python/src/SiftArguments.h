// The sifting keywords that every decomposition function of the module takes
// (decompose, eemd, ceemdan, and whatever else takes **sifting options), read
// in one place, and turned back into keywords: the options that made a result
// travel with it as a dict that gives them back.
#pragma once

#include "CallArguments.h"

#include <emd/Options.h>

#include <pybind11/pybind11.h>

#include <cstddef>

namespace py = pybind11;

// Which kind of function reads them. A single decomposition takes every
// keyword; an ensemble takes `modes` as its own mode count K (None: its
// default), and has no use for max_modes.
enum class SiftingFace { Single, Ensemble };

// Takes out of the call the keywords preset, stop and the parameter of that
// rule (threshold, sd, s_number, fixed_passes or rilling), max_passes,
// min_extrema, max_modes, modes, ends, spline, flat_step and plateaus. What is
// not given comes from the preset (or from the library's defaults, read from
// emd::SiftOptions); samples is the signal's length, which the libeemd preset
// needs. Raises TypeError or ValueError naming the keyword at fault: one of
// the wrong type or out of range, or one that does not apply to the rules
// chosen (a parameter of another stop rule; min_extrema and max_modes when a
// single decomposition takes exactly `modes` modes).
emd::SiftOptions TakeSiftOptions(CallArguments& call, std::size_t samples, SiftingFace face);

// The keywords that give these options back: every one that applies, none
// that would be refused.
py::dict SiftKeywords(const emd::SiftOptions& options, SiftingFace face);
