#!/usr/bin/env bash
# Debian packages needed to build, run and test both programs.
set -euo pipefail
pkgs=(build-essential cmake qt6-base-dev qt6-base-dev-tools qt6-serialport-dev libgl-dev
      clang libclang-rt-14-dev xvfb xauth fonts-dejavu-core fonts-liberation poppler-utils)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
