// The docstrings (numpy format) of masked sifting, iterated masking and
// MEMD, and of their results, the defaults written in from the option
// tables.
#include "Docstrings.h"

#include <emd/Masked.h>

#include <pybind11/pybind11.h>

#include <string>

namespace py = pybind11;

namespace {

const char* const kMaskSignature = R"doc({name}(y, x=None, *, fs=None, start=0.0, {masking}, {iterated_signature}threads=0, progress=None, preset=None, {sifting})
--

)doc";

const char* const kMaskSummary = R"doc(Split a signal into modes by masked sifting.

Where two tones lie within an octave of each other, `decompose` puts both in
one mode. Masked sifting (Deering and Kaiser 2005; Tsai et al. 2016) sifts
the signal with a sinusoid of a known frequency added at `phases` phases
evenly spread over the turn, and takes the mean of the first modes: the mask,
above the slower tone, keeps it out of the mode, and cancels in the mean.
Mode k is masked for k below the number of masks; what they leave is
decomposed further as `decompose` decomposes it. The results are bit for bit
those of the C++ engine (``emd::MaskSift``) with the same options, whatever
the thread count.
)doc";

const char* const kIteratedSummary = R"doc(Split a signal into modes by iterated masking.

As `mask_sift`, but each mode's mask frequency is estimated again from the
mode it gave (its amplitude-weighted mean frequency, times
`frequency_factor`), and the mode sifted again with it, until the frequency
moves by at most `tolerance` times itself or `max_iterations` siftings were
made (Fosso and Molinas 2017). The results are bit for bit those of the C++
engine (``emd::IteratedMaskSift``), whatever the thread count.
)doc";

const char* const kMaskParameters = R"doc(
Parameters
----------
y : array_like
    The samples, at least 3, all finite: a one-dimensional sequence of real
    numbers, read as `decompose` reads it.
x : array_like, optional
    The abscissae of the samples, as many as `y`, finite and strictly
    increasing, or numpy datetime64 times (read as the seconds after the
    first). Defaults to the sample indices 0, 1, 2, ... Frequencies are in
    cycles per unit of `x` (Hz for `fs` in Hz).
{time_axis}frequencies : float or sequence of float, optional
    One mask frequency per masked mode, fastest first, each positive and
    finite. Giving them sets ``frequency_source='given'``; without them the
    frequencies are estimated from the modes of a first plain sifting.
amplitudes : float or sequence of float, default {amplitude}
    The masks' amplitudes relative to `amplitude_scale`: one for every mask,
    or one per mask; each finite and 0 or more.
{masking_parameters}{iterated_parameters}threads : int, default 0
    Threads each mode's phases are sifted on; 0 means every core. The result
    does not depend on it.
progress : callable or bool, optional
    True shows a progress bar. A callable is called as
    ``progress(done, total)`` on the calling thread, with the interpreter
    lock held, as the modes go on: `done` counts the modes finished, `total`
    is the most the run can take (`modes`, or `max_modes`). Return False to
    cancel (Cancelled is raised); an exception it raises comes out unchanged.
)doc";

const char* const kMaskRest = R"doc(
Returns
-------
MaskedDecomposition
    A `Decomposition` (``modes``, fastest first, ``residue``,
    ``residue_reversals`` and ``options``, the keywords that give it again;
    ``ratios``, ``passes`` and ``reversals`` are None, a masked mode being a
    mean of several siftings) whose ``masks`` is a `MaskFacts` of arrays, one
    entry per masked mode: ``masks.frequency``, ``masks.amplitude``, ...

Raises
------
TypeError
    If `y`, `x` or a list holds values that are not real numbers, an option
    is not of its type, or an argument is unknown or given twice.
ValueError
    If `y` has fewer than 3 samples or a value that is not finite, `x` is
    refused as by `decompose`, or an option is out of range: the message
    names it ("frequencies[1] must be positive and finite, got -2.0",
    "amplitudes must be one value or one per mask (3), got 2 values").
