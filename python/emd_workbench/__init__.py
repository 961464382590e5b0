"""Empirical mode decomposition with the EMD Workbench engine.

``decompose`` splits a sampled signal into modes (intrinsic mode functions)
by sifting with cubic-spline envelopes, bit for bit as the C++ engine does,
under the stop rule, end rule, spline and limits its keywords choose (or a
preset: ``preset="window"``, ``preset="libeemd"``); ``eemd`` and ``ceemdan``
do it by the noise-assisted ensemble methods, on every core, with the same
sifting keywords; ``decompose_many``, ``eemd_many`` and ``ceemdan_many`` do
it for many signals at once, and ``emd_workbench.dask`` for the signals of a
Dask array, on a cluster; ``mask_sift`` and ``iterated_mask_sift`` pull apart
tones within an octave of each other by masked sifting, and ``memd`` splits
signals of several channels (or a complex one) into modes shared by every
channel, each with its batch (``mask_sift_many``, ``iterated_mask_sift_many``,
``memd_many``); ``test_signal`` makes the desktop window's
seven-component test signal. ``instantaneous`` gives each mode's
instantaneous amplitude, phase and frequency, and ``hilbert_huang`` and
``marginal_spectrum`` their Hilbert-Huang and marginal spectra. A result's
``summary()`` tables its modes (frequencies, energy shares, extrema, zero
crossings, flags); ``orthogonality`` gives the orthogonality index of modes
and ``significance`` tests them against white noise; ``emd_workbench.plot``
draws them with matplotlib.

Every function and result pickles, so a process pool can run them:

>>> import emd_workbench
>>> x, y = emd_workbench.test_signal(emd_workbench.DEFAULT_COMPONENTS, seed=1)
>>> modes, residue = emd_workbench.decompose(y, x)
"""

from inspect import signature as _signature
from typing import Any as _Any, Callable as _Callable, TypeVar as _TypeVar, cast as _cast

from . import _core
from ._batch import (Decompositions, Padded, ceemdan_many, decompose_many, eemd_many,
                     iterated_mask_sift_many, mask_sift_many, memd_many)
from ._core import (DEFAULT_COMPONENTS, Cancelled, Decomposition, HilbertHuangSpectrum,
                    Instantaneous, LeftOut, MarginalSpectrum, MaskedDecomposition, MaskFacts,
                    MultivariateDecomposition, SparseSpectrum, __version__)
from ._diagnostics import NoiseBand, Orthogonality, Significance, Summary, orthogonality, significance

_Compiled = _TypeVar("_Compiled", bound=_Callable[..., _Any])


def _module_function(compiled: _Compiled) -> _Compiled:
    """A plain function of this module that calls a compiled one, with its
    signature, its docstring and, for type checkers, its type.

    A compiled function pickles as an attribute of a capsule, which cannot
    be pickled; a plain function pickles by its module and name, so that a
    process pool, joblib or Dask can send it to another process."""
    def function(*args: _Any, **kwargs: _Any) -> _Any:
        return compiled(*args, **kwargs)

    function.__name__ = function.__qualname__ = compiled.__name__
    function.__module__ = __name__
    function.__doc__ = compiled.__doc__
    setattr(function, "__signature__", _signature(compiled))
    return _cast(_Compiled, function)


decompose = _module_function(_core.decompose)
eemd = _module_function(_core.eemd)
ceemdan = _module_function(_core.ceemdan)
test_signal = _module_function(_core.test_signal)
instantaneous = _module_function(_core.instantaneous)
hilbert_huang = _module_function(_core.hilbert_huang)
marginal_spectrum = _module_function(_core.marginal_spectrum)
mask_sift = _module_function(_core.mask_sift)
iterated_mask_sift = _module_function(_core.iterated_mask_sift)
memd = _module_function(_core.memd)

__all__ = ["DEFAULT_COMPONENTS", "Cancelled", "Decomposition", "Decompositions", "Padded",
           "__version__", "ceemdan", "ceemdan_many", "decompose", "decompose_many", "eemd",
           "eemd_many", "test_signal",
           "HilbertHuangSpectrum", "Instantaneous", "LeftOut", "MarginalSpectrum", "SparseSpectrum",
           "hilbert_huang", "instantaneous", "marginal_spectrum",
           "NoiseBand", "Orthogonality", "Significance", "Summary", "orthogonality", "significance",
           "MaskFacts", "MaskedDecomposition", "MultivariateDecomposition", "iterated_mask_sift",
           "iterated_mask_sift_many", "mask_sift", "mask_sift_many", "memd", "memd_many"]
