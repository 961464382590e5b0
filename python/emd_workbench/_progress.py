"""What progress=True shows: a bar of how far a long call has come, tqdm's
where tqdm is installed (Debian's python3-tqdm), else one line of text on
standard error that is written over as the count goes up."""
import sys
from typing import Any, Optional


class _TextBar:
    def __init__(self, description: str, total: int) -> None:
        self.description = description
        self.total = total

    def show(self, done: int, total: int) -> None:
        self.total = total
        sys.stderr.write(f"\r{self.description}: {done} of {total}")
        sys.stderr.flush()

    def close(self) -> None:
        sys.stderr.write("\n")
        sys.stderr.flush()


class _TqdmBar:
    def __init__(self, tqdm: Any, description: str, total: int) -> None:
        self.bar = tqdm(total=total, desc=description, leave=True)

    def show(self, done: int, total: int) -> None:
        self.bar.total = total
        self.bar.update(done - self.bar.n)

    def close(self) -> None:
        self.bar.close()


class ProgressBar:
    """A progress callback, ``bar(done, total)``, that draws and never
    cancels; the bar is finished when the count reaches the total, or when
    the call that made it is over (the run may end short of the most it
    could take)."""

    def __init__(self, description: str) -> None:
        self.description = description
        self._bar: Optional[Any] = None

    def __call__(self, done: int, total: int) -> bool:
        if self._bar is None:
            self._bar = self._new(total)
        self._bar.show(done, total)
        if done >= total:
            self.close()
        return True

    def _new(self, total: int) -> Any:
        try:
            from tqdm import tqdm
        except ImportError:
            return _TextBar(self.description, total)
        return _TqdmBar(tqdm, self.description, total)

    def close(self) -> None:
        if self._bar is not None:
            self._bar.close()
            self._bar = None

    def __del__(self) -> None:
        self.close()
