"""mask_sift and iterated_mask_sift: the engine's masked modes bit for bit,
two tones within an octave pulled apart, the masks' facts, bad input named,
results that pickle and give themselves again, batches and threads that
change no bit."""
import pickle
import signal

import numpy as np
import pytest

import emd_workbench
from conftest import SHORT_SIGNAL_RUN, bits, stopped_by_ctrl_c

FS = 1000
T = np.arange(3000) / FS
FAST = np.sin(2 * np.pi * 30 * T)
SLOW = np.sin(2 * np.pi * 20 * T + 0.4)
TONES = FAST + SLOW  # 20 Hz and 30 Hz: within an octave
INNER = slice(300, -300)  # away from the ends' errors


def relative_error(mode, tone):
    return np.sqrt(np.mean((mode[INNER] - tone[INNER]) ** 2) / np.mean(tone[INNER] ** 2))


def assert_same_bits(a, b):
    np.testing.assert_array_equal(bits(a.modes), bits(b.modes))
    np.testing.assert_array_equal(bits(a.residue), bits(b.residue))
    for field in a.masks._fields:
        np.testing.assert_array_equal(getattr(a.masks, field), getattr(b.masks, field))


@pytest.mark.parametrize("phases, amplitude, threads, frequencies", [
    (2, 2.0, 1, [45.0, 25.0]),
    (4, 2.0, 3, [45.0, 25.0]),
    (3, 0.5, 2, [80.0]),
])
def test_mask_sift_is_the_engines(cpp_methods, phases, amplitude, threads, frequencies):
    x = T * 1.0
    r = emd_workbench.mask_sift(TONES, x, frequencies=frequencies, amplitudes=amplitude,
                                amplitude_scale="absolute", phases=phases, threads=threads)
    cpp = cpp_methods.mask(x, TONES, phases, amplitude, threads, frequencies)
    np.testing.assert_array_equal(bits(r.modes), bits(cpp.modes))
    np.testing.assert_array_equal(bits(r.residue), bits(cpp.residue))
    facts = np.column_stack([r.masks.frequency, r.masks.amplitude, r.masks.mode_frequency])
    np.testing.assert_array_equal(bits(facts), bits(cpp.facts))
    assert np.isfinite(r.modes).all() and np.isfinite(r.residue).all()


@pytest.mark.parametrize("masks, factor, threads", [(2, 1.4, 1), (3, 1.0, 2)])
def test_iterated_mask_sift_is_the_engines(cpp_methods, masks, factor, threads):
    x = T * 1.0
    r = emd_workbench.iterated_mask_sift(TONES, x, masks=masks, frequency_factor=factor, threads=threads)
    cpp = cpp_methods.iterated(x, TONES, masks, factor, threads)
    np.testing.assert_array_equal(bits(r.modes), bits(cpp.modes))
    np.testing.assert_array_equal(bits(r.residue), bits(cpp.residue))
    facts = np.column_stack([r.masks.frequency, r.masks.amplitude, r.masks.mode_frequency])
    np.testing.assert_array_equal(bits(facts), bits(cpp.facts))


@pytest.mark.parametrize("method, keywords", [
    (emd_workbench.mask_sift, dict(frequencies=[45, 25], amplitudes=2, amplitude_scale="absolute")),
    (emd_workbench.mask_sift, dict(masks=2, frequency_factor=1.4)),
    (emd_workbench.iterated_mask_sift, dict(masks=2, frequency_factor=1.4)),
])
def test_masks_pull_apart_two_tones_that_decompose_mixes(method, keywords):
    plain = emd_workbench.decompose(TONES, fs=FS)
    assert min(relative_error(m, tone) for m in plain.modes for tone in (FAST, SLOW)) > 0.5
    r = method(TONES, fs=FS, **keywords)
    assert relative_error(r.modes[0], FAST) < 0.25
    assert relative_error(r.modes[1], SLOW) < 0.25
    # Each mask's mode has the frequency of its tone.
    np.testing.assert_allclose(r.masks.mode_frequency, [30, 20], rtol=0.02)


def test_the_masks_facts_are_one_entry_per_masked_mode():
    r = emd_workbench.iterated_mask_sift(TONES, fs=FS, masks=2, frequency_factor=1.4, max_iterations=3)
    assert isinstance(r, emd_workbench.Decomposition)
    assert isinstance(r.masks, emd_workbench.MaskFacts)
    assert [len(column) for column in r.masks] == [2] * 5
    assert r.masks.iterations.dtype == np.int64 and r.masks.passes.dtype == np.int64
    assert ((1 <= r.masks.iterations) & (r.masks.iterations <= 3)).all()
    assert r.ratios is None and r.passes is None
    np.testing.assert_allclose(r.modes.sum(axis=0) + r.residue, TONES, atol=1e-12)


MESSAGES = [
    (dict(frequencies=[10, -2]), ValueError, "frequencies[1] must be positive and finite, got -2.0"),
    (dict(frequencies=[10, 20, 30], amplitudes=[1, 2]), ValueError,
     "amplitudes must be one value or one per mask (3), got 2 values"),
    (dict(frequency_source="given"), ValueError,
     "frequencies must be given (at least one) with frequency_source='given', got none"),
    (dict(frequencies=[10], masks=2), ValueError,
     "masks must be none with frequency_source='given' (the frequencies give the count), got 2"),
    (dict(phases=1), ValueError, "phases must be at least 2, got 1"),
    (dict(masks=0), ValueError, "masks must be at least 1, got 0"),
    (dict(frequency_factor=0.0), ValueError, "frequency_factor must be positive and finite, got 0.0"),
    (dict(amplitudes=[float("nan")]), ValueError, "amplitudes[0] must be finite and 0 or more, got nan"),
    (dict(frequency_source="loud"), ValueError,
     "frequency_source must be 'given', 'zero-crossings' or 'mean-frequency', got 'loud'"),
    (dict(frequencies=["a"]), TypeError, "frequencies[0]"),
    (dict(amplitudes=None), TypeError, "amplitudes must be a real number or a sequence of them"),
    (dict(stop="sd", threshold=0.1), ValueError, "threshold applies when stop='ratio', not when stop='sd'"),
    (dict(colour=1), TypeError, "colour"),
]


