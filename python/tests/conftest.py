"""The C++ side of the comparisons: small programs built with the module,
whose paths CTest hands over in EMD_DECOMPOSE_FILE, EMD_ENSEMBLE_FILE,
EMD_SIFT_OPTIONS_FILE, EMD_DIAGNOSE_FILE, EMD_FIRST_DEFAULT_SIGNAL and
EMD_METHODS_FILE."""
import os
import signal
import subprocess
import sys
import threading
import time
from dataclasses import dataclass

import numpy as np
import pytest


def _program(variable):
    path = os.environ.get(variable)
    if not path or not os.access(path, os.X_OK):
        pytest.fail(f"{variable} must name the C++ program built with the module")
    return path


def write_signal(path, x, y):
    """n, x and y in the programs' input format."""
    with open(path, "wb") as f:
        f.write(np.int64(len(y)).tobytes())
        f.write(np.ascontiguousarray(x, dtype=np.float64).tobytes())
        f.write(np.ascontiguousarray(y, dtype=np.float64).tobytes())


def read_signal(path):
    data = open(path, "rb").read()
    n = int(np.frombuffer(data, np.int64, 1)[0])
    values = np.frombuffer(data, np.float64, offset=8)
    assert values.size == 2 * n
    return values[:n].copy(), values[n:].copy()


@dataclass
class CppDecomposition:
    modes: np.ndarray
    residue: np.ndarray
    last_ratio: float


@pytest.fixture
def cpp_decompose(tmp_path):
    """Decomposes (x, y) with HHT::Decompose in a C++ program."""
    program = _program("EMD_DECOMPOSE_FILE")

    def run(x, y, min_extrema=2, threshold=0.0015):
        source, result = tmp_path / "signal.bin", tmp_path / "result.bin"
        write_signal(source, x, y)
        subprocess.run([program, str(source), str(result), str(min_extrema), repr(threshold)],
                       check=True)
        data = open(result, "rb").read()
        k = int(np.frombuffer(data, np.int64, 1)[0])
        n = len(y)
        values = np.frombuffer(data, np.float64, offset=8)
        assert values.size == (k + 1) * n + 1
        return CppDecomposition(values[: k * n].reshape(k, n), values[k * n: (k + 1) * n],
                                float(values[-1]))

    return run


@dataclass
class CppSifting:
    modes: np.ndarray
    residue: np.ndarray
    passes: np.ndarray


@pytest.fixture
def cpp_sift(tmp_path):
    """Decomposes (x, y) with emd::Decompose in a C++ program, under options
    given as the Python keywords (preset first)."""
    program = _program("EMD_SIFT_OPTIONS_FILE")

    def text(value):
        if isinstance(value, tuple):
            return ",".join(repr(float(v)) for v in value)
        return repr(value) if isinstance(value, float) else str(value)

    def run(x, y, **options):
        source, result = tmp_path / "signal.bin", tmp_path / "result.bin"
        write_signal(source, x, y)
        ordered = sorted(options.items(), key=lambda item: item[0] != "preset")
        arguments = [f"{name}={text(value)}" for name, value in ordered if value is not None]
        subprocess.run([program, str(source), str(result), *arguments], check=True)
        data = open(result, "rb").read()
        k = int(np.frombuffer(data, np.int64, 1)[0])
        n = len(y)
        values = np.frombuffer(data, np.float64, offset=8)
        assert values.size == (k + 1) * n + k
        return CppSifting(values[: k * n].reshape(k, n), values[k * n: (k + 1) * n],
                          values[(k + 1) * n:].astype(np.int64))

    return run


@dataclass
class CppEnsemble:
    modes: np.ndarray
    residue: np.ndarray


