#!/usr/bin/env bash
# The tool as a person uses it: its own X server (Xvfb) with a window manager
# (openbox), real mouse clicks, wheel turns and typing (xdotool), a
# screenshot after each step (ImageMagick's import) checked for the colours
# of the lines, the readout's box and dots, and what changed in the chart
# and its labels: zoom, pan, the history of views, one axis alone, fitting
# the values, and signals of every size. Then the same program on a small
# laptop screen, where the whole chart must still be on screen, on a large
# one, where the chart takes the room, and on a screen smaller than its
# controls, where it scrolls. Last, the ways it ends: asked to by a signal,
# or cut off from its display.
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
for tool in openbox xdotool import convert compare xdpyinfo xprop xwininfo; do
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
    client_width=$(geometry Width:)
    client_height=$(geometry Height:)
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
# The chart's place in the window, LEFT TOP WIDTH HEIGHT: found on the
# screen by find_chart, since it grows and shrinks with the window.
chart_area=""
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
# The box of the chart (in the window) where the lines of the signal and the
# mode are drawn: in the whole view, the plot itself. LEFT TOP RIGHT BOTTOM.
line_box() { # shot
    local box
    local chart_left chart_top chart_width chart_height
    read -r chart_left chart_top chart_width chart_height <<<"$chart_area"
    box=$(convert "$shots/$1.png" \
        -crop "${chart_width}x${chart_height}+$((origin_x + chart_left))+$((origin_y + chart_top))" +repage \
        -fill "#$red" -opaque "#$navy" -fill white +opaque "#$red" -format "%@" info:)
    # What is left of the crop: WIDTHxHEIGHT+LEFT+TOP.
    local width=${box%%x*} height=${box#*x} left=${box#*+} top=${box##*+}
    height=${height%%+*}
    left=${left%%+*}
    echo "$((chart_left + left)) $((chart_top + top)) $((chart_left + left + width - 1)) $((chart_top + top + height - 1))"
}
# How many pixels of a rectangle (in the window) differ between two shots.
same_region() { # shot shot left top width height
    local crop="${5}x${6}+$((origin_x + $3))+$((origin_y + $4))"
    convert "$shots/$1.png" -crop "$crop" +repage "$work/region-a.png"
    convert "$shots/$2.png" -crop "$crop" +repage "$work/region-b.png"
    compare -metric AE "$work/region-a.png" "$work/region-b.png" null: 2>&1 || true
}
# Dark pixels (text) in a rectangle given on the screen.
dark_on_screen() { # shot left top width height
    convert "$shots/$1.png" -crop "$4x$5+$2+$3" +repage -colorspace Gray -threshold 50% \
        -format "%[fx:round(w*h*(1-mean))]" info:
}

open_display 1280x1024
start_program 1200

shot 01-start
# The chart's white background, 9 pixels inside its edges, sets chart_area.
# Takes screenshots until its bottom edge is the one wanted: the window lays
# itself out in its own time.
find_chart() { # shot bottom (client coordinates)
    local box width height left top
    for _ in $(seq 50); do
        shot "$1"
        box=$(convert "$shots/$1.png" -crop "${client_width}x$((client_height - 255))+$origin_x+$((origin_y + 255))" \
            +repage -fill black +opaque "#FFFFFF" -format "%@" info:)
        width=${box%%x*} height=${box#*x} left=${box#*+} top=${box##*+}
        height=${height%%+*}
        left=${left%%+*}
        chart_area="$((left - 9)) $((255 + top - 9)) $((width + 18)) $((height + 18))"
        [ $((255 + top + height + 9)) -eq "$2" ] && return 0
        sleep 0.1
    done
    fail "$1: the chart is at $chart_area, not ending at row $2"
}
# Where there is room, the chart takes it, keeping as much to its right and
# below as to its left (45 pixels); every other control keeps its place.
find_chart 01-start $((client_height - 45))
read -r chart_left chart_top chart_width _ <<<"$chart_area"
[ "$chart_left" -eq 45 ] && [ "$chart_top" -eq 259 ] && [ $((chart_left + chart_width)) -eq $((client_width - 45)) ] ||
    fail "01-start: the chart does not take the room of the window (it is at $chart_area in $client_width x $client_height)"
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

# Takes screenshots until two in a row are alike: the program has caught up
# with a burst of gestures (slowly in a sanitizer build).
settled() { # shot
    shot "$1"
    for _ in $(seq 60); do
        sleep 0.5
        cp "$shots/$1.png" "$work/before.png"
        shot "$1"
        [ "$(compare -metric AE "$work/before.png" "$shots/$1.png" null: 2>&1 || true)" = 0 ] && return 0
    done
    fail "$1: the window never settled"
}

# Off the plot before each comparison with the whole view, which was shot
# without the readout that the cursor over the plot brings.
away() { xdotool mousemove --window "$window" 600 150; }
xdotool mousemove --window "$window" 700 654 click 3 # right click: back
away
expect_red 08-back same "$whole" "a right click did not go back to the whole view"

xdotool mousemove --window "$window" 700 654 click 5 click 5 # wheel backward: out
expect_red 09-wheel-out other "$whole" "the wheel did not zoom out"
[ "$(chart 09-wheel-out $navy)" -gt 0 ] || fail "the mode went from the chart when zoomed out"
xdotool click 3
away
expect_red 10-back-again same "$whole" "a right click did not go back after zooming out"

# The readout: next to the cursor over the plot, in a box with a grey border;
# gone when the cursor leaves the plot.
readout_grey=A0A0A0
xdotool mousemove --window "$window" 600 500
expect_pixels 11-readout 560 460 300 160 $readout_grey 40 "no readout next to the cursor"
# A dot with a dark ring on each line, on the sample read, in the cursor's
# column: the readout box, right of the cursor, is the only other dark thing
# in the plot.
read -r _ _ _ chart_height <<<"$chart_area"
[ "$(count 11-readout 592 "$chart_top" 17 "$chart_height" 000000)" -ge 30 ] ||
    fail "11-readout: no dots on the samples read"
xdotool mousemove --window "$window" 600 150
for _ in $(seq 50); do
    shot 12-readout-gone
    [ "$(count 12-readout-gone 560 460 300 160 $readout_grey)" -eq 0 ] && break
    sleep 0.2
done
[ "$(count 12-readout-gone 560 460 300 160 $readout_grey)" -eq 0 ] || fail "the readout stayed when the cursor left the plot"

# The first and the last sample are drawn in the plot's first and last
# columns: pointing there brings the readout.
read -r plot_left plot_top plot_right plot_bottom <<<"$(line_box 12-readout-gone)"
for column in $plot_left $plot_right; do
    readout_area="$((column - 320)) 400 640 260"
    before=$(count 12-readout-gone $readout_area $readout_grey)
    xdotool mousemove --window "$window" "$column" 500
    expect_pixels "12-readout-at-$column" $readout_area $readout_grey $((before + 40)) \
        "no readout in column $column, where the signal is drawn"
done
xdotool mousemove --window "$window" 600 150

# Where a share (in per cent) of the whole time is, in the whole view.
at_time() { echo $((plot_left + (plot_right - plot_left) * $1 / 100)); }

# A drag of a few pixels is a click: it zooms nothing.
settled 12-before-click
xdotool mousemove --window "$window" 600 500 mousedown 1 mousemove --window "$window" 603 502 mouseup 1
xdotool mousemove --window "$window" 600 150
settled 12-trembling-click
[ "$(same_region 12-before-click 12-trembling-click $chart_area)" -eq 0 ] ||
    fail "12-trembling-click: a drag of three pixels zoomed"

# A rectangle released beyond the plot's bottom right corner stops at its
# edges: the view ends where the signal ends, at the plot's right edge.
xdotool mousemove --window "$window" "$(at_time 70)" $(((plot_top * 6 + plot_bottom * 4) / 10)) mousedown 1
xdotool mousemove --window "$window" $((plot_right + 20)) $((plot_bottom + 20))
xdotool mousemove --window "$window" $((plot_right + 40)) $((plot_bottom + 40)) mouseup 1
xdotool mousemove --window "$window" 600 150
settled 12-released-outside
read -r _ _ zoomed_right _ <<<"$(line_box 12-released-outside)"
[ "$zoomed_right" -ge $((plot_right - 1)) ] ||
    fail "12-released-outside: the view reaches beyond the rectangle drawn (the signal ends at $zoomed_right, the plot at $plot_right)"
xdotool mousemove --window "$window" 600 500 click 3
xdotool mousemove --window "$window" 600 150
expect_red 12-back-from-outside same "$whole" "a right click did not go back to the whole view"

# A tall narrow rectangle over the whole height of the plot zooms into a
# stretch of time, the value axis already as wide as it may get: wheeling out
# widens the time axis notch after notch.
xdotool mousemove --window "$window" "$(at_time 90)" $((plot_top + 1)) mousedown 1
xdotool mousemove --window "$window" "$(at_time 95)" $(((plot_top + plot_bottom) / 2))
xdotool mousemove --window "$window" "$(at_time 97)" $((plot_bottom - 1)) mouseup 1
xdotool mousemove --window "$window" "$(at_time 95)" $(((plot_top + plot_bottom) / 2))
settled 12-narrow
for _ in $(seq 5); do xdotool click 5; done
settled 12-narrow-out-5
xdotool click 5
settled 12-narrow-out-6
[ "$(same_region 12-narrow-out-5 12-narrow-out-6 $chart_area)" -gt 0 ] ||
    fail "12-narrow-out-6: the wheel stopped zooming out where the value axis reached its limit"
xdotool click 3
xdotool mousemove --window "$window" 600 150
expect_red 12-back same "$whole" "a right click did not go back to the whole view"

# Zoomed into a stretch of time, another mode graphed over the same signal
# is seen in the same view; a new signal is seen whole.
time_labels="$((plot_left + 2)) $((plot_bottom + 3)) $((plot_right - plot_left + 18)) 20"
xdotool mousemove --window "$window" "$(at_time 25)" $((plot_top + 1)) mousedown 1
xdotool mousemove --window "$window" "$(at_time 35)" $(((plot_top + plot_bottom) / 2))
xdotool mousemove --window "$window" "$(at_time 45)" $((plot_bottom - 1)) mouseup 1
xdotool mousemove --window "$window" 600 150
settled 12-zoomed-mode-1
type_into 916 90 "2" # the mode number
click 917 124 # Graph
xdotool mousemove --window "$window" 600 150
settled 12-zoomed-mode-2
[ "$(same_region 12-zoomed-mode-1 12-zoomed-mode-2 $chart_area)" -gt 0 ] || fail "12-zoomed-mode-2: Graph drew no other mode"
[ "$(same_region 12-zoomed-mode-1 12-zoomed-mode-2 $time_labels)" -eq 0 ] ||
    fail "12-zoomed-mode-2: graphing another mode changed the time shown"
click 525 68 # Generate
xdotool mousemove --window "$window" 600 150
settled 12-new-signal
[ "$(same_region 12-readout-gone 12-new-signal $time_labels)" -eq 0 ] ||
    fail "12-new-signal: a new signal is not seen whole"
click 717 68 # Calculate
type_into 916 90 "1" # the mode number
click 917 124 # Graph
xdotool mousemove --window "$window" 600 150
expect_pixels 12-graph-again $chart_area $navy 2000 "no navy mode in the chart"

# Back and forth through the views seen: Alt+Left and Alt+Right while typing
# in a field, and the mouse's back and forward buttons over the chart.
xdotool mousemove --window "$window" "$(at_time 25)" $((plot_top + 40)) mousedown 1
xdotool mousemove --window "$window" "$(at_time 35)" $(((plot_top + plot_bottom) / 2))
xdotool mousemove --window "$window" "$(at_time 45)" $((plot_bottom - 40)) mouseup 1
xdotool mousemove --window "$window" 600 150
settled 12-history-band
xdotool mousemove --window "$window" "$(at_time 35)" $(((plot_top + plot_bottom) / 2)) click 4 click 4
xdotool mousemove --window "$window" 600 150
settled 12-history-wheel
click 916 90 # into the mode number field
expect_view() { # shot view complaint
    settled "$1"
    [ "$(same_region "$2" "$1" $chart_area)" -eq 0 ] || fail "$1: $3"
}
xdotool key alt+Left
expect_view 12-history-back-1 12-history-band "Alt+Left did not go back to the rectangle's view"
xdotool key alt+Left
expect_view 12-history-back-2 12-graph-again "Alt+Left did not go back to the whole view"
xdotool mousemove --window "$window" 600 500 click 9 mousemove --window "$window" 600 150
expect_view 12-history-forward-1 12-history-band "the forward button did not go forward to the rectangle's view"
xdotool key alt+Right
expect_view 12-history-forward-2 12-history-wheel "Alt+Right did not go forward to the wheel's view"
xdotool mousemove --window "$window" 600 500 click 8 mousemove --window "$window" 600 150
expect_view 12-history-back-3 12-history-band "the back button did not go back to the rectangle's view"
xdotool mousemove --window "$window" 600 500 click 3 mousemove --window "$window" 600 150
expect_view 12-history-whole 12-graph-again "a right click did not go back to the whole view"
click 917 124 # Graph again, which moves the focus (and its blinking cursor) out of the field

# One axis alone. Out from the whole view with the wheel and Ctrl, time
# widens and the lines no longer reach the plot's sides, but still its top
# and bottom; with Shift, the other way round.
lines_within() { # shot complaint: the lines reach the plot's sides (1) or top and bottom (2) only
    local left top right bottom
    read -r left top right bottom <<<"$(line_box "$1")"
    case $2 in
    sides) [ "$left" -le $((plot_left + 10)) ] && [ "$right" -ge $((plot_right - 1)) ] && [ "$top" -ge $((plot_top + 20)) ] ;;
    ends) [ "$top" -le $((plot_top + 1)) ] && [ "$bottom" -ge $((plot_bottom - 1)) ] && [ "$left" -ge $((plot_left + 20)) ] ;;
    esac
}
# Zoomed out about a point near the far side, the lines leave a wide margin
# on the near one.
xdotool mousemove --window "$window" $((plot_right - 50)) 500 keydown ctrl click 5 keyup ctrl
xdotool mousemove --window "$window" 600 150
settled 12-ctrl-wheel
lines_within 12-ctrl-wheel ends || fail "12-ctrl-wheel: the wheel with Ctrl did not zoom time alone"
xdotool mousemove --window "$window" 600 500 click 3
xdotool mousemove --window "$window" 600 $((plot_bottom - 50)) keydown shift click 5 keyup shift
xdotool mousemove --window "$window" 600 150
settled 12-shift-wheel
lines_within 12-shift-wheel sides || fail "12-shift-wheel: the wheel with Shift did not zoom the values alone"
xdotool mousemove --window "$window" 600 500 click 3 mousemove --window "$window" 600 150
settled 12-whole-before-labels-drag
# A drag along the time axis' labels zooms time: the value labels stay.
value_labels_area="$((plot_left - 60)) $((plot_top - 8)) 58 $((plot_bottom - plot_top + 11))"
xdotool mousemove --window "$window" "$(at_time 30)" $((plot_bottom + 10)) mousedown 1
xdotool mousemove --window "$window" "$(at_time 40)" $((plot_bottom + 12))
xdotool mousemove --window "$window" "$(at_time 50)" $((plot_bottom + 10)) mouseup 1
xdotool mousemove --window "$window" 600 150
settled 12-time-labels-drag
[ "$(same_region 12-whole-before-labels-drag 12-time-labels-drag $time_labels)" -gt 0 ] &&
    [ "$(same_region 12-whole-before-labels-drag 12-time-labels-drag $value_labels_area)" -eq 0 ] ||
    fail "12-time-labels-drag: a drag along the time labels did not zoom time alone"
