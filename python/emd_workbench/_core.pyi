# Types of the compiled part of emd_workbench; the docstrings are in the module.
from typing import Any, Callable, Dict, Iterator, List, Literal, NamedTuple, Optional, Sequence, Tuple, Union

import numpy as np
import numpy.typing as npt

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

_Preset = Literal["window", "libeemd"]
_Stop = Literal["ratio", "sd", "s-number", "fixed", "rilling"]
_Ends = Literal["pinned", "mirror", "extrapolate"]
_Spline = Literal["natural", "not-a-knot"]
_FlatStep = Literal["absolute", "relative"]
_Plateaus = Literal["sample", "centre"]

class Cancelled(RuntimeError): ...

# progress(done, total): return False to cancel; None or True to go on.
_Progress = Callable[[int, int], Optional[bool]]

# The defaults are the C++ engine's (emd::SiftOptions); only the chosen stop
# rule's parameter may be given.
def decompose(
    y: npt.ArrayLike,
    x: Optional[npt.ArrayLike] = None,
    *,
    preset: Optional[_Preset] = None,
    stop: _Stop = "ratio",
    threshold: float = 0.0015,
    sd: float = 0.2,
    s_number: int = 4,
    fixed_passes: int = 10,
    rilling: Tuple[float, float, float] = (0.05, 0.5, 0.05),
    max_passes: int = 101,
    min_extrema: int = 2,
    max_modes: int = 100,
    modes: Optional[int] = None,
    ends: _Ends = "mirror",
    spline: _Spline = "natural",
    flat_step: _FlatStep = "relative",
    plateaus: _Plateaus = "sample",
    check_finite: bool = True,
    progress: Optional[_Progress] = None,
) -> Decomposition: ...
def eemd(
    y: npt.ArrayLike,
    x: Optional[npt.ArrayLike] = None,
    *,
    members: int = 100,
    noise: float = 0.2,
    modes: Optional[int] = None,
    seed: int = 0,
    threads: int = 0,
    progress: Optional[_Progress] = None,
    preset: Optional[_Preset] = None,
    stop: _Stop = "ratio",
    threshold: float = 0.0015,
    sd: float = 0.2,
    s_number: int = 4,
    fixed_passes: int = 10,
    rilling: Tuple[float, float, float] = (0.05, 0.5, 0.05),
    max_passes: int = 101,
    min_extrema: int = 2,
    ends: _Ends = "mirror",
    spline: _Spline = "natural",
    flat_step: _FlatStep = "relative",
    plateaus: _Plateaus = "sample",
) -> Decomposition: ...
def ceemdan(
    y: npt.ArrayLike,
    x: Optional[npt.ArrayLike] = None,
    *,
    members: int = 100,
    noise: float = 0.2,
    modes: Optional[int] = None,
    seed: int = 0,
    threads: int = 0,
    progress: Optional[_Progress] = None,
    preset: Optional[_Preset] = None,
    stop: _Stop = "ratio",
    threshold: float = 0.0015,
    sd: float = 0.2,
    s_number: int = 4,
    fixed_passes: int = 10,
    rilling: Tuple[float, float, float] = (0.05, 0.5, 0.05),
    max_passes: int = 101,
    min_extrema: int = 2,
    ends: _Ends = "mirror",
    spline: _Spline = "natural",
    flat_step: _FlatStep = "relative",
    plateaus: _Plateaus = "sample",
) -> Decomposition: ...
# The compiled halves of decompose_many, eemd_many and ceemdan_many, which
# take the keywords of decompose, eemd and ceemdan.
def _decompose_many(
    signals: Sequence[npt.ArrayLike],
    x: Optional[npt.ArrayLike] = None,
    *,
    threads: int = 0,
    progress: Optional[_Progress] = None,
    **options: Any,
) -> Tuple[
    List[Decomposition],
    Optional[Tuple[npt.NDArray[np.float64], npt.NDArray[np.float64], npt.NDArray[np.int64]]],
]: ...
def _eemd_many(
    signals: Sequence[npt.ArrayLike],
    x: Optional[npt.ArrayLike] = None,
    *,
    threads: int = 0,
    progress: Optional[_Progress] = None,
    **options: Any,
) -> List[Decomposition]: ...
def _ceemdan_many(
    signals: Sequence[npt.ArrayLike],
    x: Optional[npt.ArrayLike] = None,
    *,
    threads: int = 0,
    progress: Optional[_Progress] = None,
    **options: Any,
) -> List[Decomposition]: ...
def default_mode_count(n: int) -> int: ...
def test_signal(
    components: Sequence[Sequence[float]] | npt.ArrayLike,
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
    method: _Method = "hilbert",
) -> Instantaneous: ...
def hilbert_huang(
    modes: _Modes,
    x: Optional[npt.ArrayLike] = None,
    *,
    frequencies: Optional[_Frequencies] = None,
    log: bool = False,
    power: Literal[1, 2] = 2,
    time_bins: Optional[Union[int, npt.ArrayLike]] = None,
    method: _Method = "hilbert",
    sparse: bool = False,
) -> HilbertHuangSpectrum: ...
def marginal_spectrum(
    modes: _Modes,
    x: Optional[npt.ArrayLike] = None,
    *,
    frequencies: Optional[_Frequencies] = None,
    log: bool = False,
    power: Literal[1, 2] = 2,
    time_bins: Optional[Union[int, npt.ArrayLike]] = None,
    method: _Method = "hilbert",
    sparse: bool = False,
) -> MarginalSpectrum: ...
