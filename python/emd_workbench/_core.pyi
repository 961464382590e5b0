# Types of the compiled part of emd_workbench; the docstrings are in the module.
from typing import Iterator, Optional, Sequence, Tuple

import numpy as np
import numpy.typing as npt

class Decomposition:
    @property
    def modes(self) -> npt.NDArray[np.float64]: ...
    @property
    def residue(self) -> npt.NDArray[np.float64]: ...
    @property
    def ratios(self) -> npt.NDArray[np.float64]: ...
    @property
    def reversals(self) -> npt.NDArray[np.int32]: ...
    @property
    def residue_reversals(self) -> int: ...
    def __iter__(self) -> Iterator[npt.NDArray[np.float64]]: ...

def decompose(
    y: npt.ArrayLike,
    x: Optional[npt.ArrayLike] = None,
    *,
    min_extrema: int = 2,
    threshold: float = 0.0015,
) -> Decomposition: ...
def test_signal(
    components: Sequence[Sequence[float]] | npt.ArrayLike,
    n: int = 2000,
    *,
    seed: Optional[int] = None,
) -> Tuple[npt.NDArray[np.float64], npt.NDArray[np.float64]]: ...