xdotool mousemove --window "$window" 600 500 click 3 mousemove --window "$window" 600 150

# Alt+F, typed with the focus in a field, fits the values to the time shown:
# zoomed in on a quiet stretch, the lines then reach the plot's top and
# bottom.
xdotool mousemove --window "$window" "$(at_time 22)" $((plot_bottom + 10)) mousedown 1
xdotool mousemove --window "$window" "$(at_time 25)" $((plot_bottom + 10))
xdotool mousemove --window "$window" "$(at_time 28)" $((plot_bottom + 10)) mouseup 1
xdotool mousemove --window "$window" 600 150
settled 12-quiet-stretch
read -r _ quiet_top _ quiet_bottom <<<"$(line_box 12-quiet-stretch)"
[ "$quiet_top" -gt $((plot_top + 20)) ] && [ "$quiet_bottom" -lt $((plot_bottom - 20)) ] ||
    fail "12-quiet-stretch: the lines fill the plot before Alt+F (rows $quiet_top to $quiet_bottom)"
click 916 90 # into the mode number field
xdotool key alt+f
settled 12-fitted
read -r _ fitted_top _ fitted_bottom <<<"$(line_box 12-fitted)"
[ "$fitted_top" -le $((plot_top + 1)) ] && [ "$fitted_bottom" -ge $((plot_bottom - 1)) ] ||
    fail "12-fitted: Alt+F did not fit the values to the time shown (rows $fitted_top to $fitted_bottom)"
