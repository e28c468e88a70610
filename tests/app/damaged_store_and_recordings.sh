#!/usr/bin/env bash
# One flipped byte in a valid settings database, and a settings.db that links to itself, used to
# abort every start (exit 134 from the recorder, an uncaught filesystem error); a recording with a
# field of the wrong type or nesting a hundred thousand deep aborted the player. Each start now
# survives, and each such recording is refused with exit 2 and a message that names the fault.
set -eu
rubble=$1
script=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "$*"; exit 1; }

echo '{"cmd":"store_set","key":"Name","type":"string","value":"marker-text-to-flip"}' |
  "$rubble" --headless --data-dir "$dir/data" --script - >/dev/null 2>&1 || fail "could not write the value"
offset=$(grep -obUa "marker-text-to-flip" "$dir/data/settings.db" | head -1 | cut -d: -f1)
[ -n "$offset" ] || fail "the value is not in the database"
printf '\xff' | dd of="$dir/data/settings.db" bs=1 seek=$((offset + 7)) conv=notrunc status=none
"$rubble" --headless --data-dir "$dir/data" --frames 30 >/dev/null 2>"$dir/err" || fail "a flipped byte stopped the start: $(tail -3 "$dir/err")"
grep -q 'skipped the value of "Name".*not valid UTF-8 text' "$dir/err" || fail "the skipped value was not logged: $(cat "$dir/err")"
[ ! -e "$dir/data/settings.db.corrupt-1" ] || fail "a database with one bad value was moved aside"
out=$("$rubble" --headless --replay "$dir/data/last-run.replay" 2>"$dir/replay_err") || fail "its recording does not play: $out $(cat "$dir/replay_err")"

mkdir -p "$dir/loop"
ln -s settings.db "$dir/loop/settings.db"
"$rubble" --headless --data-dir "$dir/loop" --frames 5 >/dev/null 2>"$dir/loop_err" || fail "a looping link stopped the start: $(tail -3 "$dir/loop_err")"
[ -L "$dir/loop/settings.db.corrupt-1" ] && [ -f "$dir/loop/settings.db" ] && [ ! -L "$dir/loop/settings.db" ] ||
  fail "the looping link was not moved aside: $(ls -l "$dir/loop")"

# The wall clock is recorded: claiming a daily reward (its end time is the clock's reading plus a
# day) and a clock moved on by a day replay a second or more later, cut off by a kill or not.
"$rubble" --headless --data-dir "$dir/daily" --record "$dir/daily.replay" --script "$script" >"$dir/daily_out" 2>&1 ||
  fail "the daily reward script failed: $(tail -3 "$dir/daily_out")"
grep -q '"key":"Days","ok":true,"type":"int","value":2' "$dir/daily_out" || fail "day 2 did not open: $(tail -3 "$dir/daily_out")"
grep -q '"wc":' "$dir/daily.replay" || fail "no wall clock readings recorded"
sleep 1.1
sed '$d' "$dir/daily.replay" >"$dir/daily_cut.replay"
for f in daily daily_cut; do
  out=$("$rubble" --headless --replay "$dir/$f.replay" 2>"$dir/daily_err") || fail "$f: $out $(grep -v '^[A-Z]' "$dir/daily_err" | tail -3)"
done

# Tampered copies of a good recording, with the end line (and so its checksum) cut off.
good="$dir/data/last-run.replay"
refused() {  # file, expected text
  code=0
  "$rubble" --headless --replay "$1" >/dev/null 2>"$dir/tamper_err" || code=$?
  [ "$code" -eq 2 ] || fail "$1: exit $code, not 2: $(tail -3 "$dir/tamper_err")"
  grep -qF -- "$2" "$dir/tamper_err" || fail "$1: unclear refusal: $(cat "$dir/tamper_err")"
}
sed '$d; 1s/"demo":false/"demo":"yes"/' "$good" >"$dir/demo.replay"
refused "$dir/demo.replay" '"extra.demo" must be true or false'
sed '$d; 3s/"h":/"dt":"fast","h":/' "$good" >"$dir/dt.replay"
refused "$dir/dt.replay" 'frame line 3 of the recording is damaged: "dt"'
deep=$(printf '%*s' 100000 '' | tr ' ' '[')$(printf '%*s' 100000 '' | tr ' ' ']')
printf '$d\n2s/"h":/"cmd2":%s,"h":/\n' "$deep" >"$dir/deep.sed"  # too long for an argument
sed -f "$dir/deep.sed" "$good" >"$dir/deep.replay"
refused "$dir/deep.replay" 'line 2 of the recording nests deeper than 64 levels'
