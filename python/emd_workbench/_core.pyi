# Types of the compiled part of emd_workbench; the docstrings are in the module.
from typing import Any, Callable, Dict, Iterator, List, Literal, NamedTuple, Optional, Sequence, Tuple, Union

import numpy as np
import numpy.typing as npt

from ._diagnostics import Summary

__version__: str
# The (frequency, amplitude, phase jitter, amplitude jitter) of the seven
# components the desktop window opens with.
DEFAULT_COMPONENTS: Tuple[Tuple[float, float, float, float], ...]

class Decomposition:
    @property
    def modes(self) -> npt.NDArray[np.float64]: ...
    @property
    def residue(self) -> npt.NDArray[np.float64]: ...
    # None for eemd and ceemdan, whose modes are means over many siftings.
    @property
    def ratios(self) -> Optional[npt.NDArray[np.float64]]: ...
    @property
    def passes(self) -> Optional[npt.NDArray[np.int64]]: ...
    @property
    def reversals(self) -> Optional[npt.NDArray[np.int64]]: ...
    @property
    def residue_reversals(self) -> Optional[int]: ...
    # The keywords that made it: the same call with them gives it again.
    @property
    def options(self) -> Dict[str, Any]: ...
    def __iter__(self) -> Iterator[npt.NDArray[np.float64]]: ...
    def __eq__(self, other: object) -> bool: ...
    def __getstate__(self) -> Tuple[Any, ...]: ...
    def __setstate__(self, state: Tuple[Any, ...]) -> None: ...
    # A table of the modes (emd_workbench.Summary states each column).
    def summary(
        self, x: Optional[npt.ArrayLike] = None, *, fs: Optional[float] = None, start: Optional[float] = None
    ) -> Summary: ...

_Preset = Literal["window", "libeemd"]
# <options choices>
_Stop = Literal["ratio", "sd", "s-number", "fixed", "rilling"]
_Ends = Literal["pinned", "mirror", "extrapolate"]
_Spline = Literal["natural", "not-a-knot"]
_FlatStep = Literal["absolute", "relative"]
_Plateaus = Literal["sample", "centre"]
# </options choices>

class Cancelled(RuntimeError): ...

# progress(done, total): return False to cancel; None or True to go on. Or
# True, for a ready progress bar.
_Progress = Union[bool, Callable[[int, int], Optional[bool]]]

# The defaults are the C++ engine's (emd::SiftOptions); only the chosen stop
# rule's parameter may be given.
def decompose(
    y: npt.ArrayLike,
    x: Optional[npt.ArrayLike] = None,
    *,
    fs: Optional[float] = None,
    start: float = 0.0,
    preset: Optional[_Preset] = None,
    # <options sifting>
    stop: _Stop = "ratio",
    threshold: float = 0.0015,
    sd: float = 0.2,
    s_number: int = 4,
    fixed_passes: int = 10,
    rilling: Tuple[float, float, float] = (0.05, 0.5, 0.05),
    max_passes: int = 101,
    min_extrema: int = 2,
    max_modes: int = 100,
    residue_tolerance: float = 1e-13,
    modes: Optional[int] = None,
    ends: _Ends = "mirror",
    spline: _Spline = "natural",
    flat_step: _FlatStep = "relative",
    plateaus: _Plateaus = "sample",
    # </options sifting>
    check_finite: bool = True,
    progress: Optional[_Progress] = None,
) -> Decomposition: ...
def eemd(
    y: npt.ArrayLike,
    x: Optional[npt.ArrayLike] = None,
    *,
    fs: Optional[float] = None,
    start: float = 0.0,
    # <options ensemble>
    members: int = 100,
    noise: float = 0.2,
    modes: Optional[int] = None,
    seed: int = 0,
    # </options ensemble>
    threads: int = 0,
    progress: Optional[_Progress] = None,
    preset: Optional[_Preset] = None,
    # <options ensemble sifting>
    stop: _Stop = "ratio",
    threshold: float = 0.0015,
    sd: float = 0.2,
    s_number: int = 4,
    fixed_passes: int = 10,
    rilling: Tuple[float, float, float] = (0.05, 0.5, 0.05),
    max_passes: int = 101,
    min_extrema: int = 2,
    residue_tolerance: float = 1e-13,
    ends: _Ends = "mirror",
    spline: _Spline = "natural",
    flat_step: _FlatStep = "relative",
    plateaus: _Plateaus = "sample",
    # </options ensemble sifting>
) -> Decomposition: ...
def ceemdan(
    y: npt.ArrayLike,
    x: Optional[npt.ArrayLike] = None,
    *,
    fs: Optional[float] = None,
    start: float = 0.0,
    # <options ensemble>
    members: int = 100,
    noise: float = 0.2,
    modes: Optional[int] = None,
    seed: int = 0,
    # </options ensemble>
    threads: int = 0,
    progress: Optional[_Progress] = None,
    preset: Optional[_Preset] = None,
    # <options ensemble sifting>
    stop: _Stop = "ratio",
    threshold: float = 0.0015,
    sd: float = 0.2,
    s_number: int = 4,
    fixed_passes: int = 10,
    rilling: Tuple[float, float, float] = (0.05, 0.5, 0.05),
    max_passes: int = 101,
    min_extrema: int = 2,
    residue_tolerance: float = 1e-13,
    ends: _Ends = "mirror",
    spline: _Spline = "natural",
    flat_step: _FlatStep = "relative",
    plateaus: _Plateaus = "sample",
    # </options ensemble sifting>
) -> Decomposition: ...
# <options masking choices>
_FrequencySource = Literal["given", "zero-crossings", "mean-frequency"]
_AmplitudeScale = Literal["absolute", "signal", "mode"]
# </options masking choices>

