#!/usr/bin/env bash
# A long autoplayed run of the busiest level in a data folder of its own: the sanitizer build
# plays it to show that many matches in a row (deaths, revives declined, result screens, reloads)
# touch no freed memory and hit no undefined behaviour.
set -euo pipefail
game=$1
frames=$2
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
"$game" --headless --autoplay --level 10 --frames "$frames" --seed 7 --data-dir "$data" --report "$data/report.json" >"$data/log" 2>&1 || {
    rc=$?
    tail -n 40 "$data/log"
    exit "$rc"
}
tail -n 1 "$data/log"
grep -q '"autoplay"' "$data/report.json"
