#!/usr/bin/env bash
# Measures the desktop backend in a real window under Xvfb: how much of one core the program
# uses while it plays and while paused, and how long a key press takes to reach the screen.
#   scripts/measure-desktop.sh [probe|game] [SECONDS]
# probe: the window probe's loop shaped like the loop of play (tests/window_probe);
# game:  the game itself, from the title screen into level 1.
# The build folder is build/ unless BUILD says otherwise; VERBOSE=1 lists every key's time.
# Needs Xvfb and xdotool.
set -euo pipefail
cd "$(dirname "$0")/.."

target=${1:-probe}
seconds=${2:-10}
build=${BUILD:-build}
presses=20

for tool in Xvfb xdotool; do
    command -v "$tool" >/dev/null || { echo "measure-desktop: $tool is missing" >&2; exit 2; }
done

work=$(mktemp -d)
program=""
server=""
cleanup() {
    [ -n "$program" ] && kill "$program" 2>/dev/null
    [ -n "$server" ] && kill "$server" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# A display of our own: Xvfb writes the number it took once it is ready.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
server=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=":$(cat "$work/display")"
export ROMBIX3_FRAME_LOG="$work/frames.log"
export XDG_DATA_HOME="$work/data"

wait_for() {  # wait_for FILE TEXT: up to 10 s for TEXT to appear in FILE
    for _ in $(seq 200); do grep -q "$2" "$1" 2>/dev/null && return 0; sleep 0.05; done
    echo "measure-desktop: no '$2' in $1" >&2
    cat "$1" >&2
    exit 1
}

case "$target" in
    probe)
        "$build/tests/rombix3_window_probe" play >"$work/out" 2>&1 &
        program=$!
        wait_for "$work/out" ready
        ;;
    game)
        (cd "$work" && exec "$OLDPWD/$build/src/rombix3") >"$work/out" 2>&1 &
        program=$!
        wait_for "$work/frames.log" present
        sleep 4                       # the title screen
        xdotool key Return; sleep 2   # begin at level 1
        xdotool key Return; sleep 2   # the key that ends the intro
        ;;
    *) echo "usage: scripts/measure-desktop.sh [probe|game] [SECONDS]" >&2; exit 2 ;;
esac

# Key presses a while apart: the time each was sent, and the frame log of when pictures went
# out. xdotool's own start-up is counted in, so the figures are a little high.
start=$(wc -l <"$work/frames.log")
for i in $(seq "$presses"); do
    key=Right
    [ $((i % 2)) -eq 0 ] && key=Left
    echo "${EPOCHREALTIME/./} sent" >>"$work/sent.log"
    xdotool key "$key"
    sleep 0.3$((RANDOM % 10))
done
tail -n +"$((start + 1))" "$work/frames.log" | cat - "$work/sent.log" |
    sort -n >"$work/measured.log"

# The share of one core over an interval: user and system time from /proc.
cpu_ticks() { awk '{print $14 + $15}' "/proc/$program/stat"; }
share() {  # share WHAT TICKS SECONDS
    awk -v what="$1" -v t="$2" -v hz="$(getconf CLK_TCK)" -v s="$3" \
        'BEGIN { printf "CPU %s: %.1f%% of one core over %d s\n", what, 100 * t / hz / s, s }'
}
before=$(cpu_ticks)
sleep "$seconds"
share "while playing, no key held" $(($(cpu_ticks) - before)) "$seconds"
before=$(cpu_ticks)
xdotool keydown Right; sleep 2; xdotool keyup Right
share "while holding an arrow key" $(($(cpu_ticks) - before)) 2
sleep 0.5
xdotool key Pause; sleep 0.5     # the machine's pause: the program waits for a key
before=$(cpu_ticks)
sleep "$seconds"
share "while paused" $(($(cpu_ticks) - before)) "$seconds"
xdotool key space; sleep 0.5     # goes on, the key unseen by the program

# For each key: when the program got it (the frame log's "key" line after it was sent), and
# the first present after it that redrew the player's rows (93 to 116).
awk -v refresh="${REFRESH_MS:-16.7}" -v verbose="${VERBOSE:-}" '
    $2 == "sent" { sent[++keys] = $1; next }
    $2 == "key" && got < keys { arrived[++got] = $1; next }
    $2 == "present" && $3 <= 116 && $4 >= 93 {
        for (k = done + 1; k <= got; ++k) {
            lag = ($1 - sent[k]) / 1000; inside = ($1 - arrived[k]) / 1000
            sum += lag; sumInside += inside; n++
            if (lag > worst) worst = lag
            if (inside > worstInside) worstInside = inside
            if (verbose) printf "key %d: %.1f ms from sending, %.1f from arrival\n", k, lag, inside
        }
        done = got
    }
    END {
        if (n == 0) { print "no key reached the screen"; exit 1 }
        printf "Key press to screen over %d presses, from sending (xdotool included): ", n
        printf "mean %.1f ms, worst %.1f ms\n", sum / n, worst
        printf "Key press to screen, from its arrival in the program: "
        printf "mean %.1f ms, worst %.1f ms", sumInside / n, worstInside
        printf " (%.1f and %.1f refreshes of %.1f ms)\n", sumInside / n / refresh, \
            worstInside / refresh, refresh
    }' "$work/measured.log"
# The pacer's spacing: from one picture let go to the next.
awk '$2 == "release" { if (last) { gap = ($1 - last) / 1000; if (!min || gap < min) min = gap }
                        last = $1 }
     END { printf "Shortest time between two presents: %.1f ms\n", min }' "$work/frames.log"
