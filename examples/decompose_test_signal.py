"""Decomposes the desktop window's first test signal and draws the signal,
every mode and the residue stacked under one another, into a PNG.

    python3 examples/decompose_test_signal.py [OUTPUT.png]

Writes decomposition.png in the current directory unless told otherwise.
"""
import sys

import matplotlib

matplotlib.use("Agg")  # draws to a file, with or without a display
import matplotlib.pyplot as plt

import emd_workbench


def main(output):
    x, y = emd_workbench.test_signal(emd_workbench.DEFAULT_COMPONENTS, seed=1)
    modes, residue = emd_workbench.decompose(y, x)

    rows = [("signal", y, "tab:red")]
    rows += [(f"mode {k}", mode, "navy") for k, mode in enumerate(modes)]
    rows += [("residue", residue, "tab:green")]
    figure, axes = plt.subplots(len(rows), 1, sharex=True, figsize=(10, 1.1 * len(rows)))
    for axis, (label, values, colour) in zip(axes, rows):
        axis.plot(x, values, color=colour, linewidth=0.6)
        axis.set_ylabel(label, rotation=0, horizontalalignment="right", verticalalignment="center")
        axis.tick_params(labelsize=7)
        axis.margins(x=0)
    axes[0].set_title(f"The window's first test signal: {len(modes)} modes and the residue")
    axes[-1].set_xlabel("x")
    figure.tight_layout()
    figure.savefig(output, dpi=100)
    print(f"{output}: signal, {len(modes)} modes and the residue")


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "decomposition.png")
