#!/usr/bin/env bash
# The built game binary end to end: a first and a second start on a fresh data
# folder, and the content author's check of the shipped database.
set -euo pipefail
game="$1"
source_dir="$2"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT

out="$("$game" --data-dir "$data" play --headless)"
grep -q "home menu reached" <<<"$out"
grep -q "50 missions, 13 bikes" <<<"$out"
test -f "$data/commondb.dat"
test -f "$data/prefs.json"
# The second start reads the stored profile: the same player name.
name1="$(grep 'player:' <<<"$out")"
name2="$("$game" --data-dir "$data" play --headless | grep 'player:')"
[ "$name1" = "$name2" ]

"$game" db check "$source_dir/content/db/CommonDB.info" | grep -q '"ok": true'
set +e
"$game" db check "$source_dir/content/db/CommonDB.info" --build 99 >/dev/null
[ $? -eq 1 ] || { echo "an old build must be told it is too old"; exit 1; }
"$game" db check "$data/no-such-file" >/dev/null 2>&1
[ $? -eq 2 ] || { echo "a missing file is an error"; exit 1; }
"$game" nonsense >/dev/null 2>&1
[ $? -eq 2 ] || { echo "an unknown command is an error"; exit 1; }
set -e
[ "$("$game" code decode "$("$game" code encode 424242)")" = "424242" ]
echo "smoke: 1 passed, 0 failed"
