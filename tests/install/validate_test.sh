#!/usr/bin/env bash
# The launcher and the AppStream metainfo pass their validators (desktop-file-utils and
# appstream); skipped (exit 77) where a validator is not installed.
#   validate_test.sh desktop|metainfo FILE
set -euo pipefail
kind=$1 file=$2
case $kind in
  desktop)
    command -v desktop-file-validate >/dev/null || { echo "desktop-file-validate is not installed"; exit 77; }
    out=$(desktop-file-validate "$file" 2>&1) || { echo "$out"; exit 1; }
    # It exits 0 on hints and warnings too; the launcher has none.
    [[ -z $out ]] || { echo "$out"; exit 1; } ;;
  metainfo)
    command -v appstreamcli >/dev/null || { echo "appstreamcli is not installed"; exit 77; }
    # --no-net: the links are checked by their form only, so the test runs offline. Any note,
    # down to the pedantic ones, fails the test: the metainfo has none.
    out=$(appstreamcli validate --no-net --pedantic --explain "$file" 2>&1) || { echo "$out"; exit 1; }
    echo "$out"
    if grep -qE '^[EWIP]: ' <<<"$out"; then exit 1; fi ;;
  *) echo "unknown kind $kind"; exit 2 ;;
esac