click 917 124 # Graph again, which moves the focus (and its blinking cursor) out of the field
xdotool mousemove --window "$window" 600 500 click 3 mousemove --window "$window" 600 150
expect_view 12-one-axis-whole 12-graph-again "a right click did not go back to the whole view"

# The limits of the wheel. In as far as it goes, a notch more changes nothing
# in the chart; out as far as it goes, the signal still spans the plot.
xdotool mousemove --window "$window" 900 500
for _ in $(seq 70); do xdotool click 4; done
settled 13-zoom-in-limit
xdotool click 4 click 4
sleep 1
shot 14-zoom-in-limit-again
changed=$(compare -metric AE "$shots/13-zoom-in-limit.png" "$shots/14-zoom-in-limit-again.png" null: 2>&1 || true)
[ "$changed" = 0 ] || fail "14-zoom-in-limit-again: a notch in at the limit changed $changed pixels"
for _ in $(seq 150); do xdotool click 5; done
# The signal reaches the plot's right end: red in the last tenth of it.
last_tenth="$((plot_right - (plot_right - plot_left) / 10)) $plot_top $(((plot_right - plot_left) / 10)) $((plot_bottom - plot_top))"
expect_pixels 15-zoom-out-limit $last_tenth $red 100 "zoomed out, the signal does not reach across the plot"
xdotool click 3

