#!/bin/sh
# The real program with its analysis window on a virtual screen: press
# Start, Ctrl+E, and look at the analysis window's own picture (xwd -id):
# its chart is drawn, with the red legacy curve and the blue reference.
# SHOT=path keeps the picture (the README's docs/analysis.png).
set -u
APP="$1"
unset QT_QPA_PLATFORM
. "$(dirname "$0")/../scripts/xvfb-session"
TMP=$(mktemp -d)
trap 'xvfb_stop; rm -rf "$TMP"' EXIT
fails=0
check() {
    name="$1"; shift
    if "$@"; then echo "ok   $name"; else echo "FAIL $name"; fails=$((fails + 1)); fi
}
# Pixels near a colour (each channel within 40) in a whole picture.
count_near() {
    convert "$1" -fuzz 16% -fill white +opaque "$2" -fill black -opaque "$2" -depth 8 txt:- 2>/dev/null | grep -c '#000000'
}

xvfb_start || exit 1
app_start "$APP" || exit 1

check "no analysis window at start-up" [ -z "$(xdotool search --name '^I-V解析$' 2>/dev/null)" ]
click_at 548 388   # Start
sleep 1.5
click_at 80 56     # into the field S: Ctrl+E must work from a field too
sleep 0.3
xdotool key ctrl+e
AW=$(timeout 20 xdotool search --sync --onlyvisible --name '^I-V解析$' | head -1)
check "Ctrl+E shows the analysis window" [ -n "$AW" ]
if [ -n "$AW" ]; then
    sleep 1.5
    xwd -id "$AW" -silent | convert xwd:- "$TMP/analysis.png"
    eval "$(convert "$TMP/analysis.png" -format 'W=%w\nH=%h\n' info:)"
    check "analysis window picture ${W}x${H}" [ "$W" -ge 600 -a "$H" -ge 500 ]
    red=$(count_near "$TMP/analysis.png" '#E00000')
    blue=$(count_near "$TMP/analysis.png" '#0040D0')
    check "legacy curve drawn ($red reddish pixels)" [ "$red" -gt 300 ]
    check "reference curve drawn ($blue bluish pixels)" [ "$blue" -gt 200 ]
    # Ctrl+E again: still one window.
    xdotool windowactivate --sync "$WID" 2>/dev/null; xdotool key --window "$WID" ctrl+e
    sleep 0.5
    check "one analysis window" [ "$(xdotool search --onlyvisible --name '^I-V解析$' | wc -l)" -eq 1 ]
    # The P-V box (top left) adds the power curves: more pixels drawn.
    xdotool mousemove --window "$AW" 18 21 click 1
    sleep 1
    xwd -id "$AW" -silent | convert xwd:- "$TMP/power.png"
    pv=$(count_near "$TMP/power.png" '#80A0E0')
    check "P-V curve drawn ($pv pale blue pixels)" [ "$pv" -gt 100 ]
    xdotool mousemove --window "$AW" 18 21 click 1   # P-V off again
    # The family tab, its draw button, then the slider dragged to the middle
    # and the pointer over the chart (crosshair).
    xdotool mousemove --window "$AW" 137 500 click 1
    sleep 0.7
    xdotool mousemove --window "$AW" 831 560 click 1
    sleep 1.5
    xdotool mousemove --window "$AW" 96 627 mousedown 1 mousemove --window "$AW" 250 627 sleep 0.2 \
        mousemove --window "$AW" 420 627 sleep 0.2 mouseup 1
    sleep 1
    xdotool mousemove --window "$AW" 600 180
    sleep 0.7
    xwd -id "$AW" -silent | convert xwd:- "$TMP/family.png"
    green=$(count_near "$TMP/family.png" '#00A040')
    orange=$(count_near "$TMP/family.png" '#D98A26')
    check "family and slider curves drawn ($green green pixels)" [ "$green" -gt 200 ]
    check "family drawn to its red end ($orange orange pixels)" [ "$orange" -gt 100 ]
    [ -n "${SHOT:-}" ] && cp "$TMP/family.png" "$SHOT"
    cp "$TMP/family.png" /tmp/analysis-xvfb.png
fi
check "main window still there" [ -n "$(xdotool search --onlyvisible --name '^Form1$')" ]

if [ $fails -eq 0 ]; then echo "all analysis window checks passed"; exit 0; fi
echo "$fails analysis window checks failed (picture in /tmp/analysis-xvfb.png)"; exit 1
