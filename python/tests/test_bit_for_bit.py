"""The module's results are the C++ engine's, bit for bit, on the same arrays:
with preset='window', those of the C++ HHT class."""
import numpy as np
import pytest

import emd_workbench
from conftest import bits

STEP = 0.001


def millisecond_steps(n):
    return np.arange(n) * STEP


def default_signal(n=2000):
    return emd_workbench.test_signal(emd_workbench.DEFAULT_COMPONENTS, n, seed=1)


def with_nan(x, y):
    y = y.copy()
    y[len(y) // 2] = np.nan
    return x, y


CASES = {
    "default test signal": (default_signal, {}),
    "0 samples": (lambda: (np.empty(0), np.empty(0)), {}),
    "1 sample": (lambda: (np.zeros(1), np.array([4.0])), {}),
    "2 samples": (lambda: (millisecond_steps(2), np.array([1.0, -1.0])), {}),
    "3 samples": (lambda: (millisecond_steps(3), np.array([0.0, 1.0, -2.0])), {}),
    # Below 0 reversals never stop the decomposition: 100 modes of a tiny signal.
    "2 samples, every mode": (lambda: (millisecond_steps(2), np.array([1.0, -1.0])),
                              {"min_extrema": -1}),
    "3 samples, every mode": (lambda: (millisecond_steps(3), np.array([0.0, 1.0, -2.0])),
                              {"min_extrema": -1}),
    "constant": (lambda: (millisecond_steps(500), np.full(500, 3.25)), {}),
    "pure sine": (lambda: (millisecond_steps(2000),
                           np.sin(2 * np.pi * 50 * millisecond_steps(2000))), {}),
    "uneven abscissae": (lambda: (np.cumsum(np.linspace(0.5, 1.5, 1500)),
                                  default_signal(1500)[1]), {}),
    "every mode to the pass limit": (default_signal, {"threshold": 0.0}),
    "NaN passed through": (lambda: with_nan(*default_signal(300)), {"check_finite": False}),
}


@pytest.mark.parametrize("case", CASES, ids=list(CASES))
def test_modes_and_residue_are_the_engines(case, cpp_decompose):
    make, options = CASES[case]
    x, y = make()
    result = emd_workbench.decompose(y, x, preset="window", **options)
    options.pop("check_finite", None)
    expected = cpp_decompose(x, y, **options)

    assert result.modes.shape == expected.modes.shape
    np.testing.assert_array_equal(bits(result.modes), bits(expected.modes))
    np.testing.assert_array_equal(bits(result.residue), bits(expected.residue))
    if len(result.ratios):
        assert bits(result.ratios[-1]) == bits(expected.last_ratio)


def test_default_abscissae_are_the_sample_indices(cpp_decompose):
    _, y = default_signal()
    result = emd_workbench.decompose(y, preset="window")
    expected = cpp_decompose(np.arange(len(y), dtype=np.float64), y)
    np.testing.assert_array_equal(bits(result.modes), bits(expected.modes))
    np.testing.assert_array_equal(bits(result.residue), bits(expected.residue))


def slope_reversals(v):
    """Reversals as the engine counts them: a slope is +1 for a positive step
    and -1 otherwise."""
    slopes = np.where(np.diff(v) > 0, 1, -1)
    return int(np.count_nonzero(slopes[1:] != slopes[:-1]))


def test_per_mode_facts_describe_the_residues():
    x, y = default_signal()
    result = emd_workbench.decompose(y, x)
    residue = y.copy()
    for k, mode in enumerate(result.modes):
        assert result.reversals[k] == slope_reversals(residue)
        residue = residue - mode
    assert result.residue_reversals == slope_reversals(residue) <= 2
    np.testing.assert_array_equal(bits(residue), bits(result.residue))
    assert result.ratios.shape == result.reversals.shape == (result.modes.shape[0],)
    assert np.all(result.ratios < 0.0015)  # every mode converged before its pass limit


def test_unpacks_as_modes_and_residue():
    x, y = default_signal()
    result = emd_workbench.decompose(y, x)
    modes, residue = result
    assert modes is result.modes and residue is result.residue
    np.testing.assert_allclose(modes.sum(axis=0) + residue, y, rtol=0, atol=1e-9)
