"""Many signals at once: every one-dimensional signal along an axis of an
array, or each array of a list, decomposed on every core exactly as it would
be alone."""
from collections import namedtuple

import numpy as np

from . import _core

#: One array of a batch's decompositions, for signals of one length: ``modes``
#: shaped (signals..., most modes, samples), zero past each signal's own mode
#: count; ``residues`` shaped (signals..., samples); ``counts`` shaped
#: (signals...), each signal's mode count.
Padded = namedtuple("Padded", ["modes", "residues", "counts"])


class Decompositions(list):
    """The decompositions of a batch, one per signal, in the batch's order.

    A list of `Decomposition`; ``shape`` is the batch's shape (the input's
    shape without its signal axis, or ``(len(signals),)`` for a list).
    """

    def __init__(self, decompositions, shape, block=None):
        super().__init__(decompositions)
        self.shape = tuple(shape)
        # (modes, residues, counts) that decompose_many wrote every mode and
        # residue into once, and that the decompositions' arrays are views
        # of; not pickled, as padded() can make it again from them.
        self._block = block

    def __getstate__(self):
        state = dict(self.__dict__)
        state["_block"] = None
        return state

    def padded(self):
        """All modes in one array, for signals of one length.

        Returns
        -------
        Padded
            ``(modes, residues, counts)``: modes shaped (signals..., K,
            samples), K the most modes any signal has, zero past each
            signal's own count; residues shaped (signals..., samples); counts
            shaped (signals...). From `decompose_many` these are views of the
            one block its modes were written into (each decomposition's
            ``modes`` and ``residue`` are views of it too), so that nothing
            is copied; otherwise each mode is copied once, into ``modes``.

        Raises
        ------
        ValueError
            If the signals differ in length.
        """
        if getattr(self, "_block", None) is not None:
            modes, residues, counts = self._block
            k = int(counts.max(initial=0))
            n = residues.shape[1]
            return Padded(modes[:, :k].reshape(self.shape + (k, n)), residues.reshape(self.shape + (n,)),
                          counts.reshape(self.shape))
        lengths = {d.residue.shape[0] for d in self}
        if len(lengths) > 1:
            raise ValueError("padded needs signals of one length; these have lengths "
                             f"{sorted(lengths)}")
        n = lengths.pop() if lengths else 0
        counts = np.array([d.modes.shape[0] for d in self], dtype=np.int64)
        k = int(counts.max(initial=0))
        modes = np.zeros((len(self), k, n))
        residues = np.empty((len(self), n))
        for i, d in enumerate(self):
            modes[i, :counts[i]] = d.modes
            residues[i] = d.residue
        return Padded(modes.reshape(self.shape + (k, n)), residues.reshape(self.shape + (n,)),
                      counts.reshape(self.shape))


def signals_of(Y, axis):
    """The one-dimensional signals of Y, and the batch's shape.

    A list or tuple holds one signal per entry, of any lengths; anything else
    is read as an array whose `axis` holds the samples.
    """
    if isinstance(Y, (list, tuple)):
        if axis not in (-1, 0):
            raise ValueError(f"axis must be -1 for a list of signals, got {axis}")
        return list(Y), (len(Y),)
    try:
        array = np.asarray(Y)
    except ValueError as e:
        raise ValueError("Y cannot be read as an array: its rows differ in length "
                         "(pass a list of one-dimensional arrays instead)") from e
    if array.dtype == object:
        raise TypeError("Y must hold real numbers, not values of dtype object")
    if array.ndim == 0:
        raise ValueError("Y must have at least one dimension, not of shape ()")
    try:
        array = np.moveaxis(array, axis, -1)
    except np.AxisError as e:
        raise ValueError(f"axis {axis} does not exist in Y of shape {np.shape(Y)}") from e
    shape = array.shape[:-1]
    rows = array.reshape(-1, array.shape[-1])
    return list(rows), shape


_MANY_DOC = """{summary}

Each one-dimensional signal along `axis` of `Y` (or each array of a list
`Y`, of any lengths) is decomposed exactly as ``{single}(signal, x,
**options)`` decomposes it alone, bit for bit, whatever `threads` is. The
signals run side by side on `threads` threads; everything is checked before
any work starts.

Parameters
----------
Y : array_like, or list of array_like
    The signals: an array of any number of dimensions whose `axis` holds the
    samples, or a list (or tuple) of one-dimensional signals.
x : array_like, optional
    The abscissae of every signal, which must then all have its length.
    Defaults to the sample indices 0, 1, 2, ...
axis : int, default -1
    The axis of `Y` that holds the samples (for an array).
threads : int, default 0
    Threads the signals run on; 0 means one per core.
progress : callable, optional
    Called as ``progress(done, total)`` on the calling thread after each
    signal, in signal order; return False to cancel (`Cancelled` is raised and
    nothing is returned). Ctrl-C stops the run the same way, between signals.
**options
    The options of `{single}`, the same for every signal.

Returns
-------
Decompositions
    A list of `Decomposition`, one per signal, in the batch's order (for an
    array, its other axes in C order), with the batch's ``shape`` and, for
    signals of one length, ``padded()``: all modes in one array.

Raises
------
ValueError
    For rows of different lengths in an array (pass a list), an `axis` that
    does not exist, or a signal or option `{single}` refuses; the message
    names the signal (``signal 3: ...``).
"""


def decompose_many(Y, x=None, *, axis=-1, threads=0, progress=None, **options):
    signals, shape = signals_of(Y, axis)
    decompositions, block = _core._decompose_many(signals, x, threads=threads, progress=progress,
                                                  **options)
    return Decompositions(decompositions, shape, block)


def eemd_many(Y, x=None, *, axis=-1, threads=0, progress=None, **options):
    signals, shape = signals_of(Y, axis)
    return Decompositions(_core._eemd_many(signals, x, threads=threads, progress=progress,
                                           **options), shape)


def ceemdan_many(Y, x=None, *, axis=-1, threads=0, progress=None, **options):
    signals, shape = signals_of(Y, axis)
    return Decompositions(_core._ceemdan_many(signals, x, threads=threads, progress=progress,
                                              **options), shape)


decompose_many.__doc__ = _MANY_DOC.format(
    summary="Decompose many signals at once, on every core.", single="decompose")
eemd_many.__doc__ = _MANY_DOC.format(
    summary="EEMD of many signals at once, on every core.", single="eemd")
ceemdan_many.__doc__ = _MANY_DOC.format(
    summary="CEEMDAN of many signals at once, on every core.", single="ceemdan")
