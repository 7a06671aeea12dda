#!/bin/sh
# The About window under a window manager (openbox, whose frames differ:
# the resizable main window has a 5 px bottom handle, the fixed-size About
# window a 1 px border): its outer frame lands centred on the screen.
set -u
APP="$1"
unset QT_QPA_PLATFORM
. "$(dirname "$0")/../scripts/xvfb-session"
command -v openbox >/dev/null || { echo "openbox missing (scripts/install-deps --tests)"; exit 1; }
WM=""
trap '[ -n "$WM" ] && kill "$WM" 2>/dev/null; xvfb_stop' EXIT
xvfb_start || exit 1
openbox >/dev/null 2>&1 &
WM=$!
# Wait for the manager to own the screen.
for i in $(seq 50); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
done
app_start "$APP" || exit 1

# A window's frame from the server (xwininfo: absolute client position) and
# the manager's extents (left, right, top, bottom).
frame() {
    set -- $(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
    [ $# -eq 4 ] || return 1
    info=$(xwininfo -id "$W")
    cx=$(echo "$info" | awk '/Absolute upper-left X/ {print $4}')
    cy=$(echo "$info" | awk '/Absolute upper-left Y/ {print $4}')
    cw=$(echo "$info" | awk '/Width:/ {print $2}')
    ch=$(echo "$info" | awk '/Height:/ {print $2}')
    FX=$((cx - $1)); FY=$((cy - $3)); FW=$((cw + $1 + $2)); FH=$((ch + $3 + $4))
    BOTTOM=$4
}

W=$WID; frame "$WID" || { echo "FAIL no frame extents on the main window"; exit 1; }
MAIN_BOTTOM=$BOTTOM
click_at 60 20
AW=$(timeout 10 xdotool search --sync --onlyvisible --name 'バージョン情報' | head -1)
[ -n "$AW" ] || { echo "FAIL About window not shown"; exit 1; }
sleep 1
W=$AW; frame "$AW" || { echo "FAIL no frame extents on the About window"; exit 1; }
echo "main window's bottom border $MAIN_BOTTOM px, About's $BOTTOM px"
echo "About frame at $FX,$FY, $FW x $FH"
EX=$(((1024 - FW) / 2)); EY=$(((768 - FH) / 2))
if [ "$FX" -eq "$EX" ] && [ "$FY" -eq "$EY" ]; then
    echo "ok   About frame centred at $EX,$EY"; exit 0
fi
echo "FAIL About frame at $FX,$FY, centred is $EX,$EY"; exit 1
