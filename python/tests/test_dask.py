"""Signals of a Dask array decomposed lazily, on the threads of this process
or on a cluster of worker processes: every mode the serial result's, bit for
bit, whatever the chunking and the number of workers."""
import math
import re
import warnings

import numpy as np
import pytest

dask = pytest.importorskip("dask")
import dask.array as da  # noqa: E402

import emd_workbench  # noqa: E402
import emd_workbench.dask  # noqa: E402
from conftest import bits  # noqa: E402


def signals(count, n):
    rng = np.random.default_rng(9)
    t = np.arange(n)
    return np.array([np.sin(2 * np.pi * t / (20 + 3 * i)) + 0.5 * rng.standard_normal(n)
                     for i in range(count)])


def assert_serial(Y, modes, residue, counts, single):
    k = modes.shape[-2]
    for i, y in enumerate(Y):
        expected = single(y, k)
        c = expected.modes.shape[0]
        assert counts[i] == c
        np.testing.assert_array_equal(bits(modes[i, :c]), bits(expected.modes))
        assert not modes[i, c:].any()
        np.testing.assert_array_equal(bits(residue[i]), bits(expected.residue))


def serial_decompose(y, k):
    return emd_workbench.decompose(y, max_modes=k)


def test_any_chunking_gives_the_serial_results():
    Y = signals(20, 600)
    k = math.floor(math.log2(600)) + 1
    for rows in (20, 7, 1):
        modes, residue, counts = dask.compute(
            *emd_workbench.dask.decompose_array(da.from_array(Y, chunks=(rows, 600))),
            scheduler="threads")
        assert modes.shape == (20, k, 600)
        assert_serial(Y, modes, residue, counts, serial_decompose)


def test_a_split_signal_axis_is_rechunked_and_said_so():
    Y = signals(4, 600)
    with pytest.warns(UserWarning, match="rechunking it into one"):
        modes, residue, counts = emd_workbench.dask.decompose_array(
            da.from_array(Y, chunks=(2, 200)))
    assert residue.chunks[-1] == (600,)
    assert_serial(Y, *dask.compute(modes, residue, counts, scheduler="threads"), serial_decompose)


def test_the_signal_axis_may_be_any():
    Y = signals(6, 300)
    modes, residue, counts = dask.compute(
        *emd_workbench.dask.decompose_array(da.from_array(Y.T, chunks=(300, 2)), axis=0),
        scheduler="threads")
    assert_serial(Y, modes, residue, counts, serial_decompose)


def test_blocks_of_two_batch_axes_go_back_in_their_places():
    Y = signals(20, 300).reshape(4, 5, 300)
    modes, residue, counts = dask.compute(
        *emd_workbench.dask.decompose_array(da.from_array(Y, chunks=(3, 2, 300))),
        scheduler="threads")
    assert modes.shape[:2] == (4, 5) and counts.shape == (4, 5)
    assert_serial(Y.reshape(20, 300), modes.reshape((20,) + modes.shape[2:]),
                  residue.reshape(20, 300), counts.reshape(20), serial_decompose)


def test_ensembles_give_each_signal_its_own_noise():
    Y = signals(5, 400)
    modes, residue, counts = dask.compute(
        *emd_workbench.dask.eemd_array(da.from_array(Y, chunks=(2, 400)), members=3, seed=2),
        scheduler="threads")
    assert_serial(Y, modes, residue, counts,
                  lambda y, k: emd_workbench.eemd(y, members=3, seed=2, modes=k))
    modes, residue, counts = dask.compute(
        *emd_workbench.dask.ceemdan_array(da.from_array(Y, chunks=(3, 400)), members=3, modes=4),
        scheduler="threads")
    assert_serial(Y, modes, residue, counts,
                  lambda y, k: emd_workbench.ceemdan(y, members=3, modes=k))


