"""Decompositions of the signals of a Dask array, lazily, on a cluster.

Each block of the array is decomposed by the batch functions of this package
on whichever worker holds it, so the work goes wherever Dask sends it: the
threads of one process, a ``distributed.LocalCluster``, or a cluster reached
through a scheduler's address. A signal gives the same bits as it gives to
the serial functions, whatever the chunking of the other axes and whatever
the number of workers.

>>> import dask.array as da, emd_workbench.dask
>>> Y = da.random.default_rng(1).standard_normal((64, 2000), chunks=(16, 2000))
>>> modes, residue, counts = emd_workbench.dask.decompose_array(Y)
>>> modes, residue, counts = dask.compute(modes, residue, counts)  # doctest: +SKIP

Dask needs the length of every axis before it computes, and a signal's mode
count is known only after its decomposition: ``modes`` therefore has a fixed
number K of rows per signal (see each function), zero past the signal's own
count, which ``counts`` holds. The three arrays share their blocks: compute
them together (``dask.compute(modes, residue, counts)``) and each block is
decomposed once.
"""
import inspect
import math
import operator
import warnings

import dask
import dask.array as da
import numpy as np

from . import _batch, _core
from ._signatures import spell_out_options

__all__ = ["ceemdan_array", "decompose_array", "eemd_array", "iterated_mask_sift_array",
           "mask_sift_array", "memd_array"]


def _mode_bound(n):
    """K for decompose_array: one more than floor(log2 n), more than sifting
    takes from almost any signal, since each mode roughly halves the number
    of extrema left."""
    return max(1, int(math.floor(math.log2(n))) + 1) if n > 1 else 1


def _values_of(array):
    array = da.asarray(array)
    if isinstance(array._meta, np.ma.MaskedArray):
        raise ValueError("array holds masked arrays, and their masks would be dropped: pass the "
                         "values to take instead (dask.array.ma.filled(array, value), say)")
    return array


def _axis_of(array, axis, name):
    """`axis` of `array` as a non-negative index, checked."""
    try:
        axis = operator.index(axis)
    except TypeError:
        raise TypeError(f"{name} must be an integer, not {type(axis).__name__}") from None
    if not -array.ndim <= axis < array.ndim:
        raise ValueError(f"{name} {axis} does not exist in an array of shape {array.shape}")
    return axis % array.ndim


def _mode_rows(resolved, max_modes, options, n):
    """K, from the options a serial function resolved: `modes` when that is
    set, else `max_modes` when given, else the bound for n samples, which
    then goes into `options` so that every signal is decomposed with it."""
    if resolved.get("modes") is not None:
        return resolved["modes"]
    if max_modes is not None:
        return resolved["max_modes"]
    options["max_modes"] = _mode_bound(n)
    return options["max_modes"]


def _refuse_unknown(function, compiled, options, own):
    """TypeError, as Python words it, for a keyword that neither `compiled`
    (but `own`, which `function` takes itself or leaves out) takes."""
    known = {p.name for p in inspect.signature(compiled).parameters.values()
             if p.kind is p.KEYWORD_ONLY} - set(own)
    for name in options:
        if name not in known:
            raise TypeError(f"{function}() got an unexpected keyword argument '{name}'")


def _whole_signals(array, axis, stacklevel):
    """The array with its signals along the last axis, in one chunk each.
    A warning points `stacklevel` frames up from here (at the caller of the
    public function)."""
    array = _values_of(array)
    if array.ndim == 0:
        raise ValueError("array must have at least one dimension, not of shape ()")
    array = da.moveaxis(array, _axis_of(array, axis, "axis"), -1)
    if len(array.chunks[-1]) > 1:
        warnings.warn("the signal axis is split into several chunks: rechunking it into one, so "
                      "that each block holds whole signals", stacklevel=stacklevel + 1)
        array = array.rechunk({array.ndim - 1: -1})
    return array


