"""How much the Python module adds to a decomposition: emd_workbench.decompose
against HHT::Decompose in a C++ program (emd_time_decompose), on the same
signal, the window's default test signal at 2000, 20000 and 1000000 samples.
A benchmark run by hand, never part of the test suite.

    PYTHONPATH=build/python python3 bench/python/bench_decompose.py \\
        build/bench/python/emd_time_decompose

Both sides are timed the same way: from the start of the call (for Python,
with the argument checks and the copies into the returned arrays) to the end,
repeated, the C++ and Python runs alternating in rounds so that a drift of the
machine reaches both. The fastest run of each side is compared, being the one
least disturbed by the other programs on the machine.

Both sides run with the C library's allocator told to keep freed memory
rather than hand it back to the system: otherwise a program whose heap ends
with the decomposition's buffers gives them back and faults them in again on
every run, a cost of its allocator's state (the C++ program's heap is nearly
empty, the interpreter's is not) and not of either side's work.
"""
import os
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

import numpy as np

import emd_workbench

KEEP_FREED_MEMORY = "glibc.malloc.trim_threshold=4294967295:glibc.malloc.mmap_threshold=33554432"
# Samples: (rounds, runs per side and round). Short rounds, so that both sides
# meet the same states of a busy machine.
SIZES = {2000: (30, 20), 20000: (12, 5), 1000000: (4, 1)}


def python_times(x, y, runs):
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        emd_workbench.decompose(y, x)
        times.append(time.perf_counter() - start)
    return times


def cpp_times(program, signal_file, runs):
    out = subprocess.run([program, str(signal_file), str(runs)], check=True,
                         capture_output=True, text=True).stdout
    return [float(line) for line in out.split()]


def main(program):
    print(f"{'N':>8} {'modes':>5} {'C++ ms':>10} {'Python ms':>10} {'overhead':>9}"
          f" {'C++ median':>11} {'Py median':>10}")
    with tempfile.TemporaryDirectory() as scratch:
        for n, (rounds, runs) in SIZES.items():
            x, y = emd_workbench.test_signal(emd_workbench.DEFAULT_COMPONENTS, n, seed=1)
            signal_file = Path(scratch) / f"signal-{n}.bin"
            signal_file.write_bytes(np.int64(n).tobytes() + x.tobytes() + y.tobytes())
            modes = emd_workbench.decompose(y, x).modes.shape[0]
            cpp, py = [], []
            for _ in range(rounds):
                cpp += cpp_times(program, signal_file, runs)
                py += python_times(x, y, runs)
            best_cpp, best_py = min(cpp), min(py)
            print(f"{n:>8} {modes:>5} {best_cpp * 1e3:>10.3f} {best_py * 1e3:>10.3f}"
                  f" {100 * (best_py / best_cpp - 1):>8.2f}%"
                  f" {statistics.median(cpp) * 1e3:>11.3f} {statistics.median(py) * 1e3:>10.3f}")


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    if os.environ.get("GLIBC_TUNABLES") != KEEP_FREED_MEMORY:
        # The allocator reads its settings at start-up: start again with them.
        os.environ["GLIBC_TUNABLES"] = KEEP_FREED_MEMORY
        os.execv(sys.executable, [sys.executable, *sys.argv])
    main(sys.argv[1])
