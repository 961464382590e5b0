"""Instantaneous amplitude, phase and frequency from Python:
emd_workbench.instantaneous against what a user writes with SciPy and numpy
(scipy.signal.hilbert, numpy.unwrap of numpy.angle, numpy.gradient), both in
this one process, on 10 modes of 10^5 and of 10^6 samples. A benchmark run
by hand, never part of the test suite.

    cmake --build build --target emd_workbench_core
    PYTHONPATH=build/python python3 bench/python/bench_instantaneous.py

The two ways alternate round by round, so that on a busy machine both meet
the same moments; reported are the fastest round of each and the ratio, and
how far the two ways' numbers lie apart: the transforms round differently
(FFTW against SciPy's pocketfft), and the phase is the library's own atan2
(within 0.75 units in the last place) against numpy's.
"""
import os
import time

import numpy as np
import scipy.signal

import emd_workbench

ROUNDS = 5
MODES = 10


def modes(n):
    """AM-FM waves, one an octave below the other, as a decomposition gives."""
    t = np.arange(n) / n
    rows = []
    for k in range(MODES):
        cycles = n / 8 / 2 ** k
        rows.append((1.0 + 0.3 * np.sin(2 * np.pi * 3 * t + k))
                    * np.cos(2 * np.pi * cycles * (t + 0.05 * np.sin(2 * np.pi * t))))
    return np.array(rows), t[1] - t[0]


def scipy_way(rows, step):
    analytic = scipy.signal.hilbert(rows, axis=-1)
    amplitude = np.abs(analytic)
    phase = np.unwrap(np.angle(analytic), axis=-1)
    frequency = np.gradient(phase, step, axis=-1) / (2 * np.pi)
    return amplitude, phase, frequency


def library_way(rows, step):
    x = np.arange(rows.shape[1]) * step
    return emd_workbench.instantaneous(rows, x)


def timed(run, *args):
    start = time.perf_counter()
    result = run(*args)
    return time.perf_counter() - start, result


def main():
    print(f"{os.cpu_count()} processors; fastest of {ROUNDS} rounds; {MODES} modes")
    print(f"{'samples':>9} {'SciPy ms':>10} {'library ms':>11} {'ratio':>6}"
          f" {'amplitude':>10} {'phase':>10} {'frequency':>10}")
    for n in (100_000, 1_000_000):
        rows, step = modes(n)
        best = {"scipy": float("inf"), "library": float("inf")}
        for _ in range(ROUNDS):
            seconds, ours = timed(library_way, rows, step)
            best["library"] = min(best["library"], seconds)
            seconds, theirs = timed(scipy_way, rows, step)
            best["scipy"] = min(best["scipy"], seconds)
        # Away from the ends, where both take the record as periodic alike.
        inner = slice(n // 20, n - n // 20)
        apart = [np.max(np.abs(a[:, inner] - b[:, inner])) / np.max(np.abs(b[:, inner]))
                 for a, b in zip(ours, theirs)]
        print(f"{n:>9} {best['scipy'] * 1e3:>10.1f} {best['library'] * 1e3:>11.1f}"
              f" {best['scipy'] / best['library']:>6.2f}"
              f" {apart[0]:>10.1e} {apart[1]:>10.1e} {apart[2]:>10.1e}", flush=True)
    print("(the last three: largest difference of the two ways over the largest value,"
          " in the middle 90 %)")


if __name__ == "__main__":
    main()
