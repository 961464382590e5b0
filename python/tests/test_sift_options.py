"""The sifting keywords: each reaches the C++ engine (the results are
emd::Decompose's bit for bit), the options a result carries give it back,
every bad argument is refused by name before any work, non-finite samples
are refused unless asked, and decompose reports progress and stops on Ctrl-C."""
import re
import signal
import threading

import numpy as np
import pytest

import emd_workbench
from conftest import bits, stopped_by_ctrl_c

X, Y = emd_workbench.test_signal(emd_workbench.DEFAULT_COMPONENTS, 700, seed=1)
UNEVEN_X = np.cumsum(np.linspace(0.5, 1.5, 700))

# Options whose rules each change the decomposition; the C++ program is given
# the same keywords.
OPTIONS = {
    "library defaults": {},
    "window": {"preset": "window"},
    "libeemd": {"preset": "libeemd"},
    "libeemd with natural splines": {"preset": "libeemd", "spline": "natural"},
    "sd": {"stop": "sd", "sd": 0.3},
    "s-number": {"stop": "s-number", "s_number": 3, "max_passes": 40},
    "fixed": {"stop": "fixed", "fixed_passes": 7},
    "rilling": {"stop": "rilling", "rilling": (0.1, 0.6, 0.1)},
    "threshold 0, few passes": {"threshold": 0.0, "max_passes": 9},
    "pinned": {"ends": "pinned"},
    "extrapolate": {"ends": "extrapolate"},
    "not-a-knot": {"spline": "not-a-knot"},
    "centre": {"plateaus": "centre"},
    "absolute": {"flat_step": "absolute"},
    "exactly 3 modes": {"modes": 3},
    "at most 2 modes": {"max_modes": 2},
    "reversal limit 10": {"min_extrema": 10},
}


@pytest.mark.parametrize("name", OPTIONS, ids=list(OPTIONS))
def test_options_reach_the_engine(name, cpp_sift):
    options = OPTIONS[name]
    result = emd_workbench.decompose(Y, UNEVEN_X, **options)
    expected = cpp_sift(UNEVEN_X, Y, **options)
    assert result.modes.shape == expected.modes.shape
    np.testing.assert_array_equal(bits(result.modes), bits(expected.modes))
    np.testing.assert_array_equal(bits(result.residue), bits(expected.residue))
    np.testing.assert_array_equal(result.passes, expected.passes)


@pytest.mark.parametrize("name", OPTIONS, ids=list(OPTIONS))
def test_the_options_of_a_result_give_it_again(name):
    result = emd_workbench.decompose(Y, X, **OPTIONS[name])
    again = emd_workbench.decompose(Y, X, **result.options)
    np.testing.assert_array_equal(bits(again.modes), bits(result.modes))
    np.testing.assert_array_equal(bits(again.residue), bits(result.residue))
    assert again.options == result.options


def test_options_name_every_rule_resolved():
    window = emd_workbench.decompose(Y, preset="window").options
    assert window == {"stop": "ratio", "threshold": 0.0015, "max_passes": 101, "min_extrema": 2,
                      "max_modes": 100, "residue_tolerance": 0.0, "modes": None, "ends": "pinned",
                      "spline": "natural", "flat_step": "absolute", "plateaus": "sample"}
    libeemd = emd_workbench.decompose(Y, preset="libeemd").options
    assert libeemd == {"stop": "s-number", "s_number": 4, "max_passes": 50, "modes": 8,
                       "ends": "extrapolate", "spline": "not-a-knot", "flat_step": "relative",
                       "plateaus": "centre"}


@pytest.mark.parametrize("method", [emd_workbench.eemd, emd_workbench.ceemdan])
def test_ensemble_options_give_the_result_again(method):
    result = method(Y[:300], members=3, seed=4, stop="fixed", fixed_passes=5, ends="extrapolate")
    assert result.options["modes"] == 7 and result.options["members"] == 3
    again = method(Y[:300], **result.options)
    np.testing.assert_array_equal(bits(again.modes), bits(result.modes))


SHORT = np.sin(np.arange(40.0) * 0.8)

