"""decompose_many, eemd_many and ceemdan_many: every signal of a batch as it
decomposes alone, bit for bit, on any number of threads; arrays of any
shape along any axis, and lists of any lengths; errors named before any
work."""
import pickle
import re

import numpy as np
import pytest

import emd_workbench
from conftest import bits


def signals(count=6, n=500):
    rng = np.random.default_rng(4)
    t = np.arange(n) * 0.01
    return np.array([np.sin(2 * np.pi * (1 + i) * t) + 0.3 * rng.standard_normal(n)
                     for i in range(count)])


def assert_same(a, b):
    np.testing.assert_array_equal(bits(a.modes), bits(b.modes))
    np.testing.assert_array_equal(bits(a.residue), bits(b.residue))


SINGLE = {"decompose_many": emd_workbench.decompose,
          "eemd_many": lambda y, x=None, **o: emd_workbench.eemd(y, x, members=4, **o),
          "ceemdan_many": lambda y, x=None, **o: emd_workbench.ceemdan(y, x, members=4, **o)}
MANY = {"decompose_many": emd_workbench.decompose_many,
        "eemd_many": lambda Y, x=None, **o: emd_workbench.eemd_many(Y, x, members=4, **o),
        "ceemdan_many": lambda Y, x=None, **o: emd_workbench.ceemdan_many(Y, x, members=4, **o)}


@pytest.mark.parametrize("name", MANY)
@pytest.mark.parametrize("threads", [1, 2, 5])
def test_each_signal_as_it_decomposes_alone(name, threads):
    Y = signals()
    x = np.arange(Y.shape[1]) * 0.01
    results = MANY[name](Y, x, threads=threads)
    assert len(results) == len(Y) and results.shape == (len(Y),)
    for y, result in zip(Y, results):
        assert_same(result, SINGLE[name](y, x))


def test_any_axis_of_an_array_of_any_shape():
    Y = signals(6).reshape(2, 3, -1)
    moved = np.moveaxis(Y, -1, 1)  # the samples along axis 1, not contiguous
    results = emd_workbench.decompose_many(moved, axis=1)
    assert results.shape == (2, 3)
    for i, result in enumerate(results):
        assert_same(result, emd_workbench.decompose(Y.reshape(6, -1)[i]))


def test_a_list_of_signals_of_different_lengths():
    Y = signals(3)
    ragged = [Y[0], Y[1][:300], list(Y[2][:77])]
    results = emd_workbench.decompose_many(ragged)
    assert results.shape == (3,)
    for y, result in zip(ragged, results):
        assert_same(result, emd_workbench.decompose(y))
    with pytest.raises(ValueError, match="one length"):
        results.padded()


def test_padded_holds_every_mode_once_with_the_counts():
    Y = signals(6).reshape(2, 3, -1)
    results = emd_workbench.decompose_many(Y)
    modes, residues, counts = results.padded()
    k = max(r.modes.shape[0] for r in results)
    assert modes.shape == (2, 3, k, Y.shape[-1]) and residues.shape == Y.shape
    assert counts.shape == (2, 3)
    flat_modes, flat_residues = modes.reshape(6, k, -1), residues.reshape(6, -1)
    for i, result in enumerate(results):
        c = counts.reshape(-1)[i]
        assert c == result.modes.shape[0]
        np.testing.assert_array_equal(bits(flat_modes[i, :c]), bits(result.modes))
        assert not flat_modes[i, c:].any()
        np.testing.assert_array_equal(bits(flat_residues[i]), bits(result.residue))


def assert_same_sifting(a, b):
    assert_same(a, b)
    np.testing.assert_array_equal(bits(a.ratios), bits(b.ratios))
    np.testing.assert_array_equal(a.passes, b.passes)
    np.testing.assert_array_equal(a.reversals, b.reversals)
    assert a.residue_reversals == b.residue_reversals and a.options == b.options


def test_signals_of_one_length_share_one_block_that_padded_hands_on():
    Y = signals(5)
    results = emd_workbench.decompose_many(Y, threads=2)
    modes, residues, counts = results.padded()
    for y, result in zip(Y, results):
        assert_same_sifting(result, emd_workbench.decompose(y))
        assert np.shares_memory(result.modes, modes) and np.shares_memory(result.residue, residues)
    # Pickled, the batch carries its decompositions, and padded() makes the
    # same arrays again from them.
    again = pickle.loads(pickle.dumps(results))
    for a, b in zip(again.padded(), (modes, residues, counts)):
        np.testing.assert_array_equal(bits(a), bits(b))


def test_a_signal_with_more_modes_than_the_block_holds_is_decomposed_alone():
    # 12 modes forced on 64 samples, where the block holds floor(log2 64) + 2.
    Y = signals(3, 64)
    results = emd_workbench.decompose_many(Y, modes=12)
    for y, result in zip(Y, results):
        assert result.modes.shape == (12, 64)
        assert_same_sifting(result, emd_workbench.decompose(y, modes=12))
    modes, residues, counts = results.padded()
    assert modes.shape == (3, 12, 64) and list(counts) == [12, 12, 12]