# A frequency that is not a number: the error box opens, the window survives.
type_into 396 66 "abc" # eFr1
click 525 68 # Generate
for _ in $(seq 50); do
    [ "$(windows)" -ge 2 ] && break
    sleep 0.1
done
[ "$(windows)" -ge 2 ] || fail "no error box"
shot 16-error-box
xdotool key Return
for _ in $(seq 50); do
    [ "$(windows)" -eq 1 ] && break
    sleep 0.1
done
[ "$(windows)" -eq 1 ] || fail "the error box did not close"
alive || fail "the program ended after the error"
sleep 0.3
shot 17-after-error
[ "$(chart 17-after-error $red)" -gt 2000 ] || fail "the signal went from the chart after the error"
[ "$(chart 17-after-error $navy)" -gt 2000 ] || fail "the mode went from the chart after the error"

# A click on the chart leaves the focus in the field being typed in: "1e", a
# click on the plot, then "4" make the number 1e4, and Generate opens no
# error box.
type_into 396 66 "1e" # eFr1
xdotool mousemove --window "$window" 600 500 click 1
xdotool type --delay 20 "4"
click 525 68 # Generate
for _ in $(seq 20); do
    [ "$(windows)" -ge 2 ] && { shot 17-focus-lost; fail "a click on the chart took the focus from the field"; }
    sleep 0.1
