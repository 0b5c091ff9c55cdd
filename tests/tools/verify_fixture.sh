#!/bin/sh
# tapwalk verify on a content folder that is the game's own but for its replays: level 0 has one
# replay that wins as its name says and one that claims a loss it never reaches; level 1 has none.
set -u
tapwalk=$1 content=$2 replays=$3 work=$4
rm -rf "$work" && mkdir -p "$work/content" || exit 1
for entry in "$content"/*; do
  [ "$(basename "$entry")" = replays ] || ln -s "$entry" "$work/content/"
done
ln -s "$replays" "$work/content/replays"

out=$("$tapwalk" --content "$work/content" verify --levels 0-1 --jobs 3)
status=$?
echo "$out"
fail() { echo "FAILED: $1"; exit 1; }
[ "$status" -eq 1 ] || fail "exit status $status, expected 1"
echo "$out" | grep -Eq '^0 +level0_win\.json +win +win +[0-9]+ +ok$' || fail "the winning replay passes"
echo "$out" | grep -Eq '^0 +level0_lose_idle\.json +lose +still running +120 +FAILED$' || fail "the false loss fails"
echo "$out" | grep -Eq '^0 +\(no input\) +not win +still running +[0-9]+ +ok$' || fail "no input on level 0 passes"
echo "$out" | grep -Eq '^1 +\(no replays\) ' || fail "level 1 is listed as having no replays"
echo "$out" | grep -Eq '^1 +\(no input\) +not win +[a-z ]+ +[0-9]+ +ok$' || fail "no input on level 1 passes"
echo "$out" | grep -Eq "level 0 level0_lose_idle\.json: expected lose, got still running after 120 frames; hero" || fail "the failure says what happened"
echo "$out" | tail -n 1 | grep -qx '3 passed, 1 failed' || fail "the last line counts 3 passed, 1 failed"
