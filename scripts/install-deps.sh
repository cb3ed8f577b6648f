#!/usr/bin/env bash
# Installs the Debian packages the kit needs, only those that are missing: all of them, or with
# `run` only what make run needs (the compiler, CMake, ffmpeg for the samples, the JSON library of qorvdec and
# qorvlab, the TOML library of qorvlab's study files and gnuplot for its plots).
# Quiet when everything is there; works as root and through sudo otherwise.
set -euo pipefail

packages=(g++ cmake make ffmpeg nlohmann-json3-dev libtomlplusplus-dev gnuplot-nox)
if [ "${1:-}" != run ]; then
  packages+=(
    pkg-config
    libgtest-dev libgmock-dev libbenchmark-dev
    qt6-base-dev qt6-charts-dev libqt6opengl6-dev fonts-dejavu-core xvfb xdotool x11-apps
    clang libclang-rt-14-dev
    parallel rsync
    slurmctld slurmd slurm-client munge
  )
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1; then
  as_root=(sudo)
else
  echo "install-deps: missing packages (${missing[*]}) and neither root nor sudo" >&2
  exit 1
fi

echo "install-deps: installing ${missing[*]}"
"${as_root[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
