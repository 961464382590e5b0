#!/usr/bin/env bash
# What a user does offline, in a fresh virtual environment that sees the
# system's packages (numpy, pybind11, setuptools): pip installs the module
# with --no-build-isolation from a source distribution built from the tree,
# then imports it. pip compiles the module from the sdist alone, so a source
# file the sdist leaves out breaks the build; what it builds runs its own
# CMake build and must still give the engine's results bit for bit, so the
# module's tests run again against it; the installed package's version and
# licence must be the project's. One compile serves all of it: the sdist's
# is the stricter one, as it sees only what the sdist holds.
#
#   install_in_venv.sh PYTHON SOURCE_DIR WORK_DIR IMPORT_CHECK
# with the environment the module's tests need (EMD_DECOMPOSE_FILE, ...).
set -euo pipefail
python=$1 source_dir=$2 work_dir=$3 check=$4

rm -rf "$work_dir"
mkdir -p "$work_dir"
EMD_PYTHON_BUILD_DIR="$work_dir/sdist-build" \
  "$python" -m build --sdist --no-isolation --outdir "$work_dir/dist" "$source_dir"
package=$(ls "$work_dir"/dist/emd_workbench-*.tar.gz)

"$python" -m venv --system-site-packages "$work_dir/env"
# pip's scratch files go to the work directory, not the source tree.
EMD_PYTHON_BUILD_DIR="$work_dir/build" \
  "$work_dir/env/bin/python" -m pip install --no-build-isolation --no-index \
  --disable-pip-version-check --quiet "$package"
cd "$work_dir"
unset PYTHONPATH
export PYTHONDONTWRITEBYTECODE=1
"$work_dir/env/bin/python" "$check" "$work_dir/env"
"$work_dir/env/bin/python" - <<'PY'
from importlib.metadata import metadata, version
import emd_workbench
assert version("emd_workbench") == emd_workbench.__version__, (
    version("emd_workbench"), emd_workbench.__version__)
assert metadata("emd_workbench")["License"] == "GPL-3.0-or-later"
print("installed from the sdist:", emd_workbench.__version__)
PY
"$work_dir/env/bin/python" -m pytest -q -p no:cacheprovider "$(dirname "$check")"
