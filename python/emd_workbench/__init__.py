"""Empirical mode decomposition with the EMD Workbench engine.

``decompose`` splits a sampled signal into modes (intrinsic mode functions)
by sifting with natural cubic-spline envelopes, bit for bit as the C++ engine
does; ``eemd`` and ``ceemdan`` do it by the noise-assisted ensemble methods,
on every core; ``test_signal`` makes the desktop window's seven-component
test signal.

>>> import emd_workbench
>>> x, y = emd_workbench.test_signal(emd_workbench.DEFAULT_COMPONENTS, seed=1)
>>> modes, residue = emd_workbench.decompose(y, x)
"""

from ._core import Cancelled, Decomposition, ceemdan, decompose, eemd, test_signal

#: The (frequency, amplitude, phase jitter, amplitude jitter) of the seven
#: components the desktop window opens with.
DEFAULT_COMPONENTS = (
    (5000.0, 10.0, 0.01, 2.0),
    (1000.0, 10.0, 0.01, 2.0),
    (500.0, 10.0, 0.01, 2.0),
    (100.0, 10.0, 0.01, 2.0),
    (50.0, 50.0, 0.01, 2.0),
    (10.0, 100.0, 0.01, 2.0),
    (1.0, 500.0, 0.01, 2.0),
)

__all__ = ["DEFAULT_COMPONENTS", "Cancelled", "Decomposition", "ceemdan", "decompose", "eemd",
           "test_signal"]
