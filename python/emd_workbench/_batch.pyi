# Types of the batch functions; the docstrings are in the module. Each takes
# the keywords of decompose, eemd or ceemdan, with their defaults.
from typing import (Any, Callable, Iterable, List, NamedTuple, Optional, Sequence, SupportsIndex,
                    Tuple, Union, overload)

import numpy as np
import numpy.typing as npt

from ._core import (Decomposition, MaskedDecomposition, MultivariateDecomposition, _AmplitudeScale,
                    _Ends, _FlatStep, _FrequencySource, _Plateaus, _Preset, _Progress, _Reals, _Spline,
                    _Stop)

class Padded(NamedTuple):
    modes: npt.NDArray[np.float64]
    residues: npt.NDArray[np.float64]
    counts: npt.NDArray[np.int64]

class Decompositions(List[Decomposition]):
    shape: Tuple[int, ...]
    def __init__(self, decompositions: Iterable[Decomposition], shape: Sequence[int]) -> None: ...
    @overload
    def __getitem__(self, index: SupportsIndex) -> Decomposition: ...
    @overload
    def __getitem__(self, index: slice) -> List[Decomposition]: ...
    # The signal at this index of the batch's shape.
    @overload
    def __getitem__(self, index: Tuple[SupportsIndex, ...]) -> Decomposition: ...
    def padded(self) -> Padded: ...

def signal_names(
    shape: Sequence[int], origin: Optional[Sequence[int]] = None
) -> Optional[Callable[[int], str]]: ...
def signals_of(
    Y: Union[npt.ArrayLike, Sequence[npt.ArrayLike]], axis: int
) -> Tuple[List[Any], Tuple[int, ...]]: ...

# An array whose axis holds the samples, or a list of signals of any lengths.
_Signals = Union[npt.ArrayLike, Sequence[npt.ArrayLike]]

def decompose_many(
    Y: _Signals,
    x: Optional[npt.ArrayLike] = None,
    *,
    axis: int = -1,
    threads: int = 0,
    progress: Optional[_Progress] = None,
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
) -> Decompositions: ...
def eemd_many(
    Y: _Signals,
    x: Optional[npt.ArrayLike] = None,
    *,
    axis: int = -1,
    threads: int = 0,
    progress: Optional[_Progress] = None,
    fs: Optional[float] = None,
    start: float = 0.0,
    # <options ensemble>
    members: int = 100,
    noise: float = 0.2,
    modes: Optional[int] = None,
    seed: int = 0,
    # </options ensemble>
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
) -> Decompositions: ...
def ceemdan_many(
    Y: _Signals,
    x: Optional[npt.ArrayLike] = None,
    *,
    axis: int = -1,
    threads: int = 0,
    progress: Optional[_Progress] = None,
    fs: Optional[float] = None,
    start: float = 0.0,
    # <options ensemble>
    members: int = 100,
    noise: float = 0.2,
    modes: Optional[int] = None,
    seed: int = 0,
    # </options ensemble>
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
) -> Decompositions: ...
def mask_sift_many(
    Y: _Signals,
    x: Optional[npt.ArrayLike] = None,
    *,
    axis: int = -1,
    threads: int = 0,
    progress: Optional[_Progress] = None,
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
) -> Decompositions: ...
def iterated_mask_sift_many(
    Y: _Signals,
    x: Optional[npt.ArrayLike] = None,
    *,
    axis: int = -1,
    threads: int = 0,
    progress: Optional[_Progress] = None,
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
) -> Decompositions: ...
# Each signal as memd takes its Y.
def memd_many(
    Y: Union[npt.ArrayLike, Sequence[Any]],
    x: Optional[npt.ArrayLike] = None,
    *,
    channel_axis: int = 0,
    threads: int = 0,
    progress: Optional[_Progress] = None,
    fs: Optional[float] = None,
    start: float = 0.0,
    # <options multivariate>
    directions: int = 64,
    noise_channels: int = 0,
    noise: float = 0.2,
    seed: int = 0,
    # </options multivariate>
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
) -> List[MultivariateDecomposition]: ...