@pytest.mark.parametrize("keywords, error, message", MESSAGES)
def test_bad_options_are_named(keywords, error, message):
    with pytest.raises(error, match=None) as raised:
        emd_workbench.mask_sift(TONES, **keywords)
    assert message in str(raised.value)


@pytest.mark.parametrize("keywords, message", [
    (dict(tolerance=float("nan")), "tolerance must be finite and 0 or more, got nan"),
    (dict(max_iterations=0), "max_iterations must be at least 1, got 0"),
])
def test_bad_iteration_options_are_named(keywords, message):
    with pytest.raises(ValueError) as raised:
        emd_workbench.iterated_mask_sift(TONES, **keywords)
    assert message in str(raised.value)


def test_signals_that_are_not_finite_or_too_short_are_refused():
    y = TONES.copy()
    y[7] = np.nan
    with pytest.raises(ValueError, match=r"y must be finite, but y\[7\] is nan"):
        emd_workbench.mask_sift(y)
    with pytest.raises(ValueError, match="at least 3 samples"):
        emd_workbench.mask_sift([1.0, 2.0])
    with pytest.raises(ValueError, match=r"signal 1: y must be finite"):
        emd_workbench.mask_sift_many([TONES, y])


@pytest.mark.parametrize("method", [emd_workbench.mask_sift, emd_workbench.iterated_mask_sift])
def test_results_pickle_and_their_options_give_them_again(method):
    r = method(TONES, fs=FS, masks=2, frequency_factor=1.4, preset="window")
    again = pickle.loads(pickle.dumps(r))
    assert isinstance(again, emd_workbench.MaskedDecomposition)
    assert again == r
    assert_same_bits(again, r)
    assert method(TONES, fs=FS, **r.options) == r
    other = method(TONES, fs=FS, masks=1, frequency_factor=1.4, preset="window")
    assert other != r


@pytest.mark.parametrize("many, single", [
    (emd_workbench.mask_sift_many, emd_workbench.mask_sift),
    (emd_workbench.iterated_mask_sift_many, emd_workbench.iterated_mask_sift),
])
def test_a_batch_is_each_signal_alone(many, single):
    rng = np.random.default_rng(2)
    Y = TONES + 0.1 * rng.standard_normal((3, TONES.size))
    results = many(Y, fs=FS, masks=2, frequency_factor=1.4, threads=2)
    assert results.shape == (3,)
    for y, r in zip(Y, results):
        assert_same_bits(r, single(y, fs=FS, masks=2, frequency_factor=1.4))
        assert r == single(y, fs=FS, masks=2, frequency_factor=1.4)
    # Signals of several lengths, in a list.
    ragged = many([Y[0], Y[1, :2000]], frequencies=[0.045], threads=1)
    assert ragged[1] == single(Y[1, :2000], frequencies=[0.045])


def test_threads_change_no_bit():
    one = emd_workbench.iterated_mask_sift(TONES, masks=2, frequency_factor=1.4, phases=5, threads=1)
    for threads in (2, 3, 8):
        assert_same_bits(one, emd_workbench.iterated_mask_sift(TONES, masks=2, frequency_factor=1.4,
                                                               phases=5, threads=threads))


def test_progress_counts_the_modes_and_can_cancel():
    seen = []
    emd_workbench.mask_sift(TONES, frequencies=[0.045], progress=lambda done, total: seen.append((done, total)))
    assert seen and seen[-1][0] >= 1 and all(total == 100 for _, total in seen)
    assert [d for d, _ in seen] == sorted(d for d, _ in seen)
    with pytest.raises(emd_workbench.Cancelled):
        emd_workbench.mask_sift(TONES, frequencies=[0.045], progress=lambda done, total: False)

    class Stop(Exception):
        pass

    def interrupt(done, total):
        raise Stop

    with pytest.raises(Stop):
        emd_workbench.iterated_mask_sift(TONES, progress=interrupt)


# Plain modes after a mask without end (min_extrema=-1, no residue test),
# and masks without end; given frequencies and absolute amplitudes need no
# first plain sifting, which the engine runs without a check.
@pytest.mark.skipif(not hasattr(signal, "SIGINT"), reason="needs POSIX signals")
@pytest.mark.parametrize("call", [
    "emd_workbench.mask_sift(y, frequencies=[0.2], amplitude_scale='absolute', min_extrema=-1, "
    "residue_tolerance=0.0, max_modes=2**40)",
    "emd_workbench.iterated_mask_sift(y, frequencies=[0.2] * 2**22, amplitude_scale='absolute', "
    "min_extrema=-1, residue_tolerance=0.0, max_modes=2**40)",
    "emd_workbench.mask_sift_many([y] * 2**22, frequencies=[0.2])",
])
def test_ctrl_c_stops_a_long_run(call):
    assert stopped_by_ctrl_c(SHORT_SIGNAL_RUN.format(call=call))
