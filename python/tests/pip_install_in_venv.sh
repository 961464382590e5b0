#!/usr/bin/env bash
# What a user does with a clone, offline: a fresh virtual environment that
# sees the system's packages (numpy, pybind11, setuptools), then
# `pip install --no-build-isolation .`, then import and decompose; then the
# module's tests again against what pip built, which is compiled by its own
# CMake run and must still give the engine's results bit for bit.
#
#   pip_install_in_venv.sh PYTHON SOURCE_DIR WORK_DIR IMPORT_CHECK
# with the environment the module's tests need (EMD_DECOMPOSE_FILE, ...).
set -euo pipefail
python=$1 source_dir=$2 work_dir=$3 check=$4

rm -rf "$work_dir"
"$python" -m venv --system-site-packages "$work_dir/env"
# pip builds in the source tree; its scratch files go to the work directory.
EMD_PYTHON_BUILD_DIR="$work_dir/build" \
  "$work_dir/env/bin/python" -m pip install --no-build-isolation --no-index \
  --disable-pip-version-check --quiet "$source_dir"
cd "$work_dir"
unset PYTHONPATH
export PYTHONDONTWRITEBYTECODE=1
"$work_dir/env/bin/python" "$check" "$work_dir/env"
"$work_dir/env/bin/python" -m pytest -q -p no:cacheprovider "$(dirname "$check")"
