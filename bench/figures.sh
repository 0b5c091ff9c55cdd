#!/bin/sh
# Start time, replay speed and resident memory of the game, each the median of a few runs from a fresh
# data folder:   bench/figures.sh [BUILD_DIR]   (default: build)
#   start    headless, process start to the first frame of the main scene (and out again)
#   replay   `tapwalk play` of the 900-frame level 0 winning replay, with its speed against real time
#            (the frames played up to the win over the wall time)
#   headless resident memory of a headless run of 600 frames
#   window   (under xvfb-run when there is no display) first frame of the window, and its resident
#            memory over 120 frames against an empty SDL window with the same renderer
set -eu
build=${1:-build}
root=$(cd "$(dirname "$0")/.." && pwd)
game="$build/tapwalk"
[ -x "$game" ] || game=$(find "$build" -name tapwalk -type f | head -n 1)
replay="$root/content/replays/level0_win.json"
runs=5

# median of the numbers on stdin
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# milliseconds and kilobytes of one run: "wall rss"
measure() {
    data=$(mktemp -d)
    out=$(mktemp)
    t0=$(date +%s%N)
    /usr/bin/time -f "%M" -o "$out" "$@" --data-dir "$data" >/dev/null 2>&1 || true
    t1=$(date +%s%N)
    echo "$(((t1 - t0) / 1000000)) $(tail -n 1 "$out")"
    rm -rf "$data" "$out"
}

series() {  # field runs command...
    field=$1; shift
    i=0
    while [ $i -lt $runs ]; do measure "$@" | cut -d' ' -f"$field"; i=$((i + 1)); done | median
}

start=$(series 1 "$game" --headless --scene Main --frames 1)
play=$(series 1 "$game" play --level 0 --replay "$replay" --expect win)
length=$(sed -n 's/.*"frames": *\([0-9]*\).*/\1/p' "$replay" | head -n 1)
data=$(mktemp -d)
frames=$("$game" --data-dir "$data" play --level 0 --replay "$replay" --expect win 2>/dev/null |
    sed -n 's/.* at frame \([0-9]*\).*/\1/p')
rm -rf "$data"
rss=$(series 2 "$game" --headless --frames 600)
echo "start to the main scene's first frame: $start ms"
echo "replay of $length frames, won at frame $frames: $play ms, $((frames * 1000 / 60 / play)) x real time"
echo "headless resident memory: $((rss / 1024)) MB"

if [ -z "${DISPLAY:-}" ]; then
    if ! command -v Xvfb >/dev/null; then echo "window: no display and no Xvfb"; exit 0; fi
    display=":$((90 + $$ % 800))"
    Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb=$!
    trap 'kill $xvfb 2>/dev/null' EXIT
    export DISPLAY="$display"
    sleep 1
fi
first=$(series 1 "$game" --frames 1)
window=$(series 2 "$game" --frames 120)
empty=$(series 2 "$build/bench/empty_window")
echo "window first frame (with opening and closing): $first ms"
echo "window resident memory: $((window / 1024)) MB, empty SDL window $((empty / 1024)) MB, difference $(((window - empty) / 1024)) MB"
