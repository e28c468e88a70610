#!/usr/bin/env bash
# Records a level played through the protocol (missiles of two types and meteors bought with
# coins, taps through the input layer, a win), replays the recording twice headless and checks
# that both replays match it frame for frame (every frame's state hash, stored values, analytics
# events and object placements); then checks that the run was also kept in the data folder,
# that a changed recording, one of another version and a file that is no recording are refused.
set -eu
rubble=$1
script=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "$*"; exit 1; }

"$rubble" --headless --scene ToonEnv --data-dir "$dir/data" --record "$dir/level.replay" --script "$script" >"$dir/answers" 2>"$dir/err"
grep -q '"an":\[[^]]*GamePlay:LevelComplete:1' "$dir/level.replay" || fail "the level was not won: $(tail -3 "$dir/answers")"
cmp -s "$dir/level.replay" "$dir/data/last-run.replay" || fail "the last run's recording was not kept in the data folder"
grep -q '"an":\[[^]]*Meteoroids_Attack' "$dir/level.replay" || fail "no meteor launch in the recording"

for run in 1 2; do
  out=$("$rubble" --headless --replay "$dir/level.replay" 2>"$dir/replay_err") || fail "replay $run: $out $(cat "$dir/replay_err")"
  case "$out" in
    '{"frames":'*',"replay":"matched"}') ;;
    *) fail "replay $run did not match: $out" ;;
  esac
done
[ "$(grep -c '"h":' "$dir/level.replay")" -gt 1000 ] || fail "too few frames recorded"

# One changed value anywhere: refused before anything plays.
sed '0,/"value":5000/s//"value":5001/' "$dir/level.replay" >"$dir/changed.replay"
if "$rubble" --headless --replay "$dir/changed.replay" >/dev/null 2>"$dir/changed_err"; then fail "a changed recording was played"; fi
grep -q "checksum does not match" "$dir/changed_err" || fail "unclear refusal: $(cat "$dir/changed_err")"

# Another version: refused with both versions named.
sed '1s/"version":"[^"]*"/"version":"rubble 0.0"/' "$dir/level.replay" >"$dir/old.replay"
if "$rubble" --headless --replay "$dir/old.replay" >/dev/null 2>"$dir/old_err"; then fail "another version's recording was played"; fi
grep -q "recorded by rubble 0.0 and this is rubble" "$dir/old_err" || fail "unclear refusal: $(cat "$dir/old_err")"

echo '{"cmd":"help"}' >"$dir/not.replay"
if "$rubble" --headless --replay "$dir/not.replay" >/dev/null 2>"$dir/not_err"; then fail "a file that is no recording was played"; fi
grep -q "not a Rubble recording" "$dir/not_err" || fail "unclear refusal: $(cat "$dir/not_err")"