done

# Amplitudes near the largest double: sums overflow to infinity. Both actions
# still work, and what is finite of the signal is still drawn.
type_into 396 66 "5000" # eFr1 as it was
type_into 308 66 "1e308" # eAmp1
type_into 308 90 "1e308" # eAmp2
click 525 68 # Generate
expect_pixels 18-overflow-generate $chart_area $red 200 "no red signal in the chart for huge amplitudes"
[ "$(count 18-overflow-generate 680 96 60 16 $red)" -eq 0 ] || fail "Generate left the mode count"
click 717 68 # Calculate
expect_pixels 19-overflow-calculate 680 96 60 16 $red 20 "no mode count for huge amplitudes"
alive || fail "the program ended on huge amplitudes"

# Sums near the largest double in the slow components, so that the value
# axis spans nearly all the doubles: a pan and a zoom out keep its labels.
type_into 308 66 "10" # eAmp1 as it was
type_into 308 90 "10" # eAmp2 as it was
type_into 308 186 "1e308" # eAmp6
type_into 308 210 "1e308" # eAmp7
click 525 68 # Generate
expect_pixels 20-overflow-slow $chart_area $red 200 "no red signal for huge slow components"
value_labels() { dark_on_screen "$1" $((origin_x + 48)) $((origin_y + 270)) 55 640; }
[ "$(value_labels 20-overflow-slow)" -ge 40 ] || fail "20-overflow-slow: no labels on the value axis"
xdotool mousemove --window "$window" 600 500 mousedown 3
xdotool mousemove --window "$window" 600 520 mousemove --window "$window" 600 540 mouseup 3
settled 21-overflow-pan
[ "$(value_labels 21-overflow-pan)" -ge 40 ] || fail "21-overflow-pan: the pan took the labels off the value axis"
for _ in $(seq 15); do xdotool click 5; done
settled 21-overflow-zoom-out
[ "$(value_labels 21-overflow-zoom-out)" -ge 40 ] || fail "21-overflow-zoom-out: zooming out took the labels off the value axis"
# Back to the default signal. A line broken into hundreds of stretches by
# overflows is slow to take down in a sanitizer build; one line is not.
overflowed=$(chart 21-overflow-zoom-out $red)
type_into 308 186 "100" # eAmp6 as it was
type_into 308 210 "500" # eAmp7 as it was
click 525 68 # Generate
expect_red 21-default-again other "$overflowed" "Generate did not go back to the default signal"

