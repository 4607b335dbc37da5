#!/usr/bin/env bash
# Sets up a Debian machine for the game, builds it with its data files, then plays or tests it.
#   scripts/setup.sh play   build and start the game
#   scripts/setup.sh test   build with warnings as errors and run the whole test suite, then
#                           again with AddressSanitizer and UndefinedBehaviorSanitizer, then
#                           run every fuzz target for a short while on its seed corpus, then
#                           build the web page and test it in Chromium
#   scripts/setup.sh web    build the web page (build-web/web/) and serve it on 127.0.0.1
set -euo pipefail
cd "$(dirname "$0")/.."

mode=${1:-play}
case "$mode" in
    play) preset=default ;;
    test) preset=strict ;;
    web) preset=web ;;
    *) echo "usage: scripts/setup.sh play|test|web" >&2; exit 2 ;;
esac

packages=(cmake g++ make pkg-config libsdl2-dev libpng-dev libgtest-dev libgmock-dev
          libbenchmark-dev libx11-dev
          # the tests in a real window (with fonts for a message box), and the checks of the
          # installed desktop files
          xvfb xfonts-base xdotool tmux appstream desktop-file-utils
          # the tests that make a system call fail
          strace
          # the layout check of the sources
          clang-format-14
          # the Debian package (cpack -G DEB reads its programs' libraries with these)
          dpkg-dev file
          # the fuzz targets: clang with libFuzzer and the sanitizers' symbolizer
          clang-14 libclang-rt-14-dev llvm-14
          # the web page: Emscripten and Node.js to build it, Chromium to test it in
          emscripten nodejs chromium)
# npm comes with some builds of Node.js; Debian's own is a package of its own.
command -v npm >/dev/null || packages+=(npm)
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

# Debian's Emscripten finds its JavaScript tools only there.
export NODE_PATH=/usr/share/nodejs

cmake --preset "$preset"
cmake --build --preset "$preset" -j "$(nproc)"

if [ "$mode" = web ]; then
    exec node scripts/serve-web.mjs build-web/web "${PORT:-8080}"
fi
if [ "$mode" = test ]; then
    ctest --preset "$preset"
    for extra in sanitize fuzz; do
        cmake --preset "$extra"
        cmake --build --preset "$extra" -j "$(nproc)"
        ctest --preset "$extra"
    done
    # The web page, in Debian's Chromium driven by playwright-core (its version pinned in
    # tests/web/package-lock.json; it never downloads a browser).
    cmake --preset web
    cmake --build --preset web -j "$(nproc)"
    if [ ! -x /usr/bin/chromium ]; then
        echo "The web page's tests need Debian's chromium (/usr/bin/chromium)." >&2
        exit 1
    fi
    if ! (cd tests/web && npm ci --no-audit --no-fund --loglevel=error); then
        echo "The web page's tests need playwright-core from the npm registry." >&2
        exit 1
    fi
    node tests/web/run_tests.mjs build-web/web build-strict/src/rombix3
    exit 0
fi
# The game finds its game directory itself: ~/.local/share/rombix3, filled from build/data the
# first time, where the best scores are kept from one build to the next.
exec build/src/rombix3
