#include "Docstrings.h"

#include "OptionKeywords.h"

#include <emd/Ensemble.h>
#include <emd/Masked.h>
#include <emd/Multivariate.h>
#include <emd/Options.h>

#include <pybind11/pybind11.h>

#include <cctype>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace py = pybind11;

namespace {

const char* const kTimeAxis = R"doc(fs : float, optional
    The sampling rate, instead of `x`: sample i is then at
    ``start + i / fs`` (in seconds for a rate in Hz, and the spectra's
    frequencies in Hz). Exactly one of `x` and `fs` may be given.
start : float, default 0.0
    With `fs`, the time of the first sample.
)doc";

const char* const kPreset = R"doc(preset : {None, 'window', 'libeemd'}, optional
    Start from a named set of rules instead of the library's defaults; the
    keywords given override it. 'window' is the desktop window's (and the C++
    HHT class's) decomposition, bit for bit: stop='ratio', threshold=0.0015,
    max_passes=101, min_extrema=2, max_modes=100, residue_tolerance=0,
    ends='pinned', spline='natural', flat_step='absolute',
    plateaus='sample'. 'libeemd' is libeemd's conventions: stop='s-number',
    s_number=4, max_passes=50, ends='extrapolate', spline='not-a-knot',
    plateaus='centre', and ``modes=floor(log2(len(y))) - 1`` (``modes=None``
    given with it unsets that).
)doc";

// What a keyword's entry says besides its row's meaning and range, where
// one line does not say enough; indented as the entry's text.
struct Detail {
    const char* keyword;
    const char* text;
};

const Detail kDetails[] = {
    {"stop", R"doc(    Pass p subtracts the mean m of the upper and lower envelopes U and L of
    the component h before it (sums run over every sample):

    - 'ratio': after the pass in which ``sum(m**2) / sum(h**2) < threshold``;
      from pass 1.
    - 'sd' (Huang et al. 1998): after the pass in which
      ``sum((h - h_after)**2) / sum(h**2) < sd``; from pass 1.
    - 's-number' (Huang, Wu, Long et al. 2003, counted as libeemd counts):
      before a pass subtracts anything, once the numbers of interior
      maxima, minima and zero crossings have changed by at most one in all
      from pass to pass s_number times in a row and the extrema and zero
      crossings differ by at most one; the mode is the component as it
      stands. From pass s_number + 1, after s_number passes.
    - 'fixed': after fixed_passes passes.
    - 'rilling' (Rilling, Flandrin and Goncalves 2003): after the pass in
      which, with ``a = (U - L) / 2``, ``|m| < theta2 * a`` at every
      interior sample and ``|m| < theta1 * a`` at all but a fraction alpha
      of them; from pass 1.

    Every rule also ends a mode after max_passes passes, and after a pass
    over a component with no energy. Only the chosen rule's parameter may be
    given.
)doc"},
    {"threshold", "    0 makes every mode take max_passes passes.\n"},
    {"residue_tolerance", R"doc(    The sums are taken at the signal's scale, as the C++ ``emd::SiftOptions``
    says. The default ends the decomposition where only rounding noise is
    left, which would otherwise be sifted into modes of its own; the
    presets have no such test.
)doc"},
    {"ends", "    Pinned ends make the modes 0 at the ends.\n"},
};

// The Python type of a row's keyword, as a docstring gives it.
template <typename Field>
std::string DocType()
{
    if constexpr (std::is_same_v<Field, double>) {
        return "float";
    } else if constexpr (std::is_same_v<Field, std::optional<std::size_t>>) {
        return "int";
    } else if constexpr (std::is_same_v<Field, emd::RillingThresholds>) {
        return "(theta1, theta2, alpha)";
    } else if constexpr (std::is_enum_v<Field>) {
        std::string names;
        for (const emd::ChoiceName<Field>& entry : emd::Names<Field>::list)
            names += (names.empty() ? "{'" : ", '") + std::string(entry.name) + "'";
        return names + "}";
    } else {
        return "int";
    }
}

const char* const kDecompose = R"doc(decompose(y, x=None, *, fs=None, start=0.0, preset=None, {sifting}, check_finite=True, progress=None)
--

Split a sampled signal into modes by empirical mode decomposition.

