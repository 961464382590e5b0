#!/usr/bin/env bash
# The tool as a person uses it: its own X server (Xvfb) with a window manager
# (openbox), real mouse clicks and typing (xdotool), a screenshot after each
# step (ImageMagick's import) checked for the colours of the lines.
# Usage: window_end_to_end.sh PROGRAM PIXEL_COUNT SCREENSHOT_DIR
# Exits 77 (skipped) when Xvfb is not installed.
set -euo pipefail

program=$1
pixel_count=$2
shots=$3

if ! command -v Xvfb >/dev/null; then
    echo "Xvfb is not installed: skipped"
    exit 77
fi
for tool in openbox xdotool import xdpyinfo xprop xwininfo; do
    command -v "$tool" >/dev/null || { echo "missing: $tool"; exit 1; }
done

mkdir -p "$shots"
rm -f "$shots"/*.png
work=$(mktemp -d)
app_pid=""
wm_pid=""
xvfb_pid=""
cleanup() {
    for pid in $app_pid $wm_pid $xvfb_pid; do
        kill "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAILED: $*"
    [ -f "$work/app.log" ] && sed 's/^/  program: /' "$work/app.log"
    exit 1
}

# Xvfb picks a free display itself and writes its number.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
[ -s "$work/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(cat "$work/display")"
unset WAYLAND_DISPLAY QT_QPA_PLATFORM
xdpyinfo >/dev/null || fail "cannot reach $DISPLAY"

wm_started=$(date +%s%N)
openbox >"$work/openbox.log" 2>&1 &
wm_pid=$!
wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; }
for _ in $(seq 300); do
    wm_ready && break
    sleep 0.1
done
if ! wm_ready; then
    sed 's/^/  openbox: /' "$work/openbox.log"
    fail "the window manager did not start"
fi
echo "window manager ready $(( ($(date +%s%N) - wm_started) / 1000000 )) ms after start"

started=$(date +%s%N)
"$program" >"$work/app.log" 2>&1 &
app_pid=$!
# Polled rather than xdotool's --sync, which looks only every half second:
# the time printed is the start-up time.
window=""
for _ in $(seq 1000); do
    window=$(xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null | head -1) && [ -n "$window" ] && break
    sleep 0.02
done
[ -n "$window" ] || fail "the window did not appear"
echo "window shown $(( ($(date +%s%N) - started) / 1000000 )) ms after start"

windows() { xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null | wc -l; }
alive() { kill -0 "$app_pid" 2>/dev/null; }

# Where the window's client area is on the screen (xdotool's own geometry
# counts the window manager's frame twice).
geometry() { xwininfo -id "$window" | awk -v key="$1" '$0 ~ key { print $NF }'; }
# The window opens maximized: wait until it covers the screen's width.
for _ in $(seq 150); do
    [ "$(geometry Width:)" -ge 1200 ] && break
    sleep 0.1
done
[ "$(geometry Width:)" -ge 1200 ] || fail "the window is not maximized (width $(geometry Width:))"
origin_x=$(geometry "Absolute upper-left X:")
origin_y=$(geometry "Absolute upper-left Y:")

# Clicks and rectangles in the window's own (client) coordinates.
click() { xdotool mousemove --window "$window" "$1" "$2" click 1; }
type_into() { # left top text
    click "$1" "$2"
    xdotool key ctrl+a
    xdotool type --delay 20 "$3"
}
shot() { import -window root "$shots/$1.png"; }
count() { # shot left top width height rrggbb
    "$pixel_count" "$shots/$1.png" $((origin_x + $2)) $((origin_y + $3)) "$4" "$5" "$6"
}
chart_area="45 259 1188 670"
chart() { count "$1" $chart_area "$2"; }
# Takes screenshots until the rectangle holds at least min pixels of the
# colour: the program redraws in its own time.
expect_pixels() { # shot left top width height rrggbb min complaint
    for _ in $(seq 50); do
        shot "$1"
        [ "$(count "$1" "$2" "$3" "$4" "$5" "$6")" -ge "$7" ] && return 0
        sleep 0.2
    done
    fail "$1: $8"
}
red=FF0000
navy=000080

shot 01-start
[ "$(chart 01-start $red)" -eq 0 ] || fail "red in the chart before Generate"

click 525 68 # Generate
expect_pixels 02-generate $chart_area $red 2000 "no red signal in the chart"

click 717 68 # Calculate
expect_pixels 03-calculate 680 96 60 16 $red 20 "no mode count in red"

type_into 916 90 "1" # the mode number
shot 04-mode-number

click 917 124 # Graph
expect_pixels 05-graph $chart_area $navy 2000 "no navy mode in the chart"
[ "$(chart 05-graph $red)" -gt 0 ] || fail "the signal went from the chart"

# A frequency that is not a number: the error box opens, the window survives.
type_into 396 66 "abc" # eFr1
click 525 68 # Generate
for _ in $(seq 50); do
    [ "$(windows)" -ge 2 ] && break
    sleep 0.1
done
[ "$(windows)" -ge 2 ] || fail "no error box"
shot 06-error-box
xdotool key Return
for _ in $(seq 50); do
    [ "$(windows)" -eq 1 ] && break
    sleep 0.1
done
[ "$(windows)" -eq 1 ] || fail "the error box did not close"
alive || fail "the program ended after the error"
sleep 0.3
shot 07-after-error
[ "$(chart 07-after-error $red)" -gt 2000 ] || fail "the signal went from the chart after the error"
[ "$(chart 07-after-error $navy)" -gt 2000 ] || fail "the mode went from the chart after the error"

# Closing the window as a person does ends the program with status 0.
xdotool windowactivate --sync "$window"
xdotool key alt+F4
for _ in $(seq 100); do
    alive || break
    sleep 0.1
done
alive && fail "the program is still running after its window was closed"
status=0
wait "$app_pid" || status=$?
app_pid=""
[ "$status" -eq 0 ] || fail "the program ended with status $status"
echo "passed; screenshots in $shots"
