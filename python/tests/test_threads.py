"""Threads decompose at the same time, each getting exactly its serial result,
and the interpreter lock is free while the engine works."""
import sys
import threading
import time

import numpy as np

import emd_workbench
from conftest import bits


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
    ticks = 0
    stop = threading.Event()

    def ticker():
        nonlocal ticks
        while not stop.is_set():
            ticks += 1
            time.sleep(0)  # gives the lock back at once, every tick

    # The interpreter never takes the lock from this thread on its own, so the
    # ticker can only run while decompose has let go of it.
    interval = sys.getswitchinterval()
    sys.setswitchinterval(100.0)
    thread = threading.Thread(target=ticker)
    try:
        thread.start()
        time.sleep(0.05)  # the ticker is running
        before = ticks
        emd_workbench.decompose(y, x)
        during = ticks - before
    finally:
        stop.set()
        thread.join()
        sys.setswitchinterval(interval)
    assert during > 0