BAD = [
    # (arguments, exception, message)
    ({"Y": [[1.0, 2.0, 3.0], [1.0, 2.0]], "axis": 1}, ValueError, "axis must be -1"),
    ({"Y": np.zeros((3, 4)), "axis": 2}, ValueError, "axis 2 does not exist in Y of shape (3, 4)"),
    ({"Y": 5.0}, ValueError, "Y must have at least one dimension"),
    ({"Y": np.zeros((3, 4)), "x": np.arange(5.0)}, ValueError,
     "signal 0: x must have as many samples as y (4), not 5"),
    ({"Y": [np.arange(5.0), np.arange(4.0)], "x": np.arange(5.0)}, ValueError,
     "signal 1: x must have as many samples as y (4), not 5"),
    ({"Y": np.zeros((3, 4)), "threads": -1}, ValueError, "threads"),
    ({"Y": [np.arange(5.0), [1.0, 2.0, np.nan, 3.0]]}, ValueError,
     "signal 1: y must be finite, but y[2] is nan"),
    ({"Y": [np.arange(5.0), [[1.0]]]}, ValueError, "signal 1 must be one-dimensional"),
    ({"Y": np.zeros((3, 4)), "stop": "sd", "threshold": 0.1}, ValueError, "threshold"),
    ({"Y": [], "bogus": 1}, TypeError, "unexpected keyword argument 'bogus'"),
]


@pytest.mark.parametrize("arguments, exception, message", BAD, ids=[c[2] for c in BAD])
def test_bad_batches_are_refused_by_name_before_any_work(arguments, exception, message):
    calls = []
    with pytest.raises(exception, match=re.escape(message)):
        emd_workbench.decompose_many(**arguments, progress=lambda d, t: calls.append(d))
    assert calls == []


def test_ensembles_refuse_a_short_or_not_finite_signal_by_name():
    with pytest.raises(ValueError, match=re.escape("signal 1: y must have at least 3 samples")):
        emd_workbench.eemd_many([np.arange(10.0), np.arange(2.0)])
    with pytest.raises(ValueError, match=re.escape("signal 0: y must be finite, but y[1] is inf")):
        emd_workbench.ceemdan_many([[0.0, np.inf, 1.0, 2.0], np.arange(10.0)])


def test_a_preset_that_depends_on_the_length_follows_each_signal():
    ragged = [signals(1, 1000)[0], signals(1, 200)[0]]
    for y, result in zip(ragged, emd_workbench.decompose_many(ragged, preset="libeemd", threads=2)):
        assert result == emd_workbench.decompose(y, preset="libeemd")
        assert result.options["modes"] == np.floor(np.log2(len(y))) - 1
    for y, result in zip(ragged, emd_workbench.eemd_many(ragged, members=3, preset="libeemd")):
        assert result == emd_workbench.eemd(y, members=3, preset="libeemd")


def test_progress_counts_signals_and_can_stop():
    Y = signals(8)
    seen = []
    emd_workbench.decompose_many(Y, threads=2, progress=lambda done, total: seen.append((done, total)))
    assert seen == [(i, 8) for i in range(1, 9)]
    with pytest.raises(emd_workbench.Cancelled):
        emd_workbench.decompose_many(Y, threads=2, progress=lambda done, total: done < 3)


def test_results_are_indexed_by_the_batchs_shape_and_stay_a_list():
    Y = signals(12).reshape(4, 3, -1)
    results = emd_workbench.decompose_many(Y)
    assert results.shape == (4, 3) and len(results) == 12
    assert_same(results[1, 2], emd_workbench.decompose(Y[1, 2]))
    assert results[1, 2] is results[5] is results[-3, -1] is results[np.int64(1), np.int8(2)]
    assert list(results)[5] is results[5] and results[4:6] == [results[1, 1], results[1, 2]]
    for index, message in (((4, 0), "index 4 is out of bounds for axis 0 with size 4"),
                           ((0, -4), "index -4 is out of bounds for axis 1 with size 3"),
                           ((1,), "a batch of shape (4, 3) is indexed by 2 integers, not 1")):
        with pytest.raises(IndexError, match=re.escape(message)):
            results[index]
    with pytest.raises(TypeError, match="a batch is indexed by integers, not float"):
        results[1, 2.0]
    listed = emd_workbench.decompose_many([Y[0, 0], Y[0, 1]])
    assert listed[(1,)] is listed[1]


@pytest.mark.parametrize("name", MANY)
def test_signals_of_an_array_of_several_axes_are_named_by_their_index(name):
    Y = signals(12).reshape(4, 3, -1)
    Y[2, 1, 40] = np.inf
    with pytest.raises(ValueError, match=re.escape("signal (2, 1): y must be finite, but y[40] is inf")):
        MANY[name](Y)
    with pytest.raises(ValueError, match=re.escape("signal (1, 2): y must be finite, but y[40] is inf")):
        MANY[name](Y.transpose(2, 1, 0), axis=0)  # the index over the other axes
