#!/bin/sh
# The real program on a virtual screen: click Start, look at the plot, cover
# the window and look again.
set -u
APP="$1"
# The real window needs the X platform, also when the test run as a whole
# was started with QT_QPA_PLATFORM=offscreen (as `make test` does).
unset QT_QPA_PLATFORM
. "$(dirname "$0")/../scripts/xvfb-session"
TMP=$(mktemp -d)
trap 'xvfb_stop; rm -rf "$TMP"' EXIT
fails=0
check() {
    name="$1"; shift
    if "$@"; then echo "ok   $name"; else echo "FAIL $name"; fails=$((fails + 1)); fi
}

xvfb_start || exit 1
app_start "$APP" || exit 1
check "window at 312,182" [ "$X" -eq 312 -a "$Y" -eq 182 ]
check "client area 688 x 445" [ "$WIDTH" -eq 688 -a "$HEIGHT" -eq 445 ]

PX=$((X + 400)); PY=$((Y + 40))   # the plot area's top-left on the screen
shot "$TMP/before.png"
check "plot blank before the first press" [ "$(count_colour "$TMP/before.png" 250 250 $PX $PY '#0000FF')" -eq 0 ]

click_at 548 388   # the middle of Start
sleep 1.5
shot "$TMP/after.png"
check "blue axes cross at (50, 50)" [ "$(pixel "$TMP/after.png" $((PX + 50)) $((PY + 50)))" = "#0000FF" ]
check "first point red at (0, 133)" [ "$(pixel "$TMP/after.png" $PX $((PY + 133)))" = "#FF0000" ]
check "point of V=0.531 at column 182 row 128" [ "$(pixel "$TMP/after.png" $((PX + 182)) $((PY + 128)))" = "#FF0000" ]
# The unit label "[V]" at (208, 232) shows its whole caption: the bracket's
# foot on the label's 13th row.
check "foot of the [ of [V] shown" [ "$(pixel "$TMP/after.png" $((X + 209)) $((Y + 244)))" = "#000000" ]
red=$(count_colour "$TMP/after.png" 250 250 $PX $PY '#FF0000')
check "a curve of red pixels ($red)" [ "$red" -gt 300 ]

# Cover the plot with another window, then take it away.
xlogo -geometry 300x300+$((PX - 20))+$((PY - 20)) >/dev/null 2>&1 &
LOGO=$!
sleep 0.7
kill $LOGO; wait $LOGO 2>/dev/null
sleep 0.7
shot "$TMP/uncovered.png"
red2=$(count_colour "$TMP/uncovered.png" 250 250 $PX $PY '#FF0000')
check "curve kept after covering ($red2)" [ "$red2" -eq "$red" ]

# Unmap and map again (what minimising and restoring do).
xdotool windowunmap --sync "$WID"; xdotool windowmap --sync "$WID"
sleep 0.7
shot "$TMP/restored.png"
red3=$(count_colour "$TMP/restored.png" 250 250 $PX $PY '#FF0000')
check "curve kept after unmap/map ($red3)" [ "$red3" -eq "$red" ]

# The title opens the About window, centred on the 1024 x 768 screen; OK hides it.
click_at 60 20
AW=$(timeout 10 xdotool search --sync --onlyvisible --name 'バージョン情報' | head -1)
check "About window shown" [ -n "$AW" ]
if [ -n "$AW" ]; then
    eval "$(xdotool getwindowgeometry --shell "$AW" | sed 's/^/A_/')"
    check "About centred at 363,277, 298 x 213" [ "$A_X" -eq 363 -a "$A_Y" -eq 277 -a "$A_WIDTH" -eq 298 -a "$A_HEIGHT" -eq 213 ]
    sleep 0.5
    shot "$TMP/about.png"
    # The picture sits at (16, 16) in the window, 65 x 57, on a cyan ground.
    cyan=$(count_colour "$TMP/about.png" 65 57 $((A_X + 16)) $((A_Y + 16)) '#00FFFF')
    check "About picture shown ($cyan cyan pixels)" [ "$cyan" -gt 200 ]
    xdotool mousemove --window "$AW" 148 192 click 1
    sleep 0.7
    check "OK hides the About window" [ -z "$(xdotool search --onlyvisible --name 'バージョン情報')" ]
fi

cp "$TMP"/after.png /tmp/xvfb-after.png
if [ $fails -eq 0 ]; then echo "all window checks passed"; exit 0; fi
cp "$TMP"/*.png /tmp/ 2>/dev/null
echo "$fails window checks failed (screenshots in /tmp)"; exit 1
