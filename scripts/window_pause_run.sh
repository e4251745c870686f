#!/usr/bin/env bash
# Plays the game in a real window under Xvfb and a window manager and proves that a match
# pauses: an in-match interstitial comes up a few seconds in (and closes itself), then the
# window's focus is taken away (another window is raised) and later given back, and the player
# resumes from the pause overlay; then the window is minimised and restored, and the player
# resumes again. The run's report must show both pauses with no game time and
# no movement of the player's worm while they lasted, real time running on meanwhile.
#
#   scripts/window_pause_run.sh [build/release/src/app/wriggle]
#
# Needs the window tools (scripts/deps.sh --with-window-tools). Not part of the tests: it runs
# in real time for about half a minute. Exits 0 when the report proves the pause.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
game="${1:-$here/../build/release/src/app/wriggle}"
[[ -x "$game" ]] || { echo "no game at $game (build it first)" >&2; exit 2; }
for tool in Xvfb openbox xdotool xmessage python3; do
  command -v "$tool" >/dev/null || { echo "missing $tool: run scripts/deps.sh --with-window-tools" >&2; exit 2; }
done

work="$(mktemp -d)"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  if [[ -n "${KEEP_RUN:-}" ]]; then echo "run kept in $work" >&2; else rm -rf "$work"; fi
}
trap cleanup EXIT

display=":$(( 90 + RANDOM % 100 ))"
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
export DISPLAY="$display"
for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done
openbox >"$work/openbox.log" 2>&1 &
pids+=($!)
sleep 1

# The in-match interstitial four seconds into a match, from the remote values.
echo '{"config_time_show_ad_worm": "4"}' >"$work/remote.json"
cat >"$work/match.txt" <<'SCRIPT'
waithidden LoadingStartCanvas/LoadingStart 20
mode Endless
waitstate IN_GAME 5
wait 1.5
# No bot may end the match before the run has shown what it came to show.
invincible
# The interstitial comes 4 s in and closes itself 3 s later; the match waits behind it. Then the
# focus goes away: the overlay opens by itself and holds the match.
waitshown PauseCanvas/Overlay 30
# The focus comes back; the match stays paused until the player resumes.
wait 6
click PauseCanvas/Overlay/Card/Resume
waithidden PauseCanvas/Overlay 3
# Then the window is minimised and brought back: the same again.
waitshown PauseCanvas/Overlay 20
wait 5
click PauseCanvas/Overlay/Card/Resume
waithidden PauseCanvas/Overlay 3
wait 1
quit
SCRIPT

SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$game" --data-dir "$work/data" --seed 7 --size 540x960 \
  --script "$work/match.txt" --report "$work/report.json" \
  --sdk remote="$work/remote.json" --sdk auto_finish=true --sdk auto_finish_seconds=3 \
  >"$work/game.log" 2>&1 &
game_pid=$!
pids+=("$game_pid")

window=""
for _ in $(seq 100); do
  window="$(xdotool search --pid "$game_pid" --onlyvisible 2>/dev/null | head -n1 || true)"
  [[ -n "$window" ]] && break
  sleep 0.1
done
[[ -n "$window" ]] || { echo "the game's window never appeared" >&2; cat "$work/game.log" >&2; exit 1; }
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus "$window"

# Once the in-match ad has closed, another window takes the focus for four seconds.
for _ in $(seq 400); do grep -q 'pause: -ad (running)' "$work/game.log" && break; sleep 0.1; done
grep -q 'pause: -ad (running)' "$work/game.log" || { echo "no in-match ad came" >&2; tail -n 30 "$work/game.log" >&2; exit 1; }
sleep 1.5
xmessage -geometry 300x100+600+100 "elsewhere" &
other=$!
pids+=("$other")
sleep 1
xdotool search --pid "$other" 2>/dev/null | head -n1 | xargs -r xdotool windowactivate 2>/dev/null || true
sleep 4
xdotool windowactivate "$window" 2>/dev/null || xdotool windowfocus "$window"
kill "$other" 2>/dev/null || true

# Once the player has resumed, the window is minimised for three seconds.
for _ in $(seq 300); do grep -q 'pause: -overlay (running)' "$work/game.log" && break; sleep 0.1; done
sleep 1
xdotool windowminimize "$window" 2>/dev/null || true
sleep 3
xdotool windowactivate "$window" 2>/dev/null || xdotool windowfocus "$window"

wait "$game_pid" || { echo "the game exited with $?" >&2; tail -n 30 "$work/game.log" >&2; exit 1; }
cp "$work/report.json" "${REPORT_OUT:-/dev/null}" 2>/dev/null || true

python3 - "$work/report.json" <<'CHECK'
import json, sys
report = json.load(open(sys.argv[1]))
pause = report.get("pause")
assert pause, "the report has no pause section"
print(json.dumps(pause, indent=2))
history = pause["history"]
ad = [p for p in history if "ad" in p["reasons"] and p["playerMoved"] is not None]
focus = [p for p in history if "focus" in p["reasons"] and "overlay" in p["reasons"]]
assert ad, "no pause for the in-match ad"
assert len(focus) >= 2, "no pause for the lost focus and for the minimised window, each with its overlay"
for p in ad + focus:
    assert p["realSeconds"] is not None and p["realSeconds"] > 1.0, f"too short a pause: {p}"
    assert p["gameSeconds"] == 0, f"game time ran during a pause: {p}"
    assert p["playerMoved"] in (None, 0), f"the player's worm moved during a pause: {p}"
assert not pause["paused"], "the run ended paused"
assert report["gameState"] == "IN_GAME", f"the match did not go on: {report['gameState']}"
print("pause proven: %d pauses, %.1f s paused, %.3f s of game time during them"
      % (pause["pauses"], pause["realSecondsPaused"], pause["gameSecondsPaused"]))
CHECK
