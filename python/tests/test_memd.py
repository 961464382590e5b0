"""memd and memd_many: the engine's multivariate and bivariate modes bit for
bit, a tone the channels share in one mode of each, a complex signal as its
two parts, bad input named, results that pickle and give themselves again,
batches and threads that change no bit."""
import pickle
import signal

import numpy as np
import pytest

import emd_workbench
from conftest import SHORT_SIGNAL_RUN, bits, stopped_by_ctrl_c

FS = 1000
T = np.arange(2000) / FS
SHARED = np.sin(2 * np.pi * 40 * T)
Y = np.stack([SHARED + np.sin(2 * np.pi * 3 * T), 0.5 * SHARED + 0.3 * np.sin(2 * np.pi * 7 * T + 1)])
INNER = slice(200, -200)


def relative_error(mode, tone):
    return np.sqrt(np.mean((mode[INNER] - tone[INNER]) ** 2) / np.mean(tone[INNER] ** 2))


def parts(a):
    """A result's modes and residue as float64 channels: a complex one's real
    and imaginary parts as channels 0 and 1."""
    if np.iscomplexobj(a.modes):
        return (np.stack([a.modes.real, a.modes.imag], axis=1),
                np.stack([a.residue.real, a.residue.imag]))
    return a.modes, a.residue


def assert_same_bits(a, b):
    for u, v in zip(parts(a), parts(b)):
        np.testing.assert_array_equal(bits(u), bits(v))
    np.testing.assert_array_equal(bits(a.ratios), bits(b.ratios))
    np.testing.assert_array_equal(a.passes, b.passes)


@pytest.mark.parametrize("method, directions, threads", [
    ("memd", 16, 1), ("memd", 24, 3), ("bivariate", 8, 2), ("bivariate", 64, 0)])
def test_memd_is_the_engines(cpp_methods, method, directions, threads):
    x = T * 1.0
    Yin = Y if method == "memd" else Y[0] + 1j * Y[1]
    r = emd_workbench.memd(Yin, x, directions=directions, threads=threads)
    cpp = getattr(cpp_methods, method)(x, Y[0], Y[1], directions, threads)
    modes, residue = parts(r)
    np.testing.assert_array_equal(bits(modes), bits(cpp.modes))
    np.testing.assert_array_equal(bits(residue), bits(cpp.residue.reshape(2, -1)))
    np.testing.assert_array_equal(bits(r.ratios), bits(cpp.facts))
    assert np.isfinite(modes).all() and np.isfinite(residue).all()


def test_a_shared_tone_is_one_mode_of_every_channel():
    r = emd_workbench.memd(Y, fs=FS, directions=16)
    assert r.modes.shape[1:] == (2, T.size) and r.residue.shape == (2, T.size)
    where = [int(np.argmin([relative_error(r.modes[k, c], SHARED * scale)
                            for k in range(r.modes.shape[0])]))
             for c, scale in ((0, 1.0), (1, 0.5))]
    assert where[0] == where[1]
    assert relative_error(r.modes[where[0], 1], 0.5 * SHARED) < 0.05
    np.testing.assert_allclose(r.modes.sum(axis=0) + r.residue, Y, atol=1e-12)


def test_every_form_of_the_channels_is_the_same_signal():
    r = emd_workbench.memd(Y, directions=16)
    assert emd_workbench.memd(Y.T, channel_axis=1, directions=16) == r
    assert emd_workbench.memd(list(Y), directions=16) == r
    assert emd_workbench.memd(np.asfortranarray(Y), directions=16) == r
    z = emd_workbench.memd(Y[0] + 1j * Y[1], directions=16)
    assert z.modes.dtype == np.complex128 and z.residue.shape == (T.size,)
    np.testing.assert_array_equal(bits(z.modes.real), bits(r.modes[:, 0]))
    np.testing.assert_array_equal(bits(z.modes.imag), bits(r.modes[:, 1]))


