"""Threads decompose at the same time, each getting exactly its serial result,
and the interpreter lock is free while the engine works."""
import threading

import numpy as np

import emd_workbench
from conftest import bits, ticks_while


def run_together(jobs):
    """Runs each job in its own thread, all released at once; returns their
    results in order."""
    barrier = threading.Barrier(len(jobs))
    results = [None] * len(jobs)

    def worker(i):
        barrier.wait()
        results[i] = jobs[i]()

    threads = [threading.Thread(target=worker, args=(i,)) for i in range(len(jobs))]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    return results


def test_two_threads_get_their_serial_results():
    # Different lengths, so that the engine's per-thread buffers differ too.
    first = emd_workbench.test_signal(emd_workbench.DEFAULT_COMPONENTS, 20000, seed=1)
    second = emd_workbench.test_signal(emd_workbench.DEFAULT_COMPONENTS, 15000, seed=2)
    serial = [emd_workbench.decompose(y, x) for x, y in (first, second)]
    for _ in range(3):
        together = run_together([lambda s=s: emd_workbench.decompose(s[1], s[0])
                                 for s in (first, second)])
        for got, expected in zip(together, serial):
            np.testing.assert_array_equal(bits(got.modes), bits(expected.modes))
            np.testing.assert_array_equal(bits(got.residue), bits(expected.residue))
            np.testing.assert_array_equal(bits(got.ratios), bits(expected.ratios))


def test_other_threads_run_while_the_engine_works():
    x, y = emd_workbench.test_signal(emd_workbench.DEFAULT_COMPONENTS, 20000, seed=1)
    assert ticks_while(lambda: emd_workbench.decompose(y, x)) > 0