def test_masked_sifting_gives_each_signal_its_serial_result():
    Y = signals(6, 400)
    k = math.floor(math.log2(400)) + 1
    modes, residue, counts = dask.compute(
        *emd_workbench.dask.mask_sift_array(da.from_array(Y, chunks=(4, 400)), phases=3),
        scheduler="threads")
    assert modes.shape == (6, k, 400)
    assert_serial(Y, modes, residue, counts,
                  lambda y, k: emd_workbench.mask_sift(y, phases=3, max_modes=k))
    modes, residue, counts = dask.compute(
        *emd_workbench.dask.iterated_mask_sift_array(da.from_array(Y, chunks=(1, 400)), fs=50.0,
                                                      modes=3, masks=2),
        scheduler="threads")
    assert modes.shape == (6, 3, 400)
    assert_serial(Y, modes, residue, counts,
                  lambda y, k: emd_workbench.iterated_mask_sift(y, fs=50.0, modes=k, masks=2))


def test_memd_gives_each_signal_of_several_channels_its_serial_result():
    # Samples first, channels last, two batch axes chunked across signals.
    Y = np.moveaxis(signals(12, 300).reshape(2, 3, 2, 300), -1, 0)
    modes, residue, counts = dask.compute(
        *emd_workbench.dask.memd_array(da.from_array(Y, chunks=(300, 1, 2, 2)), axis=0, channel_axis=-1,
                                       directions=8),
        scheduler="threads")
    k = math.floor(math.log2(300)) + 1
    assert modes.shape == (2, 3, k, 2, 300) and residue.shape == (2, 3, 2, 300) and counts.shape == (2, 3)
    for i, j in np.ndindex(2, 3):
        expected = emd_workbench.memd(Y[:, i, j, :], channel_axis=1, directions=8, max_modes=k)
        c = expected.modes.shape[0]
        assert counts[i, j] == c
        np.testing.assert_array_equal(bits(modes[i, j, :c]), bits(expected.modes))
        assert not modes[i, j, c:].any()
        np.testing.assert_array_equal(bits(residue[i, j]), bits(expected.residue))

    # One signal, no batch axis; a fault named by the signal's index.
    single = dask.compute(*emd_workbench.dask.memd_array(Y[:, 0, 0, :].T, directions=8, modes=2),
                          scheduler="threads")
    assert single[0].shape == (2, 2, 300) and single[2].shape == ()
    Y[7, 1, 2, 1] = np.nan
    with pytest.raises(ValueError, match=re.escape("signal (1, 2): channels[1] must be finite, but "
                                                   "channels[1][7] is nan")):
        dask.compute(*emd_workbench.dask.memd_array(da.from_array(Y, chunks=(300, 2, 2, 2)), axis=0,
                                                    channel_axis=-1, directions=8), scheduler="threads")


def test_a_cluster_of_two_worker_processes_gives_the_serial_results():
    distributed = pytest.importorskip("distributed")
    Y = signals(64, 1000)
    with distributed.LocalCluster(n_workers=2, threads_per_worker=1, processes=True,
                                  host="127.0.0.1", dashboard_address=None) as cluster, \
            distributed.Client(cluster) as client:
        arrays = emd_workbench.dask.decompose_array(da.from_array(Y, chunks=(8, 1000)))
        modes, residue, counts = client.compute(arrays, sync=True)
    assert_serial(Y, modes, residue, counts, serial_decompose)


@pytest.fixture
def client():
    """A small cluster in this process: the errors and results of its tasks
    travel back as they would from worker processes."""
    distributed = pytest.importorskip("distributed")
    with distributed.LocalCluster(n_workers=1, threads_per_worker=2, processes=False,
                                  dashboard_address=None) as cluster, \
            distributed.Client(cluster) as client:
        yield client


def test_modes_or_a_preset_that_sets_them_fix_k(client):
    Y = signals(10, 500)
    for options, k in (({"modes": 5}, 5), ({"preset": "libeemd"}, math.floor(math.log2(500)) - 1),
                       ({"max_modes": 3}, 3)):
        arrays = emd_workbench.dask.decompose_array(da.from_array(Y, chunks=(4, 500)), **options)
        modes, residue, counts = client.compute(arrays, sync=True)
        assert modes.shape == (10, k, 500), options
        assert_serial(Y, modes, residue, counts, lambda y, k: emd_workbench.decompose(y, **options))


