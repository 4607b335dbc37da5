#!/usr/bin/env bash
# Sets up a Debian machine for the game, builds it with its data files, then plays or tests it.
#   scripts/setup.sh play   build and start the game
#   scripts/setup.sh test   build with warnings as errors and run the whole test suite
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
          xvfb xdotool tmux appstream desktop-file-utils)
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
    exec ctest --preset "$preset"
fi
# The game finds its game directory itself: ~/.local/share/rombix3, filled from build/data the
# first time, where the best scores are kept from one build to the next.
exec build/src/rombix3
