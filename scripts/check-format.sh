#!/bin/sh
# Every tracked C++ source as .clang-format lays it out, by the clang-format the set-up
# installs (another version lays some lines out otherwise). Run by the tests; to mend a file:
# clang-format-14 -i FILE.
set -eu
cd "$(dirname "$0")/.."
if ! command -v clang-format-14 >/dev/null; then
    echo "check-format: clang-format-14 is missing (scripts/setup.sh test installs it)" >&2
    exit 1
fi
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format-14 --dry-run --Werror
