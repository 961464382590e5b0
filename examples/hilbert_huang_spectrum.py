"""Draws the Hilbert-Huang spectrum of a chirp plus a tone into a PNG: the
signal is decomposed, the instantaneous frequency and amplitude of the modes
that hold the two oscillations are binned in time and frequency, and the
energy is shown on a log colour scale (time across, frequency up), with the
marginal spectrum beside it.

    python3 examples/hilbert_huang_spectrum.py [OUTPUT.png]

Writes hilbert-huang.png in the current directory unless told otherwise.
"""
import sys

import matplotlib

matplotlib.use("Agg")  # draws to a file, with or without a display
import matplotlib.pyplot as plt
import numpy as np
from matplotlib.colors import LogNorm

import emd_workbench

SAMPLE_RATE = 1000.0  # samples per second
DURATION = 4.0        # seconds
TONE = 5.5            # Hz, in the middle of a 1 Hz bin
CHIRP = (20.0, 80.0)  # Hz, from the start to the end


def signal():
    t = np.arange(int(SAMPLE_RATE * DURATION)) / SAMPLE_RATE
    rate = (CHIRP[1] - CHIRP[0]) / DURATION
    chirp = 0.8 * np.cos(2 * np.pi * (CHIRP[0] * t + 0.5 * rate * t ** 2))
    tone = np.sin(2 * np.pi * TONE * t)
    return t, chirp + tone


def main(output):
    t, y = signal()
    decomposition = emd_workbench.decompose(y, t)
    # The chirp and the tone are the first two modes. What the sifting takes
    # after them is the slow swing it leaves at the two ends of a record
    # with no slower oscillation in it: large, few-cycled and mutually
    # cancelling, it would swamp the picture below a few hertz.
    modes = decomposition.modes[:2]
    options = dict(frequencies=(0.0, 100.0, 100), time_bins=200, method="nht")
    result = emd_workbench.hilbert_huang(modes, t, **options)
    spectrum, time_edges, frequency_edges = result
    marginal = result.marginal  # summed in the same pass over the samples

    figure, (image, side) = plt.subplots(
        1, 2, sharey=True, figsize=(10, 4.5), gridspec_kw={"width_ratios": [4, 1]})
    shown = np.ma.masked_less_equal(spectrum, 0.0)  # empty cells stay blank
    mesh = image.pcolormesh(time_edges, frequency_edges, shown, shading="flat", cmap="viridis",
                            norm=LogNorm(vmin=shown.max() * 1e-4, vmax=shown.max()))
    image.set_xlabel("time (s)")
    image.set_ylabel("frequency (Hz)")
    image.set_title(f"Hilbert-Huang spectrum (modes 0 and 1 of {len(decomposition.modes)})")
    figure.suptitle(f"A {CHIRP[0]:g}-{CHIRP[1]:g} Hz chirp plus a {TONE:g} Hz tone, "
                    f"{DURATION:g} s at {SAMPLE_RATE:g} samples a second")
    figure.colorbar(mesh, ax=side, label="energy per cell")

    centres = (frequency_edges[:-1] + frequency_edges[1:]) / 2
    side.semilogx(np.maximum(marginal, 1e-12), centres, color="navy")
    side.set_xlim(marginal.max() * 1e-5, marginal.max() * 3)
    side.set_xlabel("marginal energy")
    side.set_title("marginal spectrum")
    figure.tight_layout()
    figure.savefig(output, dpi=100)
    print(f"{output}: {len(modes)} of {len(decomposition.modes)} modes, {result.kept} samples "
          f"in the spectrum, {sum(result.left_out)} left out")


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "hilbert-huang.png")
