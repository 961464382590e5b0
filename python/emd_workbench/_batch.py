"""Many signals at once: every one-dimensional signal along an axis of an
array, or each array of a list, decomposed on every core exactly as it would
be alone."""
import operator
from collections import namedtuple

import numpy as np

from . import _core
from ._signatures import spell_out_options

#: One array of a batch's decompositions, for signals of one length: ``modes``
#: shaped (signals..., most modes, samples), zero past each signal's own mode
#: count; ``residues`` shaped (signals..., samples); ``counts`` shaped
#: (signals...), each signal's mode count.
Padded = namedtuple("Padded", ["modes", "residues", "counts"])


class Decompositions(list):
    """The decompositions of a batch, one per signal, in the batch's order.

    A list of `Decomposition` in the batch's C order: ``len``, iteration,
    slices and single integers are those of a list (``results[5]`` is the
    sixth signal). ``shape`` is the batch's shape (the input's shape without
    its signal axis, or ``(len(signals),)`` for a list), and a tuple of as
    many integers indexes by it: of a (4, 3, samples) array, ``results[1,
    2]`` is the decomposition of ``Y[1, 2]`` (negative integers count from
    the end, as numpy's do).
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

    def __getitem__(self, index):
        if isinstance(index, tuple):
            return super().__getitem__(self._position(index))
        return super().__getitem__(index)

    def _position(self, index):
        """The list position of the signal at index, a tuple of the shape's
        length, with numpy's messages for one that does not fit."""
        if len(index) != len(self.shape):
            raise IndexError(f"a batch of shape {self.shape} is indexed by {len(self.shape)} "
                             f"integers, not {len(index)}")
        position = 0
        for axis, (i, size) in enumerate(zip(index, self.shape)):
            try:
                i = operator.index(i)
            except TypeError:
                raise TypeError("a batch is indexed by integers, not "
                                f"{type(i).__name__}") from None
            if not -size <= i < size:
                raise IndexError(f"index {i} is out of bounds for axis {axis} with size {size}")
            position = position * size + i % size
        return position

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


def signal_names(shape, origin=None):
    """How messages name signal i of a batch of the given shape (in C
    order), whose first signal is at `origin` of a larger batch: its index
    there, a tuple for more than one axis. None for the plain numbering."""
    origin = (0,) * len(shape) if origin is None else tuple(origin)
    if not any(origin) and len(shape) < 2:
        return None
    if len(shape) == 1:
        return lambda i: str(origin[0] + i)
    return lambda i: str(tuple(int(o + k) for o, k in zip(origin, np.unravel_index(i, shape))))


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
        # A masked array's rows stay masked, for the compiled reader of each
        # signal to refuse one whose mask would be dropped, by its name.
        array = Y if np.ma.isMaskedArray(Y) else np.asarray(Y)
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
    samples, or a list (or tuple) of one-dimensional signals. A masked array
    that masks any value is refused.
x : array_like, optional
    The abscissae of every signal, which must then all have its length.
    Defaults to the sample indices 0, 1, 2, ...
axis : int, default -1
    The axis of `Y` that holds the samples (for an array).
threads : int, default 0
    Threads the signals run on; 0 means every core.
progress : callable, optional
    Called as ``progress(done, total)`` on the calling thread after each
    signal, in signal order; return False to cancel (`Cancelled` is raised and
    nothing is returned). Ctrl-C stops the run the same way, between signals.
**options
    The options of `{single}` (its keywords, with its defaults), the same for
    every signal.

Returns
-------
Decompositions
    A list of `Decomposition`, one per signal, in the batch's order (for an
    array, its other axes in C order), with the batch's ``shape``, indexed
    by it too (``results[1, 2]`` is signal ``Y[1, 2]`` of a three-dimensional
    `Y`), and, for signals of one length, ``padded()``: all modes in one
    array.

