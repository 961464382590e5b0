// The compiled part of the emd_workbench package: its functions, the result
// class and their docstrings (numpy format).
#include "BatchBinding.h"
#include "DecomposeBinding.h"
#include "DiagnosticsBinding.h"
#include "Docstrings.h"
#include "EnsembleBinding.h"
#include "HilbertBinding.h"
#include "MaskedBinding.h"
#include "MultivariateBinding.h"
#include "OptionTablesBinding.h"
#include "TestSignalBinding.h"

#include <emd/Ensemble.h>
#include <emd/Options.h>
#include <emd/TestSignal.h>
#include <emd/Version.h>

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

namespace {

// {n} is the window's sample count.
const char* const kTestSignalDoc = R"doc(test_signal(components, n={n}, *, seed=None)
--

Generate the desktop window's test signal: seven jittered sines.

Sample i is the sum over the seven components of
``sin(2*pi*frequency*x[i] + phase) * (1 + jitter) * amplitude``, where the
phase is drawn uniformly within +-pi*phase_jitter and the jitter within
+-amplitude_jitter, afresh for every sample and component. ``x`` starts at 0
and is accumulated in steps of 0.001.

Parameters
----------
components : array_like, shape (7, 4)
    Seven rows of (frequency, amplitude, phase jitter, amplitude jitter);
    ``DEFAULT_COMPONENTS`` holds those the window opens with.
n : int, default {n}
    Number of samples (the window makes {n}).
seed : int, optional
    Seed the C library's generator (``srand``, 0 to 2**32 - 1) before drawing. Without it the
    draws go on from where the process's generator stands. A fresh process
    stands where ``srand(1)`` puts it, so the first call without a seed, or any
    call with ``seed=1``, gives the signal of the window's first Generate
    after start; each call after that continues the sequence as the window's
    next Generate would.

Returns
-------
x, y : ndarray
    The abscissae and the samples, float64 arrays of length `n`.

Raises
------
TypeError
    If `components` holds values that are not real numbers, `n` or `seed` is
    not an integer, or an argument is unknown or given twice.
ValueError
    If `components` is not seven rows of four, or `n` or `seed` is out of
    range.

Notes
-----
Every call draws exactly ``2 * 7 * n`` numbers from the process-wide
generator of the C library, which anything else in the process that calls
``rand()`` also advances.
)doc";


// Attached through .doc() at the registration of Cancelled below, since register_exception itself
// takes only a name and a base class.
const char* const kCancelledDoc = R"doc(Raised when a progress callback returns False.

`decompose`, `eemd`, `ceemdan` and the batch functions raise it, a subclass of
RuntimeError. The run stops within one pass's (or one member's, or one
signal's) time and returns nothing.
)doc";

// Builds the docstring at import, so that the sample count it quotes is the constant the code was
// compiled with and cannot drift from it.
std::string TestSignalDoc()
{
    // A copy, because the template is a constant and the replacements below change the text's
    // length.
    std::string doc = kTestSignalDoc;
    const std::string mark = "{n}";
    const std::string n = std::to_string(emd::kTestSignalSamples);
    // The search resumes just past the digits put in, so inserted text is never scanned again and
    // the loop ends whatever the count is. The first mark stands at index 26, in the signature; a
    // four-digit count would replace its three characters and the next search would start at 30.
    // The signature, the parameter's default and the remark on the window are the three places
    // filled.
    for (std::size_t at = doc.find(mark); at != std::string::npos; at = doc.find(mark, at + n.size()))
        doc.replace(at, mark.size(), n);
    return doc;
}

} // namespace

