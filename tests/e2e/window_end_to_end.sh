#!/usr/bin/env bash
# The tool as a person uses it: its own X server (Xvfb) with a window manager
# (openbox), real mouse clicks and typing (xdotool), a screenshot after each
# step (ImageMagick's import) checked for the colours of the lines. Then the
# same program on a small laptop screen, where the whole chart must still be
# on screen.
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
for tool in openbox xdotool import convert xdpyinfo xprop xwininfo; do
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

# A screen of the given size (WIDTHxHEIGHT) with its window manager; Xvfb
# picks a free display itself and writes its number. -noreset: an X server
# otherwise resets when its last client leaves, and a window manager that
# connects during that reset (just after xdpyinfo below) is turned away.
open_display() {
    rm -f "$work/display"
    Xvfb -displayfd 3 -noreset -screen 0 "$1x24" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
    xvfb_pid=$!
    for _ in $(seq 100); do
        [ -s "$work/display" ] && break
        sleep 0.1
    done
    [ -s "$work/display" ] || fail "Xvfb did not start"
    export DISPLAY=":$(cat "$work/display")"
    unset WAYLAND_DISPLAY QT_QPA_PLATFORM
    xdpyinfo >/dev/null || fail "cannot reach $DISPLAY"

    local wm_started
    wm_started=$(date +%s%N)
    openbox >"$work/openbox.log" 2>&1 &
    wm_pid=$!
    for _ in $(seq 300); do
        wm_ready && break
        sleep 0.1
    done
    if ! wm_ready; then
        sed 's/^/  openbox: /' "$work/openbox.log"
        fail "the window manager did not start"
    fi
    echo "$1: window manager ready $(( ($(date +%s%N) - wm_started) / 1000000 )) ms after start"
}
wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; }

close_display() {
    kill "$wm_pid" "$xvfb_pid" 2>/dev/null || true
    wait "$wm_pid" "$xvfb_pid" 2>/dev/null || true
    wm_pid=""
    xvfb_pid=""
}

# Starts the program and waits for its window to cover the screen's width
# (it opens maximized); sets window, origin_x and origin_y.
start_program() { # least width
    local started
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
    for _ in $(seq 150); do
        [ "$(geometry Width:)" -ge "$1" ] && break
        sleep 0.1
    done
    [ "$(geometry Width:)" -ge "$1" ] || fail "the window is not maximized (width $(geometry Width:))"
    origin_x=$(geometry "Absolute upper-left X:")
    origin_y=$(geometry "Absolute upper-left Y:")
}

# Closing the window as a person does ends the program with status 0.
close_program() {
    xdotool windowactivate --sync "$window"
    xdotool key alt+F4
    for _ in $(seq 100); do
        alive || break
        sleep 0.1
    done
    alive && fail "the program is still running after its window was closed"
    local status=0
    wait "$app_pid" || status=$?
    app_pid=""
    [ "$status" -eq 0 ] || fail "the program ended with status $status"
}

# Where the window's client area is on the screen (xdotool's own geometry
# counts the window manager's frame twice).
geometry() { xwininfo -id "$window" | awk -v key="$1" '$0 ~ key { print $NF }'; }
windows() { xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null | wc -l; }
alive() { kill -0 "$app_pid" 2>/dev/null; }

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
# Waits for the program to redraw after a gesture: takes screenshots until
# the red in the chart differs from before (or, with "same", equals it).
expect_red() { # shot same|other count complaint
    local now
    for _ in $(seq 50); do
        shot "$1"
        now=$(chart "$1" $red)
        if [ "$2" = same ]; then [ "$now" -eq "$3" ] && return 0; else [ "$now" -ne "$3" ] && [ "$now" -gt 0 ] && return 0; fi
        sleep 0.2
    done
    fail "$1: $4 (red pixels $now, before $3)"
}
# Dark pixels (text) in a rectangle given on the screen.
dark_on_screen() { # shot left top width height
    convert "$shots/$1.png" -crop "$4x$5+$2+$3" +repage -colorspace Gray -threshold 50% \
        -format "%[fx:round(w*h*(1-mean))]" info:
}

open_display 1280x1024
start_program 1200