# Signals far below one: each gets labels of its own on the value axis, not
# those of the signal before it.
xdotool mousemove --window "$window" 600 150
settled 21-labels-default
amplitude_tops="66 90 114 138 162 186 210"
for amplitude in 1e-14 1e-300; do
    for top in $amplitude_tops; do type_into 308 "$top" "$amplitude"; done
    click 525 68 # Generate
    xdotool mousemove --window "$window" 600 150
    settled "21-labels-$amplitude"
    [ "$(chart "21-labels-$amplitude" $red)" -gt 2000 ] || fail "21-labels-$amplitude: no red signal in the chart"
done
for pair in "21-labels-default 21-labels-1e-14" "21-labels-1e-14 21-labels-1e-300"; do
    read -r before after <<<"$pair"
    [ "$(same_region "$before" "$after" 48 270 55 640)" -gt 0 ] ||
        fail "$after: the value axis still shows the labels of $before"
done
defaults=(10 10 10 10 50 100 500)
index=0
for top in $amplitude_tops; do
    type_into 308 "$top" "${defaults[$index]}"
    index=$((index + 1))
done

close_program
close_display
echo "the designed screen passed"

# The Explorer, the program's second window. Started with two files on the
# command line, a short table and a long one, it opens beside the main window
# showing the last. CEEMDAN (chosen from the keyboard) is started on the long
# one and cancelled; then run on the short one; a mode is ticked off the sum
# drawn over the signal; the modes are exported through the save dialog;
# Ctrl+E in the main window brings its signal over; and both windows close.
open_display 1920x1080
short_table="$work/short.csv"
long_table="$work/long.csv"
awk 'BEGIN { print "t,pressure"; for (i = 0; i < 3000; i++) { t = i / 1000; printf "%.3f,%.9f\n", t, cos(2 * 3.14159265 * (20 * t + 7.5 * t * t)) + sin(2 * 3.14159265 * 5.5 * t) } }' >"$short_table"
awk 'BEGIN { print "t,v"; for (i = 0; i < 300000; i++) { t = i / 1000; printf "%.3f,%.9f\n", t, sin(2 * 3.14159265 * 3 * t) + 0.5 * sin(80 * t) } }' >"$long_table"
"$program" "$short_table" "$long_table" >"$work/app.log" 2>&1 &
app_pid=$!
# Sets explorer and main to the two windows, once the Explorer shows title.
find_windows() { # title
    explorer=""
    main=""
    for _ in $(seq 200); do
        for candidate in $(xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null); do
            case "$(xdotool getwindowname "$candidate" 2>/dev/null)" in
            *Explorer*) explorer=$candidate ;;
            emd-workbench) main=$candidate ;;
            esac
        done
        [ -n "$explorer" ] && [ -n "$main" ] && xdotool getwindowname "$explorer" | grep -q "$1" && return 0
        sleep 0.1
    done
    fail "the Explorer does not show $1 (windows: explorer '$explorer', main '$main')"
}
find_windows "long.csv: v"
window=$explorer
origin_x=$(geometry "Absolute upper-left X:")
origin_y=$(geometry "Absolute upper-left Y:")
explorer_area="0 0 $(geometry Width:) $(geometry Height:)"
expect_pixels 30-explorer-opened $explorer_area $red 2000 "the Explorer shows no red signal"
mode_blue=1F77B4
xdotool windowactivate --sync "$explorer"
xdotool key alt+m
xdotool type C # CEEMDAN
xdotool key ctrl+r
sleep 1
shot 31-explorer-running
xdotool key Escape
sleep 2
shot 32-explorer-cancelled
[ "$(count 32-explorer-cancelled $explorer_area $mode_blue)" -eq 0 ] || fail "32-explorer-cancelled: modes appeared"
alive || fail "the program ended on Cancel"
xdotool key alt+d Up # the short table
find_windows "short.csv: pressure"
xdotool key ctrl+r
for _ in $(seq 300); do
    shot 33-explorer-ceemdan
    [ "$(count 33-explorer-ceemdan $explorer_area $mode_blue)" -ge 500 ] && break
    sleep 0.2