# One entry per masked mode, each an array.
class MaskFacts(NamedTuple):
    frequency: npt.NDArray[np.float64]
    amplitude: npt.NDArray[np.float64]
    iterations: npt.NDArray[np.int64]
    passes: npt.NDArray[np.int64]
    mode_frequency: npt.NDArray[np.float64]

class MaskedDecomposition(Decomposition):
    @property
    def masks(self) -> MaskFacts: ...

class MultivariateDecomposition:
    # (modes, channels, n) float64, or (modes, n) complex128 for a complex signal.
    @property
    def modes(self) -> npt.NDArray[Any]: ...
    # (channels, n) float64, or (n,) complex128.
    @property
    def residue(self) -> npt.NDArray[Any]: ...
    @property
    def ratios(self) -> npt.NDArray[np.float64]: ...
    @property
    def passes(self) -> npt.NDArray[np.int64]: ...
    @property
    def reversals(self) -> npt.NDArray[np.int64]: ...
    @property
    def options(self) -> Dict[str, Any]: ...
    def __iter__(self) -> Iterator[npt.NDArray[Any]]: ...
    def __eq__(self, other: object) -> bool: ...
    def __getstate__(self) -> Tuple[Any, ...]: ...
    def __setstate__(self, state: Tuple[Any, ...]) -> None: ...

# One value for every mask, or one per mask.
_Reals = Union[float, Sequence[float], npt.NDArray[np.floating[Any]]]

def mask_sift(
    y: npt.ArrayLike,
    x: Optional[npt.ArrayLike] = None,
    *,
    fs: Optional[float] = None,
    start: float = 0.0,
    frequencies: Optional[_Reals] = None,
    amplitudes: _Reals = 1.6,
    # <options masking>
    frequency_source: _FrequencySource = "mean-frequency",
    frequency_factor: float = 1.0,
    masks: Optional[int] = None,
    amplitude_scale: _AmplitudeScale = "mode",
    phases: int = 2,
    # </options masking>
    threads: int = 0,
    progress: Optional[_Progress] = None,
    preset: Optional[_Preset] = None,
    # <options sifting>
    stop: _Stop = "ratio",
    threshold: float = 0.0015,
    sd: float = 0.2,
    s_number: int = 4,
    fixed_passes: int = 10,
    rilling: Tuple[float, float, float] = (0.05, 0.5, 0.05),
    max_passes: int = 101,
    min_extrema: int = 2,
    max_modes: int = 100,
    residue_tolerance: float = 1e-13,
    modes: Optional[int] = None,
    ends: _Ends = "mirror",
    spline: _Spline = "natural",
    flat_step: _FlatStep = "relative",
    plateaus: _Plateaus = "sample",
    # </options sifting>
) -> MaskedDecomposition: ...
def iterated_mask_sift(
    y: npt.ArrayLike,
    x: Optional[npt.ArrayLike] = None,
    *,
    fs: Optional[float] = None,
    start: float = 0.0,
    frequencies: Optional[_Reals] = None,
    amplitudes: _Reals = 1.6,
    # <options masking>
    frequency_source: _FrequencySource = "mean-frequency",
    frequency_factor: float = 1.0,
    masks: Optional[int] = None,
    amplitude_scale: _AmplitudeScale = "mode",
    phases: int = 2,
    # </options masking>
    # <options iterated masking>
    tolerance: float = 0.01,
    max_iterations: int = 15,
    # </options iterated masking>
    threads: int = 0,
    progress: Optional[_Progress] = None,
    preset: Optional[_Preset] = None,
    # <options sifting>
    stop: _Stop = "ratio",
    threshold: float = 0.0015,
    sd: float = 0.2,
    s_number: int = 4,
    fixed_passes: int = 10,
    rilling: Tuple[float, float, float] = (0.05, 0.5, 0.05),
    max_passes: int = 101,
    min_extrema: int = 2,
    max_modes: int = 100,
    residue_tolerance: float = 1e-13,
    modes: Optional[int] = None,
    ends: _Ends = "mirror",
    spline: _Spline = "natural",
    flat_step: _FlatStep = "relative",
    plateaus: _Plateaus = "sample",
    # </options sifting>
) -> MaskedDecomposition: ...
# Channels along channel_axis, a list of channels, one channel, or a complex signal.
def memd(
    Y: Union[npt.ArrayLike, Sequence[npt.ArrayLike]],
    x: Optional[npt.ArrayLike] = None,
    *,
    channel_axis: int = 0,
    fs: Optional[float] = None,
    start: float = 0.0,
    # <options multivariate>
    directions: int = 64,
    noise_channels: int = 0,
    noise: float = 0.2,
    seed: int = 0,
    # </options multivariate>
    threads: int = 0,
    progress: Optional[_Progress] = None,
    preset: Optional[_Preset] = None,
    # <options sifting>
    stop: _Stop = "ratio",
    threshold: float = 0.0015,
    sd: float = 0.2,
    s_number: int = 4,
    fixed_passes: int = 10,
    rilling: Tuple[float, float, float] = (0.05, 0.5, 0.05),
    max_passes: int = 101,
    min_extrema: int = 2,
    max_modes: int = 100,
    residue_tolerance: float = 1e-13,
    modes: Optional[int] = None,
    ends: _Ends = "mirror",
    spline: _Spline = "natural",
    flat_step: _FlatStep = "relative",
    plateaus: _Plateaus = "sample",
    # </options sifting>
) -> MultivariateDecomposition: ...
# The compiled halves of decompose_many, eemd_many and ceemdan_many, which
# take the keywords of decompose, eemd and ceemdan; signal_names(i) names
# signal i in messages.
_SignalNames = Optional[Callable[[int], str]]