Cancelled
    If `progress` returned False.
KeyboardInterrupt
    If Ctrl-C is pressed: it is looked for after every phase's sifting and
    every pass of the plain siftings.

Examples
--------
>>> import numpy as np, emd_workbench
>>> t = np.arange(4000) / 1000
>>> y = np.sin(2 * np.pi * 20 * t) + np.sin(2 * np.pi * 30 * t)
{example})doc";

const char* const kMaskExample = R"doc(>>> r = emd_workbench.mask_sift(y, fs=1000, frequencies=[45, 25], amplitudes=2, amplitude_scale='absolute')
>>> r.masks.frequency
array([45., 25.])
>>> [round(float(f)) for f in r.masks.mode_frequency]
[30, 20]
)doc";

const char* const kIteratedExample = R"doc(>>> r = emd_workbench.iterated_mask_sift(y, fs=1000, masks=2, frequency_factor=1.4)
>>> [round(float(f)) for f in r.masks.mode_frequency]
[30, 20]
)doc";

const char* const kMemdDoc = R"doc(memd(Y, x=None, *, channel_axis=0, fs=None, start=0.0, {memd}, threads=0, progress=None, preset=None, {sifting})
--

Split a signal of several channels into modes by multivariate EMD.

The channels, sampled together, are a curve in as many dimensions; its
projections onto `directions` directions spread over the sphere give the
envelopes whose mean each pass subtracts (Rehman and Mandic 2010). Every
channel gets the same number of modes, mode k of each at the same scale, so
that a tone the channels share lands in one mode of each. A complex `Y` is
one bivariate signal (Rilling et al. 2007): its real and imaginary parts are
the two channels. With `noise_channels`, channels of white noise are sifted
beside the signal's and dropped (noise-assisted MEMD). The results are bit
for bit those of the C++ engine (``emd::Memd``, ``emd::BivariateEmd``) with
the same options, whatever the thread count. Every pass follows the sifting
keywords, as `decompose` takes them; the ends must be 'pinned' or
'mirror'.

Parameters
----------
Y : array_like, or list of array_like
    The channels: a two-dimensional array of reals whose `channel_axis`
    holds the channels, a list of one-dimensional channels (which must have
    one length), a one-dimensional array of reals (one channel), or a
    one-dimensional complex array. At least 3 samples, all finite.
x : array_like, optional
    The abscissae of the samples, as many as each channel has, finite and
    strictly increasing, or numpy datetime64 times. Defaults to 0, 1, 2, ...
channel_axis : int, default 0
    The axis of a two-dimensional `Y` that holds the channels.
{time_axis}{memd_parameters}threads : int, default 0
    Threads each pass's directions are projected on, in blocks of 8; 0
    means every core. The result does not depend on it.
progress : callable or bool, optional
    True shows a progress bar. A callable is called as
    ``progress(done, total)`` on the calling thread after every pass and
    every mode: `done` counts the modes finished, `total` is the most the
    run can take. Return False to cancel (Cancelled is raised).
{sifting_parameters}
Returns
-------
MultivariateDecomposition
    ``modes`` shaped (modes, channels, samples) and ``residue`` shaped
    (channels, samples), float64; for a complex `Y`, complex128 shaped
    (modes, samples) and (samples,). ``ratios``, ``passes`` and
    ``reversals``, one per mode, and ``options``, the keywords that give it
    again. Unpacks as ``modes, residue``.

Raises
------
TypeError
    If `Y` or `x` holds values that are not real (or complex) numbers, an
    option is not of its type, or an argument is unknown or given twice.
