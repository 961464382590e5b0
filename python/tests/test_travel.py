"""Results and functions that travel between processes: every public type
pickles, copies and deep-copies to an equal object; the functions pickle by
name, so that a process pool can call them."""
import copy
import pickle
from concurrent.futures import ProcessPoolExecutor

import numpy as np
import pytest

import emd_workbench
from conftest import bits

Y = np.sin(np.arange(400) * 0.21) + 0.1 * np.cos(np.arange(400) * 1.7)
X = np.arange(400) * 0.5


def results():
    return {
        "decompose": emd_workbench.decompose(Y, X, threshold=0.01),
        "eemd": emd_workbench.eemd(Y, X, members=3, seed=5),
        "ceemdan": emd_workbench.ceemdan(Y, members=3, modes=3),
    }


def assert_same_decomposition(a, b):
    assert type(a) is type(b)
    np.testing.assert_array_equal(bits(a.modes), bits(b.modes))
    np.testing.assert_array_equal(bits(a.residue), bits(b.residue))
    for name in ("ratios", "passes", "reversals"):
        x, y = getattr(a, name), getattr(b, name)
        assert (x is None) == (y is None), name
        if x is not None:
            np.testing.assert_array_equal(x, y)
    assert a.residue_reversals == b.residue_reversals
    assert a.options == b.options


@pytest.mark.parametrize("name", ["decompose", "eemd", "ceemdan"])
@pytest.mark.parametrize("protocol", range(2, pickle.HIGHEST_PROTOCOL + 1))
def test_a_decomposition_survives_pickling(name, protocol):
    result = results()[name]
    back = pickle.loads(pickle.dumps(result, protocol=protocol))
    assert_same_decomposition(back, result)
    assert back == result and not back != result


@pytest.mark.parametrize("name", ["decompose", "eemd", "ceemdan"])
def test_copies_are_equal_and_deep_copies_own_their_arrays(name):
    result = results()[name]
    shallow, deep = copy.copy(result), copy.deepcopy(result)
    assert shallow == result and deep == result
    assert not np.shares_memory(deep.modes, result.modes)
    assert not np.shares_memory(deep.residue, result.residue)


def test_a_decomposition_knows_the_options_that_made_it():
    result = results()["decompose"]
    assert result.options["threshold"] == 0.01
    again = emd_workbench.decompose(Y, X, **result.options)
    assert again == result
    eemd = results()["eemd"]
    assert eemd.options["members"] == 3 and eemd.options["seed"] == 5
    assert emd_workbench.eemd(Y, X, **eemd.options) == eemd


def test_equality_is_of_the_bits():
    result = results()["decompose"]
    other = emd_workbench.decompose(-Y, X, threshold=0.01)
    assert result != other
    assert result != "a decomposition"
    with_nan = emd_workbench.decompose(np.where(np.arange(400) == 7, np.nan, Y), X, threshold=0.01,
                                       check_finite=False)
    assert pickle.loads(pickle.dumps(with_nan)) == with_nan  # NaN equals NaN here


def test_a_batch_and_its_padded_arrays_pickle():
    batch = emd_workbench.decompose_many(np.stack([Y, -Y, 2 * Y]))
    back = pickle.loads(pickle.dumps(batch))
    assert back.shape == batch.shape and list(back) == list(batch)
    padded = batch.padded()
    back_padded = pickle.loads(pickle.dumps(padded))
    assert type(back_padded) is type(padded)
    for a, b in zip(back_padded, padded):
        np.testing.assert_array_equal(bits(a), bits(b))


def spectral_results():
    modes = emd_workbench.decompose(Y, X, threshold=0.01)
    return {
        "instantaneous": emd_workbench.instantaneous(modes, X),
        "hilbert_huang": emd_workbench.hilbert_huang(modes, X, time_bins=8),
        "sparse": emd_workbench.hilbert_huang(modes, X, time_bins=8, sparse=True),
        "marginal_spectrum": emd_workbench.marginal_spectrum(modes, X),
    }


def flat_arrays(value):
    """Every array in a nest of tuples, in order, with the other leaves."""
    if isinstance(value, tuple):
        return [leaf for item in value for leaf in flat_arrays(item)]
    return [value]


@pytest.mark.parametrize("name", ["instantaneous", "hilbert_huang", "sparse", "marginal_spectrum"])
def test_spectral_results_pickle(name):
    result = spectral_results()[name]
    back = pickle.loads(pickle.dumps(result))
    assert type(back) is type(result)
    for a, b in zip(flat_arrays(back), flat_arrays(result), strict=True):
        if isinstance(a, np.ndarray):
            np.testing.assert_array_equal(bits(a), bits(b))
        else:
            assert a == b


PUBLIC_FUNCTIONS = ["decompose", "eemd", "ceemdan", "decompose_many", "eemd_many",
                    "ceemdan_many", "test_signal", "instantaneous", "hilbert_huang",
                    "marginal_spectrum"]


@pytest.mark.parametrize("name", PUBLIC_FUNCTIONS)
def test_the_functions_pickle_by_name(name):
    function = getattr(emd_workbench, name)
    assert pickle.loads(pickle.dumps(function)) is function


def test_cancelled_pickles():
    error = pickle.loads(pickle.dumps(emd_workbench.Cancelled("stopped")))
    assert isinstance(error, emd_workbench.Cancelled) and str(error) == "stopped"


def test_a_process_pool_decomposes_as_this_process_does():
    signals = [Y, -Y, 3 * Y, Y[::-1].copy()]
    with ProcessPoolExecutor(max_workers=2) as pool:
        pooled = list(pool.map(emd_workbench.decompose, signals))
    for y, result in zip(signals, pooled):
        assert result == emd_workbench.decompose(y)