def test_a_signal_that_is_not_finite_is_named_by_its_index_in_the_array(client):
    Y = signals(130, 300)
    Y[100, 7] = np.nan
    arrays = emd_workbench.dask.decompose_array(da.from_array(Y, chunks=(64, 300)))
    with pytest.raises(ValueError, match=re.escape("signal 100: y must be finite, but y[7] is nan")):
        client.compute(arrays, sync=True)

    # Of several batch axes, the index the caller would write.
    Y = signals(20, 300).reshape(4, 5, 300)
    Y[2, 3, 10] = np.inf
    for function in (emd_workbench.dask.decompose_array, emd_workbench.dask.ceemdan_array):
        arrays = function(da.from_array(Y, chunks=(3, 2, 300)), **({} if function is
                          emd_workbench.dask.decompose_array else {"members": 2}))
        with pytest.raises(ValueError, match=re.escape("signal (2, 3): y must be finite, but y[10] is inf")):
            client.compute(arrays, sync=True)
    arrays = emd_workbench.dask.eemd_array(
        da.from_array(np.moveaxis(Y, -1, 0), chunks=(300, 3, 2)), axis=0, members=2)
    with pytest.raises(ValueError, match=re.escape("signal (2, 3): y must be finite, but y[10] is inf")):
        client.compute(arrays, sync=True)


def test_batch_axes_keep_their_order_along_any_signal_axis():
    Y = signals(6, 200).T.reshape(200, 2, 3)
    modes, residue, counts = dask.compute(
        *emd_workbench.dask.decompose_array(da.from_array(Y, chunks=(200, 1, 2)), axis=0),
        scheduler="threads")
    assert modes.shape[:2] == (2, 3) and residue.shape == (2, 3, 200) and counts.shape == (2, 3)
    k = modes.shape[2]
    for i, j in np.ndindex(2, 3):
        expected = emd_workbench.decompose(Y[:, i, j], max_modes=k)
        np.testing.assert_array_equal(bits(residue[i, j]), bits(expected.residue))
        np.testing.assert_array_equal(bits(modes[i, j, :counts[i, j]]), bits(expected.modes))


