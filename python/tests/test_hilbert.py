"""instantaneous, hilbert_huang and marginal_spectrum: analytic truth through
the module, the shapes and types of what they return, the three methods told
apart, the forms of the spectrum against each other, and bad arguments."""
import pickle
import re

import numpy as np
import pytest

import emd_workbench
from conftest import bits, threads_started_by, ticks_while

METHODS = ["hilbert", "nht", "quadrature"]


def tone(frequency=2.5, amplitude=1.7, samples_per_period=20, periods=50, start=3.0):
    step = 1.0 / (frequency * samples_per_period)
    x = start + step * np.arange(samples_per_period * periods)
    return x, amplitude * np.cos(2 * np.pi * frequency * (x - start) + 0.3)


def chirp_and_tone(n=4000, step=1e-3):
    t = step * np.arange(n)
    chirp = np.cos(2 * np.pi * (20 * t + 5 * t ** 2))
    return t, np.array([chirp, 0.3 * np.sin(2 * np.pi * 5 * t)])


@pytest.mark.parametrize("method", METHODS)
def test_a_tone_gives_its_frequency_and_amplitude(method):
    x, y = tone()
    amplitude, phase, frequency = emd_workbench.instantaneous(y, x, method=method)
    inside = slice(len(y) // 20, len(y) - len(y) // 20)
    np.testing.assert_allclose(frequency[inside], 2.5, rtol=1e-3)
    np.testing.assert_allclose(amplitude[inside], 1.7, rtol=1e-3)
    assert np.all(np.diff(phase) > 0)


def test_without_x_frequency_is_in_cycles_per_sample():
    _, y = tone(samples_per_period=20)
    np.testing.assert_allclose(emd_workbench.instantaneous(y).frequency, 0.05, rtol=1e-9)


def test_results_are_shaped_like_the_modes():
    x, modes = chirp_and_tone()
    two = emd_workbench.instantaneous(modes, x)
    one = emd_workbench.instantaneous(modes[1], x)
    assert isinstance(two, emd_workbench.Instantaneous) and two._fields == ("amplitude", "phase", "frequency")
    for rows, row in zip(two, one):
        assert rows.shape == modes.shape and rows.dtype == np.float64
        assert row.shape == modes[1].shape
        np.testing.assert_array_equal(bits(rows[1]), bits(row))


def test_a_decomposition_is_read_as_its_modes():
    x, y = emd_workbench.test_signal(emd_workbench.DEFAULT_COMPONENTS, seed=1)
    result = emd_workbench.decompose(y, x)
    for method in METHODS:
        from_result = emd_workbench.instantaneous(result, x, method=method)
        from_modes = emd_workbench.instantaneous(result.modes, x, method=method)
        for a, b in zip(from_result, from_modes):
            np.testing.assert_array_equal(bits(a), bits(b))
    spectrum = emd_workbench.hilbert_huang(result, x, sparse=True)
    assert spectrum.kept + sum(spectrum.left_out) == result.modes.size


def test_the_methods_are_told_apart():
    """The analytic signal's real part and the quadrature's are the mode
    itself; the normalised Hilbert transform shares the quadrature's
    amplitude (the product of the envelopes) but not its phase."""
    t = np.arange(3000.0)
    mode = (1 + 0.5 * np.cos(2 * np.pi * t / 700)) * np.cos(2 * np.pi * t / 23 + np.sin(t / 300))
    hilbert, nht, quadrature = (emd_workbench.instantaneous(mode, method=m) for m in METHODS)
    for result in (hilbert, quadrature):
        np.testing.assert_allclose(result.amplitude * np.cos(result.phase), mode, atol=1e-12)
    np.testing.assert_array_equal(bits(nht.amplitude), bits(quadrature.amplitude))
    assert not np.array_equal(nht.phase, quadrature.phase)
    assert not np.array_equal(nht.amplitude, hilbert.amplitude)


def test_results_pickle():
    x, modes = chirp_and_tone(n=500)
    for result in (emd_workbench.instantaneous(modes, x),
                   emd_workbench.hilbert_huang(modes, x, sparse=True, time_bins=7),
                   emd_workbench.marginal_spectrum(modes, x)):
        again = pickle.loads(pickle.dumps(result))
        assert type(again) is type(result)
        assert repr(again) == repr(result)
        if hasattr(result, "left_out"):
            assert (again.kept, again.left_out) == (result.kept, result.left_out)


def test_the_spectrum_has_the_shape_and_edges_asked_for():
    x, modes = chirp_and_tone()
    spectrum, time_edges, frequency_edges = emd_workbench.hilbert_huang(
        modes, x, frequencies=(0.0, 80.0, 40), time_bins=25)
    assert spectrum.shape == (40, 25)
    np.testing.assert_allclose(frequency_edges, np.linspace(0, 80, 41), rtol=1e-14)
    np.testing.assert_allclose(time_edges, np.linspace(x[0], x[-1], 26), rtol=1e-14)

    edges = [1.0, 4.0, 16.0, 64.0]
    given = emd_workbench.hilbert_huang(modes, x, frequencies=edges)
    np.testing.assert_array_equal(given.frequency_edges, edges)
    assert given.spectrum.shape == (3, len(x))  # one time bin per sample

    logarithmic = emd_workbench.hilbert_huang(modes, x, frequencies=(1.0, 64.0, 3), log=True)
    np.testing.assert_allclose(logarithmic.frequency_edges, edges, rtol=1e-14)
    np.testing.assert_array_equal(bits(logarithmic.spectrum), bits(given.spectrum))


def test_the_spectrum_holds_the_energy_of_the_samples_kept():
    x, modes = chirp_and_tone()
    amplitude, _, frequency = emd_workbench.instantaneous(modes, x)
    kept = (frequency >= 10) & (frequency <= 40)
    for power in (1, 2):
        result = emd_workbench.hilbert_huang(modes, x, frequencies=(10.0, 40.0, 30), power=power,
                                             time_bins=10)
        assert result.kept == kept.sum()
        assert result.left_out.outside_frequencies + result.left_out.negative == (~kept).sum()
        np.testing.assert_allclose(result.spectrum.sum(), (amplitude[kept] ** power).sum(), rtol=1e-12)


def test_sparse_dense_and_marginal_agree_bit_for_bit():
    x, modes = chirp_and_tone()
    options = dict(frequencies=(0.0, 70.0, 50), method="nht")
    dense = emd_workbench.hilbert_huang(modes, x, **options)
    sparse = emd_workbench.hilbert_huang(modes, x, sparse=True, **options)
    marginal = emd_workbench.marginal_spectrum(modes, x, **options)

    cells = sparse.spectrum
    assert isinstance(cells, emd_workbench.SparseSpectrum) and cells.shape == dense.spectrum.shape
    assert cells.frequency_bin.dtype == np.int64 and cells.time_bin.dtype == np.int64
    table = np.zeros(cells.shape)
    table[cells.frequency_bin, cells.time_bin] = cells.value
    np.testing.assert_array_equal(bits(table), bits(dense.spectrum))
    # Each row added up in time order, as the marginal spectrum is.
    np.testing.assert_array_equal(bits(marginal.values), bits(np.cumsum(dense.spectrum, axis=1)[:, -1]))
    np.testing.assert_array_equal(marginal.frequency_edges, dense.frequency_edges)
    assert (marginal.kept, marginal.left_out) == (dense.kept, dense.left_out)
    # The marginal each form of the spectrum carries, summed in its own pass.
    np.testing.assert_array_equal(bits(dense.marginal), bits(marginal.values))
    np.testing.assert_array_equal(bits(sparse.marginal), bits(marginal.values))


def test_samples_left_out_are_counted_by_reason():
    x, modes = chirp_and_tone()
    result = emd_workbench.hilbert_huang(modes, x, frequencies=(10.0, 30.0, 4),
                                         time_bins=[0.5, 3.0])
    out = result.left_out
    assert isinstance(out, emd_workbench.LeftOut)
    assert out.not_finite == 0 and out.outside_frequencies > 0 and out.outside_time > 0
    assert result.kept + sum(out) == modes.size


def test_bins_that_keep_nothing_give_zeros_and_the_counts():
    x, modes = chirp_and_tone()
    for function in (emd_workbench.hilbert_huang, emd_workbench.marginal_spectrum):
        result = function(modes, x, frequencies=(500.0, 600.0, 4))
        values = result.spectrum if function is emd_workbench.hilbert_huang else result.values
        assert not values.any()
        assert result.kept == 0 and result.left_out.outside_frequencies + result.left_out.negative == modes.size


def test_the_callers_arrays_are_left_as_they_were():
    x, modes = chirp_and_tone(n=800)
    x_before, modes_before = x.copy(), modes.copy()
    for method in METHODS:
        emd_workbench.instantaneous(modes, x, method=method)
        emd_workbench.hilbert_huang(modes, x, method=method, sparse=True)
        emd_workbench.marginal_spectrum(modes, x, method=method)
    np.testing.assert_array_equal(bits(x), bits(x_before))
    np.testing.assert_array_equal(bits(modes), bits(modes_before))


def test_other_threads_run_while_the_spectrum_is_made():
    x, modes = chirp_and_tone(n=400000, step=1e-5)
    assert ticks_while(lambda: emd_workbench.instantaneous(modes, x)) > 0
    assert ticks_while(lambda: emd_workbench.hilbert_huang(modes, x, sparse=True)) > 0


X = np.arange(10.0)
Y = np.sin(X)
UNEVEN = X.copy()
UNEVEN[4] = 4.5
NAN_MODES = np.array([Y, Y])
NAN_MODES[1, 7] = np.nan

CASES = [
    # (function, arguments, exception, message)
    ("instantaneous", {"modes": np.zeros((2, 3, 4))}, ValueError,
     "modes must be one mode (one-dimensional) or one mode a row (two-dimensional), not of shape (2, 3, 4)"),
    ("instantaneous", {"modes": ["a", "b"]}, TypeError, "modes must hold real numbers, not values of dtype <U1"),
    ("instantaneous", {"modes": np.zeros((0, 5))}, ValueError, "modes must hold at least one mode"),
    ("instantaneous", {"modes": []}, ValueError, "modes must have at least one sample"),
    ("instantaneous", {"modes": NAN_MODES}, ValueError, "modes must be finite, but mode 1 is nan at sample 7"),
    ("instantaneous", {"modes": Y, "x": np.arange(4.0)}, ValueError,
     "x must have one value per sample of a mode (10), not 4"),
    ("instantaneous", {"modes": Y, "x": UNEVEN}, ValueError,
     "x must be uniformly spaced, but x[4] - x[3] = 1.5 differs from the mean step 1.0"),
    ("instantaneous", {"modes": Y, "method": "fourier"}, ValueError,
     "method must be 'hilbert', 'nht' or 'quadrature', got 'fourier'"),
    ("instantaneous", {"modes": Y, "method": 1}, TypeError, "method must be a string, not int"),
    ("hilbert_huang", {"modes": Y, "frequencies": (0.0, 1.0)}, ValueError,
     "frequencies must be a tuple (low, high, count) or an array of edges, not a tuple of 2"),
    ("hilbert_huang", {"modes": Y, "frequencies": (0.0, 1.0, 0)}, ValueError,
     "frequencies count must be at least 1, got 0"),
    ("hilbert_huang", {"modes": Y, "frequencies": (0.0, 1.0, 2.5)}, TypeError,
     "frequencies count must be an integer, not float"),
    ("hilbert_huang", {"modes": Y, "frequencies": ("a", 1.0, 4)}, TypeError,
     "frequencies low must be a real number or None, not str"),
    ("hilbert_huang", {"modes": Y, "frequencies": (0.5, 0.1, 4)}, ValueError,
     "frequencies must have low below high, but low is 0.5 and high 0.1"),
    ("hilbert_huang", {"modes": Y, "frequencies": (0.0, 1.0, 4), "log": True}, ValueError,
     "frequencies must have a low limit above 0 for logarithmic bins, not 0.0"),
    ("hilbert_huang", {"modes": Y, "frequencies": [0.1, 0.3, 0.2]}, ValueError,
     "frequencies must be strictly increasing, but frequencies[2] = 0.2 does not exceed frequencies[1] = 0.3"),
    ("hilbert_huang", {"modes": Y, "frequencies": [0.1, 0.3], "log": True}, ValueError,
     "frequencies are either edges or limits and a count, not both"),
    ("hilbert_huang", {"modes": Y, "power": 3}, ValueError, "power must be 1 (amplitude) or 2 (energy), got 3"),
    ("hilbert_huang", {"modes": Y, "power": "2"}, TypeError, "power must be an integer, not str"),
    ("hilbert_huang", {"modes": Y, "time_bins": 0}, ValueError, "time_bins must be at least 1, got 0"),
    ("hilbert_huang", {"modes": Y, "time_bins": np.zeros((2, 2))}, ValueError,
     "time_bins must be one-dimensional, not of shape (2, 2)"),
    ("hilbert_huang", {"modes": Y, "time_bins": [3.0, 1.0]}, ValueError,
     "time bin edges must be strictly increasing, but edges[1] = 1.0 does not exceed edges[0] = 3.0"),
    ("marginal_spectrum", {"modes": Y, "method": "nhT"}, ValueError,
     "method must be 'hilbert', 'nht' or 'quadrature', got 'nhT'"),
    ("instantaneous", {"modes": Y, "rate": 1000.0}, TypeError,
     "instantaneous() got an unexpected keyword argument 'rate'"),
    ("hilbert_huang", {"modes": Y, "rate": 1000.0}, TypeError,
     "hilbert_huang() got an unexpected keyword argument 'rate'"),
    ("marginal_spectrum", {"modes": Y, "frequency": (0.0, 1.0, 4)}, TypeError,
     "marginal_spectrum() got an unexpected keyword argument 'frequency'"),
    ("hilbert_huang", {"modes": Y, "time_bins": 2.5}, TypeError,
     "time_bins must be None (a bin per sample), a count of bins (an integer) or their edges "
     "(a one-dimensional array), not float 2.5"),
    ("hilbert_huang", {"modes": Y, "time_bins": np.float64(4.0)}, TypeError,
     "time_bins must be None (a bin per sample), a count of bins (an integer) or their edges "
     "(a one-dimensional array), not float64 4.0"),
    ("marginal_spectrum", {"modes": Y, "time_bins": True}, TypeError,
     "time_bins must be None (a bin per sample), a count of bins (an integer) or their edges "
     "(a one-dimensional array), not bool True"),
    ("hilbert_huang", {"modes": Y, "log": "yes"}, TypeError, "log must be True or False, not str"),
    ("hilbert_huang", {"modes": Y, "sparse": 1}, TypeError, "sparse must be True or False, not int"),
    ("hilbert_huang", {"modes": Y, "power": True}, TypeError, "power must be an integer, not bool"),
    ("hilbert_huang", {"modes": Y, "power": np.bool_(True)}, TypeError,
     "power must be an integer, not bool_"),
    ("hilbert_huang", {"modes": Y, "frequencies": (0.0, 1.0, np.True_)}, TypeError,
     "frequencies count must be an integer, not bool_"),
    ("hilbert_huang", {"modes": Y, "frequencies": (True, 1.0, 4)}, TypeError,
     "frequencies low must be a real number or None, not bool"),
    ("hilbert_huang", {"modes": Y, "frequencies": (0.0, 1.0, 2**64)}, ValueError,
     "frequencies count must be at least 1, got 18446744073709551616"),
    ("instantaneous", {"modes": Y, "threads": -1}, ValueError,
     "threads must be 0 (every core) or more, got -1"),
    ("marginal_spectrum", {"modes": Y, "threads": 1.0}, TypeError,
     "threads must be an integer, not float"),
    ("instantaneous", {"modes": Y, "x": np.float32(X.astype(np.float32)[::-1])}, ValueError,
     "x must be strictly increasing"),
]


@pytest.mark.parametrize("function, arguments, exception, message", CASES, ids=[c[3] for c in CASES])
def test_bad_arguments_are_refused_naming_them(function, arguments, exception, message):
    with pytest.raises(exception, match=re.escape(message)):
        getattr(emd_workbench, function)(**arguments)


def test_options_are_keyword_only():
    with pytest.raises(TypeError):
        emd_workbench.instantaneous(Y, X, "nht")
    with pytest.raises(TypeError):
        emd_workbench.hilbert_huang(Y, X, (0.0, 1.0, 4))


def test_numpys_bools_and_integers_are_read_as_pythons():
    x, modes = chirp_and_tone(n=600)
    options = dict(frequencies=(0.0, 60.0, 20), time_bins=10)
    python = emd_workbench.hilbert_huang(modes, x, log=False, sparse=True, power=1, **options)
    numpys = emd_workbench.hilbert_huang(modes, x, log=np.False_, sparse=np.True_, power=np.int8(1),
                                         **dict(options, time_bins=np.uint16(10)))
    assert repr(numpys) == repr(python)


def test_threads_share_the_modes_and_change_no_bit():
    x, modes = chirp_and_tone(n=100000)
    modes = np.concatenate([modes, modes[::-1] * 0.5])  # four modes
    calls = {
        "instantaneous": lambda threads: emd_workbench.instantaneous(
            modes, x, method="nht", threads=threads),
        "hilbert_huang": lambda threads: emd_workbench.hilbert_huang(
            modes, x, time_bins=50, threads=threads),
        "marginal_spectrum": lambda threads: emd_workbench.marginal_spectrum(
            modes, x, threads=threads),
    }
    for name, call in calls.items():
        # Left to itself (threads=0) the engine would start one per core.
        assert threads_started_by(lambda: call(1)) == 0, name
        # A thread that starts and ends while the watcher waits for its turn
        # goes unseen on a busy machine: the best of three looks.
        assert max(threads_started_by(lambda: call(2)) for _ in range(3)) >= 1, name
        one, two, every = call(1), call(2), call(0)
        for a, b, c in zip(one, two, every):
            np.testing.assert_array_equal(bits(a), bits(b))
            np.testing.assert_array_equal(bits(a), bits(c))


def test_a_float32_time_axis_is_judged_uniform_at_its_own_precision():
    # Steps of 1/1000 s, 100 s into a record: float32 holds them to about
    # 8e-6 s, far outside a double's rounding, within its own.
    n = 3000
    x32 = (100.0 + np.arange(n) / 1000.0).astype(np.float32)
    y = np.cos(2 * np.pi * 40 * np.arange(n) / 1000.0)
    # The same axis from the same ends, uniform in doubles, gives the same
    # mean step and so the same bits.
    uniform = np.linspace(np.float64(x32[0]), np.float64(x32[-1]), n)
    assert np.max(np.abs(np.diff(x32.astype(np.float64)) - 1e-3)) > 1e-6
    with pytest.raises(ValueError, match="x must be uniformly spaced"):
        emd_workbench.instantaneous(y, x32.astype(np.float64))
    for a, b in zip(emd_workbench.instantaneous(y, x32), emd_workbench.instantaneous(y, uniform)):
        np.testing.assert_array_equal(bits(a), bits(b))
    spectrum = emd_workbench.hilbert_huang(y, x32, frequencies=(0.0, 80.0, 40), time_bins=10)
    expected = emd_workbench.hilbert_huang(y, uniform, frequencies=(0.0, 80.0, 40), time_bins=10)
    np.testing.assert_array_equal(bits(spectrum.spectrum), bits(expected.spectrum))
    np.testing.assert_array_equal(spectrum.time_edges, expected.time_edges)

    # Uneven at float32 precision is still refused, naming the first uneven
    # step.
    uneven = x32.copy()
    uneven[1000] += np.float32(2e-4)
    with pytest.raises(ValueError, match=re.escape("x must be uniformly spaced, but x[1000] - x[999] = ")) as e:
        emd_workbench.instantaneous(y, uneven)
    assert "units of rounding of float32" in str(e.value)
