// The compiled half of decompose_many, eemd_many and ceemdan_many: a list of
// signals decomposed on the engine's worker pool, each exactly as decompose,
// eemd or ceemdan gives it alone.
#pragma once

#include <pybind11/pybind11.h>

namespace py = pybind11;

// _decompose_many(signals, x=None, *, signal_names=None, threads=0,
// progress=None, check_finite=True, **sifting keywords), and _eemd_many and
// _ceemdan_many with the ensembles' keywords: signals is a sequence of
// one-dimensional array-likes, of any lengths. Everything is read and checked
// before any work, each error naming the signal at fault ("signal 3: ...",
// or "signal " and what signal_names(3) gives, where the caller knows the
// signals by other indices than their place in the sequence); the engine
// runs with the interpreter lock released, and progress(done, total), called
// on this thread after each signal, and Ctrl-C can stop it. Returns a list of
// Decomposition, one per signal, each carrying its own options (for
// _decompose_many, with the padded form beside it, below).
// _decompose_many returns (list, padded): for signals of one length, every
// mode is written once, into one block (signals, rows, samples) whose rows
// each result's modes are views of, and padded is (modes, residues, counts)
// over that block (None where a signal had more modes than its rows, or the
// lengths differ).
py::tuple DecomposeManyCall(const py::args& args, const py::kwargs& kwargs);
// _decompose_padded(signals, x, rows, *, signal_names=None, threads=0,
// progress=None, check_finite=True, **sifting keywords): signals a two-dimensional array,
// one signal a row, whose modes are written straight into zero-padded arrays.
// Returns (modes, residues, counts), shaped (signals, rows, samples),
// (signals, samples) and (signals,); a signal may have at most `rows` modes
// (max_modes, or modes, at most rows).
py::tuple DecomposePaddedCall(const py::args& args, const py::kwargs& kwargs);
py::list EemdManyCall(const py::args& args, const py::kwargs& kwargs);
py::list CeemdanManyCall(const py::args& args, const py::kwargs& kwargs);

// _checked_options(function, method, samples, x, **keywords): the keywords
// that `method` ("decompose", "eemd" or "ceemdan") would take for every
// signal of a batch of signals of `samples` samples sharing x (threads,
// check_finite for decompose, and the options), checked as that function
// checks them, errors naming `function`, and x checked against the length by
// the engine. Returns the options resolved, as a result's `options` holds
// them. For a batch that is decomposed later, elsewhere (a Dask graph).
py::dict CheckedOptionsCall(const py::args& args, const py::kwargs& kwargs);
