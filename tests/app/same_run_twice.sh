#!/bin/sh
# Runs the same input twice, each from a fresh data folder, and fails unless both runs recorded the
# same events (times included) and left the same save behind.
#   same_run_twice.sh TAPWALK WORK_DIR ARGS...   (ARGS: the command line of the run)
# SECOND_RUN_FLAGS, when set, go before ARGS on the second run only (e.g. --single-threaded).
set -eu
tapwalk=$1
work=$2
shift 2
rm -rf "$work"
for run in first second; do
    mkdir -p "$work/$run"
    flags=""
    if [ "$run" = second ]; then flags=${SECOND_RUN_FLAGS:-}; fi
    # shellcheck disable=SC2086 # the flags are words
    "$tapwalk" $flags --data-dir "$work/$run" "$@" > "$work/$run.out"
    "$tapwalk" --data-dir "$work/$run" events > "$work/$run.events"
done
if ! diff -u "$work/first.events" "$work/second.events"; then
    echo "error: the two runs recorded different events" >&2
    exit 1
fi
if ! cmp "$work/first/store.db" "$work/second/store.db"; then
    echo "error: the two runs left different saves" >&2
    exit 1
fi
echo "same events ($(wc -l < "$work/first.events") lines) and the same save"
