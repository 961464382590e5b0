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
import math
import warnings

import dask
import dask.array as da
import numpy as np

from . import _batch, _core


def _mode_bound(n):
    """K for decompose_array: one more than floor(log2 n), more than sifting
    takes from almost any signal, since each mode roughly halves the number
    of extrema left."""
    return max(1, int(math.floor(math.log2(n))) + 1) if n > 1 else 1


def _whole_signals(array, axis):
    """The array with its signals along the last axis, in one chunk each."""
    array = da.asarray(array)
    if array.ndim == 0:
        raise ValueError("array must have at least one dimension, not of shape ()")
    try:
        array = da.moveaxis(array, axis, -1)
    except (np.AxisError, ValueError) as e:
        raise ValueError(f"axis {axis} does not exist in an array of shape {array.shape}") from e
    if len(array.chunks[-1]) > 1:
        warnings.warn("the signal axis is split into several chunks: rechunking it into one, so "
                      "that each block holds whole signals", stacklevel=3)
        array = array.rechunk({array.ndim - 1: -1})
    return array


def _decompose_blocks(decompose_block, array, axis, rows):
    """Decomposes each block of signals once, on whichever worker holds it,
    into its padded modes (`rows` of them per signal), residues and counts:
    three arrays made from the same tasks, so that computing them together
    decomposes each block once. decompose_block(values) gives the three for
    a block of signals along its last axis."""
    array = _whole_signals(array, axis)
    n = array.shape[-1]
    blocks = array.to_delayed()
    batch_chunks = array.chunks[:-1]
    pieces = np.empty(blocks.shape, dtype=object)
    for index in np.ndindex(blocks.shape):
        pieces[index] = dask.delayed(decompose_block, pure=False, nout=3)(blocks[index])

    def assemble(part, trailing):
        arrays = np.empty(blocks.shape[:-1], dtype=object)
        for index in np.ndindex(arrays.shape):
            shape = tuple(c[i] for c, i in zip(batch_chunks, index)) + trailing
            dtype = np.int64 if part == 2 else np.float64
            arrays[index] = da.from_delayed(pieces[index + (0,)][part], shape, dtype=dtype)
        return _joined(arrays)

    return assemble(0, (rows, n)), assemble(1, (n,)), assemble(2, ())


def _joined(arrays, axis=0):
    """One Dask array of an object array of blocks, block (i, j, ...) at
    position (i, j, ...) of the leading axes."""
    if arrays.ndim == 0:
        return arrays[()]
    if arrays.ndim == 1:
        return da.concatenate(list(arrays), axis=axis)
    return da.concatenate([_joined(part, axis + 1) for part in arrays], axis=axis)


def _with_one_thread(options):
    """Dask's workers and their threads are the parallelism: each block runs
    on the one thread that took it, unless the caller says otherwise."""
    return dict({"threads": 1}, **options)


def decompose_array(array, x=None, *, axis=-1, max_modes=None, **options):
    """Decompose every signal along `axis` of a Dask array, lazily.

    Parameters
    ----------
    array : dask.array.Array or array_like
        The signals. Blocks must hold whole signals; when the signal axis is
        split into several chunks it is rechunked into one, with a warning.
    x : array_like, optional
        The abscissae of every signal.
    axis : int, default -1
        The axis that holds the samples.
    max_modes : int, optional
        K, the rows of ``modes`` per signal: each signal is decomposed as
        ``decompose(signal, x, max_modes=K, **options)`` would. Defaults to
        ``floor(log2(samples)) + 1``, more than sifting takes from almost any
        signal, so that the result is then that of ``decompose(signal, x,
        **options)``.
    **options
        The sifting options of `decompose`, and ``threads``: by default 1,
        so that each block runs on the worker thread that took it and the
        cluster's workers and threads are the parallelism.

    Returns
    -------
    modes, residue, counts : dask.array.Array
        Shaped (signals..., K, samples), (signals..., samples) and
        (signals...): the modes, zero past each signal's own count; the
        residues; the counts.
    """
    n = da.asarray(array).shape[axis]
    rows = max_modes if max_modes is not None else _mode_bound(n)
    options = _with_one_thread(dict(options, max_modes=rows))

    def decompose_block(values):
        # Each mode is written once, straight into the block's padded array.
        shape = values.shape[:-1]
        modes, residues, counts = _core._decompose_padded(values.reshape(-1, n), x, rows=rows,
                                                          **options)
        return (modes.reshape(shape + (rows, n)), residues.reshape(shape + (n,)),
                counts.reshape(shape))

    return _decompose_blocks(decompose_block, array, axis, rows)


def _ensemble_array(many, array, x, axis, modes, options):
    n = da.asarray(array).shape[axis]
    rows = modes if modes is not None else _core.default_mode_count(n)
    options = _with_one_thread(dict(options, modes=rows))

    def decompose_block(values):
        padded = many(values, x, axis=-1, **options).padded()
        k = padded.modes.shape[-2]
        modes = padded.modes
        if k < rows:  # CEEMDAN may stop short of K in every signal of a block
            modes = np.zeros(values.shape[:-1] + (rows, n))
            modes[..., :k, :] = padded.modes
        return modes, padded.residues, padded.counts

    return _decompose_blocks(decompose_block, array, axis, rows)


def eemd_array(array, x=None, *, axis=-1, modes=None, **options):
    """EEMD of every signal along `axis` of a Dask array, lazily.

    As `decompose_array`, with the options of `eemd`; K is `modes` (by
    default ``floor(log2(samples)) - 1``), and every signal has exactly K.
    Signal i gets exactly the noise ``eemd`` gives it alone with the same
    seed.
    """
    return _ensemble_array(_batch.eemd_many, array, x, axis, modes, options)


def ceemdan_array(array, x=None, *, axis=-1, modes=None, **options):
    """CEEMDAN of every signal along `axis` of a Dask array, lazily.

    As `eemd_array`, with the options of `ceemdan`; a signal may have fewer
    than K modes (its count says how many).
    """
    return _ensemble_array(_batch.ceemdan_many, array, x, axis, modes, options)