Each mode is sifted out of what the modes before it left: the mean of the
upper and lower cubic-spline envelopes (through the maxima and the minima)
is subtracted pass after pass until the stop rule says the mode is
finished. The decomposition stops when the residue has at most
`min_extrema` slope reversals or `max_modes` modes exist, or after exactly
`modes` modes. The results are bit for bit those of the C++ engine
(``emd::Decompose``) with the same options; ``preset='window'`` gives those
of the desktop window and the C++ ``HHT`` class.

Parameters
----------
y : array_like
    The samples to decompose: a one-dimensional sequence of real numbers
    (bools, integers and reals are read as float64). A contiguous float64
    array is used in place; anything else is copied once. A masked array
    that masks any value is refused, since its mask would be dropped.
x : array_like, optional
    The abscissae of the samples, as many as `y`, finite and strictly
    increasing, or numpy datetime64 times (read as the seconds after the
    first). Defaults to the sample indices 0, 1, 2, ... The results depend
    on `x` only through the abscissae of the spline envelopes.
{time_axis})doc";

const char* const kDecomposeRest = R"doc(check_finite : bool, default True
    Refuse a `y` with values that are not finite (ValueError naming the first).
    With False they reach the engine as they are: a NaN makes every energy
    ratio NaN, so each mode takes all its passes, with the NaN carried into
    every mode and the residue; an infinity turns the modes into NaN
    wherever it reaches.
progress : callable or bool, optional
    True shows a progress bar (tqdm's where it is installed, a line on
    standard error otherwise). A callable is called as
    ``progress(done, total)`` on the calling thread, with the
    interpreter lock held, after each mode: `done` counts the modes, `total`
    is the most the decomposition can take (`modes`, or `max_modes`).
    Return False (any false value other than None) to cancel: the call
    raises Cancelled. An exception it raises cancels the decomposition and
    comes out of this call unchanged.

Returns
-------
Decomposition
    ``modes`` (2-D, one row per mode, fastest first), ``residue``, per mode
    ``ratios``, ``passes`` and ``reversals``, and ``options``, the keywords
    that give it again. Unpacks as ``modes, residue``.

Raises
------
TypeError
    If `y` or `x` holds values that are not real numbers, an option is not
    of its type, or an argument is unknown or given twice.
ValueError
    If `y` or `x` is not one-dimensional, `x` differs from `y` in length or
    is not finite and strictly increasing, `y` is not finite (unless
    ``check_finite=False``), or an option is out of range or does not apply
    to the rules chosen; the message names it.
Cancelled
    If `progress` returned False.
KeyboardInterrupt
    If Ctrl-C is pressed: it is looked for between sifting passes.

Notes
-----
The interpreter lock is released while the engine runs, so threads decompose
different signals in parallel. Arrays passed in must not be changed by
another thread during the call. The arrays returned own their memory.

Examples
--------
>>> import numpy as np, emd_workbench
>>> t = np.arange(2000) * 0.001
>>> modes, residue = emd_workbench.decompose(np.sin(2 * np.pi * 50 * t) + t, t)
>>> np.allclose(modes.sum(axis=0) + residue, np.sin(2 * np.pi * 50 * t) + t)
True
)doc";

const char* const kEnsembleSignature = R"doc({name}(y, x=None, *, fs=None, start=0.0, {ensemble}, threads=0, progress=None, preset=None, {ensemble_sifting})
--

)doc";

// The parts of the two ensemble docstrings that differ; the rest is shared.
const char* const kEemdSummary = R"doc(Split a signal into modes by ensemble EMD (EEMD).

Member i decomposes ``y + noise * std(y) * w_i`` into exactly `modes` modes,
where ``w_i`` is white Gaussian noise of variance 1 (a member whose residue
runs out of slope reversals first has zero modes for the rest); each mode is
the mean of the members' modes, the residue the mean of their residues (Wu and
Huang, 2009). The result always has `modes` rows. Modes and residue add up to
`y` plus the mean of the members' noise, whose standard deviation is
``noise * std(y) / sqrt(members)``.
)doc";

const char* const kCeemdanSummary = R"doc(Split a signal into modes by CEEMDAN.

Complete ensemble EMD with adaptive noise (Torres et al., 2011). Mode 1 is
the mean over the members of the first mode of ``y + noise * std(y) * w_i``,
where ``w_i`` is white Gaussian noise of variance 1; mode k the mean of the
first mode of ``r + noise * std(r) * E_(k-1)(w_i)``, where r is what the
modes before it left and ``E_(k-1)(w_i)`` the (k-1)-th mode of member i's
noise. It stops at `modes` modes or when r has at most `min_extrema` slope
reversals, so the result may have fewer rows. Modes and residue add back up to
`y` to rounding: at each sample within ``M * 2**-52`` times the sum of the
magnitudes of the M modes and the residue there.
)doc";

