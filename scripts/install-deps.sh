#!/usr/bin/env bash
# Installs the Debian packages the project builds, runs and tests with.
# Quiet when everything is already there.
set -euo pipefail

packages=(
  cmake g++ clang libclang-rt-14-dev make
  libgtest-dev libbenchmark-dev
  qt6-base-dev qt6-charts-dev libgl-dev
  fonts-dejavu-core
  xvfb xdotool openbox imagemagick x11-utils
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
