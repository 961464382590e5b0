"""Imports emd_workbench, checks it was found under the directory given, and
decomposes the default test signal: the modes and the residue must add back
up to the signal. Exits non-zero otherwise.

    python import_check.py EXPECTED_DIR
"""
import os
import sys

import numpy as np

import emd_workbench

expected = os.path.realpath(sys.argv[1])
found = os.path.realpath(emd_workbench.__file__)
if os.path.commonpath([expected, found]) != expected:
    sys.exit(f"emd_workbench was imported from {found}, not from under {expected}")

x, y = emd_workbench.test_signal(emd_workbench.DEFAULT_COMPONENTS, seed=1)
modes, residue = emd_workbench.decompose(y, x)
error = np.max(np.abs(modes.sum(axis=0) + residue - y))
if modes.shape[0] == 0 or not error < 1e-9:
    sys.exit(f"{modes.shape[0]} modes; modes plus residue differ from the signal by {error}")
print(f"{found}: {modes.shape[0]} modes, modes plus residue within {error:.3g} of the signal")