Raises
------
ValueError
    For rows of different lengths in an array (pass a list), an `axis` that
    does not exist, or a signal or option `{single}` refuses; the message
    names the signal by its index in the batch's shape (``signal 3: ...``,
    ``signal (1, 2): ...``).
"""


def decompose_many(Y, x=None, *, axis=-1, threads=0, progress=None, **options):
    signals, shape = signals_of(Y, axis)
    decompositions, block = _core._decompose_many(signals, x, signal_names=signal_names(shape),
                                                  threads=threads, progress=progress, **options)
    return Decompositions(decompositions, shape, block)


def eemd_many(Y, x=None, *, axis=-1, threads=0, progress=None, **options):
    signals, shape = signals_of(Y, axis)
    return Decompositions(_core._eemd_many(signals, x, signal_names=signal_names(shape),
                                           threads=threads, progress=progress, **options), shape)


def ceemdan_many(Y, x=None, *, axis=-1, threads=0, progress=None, **options):
    signals, shape = signals_of(Y, axis)
    return Decompositions(_core._ceemdan_many(signals, x, signal_names=signal_names(shape),
                                              threads=threads, progress=progress, **options),
                          shape)


def mask_sift_many(Y, x=None, *, axis=-1, threads=0, progress=None, **options):
    signals, shape = signals_of(Y, axis)
    return Decompositions(_core._mask_sift_many(signals, x, signal_names=signal_names(shape),
                                                threads=threads, progress=progress, **options), shape)


def iterated_mask_sift_many(Y, x=None, *, axis=-1, threads=0, progress=None, **options):
    signals, shape = signals_of(Y, axis)
    return Decompositions(_core._iterated_mask_sift_many(signals, x, signal_names=signal_names(shape),
                                                         threads=threads, progress=progress, **options),
                          shape)


def memd_many(Y, x=None, *, channel_axis=0, threads=0, progress=None, **options):
    """MEMD of many signals of several channels at once, on every core.

    Each signal of `Y` (each entry of a list or tuple, or each item along
    the first axis of an array) is decomposed exactly as ``memd(signal, x,
    channel_axis=channel_axis, **options)`` decomposes it alone, bit for
    bit, whatever `threads` is; a complex signal's real and imaginary parts
    are its channels, as `memd` takes them. The signals may differ in their
    channels and lengths; everything is checked before any work starts.

    Parameters
    ----------
    Y : sequence of array_like, or array_like
        The signals, each as `memd` takes its `Y`.
    x : array_like, optional
        The abscissae of every signal, which must then all have its length.
    channel_axis : int, default 0
        The axis of each two-dimensional signal that holds its channels.
    threads : int, default 0
        Threads the signals run on; 0 means every core.
    progress : callable or bool, optional
        Called as ``progress(done, total)`` on the calling thread after each
        signal; return False to cancel (`Cancelled`). True shows a bar.
    **options
        The options of `memd`, the same for every signal.

    Returns
    -------
    list of MultivariateDecomposition
        One per signal, in order.

    Raises
    ------
    ValueError
        For a signal or option `memd` refuses; the message names the signal
        (``signal 3: ...``).
    """
    signals = list(Y) if isinstance(Y, (list, tuple)) else list(np.asarray(Y))
    return _core._memd_many(signals, x, channel_axis=channel_axis, threads=threads, progress=progress,
                            **options)


spell_out_options(memd_many, _core.memd)

for _many, _single, _summary in (
        (decompose_many, _core.decompose, "Decompose many signals at once, on every core."),
        (eemd_many, _core.eemd, "EEMD of many signals at once, on every core."),
        (ceemdan_many, _core.ceemdan, "CEEMDAN of many signals at once, on every core."),
        (mask_sift_many, _core.mask_sift, "Masked sifting of many signals at once, on every core."),
        (iterated_mask_sift_many, _core.iterated_mask_sift,
         "Iterated masking of many signals at once, on every core.")):
    _many.__doc__ = _MANY_DOC.format(summary=_summary, single=_single.__name__)
    spell_out_options(_many, _single)
