"""Signals of a Dask array decomposed lazily, on the threads of this process
or on a cluster of worker processes: every mode the serial result's, bit for
bit, whatever the chunking and the number of workers."""
import math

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


def test_a_cluster_of_two_worker_processes_gives_the_serial_results():
    distributed = pytest.importorskip("distributed")
    Y = signals(64, 1000)
    with distributed.LocalCluster(n_workers=2, threads_per_worker=1, processes=True,
                                  host="127.0.0.1", dashboard_address=None) as cluster, \
            distributed.Client(cluster) as client:
        arrays = emd_workbench.dask.decompose_array(da.from_array(Y, chunks=(8, 1000)))
        modes, residue, counts = client.compute(arrays, sync=True)
    assert_serial(Y, modes, residue, counts, serial_decompose)
