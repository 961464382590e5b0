#!/usr/bin/env bash
# Installs the Debian packages the project builds, runs and tests with.
# Quiet when everything is already there.
set -euo pipefail

# Every package whose CMake config the configure loads is listed by name:
# Debian's -dev packages do not always depend on what their configs load
# (qt6-charts-dev loads Qt6OpenGL's config without depending on it).
packages=(
  cmake g++ clang make
  libgtest-dev libbenchmark-dev libfftw3-dev
  qt6-base-dev qt6-charts-dev libqt6opengl6-dev libgl-dev qt6-svg-dev
  pkg-config libsndfile1-dev libmatio-dev
  fonts-dejavu-core
  xvfb xdotool openbox imagemagick x11-utils
  g++-aarch64-linux-gnu qemu-user
  python3 python3-dev python3-numpy pybind11-dev python3-pybind11
  python3-pytest python3-matplotlib python3-venv python3-pip python3-setuptools python3-wheel
  python3-build python3-dask python3-distributed mypy python3-mypy python3-tqdm
)

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
updated=false

install_missing() {
  local missing=() p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  if [ "$updated" = false ]; then
    $sudo apt-get update -qq
    updated=true
  fi
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

install_missing "${packages[@]}"

# The sanitizer and fuzzer runtimes must be those of the clang just installed,
# whichever version this Debian release ships.
clang_major=$(clang -dumpversion | cut -d. -f1)
install_missing "libclang-rt-${clang_major}-dev"