def _decompose_blocks(decompose_block, array, rows, signal_ndim=1):
    """Decomposes each block of signals once, on whichever worker holds it,
    into its padded modes (`rows` of them per signal), residues and counts:
    three arrays made from the same tasks, so that computing them together
    decomposes each block once. Each signal is the last `signal_ndim` axes
    of `array`, in one chunk each. decompose_block(values, origin) gives the
    three for a block of signals whose first signal is at `origin` of the
    batch (for messages)."""
    signal = array.shape[array.ndim - signal_ndim:]
    blocks = array.to_delayed()
    batch_chunks = array.chunks[:array.ndim - signal_ndim]
    pieces = np.empty(blocks.shape, dtype=object)
    for index in np.ndindex(blocks.shape):
        origin = tuple(sum(c[:i]) for c, i in zip(batch_chunks, index))
        pieces[index] = dask.delayed(decompose_block, pure=False, nout=3)(blocks[index], origin)

    def assemble(part, trailing):
        arrays = np.empty(blocks.shape[:len(batch_chunks)], dtype=object)
        for index in np.ndindex(arrays.shape):
            shape = tuple(c[i] for c, i in zip(batch_chunks, index)) + trailing
            dtype = np.int64 if part == 2 else np.float64
            arrays[index] = da.from_delayed(pieces[index + (0,) * signal_ndim][part], shape, dtype=dtype)
        return _joined(arrays)

    return assemble(0, (rows,) + signal), assemble(1, signal), assemble(2, ())


def _joined(arrays, axis=0):
    """One Dask array of an object array of blocks, block (i, j, ...) at
    position (i, j, ...) of the leading axes."""
    if arrays.ndim == 0:
        return arrays[()]
    if arrays.ndim == 1:
        return da.concatenate(list(arrays), axis=axis)
    return da.concatenate([_joined(part, axis + 1) for part in arrays], axis=axis)


def decompose_array(array, x=None, *, axis=-1, max_modes=None, threads=1, **options):
    """Decompose every signal along `axis` of a Dask array, lazily.

    Every argument is checked here, as `decompose` checks it, before the
    graph is built; what can only be seen in the data (a signal that is not
    finite) is refused when it is computed, naming the signal by its index
    in the array's other axes (``signal 100: ...``, ``signal (3, 5): ...``).

    Parameters
    ----------
    array : dask.array.Array or array_like
        The signals. Blocks must hold whole signals; when the signal axis is
        split into several chunks it is rechunked into one, with a warning.
        Blocks of masked arrays are refused.
    x : array_like, optional
        The abscissae of every signal.
    axis : int, default -1
        The axis that holds the samples.
    max_modes : int, optional
        Most modes of each signal. ``modes`` has K rows per signal: `modes`
        when that is given (or set by the preset), else `max_modes`, which
        defaults to ``floor(log2(samples)) + 1``, more than sifting takes
        from almost any signal, so that the result is then that of
        ``decompose(signal, x, **options)``.
    threads : int, default 1
        Threads each block runs on (0: every core of the worker). By default
        each block runs on the worker thread that took it, and the cluster's
        workers and threads are the parallelism.
    **options
        The options of `decompose` (its keywords, with its defaults), but
        `progress`.

    Returns
    -------
    modes, residue, counts : dask.array.Array
        Shaped (signals..., K, samples), (signals..., samples) and
        (signals...): the modes, zero past each signal's own count; the
        residues; the counts.
    """
    array = _whole_signals(array, axis, stacklevel=2)
    n = array.shape[-1]
    if max_modes is not None:
        options["max_modes"] = max_modes
    resolved = _core._checked_options("decompose_array", "decompose", n, x, threads=threads,
                                      **options)
    rows = _mode_rows(resolved, max_modes, options, n)

    def decompose_block(values, origin):
        # Each mode is written once, straight into the block's padded array.
        shape = values.shape[:-1]
        modes, residues, counts = _core._decompose_padded(
            values.reshape(-1, n), x, rows, signal_names=_batch.signal_names(shape, origin),
            threads=threads, **options)
        return (modes.reshape(shape + (rows, n)), residues.reshape(shape + (n,)),
                counts.reshape(shape))

    return _decompose_blocks(decompose_block, array, rows)