const char* const kEnsembleDetails = R"doc(
Each member is sifted by the sifting keywords, as `decompose` sifts (the
library's defaults unless given; `max_modes` does not apply, `modes` being
the ensemble's). With ``members=1`` and ``noise=0`` both methods give exactly
the first `modes` modes of `decompose` with the same keywords. The results
are bit for bit those of the C++ engine (``emd::Eemd``, ``emd::Ceemdan``) on
the same arrays and options, whatever the thread count.

Parameters
----------
y : array_like
    The samples to decompose, at least 3, all finite: a one-dimensional
    sequence of real numbers, read as `decompose` reads it (a masked array
    that masks any value refused).
x : array_like, optional
    The abscissae of the samples, as many as `y`, finite and strictly
    increasing, or numpy datetime64 times (read as the seconds after the
    first). Defaults to the sample indices 0, 1, 2, ...
{time_axis}{ensemble_parameters}threads : int, default 0
    Threads the members run on; 0 means every core. The result does not
    depend on it.
progress : callable or bool, optional
    True shows a progress bar (tqdm's where it is installed, a line on
    standard error otherwise). A callable is called as
    ``progress(done, total)`` on the calling thread, with the
    interpreter lock held, after each member is added to the ensemble:
    `done` counts up by one to at most `total`, which is `members` for EEMD
    and ``members * modes`` for CEEMDAN (which stops short of it when it runs
    out of modes early). Return False (any false value other than None) to
    cancel the run; an exception it raises cancels the run and comes out of
    this call unchanged.
)doc";

const char* const kEnsembleRest = R"doc(
Returns
-------
Decomposition
    ``modes`` (2-D, one row per mode, fastest first) and ``residue``; unpacks
    as ``modes, residue``. ``ratios``, ``passes``, ``reversals`` and
    ``residue_reversals`` describe a single sifting, which an ensemble does
    not have: they are None. ``options`` holds the keywords that give it
    again.

Raises
------
TypeError
    If `y` or `x` holds values that are not real numbers, an option is not
    of its type, or an argument is unknown or given twice.
ValueError
    If `y` or `x` is refused as by `decompose`, `y` has fewer than 3 samples
    or a value that is not finite, or an option is out of its range or does
    not apply; the message names it.
Cancelled
    If `progress` returned False. No partial result is returned.
KeyboardInterrupt
    If Ctrl-C is pressed during the run: it is checked after each member, so
    the run stops within one member's time.

Notes
-----
The interpreter lock is released while the members are decomposed (it is
taken back only to call `progress` and check for Ctrl-C), so other Python
threads run meanwhile. Arrays passed in must not be changed by another thread
during the call. The arrays returned own their memory.
)doc";

const char* const kEemdExample = R"doc(
Examples
--------
>>> import numpy as np, emd_workbench
>>> t = np.arange(1000) * 0.001
>>> y = np.sin(2 * np.pi * 5 * t) + 0.3 * np.sin(2 * np.pi * 80 * t) * (t > 0.5)
>>> modes, residue = emd_workbench.eemd(y, t, members=50, modes=6)
>>> modes.shape
(6, 1000)
)doc";

const char* const kCeemdanExample = R"doc(
Examples
--------
>>> import numpy as np, emd_workbench
>>> t = np.arange(1000) * 0.001
>>> y = np.sin(2 * np.pi * 5 * t) + 0.3 * np.sin(2 * np.pi * 80 * t) * (t > 0.5)
>>> modes, residue = emd_workbench.ceemdan(y, t, members=50)
>>> np.allclose(modes.sum(axis=0) + residue, y)
True
)doc";

std::string Repr(const py::object& value)
{
    return py::repr(value).cast<std::string>();
}