ValueError
    If the channels differ in length ("channels[2] must have 500 samples,
    as channels[0] has, not 499"), have fewer than 3 samples or a value that
    is not finite, `Y` has another shape, there are fewer `directions` than
    channels, or an option is out of range: the message names it.
Cancelled
    If `progress` returned False.
KeyboardInterrupt
    If Ctrl-C is pressed: it is looked for between passes.

Examples
--------
>>> import numpy as np, emd_workbench
>>> t = np.arange(2000) / 1000
>>> shared = np.sin(2 * np.pi * 40 * t)
>>> Y = np.stack([shared + np.sin(2 * np.pi * 3 * t), 0.5 * shared + t])
>>> modes, residue = emd_workbench.memd(Y, fs=1000, directions=16)
>>> modes.shape[1:]
(2, 2000)
)doc";

std::string MaskDoc(const char* summary, const std::string& name, bool iterated)
{
    std::string text = std::string(kMaskSignature) + summary + kMaskParameters + "{sifting_parameters}" + kMaskRest;
    const auto replace = [&](const std::string& mark, const std::string& value) {
        for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + value.size()))
            text.replace(at, mark.size(), value);
    };
    replace("{iterated_signature}", iterated ? "{iterated}, " : "");
    replace("{example}", iterated ? kIteratedExample : kMaskExample);
    if (!iterated)
        replace("{iterated_parameters}", "");
    replace("{amplitude}", py::repr(py::float_(emd::kDefaultMaskAmplitude)).cast<std::string>());
    return WithDefaults(text, name);
}

} // namespace

std::string MaskSiftDoc()
{
    return MaskDoc(kMaskSummary, "mask_sift", false);
}

std::string IteratedMaskSiftDoc()
{
    return MaskDoc(kIteratedSummary, "iterated_mask_sift", true);
}

std::string MemdDoc()
{
    return WithDefaults(kMemdDoc, "memd");
}

const char* const kMaskFactsDoc =
    "The masks of a MaskedDecomposition, one entry per masked mode, each an array: frequency (cycles per "
    "unit of x) and amplitude (the signal's units) of the mask the mode was kept with (0 for a mode that "
    "had no frequency to mask with), iterations (siftings with a mask: 1 unless iterated, 0 without a "
    "mask; int64), passes (sifting passes of the kept mode, summed over its phases; int64) and "
    "mode_frequency (the kept mode's own amplitude-weighted mean frequency, 0 where it has none).";

const char* const kMaskedDecompositionDoc = R"doc(The result of `mask_sift` and `iterated_mask_sift`.

A `Decomposition` (``modes``, ``residue``, ``residue_reversals``,
``options``; ``ratios``, ``passes`` and ``reversals`` None, a masked mode
being the mean of several siftings) with the masks beside it.

Attributes
----------
masks : MaskFacts
    One entry per masked mode (modes ``0 .. len(masks.frequency) - 1``; the
    rest are plain): ``frequency``, ``amplitude``, ``iterations``,
    ``passes`` and ``mode_frequency``, each an array.

Pickles, copies and compares as a Decomposition does, masks included.
)doc";

const char* const kMultivariateDecompositionDoc = R"doc(The result of `memd`.

Attributes
----------
modes : ndarray, shape (k, channels, n), or complex (k, n)
    Mode j of channel c at ``modes[j, c]``, fastest first; for a complex
    signal, mode j at ``modes[j]`` (real part channel 0, imaginary part 1).
residue : ndarray, shape (channels, n), or complex (n,)
    Each channel less its modes.
ratios : ndarray, shape (k,)
    Energy ratio of each mode's last pass, over every channel.
passes : ndarray of int64, shape (k,)
    Sifting passes each mode took.
reversals : ndarray of int64, shape (k,)
    Most slope reversals of any channel's residue each mode was sifted out of.
options : dict
    The keywords that made it: ``memd(Y, x, **options)`` gives it again.

Unpacks as ``modes, residue = memd(Y)``. Pickles, copies and deep-copies;
two results are equal when their arrays hold the same bits (any NaN equal
to any NaN) and their options are equal.
)doc";