def _padded_blocks(method, array, x, rows, threads, options, signal_ndim=1, **call):
    """_decompose_blocks for a method whose batch function (``_core._METHOD_many``,
    called with `call` besides) gives a list of results: each block's
    results padded to `rows` modes."""
    signal = array.shape[array.ndim - signal_ndim:]
    many = getattr(_core, f"_{method}_many")

    def decompose_block(values, origin):
        shape = values.shape[:values.ndim - signal_ndim]
        results = many(list(values.reshape((-1,) + signal)), x,
                       signal_names=_batch.signal_names(shape, origin), threads=threads,
                       **call, **options)
        # A signal may stop short of K modes, in every signal of a block.
        modes = np.zeros((len(results), rows) + signal)
        for i, result in enumerate(results):
            modes[i, :result.modes.shape[0]] = result.modes
        residues = np.array([result.residue for result in results]).reshape(shape + signal)
        counts = np.array([result.modes.shape[0] for result in results], dtype=np.int64)
        return modes.reshape(shape + (rows,) + signal), residues, counts.reshape(shape)

    return _decompose_blocks(decompose_block, array, rows, signal_ndim)


def _ensemble_array(method, array, x, axis, threads, options):
    array = _whole_signals(array, axis, stacklevel=3)
    rows = _core._checked_options(f"{method}_array", method, array.shape[-1], x, threads=threads,
                                  **options)["modes"]
    return _padded_blocks(method, array, x, rows, threads, options)


def _masked_array(method, array, x, axis, max_modes, threads, options):
    compiled = getattr(_core, method)
    _refuse_unknown(f"{method}_array", compiled, options, ("progress", "threads", "max_modes"))
    array = _whole_signals(array, axis, stacklevel=3)
    n = array.shape[-1]
    if max_modes is not None:
        options["max_modes"] = max_modes
    # A flat signal of the signals' length meets every check the method makes
    # of the options and x, with its messages, and sifts at once: the
    # options it gives back say what K is.
    resolved = compiled(np.zeros(n), x, threads=threads, **options).options
    rows = _mode_rows(resolved, max_modes, options, n)
    return _padded_blocks(method, array, x, rows, threads, options)


def eemd_array(array, x=None, *, axis=-1, threads=1, **options):
    """EEMD of every signal along `axis` of a Dask array, lazily.

    As `decompose_array`, with the options of `eemd` (its keywords, with its
    defaults) but `progress`; K is `modes` (by default
    ``floor(log2(samples)) - 1``), and every signal has exactly K. Signal i
    gets exactly the noise ``eemd`` gives it alone with the same seed.
    """
    return _ensemble_array("eemd", array, x, axis, threads, options)


def ceemdan_array(array, x=None, *, axis=-1, threads=1, **options):
    """CEEMDAN of every signal along `axis` of a Dask array, lazily.

    As `eemd_array`, with the options of `ceemdan`; a signal may have fewer
    than K modes (its count says how many).
    """
    return _ensemble_array("ceemdan", array, x, axis, threads, options)


def mask_sift_array(array, x=None, *, axis=-1, max_modes=None, threads=1, **options):
    """Masked sifting of every signal along `axis` of a Dask array, lazily.

    As `decompose_array`, with the options of `mask_sift` (its keywords, with
    its defaults) but `progress`: K is `modes` when that is given, else
    `max_modes`, which defaults to ``floor(log2(samples)) + 1``, so that the
    result is then that of ``mask_sift(signal, x, max_modes=K, **options)``.
    The masks' own facts (`MaskedDecomposition.masks`) are not kept: take
    them from `mask_sift_many`.
    """
    return _masked_array("mask_sift", array, x, axis, max_modes, threads, options)