// words in lines of at most 76 characters, each after indent.
std::string Wrapped(const std::string& words, const std::string& indent)
{
    std::string text;
    std::string line;
    std::size_t start = 0;
    while (start < words.size()) {
        std::size_t end = words.find(' ', start);
        if (end == std::string::npos)
            end = words.size();
        const std::string word = words.substr(start, end - start);
        if (!line.empty() && indent.size() + line.size() + 1 + word.size() > 76) {
            text += indent + line + "\n";
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
        start = end + 1;
    }
    return line.empty() ? text : text + indent + line + "\n";
}

// "keyword=default, ..." for the rows of a table not left out.
template <typename Table, typename Options>
std::string Signature(const Table& table, const Options& defaults, const LeftOut& leftOut = {})
{
    std::string text;
    emd::ForEachOption(table, [&](const auto& row) {
        if (IsLeftOut(leftOut, row.keyword))
            return;
        text += (text.empty() ? "" : ", ") + std::string(row.keyword) + "=" +
                Repr(KeywordValue(defaults.*(row.member)));
    });
    return text;
}

// Each row's entry in Parameters: its keyword, type and default, its
// meaning and range and when it applies, and any detail.
template <typename Table, typename Options>
std::string Parameters(const Table& table, const Options& defaults, const LeftOut& leftOut = {})
{
    std::string text;
    emd::ForEachOption(table, [&](const auto& row) {
        using Field = typename std::decay_t<decltype(row)>::Type;
        if (IsLeftOut(leftOut, row.keyword))
            return;
        const py::object value = KeywordValue(defaults.*(row.member));
        text += std::string(row.keyword) + " : " + DocType<Field>() +
                (value.is_none() ? ", optional" : ", default " + Repr(value)) + "\n";
        std::string words(row.meaning);
        words[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(words[0])));
        words += ".";
        // A choice's type lists its names already.
        if (!row.rule.empty() && !std::is_enum_v<Field>)
            words += " It must be " + std::string(row.rule) + ".";
        if (!row.only.text.empty())
            words += " It applies where " + std::string(row.only.text) + ".";
        text += Wrapped(words, "    ");
        for (const Detail& detail : kDetails)
            if (row.keyword == detail.keyword)
                text += detail.text;
    });
    return text;
}

} // namespace

// Every mark of text replaced: {name} by the function's name, the
// signature marks by the options' part of each signature, and the
// parameter marks by the options' entries, all from the option tables.
std::string WithDefaults(std::string text, const std::string& name)
{
    const std::vector<std::pair<std::string, std::string>> marks = {
        {"{name}", name},
        {"{time_axis}", kTimeAxis},
        {"{sifting}", Signature(emd::kSiftOptionTable, emd::SiftOptions{})},
        {"{ensemble}", Signature(emd::kEnsembleOptionTable, emd::EnsembleOptions{})},
        {"{ensemble_sifting}", Signature(emd::kSiftOptionTable, emd::SiftOptions{}, {"max_modes", "modes"})},
        {"{sifting_parameters}", kPreset + Parameters(emd::kSiftOptionTable, emd::SiftOptions{})},
        {"{ensemble_parameters}", Parameters(emd::kEnsembleOptionTable, emd::EnsembleOptions{})},
        {"{masking}", "frequencies=None, amplitudes=" + Repr(py::float_(emd::kDefaultMaskAmplitude)) + ", " +
                          Signature(emd::kMaskOptionTable, emd::MaskOptions{})},
        {"{iterated}", Signature(emd::kIteratedMaskOptionTable, emd::IteratedMaskOptions{})},
        {"{memd}", Signature(emd::kMemdOptionTable, emd::MemdOptions{})},
        {"{masking_parameters}", Parameters(emd::kMaskOptionTable, emd::MaskOptions{})},
        {"{iterated_parameters}", Parameters(emd::kIteratedMaskOptionTable, emd::IteratedMaskOptions{})},
        {"{memd_parameters}", Parameters(emd::kMemdOptionTable, emd::MemdOptions{})},
        {"{ensemble_sifting_parameters}",
         kPreset + Parameters(emd::kSiftOptionTable, emd::SiftOptions{}, {"max_modes", "modes"})},
    };
    for (const auto& [mark, value] : marks) {
        for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + value.size()))
            text.replace(at, mark.size(), value);
    }
    return text;
}

std::string DecomposeDoc()
{
    return WithDefaults(std::string(kDecompose) + "{sifting_parameters}" + kDecomposeRest);
}

std::string EemdDoc()
{
    return WithDefaults(std::string(kEnsembleSignature) + kEemdSummary + kEnsembleDetails +
                            "{ensemble_sifting_parameters}" + kEnsembleRest + kEemdExample,
                        "eemd");
}

std::string CeemdanDoc()
{
    return WithDefaults(std::string(kEnsembleSignature) + kCeemdanSummary + kEnsembleDetails +
                            "{ensemble_sifting_parameters}" + kEnsembleRest + kCeemdanExample,
                        "ceemdan");
}
