#!/usr/bin/env bash
# Designer data files that are named pipes, or links to an endless device, once hung the start
# or grew the game until it was killed. The game starts, opens the menu and a city with the
# built-in values, and names each file it could not use.
set -eu
rubble=$1
source_data=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "$*"; cat "$dir/err" 2>/dev/null | tail -20; exit 1; }

cp -r "$source_data" "$dir/designer"
rm "$dir/designer/attacks/natural.json" "$dir/designer/menu/daily_rewards.json" "$dir/designer/machines.json"
mkfifo "$dir/designer/attacks/natural.json" "$dir/designer/menu/daily_rewards.json"
ln -s /dev/zero "$dir/designer/machines.json"

printf '%s\n' '{"cmd":"advance","frames":5}' '{"cmd":"load","scene":"ToonEnv"}' '{"cmd":"advance","frames":5}' '{"cmd":"quit"}' |
  RUBBLE_DATA="$dir/designer" timeout 120 "$rubble" --headless --scene MainMenu --data-dir "$dir/save" --script - \
    >"$dir/out" 2>"$dir/err" || fail "the game did not start and quit (exit $?)"
[ "$(grep -c '"ok":true' "$dir/out")" -ge 3 ] || fail "commands were not answered: $(cat "$dir/out")"
for file in attacks/natural.json menu/daily_rewards.json machines.json; do
  grep -q "$file: is not a regular file" "$dir/err" || fail "no line names $file"
done