def iterated_mask_sift_array(array, x=None, *, axis=-1, max_modes=None, threads=1, **options):
    """Iterated masking of every signal along `axis` of a Dask array, lazily.

    As `mask_sift_array`, with the options of `iterated_mask_sift`.
    """
    return _masked_array("iterated_mask_sift", array, x, axis, max_modes, threads, options)


def memd_array(array, x=None, *, axis=-1, channel_axis=-2, max_modes=None, threads=1, **options):
    """MEMD of every signal of several channels in a Dask array, lazily.

    Each signal is the array's values along `channel_axis` (its channels)
    and `axis` (its samples), at one index of the other axes; it is
    decomposed exactly as ``memd(signal, x, max_modes=K, **options)``
    decomposes it alone. As `decompose_array` otherwise: every argument is
    checked here, by `memd` itself, before the graph is built; blocks must
    hold whole signals (a split channel or sample axis is rechunked into one,
    with a warning). A complex signal is taken as its two parts: stack them
    as two channels (``dask.array.stack([a.real, a.imag], axis=-2)``).

    Parameters
    ----------
    array : dask.array.Array or array_like
        The signals, real.
    x : array_like, optional
        The abscissae of every signal.
    axis : int, default -1
        The axis that holds the samples.
    channel_axis : int, default -2
        The axis that holds the channels.
    max_modes : int, optional
        Most modes of each signal. K is `modes` when that is given, else
        `max_modes`, which defaults to ``floor(log2(samples)) + 1``.
    threads : int, default 1
        Threads each block runs on (0: every core of the worker).
    **options
        The options of `memd` (its keywords, with its defaults), but
        `progress`.

    Returns
    -------
    modes, residue, counts : dask.array.Array
        Shaped (signals..., K, channels, samples), (signals..., channels,
        samples) and (signals...): the modes, zero past each signal's own
        count; the residues; the counts.
    """
    _refuse_unknown("memd_array", _core.memd, options, ("progress", "threads", "max_modes", "channel_axis"))
    array = _values_of(array)
    if np.issubdtype(array.dtype, np.complexfloating):
        raise TypeError("array is complex: stack its real and imaginary parts as two channels "
                        "(dask.array.stack([a.real, a.imag], axis=-2)), which is how memd takes "
                        "a complex signal")
    if array.ndim < 2:
        raise ValueError(f"array must have a channel axis and a sample axis, not of shape {array.shape}")
    sample_axis = _axis_of(array, axis, "axis")
    channel_axis = _axis_of(array, channel_axis, "channel_axis")
    if sample_axis == channel_axis:
        raise ValueError(f"axis and channel_axis are both axis {sample_axis}: the channels and the "
                         "samples need axes of their own")
    array = da.moveaxis(array, (channel_axis, sample_axis), (-2, -1))
    if len(array.chunks[-1]) > 1 or len(array.chunks[-2]) > 1:
        warnings.warn("the channel or the sample axis is split into several chunks: rechunking "
                      "each into one, so that each block holds whole signals", stacklevel=2)
        array = array.rechunk({array.ndim - 2: -1, array.ndim - 1: -1})
    channels, n = array.shape[-2:]
    if max_modes is not None:
        options["max_modes"] = max_modes
    # A flat signal of the signals' shape meets every check memd makes of the
    # options and x, with its messages, and sifts at once: the options it
    # gives back say what K is.
    resolved = _core.memd(np.zeros((channels, n)), x, threads=threads, **options).options
    rows = _mode_rows(resolved, max_modes, options, n)
    return _padded_blocks("memd", array, x, rows, threads, options, signal_ndim=2, channel_axis=0)


spell_out_options(decompose_array, _core.decompose, leave_out=("progress",))
spell_out_options(eemd_array, _core.eemd, leave_out=("progress",))
spell_out_options(ceemdan_array, _core.ceemdan, leave_out=("progress",))
spell_out_options(mask_sift_array, _core.mask_sift, leave_out=("progress",))
spell_out_options(iterated_mask_sift_array, _core.iterated_mask_sift, leave_out=("progress",))
spell_out_options(memd_array, _core.memd, leave_out=("progress",))