@pytest.fixture
def cpp_ensemble(tmp_path):
    """Decomposes (x, y) with Eemd or Ceemdan in a C++ program; modes=None is
    the engine's default count."""
    program = _program("EMD_ENSEMBLE_FILE")

    def run(method, x, y, members=100, noise=0.2, modes=None, seed=0, threads=0):
        source, result = tmp_path / "signal.bin", tmp_path / "result.bin"
        write_signal(source, x, y)
        options = [members, repr(float(noise)), 0 if modes is None else modes, seed, threads]
        subprocess.run([program, method, str(source), str(result), *map(str, options)],
                       check=True)
        data = open(result, "rb").read()
        k = int(np.frombuffer(data, np.int64, 1)[0])
        n = len(y)
        values = np.frombuffer(data, np.float64, offset=8)
        assert values.size == (k + 1) * n
        return CppEnsemble(values[: k * n].reshape(k, n), values[k * n:])

    return run


@dataclass
class CppDiagnostics:
    rows: dict
    orthogonality: float
    pairwise: np.ndarray
    significance: dict


@pytest.fixture
def cpp_diagnose(tmp_path):
    """Decomposes (x, y) with emd::Decompose in a C++ program and returns what
    emd::Diagnose, emd::OrthogonalityIndex and emd::WhiteNoiseSignificance
    (at `level`) make of it."""
    program = _program("EMD_DIAGNOSE_FILE")
    row_names = ["zero_crossing_frequency", "instantaneous_frequency", "energy_share", "maxima", "minima",
                 "zero_crossings", "mean_envelope_ratio", "not_finite", "larger_than_signal", "not_imf"]
    test_names = ["energy", "mean_period", "expected", "lower", "upper", "significant"]

    def run(x, y, level=0.95):
        source, result = tmp_path / "signal.bin", tmp_path / "result.bin"
        write_signal(source, x, y)
        subprocess.run([program, str(source), str(result), repr(float(level))], check=True)
        data = open(result, "rb").read()
        k = int(np.frombuffer(data, np.int64, 1)[0])
        values = np.frombuffer(data, np.float64, offset=8)
        assert values.size == len(row_names) * k + 1 + (k + 1) ** 2 + len(test_names) * k + 3
        rows = {name: values[i * k:(i + 1) * k] for i, name in enumerate(row_names)}
        at = len(row_names) * k
        overall, pairwise = values[at], values[at + 1: at + 1 + (k + 1) ** 2].reshape(k + 1, k + 1)
        at += 1 + (k + 1) ** 2
        test = {name: values[at + i * k: at + (i + 1) * k] for i, name in enumerate(test_names)}
        test["quantile"], test["noise_constant"], test["reference_period"] = values[-3:]
        return CppDiagnostics(rows, overall, pairwise, test)

    return run


@dataclass
class CppMethod:
    modes: np.ndarray
    residue: np.ndarray
    # masks: (frequency, amplitude, mode frequency) per mask; memd: a ratio per mode
    facts: np.ndarray


@pytest.fixture
def cpp_methods(tmp_path):
    """Masked sifting, iterated masking, MEMD and bivariate EMD in a C++
    program: mask(x, y, phases, amplitude, threads, frequencies),
    iterated(x, y, masks, factor, threads), memd(x, a, b, directions,
    threads) and bivariate(...) the same."""
    program = _program("EMD_METHODS_FILE")

    def read(path, shape_of_modes, residue_size):
        data = open(path, "rb").read()
        k = int(np.frombuffer(data, np.int64, 1)[0])
        values = np.frombuffer(data, np.float64, offset=8)
        size = int(np.prod(shape_of_modes(k)))
        return CppMethod(values[:size].reshape(shape_of_modes(k)), values[size:size + residue_size],
                         values[size + residue_size:])

    def masked(method, x, y, *arguments):
        source, result = tmp_path / "signal.bin", tmp_path / "result.bin"
        write_signal(source, x, y)
        subprocess.run([program, method, str(source), str(result), *map(str, arguments)], check=True)
        r = read(result, lambda k: (k, len(y)), len(y))
        r.facts = r.facts.reshape(-1, 3)
        return r

    def multivariate(method, x, a, b, directions, threads):
        first, second, result = tmp_path / "a.bin", tmp_path / "b.bin", tmp_path / "result.bin"
        write_signal(first, x, a)
        write_signal(second, x, b)
        subprocess.run([program, method, str(first), str(second), str(result), str(directions), str(threads)],
                       check=True)
        return read(result, lambda k: (k, 2, len(a)), 2 * len(a))

    class Run:
        def mask(self, x, y, phases, amplitude, threads, frequencies):
            return masked("mask", x, y, phases, repr(float(amplitude)), threads, *map(repr, map(float, frequencies)))

        def iterated(self, x, y, masks, factor, threads):
            return masked("iterated", x, y, masks, repr(float(factor)), threads)

        def memd(self, x, a, b, directions, threads):
            return multivariate("memd", x, a, b, directions, threads)

        def bivariate(self, x, a, b, directions, threads):
            return multivariate("bivariate", x, a, b, directions, threads)

    return Run()