Y_SMALL = da.from_array(signals(4, 100), chunks=(2, 100))
BUILD_TIME = [
    # (function, arguments, exception, message)
    ("decompose_array", {"bogus": 1}, TypeError,
     "decompose_array() got an unexpected keyword argument 'bogus'"),
    ("decompose_array", {"progress": print}, TypeError,
     "decompose_array() got an unexpected keyword argument 'progress'"),
    ("decompose_array", {"threshold": "0.1"}, TypeError, "threshold must be a real number, not str"),
    ("decompose_array", {"stop": "sd", "threshold": 0.1}, ValueError,
     "threshold applies when stop='ratio', not when stop='sd'"),
    ("decompose_array", {"modes": 5, "max_modes": 3}, ValueError,
     "max_modes applies when modes is None, not when modes=5"),
    ("decompose_array", {"preset": "libeemd", "max_modes": 3}, ValueError,
     "max_modes does not apply when modes is set, and preset='libeemd' sets modes=5"),
    ("decompose_array", {"max_modes": 0}, ValueError, "max_modes must be at least 1, got 0"),
    ("decompose_array", {"check_finite": "no"}, TypeError, "check_finite must be True or False, not str"),
    ("decompose_array", {"threads": -1}, ValueError, "threads must be 0 (every core) or more, got -1"),
    ("decompose_array", {"x": np.arange(7.0)}, ValueError, "x must have as many samples as y (100), not 7"),
    ("decompose_array", {"x": np.full(100, 3.0)}, ValueError, "x must be strictly increasing"),
    ("decompose_array", {"axis": 5}, ValueError, "axis 5 does not exist in an array of shape (4, 100)"),
    ("decompose_array", {"axis": -3}, ValueError, "axis -3 does not exist in an array of shape (4, 100)"),
    ("decompose_array", {"axis": 1.0}, TypeError, "axis must be an integer, not float"),
    ("eemd_array", {"max_modes": 3}, ValueError, "max_modes does not apply to eemd_array: its mode count is modes"),
    ("eemd_array", {"members": 0}, ValueError, "members must be at least 1, got 0"),
    ("ceemdan_array", {"noise": -1.0}, ValueError, "noise"),
    ("ceemdan_array", {"seed": -1}, ValueError, "seed must be an integer from 0 to 18446744073709551615, got -1"),
    ("eemd_array", {"axis": 2}, ValueError, "axis 2 does not exist in an array of shape (4, 100)"),
    ("eemd_array", {"axis": 0}, ValueError, "y must have at least 3 samples"),
    ("mask_sift_array", {"bogus": 1}, TypeError,
     "mask_sift_array() got an unexpected keyword argument 'bogus'"),
    ("iterated_mask_sift_array", {"progress": print}, TypeError,
     "iterated_mask_sift_array() got an unexpected keyword argument 'progress'"),
    ("mask_sift_array", {"phases": 1}, ValueError, "phases must be at least 2, got 1"),
    ("mask_sift_array", {"frequencies": [1.0, -2.0]}, ValueError,
     "frequencies[1] must be positive and finite, got -2.0"),
    ("mask_sift_array", {"modes": 5, "max_modes": 3}, ValueError,
     "max_modes applies when modes is None, not when modes=5"),
    ("mask_sift_array", {"x": np.arange(7.0)}, ValueError, "x must have as many samples as y (100), not 7"),
    ("iterated_mask_sift_array", {"tolerance": -1.0}, ValueError,
     "tolerance must be finite and 0 or more, got -1.0"),
    ("iterated_mask_sift_array", {"axis": 0}, ValueError, "y must have at least 3 samples"),
    # Y_SMALL is one signal of 4 channels to memd_array.
    ("memd_array", {"bogus": 1}, TypeError, "memd_array() got an unexpected keyword argument 'bogus'"),
    ("memd_array", {"directions": 3}, ValueError,
     "directions must be at least the channels (4, noise channels included) and 2, got 3"),
    ("memd_array", {"channel_axis": -1}, ValueError,
     "axis and channel_axis are both axis 1: the channels and the samples need axes of their own"),
    ("memd_array", {"channel_axis": 2}, ValueError, "channel_axis 2 does not exist in an array of shape (4, 100)"),
    ("memd_array", {"modes": 5, "max_modes": 3}, ValueError,
     "max_modes applies when modes is None, not when modes=5"),
    ("memd_array", {"x": np.arange(7.0)}, ValueError, "x must have as many samples"),
]


@pytest.mark.parametrize("function, arguments, exception, message", BUILD_TIME,
                         ids=[c[3] for c in BUILD_TIME])
def test_arguments_are_checked_when_the_graph_is_built(function, arguments, exception, message):
    array = Y_SMALL[:2] if arguments.get("axis") == 0 else Y_SMALL
    with pytest.raises(exception, match=re.escape(message)):
        getattr(emd_workbench.dask, function)(array, **arguments)


def test_masked_blocks_are_refused():
    masked = np.ma.masked_greater(signals(4, 100), 1.0)
    for function in (emd_workbench.dask.decompose_array, emd_workbench.dask.memd_array):
        with pytest.raises(ValueError, match="array holds masked arrays, and their masks would be dropped"):
            function(da.from_array(masked, chunks=(2, 100)))


def test_memd_array_refuses_what_has_no_channel_axis():
    with pytest.raises(TypeError, match=re.escape("array is complex: stack its real and imaginary parts as "
                                                  "two channels")):
        emd_workbench.dask.memd_array(da.from_array(signals(2, 100) * 1j))
    with pytest.raises(ValueError, match=re.escape("array must have a channel axis and a sample axis, "
                                                   "not of shape (100,)")):
        emd_workbench.dask.memd_array(da.from_array(signals(1, 100)[0]))


@pytest.mark.parametrize("function", ["decompose_array", "eemd_array", "ceemdan_array", "mask_sift_array",
                                      "memd_array"])
def test_the_rechunk_warning_points_at_the_callers_line(function):
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        getattr(emd_workbench.dask, function)(da.from_array(signals(2, 100), chunks=(2, 50)))
    rechunking = [w for w in caught if "rechunking" in str(w.message)]
    assert len(rechunking) == 1 and rechunking[0].filename == __file__