BAD = [
    # (function, keywords, exception, message)
    ("decompose", {"threshold": float("nan")}, ValueError, "threshold must be 0 or more, got nan"),
    ("decompose", {"threshold": -1}, ValueError, "threshold must be 0 or more, got -1.0"),
    ("decompose", {"min_extrema": 2.5}, TypeError, "min_extrema must be an integer, not float"),
    ("decompose", {"max_passes": True}, TypeError, "max_passes must be an integer, not bool"),
    ("decompose", {"max_passes": 0}, ValueError, "max_passes must be at least 1, got 0"),
    ("decompose", {"max_modes": -2}, ValueError, "max_modes must be at least 1, got -2"),
    ("decompose", {"modes": 0}, ValueError, "modes must be at least 1, got 0"),
    ("decompose", {"progress": 5}, TypeError, "progress must be callable or None, not int"),
    ("decompose", {"check_finite": "yes"}, TypeError, "check_finite must be True or False, not str"),
    ("decompose", {"thresold": 0.1}, TypeError, "decompose() got an unexpected keyword argument 'thresold'"),
    ("decompose", {"stop": "cauchy"}, ValueError,
     "stop must be 'ratio', 'sd', 's-number', 'fixed' or 'rilling', got 'cauchy'"),
    ("decompose", {"stop": 3}, TypeError, "stop must be a string, not int"),
    ("decompose", {"ends": "reflect"}, ValueError,
     "ends must be 'pinned', 'mirror' or 'extrapolate', got 'reflect'"),
    ("decompose", {"spline": "akima"}, ValueError, "spline must be 'natural' or 'not-a-knot', got 'akima'"),
    ("decompose", {"flat_step": "none"}, ValueError, "flat_step must be 'absolute' or 'relative'"),
    ("decompose", {"plateaus": "middle"}, ValueError, "plateaus must be 'sample' or 'centre'"),
    ("decompose", {"preset": "matlab"}, ValueError, "preset must be None, 'window' or 'libeemd'"),
    ("decompose", {"stop": "sd", "threshold": 0.2}, ValueError,
     "threshold applies when stop='ratio', not when stop='sd'"),
    ("decompose", {"sd": 0.2}, ValueError, "sd applies when stop='sd', not when stop='ratio'"),
    ("decompose", {"preset": "libeemd", "min_extrema": 2}, ValueError,
     "min_extrema does not apply when modes is set, and preset='libeemd' sets modes=4; "
     "pass modes=None as well to let min_extrema end the decomposition"),
    ("decompose", {"preset": "libeemd", "max_modes": 3}, ValueError,
     "max_modes does not apply when modes is set, and preset='libeemd' sets modes=4; "
     "pass modes=None as well to let max_modes end the decomposition"),
    ("decompose", {"preset": "libeemd", "modes": 3, "max_modes": 3}, ValueError,
     "max_modes applies when modes is None, not when modes=3"),
    ("decompose", {"modes": 2, "max_modes": 5}, ValueError, "max_modes applies when modes is None, not when modes=2"),
    # Beyond 64 bits: refused, not wrapped round to another number.
    ("decompose", {"min_extrema": 2**63}, ValueError,
     "min_extrema must be an integer from -9223372036854775808 to 9223372036854775807, got 9223372036854775808"),
    ("decompose", {"min_extrema": -2**63 - 1}, ValueError,
     "min_extrema must be an integer from -9223372036854775808 to 9223372036854775807, got -9223372036854775809"),
    ("decompose", {"max_passes": 2**64 + 5}, ValueError, "max_passes must be an integer from 0 to 18446744073709551615, got 18446744073709551621"),
    ("decompose", {"max_passes": np.bool_(True)}, TypeError, "max_passes must be an integer, not bool_"),
    ("decompose", {"threshold": np.bool_(True)}, TypeError, "threshold must be a real number, not bool_"),
    ("decompose", {"stop": "rilling", "rilling": (0.5, 0.1, 0.05)}, ValueError,
     "rilling must be (theta1, theta2, alpha) with 0 <= theta1 <= theta2, both finite, and 0 <= alpha <= 1, got (0.5, 0.1, 0.05)"),
    ("decompose", {"stop": "rilling", "rilling": (0.05, 0.5)}, ValueError,
     "rilling must be (theta1, theta2, alpha), got 2 values"),
    ("decompose", {"stop": "rilling", "rilling": (0.05, 0.5, "a")}, TypeError,
     "rilling[2] must be a real number, not str"),
    ("decompose", {"stop": "s-number", "s_number": 0}, ValueError, "s_number must be at least 1, got 0"),
    ("decompose", {"stop": "sd", "sd": float("-inf")}, ValueError, "sd must be 0 or more, got -inf"),
    ("eemd", {"members": 2.5}, TypeError, "members must be an integer, not float"),
    ("eemd", {"max_modes": 3}, ValueError, "max_modes does not apply to eemd: its mode count is modes"),
    ("ceemdan", {"check_finite": False}, TypeError,
     "ceemdan() got an unexpected keyword argument 'check_finite'"),
    ("ceemdan", {"threshold": float("nan")}, ValueError, "threshold must be 0 or more, got nan"),
    ("eemd", {"ends": 1}, TypeError, "ends must be a string, not int"),
]