shot 01-start
# Where there is room the chart has its designed size. Its white background
# ends 9 pixels inside the view's bottom edge (929 in the client area).
# Takes screenshots until it does: the window lays itself out in its own time.
white_ends_at() { # shot row (client coordinates, in the chart's left margin)
    for _ in $(seq 50); do
        shot "$1"
        [ "$(count "$1" 58 "$2" 1 1 FFFFFF)" -eq 1 ] &&
            [ "$(count "$1" 58 $(($2 + 1)) 1 1 FFFFFF)" -eq 0 ] && return 0
        sleep 0.1
    done
    return 1
}
white_ends_at 01-start 919 || fail "the chart does not end at its designed bottom edge"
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
whole=$(chart 05-graph $red)

# Zoom and pan with the mouse; both lines keep their exact colours.
xdotool mousemove --window "$window" 400 594
xdotool click 4 click 4 click 4 # wheel forward: in, about the cursor
expect_red 06-wheel-in other "$whole" "the wheel did not zoom in"
[ "$(chart 06-wheel-in $navy)" -gt 0 ] || fail "the mode went from the chart when zoomed in"
zoomed=$(chart 06-wheel-in $red)

xdotool mousemove --window "$window" 400 594 mousedown 3
xdotool mousemove --window "$window" 500 620 mousemove --window "$window" 700 654 mouseup 3
expect_red 07-pan other "$zoomed" "the right-button drag did not pan"
[ "$(chart 07-pan $navy)" -gt 0 ] || fail "the mode went from the chart when panned"

xdotool mousemove --window "$window" 700 654 click 3 # right click: back
expect_red 08-back same "$whole" "a right click did not go back to the whole view"

xdotool click 5 click 5 # wheel backward: out
expect_red 09-wheel-out other "$whole" "the wheel did not zoom out"
[ "$(chart 09-wheel-out $navy)" -gt 0 ] || fail "the mode went from the chart when zoomed out"
xdotool click 3
expect_red 10-back-again same "$whole" "a right click did not go back after zooming out"

# A frequency that is not a number: the error box opens, the window survives.
type_into 396 66 "abc" # eFr1
click 525 68 # Generate
for _ in $(seq 50); do
    [ "$(windows)" -ge 2 ] && break
    sleep 0.1
done
[ "$(windows)" -ge 2 ] || fail "no error box"
shot 11-error-box
xdotool key Return
for _ in $(seq 50); do
    [ "$(windows)" -eq 1 ] && break
    sleep 0.1
done
[ "$(windows)" -eq 1 ] || fail "the error box did not close"
alive || fail "the program ended after the error"
sleep 0.3
shot 12-after-error
[ "$(chart 12-after-error $red)" -gt 2000 ] || fail "the signal went from the chart after the error"
[ "$(chart 12-after-error $navy)" -gt 2000 ] || fail "the mode went from the chart after the error"

# Amplitudes near the largest double: sums overflow to infinity. Both actions
# still work, and what is finite of the signal is still drawn.
type_into 396 66 "5000" # eFr1 as it was
type_into 308 66 "1e308" # eAmp1
type_into 308 90 "1e308" # eAmp2
click 525 68 # Generate
expect_pixels 13-overflow-generate $chart_area $red 200 "no red signal in the chart for huge amplitudes"
[ "$(count 13-overflow-generate 680 96 60 16 $red)" -eq 0 ] || fail "Generate left the mode count"
click 717 68 # Calculate
expect_pixels 14-overflow-calculate 680 96 60 16 $red 20 "no mode count for huge amplitudes"
alive || fail "the program ended on huge amplitudes"

close_program
close_display
echo "the designed screen passed"

# A laptop screen lower than the chart's designed bottom edge: the chart
# shrinks to the window, so the labels of its time axis, at its bottom, are
# on screen. Before Generate the plot itself has no dark pixels.
open_display 1366x768
start_program 1300
screen_bottom=768
white_ends_at 15-small-screen $((screen_bottom - origin_y - 10)) ||
    fail "15-small-screen: the chart does not end at the bottom of the window"
dark=$(dark_on_screen 15-small-screen $((origin_x + 45)) $((screen_bottom - 50)) 1188 50)
[ "$dark" -ge 40 ] || fail "15-small-screen: no time axis labels at the bottom of the screen (dark pixels $dark)"
click 525 68 # Generate
expect_pixels 16-small-screen-generate $chart_area $red 2000 "no red signal in the chart on the small screen"
close_program
close_display
echo "passed; screenshots in $shots"
