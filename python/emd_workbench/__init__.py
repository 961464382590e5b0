"""Empirical mode decomposition with the EMD Workbench engine.

``decompose`` splits a sampled signal into modes (intrinsic mode functions)
by sifting with cubic-spline envelopes, bit for bit as the C++ engine does,
under the stop rule, end rule, spline and limits its keywords choose (or a
preset: ``preset="window"``, ``preset="libeemd"``); ``eemd`` and ``ceemdan``
do it by the noise-assisted ensemble methods, on every core, with the same
sifting keywords; ``test_signal`` makes the desktop window's seven-component
test signal. ``instantaneous`` gives each mode's instantaneous amplitude,
phase and frequency, and ``hilbert_huang`` and ``marginal_spectrum`` their
Hilbert-Huang and marginal spectra.

>>> import emd_workbench
>>> x, y = emd_workbench.test_signal(emd_workbench.DEFAULT_COMPONENTS, seed=1)
>>> modes, residue = emd_workbench.decompose(y, x)
"""

from ._core import (DEFAULT_COMPONENTS, Cancelled, Decomposition, __version__, ceemdan,
                    decompose, eemd, test_signal)
from ._core import (HilbertHuangSpectrum, Instantaneous, LeftOut, MarginalSpectrum, SparseSpectrum,
                    hilbert_huang, instantaneous, marginal_spectrum)

__all__ = ["DEFAULT_COMPONENTS", "Cancelled", "Decomposition", "__version__", "ceemdan",
           "decompose", "eemd", "test_signal",
           "HilbertHuangSpectrum", "Instantaneous", "LeftOut", "MarginalSpectrum", "SparseSpectrum",
           "hilbert_huang", "instantaneous", "marginal_spectrum"]
