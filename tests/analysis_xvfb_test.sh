#!/bin/sh
# The real program with its analysis window on a virtual 1366 x 768 screen
# under a window manager (openbox), in Japanese: press Start, Ctrl+E, and
# look at the analysis window's own picture (xwd -id) as a user would.
#  - it opens beside the main window, both whole on the screen;
#  - legacy points, the dashed reference, P-V, the family and its slider;
#  - + and 0 on the chart zoom and reset;
#  - the SVG export, rendered by rsvg-convert, looks like the PNG export of
#    the same (zoomed) view (not pixel for pixel: fonts and smoothing differ);
#  - a measured curve fitted and put into the main window's fields shows
#    each field from its first character.
# Names and descriptions of every control are checked on Qt's accessibility
# tree by analysis_window_tests (no accessibility bus runs here).
# SHOT=path keeps the family picture (the README's docs/analysis.png).
set -u
APP="$1"
unset QT_QPA_PLATFORM
. "$(dirname "$0")/../scripts/xvfb-session"
command -v openbox >/dev/null || { echo "openbox missing (scripts/install-deps --tests)"; exit 1; }
command -v rsvg-convert >/dev/null || { echo "rsvg-convert missing (scripts/install-deps --tests)"; exit 1; }
TMP=$(mktemp -d)
WM=""
trap '[ -n "$WM" ] && kill "$WM" 2>/dev/null; xvfb_stop; rm -rf "$TMP"' EXIT
fails=0
check() {
    name="$1"; shift
    if "$@"; then echo "ok   $name"; else echo "FAIL $name"; fails=$((fails + 1)); fi
}
# Pixels near a colour (each channel within 16 %) in a picture.
count_near() {
    convert "$1" -fuzz 16% -fill white +opaque "$2" -fill black -opaque "$2" -depth 8 txt:- 2>/dev/null | grep -c '#000000'
}
picture() { xwd -id "$1" -silent | convert xwd:- "$2"; }
# The visible window of ours whose title is exactly $1 (waits up to 10 s).
window_named() {
    for i in $(seq 50); do
        for w in $(xdotool search --onlyvisible --class brenvik 2>/dev/null); do
            [ "$(xdotool getwindowname "$w" 2>/dev/null)" = "$1" ] && { echo "$w"; return 0; }
        done
        sleep 0.2
    done
    return 1
}
# Answers the file dialog titled $1 with the path $2: the folder first,
# then the name, each typed again while the dialog stays (a key typed into
# a virtual screen's dialog is now and then lost).
answer_dialog() {
    D=$(window_named "$1") || { echo "no dialog '$1'"; return 1; }
    sleep 2.5  # until its file name field has the focus (the first dialog is slow to build)
    for try in 1 2 3; do
        xdotool windowactivate --sync "$D" 2>/dev/null
        sleep 0.3
        for part in "$(dirname "$2")" "$(basename "$2")"; do
            xdotool key ctrl+a
            xdotool type --delay 60 "$part"
            sleep 0.3
            xdotool key Return
            sleep 0.8
        done
        for i in $(seq 10); do [ -e "$2" ] && break; sleep 0.2; done
        [ -e "$2" ] && break
        xwininfo -id "$D" >/dev/null 2>&1 || break
    done
    sleep 0.5
}
# Clicks the button at $1 $2 of the analysis window and answers its file
# dialog titled $3 with the path $4; again while no file comes of it.
save_through() {
    for attempt in 1 2 3; do
        xdotool mousemove --window "$AW" "$1" "$2" click 1
        answer_dialog "$3" "$4"
        [ -e "$4" ] && return 0
        D=$(window_named "$3") && xdotool key --window "$D" Escape
    done
    return 1
}
# The outer frame of window $1 as "X Y W H" (client position less the
# manager's extents).
frame_of() {
    set -- "$1" $(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
    info=$(xwininfo -id "$1")
    cx=$(echo "$info" | awk '/Absolute upper-left X/ {print $4}')
    cy=$(echo "$info" | awk '/Absolute upper-left Y/ {print $4}')
    cw=$(echo "$info" | awk '/Width:/ {print $2}')
    ch=$(echo "$info" | awk '/Height:/ {print $2}')
    echo "$((cx - $2)) $((cy - $4)) $((cw + $2 + $3)) $((ch + $4 + $5))"
}

export XVFB_SCREEN=1366x768x24
export XDG_CONFIG_HOME="$TMP/config"   # nothing remembered from earlier runs
export LANG=ja_JP.UTF-8
xvfb_start || exit 1
openbox >/dev/null 2>&1 &
WM=$!
for i in $(seq 50); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
done
app_start "$APP" || exit 1

check "no analysis window at start-up" [ -z "$(xdotool search --onlyvisible --name '^I-V' 2>/dev/null)" ]
click_at 548 388   # Start
sleep 1.5
click_at 80 56     # into the field S: Ctrl+E must work from a field too
sleep 0.3
xdotool key --window "$WID" ctrl+e
AW=$(window_named 'I-V解析')
check "Ctrl+E shows the analysis window, in Japanese" [ -n "$AW" ]
[ -n "$AW" ] || exit 1
sleep 1.5

# Beside the main window, both whole on the 1366 x 768 screen.
set -- $(frame_of "$WID"); MX=$1 MY=$2 MW=$3 MH=$4
set -- $(frame_of "$AW"); AX=$1 AY=$2 AWW=$3 AH=$4
check "main window on the screen ($MX,$MY ${MW}x$MH)" [ "$MX" -ge 0 -a "$MY" -ge 0 -a $((MX + MW)) -le 1366 -a $((MY + MH)) -le 768 ]
check "analysis window on the screen ($AX,$AY ${AWW}x$AH)" [ "$AX" -ge 0 -a "$AY" -ge 0 -a $((AX + AWW)) -le 1366 -a $((AY + AH)) -le 768 ]
check "analysis window beside the main window" [ "$AX" -ge $((MX + MW)) -o $((AX + AWW)) -le "$MX" ]

picture "$AW" "$TMP/analysis.png"
eval "$(convert "$TMP/analysis.png" -format 'W=%w\nH=%h\n' info:)"
check "analysis window picture ${W}x${H}" [ "$W" -ge 500 -a "$H" -ge 500 ]
grey=$(count_near "$TMP/analysis.png" '#808080')
check "legacy points drawn ($grey grey pixels)" [ "$grey" -gt 100 ]
# Ctrl+E again: still one window.
xdotool windowactivate --sync "$WID" 2>/dev/null; xdotool key --window "$WID" ctrl+e
sleep 0.5
check "one analysis window" [ "$(xdotool search --onlyvisible --name '^I-V' | wc -l)" -eq 1 ]

# The keys on the chart: + zooms, 0 shows all again.
xdotool windowactivate --sync "$AW" 2>/dev/null
xdotool mousemove --window "$AW" 250 200 click 1 mousemove --window "$AW" 5 450
sleep 0.5
picture "$AW" "$TMP/before.png"
xdotool key --window "$AW" plus plus
sleep 0.7
picture "$AW" "$TMP/zoomed.png"
xdotool key --window "$AW" 0
sleep 0.7
picture "$AW" "$TMP/reset.png"
zoomed=$(compare -metric AE -fuzz 5% "$TMP/before.png" "$TMP/zoomed.png" null: 2>&1)
reset=$(compare -metric AE -fuzz 5% "$TMP/before.png" "$TMP/reset.png" null: 2>&1)
check "+ zooms the chart ($zoomed pixels changed)" [ "${zoomed%.*}" -gt 2000 ]
check "0 shows all again ($reset pixels differ)" [ "${reset%.*}" -lt 200 ]

# SVG and PNG of the same zoomed view: alike.
xdotool key --window "$AW" plus plus
sleep 0.5
save_through 437 21 'グラフをSVGで保存' "$TMP/a.svg"
save_through 351 21 'グラフをPNGで保存' "$TMP/b.png"
check "SVG saved" [ -s "$TMP/a.svg" ]
check "PNG saved" [ -s "$TMP/b.png" ]
if [ -s "$TMP/a.svg" ] && [ -s "$TMP/b.png" ]; then
    eval "$(convert "$TMP/b.png" -format 'PW=%w\nPH=%h\n' info:)"
    rsvg-convert -w "$PW" -h "$PH" -b white "$TMP/a.svg" -o "$TMP/svg.png"
    # Blurred a little, so that smoothing and glyph shapes weigh less than
    # a curve in the wrong place.
    convert "$TMP/b.png" -blur 0x1.5 "$TMP/png-blur.png"
    convert "$TMP/svg.png" -blur 0x1.5 "$TMP/svg-blur.png"
    rmse=$(compare -metric RMSE "$TMP/png-blur.png" "$TMP/svg-blur.png" null: 2>&1 | sed 's/.*(\(.*\))/\1/')
    check "SVG rendered looks like the PNG (RMSE $rmse)" awk "BEGIN { exit !($rmse < 0.03) }"
fi
xdotool key --window "$AW" 0

# The P-V box (top left) adds the power curves: the legacy points' a wide
# line of their grey.
picture "$AW" "$TMP/nopower.png"
xdotool mousemove --window "$AW" 18 21 click 1
sleep 1
picture "$AW" "$TMP/power.png"
pv=$(( $(count_near "$TMP/power.png" '#808080') - $(count_near "$TMP/nopower.png" '#808080') ))
check "P-V curve drawn ($pv more grey pixels)" [ "$pv" -gt 300 ]
xdotool mousemove --window "$AW" 18 21 click 1   # P-V off again

# The family tab, its draw button, the slider dragged and the pointer over
# the chart (crosshair).
xdotool mousemove --window "$AW" 137 480 click 1
sleep 0.7
xdotool mousemove --window "$AW" 127 574 click 1
sleep 1.5
xdotool mousemove --window "$AW" 96 605 mousedown 1 mousemove --window "$AW" 200 605 sleep 0.2 \
    mousemove --window "$AW" 280 605 sleep 0.2 mouseup 1
sleep 1
xdotool mousemove --window "$AW" 300 150
sleep 0.7
picture "$AW" "$TMP/family.png"
cyan=$(count_near "$TMP/family.png" '#33BBEE')
brown=$(count_near "$TMP/family.png" '#7A3008')
check "slider curve drawn ($cyan cyan pixels)" [ "$cyan" -gt 150 ]
check "family drawn to its dark end ($brown brown pixels)" [ "$brown" -gt 100 ]
[ -n "${SHOT:-}" ] && cp "$TMP/family.png" "$SHOT"
cp "$TMP/family.png" /tmp/analysis-xvfb.png

# A measured curve (the command-line tool's curve, as V,J), fitted and put
# into the main window: each field shown from its first character, that is
# as it shows after Home.
CLI="$(dirname "$APP")/brenvik-cli"
if [ -x "$CLI" ] && "$CLI" --curve "$TMP/curve.csv" >/dev/null; then
    awk -F, 'NR == 1 { print "V,J"; next } NR % 10 == 2 && $1 < 0.7 { print }' "$TMP/curve.csv" >"$TMP/m.csv"
    xdotool mousemove --window "$AW" 225 480 click 1
    sleep 0.5
    picture "$WID" "$TMP/start.png"
    save_through 60 512 '測定データを開く' "$TMP/m.csv"
    xdotool mousemove --window "$AW" 62 595 click 1   # fit
    sleep 3
    xdotool mousemove --window "$AW" 115 621 click 1  # the exact digits: long texts
    xdotool mousemove --window "$AW" 177 595 click 1  # into the main window's fields
    sleep 1
    picture "$WID" "$TMP/fields.png"
    # Jo, Jph, Rs, Rsh: their insides before and after Home (no focus there).
    for f in "80 90" "80 131" "300 57" "300 96"; do
        set -- $f
        xdotool mousemove --window "$WID" "$1" "$2" click 1 key --window "$WID" Home
    done
    click_at 80 161   # the focus into T
    sleep 0.5
    picture "$WID" "$TMP/home.png"
    differ=0 moved=0
    for f in "80 90" "80 131" "300 57" "300 96"; do
        set -- $f
        crop="96x12+$(($1 - 44))+$(($2 - 6))"
        convert "$TMP/fields.png" -crop "$crop" +repage "$TMP/a.png"
        convert "$TMP/home.png" -crop "$crop" +repage "$TMP/b.png"
        n=$(compare -metric AE -fuzz 5% "$TMP/a.png" "$TMP/b.png" null: 2>&1)
        differ=$((differ + ${n%.*}))
    done
    check "fitted fields shown from their first character ($differ pixels differ after Home)" [ "$differ" -lt 10 ]
    check "fitted values put into the fields" [ "$(compare -metric AE -fuzz 5% "$TMP/fields.png" "$TMP/start.png" null: 2>&1 | cut -d. -f1)" -gt 200 ]
fi
check "main window still there" [ -n "$(xdotool search --onlyvisible --name '^Form1$')" ]

if [ $fails -eq 0 ]; then echo "all analysis window checks passed"; exit 0; fi
echo "$fails analysis window checks failed (picture in /tmp/analysis-xvfb.png)"; exit 1
