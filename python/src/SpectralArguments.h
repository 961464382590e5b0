// The keywords of instantaneous, hilbert_huang and marginal_spectrum, read
// from a call by the module's one set of readers, and x as they take it.
#pragma once

#include "CallArguments.h"
#include "SampleArrays.h"

#include <emd/Hilbert.h>
#include <emd/HilbertSpectrum.h>

#include <pybind11/pybind11.h>

#include <optional>
#include <string>

namespace py = pybind11;

// The abscissae of `samples` samples, from x, fs and start taken out of the
// call (TimeAxis.h); none when neither is given. An axis stored at
// less than double precision (a float32 array, say) is uniform only to its
// own rounding, which the engine, judging at double precision, would refuse:
// such an x is judged here by the engine's rule at its own precision
// (ValueError naming the first uneven step) and handed over as the uniform
// axis from its first value to its last (only its mean step and its ends
// then matter). Anything else, and an x that is not finite or not strictly
// increasing, is handed over as it is, for the engine to judge.
std::optional<SampleArray> TakeAbscissae(CallArguments& call, std::size_t samples);

// method and threads: what instantaneous takes besides the modes and x.
emd::InstantaneousOptions TakeInstantaneousOptions(CallArguments& call);

// frequencies, log, power, time_bins, method, sparse and threads: what the
// spectra take besides the modes and x.
emd::SpectrumOptions TakeSpectrumOptions(CallArguments& call);

// The signature line that leads a docstring ("name(...)\n--\n\n", which
// help() and inspect.signature read), its defaults those of the C++ options.
std::string InstantaneousSignature();
std::string SpectrumSignature(const char* name);
