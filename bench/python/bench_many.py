"""Many signals: decompose_many on two threads, a process pool and a Dask
cluster of two worker processes, each against a Python loop of decompose on
one thread; and, with the argument `ensembles`, eemd_many on two threads
against Python loops of eemd. A benchmark run by hand, never part of the
test suite.

    cmake --build build --target emd_workbench_core
    PYTHONPATH=build/python python3 bench/python/bench_many.py
    PYTHONPATH=build/python python3 bench/python/bench_many.py ensembles

Two batches: 256 signals of 2000 samples (decompose_many, the process pool)
and 256 signals of 20000 samples (the same and Dask). The ways alternate
round by round, so that on a busy machine each meets the same moments;
reported are the fastest round of each (the least disturbed) and its speed-up
over the loop's fastest round. The process pool and the cluster are started
once, before the rounds, as a user keeps them; the pool's time includes
sending the signals and the results between processes, the cluster's too.
Every way's result is checked against the loop's, bit for bit. Beside each
time stand the page faults of that round (the process's own, so the pool's
and the cluster's workers are not counted): load-independent evidence of
what fresh memory costs, which on a virtual machine is dear.

The ensembles take long: 256 signals of 2000 samples with the default 100
members, and 256 of 20000 with 10 members. eemd alone runs its members on
every core, so the loop of eemd is parallel too; the loop of eemd on one
thread each is beside it.

The whole comparison runs twice, each time in a fresh interpreter: with the
C library's allocator as it comes, and with it told to keep freed memory (as
bench_decompose.py does, whose docstring says why). A batch frees its
results together, and the allocator as it comes hands that memory back to the
system, so that the next batch faults it in again; a loop's results lie
between the interpreter's own small objects, which keep it from doing so.
"""
import os
import resource
import subprocess
import sys
import time
from concurrent.futures import ProcessPoolExecutor

import numpy as np

import emd_workbench

ROUNDS = 3
WORKERS = 2


def signals(count, n):
    rng = np.random.default_rng(7)
    t = np.arange(n) / 1000.0
    return np.array([np.sin(2 * np.pi * (3 + i % 17) * t) + 0.5 * np.sin(2 * np.pi * 41 * t + i)
                     + 0.2 * rng.standard_normal(n) for i in range(count)])


def same(a, b):
    return len(a) == len(b) and all(p == q for p, q in zip(a, b))


def faults():
    return resource.getrusage(resource.RUSAGE_SELF).ru_minflt


def timed(run):
    before = faults()
    start = time.perf_counter()
    result = run()
    seconds = time.perf_counter() - start
    return seconds, faults() - before, result() if callable(result) else result


ALLOCATOR_SETTINGS = {
    "allocator as it comes": "",
    "allocator keeping freed memory":
        "glibc.malloc.trim_threshold=4294967295:glibc.malloc.mmap_threshold=33554432",
}


def main():
    for name, tunables in ALLOCATOR_SETTINGS.items():
        print(f"\n== {name}", flush=True)
        subprocess.run([sys.executable, __file__, "--run"], check=True,
                       env=dict(os.environ, GLIBC_TUNABLES=tunables))


def ensembles():
    print(f"{os.cpu_count()} processors; fastest of {ROUNDS} rounds; the allocator as it comes")
    for count, n, members in ((256, 2000, 100), (256, 20000, 10)):
        Y = signals(count, n)
        ways = {
            "Python loop of eemd": lambda: [emd_workbench.eemd(y, members=members) for y in Y],
            "Python loop of eemd, 1 thread each":
                lambda: [emd_workbench.eemd(y, members=members, threads=1) for y in Y],
            f"eemd_many, {WORKERS} threads":
                lambda: list(emd_workbench.eemd_many(Y, members=members, threads=WORKERS)),
        }
        report(count, n, ways, f", {members} members")


def run():
    print(f"{os.cpu_count()} processors; fastest of {ROUNDS} rounds")
    with ProcessPoolExecutor(max_workers=WORKERS) as pool:
        cluster, client = start_cluster()
        try:
            for count, n in ((256, 2000), (256, 20000)):
                Y = signals(count, n)
                ways = {
                    "Python loop of decompose": lambda: [emd_workbench.decompose(y) for y in Y],
                    f"decompose_many, {WORKERS} threads":
                        lambda: list(emd_workbench.decompose_many(Y, threads=WORKERS)),
                    f"ProcessPoolExecutor({WORKERS}).map(decompose)":
                        lambda: list(pool.map(emd_workbench.decompose, Y, chunksize=16)),
                }
                if client is not None and n == 20000:
                    ways[f"Dask ({WORKERS} processes), kept on the cluster"] = \
                        lambda: dask_way(client, Y, gather=False)
                    ways[f"Dask ({WORKERS} processes), gathered here"] = \
                        lambda: dask_way(client, Y, gather=True)
                report(count, n, ways)
        finally:
            if client is not None:
                client.close()
                cluster.close()


def report(count, n, ways, what=""):
    best = {name: (float("inf"), 0) for name in ways}
    expected = None
    for _ in range(ROUNDS):
        for name, run in ways.items():
            seconds, faulted, result = timed(run)
            if seconds < best[name][0]:
                best[name] = (seconds, faulted)
            if expected is None:
                expected = result
            elif not same_modes(result, expected):
                sys.exit(f"{name} gave other modes than the loop")
    loop = next(iter(best.values()))[0]
    print(f"\n{count} signals of {n} samples{what}")
    for name, (seconds, faulted) in best.items():
        print(f"  {name:45s} {seconds * 1e3:9.1f} ms  {loop / seconds:5.2f}x"
              f"  {faulted:8d} page faults", flush=True)


def same_modes(result, expected):
    if isinstance(result, tuple):  # Dask's padded arrays
        modes, residue, counts = result
        return all(np.array_equal(modes[i, :counts[i]], d.modes)
                   and not modes[i, counts[i]:].any()
                   and np.array_equal(residue[i], d.residue) for i, d in enumerate(expected))
    return same(result, expected)


def start_cluster():
    try:
        import distributed
    except ImportError:
        print("no dask.distributed: the cluster is left out")
        return None, None
    cluster = distributed.LocalCluster(n_workers=WORKERS, threads_per_worker=1, processes=True,
                                       host="127.0.0.1", dashboard_address=None)
    return cluster, distributed.Client(cluster)


def dask_way(client, Y, gather):
    """The signals decomposed on the cluster: the results left in the
    workers' memory (persist), as for work that goes on there, or gathered
    into this process. Kept results are checked by gathering them after the
    clock stops."""
    import dask.array as da
    import distributed
    import emd_workbench.dask
    arrays = emd_workbench.dask.decompose_array(da.from_array(Y, chunks=(16, Y.shape[1])))
    if gather:
        return tuple(client.compute(arrays, sync=True))
    kept = client.persist(arrays)
    distributed.wait(kept)
    return lambda: tuple(client.compute(kept, sync=True))


if __name__ == "__main__":
    if sys.argv[1:] == ["--run"]:
        run()
    elif sys.argv[1:] == ["ensembles"]:
        ensembles()
    else:
        main()
