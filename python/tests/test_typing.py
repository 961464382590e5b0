"""Type checkers see the functions as they are: mypy --strict, reading the
package's stubs, finds a misspelt keyword and a value of the wrong type in
every face (single signals, batches, spectra, masked sifting, MEMD, Dask), and nothing wrong in a
correct program, whose every result it knows the type of."""
import os
import re
import subprocess
import sys
import textwrap

import pytest

import emd_workbench

WRONG = """\
    import numpy as np
    import emd_workbench
    import emd_workbench.dask

    y = np.sin(np.arange(500) / 7.0)
    emd_workbench.decompose(y, stop="bogus", tresh=0.1, threshold="0.1")
    emd_workbench.eemd(y, members="10")
    emd_workbench.decompose_many(np.array([y, y]), tresh=0.1)
    emd_workbench.ceemdan_many([y, y], threads=1.5)
    emd_workbench.hilbert_huang(y, rate=1000.0)
    emd_workbench.instantaneous(y, method="hilbrt")
    emd_workbench.dask.decompose_array(np.array([y, y]), max_mode=3)
    emd_workbench.dask.eemd_array(np.array([y, y]), noise="0.2")
    emd_workbench.mask_sift(y, frequencies="10", phase=2)
    emd_workbench.memd(np.array([y, y]), directions=1.5)
    emd_workbench.iterated_mask_sift_many([y, y], tolerence=0.1)
"""

# The keyword each line from the sixth on is faulted for, and what mypy says.
FAULTS = [
    ["stop", "tresh", "threshold"],
    ["members"],
    ["tresh"],
    ["threads"],
    ["rate"],
    ["method"],
    ["max_mode"],
    ["noise"],
    ["frequencies", "phase"],
    ["directions"],
    ["tolerence"],
]

RIGHT = """\
    import numpy as np
    import emd_workbench
    import emd_workbench.dask

    x, y = emd_workbench.test_signal(emd_workbench.DEFAULT_COMPONENTS, 1000, seed=1)
    result = emd_workbench.decompose(y, x, stop="sd", sd=0.3, ends="extrapolate")
    again = emd_workbench.decompose(y, x, **result.options)
    reveal_type(result)
    reveal_type(result.modes)
    reveal_type(emd_workbench.eemd(y, members=4, threads=1))
    reveal_type(emd_workbench.ceemdan(y, x, members=4, modes=3))
    batch = emd_workbench.decompose_many(np.array([[y, -y], [y, 2 * y]]), preset="window")
    reveal_type(batch)
    reveal_type(batch[1, 0])
    reveal_type(batch.padded().modes)
    reveal_type(emd_workbench.eemd_many([y, y[:500]], members=2))
    reveal_type(emd_workbench.instantaneous(result, x, method="nht", threads=2).frequency)
    reveal_type(emd_workbench.hilbert_huang(result, x, time_bins=20, sparse=True).spectrum)
    reveal_type(emd_workbench.marginal_spectrum(result.modes[:2], x, log=True))
    masked = emd_workbench.mask_sift(y, x, frequencies=[40.0, 20.0], amplitude_scale="signal")
    reveal_type(masked)
    reveal_type(masked.masks.frequency)
    reveal_type(emd_workbench.iterated_mask_sift_many([y, y], masks=2)[0])
    reveal_type(emd_workbench.memd(np.array([y, y]), directions=8))
    reveal_type(emd_workbench.memd_many([np.array([y, y])], threads=2)[0].passes)
    reveal_type(emd_workbench.dask.decompose_array(np.array([y, y]), modes=4))
    reveal_type(emd_workbench.dask.ceemdan_array(np.array([y, y]), members=2))
"""


def mypy(tmp_path, source):
    """mypy --strict's report on the program, as (line, message) pairs."""
    script = tmp_path / "program.py"
    script.write_text(textwrap.dedent(source))
    environment = dict(os.environ)
    root = os.path.dirname(os.path.dirname(os.path.abspath(emd_workbench.__file__)))
    # An installed package is found through the interpreter's own site; a
    # package in a build tree, through MYPYPATH.
    if os.path.basename(root) not in ("site-packages", "dist-packages"):
        environment["MYPYPATH"] = root
    finished = subprocess.run(
        [sys.executable, "-m", "mypy", "--strict", "--python-executable", sys.executable,
         "--cache-dir", str(tmp_path.parent / "mypy-cache"), "--no-error-summary",
         "--show-absolute-path", str(script)],
        capture_output=True, text=True, env=environment, cwd=tmp_path)
    report = []
    for line in finished.stdout.splitlines():
        match = re.match(r"(.*?):(\d+): (error|note): (.*)", line)
        assert match, line
        if match.group(1) != str(script):
            # Notes may point into the stubs; no error may be there.
            assert match.group(3) == "note", line
            continue
        report.append((int(match.group(2)), match.group(3), match.group(4)))
    assert finished.returncode == (1 if any(kind == "error" for _, kind, _ in report) else 0), \
        finished.stderr
    return report


def test_a_misspelt_keyword_and_a_value_of_the_wrong_type_are_errors(tmp_path):
    report = mypy(tmp_path, WRONG)
    for line, keywords in enumerate(FAULTS, start=6):
        errors = [message for at, kind, message in report if at == line and kind == "error"]
        for keyword in keywords:
            assert any(f'"{keyword}"' in message for message in errors), (line, keyword, errors)
    assert all(6 <= at < 6 + len(FAULTS) for at, _, _ in report), report


def test_a_correct_program_has_no_error_and_every_result_its_type(tmp_path):
    report = mypy(tmp_path, RIGHT)
    assert [r for r in report if r[1] == "error"] == []
    revealed = [message for _, kind, message in report if kind == "note"]
    assert len(revealed) == RIGHT.count("reveal_type(")
    # numpy's arrays are Any in their shape only.
    for message in revealed:
        assert message.replace("ndarray[Any,", "ndarray[").count("Any") == 0, message
    assert revealed[0] == 'Revealed type is "emd_workbench._core.Decomposition"'
    assert revealed[4] == 'Revealed type is "emd_workbench._batch.Decompositions"'
    assert revealed[5] == 'Revealed type is "emd_workbench._core.Decomposition"'
    assert "dask.array.core.Array" in revealed[-1]