def _decompose_many(
    signals: Sequence[npt.ArrayLike],
    x: Optional[npt.ArrayLike] = None,
    *,
    signal_names: _SignalNames = None,
    threads: int = 0,
    progress: Optional[_Progress] = None,
    check_finite: bool = True,
    **options: Any,
) -> Tuple[
    List[Decomposition],
    Optional[Tuple[npt.NDArray[np.float64], npt.NDArray[np.float64], npt.NDArray[np.int64]]],
]: ...
def _decompose_padded(
    signals: npt.ArrayLike,
    x: Optional[npt.ArrayLike],
    rows: int,
    *,
    signal_names: _SignalNames = None,
    threads: int = 0,
    progress: Optional[_Progress] = None,
    check_finite: bool = True,
    **options: Any,
) -> Tuple[npt.NDArray[np.float64], npt.NDArray[np.float64], npt.NDArray[np.int64]]: ...
def _eemd_many(
    signals: Sequence[npt.ArrayLike],
    x: Optional[npt.ArrayLike] = None,
    *,
    signal_names: _SignalNames = None,
    threads: int = 0,
    progress: Optional[_Progress] = None,
    **options: Any,
) -> List[Decomposition]: ...
def _ceemdan_many(
    signals: Sequence[npt.ArrayLike],
    x: Optional[npt.ArrayLike] = None,
    *,
    signal_names: _SignalNames = None,
    threads: int = 0,
    progress: Optional[_Progress] = None,
    **options: Any,
) -> List[Decomposition]: ...
def _mask_sift_many(
    signals: Sequence[npt.ArrayLike],
    x: Optional[npt.ArrayLike] = None,
    *,
    signal_names: _SignalNames = None,
    threads: int = 0,
    progress: Optional[_Progress] = None,
    **options: Any,
) -> List[MaskedDecomposition]: ...
def _iterated_mask_sift_many(
    signals: Sequence[npt.ArrayLike],
    x: Optional[npt.ArrayLike] = None,
    *,
    signal_names: _SignalNames = None,
    threads: int = 0,
    progress: Optional[_Progress] = None,
    **options: Any,
) -> List[MaskedDecomposition]: ...
def _memd_many(
    signals: Sequence[Any],
    x: Optional[npt.ArrayLike] = None,
    *,
    channel_axis: int = 0,
    signal_names: _SignalNames = None,
    threads: int = 0,
    progress: Optional[_Progress] = None,
    **options: Any,
) -> List[MultivariateDecomposition]: ...
# The options of a batch of one length, checked and resolved before the batch
# is decomposed elsewhere.
def _checked_options(
    function: str, method: Literal["decompose", "eemd", "ceemdan"], samples: int,
    x: Optional[npt.ArrayLike], **keywords: Any
) -> Dict[str, Any]: ...
def default_mode_count(n: int) -> int: ...
def test_signal(
    components: Union[Sequence[Sequence[float]], npt.ArrayLike],
    n: int = 2000,
    *,
    seed: Optional[int] = None,
) -> Tuple[npt.NDArray[np.float64], npt.NDArray[np.float64]]: ...

