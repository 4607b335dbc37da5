#!/usr/bin/env bash
# Sets up a Debian machine for the game, builds it with its data files, then plays or tests it.
#   scripts/setup.sh play   build and start the game
#   scripts/setup.sh test   build with warnings as errors and run the whole test suite, then
#                           again with AddressSanitizer and UndefinedBehaviorSanitizer, then
#                           run every fuzz target for a short while on its seed corpus
set -euo pipefail
cd "$(dirname "$0")/.."

mode=${1:-play}
case "$mode" in
    play) preset=default ;;
    test) preset=strict ;;
    *) echo "usage: scripts/setup.sh play|test" >&2; exit 2 ;;
esac

packages=(cmake g++ make pkg-config libsdl2-dev libpng-dev libgtest-dev libgmock-dev
          libbenchmark-dev libx11-dev
          # the tests in a real window, and the checks of the installed desktop files
          xvfb xdotool tmux appstream desktop-file-utils
          # the tests that make a system call fail
          strace
          # the Debian package (cpack -G DEB reads its programs' libraries with these)
          dpkg-dev file
          # the fuzz targets: clang with libFuzzer and the sanitizers' symbolizer
          clang-14 libclang-rt-14-dev llvm-14)
missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed" ||
        missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends \
        "${missing[@]}"
fi

cmake --preset "$preset"
cmake --build --preset "$preset" -j "$(nproc)"

if [ "$mode" = test ]; then
    ctest --preset "$preset"
    for extra in sanitize fuzz; do
        cmake --preset "$extra"
        cmake --build --preset "$extra" -j "$(nproc)"
        ctest --preset "$extra"
    done
    exit 0
fi
# The game finds its game directory itself: ~/.local/share/rombix3, filled from build/data the
# first time, where the best scores are kept from one build to the next.
exec build/src/rombix3
