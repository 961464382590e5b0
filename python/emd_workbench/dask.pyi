# Types of emd_workbench.dask; the docstrings are in the module. Each takes
# the keywords of decompose, eemd, ceemdan, mask_sift, iterated_mask_sift or
# memd, with their defaults, but progress; threads is 1 for each block.
from typing import Optional, Tuple, Union

from dask.array.core import Array
import numpy.typing as npt

from ._core import (_AmplitudeScale, _Ends, _FlatStep, _FrequencySource, _Plateaus, _Preset, _Reals,
                    _Spline, _Stop)

# modes, residue, counts
_Lazy = Tuple[Array, Array, Array]

def decompose_array(
    array: Union[Array, npt.ArrayLike],
    x: Optional[npt.ArrayLike] = None,
    *,
    axis: int = -1,
    max_modes: Optional[int] = None,
    threads: int = 1,
    fs: Optional[float] = None,
    start: float = 0.0,
    preset: Optional[_Preset] = None,
    # <options sifting but max modes>
    stop: _Stop = "ratio",
    threshold: float = 0.0015,
    sd: float = 0.2,
    s_number: int = 4,
    fixed_passes: int = 10,
    rilling: Tuple[float, float, float] = (0.05, 0.5, 0.05),
    max_passes: int = 101,
    min_extrema: int = 2,
    residue_tolerance: float = 1e-13,
    modes: Optional[int] = None,
    ends: _Ends = "mirror",
    spline: _Spline = "natural",
    flat_step: _FlatStep = "relative",
    plateaus: _Plateaus = "sample",
    # </options sifting but max modes>
    check_finite: bool = True,
) -> _Lazy: ...
def eemd_array(
    array: Union[Array, npt.ArrayLike],
    x: Optional[npt.ArrayLike] = None,
    *,
    axis: int = -1,
    threads: int = 1,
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
) -> _Lazy: ...
def ceemdan_array(
    array: Union[Array, npt.ArrayLike],
    x: Optional[npt.ArrayLike] = None,
    *,
    axis: int = -1,
    threads: int = 1,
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
) -> _Lazy: ...
def mask_sift_array(
    array: Union[Array, npt.ArrayLike],
    x: Optional[npt.ArrayLike] = None,
    *,
    axis: int = -1,
    max_modes: Optional[int] = None,
    threads: int = 1,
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
    # <options sifting but max modes>
    stop: _Stop = "ratio",
    threshold: float = 0.0015,
    sd: float = 0.2,
    s_number: int = 4,
    fixed_passes: int = 10,
    rilling: Tuple[float, float, float] = (0.05, 0.5, 0.05),
    max_passes: int = 101,
    min_extrema: int = 2,
    residue_tolerance: float = 1e-13,
    modes: Optional[int] = None,
    ends: _Ends = "mirror",
    spline: _Spline = "natural",
    flat_step: _FlatStep = "relative",
    plateaus: _Plateaus = "sample",
    # </options sifting but max modes>
) -> _Lazy: ...
def iterated_mask_sift_array(
    array: Union[Array, npt.ArrayLike],
    x: Optional[npt.ArrayLike] = None,
    *,
    axis: int = -1,
    max_modes: Optional[int] = None,
    threads: int = 1,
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
    # <options sifting but max modes>
    stop: _Stop = "ratio",
    threshold: float = 0.0015,
    sd: float = 0.2,
    s_number: int = 4,
    fixed_passes: int = 10,
    rilling: Tuple[float, float, float] = (0.05, 0.5, 0.05),
    max_passes: int = 101,
    min_extrema: int = 2,
    residue_tolerance: float = 1e-13,
    modes: Optional[int] = None,
    ends: _Ends = "mirror",
    spline: _Spline = "natural",
    flat_step: _FlatStep = "relative",
    plateaus: _Plateaus = "sample",
    # </options sifting but max modes>
) -> _Lazy: ...

def memd_array(
    array: Union[Array, npt.ArrayLike],
    x: Optional[npt.ArrayLike] = None,
    *,
    axis: int = -1,
    channel_axis: int = -2,
    max_modes: Optional[int] = None,
    threads: int = 1,
    fs: Optional[float] = None,
    start: float = 0.0,
    # <options multivariate>
    directions: int = 64,
    noise_channels: int = 0,
    noise: float = 0.2,
    seed: int = 0,
    # </options multivariate>
    preset: Optional[_Preset] = None,
    # <options sifting but max modes>
    stop: _Stop = "ratio",
    threshold: float = 0.0015,
    sd: float = 0.2,
    s_number: int = 4,
    fixed_passes: int = 10,
    rilling: Tuple[float, float, float] = (0.05, 0.5, 0.05),
    max_passes: int = 101,
    min_extrema: int = 2,
    residue_tolerance: float = 1e-13,
    modes: Optional[int] = None,
    ends: _Ends = "mirror",
    spline: _Spline = "natural",
    flat_step: _FlatStep = "relative",
    plateaus: _Plateaus = "sample",
    # </options sifting but max modes>
) -> _Lazy: ...
