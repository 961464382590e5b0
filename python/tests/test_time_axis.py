"""A sampling rate wherever a time axis is taken, datetime64 times as
seconds, and a ready progress bar."""
import sys

import numpy as np
import pytest

import emd_workbench
import emd_workbench.dask

FS = 360.0
START = 1.7e9
N = 1500
Y = np.sin(2 * np.pi * 50 * np.arange(N) / FS) + 0.5 * np.sin(2 * np.pi * 3 * np.arange(N) / FS)
X = START + np.arange(N) / FS


@pytest.mark.parametrize("function, keywords", [
    (emd_workbench.decompose, {}),
    (emd_workbench.eemd, {"members": 2, "modes": 3}),
    (emd_workbench.ceemdan, {"members": 2, "modes": 3}),
], ids=["decompose", "eemd", "ceemdan"])
def test_a_rate_and_a_start_are_the_abscissae_start_plus_i_over_fs(function, keywords):
    assert function(Y, fs=FS, start=START, **keywords) == function(Y, X, **keywords)


def test_the_batches_and_dask_take_a_rate_too():
    Y2 = np.stack([Y, -Y])
    by_rate = emd_workbench.decompose_many(Y2, fs=FS, start=START)
    assert list(by_rate) == list(emd_workbench.decompose_many(Y2, X))
    modes, _, counts = emd_workbench.dask.decompose_array(Y2, fs=FS, start=START)
    expected, _, _ = emd_workbench.dask.decompose_array(Y2, X)
    np.testing.assert_array_equal(modes.compute(), expected.compute())


def test_the_spectra_give_frequencies_in_hertz_for_a_rate_in_hertz():
    tone = np.cos(2 * np.pi * 50 * np.arange(2000) / 1000.0)
    r = emd_workbench.instantaneous(tone, fs=1000.0)
    assert np.allclose(r.frequency[100:-100], 50.0, rtol=1e-3)
    spectrum = emd_workbench.hilbert_huang(tone, fs=1000.0, frequencies=(0.0, 100.0, 10))
    assert spectrum.spectrum.sum(axis=1).argmax() == 5  # [50, 60) Hz


def test_datetime64_times_are_the_seconds_after_the_first():
    times = np.datetime64("2026-12-18T12:00:00") + (np.arange(N) * 1e9 / FS).astype("timedelta64[ns]")
    seconds = (times - times[0]).astype("timedelta64[ns]").astype(np.int64) / 1e9
    assert emd_workbench.decompose(Y, times) == emd_workbench.decompose(Y, seconds)


@pytest.mark.parametrize("keywords, message", [
    ({"x": X, "fs": FS}, "give x or fs, not both"),
    ({"start": 3.0}, "start applies with fs"),
    ({"fs": 0.0}, "fs must be a finite rate above 0, got 0.0"),
    ({"fs": float("nan")}, "fs must be a finite rate above 0, got nan"),
    ({"fs": FS, "start": float("inf")}, "start must be finite, got inf"),
])
def test_a_time_axis_given_twice_or_out_of_range_is_refused(keywords, message):
    for function in (emd_workbench.decompose, emd_workbench.instantaneous):
        with pytest.raises(ValueError, match=message):
            function(Y, **keywords)


def test_a_rate_needs_signals_of_one_length():
    with pytest.raises(ValueError, match="fs takes signals of one length"):
        emd_workbench.decompose_many([Y, Y[:100]], fs=FS)


def test_progress_true_shows_a_bar(capsys):
    emd_workbench.eemd(Y, members=3, progress=True)
    err = capsys.readouterr().err
    assert "eemd: members" in err and "3/3" in err


def test_progress_true_without_tqdm_writes_a_line(monkeypatch, capsys):
    monkeypatch.setitem(sys.modules, "tqdm", None)
    emd_workbench.decompose_many(np.stack([Y, Y]), progress=True)
    err = capsys.readouterr().err
    assert err.endswith("\rdecompose_many: signals: 2 of 2\n")