@pytest.fixture
def cpp_first_default_signal(tmp_path):
    """The first signal an unseeded C++ program generates from the window's
    default parameters: (x, y)."""
    program = _program("EMD_FIRST_DEFAULT_SIGNAL")

    def run(n=2000):
        path = tmp_path / "first.bin"
        subprocess.run([program, str(path), str(n)], check=True)
        return read_signal(path)

    return run


_ONE_NAN = np.float64(np.nan).view(np.uint64)


def bits(a):
    """The values' bit patterns, compared as the C++ tests compare them
    (testing/support/SameBits.h): bit for bit, so that +0.0 and -0.0 differ,
    except that every NaN reads as one pattern, since which NaN an operation
    on NaNs returns (its sign and payload) differs between machines."""
    values = np.ascontiguousarray(a, dtype=np.float64)
    patterns = values.view(np.uint64).copy()
    patterns[np.isnan(values)] = _ONE_NAN
    return patterns


def ticks_while(work):
    """How often another Python thread ran while work() ran. The interpreter
    is kept from taking the lock from this thread on its own, so the other
    thread can only run while work has let go of it."""
    ticks = 0
    stop = threading.Event()

    def ticker():
        nonlocal ticks
        while not stop.is_set():
            ticks += 1
            time.sleep(0)  # gives the lock back at once, every tick

    interval = sys.getswitchinterval()
    sys.setswitchinterval(100.0)
    thread = threading.Thread(target=ticker)
    try:
        thread.start()
        time.sleep(0.05)  # the ticker is running
        before = ticks
        work()
        return ticks - before
    finally:
        stop.set()
        thread.join()
        sys.setswitchinterval(interval)


def threads_started_by(work):
    """How many threads work() ran beside the calling one at most at once,
    seen by watching the process's threads from one more (Linux's
    /proc/self/task) while work has let go of the interpreter lock."""
    tasks = "/proc/self/task"
    if not os.path.isdir(tasks):
        pytest.skip("needs Linux's /proc/self/task")
    before = len(os.listdir(tasks))
    peak = before
    done = threading.Event()

    def watch():
        nonlocal peak
        while not done.is_set():
            peak = max(peak, len(os.listdir(tasks)))

    watcher = threading.Thread(target=watch)
    watcher.start()
    try:
        work()
    finally:
        done.set()
        watcher.join()
    return peak - before - 1


# Ctrl-C during a run that would take days, in a process of its own: the
# program says "running" when it starts, and SIGINT must stop it with
# Python's KeyboardInterrupt. No Python code runs during the call, so only
# the module's own check between passes (or members, or signals) can notice
# it; without that check the child never ends and the wait gives up.
def stopped_by_ctrl_c(program):
    """Whether `program`, run in a child process, ends with KeyboardInterrupt
    once SIGINT reaches it well into its run."""
    child = subprocess.Popen([sys.executable, "-c", program], stdout=subprocess.PIPE,
                             stderr=subprocess.PIPE, text=True)
    try:
        assert child.stdout.readline() == "running\n"
        time.sleep(0.3)
        child.send_signal(signal.SIGINT)
        _, errors = child.communicate(timeout=30)
    except subprocess.TimeoutExpired:
        return False
    finally:
        child.kill()
        child.wait()
    return child.returncode != 0 and "KeyboardInterrupt" in errors


# A program of that kind around one call on a short signal y.
SHORT_SIGNAL_RUN = """
import numpy as np, emd_workbench
y = np.sin(np.arange(64.0) * 0.9)
print("running", flush=True)
{call}
"""
