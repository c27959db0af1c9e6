#!/usr/bin/env bash
# The game in a real window on a 1920x1080 virtual X server with a window manager, played with
# xdotool and looked at through screenshots of the server, as a player on a desktop would:
# the first window is at least 1200x900; sized to 1000x1000 it shows the whole frame at 1000x750
# between black bars above and below; F12 saves the frame as tervolin-<stamp>.png in the pictures
# folder and the log names it; a click on the title's Quit button at its scaled place quits; the
# next start opens the window where and as large as it was left. Skipped (77) without the tools.
set -euo pipefail
game=$1
# In a sanitizer build the leak check stays with the headless tests: here the game runs on the
# desktop's X11 and D-Bus libraries, which keep allocations of their own until the process ends.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
for tool in Xvfb openbox xdotool xprop xwininfo import convert compare identify; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  if [[ -n "${KEEP_WORK:-}" ]]; then echo "kept $work"; else rm -rf "$work"; fi
}
trap cleanup EXIT
fail() {
  echo "$*"
  [[ -f "$work/user/Tervolin.log" ]] && tail -n 20 "$work/user/Tervolin.log"
  exit 1
}
# Waits up to $1 tenths of a second for the command that follows to succeed.
wait_for() {
  local tenths=$1
  shift
  until "$@" >/dev/null 2>&1; do
    ((tenths-- > 0)) || return 1
    sleep 0.1
  done
}

Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
pids+=($!)
wait_for 100 test -s "$work/display" || fail "Xvfb did not start"
export DISPLAY=:$(head -n 1 "$work/display")
openbox >/dev/null 2>&1 &
pids+=($!)
wait_for 100 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' ||
  fail "openbox did not start"

# The player's folders: the pictures folder as the desktop names it, not made yet.
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config
mkdir -p "$XDG_CONFIG_HOME"
echo 'XDG_PICTURES_DIR="$HOME/Shots"' >"$XDG_CONFIG_HOME/user-dirs.dirs"
pictures=$HOME
command -v xdg-user-dir >/dev/null && pictures=$(xdg-user-dir PICTURES)
export TERVOLIN_HOME=$work/user SDL_AUDIODRIVER=dummy
log=$TERVOLIN_HOME/Tervolin.log

start_game() {
  rm -f "$log"
  "$game" &
  game_pid=$!
  pids+=("$game_pid")
  wait_for 300 grep -qF "} Game Started..." "$log" || fail "the game did not start"
  window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Tervolin$' | head -n 1)
  [[ -n "$window" ]] || fail "no game window"
  sleep 1
}
geometry() {
  local WINDOW X Y WIDTH HEIGHT SCREEN
  eval "$(xdotool getwindowgeometry --shell "$window")"
  echo "$X $Y $WIDTH $HEIGHT"
}
# The window's client area in a screenshot of the whole server (xwininfo gives the client area's
# own position, where xdotool's counts in the window manager's frame).
shoot_window() {
  local x y width height
  x=$(xwininfo -id "$window" | awk '/Absolute upper-left X/ { print $4 }')
  y=$(xwininfo -id "$window" | awk '/Absolute upper-left Y/ { print $4 }')
  read -r _ _ width height < <(geometry)
  import -window root "$work/root.png"
  convert "$work/root.png" -crop "${width}x${height}+${x}+${y}" +repage "$1"
}
# The brightest channel value (0..1) of a region of a picture.
brightest() { convert "$1" -crop "$2" +repage -format '%[fx:maxima]' info:; }

start_game
read -r x y width height < <(geometry)
((width >= 1200 && height >= 900)) || fail "the first window is ${width}x${height}"

# The first start asks for a name; the title follows.
xdotool windowactivate --sync "$window" || true
xdotool type --delay 60 Ann
xdotool key Return
sleep 1

xdotool windowsize --sync "$window" 1000 1000
xdotool windowmove --sync "$window" 120 70
sleep 1
read -r x y width height < <(geometry)
[[ "$width $height" == "1000 1000" ]] || fail "the window is ${width}x${height}, not 1000x1000"
shoot_window "$work/window.png"
# Bars of 125 rows above and below; the frame in between.
[[ $(brightest "$work/window.png" 1000x124+0+0) == 0 ]] || fail "the top bar is not black"
[[ $(brightest "$work/window.png" 1000x124+0+876) == 0 ]] || fail "the bottom bar is not black"

# F12: the frame at 800x600 in the pictures folder, named in the log.
xdotool key F12
wait_for 50 sh -c "ls '$pictures' | grep -qE '^tervolin-[0-9]{8}-[0-9]{6}\.png$'" ||
  fail "F12 wrote no screenshot in $pictures"
shot=$(ls "$pictures"/tervolin-*.png | head -n 1)
grep -qF "} Screenshot saved: $shot" "$log" || fail "the log does not name $shot"
[[ $(identify -format '%wx%h' "$shot") == 800x600 ]] || fail "the screenshot is not 800x600"
# The window shows that whole frame scaled to 1000x750 (the title moves a little meanwhile).
convert "$work/window.png" -crop 1000x750+0+125 +repage "$work/shown.png"
convert "$shot" -resize '1000x750!' "$work/expected.png"
# (compare exits 1 when the pictures differ at all)
difference=$({ compare -metric RMSE "$work/shown.png" "$work/expected.png" null: 2>&1 || true; } |
  sed -E 's/.*\((.*)\).*/\1/')
awk -v d="$difference" 'BEGIN { exit !(d < 0.08) }' ||
  fail "the window does not show the frame scaled (difference $difference)"

# A click on the bar is dropped; Quit at its place in the frame (400, 528) scaled into the
# window (500, 125 + 660) closes the game in order.
xdotool mousemove --window "$window" 500 40 click 1
sleep 0.5
kill -0 "$game_pid" || fail "a click on the bar closed the game"
xdotool mousemove --window "$window" 500 785 click 1
wait_for 100 sh -c "! kill -0 $game_pid" || fail "a click on Quit did not close the game"
wait "$game_pid" || fail "the game exited with $?"
grep -q '^Width=1000' "$TERVOLIN_HOME/options.cfg" || fail "the window's size was not stored"

# The next start: the same place and size.
start_game
read -r x2 y2 width2 height2 < <(geometry)
[[ "$x2 $y2 $width2 $height2" == "$x $y $width $height" ]] ||
  fail "restarted at $x2 $y2 ${width2}x${height2}, left at $x $y ${width}x${height}"
kill -TERM "$game_pid"
wait "$game_pid" || fail "the game exited with $? after SIGTERM"
echo "ok"