@pytest.mark.parametrize("function, keywords, exception, message", BAD, ids=[c[3] for c in BAD])
def test_bad_options_are_refused_by_name_before_any_work(function, keywords, exception, message):
    calls = []
    arguments = {"progress": lambda done, total: calls.append(done), **keywords}
    with pytest.raises(exception, match=re.escape(message)):
        getattr(emd_workbench, function)(SHORT, **arguments)
    assert calls == []


def test_a_call_that_does_not_fit_gets_pythons_own_errors():
    with pytest.raises(TypeError, match=re.escape("decompose() takes from 1 to 2 positional arguments but 3 were given")):
        emd_workbench.decompose(SHORT, None, 2)
    with pytest.raises(TypeError, match=re.escape("decompose() missing 1 required positional argument: 'y'")):
        emd_workbench.decompose(x=SHORT)
    with pytest.raises(TypeError, match=re.escape("eemd() got multiple values for argument 'y'")):
        emd_workbench.eemd(SHORT, y=SHORT)


@pytest.mark.parametrize("index, value, text", [(0, np.nan, "nan"), (17, np.inf, "inf"), (39, -np.inf, "-inf")])
def test_samples_that_are_not_finite_are_refused_naming_the_first(index, value, text):
    y = SHORT.copy()
    y[index] = value
    y[-1] = np.nan  # a later one is not named
    if index == 39:
        y[-1] = value
    message = f"y must be finite, but y[{index}] is {text}"
    for method in (emd_workbench.decompose, emd_workbench.eemd, emd_workbench.ceemdan):
        with pytest.raises(ValueError, match=re.escape(message)):
            method(y)
    # Passed through when asked: the NaN reaches every mode.
    result = emd_workbench.decompose(y, check_finite=False)
    assert result.modes.shape[0] > 0 and not np.isfinite(result.residue).all()


def test_decompose_reports_each_mode_on_the_calling_thread():
    calls = []
    result = emd_workbench.decompose(Y, X, progress=lambda done, total: calls.append(
        (done, total, threading.get_ident())))
    k = result.modes.shape[0]
    assert [c[0] for c in calls] == list(range(1, k + 1))
    assert {c[1] for c in calls} == {100}
    assert {c[2] for c in calls} == {threading.get_ident()}
    calls.clear()
    emd_workbench.decompose(Y, X, modes=5, progress=lambda done, total: calls.append(total))
    assert calls == [5] * 5


def test_decompose_progress_can_cancel_and_raise():
    calls = []

    def stop_after_two(done, total):
        calls.append(done)
        return done < 2

    with pytest.raises(emd_workbench.Cancelled):
        emd_workbench.decompose(Y, X, progress=stop_after_two)
    assert calls == [1, 2]

    class Failed(Exception):
        pass

    raised = Failed()

    def fail(done, total):
        raise raised

    with pytest.raises(Failed) as caught:
        emd_workbench.decompose(Y, X, progress=fail)
    assert caught.value is raised


# A decomposition that would take days: every mode sifts until its pass limit,
# which is far away. Ctrl-C must stop it between passes.
LONG_RUN = """
import numpy as np, emd_workbench
y = np.sin(np.arange(20000) * 0.3) + np.sin(np.arange(20000) * 0.011)
print("running", flush=True)
emd_workbench.decompose(y, threshold=0.0, max_passes=10**9)
"""


@pytest.mark.skipif(not hasattr(signal, "SIGINT"), reason="needs POSIX signals")
def test_ctrl_c_stops_decompose():
    assert stopped_by_ctrl_c(LONG_RUN), "Ctrl-C did not stop the decomposition"
