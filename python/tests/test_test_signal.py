"""The window's test signal, with the C library generator's state as the
window sees it."""
import os
import subprocess
import sys

import numpy as np

import emd_workbench
from conftest import bits, read_signal

FIRST_IN_A_FRESH_PROCESS = """
import sys
import numpy as np
import emd_workbench
x, y = emd_workbench.test_signal(emd_workbench.DEFAULT_COMPONENTS, 2000)
with open(sys.argv[1], "wb") as f:
    f.write(np.int64(len(y)).tobytes() + x.tobytes() + y.tobytes())
"""


def test_first_call_of_a_process_is_the_windows_first_generate(tmp_path, cpp_first_default_signal):
    path = tmp_path / "python.bin"
    subprocess.run([sys.executable, "-c", FIRST_IN_A_FRESH_PROCESS, str(path)], check=True,
                   env=os.environ)
    x, y = read_signal(path)
    cpp_x, cpp_y = cpp_first_default_signal(2000)
    np.testing.assert_array_equal(bits(x), bits(cpp_x))
    np.testing.assert_array_equal(bits(y), bits(cpp_y))


def test_seed_1_restarts_the_first_signal(cpp_first_default_signal):
    emd_workbench.test_signal(emd_workbench.DEFAULT_COMPONENTS, 10)  # moves the generator on
    x, y = emd_workbench.test_signal(emd_workbench.DEFAULT_COMPONENTS, 500, seed=1)
    cpp_x, cpp_y = cpp_first_default_signal(500)
    np.testing.assert_array_equal(bits(x), bits(cpp_x))
    np.testing.assert_array_equal(bits(y), bits(cpp_y))


def test_each_call_continues_the_sequence():
    # With frequency 0 a sample depends on its draws alone, not on x, so two
    # calls in a row give the samples of one call twice as long.
    jitter_only = [(0.0, 1.0, 0.3, 0.5)] * 7
    _, whole = emd_workbench.test_signal(jitter_only, 600, seed=7)
    _, first = emd_workbench.test_signal(jitter_only, 250, seed=7)
    _, second = emd_workbench.test_signal(jitter_only, 350)
    np.testing.assert_array_equal(bits(np.concatenate([first, second])), bits(whole))
    assert not np.array_equal(first[:250], second[:250])


def test_abscissae_accumulate_in_steps_of_a_millisecond():
    x, y = emd_workbench.test_signal(emd_workbench.DEFAULT_COMPONENTS, 2000, seed=1)
    expected = np.empty(2000)
    expected[0] = 0.0
    for i in range(1, 2000):
        expected[i] = expected[i - 1] + 0.001
    np.testing.assert_array_equal(bits(x), bits(expected))
    assert y.shape == (2000,) and y.dtype == np.float64


def test_zero_samples():
    x, y = emd_workbench.test_signal(emd_workbench.DEFAULT_COMPONENTS, 0)
    assert x.shape == y.shape == (0,)
