"""eemd and ceemdan: the C++ engine's results bit for bit, the options
checked as the engine checks them, and a progress callback that can stop a run."""
import re
import signal
import threading

import numpy as np
import pytest

import emd_workbench
from conftest import bits, stopped_by_ctrl_c, ticks_while

METHODS = {"eemd": emd_workbench.eemd, "ceemdan": emd_workbench.ceemdan}


def default_signal(n=400):
    return emd_workbench.test_signal(emd_workbench.DEFAULT_COMPONENTS, n, seed=1)


def uneven_signal(n=300):
    x = np.cumsum(np.linspace(0.5, 1.5, n))
    return x, np.sin(x / 7.0) + 0.3 * np.sin(x * 1.3) * (x > x[n // 2])


# (signal, options); each runs with both methods, the module on 2 threads and
# the C++ program on 1.
CASES = {
    "default options but members": (default_signal, {"members": 6}),
    "uneven abscissae, strong noise, 4 modes": (uneven_signal,
                                               {"members": 5, "noise": 0.5, "modes": 4, "seed": 7}),
    "largest seed": (default_signal, {"members": 4, "modes": 3, "seed": 2**64 - 1}),
    "no noise": (default_signal, {"members": 3, "noise": 0.0}),
    "one member": (uneven_signal, {"members": 1, "seed": 11}),
}


@pytest.mark.parametrize("method", METHODS)
@pytest.mark.parametrize("case", CASES, ids=list(CASES))
def test_modes_and_residue_are_the_engines(method, case, cpp_ensemble):
    make, options = CASES[case]
    x, y = make()
    result = METHODS[method](y, x, threads=2, **options)
    expected = cpp_ensemble(method, x, y, threads=1, **options)

    assert result.modes.shape == expected.modes.shape
    np.testing.assert_array_equal(bits(result.modes), bits(expected.modes))
    np.testing.assert_array_equal(bits(result.residue), bits(expected.residue))


@pytest.mark.parametrize("method", METHODS)
def test_default_abscissae_are_the_sample_indices(method, cpp_ensemble):
    _, y = default_signal()
    result = METHODS[method](y, members=4, seed=3)
    expected = cpp_ensemble(method, np.arange(len(y), dtype=np.float64), y, members=4, seed=3)
    np.testing.assert_array_equal(bits(result.modes), bits(expected.modes))
    np.testing.assert_array_equal(bits(result.residue), bits(expected.residue))


@pytest.mark.parametrize("method", METHODS)
def test_one_member_without_noise_is_plain_sifting(method):
    x, y = default_signal()
    plain = emd_workbench.decompose(y, x)
    result = METHODS[method](y, x, members=1, noise=0.0, modes=4)
    np.testing.assert_array_equal(bits(result.modes), bits(plain.modes[:4]))


@pytest.mark.parametrize("method", METHODS)
def test_thread_count_does_not_change_a_bit(method):
    x, y = default_signal()
    one, three = (METHODS[method](y, x, members=7, seed=5, threads=t) for t in (1, 3))
    np.testing.assert_array_equal(bits(one.modes), bits(three.modes))
    np.testing.assert_array_equal(bits(one.residue), bits(three.residue))


@pytest.mark.parametrize("method", METHODS)
def test_another_seed_gives_other_modes(method):
    x, y = default_signal()
    first, second = (METHODS[method](y, x, members=4, modes=3, seed=s) for s in (1, 2))
    assert first.modes.shape == second.modes.shape
    for a, b in zip(first.modes, second.modes):
        assert not np.array_equal(a, b)


@pytest.mark.parametrize("method", METHODS)
def test_result_is_a_decomposition_without_sifting_facts(method):
    x, y = default_signal()
    result = METHODS[method](y, x, members=3, modes=5)
    assert isinstance(result, emd_workbench.Decomposition)
    modes, residue = result
    assert modes is result.modes and residue is result.residue
    assert modes.shape[1] == residue.shape[0] == len(y) and modes.dtype == np.float64
    assert result.ratios is None and result.reversals is None and result.residue_reversals is None
    if method == "ceemdan":  # adds back up exactly, to rounding
        np.testing.assert_allclose(modes.sum(axis=0) + residue, y, rtol=0, atol=1e-12)


Y = np.sin(np.arange(50.0) * 0.7)

BAD = [
    # (arguments, exception, message)
    ({"members": 0}, ValueError, "members must be at least 1, got 0"),
    ({"members": -3}, ValueError, "members must be at least 1, got -3"),
    ({"noise": -1.0}, ValueError, "noise must be finite and 0 or more, got -1.0"),
    ({"noise": float("nan")}, ValueError, "noise must be finite and 0 or more, got nan"),
    ({"noise": float("inf")}, ValueError, "noise must be finite and 0 or more, got inf"),
    ({"modes": 0}, ValueError, "modes must be at least 1, got 0"),
    ({"modes": 2**70}, ValueError,
     "modes must be an integer from 0 to 18446744073709551615, got 1180591620717411303424"),
    ({"threads": -1}, ValueError, "threads must be 0 (every core) or more, got -1"),
    ({"seed": -1}, ValueError, "seed must be an integer from 0 to 18446744073709551615, got -1"),
    ({"seed": 2**64}, ValueError, "seed must be an integer from 0 to 18446744073709551615, got 18446744073709551616"),
    ({"y": Y[:2]}, ValueError, "y must have at least 3 samples, got 2"),
    ({"y": []}, ValueError, "y must have at least 3 samples, got 0"),
    ({"y": np.zeros((3, 4))}, ValueError, "y must be one-dimensional, not of shape (3, 4)"),
    ({"x": np.arange(49.0)}, ValueError, "x must have as many samples as y (50), not 49"),
    ({"x": np.append(np.arange(49.0), 48.0)}, ValueError,
     "x must be strictly increasing, but x[49] = 48.0 does not exceed x[48] = 48.0"),
    ({"x": np.arange(50.0)[::-1]}, ValueError,
     "x must be strictly increasing, but x[1] = 48.0 does not exceed x[0] = 49.0"),
    ({"modes": "3"}, TypeError, "modes must be an integer, not str"),
    ({"seed": 1.5}, TypeError, "seed must be an integer, not float"),
    ({"members": 2.5}, TypeError, "members must be an integer, not float"),
    ({"noise": "0.2"}, TypeError, "noise must be a real number, not str"),
]


@pytest.mark.parametrize("method", METHODS)
@pytest.mark.parametrize("arguments, exception, message", BAD, ids=[c[2] for c in BAD])
def test_bad_options_are_refused_by_name(method, arguments, exception, message):
    calls = []
    arguments = {"y": Y, **arguments, "progress": lambda done, total: calls.append(done)}
    with pytest.raises(exception, match=re.escape(message)):
        METHODS[method](**arguments)
    assert calls == []  # refused before any work


@pytest.mark.parametrize("method", METHODS)
@pytest.mark.parametrize("y", [[0.0, 1.0, 0.5], [0.0, 1.0, 0.0, 1.0, 0.0]], ids=["3 samples", "5 samples"])
def test_the_fewest_samples_decompose_as_in_cpp(method, y, cpp_ensemble):
    x = np.arange(len(y), dtype=np.float64)
    result = METHODS[method](y, x, members=3, seed=4, threads=2)
    expected = cpp_ensemble(method, x, np.array(y), members=3, seed=4, threads=1)
    assert result.modes.shape == expected.modes.shape
    np.testing.assert_array_equal(bits(result.modes), bits(expected.modes))
    np.testing.assert_array_equal(bits(result.residue), bits(expected.residue))


def test_options_are_keyword_only():
    with pytest.raises(TypeError):
        emd_workbench.eemd(Y, None, 10)


@pytest.mark.parametrize("method", METHODS)
def test_progress_counts_each_member_on_the_calling_thread(method):
    x, y = default_signal()
    calls = []

    def progress(done, total):
        calls.append((done, total, threading.get_ident()))

    result = METHODS[method](y, x, members=5, modes=4, threads=2, progress=progress)
    k = result.modes.shape[0]
    total = 5 if method == "eemd" else 5 * 4
    done = 5 if method == "eemd" else 5 * k  # CEEMDAN counts a member once per mode
    assert [c[0] for c in calls] == list(range(1, done + 1))
    assert {c[1] for c in calls} == {total}
    assert {c[2] for c in calls} == {threading.get_ident()}


@pytest.mark.parametrize("method", METHODS)
def test_returning_false_cancels(method):
    x, y = default_signal()
    calls = []

    def progress(done, total):
        calls.append(done)
        return done < 3

    with pytest.raises(emd_workbench.Cancelled, match="cancelled") as caught:
        METHODS[method](y, x, members=20, progress=progress)
    assert isinstance(caught.value, RuntimeError)
    assert calls == [1, 2, 3]  # not called again once it said stop


@pytest.mark.parametrize("method", METHODS)
@pytest.mark.parametrize("answer", [None, True, 1, np.True_], ids=repr)
def test_other_answers_carry_on(method, answer):
    x, y = default_signal()
    result = METHODS[method](y, x, members=3, modes=2, progress=lambda done, total: answer)
    assert result.modes.shape == (2, len(y))


class CallbackFailed(Exception):
    pass


@pytest.mark.parametrize("method", METHODS)
def test_an_exception_in_the_callback_comes_out_unchanged(method):
    x, y = default_signal()
    raised = CallbackFailed("at member 2")
    calls = []

    def progress(done, total):
        calls.append(done)
        if done == 2:
            raise raised

    with pytest.raises(CallbackFailed) as caught:
        METHODS[method](y, x, members=20, progress=progress)
    assert caught.value is raised
    assert calls == [1, 2]


@pytest.mark.parametrize("method", METHODS)
def test_an_answer_that_cannot_be_read_as_true_or_false_comes_out(method):
    x, y = default_signal()
    raised = CallbackFailed("neither true nor false")
    calls = []

    class Undecided:
        def __bool__(self):
            raise raised

    def progress(done, total):
        calls.append(done)
        return Undecided()

    with pytest.raises(CallbackFailed) as caught:
        METHODS[method](y, x, members=20, progress=progress)
    assert caught.value is raised
    assert calls == [1]  # the run stopped at the first answer it could not read


# A run that would take days, in a process of its own: it says when it
# starts, and Ctrl-C (SIGINT) must stop it between two members, with Python's
# KeyboardInterrupt. No Python code runs during the call (there is no progress
# callback), so only the module's own check between members can notice it;
# without that check the child never ends and the wait below gives up.
LONG_RUN = """
import numpy as np, emd_workbench
y = np.sin(np.arange(64.0) * 0.9)
print("running", flush=True)
emd_workbench.{method}(y, members=2**40, modes=1)
"""


@pytest.mark.skipif(not hasattr(signal, "SIGINT"), reason="needs POSIX signals")
@pytest.mark.parametrize("method", METHODS)
def test_ctrl_c_stops_a_long_run(method):
    assert stopped_by_ctrl_c(LONG_RUN.format(method=method)), "Ctrl-C did not stop the run"


def test_other_threads_run_while_the_members_are_decomposed():
    x, y = emd_workbench.test_signal(emd_workbench.DEFAULT_COMPONENTS, 4000, seed=1)
    assert ticks_while(lambda: emd_workbench.eemd(y, x, members=4, threads=1)) > 0