// The body runs once, when Python first imports the module. The name _core has to agree with the
// extension's file name, because the import looks for an init function made from it.
PYBIND11_MODULE(_core, m)
{
    // Every docstring below starts with the function's own signature, which
    // names the keywords that the (*args, **kwargs) functions read.
    py::options options;
    // Without this pybind11 would put its own line, such as a bare (*args, **kwargs), before each
    // docstring, and Python could no longer read the signature that has to come first and end with
    // the "--" line. The setting is global while `options` lives, so it also covers the Bind
    // functions called at the end of this body.
    options.disable_function_signatures();
    m.doc() = "Empirical mode decomposition by the EMD Workbench engine (compiled part).";
    m.attr("__version__") = emd::kVersion;
    // Evaluated once, at import: every reader of the attribute gets this same object, not a fresh
    // one.
    m.attr("DEFAULT_COMPONENTS") = DefaultComponents();

    // No constructor is bound, so Python code gets instances from the decomposition functions or
    // by unpickling, not by calling the class. def_readonly keeps an attribute from being bound to
    // something else; it does not by itself freeze the contents of the array or dict behind it.
    py::class_<Decomposition>(m, "Decomposition", R"doc(The result of every decomposition function.

Returned by `decompose`, `eemd` and `ceemdan`, and one per signal by the
batch functions.

Attributes
----------
modes : ndarray, shape (k, n)
    The k modes, one per row, fastest first (k = 0 when the signal has at most
    `min_extrema` slope reversals to begin with).
residue : ndarray, shape (n,)
    The signal less every mode, subtracted mode after mode.
ratios : ndarray, shape (k,), or None
    Energy ratio of the last sifting pass of each mode. Below the threshold
    when the mode converged; at or above it when the mode ran out of passes.
passes : ndarray of int64, shape (k,), or None
    Sifting passes each mode took.
reversals : ndarray of int64, shape (k,), or None
    Slope reversals of the residue each mode was sifted out of.
residue_reversals : int or None
    Slope reversals of the final residue.
options : dict
    The keywords that made it, every one resolved: the same function called
    with the same arrays and ``**options`` gives it again.

The last four describe one sifting: `decompose` fills them, `eemd` and
`ceemdan`, whose modes are means over many siftings, leave them None.

Unpacks as ``modes, residue = decompose(y)``. Pickles, copies and
deep-copies; two decompositions are equal when their arrays hold the same
bits (any NaN equal to any NaN) and their facts and options are equal.
)doc")
        .def_readonly("modes", &Decomposition::modes)
        .def_readonly("residue", &Decomposition::residue)
        .def_readonly("ratios", &Decomposition::ratios)
        .def_readonly("passes", &Decomposition::passes)
        .def_readonly("reversals", &Decomposition::reversals)
        .def_readonly("residue_reversals", &Decomposition::residueReversals)
        .def_readonly("options", &Decomposition::options)
        .def(py::pickle(&StateOf, &FromState))
        .def("__eq__",
             [](const Decomposition& a, const py::object& b) -> py::object {
                 // Returning NotImplemented, not False, lets Python try the other operand's __eq__
                 // first and then fall back to identity, so comparing with an unrelated object
                 // gives False without an error.
                 if (!py::isinstance<Decomposition>(b))
                     return py::reinterpret_borrow<py::object>(Py_NotImplemented);
                 // The cast to a reference cannot fail after the isinstance test, and it compares
                 // the object in place without copying its arrays.
                 return py::bool_(Same(a, b.cast<const Decomposition&>()));
             })
        .def("__iter__",
             [](const Decomposition& d) { return py::iter(py::make_tuple(d.modes, d.residue)); })
        .def("summary", &Summarize, kSummaryDoc, py::arg("x") = py::none(), py::kw_only(),
             py::arg("fs") = py::none(), py::arg("start") = py::none())
        .def("__repr__", [](const Decomposition& d) {
            // The residue's only dimension is the sample count and the first dimension of modes is
            // the mode count: modes of shape (5, 1000) read "1000 samples into 5 modes".
            return "<Decomposition of " + std::to_string(d.residue.shape(0)) + " samples into " +
                   std::to_string(d.modes.shape(0)) + " modes>";
        });

    // The string behind c_str() lives only to the end of this statement. That is long enough,
    // since pybind11 copies a docstring while it registers the function; the same holds for the
    // other built docstrings here.
    m.def("decompose", &DecomposeCall, DecomposeDoc().c_str());
    m.def("test_signal", &TestSignalCall, TestSignalDoc().c_str());

    // Besides creating the Python class, this installs the translation: an emd::Cancelled that
    // leaves a bound function arrives in Python as this exception, and code that catches
    // RuntimeError catches it too.
    py::register_exception<emd::Cancelled>(m, "Cancelled", PyExc_RuntimeError).doc() =
        kCancelledDoc;
    m.def("eemd", &EemdCall, EemdDoc().c_str());
    m.def("ceemdan", &CeemdanCall, CeemdanDoc().c_str());

    // The bound function takes its arguments unparsed, so the signature in this text is the only
    // one Python can show. It must be kept in step by hand with the keywords the function reads.
    m.def("_decompose_many", &DecomposeManyCall,
          "_decompose_many(signals, x=None, *, signal_names=None, threads=0, progress=None, "
          "check_finite=True, **options)\n--\n\nThe compiled half of decompose_many: a list of "
          "Decomposition, and for signals of one length the padded (modes, residues, counts) that "
          "their modes are views of (else None); signal_names(i) names signal i in messages.");
    m.def("_decompose_padded", &DecomposePaddedCall,
          "_decompose_padded(signals, x, rows, *, signal_names=None, threads=0, progress=None, "
          "check_finite=True, **options)\n--\n\n"
          "Signals of one length (one a row) decomposed straight into zero-padded arrays: "
          "(modes, residues, counts).");
    m.def("_eemd_many", &EemdManyCall,
          "_eemd_many(signals, x=None, *, signal_names=None, threads=0, progress=None, "
          "**options)\n--\n\nThe compiled half of eemd_many: a list of Decomposition.");
    m.def("_ceemdan_many", &CeemdanManyCall,
          "_ceemdan_many(signals, x=None, *, signal_names=None, threads=0, progress=None, "
          "**options)\n--\n\nThe compiled half of ceemdan_many: a list of Decomposition.");
    m.def("_checked_options", &CheckedOptionsCall,
          "_checked_options(function, method, samples, x, **keywords)\n--\n\n"
          "The options of a batch of signals of one length, checked before it is decomposed "
          "elsewhere, and resolved.");
    // Bound with a named argument, so pybind11 converts n itself and raises TypeError for what
    // does not fit. By the rule in the text, 1000 samples give floor(9.97) - 1 = 8 modes, while 2
    // samples would give 0 and are raised to 1.
    m.def("default_mode_count", &emd::DefaultModeCount,
          "default_mode_count(n)\n--\n\nThe ensembles' mode count for n samples when `modes` "
          "is not given: floor(log2 n) - 1, at least 1.",
          py::arg("n"));

    // These add their functions and classes to the same module. They have to run inside this body,
    // while `options` is still alive, or their docstrings would get pybind11's signatures in
    // front.
    BindMasked(m);
    BindMultivariate(m);
    BindHilbert(m);
    BindOptionTables(m);
    BindDiagnostics(m);
}
