#!/usr/bin/env bash
# Builds the Debian package, lists it, installs it with apt as a player would, plays it
# from the launcher's command and headless, and removes it again, checking that nothing is left.
# Needs root (or sudo) and changes the system's packages for the length of the run: not part of
# scripts/test.sh.
#   scripts/deb_check.sh [BUILD_DIR]     (default build/release)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
app_id=com.wrigglestudio.wrigglearena
if [[ $(id -u) -eq 0 ]]; then sudo_cmd=(); else sudo_cmd=(sudo); fi

dpkg-query -W -f='${Status}' wriggle-arena 2>/dev/null | grep -q "install ok installed" &&
  { echo "wriggle-arena is installed already; remove it first (dpkg -r wriggle-arena)"; exit 1; }

echo "=== build and package"
cmake --build "$build" -j 4
(cd "$build" && cpack -G DEB)
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
deb=$(ls "$build"/wriggle-arena_"${version}"_*.deb)
echo "=== $deb"
dpkg-deb -I "$deb"
echo "=== contents"
dpkg -c "$deb"

echo "=== install"
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get install -y -q "$(realpath "$deb")"
work=$(mktemp -d)
cleanup() {
  if dpkg-query -W -f='${Status}' wriggle-arena 2>/dev/null | grep -q "install ok installed"; then
    "${sudo_cmd[@]}" dpkg -r wriggle-arena >/dev/null
  fi
  rm -rf "$work"
}
trap cleanup EXIT

echo "=== run"
[[ $(command -v wriggle) == /usr/bin/wriggle ]] || { echo "wriggle is not /usr/bin/wriggle"; exit 1; }
[[ $(wriggle --version) == "wriggle (Wriggle Arena) $version" ]] || { echo "wrong version: $(wriggle --version)"; exit 1; }
cd "$work"
env -u WRIGGLE_ASSETS SDL_AUDIODRIVER=dummy wriggle --headless --frames 60 2>run.log
grep -q "data tables from /usr/share/wriggle-arena$" run.log || { cat run.log; exit 1; }
if grep "^\[error\]" run.log; then exit 1; fi
tail -1 run.log
# The launcher's command, in a real (virtual) window: the game opens its window, finds its data,
# its font and its icon, and keeps the progress in the given folder.
launch=$(sed -n 's/^Exec=//p' /usr/share/applications/$app_id.desktop)
if command -v xvfb-run >/dev/null; then
  env -u WRIGGLE_ASSETS SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x1024x24" \
    $launch --frames 120 --data-dir "$work/progress" 2>window.log
  grep -q "data tables from /usr/share/wriggle-arena$" window.log || { cat window.log; exit 1; }
  grep -q "^\[info\] text: DejaVu Sans" window.log || { cat window.log; exit 1; }
  [[ -f $work/progress/settings.db ]] || { echo "no progress kept"; exit 1; }
  echo "launcher command \"$launch\" ran 120 frames in a window"
fi
cd /

echo "=== remove"
files=$(dpkg -L wriggle-arena | grep -v '/$' || true)
"${sudo_cmd[@]}" dpkg -r wriggle-arena
left=""
for f in $files; do [[ -e $f && ! -d $f ]] && left+="$f "; done
[[ -z $left ]] || { echo "left behind: $left"; exit 1; }
! command -v wriggle >/dev/null || { echo "wriggle is still on the PATH"; exit 1; }
echo "package installed, played and removed cleanly"
