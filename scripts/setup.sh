#!/usr/bin/env bash
# Installs the Debian packages batkit needs to build, test and demo.
# Idempotent: installs only what is missing. Runs apt-get as root (or via sudo).
set -euo pipefail

packages=(
  g++ cmake make pkg-config          # toolchain
  libasound2-dev                     # the sound kit (ALSA, and through it PipeWire/PulseAudio)
  libncurses-dev ncurses-bin         # tests: our terminfo reader checked against libtinfo; tic builds a fixture
  dpkg-dev                           # the Debian package (dpkg-shlibdeps finds its dependencies)
  nlohmann-json3-dev                 # run reports
  libgtest-dev libgmock-dev          # unit tests
  libbenchmark-dev                   # benchmarks
  libvterm-dev                       # the console host's inner terminal; tests replay output through it
  tmux python3                       # real-terminal tests
  strace                             # counts a wait's poll() calls in a real-terminal test
  clang libclang-rt-14-dev           # fuzz targets (libFuzzer)
  bash dash zsh fish                 # shell integration tests
  hyperfine                          # whole-program timings
  libpng-dev zlib1g-dev              # batkit png writes PNG files, reads gzip-compressed fonts
  console-data                       # the 8x16 VGA console font batkit png draws with
)

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