MESSAGES = [
    ([Y[0], Y[1, :-1]], {}, ValueError, "channels[1] must have 2000 samples, as channels[0] has, not 1999"),
    (np.vstack([Y, Y[:1]]), dict(directions=2), ValueError,
     "directions must be at least the channels (3, noise channels included) and 2, got 2"),
    (Y, dict(directions=3, noise_channels=2), ValueError,
     "directions must be at least the channels (4, noise channels included) and 2, got 3"),
    (np.where(np.arange(T.size) == 5, np.inf, Y), {}, ValueError, "must be finite"),
    (Y[0] + 1j * np.where(np.arange(T.size) == 3, np.nan, Y[1]), {}, ValueError,
     "Y must be finite, but Y[3] is"),
    (Y, dict(ends="extrapolate"), ValueError, "ends must be pinned or mirror for multivariate sifting"),
    (Y, dict(noise=-1.0), ValueError, "noise must be finite and 0 or more, got -1.0"),
    (Y[None], {}, ValueError, "of shape (1, 2, 2000)"),
    (np.stack([Y[0] + 0j, Y[1] + 0j]), {}, ValueError, "one-dimensional when complex"),
    (Y, dict(channel_axis=2), ValueError, "channel_axis"),
    (Y.astype(str), {}, TypeError, "Y[0]"),
    (Y, dict(directions=2.5), TypeError, "directions"),
    (Y, dict(preset="libeemd"), ValueError, "ends must be pinned or mirror"),
]


@pytest.mark.parametrize("channels, keywords, error, message", MESSAGES)
def test_bad_input_is_named(channels, keywords, error, message):
    with pytest.raises(error) as raised:
        emd_workbench.memd(channels, **keywords)
    assert message in str(raised.value)


def test_results_pickle_and_their_options_give_them_again():
    for channels in (Y, Y[0] + 1j * Y[1]):
        r = emd_workbench.memd(channels, fs=FS, directions=8, noise_channels=1, seed=3, stop="fixed")
        again = pickle.loads(pickle.dumps(r))
        assert isinstance(again, emd_workbench.MultivariateDecomposition)
        assert again == r
        assert_same_bits(again, r)
        assert emd_workbench.memd(channels, fs=FS, **r.options) == r
        assert emd_workbench.memd(channels, fs=FS, directions=8, noise_channels=1, seed=4, stop="fixed") != r


def test_a_batch_is_each_signal_alone_and_threads_change_no_bit():
    rng = np.random.default_rng(5)
    signals = [Y + 0.05 * rng.standard_normal(Y.shape), Y[0] + 1j * Y[1], np.vstack([Y, Y[:1] ** 2])[:, :1500]]
    for threads in (1, 3):
        results = emd_workbench.memd_many(signals, directions=16, threads=threads)
        assert len(results) == 3
        for channels, r in zip(signals, results):
            alone = emd_workbench.memd(channels, directions=16, threads=threads)
            assert r == alone
            assert_same_bits(r, emd_workbench.memd(channels, directions=16, threads=1))
    with pytest.raises(ValueError, match=r"signal 1: directions must be at least the channels \(3"):
        emd_workbench.memd_many([Y, np.vstack([Y, Y[:1]])], directions=2)


def test_progress_counts_and_can_cancel():
    seen = []
    emd_workbench.memd(Y, directions=8, progress=lambda done, total: seen.append((done, total)))
    assert seen and all(total == 100 for _, total in seen)
    with pytest.raises(emd_workbench.Cancelled):
        emd_workbench.memd(Y, directions=8, progress=lambda done, total: False)
    with pytest.raises(emd_workbench.Cancelled):
        emd_workbench.memd_many([Y, Y], directions=8, progress=lambda done, total: False)


# Passes without end, and signals without end.
@pytest.mark.skipif(not hasattr(signal, "SIGINT"), reason="needs POSIX signals")
@pytest.mark.parametrize("call", [
    "emd_workbench.memd(np.stack([y, y[::-1]]), directions=4, stop='fixed', fixed_passes=2**40, "
    "max_passes=2**40)",
    "emd_workbench.memd(y + 1j * y[::-1], directions=64, stop='fixed', fixed_passes=2**40, max_passes=2**40)",
    "emd_workbench.memd_many([np.stack([y, y[::-1]])] * 2**20, directions=4)",
])
def test_ctrl_c_stops_a_long_run(call):
    assert stopped_by_ctrl_c(SHORT_SIGNAL_RUN.format(call=call))