# Decomposition, or any array of modes: one-dimensional for one mode, one mode
# a row for several.
_Modes = Union[Decomposition, npt.ArrayLike]
_Method = Literal["hilbert", "nht", "quadrature"]
# (low, high, count), a limit None for its default; or the bin edges.
_Frequencies = Union[Tuple[Optional[float], Optional[float], Optional[int]], npt.ArrayLike]

class Instantaneous(NamedTuple):
    amplitude: npt.NDArray[np.float64]
    phase: npt.NDArray[np.float64]
    frequency: npt.NDArray[np.float64]

class LeftOut(NamedTuple):
    not_finite: int
    negative: int
    outside_frequencies: int
    outside_time: int

class SparseSpectrum(NamedTuple):
    frequency_bin: npt.NDArray[np.int64]
    time_bin: npt.NDArray[np.int64]
    value: npt.NDArray[np.float64]
    shape: Tuple[int, int]

# Named tuples with counts (and the spectrum's marginal) besides their fields.
class HilbertHuangSpectrum(
    Tuple[Union[npt.NDArray[np.float64], SparseSpectrum], npt.NDArray[np.float64], npt.NDArray[np.float64]]
):
    @property
    def spectrum(self) -> Union[npt.NDArray[np.float64], SparseSpectrum]: ...
    @property
    def time_edges(self) -> npt.NDArray[np.float64]: ...
    @property
    def frequency_edges(self) -> npt.NDArray[np.float64]: ...
    kept: int
    left_out: LeftOut
    marginal: npt.NDArray[np.float64]

class MarginalSpectrum(Tuple[npt.NDArray[np.float64], npt.NDArray[np.float64]]):
    @property
    def values(self) -> npt.NDArray[np.float64]: ...
    @property
    def frequency_edges(self) -> npt.NDArray[np.float64]: ...
    kept: int
    left_out: LeftOut

def instantaneous(
    modes: _Modes,
    x: Optional[npt.ArrayLike] = None,
    *,
    fs: Optional[float] = None,
    start: float = 0.0,
    method: _Method = "hilbert",
    threads: int = 0,
) -> Instantaneous: ...
def hilbert_huang(
    modes: _Modes,
    x: Optional[npt.ArrayLike] = None,
    *,
    fs: Optional[float] = None,
    start: float = 0.0,
    frequencies: Optional[_Frequencies] = None,
    log: bool = False,
    power: Literal[1, 2] = 2,
    time_bins: Optional[Union[int, npt.ArrayLike]] = None,
    method: _Method = "hilbert",
    sparse: bool = False,
    threads: int = 0,
) -> HilbertHuangSpectrum: ...
def marginal_spectrum(
    modes: _Modes,
    x: Optional[npt.ArrayLike] = None,
    *,
    fs: Optional[float] = None,
    start: float = 0.0,
    frequencies: Optional[_Frequencies] = None,
    log: bool = False,
    power: Literal[1, 2] = 2,
    time_bins: Optional[Union[int, npt.ArrayLike]] = None,
    method: _Method = "hilbert",
    sparse: bool = False,
    threads: int = 0,
) -> MarginalSpectrum: ...

# The compiled halves of Decomposition.summary, orthogonality and
# significance (emd_workbench/_diagnostics.py): emd::Diagnose as columns,
# emd::OrthogonalityIndex, emd::WhiteNoiseSignificance and its BandAt.
def _diagnose(
    modes: npt.ArrayLike,
    residue: npt.ArrayLike,
    x: Optional[npt.ArrayLike] = None,
    options: Dict[str, Any] = {},
    instantaneous: bool = True,
    envelopes: bool = True,
) -> Dict[str, npt.NDArray[Any]]: ...
def _orthogonality(
    components: npt.ArrayLike, residue: Optional[npt.ArrayLike] = None
) -> Tuple[float, npt.NDArray[np.float64]]: ...
# (energy, mean_period, lower, upper, significant, expected, samples,
# quantile, noise_constant, reference_period)
def _significance(modes: npt.ArrayLike, level: float, options: Dict[str, Any] = {}) -> Tuple[Any, ...]: ...
def _white_noise_band(
    periods: npt.ArrayLike, samples: int, quantile: float, noise_constant: float, reference_period: float
) -> Tuple[npt.NDArray[np.float64], npt.NDArray[np.float64], npt.NDArray[np.float64]]: ...