done
[ "$(count 33-explorer-ceemdan $explorer_area $mode_blue)" -ge 500 ] ||
    fail "33-explorer-ceemdan: no modes after CEEMDAN (the cancelled run may still be running)"
settled 33-explorer-ceemdan
navy_before=$(count 33-explorer-ceemdan $explorer_area $navy)
[ "$navy_before" -gt 500 ] || fail "33-explorer-ceemdan: no sum drawn over the signal"
xdotool key alt+a space # the first mode off the sum
settled 34-explorer-ticked
[ "$(same_region 33-explorer-ceemdan 34-explorer-ticked $explorer_area)" -gt 0 ] &&
    [ "$(count 34-explorer-ticked $explorer_area $navy)" -ne "$navy_before" ] ||
    fail "34-explorer-ticked: ticking a mode off did not change the sum"
exported="$work/exported modes.csv"
# Waits up to five seconds for the program to show that many windows.
windows_reach() { # count
    for _ in $(seq 50); do
        [ "$(windows)" -eq "$1" ] && return 0
        sleep 0.1
    done
    return 1
}
xdotool key ctrl+s
windows_reach 3 || fail "no save dialog"
sleep 0.5
xdotool type --delay 10 "$exported"
xdotool key Return
for _ in $(seq 50); do
    [ -s "$exported" ] && break
    sleep 0.1
