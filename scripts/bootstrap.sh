#!/usr/bin/env bash
# Installs the Debian packages Kerbside needs; a no-op when all of them are present.
#
#   scripts/bootstrap.sh play   what building and playing the game needs (the default)
#   scripts/bootstrap.sh test   that, and what the tests, benchmarks and fuzzers need
#
# Package names are Debian's unversioned ones (clang, libclang-rt-dev), so the script works
# on every current Debian release.
set -euo pipefail

purpose=${1:-play}

play_packages=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libsdl2-image-dev
  libbox2d-dev nlohmann-json3-dev libsimdjson-dev libsqlite3-dev
  fonts-dejavu-core fontconfig libfontconfig-dev
)
# GoogleTest, Google Benchmark, clang with its sanitizer and libFuzzer runtime, clang-format
# for the format check, GNU time for the memory figures, file (cpack's Debian generator
# reads the programs' dependencies with it), the validators of the desktop entry and the
# metainfo, and gettext's tools for the message catalogues (scripts/update-translations.sh
# and their check).
test_packages=(
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  clang libclang-rt-dev clang-format time file
  desktop-file-utils appstream gettext
)

case $purpose in
play) packages=("${play_packages[@]}") ;;
test) packages=("${play_packages[@]}" "${test_packages[@]}") ;;
*)
  echo "usage: scripts/bootstrap.sh [play|test]" >&2
  exit 2
  ;;
esac

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null; then
    echo "These Debian packages are missing: ${missing[*]}" >&2
    echo "Installing them needs root, and sudo is not installed. As root, run:" >&2
    echo "  apt-get update && apt-get install --no-install-recommends ${missing[*]}" >&2
    echo "then run this command again." >&2
    exit 1
  fi
  sudo_cmd=(sudo)
fi

echo "Installing: ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
