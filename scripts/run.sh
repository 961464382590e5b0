#!/usr/bin/env bash
# Installs what is missing, builds the tool and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

# The same interpreter as the test command's, which shares this build tree.
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPython_EXECUTABLE=/usr/bin/python3
cmake --build build -j2 --target emd-workbench
exec build/ui/emd-workbench
