#!/usr/bin/env bash
# Installs the game into a fresh prefix and plays it from there: from a folder outside the
# source tree, with no WRIGGLE_ASSETS, the installed game must read the data tables installed
# beside it, and the launcher, icons, metainfo and man page must sit where desktops look.
#   install_test.sh CMAKE BUILD_DIR VERSION
set -euo pipefail
cmake=$1 build=$2 version=$3
app_id=com.wrigglestudio.wrigglearena
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
"$cmake" --install "$build" --prefix "$prefix" >/dev/null

fail() { echo "FAIL: $*" >&2; exit 1; }
expect_file() { [[ -f $prefix/$1 ]] || fail "not installed: $1"; }

expect_file bin/wriggle
[[ -x $prefix/bin/wriggle ]] || fail "bin/wriggle is not executable"
for table in levels lucky_wheel reward_end_game shop_skin; do expect_file "share/wriggle-arena/data/$table.json"; done
# The fallback font, when the build machine had DejaVu Sans to copy.
if [[ -f /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf ]]; then
  expect_file share/wriggle-arena/fonts/DejaVuSans.ttf
  expect_file share/wriggle-arena/fonts/DejaVuSans-Bold.ttf
fi
expect_file "share/applications/$app_id.desktop"
expect_file "share/metainfo/$app_id.metainfo.xml"
expect_file share/man/man6/wriggle.6.gz
gzip -dc "$prefix/share/man/man6/wriggle.6.gz" | grep -q "^\.TH WRIGGLE 6 .*$version" || fail "man page lacks its title or version"

# Each icon is a PNG of the size its folder says.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{print $1*16777216+$2*65536+$3*256+$4 "x" $5*16777216+$6*65536+$7*256+$8}'; }
for size in 16 24 32 48 64 128 256 512; do
  icon=share/icons/hicolor/${size}x${size}/apps/$app_id.png
  expect_file "$icon"
  [[ $(png_size "$prefix/$icon") == "${size}x${size}" ]] || fail "$icon is $(png_size "$prefix/$icon")"
done
large=share/icons/hicolor/512x512@2/apps/$app_id.png
expect_file "$large"
[[ $(png_size "$prefix/$large") == "1024x1024" ]] || fail "$large is $(png_size "$prefix/$large")"

# The version and the help, as a user types them.
[[ $("$prefix/bin/wriggle" --version) == "wriggle (Wriggle Arena) $version" ]] || fail "--version says: $("$prefix/bin/wriggle" --version)"
"$prefix/bin/wriggle" --help >"$work/help.out" 2>"$work/help.err" || fail "--help exits with $?"
grep -q "^Usage: wriggle" "$work/help.out" || fail "--help prints no usage on stdout"
[[ ! -s $work/help.err ]] || fail "--help writes to stderr: $(cat "$work/help.err")"

# A headless run from elsewhere reads the installed data tables, with no error.
mkdir "$work/elsewhere"
cd "$work/elsewhere"
env -u WRIGGLE_ASSETS -u WRIGGLE_FONT -u WRIGGLE_DATA_DIR SDL_AUDIODRIVER=dummy \
  "$prefix/bin/wriggle" --headless --frames 60 --seed 1 2>"$work/run.log" || fail "the installed game exits with $?: $(cat "$work/run.log")"
grep -q "data tables from $prefix/share/wriggle-arena\$" "$work/run.log" || fail "the game did not read the installed data: $(grep 'data tables' "$work/run.log")"
grep -q "ran 60 frames" "$work/run.log" || fail "the run did not play 60 frames"
if grep -E "^\[error\]" "$work/run.log"; then fail "the installed game logged errors"; fi

# A damaged installed table is reported by its installed path: the game really reads it.
echo "{" >"$prefix/share/wriggle-arena/data/lucky_wheel.json"
env -u WRIGGLE_ASSETS SDL_AUDIODRIVER=dummy "$prefix/bin/wriggle" --headless --frames 5 --seed 1 2>"$work/damaged.log" || true
grep -q "$prefix/share/wriggle-arena/data/lucky_wheel.json is not valid JSON" "$work/damaged.log" ||
  fail "a damaged installed table went unnoticed: $(cat "$work/damaged.log")"
echo "installed game runs from $prefix"