done
[ "$(head -1 "$exported" | cut -d, -f1-3)" = "t,signal,mode 1" ] || fail "the exported modes have no header: $(head -c 80 "$exported")"
[ "$(wc -l <"$exported")" -eq 3001 ] || fail "the exported modes have $(wc -l <"$exported") lines, not 3001"
# The main window's signal, with Ctrl+E there.
window=$main
xdotool windowactivate --sync "$main"
click 525 68 # Generate
xdotool key ctrl+e
find_windows "main window's signal"
xdotool windowactivate --sync "$explorer"
xdotool key ctrl+w
windows_reach 1 || fail "Ctrl+W did not close the Explorer"
window=$main
close_program
close_display
echo "the Explorer passed"

# A laptop screen lower than the chart's designed bottom edge: the chart
# shrinks to the window, so the labels of its time axis, at its bottom, are
# on screen. Before Generate the plot itself has no dark pixels.
open_display 1366x768
start_program 1300
screen_bottom=768
find_chart 22-small-screen "$client_height"
dark=$(dark_on_screen 22-small-screen $((origin_x + 45)) $((screen_bottom - 50)) 1188 50)
[ "$dark" -ge 40 ] || fail "22-small-screen: no time axis labels at the bottom of the screen (dark pixels $dark)"
click 525 68 # Generate
expect_pixels 23-small-screen-generate $chart_area $red 2000 "no red signal in the chart on the small screen"
close_program
close_display

# A large screen: the chart takes its room, and the controls keep their
# places.
open_display 1920x1080
start_program 1900
find_chart 24-large-screen $((client_height - 45))
[ "$chart_area" = "45 259 $((client_width - 90)) $((client_height - 304))" ] ||
    fail "24-large-screen: the chart is at $chart_area in a window of $client_width x $client_height"
click 525 68 # Generate
expect_pixels 24-large-screen-generate $chart_area $red 4000 "no red signal in the chart on the large screen"
close_program
close_display

# A screen smaller than the controls: the window scrolls. Moving the keyboard
# focus scrolls each control into view: Calculate, then the mode number and
# Graph, all past the right edge, are pressed from the keyboard.
open_display 700x480
start_program 690
click 525 68 # Generate
xdotool key Tab space # Calculate
xdotool key Tab # the mode number; the chart is no stop
xdotool key Tab Tab Tab Tab Tab Tab Tab space # Graph
expect_pixels 25-small-window 0 270 690 170 $navy 300 "the mode was not drawn from a window that scrolls"
# Scrolled down with the wheel over the controls, the time labels are in view.
xdotool mousemove --window "$window" 300 150
for _ in $(seq 10); do xdotool click 5; done
sleep 0.5
shot 26-small-window-scrolled
# The labels lie between the plot's bottom edge and the scroll bar.
dark=$(dark_on_screen 26-small-window-scrolled "$origin_x" $((480 - 60)) 400 25)
[ "$dark" -ge 40 ] || fail "26-small-window-scrolled: no time axis labels at the bottom (dark pixels $dark)"
close_program

# Asked to quit by the desktop (SIGTERM as a session ends, SIGHUP as its
# terminal goes): the program takes its window down and ends with status 0.
for signal in TERM HUP; do
    start_program 690
    kill -s "$signal" "$app_pid"
    status=0
    wait "$app_pid" || status=$?
    app_pid=""
    [ "$status" -eq 0 ] || fail "SIG$signal: the program ended with status $status"
done

# The display goes away under the program: Qt ends it with status 1, and the
# window must not crash on the way out (a status of 128 and more is a signal).
start_program 690
kill "$xvfb_pid"
wait "$xvfb_pid" 2>/dev/null || true
xvfb_pid=""
for _ in $(seq 100); do
    alive || break
    sleep 0.1
done
alive && fail "the program is still running after its display went away"
status=0
wait "$app_pid" || status=$?
app_pid=""
grep -q "X11 connection broke" "$work/app.log" ||
    fail "the program did not see its display go away (it ended with status $status)"
[ "$status" -eq 1 ] || fail "the program ended with status $status when its display went away"
close_display
echo "passed; screenshots in $shots"
